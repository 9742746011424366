// Fuzz target of the file reader: each input is taken as the XML text of a
// file (read in open mode and imported into a schematic and a board), and as
// the bytes of a container file.
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdint>

namespace {

class silent_reporter : public reporter {
public:
    void show(report_kind, const QString &, const QString &) override {}
    int ask(report_kind, const QString &, const QString &, const QStringList &, int d, int) override { return d; }
};

silent_reporter quiet;
QSettings *defaults = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    set_reporter(&quiet);
    static QTemporaryDir dir;
    defaults = new QSettings(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    // Texts are measured with the real font, as in the program.
    load_vector_font(QStringLiteral(MOLVEX_SOURCE_DIR "/data/Internal_Vector_Font"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    read_options options;
    options.general_defaults = defaults;
    {
        myProject project;
        int type = 0;
        read_xml(bytes, QStringLiteral("fuzz.mvx"), read_mode::open, &project, nullptr, type, options);
        // What was read must be writable, as well-formed XML.
        if (type != 0) {
            QXmlStreamReader written(build_xml(project, type));
            while (!written.atEnd())
                written.readNext();
            if (written.hasError())
                __builtin_trap();
        }
    }
    for (int schematic = 0; schematic < 2; ++schematic) {
        myProject host;
        myDocument *doc = host.add_document(schematic ? DOC_SCHEMATIC : DOC_BOARD, QStringLiteral("scratch"))->doc;
        int type = 0;
        read_xml(bytes, QStringLiteral("fuzz.pff"), read_mode::import, nullptr, doc, type, options);
    }
    QByteArray xml;
    decode_container(bytes, xml);
    parse_devices(QString::fromUtf8(bytes.left(256)));
    return 0;
}
