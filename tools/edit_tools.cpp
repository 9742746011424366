/*
 * Drags things that already exist: a wire's node, a polygon's vertex, or a component's ident or
 * value. The view holds the targets, and the hover calls run only while no drag is under way. A
 * press marks the moving objects and sets operation_in_progress, and moves then change nothing but
 * the global drag_offset. The release turns that offset into one undo macro, clears the marks and
 * ends the operation. Coordinates therefore change only through undo commands, and finish() can
 * drop a drag just by resetting the marks.
 */
#include "tools/edit_tools.h"
#include "edit/edit_steps.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/tool_window.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QUndoStack>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("myGraphicsView", text);
}

// Draws o in colour c as the view's feedback.
void paint_in(QPainter &painter, const QTransform &m, const myGraphicsView &v, const myObject &o, const QColor &c)
{
    shared_pen.setColor(c);
    shared_brush.setColor(c);
    paint_object(o, painter, m, v.paint_options().tool);
}

// The centre is given in document coordinates and mapped through m here, then rounded to a whole
// device point.
void ring(QPainter &painter, const QTransform &m, int x, int y, const QColor &c)
{
    paint_ring(painter, m.map(QPointF(x, y)).toPoint(), c);
}

} // namespace

// ---------------------------------------------------------------------------
// Node edit

int node_edit_tool::code() const
{
    return myGraphicsView::tool_node_edit;
}

// A targeted wire turns the fine grid off; with a polygon or no target it stays on.
bool node_edit_tool::fine_grid() const
{
    return !view().edited_wire;
}

bool node_edit_tool::all_copper_layers() const
{
    return globals().tools.node_edit_all_layers;
}

void node_edit_tool::press(const tool_event &)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    g.highlight_active = false;
    deselect_all(&v);
    // Clears marks left from before, so it has to precede the marking below.
    set_moving_marks(&v, moving_marks::reset);
    // A wire node wins over a polygon vertex when both are targeted. With neither, no operation
    // starts, so later moves go on hovering and the release returns early.
    if (v.edited_wire && v.edited_node) {
        v.edited_wire->moving = true;
        v.edited_node->moving_end = true;
        // The drag is measured from the node itself and not from the pointer, so grabbing it
        // slightly off centre adds no error to the displacement.
        g.tools.press = QPoint(v.edited_node->x, v.edited_node->y);
        // A plain bend moves with both its wires.
        if (!v.edited_node->owner && v.edited_node->connections.size() == 2)
            for (myObject *w : v.edited_node->connections)
                w->moving = true;
        g.tools.operation_in_progress = true;
    } else if (v.edited_polygon && v.vertex_targeted && v.edited_vertex >= 0
               && v.edited_vertex < v.edited_polygon->points.size()) {
        v.edited_polygon->moving = true;
        g.tools.press = v.edited_polygon->points.at(v.edited_vertex);
        g.tools.operation_in_progress = true;
    }
}

void node_edit_tool::move(const tool_event &e)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    if (!g.tools.operation_in_progress) {
        node_edit_hover(&v, e.cursor);
        return;
    }
    myGraphicsView::updates_paused pause(&v);
    // An end dropped on a node lands exactly on it: the cursor of node edit
    // is not snapped, so the node is looked for here.
    node_data *target = e.cursor_node;
    QPoint at = e.cursor;
    if (!target) {
        const snap_result r = snap(&v, e.cursor.x(), e.cursor.y());
        // The dragged node is still at its old place in the document, so snapping can find it; it
        // must not become its own target.
        if (r.node && r.node != v.edited_node) {
            target = r.node;
            at = r.point;
        }
    }
    const QPoint d = at - e.press;
    // With a target the offset stays exact: from press (100,100) to a node at (150,103) it is
    // (50,3), even if that is off the grid. Without one it goes through snap_displacement.
    g.drag_offset = target ? d : snap_displacement(&v, d);
}

void node_edit_tool::release(const tool_event &)
{
    app_state &g = globals();
    if (!g.tools.operation_in_progress)
        return;
    myGraphicsView &v = view();
    QUndoStack *stack = v.undo_stack();
    {
        myGraphicsView::updates_paused pause(&v);
        const QPoint d = g.drag_offset;
        // A drag that ends with no displacement pushes nothing, so a mere click leaves no undo
        // step.
        if (!d.isNull()) {
            if (v.edited_wire && v.edited_node) {
                node_data *n = v.edited_node;
                stack->beginMacro(tr("Drag Node"));
                // Only the moving wire leaves a pad, pin or branch.
                if (n->owner || n->connections.size() > 2)
                    stack->push(new split_node(*v.document(), n));
                stack->push(new connection_move_node(*v.document(), d.x(), d.y(), n));
                // Looked up only now because the push above has already carried out the move, so n
                // is at its new position.
                node_data *partner = join_partner(*v.document(), n);
                if (partner)
                    stack->push(new join_node(*v.document(), n, partner));
                stack->endMacro();
                // The join may have taken the targeted node (or wire) away;
                // the next hover finds the targets again.
                if (partner)
                    v.clear_targets();
            } else if (v.edited_polygon && v.vertex_targeted) {
                stack->beginMacro(tr("Drag Node"));
                stack->push(new pol_move_node(*v.document(), d.x(), d.y(), v.edited_polygon, v.edited_vertex));
                stack->endMacro();
            }
        }
        set_moving_marks(&v, moving_marks::reset);
    }
    g.tools.operation_in_progress = false;
}

