/*
 * Turns each ratsnest line of the board into an unrouted record naming its two pads, placed at the
 * first pad's node. The ratsnest is recomputed on every call.
 */
#include "rules/unrouted.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/ratsnest.h"
#include <algorithm>

namespace {

QString pad_label(const myObject *pad)
{
    if (!pad)
        return QStringLiteral("?");
    const QString ident = pad->component ? pad->component->ident : QString();
    return (ident.isEmpty() ? QStringLiteral("?") : ident) + QLatin1Char('.') + QString::number(pad->number);
}

} // namespace

std::vector<violation> unrouted_violations(myDocument &board, const pad_net_names &names)
{
    std::vector<violation> out;
    const ratsnest lines = compute_ratsnest(board);
    out.reserve(lines.size());
    for (const ratsnest_line &l : lines) {
        violation v;
        v.kind = violation::unrouted;
        node_data *a = nullptr, *b = nullptr;
        ratsnest_nodes(board, l, a, b);
        v.a = a ? a->owner : nullptr;
        v.b = b ? b->owner : nullptr;
        if (a)
            v.position = QPoint(a->x, a->y);
        if (v.a && v.b) {
            int alo, ahi, blo, bhi;
            v.a->layer_span(alo, ahi);
            v.b->layer_span(blo, bhi);
            // The layers both pads share; spans that don't meet leave lo above hi, as 0 to 0 with
            // 3 to 3 gives 3 and 0.
            v.lo = std::max(alo, blo);
            v.hi = std::min(ahi, bhi);
        }
        const QString name = names.value(v.a);
        // The name is used only when both pads carry the same one; otherwise the net number stands
        // in.
        const QString net = !name.isEmpty() && name == names.value(v.b) ? name : QString::number(l.net);
        v.text = QStringLiteral("unrouted %1: %2 - %3").arg(net, pad_label(v.a), pad_label(v.b));
        out.push_back(std::move(v));
    }
    return out;
}
