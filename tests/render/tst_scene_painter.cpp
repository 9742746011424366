// Painting whole documents: layer visibility and order, Gerber and Draft
// pads, mixed copper, drill holes, selection, highlight, junctions, the page
// frame with its labelling box and page numbers, background and dot grid,
// culling and the view geometry.
#include "render_fixtures.h"
#include "model/component.h"
#include <QtTest>
#include <cmath>
#include <limits>

using namespace fixture;

namespace {

// Distinct colours for every layer and role, so that a pixel tells who drew it.
QRgb layer_rgb(int layer) { return qRgb(10 + layer * 15, 200 - layer * 10, 40 + layer * 7); }
QRgb role_rgb(int role) { return qRgb(250 - role * 12, 30 + role * 9, 120 + role * 5); }

void distinct_colours()
{
    design_settings &s = globals().settings;
    for (int l = 0; l < layer_count; ++l)
        s.layers[l].colour = QColor(layer_rgb(l));
    for (int r = 0; r < role_count; ++r)
        s.roles[r].colour = QColor(role_rgb(r));
    s.roles[ROLE_PCB_BACKGROUND].colour = Qt::black;
    s.live.PCB_grid_visible = false;
}

myObject *filled_rect(myDocument &doc, int layer, const QRect &r)
{
    myObject *o = add(doc, OBJ_RECTANGLE, layer);
    o->x1 = r.x();
    o->y1 = r.y();
    o->width = r.width();
    o->height = r.height();
    o->pen_width = 100;
    o->fill = true;
    o->refresh(&doc);
    return o;
}

// Equal but for the rounding of the blend (two levels a channel).
bool near_colour(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2;
}

// Colour s laid over d at an opacity.
QRgb laid(QRgb s, QRgb d, double opacity)
{
    auto mix = [opacity](int a, int b) { return qRound(a * opacity + b * (1 - opacity)); };
    return qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
}

// Runs of a colour down one pixel column between two rows.
int runs_in_column(const QImage &image, int x, int y0, int y1, QRgb colour)
{
    int runs = 0;
    bool in = false;
    for (int y = y0; y <= y1; ++y) {
        const bool hit = pixel(image, QPoint(x, y)) == (colour & 0xffffff);
        if (hit && !in)
            ++runs;
        in = hit;
    }
    return runs;
}

} // namespace

class tst_scene_painter : public QObject {
    Q_OBJECT
private slots:
    void hidden_layers_are_not_painted_data();
    void hidden_layers_are_not_painted();
    void pads_follow_the_draw_mode();
    void pads_reaching_in_from_outside_data();
    void pads_reaching_in_from_outside();
    void draft_mode_mixes_copper();
    void draft_copper_keeps_its_colour_data();
    void draft_copper_keeps_its_colour();
    void drill_holes();
    void selection_on_top_in_its_colour();
    void highlight_lightens_marked_objects();
    void later_objects_cover_earlier_ones_data();
    void later_objects_cover_earlier_ones();
    void junctions_and_dangling_ends();
    void page_frame_and_labelling_box();
    void page_numbers_follow_the_project();
    void backgrounds_and_preview();
    void dot_grid_follows_zoom();
    void culling_skips_objects_outside_the_visible_area();
    void floating_set_only_while_placing();
    void selection_handles_data();
    void selection_handles();
    void rings();
    void painter_state_is_restored();
    void view_geometry_fits_and_centres();
    void all_objects_view_data();
    void all_objects_view();
    void extreme_scales_paint_safely();
};

void tst_scene_painter::hidden_layers_are_not_painted_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("gerber");
    for (int l = LAYER_NORMAL; l <= LAYER_WIRE; ++l)
        QTest::newRow(qPrintable(QStringLiteral("schematic layer %1").arg(l))) << true << l << false;
    for (int l = LAYER_BOARD; l <= LAYER_HELP; ++l) {
        QTest::newRow(qPrintable(QStringLiteral("board layer %1 draft").arg(l))) << false << l << false;
        QTest::newRow(qPrintable(QStringLiteral("board layer %1 gerber").arg(l))) << false << l << true;
    }
}

void tst_scene_painter::hidden_layers_are_not_painted()
{
    QFETCH(bool, schematic);
    QFETCH(int, layer);
    QFETCH(bool, gerber);
    test_state state;
    distinct_colours();
    globals().settings.live.PCB_pad_via_filled = gerber;
    myDocument doc(schematic);
    filled_rect(doc, layer, QRect(-5000, -5000, 10000, 10000));
    // A neighbour on another layer stays whatever happens to this one.
    const int other = schematic ? (layer == LAYER_NORMAL ? LAYER_FRAME : LAYER_NORMAL)
                                : (layer == LAYER_HELP ? LAYER_BOARD : LAYER_HELP);
    filled_rect(doc, other, QRect(10000, 10000, 5000, 5000));

    const QImage shown = render(doc);
    QVERIFY(count(shown, layer_rgb(layer)) >= 100 * 100 - 400);
    QVERIFY(box_of(shown, layer_rgb(layer)).intersects(QRect(150, 150, 100, 100)));
    doc.layer_state[layer][0] = 0;
    const QImage hidden = render(doc);
    QCOMPARE(count(hidden, layer_rgb(layer)), 0);
    QVERIFY(count(hidden, layer_rgb(other)) > 0);
    // The printable flag is not the visible one.
    doc.layer_state[layer][0] = 1;
    doc.layer_state[layer][1] = 0;
    QVERIFY(count(render(doc), layer_rgb(layer)) > 0);
}

