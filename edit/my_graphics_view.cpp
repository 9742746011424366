#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QUndoStack>
#include <algorithm>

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
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The document asks its stack whether there is something to undo. The
    // stack may go before the document record: the hook then answers no.
    if (doc_) {
        QPointer<QUndoStack> stack(undo_stack_);
        doc_->can_undo = [stack]() { return stack && stack->canUndo(); };
    }
    fit_page();
}

myGraphicsView::~myGraphicsView()
{
    // The document record is not touched here: it may already be gone.
    // Its undo hook holds a guarded pointer and answers no from now on.
    undo_stack_->disconnect();
}

QRectF myGraphicsView::page_rect() const
{
    if (!doc_)
        return QRectF();
    const int w = doc_->page_width;
    const int h = doc_->page_height;
    return QRectF(-w / 2, -h / 2, w, h);
}

void myGraphicsView::fit_page()
{
    const QRectF page = page_rect();
    const QSize port = viewport()->size();
    // A view that is not shown yet has no final size: it fits when it is.
    if (page.isEmpty() || !isVisible() || port.width() < 2 || port.height() < 2) {
        fit_pending_ = true;
        return;
    }
    fit_pending_ = false;
    double s = std::min(port.width() / page.width(), port.height() / page.height());
    // The closest a view may come: a schematic 0.02, a board 1 pixel per unit.
    const double limit = doc_ && doc_->is_schematic ? 0.02 : 1.0;
    s = std::min(s, limit);
    setTransform(QTransform::fromScale(s, s));
    centerOn(page.center());
}

void myGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (fit_pending_)
        fit_page();
}

void myGraphicsView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (fit_pending_)
        fit_page();
}

void myGraphicsView::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Only the sheet or board area for now: the objects, the grid and the
    // page frame are painted by the scene painter.
    const app_state &g = globals();
    if (!doc_) {
        painter->fillRect(rect, Qt::white);
        return;
    }
    const design_settings &s = g.settings;
    if (!doc_->is_schematic) {
        painter->fillRect(rect, s.roles[ROLE_PCB_BACKGROUND].colour);
        return;
    }
    if (g.open_file_type == FILE_PROJECT) {
        painter->fillRect(rect, s.roles[ROLE_SCH_BACKGROUND].colour);
        const int w = doc_->page_width;
        const int h = doc_->page_height;
        painter->fillRect(QRect(QPoint(-w / 2, -h / 2), QPoint(w - w / 2 - 1, h - h / 2 - 1)),
                          s.roles[ROLE_SCH_PAGE].colour);
    } else {
        painter->fillRect(rect, s.roles[ROLE_SCH_PAGE].colour);
    }
}
