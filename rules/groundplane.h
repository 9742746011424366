#pragma once
// The fill of a ground plane: a hatch of horizontal and vertical lines on
// the plane's grid, clipped to its outline, kept at its spacing from copper
// of other nets, and pruned of pieces not connected to copper of its own net.
#include "rules/insulation.h"
#include <QPolygon>

class reporter;
struct myDocument;
struct myObject;

// The grid points a plane may have; a plane whose grid would give more (or
// whose grid pitch is 0 or less) is left empty and reported.
constexpr qint64 max_fill_grid_points = 16000000;

// Computes the fill lines of plane (an object of board's scene) for the net
// number `net` and stores them in plane.fill_lines: horizontal runs first,
// row by row, then vertical runs, column by column. The board's object nets
// must be current. A plane that cannot be filled is left empty and rep is
// told why; a cancelled run leaves the plane empty too.
enum class fill_outcome { filled, refused, cancelled };
fill_outcome fill_groundplane(const myDocument &board, myObject &plane, int net, reporter &rep,
                      const progress_callback &progress = {});
