// The static ratsnest of a project's board view: recomputed when a paint
// finds it stale, drawn over the objects.
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings.h"
#include <QPainter>
#include <QPen>
#include <utility>
#include <vector>

void myGraphicsView::paint_ratsnest(QPainter &painter, const QTransform &m)
{
    myDocument *doc = document();
    if (!doc || doc->is_schematic || globals().open_file_type != FILE_PROJECT)
        return;
    if (doc->ratsnest_stale) {
        doc->ratsnest_stale = false;
        ratsnest_lines = compute_ratsnest(*doc);
    }
    // Ends are checked on use: a line whose pad left the board or changed net
    // since it was made is never drawn; the whole ratsnest is made again.
    std::vector<std::pair<const node_data *, const node_data *>> ends;
    ends.reserve(ratsnest_lines.size());
    for (int pass = 0; pass < 2; ++pass) {
        ends.clear();
        bool stale = false;
        node_data *a, *b;
        for (const ratsnest_line &l : ratsnest_lines) {
            if (ratsnest_nodes(*doc, l, a, b))
                ends.emplace_back(a, b);
            else
                stale = true;
        }
        if (!stale || pass == 1)
            break;
        ratsnest_lines = compute_ratsnest(*doc);
    }
    if (ends.empty())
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
    for (const auto &e : ends)
        painter.drawLine(device(e.first), device(e.second));
    painter.restore();
}
