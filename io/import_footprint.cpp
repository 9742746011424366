// KiCad footprint (.kicad_mod) to a Molvex footprint document. The footprint
// keeps its own origin and orientation; millimetres become units exactly
// (1 mm = 3937); y grows downwards in both.
#include "io/import_common.h"
#include "io/library_import.h"
#include "model/component.h"
#include "model/document.h"
#include "model/settings.h"
#include <QRectF>
#include <QtMath>
#include <cmath>

using namespace import_detail;

namespace {

// A pad's layer name ("F.Cu", "B.Cu", "*.Cu" for copper; the same prefixes
// for paste and mask) ticks the sides it names for that kind.
void sides_of(const QByteArray &layer, const char *kind, bool &top, bool &bottom)
{
    // The length test allows exactly one character before the kind, so "F.Cu" passes and an inner
    // layer such as "In1.Cu" ticks nothing. The flags are set and never cleared, which lets the
    // caller collect several layer names into the same pair.
    if (!layer.endsWith(kind) || layer.size() != int(qstrlen(kind)) + 1)
        return;
    const char side = layer.at(0);
    if (side == '*' || side == 'F')
        top = true;
    if (side == '*' || side == 'B')
        bottom = true;
}

// Layer name to a Molvex layer; -1 when the layer has no counterpart.
int board_layer(const QByteArray &name)
{
    // Short and long spellings of the silkscreen and courtyard layers stand side by side and lead
    // to the same layer. Courtyard, fabrication, drawing and comment layers all end on LAYER_HELP.
    static const struct { const char *name; int layer; } table[] = {
        {"F.Cu", LAYER_COPPER_TOP},      {"B.Cu", LAYER_COPPER_BOTTOM},   {"F.SilkS", LAYER_SILK_TOP},
        {"B.SilkS", LAYER_SILK_BOTTOM},  {"F.Mask", LAYER_MASK_TOP},      {"B.Mask", LAYER_MASK_BOTTOM},
        {"F.Paste", LAYER_PASTE_TOP},    {"B.Paste", LAYER_PASTE_BOTTOM}, {"F.CrtYd", LAYER_HELP},
        {"B.CrtYd", LAYER_HELP},         {"F.Fab", LAYER_HELP},           {"B.Fab", LAYER_HELP},
        {"Dwgs.User", LAYER_HELP},       {"Cmts.User", LAYER_HELP},       {"Edge.Cuts", LAYER_BOARD},
        {"F.Silkscreen", LAYER_SILK_TOP}, {"B.Silkscreen", LAYER_SILK_BOTTOM}, {"F.Courtyard", LAYER_HELP},
        {"B.Courtyard", LAYER_HELP},
    };
    for (const auto &e : table)
        if (name == e.name)
            return e.layer;
    return -1;
}

bool bottom_layer(int layer)
{
    // A range test: it relies on the bottom layers being numbered in one run from copper to paste,
    // so renumbering the layer constants would break it.
    return layer >= LAYER_COPPER_BOTTOM && layer <= LAYER_PASTE_BOTTOM;
}

// Turns the items of one footprint into objects of the document d. The item methods may be called
// in any order, but finish() must come last, since it numbers the pads collected until then and
// adds the missing identifier and value texts. Bad input leaves a method as bad_item, which
// map_footprint catches. The document and the warnings belong to the caller and must outlive the
// builder.
struct footprint_builder {
    myDocument *d;
    myComponent *c;
    QStringList &warnings;
    QStringList pad_names;
    QList<myObject *> pads;   // same order as pad_names
    bool has_ident = false, has_value = false;

    // The object joins the scene at once, before its geometry is filled in. If a later step
    // throws, it stays there until map_footprint drops the whole project. Both layer ends start
    // equal; pad() widens the range for pads that go through the board.
    myObject *object(unsigned char kind, int layer)
    {
        myObject *o = d->create_object(kind);
        o->layer = o->layer_to = static_cast<unsigned char>(layer);
        d->scene.add(o);
        return o;
    }

