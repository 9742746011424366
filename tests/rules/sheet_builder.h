/*
 * Assembles small schematic documents in code: nodes, objects, wires and components are created
 * through the document, then entered in its lists and linked to each other. Nodes come first,
 * since both the owned objects and the wires attach to nodes that already exist.
 */
#pragma once
// Schematic sheets built in code for the rules tests.
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "model/settings.h"

// A schematic sheet built in code.
struct sheet {
    myDocument &doc;
    node_data *node(int x, int y)
    {
        node_data *n = doc.create_node(x, y);
        doc.nodes.append(n);
        return n;
    }
    myObject *owned(int kind, node_data *n, const QString &text = QString(), myComponent *c = nullptr, int number = 0)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->layer = o->layer_to = LAYER_NORMAL;
        o->node1 = n;
        o->text = text;
        o->number = number;
        // The node holds a single owner, so a second call on the same node replaces the first
        // object here.
        n->owner = o;
        if (c)
            c->add_object(o);
        doc.scene.add(o);
        return o;
    }
    void wire(node_data *a, node_data *b)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = LAYER_WIRE;
        w->node1 = a;
        w->node2 = b;
        a->connections.append(w);
        b->connections.append(w);
        doc.scene.add(w);
    }
    myComponent *component(int idstamp, const QString &ident)
    {
        myComponent *c = doc.create_component();
        c->idstamp = idstamp;
        c->ident = ident;
        doc.components.append(c);
        return c;
    }
};
