// The ratsnest over copper islands against the literal pair loops of the
// tree grown one closest island at a time, on seeded random boards, and the
// net counts of the report.
#include "board_builder.h"
#include "rules/board_nets.h"
#include "rules/ratsnest.h"
#include "support/test_support.h"
#include <QHash>
#include <QSet>
#include <QtTest>
#include <cmath>

namespace {

// The end naming node of board (its place found by a search).
ratsnest_end end_of(const myDocument &board, const node_data *node)
{
    return ratsnest_end_at(node, board.nodes.indexOf(const_cast<node_data *>(node)));
}

// The two nodes of a line, which must not be stale.
std::pair<node_data *, node_data *> nodes_of(const myDocument &board, const ratsnest_line &l)
{
    node_data *a = nullptr, *b = nullptr;
    ratsnest_nodes(board, l, a, b);
    return {a, b};
}

// The growing tree over islands exactly as written: nets 1 .. the largest pad net, pads
// in scene order, the first strictly smallest pair of (u in U, c in C) wins.
ratsnest literal_growing_tree(myDocument &board)
{
    ratsnest out;
    compute_copper_islands(board);
    int largest = 0;
    for (const myObject *o : board.scene)
        if (o->kind == OBJ_PAD && o->node1)
            largest = std::max(largest, o->node1->net);
    for (int n = 1; n <= largest; ++n) {
        QList<myObject *> u, c;
        for (myObject *o : board.scene)
            if (o->kind == OBJ_PAD && o->node1 && o->node1->net == n)
                u.append(o);
        if (u.isEmpty())
            continue;
        auto move_island = [&](int island) {
            for (int i = 0; i < u.size();)
                if (u[i]->island == island)
                    c.append(u.takeAt(i));
                else
                    ++i;
        };
        move_island(u.first()->island);
        while (!u.isEmpty()) {
            qint64 best = -1;
            myObject *bu = nullptr, *bc = nullptr;
            for (myObject *a : u)
                for (myObject *b : c) {
                    const qint64 dx = qint64(a->node1->x) - b->node1->x, dy = qint64(a->node1->y) - b->node1->y;
                    const qint64 d = dx * dx + dy * dy;
                    if (best < 0 || d < best) {
                        best = d;
                        bu = a;
                        bc = b;
                    }
                }
            out.push_back({n, end_of(board, bu->node1), end_of(board, bc->node1)});
            move_island(bu->island);
        }
    }
    return out;
}

// Whether the lines join all islands of each net into one (pads of one
// island count as joined).
bool spans_every_net(const myDocument &board, const ratsnest &lines)
{
    QHash<const node_data *, int> island;
    QHash<int, QList<int>> islands_of_net;
    for (const myObject *o : board.scene)
        if (o->kind == OBJ_PAD && o->node1 && o->node1->net > 0) {
            island.insert(o->node1, o->island);
            islands_of_net[o->node1->net].append(o->island);
        }
    for (auto it = islands_of_net.constBegin(); it != islands_of_net.constEnd(); ++it) {
        QHash<int, int> parent;
        std::function<int(int)> find = [&](int a) { return parent.value(a, a) == a ? a : find(parent.value(a)); };
        for (const ratsnest_line &l : lines)
            if (l.net == it.key()) {
                const auto ends = nodes_of(board, l);
                if (!ends.first)
                    return false;   // a stale line
                const int a = find(island.value(ends.first)), b = find(island.value(ends.second));
                if (a == b)
                    return false;   // a line inside one island, or a cycle
                parent.insert(a, b);
            }
        const int root = find(it.value().first());
        for (int i : it.value())
            if (find(i) != root)
                return false;
    }
    return true;
}

// Many pads on few nets, some joined by tracks; on a coarse grid when ties
// are wanted (equal distances everywhere).
void random_nets(board_builder &b, quint32 seed, int pads, bool coarse)
{
    QRandomGenerator rng(seed);
    auto coord = [&]() { return coarse ? int(rng.bounded(12)) * 5000 : int(rng.bounded(400000)); };
    QList<myObject *> made;
    for (int i = 0; i < pads; ++i)
        made.append(b.pad(coord(), coord(), 1500, 1500, 0, 1 + int(rng.bounded(4))));
    for (int i = 0; i < pads / 4; ++i) {
        myObject *p = made[int(rng.bounded(made.size()))], *q = made[int(rng.bounded(made.size()))];
        if (p != q)
            b.wire(p->node1, q->node1, 300);
    }
}

} // namespace

class tst_ratsnest : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void equals_literal_growing_tree_data();
    void equals_literal_growing_tree();
    void wired_net_has_no_line();
    void huge_net_numbers();
    void stale_line_data();
    void stale_line();

private:
    std::unique_ptr<test_state> state_;
};

void tst_ratsnest::equals_literal_growing_tree_data()
{
    QTest::addColumn<int>("kind");   // 0 random board, 1 random nets, 2 random nets with ties
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 12; ++seed) {
        QTest::addRow("board %u", seed) << 0 << seed;
        QTest::addRow("nets %u", seed) << 1 << seed;
        QTest::addRow("ties %u", seed) << 2 << seed;
    }
}

