// Moving around in a document view: the scale and its limits, zoom steps,
// fits, scrolling by steps, and what the zoom box shows.
#include "edit/my_graphics_view.h"
#include "edit/zoom_box.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// Puts the scene point `p` under the viewport point `at` (as near as whole
// scroll steps allow) at the view's current scale.
void place(myGraphicsView &v, const QPointF &p, const QPointF &at)
{
    const double s = v.scale();
    v.horizontalScrollBar()->setValue(int(std::lround(s * p.x() - at.x())));
    v.verticalScrollBar()->setValue(int(std::lround(s * p.y() - at.y())));
}

} // namespace

double myGraphicsView::max_scale() const
{
    return doc_ && !doc_->is_schematic ? board_max_scale : schematic_max_scale;
}

QPoint myGraphicsView::viewport_centre() const
{
    return QPoint(viewport()->width() / 2, viewport()->height() / 2);
}

QRectF myGraphicsView::visible_scene_rect() const
{
    return QRectF(mapToScene(QPoint(0, 0)), mapToScene(QPoint(viewport()->width(), viewport()->height())));
}

bool myGraphicsView::set_scale_by_factor(double f, const QPoint &anchor)
{
    const double m = scale();
    if (!(f > 0) || !std::isfinite(f) || !(m > 0))
        return false;
    if (f * m > max_scale())
        f = max_scale() / m;
    const QTransform keep = transform();
    const int keep_h = horizontalScrollBar()->value();
    const int keep_v = verticalScrollBar()->value();
    const QPointF fixed = mapToScene(anchor);

    const double s = m * f;
    setTransform(QTransform::fromScale(s, s));
    place(*this, fixed, anchor);

    // Nothing outside the scene may come into view.
    const QPoint last(viewport()->width() - 1, viewport()->height() - 1);
    const QRectF seen = QRectF(mapToScene(QPoint(0, 0)), mapToScene(last)).normalized();
    if (!sceneRect().contains(seen)) {
        setTransform(keep);
        horizontalScrollBar()->setValue(keep_h);
        verticalScrollBar()->setValue(keep_v);
        return false;
    }
    navigated();
    return true;
}

bool myGraphicsView::zoom_in(const QPoint &anchor)
{
    if (!set_scale_by_factor(1.25, anchor))
        return false;
    refresh_zoom_text();
    synthesize_mouse_move();
    return true;
}

bool myGraphicsView::zoom_out(const QPoint &anchor)
{
    if (!set_scale_by_factor(0.8, anchor))
        return false;
    refresh_zoom_text();
    synthesize_mouse_move();
    return true;
}

// ---------------------------------------------------------------------------
// Fits

void myGraphicsView::fit_rect_exact(const QRect &r)
{
    if (r.isEmpty())
        return;
    // Repainting waits until the fit is done. A view whose parent holds its
    // updates back (a tab being switched to) is left to the parent: turning
    // them off here would keep them off after the parent lets go.
    const bool toggle = updatesEnabled();
    if (toggle)
        setUpdatesEnabled(false);
    // As large as the viewport allows, two pixels kept free on each side.
    const double w = std::max(1, viewport()->width() - 4);
    const double h = std::max(1, viewport()->height() - 4);
    const double s = std::min(w / r.width(), h / r.height());
    if (s > 0 && std::isfinite(s)) {
        setTransform(QTransform::fromScale(s, s));
        const QPointF centre(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0);
        place(*this, centre, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
        set_scale_by_factor(1.0);   // keeps the maximum scale
    }
    if (toggle)
        setUpdatesEnabled(true);
    navigated();
    refresh_zoom_text();
}

void myGraphicsView::fit_rect_margin(const QRect &r)
{
    if (r.isEmpty())
        return;
    const int e = int(0.05 * r.width());
    const int f = int(0.05 * r.height());
    fit_rect_exact(r.adjusted(-e, -f, e, f));
}

QRect myGraphicsView::page_rect() const
{
    if (!doc_)
        return QRect();
    const int w = doc_->page_width;
    const int h = doc_->page_height;
    return QRect(QPoint(-w / 2, -h / 2), QPoint(w - w / 2 - 1, h - h / 2 - 1));
}

void myGraphicsView::fit_page()
{
    fit_rect_margin(page_rect());
}

void myGraphicsView::fit_page_width()
{
    const QRect page = page_rect();
    if (!page.isEmpty())
        fit_rect_margin(QRect(QPoint(page.left(), -10), QPoint(page.right(), 9)));
}

void myGraphicsView::fit_page_height()
{
    const QRect page = page_rect();
    if (!page.isEmpty())
        fit_rect_margin(QRect(QPoint(-10, page.top()), QPoint(9, page.bottom())));
}

QRect myGraphicsView::objects_rect() const
{
    QRect r;
    if (doc_)
        for (const myObject *o : doc_->scene)
            r |= o->displayed_rect();
    return r;
}

QRect myGraphicsView::selection_rect() const
{
    QRect r;
    if (!doc_)
        return r;
    for (const myObject *o : doc_->selection)
        r |= o->displayed_rect();
    for (const myComponent *c : doc_->selected_components)
        r |= c->bounding_rect;
    return r;
}

void myGraphicsView::zoom_to_all()
{
    const QRect all = objects_rect();
    if (all.isEmpty())
        empty_document_zoom();
    else
        fit_rect_margin(all);
}

void myGraphicsView::zoom_to_selection()
{
    const QRect sel = selection_rect();
    if (sel.isEmpty())
        zoom_to_all();
    else
        fit_rect_margin(sel);
}

void myGraphicsView::empty_document_zoom()
{
    if (doc_ && doc_->is_schematic && globals().open_file_type == FILE_PROJECT && !is_preview) {
        fit_page();
        return;
    }
    place(*this, QPointF(0, 0), QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    set_scale_by_factor(empty_scale / scale());
    navigated();
    refresh_zoom_text();
}

// ---------------------------------------------------------------------------
// Zoom box and scrolling

void myGraphicsView::refresh_zoom_text()
{
    if (is_preview)
        return;
    if (Zoom *box = Zoom::instance())
        box->refresh(this);
}

void myGraphicsView::pan_step(int dx, int dy)
{
    if (dy != 0) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->value() + (dy < 0 ? -1 : 1) * (bar->pageStep() / 10));
    }
    if (dx != 0) {
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + (dx < 0 ? -1 : 1) * (bar->pageStep() / 10));
    }
    navigated();
    synthesize_mouse_move();
}
