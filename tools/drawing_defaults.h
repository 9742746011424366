#pragma once
// What the drawing and insertion tools share: the values new objects start
// from (pen width of a layer, fill and text style of the document's kind),
// the texts of the tools' actions (titles of their dialogs and names of their
// undo steps), and the fresh press that starts a figure, a box or a
// measurement where the pointer is.
#include <QString>

class QPainter;
class QTransform;
class myGraphicsView;
struct live_values;
struct myDocument;
struct myObject;
struct tool_event;

// The pen width of new objects on a layer: the design setting of that layer
// (Normal, Frame, Wire on a schematic; copper, silk, paste, mask, Board and
// Help on a board).
double layer_pen_width(const live_values &live, int layer);
// SCH_fill_polygon on a schematic, PCB_fill_polygon on a board.
bool fill_setting(const live_values &live, const myDocument &doc);
// Text height, bold and italic of new texts of the document's kind.
void apply_text_style(myObject &o, const live_values &live, const myDocument &doc);

// The text of a tool's action as the main window shows it ("Insert
// Polyline", "Insert Pad/Via", ...), for tool codes 5 to 18; empty for others.
QString tool_action_text(int code);

// The press that starts something new: P is the snapped point under the
// pointer (not the cursor of the last move, which may have been constrained
// against an older press), C becomes P, and the click count is 1.
void fresh_press(myGraphicsView &view, const tool_event &e);

// Paints an object under construction (a figure, a box) in the selection
// colour at half opacity; the painter's world matrix is off.
void paint_construction(QPainter &painter, const QTransform &m, const myObject &o, const myDocument &doc,
                        int tool_code);

// Adds a copy of the object under construction to the view's document as
// one step named `macro_text` (the copy is a record of the document).
void add_construction(myGraphicsView &view, const myObject &o, const QString &macro_text);
