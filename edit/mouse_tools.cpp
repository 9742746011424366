// Tools becoming current, the operation in progress and its end, and the
// moving marks of a view's document.
#include "edit/mouse_tools.h"
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "model/document.h"
#include "model/globals.h"
#include "tools/mouse_tool.h"
#include "tools/placing_tool.h"
#include <QAbstractScrollArea>
#include <QAction>
#include <QMouseEvent>
#include <QStatusBar>
#include <QUndoStack>
#include <cmath>

namespace {

using V = myGraphicsView;

int kind_index(const myGraphicsView *view)
{
    return view->document() && !view->document()->is_schematic ? 1 : 0;
}

bool is_edit_tool(int t)
{
    return t == V::tool_node_edit || t == V::tool_component_edit;
}

} // namespace

// ---------------------------------------------------------------------------

QAction *tool_action(int t)
{
    win_main *w = main_window();
    if (!w)
        return nullptr;
    switch (t) {
    case V::tool_select: return w->a_actions_select;
    case V::tool_node_edit: return w->a_actions_edit_node;
    case V::tool_zoom: return w->a_actions_zoom;
    case V::tool_hand: return w->a_actions_hand;
    case V::tool_wire: return w->a_actions_connection;
    case V::tool_polyline: return w->a_actions_polyline;
    case V::tool_polygon: return w->a_actions_polygon;
    // The ground plane is drawn like a polygon; its own action stays unchecked.
    case V::tool_groundplane: return w->a_actions_polygon;
    case V::tool_circle: return w->a_actions_circle;
    case V::tool_rectangle: return w->a_actions_rectangle;
    case V::tool_text: return w->a_actions_text;
    case V::tool_pin: return w->a_actions_pin;
    case V::tool_padvia: return w->a_actions_padvia;
    case V::tool_port: return w->a_actions_port;
    case V::tool_set_origin: return w->a_actions_set_origin;
    case V::tool_ruler: return w->a_actions_ruler;
    case V::tool_power: return w->a_actions_add_power;
    case V::tool_component_edit: return w->a_actions_edit_component;
    default: return nullptr;
    }
}

void set_tool(myGraphicsView *view, int t)
{
    if (view)
        view->set_tool(t);
}

void apply_tool(myGraphicsView *view)
{
    if (view)
        view->apply_tool();
}

void restore_tool(myGraphicsView *view)
{
    if (view)
        view->restore_tool();
}

void finish_operation(myGraphicsView *view)
{
    if (view)
        view->finish_operation();
}

void set_moving_marks(myGraphicsView *view, moving_marks mode)
{
    if (view && view->document())
        set_moving_marks(*view->document(), mode);
}

// ---------------------------------------------------------------------------
// The view's side

myGraphicsView::updates_paused::updates_paused(QWidget *w) : w_(w), toggled_(w->updatesEnabled())
{
    if (toggled_)
        w_->setUpdatesEnabled(false);
}

myGraphicsView::updates_paused::~updates_paused()
{
    if (toggled_)
        w_->setUpdatesEnabled(true);
    // What a view shows is painted in its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w_))
        area->viewport()->update();
}

void myGraphicsView::set_tool(int t)
{
    if (t == current_tool)
        return;
    const int old = current_tool;
    const double g = grid_spacing(this);
    if (g != std::floor(g) || old == tool_set_origin || t == tool_set_origin)
        viewport()->update();
    if ((is_edit_tool(t) || is_edit_tool(old)) && (edited_wire || edited_polygon || edited_ident || edited_value)) {
        updates_paused pause(this);
        clear_targets();
        deselect_all(this);
    }
    finish_operation();
    globals().tools.click_count = 0;
    if (zoom_pressed_) {
        zoom_pressed_ = false;
        setDragMode(QGraphicsView::NoDrag);
    }
    current_tool = t;
    apply_tool();
}

void myGraphicsView::apply_tool()
{
    globals().tools.remembered_tool[kind_index(this)] = static_cast<unsigned char>(current_tool);
    setDragMode(current_tool == tool_hand ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    if (current_tool == tool_select) {
        viewport()->setCursor(Qt::ArrowCursor);
    } else if (current_tool == tool_zoom || current_tool == tool_hand) {
        // The hand tool gets its cursor from the view's own handling of a move.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), viewport()->mapToGlobal(QPoint(100, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        mouseMoveEvent(&move);
        if (current_tool == tool_zoom)
            viewport()->setCursor(magnifier_cursor());
    } else {
        viewport()->setCursor(Qt::CrossCursor);
    }
}

mouse_tool *myGraphicsView::tool()
{
    if (tool_code_ != current_tool) {
        retired_tool_ = std::move(tool_);
        tool_ = make_mouse_tool(current_tool, *this);
        tool_code_ = current_tool;
    }
    return tool_.get();
}

void myGraphicsView::start_placing(const QPoint &reference)
{
    set_tool(tool_select);
    current_tool = tool_placing;
    if (mouse_tool *t = tool())
        if (t->code() == tool_placing)
            static_cast<placing_tool *>(t)->start(reference);
    globals().tools.operation_in_progress = true;
    globals().tools.click_count = 0;
    viewport()->setCursor(Qt::SizeAllCursor);
    viewport()->update();
}

void myGraphicsView::restore_tool()
{
    set_tool(globals().tools.remembered_tool[kind_index(this)]);
    if (QAction *a = tool_action(current_tool))
        a->setChecked(true);
}

void myGraphicsView::finish_operation()
{
    tool_state &tools = globals().tools;
    if (tools.operation_in_progress) {
        tools.operation_in_progress = false;
        tools.click_count = 0;
        updates_paused pause(this);
        // A tool of its own ends itself (and may make another tool current).
        const int was = current_tool;
        if (mouse_tool *t = tool())
            t->finish();
        switch (was) {
        case tool_select:
            // A move that has cut the selection loose keeps that as one step.
            if (move_macro_open_) {
                move_macro_open_ = false;
                close_move_gesture(*this);
            }
            ::set_moving_marks(this, moving_marks::reset);
            break;
        case tool_node_edit:
        case tool_component_edit:
            // Nothing stays displaced once the drag is given up.
            ::set_moving_marks(this, moving_marks::reset);
            break;
        case tool_wire:
            // The route tool has ended the route itself (finish above).
            break;
        default:
            break;
        }
    }
    gate_placement = false;
    if (win_main *w = main_window())
        w->statusBar()->clearMessage();
}
