/*
 * Paints single document objects with a QPainter, in pixels worked out here from document
 * coordinates. paint_object chooses the drawing by kind; positions go through the transform and
 * pen widths through pixel_length before the painter sees them. draw_lines and draw_points replace
 * round caps with ready-made disc images when the painter and pen allow it. The pen, the brush,
 * the point buffers and the disc cache are shared between calls without a lock, so painting has to
 * stay on one thread, and a function must draw from a buffer before calling another that refills
 * it.
 */
#include "render/object_painter.h"
#include "font/vector_font.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/plane_fill.h"
#include <QHash>
#include <QImage>
#include <QLine>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QVector>
#include <climits>
#include <cmath>
#include <cstdlib>

// The code here changes this pen's width and, for ground planes, its style, but not its colour;
// strokes come out in whatever colour it holds when set.
QPen shared_pen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
QBrush shared_brush(Qt::black, Qt::SolidPattern);

const myDocument *paint_context::document() const
{
    return doc ? doc : globals().current_document;
}

bool paint_context::operation_under_way() const
{
    return operation_in_progress || globals().tools.operation_in_progress;
}

bool gerber_mode()
{
    const app_state &g = globals();
    return g.gerber_mode_forced || g.settings.live.PCB_pad_via_filled;
}

// Keeping the earlier value, not just assuming false, lets guards be nested: an inner one ending
// leaves the mode on for the outer.
gerber_mode_guard::gerber_mode_guard() : previous_(globals().gerber_mode_forced)
{
    globals().gerber_mode_forced = true;
}

gerber_mode_guard::~gerber_mode_guard()
{
    globals().gerber_mode_forced = previous_;
}

// Takes the scale from the horizontal term alone, so it suits transforms that scale both axes
// alike and do not turn by 90 degrees, where m11 is 0. The result is cut, not rounded: 250 units
// at a scale of 0.01 give 2 pixels.
int pixel_length(const QTransform &m, double len)
{
    // Bad lengths (NaN, negative) draw with the cosmetic pen; absurd ones are
    // held to a size the raster engine copes with.
    const double px = std::fabs(m.m11()) * len;
    // Written as a negated test because px > 0 is false for NaN, which sends NaN here as well.
    if (!(px > 0))
        return 0;
    // Has to come before the conversion, since a double outside the int range has no defined int
    // value.
    if (px > 1e6)
        return 1000000;
    return int(px);
}

namespace {

// A disc as the raster engine draws a point with a round-capped pen: the
// covered pixels and where they lie from the point.
struct disc_stamp {
    QImage image;
    QPoint offset;
};

// Whether lines and points of this pen may be drawn with stamped discs: the
// pixels of an opaque solid colour without antialiasing do not depend on the
// order the pieces are drawn in.
bool stamps_apply(const QPainter &p, const QPen &pen)
{
    const int w = pen.width();
    if (w < 2 || w > 64 || pen.style() != Qt::SolidLine || pen.capStyle() != Qt::RoundCap
        || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255 || pen.isCosmetic())
        return false;
    const QPaintEngine *engine = p.paintEngine();
    // A stamp is copied pixel for pixel, so the painter itself must not scale, blend or smooth;
    // the document transform has already been applied to the points.
    return engine && engine->type() == QPaintEngine::Raster && !p.testRenderHint(QPainter::Antialiasing)
        && p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0
        && (!p.worldMatrixEnabled() || p.worldTransform().isIdentity());
}

// Returns a reference into the cache, which a later call may clear, so use it before asking for
// another disc.
const disc_stamp &disc_for(const QPen &pen)
{
    static QHash<quint64, disc_stamp> cache;
    // Width in the upper 32 bits, colour with alpha in the lower, so two pens share a disc when
    // both agree.
    const quint64 key = (quint64(pen.width()) << 32) | pen.color().rgba();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Dropping everything at 256 entries bounds the memory; discs still wanted are drawn again on
    // their next use.
    if (cache.size() >= 256)
        cache.clear();
    // The engine's own disc, drawn once at an integer point.
    const int s = pen.width() + 4;
    // For a pen 10 wide s is 14, giving a 28 x 28 image with the point at (14, 14) and room for
    // the disc on each side.
    QImage image(2 * s, 2 * s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter q(&image);
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setPen(pen);
        q.drawPoint(QPoint(s, s));
    }
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]))
                box |= QRect(x, y, 1, 1);
    }
    disc_stamp d;
    if (!box.isNull()) {
        d.image = image.copy(box);
        // If the covered box starts at (9, 9) and the point is at (14, 14), the offset becomes
        // (-5, -5).
        d.offset = box.topLeft() - QPoint(s, s);
    }
    return *cache.insert(key, d);
}

