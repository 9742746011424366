// The static ratsnest of a project's board view: recomputed when a paint
// finds it stale, drawn over the objects.
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings.h"
#include <QPainter>
#include <QPen>

void myGraphicsView::paint_ratsnest(QPainter &painter, const QTransform &m)
{
    myDocument *doc = document();
    if (!doc || doc->is_schematic || globals().open_file_type != FILE_PROJECT)
        return;
    if (doc->ratsnest_stale) {
        doc->ratsnest_stale = false;
        ratsnest_lines = compute_ratsnest(*doc);
    }
    if (ratsnest_lines.empty())
        return;
    const QPoint offset = globals().drag_offset;
    auto device = [&](const node_data *n) {
        QPointF p(n->x, n->y);
        if (n->moving_end)
            p += offset;
        return m.map(p).toPoint();
    };
    painter.save();
    painter.setWorldMatrixEnabled(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(globals().settings.roles[ROLE_RATSNEST].colour, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const ratsnest_line &l : ratsnest_lines)
        if (l.a && l.b)
            painter.drawLine(device(l.a), device(l.b));
    painter.restore();
}
