#include "edit/commands/nodes.h"
#include "edit/commands/steps.h"
#include "model/document.h"
#include "model/list_places.h"
#include "model/object.h"
#include <utility>

using namespace undo_steps;

add_node::add_node(myDocument &doc, node_data *node) : doc_(&doc), node_(node) {}

void add_node::redo()
{
    doc_->nodes.append(node_);
    doc_->selected_nodes.append(node_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void add_node::undo()
{
    // Undone in the reverse order of their redo, added records are found
    // at the end of the lists.
    remove_last(doc_->nodes, node_);
    remove_last(doc_->selected_nodes, node_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

node_transform::node_transform(myDocument &doc, node_data *node, const transform_step &step)
    : doc_(&doc), node_(node), step_(step)
{
}

void node_transform::apply(const transform_step &step)
{
    step.apply(node_->x, node_->y);
    if (step.kind == transform_step::move) {
        refresh(doc_, node_->owner);
        for (myObject *w : node_->connections)
            refresh(doc_, w);
        doc_->selection_changed = true;
        doc_->groundplanes_unfilled = true;
    } else {
        for (myObject *w : node_->connections)
            refresh(doc_, w);
        refresh(doc_, node_->owner);
    }
}

void node_transform::redo() { apply(step_); }
void node_transform::undo() { apply(step_.inverse()); }

change_pad_net_id::change_pad_net_id(myDocument &doc, int net, node_data *node) : doc_(&doc), net_(net), node_(node) {}

void change_pad_net_id::swap()
{
    std::swap(node_->net, net_);
}

void change_pad_net_id::redo() { swap(); }
void change_pad_net_id::undo() { swap(); }

disconnect_pin::disconnect_pin(myDocument &doc, myObject *pin)
    : doc_(&doc), pin_node_(pin->node1), new_node_(nullptr)
{
    if (!pin_node_)
        return;
    new_node_ = doc_->create_node(pin_node_->x, pin_node_->y);
    new_node_->connections = pin_node_->connections;
    // The wires keep their net until the nets are next computed: so does
    // the node they now end on.
    new_node_->net = pin_node_->net;
    wires_ = pin_node_->connections;
}

void disconnect_pin::redo()
{
    if (!new_node_)
        return;
    doc_->nodes.append(new_node_);
    for (myObject *w : wires_) {
        if (w->node1 == pin_node_)
            w->node1 = new_node_;
        if (w->node2 == pin_node_)
            w->node2 = new_node_;
        pin_node_->connections.removeAll(w);
    }
}

void disconnect_pin::undo()
{
    if (!new_node_)
        return;
    doc_->nodes.removeAll(new_node_);
    for (myObject *w : wires_) {
        if (w->node1 == new_node_)
            w->node1 = pin_node_;
        if (w->node2 == new_node_)
            w->node2 = pin_node_;
        pin_node_->connections.append(w);
    }
}

split_node::split_node(myDocument &doc, node_data *node) : doc_(&doc), node_(node)
{
    new_node_ = doc_->create_node(node_->x, node_->y);
    // A wire listed twice (a loop on the node) is recorded twice, so that
    // both steps move exactly the entries they found.
    for (myObject *w : node_->connections)
        if (!w->moving)
            wires_.append(w);
    if (node_->owner && !node_->owner->moving)
        owner_ = node_->owner;
    new_node_->net = node_->net;
}

void split_node::redo()
{
    net_ = node_->net;
    for (myObject *w : wires_) {
        remove_one(node_->connections, w);
        new_node_->connections.append(w);
        if (w->node1 == node_)
            w->node1 = new_node_;
        if (w->node2 == node_)
            w->node2 = new_node_;
    }
    if (owner_) {
        new_node_->owner = owner_;
        node_->owner = nullptr;
        owner_->node1 = new_node_;
    }
    doc_->nodes.append(new_node_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void split_node::undo()
{
    for (myObject *w : wires_) {
        remove_one(new_node_->connections, w);
        node_->connections.append(w);
        if (w->node1 == new_node_)
            w->node1 = node_;
        if (w->node2 == new_node_)
            w->node2 = node_;
    }
    if (owner_) {
        node_->owner = owner_;
        new_node_->owner = nullptr;
        owner_->node1 = node_;
    }
    node_->net = net_;
    doc_->nodes.removeAll(new_node_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

join_node::join_node(myDocument &doc, node_data *a, node_data *b) : doc_(&doc)
{
    kept_ = a->owner ? a : b;
    removed_ = kept_ == a ? b : a;
    for (myObject *w : removed_->connections)
        if ((w->node1 == removed_ && w->node2 == kept_) || (w->node1 == kept_ && w->node2 == removed_))
            between_ = w;
}

void join_node::redo()
{
    // The joined node carries the net of either node; its own first.
    kept_net_ = kept_->net;
    if (!kept_->net)
        kept_->net = removed_->net;
    if (between_) {
        between_place_ = doc_->scene.take({between_});
        deselect(doc_, between_);
        kept_->connections.removeAll(between_);
        removed_->connections.removeAll(between_);
    }
    moved_.clear();
    moved_end_.clear();
    for (myObject *w : removed_->connections) {
        // A wire that already ends on the kept node (it becomes a loop) is
        // listed there once.
        const bool listed = kept_->connections.contains(w);
        if (!listed)
            kept_->connections.append(w);
        int end = listed ? 4 : 0;
        // Normally one end lies on the removed node; a loop on it has both.
        if (w->node1 == removed_) {
            w->node1 = kept_;
            end |= 1;
        }
        if (w->node2 == removed_) {
            w->node2 = kept_;
            end |= 2;
        }
        moved_.append(w);
        moved_end_.append(end);
        refresh(doc_, w);
    }
    removed_place_ = take_items(doc_->nodes, {removed_});
    // A joined node is gone from the drawing: it cannot take part in a
    // further join of the same operation.
    doc_->selected_nodes.removeAll(removed_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void join_node::undo()
{
    kept_->net = kept_net_;
    // The removed node, and the wire between the two, go back where they stood.
    if (removed_place_.value(0, -1) >= 0)
        put_back_items(doc_->nodes, {removed_}, removed_place_);
    else
        doc_->nodes.append(removed_);
    // Each wire gives back exactly the end the join took (a wire may end on
    // both nodes), last first.
    for (int i = moved_.size() - 1; i >= 0; --i) {
        myObject *w = moved_.at(i);
        const int end = moved_end_.at(i);
        if (!(end & 4))
            remove_one(kept_->connections, w);
        if (end & 1)
            w->node1 = removed_;
        if (end & 2)
            w->node2 = removed_;
        refresh(doc_, w);
    }
    if (between_) {
        if (between_place_.value(0).bucket >= 0)
            doc_->scene.put_back({between_}, between_place_);
        else
            doc_->scene.add(between_);
        kept_->connections.append(between_);
        removed_->connections.append(between_);
        refresh(doc_, between_);
    }
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

connection_insert_node::connection_insert_node(myDocument &doc, myObject *wire, node_data *node)
    : doc_(&doc), wire_(wire), node_(node)
{
    auto make = [&](node_data *a, node_data *b) {
        myObject *w = doc_->create_object(OBJ_WIRE);
        w->layer = wire->layer;
        w->layer_to = wire->layer_to;
        w->pen_width = wire->pen_width;
        w->node1 = a;
        w->node2 = b;
        // Both halves are the wire: they keep its net.
        w->net_key = wire->net_key;
        node->connections.append(w);
        w->refresh(doc_);
        return w;
    };
    first_ = make(wire->node1, node);
    second_ = make(node, wire->node2);
    // A node of its own on the wire has the net the wire's ends agree on.
    if (!node->net && !node->owner && wire->node1 && wire->node2 && wire->node1->net == wire->node2->net)
        node->net = wire->node1->net;
}

void connection_insert_node::redo()
{
    for (myObject *w : {first_, second_}) {
        deselect(doc_, w);
        doc_->scene.add(w);
    }
    append_unless_listed(doc_->nodes, node_);
    wire_place_ = doc_->scene.take({wire_});
    deselect(doc_, wire_);
    if (wire_->node1) {
        wire_->node1->connections.removeAll(wire_);
        wire_->node1->connections.append(first_);
    }
    if (wire_->node2) {
        wire_->node2->connections.removeAll(wire_);
        wire_->node2->connections.append(second_);
    }
    forget_wire_under_cursor(doc_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void connection_insert_node::undo()
{
    deselect(doc_, wire_);
    if (wire_place_.value(0).bucket >= 0)
        doc_->scene.put_back({wire_}, wire_place_);
    else
        doc_->scene.add(wire_);
    for (myObject *w : {first_, second_}) {
        doc_->scene.remove(w);
        deselect(doc_, w);
    }
    doc_->nodes.removeAll(node_);
    if (wire_->node1) {
        wire_->node1->connections.removeAll(first_);
        wire_->node1->connections.append(wire_);
    }
    if (wire_->node2) {
        wire_->node2->connections.removeAll(second_);
        wire_->node2->connections.append(wire_);
    }
    forget_wire_under_cursor(doc_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}
