#include "edit/my_graphics_view.h"
#include "edit/fill_history.h"
#include "app/win_main.h"
#include "edit/edit_steps.h"
#include "edit/hit_cache.h"
#include "edit/mouse_tools.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include "tools/mouse_tool.h"
#include <climits>
#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>

myGraphicsScene::myGraphicsScene(myDocument *doc, QObject *parent) : QGraphicsScene(parent), doc_(doc)
{
    setItemIndexMethod(QGraphicsScene::NoIndex);
    setSceneRect(-extent, -extent, 2.0 * extent, 2.0 * extent);
}

myGraphicsView::myGraphicsView(myDocument *doc, QWidget *parent)
    : QGraphicsView(parent), doc_(doc), scene_(new myGraphicsScene(doc, this)), undo_stack_(new QUndoStack(this))
{
    setScene(scene_);
    setRenderHints(QPainter::RenderHints());
    // Zooming places the view itself (around the point it keeps fixed), and
    // a resize keeps the top-left corner where it is.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    // Moving a scroll bar by hand ends the automatic first fit.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { navigated(); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { navigated(); });
    // The document asks its stack whether it changed since it was opened or
    // last saved (the clean step; a step still open counts as a change). The
    // stack may go before the document record: the hook then answers no.
    if (doc_) {
        QPointer<QUndoStack> stack(undo_stack_);
        doc_->can_undo = [stack]() { return stack && !stack->isClean(); };
        // Undo and redo bring the planes' fill back with the geometry.
        new fill_history(undo_stack_, doc_);
    }
}

myGraphicsView::~myGraphicsView()
{
    // The document record is not touched here: it may already be gone.
    // Its undo hook holds a guarded pointer and answers no from now on.
    undo_stack_->disconnect();
}

// ---------------------------------------------------------------------------
// Painting

scene_options myGraphicsView::paint_options() const
{
    scene_options o;
    o.tool.doc = doc_;
    o.tool.current_tool = current_tool;
    o.tool.edited_vertex = edited_polygon ? edited_vertex : -1;
    o.tool.operation_in_progress = globals().tools.operation_in_progress;
    o.is_preview = is_preview;
    return o;
}

void myGraphicsView::drawBackground(QPainter *painter, const QRectF &)
{
    if (!doc_) {
        painter->fillRect(painter->window(), Qt::white);
        return;
    }
    const view_geometry geometry{painter->worldTransform(), viewport()->size()};
    if (paint_background(*painter, *doc_, geometry, paint_options()) && doc_->selected_nodes_stale) {
        // Commands that select objects leave the node list to the next paint.
        rebuild_selected_nodes(doc_);
        doc_->selected_nodes_stale = false;
    }
}

void myGraphicsView::drawForeground(QPainter *painter, const QRectF &)
{
    if (!doc_)
        return;
    const QTransform m = painter->worldTransform();
    const view_geometry geometry{m, viewport()->size()};
    const scene_options options = paint_options();
    paint_scene(*painter, *doc_, geometry, options);
    if (is_preview)
        return;
    // The ratsnest, tool feedback, then the selection handles, in device pixels.
    paint_ratsnest(*painter, m);
    if (mouse_tool *t = tool()) {
        painter->save();
        painter->setWorldMatrixEnabled(false);
        painter->setRenderHint(QPainter::Antialiasing, false);
        t->paint_feedback(*painter, m);
        painter->restore();
    }
    const bool under_way = globals().tools.operation_in_progress;
    if ((current_tool == tool_select || current_tool == tool_placing) && under_way)
        return;
    schedule_cache_warm_up();
    // Objects map their own points: the painter draws in device pixels.
    painter->save();
    painter->setWorldMatrixEnabled(false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    paint_tool_feedback(*painter, m, options);
    const QRect box = selection_rect_device(this);
    if (!box.isNull())
        paint_selection_handles(*painter, box);
    painter->restore();
}

// After a paint (every edit ends in one) the compact copies that clicks and
// node snapping read are remade while the user is not looking, so the first
// click or move after an edit does not pay for it.
void myGraphicsView::schedule_cache_warm_up()
{
    if (warm_up_pending_)
        return;
    warm_up_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        warm_up_pending_ = false;
        if (!doc_ || doc_ != globals().current_document)
            return;
        hit_cache::scene_boxes(doc_);
        if (snap_mode(this) == 'I') {
            int lo = 0, hi = 0;
            snap_layers(this, lo, hi);
            hit_cache::capture_node(doc_, lo, hi, INT_MIN, INT_MIN);
        }
    });
}

