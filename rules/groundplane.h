#pragma once
// The fill of a ground plane: horizontal and vertical runs on the plane's
// grid, clipped to its outline, ending exactly where they would come nearer
// than its spacing to copper of other nets, and pruned of pieces not
// connected to copper of its own net. A Full plane adds finer runs of half
// the width in the corridors and bays its grid's runs do not fit, offered
// both ways and kept, the longest first, only where they add copper. With
// thermal relief (myObject::fill of the plane) the fill keeps the spacing
// from its own net's pads too and joins each of them by up to four straight
// spokes.
#include "rules/insulation.h"
#include <QPolygon>

class reporter;
struct myDocument;
struct myObject;

// The grid points a plane may have; a plane whose grid would give more (or
// whose grid pitch is 0 or less) is left empty and reported.
constexpr qint64 max_fill_grid_points = 16000000;
// The narrowest runs a Full plane's finer levels use.
constexpr int min_fill_run_width = 500;

// Computes the fill of plane (an object of board's scene) for the net
// number `net` and stores it in plane.fill_lines (model/plane_fill.h): the
// style width's horizontal runs row by row, then its vertical runs column by
// column, then each finer level the same way, then the spokes. The board's object nets
// must be current. A plane that cannot be filled is left empty and rep is
// told why; a cancelled run leaves the plane empty too.
enum class fill_outcome { filled, refused, cancelled };
fill_outcome fill_groundplane(const myDocument &board, myObject &plane, int net, reporter &rep,
                      const progress_callback &progress = {});
