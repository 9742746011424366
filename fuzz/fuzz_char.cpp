// Fuzz target of char files and the font folder: each input is read as the
// text of a char file, which written and read again must give the same
// glyph; then the input is split into char files of a font folder that is
// loaded and used to draw and measure text.
#include "fuzz_support.h"
#include "model/globals.h"
#include "model/object.h"
#include <QPolygon>

namespace {
vector_font program_font;

bool same_glyph(const CharSymbol &a, const CharSymbol &b)
{
    return a.width == b.width && a.segments == b.segments && a.points == b.points;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start();
    program_font = globals().font;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    fuzz::collect().messages.clear();

    // One char file: parse, write, parse again.
    CharSymbol first;
    parse_char_text(bytes, first);
    CharSymbol again;
    parse_char_text(char_file_text(first), again);
    fuzz::check(same_glyph(first, again));

    // A font folder: the input cut at each 0 byte, one char file per part,
    // named after the codes of the text drawn below.
    QDir folder(fuzz::scratch().filePath(QStringLiteral("font")));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    const QList<QByteArray> parts = bytes.split('\0');
    const QString text = QStringLiteral("A?g\u00C9\u03A9");
    for (int i = 0; i < parts.size() && i < 8; ++i) {
        const int code = i < text.size() ? text.at(i).unicode() : 0x30 + i;
        fuzz::write_bytes(folder.filePath(char_file_name(code)), parts[i]);
    }
    // A name that is no code, and a folder among the files, are skipped.
    fuzz::write_bytes(folder.filePath(QStringLiteral("readme.txt")), parts.value(0));
    folder.mkdir(QStringLiteral("0042.chr"));
    globals().font = program_font;
    fuzz::check(load_vector_font(folder.path()));

    myObject o(OBJ_TEXT);
    o.text_height = static_cast<signed char>(1 + (size % 120));
    o.text_position = 'R';
    o.text = text;
    QPolygon points, segments;
    text_strokes(o, text, 1000, -2000, points, segments);
    fuzz::check(segments.size() % 2 == 0);
    const QRect r = text_extent(o, text, true);
    (void)r;
    (void)text_width(o, text);
    myObject port(OBJ_PORT);
    port.text = text;
    port.text_height = 8;
    port.text_position = 'L';
    (void)port_outline(port, 0, 0);
    globals().font = program_font;
    return 0;
}
