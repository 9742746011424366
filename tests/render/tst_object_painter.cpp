// Drawing single objects: every kind in its place and nowhere else, pen
// widths, the 45-degree pixel fix, Gerber and Draft pads, drag display, pin
// texts, crosses on unconnected anchors, ground planes and text strokes.
#include "render_fixtures.h"
#include "model/component.h"
#include <QtTest>
#include <climits>
#include <cmath>

using namespace fixture;

namespace {

// qRgb sets the alpha byte to 0xff, so a probe that compares a pixel with one of these masks the
// constant with 0xffffff first. Without the mask the comparison would fail on the alpha byte
// alone.
const QRgb red = qRgb(255, 0, 0);
const QRgb white = qRgb(255, 255, 255);

// paint_object is given no colour of its own, so the colour travels in the shared pen and brush.
// paint_one calls this before it paints, which keeps a colour left by an earlier paint out of the
// pixel counts.
void set_red()
{
    shared_pen.setColor(QColor(red));
    shared_brush.setColor(QColor(red));
}

// Paints one object of doc onto a white image.
QImage paint_one(const myObject &o, const myDocument &doc, const view_geometry &v = view(),
                 paint_context ctx = paint_context())
{
    // The image takes its side from the view, so a test that asks for a larger view also gets a
    // larger picture to probe.
    QImage image = blank(white, v.viewport.width());
    QPainter p(&image);
    set_red();
    // The context is a copy, so the document is filled in here without touching the caller's.
    // Tests set just the tool, vertex or busy flag they are about.
    ctx.doc = &doc;
    paint_object(o, p, v.transform, ctx);
    // The painter is closed before the image is handed back; otherwise it would still be active on
    // the image when the return value is made.
    p.end();
    return image;
}

// A font of one glyph for 'X': a horizontal stroke from (0, -5) to (10, -5),
// advance 12.
void install_bar_font()
{
    // One horizontal stroke makes the height of the drawn box equal to the thickness of the pen,
    // and that is what text_pen_width measures. A glyph with a rise in it would add its own
    // height.
    CharSymbol x;
    x.code = 'X';
    x.width = 12;
    x.segments = {{0, -5, 10, -5}};
    // The table is emptied first, so that no glyph of a font loaded earlier takes part in the
    // measurement.
    globals().font.clear();
    globals().font.insert(x.code, x);
    CharSymbol q = x;
    q.code = '?';
    globals().font.insert(q.code, q);
}

// Builds the object named `what` in doc (already refreshed).
myObject *build(myDocument &doc, const QString &what, char pos, int shape)
{
    // The name picks the object by exact match or prefix, and its ending picks the variant:
    // "polygon filled" gives a polygon with fill set. pos matters to texts, pins, ports and power
    // symbols, shape to pins, pads, ports and power symbols; the other branches ignore them.
    const int layer = doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
    // Stays null when no branch knows the name, and is then returned as null. A caller that takes
    // the name from a table has to check for it.
    myObject *o = nullptr;
    if (what == QLatin1String("wire")) {
        // A schematic gets a wire 1000 units wide, a board a copper track 1500 wide, between the
        // same two nodes.
        o = wire(doc, node(doc, -5000, -3000), node(doc, 8000, 4000), doc.is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP,
                 doc.is_schematic ? 1000 : 1500);
    } else if (what == QLatin1String("polyline")) {
        o = add(doc, OBJ_POLYLINE, layer);
        o->points << QPoint(-10000, 0) << QPoint(0, -8000) << QPoint(9000, 5000);
        o->pen_width = 800;
    } else if (what.startsWith(QLatin1String("ellipse")) || what.startsWith(QLatin1String("rectangle"))) {
        o = add(doc, what.startsWith(QLatin1String("ellipse")) ? OBJ_ELLIPSE : OBJ_RECTANGLE, layer);
        o->x1 = -6000;
        o->y1 = -4000;
        o->width = 12000;
        o->height = 8000;
        o->pen_width = 600;
        o->fill = what.endsWith(QLatin1String("filled"));
    } else if (what.startsWith(QLatin1String("polygon"))) {
        o = add(doc, OBJ_POLYGON, layer);
        o->points << QPoint(-9000, 6000) << QPoint(0, -9000) << QPoint(9000, 6000);
        o->pen_width = 700;
        o->fill = what.endsWith(QLatin1String("filled"));
    } else if (what.startsWith(QLatin1String("text"))) {
        o = add(doc, OBJ_TEXT, layer);
        o->text = QStringLiteral("Ab1");
        o->text_height = 10;
        o->text_position = pos;
        o->text_mirror = what.endsWith(QLatin1String("mirrored"));
        o->bold = what.endsWith(QLatin1String("bold"));
    } else if (what == QLatin1String("pin") || what == QLatin1String("partpin")) {
        if (what == QLatin1String("pin")) {
            // A pin hangs on a node, and its list of connections decides about the cross. A part
            // pin is added without one.
            o = anchored(doc, OBJ_PIN, LAYER_NORMAL, 0, 0);
        } else {
            o = add(doc, OBJ_PARTPIN, LAYER_NORMAL);
            // Pairs with edited->part = 1 in partpins_only_in_symbol_files, where the part pin is
            // drawn; with part 2 the same object vanishes.
            o->drill = 1;
        }
        o->number = 7;
        o->text = QStringLiteral("CLK");
        o->text_height = 8;
        o->text_position = pos;
        o->shape = static_cast<unsigned char>(shape);
    } else if (what.startsWith(QLatin1String("pad"))) {
        o = pad(doc, 0, 0, 6000, 4000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 2500, shape);
    } else if (what == QLatin1String("via")) {
        // The via starts as a round pad and is switched to OBJ_VIA afterwards. pad() was given
        // height 0, so the height is set here to make it as high as it is wide. The refresh at the
        // end then works on the final kind and size.
        o = pad(doc, 0, 0, 5000, 0, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 2500);
        o->kind = OBJ_VIA;
        o->height = 5000;
    } else if (what == QLatin1String("port")) {
        o = anchored(doc, OBJ_PORT, LAYER_NORMAL, 0, 0);
        o->text = QStringLiteral("DATA");
        o->text_height = 8;
        o->text_position = pos;
        o->shape = static_cast<unsigned char>(shape);
    } else if (what == QLatin1String("power")) {
        o = anchored(doc, OBJ_POWER, LAYER_NORMAL, 0, 0);
        o->text = QStringLiteral("VCC");
        o->text_height = 8;
        o->text_position = pos;
        o->shape = static_cast<unsigned char>(shape);
        // On a power symbol this flag shows the name rather than filling the figure, so "VCC"
        // counts towards what is drawn. pin_port_and_power_figures passes false to keep the name
        // away from its probes.
        o->fill = true;
    } else if (what == QLatin1String("groundplane")) {
        o = add(doc, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM);
        o->points << QPoint(-10000, -8000) << QPoint(10000, -8000) << QPoint(10000, 8000) << QPoint(-10000, 8000);
        // The pitch of the fill lines. The loop below sets them 1000 units apart as well, so
        // neighbouring strokes meet; a smaller width would leave gaps and break the solid copper
        // that groundplane_outline_or_fill expects.
        o->width = 1000;
        o->shape = 0;
        // Fill lines are stored as pairs of end points. From -7000 to 7000 in steps of 1000 this
        // makes 15 lines, thus 30 points, each line ending 1000 units inside the outline.
        for (int y = -7000; y <= 7000; y += 1000)
            o->fill_lines << QPoint(-9000, y) << QPoint(9000, y);
        // Lets the fill be painted. With this flag true the painter shows no more than a dotted
        // outline, as groundplane_outline_or_fill checks.
        doc.groundplanes_unfilled = false;
    }
    // The refresh comes after the last field is set, because the rectangle and the text origin
    // that the tests read are worked out from these fields. A field changed later needs another
    // refresh.
    if (o)
        o->refresh(&doc);
    return o;
}

} // namespace

