// A filled ground plane is copper: the pads, vias and tracks its fill
// touches share its net and its island, and pads joined only through it get
// no ratsnest line. An out-of-date fill joins nothing.
#include "board_builder.h"
#include "full_walk.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include "rules/groundplane.h"
#include "rules/plane_copper.h"
#include "rules/ratsnest.h"
#include "support/test_support.h"
#include <QtTest>

namespace {

// A 50000 x 30000 board with a GND plane (net 3) over the whole bottom side:
// two GND through pads far apart, a pad of net 4 between them, a top-side
// GND pad whose track ends on a via inside the plane, a top-side GND pad on
// its own, and a free via (no net: the fill keeps away from it).
struct plane_board {
    board_builder bb;
    myObject *plane, *gnd_a, *gnd_b, *other, *gnd_top, *via, *track, *gnd_alone, *free_via;

    plane_board()
    {
        plane = bb.plane(box_points(0, 0, 50000, 30000), QStringLiteral("GND"), 1000, 500);
        gnd_a = bb.pad(5000, 15000, 2000, 2000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
        gnd_b = bb.pad(45000, 15000, 2000, 2000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
        other = bb.pad(25000, 15000, 2000, 2000, 0, 4, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
        gnd_top = bb.pad(20000, 25000, 2000, 2000, 0, 3);
        via = bb.via(30000, 25000, 1500);
        track = bb.wire(gnd_top->node1, via->node1, 400);
        gnd_alone = bb.pad(40000, 5000, 2000, 2000, 0, 3);
        free_via = bb.via(10000, 5000, 1500);
        flood_node_nets(bb.doc, true);
    }
    void fill(reporter &rep)
    {
        compute_object_nets(bb.doc);
        QCOMPARE(fill_groundplane(bb.doc, *plane, 3, rep), fill_outcome::filled);
        QVERIFY(!plane->fill_lines.isEmpty());
    }
    int lines_of(const ratsnest &r, int net) const
    {
        int n = 0;
        for (const ratsnest_line &l : r)
            n += l.net == net;
        return n;
    }
};

} // namespace

class tst_plane_copper : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void fill_joins_what_it_touches_data();
    void fill_joins_what_it_touches();
    void pieces_are_the_fill_shapes();
    void route_targets_through_plane();
    void random_boards_match_full_walk_data();
    void random_boards_match_full_walk();

private:
    std::unique_ptr<test_state> state_;
};

void tst_plane_copper::fill_joins_what_it_touches_data()
{
    QTest::addColumn<bool>("current");
    QTest::newRow("current fill") << true;
    QTest::newRow("out-of-date fill") << false;
}

void tst_plane_copper::fill_joins_what_it_touches()
{
    QFETCH(bool, current);
    plane_board b;
    b.fill(state_->reporter);
    b.bb.doc.groundplanes_unfilled = !current;

    compute_object_nets(b.bb.doc);
    QCOMPARE(b.plane->net_key, current ? 3 : 0);
    QCOMPARE(b.via->net_key, 3);
    QCOMPARE(b.other->net_key, 4);       // the fill keeps away from it
    QCOMPARE(b.free_via->net_key, 0);    // and from copper of no net

    // Filled: A, B and the top pad through its via share the plane's
    // island; the lone top pad needs the one line. Out of date: three.
    const ratsnest r = compute_ratsnest(b.bb.doc);
    QCOMPARE(b.lines_of(r, 3), current ? 1 : 3);
    QCOMPARE(b.gnd_a->island == b.gnd_b->island, current);
    QCOMPARE(b.gnd_top->island == b.gnd_a->island, current);
    QCOMPARE(b.plane->island == b.gnd_a->island, current);
    QVERIFY(b.gnd_alone->island != b.gnd_a->island);
    QVERIFY(b.other->island != b.gnd_a->island);
    QCOMPARE(b.via->island, b.gnd_top->island);
}

void tst_plane_copper::pieces_are_the_fill_shapes()
{
    plane_board b;
    b.fill(state_->reporter);
    b.bb.doc.groundplanes_unfilled = false;
    const plane_pieces pieces(b.bb.doc);
    const std::vector<copper_shape> shapes = fill_shapes(*b.plane);
    QCOMPARE(size_t(pieces.size()), shapes.size());
    // Every piece near the via is found by the grid, as a walk over all finds it.
    const copper_shape at = shape_of(*b.via);
    QCOMPARE(b.via->layer_to, (unsigned char)LAYER_COPPER_BOTTOM);
    std::vector<int> found;
    pieces.query(at, 0, found);
    std::vector<int> walked;
    for (int i = 0; i < pieces.size(); ++i) {
        const copper_shape &s = pieces.shape(i);
        QCOMPARE(pieces.plane(i), b.plane);
        if (s.left <= at.right && s.right >= at.left && s.top <= at.bottom && s.bottom >= at.top)
            walked.push_back(i);
    }
    QVERIFY(!walked.empty());
    QCOMPARE(found, walked);
    b.bb.doc.groundplanes_unfilled = true;
    QVERIFY(plane_pieces(b.bb.doc).empty());
}

void tst_plane_copper::route_targets_through_plane()
{
    plane_board b;
    b.fill(state_->reporter);
    b.bb.doc.groundplanes_unfilled = false;
    compute_object_nets(b.bb.doc);
    const copper_index &index = copper_index_of(b.bb.doc);
    int seed = -1, far_pad = -1, other = -1;
    for (int i = 0; i < index.size(); ++i) {
        if (index.object(i) == b.gnd_a)
            seed = i;
        if (index.object(i) == b.gnd_b)
            far_pad = i;
        if (index.object(i) == b.other)
            other = i;
    }
    QVERIFY(seed >= 0 && far_pad >= 0 && other >= 0);
    std::vector<char> reached = copper_reach(index, plane_pieces(b.bb.doc), seed);
    QCOMPARE(int(reached[size_t(far_pad)]), 1);
    QCOMPARE(int(reached[size_t(other)]), 0);
    b.bb.doc.groundplanes_unfilled = true;
    reached = copper_reach(index, plane_pieces(b.bb.doc), seed);
    QCOMPARE(int(reached[size_t(far_pad)]), 0);
}

void tst_plane_copper::random_boards_match_full_walk_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 s = 1; s <= 6; ++s)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s;
}

