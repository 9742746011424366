/*
 * Builds a component as new records of the current document and passes it on to be placed with the
 * mouse. Both sources, the library browser and a gate missing from the schematics, go through the
 * same copy step and then adjust ident, idstamp and gate. The result travels as a library_part,
 * whose component stays null when nothing was found. The last step copies that part into the
 * global floating set and sets the view's gate flags.
 */
#include "library/insert_component.h"
#include "edit/my_graphics_view.h"
#include "edit/clipboard.h"
#include "edit/mouse_tools.h"
#include "library/win_add_component.h"
#include "model/document.h"
#include "model/gates.h"
#include "model/globals.h"
#include <QHash>

namespace {

bool is_anchored(int kind)
{
    return kind == OBJ_PIN || kind == OBJ_PAD || kind == OBJ_VIA || kind == OBJ_PORT || kind == OBJ_POWER;
}

} // namespace

library_part copy_component(const myComponent &src, myDocument &doc)
{
    library_part part;
    myComponent *c = doc.create_component();
    c->ungated_pins = src.ungated_pins;
    c->alias = src.alias;
    c->ident = src.ident;
    c->value = src.value;
    c->footprint_link = src.footprint_link;
    c->pin_number_visible = src.pin_number_visible;
    c->pin_name_visible = src.pin_name_visible;
    c->idstamp = src.idstamp;
    c->anchor = src.anchor;
    c->part_count = src.part_count;
    c->part = src.part;
    QHash<const node_data *, node_data *> copies;
    for (const myObject *o : src.objects) {
        if (!o)
            continue;
        myObject *n = doc.create_object(o->kind);
        *n = *o;
        // The assignment above also brought the source's state and pointers, so these are reset
        // before the copy can refer to another document's nodes or component.
        n->selected = false;
        n->marked = false;
        n->component = nullptr;
        n->node2 = nullptr;
        n->node1 = nullptr;
        if (o->node1 && is_anchored(o->kind)) {
            // A source node seen for the first time yields a null entry, which is filled below.
            // Two pins sharing one node therefore share one copy, listed once in part.nodes, and
            // the later pin becomes its owner.
            node_data *&copy = copies[o->node1];
            if (!copy) {
                copy = doc.create_node(o->node1->x, o->node1->y);
                copy->net = o->node1->net;
                part.nodes.append(copy);
            }
            copy->owner = n;
            n->node1 = copy;
        }
        c->add_object(n);
    }
    part.component = c;
    return part;
}

library_part part_from_browser(win_add_component &browser, myDocument &doc, const myProject &project,
                               int &idstamp_counter)
{
    library_picture &pic = browser.chosen();
    if (!pic.ok())
        return library_part();
    library_part part = copy_component(*pic.component, doc);
    myComponent *c = part.component;
    if (browser.chosen_has_footprint()) {
        c->value = browser.chosen_value();
        c->footprint_link = browser.chosen_footprint_link();
    }
    // Drops the idstamp copied from the library; a one-gate part leaves this function with 0.
    c->idstamp = 0;
    if (c->part_count >= 2) {
        // No gate chosen yet: the advance gives gate A, a fresh ident and an
        // idstamp its gates share.
        c->part = 0;
        advance_gate(*c, doc, part.nodes, c->idstamp, idstamp_counter, &project);
    } else {
        c->ident = next_free_ident(c->alias, &project);
    }
    return part;
}

library_part part_from_available(const available_part &a, myDocument &doc, const myProject &project)
{
    const myComponent *found = nullptr;
    for (const project_entry &e : project.entries)
        if (e.doc && e.doc->is_schematic)
            for (const myComponent *c : e.doc->components)
                if (c->idstamp == a.idstamp)
                    found = c;
    if (!found)
        return library_part();
    library_part part = copy_component(*found, doc);
    part.from_schematics = true;
    part.component->part = a.part;
    // The copy has the pins of whichever gate was found. The part number must be set first, as no
    // other argument names the wanted gate.
    rebuild_gate_pins(*part.component, doc, part.nodes, false);
    return part;
}

bool hand_to_placing(myGraphicsView *view, const library_part &part)
{
    myDocument *doc = view ? view->document() : nullptr;
    myComponent *c = part.component;
    // An empty part from a failed lookup stops here, before the operation in progress is ended.
    if (!doc || !c)
        return false;
    app_state &g = globals();
    finish_operation(view);
    record_lists from;
    from.components.append(c);
    from.nodes = part.nodes;
    g.floating.clear();
    copy_records(from, g.floating, doc);
    if (!start_insert_placing(*view))
        return false;
    // Set once what was in progress has ended (ending clears them).
    view->gate_placement = c->part_count >= 2;
    // True only for a multi-gate part from the schematics; both flags are assigned on each
    // successful call, so none carries over from an earlier part.
    view->keep_idstamp = view->gate_placement && part.from_schematics;
    return true;
}
