#include "edit/commands/steps.h"
#include "edit/tool_window.h"
#include "model/component.h"
#include "model/document.h"
#include "model/list_places.h"
#include "model/object.h"
#include <QSet>

namespace undo_steps {

bool is_owner_kind(int k)
{
    return k == OBJ_PIN || k == OBJ_PAD || k == OBJ_VIA || k == OBJ_PORT || k == OBJ_POWER;
}

void refresh(myDocument *doc, myObject *o)
{
    if (o)
        o->refresh(doc);
}

void select(myDocument *doc, myObject *o)
{
    o->set_selected(true, doc);
}

void deselect(myDocument *doc, myObject *o)
{
    o->set_selected(false, doc);
}

void forget_wire_under_cursor(myDocument *doc)
{
    current_tool_window().forget_targets(doc);
}

void remove_one(QList<myObject *> &list, myObject *o)
{
    const int i = list.lastIndexOf(o);
    if (i >= 0)
        list.removeAt(i);
}

void append_unless_listed(QList<node_data *> &list, node_data *n)
{
    if (n && !list.contains(n))
        list.append(n);
}

// The same as select / deselect on each object of the list, in time
// proportional to the lists rather than to their product.
void select_many(myDocument *doc, const QList<myObject *> &objects)
{
    QSet<myObject *> listed(doc->selection.begin(), doc->selection.end());
    for (myObject *o : objects) {
        o->selected = true;
        if (!o->component && !listed.contains(o)) {
            doc->selection.append(o);
            listed.insert(o);
        }
    }
}

void deselect_many(myDocument *doc, const QList<myObject *> &objects)
{
    QSet<myObject *> gone;
    gone.reserve(objects.size());
    for (myObject *o : objects) {
        o->selected = false;
        if (!o->component)
            gone.insert(o);
    }
    if (gone.isEmpty())
        return;
    QList<myObject *> kept;
    kept.reserve(doc->selection.size());
    for (myObject *o : doc->selection)
        if (!gone.contains(o))
            kept.append(o);
    doc->selection = kept;
}

// Takes every listed node that is free out of the document's nodes list and
// tells which went and where they stood.
void drop_free_nodes(myDocument *doc, const QList<node_data *> &candidates, QList<node_data *> &dropped,
                     QVector<int> &places)
{
    dropped.clear();
    QSet<node_data *> seen;
    for (node_data *n : candidates)
        if (undo_steps::node_is_free(n) && !seen.contains(n)) {
            seen.insert(n);
            dropped.append(n);
        }
    places = take_items(doc->nodes, dropped);
}

// Appends each node of the list that the nodes list does not hold yet.
void append_missing_nodes(myDocument *doc, const QList<node_data *> &nodes)
{
    QSet<node_data *> listed(doc->nodes.begin(), doc->nodes.end());
    for (node_data *n : nodes)
        if (n && !listed.contains(n)) {
            doc->nodes.append(n);
            listed.insert(n);
        }
}

// Relinks every node of the list with one pass over the scene: the owner is
// the last pin, pad, via, port or power anchored on it, the connections are
// the wires ending on it in scene order.
void relink_nodes(myDocument *doc, const QList<node_data *> &nodes)
{
    if (nodes.isEmpty())
        return;
    QSet<node_data *> wanted;
    wanted.reserve(nodes.size());
    for (node_data *n : nodes) {
        if (!n)
            continue;
        n->owner = nullptr;
        n->connections.clear();
        wanted.insert(n);
    }
    for (myObject *o : doc->scene) {
        if (o->kind == OBJ_WIRE) {
            if (o->node1 && wanted.contains(o->node1))
                o->node1->connections.append(o);
            if (o->node2 && o->node2 != o->node1 && wanted.contains(o->node2))
                o->node2->connections.append(o);
        } else if (is_owner_kind(o->kind) && o->node1 && wanted.contains(o->node1)) {
            o->node1->owner = o;
        }
    }
}

void relink_node(myDocument *doc, node_data *n)
{
    if (doc && n)
        relink_nodes(doc, {n});
}

void link_to_nodes(myObject *o)
{
    if (!o)
        return;
    if (o->kind == OBJ_WIRE) {
        for (node_data *n : {o->node1, o->node2})
            if (n && !n->connections.contains(o))
                n->connections.append(o);
    } else if (is_owner_kind(o->kind) && o->node1) {
        o->node1->owner = o;
    }
}

bool node_is_free(const node_data *n)
{
    return n && !n->owner && n->connections.isEmpty();
}

void raise_usual_flags(myDocument *doc)
{
    doc->ratsnest_stale = true;
    doc->selection_changed = true;
    doc->groundplanes_unfilled = true;
}

void deselect_everything(myDocument *doc)
{
    if (!doc)
        return;
    for (myObject *o : doc->selection)
        o->selected = false;
    doc->selection.clear();
    const QList<myComponent *> comps = doc->selected_components;
    for (myComponent *c : comps)
        c->set_selected(false, doc);
    doc->selected_components.clear();
    doc->selected_nodes.clear();
    doc->selection_changed = true;
}

} // namespace undo_steps