// Buffers reused by every call: painting allocates nothing per object except
// vertex lists of polygons and ports.
QPolygon stroke_points;
QPolygon stroke_segments;
QPolygon mapped;
// One buffer for several functions: draw_pin, for example, must draw its figure before draw_text
// clears this for the strokes of the number.
QVector<QLine> lines;

// Points near the int limits (from a damaged file) are offset in 64 bits and
// held within the int range (clamp_int), never wrapped round.
QPoint point_at(qint64 x, qint64 y)
{
    return QPoint(clamp_int(x), clamp_int(y));
}

void set_pen_width(QPainter &p, int w)
{
    shared_pen.setWidth(w);
    p.setPen(shared_pen);
}

QPoint offset_if(bool apply, int x, int y)
{
    if (!apply)
        return QPoint(x, y);
    const QPoint d = globals().drag_offset;
    return point_at(qint64(x) + d.x(), qint64(y) + d.y());
}

// Segments whose pixel extents differ by one pixel are bent to a clean
// 45-degree step.
QLine pixel_fixed(QPoint a, QPoint b)
{
    const qint64 dx = std::abs(qint64(a.x()) - b.x());
    const qint64 dy = std::abs(qint64(a.y()) - b.y());
    // From (0, 0), an end at (10, 9) becomes (9, 9). Horizontal and vertical lines are left out,
    // or one of a single pixel step would shrink to nothing.
    if (dx != 0 && dy != 0) {
        if (dx - dy == 1)
            b.rx() += a.x() < b.x() ? -1 : 1;
        else if (dy - dx == 1)
            b.ry() += a.y() < b.y() ? -1 : 1;
    }
    return QLine(a, b);
}

// On-screen rectangle of a shape with top-left corner tl (document) and a
// pixel size; a mirrored transform keeps the shape on the anchor's side.
QRect screen_rect(const QTransform &m, QPoint tl, int w_px, int h_px)
{
    QPoint p = m.map(tl);
    // With the axis mirrored the mapped corner is the right edge, so a 10-pixel shape whose corner
    // maps to 20 is moved to start at 10.
    if (m.m11() < 0)
        p.rx() = clamp_int(qint64(p.x()) - w_px);
    // QRect corners are inclusive, hence the - 1: 10 pixels from 5 end at 14.
    return QRect(p, point_at(qint64(p.x()) + w_px - 1, qint64(p.y()) + h_px - 1));
}

// The anchor of pins, pads, vias, ports and power symbols: their node, or the
// stored point when they have none.
QPoint anchor_of(const myObject &o)
{
    const QPoint a = o.node1 ? QPoint(o.node1->x, o.node1->y) : QPoint(o.x1, o.y1);
    return offset_if(o.moving, a.x(), a.y());
}

void draw_text(const myObject &o, const QString &s, QPoint origin, QPainter &p, const QTransform &m,
               bool schematic)
{
    if (s.isEmpty())
        return;
    text_strokes(o, s, origin.x(), origin.y(), stroke_points, stroke_segments, schematic);
    if (stroke_points.isEmpty() && stroke_segments.isEmpty())
        return;
    // A text_height of 10 gives 1080 units for normal text and 1560 for bold; at a scale of 0.002
    // that is 2 and 3 pixels, and the 2 falls to the cosmetic pen below.
    int w = pixel_length(m, double(o.text_height) * 60.0 * (o.bold ? 2.6 : 1.8));
    if (w < 3)
        w = 0;
    set_pen_width(p, w);
    if (!stroke_points.isEmpty()) {
        mapped.resize(stroke_points.size());
        for (int i = 0; i < stroke_points.size(); ++i)
            mapped[i] = m.map(stroke_points[i]);
        draw_points(p, mapped.constData(), mapped.size());
    }
    lines.clear();
    // The points come in pairs, start and end of a stroke; a last one without a partner is
    // skipped.
    for (int i = 0; i + 1 < stroke_segments.size(); i += 2)
        lines.append(QLine(m.map(stroke_segments[i]), m.map(stroke_segments[i + 1])));
    draw_lines(p, lines.constData(), lines.size());
}

