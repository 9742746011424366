/*
 * Creates nodes, components and objects straight in a document and sets the links between them by
 * hand. The shape helpers fill in an object's layers, size and nodes and hand it to put, which
 * makes it part of the scene and refreshes it, so its fields are set before that call. Nets are
 * given to nodes, not to objects. random_board drives the same helpers from one generator, so
 * adding or dropping a draw shifts the draws after it.
 */
#pragma once
// Small boards built in code for the rules tests, and seeded random ones.
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "model/settings.h"
#include <QPolygon>
#include <QRandomGenerator>
#include <memory>

struct board_builder {
    // Declared before doc, because members are initialised in that order and the default
    // constructor binds doc to *own. Empty when the caller brings the board, which must then
    // outlive the builder.
    std::unique_ptr<myDocument> own;
    myDocument &doc;

    board_builder() : own(std::make_unique<myDocument>(false)), doc(*own) {}
    explicit board_builder(myDocument &board) : doc(board) {}

    // Makes a new node on each call, even at a position already taken. Two wires share an end only
    // when the same node pointer is passed to both.
    node_data *node(int x, int y, int net = 0)
    {
        node_data *n = doc.create_node(x, y);
        n->net = net;
        doc.nodes.append(n);
        return n;
    }
    myObject *put(myObject *o, myComponent *c = nullptr)
    {
        if (c)
            c->add_object(o);
        doc.scene.add(o);
        o->refresh(&doc);
        return o;
    }
    myComponent *component(const QString &ident)
    {
        myComponent *c = doc.create_component();
        c->ident = ident;
        // The size is read before the append, so an empty board gives -1, then -2, and so on.
        c->idstamp = -int(doc.components.size()) - 1;
        doc.components.append(c);
        return c;
    }
    myObject *wire(node_data *a, node_data *b, double pen, int layer = LAYER_COPPER_TOP)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = static_cast<unsigned char>(layer);
        w->node1 = a;
        w->node2 = b;
        w->pen_width = pen;
        a->connections.append(w);
        b->connections.append(w);
        return put(w);
    }
    // Both ends are fresh nodes of net 0, so the track starts without a net.
    myObject *track(int x1, int y1, int x2, int y2, double pen, int layer = LAYER_COPPER_TOP)
    {
        return wire(node(x1, y1), node(x2, y2), pen, layer);
    }
    myObject *pad(int x, int y, int w, int h, int shape, int net, myComponent *c = nullptr,
                  int lo = LAYER_COPPER_TOP, int hi = LAYER_COPPER_TOP, int number = 1)
    {
        myObject *p = doc.create_object(OBJ_PAD);
        p->layer = static_cast<unsigned char>(lo);
        p->layer_to = static_cast<unsigned char>(hi);
        p->width = w;
        p->height = h;
        p->shape = static_cast<unsigned char>(shape);
        p->number = number;
        p->node1 = node(x, y, net);
        p->node1->owner = p;
        return put(p, c);
    }
    myObject *via(int x, int y, int w, int net = 0)
    {
        myObject *v = doc.create_object(OBJ_VIA);
        v->layer = LAYER_COPPER_TOP;
        v->layer_to = LAYER_COPPER_BOTTOM;
        v->width = v->height = w;
        v->drill = w / 2;
        v->node1 = node(x, y, net);
        v->node1->owner = v;
        return put(v);
    }
    myObject *polygon(const QPolygon &pts, bool fill, double pen = 0, int layer = LAYER_COPPER_TOP)
    {
        myObject *o = doc.create_object(OBJ_POLYGON);
        o->layer = o->layer_to = static_cast<unsigned char>(layer);
        o->points = pts;
        o->fill = fill;
        o->pen_width = pen;
        return put(o);
    }
    myObject *plane(const QPolygon &pts, const QString &name, int grid, double spacing, int style = 0,
                    int layer = LAYER_COPPER_BOTTOM)
    {
        myObject *o = doc.create_object(OBJ_GROUNDPLANE);
        o->layer = o->layer_to = static_cast<unsigned char>(layer);
        o->points = pts;
        o->text = name;
        // For a plane, width holds the grid pitch and pen_width the spacing. full_walk::fill
        // divides by the pitch, so it must not be 0.
        o->width = grid;
        o->pen_width = spacing;
        o->shape = static_cast<unsigned char>(style);
        return put(o);
    }
};

