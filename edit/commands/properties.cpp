/*
 * The commands here exchange the values they hold with those in the document, so one swap serves
 * both directions: after redo a command holds the old values, and after undo the new ones again.
 * This relies on redo and undo alternating, as QUndoStack runs them. The `of` functions fill a
 * record with the present values, so that a caller can alter some fields and hand the others back
 * as they were. Views and flags are brought up to date after the exchange, since they depend on
 * the new values.
 */
#include "edit/commands/properties.h"
#include "edit/commands/steps.h"
#include "model/component.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QCoreApplication>
#include <utility>

using namespace undo_steps;

// Reads the same fields that change_obj_prop::swap exchanges. A field added to one belongs in the
// other as well: if it were missing here, the swap would put the record's default into the object.
object_properties object_properties::of(const myObject &o)
{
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

// A null component gives a record with default values and a null component, which
// change_component_prop::swap takes as nothing to do.
component_properties component_properties::of(myComponent *c)
{
    component_properties p;
    p.component = c;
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
    // The order of these pointers ties each text to its slot in labelling: 0 organization, 1
    // title, 2 document number, 3 revision. change_page_and_labelling::swap uses the same order,
    // and the two must agree. An empty slot leaves its text empty.
    QString *texts[4] = {&p.organization, &p.title, &p.document_number, &p.revision};
    for (int i = 0; i < 4; ++i)
        if (d.labelling[i])
            *texts[i] = d.labelling[i]->text;
    return p;
}

change_obj_prop::change_obj_prop(myDocument &doc, myObject *object, const object_properties &values)
    : doc_(&doc), obj_(object), values_(values)
{
}

// back is true for undo. It matters only when the layer changes, because the values themselves are
// exchanged the same way in both directions.
void change_obj_prop::swap(bool back)
{
    // The scene lists objects by layer: a new layer takes a place at the end
    // of it, and undo gives the old place back.
    const bool moves = obj_->layer != values_.layer;
    // The object leaves the scene while it still has the layer it was listed under, before the
    // exchange below gives it the other one.
    QVector<object_list::place> taken;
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
            // The place is kept for undo. The object is listed again only when that place has a
            // bucket of 0 or more; value(0) yields a default place instead of failing when take
            // returned none.
            place_ = taken;
            if (taken.value(0).bucket >= 0)
                doc_->scene.add(obj_);
        }
    }
    select(doc_, obj_);
    refresh(doc_, obj_);
    // The object may have changed size or text, so the bounds of its component are refreshed after
    // the object itself.
    if (obj_->component)
        obj_->component->refresh_bounds();
    raise_usual_flags(doc_);
}

void change_obj_prop::redo() { swap(false); }
void change_obj_prop::undo() { swap(true); }

change_wire_width::change_wire_width(myDocument &doc, myObject *object, double width)
    : doc_(&doc), obj_(object), width_(width)
{
}

// With a wire of width 10 and a command made with 25, redo leaves 25 on the wire and 10 in width_;
// undo exchanges them again, so a later redo finds 25 ready.
void change_wire_width::swap()
{
    std::swap(obj_->pen_width, width_);
    select(doc_, obj_);
    refresh(doc_, obj_);
    raise_usual_flags(doc_);
}

void change_wire_width::redo() { swap(); }
void change_wire_width::undo() { swap(); }

change_component_ident_and_value::change_component_ident_and_value(myDocument &doc, myComponent *component,
                                                                   const QString &ident, const QString &value)
    : doc_(&doc), comp_(component), ident_(ident), value_(value)
{
}

void change_component_ident_and_value::swap()
{
    std::swap(comp_->ident, ident_);
    std::swap(comp_->value, value_);
    // Only the objects that show the ident or the value are refreshed. Unlike the other object
    // commands here, this one leaves the selection and the document's flags alone.
    for (myObject *o : comp_->objects)
        if (o->kind == OBJ_IDENT || o->kind == OBJ_VALUE)
            refresh(doc_, o);
}

void change_component_ident_and_value::redo() { swap(); }
void change_component_ident_and_value::undo() { swap(); }

change_component_prop::change_component_prop(myDocument &doc, const component_properties &values)
    : doc_(&doc), values_(values)
{
    setText(QCoreApplication::translate("undo", "Change Component Properties"));
}

// The file type is looked up on each run and decides both how the ident is handled and how much is
// refreshed.
void change_component_prop::swap()
{
    myComponent *c = values_.component;
    if (!c)
        return;
    const bool project = globals().open_file_type == FILE_PROJECT;
    std::swap(c->alias, values_.alias);
    std::swap(c->value, values_.value);
    // Outside a project the ident is not exchanged but built from the alias, so alias "R" gives
    // "R***". The alias must already have been swapped at this point, or the ident would follow
    // the old one.
    if (project)
        std::swap(c->ident, values_.ident);
    else
        c->ident = c->alias + QStringLiteral("***");
    std::swap(c->pin_number_visible, values_.pin_number_visible);
    std::swap(c->pin_name_visible, values_.pin_name_visible);
    // In a project the scene may hold other components, so only this one's objects are refreshed;
    // otherwise the whole scene is.
    if (project) {
        for (myObject *o : c->objects)
            refresh(doc_, o);
    } else {
        for (myObject *o : doc_->scene)
            refresh(doc_, o);
    }
    std::swap(c->ungated_pins, values_.ungated_pins);
    std::swap(c->devices, values_.devices);
    std::swap(c->footprint_link, values_.footprint_link);
    // Runs once all the fields have been exchanged, so that part_update_all works from a component
    // that is completely changed. A component with a single part skips it.
    if (c->part_count > 1 && globals().project)
        part_update_all(*globals().project, c);
    c->set_selected(true, doc_);
    c->refresh_bounds();
    // These are two of the three flags raise_usual_flags sets; ratsnest_stale keeps its value.
    doc_->selection_changed = true;
    doc_->groundplanes_unfilled = true;
}

void change_component_prop::redo() { swap(); }
void change_component_prop::undo() { swap(); }

change_page_and_labelling::change_page_and_labelling(myDocument &doc, const page_properties &values)
    : doc_(&doc), values_(values)
{
    setText(QCoreApplication::translate("undo", "Change Page and Labelling Properties"));
}

void change_page_and_labelling::swap()
{
    std::swap(doc_->page_width, values_.page_width);
    std::swap(doc_->page_height, values_.page_height);
    QString *texts[4] = {&values_.organization, &values_.title, &values_.document_number, &values_.revision};
    for (int i = 0; i < 4; ++i) {
        // An empty slot has no text to exchange. The text stays in the record, and undo skips the
        // slot in the same way.
        myObject *t = doc_->labelling[i];
        if (!t)
            continue;
        std::swap(t->text, *texts[i]);
        refresh(doc_, t);
    }
}

void change_page_and_labelling::redo() { swap(); }
void change_page_and_labelling::undo() { swap(); }
