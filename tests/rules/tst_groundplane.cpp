// The ground-plane fill: small boards with the lines each must give, its
// refusals, and random boards against the literal fill.
#include "board_builder.h"
#include "full_walk.h"
#include "io/file_format.h"
#include "rules/board_nets.h"
#include "rules/groundplane.h"
#include "support/test_support.h"
#include <QtTest>

namespace {

// Segments of a plane's fill as lines.
QList<QLine> segments(const myObject &plane)
{
    QList<QLine> out;
    for (int i = 0; i + 1 < plane.fill_lines.size(); i += 2)
        out.append(QLine(plane.fill_lines[i], plane.fill_lines[i + 1]));
    return out;
}

// Whether every fill line keeps the spacing from every copper object of
// another net than `net`.
bool keeps_spacing(const myDocument &doc, const myObject &plane, int net)
{
    const int s = int(plane.pen_width);
    int lo, hi;
    plane.layer_span(lo, hi);
    for (const QLine &l : segments(plane)) {
        const copper_shape line = line_shape(l.p1(), l.p2(), fill_line_width(plane), lo, hi);
        for (myObject *q : full_walk::copper(doc))
            if (q->net_key != net && !clear(line, shape_of(*q), clearance_values{s, s, s}))
                return false;
    }
    return true;
}

const QPolygon board_outline = box_points(0, 0, 50000, 30000);

} // namespace

class tst_groundplane : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void run_stops_and_restarts();
    void net_zero_plane();
    void island_is_pruned();
    void spacing_by_style_data();
    void spacing_by_style();
    void plane_off_copper_is_empty();
    void refused_grids_data();
    void refused_grids();
    void negative_spacing_counts_as_zero();
    void cancelled_run_leaves_plane_empty();
    void random_boards_match_literal_fill_data();
    void random_boards_match_literal_fill();
    void empty_fill_reads_back_filled();

private:
    std::unique_ptr<test_state> state_;
};

