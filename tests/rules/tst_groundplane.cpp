// The ground-plane fill: small boards with the lines each must give, its
// refusals, and random boards against the literal fill.
#include "board_builder.h"
#include "full_walk.h"
#include "io/file_format.h"
#include "rules/board_nets.h"
#include "model/plane_fill.h"
#include "rules/groundplane.h"
#include "rules/insulation.h"
#include "support/test_support.h"
#include <QtTest>

namespace {

// Runs of a plane's fill as lines (every width).
QList<QLine> segments(const myObject &plane)
{
    QList<QLine> out;
    for (const fill_run &r : fill_runs(plane))
        out.append(QLine(r.a, r.b));
    return out;
}

// Whether every fill run, at its own width, keeps the spacing from every
// copper object of another net than `net`, and from `also` when given
// (leaving out the runs that start at spokes_from: a pad's spokes).
bool keeps_spacing(const myDocument &doc, const myObject &plane, int net, const myObject *also = nullptr,
                   QPoint spokes_from = QPoint(INT_MIN, INT_MIN))
{
    const int s = int(plane.pen_width);
    int lo, hi;
    plane.layer_span(lo, hi);
    for (const fill_run &r : fill_runs(plane)) {
        if (r.a == spokes_from)
            continue;
        const copper_shape line = line_shape(r.a, r.b, r.width, lo, hi);
        for (myObject *q : full_walk::copper(doc))
            if ((q->net_key != net || q == also) && !clear(line, shape_of(*q), clearance_values{s, s, s}))
                return false;
    }
    return true;
}

// Whether some run comes within two units of the spacing to another net's
// copper: the runs end at the spacing, not a grid step short of it.
bool reaches_spacing(const myDocument &doc, const myObject &plane, int net)
{
    const int s = int(plane.pen_width) + 2;
    int lo, hi;
    plane.layer_span(lo, hi);
    for (const fill_run &r : fill_runs(plane)) {
        const copper_shape line = line_shape(r.a, r.b, r.width, lo, hi);
        for (myObject *q : full_walk::copper(doc))
            if (q->net_key != net && !clear(line, shape_of(*q), clearance_values{s, s, s}))
                return true;
    }
    return false;
}

// Whether the fill's copper covers every grid point of the runs the
// literal hatch keeps (runs whose points all lie inside the outline): the
// fill reaches at least as far as the hatch did.
bool covers_hatch(const myObject &plane, const QPolygon &hatch)
{
    const std::vector<fill_run> runs = fill_runs(plane);
    const qint64 g = plane.width;
    for (int i = 0; i + 1 < hatch.size(); i += 2) {
        const QPoint a = hatch[i], b = hatch[i + 1];
        const QPoint step(a.x() == b.x() ? 0 : int(g), a.x() == b.x() ? int(g) : 0);
        bool inside = true;
        for (QPoint p = a; inside && p.x() <= b.x() && p.y() <= b.y(); p += step)
            inside = inside_polygon(plane.points, p.x(), p.y());
        if (!inside)
            continue;
        for (QPoint p = a; p.x() <= b.x() && p.y() <= b.y(); p += step) {
            bool covered = false;
            for (const fill_run &r : runs) {
                const int h = r.width / 2;
                if (p.x() < std::min(r.a.x(), r.b.x()) - h || p.x() > std::max(r.a.x(), r.b.x()) + h
                    || p.y() < std::min(r.a.y(), r.b.y()) - h || p.y() > std::max(r.a.y(), r.b.y()) + h)
                    continue;
                const copper_shape run = line_shape(r.a, r.b, 0, 0, 0);
                copper_shape dot = line_shape(p, p, 0, 0, 0);
                if (!clear(run, dot, clearance_values{r.width / 2, r.width / 2, r.width / 2})) {
                    covered = true;
                    break;
                }
            }
            if (!covered) {
                qWarning("hatch point %d,%d not covered", p.x(), p.y());
                return false;
            }
        }
    }
    return true;
}

// The finer runs (narrower than the style width) that add no copper to the
// runs before them: the runs of the style width, then the finer ones the
// longest first (as the fill keeps them), each sampled every eighth of its
// width over its copper. A fill that offers its finer runs both ways keeps
// only the ones that add copper.
int finer_runs_adding_nothing(const myObject &plane)
{
    const std::vector<fill_run> runs = fill_runs(plane);
    const int style = plane_style_width(plane);
    auto inside = [](const fill_run &r, double x, double y) {
        const double ax = std::min(r.a.x(), r.b.x()), bx = std::max(r.a.x(), r.b.x());
        const double ay = std::min(r.a.y(), r.b.y()), by = std::max(r.a.y(), r.b.y());
        const double dx = x < ax ? ax - x : (x > bx ? x - bx : 0), dy = y < ay ? ay - y : (y > by ? y - by : 0);
        return dx * dx + dy * dy <= (r.width / 2.0) * (r.width / 2.0);
    };
    auto length = [](const fill_run &r) {
        return std::abs(qint64(r.b.x()) - r.a.x()) + std::abs(qint64(r.b.y()) - r.a.y());
    };
    std::vector<size_t> order;
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].width < style)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return length(runs[a]) > length(runs[b]); });
    std::vector<const fill_run *> before;
    for (const fill_run &r : runs)
        if (r.width >= style)
            before.push_back(&r);
    int nothing = 0;
    for (size_t i : order) {
        const fill_run &r = runs[i];
        const int h = r.width / 2;
        const QRect box = QRect(r.a, r.b).normalized().adjusted(-h, -h, h, h);
        std::vector<const fill_run *> near;
        for (const fill_run *q : before) {
            const int qh = q->width / 2;
            if (QRect(q->a, q->b).normalized().adjusted(-qh, -qh, qh, qh).intersects(box))
                near.push_back(q);
        }
        // Sample points over the run's box, its round ends included.
        const double step = std::max(1.0, r.width / 8.0);
        bool adds = false;
        for (double x = box.left() + step / 2; !adds && x < box.right(); x += step)
            for (double y = box.top() + step / 2; !adds && y < box.bottom(); y += step)
                adds = inside(r, x, y)
                       && std::none_of(near.begin(), near.end(), [&](const fill_run *q) { return inside(*q, x, y); });
        nothing += adds ? 0 : 1;
        before.push_back(&r);
    }
    return nothing;
}