// QFETCH and addColumn need the point lists of pin_port_and_power_figures as a metatype. The
// declaration has to stand before the first use; figure_points further down is the same type under
// another name.
Q_DECLARE_METATYPE(QVector<QPoint>)

class tst_object_painter : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot once for each row of the slot with the same name plus _data, and does
    // not run the _data slot as a test. The two names have to change together, or the test loses
    // its rows.
    void each_kind_stays_in_its_rectangle_data();
    void each_kind_stays_in_its_rectangle();
    void closed_shapes_data();
    void closed_shapes();
    void text_pen_width_data();
    void text_pen_width();
    void thin_lines_stay_one_pixel();
    void diagonal_pixel_fix_data();
    void diagonal_pixel_fix();
    void pads_gerber_and_draft_data();
    void pads_gerber_and_draft();
    void oblong_pad_has_round_ends();
    void moving_objects_follow_the_drag();
    void node_edit_moves_one_vertex();
    void pin_texts_follow_visibility();
    void unconnected_cross();
    void partpins_only_in_symbol_files();
    void groundplane_outline_or_fill();
    void groundplane_outline_dotted_while_edited_data();
    void groundplane_outline_dotted_while_edited();
    void text_strokes_land_where_computed_data();
    void text_strokes_land_where_computed();
    void edited_segment();
    void unknown_kinds_and_shapes_draw_nothing();
    void pin_port_and_power_figures_data();
    void pin_port_and_power_figures();
    void degenerate_objects_paint_safely_data();
    void degenerate_objects_paint_safely();
    void stamped_lines_match_stroked_lines_data();
    void stamped_lines_match_stroked_lines();
};

// Rows for kinds that have no side or shape carry 'R' and 0 as fillers. The name in "what" goes
// straight to build(), so a new row needs a branch there.
void tst_object_painter::each_kind_stays_in_its_rectangle_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<char>("pos");
    QTest::addColumn<int>("shape");
    QTest::newRow("schematic wire") << "wire" << true << 'R' << 0;
    QTest::newRow("track") << "wire" << false << 'R' << 0;
    QTest::newRow("polyline") << "polyline" << true << 'R' << 0;
    QTest::newRow("ellipse") << "ellipse" << false << 'R' << 0;
    QTest::newRow("ellipse filled") << "ellipse filled" << false << 'R' << 0;
    QTest::newRow("rectangle") << "rectangle" << true << 'R' << 0;
    QTest::newRow("rectangle filled") << "rectangle filled" << true << 'R' << 0;
    QTest::newRow("polygon") << "polygon" << true << 'R' << 0;
    QTest::newRow("polygon filled") << "polygon filled" << false << 'R' << 0;
    for (char pos : {'R', 'L', 'T', 'B'}) {
        QTest::newRow(qPrintable(QStringLiteral("schematic text %1").arg(pos))) << "text" << true << pos << 0;
        QTest::newRow(qPrintable(QStringLiteral("board text %1").arg(pos))) << "text" << false << pos << 0;
        QTest::newRow(qPrintable(QStringLiteral("board text %1 mirrored").arg(pos))) << "text mirrored" << false << pos << 0;
    }
    QTest::newRow("bold text") << "text bold" << true << 'R' << 0;
    // Five shapes on four sides make 20 rows. A figure that is right on one side may still leave
    // its rectangle on another, because the rectangle turns with the side.
    for (int shape = 0; shape <= 4; ++shape)
        for (char pos : {'R', 'L', 'T', 'B'})
            QTest::newRow(qPrintable(QStringLiteral("pin %1 %2").arg(shape).arg(pos))) << "pin" << true << pos << shape;
    for (int shape = 0; shape <= 2; ++shape)
        QTest::newRow(qPrintable(QStringLiteral("pad %1").arg(shape))) << "pad" << false << 'R' << shape;
    QTest::newRow("via") << "via" << false << 'R' << 0;
    for (int shape = 0; shape <= 3; ++shape)
        for (char pos : {'R', 'L', 'T', 'B'})
            QTest::newRow(qPrintable(QStringLiteral("port %1 %2").arg(shape).arg(pos))) << "port" << true << pos << shape;
    for (int shape = 0; shape <= 4; ++shape)
        for (char pos : {'R', 'L', 'T', 'B'})
            QTest::newRow(qPrintable(QStringLiteral("power %1 %2").arg(shape).arg(pos))) << "power" << true << pos << shape;
    QTest::newRow("groundplane") << "groundplane" << false << 'R' << 0;
}

void tst_object_painter::each_kind_stays_in_its_rectangle()
{
    QFETCH(QString, what);
    QFETCH(bool, schematic);
    QFETCH(char, pos);
    QFETCH(int, shape);
    test_state state;
    QVERIFY(load_font());
    // Both draw modes are tried for each kind, although the setting is about pads and vias: the
    // others have to stay inside their rectangle whichever mode is on.
    for (bool gerber : {false, true}) {
        globals().settings.live.PCB_pad_via_filled = gerber;
        // A fresh document for each mode, so the second round does not work on nodes and objects
        // left by the first.
        myDocument doc(schematic);
        myObject *o = build(doc, what, pos, shape);
        QVERIFY(o);
        // An empty rectangle would make the comparison below meaningless, so the refresh in
        // build() must have produced one.
        QVERIFY(!o->bounding_rect.isNull());
        const view_geometry v = view();
        const QImage image = paint_one(*o, doc, v);
        const QRect got = box_of(image, red);
        QVERIFY2(!got.isNull(), "nothing drawn");
        // Round caps and Qt's outline of stroked rectangles may reach one
        // pixel past the rectangle's edge. The rectangles of pins, ports and
        // power symbols hold their figures' geometry without the half of the
        // 1000-unit pen that sticks out.
        int slack = 2;
        // The default view has 0.01 pixels a unit, so the 1000-unit pen is 10 pixels wide. Half of
        // it is 5, which raises the slack for these three kinds from 2 to 7 pixels.
        if (what == QLatin1String("pin") || what == QLatin1String("port") || what == QLatin1String("power"))
            slack += pixel_length(v.transform, 1000) / 2;
        const QRect allowed = device_rect(v, o->bounding_rect).adjusted(-slack, -slack, slack, slack);
        QVERIFY2(allowed.contains(got), qPrintable(QStringLiteral("drawn %1,%2 %3x%4 outside %5,%6 %7x%8")
                                                       .arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())
                                                       .arg(allowed.x()).arg(allowed.y()).arg(allowed.width())
                                                       .arg(allowed.height())));
        // ... and fills it, not just a corner of it.
        QVERIFY2(got.width() * 2 >= allowed.width() - 4 || got.height() * 2 >= allowed.height() - 4,
                 "drawing much smaller than its rectangle");
    }
}

void tst_object_painter::closed_shapes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("mirrored");
    for (bool mirrored : {false, true}) {
        const QString m = mirrored ? QStringLiteral(", mirrored view") : QString();
        QTest::newRow(qPrintable(QStringLiteral("rectangle") + m)) << int(OBJ_RECTANGLE) << false << mirrored;
        QTest::newRow(qPrintable(QStringLiteral("filled rectangle") + m)) << int(OBJ_RECTANGLE) << true << mirrored;
        QTest::newRow(qPrintable(QStringLiteral("ellipse") + m)) << int(OBJ_ELLIPSE) << false << mirrored;
        QTest::newRow(qPrintable(QStringLiteral("filled ellipse") + m)) << int(OBJ_ELLIPSE) << true << mirrored;
        // The pad has no hollow row: closed_shapes paints in Gerber mode, where a pad is solid.
        QTest::newRow(qPrintable(QStringLiteral("rectangular pad") + m)) << int(OBJ_PAD) << true << mirrored;
    }
}