    // A direct width wins over one inside stroke. With neither, the pen is 0.12 mm, which becomes
    // 472 units.
    static double pen_of(const sx_node &n)
    {
        if (const sx_node *w = n.child("width"))
            return number_at(*w, 1);
        if (const sx_node *s = n.child("stroke"))
            if (const sx_node *w = s->child("width"))
                return number_at(*w, 1);
        return 0.12;
    }

    // Accepts both the plain form (fill solid) and the nested form (fill (type outline)). A
    // missing fill counts as unfilled here, and poly() has to treat that case by itself.
    static bool filled(const sx_node &n)
    {
        const sx_node *f = n.child("fill");
        if (!f)
            return false;
        const QByteArray v = f->raw(1);
        if (v == "solid" || v == "yes")
            return true;
        if (const sx_node *t = f->child("type"))
            return t->raw(1) == "outline" || t->raw(1) == "solid";
        return false;
    }

    // Gives -1 both for a missing layer and for one without a counterpart. The drawing methods
    // drop such items, while text() may choose a default layer instead.
    int layer_of(const sx_node &n)
    {
        const sx_node *l = n.child("layer");
        return l ? board_layer(l->raw(1)) : -1;
    }

    // Takes points already in internal units but the pen in millimetres. A closed outline becomes
    // a polygon, an open one a polyline.
    void polyline(const QVector<QPoint> &pts, int layer, double pen_mm, bool closed, bool fill)
    {
        myObject *o = object(closed ? OBJ_POLYGON : OBJ_POLYLINE, layer);
        o->points = QPolygon(pts);
        o->pen_width = mm_to_units(pen_mm);
        o->fill = fill;
    }

    void line(const sx_node &n)
    {
        const int layer = layer_of(n);
        double x0, y0, x1, y1;
        xy_of(n, "start", x0, y0);
        xy_of(n, "end", x1, y1);
        const double pen = pen_of(n);
        // The layer is tested after the numbers have been read, so a damaged line is refused even
        // on a layer that would be dropped. The other drawing methods keep the same order.
        if (layer < 0)
            return;
        polyline({QPoint(mm_to_units(x0), mm_to_units(y0)), QPoint(mm_to_units(x1), mm_to_units(y1))}, layer, pen,
                 false, false);
    }

    void rect(const sx_node &n)
    {
        const int layer = layer_of(n);
        double x0, y0, x1, y1;
        xy_of(n, "start", x0, y0);
        xy_of(n, "end", x1, y1);
        const double pen = pen_of(n);
        if (layer < 0)
            return;
        myObject *o = object(OBJ_RECTANGLE, layer);
        // The corners may come in any order: start (2, 1) and end (0, 3) give x1 = 0, y1 = 3937
        // and a width and height of 7874. Subtracting the rounded edges, instead of rounding the
        // size, keeps the right and bottom edges exactly where a line to the same coordinates
        // would end.
        o->x1 = mm_to_units(std::min(x0, x1));
        o->y1 = mm_to_units(std::min(y0, y1));
        o->width = mm_to_units(std::max(x0, x1)) - o->x1;
        o->height = mm_to_units(std::max(y0, y1)) - o->y1;
        o->pen_width = mm_to_units(pen);
        o->fill = filled(n);
    }

    void circle(const sx_node &n)
    {
        const int layer = layer_of(n);
        double cx, cy, ex, ey;
        xy_of(n, "center", cx, cy);
        xy_of(n, "end", ex, ey);
        const double pen = pen_of(n);
        if (layer < 0)
            return;
        // The end point lies on the circle, so its distance from the centre is the radius. Centre
        // (0, 0) and end (3, 4) give 5 mm, or 19685 units, stored as a bounding square 39370 units
        // wide.
        const int r = mm_to_units(std::hypot(ex - cx, ey - cy));
        myObject *o = object(OBJ_ELLIPSE, layer);
        o->x1 = mm_to_units(cx) - r;
        o->y1 = mm_to_units(cy) - r;
        o->width = o->height = 2 * r;
        o->pen_width = mm_to_units(pen);
        o->fill = filled(n);
    }

