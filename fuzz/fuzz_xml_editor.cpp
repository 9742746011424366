// Fuzz target of the XML editor's save and reopen: each input is the text
// the user typed (as the editor holds it, UTF-8). Saved into the container
// and opened again it gives the same text; the reader then opens the file
// (in the editor's next step, File > Open), and what it read, written and
// read again, writes the same.
#include "fuzz_support.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include <QSettings>
#include <memory>

namespace {
std::unique_ptr<design_settings> start_settings;
QSettings *defaults = nullptr;

// Reads path in open mode; the file's XML as the writer makes it, or empty.
QByteArray open_and_write(const QString &path, int &type)
{
    globals().settings = *start_settings;
    myProject project;
    type = FILE_NONE;
    read_options options;
    options.general_defaults = defaults;
    if (!read_file(path, project, type, options) || type == FILE_NONE)
        return QByteArray();
    return build_xml(project, type, nullptr, QStringLiteral("1"));
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start();
    defaults = new QSettings(fuzz::scratch().filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    start_settings = std::make_unique<design_settings>(globals().settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray typed = QString::fromUtf8(fuzz::bytes_of(data, size)).toUtf8();
    const QString path = fuzz::scratch().filePath(QStringLiteral("edited.mvx"));
    fuzz::collect().messages.clear();
    if (!write_container(path, typed))
        return 0;
    // An empty text packs into a file the container refuses (with its
    // message); any other text comes back as it was saved.
    QByteArray reopened;
    const bool reopened_ok = read_container(path, reopened);
    if (typed.isEmpty()) {
        fuzz::check(reopened_ok || !fuzz::collect().messages.isEmpty());
        return 0;
    }
    fuzz::check(reopened_ok);
    fuzz::check(reopened == typed);

    int type = FILE_NONE;
    const QByteArray first = open_and_write(path, type);
    if (first.isEmpty())
        return 0;
    const QString second_path = fuzz::scratch().filePath(QStringLiteral("rewritten.mvx"));
    fuzz::check(write_container(second_path, first));
    int second_type = FILE_NONE;
    const QByteArray second = open_and_write(second_path, second_type);
    fuzz::check(second_type == type);
    fuzz::check(second == first);
    globals().settings = *start_settings;
    return 0;
}
