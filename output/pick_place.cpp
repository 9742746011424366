/*
 * Works out where each footprint of a board sits, which side it is on and how far it is turned,
 * then writes the result as CSV. For each component, placement_rows measures the placed pads, asks
 * the supplied reader for the library pads of the same footprint and hands both sets to best_turn,
 * which tries the four quarter turns. A part whose library pads cannot be had still gets a row,
 * with rotation 0, and is collected for a warning. The reader made by library_footprint_pads
 * remembers its results by link, so parts sharing a footprint cause one file read.
 */
#include "output/pick_place.h"
#include "io/file_format.h"
#include "io/library_tree.h"
#include "model/document.h"
#include "model/object.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/csv_text.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("fab_package", text); }

// At 0.00001 inch a unit, a millimetre is 100000 / 25.4 = 3937.008 units; the rounded figure
// shifts a position by about 0.001 mm in 500 mm.
constexpr double units_per_mm = 3937.0;

QPoint anchor(const myObject &o) { return o.node1 ? QPoint(o.node1->x, o.node1->y) : QPoint(o.x1, o.y1); }

int pad_height(const myObject &o) { return o.kind == OBJ_VIA ? o.width : o.height; }

// A point of the library turned to a placement: mirrored left to right
// first when on the bottom, then turned counter-clockwise by quarter turns
// seen from the top (Y up).
QPointF placed(QPointF p, bool bottom, int quarters)
{
    // The mirror has to come before the turn: with one quarter turn, (1, 0) goes to (-1, 0) and
    // then to (0, -1), while turning first would give (0, 1).
    if (bottom)
        p.setX(-p.x());
    for (int i = 0; i < quarters; ++i)
        p = QPointF(-p.y(), p.x());
    return p;
}

// The turn (0..3 quarter turns) that brings the library pads onto the placed
// ones best, by pad number; positions taken about the centre of the pads
// both have, Y up. Pad sizes settle the turn of a single pad.
int best_turn(const QVector<library_pad> &library, const QHash<int, const myObject *> &pads, bool bottom)
{
    QVector<QPair<const library_pad *, const myObject *>> pairs;
    for (const library_pad &l : library) {
        const auto it = pads.constFind(l.number);
        if (it != pads.constEnd())
            pairs.append({&l, *it});
    }
    // With no pad number in common there is nothing to compare, and the divisions by the pair
    // count below need at least one pair.
    if (pairs.isEmpty())
        return 0;
    QPointF lc, pc;
    for (const auto &p : pairs) {
        lc += QPointF(p.first->at.x(), -double(p.first->at.y()));
        pc += QPointF(anchor(*p.second).x(), -double(anchor(*p.second).y()));
    }
    // Taking each set's own centre away removes the shift between library and board, which leaves
    // the turn to be judged.
    lc /= pairs.size();
    pc /= pairs.size();
    int best = 0;
    double best_error = std::numeric_limits<double>::infinity();
    for (int q = 0; q < 4; ++q) {
        double error = 0;
        for (const auto &p : pairs) {
            const QPointF l = placed(QPointF(p.first->at.x(), -double(p.first->at.y())) - lc, bottom, q);
            const QPoint a = anchor(*p.second);
            const QPointF d = l - (QPointF(a.x(), -double(a.y())) - pc);
            error += d.x() * d.x() + d.y() * d.y();
            // A quarter turn swaps a pad's sides.
            const bool swapped = q % 2 == 1;
            const double w = swapped ? p.first->height : p.first->width;
            const double h = swapped ? p.first->width : p.first->height;
            // With one pad both centred positions are zero and this term alone counts: a 20 x 40
            // library pad placed as 40 x 20 scores 40 at turn 0 and 0 at turn 1.
            error += std::abs(w - p.second->width) + std::abs(h - pad_height(*p.second));
        }
        // The small margin lets the lower turn win a tie, so a single square pad stays at 0
        // instead of following rounding noise.
        if (error < best_error - 1e-6) {
            best_error = error;
            best = q;
        }
    }
    return best;
}

