/*
 * Decides whether two pieces of copper keep their distance. An object is first reduced to a shape:
 * dots, segments and a chain of vertices thickened by one half width, with a layer span and a
 * bounding box. The test then goes from cheap to costly: layers, boxes, and last the distances
 * between bare centre lines, compared with the clearance plus both half widths. Distances are
 * compared as 128-bit squares, so no root is needed.
 */
#include "rules/clearance.h"
#include "font/vector_font.h"
#include "model/object.h"
#include "model/settings.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using wide = __int128;

// The difference of two int coordinates can need 33 bits and its square more than 64, so the value
// is widened before it is multiplied.
wide sq(qint64 v)
{
    return wide(v) * v;
}

// A pen width that is not a number counts as none.
double sane(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Squared distance from P to the segment AB. The nearest point on an
// axis-parallel segment is exact; on a slanted one it is A + r (B - A) with r
// in floating point, truncated to whole units.
wide point_segment2(qint64 px, qint64 py, qint64 ax, qint64 ay, qint64 bx, qint64 by)
{
    qint64 nx, ny;
    if (ax == bx && ay == by) {
        nx = ax;
        ny = ay;
    } else if (ay == by) {
        nx = std::clamp(px, std::min(ax, bx), std::max(ax, bx));
        ny = ay;
    } else if (ax == bx) {
        nx = ax;
        ny = std::clamp(py, std::min(ay, by), std::max(ay, by));
    } else {
        const double dx = double(bx - ax), dy = double(by - ay);
        const double r = (double(px - ax) * dx + double(py - ay) * dy) / (dx * dx + dy * dy);
        if (r < 0) {
            nx = ax;
            ny = ay;
        } else if (r > 1) {
            nx = bx;
            ny = by;
        } else {
            // From (0, 0) to (10, 10) with P (3, 6), r is 0.45 and the point (4.5, 4.5) becomes
            // (4, 4), giving 1 + 4 = 5.
            nx = qint64(std::trunc(double(ax) + r * dx));
            ny = qint64(std::trunc(double(ay) + r * dy));
        }
    }
    return sq(px - nx) + sq(py - ny);
}

wide cross(qint64 ax, qint64 ay, qint64 bx, qint64 by)
{
    return wide(ax) * by - wide(ay) * bx;
}

// Both intersection parameters of AB and CD lie within [0, 1]; parallel
// segments never intersect.
bool segments_cross(const shape_segment &p, const shape_segment &q)
{
    const qint64 rx = qint64(p.x2) - p.x1, ry = qint64(p.y2) - p.y1;
    const qint64 sx = qint64(q.x2) - q.x1, sy = qint64(q.y2) - q.y1;
    wide d = cross(rx, ry, sx, sy);
    // Overlapping segments on one line and segments of no length end here too; segment_segment
    // catches them through its end distances.
    if (d == 0)
        return false;
    const qint64 ex = qint64(q.x1) - p.x1, ey = qint64(q.y1) - p.y1;
    wide t = cross(ex, ey, sx, sy);
    wide u = cross(ex, ey, rx, ry);
    // A positive d lets the range checks work without dividing. For (0, 0)-(10, 10) and (0,
    // 10)-(10, 0), d is -200 and t and u are -100; flipped, 100 of 200 puts the crossing halfway
    // along both.
    if (d < 0) {
        d = -d;
        t = -t;
        u = -u;
    }
    return t >= 0 && t <= d && u >= 0 && u <= d;
}

bool segment_segment(const shape_segment &p, const shape_segment &q, wide t2)
{
    if (segments_cross(p, q))
        return true;
    // Segments that do not cross are nearest at an end of one of them, so four end distances are
    // enough.
    return point_segment2(p.x1, p.y1, q.x1, q.y1, q.x2, q.y2) <= t2
        || point_segment2(p.x2, p.y2, q.x1, q.y1, q.x2, q.y2) <= t2
        || point_segment2(q.x1, q.y1, p.x1, p.y1, p.x2, p.y2) <= t2
        || point_segment2(q.x2, q.y2, p.x1, p.y1, p.x2, p.y2) <= t2;
}

// Calls f with every segment of s: lone segments, then chain edges.
template <class F>
bool any_segment(const copper_shape &s, F f)
{
    for (const shape_segment &g : s.segments)
        if (f(g))
            return true;
    const int n = s.chain.size();
    // A closed chain has one more edge, from the last vertex back to the first. An empty chain
    // gives 0 or -1 edges, so the remainder by n is not reached.
    const int edges = s.closed ? n : n - 1;
    for (int i = 0; i < edges; ++i) {
        const QPoint &a = s.chain[i];
        const QPoint &b = s.chain[(i + 1) % n];
        if (f(shape_segment{a.x(), a.y(), b.x(), b.y()}))
            return true;
    }
    return false;
}

// Whether a reference point of b (disc centres and dots, first ends of
// lone segments, the first vertex of a chain) lies inside a's filled chain.
bool contains_part_of(const copper_shape &a, const copper_shape &b)
{
    // Needed for a small shape deep inside a filled one, which the distance tests miss because
    // they see edges only. One point per part is enough, since a part that crosses the outline has
    // been caught by then.
    if (!a.closed || !a.filled || a.chain.size() < 3)
        return false;
    for (const QPoint &p : b.points)
        if (inside_polygon(a.chain, p.x(), p.y()))
            return true;
    for (const shape_segment &g : b.segments)
        if (inside_polygon(a.chain, g.x1, g.y1))
            return true;
    if (!b.chain.isEmpty() && inside_polygon(a.chain, b.chain[0].x(), b.chain[0].y()))
        return true;
    return false;
}

bool shapes_touch(const copper_shape &a, const copper_shape &b, wide t2)
{
    for (const QPoint &p : a.points) {
        for (const QPoint &q : b.points)
            if (sq(qint64(p.x()) - q.x()) + sq(qint64(p.y()) - q.y()) <= t2)
                return true;
        if (any_segment(b, [&](const shape_segment &g) {
                return point_segment2(p.x(), p.y(), g.x1, g.y1, g.x2, g.y2) <= t2;
            }))
            return true;
    }
    const bool hit = any_segment(a, [&](const shape_segment &g) {
        for (const QPoint &q : b.points)
            if (point_segment2(q.x(), q.y(), g.x1, g.y1, g.x2, g.y2) <= t2)
                return true;
        return any_segment(b, [&](const shape_segment &h) { return segment_segment(g, h, t2); });
    });
    if (hit)
        return true;
    return contains_part_of(a, b) || contains_part_of(b, a);
}

void add_closed(copper_shape &s, const QPolygon &p, bool filled)
{
    s.chain = p;
    s.closed = true;
    s.filled = filled;
}

} // namespace