    void arc(const sx_node &n)
    {
        const int layer = layer_of(n);
        QVector<QPoint> pts = arc_of(n);
        const double pen = pen_of(n);
        if (layer >= 0)
            polyline(pts, layer, pen, false, false);
    }

    // start/mid/end, or the older centre (start), first point (end) and angle.
    static QVector<QPoint> arc_of(const sx_node &n)
    {
        // Shared by arcs drawn on their own, arcs inside a point list and the arc primitives of
        // custom pads. A mid point takes precedence over an angle when both are present.
        double sx, sy, ex, ey;
        xy_of(n, "start", sx, sy);
        xy_of(n, "end", ex, ey);
        if (n.child("mid")) {
            double mx, my;
            xy_of(n, "mid", mx, my);
            return arc_points(sx, sy, mx, my, ex, ey);
        }
        const sx_node *a = n.child("angle");
        if (!a)
            throw bad_item{QStringLiteral("%1: arc without mid point or angle").arg(where(n))};
        return arc_points_centre(sx, sy, ex, ey, number_at(*a, 1, max_angle));
    }

    static QVector<QPoint> points_of(const sx_node &n)
    {
        QVector<QPoint> pts;
        const sx_node *p = n.child("pts");
        if (!p)
            throw bad_item{QStringLiteral("%1: polygon without points").arg(where(n))};
        // The first item is the word "pts" itself and is passed over as an atom. Arcs are
        // flattened where they stand, so their vertices keep their place in the outline.
        for (const sx_node &i : p->items) {
            if (!i.is_list)
                continue;
            if (i.head() == "xy")
                pts.append(QPoint(mm_to_units(number_at(i, 1)), mm_to_units(number_at(i, 2))));
            else if (i.head() == "arc")
                pts += arc_of(i);
        }
        // Arcs add many vertices each, so the limit is put on the flattened outline and not on the
        // number of items in the file.
        if (pts.size() > 100000)
            throw bad_item{QStringLiteral("%1: polygon too large").arg(where(n))};
        return pts;
    }

    void poly(const sx_node &n)
    {
        const int layer = layer_of(n);
        const QVector<QPoint> pts = points_of(n);
        const double pen = pen_of(n);
        if (layer < 0 || pts.size() < 2)
            return;
        // A polygon without any fill entry is filled, unlike a rectangle or circle, where filled()
        // alone decides.
        polyline(pts, layer, pen, true, filled(n) || !n.child("fill"));
    }

    // Text height in font steps (a cell is height × 720 units) for a glyph
    // height in millimetres.
    static signed char text_height(const sx_node &n)
    {
        double h = 1.0;
        if (const sx_node *e = n.child("effects"))
            if (const sx_node *f = e->child("font"))
                if (const sx_node *s = f->child("size"))
                    h = number_at(*s, 1);
        // The default of 1 mm is 3937 units; divided by 600 that is 6.56, so 7 steps. The bounds
        // keep very small text at one step and let the result fit a signed char.
        return static_cast<signed char>(qBound(1, int(std::lround(mm_to_units(h) / 600.0)), 100));
    }