void tst_scene_painter::pads_follow_the_draw_mode()
{
    test_state state;
    distinct_colours();
    myDocument doc(false);
    myObject *through = pad(doc, -10000, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 2000);
    myObject *top = pad(doc, 0, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE);
    myObject *bottom = pad(doc, 10000, 0, 6000, 6000, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM, 0, PAD_RECTANGLE);
    myObject *via = pad(doc, 0, 10000, 4000, 4000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 1500);
    via->kind = OBJ_VIA;
    via->refresh(&doc);
    auto colour_at = [&](const QImage &image, const myObject *o, int dx = 0) {
        return pixel(image, QPoint(200 + o->node1->x / 100 + dx, 200 + o->node1->y / 100));
    };

    // Gerber: filled in the colour of the copper layer painted last.
    globals().settings.live.PCB_pad_via_filled = true;
    QImage image = render(doc);
    QCOMPARE(colour_at(image, top), layer_rgb(LAYER_COPPER_TOP) & 0xffffff);
    QCOMPARE(colour_at(image, bottom), layer_rgb(LAYER_COPPER_BOTTOM) & 0xffffff);
    QCOMPARE(colour_at(image, through, 25), layer_rgb(LAYER_COPPER_TOP) & 0xffffff);
    doc.layer_state[LAYER_COPPER_TOP][0] = 0;
    image = render(doc);
    QCOMPARE(colour_at(image, top), 0u);
    QCOMPARE(colour_at(image, through, 25), layer_rgb(LAYER_COPPER_BOTTOM) & 0xffffff);
    doc.layer_state[LAYER_COPPER_BOTTOM][0] = 0;
    image = render(doc);
    QCOMPARE(count(image, layer_rgb(LAYER_COPPER_TOP)) + count(image, layer_rgb(LAYER_COPPER_BOTTOM)), 0);

    // Draft: sketched in the role colours, whatever layers are shown.
    globals().settings.live.PCB_pad_via_filled = false;
    image = render(doc);
    QCOMPARE(colour_at(image, top), 0u);   // outlines only
    QCOMPARE(colour_at(image, top, -30), role_rgb(ROLE_PAD_TOP) & 0xffffff);
    QCOMPARE(colour_at(image, bottom, -30), role_rgb(ROLE_PAD_BOTTOM) & 0xffffff);
    QVERIFY(count(image, role_rgb(ROLE_PAD_THROUGH)) > 50);
    QVERIFY(count(image, role_rgb(ROLE_VIA)) > 30);
}

void tst_scene_painter::pads_reaching_in_from_outside_data()
{
    QTest::addColumn<bool>("gerber");
    QTest::addColumn<bool>("dragged");
    QTest::newRow("gerber, large pad") << true << false;
    QTest::newRow("draft, large pad") << false << false;
    QTest::newRow("gerber, dragged in") << true << true;
    QTest::newRow("draft, dragged in") << false << true;
}

void tst_scene_painter::pads_reaching_in_from_outside()
{
    // A pad whose node lies well outside the view still shows the part of it
    // that reaches in: a large one from its size, a small one from a drag.
    QFETCH(bool, gerber);
    QFETCH(bool, dragged);
    test_state state;
    distinct_colours();
    globals().settings.live.PCB_pad_via_filled = gerber;
    myDocument doc(false);
    // Small pads elsewhere, so that the largest size is not the one tested.
    for (int i = 0; i < 20; ++i)
        pad(doc, 100000 + i * 3000, 100000, 2000, 2000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE);
    myObject *o = dragged ? pad(doc, -60000, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE)
                          : pad(doc, -60000, 0, 90000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE);
    if (dragged) {
        o->moving = true;
        globals().drag_offset = QPoint(60000, 0);
    }
    // The view spans -20000 ... 20000: the pad covers its left part (a
    // large one up to x -15000, pixel 50) or its middle (dragged).
    const QImage image = render(doc);
    const QRgb colour = gerber ? layer_rgb(LAYER_COPPER_TOP) : role_rgb(ROLE_PAD_TOP);
    const QRect got = box_of(image, colour);
    QVERIFY(!got.isNull());
    if (dragged)
        QVERIFY(QRect(165, 165, 70, 70).contains(got) && got.width() >= 58);
    else
        QVERIFY(got.left() <= 1 && qAbs(got.right() - 50) <= 1);
}

void tst_scene_painter::draft_mode_mixes_copper()
{
    test_state state;
    distinct_colours();
    globals().settings.layers[LAYER_COPPER_TOP].colour = QColor(0, 255, 0);
    globals().settings.layers[LAYER_COPPER_BOTTOM].colour = QColor(255, 0, 0);
    myDocument doc(false);
    wire(doc, node(doc, -10000, 0), node(doc, 10000, 0), LAYER_COPPER_TOP, 1500);
    wire(doc, node(doc, 0, -10000), node(doc, 0, 10000), LAYER_COPPER_BOTTOM, 1500);

    globals().settings.live.PCB_pad_via_filled = false;
    doc.current_layer = LAYER_COPPER_TOP;
    QImage image = render(doc);
    // Each alone in its own colour; where they cross, the top over the
    // bottom in its own hue with the bottom showing through.
    const QRgb both = laid(qRgb(0, 255, 0), qRgb(255, 0, 0), 0.8);
    QVERIFY(near_colour(pixel(image, QPoint(200, 200)), both));
    QCOMPARE(pixel(image, QPoint(150, 200)), qRgb(0, 255, 0) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(200, 150)), qRgb(255, 0, 0) & 0xffffff);
    const QRgb bottom_seen = qRgb(255, 0, 0), both_seen = pixel(image, QPoint(200, 200));

    // An unfilled plane on the bottom: its dotted outline mixes in too.
    myObject *plane = add(doc, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM);
    plane->points << QPoint(-15000, -15000) << QPoint(15000, -15000) << QPoint(15000, 15000) << QPoint(-15000, 15000);
    plane->refresh(&doc);
    doc.groundplanes_unfilled = true;
    image = render(doc);
    QCOMPARE(count(image.copy(60, 60, 120, 120), bottom_seen), 0);      // no fill inside
    QVERIFY(count(image.copy(60, 45, 280, 10), bottom_seen) > 50);   // the top edge, dotted
    QVERIFY(near_colour(pixel(image, QPoint(200, 200)), both));
    QCOMPARE(pixel(image, QPoint(120, 120)), 0u);

    // Nothing of one paint is left for the next, whatever was painted before.
    myDocument other(false);
    wire(other, node(other, 12000, 12000), node(other, 14000, 12000), LAYER_COPPER_TOP, 500);
    other.current_layer = LAYER_COPPER_TOP;
    image = render(other);
    QCOMPARE(count(image, both_seen) + count(image, bottom_seen), 0);
    QVERIFY(QRect(QPoint(316, 316), QPoint(344, 324)).contains(box_of(image, qRgb(0, 255, 0))));

    globals().settings.live.PCB_pad_via_filled = true;
    image = render(doc);
    QCOMPARE(pixel(image, QPoint(200, 200)), qRgb(0, 255, 0) & 0xffffff);     // top covers bottom
    QCOMPARE(pixel(image, QPoint(200, 150)), qRgb(255, 0, 0) & 0xffffff);
}

