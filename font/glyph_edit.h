#pragma once
// Editing one glyph of the stroke font by hand, as the char editor does it,
// without any widget: the drawing area's pixels and the 20 x 20 grid, which
// dot or segment lies under the mouse, the editing steps with their undo,
// the background list of the font folder, and what a saved glyph changes in
// the running program.
#include "font/vector_font.h"
#include <QPoint>
#include <QStringList>

class myProject;

namespace glyph_grid {
constexpr int cell = 30;          // pixels per grid step
constexpr int columns = 20;       // grid x runs 0 .. columns - 1
constexpr int top_row = -14;      // grid y runs top_row .. bottom_row
constexpr int bottom_row = 5;
constexpr int area = 601;         // the drawing area is area x area pixels
constexpr int base_line = 450;    // pixel row of the text base line
constexpr int pen = 42;           // pixel width of a drawn stroke (round ends)
constexpr int default_width = 11; // the width of a new glyph
constexpr int max_width = 20;     // the width list offers 1 .. max_width
}

// Pixel centre of grid point g: (x * 30 + 15, y * 30 + 435).
QPoint grid_to_pixel(const QPoint &g);
// Grid point of a pixel position (whole pixels): (px / 30, py / 30 - 14),
// truncated, then held inside the grid, so the right and bottom border
// pixel 600 (or a position dragged outside the area) still names a point
// of the grid.
QPoint pixel_to_grid(const QPoint &pixel);

// Index of the first dot of c whose round dot of glyph_grid::pen pixels
// covers pixel, or -1.
int dot_at(const CharSymbol &c, const QPoint &pixel);
// Index of the first segment of c whose stroke (glyph_grid::pen pixels wide,
// round ends) covers pixel, or -1.
int segment_at(const CharSymbol &c, const QPoint &pixel);

// One editing step of a glyph and how to take it back. Steps are undone in
// the reverse order they were made (an undo stack), so "remove the last
// segment" undoes the drawing of that segment.
struct glyph_step {
    enum kind_t { draw_line, draw_point, erase_line, erase_point, change_width };
    kind_t kind = draw_point;
    int index = -1;                 // erase: the list position of the stroke
    QVector<signed char> stroke;    // the segment (x1, y1, x2, y2) or the dot (x, y)
    int old_width = 0;              // change_width
    int new_width = 0;

    // A segment from a to b, or a dot when both are the same grid point.
    static glyph_step draw(const QPoint &a, const QPoint &b);
    // Erasing the segment or dot at index; the stroke is copied now so that
    // undo puts it back where it was. An index out of range gives a step
    // that changes nothing.
    static glyph_step erase_segment(const CharSymbol &c, int index);
    static glyph_step erase_dot(const CharSymbol &c, int index);
    static glyph_step width(int from, int to);

    void perform(CharSymbol &c) const;
    void undo(CharSymbol &c) const;
};

// Entries of the background list for the font folder dir: for every regular
// file whose complete base name is exactly four characters (sorted by name,
// letter case ignored), the character its name gives read as hexadecimal,
// two spaces and the base name ("A  0041").
QStringList background_entries(const QString &dir);
// The char file of a background entry: dir + "/" + the entry from its
// fourth character on + ".chr"; empty for an entry too short to name one.
QString background_file(const QString &dir, const QString &entry);

// Whether path names a file directly inside the font folder dir (the
// folder the program loads its font from at start).
bool in_font_folder(const QString &path, const QString &dir);

// After glyphs of the running font changed: every object drawn with the
// font (texts, idents, values, pins, ports, power symbols, pins of parts)
// in every schematic and board of the project gets its bounding rectangle
// again.
void refresh_font_users(myProject &project);
