/*
 * Derives nets, islands, clearance violations and plane fill by testing copper shapes against each
 * other with clear(). The free functions keep their results in net_key and island of the objects,
 * so object_nets has to run before pairs, crossing_clear, same_net_touch or fill, which read
 * net_key. There 0 means no net, a positive number a net and -1 a conflict. fill_copper repeats
 * the net and island walks on its own arrays, with the runs of filled planes as extra pieces, and
 * writes the outcome back to the objects.
 */
#pragma once
// The rules as plain full walks over the scene, literally in the order the
// checks are described: the reference the indexed functions are compared
// with on random boards. Small boards only.
#include "model/document.h"
#include "model/object.h"
#include "rules/clearance.h"
#include "rules/insulation.h"
#include <QPolygon>
#include <QVector>
#include <utility>
#include <vector>

namespace full_walk {

inline std::vector<myObject *> copper(const myDocument &doc)
{
    // Scene order is kept, and it decides island numbers, the order of pairs and which object wins
    // a net conflict.
    std::vector<myObject *> out;
    for (myObject *o : doc.scene)
        if (is_copper(*o))
            out.push_back(o);
    return out;
}

inline bool touch(const myObject &a, const myObject &b)
{
    return !clear(a, b, clearance_values::zero());
}

inline void spread(myObject *o, const std::vector<myObject *> &cu)
{
    // Depth first: netless copper takes the net of o and passes it on before o looks further. The
    // net_key test also skips o itself and copper already reached, which ends the recursion.
    for (myObject *q : cu) {
        if (q->net_key == o->net_key || !touch(*o, *q))
            continue;
        if (q->net_key == 0) {
            q->net_key = o->net_key;
            spread(q, cu);
        } else if (q->net_key > 0) {
            // A component's object keeps its net against loose copper: a wire of net 1 touching a
            // pad of net 2 in a component becomes -1 and stops spreading, the pad stays 2. If both
            // belong to components, both become -1. A loose q is marked instead, and o carries on.
            if (q->component) {
                o->net_key = -1;
                if (o->component)
                    q->net_key = -1;
                return;
            }
            q->net_key = -1;
        }
    }
}

// Object nets from the nodes as they stand.
inline void object_nets(myDocument &doc)
{
    for (myObject *o : doc.scene) {
        // Ends of nets 2 and 2 give 2, ends of 2 and 0 give -1. With 0 at both ends the wire is
        // free to take a net in the spread below.
        if (o->kind == OBJ_WIRE)
            o->net_key = o->node1 && o->node2 ? (o->node1->net == o->node2->net ? o->node1->net : -1) : 0;
        else if (o->kind == OBJ_PAD || o->kind == OBJ_VIA)
            o->net_key = o->node1 ? o->node1->net : 0;
        else
            o->net_key = 0;
    }
    const std::vector<myObject *> cu = copper(doc);
    // net_key is read on arrival, so an object turned to -1 by an earlier spread starts none of
    // its own.
    for (myObject *o : cu)
        if (o->net_key > 0)
            spread(o, cu);
}

inline void island_flood(myObject *o, int k, const std::vector<myObject *> &cu)
{
    // Nets play no part here. Each object is numbered before the recursion enters it, so none is
    // entered twice.
    for (myObject *q : cu)
        if (q->island <= 0 && touch(*o, *q)) {
            q->island = k;
            island_flood(q, k, cu);
        }
}

inline int islands(myDocument &doc)
{
    for (myObject *o : doc.scene)
        o->island = -1;
    const std::vector<myObject *> cu = copper(doc);
    int k = 1;
    for (myObject *o : cu)
        if (o->island <= 0) {
            o->island = k;
            island_flood(o, k, cu);
            ++k;
        }
    // k is one past the last number used, so a board without copper gives 0.
    return k - 1;
}

// Violating object pairs in check order.
inline std::vector<std::pair<myObject *, myObject *>> pairs(const myDocument &doc, const clearance_values &c)
{
    std::vector<std::pair<myObject *, myObject *>> out;
    const std::vector<myObject *> cu = copper(doc);
    // Starting j after i reports a pair once, with the earlier scene object first. Equal keys are
    // skipped, also when both are 0 or both -1.
    for (size_t i = 0; i < cu.size(); ++i)
        for (size_t j = i + 1; j < cu.size(); ++j)
            if (cu[i]->net_key != cu[j]->net_key && !clear(*cu[i], *cu[j], c))
                out.emplace_back(cu[i], cu[j]);
    return out;
}

// Net crossing of a line shape of net `net` against every copper object.
inline bool crossing_clear(const myDocument &doc, const copper_shape &line, int net, const clearance_values &c)
{
    // Only an exact match of net is let through: for a positive net, copper of 0 or -1 blocks the
    // line too.
    for (myObject *q : copper(doc))
        if (q->net_key != net && !clear(line, shape_of(*q), c))
            return false;
    return true;
}

// Whether copper of the net touches the line.
inline bool same_net_touch(const myDocument &doc, const copper_shape &line, int net)
{
    for (myObject *q : copper(doc))
        if (q->net_key == net && !clear(line, shape_of(*q), clearance_values::zero()))
            return true;
    return false;
}

// The fill as literally described: every grid point re-tests the whole
// run; the connection step repeats passes over all pairs.
inline QPolygon fill(const myDocument &doc, const myObject &plane, int net)
{
    QPolygon lines;
    const qint64 g = plane.width;
    const QRect &box = plane.bounding_rect;
    // Grid points are multiples of g from the origin, not from the plane's corner. With g 100,
    // left 250 and right 990 give 200 to 1000, while top 250 and bottom 990 give 100 to 900.
    const qint64 x0 = (box.left() / g) * g, x1 = (box.right() / g + 1) * g;
    const qint64 y0 = (box.top() / g - 1) * g, y1 = (box.bottom() / g) * g;
    const qint64 s = plane.pen_width > 0 ? qint64(plane.pen_width) : 0;
    const int w = fill_line_width(plane);
    // The spacing is tested by widening the line and asking for zero clearance: s 300 and w 200
    // give 800, which reaches 300 past each edge of the drawn line.
    const double pen = double(2 * s + w);
    int lo, hi;
    plane.layer_span(lo, hi);
    const clearance_values zero = clearance_values::zero();
    auto scan = [&](const QVector<QPoint> &pts) {
        // State 0 is no run, 1 a run of a single point, 2 a run of two or more. Only state 2
        // yields a line. The point that breaks a run is not tried as a new start; the next one is.
        int state = 0;
        QPoint start, last;
        for (const QPoint &p : pts) {
            const bool inside = inside_polygon(plane.points, p.x(), p.y());
            const QPoint from = state == 0 ? p : start;
            const bool good = inside && crossing_clear(doc, line_shape(from, p, pen, lo, hi), net, zero);
            if (state == 0) {
                if (good) {
                    start = last = p;
                    state = 1;
                }
            } else if (good) {
                last = p;
                state = 2;
            } else {
                if (state == 2)
                    lines << start << last;
                state = 0;
            }
        }
        // A run that reaches the last point has no failing point to close it.
        if (state == 2)
            lines << start << last;
    };
    for (qint64 y = y0; y <= y1; y += g) {
        QVector<QPoint> row;
        for (qint64 x = x0; x <= x1; x += g)
            row << QPoint(int(x), int(y));
        scan(row);
    }
    for (qint64 x = x0; x <= x1; x += g) {
        QVector<QPoint> column;
        for (qint64 y = y0; y <= y1; y += g)
            column << QPoint(int(x), int(y));
        scan(column);
    }
    const int n = lines.size() / 2;
    std::vector<char> connected(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        // Contact is tested with the drawn width w, without the spacing that the scan added.
        const copper_shape l = line_shape(lines[2 * i], lines[2 * i + 1], w, lo, hi);
        for (myObject *q : copper(doc))
            if (q != &plane && q->net_key == net && !clear(l, shape_of(*q), zero)) {
                connected[size_t(i)] = 1;
                break;
            }
    }
    // Bounded intersection of centre lines; parallel ones never meet.
    auto cross = [&](int i, int j) {
        const QPoint a = lines[2 * i], b = lines[2 * i + 1], c = lines[2 * j], d = lines[2 * j + 1];
        // 64 bits are needed for the products: 200000 * 200000 is already beyond a 32-bit int.
        const qint64 rx = b.x() - a.x(), ry = b.y() - a.y(), sx = d.x() - c.x(), sy = d.y() - c.y();
        const qint64 den = rx * sy - ry * sx;
        if (den == 0)
            return false;
        // t is the meeting point's place along line i, u along line j, and both ends count. Row
        // (0,100)-(400,100) and column (200,0)-(200,300) give den 120000, t 0.5 and u 1/3, so they
        // cross.
        const double t = double((c.x() - a.x()) * sy - (c.y() - a.y()) * sx) / double(den);
        const double u = double((c.x() - a.x()) * ry - (c.y() - a.y()) * rx) / double(den);
        return t >= 0 && t <= 1 && u >= 0 && u <= 1;
    };
    // Connection travels from line to line, so passes repeat until one adds nothing. Flags only go
    // from 0 to 1, so this ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            if (connected[size_t(i)])
                continue;
            for (int j = 0; j < n; ++j)
                if (connected[size_t(j)] && cross(i, j)) {
                    connected[size_t(i)] = 1;
                    changed = true;
                    break;
                }
        }
    }
    QPolygon kept;
    for (int i = 0; i < n; ++i)
        if (connected[size_t(i)])
            kept << lines[2 * i] << lines[2 * i + 1];
    return kept;
}