bool inside_polygon(const QPolygon &poly, qint64 x, qint64 y)
{
    const int n = poly.size();
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const qint64 xi = poly[i].x(), yi = poly[i].y();
        const qint64 xj = poly[j].x(), yj = poly[j].y();
        // An edge counts when exactly one end lies beyond y, so a ray passing through a vertex is
        // not counted twice and horizontal edges drop out.
        if ((yi > y) == (yj > y))
            continue;
        // x < xi + (y - yi) (xj - xi) / (yj - yi), without dividing.
        const wide lhs = wide(x - xi) * (yj - yi);
        const wide rhs = wide(y - yi) * (xj - xi);
        // Multiplying by yj - yi turns the inequality round when that is negative. For the square
        // (0, 0), (0, 10), (10, 10), (10, 0) and the point (4, 5), the edge at x 10 asks -60 < 0
        // and flips in; the edge at x 0 asks -40 > 0 and does not.
        if (yj > yi ? lhs < rhs : lhs > rhs)
            in = !in;
    }
    return in;
}

bool is_copper(const myObject &o)
{
    return o.on_layers(LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
}

void copper_shape::fit_box()
{
    // Starts inside out, so l > r afterwards means that no coordinate was added.
    qint64 l = LLONG_MAX, t = LLONG_MAX, r = LLONG_MIN, b = LLONG_MIN;
    auto add = [&](qint64 x, qint64 y) {
        l = std::min(l, x);
        t = std::min(t, y);
        r = std::max(r, x);
        b = std::max(b, y);
    };
    for (const QPoint &p : points)
        add(p.x(), p.y());
    for (const shape_segment &g : segments) {
        add(g.x1, g.y1);
        add(g.x2, g.y2);
    }
    for (const QPoint &p : chain)
        add(p.x(), p.y());
    if (l > r) {
        left = top = 0;
        right = bottom = -1;
        return;
    }
    // Rounded up so the box is not smaller than the copper: a half width of 2.5 grows it by 3. The
    // cap keeps the conversion in range.
    const qint64 grow = half > 0 ? qint64(std::ceil(std::min(half, 4e9))) : 0;
    left = clamp_int(l - grow);
    top = clamp_int(t - grow);
    right = clamp_int(r + grow);
    bottom = clamp_int(b + grow);
}

copper_shape shape_of(const myObject &o)
{
    copper_shape s;
    o.layer_span(s.lo, s.hi);
    switch (o.kind) {
    case OBJ_WIRE:
        s.cls = shape_class::line;
        s.half = sane(o.pen_width) / 2;
        s.segments.push_back({o.x1, o.y1, o.x2, o.y2});
        break;
    case OBJ_POLYLINE:
        s.cls = shape_class::line;
        s.half = sane(o.pen_width) / 2;
        s.chain = o.points;
        break;
    case OBJ_POLYGON:
        s.cls = shape_class::line;
        s.half = sane(o.pen_width) / 2;
        add_closed(s, o.points, o.fill);
        break;
    case OBJ_RECTANGLE: {
        s.cls = shape_class::line;
        s.half = sane(o.pen_width) / 2;
        const int x = o.x1, y = o.y1;
        const int x2 = clamp_int(qint64(x) + o.width), y2 = clamp_int(qint64(y) + o.height);
        add_closed(s, QPolygon({QPoint(x, y), QPoint(x, y2), QPoint(x2, y2), QPoint(x2, y)}), o.fill);
        break;
    }
    case OBJ_ELLIPSE:
        s.cls = shape_class::line;
        // Counts as filled whatever the object's fill flag says, and the pen width is not added.
        add_closed(s, ellipse_outline(clamp_int(qint64(o.x1) + o.width / 2), clamp_int(qint64(o.y1) + o.height / 2),
                                      o.width, o.height), true);
        break;
    case OBJ_TEXT: {
        s.cls = shape_class::line;
        s.half = double(o.text_height) * 60.0 * (o.bold ? 0.9 : 0.7);
        if (o.text.isEmpty())
            break;
        QPolygon dots, strokes;
        text_strokes(o, o.text, o.text_origin.x(), o.text_origin.y(), dots, strokes, false);
        s.points.assign(dots.begin(), dots.end());
        // Strokes come as pairs of end points; the bound leaves out an unpaired last one.
        for (int i = 0; i + 1 < strokes.size(); i += 2)
            s.segments.push_back({strokes[i].x(), strokes[i].y(), strokes[i + 1].x(), strokes[i + 1].y()});
        break;
    }
    case OBJ_PAD:
    case OBJ_VIA: {
        s.cls = shape_class::pad_via;
        const int cx = o.node1 ? o.node1->x : o.x1;
        const int cy = o.node1 ? o.node1->y : o.y1;
        const int w = o.width;
        // A via has one diameter: its width serves for both sides, and its shape field is ignored.
        const int h = o.kind == OBJ_VIA ? o.width : o.height;
        const int shape = o.kind == OBJ_VIA ? PAD_ROUND : o.shape;
        if (shape == PAD_ROUND && w == h) {
            s.half = w / 2.0;
            s.points.push_back(QPoint(cx, cy));
        } else if (shape == PAD_ROUND) {
            add_closed(s, ellipse_outline(cx, cy, w, h), true);
        } else if (shape == PAD_ROUNDED_RECTANGLE) {
            // A pad with round ends is a thick segment. For 100 by 40, g is 30 and half is 20, so
            // the copper reaches 30 + 20 = 50 either way, half the width.
            const qint64 g = (qint64(w) - h) / 2;
            if (g > 0) {
                s.half = h / 2;
                s.segments.push_back({clamp_int(cx + g), cy, clamp_int(cx - g), cy});
            } else if (g < 0) {
                // Taller than wide: upright, as it is drawn and plotted.
                s.half = w / 2;
                s.segments.push_back({cx, clamp_int(cy - g), cx, clamp_int(cy + g)});
            } else {
                s.half = w / 2;
                s.points.push_back(QPoint(cx, cy));
            }
        } else {
            const int l = clamp_int(qint64(cx) - w / 2), t = clamp_int(qint64(cy) - h / 2);
            // Measured from the left edge, not the centre, which keeps odd widths whole: centre 10
            // and width 5 give 8 to 13.
            const int r = clamp_int(qint64(l) + w), b = clamp_int(qint64(t) + h);
            add_closed(s, QPolygon({QPoint(l, t), QPoint(l, b), QPoint(r, b), QPoint(r, t)}), true);
        }
        break;
    }
    default:
        break;
    }
    // Comes last, because the box depends on the parts and on half.
    s.fit_box();
    return s;
}

copper_shape line_shape(QPoint a, QPoint b, double pen_width, int lo, int hi)
{
    copper_shape s;
    s.cls = shape_class::line;
    s.lo = lo;
    s.hi = hi;
    s.half = sane(pen_width) / 2;
    s.segments.push_back({a.x(), a.y(), b.x(), b.y()});
    s.fit_box();
    return s;
}

bool layers_overlap(const copper_shape &a, const copper_shape &b)
{
    // The span that starts lower must reach the start of the other. One shared layer is enough: 1
    // to 3 and 3 to 5 overlap.
    return a.lo < b.lo ? a.hi >= b.lo : b.hi >= a.lo;
}

int clearance_between(const copper_shape &a, const copper_shape &b, const clearance_values &c)
{
    const bool pa = a.cls == shape_class::pad_via, pb = b.cls == shape_class::pad_via;
    return pa && pb ? c.via_via : (pa || pb) ? c.line_via : c.line_line;
}

bool clear(const copper_shape &a, const copper_shape &b, const clearance_values &cv)
{
    if (!a.tested() || !b.tested() || !layers_overlap(a, b))
        return true;
    const qint64 c = clearance_between(a, b, cv);
    // The boxes already include the half widths, so their gap is compared with the clearance
    // alone. Boxes that are close prove nothing yet; the exact test below decides.
    if (qint64(a.top) - b.bottom > c || qint64(b.top) - a.bottom > c || qint64(a.left) - b.right > c
        || qint64(b.left) - a.right > c)
        return true;
    const double threshold = std::floor(double(c) + a.half + b.half);
    // Written this way round so that a NaN counts as clear, along with negative sums.
    if (!(threshold >= 0))
        return true;
    // The cap fits 64 bits, and its square, 1.6e37, fits 128.
    const qint64 t = qint64(std::min(threshold, 4e18));
    return !shapes_touch(a, b, wide(t) * t);
}

bool clear(const myObject &a, const myObject &b, const clearance_values &c)
{
    return clear(shape_of(a), shape_of(b), c);
}
