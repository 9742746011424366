// Board nets, copper islands and the contact tests: small fixture boards
// with the nets each must give, and random boards against the full walks.
#include "board_builder.h"
#include "full_walk.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include "support/test_support.h"
#include <QtTest>

// The clearances these cases were drawn for: 50 thou each (the board
// default is smaller).
static const clearance_values fifty_thou{5000, 5000, 5000};

class tst_board_nets : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void contact_between_nets_data();
    void contact_between_nets();
    void node_flood();
    void islands_in_scene_order();
    void long_chain_does_not_overflow();
    void realtime_tests();
    void random_boards_match_full_walks_data();
    void random_boards_match_full_walks();
    void index_follows_edits();

private:
    std::unique_ptr<test_state> state_;
};

// Each row: what touches what, and the nets expected afterwards. "A" and
// "B" are pads of nets 1 and 2 (belonging to a component when `*_part`);
// "x" is the object under test.
void tst_board_nets::contact_between_nets_data()
{
    QTest::addColumn<bool>("a_part");
    QTest::addColumn<bool>("b_part");
    QTest::addColumn<int>("x_kind");   // OBJ_WIRE: a free track between; OBJ_VIA: a via wired to A on B; OBJ_PAD: B on A
    QTest::addColumn<int>("a_net");
    QTest::addColumn<int>("b_net");
    QTest::addColumn<int>("x_net");
    QTest::newRow("track touching two component pads") << true << true << int(OBJ_WIRE) << 1 << 2 << -1;
    // The first pad spreads its net into the track, which then marks the
    // free pad of the other net.
    QTest::newRow("track touching two free pads") << false << false << int(OBJ_WIRE) << 1 << -1 << 1;
    QTest::newRow("via of net 1 on a component pad") << true << true << int(OBJ_VIA) << 1 << 2 << -1;
    QTest::newRow("via of net 1 on a free pad, the pad spreads first") << true << false << int(OBJ_VIA) << 1 << 2 << -1;
    QTest::newRow("two component pads touching") << true << true << int(OBJ_PAD) << -1 << -1 << -1;
    QTest::newRow("free pad touching a component pad") << true << false << int(OBJ_PAD) << 1 << -1 << -1;
}

void tst_board_nets::contact_between_nets()
{
    QFETCH(bool, a_part);
    QFETCH(bool, b_part);
    QFETCH(int, x_kind);
    QFETCH(int, a_net);
    QFETCH(int, b_net);
    QFETCH(int, x_net);
    board_builder bb;
    myComponent *u1 = bb.component(QStringLiteral("U1"));
    myComponent *u2 = bb.component(QStringLiteral("U2"));
    myObject *a = nullptr, *b = nullptr, *x = nullptr;
    // Pads keep their nets: these footprints count as partnered.
    myComponent partner;
    u1->partner = u2->partner = &partner;
    a = bb.pad(0, 0, 4000, 4000, 0, 1, a_part ? u1 : nullptr);
    if (x_kind == OBJ_WIRE) {
        b = bb.pad(50000, 0, 4000, 4000, 0, 2, b_part ? u2 : nullptr);
        x = bb.track(1000, 0, 49000, 0, 1000);   // its own free ends, touching both pads
    } else if (x_kind == OBJ_VIA) {
        b = bb.pad(50000, 0, 4000, 4000, 0, 2, b_part ? u2 : nullptr);
        x = bb.via(50000, 2500, 2000, 0);   // overlaps B; takes net 1 through the wires from A
        node_data *bend = bb.node(0, 20000);
        bb.wire(a->node1, bend, 500);
        node_data *corner = bb.node(50000, 20000);
        bb.wire(bend, corner, 500);
        bb.wire(corner, x->node1, 500);
    } else {
        b = bb.pad(3000, 0, 4000, 4000, 0, 2, b_part ? u2 : nullptr);
        x = b;
    }
    recompute_board_nets(bb.doc);
    QCOMPARE(a->net_key, a_net);
    if (x != b)
        QCOMPARE(b->net_key, b_net);
    QCOMPARE(x->net_key, x_net);
    // The full walk agrees.
    std::vector<int> indexed;
    for (myObject *o : bb.doc.scene)
        indexed.push_back(o->net_key);
    full_walk::object_nets(bb.doc);
    std::vector<int> walked;
    for (myObject *o : bb.doc.scene)
        walked.push_back(o->net_key);
    QCOMPARE(indexed, walked);
}