void tst_scene_painter::draft_copper_keeps_its_colour_data()
{
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<double>("cover");   // how much the top covers the bottom
    // The factory colours (green over red used to give the silk's yellow),
    // other colours, a grey background, a lightened (highlighted) track, and
    // each copper layer current.
    const QColor green(0, 255, 0), red(255, 0, 0), black(0, 0, 0), grey(90, 140, 200);
    QTest::newRow("top current") << green << red << black << int(LAYER_COPPER_TOP) << false << 0.8;
    QTest::newRow("bottom current") << green << red << black << int(LAYER_COPPER_BOTTOM) << false << 0.7;
    QTest::newRow("silk current") << green << red << black << int(LAYER_SILK_TOP) << false << 0.8;
    QTest::newRow("pure on grey") << QColor(0, 255, 255) << QColor(255, 0, 255) << grey << int(LAYER_COPPER_TOP)
                                  << false << 0.8;
    QTest::newRow("mixed colours") << QColor(200, 120, 0) << QColor(30, 60, 250) << black << int(LAYER_COPPER_TOP)
                                   << false << 0.8;
    QTest::newRow("highlighted") << green << red << grey << int(LAYER_COPPER_BOTTOM) << true << 0.7;
}

void tst_scene_painter::draft_copper_keeps_its_colour()
{
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QFETCH(QColor, background);
    QFETCH(int, current);
    QFETCH(bool, marked);
    QFETCH(double, cover);
    test_state state;
    distinct_colours();
    design_settings &settings = globals().settings;
    settings.layers[LAYER_COPPER_TOP].colour = top;
    settings.layers[LAYER_COPPER_BOTTOM].colour = bottom;
    settings.roles[ROLE_PCB_BACKGROUND].colour = background;
    settings.live.PCB_pad_via_filled = false;
    globals().highlight_active = marked;
    myDocument doc(false);
    doc.current_layer = static_cast<unsigned char>(current);
    // Two top tracks crossing each other (one of them lit when marked), and a
    // bottom track under both.
    myObject *a = wire(doc, node(doc, -10000, 0), node(doc, 10000, 0), LAYER_COPPER_TOP, 1500);
    wire(doc, node(doc, 0, -10000), node(doc, 0, 10000), LAYER_COPPER_TOP, 1500);
    wire(doc, node(doc, -15000, 5000), node(doc, 15000, -5000), LAYER_COPPER_BOTTOM, 4000);
    a->marked = marked;
    const QImage image = render(doc);

    const QRgb bg = background.rgb(), bot = bottom.rgb();
    const QRgb lit = marked ? top.lighter(150).rgb() : top.rgb();
    QVERIFY(near_colour(pixel(image, QPoint(380, 380)), bg));
    // The bottom track alone and a top track alone: their own colours.
    QVERIFY(near_colour(pixel(image, QPoint(60, 250)), bot));
    QVERIFY(near_colour(pixel(image, QPoint(130, 200)), lit));
    QVERIFY(near_colour(pixel(image, QPoint(200, 130)), top.rgb()));
    // Both: the top over the bottom, the bottom showing through.
    const QRgb crossing = pixel(image, QPoint(200, 200));
    QVERIFY(near_colour(crossing, laid(top.rgb(), bot, cover)));
    QVERIFY(!near_colour(crossing, bot));
    if (top == QColor(0, 255, 0)) {
        // Over the bottom copper the top copper reads as green, not as the
        // silk's yellow: green well above red.
        QVERIFY2(qGreen(crossing) > 2 * qRed(crossing), qPrintable(QColor(crossing).name()));
    }
}

void tst_scene_painter::drill_holes()
{
    test_state state;
    distinct_colours();
    globals().settings.roles[ROLE_PCB_BACKGROUND].colour = QColor(7, 8, 9);
    globals().settings.live.PCB_pad_via_filled = true;
    myDocument doc(false);
    pad(doc, -5000, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 3000);
    pad(doc, 5000, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3000);   // surface pad: no hole
    QImage image = render(doc);
    QCOMPARE(pixel(image, QPoint(150, 200)), qRgb(7, 8, 9) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(150 + 20, 200)), layer_rgb(LAYER_COPPER_TOP) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(250, 200)), layer_rgb(LAYER_COPPER_TOP) & 0xffffff);
    // The hole is drill wide: 30 pixels.
    int hole = 0;
    for (int x = 120; x < 180; ++x)
        hole += pixel(image, QPoint(x, 200)) == (qRgb(7, 8, 9) & 0xffffff);
    QVERIFY(qAbs(hole - 30) <= 1);

    // Printing from Draft mode: filled pads, white holes.
    globals().settings.live.PCB_pad_via_filled = false;
    QImage printed = blank(qRgb(255, 255, 255));
    {
        QPainter p(&printed);
        paint_scene_for_print(p, doc, view());
    }
    QCOMPARE(pixel(printed, QPoint(150, 200)), qRgb(255, 255, 255) & 0xffffff);
    QCOMPARE(pixel(printed, QPoint(170, 200)), layer_rgb(LAYER_COPPER_TOP) & 0xffffff);
    QCOMPARE(globals().settings.roles[ROLE_PCB_BACKGROUND].colour, QColor(7, 8, 9));
    QVERIFY(!gerber_mode());
}

