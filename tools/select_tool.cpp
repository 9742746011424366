#include "tools/select_tool.h"
#include "edit/edit_steps.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/tool_window.h"
#include "model/document.h"
#include "model/globals.h"
#include <QCursor>
#include <QMouseEvent>

int select_tool::code() const
{
    return myGraphicsView::tool_select;
}

void select_tool::activate()
{
    view().setDragMode(QGraphicsView::NoDrag);
    view().viewport()->setCursor(Qt::ArrowCursor);
}

void select_tool::press(const tool_event &e)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    g.highlight_active = false;
    g.tools.gesture_prepared = false;
    myGraphicsView::updates_paused pause(&v);
    // A move whose release never arrived (the button let go elsewhere) is
    // kept as far as it went.
    if (move_open_) {
        move_open_ = false;
        close_move_gesture(v);
    }
    g.tools.operation_in_progress = false;
    // The select tool works where the pointer is: the first click after a
    // tool change would otherwise look for objects at the nearest grid
    // point, up to half a grid step away from what was clicked.
    g.tools.press = e.point;
    g.tools.press_node = nullptr;
    switch (click_select(&v, e.device)) {
    case click_action::move:
        g.tools.operation_in_progress = true;
        rebuild_selected_nodes(v.document());
        set_moving_marks(&v, g.tools.drag_mode ? moving_marks::drag : moving_marks::move);
        g.drag_offset = QPoint(0, 0);
        v.viewport()->setCursor(Qt::SizeAllCursor);
        break;
    case click_action::rubber_band:
        v.setDragMode(QGraphicsView::RubberBandDrag);
        if (e.mouse)
            v.pass_press(e.mouse);
        v.viewport()->setCursor(Qt::ArrowCursor);
        break;
    case click_action::none:
        break;
    }
}

void select_tool::move(const tool_event &e)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    if (g.tools.operation_in_progress) {
        {
            myGraphicsView::updates_paused pause(&v);
            g.drag_offset = snap_displacement(&v, e.cursor - e.press);
            // Move Mode cuts the selection loose once it really moves.
            if (!g.drag_offset.isNull() && !g.tools.drag_mode && !g.tools.gesture_prepared) {
                begin_move_gesture(v);
                move_open_ = true;
            }
        }
        v.viewport()->setCursor(Qt::SizeAllCursor);
    } else {
        v.viewport()->setCursor(inside_selection_device(&v, e.device) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
}

void select_tool::release(const tool_event &e)
{
    myGraphicsView &v = view();
    app_state &g = globals();
    if (g.tools.operation_in_progress) {
        {
            myGraphicsView::updates_paused pause(&v);
            const QPoint d = g.drag_offset;
            const bool open = move_open_;
            move_open_ = false;
            // Released where it started: nothing moves, and a move that had
            // begun is closed all the same.
            commit_drag_or_move(v, d.x(), d.y(), g.tools.drag_mode, open);
            set_moving_marks(&v, moving_marks::reset);
        }
        g.tools.operation_in_progress = false;
    } else {
        // Only a band the press started selects: after Escape ended a drag
        // the release has nothing to do.
        const bool banding = v.dragMode() == QGraphicsView::RubberBandDrag;
        if (e.mouse)
            v.pass_release(e.mouse);
        v.setDragMode(QGraphicsView::NoDrag);
        if (banding && e.release != e.press) {
            myGraphicsView::updates_paused pause(&v);
            rubber_band_select(&v, e.press, e.release);
        }
    }
    const QRect selection = selection_rectangle(&v, v.document()->selection_changed);
    v.viewport()->setCursor(selection.contains(e.press) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

bool select_tool::double_click(const tool_event &)
{
    // The first click selected what lies under the pointer (or nothing); the
    // action is enabled exactly when that selection has properties to show.
    myGraphicsView &v = view();
    selection_rectangle(&v, v.document()->selection_changed);
    current_tool_window().open_properties();
    return true;
}

void select_tool::right_press(const tool_event &e)
{
    myGraphicsView &v = view();
    const int n = collect_candidates(&v, e.point.x(), e.point.y());
    if (n == 0 && !inside_selection_device(&v, e.device))
        return;
    current_tool_window().popup_menu(v.document()->is_schematic ? QStringLiteral("schematic")
                                                                : QStringLiteral("board"),
                                     QCursor::pos());
}

void select_tool::finish()
{
    // A move that has cut the selection loose keeps that as one step.
    if (move_open_) {
        move_open_ = false;
        close_move_gesture(view());
    }
    set_moving_marks(&view(), moving_marks::reset);
}
