#pragma once
// The value forms of the design settings outside any widget: the artistic
// grid's choices, the board grid's sizes and how a typed size is read, the
// text of each setting as a project file holds it, and the rewrite of the
// schematic wires when the wire pen width changes.
#include <QString>
#include <QStringList>

struct design_settings;
struct setting_entry;
class myProject;

// The artistic grid is a fraction of the fixed 100 thou pin grid: entry 0
// (1/1) is 10000 units, 1 is 5000, 2 is 2500, 3 is 1250, 4 (1/16) is 625.
constexpr int artistic_grid_count = 5;
// Value of an entry; an index out of 0..4 gives the 1/1 grid.
int artistic_grid_value(int index);
// Entry of a value, -1 for a value that is none of the five.
int artistic_grid_index(double value);

// The sizes offered for the board grid, as the size box lists them: in thou
// (thou set) "100" ... "1.25", in mm "5" ... "0.05".
QStringList grid_size_list(bool thou);
// A board grid size as the size box shows it (six significant digits).
QString grid_size_text(double size);
// Reads a typed grid size ("," or "." as the decimal point). False, with
// size untouched, for a text that is empty, no number, zero or negative:
// such a size would be no grid at all.
bool read_grid_size(const QString &text, double &size);

// Text of a setting's current value in the form a project file holds it:
// colours "#rrggbb", booleans "Y"/"N", layers by their key ("CopperTop"),
// reals without trailing zeros, the rest as integers.
QString setting_text(const setting_entry &entry);
// Texts of all 60 entries in table order.
QStringList setting_texts(const design_settings &settings);

// Gives every wire of every schematic of the project the pen width width and
// its matching bounding rectangle. Returns how many wires changed width.
int set_schematic_wire_widths(myProject &project, double width);
