// The clearance test: shapes of every kind, thresholds, and bad input.
#include "board_builder.h"
#include "font/vector_font.h"
#include "rules/clearance.h"
#include "support/test_support.h"
#include <QtTest>
#include <climits>

// The clearances these cases were drawn for: 50 thou each (the board
// default is smaller).
static const clearance_values fifty_thou{5000, 5000, 5000};

// QtTest runs initTestCase once before the other slots, and a slot ending in _data fills the rows
// for the slot of the same name. Most expectations come in pairs, one exactly at the limit and one
// a unit past it, because a distance equal to the limit already counts as a violation.
class tst_clearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tracks_data();
    void tracks();
    void pads_data();
    void pads();
    void filled_copper();
    void text_half_width();
    void layers_and_classes();
    void negative_threshold_never_violates();
    void bad_input();
    void prefilter_box_of_a_test_line();

private:
    // Points at a static inside initTestCase, so this class must not delete it.
    test_state *state_ = nullptr;
};

void tst_clearance::initTestCase()
{
    // Static, so the state outlives this function and serves every later test in the run.
    static test_state state;
    state_ = &state;
    // The text test needs stroke segments from this font, so a failed load stops the run here.
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
}

void tst_clearance::tracks_data()
{
    QTest::addColumn<QLine>("a");
    QTest::addColumn<QLine>("b");
    QTest::addColumn<int>("pen");
    QTest::addColumn<int>("clearance");
    QTest::addColumn<bool>("clear");
    // Parallel tracks 1000 wide: centre lines c + 1000 apart touch the limit.
    QTest::newRow("exactly c apart") << QLine(0, 0, 100000, 0) << QLine(0, 6000, 100000, 6000) << 1000 << 5000 << false;
    // The limit is 500 + 500 + 5000 = 6000 between centre lines, so 6001 is the first clear
    // distance.
    QTest::newRow("one unit further") << QLine(0, 0, 100000, 0) << QLine(0, 6001, 100000, 6001) << 1000 << 5000 << true;
    // The pen also reaches past a track's end: from 10000 to 16000 the gap is 6000, again two half
    // widths plus the clearance.
    QTest::newRow("end to end exactly") << QLine(0, 0, 10000, 0) << QLine(16000, 0, 30000, 0) << 1000 << 5000 << false;
    QTest::newRow("end to end one past") << QLine(0, 0, 10000, 0) << QLine(16001, 0, 30000, 0) << 1000 << 5000 << true;
    // With no width and no clearance the limit is 0, and crossing lines have distance 0, which
    // still violates.
    QTest::newRow("crossing, no width, no clearance") << QLine(0, 0, 10000, 10000) << QLine(0, 10000, 10000, 0) << 0 << 0 << false;
    QTest::newRow("touching end on a slanted line") << QLine(0, 0, 10000, 10000) << QLine(5000, 5000, 5000, 20000) << 0 << 0 << false;
    QTest::newRow("parallel never intersect") << QLine(0, 0, 10000, 0) << QLine(0, 1, 10000, 1) << 0 << 0 << true;
    // The distance is measured square to the lines: a shift of 10000 along x gives 10000 / √2,
    // about 7071, which is over 6000.
    QTest::newRow("diagonal neighbours apart") << QLine(0, 0, 50000, 50000) << QLine(10000, 0, 60000, 50000) << 1000 << 5000 << true;
    // Here 8000 / √2 is about 5657, under 6000, although the shift along x alone would look wide
    // enough.
    QTest::newRow("diagonal neighbours near") << QLine(0, 0, 50000, 50000) << QLine(8000, 0, 58000, 50000) << 1000 << 5000 << false;
}

void tst_clearance::tracks()
{
    QFETCH(QLine, a);
    QFETCH(QLine, b);
    QFETCH(int, pen);
    QFETCH(int, clearance);
    QFETCH(bool, clear);
    board_builder bb;
    myObject *wa = bb.track(a.x1(), a.y1(), a.x2(), a.y2(), pen);
    myObject *wb = bb.track(b.x1(), b.y1(), b.x2(), b.y2(), pen);
    // All three clearances are equal, so these rows don't depend on which one the pair selects.
    const clearance_values c{clearance, clearance, clearance};
    // The fetched variable clear hides the function of that name, hence the :: in front of the
    // call.
    QCOMPARE(::clear(*wa, *wb, c), clear);
    // The result must not depend on the order of the arguments.
    QCOMPARE(::clear(*wb, *wa, c), clear);
}