// What the node-edit and component-edit tools show of their targets: the
// target in the selection colour, rings where an end or vertex is (or is
// being dragged to).
void myGraphicsView::paint_tool_feedback(QPainter &painter, const QTransform &m, const scene_options &options)
{
    const QColor s = selection_colour(*doc_);
    const QColor s_inverse = selection_inverse(*doc_);
    const bool under_way = globals().tools.operation_in_progress;
    const QPoint offset = globals().drag_offset;
    const double wide = m.m11() > 0 ? 20.0 / m.m11() : 0;
    auto device = [&](int x, int y) { return m.map(QPointF(x, y)).toPoint(); };
    auto paint_in = [&](const myObject &o, const QColor &c) {
        shared_pen.setColor(c);
        shared_brush.setColor(c);
        paint_object(o, painter, m, options.tool);
    };
    auto ring = [&](int x, int y, const QColor &c) { paint_ring(painter, device(x, y), c); };

    if (current_tool == tool_node_edit) {
        if (edited_wire) {
            const myObject &w = *edited_wire;
            if (under_way && edited_node) {
                ring(edited_node->x + offset.x(), edited_node->y + offset.y(), s);
            } else {
                paint_in(w, s);
                if (w.pen_width > wide) {
                    ring(w.x1 + offset.x(), w.y1 + offset.y(), s_inverse);
                    ring(w.x2 + offset.x(), w.y2 + offset.y(), s_inverse);
                }
            }
        } else if (edited_polygon) {
            const myObject &o = *edited_polygon;
            const int n = o.points.size();
            const int i = edited_vertex;
            if (i < 0 || i >= n)
                return;
            if (under_way && vertex_targeted) {
                ring(o.points[i].x() + offset.x(), o.points[i].y() + offset.y(), s);
            } else if (o.kind != OBJ_POLYLINE || i > 0) {
                myObject segment = o;
                segment.kind = OBJ_SPECIAL;
                paint_in(segment, s);
                if (o.pen_width > wide) {
                    const QPoint a = o.points[(i + n - 1) % n];
                    ring(a.x(), a.y(), s_inverse);
                    ring(o.points[i].x(), o.points[i].y(), s_inverse);
                }
            }
        }
    } else if (current_tool == tool_component_edit) {
        for (myObject *o : {edited_ident, edited_value, edited_pad})
            if (o)
                paint_in(*o, s);
    }
}

// ---------------------------------------------------------------------------
// Size changes

void myGraphicsView::apply_initial_zoom()
{
    const QSize port = viewport()->size();
    if (!initial_zoom_pending_ || !isVisible() || port.width() < 2 || port.height() < 2)
        return;
    zoom_to_all();
    // zoom_to_all counts as the user's choice; the first fit keeps
    // following the size until the user moves the view.
    initial_zoom_pending_ = true;
}

void myGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    apply_initial_zoom();
}

void myGraphicsView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    apply_initial_zoom();
}

// ---------------------------------------------------------------------------
// Mouse and wheel

namespace {

// An event position in whole viewport pixels.
QPoint rounded(const QPointF &p)
{
    return QPoint(qRound(p.x()), qRound(p.y()));
}

} // namespace

QPoint myGraphicsView::scene_point(const QPoint &viewport_pos) const
{
    const QPointF p = mapToScene(viewport_pos);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

void myGraphicsView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int d = delta.y();
    event->accept();
    // Events that carry no vertical turn (the end of a touchpad gesture, a
    // sideways tilt of the wheel) zoom nothing.
    if (d == 0)
        return;
    const QPoint at = event->position().toPoint();
    if (d > 0)
        zoom_in(at);
    else
        zoom_out(at);
}

