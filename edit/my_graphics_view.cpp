#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "render/scene_painter.h"
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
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
    // The document asks its stack whether there is something to undo. The
    // stack may go before the document record: the hook then answers no.
    if (doc_) {
        QPointer<QUndoStack> stack(undo_stack_);
        doc_->can_undo = [stack]() { return stack && stack->canUndo(); };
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
        // The selected-node list is rebuilt by the selection commands that
        // set this flag; painting only acknowledges it.
        doc_->selected_nodes_stale = false;
    }
}

void myGraphicsView::drawForeground(QPainter *painter, const QRectF &)
{
    if (!doc_)
        return;
    const view_geometry geometry{painter->worldTransform(), viewport()->size()};
    paint_scene(*painter, *doc_, geometry, paint_options());
    if (is_preview)
        return;
    // Ratsnest, tool feedback and selection handles are drawn here, in
    // device pixels, once the tools that produce them exist.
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

QPoint myGraphicsView::scene_point(const QPoint &viewport_pos) const
{
    const QPointF p = mapToScene(viewport_pos);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

void myGraphicsView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    event->accept();
    // Events that carry no turn (the end of a touchpad gesture) zoom nothing.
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
    const QPoint pos = event->pos();
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        pan_press_ = pos;
        pan_vertical_ = verticalScrollBar()->value();
        pan_horizontal_ = horizontalScrollBar()->value();
        navigated();
        event->accept();
        return;
    }
    if (current_tool == tool_zoom) {
        if (event->button() == Qt::LeftButton) {
            zoom_press_ = scene_point(pos);
            zoom_pressed_ = true;
            setDragMode(QGraphicsView::RubberBandDrag);
            QGraphicsView::mousePressEvent(event);
        } else if (event->button() == Qt::RightButton) {
            zoom_out(pos);
            event->accept();
        }
        return;
    }
    if (current_tool == tool_hand)
        navigated();
    QGraphicsView::mousePressEvent(event);
}

void myGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    QGraphicsView::mouseMoveEvent(event);
    if (panning_) {
        const QPoint pos = event->pos();
        verticalScrollBar()->setValue(pan_vertical_ - (pos.y() - pan_press_.y()));
        horizontalScrollBar()->setValue(pan_horizontal_ - (pos.x() - pan_press_.x()));
        return;
    }
}

void myGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        panning_ = false;
        event->accept();
        return;
    }
    if (current_tool == tool_zoom && event->button() == Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        setDragMode(QGraphicsView::NoDrag);
        if (!zoom_pressed_)
            return;
        zoom_pressed_ = false;
        const QPoint release = scene_point(event->pos());
        if (release == zoom_press_)
            zoom_in(event->pos());
        else
            fit_rect_exact(QRect(zoom_press_, release).normalized());
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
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

void myGraphicsView::set_tool(int t)
{
    if (t == current_tool)
        return;
    if (zoom_pressed_) {
        zoom_pressed_ = false;
        setDragMode(QGraphicsView::NoDrag);
    }
    current_tool = t;
    setDragMode(t == tool_hand ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    if (t == tool_select) {
        viewport()->setCursor(Qt::ArrowCursor);
    } else if (t == tool_zoom || t == tool_hand) {
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), viewport()->mapToGlobal(QPoint(100, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        mouseMoveEvent(&move);
        if (t == tool_zoom)
            viewport()->setCursor(magnifier_cursor());
    } else {
        viewport()->setCursor(Qt::CrossCursor);
    }
}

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