    // Serves both fp_text items and the Reference and Value properties. The first reference and
    // the first value win and later ones are ignored. These two are kept even on an unknown layer,
    // whereas other text is dropped there.
    void text(const sx_node &n, const QByteArray &type, const QString &content)
    {
        int layer = layer_of(n);
        double x, y;
        xy_of(n, "at", x, y);
        const sx_node *at = n.child("at");
        const double angle = angle_of(*at);
        const signed char h = text_height(n);
        unsigned char kind = OBJ_TEXT;
        if (type == "reference") {
            if (has_ident)
                return;
            kind = OBJ_IDENT;
            has_ident = true;
            if (layer < 0)
                layer = LAYER_SILK_TOP;
        } else if (type == "value") {
            if (has_value)
                return;
            kind = OBJ_VALUE;
            has_value = true;
            if (layer < 0)
                layer = LAYER_HELP;
        } else if (layer < 0 || content.isEmpty() || content.contains(QLatin1String("${"))) {
            return;   // field references have no counterpart
        }
        myObject *o = object(kind, layer);
        // For an identifier or value the content of the file is not stored; it still counts below,
        // where its length centres the text.
        o->text = kind == OBJ_TEXT ? content : QString();
        o->text_height = h;
        // Centred in the file: start half a (guessed) text length earlier.
        const int half_length = int(content.size()) * h * 60 * 9 / 2;
        // A third of the cell height moves the start point across the reading direction. For
        // "REF**" at 7 steps the half length is 9450 and this is 1680, so level text centred on
        // (0, 0) starts at (-9450, 1680) and upright text at (1680, 9450).
        const int half_height = h * 720 / 3;
        // The double fmod brings negative angles into one turn: -90 becomes 270 and so quarter 3.
        // The final remainder turns a rounded 4 back into 0, as for 350 degrees.
        const int quarter = int(std::lround(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0) / 90.0)) % 4;
        const bool upright = quarter == 1 || quarter == 3;
        // Opposite quarters share a direction, so text turned by 180 degrees is placed like text
        // at 0.
        o->text_position = upright ? 'T' : 'R';
        const int ax = mm_to_units(x), ay = mm_to_units(y);
        if (upright) {
            o->x1 = ax + half_height;
            o->y1 = ay + half_length;
        } else {
            o->x1 = ax - half_length;
            o->y1 = ay + half_height;
        }
        o->text_mirror = bottom_layer(layer);
    }

    // ------------------------------------------------------------ pads