void tst_object_painter::closed_shapes()
{
    // A shape with its top-left corner at (1000, -4000), 5000 x 8000 units,
    // seen at 0.01 pixels a unit: 50 x 80 pixels on the side of its corner
    // the drawing has it, also in a view mirrored left to right.
    QFETCH(int, kind);
    QFETCH(bool, filled);
    QFETCH(bool, mirrored);
    test_state state;
    // Set before painting because the rectangular pad is expected solid; in draft mode its middle
    // would stay white.
    globals().settings.live.PCB_pad_via_filled = true;
    myDocument doc(false);
    myObject *o = nullptr;
    if (kind == OBJ_PAD) {
        // A pad is given by its centre, the other shapes by their top-left corner. Centre (3500,
        // 0) with size 5000 x 8000 puts the corner at 3500 - 2500 = 1000 and 0 - 4000 = -4000, the
        // same box as below.
        o = pad(doc, 3500, 0, 5000, 8000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE);
    } else {
        o = add(doc, static_cast<unsigned char>(kind), LAYER_SILK_TOP);
        o->x1 = 1000;
        o->y1 = -4000;
        o->width = 5000;
        o->height = 8000;
        o->pen_width = 200;   // 2 pixels
        o->fill = filled;
        o->refresh(&doc);
    }
    view_geometry v = view();
    // The mirrored transform maps x to 200 - 0.01 * x: 1000 lands on 190 and 6000 on 140. The left
    // edge of the image box is therefore the right edge of the shape.
    if (mirrored)
        v.transform = QTransform(-0.01, 0, 0, 0.01, 200, 200);
    const QImage image = paint_one(*o, doc, v);
    const QRect got = box_of(image, red);
    // x from 1000 to 6000: pixels 210 ... 259, or 140 ... 189 mirrored.
    const int left = mirrored ? 140 : 210;
    // The far edge gets one pixel more tolerance than the near one, since the outline of a stroked
    // rectangle may reach a pixel past it. The same holds for the bottom edge in the next check.
    QVERIFY2(qAbs(got.left() - left) <= 1 && qAbs(got.right() - (left + 49)) <= 2,
             qPrintable(QStringLiteral("%1 ... %2").arg(got.left()).arg(got.right())));
    QVERIFY(qAbs(got.top() - 160) <= 1 && qAbs(got.bottom() - 239) <= 2);
    // Filled or hollow inside; an ellipse leaves its box's corners empty.
    QCOMPARE(pixel(image, QPoint(left + 25, 200)) == (red & 0xffffff), filled);
    // The probe is 3 pixels in from the corner. Measured from the centre it is 22 of 25 pixels
    // across and 37 of 40 up: 0.77 + 0.86 is more than 1, so it lies outside the ellipse although
    // well inside the box.
    if (kind == OBJ_ELLIPSE)
        QCOMPARE(pixel(image, QPoint(left + 3, 163)), white & 0xffffff);
    else
        QCOMPARE(pixel(image, QPoint(left, 160)), red & 0xffffff);
}

void tst_object_painter::text_pen_width_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("thickness");
    // Height 10: 600 units a step; the pen is 1.8 steps (2.6 bold).
    QTest::newRow("2 pixels become the cosmetic pen") << 0.0025 << false << 1;   // 2.7 -> 2 -> 0
    QTest::newRow("bold 3 pixels stay") << 0.0025 << true << 3;                 // 3.9 -> 3
    QTest::newRow("5 pixels stay") << 0.005 << false << 5;                      // 5.4 -> 5
    QTest::newRow("1 pixel") << 0.001 << false << 1;                            // 1.08 -> 1 -> 0
}

// Follows the text pen from units to whole pixels. The normal pen is 1.8 * 600 = 1080 units, the
// bold one 2.6 * 600 = 1560; at 0.0025 these are 2.7 and 3.9 pixels, cut down to 2 and 3. A pen of
// width 0 is Qt's cosmetic pen, one pixel thick at every scale.
void tst_object_painter::text_pen_width()
{
    QFETCH(double, scale);
    QFETCH(bool, bold);
    QFETCH(int, thickness);
    test_state state;
    install_bar_font();
    myDocument doc(true);
    myObject *t = add(doc, OBJ_TEXT, LAYER_NORMAL);
    t->text = QStringLiteral("X");
    t->text_height = 10;
    t->text_position = 'R';
    t->bold = bold;
    // The text is placed by the refresh, so it has to follow the text, height, side and bold
    // settings.
    t->refresh(&doc);
    const QImage image = paint_one(*t, doc, view(scale));
    const QRect got = box_of(image, red);
    QVERIFY(!got.isNull());
    QCOMPARE(got.height(), thickness);
}

void tst_object_painter::thin_lines_stay_one_pixel()
{
    test_state state;
    myDocument doc(false);
    myObject *w = wire(doc, node(doc, -500000, 0), node(doc, 500000, 0), LAYER_COPPER_TOP, 1500);
    const QImage image = paint_one(*w, doc, view(0.0001));   // 0.15 pixels wide
    const QRect got = box_of(image, red);
    QCOMPARE(got.height(), 1);
    // A million units at 0.0001 make 100 pixels. One may be lost at an end through rounding, but
    // the line must not break up or vanish because its pen is thinner than a pixel.
    QVERIFY(got.width() >= 99);
}

void tst_object_painter::diagonal_pixel_fix_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    // A line that spans d pixel steps covers d + 1 pixels, so 11 by 9 fills a box of 12 x 10. When
    // the two differences are one apart, the longer is cut to the shorter: 11 by 10 becomes 10 by
    // 10 steps and fills 11 x 11.
    QTest::addColumn<QSize>("box");
    // Pixel differences of the two ends (100 units a pixel).
    QTest::newRow("11 by 10 becomes a clean diagonal") << 11 << 10 << QSize(11, 11);
    QTest::newRow("10 by 11 becomes a clean diagonal") << 10 << 11 << QSize(11, 11);
    // A difference of two pixels is outside the fix. Without this row a fix that bends nearby
    // slopes to 45 degrees as well would pass unseen.
    QTest::newRow("11 by 9 stays") << 11 << 9 << QSize(12, 10);
    QTest::newRow("leftward 11 by 10") << -11 << 10 << QSize(11, 11);
    QTest::newRow("horizontal stays") << 11 << 0 << QSize(12, 1);
}

void tst_object_painter::diagonal_pixel_fix()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QSize, box);
    test_state state;
    myDocument doc(false);
    // At 100 units a pixel the end falls exactly dx and dy pixels from the start. The pen of 10
    // units is a tenth of a pixel, so the line is one pixel thick and adds nothing to the box.
    myObject *w = wire(doc, node(doc, 0, 0), node(doc, dx * 100, dy * 100), LAYER_COPPER_TOP, 10);
    const QImage image = paint_one(*w, doc);
    const QRect got = box_of(image, red);
    QCOMPARE(got.size(), box);
    QVERIFY(got.contains(200, 200));   // the start stays where it was
}

void tst_object_painter::pads_gerber_and_draft_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shape");
    QTest::newRow("round pad") << int(OBJ_PAD) << 0;
    QTest::newRow("rectangular pad") << int(OBJ_PAD) << 1;
    QTest::newRow("oblong pad") << int(OBJ_PAD) << 2;
    QTest::newRow("via") << int(OBJ_VIA) << 0;
}