// Object nets and islands with the planes' current fill: every run is a
// piece of free copper of no net after the objects, joined to whatever its
// shape touches, walked piece by piece. A plane takes the net its pieces
// agree on (-1 when they differ) and the island of its first piece.
struct fill_copper {
    // The vectors run in parallel: indexes below objects are scene objects, the rest are fill
    // runs, with those of one plane side by side. Shapes are taken at construction, so build a new
    // fill_copper after the board changes.
    std::vector<copper_shape> shapes;
    std::vector<myObject *> owner;   // the object, or the plane of a piece
    std::vector<int> net;
    // Set for objects of a component. Fill pieces keep 0, so they give way like loose copper.
    std::vector<char> part;
    size_t objects = 0;

    explicit fill_copper(const myDocument &doc)
    {
        for (myObject *o : copper(doc)) {
            shapes.push_back(shape_of(*o));
            owner.push_back(o);
        }
        objects = shapes.size();
        if (doc.groundplanes_unfilled)
            return;
        for (myObject *o : doc.scene)
            if (o->kind == OBJ_GROUNDPLANE && is_copper(*o))
                for (copper_shape &s : fill_shapes(*o)) {
                    shapes.push_back(std::move(s));
                    owner.push_back(o);
                }
    }
    bool touch(size_t a, size_t b) const { return !clear(shapes[a], shapes[b], clearance_values::zero()); }
    void spread(size_t o)
    {
        for (size_t q = 0; q < shapes.size(); ++q) {
            if (net[q] == net[o] || !touch(o, q))
                continue;
            if (net[q] == 0) {
                net[q] = net[o];
                spread(q);
            } else if (net[q] > 0) {
                if (part[q]) {
                    net[o] = -1;
                    if (part[o])
                        net[q] = -1;
                    return;
                }
                net[q] = -1;
            }
        }
    }
    void object_nets(myDocument &doc)
    {
        for (myObject *o : doc.scene) {
            if (o->kind == OBJ_WIRE)
                o->net_key = o->node1 && o->node2 ? (o->node1->net == o->node2->net ? o->node1->net : -1) : 0;
            else if (o->kind == OBJ_PAD || o->kind == OBJ_VIA)
                o->net_key = o->node1 ? o->node1->net : 0;
            else
                o->net_key = 0;
        }
        net.assign(shapes.size(), 0);
        part.assign(shapes.size(), 0);
        for (size_t i = 0; i < objects; ++i) {
            net[i] = owner[i]->net_key;
            part[i] = owner[i]->component != nullptr;
        }
        // Pieces need no start of their own: they begin at 0, and one that gains a net passes it
        // on at once.
        for (size_t i = 0; i < objects; ++i)
            if (net[i] > 0)
                spread(i);
        for (size_t i = 0; i < objects; ++i)
            owner[i]->net_key = net[i];
        // A copper plane is also among the objects, so its first piece overwrites the value
        // written above. A piece of net 0 counts as a difference: 3, 3, 0 gives -1, and once -1 it
        // stays so.
        for (size_t i = objects; i < shapes.size(); ++i) {
            if (i == objects || owner[i - 1] != owner[i])
                owner[i]->net_key = net[i];
            else if (owner[i]->net_key != net[i])
                owner[i]->net_key = -1;
        }
    }
    void flood(size_t o, int k, std::vector<int> &island)
    {
        for (size_t q = 0; q < shapes.size(); ++q)
            if (island[q] <= 0 && touch(o, q)) {
                island[q] = k;
                flood(q, k, island);
            }
    }
    int islands(myDocument &doc)
    {
        for (myObject *o : doc.scene)
            o->island = -1;
        // Numbers are kept per shape, since pieces of one plane can lie in different islands. A
        // piece that touches nothing counts as an island too.
        std::vector<int> island(shapes.size(), -1);
        int k = 1;
        for (size_t i = 0; i < shapes.size(); ++i)
            if (island[i] <= 0) {
                island[i] = k;
                flood(i, k, island);
                ++k;
            }
        for (size_t i = 0; i < objects; ++i)
            owner[i]->island = island[i];
        // Runs after the objects' loop so that the first piece's island replaces the plane's own;
        // a plane without pieces keeps its own.
        for (size_t i = objects; i < shapes.size(); ++i)
            if (i == objects || owner[i - 1] != owner[i])
                owner[i]->island = island[i];
        return k - 1;
    }
};

} // namespace full_walk