    void pad(const sx_node &n)
    {
        const QString name = n.text(1);
        const QByteArray type = n.raw(2), shape = n.raw(3);
        const QString label = name.isEmpty() ? QStringLiteral("\"\"") : name;
        double x, y, w, h;
        xy_of(n, "at", x, y);
        // The child can be dereferenced without a test because xy_of has just thrown if it was
        // missing.
        const double angle = angle_of(*n.child("at"));
        xy_of(n, "size", w, h);
        // Zero is allowed through; a negative size refuses the whole footprint.
        if (w < 0 || h < 0)
            throw bad_item{QStringLiteral("%1: negative pad size").arg(where(n))};

        bool top = false, bottom = false, paste_top = false, paste_bottom = false, mask_top = false,
             mask_bottom = false;
        if (const sx_node *ls = n.child("layers"))
            for (size_t i = 1; i < ls->items.size(); ++i) {
                const QByteArray l = ls->raw(i);
                // This name has a three-character prefix, which sides_of does not accept, so it is
                // handled here.
                if (l == "F&B.Cu")
                    top = bottom = true;
                sides_of(l, ".Cu", top, bottom);
                sides_of(l, ".Paste", paste_top, paste_bottom);
                sides_of(l, ".Mask", mask_top, mask_bottom);
            }

        // Drill: round, or a slot drilled as a round hole of its width.
        int drill = 0;
        if (const sx_node *dr = n.child("drill")) {
            size_t i = 1;
            bool slot = false;
            // In (drill oval 1 2) the numbers start one item later. The smaller one counts, so the
            // hole is 1 mm, or 3937 units, with a warning. An oval with a single number is taken
            // as round and gives none.
            if (dr->raw(1) == "oval") {
                slot = true;
                ++i;
            }
            // A drill list may hold nothing but an offset; the drill then stays 0 and the offset
            // is still examined below.
            if (i < dr->items.size() && !dr->items[i].is_list) {
                const double a = number_at(*dr, i);
                const double b = slot && i + 1 < dr->items.size() && !dr->items[i + 1].is_list ? number_at(*dr, i + 1) : a;
                drill = mm_to_units(std::min(a, b));
                if (slot && a != b)
                    warnings.append(QStringLiteral("pad %1: slot drilled round").arg(label));
            }
            if (dr->child("offset")) {
                double ox, oy;
                xy_of(*dr, "offset", ox, oy);
                if (ox != 0 || oy != 0)
                    warnings.append(QStringLiteral("pad %1: drill offset dropped").arg(label));
            }
        }
        const bool hole_only = type == "np_thru_hole";
        // Hole pads span both copper sides whatever their layer list says, which also keeps them
        // out of the branch for pads without copper.
        if (type == "thru_hole" || hole_only)
            top = bottom = true;

        // Custom pads: the bounding rectangle of the anchor and the primitives.
        double cx = x, cy = y;
        // A working copy: custom pads change it to "rect" below, while shape keeps the name from
        // the file for the error message.
        QByteArray form = shape;
        if (shape == "custom") {
            // The box is in millimetres around the pad's origin, before any turn. It starts as the
            // anchor and grows with each primitive.
            QRectF box(-w / 2, -h / 2, w, h);
            if (const sx_node *prims = n.child("primitives"))
                for (const sx_node &p : prims->items) {
                    if (!p.is_list)
                        continue;
                    // Stays empty for a primitive kind not listed below, which then leaves the box
                    // as it is.
                    QVector<QPoint> pts;
                    const QByteArray ph = p.head();
                    double pen = 0;
                    if (const sx_node *pw = p.child("width"))
                        pen = number_at(*pw, 1);
                    if (ph == "gr_poly")
                        pts = points_of(p);
                    else if (ph == "gr_line" || ph == "gr_rect") {
                        double a, b, c2, d2;
                        xy_of(p, "start", a, b);
                        xy_of(p, "end", c2, d2);
                        // Two opposite corners are enough, since only the bounding box is wanted.
                        // The circle below is reduced to the corners of its square in the same
                        // way.
                        pts = {QPoint(mm_to_units(a), mm_to_units(b)), QPoint(mm_to_units(c2), mm_to_units(d2))};
                    } else if (ph == "gr_circle") {
                        double a, b, c2, d2;
                        xy_of(p, "center", a, b);
                        xy_of(p, "end", c2, d2);
                        const int r = mm_to_units(std::hypot(c2 - a, d2 - b));
                        pts = {QPoint(mm_to_units(a) - r, mm_to_units(b) - r), QPoint(mm_to_units(a) + r, mm_to_units(b) + r)};
                    } else if (ph == "gr_arc")
                        pts = arc_of(p);
                    // Half the pen widens the box on each side. The tiny extra size matters for a
                    // pen of 0: united() ignores a rectangle whose width and height are both zero,
                    // so the point would be lost.
                    const double g = pen / 2;
                    for (const QPoint &q : pts)
                        box = box.united(QRectF(q.x() / 3937.0 - g, q.y() / 3937.0 - g, 2 * g + 1e-9, 2 * g + 1e-9));
                }
            // The primitives turn with the pad.
            const double rad = qDegreesToRadians(angle), co = std::cos(rad), si = std::sin(rad);
            // The box need not be centred on the pad's origin, so its centre is turned about that
            // origin. With a centre offset of (1, 0) and an angle of 90 degrees, the pad moves 1
            // mm up the screen to (x, y - 1).
            const QPointF c0 = box.center();
            cx = x + c0.x() * co + c0.y() * si;
            cy = y - c0.x() * si + c0.y() * co;
            w = box.width();
            h = box.height();
            form = "rect";
            if (top || bottom)
                warnings.append(QStringLiteral("pad %1: custom shape as its bounding rectangle").arg(label));
        }

        // Turns: quarter turns exact, other angles to the nearest quarter.
        double a = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
        const int quarter = int(std::lround(a / 90.0)) % 4;
        // A circle, and an oval or roundrect as wide as it is high, gives no warning about a turn
        // that was rounded.
        const bool round = form == "circle" || ((form == "oval" || form == "roundrect") && w == h);
        // The test against 360 covers angles a hair below a full turn: -1e-9 becomes almost 360,
        // rounds to quarter 0 and would otherwise be reported as 360 degrees off.
        if (std::fabs(a - quarter * 90.0) > 1e-6 && std::fabs(a - 360.0) > 1e-6 && !round && (top || bottom))
            warnings.append(QStringLiteral("pad %1: turned %2 degrees, set to %3").arg(label).arg(angle).arg(quarter * 90));
        // A 2 by 1 mm copper pad at 90 degrees is stored 1 mm wide and 2 mm high; the pad object
        // gets no angle of its own.
        if (quarter % 2)
            std::swap(w, h);

        // Such pads become plain drawings, one for each ticked layer. They get no node and do not
        // enter the pad list, so they take no part in the numbering. For pads with copper the
        // paste and mask flags are not used.
        if (!top && !bottom) {
            // Paste or mask openings without copper: filled drawing on those layers.
            for (const auto &lf : {std::make_pair(paste_top, LAYER_PASTE_TOP), std::make_pair(paste_bottom, LAYER_PASTE_BOTTOM),
                                   std::make_pair(mask_top, LAYER_MASK_TOP), std::make_pair(mask_bottom, LAYER_MASK_BOTTOM)})
                if (lf.first)
                    opening(form, cx, cy, w, h, angle, lf.second);
            return;
        }

        // The pair runs from the first copper side to the last: top to top, bottom to bottom, or
        // top to bottom when both are ticked.
        myObject *o = object(OBJ_PAD, top ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM);
        o->layer_to = static_cast<unsigned char>(bottom ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP);
        node_data *nd = d->create_node(mm_to_units(cx), mm_to_units(cy));
        d->nodes.append(nd);
        nd->owner = o;
        o->node1 = nd;
        // The position is copied from the node, so pad and node agree to the unit.
        o->x1 = nd->x;
        o->y1 = nd->y;
        o->drill = drill;
        if (hole_only) {
            // A hole without copper: a pad no larger than its hole.
            o->shape = PAD_ROUND;
            o->width = o->height = drill;
        } else {
            o->width = mm_to_units(w);
            o->height = mm_to_units(h);
            if (form == "circle") {
                o->shape = PAD_ROUND;
                // The second size number is ignored for a circle.
                o->height = o->width;
            } else if (form == "oval") {
                o->shape = w == h ? PAD_ROUND : PAD_ROUNDED_RECTANGLE;
            } else if (form == "roundrect") {
                double ratio = 0.25;
                if (const sx_node *r = n.child("roundrect_rratio"))
                    ratio = number_at(*r, 1, 1.0);
                // The corner radius itself is not kept; the ratio chooses between two shapes. The
                // default of 0.25 gives a plain rectangle and 0.5 a rounded one, and a ratio
                // beyond 1 is refused by number_at.
                o->shape = ratio >= 0.35 ? PAD_ROUNDED_RECTANGLE : PAD_RECTANGLE;
            } else if (form == "rect") {
                o->shape = PAD_RECTANGLE;
            } else if (form == "trapezoid") {
                o->shape = PAD_RECTANGLE;
                warnings.append(QStringLiteral("pad %1: trapezoid as a rectangle").arg(label));
            } else {
                // One unknown shape gives up the whole footprint, because the exception ends the
                // loop in map_footprint. Bare holes and pads without copper never reach this test.
                throw bad_item{QStringLiteral("%1: unknown pad shape %2").arg(where(n), QString::fromUtf8(shape))};
            }
            // Pads with a zero side are left out of this warning.
            if (drill > std::min(o->width, o->height) && o->width && o->height)
                warnings.append(QStringLiteral("pad %1: drill larger than the pad").arg(label));
        }
        // Both lists grow together and only here, after the last possible throw, so index i means
        // the same pad in each.
        pads.append(o);
        pad_names.append(name);
    }