void tst_object_painter::pads_gerber_and_draft()
{
    QFETCH(int, kind);
    QFETCH(int, shape);
    test_state state;
    myDocument doc(false);
    // At the default scale the pad is 60 pixels across and its hole 30. Seen from the centre at
    // 200, the copper ring runs from 215 to 230.
    myObject *o = pad(doc, 0, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 3000, shape);
    // The object is built as a pad and turned into the tested kind, then refreshed, so that what
    // the painter reads fits the new kind.
    o->kind = static_cast<unsigned char>(kind);
    o->refresh(&doc);

    globals().settings.live.PCB_pad_via_filled = true;
    const QImage gerber = paint_one(*o, doc);
    // Filled, the hole included (holes are the scene's business).
    QCOMPARE(pixel(gerber, QPoint(200, 200)), red & 0xffffff);
    // Pixel 225 lies in the ring, between the hole and the rim. Together with the centre it tells
    // a solid pad from an outline: both are red in Gerber mode and both white in draft mode.
    QCOMPARE(pixel(gerber, QPoint(200 + 25, 200)), red & 0xffffff);
    // Half of the 60 x 60 box is 1800 pixels. The round pad has the least copper with about 2827,
    // so the bound holds for each shape and is far above what an outline can reach.
    QVERIFY(count(gerber, red) > 60 * 60 / 2);

    // The same object is painted again without a refresh: the draw mode is read while painting and
    // leaves nothing behind in the object.
    globals().settings.live.PCB_pad_via_filled = false;
    const QImage draft = paint_one(*o, doc);
    QCOMPARE(pixel(draft, QPoint(200, 200)), white & 0xffffff);
    QCOMPARE(pixel(draft, QPoint(200 + 25, 200)), white & 0xffffff);
    const int outline = count(draft, red);
    // The bounds bracket a one-pixel outline. Four sides of 60 pixels make about 240, while a
    // solid square would have 3600.
    QVERIFY(outline > 100);
    QVERIFY(outline < 300);
    // Both cover the same box.
    QVERIFY(qAbs(box_of(draft, red).width() - box_of(gerber, red).width()) <= 1);

    // Printing forces Gerber mode whatever the setting says.
    {
        // The setting still says draft here, so a red centre can come from the guard alone. The
        // check after the block shows that its effect ends with its scope.
        gerber_mode_guard forced;
        QCOMPARE(pixel(paint_one(*o, doc), QPoint(200, 200)), red & 0xffffff);
    }
    QCOMPARE(pixel(paint_one(*o, doc), QPoint(200, 200)), white & 0xffffff);
}

void tst_object_painter::oblong_pad_has_round_ends()
{
    test_state state;
    globals().settings.live.PCB_pad_via_filled = true;
    myDocument doc(false);
    // 6000 x 3000 units make 60 x 30 pixels. The hole is 0, so the whole figure can be probed as
    // solid copper.
    myObject *o = pad(doc, 0, 0, 6000, 3000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_ROUNDED_RECTANGLE);
    const QImage image = paint_one(*o, doc);
    const QRect got = box_of(image, red);
    QVERIFY(qAbs(got.width() - 60) <= 1);
    QVERIFY(qAbs(got.height() - 30) <= 1);
    // The ends are half circles of radius 15 pixels: the corners stay empty,
    // the middle of the long edges is straight.
    QCOMPARE(pixel(image, got.topLeft() + QPoint(1, 1)), white & 0xffffff);
    QCOMPARE(pixel(image, got.bottomRight() - QPoint(1, 1)), white & 0xffffff);
    QCOMPARE(pixel(image, QPoint(got.left() + 2, got.center().y())), red & 0xffffff);
    QCOMPARE(pixel(image, QPoint(got.center().x(), got.top())), red & 0xffffff);
    // Fifteen pixels in, the half circle meets the straight edge, and the copper is already at
    // full height. An ellipse in the same 60 x 30 box would reach only 13 of its 15 pixels up at
    // this point and leave the probe white.
    QCOMPARE(pixel(image, QPoint(got.left() + 15, got.top() + 1)), red & 0xffffff);
}

void tst_object_painter::moving_objects_follow_the_drag()
{
    test_state state;
    // At 100 units a pixel this drag is 30 pixels to the right and 20 down, the shift expected
    // further on.
    globals().drag_offset = QPoint(3000, 2000);
    myDocument doc(false);
    node_data *a = node(doc, -5000, 0);
    node_data *b = node(doc, 5000, 0);
    myObject *w = wire(doc, a, b, LAYER_COPPER_TOP, 10);

    const QRect still = box_of(paint_one(*w, doc), red);
    // A wire needs two flags to follow the drag: its own moving flag and moving_end on the node at
    // the end that goes along. Node a has none, so the left end stays at pixel 150.
    w->moving = true;
    b->moving_end = true;
    // Only the end on a moving node follows: from (150,200) to (280,220).
    const QRect dragged = box_of(paint_one(*w, doc), red);
    QCOMPARE(dragged.left(), still.left());
    QCOMPARE(dragged.top(), 200);
    QVERIFY(qAbs(dragged.right() - 280) <= 1);
    QVERIFY(qAbs(dragged.bottom() - 220) <= 1);
    // Without moving set nothing moves.
    w->moving = false;
    // b->moving_end is still set at this point, so the result shows that a marked node does not
    // move an object that is not itself moving.
    QCOMPARE(box_of(paint_one(*w, doc), red), still);

    myObject *r = add(doc, OBJ_RECTANGLE, LAYER_SILK_TOP);
    r->x1 = -2000;
    r->y1 = -2000;
    r->width = r->height = 4000;
    r->refresh(&doc);
    const QRect rect_still = box_of(paint_one(*r, doc), red);
    // A rectangle has no nodes, so its own flag is enough and it moves as a whole. There is no
    // refresh after setting it: the offset is applied while painting and the stored coordinates
    // stay as they were.
    r->moving = true;
    QCOMPARE(box_of(paint_one(*r, doc), red), rect_still.translated(30, 20));
}

void tst_object_painter::node_edit_moves_one_vertex()
{
    test_state state;
    // Straight down by 50 pixels, so that a moved vertex shows up in the top or bottom of the
    // drawn box and leaves the sides alone.
    globals().drag_offset = QPoint(0, 5000);
    myDocument doc(true);
    myObject *o = add(doc, OBJ_POLYGON, LAYER_NORMAL);
    o->points << QPoint(-10000, 0) << QPoint(0, -10000) << QPoint(10000, 0);
    o->pen_width = 10;
    o->moving = true;
    o->refresh(&doc);
    paint_context ctx;
    ctx.current_tool = paint_context::tool_node_edit;
    // Counted from 0, this is the apex at (0, -10000). Moved by 5000 it comes to -5000, which is
    // pixel 200 - 50 = 150.
    ctx.edited_vertex = 1;
    // The apex moves from y -10000 to -5000; the base stays at 0.
    const QRect edited = box_of(paint_one(*o, doc, view(), ctx), red);
    QCOMPARE(edited.top(), 150);
    QCOMPARE(edited.bottom(), 200);
    // Any other tool moves the whole polygon.
    ctx.current_tool = paint_context::tool_select;
    // The apex is at 150 again, so the top edge alone cannot tell the two tools apart. The base
    // does: it goes from 0 to 5000, pixel 250, where node editing left it at 200.
    const QRect all = box_of(paint_one(*o, doc, view(), ctx), red);
    QCOMPARE(all.top(), 150);
    QCOMPARE(all.bottom(), 250);
}

void tst_object_painter::pin_texts_follow_visibility()
{
    test_state state;
    QVERIFY(load_font());
    myDocument doc(true);
    myComponent *c = doc.create_component();
    doc.components.append(c);
    // PIN_NONE has no figure. With the cross also ruled out by the connection added below, every
    // red pixel that is counted belongs to a text.
    myObject *pin = build(doc, QStringLiteral("pin"), 'R', PIN_NONE);
    // The visibility flags belong to the component, so the pin has to be part of one before they
    // can act on it.
    c->add_object(pin);
    pin->node1->connections.append(pin);   // no cross: only texts draw
    auto pixels = [&]() {
        // The pin is refreshed before each count, so that what was laid out for the former
        // visibility is not reused. The lambda reads the flags and the text as they are at the
        // call.
        pin->refresh(&doc);
        return count(paint_one(*pin, doc, view(0.005)), red);
    };
    const int both = pixels();
    c->pin_name_visible = false;
    const int number_only = pixels();
    c->pin_number_visible = false;
    QCOMPARE(pixels(), 0);
    c->pin_name_visible = true;
    const int name_only = pixels();
    QVERIFY(number_only > 0);
    QVERIFY(name_only > number_only);   // "CLK" against "7"
    QVERIFY(both >= name_only);
    // An empty name is never drawn.
    pin->text.clear();
    // The number has been hidden since the second step, so with the name cleared there must be
    // nothing left at all, although the name itself is still switched on.
    QCOMPARE(pixels(), 0);
}

