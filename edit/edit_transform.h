#pragma once
// Edit operations that turn, mirror, turn over or delete the selection of a
// view's document. Each is one macro on the document's undo stack: the
// preparation that cuts the selection loose (disconnection on a schematic,
// track rip-up on a board), the commands, and on a schematic the joining of
// nodes that now coincide. The view's document must be the current one.
#include <QPoint>
#include <QString>

class myGraphicsView;

// The centre of rotation and mirroring: the anchor of a lone selected
// component, else the centre of the selection rectangle; snapped to the grid
// on a schematic, and on a board unless snapping is off.
QPoint transform_centre(myGraphicsView &view);

// A quarter turn of the selection (macro named macro_text, e.g. "Rotate Right").
void rotate_selection(myGraphicsView &view, bool clockwise, const QString &macro_text);
// A mirror of the selection about the vertical line through the centre
// (horizontal) or the horizontal one.
void mirror_selection(myGraphicsView &view, bool horizontal, const QString &macro_text);
// Turns every selected footprint over to the other side of the board.
void change_side_of_selection(myGraphicsView &view, const QString &macro_text);
// Gives every selected object the pen width `width` (macro named
// macro_text, e.g. "Wire Width").
void set_width_of_selection(myGraphicsView &view, double width, const QString &macro_text);
// Whether the ident/value rule refuses deleting the selection: in a symbol
// or footprint file an ident or value is selected.
bool ident_or_value_refused(const myGraphicsView &view);
// Deletes the selection (macro "Delete"). In a symbol or footprint file an
// ident or value cannot be deleted: the message is shown, nothing changes
// and false is returned.
bool delete_selected(myGraphicsView &view);