// Keeps the reader's messages out of sight: a footprint that cannot be
// read is one warning of the package, not a box per file.
class quiet_reporter : public reporter {
public:
    void show(report_kind, const QString &, const QString &) override {}
    int ask(report_kind, const QString &, const QString &, const QStringList &, int default_button, int) override
    {
        // Answering with the default lets a question pass without waiting for anyone.
        return default_button;
    }
};

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

bool natural_less(const QString &a, const QString &b)
{
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            int ei = i, ej = j;
            while (ei < a.size() && is_digit(a[ei]))
                ++ei;
            while (ej < b.size() && is_digit(b[ej]))
                ++ej;
            // Compare the runs as numbers: leading zeros aside, the longer is larger.
            int si = i, sj = j;
            // Stops one short of the end so that a run of zeros still keeps one digit.
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            // C2 against C10 is decided here: one digit against two.
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            const int c = QStringRef(&a, si, ei - si).compare(QStringRef(&b, sj, ej - sj));
            if (c)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    // Reached when both strings end together, for instance C01 and C1; plain text order then keeps
    // different idents from counting as equal.
    return a < b;
}

footprint_pads_reader library_footprint_pads(const QString &footprint_folder)
{
    // Held by shared pointers because the returned function may be copied; the copies then fill
    // and use the same two tables.
    auto cache = std::make_shared<QHash<QString, QVector<library_pad>>>();
    auto failed = std::make_shared<QHash<QString, bool>>();
    return [footprint_folder, cache, failed](const QString &link, QVector<library_pad> &pads) {
        if (failed->contains(link))
            return false;
        const auto it = cache->constFind(link);
        if (it != cache->constEnd()) {
            pads = *it;
            return true;
        }
        const resolved_link r = resolve_library_link(footprint_folder, link);
        bool ok = r.ok();
        QVector<library_pad> read;
        if (ok) {
            myDocument scratch(false);
            myComponent *c = nullptr;
            quiet_reporter quiet;
            // Must stay alive through the import, and is declared after quiet so that it is
            // destroyed first, while the reporter it was given still exists.
            reporter_guard guard(&quiet);
            read_options how;
            how.host_file_type = FILE_PROJECT;
            // A file that reads well but brings no component counts as failed; one whose component
            // has no pads succeeds with an empty list.
            ok = import_file(r.path, scratch, &c, how) && !scratch.components.isEmpty();
            // The scratch document ends with this block, so the pads are copied out as plain
            // values.
            if (ok)
                for (const myObject *o : scratch.components.first()->objects)
                    if (o && o->kind == OBJ_PAD)
                        read.append(library_pad{o->number, anchor(*o), o->width, o->height});
        }
        if (!ok) {
            failed->insert(link, true);
            return false;
        }
        cache->insert(link, read);
        pads = read;
        return true;
    };
}