void tst_clearance::pads_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QLine>("track");
    QTest::addColumn<bool>("clear");
    // Track 1000 wide, line-to-via 5000: a round pad 6000 wide reaches
    // 5000 + 3000 + 500 from its centre to the track's centre line.
    QTest::newRow("round pad, track end at the limit") << 0 << 6000 << 6000 << QLine(8500, 0, 30000, 0) << false;
    QTest::newRow("round pad, one past") << 0 << 6000 << 6000 << QLine(8501, 0, 30000, 0) << true;
    // The nearest point lies in the middle of the track, not at an end: straight across from the
    // pad's centre at 8500.
    QTest::newRow("round pad, passing track") << 0 << 6000 << 6000 << QLine(-20000, 8500, 20000, 8500) << false;
    // A rectangle 6000 x 4000: its edge is at x = 3000.
    QTest::newRow("rectangle edge at the limit") << 1 << 6000 << 4000 << QLine(8500, 0, 30000, 0) << false;
    QTest::newRow("rectangle edge one past") << 1 << 6000 << 4000 << QLine(8501, 0, 30000, 0) << true;
    // The track stays 9000 from the nearest edge, more than 5000 + 500, so only a containment
    // check can find this violation.
    QTest::newRow("track inside a rectangle pad") << 1 << 20000 << 20000 << QLine(-1000, 0, 1000, 0) << false;
    // Rounded, wider than tall: a segment of length w - h, half width h / 2.
    QTest::newRow("rounded wide, end at the limit") << 2 << 12000 << 4000 << QLine(4000 + 2000 + 5500, 0, 40000, 0) << false;
    // The segment ends at (12000 - 4000) / 2 = 4000 from the centre. Adding the half width of 2000
    // and the 5500 of clearance and track gives 11500, and this row starts one past it.
    QTest::newRow("rounded wide, one past") << 2 << 12000 << 4000 << QLine(4000 + 2000 + 5501, 0, 40000, 0) << true;
    // Taller than wide: upright, so sideways it reaches only its half width.
    QTest::newRow("rounded tall, beside at the limit") << 2 << 4000 << 12000 << QLine(2000 + 5500, -1000, 40000, -1000) << false;
    QTest::newRow("rounded tall, beside one past") << 2 << 4000 << 12000 << QLine(2000 + 5501, -1000, 40000, -1000) << true;
    // Above the pad the upright segment's end counts: 4000 + 2000 + 5500 = 11500 from the centre,
    // against 7500 at the side.
    QTest::newRow("rounded tall, above at the limit") << 2 << 4000 << 12000 << QLine(-20000, -(4000 + 2000 + 5500), 20000, -(4000 + 2000 + 5500)) << false;
    // With unequal sides, shape 0 reaches half its width sideways, 6000 here, not half its height.
    QTest::newRow("round ellipse pad, beside") << 0 << 12000 << 4000 << QLine(6000 + 5500, -5000, 6000 + 5500, 5000) << false;
    QTest::newRow("round ellipse pad, one past") << 0 << 12000 << 4000 << QLine(6000 + 5501, -5000, 6000 + 5501, 5000) << true;
}

void tst_clearance::pads()
{
    QFETCH(int, shape);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QLine, track);
    QFETCH(bool, clear);
    board_builder bb;
    myObject *p = bb.pad(0, 0, width, height, shape, 1);
    myObject *w = bb.track(track.x1(), track.y1(), track.x2(), track.y2(), 1000);
    // Only the middle value, line to via, should apply to a pad and a track. Picking a 9999 by
    // mistake would turn the "one past" rows into violations.
    const clearance_values c{9999, 5000, 9999};
    QCOMPARE(::clear(*p, *w, c), clear);
    QCOMPARE(::clear(*w, *p, c), clear);
}

