/*
 * Inserts texts, pins, pads, vias, ports and power symbols with a single press. The base press()
 * runs a fixed sequence: build() fills a local object with defaults, the dialog edits it, take()
 * copies back the fields the tool accepts, and push() puts the commands on the undo stack. The
 * point comes from the shared press position in globals().tools, and so does the node that
 * push_anchored may reuse. Until the dialog is accepted the object is only a local value, so a
 * cancelled dialog adds nothing to the document.
 */
#include "tools/insertion_tools.h"
#include "edit/anchor_node.h"
#include "edit/edit_steps.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "tools/drawing_defaults.h"
#include "edit/tool_window.h"
#include <QCoreApplication>
#include <QSet>
#include <QUndoStack>
#include <algorithm>
#include <optional>

namespace {

// The smallest positive number no object of the kinds given uses.
int free_number(const myDocument &doc, std::initializer_list<int> kinds)
{
    // Gaps are filled first: with 1, 2 and 4 in use the result is 3, and with no object of these
    // kinds it is 1. Numbers of other kinds do not count.
    QSet<int> used;
    for (const myObject *o : doc.scene)
        if (std::find(kinds.begin(), kinds.end(), o->kind) != kinds.end())
            used.insert(o->number);
    int n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

void take_text_fields(myObject &o, const object_properties &v)
{
    o.text = v.text;
    o.text_height = v.text_height;
    o.bold = v.bold;
    o.italic = v.italic;
}

} // namespace

void insertion_tool::press(const tool_event &)
{
    app_state &g = globals();
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    if (!doc)
        return;
    myObject o;
    if (!build(o, *doc))
        return;
    // The point is set after build() and before the dialog opens, so the dialog is given an object
    // that already has its place.
    o.x1 = g.tools.press.x();
    o.y1 = g.tools.press.y();
    const QString title = tool_action_text(code());
    const std::optional<object_properties> values = current_tool_window().edit_new_object(o, title);
    if (!values)
        return;
    myGraphicsView::updates_paused pause(&v);
    g.highlight_active = false;
    deselect_all(&v);
    take(o, *values);
    // The document's own record is created only now, after acceptance, and receives the whole
    // local object. The commands need this record, since they keep working with it after the local
    // one is gone.
    myObject *added = doc->create_object(o.kind);
    *added = o;
    QUndoStack *stack = v.undo_stack();
    stack->beginMacro(title);
    // QUndoStack runs each command as it is pushed, and the macro makes them one undo step however
    // many push() adds.
    push(added, *doc, *stack);
    stack->endMacro();
}

void insertion_tool::push(myObject *o, myDocument &doc, QUndoStack &stack) const
{
    stack.push(new add_object(doc, o));
}

// Gives o its node, either by taking over the one under the press or by creating one. It must run
// inside the caller's macro, because both ways push two commands that have to be undone together.
void insertion_tool::push_anchored(myObject *o, myDocument &doc, QUndoStack &stack)
{
    const tool_state &t = globals().tools;
    node_data *n = t.press_node;
    // A node is reused only if it has no owner and lies exactly on the press point. One that is
    // merely near would leave the object and its anchor at different places.
    if (n && !n->owner && n->x == t.press.x() && n->y == t.press.y()) {
        // Only a node whose layers meet the object's, as joining asks.
        int a1, a2, b1, b2;
        n->layer_range(a1, a2);
        // A temporary node owned by o yields the object's layer range through the same
        // layer_range() that the real node uses, so the two ranges are comparable. It never enters
        // the document.
        node_data probe;
        probe.owner = o;
        probe.layer_range(b1, b2);
        // The ends of a range may come in either order, as a pad or via can have its from layer
        // above its to layer: 5 and 2 are passed as 2 and 5.
        if (layer_ranges_overlap(std::min(a1, a2), std::max(a1, a2), std::min(b1, b2), std::max(b1, b2))) {
            stack.push(new anchor_node(n, o, &doc));
            stack.push(new add_object(doc, o));
            return;
        }
    }
    node_data *fresh = doc.create_node(t.press.x(), t.press.y());
    // Object and node must point at each other before the commands are pushed, as pushing already
    // executes them.
    fresh->owner = o;
    o->node1 = fresh;
    stack.push(new add_node(doc, fresh));
    stack.push(new add_object(doc, o));
}

// ---------------------------------------------------------------------------
// Text

int text_tool::code() const
{
    return myGraphicsView::tool_text;
}

bool text_tool::build(myObject &o, myDocument &doc)
{
    if (doc.is_schematic)
        doc.current_layer = LAYER_NORMAL;
    o.kind = OBJ_TEXT;
    o.layer = o.layer_to = doc.current_layer;
    o.text_position = 'R';
    apply_text_style(o, globals().settings.live, doc);
    // Bottom layers and Help read mirrored from the top.
    o.text_mirror = !doc.is_schematic && doc.current_layer > LAYER_COPPER_TOP;
    return true;
}

// The dialog's text_position is not taken over, unlike for pins and ports.
void text_tool::take(myObject &o, const object_properties &v) const
{
    take_text_fields(o, v);
    o.text_mirror = v.text_mirror;
}

// ---------------------------------------------------------------------------
// Pin

int pin_tool::code() const
{
    return myGraphicsView::tool_pin;
}

bool pin_tool::build(myObject &o, myDocument &doc)
{
    doc.current_layer = LAYER_NORMAL;
    o.kind = OBJ_PIN;
    o.layer = o.layer_to = LAYER_NORMAL;
    // Pins and partpins share one numbering, so a new pin does not repeat the number of a pin
    // belonging to another part of the same component.
    o.number = free_number(doc, {OBJ_PIN, OBJ_PARTPIN});
    o.text = QString::number(o.number);
    o.text_position = 'R';
    o.shape = PIN_LINE;
    return true;
}

void pin_tool::take(myObject &o, const object_properties &v) const
{
    take_text_fields(o, v);
    o.number = v.number;
    o.text_position = v.text_position;
    o.shape = v.shape;
}

void pin_tool::push(myObject *o, myDocument &doc, QUndoStack &stack) const
{
    const myComponent *c = doc.edited_component;
    if (c && c->part_count > 1) {
        // A gate's pin: it belongs to the part shown, and has no node.
        o->kind = OBJ_PARTPIN;
        // For a partpin the drill field holds the part number, not a hole size.
        o->drill = c->part;
        stack.push(new add_object(doc, o));
        return;
    }
    // A pin gets a node of its own even where a free one already lies, so push_anchored is not
    // used here.
    node_data *n = doc.create_node(o->x1, o->y1);
    n->owner = o;
    o->node1 = n;
    stack.push(new add_node(doc, n));
    stack.push(new add_object(doc, o));
}

// ---------------------------------------------------------------------------
// Pad / via

int padvia_tool::code() const
{
    return myGraphicsView::tool_padvia;
}

bool padvia_tool::build(myObject &o, myDocument &doc)
{
    const app_state &g = globals();
    const live_values &live = g.settings.live;
    // A project file means a via without asking, a footprint file asks, and any other type falls
    // through to a pad.
    bool via = g.open_file_type == FILE_PROJECT;
    if (g.open_file_type == FILE_FOOTPRINT) {
        const QString text = QCoreApplication::translate(
            "padvia_tool",
            "What do you want to add?\n - a Pad (associated with a schematic symbol Pin)\n - a Via (no association)");
        const QStringList buttons{QCoreApplication::translate("padvia_tool", "&Pad"),
                                  QCoreApplication::translate("padvia_tool", "&Via")};
        // Escape and closing the box mean a via.
        via = report_ask(text, buttons, 0, 1, QStringLiteral("Molvex"), report_kind::warning) == 1;
    }
    if (via) {
        o.kind = OBJ_VIA;
        o.width = live.PCB_via_width;
        o.height = live.PCB_via_width;
        o.drill = live.PCB_via_drill;
        o.layer = static_cast<unsigned char>(live.PCB_via_layer_from);
        o.layer_to = static_cast<unsigned char>(live.PCB_via_layer_to);
        return true;
    }
    o.kind = OBJ_PAD;
    o.number = free_number(doc, {OBJ_PAD});
    // The name is the number found here; the dialog's number does not change it.
    o.text = QString::number(o.number);
    o.shape = static_cast<unsigned char>(live.PCB_pad_shape);
    o.width = live.PCB_pad_width;
    o.height = live.PCB_pad_height;
    o.drill = live.PCB_pad_drill;
    o.layer = static_cast<unsigned char>(live.PCB_pad_layer_from);
    o.layer_to = static_cast<unsigned char>(live.PCB_pad_layer_to);
    return true;
}

void padvia_tool::take(myObject &o, const object_properties &v) const
{
    if (o.kind == OBJ_PAD) {
        o.number = v.number;
        o.shape = v.shape;
        o.width = v.width;
        o.height = v.height;
    } else {
        o.width = v.width;
        // A via has one diameter: height follows width here as it does in build(), whatever height
        // the dialog returns.
        o.height = v.width;
    }
    o.layer = v.layer;
    o.layer_to = v.layer_to;
    o.drill = v.drill;
}

void padvia_tool::push(myObject *o, myDocument &doc, QUndoStack &stack) const
{
    push_anchored(o, doc, stack);
}

// ---------------------------------------------------------------------------
// Port and power

int port_tool::code() const
{
    return myGraphicsView::tool_port;
}

bool port_tool::build(myObject &o, myDocument &doc)
{
    doc.current_layer = LAYER_NORMAL;
    o.kind = OBJ_PORT;
    o.layer = o.layer_to = LAYER_NORMAL;
    o.text_position = 'R';
    o.shape = 0;
    return true;
}

void port_tool::take(myObject &o, const object_properties &v) const
{
    take_text_fields(o, v);
    o.text_position = v.text_position;
    o.shape = v.shape;
}

void port_tool::push(myObject *o, myDocument &doc, QUndoStack &stack) const
{
    push_anchored(o, doc, stack);
}

int power_tool::code() const
{
    return myGraphicsView::tool_power;
}

bool power_tool::build(myObject &o, myDocument &doc)
{
    // The port's defaults come first, because port_tool::build sets the kind and text position
    // that are replaced below.
    port_tool::build(o, doc);
    o.kind = OBJ_POWER;
    o.text_position = 'L';
    return true;
}

// A power takes what a port takes and, in `fill`, whether its name shows.
// Grounds hang down from their wire ('L'); a supply (circle or bar) stands
// up from it ('R'), as a rail above the circuit it feeds.
void power_tool::take(myObject &o, const object_properties &v) const
{
    // Has to precede the shape test, which reads the shape taken here and overrides the text
    // position taken with it.
    port_tool::take(o, v);
    o.fill = v.fill;
    if (o.shape == POWER_CIRCLE || o.shape == POWER_BAR)
        o.text_position = 'R';
}
