#pragma once
// The one-click insertion tools: text (code 9), pin (10), pad/via (11),
// port (12) and power (16). A left press builds a new object at P from the
// design defaults, opens the object properties dialog on it (through the
// tool window, titled by the tool's action text) and, only when the dialog
// is accepted, takes the dialog's values and adds the object as one step
// named by that text. No operation stays in progress.
//
// Pads, vias, ports and power symbols sit on a node: a free node under P
// whose layers meet the object's becomes its anchor inside the same step (so
// Undo gives the node back its former owner); otherwise a new node is added.
#include "tools/mouse_tool.h"

struct myDocument;
struct myObject;
struct object_properties;
class QUndoStack;

class insertion_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    void press(const tool_event &e) override;

protected:
    // Fills the new object (its point is set afterwards). False: nothing is
    // inserted.
    virtual bool build(myObject &o, myDocument &doc) = 0;
    // Takes the tool's fields from the accepted dialog.
    virtual void take(myObject &o, const object_properties &values) const = 0;
    // Pushes the commands that put o (a record of doc) into the drawing.
    virtual void push(myObject *o, myDocument &doc, QUndoStack &stack) const;
    // The node under P as the anchor of o, or a new node at P.
    static void push_anchored(myObject *o, myDocument &doc, QUndoStack &stack);
};

class text_tool : public insertion_tool {
public:
    using insertion_tool::insertion_tool;
    int code() const override;
    bool fine_grid() const override { return true; }
protected:
    bool build(myObject &o, myDocument &doc) override;
    void take(myObject &o, const object_properties &values) const override;
};

// A pin with its node; in a symbol whose component has two or more parts, a
// partpin of the current part without a node.
class pin_tool : public insertion_tool {
public:
    using insertion_tool::insertion_tool;
    int code() const override;
protected:
    bool build(myObject &o, myDocument &doc) override;
    void take(myObject &o, const object_properties &values) const override;
    void push(myObject *o, myDocument &doc, QUndoStack &stack) const override;
};

// A via on a project's board; a pad or a via (the user's choice, Escape
// meaning via) in a footprint file; a pad elsewhere.
class padvia_tool : public insertion_tool {
public:
    using insertion_tool::insertion_tool;
    int code() const override;
    // A pad or via lands on a node of either copper side.
    bool snaps_to_nodes() const override { return true; }
    bool all_copper_layers() const override { return true; }
protected:
    bool build(myObject &o, myDocument &doc) override;
    void take(myObject &o, const object_properties &values) const override;
    void push(myObject *o, myDocument &doc, QUndoStack &stack) const override;
};

class port_tool : public insertion_tool {
public:
    using insertion_tool::insertion_tool;
    int code() const override;
protected:
    bool build(myObject &o, myDocument &doc) override;
    void take(myObject &o, const object_properties &values) const override;
    void push(myObject *o, myDocument &doc, QUndoStack &stack) const override;
};

class power_tool : public port_tool {
public:
    using port_tool::port_tool;
    int code() const override;
protected:
    bool build(myObject &o, myDocument &doc) override;
    void take(myObject &o, const object_properties &values) const override;
};
