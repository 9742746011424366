/*
 * Moves the document's origin and measures distances, without creating drawing objects. The origin
 * tool does its work in one press. The ruler keeps its start point from the press, refreshes a
 * label on each move while operation_in_progress is set, and paints a line from the start to the
 * shared cursor. Its label is created once and then hidden and reused.
 */
#include "tools/measure_tools.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include "render/scene_painter.h"
#include "tools/drawing_defaults.h"
#include "edit/tool_window.h"
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <cmath>

int set_origin_tool::code() const
{
    return myGraphicsView::tool_set_origin;
}

void set_origin_tool::press(const tool_event &)
{
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    if (!doc)
        return;
    const QPoint p = globals().tools.press;
    // Pressing on the present origin does not mark the file as changed.
    if (doc->origin != p) {
        doc->origin = p;
        // Saved with the file, though outside the history.
        current_tool_window().file_changed();
    }
    v.viewport()->update();
}

// ---------------------------------------------------------------------------

ruler_tool::~ruler_tool()
{
    // The label is a child of the view. If the view went first, the QPointer is already null and
    // the delete does nothing.
    delete label_.data();
}

int ruler_tool::code() const
{
    return myGraphicsView::tool_ruler;
}

QString ruler_tool::label_text(const QPoint &start, const QPoint &cursor, bool y_axis_is_up, int unit)
{
    // Widened to 64 bits before subtracting, so that far apart points overflow neither the
    // difference nor, at ordinary coordinates, the squares.
    const qint64 dx = qint64(cursor.x()) - start.x();
    qint64 dy = qint64(cursor.y()) - start.y();
    if (y_axis_is_up)
        dy = -dy;
    // Fractions of a base unit are cut off, not rounded: 10 by 10 gives 14.14 and so 14.
    const double length = std::trunc(std::sqrt(double(dx * dx + dy * dy)));
    return QCoreApplication::translate("ruler_tool", "Length = %1\n\nX = %2 \nY = %3")
        .arg(length_to_text(length, unit), length_to_text(double(dx), unit), length_to_text(double(dy), unit));
}

QPoint ruler_tool::label_position(const QPoint &p, int w, int h, int view_w, int view_h)
{
    // Each axis flips by itself when fewer than 60 pixels would remain past the label's size. In a
    // view 800 wide, a label 100 wide sits at 650 for a pointer at 640, but at 590 for one at 700.
    QPoint at(p.x() + 10, p.y() + 10);
    if (view_w < p.x() + w + 60)
        at.setX(p.x() - w - 10);
    if (view_h < p.y() + h + 60)
        at.setY(p.y() - h - 10);
    return at;
}

void ruler_tool::press(const tool_event &e)
{
    // Each press starts the measurement afresh where the pointer is.
    fresh_press(view(), e);
    start_ = globals().tools.press;
    globals().tools.operation_in_progress = true;
    view().viewport()->update();
}

void ruler_tool::move(const tool_event &e)
{
    const app_state &g = globals();
    if (!g.tools.operation_in_progress)
        return;
    myGraphicsView &v = view();
    myGraphicsView::updates_paused pause(&v);
    if (!label_) {
        label_ = new QLabel(&v);
        label_->setAutoFillBackground(true);
        label_->setFrameShape(QFrame::Box);
        label_->setMargin(2);
    }
    label_->setText(label_text(start_, e.cursor, g.y_axis_is_up, g.current_unit));
    // Resized before it is placed, since label_position needs the size that fits the new text.
    label_->adjustSize();
    label_->move(label_position(e.device, label_->width(), label_->height(), v.width(), v.height()));
    label_->show();
}

void ruler_tool::right_press(const tool_event &)
{
    if (!globals().tools.operation_in_progress)
        return;
    globals().tools.operation_in_progress = false;
    hide_label();
    view().viewport()->update();
}

void ruler_tool::finish()
{
    hide_label();
}

void ruler_tool::hide_label()
{
    if (label_)
        label_->hide();
}

void ruler_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const myDocument *doc = view().document();
    if (!doc || !globals().tools.operation_in_progress)
        return;
    QPen pen(selection_colour(*doc), 2, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The ends are mapped through m before drawing, so m does not scale the pen width of 2 along
    // with the distance.
    painter.drawLine(m.map(QPointF(start_)).toPoint(), m.map(QPointF(globals().tools.cursor)).toPoint());
}
