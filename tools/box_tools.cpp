/*
 * Turns one press, drag and release into an ellipse or rectangle. box_ is a private draft: press
 * gives it kind, layer and style, move and release resize it, and only release copies it into the
 * document. move and release act only while both building_ and the global operation_in_progress
 * hold, so after finish() they do nothing until the next press. shown_ stays false until the first
 * move, which keeps a plain click from painting a one-unit box.
 */
#include "tools/box_tools.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "tools/drawing_defaults.h"
#include <QCoreApplication>
#include <QUndoStack>
#include <algorithm>

// Corners may come in any order and both edges count: (10,5) and (4,9) give x1 4, y1 5, width 7,
// height 5, and equal corners give 1 by 1. The differences are taken in 64 bits because two
// far-apart int coordinates could overflow.
void box_tool::size_box(const QPoint &a, const QPoint &b)
{
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    box_.x1 = left;
    box_.y1 = top;
    box_.width = clamp_int(qint64(right) - left + 1);
    box_.height = clamp_int(qint64(bottom) - top + 1);
}

void box_tool::press(const tool_event &e)
{
    app_state &g = globals();
    tool_state &t = g.tools;
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    if (!doc)
        return;
    if (doc->is_schematic)
        doc->current_layer = LAYER_NORMAL;
    // Every box starts where the pointer is: C was last constrained against
    // an older press.
    fresh_press(v, e);
    const live_values &live = g.settings.live;
    box_ = myObject(code() == myGraphicsView::tool_circle ? OBJ_ELLIPSE : OBJ_RECTANGLE);
    box_.layer = box_.layer_to = doc->current_layer;
    box_.fill = fill_setting(live, *doc);
    // Needs fill and layer set first; a filled box takes width 0 whatever its layer's setting is.
    box_.pen_width = box_.fill ? 0.0 : layer_pen_width(live, box_.layer);
    size_box(t.press, t.cursor);
    building_ = true;
    shown_ = false;
    g.highlight_active = false;
    deselect_all(&v);
    t.operation_in_progress = true;
}

void box_tool::move(const tool_event &e)
{
    const tool_state &t = globals().tools;
    if (!building_ || !t.operation_in_progress)
        return;
    shown_ = true;
    size_box(e.press, e.cursor);
    view().viewport()->update();
}

void box_tool::release(const tool_event &e)
{
    tool_state &t = globals().tools;
    if (!building_ || !t.operation_in_progress)
        return;
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    const QPoint p = e.press, r = e.release;
    size_box(p, r);
    building_ = false;
    shown_ = false;
    // Tests the raw coordinates because the inclusive size cannot show an empty drag: from (10,5)
    // to (10,40) the width is 1, yet the box is dropped.
    if (!doc || r.x() == p.x() || r.y() == p.y()) {
        t.operation_in_progress = false;
        if (doc)
            doc->selection_changed = true;
        v.viewport()->update();
        current_reporter().show(report_kind::warning, QCoreApplication::translate("box_tool", "Error"),
                                QCoreApplication::translate("box_tool", "Can't finish here"));
        return;
    }
    myGraphicsView::updates_paused pause(&v);
    add_construction(v, box_, tool_action_text(code()));
    finish_operation(&v);
    doc->selection_changed = true;
}

void box_tool::finish()
{
    // Escape or a tool change while the button is held drops the box.
    building_ = false;
    shown_ = false;
}

void box_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const myDocument *doc = view().document();
    if (!doc || !building_ || !shown_ || !globals().tools.operation_in_progress)
        return;
    paint_construction(painter, m, box_, *doc, code());
}

int circle_tool::code() const
{
    return myGraphicsView::tool_circle;
}

int rectangle_tool::code() const
{
    return myGraphicsView::tool_rectangle;
}
