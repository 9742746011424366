/*
 * The delete commands settle in their constructors what they will delete, take it out of the
 * document's lists on redo and note the places for undo. Objects are not destroyed, since the
 * commands keep pointers to them. Node links are rebuilt from the scene, so objects must be taken
 * out or put back before the nodes are relinked. Nodes left with neither owner nor connections are
 * then dropped from the nodes list, and undo returns them.
 */
#include "edit/commands/selection.h"
#include "edit/commands/steps.h"
#include "model/component.h"
#include "model/document.h"
#include "model/list_places.h"
#include "model/object.h"
#include <QSet>

using namespace undo_steps;

select_obj::select_obj(myDocument &doc, myObject *object) : doc_(&doc), obj_(object) {}

void select_obj::redo()
{
    select(doc_, obj_);
    doc_->selected_nodes_stale = true;
}

// Undo selects the object too, so it ends up selected whichever way the stack is moving.
void select_obj::undo() { redo(); }

// The three lists are copied because redo changes the document's own; a later redo deletes the
// same things whatever is selected by then.
delete_selection::delete_selection(myDocument &doc)
    : doc_(&doc), objects_(doc_->selection), components_(doc_->selected_components),
      nodes_(doc_->selected_nodes)
{
}

void delete_selection::redo()
{
    // The list starts afresh on each redo, so repeating it adds no duplicates. Two selected
    // objects and a component of five give seven entries, and taken_places_ belongs to them in
    // this order.
    taken_ = objects_;
    for (myComponent *c : components_)
        taken_.append(c->objects);
    taken_places_ = doc_->scene.take(taken_);
    deselect_many(doc_, objects_);
    if (!components_.isEmpty()) {
        component_places_ = take_items(doc_->components, components_);
        const QSet<myComponent *> gone(components_.begin(), components_.end());
        QList<myComponent *> still_selected;
        for (myComponent *c : doc_->selected_components)
            if (!gone.contains(c))
                still_selected.append(c);
        doc_->selected_components = still_selected;
        for (myComponent *c : components_) {
            for (myObject *o : c->objects)
                o->selected = false;
            c->selected = false;
        }
    }
    // With the objects out of the scene, a node whose only wire was deleted comes out with no
    // connections and, lacking an owner, is dropped. A node that still has another wire stays.
    relink_nodes(doc_, nodes_);
    drop_free_nodes(doc_, nodes_, dropped_, dropped_places_);
    raise_usual_flags(doc_);
}

// Everything goes back where it stood: the file written after an undo is
// the one written before the delete.
void delete_selection::undo()
{
    doc_->scene.put_back(taken_, taken_places_);
    select_many(doc_, objects_);
    put_back_items(doc_->components, components_, component_places_);
    if (!components_.isEmpty()) {
        QSet<myComponent *> listed(doc_->selected_components.begin(), doc_->selected_components.end());
        for (myComponent *c : components_) {
            c->selected = true;
            for (myObject *o : c->objects)
                o->selected = true;
            // A component that is already listed must not be entered twice.
            if (!listed.contains(c)) {
                doc_->selected_components.append(c);
                listed.insert(c);
            }
        }
    }
    relink_nodes(doc_, nodes_);
    // The dropped nodes return to their old places first, and only what is still absent is
    // appended. The other way round, they would be added at the end of the list.
    put_back_items(doc_->nodes, dropped_, dropped_places_);
    append_missing_nodes(doc_, nodes_);
    raise_usual_flags(doc_);
    doc_->selected_nodes_stale = true;
}

// The marks are read here and not in redo, so the wires must be marked before the command is made,
// as board_rip_up does.
delete_clean_up::delete_clean_up(myDocument &doc) : doc_(&doc)
{
    for (myObject *o : doc_->scene)
        if (o->kind == OBJ_WIRE && o->marked)
            wires_.append(o);
}

// The wires' end nodes are relinked together once every wire is out (or
// back): the outcome is the same as relinking after each wire, at the cost
// of one pass over the scene.
void delete_clean_up::redo()
{
    QList<node_data *> ends;
    QSet<node_data *> seen;
    wire_places_ = doc_->scene.take(wires_);
    // Collects each end node once: two wires in a row that share a node give three ends, not four.
    // Null ends are skipped.
    for (myObject *w : wires_) {
        for (node_data *n : {w->node1, w->node2})
            if (n && !seen.contains(n)) {
                seen.insert(n);
                ends.append(n);
            }
    }
    deselect_many(doc_, wires_);
    relink_nodes(doc_, ends);
    drop_free_nodes(doc_, ends, dropped_, dropped_places_);
    raise_usual_flags(doc_);
}

void delete_clean_up::undo()
{
    QList<node_data *> ends;
    QSet<node_data *> seen;
    doc_->scene.put_back(wires_, wire_places_);
    for (myObject *w : wires_) {
        for (node_data *n : {w->node1, w->node2})
            if (n && !seen.contains(n)) {
                seen.insert(n);
                ends.append(n);
            }
    }
    select_many(doc_, wires_);
    put_back_items(doc_->nodes, dropped_, dropped_places_);
    append_missing_nodes(doc_, ends);
    relink_nodes(doc_, ends);
    raise_usual_flags(doc_);
}
