/*
 * Compares a board with its schematics and returns each difference as a violation. Unpaired
 * footprints and components come first, then pairs with different footprint links, then pads that
 * are joined to different pads on the two sides. Pairing is read from the partner links, board
 * connections from the pad nodes and schematic connections from the netlist, so all three must be
 * up to date before the call.
 */
#include "rules/parity.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

constexpr int listed_pads = 6;

QString pad_label(const myObject &pad)
{
    const QString ident = pad.component ? pad.component->ident : QString();
    return (ident.isEmpty() ? QStringLiteral("?") : ident) + QLatin1Char('.') + QString::number(pad.number);
}

QString ident_of(const myComponent &c)
{
    return c.ident.isEmpty() ? QStringLiteral("?") : c.ident;
}

// Middle of the box around a footprint's objects.
QPoint centre_of(const myComponent &c)
{
    QRect box;
    for (const myObject *o : c.objects)
        if (o)
            box = box.united(o->bounding_rect);
    // A footprint without objects, or with only null boxes, is placed at its anchor.
    if (box.isNull())
        return c.anchor;
    // Added in 64 bits, as the sum of two large int coordinates could overflow.
    return QPoint(int((qint64(box.left()) + box.right()) / 2), int((qint64(box.top()) + box.bottom()) / 2));
}

// Pads listed for one half of a pad record: the count above the limit as "+N".
QString pad_list(const std::vector<const myObject *> &pads, int total)
{
    QStringList names;
    for (const myObject *p : pads)
        names << pad_label(*p);
    QString text = names.join(QLatin1Char(' '));
    // The caller stops collecting at listed_pads but passes the full count: nine pads with six
    // collected end in "+3".
    if (total > int(pads.size()))
        text += QStringLiteral(" +%1").arg(total - int(pads.size()));
    return text;
}

} // namespace

std::vector<violation> parity_violations(const myProject &project, const netlist &list)
{
    std::vector<violation> out;
    const myDocument *board = project.board;
    if (!board)
        return out;

    for (myComponent *f : board->components) {
        if (!f || f->partner)
            continue;
        violation v;
        v.kind = violation::missing_component;
        v.part_a = f;
        v.position = centre_of(*f);
        v.text = QStringLiteral("footprint %1 has no schematic component").arg(ident_of(*f));
        out.push_back(std::move(v));
    }
    QSet<int> seen;
    for (myDocument *d : schematics_in_tab_order(project))
        for (myComponent *c : d->components) {
            if (!c || c->partner || seen.contains(c->idstamp))
                continue;
            seen.insert(c->idstamp);
            violation v;
            v.kind = violation::missing_footprint;
            v.part_b = c;
            v.on_board = false;
            v.text = QStringLiteral("component %1 has no footprint").arg(ident_of(*c));
            out.push_back(std::move(v));
        }
    for (myComponent *f : board->components) {
        if (!f || !f->partner || f->footprint_link == f->partner->footprint_link)
            continue;
        violation v;
        v.kind = violation::footprint_link;
        v.part_a = f;
        v.part_b = f->partner;
        v.position = centre_of(*f);
        v.text = QStringLiteral("footprint %1 is %2, the schematics want %3")
                     .arg(ident_of(*f), f->footprint_link.isEmpty() ? QStringLiteral("-") : f->footprint_link,
                          f->partner->footprint_link.isEmpty() ? QStringLiteral("-") : f->partner->footprint_link);
        out.push_back(std::move(v));
    }

    // Pads of paired footprints, by ident then number.
    std::vector<const myObject *> pads;
    // The sort and the loops below use component, partner and node1 without testing them, so pads
    // lacking one are left out here.
    for (const myObject *o : board->scene)
        if (o->kind == OBJ_PAD && o->component && o->component->partner && o->node1)
            pads.push_back(o);
    std::stable_sort(pads.begin(), pads.end(), [](const myObject *a, const myObject *b) {
        const QString &ia = a->component->ident, &ib = b->component->ident;
        return ia != ib ? ia < ib : a->number < b->number;
    });
    // insert replaces an earlier value, so the last entry of a pad counts, as it does in
    // assign_pad_nets.
    QHash<const myObject *, int> listed_net;
    for (const netlist_entry &e : list)
        if (e.pad && e.net > 0)
            listed_net.insert(e.pad, e.net);
    // Group keys: a positive net, or a key of the pad's own (below 0) when
    // it shares none.
    const int n = int(pads.size());
    std::vector<int> board_key(pads.size()), sch_key(pads.size());
    QHash<int, std::vector<int>> board_groups, sch_groups;
    QHash<QPair<int, int>, int> both;
    for (int i = 0; i < n; ++i) {
        const int bn = pads[size_t(i)]->node1->net;
        const int sn = listed_net.value(pads[size_t(i)], 0);
        // Pad 4 without a net gets key -5. Such a key equals no real net and no other pad's key,
        // so unconnected pads form groups of one instead of one large group of net 0.
        board_key[size_t(i)] = bn > 0 ? bn : -1 - i;
        sch_key[size_t(i)] = sn > 0 ? sn : -1 - i;
        board_groups[board_key[size_t(i)]].push_back(i);
        sch_groups[sch_key[size_t(i)]].push_back(i);
        // Counts the pads for each combination of board group and schematic group, so the
        // comparison below need not intersect the groups pad by pad.
        ++both[qMakePair(board_key[size_t(i)], sch_key[size_t(i)])];
    }
    for (int i = 0; i < n; ++i) {
        const int bk = board_key[size_t(i)], sk = sch_key[size_t(i)];
        // Pads that are with this one on both sides, itself included. If the board joins pads 0,
        // 1, 2 and the schematics join 0, 1, 3, then for pad 0 shared is 2 and each side has one
        // pad of its own. The groups are equal exactly when both remainders are 0.
        const int shared = both.value(qMakePair(bk, sk));
        const std::vector<int> &bg = board_groups[bk], &sg = sch_groups[sk];
        const int board_only = int(bg.size()) - shared, sch_only = int(sg.size()) - shared;
        if (board_only == 0 && sch_only == 0)
            continue;
        std::vector<const myObject *> on_board, in_sch;
        // Groups hold their indices in ascending order, so the pads listed keep the order by ident
        // and number.
        for (int j : bg)
            if (sch_key[size_t(j)] != sk && int(on_board.size()) < listed_pads)
                on_board.push_back(pads[size_t(j)]);
        for (int j : sg)
            if (board_key[size_t(j)] != bk && int(in_sch.size()) < listed_pads)
                in_sch.push_back(pads[size_t(j)]);
        QStringList halves;
        if (board_only > 0)
            halves << QStringLiteral("board only ") + pad_list(on_board, board_only);
        if (sch_only > 0)
            halves << QStringLiteral("schematics only ") + pad_list(in_sch, sch_only);
        const myObject *pad = pads[size_t(i)];
        violation v;
        v.kind = violation::pad_connection;
        v.a = const_cast<myObject *>(pad);
        // One of the two lists has a pad here, because a remainder above 0 means at least one pad
        // passed the test for that half. front() is therefore valid.
        v.b = const_cast<myObject *>(!on_board.empty() ? on_board.front() : in_sch.front());
        v.part_a = pad->component;
        v.part_b = pad->component->partner;
        v.position = QPoint(pad->node1->x, pad->node1->y);
        pad->layer_span(v.lo, v.hi);
        v.text = QStringLiteral("pad %1 connections differ: %2").arg(pad_label(*pad), halves.join(QStringLiteral("; ")));
        out.push_back(std::move(v));
    }
    return out;
}