    // A circle becomes a filled ellipse. Every other form is drawn as a filled four-cornered
    // polygon with a pen of 0, so ovals and rounded rectangles get square corners.
    void opening(const QByteArray &form, double cx, double cy, double w, double h, double angle, int layer)
    {
        if (form == "circle") {
            myObject *o = object(OBJ_ELLIPSE, layer);
            const int r = mm_to_units(w / 2);
            o->x1 = mm_to_units(cx) - r;
            o->y1 = mm_to_units(cy) - r;
            o->width = o->height = 2 * r;
            o->fill = true;
            return;
        }
        // The turned rectangle.
        const double rad = qDegreesToRadians(angle), co = std::cos(rad), si = std::sin(rad);
        QVector<QPoint> pts;
        const double hx = w / 2, hy = h / 2;
        for (const QPointF &p : {QPointF(-hx, -hy), QPointF(hx, -hy), QPointF(hx, hy), QPointF(-hx, hy)}) {
            // Angles turn counter-clockwise on screen (y down).
            const double px = p.x() * co + p.y() * si, py = -p.x() * si + p.y() * co;
            pts.append(QPoint(mm_to_units(cx + px), mm_to_units(cy + py)));
        }
        polyline(pts, layer, 0, true, true);
    }

    void finish()
    {
        // The numbering needs all names at once, hence its place after the last pad. Pads that
        // share a name share its number, since the lookup goes by name.
        const numbering nb = number_names(pad_names);
        for (int i = 0; i < pads.size(); ++i)
            pads[i]->number = nb.number.value(pad_names[i]);
        for (const QString &r : nb.renumbered)
            warnings.append(QStringLiteral("pad %1").arg(r));
        // A footprint always leaves with one identifier and one value object; those the file lacks
        // are created here at a height of 6 steps.
        if (!has_ident)
            object(OBJ_IDENT, LAYER_SILK_TOP)->text_height = 6;
        if (!has_value)
            object(OBJ_VALUE, LAYER_HELP)->text_height = 6;
        // Bounding rectangles are left to the reader: they need the font,
        // which the worker threads do not touch.
        for (myObject *o : d->scene)
            if ((o->kind == OBJ_IDENT || o->kind == OBJ_VALUE) && !o->text_position)
                o->text_position = 'R';
    }
};

} // namespace

