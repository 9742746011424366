#pragma once
// A free node (the loose end of a wire or track) taken as the anchor of a
// new pin, pad, via, port or power symbol, as part of the step that adds it:
// redo makes the object the node's owner and the node the object's node1;
// undo gives the node back its former owner (none) and the object its former
// node1. Pushed before the add_object of the object, so the object is placed
// on the node when it enters the drawing.
#include <QUndoCommand>

struct myDocument;
struct myObject;
struct node_data;

class anchor_node : public QUndoCommand {
public:
    // doc: the document it acts on; nullptr: the current one.
    anchor_node(node_data *node, myObject *object, myDocument *doc = nullptr);
    void undo() override;
    void redo() override;

private:
    myDocument *doc_;
    node_data *node_;
    myObject *obj_;
    myObject *former_owner_;
    node_data *former_node1_;
};