void tst_scene_painter::selection_on_top_in_its_colour()
{
    test_state state;
    distinct_colours();
    globals().settings.live.PCB_pad_via_filled = true;
    myDocument doc(false);
    myObject *help = filled_rect(doc, LAYER_HELP, QRect(-5000, -5000, 10000, 10000));
    filled_rect(doc, LAYER_BOARD, QRect(0, 0, 10000, 10000));   // painted after Help
    myObject *p = pad(doc, -10000, -10000, 4000, 4000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE);
    const QRgb sel = role_rgb(ROLE_PCB_SELECTION);

    QImage image = render(doc);
    QCOMPARE(pixel(image, QPoint(220, 220)), layer_rgb(LAYER_BOARD) & 0xffffff);
    QCOMPARE(count(image, sel), 0);

    help->selected = true;
    p->selected = true;
    image = render(doc);
    QCOMPARE(count(image, layer_rgb(LAYER_HELP)), 0);               // drawn once, in S
    QCOMPARE(pixel(image, QPoint(220, 220)), sel & 0xffffff);        // on top of Board
    QCOMPARE(pixel(image, QPoint(100, 100)), sel & 0xffffff);        // the pad, in S only
    QCOMPARE(count(image, layer_rgb(LAYER_COPPER_TOP)), 0);

    // In Draft mode a selected pad is not sketched in its pad colour either.
    globals().settings.live.PCB_pad_via_filled = false;
    image = render(doc);
    QCOMPARE(count(image, role_rgb(ROLE_PAD_TOP)), 0);
    QVERIFY(count(image, sel) > 0);

    // A schematic takes the schematic selection colour.
    myDocument sch(true);
    filled_rect(sch, LAYER_NORMAL, QRect(-5000, -5000, 10000, 10000))->selected = true;
    QCOMPARE(pixel(render(sch), QPoint(200, 200)), role_rgb(ROLE_SCH_SELECTION) & 0xffffff);
    QCOMPARE(selection_inverse(sch), QColor(255 - qRed(role_rgb(ROLE_SCH_SELECTION)),
                                            255 - qGreen(role_rgb(ROLE_SCH_SELECTION)),
                                            255 - qBlue(role_rgb(ROLE_SCH_SELECTION))));
    QCOMPARE(selection_half(sch).alpha(), 128);
}

void tst_scene_painter::highlight_lightens_marked_objects()
{
    test_state state;
    distinct_colours();
    myDocument doc(false);
    myObject *a = filled_rect(doc, LAYER_SILK_TOP, QRect(-10000, -5000, 8000, 10000));
    filled_rect(doc, LAYER_SILK_TOP, QRect(2000, -5000, 8000, 10000));
    a->marked = true;
    const QRgb lit = QColor(layer_rgb(LAYER_SILK_TOP)).lighter(150).rgb();
    QCOMPARE(count(render(doc), lit), 0);
    globals().highlight_active = true;
    const QImage image = render(doc);
    QCOMPARE(pixel(image, QPoint(140, 200)), lit & 0xffffff);
    QCOMPARE(pixel(image, QPoint(260, 200)), layer_rgb(LAYER_SILK_TOP) & 0xffffff);
}

void tst_scene_painter::later_objects_cover_earlier_ones_data()
{
    QTest::addColumn<bool>("pads");
    QTest::addColumn<bool>("gerber");
    QTest::addColumn<bool>("lit_added_last");   // the lit one is added last, or first
    for (bool pads : {false, true})
        for (bool gerber : {false, true})
            for (bool first : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3 added last").arg(pads ? "pads" : "rectangles",
                                                                                     gerber ? "gerber" : "draft",
                                                                                     first ? "lit one" : "plain one")))
                    << pads << gerber << first;
}

void tst_scene_painter::later_objects_cover_earlier_ones()
{
    // Within a layer objects are painted in the order they were added, pads
    // and vias in the order of their nodes, whatever the culling keeps: the
    // later one covers the earlier where they overlap. The highlight tells
    // the two apart.
    QFETCH(bool, pads);
    QFETCH(bool, gerber);
    QFETCH(bool, lit_added_last);
    test_state state;
    distinct_colours();
    globals().settings.live.PCB_pad_via_filled = gerber;
    globals().highlight_active = true;
    myDocument doc(false);
    // Many objects out of view first, so that culling has work to do.
    for (int i = 0; i < 50; ++i) {
        filled_rect(doc, LAYER_SILK_TOP, QRect(500000 + i * 1000, 0, 500, 500));
        pad(doc, -500000 - i * 1000, 0, 500, 500, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE);
    }
    auto make = [&](int x) {
        return pads ? pad(doc, x, 0, 8000, 8000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 0, PAD_RECTANGLE)
                    : filled_rect(doc, LAYER_SILK_TOP, QRect(x - 4000, -4000, 8000, 8000));
    };
    myObject *a = make(-2000);
    myObject *b = make(2000);
    (lit_added_last ? b : a)->marked = true;
    const QImage image = render(doc);
    // The overlap is x -2000 ... 2000 around the centre.
    const QRgb base = pads ? (gerber ? layer_rgb(LAYER_COPPER_TOP) : role_rgb(ROLE_PAD_TOP)) : layer_rgb(LAYER_SILK_TOP);
    const QRgb lit = QColor(base).lighter(150).rgb();
    // Sketched pads share a stretch of their top edges.
    const QPoint both = pads && !gerber ? QPoint(200, 160) : QPoint(200, 200);
    QCOMPARE(pixel(image, both), (lit_added_last ? lit : base) & 0xffffff);
}