void tst_clearance::filled_copper()
{
    board_builder bb;
    const QPolygon square = box_points(0, 0, 100000, 100000);
    // The track inside is 40000 from the nearest edge of the square, far beyond the limit, so the
    // fill alone decides between the filled and the hollow result.
    myObject *filled = bb.polygon(square, true, 0);
    myObject *hollow = bb.polygon(square, false, 0);
    myObject *inside = bb.track(40000, 50000, 60000, 50000, 1000);
    const clearance_values c = fifty_thou;
    QVERIFY(!clear(*filled, *inside, c));
    QVERIFY(!clear(*inside, *filled, c));
    QVERIFY(clear(*hollow, *inside, c));
    // A filled chain inside another filled chain: containment both ways.
    myObject *small = bb.polygon(box_points(40000, 40000, 45000, 45000), true, 0);
    // The small square's outline is also 40000 from the large one's. Both argument orders are
    // tried because only one of the two shapes contains the other.
    QVERIFY(!clear(*filled, *small, c));
    QVERIFY(!clear(*small, *filled, c));
    QVERIFY(clear(*hollow, *small, c));
    // A round via inside a filled rectangle object.
    myObject *rect = bb.doc.create_object(OBJ_RECTANGLE);
    rect->layer = rect->layer_to = LAYER_COPPER_TOP;
    rect->x1 = 200000;
    rect->y1 = 0;
    rect->width = 50000;
    rect->height = 50000;
    rect->fill = true;
    bb.put(rect);
    myObject *via = bb.via(225000, 25000, 3000);
    QVERIFY(!clear(*rect, *via, c));
    // Same object and same via: clearing the fill flag is enough to change the answer, as the
    // via's centre is 25000 from each edge.
    rect->fill = false;
    QVERIFY(clear(*rect, *via, c));
}

void tst_clearance::text_half_width()
{
    board_builder bb;
    myObject *t = bb.doc.create_object(OBJ_TEXT);
    t->layer = t->layer_to = LAYER_COPPER_TOP;
    t->text = QStringLiteral("I");
    t->text_height = 10;
    t->text_position = 'R';
    t->x1 = 0;
    t->y1 = 0;
    bb.put(t);
    const copper_shape s = shape_of(*t);
    // 0.7 * 60 * 10 is a half width of 420; bold raises the factor to 0.9, giving 540.
    QCOMPARE(s.half, 0.7 * 60 * 10);
    QVERIFY(!s.segments.empty());
    t->bold = true;
    QCOMPARE(shape_of(*t).half, 0.9 * 60 * 10);
    // Back to the thin stroke, because the reach below is worked out from 420.
    t->bold = false;
    // A track just within the stroke's half width plus the clearance.
    int right = INT_MIN;
    // Finds the rightmost stroke end, so the test doesn't depend on the exact form of the glyph.
    for (const shape_segment &g : s.segments)
        right = std::max({right, g.x1, g.x2});
    const int reach = right + 420 + 5000;   // half width 420 rounded down, track without width
    // The track is long and upright so that it passes beside that rightmost point whatever its
    // height.
    myObject *near = bb.track(reach, -100000, reach, 100000, 0);
    myObject *far = bb.track(reach + 1, -100000, reach + 1, 100000, 0);
    QVERIFY(!clear(*t, *near, fifty_thou));
    QVERIFY(clear(*t, *far, fifty_thou));
}

