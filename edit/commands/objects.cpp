#include "edit/commands/objects.h"
#include "edit/commands/steps.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"

using namespace undo_steps;

add_object::add_object(myDocument &doc, myObject *object) : doc_(&doc), obj_(object) {}

void add_object::redo()
{
    if (obj_->kind == OBJ_WIRE) {
        for (node_data *n : {obj_->node1, obj_->node2})
            if (n && !n->connections.contains(obj_))
                n->connections.append(obj_);
    }
    // An object coming into the drawing is in no selection list (undo took
    // it out): selecting it appends it without a search, so a paste of a
    // whole board does not grow with the square of its size.
    if (!obj_->selected) {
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

object_transform::object_transform(myDocument &doc, myObject *object, const transform_step &step)
    : doc_(&doc), obj_(object), step_(step)
{
}

void object_transform::apply(const transform_step &step)
{
    step.apply(*obj_, doc_->is_schematic);
    select(doc_, obj_);
    refresh(doc_, obj_);
    if (step.kind == transform_step::move) {
        if (myComponent *c = obj_->component) {
            if (!doc_->selected_components.contains(c)) {
                c->selected = true;
                doc_->selected_components.append(c);
            }
            c->refresh_bounds();
        }
        doc_->selection_changed = true;
        doc_->groundplanes_unfilled = true;
    } else {
        if (obj_->component)
            obj_->component->refresh_bounds();
        raise_usual_flags(doc_);
    }
}

void object_transform::redo() { apply(step_); }
void object_transform::undo() { apply(step_.inverse()); }

pol_move_node::pol_move_node(myDocument &doc, int dx, int dy, myObject *polygon, int index)
    : doc_(&doc), dx_(dx), dy_(dy), obj_(polygon), index_(index)
{
}

void pol_move_node::apply(int dx, int dy)
{
    if (index_ >= 0 && index_ < obj_->points.size()) {
        QPoint &p = obj_->points[index_];
        p = QPoint(clamp_int(qint64(p.x()) + dx), clamp_int(qint64(p.y()) + dy));
    }
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}

void pol_move_node::redo() { apply(dx_, dy_); }
void pol_move_node::undo() { apply(-dx_, -dy_); }

pol_insert_node::pol_insert_node(myDocument &doc, myObject *polygon, int index, int x, int y)
    : doc_(&doc), obj_(polygon), index_(index), point_(x, y)
{
}

void pol_insert_node::redo()
{
    // An index past the end appends; undo takes out what redo put in.
    index_ = qBound(0, index_, obj_->points.size());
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

pol_del_node::pol_del_node(myDocument &doc, myObject *polygon, int index) : doc_(&doc), obj_(polygon), index_(index)
{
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
    if (index_ >= 0)
        obj_->points.insert(qMin(index_, obj_->points.size()), saved_);
    refresh(doc_, obj_);
    doc_->groundplanes_unfilled = true;
}