void tst_scene_painter::junctions_and_dangling_ends()
{
    test_state state;
    distinct_colours();
    myDocument doc(true);
    myComponent *c = doc.create_component();
    c->pin_number_visible = false;
    // A T of three wires at (0,0), a corner of two at (-10000,0) and
    // dangling ends at (-10000,-10000) and (10000,0).
    node_data *t = node(doc, 0, 0);
    node_data *corner = node(doc, -10000, -10000);
    node_data *left = node(doc, -10000, 0);
    node_data *right = node(doc, 10000, 0);
    node_data *down = node(doc, 0, 10000);
    wire(doc, corner, left, LAYER_WIRE, 10);
    wire(doc, left, t, LAYER_WIRE, 10);
    wire(doc, t, right, LAYER_WIRE, 10);
    wire(doc, t, down, LAYER_WIRE, 10);
    // A pin at (0,10000) with two wires; `down` ends there too.
    myObject *pin = anchored(doc, OBJ_PIN, LAYER_NORMAL, 10000, -10000);
    c->add_object(pin);
    pin->text_position = 'R';
    pin->refresh(&doc);
    wire(doc, pin->node1, node(doc, 10000, -15000), LAYER_WIRE, 10);
    wire(doc, pin->node1, node(doc, 5000, -10000), LAYER_WIRE, 10);

    const QRgb j = layer_rgb(LAYER_NORMAL);
    auto near = [](const QImage &image, QPoint centre, int r, QRgb colour) {
        int n = 0;
        for (int y = centre.y() - r; y <= centre.y() + r; ++y)
            for (int x = centre.x() - r; x <= centre.x() + r; ++x)
                n += pixel(image, QPoint(x, y)) == (colour & 0xffffff);
        return n;
    };
    QImage image = render(doc);
    QCOMPARE(pixel(image, QPoint(212, 212)), j & 0xffffff);    // dot of 40 pixels at the T
    QCOMPARE(pixel(image, QPoint(312, 88)), j & 0xffffff);     // dot at the pin
    QCOMPARE(near(image, QPoint(100, 200), 6, j), 0);          // two wires: nothing
    QCOMPARE(pixel(image, QPoint(104, 104)), j & 0xffffff);    // a dangling end
    QCOMPARE(pixel(image, QPoint(304, 196)), j & 0xffffff);    // the cross of the dangling end
    QCOMPARE(pixel(image, QPoint(304, 204)), j & 0xffffff);
    QVERIFY(near(image, QPoint(300, 200), 6, j) <= 22);

    // The colour is the last layer painted: with Normal hidden, Frame's.
    doc.layer_state[LAYER_NORMAL][0] = 0;
    image = render(doc);
    QCOMPARE(pixel(image, QPoint(212, 212)), layer_rgb(LAYER_FRAME) & 0xffffff);

    // A node that moves with a drag shows nothing.
    doc.layer_state[LAYER_NORMAL][0] = 1;
    t->moving_end = true;
    image = render(doc);
    QCOMPARE(near(image, QPoint(212, 212), 2, j), 0);
}

void tst_scene_painter::page_frame_and_labelling_box()
{
    test_state state;
    QVERIFY(load_font());
    distinct_colours();
    globals().open_file_type = FILE_PROJECT;
    globals().project = std::make_unique<myProject>();
    myDocument *doc = globals().project->add_document(DOC_SCHEMATIC, QStringLiteral("Sheet"))->doc;
    QVERIFY(doc && doc->labelling[0] && doc->page_label);
    const view_geometry v = view_geometry::fit(document_extent(*doc), QSize(1200, 900), 0);
    const QRgb frame = layer_rgb(LAYER_FRAME);

    // Frame corner and labelling box corner in pixels.
    const QPoint corner = v.transform.map(QPoint(doc->page_width / 2 - 39370, doc->page_height / 2 - 39370));
    const QPoint top = v.transform.map(QPoint(0, 39370 - doc->page_height / 2));
    auto rows = [&](const QImage &image) {
        return runs_in_column(image, corner.x() - 3, top.y() + 3, corner.y() - 3, frame);
    };

    for (myObject *t : doc->labelling)
        if (t != doc->labelling[4])
            t->text.clear();
    QImage image = render(*doc, v);
    QCOMPARE(pixel(image, QPoint(1, 1)), role_rgb(ROLE_SCH_BACKGROUND) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(600, 450)), role_rgb(ROLE_SCH_PAGE) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(600, top.y())), frame & 0xffffff);
    // The bottom edge (a stroked rectangle's edge lies on its last row or
    // just below it).
    QVERIFY(pixel(image, QPoint(corner.x() - 50, corner.y())) == (frame & 0xffffff)
            || pixel(image, QPoint(corner.x() - 50, corner.y() + 1)) == (frame & 0xffffff));
    QCOMPARE(rows(image), 1);   // the date row only

    doc->labelling[2]->text = QStringLiteral("D-1");
    doc->labelling[0]->text = QStringLiteral("Org");
    for (myObject *t : doc->labelling)
        t->refresh(doc);
    QCOMPARE(rows(render(*doc, v)), 3);   // date, number, organization
    doc->labelling[1]->text = QStringLiteral("Title");
    doc->labelling[1]->refresh(doc);
    image = render(*doc, v);
    QCOMPARE(rows(image), 4);
    // The texts are drawn inside the box, in the frame colour.
    const int u = int(2400 * 10 * v.transform.m11());
    const QRect box(corner.x() - 20 * u, corner.y() - 4 * u, 20 * u, 4 * u);
    const QRect drawn = box_of(image.copy(box), frame);
    QVERIFY(drawn.width() > u);
    // The columns follow the widest texts: the separator of the date row at
    // X - right, its left edge at X - D, nothing of the frame colour between
    // the left edge and the first letters.
    auto width_of = [](const myObject *o) { return qint64(o->bounding_rect.width()); };
    const qint64 h = doc->labelling[0]->text_height, units = 2400 * h;
    const qint64 right = units + std::max(width_of(doc->labelling[3]), width_of(doc->page_label));
    const qint64 D = std::max(units + std::max(width_of(doc->labelling[1]), width_of(doc->labelling[0])),
                              units + std::max(width_of(doc->labelling[2]), width_of(doc->labelling[4])) + right);
    const int X = doc->page_width / 2 - 39370, Y = doc->page_height / 2 - 39370;
    const int row_middle = v.transform.map(QPoint(0, int(Y - units / 2))).y();
    for (qint64 column : {X - right, X - D}) {
        const int x = v.transform.map(QPoint(int(column), 0)).x();
        QVERIFY2(pixel(image, QPoint(x, row_middle)) == (frame & 0xffffff)
                     || pixel(image, QPoint(x + 1, row_middle)) == (frame & 0xffffff),
                 qPrintable(QStringLiteral("no line at %1").arg(x)));
    }
    const int left_edge = v.transform.map(QPoint(int(X - D), 0)).x();
    const int text_start = v.transform.map(QPoint(int(X - D + 1200 * h), 0)).x();
    for (int x = left_edge + 2; x < text_start - 1; ++x)
        QVERIFY(pixel(image, QPoint(x, row_middle)) != (frame & 0xffffff));

    // A sheet of a symbol file or a preview has no frame.
    globals().open_file_type = FILE_SYMBOL;
    QCOMPARE(count(render(*doc, v), frame), 0);
}