int finer_run_count(const myObject &plane)
{
    int n = 0;
    for (const fill_run &r : fill_runs(plane))
        n += r.width < plane_style_width(plane) ? 1 : 0;
    return n;
}

// Runs that start at p (the spokes of a pad whose node is p).
int spokes_at(const myObject &plane, QPoint p)
{
    int n = 0;
    for (const fill_run &r : fill_runs(plane))
        if (r.a == p)
            ++n;
    return n;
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
    void random_boards_cover_literal_hatch_data();
    void random_boards_cover_literal_hatch();
    void empty_fill_reads_back_filled();
    void finer_runs_pass_a_narrow_gap();
    void thermal_spokes_data();
    void thermal_spokes();
    void plane_attributes_round_trip_data();
    void plane_attributes_round_trip();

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
    // Row y = 15000: the test reaches 2000 + 1000 + 1250 = 4250 from the
    // pad's centre, so the run ends 4251 short of it and the next starts
    // 4251 after it, not at the grid points 20000 and 30000.
    QList<QLine> row;
    for (const fill_run &r : fill_runs(*plane))
        if (r.a.y() == 15000 && r.b.y() == 15000 && r.width == 2500)
            row.append(QLine(r.a, r.b));
    QCOMPARE(row.size(), 2);
    QCOMPARE(row[0].p2(), QPoint(20749, 15000));
    QCOMPARE(row[1].p1(), QPoint(29251, 15000));
    QVERIFY(keeps_spacing(bb.doc, *plane, 3));
    // Horizontal runs of the style width first, then vertical ones.
    bool vertical_seen = false;
    for (const fill_run &r : fill_runs(*plane)) {
        if (r.width != 2500)
            break;
        const QLine l(r.a, r.b);
        if (l.x1() == l.x2())
            vertical_seen = true;
        else
            QVERIFY(!vertical_seen);
    }
    QVERIFY(vertical_seen);
    QVERIFY(reaches_spacing(bb.doc, *plane, 3));
    QVERIFY(covers_hatch(*plane, full_walk::fill(bb.doc, *plane, 3)));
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
    QVERIFY(covers_hatch(*plane, full_walk::fill(bb.doc, *plane, 0)));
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
    QVERIFY(covers_hatch(*plane, full_walk::fill(bb.doc, *plane, 3)));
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
    QVERIFY(reaches_spacing(bb.doc, *plane, 2));
    QVERIFY(covers_hatch(*plane, full_walk::fill(bb.doc, *plane, 2)));
    // Only Full adds finer runs; the hatches keep their one width.
    for (const fill_run &r : fill_runs(*plane))
        QVERIFY(style == 0 || r.width == width);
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

void tst_groundplane::random_boards_cover_literal_hatch_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("style");
    for (quint32 s = 1; s <= 8; ++s)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s << (s % 3 == 0 ? 2500 : 5000) << int(s % 3);
}