inline QPolygon box_points(int l, int t, int r, int b)
{
    return QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b)});
}

// A random board in a 200000 x 200000 field: pads of a few components and
// free ones, vias, tracks between existing and new nodes on both copper
// layers, filled and open polygons, silk that must be ignored. Nets are
// small so that contacts between nets are common.
inline void random_board(board_builder &b, quint32 seed, int items = 120)
{
    QRandomGenerator rng(seed);
    auto coord = [&]() { return int(rng.bounded(200000)); };
    auto layer = [&]() { return rng.bounded(4) == 0 ? int(LAYER_COPPER_BOTTOM) : int(LAYER_COPPER_TOP); };
    QList<myComponent *> comps;
    for (int i = 0; i < 4; ++i)
        comps.append(b.component(QStringLiteral("U%1").arg(i + 1)));
    QList<node_data *> ends;
    for (int i = 0; i < items; ++i) {
        // Values 0 to 2 give a pad, 3 a via, 4 to 7 a track, 8 a triangle and 9 a silk box.
        const int kind = int(rng.bounded(10));
        const int net = int(rng.bounded(5));
        if (kind <= 2) {
            myComponent *c = rng.bounded(2) ? comps[int(rng.bounded(comps.size()))] : nullptr;
            const int w = 2000 + int(rng.bounded(8000));
            const int h = rng.bounded(3) == 0 ? w : 2000 + int(rng.bounded(8000));
            const int lo = layer();
            // About a third of the pads get the bottom as second layer: with lo on top the pad
            // spans both sides, with lo on the bottom it stays there.
            myObject *p = b.pad(coord(), coord(), w, h, int(rng.bounded(3)), net, c, lo,
                                rng.bounded(3) == 0 ? int(LAYER_COPPER_BOTTOM) : lo);
            ends.append(p->node1);
        } else if (kind == 3) {
            ends.append(b.via(coord(), coord(), 2000 + int(rng.bounded(4000)), net)->node1);
        } else if (kind <= 7) {
            node_data *a = !ends.isEmpty() && rng.bounded(2) ? ends[int(rng.bounded(ends.size()))] : nullptr;
            if (!a) {
                a = b.node(coord(), coord());
                ends.append(a);
            }
            // Mostly short, axis-parallel or diagonal, sometimes anywhere.
            int x = a->x, y = a->y;
            const int len = int(rng.bounded(40000));
            // Nothing clamps the result: a start at y 1000 with len 30000 in case 1 ends at
            // -29000, outside the field.
            switch (rng.bounded(5)) {
            case 0: x += len; break;
            case 1: y -= len; break;
            case 2: x += len; y += len; break;
            case 3: x = coord(); y = coord(); break;
            default: x -= len; y += len / 3; break;
            }
            // One time in four an existing node replaces the computed end, which can tie nodes of
            // different nets together.
            node_data *e = !ends.isEmpty() && rng.bounded(4) == 0 ? ends[int(rng.bounded(ends.size()))] : b.node(x, y);
            // A wire from a node to itself would be listed twice in that node's connections.
            if (e == a)
                continue;
            // A reused node is appended again, which makes it likelier to be drawn later.
            ends.append(e);
            b.wire(a, e, 500 + int(rng.bounded(3000)), layer());
        } else if (kind == 8) {
            const int x = coord(), y = coord(), s = 3000 + int(rng.bounded(20000));
            b.polygon(QPolygon({QPoint(x, y), QPoint(x + s, y + s / 3), QPoint(x + s / 2, y + s)}), rng.bounded(2),
                      rng.bounded(2000), layer());
        } else {
            b.polygon(box_points(coord(), coord(), coord(), coord()), true, 500, LAYER_SILK_TOP);
        }
    }
}