void tst_board_nets::node_flood()
{
    board_builder bb;
    myComponent *fp = bb.component(QStringLiteral("R1"));
    myComponent partner;
    fp->partner = &partner;
    myObject *p1 = bb.pad(0, 0, 4000, 4000, 0, 7, fp);
    myObject *p2 = bb.pad(100000, 0, 4000, 4000, 0, 9, fp);
    myObject *v = bb.via(50000, 0, 3000, 5);
    node_data *bend = bb.node(25000, 10000, 3);
    myObject *w1 = bb.wire(p1->node1, bend, 1000);
    myObject *w2 = bb.wire(bend, v->node1, 1000);
    myObject *w3 = bb.wire(v->node1, p2->node1, 1000);
    myComponent *orphan = bb.component(QStringLiteral("R2"));
    myObject *lost = bb.pad(0, 100000, 4000, 4000, 0, 4, orphan);
    myObject *free_pad = bb.pad(100000, 100000, 4000, 4000, 0, 6);
    flood_node_nets(bb.doc);
    // The later pad's flood wins over the earlier one through the via; the
    // pads themselves keep their nets; a footprint without partner loses them.
    QCOMPARE(p1->node1->net, 7);
    QCOMPARE(p2->node1->net, 9);
    QCOMPARE(bend->net, 9);
    QCOMPARE(v->node1->net, 9);
    QCOMPARE(lost->node1->net, 0);
    QCOMPARE(free_pad->node1->net, 6);
    compute_object_nets(bb.doc);
    QCOMPARE(w1->net_key, -1);   // pad 7 at one end, 9 at the other
    QCOMPARE(w2->net_key, 9);
    QCOMPARE(w3->net_key, 9);
    // Keeping pad nets (boards placed without a schematic).
    lost->node1->net = 4;
    flood_node_nets(bb.doc, true);
    QCOMPARE(lost->node1->net, 4);
}

void tst_board_nets::islands_in_scene_order()
{
    board_builder bb;
    // Scene order is highest layer first: bottom copper before top copper.
    myObject *t1 = bb.track(0, 0, 10000, 0, 1000, LAYER_COPPER_TOP);
    myObject *t2 = bb.track(10000, 0, 20000, 0, 1000, LAYER_COPPER_TOP);
    myObject *b1 = bb.track(0, 50000, 10000, 50000, 1000, LAYER_COPPER_BOTTOM);
    myObject *v = bb.via(20000, 0, 2000);   // joins t2 to the bottom track below
    myObject *b2 = bb.track(20000, 0, 20000, 40000, 1000, LAYER_COPPER_BOTTOM);
    myObject *silk = bb.track(0, 0, 10000, 0, 1000, LAYER_SILK_TOP);
    myObject *plane = bb.plane(box_points(-5000, -5000, 5000, 5000), QStringLiteral("GND"), 2500, 1000);
    const int n = compute_copper_islands(bb.doc);
    QCOMPARE(n, 3);
    QCOMPARE(silk->island, -1);
    // Scene order: bottom layer (b1, b2, plane), then top, then the via (its first layer is top).
    QCOMPARE(b1->island, 1);
    QCOMPARE(b2->island, 2);
    QCOMPARE(plane->island, 3);
    QCOMPARE(t1->island, 2);
    QCOMPARE(t2->island, 2);
    QCOMPARE(v->island, 2);
    QCOMPARE(full_walk::islands(bb.doc), n);
}

void tst_board_nets::long_chain_does_not_overflow()
{
    board_builder bb;
    myComponent partner;
    myComponent *fp = bb.component(QStringLiteral("J1"));
    fp->partner = &partner;
    const int count = 100000;
    myObject *start = bb.pad(0, 0, 2000, 2000, 0, 3, fp);
    node_data *prev = start->node1;
    for (int i = 1; i <= count; ++i) {
        node_data *n = bb.node(i * 100, (i % 2) * 100);
        bb.wire(prev, n, 50);
        prev = n;
    }
    // A second chain of loose tracks touching only by copper.
    myObject *seed = bb.pad(0, 1000000, 2000, 2000, 0, 4, fp);
    for (int i = 0; i < count; ++i)
        bb.track(i * 100, 1000000, i * 100 + 100, 1000000, 50);
    recompute_board_nets(bb.doc);
    QCOMPARE(prev->net, 3);
    int net3 = 0, net4 = 0;
    for (myObject *o : bb.doc.scene) {
        net3 += o->net_key == 3;
        net4 += o->net_key == 4;
    }
    QCOMPARE(net3, count + 1);
    QCOMPARE(net4, count + 1);
    QCOMPARE(compute_copper_islands(bb.doc), 2);
    QCOMPARE(seed->island, start->island == 1 ? 2 : 1);
}

