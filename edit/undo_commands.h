#pragma once
// The undo commands of schematic and board documents. Every change to a
// schematic or board goes through one of these, pushed on the document's own
// undo stack inside a macro named after the user's operation.
//
// A command holds pointers to the objects, components and nodes it touches
// and never frees them: the document owns every record for its whole life
// (myDocument::create_object / create_node / create_component), so a record
// removed by an edit can always be brought back by undo. Records a command
// creates come from the same document.
//
// A command keeps the document that was current when it was made and always
// acts on that document, whichever tab is current when it is undone or redone.
// No command merges with another.
#include "model/document.h"
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QUndoCommand>
#include <QVector>

struct myComponent;
struct myDocument;
struct myObject;
struct node_data;

// The values of the object-properties dialog that change_obj_prop swaps with
// the object's own.
struct object_properties {
    double pen_width = 0;
    bool fill = false;
    QString text;
    signed char text_height = 0;
    bool bold = false;
    bool italic = false;
    char text_position = 0;
    int number = 0;
    unsigned char shape = 0;
    int width = 0;
    int height = 0;
    int drill = 0;
    unsigned char layer = 0;
    unsigned char layer_to = 0;
    bool text_mirror = false;

    // The object's present values (what a dialog starts from).
    static object_properties of(const myObject &o);
};

// The values of the component-properties dialog.
struct component_properties {
    myComponent *component = nullptr;   // the component being edited
    QString alias;
    QString ident;
    QString value;
    bool pin_number_visible = true;
    bool pin_name_visible = true;
    QString ungated_pins;
    QString devices;
    QString footprint_link;

    static component_properties of(myComponent *c);
};

// The values of the page dialog: page size and the four title-block texts.
struct page_properties {
    int page_width = 0;
    int page_height = 0;
    QString organization;
    QString title;
    QString document_number;
    QString revision;

    static page_properties of(const myDocument &d);
};

// The internal clipboard is globals().clipboard (model/globals.h).

// Shared steps of the commands, usable by the edit operations as well.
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
}

// ---------------------------------------------------------------- additions

class add_object : public QUndoCommand {
public:
    // doc: the document it acts on; nullptr: the current one.
    explicit add_object(myObject *object, myDocument *doc = nullptr);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
};

class add_node : public QUndoCommand {
public:
    explicit add_node(node_data *node, myDocument *doc = nullptr);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    node_data *node_;
};

class add_component : public QUndoCommand {
public:
    explicit add_component(myComponent *component, myDocument *doc = nullptr);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myComponent *comp_;
};

// Brings the first component of a loaded footprint document onto the current
// board as the footprint of a schematic component. The footprint's records
// are copied into the board's own records, so the scratch document may be
// emptied or destroyed afterwards; it is emptied by the constructor.
class add_footprint : public QUndoCommand {
public:
    add_footprint(myComponent *schematic_component, myDocument *scratch);
    void undo() override;
    void redo() override;
    // The footprint placed on the board (nullptr when the scratch document
    // held no component).
    myComponent *footprint() const { return comp_; }
private:
    myDocument *doc_;
    myComponent *comp_ = nullptr;
    QList<node_data *> nodes_;
};

// ----------------------------------------------------------------- geometry

class move_obj : public QUndoCommand {
public:
    move_obj(int dx, int dy, myObject *object);
    void undo() override;
    void redo() override;
private:
    void apply(int dx, int dy);
    myDocument *doc_;
    int dx_, dy_;
    myObject *obj_;
};

class move_comp : public QUndoCommand {
public:
    move_comp(int dx, int dy, myComponent *component);
    void undo() override;
    void redo() override;
private:
    void apply(int dx, int dy);
    myDocument *doc_;
    int dx_, dy_;
    myComponent *comp_;
};

class connection_move_node : public QUndoCommand {
public:
    connection_move_node(int dx, int dy, node_data *node);
    void undo() override;
    void redo() override;
private:
    void apply(int dx, int dy);
    myDocument *doc_;
    int dx_, dy_;
    node_data *node_;
};

class pol_move_node : public QUndoCommand {
public:
    pol_move_node(int dx, int dy, myObject *polygon, int index);
    void undo() override;
    void redo() override;
private:
    void apply(int dx, int dy);
    myDocument *doc_;
    int dx_, dy_;
    myObject *obj_;
    int index_;
};

class pol_insert_node : public QUndoCommand {
public:
    pol_insert_node(myObject *polygon, int index, int x, int y);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
    int index_;
    QPoint point_;
};

