/*
 * Finds copper that comes too close to copper of another net and, in the command form, marks the
 * objects involved. One pass takes the copper index's shapes, gathers neighbours within the widest
 * clearance and lets the exact test decide; two more compare the fill runs of ground planes pair
 * by pair and check the planes' own spacing. The search only reads net keys as they stand, so
 * insulation_check must refresh the nets before it calls the search.
 */
#include "rules/insulation.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "model/plane_fill.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include <algorithm>

int fill_line_width(const myObject &plane)
{
    return plane_style_width(plane);
}

namespace {

QString describe(const myObject *o)
{
    // An empty ident becomes "-", so the text keeps the same number of fields.
    const QString ident = o->component ? o->component->ident_text() : QString();
    return QStringLiteral("%1 %2 net %3").arg(kind_name(o->kind), ident.isEmpty() ? QStringLiteral("-") : ident)
        .arg(o->net_key);
}

// A pad's or via's node, else the middle of the box.
QPoint centre(const myObject *o)
{
    if ((o->kind == OBJ_PAD || o->kind == OBJ_VIA) && o->node1)
        return QPoint(o->node1->x, o->node1->y);
    const QRect &r = o->bounding_rect;
    // The sum of two int edges can exceed int, so it is formed in 64 bits before halving.
    return QPoint(int((qint64(r.left()) + r.right()) / 2), int((qint64(r.top()) + r.bottom()) / 2));
}

} // namespace

// The runs of a plane's fill as line shapes, each of its own width.
std::vector<copper_shape> fill_shapes(const myObject &plane)
{
    std::vector<copper_shape> out;
    int lo, hi;
    plane.layer_span(lo, hi);
    // Every run gets the plane's one layer span but keeps its own width w, since finer runs are
    // narrower than the style width.
    for_each_fill_run(plane, [&](QPoint a, QPoint b, int w) { out.push_back(line_shape(a, b, w, lo, hi)); });
    return out;
}

namespace {

// The first pair of fill lines of two planes closer than c, or false.
bool planes_meet(const std::vector<copper_shape> &a, const std::vector<copper_shape> &b, const clearance_values &c,
                 QPoint &where)
{
    // Stops at the first pair that is too close, so two planes give at most one finding; the
    // position is the start of a's run, not the point of contact.
    for (const copper_shape &p : a)
        for (const copper_shape &q : b)
            if (!clear(p, q, c)) {
                where = QPoint(p.segments[0].x1, p.segments[0].y1);
                return true;
            }
    return false;
}

} // namespace

QString violation_text(const violation &v)
{
    switch (v.kind) {
    case violation::object_pair:
        return QStringLiteral("%1 at %2,%3 / %4 at %5,%6")
            .arg(describe(v.a)).arg(centre(v.a).x()).arg(centre(v.a).y())
            .arg(describe(v.b)).arg(centre(v.b).x()).arg(centre(v.b).y());
    case violation::plane_overlap:
        return QStringLiteral("planes %1 and %2 overlap at %3,%4").arg(v.a->text, v.b->text).arg(v.position.x()).arg(v.position.y());
    case violation::plane_spacing:
        return QStringLiteral("plane %1 spacing %2").arg(v.a->text).arg(qint64(v.a->pen_width));
    default:
        return v.text;
    }
    return QString();
}

insulation_result find_insulation_violations(const myDocument &board, const clearance_values &c,
                                             const progress_callback &progress)
{
    insulation_result result;
    const copper_index &index = copper_index_of(board);
    // The query must reach as far as the largest clearance: with 200, 250 and 300 the margin is
    // 300, and clear() then applies the exact rule.
    const int margin = std::max(c.line_line, std::max(c.line_via, c.via_via));
    std::vector<int> near;
    const int n = index.size();
    result.violations.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Asked at i = 0, 1024, 2048 and so on; a cancel keeps the pairs found so far and skips
        // the plane checks.
        if (progress && (i & 1023) == 0 && !progress(i, n)) {
            result.cancelled = true;
            return result;
        }
        const copper_shape &si = index.shape(i);
        if (!si.tested())
            continue;
        near.clear();
        index.query(si, margin, near, i);
        myObject *a = index.object(i);
        for (int j : near) {
            myObject *b = index.object(j);
            // The cheap net comparison comes first and spares the geometric test for copper of one
            // net.
            if (a->net_key == b->net_key || clear(si, index.shape(j), c))
                continue;
            violation v;
            v.kind = violation::object_pair;
            v.a = a;
            v.b = b;
            v.position = centre(a);
            // The shared layers are the overlap of both spans: 0 to 3 and 2 to 5 give 2 to 3.
            v.lo = std::max(si.lo, index.shape(j).lo);
            v.hi = std::min(si.hi, index.shape(j).hi);
            result.violations.push_back(v);
        }
    }

    std::vector<myObject *> planes;
    for (myObject *o : board.scene)
        if (o->kind == OBJ_GROUNDPLANE)
            planes.push_back(o);
    // Planes are outside the clearance test, so two filled planes of
    // different nets could short where they overlap: their lines are tested.
    if (!board.groundplanes_unfilled) {
        // Kept parallel to planes: lines[i] holds the runs of planes[i].
        std::vector<std::vector<copper_shape>> lines;
        for (const myObject *p : planes)
            lines.push_back(fill_shapes(*p));
        const clearance_values lines_only{c.line_line, c.line_line, c.line_line};
        for (size_t i = 0; i < planes.size(); ++i)
            for (size_t j = i + 1; j < planes.size(); ++j) {
                myObject *a = planes[i], *b = planes[j];
                // Planes are told apart by name here, not by net_key. Growing one box by the
                // clearance is enough to rule out distant pairs before the run-by-run comparison.
                if (a->text == b->text || a->bounding_rect.isNull() || b->bounding_rect.isNull()
                    || !a->bounding_rect.adjusted(-c.line_line, -c.line_line, c.line_line, c.line_line)
                            .intersects(b->bounding_rect))
                    continue;
                QPoint where;
                if (!planes_meet(lines[i], lines[j], lines_only, where))
                    continue;
                violation v;
                v.kind = violation::plane_overlap;
                v.a = a;
                v.b = b;
                v.position = where;
                a->layer_span(v.lo, v.hi);
                result.violations.push_back(v);
            }
    }
    for (myObject *p : planes) {
        // pen_width holds a plane's spacing: 200 passes a line_line of 150 but is reported if
        // line_via is 250. This applies to unfilled planes too.
        if (!(p->pen_width < c.line_line || p->pen_width < c.line_via))
            continue;
        violation v;
        v.kind = violation::plane_spacing;
        v.a = p;
        v.position = centre(p);
        p->layer_span(v.lo, v.hi);
        result.violations.push_back(v);
    }
    return result;
}

insulation_result insulation_check(myDocument &board, const clearance_values &c, const progress_callback &progress,
                                   bool keep_pad_nets)
{
    // Has to precede the search, which compares the net_key values.
    recompute_board_nets(board, keep_pad_nets);
    for (myObject *o : board.scene)
        o->marked = false;
    insulation_result r = find_insulation_violations(board, c, progress);
    for (const violation &v : r.violations) {
        if (v.a)
            v.a->marked = true;
        // b is null for a plane_spacing finding.
        if (v.b)
            v.b->marked = true;
    }
    return r;
}