void node_edit_tool::right_press(const tool_event &)
{
    myGraphicsView &v = view();
    bool offer = v.edited_wire != nullptr;
    if (!offer && v.edited_polygon) {
        const int n = v.edited_polygon->points.size();
        // A wire or a polygon's side always gets the menu. A vertex gets it only if the polyline
        // has at least 3 points, or another kind at least 4: a triangle's corner offers none, its
        // sides do.
        offer = !v.vertex_targeted || (v.edited_polygon->kind == OBJ_POLYLINE ? n > 2 : n > 3);
    }
    if (!offer)
        return;
    v.node_menu_position = QCursor::pos();
    current_tool_window().popup_menu(QStringLiteral("node edit"), v.node_menu_position);
}

void node_edit_tool::finish()
{
    // Nothing stays displaced once the drag is given up.
    set_moving_marks(&view(), moving_marks::reset);
}

void node_edit_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const myGraphicsView &v = view();
    const myDocument *doc = v.document();
    if (!doc)
        return;
    const QColor s = selection_colour(*doc);
    const QColor s_inverse = selection_inverse(*doc);
    const bool under_way = globals().tools.operation_in_progress;
    const QPoint offset = globals().drag_offset;
    // The pen width that covers 20 device units at this scale: at m11 = 2 it is 10, so a wire 12
    // wide gets rings at its ends. A scale of zero or less gives 0, which avoids the division and
    // makes any positive width count as wide.
    const double wide = m.m11() > 0 ? 20.0 / m.m11() : 0;
    if (v.edited_wire) {
        const myObject &w = *v.edited_wire;
        if (under_way && v.edited_node) {
            ring(painter, m, v.edited_node->x + offset.x(), v.edited_node->y + offset.y(), s);
        } else {
            paint_in(painter, m, v, w, s);
            if (w.pen_width > wide) {
                ring(painter, m, w.x1 + offset.x(), w.y1 + offset.y(), s_inverse);
                ring(painter, m, w.x2 + offset.x(), w.y2 + offset.y(), s_inverse);
            }
        }
    } else if (v.edited_polygon) {
        const myObject &o = *v.edited_polygon;
        const int n = o.points.size();
        const int i = v.edited_vertex;
        // The stored index may be out of range, and points[i] is read below without another check.
        if (i < 0 || i >= n)
            return;
        if (under_way && v.vertex_targeted) {
            // Index i also names the side from point i-1 to point i. An open polyline has no side
            // ending at point 0, so nothing is drawn for it there.
            ring(painter, m, o.points[i].x() + offset.x(), o.points[i].y() + offset.y(), s);
        } else if (o.kind != OBJ_POLYLINE || i > 0) {
            // Works on a copy, so changing the kind for painting leaves the document's polygon as
            // it is.
            myObject segment = o;
            segment.kind = OBJ_SPECIAL;
            paint_in(painter, m, v, segment, s);
            if (o.pen_width > wide) {
                // Wraps round for closed shapes: with n = 4 and i = 0 this is point 3, the start
                // of the closing side.
                const QPoint a = o.points[(i + n - 1) % n];
                ring(painter, m, a.x(), a.y(), s_inverse);
                ring(painter, m, o.points[i].x(), o.points[i].y(), s_inverse);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Component edit

int component_edit_tool::code() const
{
    return myGraphicsView::tool_component_edit;
}

void component_edit_tool::press(const tool_event &e)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    g.highlight_active = false;
    g.tools.press = e.point;
    deselect_all(&v);
    set_moving_marks(&v, moving_marks::reset);
    // The ident takes precedence over the value, and release chooses in the same order, so the
    // marked object is the one moved. A pad is never marked. The operation starts even without a
    // target; release then pushes nothing.
    if (v.edited_ident)
        v.edited_ident->moving = true;
    else if (v.edited_value)
        v.edited_value->moving = true;
    g.tools.operation_in_progress = true;
}

void component_edit_tool::move(const tool_event &e)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    if (g.tools.operation_in_progress) {
        myGraphicsView::updates_paused pause(&v);
        g.drag_offset = snap_displacement(&v, e.cursor - e.press);
    } else {
        component_edit_hover(&v, e.point);
    }
}

void component_edit_tool::release(const tool_event &e)
{
    app_state &g = globals();
    if (!g.tools.operation_in_progress)
        return;
    myGraphicsView &v = view();
    // Recomputed from the release point, which may differ from the last move; the undo step uses
    // this offset.
    g.drag_offset = snap_displacement(&v, e.release - e.press);
    {
        myGraphicsView::updates_paused pause(&v);
        const QPoint d = g.drag_offset;
        myObject *target = v.edited_ident ? v.edited_ident : v.edited_value;
        if (!d.isNull() && target) {
            QUndoStack *stack = v.undo_stack();
            stack->beginMacro(v.edited_ident ? tr("Drag Ident") : tr("Drag Value"));
            stack->push(new move_obj(*v.document(), d.x(), d.y(), target));
            stack->endMacro();
        }
        set_moving_marks(&v, moving_marks::reset);
    }
    g.tools.operation_in_progress = false;
}

void component_edit_tool::right_press(const tool_event &)
{
    const myGraphicsView &v = view();
    // A pad is enough for the menu, though it cannot be dragged with this tool.
    if (v.edited_ident || v.edited_value || v.edited_pad)
        current_tool_window().popup_menu(QStringLiteral("component edit"), QCursor::pos());
}

void component_edit_tool::finish()
{
    // Nothing stays displaced once the drag is given up.
    set_moving_marks(&view(), moving_marks::reset);
}

void component_edit_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const myGraphicsView &v = view();
    const myDocument *doc = v.document();
    if (!doc)
        return;
    const QColor s = selection_colour(*doc);
    // Each of the three targets may be null on its own, and those that are set are all painted.
    for (myObject *o : {v.edited_ident, v.edited_value, v.edited_pad})
        if (o)
            paint_in(painter, m, v, *o, s);
}
