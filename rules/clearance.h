#pragma once
// The copper shape of an object and the one pairwise test every electrical
// check rests on: do two copper objects come closer than a clearance?
//
// Shape model by kind (all in document units):
//
// | object                               | primitives                               | half width added   |
// |--------------------------------------|------------------------------------------|--------------------|
// | wire                                 | segment point1 to point2                 | pen width / 2      |
// | polyline                             | open chain of its vertices               | pen width / 2      |
// | polygon                              | closed chain, filled when `fill` is set  | pen width / 2      |
// | rectangle                            | closed chain of its corners, ditto       | pen width / 2      |
// | ellipse                              | closed filled outline polygon            | none               |
// | text (free texts only)               | stroke dots and stroke segments          | 0.7 x 60 x height (0.9 bold) |
// | pad or via, round, width = height    | disc at its node                         | width / 2          |
// | pad or via, round, width != height   | closed filled outline polygon            | none               |
// | pad or via, rectangle                | closed filled rectangle on its node      | none               |
// | pad or via, rounded, wider than tall | horizontal segment, length w - h         | height / 2         |
// | pad or via, rounded, taller than wide| vertical segment, length h - w           | width / 2          |
// | pad or via, rounded, square          | a point on its node                      | width / 2          |
// | anything else (ident, value, pin,    | not tested: always clear                 |                    |
// | port, power, ground plane, partpin)  |                                          |                    |
//
// Distances are compared squared in wide integers; a pair of primitives
// violates when its distance is at most the threshold (clearance plus both
// half widths, rounded down). A negative threshold never violates.
#include "model/clearances.h"
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <vector>

struct myObject;

struct shape_segment {
    int x1, y1, x2, y2;
};

enum class shape_class : unsigned char { none, line, pad_via };

// The geometry of one object as the clearance test sees it.
struct copper_shape {
    shape_class cls = shape_class::none;   // none: never tested
    int lo = 0, hi = -1;                   // layer range
    int left = 0, top = 0, right = -1, bottom = -1;   // the prefilter's box: every primitive grown by the half width
    double half = 0;                       // half width added to the clearance
    std::vector<QPoint> points;            // discs and text dots
    std::vector<shape_segment> segments;   // lone segments
    QPolygon chain;                        // polyline, polygon or outline vertices
    bool closed = false;                   // chain: the last vertex joins the first
    bool filled = false;                   // closed chain: the inside counts

    bool tested() const { return cls != shape_class::none; }
    // Sets the box around the primitives and their half width.
    void fit_box();
};

// The shape of o. The prefilter's box is made from the shape itself, not
// from o's bounding rectangle (which stops one unit short on the right and
// bottom of pads and leaves out the pen of filled polygons), so the
// prefilter never skips a pair that comes within the clearance.
copper_shape shape_of(const myObject &o);
// A wire-like test line from a to b with the given pen width on layers
// lo..hi.
copper_shape line_shape(QPoint a, QPoint b, double pen_width, int lo, int hi);

// Whether the layer ranges overlap.
bool layers_overlap(const copper_shape &a, const copper_shape &b);
// The clearance that applies between a and b.
int clearance_between(const copper_shape &a, const copper_shape &b, const clearance_values &c);
// True when a and b are at least the clearance apart (or not tested at all).
bool clear(const copper_shape &a, const copper_shape &b, const clearance_values &c);
// The same for two objects.
bool clear(const myObject &a, const myObject &b, const clearance_values &c);

// Whether the point lies inside the closed polygon (odd-even rule).
bool inside_polygon(const QPolygon &poly, qint64 x, qint64 y);

// A copper object: its layer range meets CopperTop..CopperBottom (pins
// always do).
bool is_copper(const myObject &o);