// Pins, ports and power symbols with no wire on their node show a small cross.
void draw_unconnected_cross(const myObject &o, QPoint a, QPainter &p, const QTransform &m)
{
    if (o.node1 && !o.node1->connections.isEmpty())
        return;
    set_pen_width(p, 0);
    const qint64 x = a.x(), y = a.y();
    const QLine l[2] = {QLine(m.map(point_at(x + 1000, y + 1000)), m.map(point_at(x - 1000, y - 1000))),
                        QLine(m.map(point_at(x + 1000, y - 1000)), m.map(point_at(x - 1000, y + 1000)))};
    p.drawLines(l, 2);
}

// Axis of a figure: a point (along, across) maps to anchor + along * (ax, ay)
// + across * (bx, by).
struct axis {
    int ax = 0, ay = 0, bx = 0, by = 0;
    QPoint at(QPoint anchor, int a, int b) const
    {
        // With the pin axis for 'T', (20000, 0) lands 20000 units above the anchor, as document Y
        // grows downwards. The sums are in 64 bits because the anchor may lie near the int limits.
        return point_at(qint64(anchor.x()) + ax * a + bx * b, qint64(anchor.y()) + ay * a + by * b);
    }
};

// Leaves x alone and returns false for an unknown letter; draw_pin then skips the figure but still
// goes on to the number and name.
bool pin_axis(char pos, axis &x)
{
    switch (pos) {
    case 'R': x = {1, 0, 0, 1}; return true;
    case 'L': x = {-1, 0, 0, 1}; return true;
    case 'T': x = {0, -1, 1, 0}; return true;
    case 'B': x = {0, 1, 1, 0}; return true;
    default: return false;
    }
}

// Not the same table as pin_axis: here 'L' runs the figure downwards and 'T' runs it to the left,
// so the two cannot be exchanged.
bool power_axis(char pos, axis &x)
{
    switch (pos) {
    case 'L': x = {0, 1, 1, 0}; return true;
    case 'R': x = {0, -1, 1, 0}; return true;
    case 'B': x = {1, 0, 0, 1}; return true;
    case 'T': x = {-1, 0, 0, 1}; return true;
    default: return false;
    }
}

// The component whose flags show or hide pin numbers and names: the pin's
// own, else the component edited in a symbol file (as the bounding rectangle
// decides it).
const myComponent *text_owner(const myObject &o, const myDocument *doc)
{
    if (o.component)
        return o.component;
    return doc ? doc->edited_component : nullptr;
}

void draw_pin(const myObject &o, QPoint a, QPainter &p, const QTransform &m, const myDocument *doc)
{
    set_pen_width(p, pixel_length(m, 1000));
    p.setBrush(Qt::NoBrush);
    axis x;
    if (pin_axis(o.text_position, x)) {
        lines.clear();
        auto seg = [&](int a1, int b1, int a2, int b2) {
            lines.append(QLine(m.map(x.at(a, a1, b1)), m.map(x.at(a, a2, b2))));
        };
        const bool dot = o.shape == PIN_DOT || o.shape == PIN_DOT_CLOCK;
        const bool clock = o.shape == PIN_CLOCK || o.shape == PIN_DOT_CLOCK;
        // The plain line is 20000 long. With a dot it stops at 15000 and the circle, centred on
        // 17500 with radius 2500, takes up the rest, so both shapes end at the same place. The
        // clock wedge begins at 20000 and reaches 24000.
        if (o.shape == PIN_LINE || o.shape == PIN_CLOCK)
            seg(0, 0, 20000, 0);
        if (dot)
            seg(0, 0, 15000, 0);
        if (clock) {
            seg(24000, 0, 20000, 4000);
            seg(24000, 0, 20000, -4000);
        }
        if (!lines.isEmpty())
            draw_lines(p, lines.constData(), lines.size());
        if (dot) {
            const int r = pixel_length(m, 2500);
            p.drawEllipse(m.map(x.at(a, 17500, 0)), r, r);
        }
    }
    const myComponent *owner = text_owner(o, doc);
    const bool schematic = doc ? doc->is_schematic : true;
    if (!owner || owner->pin_number_visible)
        draw_text(o, QString::number(o.number), offset_if(o.moving, o.number_origin.x(), o.number_origin.y()), p, m,
                  schematic);
    if ((!owner || owner->pin_name_visible) && !o.text.isEmpty())
        draw_text(o, o.text, offset_if(o.moving, o.text_origin.x(), o.text_origin.y()), p, m, schematic);
}