// Checks the root, builds the document through footprint_builder and hands it over only when every
// item could be used. Otherwise skip_reason says why and the result carries no project.
mapped_item map_footprint(const sx_node &root)
{
    mapped_item item;
    const QByteArray head = root.head();
    item.name = root.text(1);
    if (head != "footprint" && head != "module") {
        item.skip_reason = QStringLiteral("not a footprint file");
        return item;
    }
    // The empty test stands first, so items[1] is looked at only after a name was found.
    if (item.name.isEmpty() || root.items[1].is_list) {
        item.skip_reason = QStringLiteral("footprint without a name");
        return item;
    }
    item.file_name = safe_file_name(item.name) + QStringLiteral(".pff");
    // Owned locally until the end: an early return destroys the half-built document with it. The
    // pointers d and c point into this project.
    auto project = std::make_unique<myProject>();
    myDocument *d = project->add_library_document(false, item.name);
    myComponent *c = d->edited_component;
    c->value = item.name;
    // The builder writes its warnings directly into the result, which is why the failure path has
    // to clear them.
    footprint_builder b{d, c, item.warnings};
    try {
        // Many zones give a single warning.
        bool zone_seen = false;
        // Starts behind the head and the name. Lists with a head not named below are passed over
        // without a warning.
        for (size_t i = 2; i < root.items.size(); ++i) {
            const sx_node &n = root.items[i];
            if (!n.is_list)
                continue;
            const QByteArray h = n.head();
            if (h == "pad")
                b.pad(n);
            else if (h == "fp_line")
                b.line(n);
            else if (h == "fp_rect")
                b.rect(n);
            else if (h == "fp_circle")
                b.circle(n);
            else if (h == "fp_arc")
                b.arc(n);
            else if (h == "fp_poly")
                b.poly(n);
            else if (h == "fp_text")
                b.text(n, n.raw(1), n.text(2));
            else if (h == "property") {
                const QByteArray key = n.raw(1);
                // Without a position the property cannot be placed, so it is left to finish() to
                // add the object. An fp_text of the same type may come first, and then the
                // property is ignored.
                if ((key == "Reference" || key == "Value") && n.child("at"))
                    b.text(n, key == "Reference" ? QByteArray("reference") : QByteArray("value"), n.text(2));
            } else if (h == "zone" && !zone_seen) {
                zone_seen = true;
                item.warnings.append(QStringLiteral("zones dropped"));
            }
        }
        b.finish();
    } catch (const bad_item &e) {
        // One bad item rejects the footprint as a whole. The warnings describe compromises in a
        // document that is no longer delivered, so they go too.
        item.skip_reason = e.why;
        item.warnings.clear();
        return item;
    }
    item.project = std::move(project);
    return item;
}