void tst_plane_copper::random_boards_match_full_walk()
{
    // Nets and islands walk the fill as groups of touching runs; the full
    // walk tests every run against every piece of copper.
    QFETCH(quint32, seed);
    board_builder bb;
    random_board(bb, seed, 60);
    myObject *plane = bb.plane(QPolygon({QPoint(3000, 1000), QPoint(196000, 4000), QPoint(190000, 190000),
                                         QPoint(100000, 120000), QPoint(5000, 197000)}),
                               QStringLiteral("GND"), 5000, 1000, int(seed % 3),
                               seed % 2 ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM);
    flood_node_nets(bb.doc, true);
    compute_object_nets(bb.doc);
    const int net = 1 + int(seed % 4);
    QCOMPARE(fill_groundplane(bb.doc, *plane, net, state_->reporter), fill_outcome::filled);
    QVERIFY(!plane->fill_lines.isEmpty());
    bb.doc.groundplanes_unfilled = false;

    compute_object_nets(bb.doc);
    const int islands = compute_copper_islands(bb.doc);
    std::vector<int> nets, island_of;
    for (myObject *o : bb.doc.scene) {
        nets.push_back(o->net_key);
        island_of.push_back(o->island);
    }
    QCOMPARE(plane->net_key, net);

    full_walk::fill_copper walk(bb.doc);
    QVERIFY(walk.shapes.size() > walk.objects + 10);
    walk.object_nets(bb.doc);
    QCOMPARE(walk.islands(bb.doc), islands);
    std::vector<int> walked_nets, walked_islands;
    for (myObject *o : bb.doc.scene) {
        walked_nets.push_back(o->net_key);
        walked_islands.push_back(o->island);
    }
    QCOMPARE(nets, walked_nets);
    QCOMPARE(island_of, walked_islands);
}

QTEST_MAIN(tst_plane_copper)
#include "tst_plane_copper.moc"