void tst_board_nets::realtime_tests()
{
    board_builder bb;
    myComponent partner;
    myComponent *fp = bb.component(QStringLiteral("U1"));
    fp->partner = &partner;
    bb.pad(0, 0, 4000, 4000, 0, 1, fp);
    myObject *own = bb.pad(40000, 0, 4000, 4000, 0, 2, fp);
    recompute_board_nets(bb.doc);
    myObject wire(OBJ_WIRE);
    wire.layer = wire.layer_to = LAYER_COPPER_TOP;
    wire.pen_width = 1000;
    wire.net_key = 2;
    auto route = [&](int x1, int y1, int x2, int y2) {
        wire.x1 = x1;
        wire.y1 = y1;
        wire.x2 = x2;
        wire.y2 = y2;
    };
    route(40000, 0, 2500, 0);   // ends 500 from the other pad's edge: crosses nothing, too close
    QVERIFY(!net_crossing_test(bb.doc, wire));   // 2000 + 500 reaches exactly
    route(40000, 0, 2501, 0);
    QVERIFY(net_crossing_test(bb.doc, wire));
    QVERIFY(!low_insulation_test(bb.doc, wire, fifty_thou));
    route(40000, 0, 7500, 0);   // 5000 + 2000 + 500 from the pad's centre: exactly at the limit
    QVERIFY(!low_insulation_test(bb.doc, wire, fifty_thou));
    route(40000, 0, 7501, 0);
    QVERIFY(low_insulation_test(bb.doc, wire, fifty_thou));
    QVERIFY(!low_insulation_test(bb.doc, wire, clearance_values{5000, 5001, 5000}));
    // A wire of the same net touching its own pad is fine; the pad itself
    // touches copper of its net only through that wire.
    QVERIFY(!same_net_touch_test(bb.doc, *own));
    myObject *t = bb.track(40000, 0, 40000, 20000, 1000);
    recompute_board_nets(bb.doc);
    QCOMPARE(t->net_key, 2);
    QVERIFY(same_net_touch_test(bb.doc, *own));
    // Silk never takes part.
    myObject silk(OBJ_WIRE);
    silk = wire;
    silk.layer = silk.layer_to = LAYER_SILK_TOP;
    silk.x2 = 0;
    QVERIFY(net_crossing_test(bb.doc, silk));
}

void tst_board_nets::random_boards_match_full_walks_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 s = 1; s <= 12; ++s)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s;
}

void tst_board_nets::random_boards_match_full_walks()
{
    QFETCH(quint32, seed);
    board_builder bb;
    random_board(bb, seed);
    flood_node_nets(bb.doc, true);
    compute_object_nets(bb.doc);
    std::vector<int> nets;
    for (myObject *o : bb.doc.scene)
        nets.push_back(o->net_key);
    const int islands = compute_copper_islands(bb.doc);
    std::vector<int> island_of;
    for (myObject *o : bb.doc.scene)
        island_of.push_back(o->island);

    full_walk::object_nets(bb.doc);
    std::vector<int> walked_nets;
    for (myObject *o : bb.doc.scene)
        walked_nets.push_back(o->net_key);
    QCOMPARE(nets, walked_nets);
    QCOMPARE(full_walk::islands(bb.doc), islands);
    std::vector<int> walked_islands;
    for (myObject *o : bb.doc.scene)
        walked_islands.push_back(o->island);
    QCOMPARE(island_of, walked_islands);

    // Crossing and low-insulation tests of random new segments.
    QRandomGenerator rng(seed * 7919);
    for (int i = 0; i < 200; ++i) {
        const QPoint a(int(rng.bounded(200000)), int(rng.bounded(200000)));
        const QPoint b = a + QPoint(int(rng.bounded(60000)) - 30000, int(rng.bounded(60000)) - 30000);
        const int net = int(rng.bounded(5)) - 1;
        const clearance_values c{int(rng.bounded(6000)), int(rng.bounded(6000)), int(rng.bounded(6000))};
        const copper_shape l = line_shape(a, b, rng.bounded(3000), LAYER_COPPER_TOP, LAYER_COPPER_TOP);
        QCOMPARE(first_other_net_conflict(bb.doc, l, net, c) == nullptr, full_walk::crossing_clear(bb.doc, l, net, c));
        QCOMPARE(touches_same_net(bb.doc, l, net), full_walk::same_net_touch(bb.doc, l, net));
    }
}

void tst_board_nets::index_follows_edits()
{
    board_builder bb;
    myObject *t = bb.track(0, 0, 10000, 0, 1000);
    const copper_index *first = &copper_index_of(bb.doc);
    QCOMPARE(first->size(), 1);
    std::vector<int> near;
    first->query(20000, 0, 30000, 0, 0, near);
    QVERIFY(near.empty());
    // Moving the track (a refresh) remakes the index.
    t->node2->x = 25000;
    t->refresh(&bb.doc);
    near.clear();
    copper_index_of(bb.doc).query(20000, 0, 30000, 0, 0, near);
    QCOMPARE(near.size(), size_t(1));
    // So does a new object.
    bb.via(100000, 100000, 2000);
    QCOMPARE(copper_index_of(bb.doc).size(), 2);
}

QTEST_GUILESS_MAIN(tst_board_nets)
#include "tst_board_nets.moc"