void tst_groundplane::random_boards_cover_literal_hatch()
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
    QVERIFY(keeps_spacing(bb.doc, *plane, net));
    QVERIFY(covers_hatch(*plane, full_walk::fill(bb.doc, *plane, net)));
    // Finer runs that add nothing are left out (Full planes only have them).
    const int finer = finer_run_count(*plane);
    QVERIFY(style == 0 || finer == 0);
    const int nothing = finer_runs_adding_nothing(*plane);
    QVERIFY2(nothing * 20 <= finer, qPrintable(QStringLiteral("%1 of %2 finer runs add nothing").arg(nothing).arg(finer)));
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

void tst_groundplane::finer_runs_pass_a_narrow_gap()
{
    // A net-5 wall across the board with a gap of 4000 of free copper: the
    // grid's runs need 1000 + 2500 + 1000 and stop at it; the half-width
    // runs (3250) pass and fill the far side, which the hatch left empty.
    board_builder bb;
    myObject *plane = bb.plane(box_points(0, 0, 60000, 40000), QStringLiteral("GND"), 2500, 1000);
    bb.track(30000, -1000, 30000, 18000, 500, LAYER_COPPER_BOTTOM)->net_key = 5;
    bb.track(30000, 22500, 30000, 41000, 500, LAYER_COPPER_BOTTOM)->net_key = 5;
    bb.pad(5000, 20000, 2000, 2000, 0, 3, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    compute_object_nets(bb.doc);
    QCOMPARE(fill_groundplane(bb.doc, *plane, 3, state_->reporter), fill_outcome::filled);
    auto far_side = [](const QPolygon &lines, bool widths, const myObject &p) {
        int n = 0;
        if (widths) {
            for (const fill_run &r : fill_runs(p))
                n += r.a.x() > 35000 ? 1 : 0;
        } else {
            for (int i = 0; i + 1 < lines.size(); i += 2)
                n += lines[i].x() > 35000 ? 1 : 0;
        }
        return n;
    };
    const QPolygon hatch = full_walk::fill(bb.doc, *plane, 3);
    QCOMPARE(far_side(hatch, false, *plane), 0);
    QVERIFY(far_side(QPolygon(), true, *plane) > 0);
    // The far side is filled with runs of the style width again.
    bool wide_far = false;
    for (const fill_run &r : fill_runs(*plane))
        wide_far = wide_far || (r.a.x() > 35000 && r.width == 2500);
    QVERIFY(wide_far);
    QVERIFY(keeps_spacing(bb.doc, *plane, 3));
    QVERIFY(reaches_spacing(bb.doc, *plane, 3));
    QVERIFY(covers_hatch(*plane, hatch));
    // Through the gap both directions have room; the finer runs kept add
    // copper to what the runs before them cover.
    const int finer = finer_run_count(*plane);
    QVERIFY(finer > 0);
    QVERIFY(finer_runs_adding_nothing(*plane) * 20 <= finer);
    // The Insulation Check at the plane's spacing finds nothing.
    QVERIFY(find_insulation_violations(bb.doc, clearance_values{1000, 1000, 1000}).violations.empty());
}

void tst_groundplane::thermal_spokes_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<int>("object");   // 0 round pad, 1 narrow pad, 2 via
    QTest::addColumn<bool>("neighbour");
    QTest::addColumn<int>("spokes");
    QTest::addColumn<int>("spoke_width");
    QTest::newRow("four spokes") << true << 0 << false << 4 << 2500;
    QTest::newRow("another net near the right") << true << 0 << true << 3 << 2500;
    QTest::newRow("narrow pad, narrow spokes") << true << 1 << false << 4 << 1200;
    QTest::newRow("via stays solid") << true << 2 << false << 0 << 0;
    QTest::newRow("solid pads") << false << 0 << false << 0 << 0;
}

