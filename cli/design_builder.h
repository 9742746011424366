/*
 * Adds nodes, components and objects to one document through a thin struct around a document
 * pointer. A helper that makes an item also enters it into the document's lists, then returns it
 * so that the caller can set further fields or wire it up. Electrical joins run through nodes:
 * pins, pads and power symbols bring a node of their own, and wires link two nodes. Once the
 * drawing is complete, and after any shift, refresh has to run so that objects and component
 * bounds match the final fields.
 */
#pragma once
// Builds documents from code the way the drawing tools would: used by the
// commands that write the example project and the starter library.
#include "model/document.h"
#include "model/settings.h"
#include <QPolygon>
#include <QVector>

namespace cli_build {

// Small helpers that build one document.
struct builder {
    // Not owned: the document has to outlive the builder.
    myDocument *d;

    node_data *node(int x, int y)
    {
        node_data *n = d->create_node(x, y);
        d->nodes.append(n);
        return n;
    }

    // Puts the object on a single layer; pad widens it afterwards through layer_to. With a null c
    // it belongs to no component, which is how shift tells free objects apart.
    myObject *object(myComponent *c, unsigned char kind, int layer)
    {
        myObject *o = d->create_object(kind);
        o->layer = o->layer_to = static_cast<unsigned char>(layer);
        if (c)
            c->add_object(o);
        d->scene.add(o);
        return o;
    }

    myComponent *component(const QString &alias, const QString &ident, const QString &value, int idstamp,
                           int ax, int ay)
    {
        myComponent *c = d->create_component();
        c->alias = alias;
        c->ident = ident;
        c->value = value;
        c->idstamp = idstamp;
        c->anchor = QPoint(ax, ay);
        c->part_count = 1;
        c->part = 1;
        d->components.append(c);
        return c;
    }

    myObject *text(myComponent *c, unsigned char kind, int layer, int x, int y, int height, const QString &s = QString())
    {
        myObject *o = object(c, kind, layer);
        o->x1 = x;
        o->y1 = y;
        o->text_height = static_cast<signed char>(height);
        o->text_position = 'R';
        o->text = s;
        // On a board, text on layers numbered above LAYER_COPPER_TOP is mirrored; on a schematic
        // it never is.
        o->text_mirror = layer > LAYER_COPPER_TOP && !d->is_schematic;
        return o;
    }

    myObject *rect(myComponent *c, int layer, int x, int y, int w, int h, double pen)
    {
        myObject *o = object(c, OBJ_RECTANGLE, layer);
        o->x1 = x;
        o->y1 = y;
        o->width = w;
        o->height = h;
        o->pen_width = pen;
        return o;
    }

    myObject *ellipse(myComponent *c, int layer, int x, int y, int w, int h, double pen)
    {
        myObject *o = rect(c, layer, x, y, w, h, pen);
        o->kind = OBJ_ELLIPSE;
        return o;
    }

    myObject *poly(myComponent *c, unsigned char kind, int layer, const QVector<QPoint> &pts, double pen, bool fill = false)
    {
        myObject *o = object(c, kind, layer);
        o->points = QPolygon(pts);
        o->pen_width = pen;
        o->fill = fill;
        return o;
    }

    myObject *pin(myComponent *c, int x, int y, int number, const QString &name, char position)
    {
        myObject *o = object(c, OBJ_PIN, LAYER_NORMAL);
        node_data *n = node(x, y);
        n->owner = o;
        o->node1 = n;
        o->x1 = x;
        o->y1 = y;
        o->number = number;
        o->text = name;
        o->text_position = position;
        o->shape = PIN_LINE;
        return o;
    }

    myObject *pad(myComponent *c, int x, int y, int number, int net, int size, int drill, unsigned char shape)
    {
        myObject *o = object(c, OBJ_PAD, LAYER_COPPER_TOP);
        o->layer_to = LAYER_COPPER_BOTTOM;
        node_data *n = node(x, y);
        n->owner = o;
        // The net is kept on the node, not on the pad object.
        n->net = net;
        o->node1 = n;
        o->x1 = x;
        o->y1 = y;
        o->number = number;
        o->shape = shape;
        o->width = o->height = size;
        o->drill = drill;
        return o;
    }

    myObject *power(int x, int y, const QString &name, unsigned char shape, char position, bool show_name)
    {
        myObject *o = object(nullptr, OBJ_POWER, LAYER_NORMAL);
        node_data *n = node(x, y);
        n->owner = o;
        o->node1 = n;
        o->x1 = x;
        o->y1 = y;
        o->text = name;
        o->shape = shape;
        o->text_position = position;
        o->text_height = 10;
        o->fill = show_name;
        return o;
    }

    // Both nodes must exist, and each lists the wire in its connections. Nets are not copied from
    // one end to the other.
    myObject *wire(node_data *a, node_data *b, int layer, double pen)
    {
        myObject *o = object(nullptr, OBJ_WIRE, layer);
        o->node1 = a;
        o->node2 = b;
        o->pen_width = pen;
        a->connections.append(o);
        b->connections.append(o);
        return o;
    }

    // A chain of wires through free corner nodes.
    void route(node_data *from, const QVector<QPoint> &corners, node_data *to, int layer, double pen)
    {
        // With no corners the result is one direct wire; two corners give two new nodes and three
        // wires.
        node_data *prev = from;
        for (const QPoint &p : corners) {
            node_data *n = node(p.x(), p.y());
            wire(prev, n, layer, pen);
            prev = n;
        }
        wire(prev, to, layer, pen);
    }

    // Moves the whole drawing, nodes included.
    void shift(int dx, int dy)
    {
        // Nodes are moved once each through the document's list, because several wires can share
        // one and moving it per wire would repeat the step.
        for (node_data *n : d->nodes) {
            n->x += dx;
            n->y += dy;
        }
        for (myComponent *c : d->components)
            c->translate(dx, dy);
        // Objects of a component were already moved by its translate above; moving them here too
        // would shift them twice.
        for (myObject *o : d->scene)
            if (!o->component)
                o->translate(dx, dy);
    }

    void refresh()
    {
        // Objects go first, so that the component bounds are worked out from refreshed objects.
        for (myObject *o : d->scene)
            o->refresh(d);
        for (myComponent *c : d->components)
            c->refresh_bounds();
    }
};

} // namespace cli_build