class pol_del_node : public QUndoCommand {
public:
    pol_del_node(myObject *polygon, int index);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
    int index_;
    QPoint saved_;
};

class rotate_obj : public QUndoCommand {
public:
    rotate_obj(int cx, int cy, myObject *object, bool clockwise);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    int cx_, cy_;
    myObject *obj_;
    bool clockwise_;
};

class rotate_comp : public QUndoCommand {
public:
    rotate_comp(int cx, int cy, myComponent *component, bool clockwise);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    int cx_, cy_;
    myComponent *comp_;
    bool clockwise_;
};

class rotate_node : public QUndoCommand {
public:
    rotate_node(int cx, int cy, node_data *node, bool clockwise);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    int cx_, cy_;
    node_data *node_;
    bool clockwise_;
};

class mirror_obj : public QUndoCommand {
public:
    mirror_obj(int cx, int cy, myObject *object, bool horizontal);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    int cx_, cy_;
    myObject *obj_;
    bool horizontal_;
};

class mirror_comp : public QUndoCommand {
public:
    mirror_comp(int cx, int cy, myComponent *component, bool horizontal);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    int cx_, cy_;
    myComponent *comp_;
    bool horizontal_;
};

class mirror_node : public QUndoCommand {
public:
    mirror_node(int cx, int cy, node_data *node, bool horizontal);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    int cx_, cy_;
    node_data *node_;
    bool horizontal_;
};

class change_footprint_side : public QUndoCommand {
public:
    explicit change_footprint_side(myComponent *component);
    void undo() override;
    void redo() override;
private:
    // Turns the footprint over; back: undo, which puts its objects back
    // where they stood in the scene.
    void turn(bool back);
    myDocument *doc_;
    myComponent *comp_;
    QVector<object_list::place> places_;
};

// ----------------------------------------------------------- property swaps

class change_obj_prop : public QUndoCommand {
public:
    change_obj_prop(myObject *object, const object_properties &values);
    void undo() override;
    void redo() override;
private:
    void swap(bool back);
    myDocument *doc_;
    myObject *obj_;
    object_properties values_;
    QVector<object_list::place> place_;
};

class change_wire_width : public QUndoCommand {
public:
    change_wire_width(myObject *object, double width, myDocument *doc = nullptr);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    myObject *obj_;
    double width_;
};

class change_pad_net_id : public QUndoCommand {
public:
    change_pad_net_id(int net, node_data *node);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    int net_;
    node_data *node_;
};

class change_component_ident_and_value : public QUndoCommand {
public:
    change_component_ident_and_value(myComponent *component, const QString &ident, const QString &value);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    myComponent *comp_;
    QString ident_;
    QString value_;
};

// Text "Change Component Properties".
class change_component_prop : public QUndoCommand {
public:
    explicit change_component_prop(const component_properties &values);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    component_properties values_;
};

// Text "Change Page and Labelling Properties".
class change_page_and_labelling : public QUndoCommand {
public:
    explicit change_page_and_labelling(const page_properties &values);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    page_properties values_;
};

class select_obj : public QUndoCommand {
public:
    explicit select_obj(myObject *object);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
};

// ---------------------------------------------------------------- deletions

// Deletes what is selected in the document (nullptr: the current one) when
// it is made.
class delete_selection : public QUndoCommand {
public:
    explicit delete_selection(myDocument *doc = nullptr);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    QList<myObject *> objects_;
    QList<myComponent *> components_;
    QList<node_data *> nodes_;
    // Where redo took things from, so that undo puts them back there.
    QList<myObject *> taken_;
    QVector<object_list::place> taken_places_;
    QVector<int> component_places_;
    QList<node_data *> dropped_;
    QVector<int> dropped_places_;
};

// Deletes the marked wires of the current document (a board's rip-up).
class delete_clean_up : public QUndoCommand {
public:
    delete_clean_up();
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    QList<myObject *> wires_;
    QVector<object_list::place> wire_places_;
    QList<node_data *> dropped_;
    QVector<int> dropped_places_;
};

// Undoing it empties the internal clipboard while the clipboard still holds
// what was put there when the command was made (a later Copy or Cut
// survives); redo does nothing.
class clipboard_clear : public QUndoCommand {
public:
    clipboard_clear();
    void undo() override;
    void redo() override;
private:
    unsigned long long serial_;
};

// ----------------------------------------------------------------- topology

class disconnect_pin : public QUndoCommand {
public:
    explicit disconnect_pin(myObject *pin);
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
    explicit split_node(node_data *node);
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
    join_node(node_data *a, node_data *b);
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
    connection_insert_node(myObject *wire, node_data *node);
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