void tst_groundplane::run_stops_and_restarts()
{
    board_builder bb;
    myObject *plane = bb.plane(board_outline, QStringLiteral("GND"), 2500, 1000);
    bb.pad(25000, 15000, 4000, 4000, 0, 5, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    myObject *own = bb.pad(2500, 2500, 2000, 2000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    QCOMPARE(fill_groundplane(bb.doc, *plane, 3, state_->reporter), fill_outcome::filled);
    QVERIFY(state_->reporter.messages.isEmpty());
    // Row y = 15000: reach of the pad is 2000 + 1000 + 1250 = 4250, so the
    // run ends at 20000; 22500 ... 27500 fail, the next run starts at 30000.
    QList<QLine> row;
    for (const QLine &l : segments(*plane))
        if (l.y1() == 15000 && l.y2() == 15000)
            row.append(l);
    QCOMPARE(row.size(), 2);
    QCOMPARE(row[0].p2(), QPoint(20000, 15000));
    QCOMPARE(row[1].p1(), QPoint(30000, 15000));
    QVERIFY(keeps_spacing(bb.doc, *plane, 3));
    // Horizontal lines first, then vertical ones.
    bool vertical_seen = false;
    for (const QLine &l : segments(*plane)) {
        if (l.x1() == l.x2())
            vertical_seen = true;
        else
            QVERIFY(!vertical_seen);
    }
    QVERIFY(vertical_seen);
    QCOMPARE(plane->fill_lines, full_walk::fill(bb.doc, *plane, 3));
    Q_UNUSED(own);
}

void tst_groundplane::net_zero_plane()
{
    board_builder bb;
    myObject *plane = bb.plane(board_outline, QStringLiteral("NOPE"), 2500, 1000);
    bb.pad(25000, 15000, 4000, 4000, 0, 5, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    myObject *netless = bb.pad(10000, 10000, 4000, 4000, 0, 0, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    QCOMPARE(fill_groundplane(bb.doc, *plane, 0, state_->reporter), fill_outcome::filled);
    QVERIFY(!plane->fill_lines.isEmpty());
    // Copper with a net stops the runs, copper without one does not.
    QVERIFY(keeps_spacing(bb.doc, *plane, 0));
    bool through_netless = false;
    for (const QLine &l : segments(*plane))
        if (l.y1() == 10000 && l.y2() == 10000 && l.x1() < 10000 && l.x2() > 10000)
            through_netless = true;
    QVERIFY(through_netless);
    QCOMPARE(plane->fill_lines, full_walk::fill(bb.doc, *plane, 0));
    // Without any netless copper nothing is connected.
    netless->node1->net = 7;
    compute_object_nets(bb.doc);
    fill_groundplane(bb.doc, *plane, 0, state_->reporter);
    QVERIFY(plane->fill_lines.isEmpty());
}

void tst_groundplane::island_is_pruned()
{
    board_builder bb;
    myObject *plane = bb.plane(box_points(0, 0, 60000, 40000), QStringLiteral("GND"), 2500, 1000);
    // A closed ring of net-5 tracks on the plane's layer around 15000..35000.
    node_data *c1 = bb.node(15000, 5000, 5), *c2 = bb.node(35000, 5000, 5);
    node_data *c3 = bb.node(35000, 25000, 5), *c4 = bb.node(15000, 25000, 5);
    bb.wire(c1, c2, 500, LAYER_COPPER_BOTTOM);
    bb.wire(c2, c3, 500, LAYER_COPPER_BOTTOM);
    bb.wire(c3, c4, 500, LAYER_COPPER_BOTTOM);
    bb.wire(c4, c1, 500, LAYER_COPPER_BOTTOM);
    bb.pad(50000, 35000, 3000, 3000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    fill_groundplane(bb.doc, *plane, 3, state_->reporter);
    QVERIFY(!plane->fill_lines.isEmpty());
    for (const QLine &l : segments(*plane)) {
        const bool inside_ring = l.x1() > 15000 && l.x2() < 35000 && l.y1() > 5000 && l.y2() < 25000;
        QVERIFY2(!inside_ring, qPrintable(QStringLiteral("kept %1,%2 %3,%4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2())));
    }
    QCOMPARE(plane->fill_lines, full_walk::fill(bb.doc, *plane, 3));
}

void tst_groundplane::spacing_by_style_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::newRow("Full") << 0 << 2500;
    QTest::newRow("Medium") << 1 << 1250;
    QTest::newRow("Thin") << 2 << 625;
}

void tst_groundplane::spacing_by_style()
{
    QFETCH(int, style);
    QFETCH(int, width);
    board_builder bb;
    myObject *plane = bb.plane(board_outline, QStringLiteral("GND"), 2500, 1500, style);
    QCOMPARE(fill_line_width(*plane), width);
    bb.track(5000, 7000, 45000, 21000, 800, LAYER_COPPER_BOTTOM)->net_key = 4;
    bb.pad(30000, 10000, 5000, 3000, 1, 4, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    bb.pad(40000, 25000, 3000, 3000, 0, 2, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    fill_groundplane(bb.doc, *plane, 2, state_->reporter);
    QVERIFY(!plane->fill_lines.isEmpty());
    QVERIFY(keeps_spacing(bb.doc, *plane, 2));
    // One unit less spacing would let some line closer: the spacing is what holds them off.
    QCOMPARE(plane->fill_lines, full_walk::fill(bb.doc, *plane, 2));
}

void tst_groundplane::plane_off_copper_is_empty()
{
    board_builder bb;
    myObject *plane = bb.plane(board_outline, QStringLiteral("GND"), 2500, 1000, 0, LAYER_BOARD);
    bb.pad(25000, 15000, 4000, 4000, 0, 1, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    QCOMPARE(fill_groundplane(bb.doc, *plane, 1, state_->reporter), fill_outcome::filled);
    QVERIFY(plane->fill_lines.isEmpty());
}

void tst_groundplane::refused_grids_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<QPolygon>("outline");
    QTest::newRow("zero") << 0 << board_outline;
    QTest::newRow("negative") << -2500 << board_outline;
    QTest::newRow("too many points") << 10 << box_points(-1000000, -1000000, 1000000, 1000000);
    QTest::newRow("too many in one row") << 1 << box_points(INT_MIN / 2, 0, INT_MAX / 2, 0);
}

void tst_groundplane::refused_grids()
{
    QFETCH(int, grid);
    QFETCH(QPolygon, outline);
    board_builder bb;
    myObject *plane = bb.plane(outline, QStringLiteral("GND"), grid, 1000);
    plane->fill_lines = QPolygon(QVector<QPoint>{QPoint(1, 1), QPoint(2, 2)});
    QCOMPARE(fill_groundplane(bb.doc, *plane, 0, state_->reporter), fill_outcome::refused);
    QVERIFY(plane->fill_lines.isEmpty());
    QCOMPARE(state_->reporter.messages.size(), 1);
    QVERIFY(state_->reporter.last_text().contains(QStringLiteral("GND")));
}

void tst_groundplane::negative_spacing_counts_as_zero()
{
    board_builder bb;
    myObject *neg = bb.plane(board_outline, QStringLiteral("GND"), 2500, -4000);
    bb.pad(25000, 15000, 4000, 4000, 0, 5, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    bb.pad(2500, 2500, 2000, 2000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    fill_groundplane(bb.doc, *neg, 3, state_->reporter);
    const QPolygon negative = neg->fill_lines;
    neg->pen_width = 0;
    fill_groundplane(bb.doc, *neg, 3, state_->reporter);
    QCOMPARE(negative, neg->fill_lines);
    QVERIFY(!negative.isEmpty());
}

void tst_groundplane::cancelled_run_leaves_plane_empty()
{
    board_builder bb;
    myObject *plane = bb.plane(board_outline, QStringLiteral("GND"), 2500, 1000);
    bb.pad(2500, 2500, 2000, 2000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    int calls = 0;
    const fill_outcome how = fill_groundplane(bb.doc, *plane, 3, state_->reporter, [&](qint64 done, qint64 total) {
        [&] { QVERIFY(done > 0 && done <= total); }();
        return ++calls < 3;
    });
    QCOMPARE(how, fill_outcome::cancelled);
    QCOMPARE(calls, 3);
    QVERIFY(plane->fill_lines.isEmpty());
}

void tst_groundplane::random_boards_match_literal_fill_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("style");
    for (quint32 s = 1; s <= 8; ++s)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s << (s % 3 == 0 ? 2500 : 5000) << int(s % 3);
}

void tst_groundplane::random_boards_match_literal_fill()
{
    QFETCH(quint32, seed);
    QFETCH(int, grid);
    QFETCH(int, style);
    board_builder bb;
    random_board(bb, seed, 80);
    // An outline with a notch, over most of the field, on the top copper.
    myObject *plane = bb.plane(QPolygon({QPoint(3000, 1000), QPoint(196000, 4000), QPoint(190000, 190000),
                                         QPoint(100000, 120000), QPoint(5000, 197000)}),
                               QStringLiteral("GND"), grid, 800 + 300 * seed, style, LAYER_COPPER_TOP);
    flood_node_nets(bb.doc, true);
    compute_object_nets(bb.doc);
    const int net = int(seed % 4);
    QCOMPARE(fill_groundplane(bb.doc, *plane, net, state_->reporter), fill_outcome::filled);
    QCOMPARE(plane->fill_lines, full_walk::fill(bb.doc, *plane, net));
}

void tst_groundplane::empty_fill_reads_back_filled()
{
    // A filled board whose plane has no lines is written lines="" and must
    // not come back as unfilled; a plane without the attribute does.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexproject>\n"
                            "<molvexproject version=\"1.4.3\">\n<document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n";
    const QByteArray tail = "</document>\n</molvexproject>\n";
    struct row {
        QByteArray plane;
        bool unfilled;
    };
    const row rows[] = {
        {"<groundplane layer=\"CopperBottom\" points=\"0,0,10,0,10,10\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"\" />\n", false},
        {"<groundplane layer=\"CopperBottom\" points=\"0,0,10,0,10,10\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"0\" />\n", true},
        {"<groundplane layer=\"CopperBottom\" points=\"0,0,10,0,10,10\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"1,1,5,1\" />\n", false},
        {"<groundplane layer=\"CopperBottom\" points=\"0,0,10,0,10,10\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"1,1,5,1\" stale=\"Y\" />\n", true},
        {"<groundplane layer=\"CopperBottom\" points=\"0,0,10,0,10,10\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"1,1,5,1\" stale=\"N\" />\n", false},
    };
    for (const row &r : rows) {
        myProject project;
        int type = 0;
        QVERIFY(read_xml(head + r.plane + tail, QStringLiteral("t.mvx"), read_mode::open, &project, nullptr, type));
        QVERIFY(project.board);
        QCOMPARE(project.board->groundplanes_unfilled, r.unfilled);
        // A stale fill is kept as it was read.
        for (const myObject *o : project.board->scene)
            if (o->kind == OBJ_GROUNDPLANE && QByteArray(r.plane).contains("1,1,5,1"))
                QCOMPARE(o->fill_lines, QPolygon(QVector<QPoint>{QPoint(1, 1), QPoint(5, 1)}));
    }
}

QTEST_GUILESS_MAIN(tst_groundplane)
#include "tst_groundplane.moc"