void tst_scene_painter::page_numbers_follow_the_project()
{
    test_state state;
    QVERIFY(load_font());
    globals().open_file_type = FILE_PROJECT;
    globals().project = std::make_unique<myProject>();
    myDocument *one = globals().project->add_document(DOC_SCHEMATIC, QStringLiteral("One"))->doc;
    myDocument *two = globals().project->add_document(DOC_SCHEMATIC, QStringLiteral("Two"))->doc;
    one->labelling[4]->text = QStringLiteral("1 May 2020");
    render(*two);
    QCOMPARE(one->page_label->text, QStringLiteral("Page 1/2"));
    QCOMPARE(two->page_label->text, QStringLiteral("Page 2/2"));
    QCOMPARE(one->labelling[4]->text, QStringLiteral("1 May 2020"));
    QCOMPARE(two->labelling[4]->text, labelling_date());
    QVERIFY(!two->page_label->bounding_rect.isNull());
}

void tst_scene_painter::backgrounds_and_preview()
{
    test_state state;
    distinct_colours();
    myDocument board(false);
    QCOMPARE(pixel(render(board), QPoint(5, 5)), 0u);

    // A symbol file: page colour, axes through the origin and a dot grid.
    globals().open_file_type = FILE_SYMBOL;
    myDocument symbol(true);
    filled_rect(symbol, LAYER_NORMAL, QRect(-15000, -15000, 5000, 5000));
    QImage image = render(symbol);
    QCOMPARE(pixel(image, QPoint(5, 5)), role_rgb(ROLE_SCH_PAGE) & 0xffffff);
    // Dashed axes through the origin, dots 10000 units (100 pixels) apart.
    QVERIFY(runs_in_column(image, 200, 0, 399, role_rgb(ROLE_SCH_GRID)) > 10);
    QCOMPARE(runs_in_column(image, 199, 0, 399, role_rgb(ROLE_SCH_GRID)), 1);   // the horizontal axis
    QCOMPARE(pixel(image, QPoint(300, 100)), role_rgb(ROLE_SCH_GRID) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(350, 100)), role_rgb(ROLE_SCH_PAGE) & 0xffffff);
    QVERIFY(count(image, layer_rgb(LAYER_NORMAL)) > 0);

    // The preview: page colour and objects only.
    scene_options preview;
    preview.is_preview = true;
    globals().open_file_type = FILE_PROJECT;
    image = render(symbol, view(), preview);
    QCOMPARE(count(image, role_rgb(ROLE_SCH_GRID)), 0);
    QCOMPARE(count(image, role_rgb(ROLE_SCH_BACKGROUND)), 0);
    QCOMPARE(count(image, layer_rgb(LAYER_FRAME)), 0);
    QVERIFY(count(image, layer_rgb(LAYER_NORMAL)) > 0);
    QCOMPARE(pixel(image, QPoint(5, 5)), role_rgb(ROLE_SCH_PAGE) & 0xffffff);
}

void tst_scene_painter::dot_grid_follows_zoom()
{
    test_state state;
    distinct_colours();
    globals().open_file_type = FILE_PROJECT;
    live_values &live = globals().settings.live;
    live.PCB_grid_visible = true;
    live.PCB_grid_size = 50;   // thou: 5000 units
    live.PCB_grid_thou = true;
    myDocument doc(false);
    const QRgb grid = role_rgb(ROLE_PCB_GRID);
    // 50 pixels apart: a dot at every multiple of 50 from the centre.
    QImage image = render(doc, view(0.01));
    QCOMPARE(pixel(image, QPoint(250, 150)), grid & 0xffffff);
    QCOMPARE(pixel(image, QPoint(225, 150)), 0u);
    QVERIFY(qAbs(count(image, grid) - 8 * 8) <= 2 * 9);
    // 11 pixels apart: still there; 10 pixels and less: gone.
    QVERIFY(count(render(doc, view(0.0022)), grid) > 100);
    QCOMPARE(count(render(doc, view(0.002)), grid), 0);
    // In millimetres: 1 mm is 3937 units.
    live.PCB_grid_thou = false;
    live.PCB_grid_size = 1;
    image = render(doc, view(0.01));
    QCOMPARE(pixel(image, QPoint(200 + 39, 200)), grid & 0xffffff);
    // A grid size of nothing (or less) from a damaged file draws no grid and
    // does not hang.
    for (double size : {0.0, -5.0, std::nan("")}) {
        live.PCB_grid_size = size;
        QImage none = blank(0);
        QPainter p(&none);
        QVERIFY(!paint_background(p, doc, view(0.01)));
        p.end();
        QCOMPARE(count(none, grid), 0);
    }
    // An absurdly wide one shows the dot at the origin at most.
    for (double size : {1e300, std::numeric_limits<double>::infinity()}) {
        live.PCB_grid_size = size;
        QImage wide = blank(0);
        QPainter p(&wide);
        QVERIFY(paint_background(p, doc, view(0.01)));
        p.end();
        QVERIFY(count(wide, grid) <= 1);
    }
    live.PCB_grid_size = 1;
    // Hidden grid, or no axes without the origin tool.
    live.PCB_grid_visible = false;
    QCOMPARE(count(render(doc), grid), 0);
    scene_options origin;
    origin.tool.current_tool = paint_context::tool_set_origin;
    image = render(doc, view(), origin);
    QVERIFY(runs_in_column(image, 200, 0, 399, grid) > 10);
    QCOMPARE(runs_in_column(image, 201, 0, 399, grid), 1);
    QVERIFY(count(image, grid) < 800);
}

