/*
 * Builds the zoom and hand tools on the drag modes of QGraphicsView. Activating a tool sets the
 * drag mode and the cursor, and presses and releases that carry a mouse event are passed to the
 * view, which draws the band or scrolls. Zoom also remembers its press point and decides at the
 * release between a click and a band.
 */
#include "tools/view_tools.h"
#include "edit/my_graphics_view.h"
#include <QMouseEvent>

namespace {

// The cursor of the zoom and hand tools follows the view's own handling of
// a move: one is handed to it, as if the pointer had moved in the viewport.
void settle_cursor(myGraphicsView &v)
{
    // No button is held in this move, so it cannot count as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), v.viewport()->mapToGlobal(QPoint(100, 100)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    v.take_move(&move);
}

} // namespace

int zoom_tool::code() const
{
    return myGraphicsView::tool_zoom;
}

void zoom_tool::activate()
{
    myGraphicsView &v = view();
    v.setDragMode(QGraphicsView::NoDrag);
    settle_cursor(v);
    // Set last, because the move just handed to the view may change the cursor.
    v.viewport()->setCursor(myGraphicsView::magnifier_cursor());
}

void zoom_tool::press(const tool_event &e)
{
    myGraphicsView &v = view();
    press_ = e.point;
    pressed_ = true;
    v.setDragMode(QGraphicsView::RubberBandDrag);
    if (e.mouse)
        v.pass_press(e.mouse);
}

void zoom_tool::release(const tool_event &e)
{
    myGraphicsView &v = view();
    if (e.mouse)
        v.pass_release(e.mouse);
    // The view gets the release first, while it is still in band mode, and can finish its band.
    v.setDragMode(QGraphicsView::NoDrag);
    // A release without a press of this tool ends the band mode but must not zoom.
    if (!pressed_)
        return;
    pressed_ = false;
    const QPoint release = v.scene_point(e.device);
    // The band may be dragged in any direction; normalized() turns one drawn up or to the left
    // into a proper rectangle.
    if (release == press_)
        v.zoom_in(e.device);
    else
        v.fit_rect_exact(QRect(press_, release).normalized());
}

void zoom_tool::right_press(const tool_event &e)
{
    view().zoom_out(e.device);
}

// ---------------------------------------------------------------------------

int hand_tool::code() const
{
    return myGraphicsView::tool_hand;
}

void hand_tool::activate()
{
    myGraphicsView &v = view();
    v.setDragMode(QGraphicsView::ScrollHandDrag);
    settle_cursor(v);
}

void hand_tool::press(const tool_event &e)
{
    myGraphicsView &v = view();
    v.navigated();
    if (e.mouse)
        v.pass_press(e.mouse);
}

void hand_tool::release(const tool_event &e)
{
    if (e.mouse)
        view().pass_release(e.mouse);
}