void tst_object_painter::unconnected_cross()
{
    test_state state;
    myDocument doc(true);
    myComponent *c = doc.create_component();
    c->pin_number_visible = false;
    for (int kind : {int(OBJ_PIN), int(OBJ_PORT), int(OBJ_POWER)}) {
        myObject *o = anchored(doc, static_cast<unsigned char>(kind), LAYER_NORMAL, 0, 0);
        c->add_object(o);
        // 'X' is none of the four sides, which keeps the figures and texts of pins and power
        // symbols out of the picture.
        o->text_position = 'X';   // no figure and no text: only the cross
        o->shape = 0;
        // The port types used in these tests are 0 to 3, so 9 gives no outline. What remains of
        // the port is its stem along the row of the anchor.
        if (kind == OBJ_PORT)
            o->shape = 9;
        o->refresh(&doc);
        const QImage open = paint_one(*o, doc);
        // Two diagonals through the anchor, 10 pixels either way (a port
        // still draws its stem to the right).
        QCOMPARE(pixel(open, QPoint(195, 195)), red & 0xffffff);
        QCOMPARE(pixel(open, QPoint(195, 205)), red & 0xffffff);
        const QRect box = box_of(open, red);
        // The cross spans pixels 190 to 210, with one pixel allowed for rounding. The right edge
        // is left unchecked because the port's stem may pass it.
        QVERIFY(box.left() >= 189 && box.top() >= 189 && box.bottom() <= 211);
        myObject *w = doc.create_object(OBJ_WIRE);
        // An entry in the node's list is enough to count as connected; this wire has no ends and
        // is not painted itself. The probes sit 5 pixels above and below the anchor's row, where
        // the port's stem cannot cover them.
        o->node1->connections.append(w);
        const QImage connected = paint_one(*o, doc);
        QCOMPARE(pixel(connected, QPoint(195, 195)), white & 0xffffff);
        QCOMPARE(pixel(connected, QPoint(195, 205)), white & 0xffffff);
    }
}

void tst_object_painter::partpins_only_in_symbol_files()
{
    test_state state;
    QVERIFY(load_font());
    myDocument doc(true);
    myComponent *edited = doc.create_component();
    edited->part = 1;
    // A part pin needs two things to be drawn: the open file is a symbol file and the edited
    // component shows the pin's part. The checks below break one condition at a time and restore
    // the part before the file type is changed.
    doc.edited_component = edited;
    globals().open_file_type = FILE_SYMBOL;
    myObject *pp = build(doc, QStringLiteral("partpin"), 'R', PIN_LINE);
    edited->add_object(pp);
    const QImage shown = paint_one(*pp, doc);
    QVERIFY(count(shown, red) > 0);
    // Never a cross: the anchor is on the pin line, the cross corners empty.
    QCOMPARE(pixel(shown, QPoint(195, 207)), white & 0xffffff);
    edited->part = 2;
    QCOMPARE(count(paint_one(*pp, doc), red), 0);
    edited->part = 1;
    globals().open_file_type = FILE_PROJECT;
    QCOMPARE(count(paint_one(*pp, doc), red), 0);
}

void tst_object_painter::groundplane_outline_or_fill()
{
    test_state state;
    myDocument doc(false);
    myObject *g = build(doc, QStringLiteral("groundplane"), 'R', 0);
    // The outline runs from pixel 100 to 300 across and from 120 to 280 down. This area keeps 20
    // pixels away from it, so a red pixel in it can come from the fill alone.
    const QRect inside(120, 140, 160, 120);   // well within the outline
    auto inside_pixels = [&](const QImage &image) {
        int n = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                n += pixel(image, QPoint(x, y)) == (red & 0xffffff);
        return n;
    };
    const QImage filled = paint_one(*g, doc);
    // Fill lines 1000 apart with a pen of the grid pitch: solid copper.
    QCOMPARE(inside_pixels(filled), inside.width() * inside.height());

    // Nothing but the document's flag changes. The fill lines are still stored in the object, so
    // the painter has to look at the flag and not merely at whether there are lines.
    doc.groundplanes_unfilled = true;
    const QImage outline = paint_one(*g, doc);
    QCOMPARE(inside_pixels(outline), 0);
    // A dotted outline: the top edge (y = -8000 -> pixel 120) is broken.
    int on = 0;
    for (int x = 110; x < 290; ++x)
        on += pixel(outline, QPoint(x, 120)) == (red & 0xffffff);
    // Of the 180 pixels sampled, some must be drawn and some left out. The bounds are wide because
    // the length of dots and gaps follows Qt's pattern and the pen's width.
    QVERIFY(on > 30);
    QVERIFY(on < 170);
    // The dotted style does not stick to the shared pen.
    QCOMPARE(shared_pen.style(), Qt::SolidLine);
}

// The outline is dotted when an editing tool is active and an operation is under way, reported by
// either of two flags. The busy select row shows that the flags alone do nothing, and the idle row
// that the tool alone does nothing.
void tst_object_painter::groundplane_outline_dotted_while_edited_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("view_flag");     // the caller's context says so
    QTest::addColumn<bool>("window_flag");   // the window's flag says so
    QTest::addColumn<bool>("dotted");
    QTest::newRow("select, idle") << int(paint_context::tool_select) << false << false << false;
    QTest::newRow("select, busy") << int(paint_context::tool_select) << true << true << false;
    QTest::newRow("ground plane tool, idle") << int(paint_context::tool_groundplane) << false << false << false;
    QTest::newRow("ground plane tool, busy") << int(paint_context::tool_groundplane) << true << false << true;
    QTest::newRow("ground plane tool, window busy") << int(paint_context::tool_groundplane) << false << true << true;
    QTest::newRow("node edit, window busy") << int(paint_context::tool_node_edit) << false << true << true;
}

void tst_object_painter::groundplane_outline_dotted_while_edited()
{
    QFETCH(int, tool);
    QFETCH(bool, view_flag);
    QFETCH(bool, window_flag);
    QFETCH(bool, dotted);
    test_state state;
    myDocument doc(false);
    myObject *g = build(doc, QStringLiteral("groundplane"), 'R', 0);
    // The two flags are set apart from each other, one in the program's state and one in the
    // context passed to the painter. A painter that reads just one of them fails a row.
    globals().tools.operation_in_progress = window_flag;
    paint_context ctx;
    ctx.current_tool = tool;
    ctx.operation_in_progress = view_flag;
    const QImage image = paint_one(*g, doc, view(), ctx);
    // The top edge (y = -8000, pixel row 120), clear of the fill lines.
    int on = 0;
    for (int x = 110; x < 290; ++x)
        on += pixel(image, QPoint(x, 120)) == (red & 0xffffff);
    if (dotted)
        QVERIFY2(on > 30 && on < 150, qPrintable(QString::number(on)));
    else
        QVERIFY2(on >= 179, qPrintable(QString::number(on)));
    // The fill is drawn either way.
    QCOMPARE(pixel(image, QPoint(200, 200)), red & 0xffffff);
}

void tst_object_painter::text_strokes_land_where_computed_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<char>("pos");
    QTest::addColumn<bool>("mirror");
    // Four sides in three settings make 12 rows. Mirrored text is tried on boards only.
    for (char pos : {'R', 'L', 'T', 'B'}) {
        QTest::newRow(qPrintable(QStringLiteral("schematic %1").arg(pos))) << true << pos << false;
        QTest::newRow(qPrintable(QStringLiteral("board %1").arg(pos))) << false << pos << false;
        QTest::newRow(qPrintable(QStringLiteral("board %1 mirrored").arg(pos))) << false << pos << true;
    }
}

