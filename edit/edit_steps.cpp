// The shared steps of the gestures and edit commands: moving marks, the
// preparations that cut a selection loose, the automatic join of schematic
// nodes and the commit of a drag or move.
#include "edit/edit_steps.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "rules/update_netlist.h"
#include <QCoreApplication>
#include <QUndoStack>
#include <algorithm>

namespace {

QString text(const char *s)
{
    return QCoreApplication::translate("edit_steps", s);
}

// An empty list counts as all selected, while a null entry makes the answer false.
bool all_selected(const QList<myObject *> &wires)
{
    return std::all_of(wires.begin(), wires.end(), [](const myObject *w) { return w && w->selected; });
}

} // namespace

// The marks of all nodes are cleared first, so a node outside the selected-nodes list ends up
// unmarked in every mode.
void set_moving_marks(myDocument &doc, moving_marks mode)
{
    for (node_data *n : doc.nodes)
        n->moving_end = false;
    if (mode == moving_marks::reset) {
        globals().drag_offset = QPoint(0, 0);
        for (myObject *o : doc.scene)
            o->moving = false;
        return;
    }
    for (myObject *o : doc.scene)
        o->moving = o->selected;
    for (node_data *n : doc.selected_nodes) {
        if (mode == moving_marks::move) {
            n->moving_end = true;
            continue;
        }
        // For a drag, a node follows its owner, whose mark was set in the loop above; without an
        // owner it moves only if all its wires are selected. A selected pin with an unselected
        // wire thus moves its node, and the wire is marked below so that it follows at that end.
        n->moving_end = n->owner ? n->owner->moving : all_selected(n->connections);
        if (n->moving_end)
            for (myObject *w : n->connections)
                w->moving = true;
    }
}

bool layer_ranges_overlap(int a1, int a2, int b1, int b2)
{
    // Only the range that starts lower needs its upper end checked: [1, 3] and [3, 5] overlap
    // since 3 >= 3, while [1, 2] and [4, 6] do not since 2 < 4. Both ranges must be given lower
    // bound first.
    return a1 < b1 ? a2 >= b1 : b2 >= a1;
}

node_data *join_partner(const myDocument &doc, const node_data *n)
{
    if (!n)
        return nullptr;
    int a1 = 0, a2 = 0;
    n->layer_range(a1, a2);
    for (node_data *m : doc.nodes) {
        // A node has room for one owner only, so two owned nodes are not partners even at the same
        // position.
        if (m == n || m->x != n->x || m->y != n->y || (m->owner && n->owner))
            continue;
        int b1 = 0, b2 = 0;
        m->layer_range(b1, b2);
        if (layer_ranges_overlap(a1, a2, b1, b2))
            return m;
    }
    return nullptr;
}

void schematic_disconnection(myGraphicsView &view)
{
    myDocument *doc = view.document();
    QUndoStack *stack = view.undo_stack();
    // Works on a copy, because push runs each command at once and may change the document while
    // the loop is going.
    const QList<node_data *> nodes = doc->selected_nodes;
    for (node_data *n : nodes) {
        myObject *owner = n->owner;
        if (!owner)
            continue;
        const node_data *own = owner->node1 ? owner->node1 : n;
        // One wire that differs is enough: a selected pin with one selected and one unselected
        // wire is disconnected.
        const bool differs = std::any_of(own->connections.begin(), own->connections.end(),
                                         [owner](const myObject *w) { return w && w->selected != owner->selected; });
        if (differs)
            stack->push(new disconnect_pin(*doc, owner));
    }
    rebuild_selected_nodes(doc);
    globals().tools.gesture_prepared = true;
}

void board_rip_up(myGraphicsView &view)
{
    myDocument *doc = view.document();
    // The marks must be set before delete_clean_up is made, since its constructor collects the
    // marked wires. The push then deletes them at once, and the selected nodes are rebuilt from
    // what is left.
    mark_track_runs(*doc);
    globals().tools.gesture_prepared = true;
    view.undo_stack()->push(new delete_clean_up(*doc));
    rebuild_selected_nodes(doc);
}

void prepare_selection(myGraphicsView &view)
{
    if (view.document()->is_schematic)
        schematic_disconnection(view);
    else
        board_rip_up(view);
}

void automatic_join(myGraphicsView &view)
{
    myDocument *doc = view.document();
    if (!doc->is_schematic)
        return;
    bool joined = false;
    const QList<node_data *> nodes = doc->selected_nodes;
    for (node_data *n : nodes) {
        // A node an earlier join took away is not joined again.
        if (!doc->nodes.contains(n))
            continue;
        // The push joins the nodes at once, so the following passes look for partners among the
        // nodes that remain.
        if (node_data *m = join_partner(*doc, n)) {
            view.undo_stack()->push(new join_node(*doc, n, m));
            joined = true;
        }
    }
    // Selected wires may now end on the kept nodes.
    if (joined)
        rebuild_selected_nodes(doc);
}

void begin_move_gesture(myGraphicsView &view)
{
    // The macro opens before the preparation, so that cutting the selection loose and moving it
    // are undone as one step.
    view.undo_stack()->beginMacro(text("Move"));
    prepare_selection(view);
    // The preparation may have given the selection new nodes; they move too.
    set_moving_marks(*view.document(), moving_marks::move);
}

void close_move_gesture(myGraphicsView &view)
{
    view.undo_stack()->endMacro();
}

void commit_drag_or_move(myGraphicsView &view, int dx, int dy, bool drag, bool move_macro_open)
{
    // A drag opens its own macro even if move_macro_open is set; only a move continues an open
    // one.
    const bool continued = !drag && move_macro_open;
    if (dx == 0 && dy == 0) {
        if (continued)
            close_move_gesture(view);
        return;
    }
    myDocument *doc = view.document();
    QUndoStack *stack = view.undo_stack();
    if (!continued)
        stack->beginMacro(drag ? text("Drag") : text("Move"));

    const QList<myObject *> objects = doc->selection;
    for (myObject *o : objects) {
        // Wires and vias get no move_obj of their own: wires are selected here, a via has the
        // wires on its node selected, and the displacement is pushed for their nodes further down.
        // Other objects move only if set_moving_marks marked them.
        if (o->kind == OBJ_WIRE) {
            stack->push(new select_obj(*doc, o));
        } else if (o->kind == OBJ_VIA) {
            if (o->node1)
                for (myObject *w : o->node1->connections)
                    stack->push(new select_obj(*doc, w));
        } else if (o->moving) {
            stack->push(new move_obj(*doc, dx, dy, o));
        }
    }
    const QList<myComponent *> components = doc->selected_components;
    for (myComponent *c : components)
        stack->push(new move_comp(*doc, dx, dy, c));
    const QList<node_data *> nodes = doc->selected_nodes;
    for (node_data *n : nodes) {
        // The same test as the drag mode of set_moving_marks, so the marks must still be in place.
        // A node without an owner stays put if one of its three wires is unselected.
        const bool moves = n->owner ? n->owner->moving : all_selected(n->connections);
        if (moves)
            stack->push(new connection_move_node(*doc, dx, dy, n));
    }
    // Partners are found by exact position, so the join waits until everything has moved. It runs
    // before the macro closes, so one undo takes back both the move and the joins.
    automatic_join(view);
    stack->endMacro();
}