void draw_pad(const myObject &o, QPainter &p, const QTransform &m)
{
    const QPoint a = anchor_of(o);
    if (gerber_mode()) {
        p.setPen(Qt::NoPen);
        p.setBrush(shared_brush);
    } else {
        set_pen_width(p, 0);
        p.setBrush(Qt::NoBrush);
    }
    const bool via = o.kind == OBJ_VIA;
    const int w = o.width;
    // A via is treated as a round pad whose height is its width, whatever its shape and height
    // fields hold.
    const int h = via ? o.width : o.height;
    const int shape = via ? PAD_ROUND : o.shape;
    switch (shape) {
    case PAD_ROUND: {
        const QPoint c = m.map(a);
        const int ra = pixel_length(m, w * 0.5);
        const int rb = pixel_length(m, h * 0.5);
        p.drawEllipse(QRect(point_at(qint64(c.x()) - ra, qint64(c.y()) - rb),
                            point_at(qint64(c.x()) + ra - 1, qint64(c.y()) + rb - 1)));
        break;
    }
    case PAD_RECTANGLE:
        p.drawRect(screen_rect(m, point_at(qint64(a.x()) - w / 2, qint64(a.y()) - h / 2), pixel_length(m, w), pixel_length(m, h)));
        break;
    case PAD_ROUNDED_RECTANGLE: {
        const QRect r = screen_rect(m, point_at(qint64(a.x()) - w / 2, qint64(a.y()) - h / 2), pixel_length(m, w), pixel_length(m, h));
        // Half the shorter side makes the short ends full half-circles.
        const double radius = 0.5 * std::fabs(m.m11()) * std::min(w, h);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height()), radius, radius, Qt::AbsoluteSize);
        break;
    }
    default:
        break;
    }
}

void draw_port(const myObject &o, QPainter &p, const QTransform &m, const myDocument *doc)
{
    const QPoint a = anchor_of(o);
    draw_unconnected_cross(o, a, p, m);
    set_pen_width(p, pixel_length(m, 1000));
    p.setBrush(Qt::NoBrush);
    const QPolygon P = port_outline(o, a.x(), a.y());
    if (P.size() == 6) {
        const QLine stem(m.map(a), m.map(P[5]));
        draw_lines(p, &stem, 1);
        // Each row lists the outline corners for one shape value, with -1 as filler: shape 0 uses
        // four corners, 1 adds corner 5, 2 adds corner 4 and 3 adds both.
        static const int order[4][6] = {{3, 2, 0, 1, -1, -1}, {3, 2, 0, 1, 5, -1}, {3, 2, 4, 0, 1, -1}, {3, 2, 4, 0, 1, 5}};
        if (o.shape < 4) {
            QPolygon outline;
            for (int i : order[o.shape])
                if (i >= 0)
                    outline.append(m.map(P[i]));
            if (o.fill) {
                p.setBrush(shared_brush);
                p.drawPolygon(outline);
            } else {
                // drawPolygon closes the outline itself but drawPolyline does not; each row starts
                // with corner 3, so that corner is added again.
                outline.append(m.map(P[3]));
                p.drawPolyline(outline);
            }
        }
    }
    draw_text(o, o.text, offset_if(o.moving, o.text_origin.x(), o.text_origin.y()), p, m,
              doc ? doc->is_schematic : true);
}

void draw_power(const myObject &o, QPainter &p, const QTransform &m, const myDocument *doc)
{
    const QPoint a = anchor_of(o);
    draw_unconnected_cross(o, a, p, m);
    set_pen_width(p, pixel_length(m, 1000));
    p.setBrush(Qt::NoBrush);
    axis x;
    if (power_axis(o.text_position, x)) {
        lines.clear();
        auto seg = [&](int a1, int b1, int a2, int b2) {
            lines.append(QLine(m.map(x.at(a, a1, b1)), m.map(x.at(a, a2, b2))));
        };
        switch (o.shape) {
        case POWER_GROUND:
            seg(0, 0, 2500, 0);
            seg(2500, -6000, 2500, 6000);
            seg(4500, -4000, 4500, 4000);
            seg(6500, -2000, 6500, 2000);
            break;
        case POWER_SIGNAL_GROUND:
            seg(0, 0, 2500, 0);
            seg(2500, -4500, 2500, 4500);
            seg(7000, 0, 2500, -4500);
            seg(7000, 0, 2500, 4500);
            break;
        case POWER_EARTH:
            seg(0, 0, 2500, 0);
            seg(2500, -6000, 2500, 6000);
            seg(6500, -8000, 2500, -4000);
            seg(6500, -4000, 2500, 0);
            seg(6500, 0, 2500, 4000);
            break;
        case POWER_CIRCLE:
            seg(0, 0, 3000, 0);
            // The turned axis can put the second corner left of or above the first, as with 'T',
            // and normalized() puts them back in order.
            p.drawEllipse(QRect(m.map(x.at(a, 3000, -2000)), m.map(x.at(a, 7000, 2000))).normalized());
            break;
        case POWER_BAR:
            seg(0, 0, 5000, 0);
            seg(5000, -5000, 5000, 5000);
            break;
        default:
            break;
        }
        if (!lines.isEmpty())
            draw_lines(p, lines.constData(), lines.size());
    }
    // For power symbols fill decides whether the text is shown; it does not paint an area.
    if (o.fill)
        draw_text(o, o.text, offset_if(o.moving, o.text_origin.x(), o.text_origin.y()), p, m,
                  doc ? doc->is_schematic : true);
}

