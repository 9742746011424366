/*
 * Switches the node's owner and the object's node1 between their new values and the ones read at
 * construction, so the command must be built before either is relinked. Both directions raise the
 * same three flags on the document.
 */
#include "edit/anchor_node.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"

anchor_node::anchor_node(node_data *node, myObject *object, myDocument *doc)
    : doc_(doc ? doc : globals().current_document), node_(node), obj_(object), former_owner_(node->owner),
      former_node1_(object->node1)
{
}

void anchor_node::redo()
{
    node_->owner = obj_;
    obj_->node1 = node_;
    if (doc_) {
        doc_->selection_changed = true;
        doc_->groundplanes_unfilled = true;
        doc_->ratsnest_stale = true;
    }
}

void anchor_node::undo()
{
    node_->owner = former_owner_;
    obj_->node1 = former_node1_;
    if (doc_) {
        doc_->selection_changed = true;
        doc_->groundplanes_unfilled = true;
        doc_->ratsnest_stale = true;
    }
}