QVector<placement_row> placement_rows(const myDocument &board, const footprint_pads_reader &read,
                                      QStringList *warnings)
{
    QVector<placement_row> rows;
    QMap<QString, QStringList> unread;   // link -> idents of the parts whose link could not be read
    for (const myComponent *c : board.components) {
        QHash<int, const myObject *> pads;
        // Starting the box inside out lets the first copper pad set all four edges.
        double left = std::numeric_limits<double>::infinity(), top_edge = left;
        double right = -left, bottom_edge = -left;
        int top = 0, bottom = 0, other_bottom = 0, other_top = 0;
        for (const myObject *o : c->objects) {
            if (!o)
                continue;
            if (o->kind != OBJ_PAD) {
                if (o->layer == LAYER_SILK_BOTTOM || o->layer == LAYER_PASTE_BOTTOM || o->layer == LAYER_MASK_BOTTOM)
                    ++other_bottom;
                else if (o->layer == LAYER_SILK_TOP || o->layer == LAYER_PASTE_TOP || o->layer == LAYER_MASK_TOP)
                    ++other_top;
                continue;
            }
            int lo, hi;
            o->layer_span(lo, hi);
            if (hi < LAYER_COPPER_TOP || lo > LAYER_COPPER_BOTTOM)
                continue;   // no copper
            // A pad on several layers says nothing about the side; one on a single inner layer
            // counts towards top.
            if (lo == hi)
                (lo == LAYER_COPPER_BOTTOM ? bottom : top) += 1;
            // A repeated pad number keeps the last pad for matching, while the box below still
            // takes in both.
            pads.insert(o->number, o);
            const QPoint a = anchor(*o);
            const double w = o->width / 2.0, h = pad_height(*o) / 2.0;
            left = std::min(left, a.x() - w);
            right = std::max(right, a.x() + w);
            top_edge = std::min(top_edge, a.y() - h);
            bottom_edge = std::max(bottom_edge, a.y() + h);
        }
        if (pads.isEmpty())
            continue;
        placement_row r;
        r.designator = c->ident;
        r.value = c->value;
        r.package = QFileInfo(c->footprint_link).completeBaseName();
        // Surface pads tell the side; a part of through pads alone by its other drawing.
        r.bottom = bottom != top ? bottom > top : other_bottom > other_top;
        // Centre of the box round the pads, sizes included, not the mean of the pad positions.
        const double cx = (left + right) / 2.0;
        const double cy = (top_edge + bottom_edge) / 2.0;
        r.x = (cx - board.origin.x()) / units_per_mm;
        r.y = (board.origin.y() - cy) / units_per_mm;
        QVector<library_pad> library;
        // The reader is tested first, since calling an empty std::function throws.
        if (read && !c->footprint_link.isEmpty() && read(c->footprint_link, library)) {
            r.rotation = 90 * best_turn(library, pads, r.bottom);
        } else {
            unread[c->footprint_link].append(c->ident);
        }
        rows.append(r);
    }
    // One warning per link, not one per part: a board of many parts of one
    // missing footprint says so once.
    if (warnings)
        for (auto it = unread.constBegin(); it != unread.constEnd(); ++it) {
            QStringList idents = it.value();
            std::stable_sort(idents.begin(), idents.end(), natural_less);
            const int shown_count = 8;
            QString list = QStringList(idents.mid(0, shown_count)).join(QLatin1String(", "));
            // Ten parts give eight names and "and 2 more".
            if (idents.size() > shown_count)
                list += tr(" and %1 more").arg(idents.size() - shown_count);
            warnings->append(it.key().isEmpty()
                                 ? tr("No footprint link for %1: placed at the centre of the pads, rotation 0.").arg(list)
                                 : tr("Footprint %1 cannot be read for %2: placed at the centre of the pads, rotation 0.")
                                       .arg(it.key(), list));
        }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const placement_row &a, const placement_row &b) { return natural_less(a.designator, b.designator); });
    return rows;
}

QByteArray placement_csv(const QVector<placement_row> &rows)
{
    QString out = csv_line({QStringLiteral("Designator"), QStringLiteral("Value"), QStringLiteral("Package"),
                            QStringLiteral("Mid X"), QStringLiteral("Mid Y"), QStringLiteral("Rotation"),
                            QStringLiteral("Layer")});
    auto mm = [](double v) {
        QString t = QString::number(v, 'f', 4);
        // At four decimals -0.00001 prints as -0.0000; the sign is dropped so that zero has one
        // spelling.
        return t == QLatin1String("-0.0000") ? QStringLiteral("0.0000") : t;
    };
    for (const placement_row &r : rows)
        out += csv_line({r.designator, r.value, r.package, mm(r.x), mm(r.y), QString::number(r.rotation),
                         r.bottom ? QStringLiteral("Bottom") : QStringLiteral("Top")});
    return out.toUtf8();
}