void tst_groundplane::thermal_spokes()
{
    QFETCH(bool, thermal);
    QFETCH(int, object);
    QFETCH(bool, neighbour);
    QFETCH(int, spokes);
    QFETCH(int, spoke_width);
    board_builder bb;
    myObject *plane = bb.plane(board_outline, QStringLiteral("GND"), 2500, 1000);
    plane->fill = thermal;
    // The plane's only own-net copper: what the fill must join.
    const QPoint c(25000, 15000);
    myObject *own = object == 2 ? bb.via(c.x(), c.y(), 3000, 3)
                                : bb.pad(c.x(), c.y(), object == 1 ? 1200 : 4000, 4000, object == 1 ? 1 : 0, 3,
                                         nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    // A net-5 track just right of the pad: the right spoke would pass
    // within 1000 of it, the fill around it keeps away anyway.
    if (neighbour)
        bb.track(31000, 12000, 31000, 18000, 500, LAYER_COPPER_BOTTOM)->net_key = 5;
    compute_object_nets(bb.doc);
    QCOMPARE(fill_groundplane(bb.doc, *plane, 3, state_->reporter), fill_outcome::filled);
    QVERIFY(!plane->fill_lines.isEmpty());
    QCOMPARE(spokes_at(*plane, c), spokes);
    for (const fill_run &r : fill_runs(*plane))
        if (r.a == c)
            QCOMPARE(r.width, spoke_width);
    QVERIFY(keeps_spacing(bb.doc, *plane, 3));
    if (thermal && object != 2) {
        // Apart from the spokes, the fill keeps the spacing from the pad.
        QVERIFY(keeps_spacing(bb.doc, *plane, 3, own, c));
    } else {
        // Solid: the fill runs over the pad or via.
        bool over = false;
        for (const fill_run &r : fill_runs(*plane))
            over = over || (r.a.y() == c.y() && r.a.x() < c.x() && r.b.x() > c.x());
        QVERIFY(over);
    }
}

void tst_groundplane::plane_attributes_round_trip_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("narrow");
    QTest::newRow("old file: solid, one width") << QByteArray("lines=\"0,5,9,5\"") << false << 1 << 0;
    QTest::newRow("thermal") << QByteArray("thermal=\"Y\" lines=\"0,5,9,5\"") << true << 1 << 0;
    QTest::newRow("finer runs") << QByteArray("lines=\"0,5,9,5\" finelines=\"1,1,1,1,1,1,501,1,0,1,9,1,2,0,2,9\"")
                                << false << 3 << 2;
}

void tst_groundplane::plane_attributes_round_trip()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, thermal);
    QFETCH(int, runs);
    QFETCH(int, narrow);
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexproject>\n"
                            "<molvexproject version=\"1.4.3\">\n<document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n";
    const QByteArray tail = "</document>\n</molvexproject>\n";
    const QByteArray plane = "<groundplane layer=\"CopperBottom\" points=\"0,0,10,0,10,10\" net=\"GND\" spacing=\"1000\" "
                             "grid=\"2500\" style=\"0\" " + attributes + " />\n";
    QPolygon first;
    QByteArray written;
    for (int pass = 0; pass < 2; ++pass) {
        myProject project;
        int type = 0;
        QVERIFY(read_xml(pass == 0 ? head + plane + tail : written, QStringLiteral("t.mvx"), read_mode::open, &project,
                         nullptr, type));
        QVERIFY(project.board);
        const myObject *p = nullptr;
        for (const myObject *o : project.board->scene)
            if (o->kind == OBJ_GROUNDPLANE)
                p = o;
        QVERIFY(p);
        QCOMPARE(p->fill, thermal);
        QCOMPARE(fill_run_count(*p), runs);
        int thin = 0;
        for (const fill_run &r : fill_runs(*p))
            thin += r.width == 500 ? 1 : 0;
        QCOMPARE(thin, narrow);
        if (pass == 0) {
            first = p->fill_lines;
            written = build_xml(project, FILE_PROJECT);
            // Absent means solid: only a thermal plane carries the attribute.
            QCOMPARE(written.contains("thermal=\"Y\""), thermal);
            QVERIFY(!written.contains("thermal=\"N\""));
            QCOMPARE(written.contains("finelines="), narrow > 0);
        } else {
            QCOMPARE(p->fill_lines, first);
        }
    }
}

QTEST_GUILESS_MAIN(tst_groundplane)
#include "tst_groundplane.moc"
