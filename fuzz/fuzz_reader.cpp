// Fuzz target of the file reader: each input is taken as the XML text of a
// file (read in open mode and imported into a schematic and a board), and as
// the bytes of a container file. The quick scanner, the full parser and the
// reading of a compressed file while it is unpacked must agree on the
// result, every message and the model read.
#include "font/vector_font.h"
#include "io/file_format.h"
#include "io/xml_scan.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdint>
#include <memory>

namespace {

class collecting_reporter : public reporter {
public:
    QStringList messages;
    void show(report_kind, const QString &title, const QString &text) override { messages << title + '|' + text; }
    int ask(report_kind, const QString &, const QString &, const QStringList &, int d, int) override { return d; }
};

collecting_reporter collect;
QSettings *defaults = nullptr;
QTemporaryDir *dir = nullptr;
std::unique_ptr<design_settings> start_settings;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// One way of reading: a parser over the text, or (parser null) a compressed
// file read while it is unpacked.
enum class way { full, quick, file };

struct reading {
    QStringList lines;
    bool operator==(const reading &o) const { return lines == o.lines; }
};

reading read_open(way w, const QByteArray &bytes, const QString &file, const read_options &options)
{
    reading r;
    globals().settings = *start_settings;
    collect.messages.clear();
    myProject project;
    int type = 0;
    bool ok = false;
    if (w == way::file)
        ok = read_file(file, project, type, options);
    else
        ok = read_xml_using(w == way::full ? xml_parser::full_only : xml_parser::quick_first, bytes, file,
                            read_mode::open, &project, nullptr, type, options);
    r.lines << QString::number(ok) << QString::number(type) << collect.messages;
    if (type != 0) {
        const QByteArray written = build_xml(project, type);
        r.lines << QString::fromUtf8(written);
        // What was read must be writable, as well-formed XML.
        QXmlStreamReader xml(written);
        while (!xml.atEnd())
            xml.readNext();
        check(!xml.hasError());
    }
    return r;
}

reading read_import(way w, const QByteArray &bytes, const QString &file, const read_options &options, bool schematic)
{
    reading r;
    globals().settings = *start_settings;
    collect.messages.clear();
    myProject host;
    myDocument *doc = host.add_document(schematic ? DOC_SCHEMATIC : DOC_BOARD, QStringLiteral("scratch"))->doc;
    int type = 0;
    myComponent *c = nullptr;
    bool ok = false;
    if (w == way::file)
        ok = import_file(file, *doc, &c, options);
    else
        ok = read_xml_using(w == way::full ? xml_parser::full_only : xml_parser::quick_first, bytes, file,
                            read_mode::import, nullptr, doc, type, options, &c);
    r.lines << QString::number(ok) << QString::number(doc->components.indexOf(c)) << collect.messages
            << QString::fromUtf8(build_xml(host, FILE_PROJECT));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    set_reporter(&collect);
    dir = new QTemporaryDir;
    defaults = new QSettings(dir->filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    // Texts are measured with the real font, as in the program.
    load_vector_font(QStringLiteral(MOLVEX_SOURCE_DIR "/data/Internal_Vector_Font"));
    start_settings = std::make_unique<design_settings>(globals().settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    read_options options;
    options.general_defaults = defaults;
    // The same text as a compressed file, when it makes one.
    const QString file = dir->filePath(QStringLiteral("fuzz.mvx"));
    QByteArray unpacked;
    const QByteArray packed = encode_container(bytes);
    bool as_file = decode_container(packed, unpacked);
    if (as_file) {
        QFile f(file);
        as_file = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(packed) == packed.size();
    }
    {
        const reading full = read_open(way::full, bytes, file, options);
        check(read_open(way::quick, bytes, file, options) == full);
        if (as_file)
            check(read_open(way::file, bytes, file, options) == full);
    }
    for (int preview = 0; preview < 2; ++preview) {
        options.preview = preview;
        for (int schematic = 0; schematic < 2; ++schematic) {
            const reading full = read_import(way::full, bytes, file, options, schematic);
            check(read_import(way::quick, bytes, file, options, schematic) == full);
            if (as_file)
                check(read_import(way::file, bytes, file, options, schematic) == full);
        }
    }
    globals().settings = *start_settings;
    QByteArray xml;
    decode_container(bytes, xml);
    parse_devices(QString::fromUtf8(bytes.left(256)));
    return 0;
}
