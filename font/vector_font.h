#pragma once
// The program's own stroke font: glyphs from char files, text strokes and
// measurements shared by painting, clearance checks and plotting.
//
// A glyph lives on a small grid: x grows to the right, y grows downward in
// memory (rows above the text base row are negative; the char file stores y
// upward). Capitals stand on row 0 and reach row -10, lower case reaches -7,
// descenders go down to about +3; accents on capitals use rows down to -14.
// A text of text_height h is drawn with s = h * 60 document units per step.
#include <QHash>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QVector>

struct myObject;

struct CharSymbol {
    int code = 0;                             // UTF-16 code unit drawn by the glyph
    signed char width = 0;                    // advance to the next character, grid steps
    QVector<QVector<signed char>> segments;   // each: x1, y1, x2, y2 (grid, y down)
    QVector<QVector<signed char>> points;     // each: x, y
};

using vector_font = QHash<int, CharSymbol>;

// Character code of a char file: its complete base name read as hexadecimal
// ("0041.chr" and "0041" give 0x41, "004a.chr" and "004A.chr" 0x4A); a name
// that is not hexadecimal gives 0.
int char_code_from_file_name(const QString &path);
// File name of the glyph of a code: four hexadecimal digits (upper case) + ".chr".
QString char_file_name(int code);

// Reads a char file into c (code untouched; segments and points replaced).
// A missing or unreadable file gives false, with a "Molvex" warning box when
// show_errors is set. Lines that do not parse read as zeros; blank lines are
// skipped; values are kept in 8 bits.
bool read_char_file(const QString &path, CharSymbol &c, bool show_errors);
// Parses the text of a char file (the part of read_char_file after opening).
void parse_char_text(const QByteArray &text, CharSymbol &c);
// Writes c as a char file: width, then dots, then segments, through a
// temporary file that replaces the old file only when complete. On failure
// a "Molvex" warning box, the old file untouched, and false.
bool write_char_file(const QString &path, const CharSymbol &c);
// The text written by write_char_file.
QByteArray char_file_text(const CharSymbol &c);

// Reads every regular file of dir into globals().font (an entry of the same
// code is replaced). Files that cannot be read are skipped silently. Returns
// false when dir is not a readable directory (nothing is loaded then).
bool load_vector_font(const QString &dir);
// The same for the start-up font directory globals().vector_font_dir.
bool load_vector_font();

// The glyph that draws code: its own entry in globals().font, else the entry
// of "?", else an empty glyph of width 0.
const CharSymbol &glyph_for(int code);

// Strokes of s drawn for the text object o with its origin at (ox, oy):
// points receives the dots, segments the segment ends in pairs; both lists are
// emptied first. Uses o.text_height, italic, text_position and text_mirror;
// 'L' and 'B' draw like 'R' and 'T' in a schematic and turned half a turn on a
// board. The variant without `schematic` asks the current document (no
// current document counts as a schematic, like a new document).
void text_strokes(const myObject &o, const QString &s, int ox, int oy,
                  QPolygon &points, QPolygon &segments, bool schematic);
void text_strokes(const myObject &o, const QString &s, int ox, int oy, QPolygon &points, QPolygon &segments);
// Box (left, top, right, bottom) around the strokes of s laid out at the
// origin; the box always holds y = 0, its right edge is at least 0 and its
// left edge at most 10000 (QRect::left/top/right/bottom give the four values).
QRect text_extent(const myObject &o, const QString &s, bool schematic);
QRect text_extent(const myObject &o, const QString &s);
// Length of s in document units: the sum of the glyph advances times s.
int text_width(const myObject &o, const QString &s);
// The six outline points P0..P5 of a port anchored at (x, y).
QPolygon port_outline(const myObject &port, int x, int y);
// Whether the current document (if any) is a schematic.
bool current_document_is_schematic();