void myGraphicsView::mousePressEvent(QMouseEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    shift_alone = mods == Qt::ShiftModifier;
    control_alone = mods == Qt::ControlModifier;
    alt_alone = mods == Qt::AltModifier;
    if (is_preview || !doc_) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    if (win_main *w = main_window())
        w->statusBar()->clearMessage();
    const QPoint device = rounded(event->localPos());
    switch (event->button()) {
    case Qt::LeftButton:
        left_press(event, device, scene_point(device));
        return;
    case Qt::RightButton:
        right_press(event, device);
        return;
    case Qt::MiddleButton:
        panning_ = true;
        pan_press_ = device;
        pan_vertical_ = verticalScrollBar()->value();
        pan_horizontal_ = horizontalScrollBar()->value();
        navigated();
        event->accept();
        return;
    default:
        QGraphicsView::mousePressEvent(event);
        return;
    }
}

void myGraphicsView::left_press(QMouseEvent *event, const QPoint &device, const QPoint &point)
{
    // A later click takes the cursor C as its P: C is found afresh where the
    // pointer is, so a click that no move preceded (the view zoomed or
    // scrolled under a still pointer) does not land where the last move was.
    if (globals().tools.click_count >= 1)
        cursor_from_raw(this, point.x(), point.y());
    press_update(this, point.x(), point.y());
    if (mouse_tool *t = tool()) {
        t->press(tool_event{device, point});
        return;
    }
    switch (current_tool) {
    case tool_select:
        select_press(event, device);
        break;
    case tool_node_edit:
        node_edit_press();
        break;
    case tool_zoom:
        zoom_press_ = point;
        zoom_pressed_ = true;
        setDragMode(QGraphicsView::RubberBandDrag);
        QGraphicsView::mousePressEvent(event);
        break;
    case tool_hand:
        navigated();
        QGraphicsView::mousePressEvent(event);
        break;
    case tool_component_edit:
        component_edit_press(point);
        break;
    default:
        break;
    }
}

void myGraphicsView::select_press(QMouseEvent *event, const QPoint &device)
{
    app_state &g = globals();
    g.highlight_active = false;
    g.tools.gesture_prepared = false;
    updates_paused pause(this);
    // A move whose release never arrived (the button let go elsewhere) is
    // kept as far as it went.
    if (move_macro_open_) {
        move_macro_open_ = false;
        close_move_gesture(*this);
    }
    g.tools.operation_in_progress = false;
    // The select tool works where the pointer is: the first click after a
    // tool change would otherwise look for objects at the nearest grid
    // point, up to half a grid step away from what was clicked.
    g.tools.press = scene_point(device);
    g.tools.press_node = nullptr;
    switch (click_select(this, device)) {
    case click_action::move:
        g.tools.operation_in_progress = true;
        rebuild_selected_nodes(doc_);
        ::set_moving_marks(this, g.tools.drag_mode ? moving_marks::drag : moving_marks::move);
        g.drag_offset = QPoint(0, 0);
        viewport()->setCursor(Qt::SizeAllCursor);
        break;
    case click_action::rubber_band:
        setDragMode(QGraphicsView::RubberBandDrag);
        QGraphicsView::mousePressEvent(event);
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    case click_action::none:
        break;
    }
}

void myGraphicsView::node_edit_press()
{
    app_state &g = globals();
    g.highlight_active = false;
    deselect_all(this);
    ::set_moving_marks(this, moving_marks::reset);
    if (edited_wire && edited_node) {
        edited_wire->moving = true;
        edited_node->moving_end = true;
        g.tools.press = QPoint(edited_node->x, edited_node->y);
        // A plain bend moves with both its wires.
        if (!edited_node->owner && edited_node->connections.size() == 2)
            for (myObject *w : edited_node->connections)
                w->moving = true;
        g.tools.operation_in_progress = true;
    } else if (edited_polygon && vertex_targeted && edited_vertex >= 0
               && edited_vertex < edited_polygon->points.size()) {
        edited_polygon->moving = true;
        g.tools.press = edited_polygon->points.at(edited_vertex);
        g.tools.operation_in_progress = true;
    }
}

