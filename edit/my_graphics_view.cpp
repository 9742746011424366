#include "edit/my_graphics_view.h"
#include "edit/fill_history.h"
#include "edit/edit_steps.h"
#include "edit/hit_cache.h"
#include "edit/mouse_tool_base.h"
#include "edit/mouse_tools.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/tool_window.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include <climits>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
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
    if (under_way && tool_ && tool_->hides_handles_while_busy())
        return;
    schedule_cache_warm_up();
    // Objects map their own points: the painter draws in device pixels.
    const QRect box = selection_rect_device(this);
    if (!box.isNull()) {
        painter->save();
        painter->setWorldMatrixEnabled(false);
        painter->setRenderHint(QPainter::Antialiasing, false);
        paint_selection_handles(*painter, box);
        painter->restore();
    }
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

tool_event myGraphicsView::gesture(const QPoint &device, const QPoint &point, QMouseEvent *event) const
{
    return gesture_event(device, point, event);
}

void myGraphicsView::pass_press(QMouseEvent *event)
{
    QGraphicsView::mousePressEvent(event);
}

void myGraphicsView::pass_release(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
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
    current_tool_window().clear_status();
    const QPoint device = rounded(event->localPos());
    switch (event->button()) {
    case Qt::LeftButton: {
        const QPoint point = scene_point(device);
        // A later click takes the cursor C as its P: C is found afresh where
        // the pointer is, so a click that no move preceded (the view zoomed
        // or scrolled under a still pointer) does not land where the last
        // move was.
        if (globals().tools.click_count >= 1)
            cursor_from_raw(this, point.x(), point.y());
        press_update(this, point.x(), point.y());
        if (mouse_tool *t = tool())
            t->press(gesture(device, point, event));
        return;
    }
    case Qt::RightButton: {
        event->accept();
        const QPoint point = scene_point(device);
        globals().tools.context_position = point;
        if (mouse_tool *t = tool())
            t->right_press(gesture(device, point, event));
        return;
    }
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
    if (mouse_tool *t = tool())
        t->move(gesture(device, point, event));
    show_coordinates(point);
}

void myGraphicsView::show_coordinates(const QPoint &point)
{
    tool_window &w = current_tool_window();
    const app_state &g = globals();
    const int unit = g.current_unit;
    const QPoint origin = doc_->origin;
    const double x = double(point.x()) - origin.x();
    const double y = g.y_axis_is_up ? double(origin.y()) - point.y() : double(point.y()) - origin.y();
    w.show_position(tr("X = %1").arg(length_to_text(x, unit)), tr("Y = %1").arg(length_to_text(y, unit)));
    if (!g.tools.operation_in_progress) {
        w.show_distance(QString(), QString());
        return;
    }
    if (mouse_tool *t = tool(); t && t->shows_distance()) {
        const QPoint &c = g.tools.cursor;
        const QPoint &p = g.tools.press;
        const double dx = double(c.x()) - p.x();
        const double dy = g.y_axis_is_up ? double(p.y()) - c.y() : double(c.y()) - p.y();
        w.show_distance(tr("DX = %1").arg(length_to_text(dx, unit)), tr("DY = %1").arg(length_to_text(dy, unit)));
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
        tool_state &t = globals().tools;
        t.release = t.cursor;
        t.release_node = t.cursor_node;
        const QPoint device = rounded(event->localPos());
        if (mouse_tool *m = tool())
            m->release(gesture(device, scene_point(device), event));
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void myGraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!is_preview && doc_ && event->button() == Qt::LeftButton) {
        const QPoint device = rounded(event->localPos());
        if (mouse_tool *t = tool())
            if (t->double_click(gesture(device, scene_point(device), event))) {
                event->accept();
                return;
            }
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void myGraphicsView::synthesize_mouse_move()
{
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    mouseMoveEvent(&move);
}

// ---------------------------------------------------------------------------
// The zoom tool's cursor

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
