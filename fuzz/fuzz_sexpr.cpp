// Fuzz target of the S-expression reader and the two library mappers: any
// input either fails to parse with a message naming a line, or parses into
// a tree that both mappers take without crashing; what a mapper makes is
// writable as well-formed XML.
#include "io/file_format.h"
#include "io/library_import.h"
#include "model/document.h"
#include "model/globals.h"
#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void check_written(myProject &p, int type)
{
    QXmlStreamReader xml(build_xml(p, type));
    while (!xml.atEnd())
        xml.readNext();
    check(!xml.hasError());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    sx_node root;
    QString error;
    sx_limits limits;
    limits.max_items = 200000;
    if (!sx_parse(text, root, &error, limits)) {
        check(error.startsWith(QLatin1String("line ")));
        // The light scan finds every fault of the nesting the reader finds.
        if (!error.endsWith(QLatin1String("too many items"))) {
            QByteArray head;
            std::vector<sx_extent> extents;
            QString scan_error;
            check(!sx_scan(text, head, extents, &scan_error, limits));
            check(scan_error == error);
        }
        return 0;
    }
    mapped_item fp = map_footprint(root);
    check(fp.project || !fp.skip_reason.isEmpty());
    if (fp.project)
        check_written(*fp.project, FILE_FOOTPRINT);
    QStringList whole;
    for (mapped_item &s : map_symbol_library(root)) {
        check(s.project || !s.skip_reason.isEmpty());
        if (s.project)
            check_written(*s.project, FILE_SYMBOL);
        whole << s.file_name + (s.project ? QStringLiteral(" ok") : QStringLiteral(" skipped"));
    }
    // Read one symbol at a time, the library gives the same items.
    if (root.head() == "kicad_symbol_lib") {
        QStringList streamed;
        const bool read = map_symbol_library(text, [&](mapped_item &s) {
            streamed << s.file_name + (s.project ? QStringLiteral(" ok") : QStringLiteral(" skipped"));
        });
        check(read);
        check(streamed == whole);
    }
    return 0;
}