void myGraphicsView::component_edit_press(const QPoint &point)
{
    app_state &g = globals();
    g.highlight_active = false;
    g.tools.press = point;
    deselect_all(this);
    ::set_moving_marks(this, moving_marks::reset);
    if (edited_ident)
        edited_ident->moving = true;
    else if (edited_value)
        edited_value->moving = true;
    g.tools.operation_in_progress = true;
}

void myGraphicsView::right_press(QMouseEvent *event, const QPoint &device)
{
    event->accept();
    const QPoint point = scene_point(device);
    globals().tools.context_position = point;
    if (mouse_tool *t = tool()) {
        t->right_press(tool_event{device, point});
        return;
    }
    win_main *w = main_window();
    switch (current_tool) {
    case tool_select: {
        const int n = collect_candidates(this, point.x(), point.y());
        if (n == 0 && !inside_selection_device(this, device))
            return;
        if (w)
            (doc_->is_schematic ? w->menu_sch_context : w->menu_pcb_context)->popup(QCursor::pos());
        return;
    }
    case tool_node_edit: {
        bool offer = edited_wire != nullptr;
        if (!offer && edited_polygon) {
            const int n = edited_polygon->points.size();
            offer = !vertex_targeted || (edited_polygon->kind == OBJ_POLYLINE ? n > 2 : n > 3);
        }
        if (!offer)
            return;
        node_menu_position = QCursor::pos();
        if (w)
            w->menu_node_edit->popup(node_menu_position);
        return;
    }
    case tool_zoom:
        zoom_out(device);
        return;
    case tool_component_edit:
        if ((edited_ident || edited_value || edited_pad) && w)
            w->menu_component_edit->popup(QCursor::pos());
        return;
    default:
        return;
    }
}

void myGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    QGraphicsView::mouseMoveEvent(event);
    control_alone = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const QPoint device = rounded(event->localPos());
    if (panning_) {
        verticalScrollBar()->setValue(pan_vertical_ - (device.y() - pan_press_.y()));
        horizontalScrollBar()->setValue(pan_horizontal_ - (device.x() - pan_press_.x()));
        return;
    }
    if (is_preview || !doc_)
        return;
    const QPoint point = scene_point(device);
    cursor_from_raw(this, point.x(), point.y());
    tool_move(device, point);
    show_coordinates(point);
}