// Vertices of polylines, polygons and ground-plane outlines: in node edit only
// the edited vertex follows the drag, otherwise all of them.
void map_vertices(const myObject &o, const QTransform &m, const paint_context &ctx, QPolygon &out)
{
    const int n = o.points.size();
    out.resize(n);
    const bool node_edit = ctx.current_tool == paint_context::tool_node_edit;
    for (int i = 0; i < n; ++i) {
        const QPoint &q = o.points[i];
        out[i] = m.map(offset_if(o.moving && (!node_edit || i == ctx.edited_vertex), q.x(), q.y()));
    }
}

} // namespace

void draw_lines(QPainter &p, const QLine *l, int n)
{
    if (n <= 0)
        return;
    // A copy, because the painter's pen is exchanged below; it is put back before the stamps, so
    // the caller's pen also survives the early return for an empty disc.
    const QPen pen = p.pen();
    if (!stamps_apply(p, pen)) {
        p.drawLines(l, n);
        return;
    }
    // The flat-capped twin of the pen, kept between calls (consecutive
    // calls mostly share pens).
    static QPen flat;
    // Style is not compared, as stamps_apply lets through solid pens alone. The cap test makes the
    // first call build the pen, because a new QPen has square caps.
    if (flat.width() != pen.width() || flat.color() != pen.color() || flat.joinStyle() != pen.joinStyle()
        || flat.capStyle() != Qt::FlatCap) {
        flat = pen;
        flat.setCapStyle(Qt::FlatCap);
    }
    p.setPen(flat);
    p.drawLines(l, n);
    p.setPen(pen);
    const disc_stamp &d = disc_for(pen);
    if (d.image.isNull())
        return;
    for (int i = 0; i < n; ++i) {
        // A line of no length draws nothing, as when stroked.
        if (l[i].p1() == l[i].p2())
            continue;
        p.drawImage(l[i].p1() + d.offset, d.image);
        p.drawImage(l[i].p2() + d.offset, d.image);
    }
}

void draw_points(QPainter &p, const QPoint *points, int n)
{
    if (n <= 0)
        return;
    const QPen pen = p.pen();
    if (!stamps_apply(p, pen)) {
        p.drawPoints(points, n);
        return;
    }
    const disc_stamp &d = disc_for(pen);
    for (int i = 0; i < n; ++i)
        p.drawImage(points[i] + d.offset, d.image);
}