void tst_scene_painter::culling_skips_objects_outside_the_visible_area()
{
    test_state state;
    distinct_colours();
    myDocument doc(false);
    filled_rect(doc, LAYER_SILK_TOP, QRect(-5000, -5000, 10000, 10000));
    const view_geometry v = view();
    QImage image = blank(0);
    {
        QPainter p(&image);
        // The rectangle is on the image, but outside the area asked for.
        paint_layer(p, doc, v, QRect(10000, 10000, 5000, 5000), true, LAYER_SILK_TOP);
    }
    QCOMPARE(count(image, layer_rgb(LAYER_SILK_TOP)), 0);
    {
        QPainter p(&image);
        paint_layer(p, doc, v, QRect(4000, 4000, 5000, 5000), true, LAYER_SILK_TOP);
    }
    QVERIFY(count(image, layer_rgb(LAYER_SILK_TOP)) > 90 * 90);
    // Out of range layers paint nothing.
    {
        QPainter p(&image);
        paint_layer(p, doc, v, v.visible_rect(), true, 13);
        paint_layer(p, doc, v, v.visible_rect(), true, -1);
    }
}

void tst_scene_painter::floating_set_only_while_placing()
{
    test_state state;
    distinct_colours();
    myDocument doc(false);
    myComponent *c = doc.create_component();
    myObject *o = doc.create_object(OBJ_RECTANGLE);
    o->layer = o->layer_to = LAYER_SILK_TOP;
    o->x1 = o->y1 = -2000;
    o->width = o->height = 4000;
    o->fill = true;
    o->refresh(&doc);
    c->add_object(o);
    scene_options options;
    options.floating_components.append(c);
    const QRgb sel = role_rgb(ROLE_PCB_SELECTION);
    QCOMPARE(count(render(doc, view(), options), sel), 0);
    options.tool.current_tool = paint_context::tool_place_component;
    QCOMPARE(count(render(doc, view(), options), sel), 0);
    options.tool.operation_in_progress = true;
    QVERIFY(count(render(doc, view(), options), sel) >= 40 * 40);
    // The window's own flag counts as well.
    options.tool.operation_in_progress = false;
    globals().tools.operation_in_progress = true;
    QVERIFY(count(render(doc, view(), options), sel) >= 40 * 40);
}

void tst_scene_painter::selection_handles_data()
{
    QTest::addColumn<QRect>("box");
    // The smallest box (7 pixels each side of the centre) and a large one.
    QTest::newRow("tiny selection") << QRect(QPoint(193, 193), QPoint(207, 207));
    QTest::newRow("wide selection") << QRect(QPoint(40, 150), QPoint(360, 250));
}

void tst_scene_painter::selection_handles()
{
    QFETCH(QRect, box);
    QImage image = blank(qRgb(9, 9, 9));
    QPainter p(&image);
    paint_selection_handles(p, box);
    p.end();
    const int L = box.left(), T = box.top(), R = box.right(), B = box.bottom();
    const int cx = (L + R) / 2, cy = (T + B) / 2;
    const QPoint corners[8] = {{R, B}, {R, T - 5}, {L - 5, B}, {L - 5, T - 5},
                               {cx - 3, T - 5}, {cx - 3, B}, {R, cy - 3}, {L - 5, cy - 3}};
    for (const QPoint &c : corners) {
        // A 5 x 5 square: black edge, white middle, nothing around it.
        QCOMPARE(pixel(image, c), 0u);
        QCOMPARE(pixel(image, c + QPoint(4, 4)), 0u);
        QCOMPARE(pixel(image, c + QPoint(2, 2)), qRgb(255, 255, 255) & 0xffffff);
        for (const QPoint &outside : {QPoint(5, 2), QPoint(2, 5), QPoint(-1, 2), QPoint(2, -1)})
            QCOMPARE(pixel(image, c + outside), qRgb(9, 9, 9) & 0xffffff);
    }
    // 8 squares of 25 pixels, and the box inside is not drawn.
    QCOMPARE(count(image, 0) + count(image, qRgb(255, 255, 255)), 8 * 25);
    QCOMPARE(pixel(image, QPoint(cx, cy)), qRgb(9, 9, 9) & 0xffffff);
    QCOMPARE(pixel(image, QPoint(L, T)), qRgb(9, 9, 9) & 0xffffff);
}

void tst_scene_painter::rings()
{
    QImage image = blank(0);
    QPainter p(&image);
    paint_ring(p, QPoint(100, 100), QColor(255, 0, 0));
    p.end();
    const QRect got = box_of(image, qRgb(255, 0, 0));
    // The ellipse inscribed in (95, 95) ... (103, 103), drawn with a 2-pixel
    // pen: about 9 pixels across, hollow.
    QVERIFY(qAbs(got.left() - 95) <= 1 && qAbs(got.right() - 103) <= 1);
    QVERIFY(qAbs(got.top() - 95) <= 1 && qAbs(got.bottom() - 103) <= 1);
    QCOMPARE(pixel(image, QPoint(99, 99)), 0u);
}

void tst_scene_painter::painter_state_is_restored()
{
    test_state state;
    myDocument doc(false);
    filled_rect(doc, LAYER_SILK_TOP, QRect(-5000, -5000, 10000, 10000));
    QImage image = blank(0);
    QPainter p(&image);
    QTransform world;
    world.scale(2, 2);
    p.setWorldTransform(world);
    p.setRenderHint(QPainter::Antialiasing, true);
    scene_options options;
    bool overlay_ran = false;
    options.overlay = [&](QPainter &q, const view_geometry &) {
        overlay_ran = true;
        QVERIFY(!q.worldMatrixEnabled());
    };
    paint_document(p, doc, view(), options);
    QVERIFY(overlay_ran);
    QVERIFY(p.worldMatrixEnabled());
    QCOMPARE(p.worldTransform(), world);
    QVERIFY(p.testRenderHint(QPainter::Antialiasing));
    QCOMPARE(p.compositionMode(), QPainter::CompositionMode_SourceOver);
}