void myGraphicsView::tool_move(const QPoint &device, const QPoint &point)
{
    if (mouse_tool *m = tool()) {
        m->move(tool_event{device, point});
        return;
    }
    app_state &g = globals();
    tool_state &t = g.tools;
    switch (current_tool) {
    case tool_select:
        if (t.operation_in_progress) {
            {
                updates_paused pause(this);
                g.drag_offset = snap_displacement(this, t.cursor - t.press);
                // Move Mode cuts the selection loose once it really moves.
                if (!g.drag_offset.isNull() && !t.drag_mode && !t.gesture_prepared) {
                    begin_move_gesture(*this);
                    move_macro_open_ = true;
                }
            }
            viewport()->setCursor(Qt::SizeAllCursor);
        } else {
            viewport()->setCursor(inside_selection_device(this, device) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        }
        break;
    case tool_node_edit:
        if (t.operation_in_progress) {
            updates_paused pause(this);
            // An end dropped on a node lands exactly on it: the cursor of
            // node edit is not snapped, so the node is looked for here.
            node_data *target = t.cursor_node;
            QPoint at = t.cursor;
            if (!target) {
                const snap_result r = snap(this, t.cursor.x(), t.cursor.y());
                if (r.node && r.node != edited_node) {
                    target = r.node;
                    at = r.point;
                }
            }
            const QPoint d = at - t.press;
            g.drag_offset = target ? d : snap_displacement(this, d);
        } else {
            node_edit_hover(this, t.cursor);
        }
        break;
    case tool_component_edit:
        if (t.operation_in_progress) {
            updates_paused pause(this);
            g.drag_offset = snap_displacement(this, t.cursor - t.press);
        } else {
            component_edit_hover(this, point);
        }
        break;
    default:
        break;
    }
}

void myGraphicsView::show_coordinates(const QPoint &point)
{
    win_main *w = main_window();
    if (!w)
        return;
    const app_state &g = globals();
    const int unit = g.current_unit;
    const QPoint origin = doc_->origin;
    const double x = double(point.x()) - origin.x();
    const double y = g.y_axis_is_up ? double(origin.y()) - point.y() : double(point.y()) - origin.y();
    w->sb_labels[0]->setText(tr("X = %1").arg(length_to_text(x, unit)));
    w->sb_labels[1]->setText(tr("Y = %1").arg(length_to_text(y, unit)));
    if (!g.tools.operation_in_progress) {
        w->sb_labels[2]->clear();
        w->sb_labels[3]->clear();
        return;
    }
    switch (current_tool) {
    case tool_wire:
    case tool_polyline:
    case tool_polygon:
    case tool_circle:
    case tool_rectangle:
    case tool_groundplane: {
        const QPoint &c = g.tools.cursor;
        const QPoint &p = g.tools.press;
        const double dx = double(c.x()) - p.x();
        const double dy = g.y_axis_is_up ? double(p.y()) - c.y() : double(c.y()) - p.y();
        w->sb_labels[2]->setText(tr("DX = %1").arg(length_to_text(dx, unit)));
        w->sb_labels[3]->setText(tr("DY = %1").arg(length_to_text(dy, unit)));
        break;
    }
    default:
        break;
    }
}

void myGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        panning_ = false;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && doc_ && !is_preview) {
        left_release(event, rounded(event->localPos()));
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void myGraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (is_preview || !doc_ || event->button() != Qt::LeftButton || tool() || current_tool != tool_select) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // The first click selected what lies under the pointer (or nothing); the
    // action is enabled exactly when that selection has properties to show.
    win_main *w = main_window();
    if (!w || !w->a_edit_properties)
        return;
    selection_rectangle(this, doc_->selection_changed);
    if (w->a_edit_properties->isEnabled())
        w->a_edit_properties->trigger();
}

void myGraphicsView::left_release(QMouseEvent *event, const QPoint &device)
{
    tool_state &t = globals().tools;
    t.release = t.cursor;
    t.release_node = t.cursor_node;
    if (mouse_tool *m = tool()) {
        m->release(tool_event{device, scene_point(device)});
        return;
    }
    switch (current_tool) {
    case tool_select:
        select_release(event);
        break;
    case tool_node_edit:
        if (t.operation_in_progress)
            node_edit_release();
        break;
    case tool_zoom: {
        QGraphicsView::mouseReleaseEvent(event);
        setDragMode(QGraphicsView::NoDrag);
        if (!zoom_pressed_)
            return;
        zoom_pressed_ = false;
        const QPoint release = scene_point(device);
        if (release == zoom_press_)
            zoom_in(device);
        else
            fit_rect_exact(QRect(zoom_press_, release).normalized());
        break;
    }
    case tool_hand:
        QGraphicsView::mouseReleaseEvent(event);
        break;
    case tool_component_edit:
        if (t.operation_in_progress)
            component_edit_release();
        break;
    default:
        break;
    }
}