void paint_object(const myObject &o, QPainter &p, const QTransform &m, const paint_context &ctx)
{
    const myDocument *doc = ctx.document();
    const bool schematic = doc ? doc->is_schematic : true;
    switch (o.kind) {
    case OBJ_WIRE: {
        // An end on a node follows the drag when both the wire and that node are marked as moving,
        // so a wire can stretch while its other end stays put; a free end goes with the wire.
        const QPoint a = o.node1 ? offset_if(o.moving && o.node1->moving_end, o.node1->x, o.node1->y)
                                 : offset_if(o.moving, o.x1, o.y1);
        const QPoint b = o.node2 ? offset_if(o.moving && o.node2->moving_end, o.node2->x, o.node2->y)
                                 : offset_if(o.moving, o.x2, o.y2);
        set_pen_width(p, pixel_length(m, o.pen_width));
        const QLine l = pixel_fixed(m.map(a), m.map(b));
        draw_lines(p, &l, 1);
        break;
    }
    case OBJ_POLYLINE: {
        if (o.points.size() < 2)
            break;
        set_pen_width(p, pixel_length(m, o.pen_width));
        QPolygon v;
        map_vertices(o, m, ctx, v);
        lines.clear();
        for (int i = 0; i + 1 < v.size(); ++i)
            lines.append(pixel_fixed(v[i], v[i + 1]));
        draw_lines(p, lines.constData(), lines.size());
        break;
    }
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE: {
        set_pen_width(p, pixel_length(m, o.pen_width));
        p.setBrush(o.fill ? shared_brush : QBrush(Qt::NoBrush));
        const QRect r = screen_rect(m, offset_if(o.moving, o.x1, o.y1), pixel_length(m, o.width),
                                    pixel_length(m, o.height));
        if (o.kind == OBJ_ELLIPSE)
            p.drawEllipse(r);
        else
            p.drawRects(&r, 1);
        break;
    }
    case OBJ_POLYGON: {
        if (o.fill) {
            set_pen_width(p, 0);
            p.setBrush(shared_brush);
        } else {
            set_pen_width(p, pixel_length(m, o.pen_width));
            p.setBrush(Qt::NoBrush);
        }
        QPolygon v;
        map_vertices(o, m, ctx, v);
        if (!v.isEmpty())
            p.drawPolygon(v, Qt::OddEvenFill);
        break;
    }
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE:
        draw_text(o, o.text, offset_if(o.moving, o.text_origin.x(), o.text_origin.y()), p, m, schematic);
        break;
    case OBJ_PIN: {
        const QPoint a = anchor_of(o);
        draw_unconnected_cross(o, a, p, m);
        draw_pin(o, a, p, m, doc);
        break;
    }
    case OBJ_PAD:
    case OBJ_VIA:
        draw_pad(o, p, m);
        break;
    case OBJ_PORT:
        draw_port(o, p, m, doc);
        break;
    case OBJ_POWER:
        draw_power(o, p, m, doc);
        break;
    case OBJ_GROUNDPLANE: {
        const bool unfilled = doc && doc->groundplanes_unfilled;
        // The dotted outline also marks a plane while planes are being drawn or nodes edited; the
        // fill is still painted then, unlike with groundplanes_unfilled.
        const bool dotted = unfilled || (ctx.operation_under_way() && (ctx.current_tool == paint_context::tool_groundplane
                                                                       || ctx.current_tool == paint_context::tool_node_edit));
        shared_pen.setWidth(0);
        if (dotted)
            shared_pen.setStyle(Qt::DotLine);
        p.setPen(shared_pen);
        p.setBrush(Qt::NoBrush);
        QPolygon v;
        map_vertices(o, m, ctx, v);
        if (!v.isEmpty())
            p.drawPolygon(v);
        // set_pen_width leaves the style as it is, so without this the fill and later objects
        // would be dotted.
        shared_pen.setStyle(Qt::SolidLine);
        p.setPen(shared_pen);
        if (unfilled)
            break;
        // Runs come grouped by width: one pen per group.
        int width = -1;
        lines.clear();
        auto flush = [&] {
            if (!lines.isEmpty()) {
                set_pen_width(p, pixel_length(m, width));
                draw_lines(p, lines.constData(), lines.size());
            }
            lines.clear();
        };
        // Runs of widths 1000, 1000 and 2000 are drawn as two groups: the change at the third
        // flushes the first two, and the flush after the loop draws the last. Ungrouped runs would
        // still come out right, with more pen changes. The points are mapped as given, without the
        // drag offset.
        for_each_fill_run(o, [&](QPoint a, QPoint b, int w) {
            if (w != width) {
                flush();
                width = w;
            }
            lines.append(QLine(m.map(a), m.map(b)));
        });
        flush();
        break;
    }
    case OBJ_SPECIAL: {
        const int n = o.points.size();
        const int i = ctx.edited_vertex;
        if (n < 2 || i < 0 || i >= n)
            break;
        set_pen_width(p, pixel_length(m, o.pen_width));
        // Draws the segment leading to the edited vertex; vertex 0 wraps round, so with four
        // points it joins 3 to 0.
        const QLine segment(m.map(o.points[i == 0 ? n - 1 : i - 1]), m.map(o.points[i]));
        draw_lines(p, &segment, 1);
        break;
    }
    case OBJ_PARTPIN: {
        // Here drill is compared with the part being edited, so it picks out the pins of one part;
        // the pin is placed by x1 and y1, not by a node.
        if (globals().open_file_type != FILE_SYMBOL || !doc || !doc->edited_component
            || o.drill != doc->edited_component->part)
            break;
        draw_pin(o, offset_if(o.moving, o.x1, o.y1), p, m, doc);
        break;
    }
    default:
        break;
    }
}
