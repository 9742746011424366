#include "edit/commands/components.h"
#include "edit/commands/steps.h"
#include "model/component.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "model/object.h"
#include "model/settings.h"
#include "rules/update_netlist.h"

using namespace undo_steps;

namespace {

// A layer as seen from the other side of the board.
unsigned char other_side(unsigned char layer)
{
    return static_cast<unsigned char>(opposite_layer(layer));
}

} // namespace

add_component::add_component(myDocument &doc, myComponent *component)
    : doc_(&doc), comp_(component)
{
}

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
    comp_->set_selected(false, doc_);
    raise_usual_flags(doc_);
}

add_footprint::add_footprint(myDocument &board, myComponent *schematic_component, myDocument *scratch)
    : doc_(&board)
{
    // The board gets its own copies of the footprint's records, so that the
    // scratch document can be reused or dropped.
    if (scratch)
        comp_ = copy_footprint(*doc_, *scratch, schematic_component, nodes_);
}

void add_footprint::redo()
{
    if (!comp_)
        return;
    doc_->components.append(comp_);
    for (myObject *o : comp_->objects)
        doc_->scene.add(o);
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

component_transform::component_transform(myDocument &doc, myComponent *component, const transform_step &step)
    : doc_(&doc), comp_(component), step_(step)
{
}

void component_transform::apply(const transform_step &step)
{
    if (step.kind == transform_step::move) {
        comp_->translate(step.a, step.b);
        for (myObject *o : comp_->objects) {
            o->selected = true;
            refresh(doc_, o);
        }
    } else {
        comp_->anchor = step.applied(comp_->anchor);
        for (myObject *o : comp_->objects) {
            step.apply(*o, doc_->is_schematic);
            o->selected = true;
            refresh(doc_, o);
        }
    }
    comp_->set_selected(true, doc_);
    comp_->refresh_bounds();
    if (step.kind == transform_step::move) {
        doc_->selection_changed = true;
        doc_->groundplanes_unfilled = true;
    } else {
        raise_usual_flags(doc_);
    }
}

void component_transform::redo() { apply(step_); }
void component_transform::undo() { apply(step_.inverse()); }

change_footprint_side::change_footprint_side(myDocument &doc, myComponent *component) : doc_(&doc), comp_(component) {}

void change_footprint_side::turn(bool back)
{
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
        doc_->scene.put_back(comp_->objects, places_);
    } else {
        places_ = places;
        for (int i = 0; i < comp_->objects.size(); ++i)
            if (places.at(i).bucket >= 0)
                doc_->scene.add(comp_->objects.at(i));
    }
    // Tracks still ending on the turned pads follow them.
    for (node_data *n : nodes)
        for (myObject *w : n->connections)
            if (w->component != comp_)
                refresh(doc_, w);
    comp_->refresh_bounds();
}

void change_footprint_side::redo() { turn(false); }
void change_footprint_side::undo() { turn(true); }