void tst_clearance::layers_and_classes()
{
    board_builder bb;
    myObject *top = bb.track(0, 0, 10000, 0, 1000, LAYER_COPPER_TOP);
    myObject *bottom = bb.track(0, 0, 10000, 0, 1000, LAYER_COPPER_BOTTOM);
    myObject *through = bb.pad(5000, 0, 3000, 3000, 0, 1, nullptr, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    myObject *silk = bb.track(0, 0, 10000, 0, 1000, LAYER_SILK_TOP);
    // Both tracks run over the same points, but they share no layer and so can't conflict.
    QVERIFY(clear(*top, *bottom, fifty_thou));
    // The pad spans top to bottom copper, so it meets the bottom track as well.
    QVERIFY(!clear(*through, *bottom, fifty_thou));
    QVERIFY(is_copper(*top) && is_copper(*bottom) && is_copper(*through));
    QVERIFY(!is_copper(*silk));
    // The clearance is chosen by the pair: two vias use via-to-via only.
    myObject *v1 = bb.via(100000, 0, 2000);
    myObject *v2 = bb.via(100000 + 2000 + 3000, 0, 2000);
    // The centres are 5000 apart and the radii take 1000 each, leaving 3000: exactly the
    // via-to-via limit, even with the other two at 0.
    QVERIFY(!clear(*v1, *v2, clearance_values{0, 0, 3000}));
    // One unit less is clear, and the 9000 values for the other pairs must have no effect.
    QVERIFY(clear(*v1, *v2, clearance_values{9000, 9000, 2999}));
    // Ground planes, idents and values are never tested.
    myObject *plane = bb.plane(box_points(-50000, -50000, 50000, 50000), QStringLiteral("GND"), 2500, 1000, 0,
                               LAYER_COPPER_TOP);
    QVERIFY(clear(*plane, *top, fifty_thou));
}

void tst_clearance::negative_threshold_never_violates()
{
    board_builder bb;
    myObject *a = bb.track(0, 0, 10000, 0, 1000);
    myObject *b = bb.track(0, 0, 10000, 0, 1000);
    QVERIFY(!clear(*a, *b, clearance_values::zero()));
    // The tracks coincide, so their distance is 0. The limit is 500 + 500 - 1001 = -1, and no
    // distance can be that small.
    QVERIFY(clear(*a, *b, clearance_values{-1001, -1001, -1001}));
    // Here the limit is exactly 0, which a distance of 0 still reaches.
    QVERIFY(!clear(*a, *b, clearance_values{-1000, -1000, -1000}));
    // A negative pen lowers the limit too: -2500 + 500 = -2000.
    myObject *neg = bb.track(0, 0, 10000, 0, -5000);
    QVERIFY(clear(*neg, *a, clearance_values::zero()));
}

void tst_clearance::bad_input()
{
    board_builder bb;
    myObject *dot = bb.polygon(QPolygon({QPoint(0, 0)}), true, 1000);
    myObject *empty = bb.polygon(QPolygon(), true, 1000);
    myObject *track = bb.track(0, 0, 1000, 0, 1000);
    // A single point still counts as copper with its pen, and the track starts on it.
    QVERIFY(!clear(*dot, *track, clearance_values::zero()));
    // A polygon without points has no copper, so nothing can come too close to it.
    QVERIFY(clear(*empty, *track, clearance_values::zero()));
    // Ends near the int limits: distances are wide, nothing overflows.
    myObject *far1 = bb.track(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1000);
    // Crosses the previous track as the other diagonal. Coordinate differences reach INT_MAX -
    // INT_MIN, which doesn't fit in an int.
    myObject *far2 = bb.track(INT_MIN, INT_MAX, INT_MAX, INT_MIN, 1000);
    myObject *far3 = bb.track(INT_MAX, INT_MAX, INT_MAX, INT_MAX - 10, 1e12);
    QVERIFY(!clear(*far1, *far2, fifty_thou));
    myObject *pad = bb.pad(INT_MAX, INT_MIN, INT_MAX, -5, 1, 1);
    myObject *rounded = bb.pad(INT_MIN, INT_MAX, -7, INT_MAX, 2, 1);
    // These pairs, each object with itself included, have no fixed answer; they must only give the
    // same one in both orders.
    for (myObject *o : {dot, empty, track, far1, far2, far3, pad, rounded})
        for (myObject *q : {dot, empty, track, far1, far2, far3, pad, rounded})
            QCOMPARE(clear(*o, *q, fifty_thou), clear(*q, *o, fifty_thou));
    // The triangle covers the half where x is at least y, so the corner at smallest x and largest
    // y is outside.
    QVERIFY(!inside_polygon(QPolygon({QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MIN), QPoint(INT_MAX, INT_MAX)}),
                            INT_MIN, INT_MAX));
    // At y = 0 the slanted side is near x = 0 and the upright side at INT_MAX, so this point lies
    // between them.
    QVERIFY(inside_polygon(QPolygon({QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MIN), QPoint(INT_MAX, INT_MAX)}),
                           INT_MAX - 10, 0));
}

void tst_clearance::prefilter_box_of_a_test_line()
{
    // A line's box holds its pen, so copper beside a fill line is not
    // skipped by the prefilter.
    const copper_shape l = line_shape(QPoint(0, 0), QPoint(10000, 0), 7000, LAYER_COPPER_TOP, LAYER_COPPER_TOP);
    // Half the pen, 3500, is added on all four sides, so the right side becomes 10000 + 3500 =
    // 13500.
    QCOMPARE(l.top, -3500);
    QCOMPARE(l.bottom, 3500);
    QCOMPARE(l.left, -3500);
    QCOMPARE(l.right, 13500);
    board_builder bb;
    // The via's radius is 1000, so its edge just touches the pen's edge at 3500, and with zero
    // clearance touching is a violation.
    myObject *v = bb.via(5000, 3500 + 1000, 2000);
    QVERIFY(!clear(l, shape_of(*v), clearance_values::zero()));
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_clearance)
#include "tst_clearance.moc"
