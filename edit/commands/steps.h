#pragma once
// Steps the undo commands share, and that the edit operations may use as well.
// Every step acts on the document it is given.
#include <QList>
#include <QVector>

struct myDocument;
struct myObject;
struct node_data;

namespace undo_steps {
// Clears the node's owner and connections, then rebuilds them from the scene.
void relink_node(myDocument *doc, node_data *n);
// A copied record joins its own nodes: a wire is listed in the connections
// of both, a pin, pad, via, port or power symbol owns its node.
void link_to_nodes(myObject *o);
// A node with no owner and no connections.
bool node_is_free(const node_data *n);
// Sets ratsnest_stale, selection_changed and groundplanes_unfilled.
void raise_usual_flags(myDocument *doc);
// Deselects every object and component and empties the selected nodes.
void deselect_everything(myDocument *doc);

// The steps below serve the commands themselves.

// Pins, pads, vias, ports and power symbols own the node they stand on.
bool is_owner_kind(int kind);
// Refreshes o (nothing when it is nullptr).
void refresh(myDocument *doc, myObject *o);
void select(myDocument *doc, myObject *o);
void deselect(myDocument *doc, myObject *o);
// The same as select / deselect on each object of the list, in time
// proportional to the lists rather than to their product.
void select_many(myDocument *doc, const QList<myObject *> &objects);
void deselect_many(myDocument *doc, const QList<myObject *> &objects);
// Takes the last entry of o out of the list.
void remove_one(QList<myObject *> &list, myObject *o);
// Appends n (not nullptr) when the list does not hold it yet.
void append_unless_listed(QList<node_data *> &list, node_data *n);
// Takes every listed node that is free out of the document's nodes list and
// tells which went and where they stood.
void drop_free_nodes(myDocument *doc, const QList<node_data *> &candidates, QList<node_data *> &dropped,
                     QVector<int> &places);
// Appends each node of the list that the nodes list does not hold yet.
void append_missing_nodes(myDocument *doc, const QList<node_data *> &nodes);
// Relinks every node of the list with one pass over the scene: the owner is
// the last pin, pad, via, port or power anchored on it, the connections are
// the wires ending on it in scene order.
void relink_nodes(myDocument *doc, const QList<node_data *> &nodes);
// The views forget the wire and node under the cursor of the document.
void forget_wire_under_cursor(myDocument *doc);

// Takes the last entry of x out of the list (what was appended last is
// found at once).
template <class T>
void remove_last(QList<T *> &list, T *x)
{
    const int i = list.lastIndexOf(x);
    if (i >= 0)
        list.removeAt(i);
}
} // namespace undo_steps
