/*
 * Carries out the editor's undoable changes, each as a command whose redo and undo switch the
 * document between two states. Commands hold plain pointers to objects, nodes and components and
 * move them in and out of the document's lists, so these records must outlive the command. Where
 * no document is passed in, the one current at construction is used from then on. Places noted
 * when something leaves a list fit only the list as redo left it, so commands must be undone in
 * the reverse order of their redo. Property commands swap stored and live values, which lets one
 * routine serve both directions.
 */
#include "edit/undo_commands.h"
#include "edit/tool_window.h"
#include "edit/my_graphics_view.h"
#include "model/component.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "rules/update_netlist.h"
#include "model/globals.h"
#include "model/list_places.h"
#include "model/object.h"
#include "model/settings.h"
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <climits>
#include <utility>

namespace {

myDocument *current_doc()
{
    return globals().current_document;
}

QPoint rotated(const QPoint &p, int cx, int cy, bool clockwise)
{
    int x = p.x(), y = p.y();
    turn_point(x, y, cx, cy, clockwise);
    return QPoint(x, y);
}

QPoint mirrored(const QPoint &p, int cx, int cy, bool horizontal)
{
    int x = p.x(), y = p.y();
    mirror_point(x, y, cx, cy, horizontal);
    return QPoint(x, y);
}

// These kinds sit on node1 and count as the node's owner, whereas wires are its connections.
// Relinking depends on this test, so a kind missing here would leave its node looking free and
// open to removal.
bool is_owner_kind(int k)
{
    return k == OBJ_PIN || k == OBJ_PAD || k == OBJ_VIA || k == OBJ_PORT || k == OBJ_POWER;
}

// Accepts null because callers pass a node's owner, which may be absent.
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

// A layer as seen from the other side of the board.
unsigned char other_side(unsigned char layer)
{
    return static_cast<unsigned char>(opposite_layer(layer));
}

void forget_wire_under_cursor(myDocument *doc)
{
    current_tool_window().forget_targets(doc);
}

// Removes a single entry, unlike removeAll. A wire that loops on a node can be listed there twice,
// and the second entry has to survive for its own turn.
void remove_one(QList<myObject *> &list, myObject *o)
{
    const int i = list.lastIndexOf(o);
    if (i >= 0)
        list.removeAt(i);
}

// Takes the last entry of x out of the list (what was appended last is
// found at once).
template <class T>
void remove_last(QList<T *> &list, T *x)
{
    const int i = list.lastIndexOf(x);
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
        // Objects of a component get the flag only, since they are selected through their
        // component. The set also grows with each append, so an object given twice is still listed
        // once.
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
    // When the objects all belong to components the selection list holds none of them and stays as
    // it is.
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
    // Looks at the links as they stand, so the nodes must have been relinked after the scene
    // changed. dropped and places run in parallel and are handed back together to put_back_items
    // on undo.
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
        // Old links are wiped and rebuilt from the scene alone, so an object outside the scene
        // vanishes from the node. Callers therefore take objects out, or put them back, before
        // they relink.
        n->owner = nullptr;
        n->connections.clear();
        wanted.insert(n);
    }
    for (myObject *o : doc->scene) {
        if (o->kind == OBJ_WIRE) {
            if (o->node1 && wanted.contains(o->node1))
                o->node1->connections.append(o);
            // The test against node1 keeps a wire with both ends on one node from being listed
            // twice.
            if (o->node2 && o->node2 != o->node1 && wanted.contains(o->node2))
                o->node2->connections.append(o);
        } else if (is_owner_kind(o->kind) && o->node1 && wanted.contains(o->node1)) {
            o->node1->owner = o;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Value records

object_properties object_properties::of(const myObject &o)
{
    // The fields copied here are the ones change_obj_prop::swap exchanges. A new property has to
    // be added in both places, or the swap would write a default value into the object.
    object_properties p;
    p.pen_width = o.pen_width;
    p.fill = o.fill;
    p.text = o.text;
    p.text_height = o.text_height;
    p.bold = o.bold;
    p.italic = o.italic;
    p.text_position = o.text_position;
    p.number = o.number;
    p.shape = o.shape;
    p.width = o.width;
    p.height = o.height;
    p.drill = o.drill;
    p.layer = o.layer;
    p.layer_to = o.layer_to;
    p.text_mirror = o.text_mirror;
    return p;
}

component_properties component_properties::of(myComponent *c)
{
    component_properties p;
    p.component = c;
    // A record without a component is allowed: change_component_prop then does nothing in either
    // direction.
    if (!c)
        return p;
    p.alias = c->alias;
    p.ident = c->ident;
    p.value = c->value;
    p.pin_number_visible = c->pin_number_visible;
    p.pin_name_visible = c->pin_name_visible;
    p.ungated_pins = c->ungated_pins;
    p.devices = c->devices;
    p.footprint_link = c->footprint_link;
    return p;
}

page_properties page_properties::of(const myDocument &d)
{
    page_properties p;
    p.page_width = d.page_width;
    p.page_height = d.page_height;
    // The order of this array ties each text to its index in labelling, and
    // change_page_and_labelling uses the same order. A missing label leaves its text at the
    // default.
    QString *texts[4] = {&p.organization, &p.title, &p.document_number, &p.revision};
    for (int i = 0; i < 4; ++i)
        if (d.labelling[i])
            *texts[i] = d.labelling[i]->text;
    return p;
}

// ---------------------------------------------------------------------------
// Shared steps

namespace undo_steps {

// Each call walks the whole scene, so calling it node by node is costly for a large set.
void relink_node(myDocument *doc, node_data *n)
{
    if (doc && n)
        relink_nodes(doc, {n});
}

// Adds links without clearing old ones: a wire already listed is not listed again, while a pin,
// pad, via, port or power replaces the node's previous owner.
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

// Only marks things as out of date; nothing is computed here, so raising the flags several times
// within one operation costs next to nothing.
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
    // Walks a copy, because set_selected may take the component out of the very list being walked.
    const QList<myComponent *> comps = doc->selected_components;
    for (myComponent *c : comps)
        c->set_selected(false, doc);
    doc->selected_components.clear();
    doc->selected_nodes.clear();
    doc->selection_changed = true;
}

} // namespace undo_steps

using undo_steps::raise_usual_flags;

// ---------------------------------------------------------------------------
// Additions

add_object::add_object(myObject *object, myDocument *doc) : doc_(doc ? doc : current_doc()), obj_(object) {}

void add_object::redo()
{
    // A wire is linked to its end nodes here, and the contains test leaves a link made earlier as
    // it is. undo takes the same links away.
    if (obj_->kind == OBJ_WIRE) {
        for (node_data *n : {obj_->node1, obj_->node2})
            if (n && !n->connections.contains(obj_))
                n->connections.append(obj_);
    }
    // An object coming into the drawing is in no selection list (undo took
    // it out): selecting it appends it without a search, so a paste of a
    // whole board does not grow with the square of its size.
    if (!obj_->selected) {
        // An object that arrives with its flag already set is not appended, so flag and list must
        // agree beforehand. undo clears both through deselect, which makes the next redo append it
        // again.
        obj_->selected = true;
        if (!obj_->component)
            doc_->selection.append(obj_);
    }
    refresh(doc_, obj_);
    doc_->scene.add(obj_);
    raise_usual_flags(doc_);
}

void add_object::undo()
{
    if (obj_->kind == OBJ_WIRE) {
        if (obj_->node1)
            obj_->node1->connections.removeAll(obj_);
        if (obj_->node2)
            obj_->node2->connections.removeAll(obj_);
    }
    // An object out of the drawing is out of the selection as well.
    deselect(doc_, obj_);
    doc_->scene.remove(obj_);
    raise_usual_flags(doc_);
}

add_node::add_node(node_data *node, myDocument *doc) : doc_(doc ? doc : current_doc()), node_(node) {}

// The node also joins the selected nodes, so later steps on the selection take it along. Its owner
// and connections are not touched in either direction.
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

add_component::add_component(myComponent *component, myDocument *doc)
    : doc_(doc ? doc : current_doc()), comp_(component)
{
}

// Brings in the component and its objects but leaves the nodes list alone, so nodes of its pins or
// pads that are new to the document have to be added separately.
void add_component::redo()
{
    doc_->components.append(comp_);
    for (myObject *o : comp_->objects)
        doc_->scene.add(o);
    raise_usual_flags(doc_);
}

void add_component::undo()
{
    remove_last(doc_->components, comp_);
    for (myObject *o : comp_->objects)
        doc_->scene.remove(o);
    // Without this the selected components would still point at a component that is no longer in
    // the document.
    comp_->set_selected(false, doc_);
    raise_usual_flags(doc_);
}

add_footprint::add_footprint(myComponent *schematic_component, myDocument *scratch) : doc_(current_doc())
{
    // The board gets its own copies of the footprint's records, so that the
    // scratch document can be reused or dropped.
    if (scratch && doc_)
        comp_ = copy_footprint(*doc_, *scratch, schematic_component, nodes_);
}

void add_footprint::redo()
{
    if (!comp_)
        return;
    doc_->components.append(comp_);
    for (myObject *o : comp_->objects)
        doc_->scene.add(o);
    // Unlike add_component this also brings in the nodes, since the copied footprint comes with
    // its own. undo takes exactly these out again.
    doc_->nodes.append(nodes_);
}

void add_footprint::undo()
{
    if (!comp_)
        return;
    doc_->components.removeAll(comp_);
    comp_->set_selected(false, doc_);
    for (myObject *o : comp_->objects)
        doc_->scene.remove(o);
    for (node_data *n : nodes_)
        doc_->nodes.removeAll(n);
}

// ---------------------------------------------------------------------------
// Geometry

move_obj::move_obj(int dx, int dy, myObject *object) : doc_(current_doc()), dx_(dx), dy_(dy), obj_(object) {}

void move_obj::apply(int dx, int dy)
{
    obj_->translate(dx, dy);
    select(doc_, obj_);
    refresh(doc_, obj_);
    // Moving one object of a component puts the component on the selected list, but only its own
    // flag is set directly, so its other objects are not flagged along with it.
    if (myComponent *c = obj_->component) {
        if (!doc_->selected_components.contains(c)) {
            c->selected = true;
            doc_->selected_components.append(c);
        }
        // Comes after the object's refresh, so that the component's bounds take in the object at
        // its new place.
        c->refresh_bounds();
    }
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void move_obj::redo() { apply(dx_, dy_); }
// undo runs the same routine with the offset negated, so the object ends up selected after undo as
// well.
void move_obj::undo() { apply(-dx_, -dy_); }

move_comp::move_comp(int dx, int dy, myComponent *component)
    : doc_(current_doc()), dx_(dx), dy_(dy), comp_(component)
{
}

void move_comp::apply(int dx, int dy)
{
    comp_->translate(dx, dy);
    // The objects are flagged and refreshed first and the component's bounds follow, since they
    // have to cover the objects at their new places.
    for (myObject *o : comp_->objects) {
        o->selected = true;
        refresh(doc_, o);
    }
    comp_->set_selected(true, doc_);
    comp_->refresh_bounds();
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void move_comp::redo() { apply(dx_, dy_); }
void move_comp::undo() { apply(-dx_, -dy_); }

connection_move_node::connection_move_node(int dx, int dy, node_data *node)
    : doc_(current_doc()), dx_(dx), dy_(dy), node_(node)
{
}

void connection_move_node::apply(int dx, int dy)
{
    // The sum is formed in 64 bits, so it cannot overflow before clamp_int narrows it to the
    // stored type.
    node_->x = clamp_int(qint64(node_->x) + dx);
    node_->y = clamp_int(qint64(node_->y) + dy);
    // The owner and the wires are placed by this node, so their derived geometry is renewed once
    // the node has its new position.
    refresh(doc_, node_->owner);
    for (myObject *w : node_->connections)
        refresh(doc_, w);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void connection_move_node::redo() { apply(dx_, dy_); }
void connection_move_node::undo() { apply(-dx_, -dy_); }

pol_move_node::pol_move_node(int dx, int dy, myObject *polygon, int index)
    : doc_(current_doc()), dx_(dx), dy_(dy), obj_(polygon), index_(index)
{
}

void pol_move_node::apply(int dx, int dy)
{
    // An index outside the points moves nothing, and the step then only refreshes the object. The
    // selection is not touched by this command.
    if (index_ >= 0 && index_ < obj_->points.size()) {
        QPoint &p = obj_->points[index_];
        p = QPoint(clamp_int(qint64(p.x()) + dx), clamp_int(qint64(p.y()) + dy));
    }
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}

void pol_move_node::redo() { apply(dx_, dy_); }
void pol_move_node::undo() { apply(-dx_, -dy_); }

pol_insert_node::pol_insert_node(myObject *polygon, int index, int x, int y)
    : doc_(current_doc()), obj_(polygon), index_(index), point_(x, y)
{
}

void pol_insert_node::redo()
{
    // An index past the end appends; undo takes out what redo put in.
    index_ = qBound(0, index_, obj_->points.size());
    // The bounded index is kept in the command: with 4 points an index of 9 becomes 4, the new
    // point goes in last, and undo removes number 4 again.
    obj_->points.insert(index_, point_);
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}

void pol_insert_node::undo()
{
    if (index_ < obj_->points.size())
        obj_->points.remove(index_);
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}

pol_del_node::pol_del_node(myObject *polygon, int index) : doc_(current_doc()), obj_(polygon), index_(index)
{
    // The point is saved at construction and not in redo, so the polygon's points must not change
    // between creating the command and running it.
    if (index_ >= 0 && index_ < obj_->points.size())
        saved_ = obj_->points.at(index_);
    else
        index_ = -1;   // nothing to delete: both steps only refresh
}

void pol_del_node::redo()
{
    if (index_ >= 0 && index_ < obj_->points.size())
        obj_->points.remove(index_);
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}

void pol_del_node::undo()
{
    // Puts the saved point back at its old index; qMin keeps the insertion within the list should
    // it have become shorter.
    if (index_ >= 0)
        obj_->points.insert(qMin(index_, obj_->points.size()), saved_);
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}

rotate_obj::rotate_obj(int cx, int cy, myObject *object, bool clockwise)
    : doc_(current_doc()), cx_(cx), cy_(cy), obj_(object), clockwise_(clockwise)
{
}

void rotate_obj::redo()
{
    obj_->rotate(cx_, cy_, clockwise_, doc_->is_schematic);
    select(doc_, obj_);
    refresh(doc_, obj_);
    if (obj_->component)
        obj_->component->refresh_bounds();
    raise_usual_flags(doc_);
}

void rotate_obj::undo()
{
    // A turn the other way about the same centre undoes the first. The flag is flipped back
    // afterwards, so that a later redo turns in the original direction.
    clockwise_ = !clockwise_;
    redo();
    clockwise_ = !clockwise_;
}

rotate_comp::rotate_comp(int cx, int cy, myComponent *component, bool clockwise)
    : doc_(current_doc()), cx_(cx), cy_(cy), comp_(component), clockwise_(clockwise)
{
}

void rotate_comp::redo()
{
    // The anchor belongs to the component itself and is turned apart from the objects; left out,
    // it would drift away from them with each turn.
    comp_->anchor = rotated(comp_->anchor, cx_, cy_, clockwise_);
    for (myObject *o : comp_->objects) {
        o->rotate(cx_, cy_, clockwise_, doc_->is_schematic);
        o->selected = true;
        refresh(doc_, o);
    }
    comp_->set_selected(true, doc_);
    comp_->refresh_bounds();
    raise_usual_flags(doc_);
}

void rotate_comp::undo()
{
    clockwise_ = !clockwise_;
    redo();
    clockwise_ = !clockwise_;
}

rotate_node::rotate_node(int cx, int cy, node_data *node, bool clockwise)
    : doc_(current_doc()), cx_(cx), cy_(cy), node_(node), clockwise_(clockwise)
{
}

void rotate_node::redo()
{
    // Changes the node's coordinates in place. The wires and the owner are refreshed afterwards
    // because their geometry follows from the node.
    turn_point(node_->x, node_->y, cx_, cy_, clockwise_);
    for (myObject *w : node_->connections)
        refresh(doc_, w);
    refresh(doc_, node_->owner);
}

void rotate_node::undo()
{
    clockwise_ = !clockwise_;
    redo();
    clockwise_ = !clockwise_;
}

mirror_obj::mirror_obj(int cx, int cy, myObject *object, bool horizontal)
    : doc_(current_doc()), cx_(cx), cy_(cy), obj_(object), horizontal_(horizontal)
{
}

void mirror_obj::redo()
{
    obj_->mirror(cx_, cy_, horizontal_, doc_->is_schematic);
    select(doc_, obj_);
    refresh(doc_, obj_);
    if (obj_->component)
        obj_->component->refresh_bounds();
    raise_usual_flags(doc_);
}

// Mirroring twice about the same axis restores the start: 300 mirrored at 1000 gives 1700, and
// 1700 gives 300 again. So undo simply repeats redo.
void mirror_obj::undo() { redo(); }

mirror_comp::mirror_comp(int cx, int cy, myComponent *component, bool horizontal)
    : doc_(current_doc()), cx_(cx), cy_(cy), comp_(component), horizontal_(horizontal)
{
}

void mirror_comp::redo()
{
    // The anchor is mirrored with the objects, so it keeps its place relative to them and the same
    // step reverses both.
    comp_->anchor = mirrored(comp_->anchor, cx_, cy_, horizontal_);
    for (myObject *o : comp_->objects) {
        o->mirror(cx_, cy_, horizontal_, doc_->is_schematic);
        o->selected = true;
        refresh(doc_, o);
    }
    comp_->set_selected(true, doc_);
    comp_->refresh_bounds();
    raise_usual_flags(doc_);
}

void mirror_comp::undo() { redo(); }

mirror_node::mirror_node(int cx, int cy, node_data *node, bool horizontal)
    : doc_(current_doc()), cx_(cx), cy_(cy), node_(node), horizontal_(horizontal)
{
}

void mirror_node::redo()
{
    mirror_point(node_->x, node_->y, cx_, cy_, horizontal_);
    for (myObject *w : node_->connections)
        refresh(doc_, w);
    refresh(doc_, node_->owner);
}

void mirror_node::undo() { redo(); }

change_footprint_side::change_footprint_side(myComponent *component) : doc_(current_doc()), comp_(component) {}

void change_footprint_side::turn(bool back)
{
    // The footprint turns about its own anchor, which therefore stays put. Mirroring and changing
    // sides are each their own inverse, so the same code serves both directions and back matters
    // only for the places in the scene.
    const int ax = comp_->anchor.x(), ay = comp_->anchor.y();
    // Each node is turned over once, even when several objects of the
    // footprint share it.
    QList<node_data *> nodes;
    for (myObject *o : comp_->objects)
        for (node_data *n : {o->node1, o->node2})
            if (n && !nodes.contains(n))
                nodes.append(n);
    for (node_data *n : nodes)
        mirror_point(n->x, n->y, ax, ay, true);

    // The scene keeps objects by layer: they leave their places, and come
    // back to them on undo (a turn goes to the end of the new layers).
    const QVector<object_list::place> places = doc_->scene.take(comp_->objects);
    for (myObject *o : comp_->objects) {
        if (o->kind == OBJ_PAD || o->kind == OBJ_VIA) {
            // Through pads and vias stay on both sides.
            if (o->layer == o->layer_to) {
                // A pad or via on one layer moves to the opposite one, and layer_to follows so
                // that the two stay equal.
                o->layer = other_side(o->layer);
                o->layer_to = o->layer;
            }
        } else {
            o->layer = other_side(o->layer);
            o->layer_to = other_side(o->layer_to);
        }
        o->mirror(ax, ay, true, false);
        refresh(doc_, o);
    }
    if (back) {
        // The layers have been turned back by now, so the places noted by redo match them again.
        // The places taken a moment ago on this call are not needed.
        doc_->scene.put_back(comp_->objects, places_);
    } else {
        places_ = places;
        // A negative bucket means the object was not in the scene when taken, so it is not added
        // now either.
        for (int i = 0; i < comp_->objects.size(); ++i)
            if (places.at(i).bucket >= 0)
                doc_->scene.add(comp_->objects.at(i));
    }
    // Tracks still ending on the turned pads follow them.
    for (node_data *n : nodes)
        for (myObject *w : n->connections)
            if (w->component != comp_)
                refresh(doc_, w);
    // Last, since the bounds depend on every object having been mirrored and refreshed.
    comp_->refresh_bounds();
}

void change_footprint_side::redo() { turn(false); }
void change_footprint_side::undo() { turn(true); }

// ---------------------------------------------------------------------------
// Property swaps

change_obj_prop::change_obj_prop(myObject *object, const object_properties &values)
    : doc_(current_doc()), obj_(object), values_(values)
{
}

void change_obj_prop::swap(bool back)
{
    // The scene lists objects by layer: a new layer takes a place at the end
    // of it, and undo gives the old place back.
    const bool moves = obj_->layer != values_.layer;
    QVector<object_list::place> taken;
    // Has to happen before the swaps, while the object still carries the layer it is listed under.
    if (moves)
        taken = doc_->scene.take({obj_});
    std::swap(obj_->pen_width, values_.pen_width);
    std::swap(obj_->fill, values_.fill);
    std::swap(obj_->text, values_.text);
    std::swap(obj_->text_height, values_.text_height);
    std::swap(obj_->bold, values_.bold);
    std::swap(obj_->italic, values_.italic);
    std::swap(obj_->text_position, values_.text_position);
    std::swap(obj_->number, values_.number);
    std::swap(obj_->shape, values_.shape);
    std::swap(obj_->width, values_.width);
    std::swap(obj_->height, values_.height);
    std::swap(obj_->drill, values_.drill);
    std::swap(obj_->layer, values_.layer);
    std::swap(obj_->layer_to, values_.layer_to);
    std::swap(obj_->text_mirror, values_.text_mirror);
    if (moves) {
        if (back) {
            doc_->scene.put_back({obj_}, place_);
        } else {
            // The place is noted on redo only. On undo the object returns to this earlier place,
            // and the one it held at the end of the new layer is forgotten.
            place_ = taken;
            if (taken.value(0).bucket >= 0)
                doc_->scene.add(obj_);
        }
    }
    // Both directions leave the object selected, so after undo the restored values belong to the
    // current selection.
    select(doc_, obj_);
    refresh(doc_, obj_);
    if (obj_->component)
        obj_->component->refresh_bounds();
    raise_usual_flags(doc_);
}

void change_obj_prop::redo() { swap(false); }
void change_obj_prop::undo() { swap(true); }

change_wire_width::change_wire_width(myObject *object, double width, myDocument *doc)
    : doc_(doc ? doc : current_doc()), obj_(object), width_(width)
{
}

void change_wire_width::swap()
{
    // After the swap the command holds the width the wire had before: a wire of 1000 given 2000
    // leaves 1000 stored, ready for the next step.
    std::swap(obj_->pen_width, width_);
    select(doc_, obj_);
    refresh(doc_, obj_);
    raise_usual_flags(doc_);
}

void change_wire_width::redo() { swap(); }
void change_wire_width::undo() { swap(); }

change_pad_net_id::change_pad_net_id(int net, node_data *node) : doc_(current_doc()), net_(net), node_(node) {}

void change_pad_net_id::swap()
{
    // Only the net number on the node changes; no flag is raised and nothing is refreshed by this
    // step.
    std::swap(node_->net, net_);
}

void change_pad_net_id::redo() { swap(); }
void change_pad_net_id::undo() { swap(); }

change_component_ident_and_value::change_component_ident_and_value(myComponent *component, const QString &ident,
                                                                   const QString &value)
    : doc_(current_doc()), comp_(component), ident_(ident), value_(value)
{
}

void change_component_ident_and_value::swap()
{
    std::swap(comp_->ident, ident_);
    std::swap(comp_->value, value_);
    // Only the texts that show the ident or the value are refreshed; the rest of the component
    // does not depend on them.
    for (myObject *o : comp_->objects)
        if (o->kind == OBJ_IDENT || o->kind == OBJ_VALUE)
            refresh(doc_, o);
}

void change_component_ident_and_value::redo() { swap(); }
void change_component_ident_and_value::undo() { swap(); }

change_component_prop::change_component_prop(const component_properties &values)
    : doc_(current_doc()), values_(values)
{
    setText(QCoreApplication::translate("undo", "Change Component Properties"));
}

void change_component_prop::swap()
{
    myComponent *c = values_.component;
    if (!c)
        return;
    // Outside a project the ident is not swapped but rebuilt from the alias, so an alias U1 gives
    // U1***. That is why the alias is swapped first: on undo the ident then follows the restored
    // alias.
    const bool project = globals().open_file_type == FILE_PROJECT;
    std::swap(c->alias, values_.alias);
    std::swap(c->value, values_.value);
    if (project)
        std::swap(c->ident, values_.ident);
    else
        c->ident = c->alias + QStringLiteral("***");
    std::swap(c->pin_number_visible, values_.pin_number_visible);
    std::swap(c->pin_name_visible, values_.pin_name_visible);
    if (project) {
        for (myObject *o : c->objects)
            refresh(doc_, o);
    } else {
        // Outside a project every object of the scene is refreshed, not just those listed in the
        // component.
        for (myObject *o : doc_->scene)
            refresh(doc_, o);
    }
    std::swap(c->ungated_pins, values_.ungated_pins);
    std::swap(c->devices, values_.devices);
    std::swap(c->footprint_link, values_.footprint_link);
    // Runs after all the swaps, so it works from the values now in force, on undo as well as on
    // redo. Components with a single part skip it.
    if (c->part_count > 1 && globals().project)
        part_update_all(*globals().project, c);
    c->set_selected(true, doc_);
    c->refresh_bounds();
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void change_component_prop::redo() { swap(); }
void change_component_prop::undo() { swap(); }

change_page_and_labelling::change_page_and_labelling(const page_properties &values)
    : doc_(current_doc()), values_(values)
{
    setText(QCoreApplication::translate("undo", "Change Page and Labelling Properties"));
}

void change_page_and_labelling::swap()
{
    std::swap(doc_->page_width, values_.page_width);
    std::swap(doc_->page_height, values_.page_height);
    QString *texts[4] = {&values_.organization, &values_.title, &values_.document_number, &values_.revision};
    for (int i = 0; i < 4; ++i) {
        myObject *t = doc_->labelling[i];
        // Without a label object the text stays in the record unchanged, in both directions.
        if (!t)
            continue;
        std::swap(t->text, *texts[i]);
        refresh(doc_, t);
    }
}

void change_page_and_labelling::redo() { swap(); }
void change_page_and_labelling::undo() { swap(); }

select_obj::select_obj(myObject *object) : doc_(current_doc()), obj_(object) {}

// Both directions select the object, so it is selected after an undo too. The selected nodes are
// only marked stale here and not rebuilt.
void select_obj::redo()
{
    select(doc_, obj_);
    doc_->selected_nodes_stale = true;
}

void select_obj::undo() { redo(); }

// ---------------------------------------------------------------------------
// Deletions

delete_selection::delete_selection(myDocument *doc)
    : doc_(doc ? doc : current_doc()), objects_(doc_->selection), components_(doc_->selected_components),
      nodes_(doc_->selected_nodes)
{
}

void delete_selection::redo()
{
    // Lists the free objects first and then the objects of each component: 2 free ones and a
    // component of 10 make 12. undo needs the same order, since taken_places_ runs parallel to it.
    // The selection was copied at construction, so later changes to it do not alter what is
    // deleted.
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
        // Components selected since the command was made and not deleted here stay selected, in
        // their order.
        doc_->selected_components = still_selected;
        for (myComponent *c : components_) {
            for (myObject *o : c->objects)
                o->selected = false;
            c->selected = false;
        }
    }
    // The scene must be without the deleted objects by now, so that the nodes lose their links to
    // them. A node where an unselected wire still ends keeps that link and stays; one left with no
    // owner and no wire is dropped.
    relink_nodes(doc_, nodes_);
    drop_free_nodes(doc_, nodes_, dropped_, dropped_places_);
    raise_usual_flags(doc_);
}

// Everything goes back where it stood: the file written after an undo is
// the one written before the delete.
void delete_selection::undo()
{
    // Comes first because relink_nodes below finds owners and wires by walking the scene.
    doc_->scene.put_back(taken_, taken_places_);
    select_many(doc_, objects_);
    put_back_items(doc_->components, components_, component_places_);
    if (!components_.isEmpty()) {
        QSet<myComponent *> listed(doc_->selected_components.begin(), doc_->selected_components.end());
        for (myComponent *c : components_) {
            c->selected = true;
            for (myObject *o : c->objects)
                o->selected = true;
            if (!listed.contains(c)) {
                doc_->selected_components.append(c);
                listed.insert(c);
            }
        }
    }
    relink_nodes(doc_, nodes_);
    put_back_items(doc_->nodes, dropped_, dropped_places_);
    // Adds any node of the deleted selection that is still not listed, so no restored object ends
    // on a node outside the document.
    append_missing_nodes(doc_, nodes_);
    raise_usual_flags(doc_);
    // The selection is back but its node list was not restored with it, so it is marked for
    // rebuilding.
    doc_->selected_nodes_stale = true;
}

delete_clean_up::delete_clean_up() : doc_(current_doc())
{
    // The marked wires are collected once, here. Marks changed later have no effect on redo or
    // undo, so marking has to be finished before the command is made.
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
    for (myObject *w : wires_) {
        // Neighbouring wires share end nodes, so each node is gathered once: a chain of 3 wires
        // yields 4 nodes and not 6.
        for (node_data *n : {w->node1, w->node2})
            if (n && !seen.contains(n)) {
                seen.insert(n);
                ends.append(n);
            }
    }
    deselect_many(doc_, wires_);
    // Relinking has to come before the drop, as the nodes would otherwise still list the wires
    // just taken out and none would count as free.
    relink_nodes(doc_, ends);
    drop_free_nodes(doc_, ends, dropped_, dropped_places_);
    raise_usual_flags(doc_);
}

void delete_clean_up::undo()
{
    QList<node_data *> ends;
    QSet<node_data *> seen;
    // The wires return to the scene before relinking, which reads the scene to find what ends on
    // each node.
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

clipboard_clear::clipboard_clear() : serial_(globals().clipboard.serial) {}

// Does nothing on purpose: the command only acts when it is undone.
void clipboard_clear::redo() {}

void clipboard_clear::undo()
{
    clipboard_state &clip = globals().clipboard;
    // A clipboard that has got another serial since the command was made holds something else and
    // is left alone.
    if (clip.serial == serial_)
        clip.clear();
}

// ---------------------------------------------------------------------------
// Topology

disconnect_pin::disconnect_pin(myObject *pin)
    : doc_(current_doc()), pin_node_(pin->node1), new_node_(nullptr)
{
    // A pin without a node has nothing to separate; new_node_ stays null and both steps return at
    // once.
    if (!pin_node_)
        return;
    new_node_ = doc_->create_node(pin_node_->x, pin_node_->y);
    new_node_->connections = pin_node_->connections;
    // The wires keep their net until the nets are next computed: so does
    // the node they now end on.
    new_node_->net = pin_node_->net;
    // Both steps walk this copy, because redo empties the pin node's own list as it goes.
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
        // The pin keeps its old node, now without wires, while the wires end on the new node at
        // the same coordinates.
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
        // redo took out every recorded wire, so appending them in recorded order restores the list
        // as it was.
        pin_node_->connections.append(w);
    }
}

split_node::split_node(node_data *node) : doc_(current_doc()), node_(node)
{
    // The node is created once and stays with the command; redo puts it on the document's nodes
    // list and undo takes it off.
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
    // Noted at each redo, because nets may be computed anew while the node is split; undo then
    // restores the net from before the split.
    net_ = node_->net;
    for (myObject *w : wires_) {
        remove_one(node_->connections, w);
        new_node_->connections.append(w);
        if (w->node1 == node_)
            w->node1 = new_node_;
        if (w->node2 == node_)
            w->node2 = new_node_;
    }
    // Ownership is recorded on both sides, the node's owner and the owner's node1, so the two have
    // to change together.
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

join_node::join_node(node_data *a, node_data *b) : doc_(current_doc())
{
    // Node a is kept when it has an owner, otherwise b is kept. If neither has one, b therefore
    // stays and a goes.
    kept_ = a->owner ? a : b;
    removed_ = kept_ == a ? b : a;
    // A wire running straight between the two would shrink to a point, so it is taken out of the
    // drawing. If there are several, the last one found is taken and the others become loops on
    // the kept node.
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
    // redo can run again after an undo, so the records of the previous run must be emptied first.
    moved_.clear();
    moved_end_.clear();
    for (myObject *w : removed_->connections) {
        // A wire that already ends on the kept node (it becomes a loop) is
        // listed there once.
        const bool listed = kept_->connections.contains(w);
        if (!listed)
            kept_->connections.append(w);
        // Bit 1 says node1 was moved, bit 2 says node2, and bit 4 says the kept node listed the
        // wire already. A plain wire ending with node2 on the removed node gives 2; one that also
        // starts on the kept node gives 6.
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
    // The removed node keeps its own list of connections, so undo only has to give the wire ends
    // back and need not rebuild that list.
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
        // With bit 4 set the kept node listed the wire before the join, so its entry has to stay.
        if (!(end & 4))
            remove_one(kept_->connections, w);
        if (end & 1)
            w->node1 = removed_;
        if (end & 2)
            w->node2 = removed_;
        refresh(doc_, w);
    }
    if (between_) {
        // A negative bucket means no place in the scene was noted, and the wire is then added as a
        // new one would be.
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

connection_insert_node::connection_insert_node(myObject *wire, node_data *node)
    : doc_(current_doc()), wire_(wire), node_(node)
{
    // The two halves are made once, at construction, and reused by each redo. They are linked to
    // the inserted node here for good; redo and undo change only the links of the wire's outer
    // ends.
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
    // The halves keep the wire's direction: the first runs from its node1 to the new node, the
    // second from there to its node2.
    first_ = make(wire->node1, node);
    second_ = make(node, wire->node2);
    // A node of its own on the wire has the net the wire's ends agree on.
    if (!node->net && !node->owner && wire->node1 && wire->node2 && wire->node1->net == wire->node2->net)
        node->net = wire->node1->net;
}

void connection_insert_node::redo()
{
    // The halves enter the drawing unselected, even when the wire they replace was selected.
    for (myObject *w : {first_, second_}) {
        deselect(doc_, w);
        doc_->scene.add(w);
    }
    append_unless_listed(doc_->nodes, node_);
    wire_place_ = doc_->scene.take({wire_});
    deselect(doc_, wire_);
    // Each outer end exchanges the whole wire for the half that now reaches it, and an end without
    // a node is passed over.
    if (wire_->node1) {
        wire_->node1->connections.removeAll(wire_);
        wire_->node1->connections.append(first_);
    }
    if (wire_->node2) {
        wire_->node2->connections.removeAll(wire_);
        wire_->node2->connections.append(second_);
    }
    // The view may still hold the wire as its target under the cursor, and that wire has just left
    // the scene.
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
    // The halves leave both the scene and the selection, so neither list keeps a pointer to a wire
    // that is out of the drawing.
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
    // This time the target could be one of the halves or the inserted node, which are now gone
    // from the drawing.
    forget_wire_under_cursor(doc_);
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}