void tst_object_painter::text_strokes_land_where_computed()
{
    QFETCH(bool, schematic);
    QFETCH(char, pos);
    QFETCH(bool, mirror);
    test_state state;
    QVERIFY(load_font());
    myDocument doc(schematic);
    myObject *t = add(doc, OBJ_TEXT, schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
    t->x1 = 0;
    t->y1 = 0;
    t->text = QStringLiteral("E7");
    t->text_height = 10;
    t->text_position = pos;
    t->text_mirror = mirror;
    t->refresh(&doc);
    const view_geometry v = view(0.02, 800);   // pen 21 pixels: well inside the strokes
    const QImage image = paint_one(*t, doc, v);

    QPolygon points, segments;
    // The same strokes are computed here from the text origin that the refresh left in the object,
    // so both the origin and the placing of the strokes have to agree with the painter.
    text_strokes(*t, t->text, t->text_origin.x(), t->text_origin.y(), points, segments, schematic);
    // Without this check an empty list would skip the loop and the test would say nothing about
    // the strokes.
    QVERIFY(!segments.isEmpty());
    // Collects the box of the stroke ends. Grown by 12 pixels, half of the 21.6-pixel pen and
    // about one for rounding, it has to hold whatever was drawn.
    QRect strokes;
    for (int i = 0; i + 1 < segments.size(); i += 2) {
        const QPoint a = v.transform.map(segments[i]);
        const QPoint b = v.transform.map(segments[i + 1]);
        strokes |= QRect(a, a).united(QRect(b, b)).normalized();
        // The middle of a stroke is furthest from both ends, so it is covered when the stroke
        // itself is drawn and not just its end points.
        const QPoint mid = (a + b) / 2;
        QVERIFY2(pixel(image, mid) == (red & 0xffffff),
                 qPrintable(QStringLiteral("stroke %1 not drawn at %2,%3").arg(i / 2).arg(mid.x()).arg(mid.y())));
    }
    // Nothing beyond the strokes grown by half the pen.
    QVERIFY(strokes.adjusted(-12, -12, 12, 12).contains(box_of(image, red)));
}

void tst_object_painter::edited_segment()
{
    test_state state;
    myDocument doc(true);
    myObject *o = add(doc, OBJ_POLYGON, LAYER_NORMAL);
    o->points << QPoint(-10000, -10000) << QPoint(10000, -10000) << QPoint(10000, 10000);
    o->pen_width = 10;
    o->refresh(&doc);
    // The kind is switched after the refresh, which still ran on an ordinary polygon. For this
    // kind the painter draws one segment: the one that ends at the edited vertex, where vertex 0
    // closes the ring from the last.
    o->kind = OBJ_SPECIAL;
    paint_context ctx;
    ctx.edited_vertex = 0;   // from the last vertex to the first
    const QImage first = paint_one(*o, doc, view(), ctx);
    QCOMPARE(pixel(first, QPoint(200, 200)), red & 0xffffff);        // middle of the closing diagonal
    QCOMPARE(pixel(first, QPoint(200, 100)), white & 0xffffff);      // the top edge is not drawn
    ctx.edited_vertex = 1;   // the top edge only
    const QImage second = paint_one(*o, doc, view(), ctx);
    QCOMPARE(pixel(second, QPoint(200, 100)), red & 0xffffff);
    QCOMPARE(pixel(second, QPoint(200, 200)), white & 0xffffff);
    // There are three points, so 3 is the first index past the end. The painter has to test it
    // before reading the list.
    ctx.edited_vertex = 3;   // out of range: nothing
    QCOMPARE(count(paint_one(*o, doc, view(), ctx), red), 0);
}

void tst_object_painter::unknown_kinds_and_shapes_draw_nothing()
{
    test_state state;
    myDocument doc(false);
    // Shape 5 is beyond the three pad shapes the other tests use. The pad is otherwise complete,
    // with size, layers and hole, so only its shape can keep it from being drawn.
    myObject *o = pad(doc, 0, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 3000, 5);
    QCOMPARE(count(paint_one(*o, doc), red), 0);
    myObject *r = add(doc, OBJ_RECTANGLE, LAYER_SILK_TOP);
    r->width = r->height = 4000;
    r->refresh(&doc);
    // The kind is changed after the refresh, so the object keeps a proper size and rectangle and
    // the painter alone decides to leave it out.
    r->kind = 16;
    QCOMPARE(count(paint_one(*r, doc), red), 0);
    r->kind = 200;
    QCOMPARE(count(paint_one(*r, doc), red), 0);
    // A polyline of one point draws nothing.
    myObject *p = add(doc, OBJ_POLYLINE, LAYER_SILK_TOP);
    p->points << QPoint(0, 0);
    // At the default scale this pen is 10 pixels wide, so a lone point painted as a round dot
    // could not be missed.
    p->pen_width = 1000;
    QCOMPARE(count(paint_one(*p, doc), red), 0);
}

typedef QVector<QPoint> figure_points;   // (along the axis, across it) in units

// Each row gives probes on the strokes and probes in the gaps, measured from the anchor outwards.
// Half the 5-pixel pen is 500 units, so a gap probe has to keep further than that from every
// stroke, as the 3000 units beside the pin line do.
void tst_object_painter::pin_port_and_power_figures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shape");
    QTest::addColumn<figure_points>("drawn");
    QTest::addColumn<figure_points>("empty");
    QTest::addColumn<bool>("filled");
    auto rows = [](const char *name, int kind, int shape, const figure_points &drawn, const figure_points &empty,
                   bool filled = false) {
        QTest::newRow(name) << kind << shape << drawn << empty << filled;
    };
    // At 0.005 pixels a unit the figure pen (1000 units) is 5 pixels wide.
    rows("pin none", OBJ_PIN, PIN_NONE, {}, {{0, 0}, {10000, 0}});
    rows("pin line", OBJ_PIN, PIN_LINE, {{0, 0}, {10000, 0}, {19000, 0}}, {{23000, 0}, {10000, 3000}, {22000, 2000}});
    rows("pin clock", OBJ_PIN, PIN_CLOCK, {{10000, 0}, {22000, 2000}, {22000, -2000}, {24000, 0}},
         {{26000, 0}, {10000, 3000}, {22000, 4500}});
    // The dot is a ring round (17500, 0): 19900 is 2400 further out, and the two side probes are
    // 2400 across. The centre and the point 600 beside it have to stay empty, so a solid disc
    // fails.
    rows("pin dot", OBJ_PIN, PIN_DOT, {{10000, 0}, {19900, 0}, {17500, 2400}, {17500, -2400}},
         {{17500, 0}, {17500, 600}, {22000, 2000}, {22500, 0}});
    rows("pin dot clock", OBJ_PIN, PIN_DOT_CLOCK, {{10000, 0}, {19900, 0}, {22000, 2000}, {22000, -2000}},
         {{17500, 0}, {26000, 0}});
    // The bars get shorter away from the anchor. The probes near their ends go from 5500 at 2500
    // to 3500 at 4500 and 1500 at 6500, while (6500, 3000) lies past the end of the last bar.
    rows("power ground", OBJ_POWER, POWER_GROUND, {{1200, 0}, {2500, 5500}, {4500, -3500}, {6500, 1500}},
         {{3500, 5500}, {6500, 3000}, {8000, 0}});
    rows("signal ground", OBJ_POWER, POWER_SIGNAL_GROUND, {{1200, 0}, {2500, 4000}, {4750, -2250}, {4750, 2250}, {7000, 0}},
         {{4500, 0}, {8500, 0}, {2500, 6000}});
    // At 4500 along the axis the strokes are met at -6000, -2000 and 2000, which is 4000 apart.
    // The empty probe at 4500 across shows that they are separate strokes and not one bar.
    rows("earth ground", OBJ_POWER, POWER_EARTH, {{1200, 0}, {2500, 5500}, {4500, -6000}, {4500, -2000}, {4500, 2000}},
         {{4500, 4500}, {6500, 6000}, {7500, 0}});
    // The ring is centred on (5000, 0) and is met 2000 away from it on three sides. Its centre has
    // to be empty.
    rows("circle power", OBJ_POWER, POWER_CIRCLE, {{1500, 0}, {7000, 0}, {5000, 2000}, {5000, -2000}},
         {{5000, 0}, {8500, 0}});
    rows("bar power", OBJ_POWER, POWER_BAR, {{2500, 0}, {5000, 4500}, {5000, -4500}}, {{7000, 0}, {5000, 6500}, {2500, 3000}});
    // Ports without a name: a stem to 2500, then the outline of the type.
    rows("generic port", OBJ_PORT, PORT_GENERIC, {{1200, 0}, {2500, 0}, {7500, 5000}, {7500, -5000}, {12500, 0}},
         {{7500, 0}, {14000, 0}, {7500, 6500}});
    rows("input port", OBJ_PORT, PORT_INPUT, {{1200, 0}, {5000, 2500}, {5000, -2500}, {10000, 5000}, {12500, 0}},
         {{3000, 4000}, {8000, 0}, {14000, 0}});
    rows("output port", OBJ_PORT, PORT_OUTPUT, {{1200, 0}, {2500, 2500}, {5000, 5000}, {10000, 2500}, {10000, -2500}},
         {{6000, 0}, {12000, 4000}, {14000, 0}});
    rows("bidirectional port", OBJ_PORT, PORT_BIDIRECTIONAL, {{1200, 0}, {5000, 2500}, {10000, 2500}, {5000, -2500}, {10000, -2500}},
         {{7500, 0}, {3000, 4000}, {12000, 4000}});
    // The same port type as the generic row. The probe at (7500, 0), empty there, has to be red
    // here, so the two rows together show that the flag fills the outline.
    rows("filled port", OBJ_PORT, PORT_GENERIC, {{1200, 0}, {7500, 0}, {10000, 2500}}, {{14000, 0}, {7500, 6500}}, true);
}

