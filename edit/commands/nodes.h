#pragma once
// Undo commands on nodes: adding one, moving, turning and mirroring it, its
// net, and the topology of wires and pins (disconnect, split, join, insert).
//
// Every command takes the document it changes (see edit/commands/objects.h).
#include "edit/commands/transform_step.h"
#include "model/document.h"
#include <QList>
#include <QUndoCommand>
#include <QVector>

struct myObject;
struct node_data;

class add_node : public QUndoCommand {
public:
    add_node(myDocument &doc, node_data *node);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    node_data *node_;
};

// Moves, turns or mirrors a node and refreshes what stands on it and the
// wires ending on it. A move marks the selection changed and the ground
// planes unfilled.
class node_transform : public QUndoCommand {
public:
    node_transform(myDocument &doc, node_data *node, const transform_step &step);
    void undo() override;
    void redo() override;
private:
    void apply(const transform_step &step);
    myDocument *doc_;
    node_data *node_;
    transform_step step_;
};

class connection_move_node : public node_transform {
public:
    connection_move_node(myDocument &doc, int dx, int dy, node_data *node)
        : node_transform(doc, node, transform_step::moved(dx, dy)) {}
};

class rotate_node : public node_transform {
public:
    rotate_node(myDocument &doc, int cx, int cy, node_data *node, bool clockwise)
        : node_transform(doc, node, transform_step::turned(cx, cy, clockwise)) {}
};

class mirror_node : public node_transform {
public:
    mirror_node(myDocument &doc, int cx, int cy, node_data *node, bool horizontal)
        : node_transform(doc, node, transform_step::mirrored(cx, cy, horizontal)) {}
};

class change_pad_net_id : public QUndoCommand {
public:
    change_pad_net_id(myDocument &doc, int net, node_data *node);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    int net_;
    node_data *node_;
};

class disconnect_pin : public QUndoCommand {
public:
    disconnect_pin(myDocument &doc, myObject *pin);
    void undo() override;
    void redo() override;
    node_data *new_node() const { return new_node_; }
private:
    myDocument *doc_;
    node_data *pin_node_;
    node_data *new_node_;
    QList<myObject *> wires_;
};

class split_node : public QUndoCommand {
public:
    split_node(myDocument &doc, node_data *node);
    void undo() override;
    void redo() override;
    node_data *new_node() const { return new_node_; }
private:
    myDocument *doc_;
    node_data *node_;
    node_data *new_node_;
    QList<myObject *> wires_;
    myObject *owner_ = nullptr;
    // The node's net when it was split: a pad's net lives in its node and
    // goes with the pad; undo gives the node its own net back, whatever a
    // recomputation of the nets made of it meanwhile.
    int net_ = 0;
};

class join_node : public QUndoCommand {
public:
    join_node(myDocument &doc, node_data *a, node_data *b);
    void undo() override;
    void redo() override;
    node_data *kept_node() const { return kept_; }
    node_data *removed_node() const { return removed_; }
private:
    myDocument *doc_;
    node_data *kept_;
    node_data *removed_;
    myObject *between_ = nullptr;
    QVector<int> removed_place_;
    QVector<object_list::place> between_place_;
    // The wires redo took over and which end it redirected (1 node1, 2 node2;
    // 4: the wire was listed at the kept node already).
    QList<myObject *> moved_;
    QList<int> moved_end_;
    int kept_net_ = 0;   // the kept node's net before the join
};

class connection_insert_node : public QUndoCommand {
public:
    connection_insert_node(myDocument &doc, myObject *wire, node_data *node);
    void undo() override;
    void redo() override;
    myObject *first_wire() const { return first_; }
    myObject *second_wire() const { return second_; }
private:
    myDocument *doc_;
    myObject *wire_;
    node_data *node_;
    myObject *first_;
    myObject *second_;
    QVector<object_list::place> wire_place_;
};
