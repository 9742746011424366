#pragma once
// What a design is, independent of the order of its lists and of where its
// records live: each document's objects, nodes and components written as
// sorted texts, node references resolved to positions. Two designs with the
// same form draw, connect and save alike. Also the connection invariants
// every edit must keep.
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace design_form {

inline QString point_text(int x, int y)
{
    return QStringLiteral("%1,%2").arg(x).arg(y);
}

inline QString node_text(const node_data *n)
{
    return n ? point_text(n->x, n->y) + QLatin1Char('#') + QString::number(n->net) : QStringLiteral("-");
}

inline QString rect_text(const QRect &r)
{
    return r.isNull() ? QStringLiteral("null")
                      : QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

inline QString owner_name(const myObject *o)
{
    return o->component ? QStringLiteral("in ") + o->component->ident + QLatin1Char('/')
                              + QString::number(o->component->idstamp)
                        : QStringLiteral("free");
}

// One object with everything that makes it what it is; the geometry of a
// wire, pin, pad, via, port or power symbol is its nodes' positions.
inline QString object_text(const myObject *o)
{
    QStringList f;
    f << QString::number(o->kind) << owner_name(o) << QString::number(o->layer) << QString::number(o->layer_to);
    if (o->kind == OBJ_WIRE) {
        // A wire from a to b is the same wire as one from b to a.
        QString a = node_text(o->node1), b = node_text(o->node2);
        if (b < a)
            std::swap(a, b);
        f << a << b;
    } else if (o->node1) {
        f << node_text(o->node1);
    } else {
        f << point_text(o->x1, o->y1) << point_text(o->x2, o->y2);
    }
    QStringList pts;
    for (const QPoint &p : o->points)
        pts << point_text(p.x(), p.y());
    f << pts.join(QLatin1Char(' ')) << QString::number(o->width) << QString::number(o->height)
      << QString::number(o->drill) << QString::number(o->number) << QString::number(o->shape)
      << QString::number(o->pen_width, 'g', 17) << QString::number(o->fill) << o->text
      << QString::number(int(o->text_position)) << QString::number(int(o->text_height))
      << QString::number(o->bold) << QString::number(o->italic) << QString::number(o->text_mirror)
      << rect_text(o->bounding_rect);
    return f.join(QLatin1Char('|'));
}

// One node: where it is, what is anchored on it and which wires end there.
inline QString node_form(const node_data *n)
{
    QStringList wires;
    for (const myObject *w : n->connections)
        wires << object_text(w);
    wires.sort();
    return node_text(n) + QStringLiteral(" owner[") + (n->owner ? object_text(n->owner) : QString())
           + QStringLiteral("] wires[") + wires.join(QStringLiteral("; ")) + QLatin1Char(']');
}

inline QString component_form(const myComponent *c)
{
    QStringList objs;
    for (const myObject *o : c->objects)
        objs << object_text(o);
    objs.sort();
    return QStringList{c->ident, c->value, c->alias, c->footprint_link, QString::number(c->idstamp),
                       point_text(c->anchor.x(), c->anchor.y()), QString::number(c->part),
                       QString::number(c->pin_number_visible), QString::number(c->pin_name_visible),
                       c->ungated_pins, c->devices, objs.join(QStringLiteral("; "))}
        .join(QLatin1Char('|'));
}

// The whole form of one document, one sorted section per kind of record.
inline QStringList of(const myDocument &doc)
{
    QStringList scene, nodes, comps;
    for (const myObject *o : doc.scene)
        scene << object_text(o);
    for (const node_data *n : doc.nodes)
        nodes << node_form(n);
    for (const myComponent *c : doc.components)
        comps << component_form(c);
    scene.sort();
    nodes.sort();
    comps.sort();
    QStringList out;
    out << QStringLiteral("page %1 x %2").arg(doc.page_width).arg(doc.page_height);
    for (const myObject *t : doc.labelling)
        if (t)
            out << QStringLiteral("labelling ") + t->text;
    for (const QString &s : scene)
        out << QStringLiteral("object ") + s;
    for (const QString &s : nodes)
        out << QStringLiteral("node ") + s;
    for (const QString &s : comps)
        out << QStringLiteral("component ") + s;
    return out;
}

// The first line where two forms differ, for a readable failure.
inline QString first_difference(const QStringList &a, const QStringList &b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return QStringLiteral("line %1:\n  %2\n  %3").arg(i).arg(a[i], b[i]);
    if (a.size() != b.size())
        return QStringLiteral("sizes %1 and %2; extra: %3")
            .arg(a.size())
            .arg(b.size())
            .arg(a.size() > n ? a[n] : b[n]);
    return QString();
}

// The connection invariants; an empty text when they hold, else what broke.
inline QString broken_invariant(const myDocument &doc)
{
    QSet<const myObject *> in_scene;
    for (const myObject *o : doc.scene) {
        if (in_scene.contains(o))
            return QStringLiteral("object twice in the scene: ") + object_text(o);
        in_scene.insert(o);
    }
    QSet<const node_data *> listed;
    for (const node_data *n : doc.nodes) {
        if (listed.contains(n))
            return QStringLiteral("node twice in the nodes list: ") + node_text(n);
        listed.insert(n);
    }
    for (const myObject *o : doc.scene) {
        if (o->kind == OBJ_WIRE) {
            if (!o->node1 || !o->node2)
                return QStringLiteral("wire without its nodes: ") + object_text(o);
            for (const node_data *n : {o->node1, o->node2}) {
                if (!n->connections.contains(const_cast<myObject *>(o)))
                    return QStringLiteral("wire missing from its node's connections: ") + object_text(o);
                if (!listed.contains(n))
                    return QStringLiteral("wire ends on a node out of the nodes list: ") + object_text(o);
            }
        } else if (o->kind == OBJ_PIN || o->kind == OBJ_PAD || o->kind == OBJ_VIA || o->kind == OBJ_PORT
                   || o->kind == OBJ_POWER) {
            if (!o->node1 || o->node1->owner != o)
                return QStringLiteral("item not the owner of its node: ") + object_text(o);
            if (!listed.contains(o->node1))
                return QStringLiteral("item on a node out of the nodes list: ") + object_text(o);
        }
        if (o->component && !doc.components.contains(o->component))
            return QStringLiteral("object of a component not in the document: ") + object_text(o);
    }
    for (const node_data *n : doc.nodes) {
        if (n->owner && !in_scene.contains(n->owner))
            return QStringLiteral("node owner not in the scene: ") + node_text(n);
        for (const myObject *w : n->connections) {
            if (!in_scene.contains(w))
                return QStringLiteral("connection not in the scene at node ") + node_text(n) + QStringLiteral(": ")
                       + object_text(w);
            if (w->node1 != n && w->node2 != n)
                return QStringLiteral("connection not ending on its node ") + node_text(n);
        }
    }
    for (const myComponent *c : doc.components)
        for (const myObject *o : c->objects)
            if (!in_scene.contains(o))
                return QStringLiteral("object of a component not in the scene: ") + object_text(o);
    for (const myObject *o : doc.selection)
        if (!in_scene.contains(o))
            return QStringLiteral("selected object not in the scene: ") + object_text(o);
    return QString();
}

} // namespace design_form