void myGraphicsView::select_release(QMouseEvent *event)
{
    app_state &g = globals();
    tool_state &t = g.tools;
    if (t.operation_in_progress) {
        {
            updates_paused pause(this);
            const QPoint d = g.drag_offset;
            const bool macro_open = move_macro_open_;
            move_macro_open_ = false;
            // Released where it started: nothing moves, and a move that had
            // begun is closed all the same.
            commit_drag_or_move(*this, d.x(), d.y(), t.drag_mode, macro_open);
            ::set_moving_marks(this, moving_marks::reset);
        }
        t.operation_in_progress = false;
    } else {
        // Only a band the press started selects: after Escape ended a drag
        // the release has nothing to do.
        const bool banding = dragMode() == QGraphicsView::RubberBandDrag;
        QGraphicsView::mouseReleaseEvent(event);
        setDragMode(QGraphicsView::NoDrag);
        if (banding && t.release != t.press) {
            updates_paused pause(this);
            rubber_band_select(this, t.press, t.release);
        }
    }
    const QRect selection = selection_rectangle(this, doc_->selection_changed);
    viewport()->setCursor(selection.contains(t.press) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void myGraphicsView::node_edit_release()
{
    app_state &g = globals();
    {
        updates_paused pause(this);
        const QPoint d = g.drag_offset;
        if (!d.isNull()) {
            if (edited_wire && edited_node) {
                node_data *n = edited_node;
                undo_stack_->beginMacro(tr("Drag Node"));
                // Only the moving wire leaves a pad, pin or branch.
                if (n->owner || n->connections.size() > 2)
                    undo_stack_->push(new split_node(*doc_, n));
                undo_stack_->push(new connection_move_node(*doc_, d.x(), d.y(), n));
                node_data *partner = join_partner(*doc_, n);
                if (partner)
                    undo_stack_->push(new join_node(*doc_, n, partner));
                undo_stack_->endMacro();
                // The join may have taken the targeted node (or wire) away;
                // the next hover finds the targets again.
                if (partner)
                    clear_targets();
            } else if (edited_polygon && vertex_targeted) {
                undo_stack_->beginMacro(tr("Drag Node"));
                undo_stack_->push(new pol_move_node(*doc_, d.x(), d.y(), edited_polygon, edited_vertex));
                undo_stack_->endMacro();
            }
        }
        ::set_moving_marks(this, moving_marks::reset);
    }
    g.tools.operation_in_progress = false;
}

void myGraphicsView::component_edit_release()
{
    app_state &g = globals();
    tool_state &t = g.tools;
    g.drag_offset = snap_displacement(this, t.release - t.press);
    {
        updates_paused pause(this);
        const QPoint d = g.drag_offset;
        myObject *target = edited_ident ? edited_ident : edited_value;
        if (!d.isNull() && target) {
            undo_stack_->beginMacro(edited_ident ? tr("Drag Ident") : tr("Drag Value"));
            undo_stack_->push(new move_obj(*doc_, d.x(), d.y(), target));
            undo_stack_->endMacro();
        }
        ::set_moving_marks(this, moving_marks::reset);
    }
    t.operation_in_progress = false;
}

void myGraphicsView::synthesize_mouse_move()
{
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    mouseMoveEvent(&move);
}

// ---------------------------------------------------------------------------
// Tools of the view

QCursor myGraphicsView::magnifier_cursor()
{
    // "x" black, " " white, "-" transparent.
    static const char *const rows[16] = {
        "-----xxxx-------", "---xx    xx-----", "--x  xxxx  x----", "-x xx----xx x---",
        "-x x------x x---", "x x--------x x--", "x x--------x x--", "x x--------x x--",
        "x x--------x x--", "-x x------x x---", "-x xx----xx x---", "--x  xxxx   x---",
        "---xx    xxx x--", "-----xxxx---x x-", "-------------x x", "--------------x-",
    };
    // Index 1 is a set bit (colour1, black): black in the bitmap, opaque in
    // the mask.
    QImage bits(16, 16, QImage::Format_Mono);
    QImage mask(16, 16, QImage::Format_Mono);
    for (QImage *i : {&bits, &mask}) {
        i->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        i->fill(0);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = rows[y][x];
            bits.setPixel(x, y, c == 'x' ? 1 : 0);
            mask.setPixel(x, y, c == '-' ? 0 : 1);
        }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 8, 8);
}