void tst_object_painter::pin_port_and_power_figures()
{
    // Each figure on each side of its anchor: the pixels of its strokes are
    // drawn, the pixels between and beyond them are not.
    QFETCH(int, kind);
    QFETCH(int, shape);
    QFETCH(figure_points, drawn);
    QFETCH(figure_points, empty);
    QFETCH(bool, filled);
    test_state state;
    myDocument doc(true);
    myComponent *c = doc.create_component();
    // Both texts are switched off so that no letter covers a probe that has to be empty.
    c->pin_number_visible = false;
    c->pin_name_visible = false;
    const view_geometry v = view(0.005);
    for (char side : {'R', 'L', 'T', 'B'}) {
        myObject *o = anchored(doc, static_cast<unsigned char>(kind), LAYER_NORMAL, 0, 0);
        c->add_object(o);
        // The object itself serves as the entry in its node's list. This suffices, because the
        // cross depends on the list not being empty.
        o->node1->connections.append(o);   // connected: no cross
        o->shape = static_cast<unsigned char>(shape);
        o->text_position = side;
        o->fill = filled;                  // power: no name
        o->refresh(&doc);
        const QImage image = paint_one(*o, doc, v);
        // Where (along, across) lies for this side.
        auto at = [&](const QPoint &f) {
            // Turns a probe to the side under test. For pins and ports 'R' runs right, 'L' left,
            // 'T' up and 'B' down: (10000, 3000) on 'T' becomes (3000, -10000), pixel (215, 150).
            // A power symbol's letter stands a quarter turn off: 'B' runs right, 'T' left, 'L'
            // down and 'R' up.
            const int a = f.x(), b = f.y();
            QPoint q;
            if (kind != OBJ_POWER)
                q = side == 'R' ? QPoint(a, b) : side == 'L' ? QPoint(-a, b) : side == 'T' ? QPoint(b, -a) : QPoint(b, a);
            else
                q = side == 'L' ? QPoint(b, a) : side == 'R' ? QPoint(b, -a) : side == 'B' ? QPoint(a, b) : QPoint(-a, b);
            return v.transform.map(q);
        };
        for (const QPoint &f : drawn)
            QVERIFY2(pixel(image, at(f)) == (red & 0xffffff),
                     qPrintable(QStringLiteral("side %1: (%2, %3) not drawn").arg(side).arg(f.x()).arg(f.y())));
        for (const QPoint &f : empty)
            QVERIFY2(pixel(image, at(f)) == (white & 0xffffff),
                     qPrintable(QStringLiteral("side %1: (%2, %3) drawn").arg(side).arg(f.x()).arg(f.y())));
    }
}

