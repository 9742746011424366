/*
 * Turns the nets of a board into sorted text lines. The nets are recomputed first, then one pass
 * over the scene splits the objects by net_key: negative keys become conflict lines, zero is
 * dropped and positive keys gather in one row per net. The rows are written after that pass,
 * followed by the conflict count and the conflict lines.
 */
#include "rules/net_listing.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include <algorithm>
#include <map>

namespace {

QString pad_name(const myObject &pad)
{
    // A pad without a component is still listed, as "?.3" for number 3.
    const QString ident = pad.component ? pad.component->ident : QStringLiteral("?");
    return ident + QLatin1Char('.') + QString::number(pad.number);
}

QString point_text(int x, int y)
{
    return QStringLiteral("%1,%2").arg(x).arg(y);
}

QString conflict_text(const myObject &o)
{
    switch (o.kind) {
    case OBJ_WIRE:
        return QStringLiteral("wire ") + point_text(o.x1, o.y1) + QLatin1Char(' ') + point_text(o.x2, o.y2);
    case OBJ_VIA:
        return QStringLiteral("via ") + (o.node1 ? point_text(o.node1->x, o.node1->y) : point_text(o.x1, o.y1));
    case OBJ_PAD:
        return QStringLiteral("pad ") + pad_name(o);
    default:
        return kind_name(o.kind) + QLatin1Char(' ')
               + point_text(o.bounding_rect.left(), o.bounding_rect.top());
    }
}

struct net_row {
    QList<const myObject *> pads;
    int tracks = 0;
    int vias = 0;
};

} // namespace

QStringList board_net_lines(myDocument &board)
{
    recompute_board_nets(board);
    // An ordered map, so the net lines come out in ascending order without a sort.
    std::map<int, net_row> nets;
    QStringList conflicts;
    for (const myObject *o : board.scene) {
        if (o->net_key < 0) {
            conflicts << conflict_text(*o);
            continue;
        }
        if (o->net_key == 0)
            continue;
        // The row is made before the kind is tested, so a net that has only other copper still
        // gets a line, with no pads and zero counts.
        net_row &row = nets[o->net_key];
        if (o->kind == OBJ_PAD)
            row.pads << o;
        else if (o->kind == OBJ_WIRE)
            ++row.tracks;
        else if (o->kind == OBJ_VIA)
            ++row.vias;
    }
    // Pads by ident, then by number: R1.2 before R1.10.
    auto before = [](const myObject *a, const myObject *b) {
        const QString ia = a->component ? a->component->ident : QString();
        const QString ib = b->component ? b->component->ident : QString();
        return ia != ib ? ia < ib : a->number < b->number;
    };
    QStringList out;
    for (auto &entry : nets) {
        net_row &row = entry.second;
        // Stable, so pads with equal ident and number keep their scene order.
        std::stable_sort(row.pads.begin(), row.pads.end(), before);
        QString line = QStringLiteral("net %1:").arg(entry.first);
        for (const myObject *p : row.pads)
            line += QLatin1Char(' ') + pad_name(*p);
        line += QStringLiteral(" tracks=%1 vias=%2").arg(row.tracks).arg(row.vias);
        out << line;
    }
    out << QStringLiteral("conflicts=%1").arg(conflicts.size());
    out << conflicts;
    return out;
}