void tst_scene_painter::view_geometry_fits_and_centres()
{
    const view_geometry fit = view_geometry::fit(QRect(0, 0, 200000, 100000), QSize(420, 420), 10);
    QCOMPARE(fit.transform.m11(), 0.002);
    QCOMPARE(fit.transform.map(QPoint(100000, 50000)), QPoint(210, 210));
    QCOMPARE(fit.transform.map(QPoint(0, 50000)), QPoint(10, 210));
    const QRect visible = fit.visible_rect();
    QVERIFY(visible.contains(QRect(0, 0, 200000, 100000)));
    QVERIFY(qAbs(visible.width() - 210000) <= 2);

    const view_geometry c = view_geometry::centred(QPointF(1000, -2000), 0.5, QSize(100, 50));
    QCOMPARE(c.transform.map(QPoint(1000, -2000)), QPoint(50, 25));
    QCOMPARE(c.visible_rect(), QRect(QPoint(900, -2050), QPoint(1100, -1950)));
    // A null rectangle still gives a usable view.
    const view_geometry empty = view_geometry::fit(QRect(), QSize(100, 100));
    QVERIFY(empty.transform.m11() > 0);
}

void tst_scene_painter::all_objects_view_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("file_type");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QRect>("objects");    // null: no objects
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<double>("scale");      // 0: fitted to the objects (or page)
    QTest::addColumn<QPoint>("centre");     // scene point in the viewport's middle
    const QSize wide(800, 500), tall(300, 600);
    QTest::newRow("board, wide objects") << false << int(FILE_PROJECT) << false << QRect(-50000, 0, 400000, 100000) << wide << 0.0 << QPoint(150000, 50000);
    QTest::newRow("board, tall objects") << false << int(FILE_PROJECT) << false << QRect(0, 0, 100000, 900000) << wide << 0.0 << QPoint(50000, 450000);
    QTest::newRow("schematic, tall viewport") << true << int(FILE_PROJECT) << false << QRect(-80000, -40000, 160000, 80000) << tall << 0.0 << QPoint(0, 0);
    // Never closer than the largest zoom.
    QTest::newRow("tiny board object") << false << int(FILE_PROJECT) << false << QRect(100, 100, 20, 20) << wide << 1.0 << QPoint(110, 110);
    QTest::newRow("tiny schematic object") << true << int(FILE_SYMBOL) << false << QRect(0, 0, 1000, 1000) << wide << 0.02 << QPoint(500, 500);
    // Nothing to show: a project's page, else the origin.
    QTest::newRow("empty project sheet") << true << int(FILE_PROJECT) << false << QRect() << wide << 0.0 << QPoint(0, 0);
    QTest::newRow("empty board") << false << int(FILE_PROJECT) << false << QRect() << wide << 0.05 << QPoint(0, 0);
    QTest::newRow("empty symbol") << true << int(FILE_SYMBOL) << false << QRect() << wide << 0.05 << QPoint(0, 0);
    QTest::newRow("empty preview") << true << int(FILE_PROJECT) << true << QRect() << wide << 0.05 << QPoint(0, 0);
    QTest::newRow("degenerate viewport") << false << int(FILE_PROJECT) << false << QRect(0, 0, 1000, 1000) << QSize(0, 0) << 0.0 << QPoint(500, 500);
}

void tst_scene_painter::all_objects_view()
{
    QFETCH(bool, schematic);
    QFETCH(int, file_type);
    QFETCH(bool, preview);
    QFETCH(QRect, objects);
    QFETCH(QSize, viewport);
    QFETCH(double, scale);
    QFETCH(QPoint, centre);
    test_state state;
    globals().open_file_type = file_type;
    myDocument doc(schematic);
    if (!objects.isNull())
        filled_rect(doc, schematic ? LAYER_NORMAL : LAYER_SILK_TOP, objects);
    const view_geometry v = view_geometry::all_objects(doc, viewport, preview);
    QCOMPARE(v.viewport, viewport);
    const QPointF middle = v.transform.map(QPointF(centre));
    QVERIFY(qAbs(middle.x() - viewport.width() / 2.0) <= 1);
    QVERIFY(qAbs(middle.y() - viewport.height() / 2.0) <= 1);
    if (scale > 0) {
        QCOMPARE(v.transform.m11(), scale);
        return;
    }
    QVERIFY(v.transform.m11() > 0);
    if (viewport.isEmpty())
        return;
    // The objects (or the page) with 5 % added on each side fill the
    // viewport on one axis, two pixels free at either end, and fit on the other.
    QRect shown = objects.isNull() ? QRect(-doc.page_width / 2, -doc.page_height / 2, doc.page_width, doc.page_height)
                                   : doc.scene.to_list().first()->bounding_rect;
    shown.adjust(-shown.width() / 20, -shown.height() / 20, shown.width() / 20, shown.height() / 20);
    const QRectF px = v.transform.mapRect(QRectF(shown));
    QVERIFY(px.left() >= 1 && px.top() >= 1);
    QVERIFY(px.right() <= viewport.width() - 1 && px.bottom() <= viewport.height() - 1);
    QVERIFY(qAbs(px.width() - (viewport.width() - 4)) <= 1 || qAbs(px.height() - (viewport.height() - 4)) <= 1);
}

void tst_scene_painter::extreme_scales_paint_safely()
{
    test_state state;
    QVERIFY(load_font());
    distinct_colours();
    globals().settings.live.PCB_grid_visible = true;
    myDocument doc(false);
    wire(doc, node(doc, -2000000, -2000000), node(doc, 2000000, 2000000), LAYER_COPPER_TOP, 1500);
    pad(doc, 40000, 0, 6000, 6000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, 3000);
    myObject *t = add(doc, OBJ_TEXT, LAYER_SILK_TOP);
    t->x1 = t->y1 = 50000;
    t->text = QStringLiteral("Zoom");
    t->text_height = 100;
    t->text_position = 'R';
    t->refresh(&doc);
    for (bool gerber : {false, true}) {
        globals().settings.live.PCB_pad_via_filled = gerber;
        // Far out: everything in a pixel; far in: pens wider than the image
        // and ends millions of pixels away.
        const QImage out = render(doc, view(1e-9));
        QCOMPARE(pixel(out, QPoint(0, 0)), 0u);
        const QImage in = render(doc, view(1));   // the largest board zoom
        QVERIFY2(pixel(in, QPoint(210, 190)) == (layer_rgb(LAYER_COPPER_TOP) & 0xffffff),   // the origin holds a grid dot
                 gerber ? "Gerber mode" : "Draft mode");
    }
}

QTEST_MAIN(tst_scene_painter)
#include "tst_scene_painter.moc"