void tst_ratsnest::equals_literal_growing_tree()
{
    QFETCH(int, kind);
    QFETCH(quint32, seed);
    board_builder b;
    if (kind == 0)
        random_board(b, seed, 250);
    else
        random_nets(b, seed, kind == 1 ? 400 : 150, kind == 2);
    recompute_board_nets(b.doc, true);
    const ratsnest expected = literal_growing_tree(b.doc);
    const ratsnest fast = compute_ratsnest(b.doc);
    QCOMPARE(fast.size(), expected.size());
    QVERIFY(std::abs(ratsnest_length(b.doc, fast) - ratsnest_length(b.doc, expected)) <= 1e-6 * (1 + ratsnest_length(b.doc, expected)));
    QVERIFY(spans_every_net(b.doc, fast));
    // Per net too: a shorter tree on one net cannot hide a longer one on another.
    for (int net = 1; net <= 4; ++net) {
        ratsnest a, e;
        for (const ratsnest_line &l : fast)
            if (l.net == net)
                a.push_back(l);
        for (const ratsnest_line &l : expected)
            if (l.net == net)
                e.push_back(l);
        QVERIFY2(std::abs(ratsnest_length(b.doc, a) - ratsnest_length(b.doc, e)) <= 1e-6 * (1 + ratsnest_length(b.doc, e)),
                 qPrintable(QStringLiteral("net %1").arg(net)));
    }
}

void tst_ratsnest::wired_net_has_no_line()
{
    board_builder b;
    myObject *p1 = b.pad(0, 0, 3000, 3000, 0, 1);
    myObject *p2 = b.pad(50000, 0, 3000, 3000, 0, 1);
    myObject *p3 = b.pad(50000, 40000, 3000, 3000, 0, 1);
    b.pad(0, 90000, 3000, 3000, 0, 2);
    b.wire(p1->node1, p2->node1, 1000);
    recompute_board_nets(b.doc, true);
    ratsnest lines = compute_ratsnest(b.doc);
    QCOMPARE(int(lines.size()), 1);   // the third pad of net 1; net 2 has one pad
    const auto nodes = nodes_of(b.doc, lines[0]);
    const QSet<node_data *> ends{nodes.first, nodes.second};
    QCOMPARE(ends, (QSet<node_data *>{p2->node1, p3->node1}));   // by the closest pads
    const net_counts c = count_nets(b.doc);
    QCOMPARE(c.pads, 4);
    QCOMPARE(c.nets, 1);
    QCOMPARE(c.connections, 2);

    // Copper to the third pad: nothing left to draw, every connection wired.
    b.wire(p2->node1, p3->node1, 1000);
    recompute_board_nets(b.doc, true);
    QVERIFY(compute_ratsnest(b.doc).empty());
}

// Net numbers come from files: only the numbers present are visited.
void tst_ratsnest::huge_net_numbers()
{
    board_builder b;
    b.pad(0, 0, 3000, 3000, 0, 2000000000);
    b.pad(90000, 0, 3000, 3000, 0, 2000000000);
    b.pad(0, 90000, 3000, 3000, 0, 7);
    b.pad(90000, 90000, 3000, 3000, 0, 7);
    b.pad(-2000000000, 2000000000, 3000, 3000, 0, 7);   // far away: no overflow
    recompute_board_nets(b.doc, true);
    const ratsnest lines = compute_ratsnest(b.doc);
    QCOMPARE(int(lines.size()), 3);
    QCOMPARE(lines[0].net, 7);
    QCOMPARE(lines.back().net, 2000000000);
    const net_counts c = count_nets(b.doc);
    QCOMPARE(c.nets, 2);
    QCOMPARE(c.connections, 3);
}


// A line kept across an edit that takes its pad's node off the board, gives
// it another net or puts another node in its place names no node: it is
// neither followed nor counted. A line untouched by the edit still is.
void tst_ratsnest::stale_line_data()
{
    QTest::addColumn<int>("edit");
    QTest::addRow("node taken off the board") << 0;
    QTest::addRow("node on another net") << 1;
    QTest::addRow("a copy of the node in its place") << 2;
    QTest::addRow("an earlier node removed, the list shifts") << 3;   // every line goes stale
}

void tst_ratsnest::stale_line()
{
    QFETCH(int, edit);
    board_builder b;
    node_data *free_node = b.node(5, 5);   // first in the node list
    myObject *q1 = b.pad(0, 90000, 3000, 3000, 0, 2);
    myObject *q2 = b.pad(30000, 90000, 3000, 3000, 0, 2);
    myObject *p1 = b.pad(0, 0, 3000, 3000, 0, 1);
    myObject *p2 = b.pad(50000, 0, 3000, 3000, 0, 1);   // last in the node list
    recompute_board_nets(b.doc, true);
    const ratsnest lines = compute_ratsnest(b.doc);
    QCOMPARE(int(lines.size()), 2);
    QCOMPARE(lines[0].net, 1);
    QCOMPARE(ratsnest_length(b.doc, lines), 50000.0 + 30000.0);

    node_data copy;
    switch (edit) {
    case 0: b.doc.nodes.removeAll(p2->node1); break;
    case 1: p1->node1->net = 3; break;
    case 2:
        copy = *p2->node1;
        b.doc.nodes[b.doc.nodes.indexOf(p2->node1)] = &copy;
        break;
    case 3: b.doc.nodes.removeAll(free_node); break;
    }
    node_data *a = p1->node1, *c = p1->node1;
    QVERIFY(!ratsnest_nodes(b.doc, lines[0], a, c));
    QVERIFY(!a && !c);
    if (edit == 3) {
        // Every node moved up one place: both lines are stale.
        QVERIFY(!ratsnest_nodes(b.doc, lines[1], a, c));
        QCOMPARE(ratsnest_length(b.doc, lines), 0.0);
    } else {
        QVERIFY(ratsnest_nodes(b.doc, lines[1], a, c));
        QCOMPARE((QSet<node_data *>{a, c}), (QSet<node_data *>{q1->node1, q2->node1}));
        QCOMPARE(ratsnest_length(b.doc, lines), 30000.0);
    }
}

QTEST_GUILESS_MAIN(tst_ratsnest)
#include "tst_ratsnest.moc"