// The row names are more than labels: the test takes them apart by whole text, start, end and
// words inside to build the object. A renamed row may pick another branch or none.
void tst_object_painter::degenerate_objects_paint_safely_data()
{
    QTest::addColumn<QString>("what");
    for (const char *what : {"zero-size rectangle", "zero-size ellipse", "negative-size rectangle", "one-point polygon",
                             "empty polygon", "one-point polyline", "one-point ground plane", "ground plane without grid",
                             "ground plane with odd fill", "wire of zero length", "wire without pen", "wire of huge pen",
                             "wire of NaN pen", "empty text", "text of height 0",
                             "zero-size pad", "negative-size pad", "huge pad", "huge oblong pad", "zero-size via",
                             "port without name", "power with unknown side", "huge rectangle"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void tst_object_painter::degenerate_objects_paint_safely()
{
    // Damaged or odd objects from files paint without crash, hang or
    // division by zero, and nothing lands outside their rectangle.
    QFETCH(QString, what);
    test_state state;
    QVERIFY(load_font());
    for (bool gerber : {false, true}) {
        globals().settings.live.PCB_pad_via_filled = gerber;
        // Ports and power symbols belong to schematics, so their rows get one. The remaining rows
        // use a board.
        myDocument doc(what.contains(QLatin1String("port")) || what.contains(QLatin1String("power")));
        const int layer = doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        myObject *o = nullptr;
        auto shape = [&](unsigned char kind, int w, int h) {
            o = add(doc, kind, layer);
            o->x1 = o->y1 = -100;
            o->width = w;
            o->height = h;
            o->pen_width = 600;
            o->fill = true;
        };
        // The points lie on one straight line: (0, 0), (5000, 3000), (10000, 6000). Even the
        // ground plane with three of them encloses no area, which makes it degenerate in its own
        // right.
        auto outline = [&](unsigned char kind, int n) {
            o = add(doc, kind, kind == OBJ_GROUNDPLANE ? LAYER_COPPER_BOTTOM : layer);
            for (int i = 0; i < n; ++i)
                o->points << QPoint(i * 5000, i * 3000);
            o->pen_width = 800;
            o->fill = kind == OBJ_POLYGON;
        };
        auto track = [&](int length, double pen) { o = wire(doc, node(doc, 0, 0), node(doc, length, 0), LAYER_COPPER_TOP, pen); };
        auto text = [&](const QString &t, int height) {
            o = add(doc, OBJ_TEXT, layer);
            o->text = t;
            // The height is held in a signed char, so a value given here has to fit into -128 to
            // 127.
            o->text_height = static_cast<signed char>(height);
            o->text_position = 'R';
        };
        if (what == QLatin1String("zero-size rectangle")) shape(OBJ_RECTANGLE, 0, 0);
        else if (what == QLatin1String("zero-size ellipse")) shape(OBJ_ELLIPSE, 0, 0);
        else if (what == QLatin1String("negative-size rectangle")) shape(OBJ_RECTANGLE, -5000, -3000);
        else if (what == QLatin1String("huge rectangle")) shape(OBJ_RECTANGLE, INT_MAX, INT_MAX);
        else if (what == QLatin1String("one-point polygon")) outline(OBJ_POLYGON, 1);
        else if (what == QLatin1String("empty polygon")) outline(OBJ_POLYGON, 0);
        else if (what == QLatin1String("one-point polyline")) outline(OBJ_POLYLINE, 1);
        else if (what == QLatin1String("one-point ground plane")) outline(OBJ_GROUNDPLANE, 1);
        else if (what.startsWith(QLatin1String("ground plane"))) {
            // Comes after the exact match for the one-point ground plane. Without a grid the width
            // is 0, which would be the divisor or pen of the fill. The odd row adds a third point
            // that has no partner, so a loop over pairs must not read past the end.
            outline(OBJ_GROUNDPLANE, 3);
            o->width = what.contains(QLatin1String("without")) ? 0 : 1000;
            o->fill_lines << QPoint(0, 0) << QPoint(5000, 3000);
            if (what.contains(QLatin1String("odd")))
                o->fill_lines << QPoint(1000, 1000);
            doc.groundplanes_unfilled = false;
        }
        else if (what == QLatin1String("wire of zero length")) track(0, 1500);
        else if (what == QLatin1String("wire without pen")) track(5000, 0);
        else if (what == QLatin1String("wire of huge pen")) track(5000, 1e12);
        else if (what == QLatin1String("wire of NaN pen")) track(5000, std::nan(""));
        else if (what == QLatin1String("empty text")) text(QString(), 10);
        else if (what == QLatin1String("text of height 0")) text(QStringLiteral("Abc"), 0);
        else if (what.endsWith(QLatin1String("pad")) || what.endsWith(QLatin1String("via"))) {
            // The start of the row name picks the size. INT_MAX as a pad size puts the edges about
            // half the int range from the centre, where adding margins or doubling in int could
            // overflow.
            const int size = what.startsWith(QLatin1String("zero")) ? 0 : what.startsWith(QLatin1String("negative")) ? -4000 : INT_MAX;
            o = pad(doc, 0, 0, size, size, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 1000,
                    what.contains(QLatin1String("oblong")) ? PAD_ROUNDED_RECTANGLE : PAD_ROUND);
            if (what.endsWith(QLatin1String("via")))
                o->kind = OBJ_VIA;
        } else if (what == QLatin1String("port without name")) {
            o = anchored(doc, OBJ_PORT, LAYER_NORMAL, 0, 0);
            o->text_position = 'R';
            o->text_height = 8;
        } else if (what == QLatin1String("power with unknown side")) {
            o = anchored(doc, OBJ_POWER, LAYER_NORMAL, 0, 0);
            // 'Q' is none of the four sides, while shape, name and fill are all valid, so only the
            // side is out of the ordinary.
            o->text_position = 'Q';
            o->shape = POWER_CIRCLE;
            o->fill = true;
            o->text = QStringLiteral("VCC");
            o->text_height = 8;
        }
        // Fails when a row name matched none of the branches above, before the null pointer is
        // used.
        QVERIFY(o);
        o->refresh(&doc);
        // The scales go to both extremes. At 1e-9 even INT_MAX units shrink to about 2 pixels, and
        // ordinary objects to less than one. At 1.0 a wire of 5000 units runs far past the image
        // and has to be clipped.
        for (double scale : {1e-9, 0.01, 1.0}) {
            const view_geometry v = view(scale);
            const QImage image = paint_one(*o, doc, v);
            const QRect got = box_of(image, red);
            // Drawing nothing is a fair result for a degenerate object. Whatever is drawn has to
            // pass the checks below.
            if (got.isNull())
                continue;
            // A drawing without a rectangle would be lost to code that uses the rectangle to
            // decide what to repaint or pick.
            QVERIFY2(!o->bounding_rect.isNull(), "drawn without a rectangle");
            const QRect allowed = device_rect(v, o->bounding_rect).adjusted(-12, -12, 12, 12);
            QVERIFY2(allowed.intersects(got) && (allowed & QRect(0, 0, image_size, image_size)).contains(got),
                     qPrintable(QStringLiteral("scale %1: drawn at %2,%3 %4x%5").arg(scale).arg(got.x()).arg(got.y())
                                    .arg(got.width()).arg(got.height())));
        }
        // Checked in each mode because the dotted outline of a ground plane goes through the
        // shared pen; left dotted, it would show in the objects painted next.
        QCOMPARE(shared_pen.style(), Qt::SolidLine);
    }
}

void tst_object_painter::stamped_lines_match_stroked_lines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("colour");
    for (int w : {2, 3, 4, 5, 8, 15, 64, 65})
        QTest::newRow(qPrintable(QStringLiteral("%1 pixels").arg(w))) << w << QColor(255, 0, 0);
    // At half transparency a pixel painted twice comes out stronger than one painted once. This
    // row therefore finds overlaps within a stamped line that a solid colour would hide.
    QTest::newRow("half transparent") << 9 << QColor(255, 0, 0, 128);
}

void tst_object_painter::stamped_lines_match_stroked_lines()
{
    // Lines and points drawn through draw_lines / draw_points look as the
    // painter strokes them with a round-capped pen: the same covered pixels
    // but for a few at the seams of the round ends.
    QFETCH(int, width);
    QFETCH(QColor, colour);
    QVector<QLine> lines;
    QVector<QPoint> points;
    // Places 24 lines in 6 columns 60 pixels apart and 4 rows 90 apart. The points sit 20 to the
    // right and 45 below, between the rows, though the widest pens still make neighbours overlap.
    for (int i = 0; i < 24; ++i) {
        const QPoint a(30 + (i % 6) * 60, 30 + (i / 6) * 90);
        const double angle = i * 0.37;
        // The lengths go 0, 7, 14 and so on and wrap at 40: i = 5 gives 35, i = 6 gives 2. The
        // cast cuts off fractions, so i = 23 with length 1 also ends up with both differences 0,
        // like i = 0.
        const int len = (i * 7) % 40;
        lines.append(QLine(a, a + QPoint(int(len * std::cos(angle)), int(len * std::sin(angle)))));
        points.append(a + QPoint(20, 45));
    }
    QPen pen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // One image is the reference from Qt's own strokes, the other comes from the functions under
    // test. Each painter lives in its own block, so it is finished before the pixels are compared.
    QImage stroked = blank(white), stamped = blank(white);
    {
        QPainter p(&stroked);
        p.setPen(pen);
        p.drawLines(lines);
        p.drawPoints(points);
    }
    {
        QPainter p(&stamped);
        p.setPen(pen);
        draw_lines(p, lines.constData(), lines.size());
        draw_points(p, points.constData(), points.size());
        QCOMPARE(p.pen(), pen);   // the caller's pen is left as it was
    }
    int drawn = 0, differ = 0;
    for (int y = 0; y < stroked.height(); ++y)
        for (int x = 0; x < stroked.width(); ++x) {
            drawn += pixel(stroked, QPoint(x, y)) != (white & 0xffffff);
            differ += pixel(stroked, QPoint(x, y)) != pixel(stamped, QPoint(x, y));
        }
    // Makes sure that the reference holds enough drawing. With an almost empty one the share of
    // differing pixels would say little.
    QVERIFY(drawn > 24 * width);
    // At most one pixel in a hundred may differ, measured against the pixels Qt covers. The
    // comparison is on exact colours, so a wrong shade counts as much as a missing pixel.
    QVERIFY2(differ * 100 <= drawn, qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differ).arg(drawn)));
    // The lines of no length (i = 0, 6, 12, 18 have length 0) draw nothing
    // there; the points are discs.
    QCOMPARE(pixel(stamped, lines[0].p1()), white & 0xffffff);
    // Tested against white and not against red, because the half-transparent row leaves a mixed
    // colour here.
    QVERIFY(pixel(stamped, points[0]) != (white & 0xffffff));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it;
// without that include its meta object would be missing at link time.
QTEST_MAIN(tst_object_painter)
#include "tst_object_painter.moc"
