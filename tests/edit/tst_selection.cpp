// Hit testing and selection on a shown view: the raster hit test and its
// lopsided tolerance, filled-looking component figures, runs of wires as one
// candidate, the click decision (Alt cycling, Shift toggling, plain clicks),
// rubber bands, Tab cycling, Select Track / Connected Tracks / Net, Select
// All, the selection rectangle and nodes, and the hover of node edit and
// component edit.
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "view_fixture.h"
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QtTest>
#include <memory>

namespace {

using V = myGraphicsView;
using fixture = view_fixture;

// Counts the paint events of a widget.
class paint_counter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A mouse move over the viewport with the given buttons held (QTest's own
// move only places the cursor, which a grabbing view may never hear of).
void move_mouse(QWidget *port, const QPoint &pos, Qt::MouseButtons held = Qt::NoButton,
                Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(port->mapToGlobal(pos)), Qt::NoButton, held, mods);
    QApplication::sendEvent(port, &e);
}

} // namespace

class tst_selection : public QObject {
    Q_OBJECT
private slots:
    void thin_wire_tolerance_is_lopsided_data();
    void thin_wire_tolerance_is_lopsided();
    void filled_looking_figures_data();
    void filled_looking_figures();
    void hidden_layers_are_never_hit();
    void partpins_count_for_the_edited_part_only_data();
    void partpins_count_for_the_edited_part_only();
    void wire_runs_are_one_candidate_data();
    void wire_runs_are_one_candidate();
    void plain_click_decision_data();
    void plain_click_decision();
    void alt_click_cycles_through_the_candidates();
    void shift_click_toggles_the_first_candidate();
    void rubber_band_rectangle_data();
    void rubber_band_rectangle();
    void rubber_band_toggles_what_it_encloses();
    void tab_cycles_through_the_visible_items();
    void tab_without_components_starts_with_objects();
    void select_track_data();
    void select_track();
    void select_track_walks_a_long_chain();
    void select_net();
    void select_all_and_deselect_all();
    void selection_rectangle_and_nodes();
    void node_edit_hover_distances_data();
    void node_edit_hover_distances();
    void node_edit_hover_keeps_its_target();
    void node_edit_hover_respects_the_active_layer();
    void hovering_in_place_repaints_nothing();
    void component_edit_hover();
    void mouse_clicks_select();
    void mouse_rubber_band();
    void mouse_hover_targets_node_ends();
    void mouse_moves_snap_the_cursor_data();
    void mouse_moves_snap_the_cursor();
    void mouse_hover_repaints_only_on_change_data();
    void mouse_hover_repaints_only_on_change();
};

// ---------------------------------------------------------------------------
// Hit testing

void tst_selection::thin_wire_tolerance_is_lopsided_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("offset");   // pixels from the wire to the cursor, + right/down
    QTest::addColumn<bool>("hit");
    // The wire's pixels count from 4 pixels left/above the cursor to 2
    // pixels right/below it.
    for (bool vertical : {false, true}) {
        const char *name = vertical ? "vertical" : "horizontal";
        QTest::addRow("%s, cursor on it", name) << vertical << 0 << true;
        QTest::addRow("%s, cursor 4 px past it", name) << vertical << 4 << true;
        QTest::addRow("%s, cursor 5 px past it", name) << vertical << 5 << false;
        QTest::addRow("%s, cursor 2 px before it", name) << vertical << -2 << true;
        QTest::addRow("%s, cursor 3 px before it", name) << vertical << -3 << false;
    }
}

void tst_selection::thin_wire_tolerance_is_lopsided()
{
    QFETCH(bool, vertical);
    QFETCH(int, offset);
    QFETCH(bool, hit);
    fixture f(true);
    QVERIFY(f.ok);
    myObject *w = vertical ? f.wire(QPoint(0, -20000), QPoint(0, 20000)) : f.wire(QPoint(-20000, 0), QPoint(20000, 0));
    const QPoint cursor = vertical ? QPoint(offset * 100, 700) : QPoint(-900, offset * 100);
    QCOMPARE(object_hits_point(f.view.get(), w, cursor.x(), cursor.y()), hit);
    QCOMPARE(collect_candidates(f.view.get(), cursor.x(), cursor.y()), hit ? 1 : 0);
    QCOMPARE(f.view->candidate_objects.value(0), hit ? w : nullptr);

    // The tolerance is in pixels: ten times closer in, the same offset in
    // units is far away.
    f.place(0.1);
    if (offset != 0)
        QVERIFY(!object_hits_point(f.view.get(), w, cursor.x(), cursor.y()));
}

void tst_selection::filled_looking_figures_data()
{
    QTest::addColumn<int>("file_type");
    QTest::addColumn<bool>("of_component");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hit");
    // A click in the middle of an outline 200 pixels wide.
    QTest::newRow("component rectangle in a project") << int(FILE_PROJECT) << true << int(OBJ_RECTANGLE) << true;
    QTest::newRow("component ellipse in a project") << int(FILE_PROJECT) << true << int(OBJ_ELLIPSE) << true;
    QTest::newRow("free rectangle in a project") << int(FILE_PROJECT) << false << int(OBJ_RECTANGLE) << false;
    QTest::newRow("free ellipse in a project") << int(FILE_PROJECT) << false << int(OBJ_ELLIPSE) << false;
    QTest::newRow("the symbol's own rectangle in a symbol file") << int(FILE_SYMBOL) << true << int(OBJ_RECTANGLE) << false;
}

void tst_selection::filled_looking_figures()
{
    QFETCH(int, file_type);
    QFETCH(bool, of_component);
    QFETCH(int, kind);
    QFETCH(bool, hit);
    fixture f(true, file_type);
    QVERIFY(f.ok);
    myComponent *c = of_component ? f.doc.create_component() : nullptr;
    if (c)
        f.doc.components.append(c);
    myObject *o = f.rectangle(QRect(-10000, -10000, 20000, 20000), LAYER_NORMAL, c);
    o->kind = static_cast<unsigned char>(kind);
    o->refresh(&f.doc);
    if (c)
        c->refresh_bounds();

    QCOMPARE(collect_candidates(f.view.get(), 0, 0), hit ? 1 : 0);
    if (hit && c)
        QCOMPARE(f.view->candidate_components, QList<myComponent *>{c});
    QVERIFY(f.view->candidate_objects.isEmpty());
    // The figure keeps its own fill flag.
    QVERIFY(!o->fill);
    // The outline itself is hit either way.
    QCOMPARE(collect_candidates(f.view.get(), -10000, 0), 1);
}

void tst_selection::hidden_layers_are_never_hit()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *p = f.pad(0, 0, 6000);
    QVERIFY(object_hits_point(f.view.get(), p, 0, 0));
    f.doc.layer_state[LAYER_COPPER_TOP][0] = 0;
    // Still visible on the bottom layer.
    QVERIFY(object_hits_point(f.view.get(), p, 0, 0));
    f.doc.layer_state[LAYER_COPPER_BOTTOM][0] = 0;
    QVERIFY(!object_hits_point(f.view.get(), p, 0, 0));
    QCOMPARE(collect_candidates(f.view.get(), 0, 0), 0);
}

void tst_selection::partpins_count_for_the_edited_part_only_data()
{
    QTest::addColumn<int>("file_type");
    QTest::addColumn<int>("pin_part");
    QTest::addColumn<bool>("candidate");
    QTest::newRow("symbol file, edited part") << int(FILE_SYMBOL) << 2 << true;
    QTest::newRow("symbol file, other part") << int(FILE_SYMBOL) << 1 << false;
    QTest::newRow("project") << int(FILE_PROJECT) << 2 << false;
}

void tst_selection::partpins_count_for_the_edited_part_only()
{
    QFETCH(int, file_type);
    QFETCH(int, pin_part);
    QFETCH(bool, candidate);
    fixture f(true, file_type);
    QVERIFY(f.ok);
    myComponent *edited = f.doc.create_component();
    edited->part_count = 2;
    edited->part = 2;
    f.doc.edited_component = edited;
    myObject *pin = f.add(OBJ_PARTPIN, LAYER_WIRE);
    pin->x1 = pin->y1 = 0;
    pin->drill = pin_part;
    pin->shape = PIN_LINE;
    pin->text_position = 'R';
    pin->refresh(&f.doc);
    QVERIFY(!pin->bounding_rect.isNull());
    QCOMPARE(collect_candidates(f.view.get(), 10000, 0), candidate ? 1 : 0);
    // A rubber band around it follows the same rule.
    rubber_band_select(f.view.get(), pin->bounding_rect.adjusted(-100, -100, 100, 100));
    QCOMPARE(pin->selected, candidate);
}

void tst_selection::wire_runs_are_one_candidate_data()
{
    QTest::addColumn<int>("joint");   // 0 free joint, 1 third wire at the joint, 2 pin at the joint
    QTest::addColumn<int>("candidates");
    QTest::newRow("free joints: one run") << 0 << 1;
    QTest::newRow("branch at the joint: two runs") << 1 << 2;
    QTest::newRow("pin at the joint: two runs") << 2 << 2;
}

void tst_selection::wire_runs_are_one_candidate()
{
    QFETCH(int, joint);
    QFETCH(int, candidates);
    fixture f(true);
    QVERIFY(f.ok);
    // a - b - c, then back from c over the middle of b-c to d: the last
    // two segments overlap between d and c.
    node_data *a = f.node(-30000, 0);
    node_data *b = f.node(0, 0);
    node_data *c = f.node(20000, 0);
    node_data *d = f.node(5000, 0);
    myObject *ab = f.wire(a, b);
    myObject *bc = f.wire(b, c);
    myObject *cd = f.wire(c, d);
    if (joint == 1)
        f.wire(c, f.node(20000, 30000));
    if (joint == 2) {
        myObject *pin = f.add(OBJ_PIN, LAYER_WIRE);
        pin->node1 = c;
        c->owner = pin;
    }
    // Marks left from before (a routing highlight) are cleared.
    myObject *elsewhere = f.wire(QPoint(-30000, 30000), QPoint(-20000, 30000));
    elsewhere->marked = true;
    QCOMPARE(collect_candidates(f.view.get(), 10000, 0), candidates);
    QVERIFY(!elsewhere->marked);
    // The first hit in scene order stands for its run.
    QCOMPARE(f.view->candidate_objects.first(), bc);
    if (candidates == 2)
        QCOMPARE(f.view->candidate_objects.at(1), cd);
    // The whole run was marked, also the parts not under the cursor, before
    // and after the hit wire in the list.
    QVERIFY(ab->marked);
    QVERIFY(cd->marked);
    QVERIFY(f.doc.selection_changed);
}

// ---------------------------------------------------------------------------
// Click decision

void tst_selection::plain_click_decision_data()
{
    QTest::addColumn<int>("spot");   // 0: nothing, 1: one wire, 2: two crossing wires, 3: inside the selection
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("selected");   // which wires end up selected: bit 0 first, 1 second, 2 the old one
    QTest::newRow("one candidate: select and move") << 1 << false << int(click_action::move) << 0b001;
    QTest::newRow("two candidates: first and rubber band") << 2 << false << int(click_action::rubber_band) << 0b001;
    QTest::newRow("nothing: deselect and rubber band") << 0 << false << int(click_action::rubber_band) << 0b000;
    QTest::newRow("nothing with Shift keeps the selection") << 0 << true << int(click_action::rubber_band) << 0b100;
    QTest::newRow("inside the selection: move it") << 3 << false << int(click_action::move) << 0b100;
    QTest::newRow("Shift on one candidate adds it") << 1 << true << int(click_action::none) << 0b101;
    QTest::newRow("Shift on two candidates adds the first") << 2 << true << int(click_action::none) << 0b101;
}

void tst_selection::plain_click_decision()
{
    QFETCH(int, spot);
    QFETCH(bool, shift);
    QFETCH(int, action);
    QFETCH(int, selected);
    fixture f(true);
    QVERIFY(f.ok);
    myObject *first = f.wire(QPoint(-10000, 0), QPoint(10000, 0));
    myObject *second = f.wire(QPoint(0, -10000), QPoint(0, 10000));
    myObject *old = f.wire(QPoint(-15000, 15000), QPoint(-5000, 15000));
    set_selected(f.view.get(), old, true);
    f.doc.selection_changed = true;
    const QPoint spots[] = {QPoint(15000, -15000), QPoint(5000, 0), QPoint(0, 0), QPoint(-10000, 15000)};
    const QPoint p = spots[spot];
    f.view->shift_alone = shift;
    QCOMPARE(int(click_select(f.view.get(), p, f.device(p))), action);
    QCOMPARE(first->selected, bool(selected & 1));
    QCOMPARE(second->selected, bool(selected & 2));
    QCOMPARE(old->selected, bool(selected & 4));
    QCOMPARE(f.doc.selection.size(), __builtin_popcount(unsigned(selected)));
}

void tst_selection::alt_click_cycles_through_the_candidates()
{
    fixture f(true);
    QVERIFY(f.ok);
    // Two free wires and a component's outline through (0, 0).
    myObject *w1 = f.wire(QPoint(-10000, 0), QPoint(10000, 0));
    myObject *w2 = f.wire(QPoint(0, -10000), QPoint(0, 10000));
    myComponent *c = f.component(QRect(-5000, -5000, 10000, 10000));
    globals().tools.cycle_counter = 0;
    f.view->alt_alone = true;
    auto click = [&] { return click_select(f.view.get(), QPoint(0, 0), f.device(QPoint(0, 0))); };

    QCOMPARE(click(), click_action::none);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
    QVERIFY(!c->selected);
    QCOMPARE(click(), click_action::none);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w2});
    // Objects first, then components.
    QCOMPARE(click(), click_action::none);
    QVERIFY(f.doc.selection.isEmpty());
    QCOMPARE(f.doc.selected_components, QList<myComponent *>{c});
    QVERIFY(c->objects.first()->selected);
    // Round again.
    QCOMPARE(click(), click_action::none);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
    QVERIFY(f.doc.selected_components.isEmpty());
    QVERIFY(!c->objects.first()->selected);

    // A counter left high by a busier spot restarts at 0.
    globals().tools.cycle_counter = 200;
    QCOMPARE(click(), click_action::none);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
    QCOMPARE(globals().tools.cycle_counter, static_cast<unsigned char>(1));
    // Alt on an empty spot deselects and leaves the counter alone.
    QCOMPARE(click_select(f.view.get(), QPoint(30000, 30000), f.device(QPoint(30000, 30000))), click_action::none);
    QVERIFY(f.doc.selection.isEmpty());
    QCOMPARE(globals().tools.cycle_counter, static_cast<unsigned char>(1));
}

void tst_selection::shift_click_toggles_the_first_candidate()
{
    fixture f(true);
    QVERIFY(f.ok);
    myObject *a = f.wire(QPoint(-20000, -10000), QPoint(-10000, -10000));
    myObject *b = f.wire(QPoint(10000, -5000), QPoint(10000, 5000));
    myObject *b2 = f.wire(QPoint(5000, 0), QPoint(15000, 0));
    set_selected(f.view.get(), a, true);
    f.view->shift_alone = true;
    const QPoint spot(10000, 0);

    // Outside the selection: only the first of the two candidates joins.
    QCOMPARE(click_select(f.view.get(), spot, f.device(spot)), click_action::none);
    QCOMPARE(f.selected_objects(), (QSet<myObject *>{a, b}));
    // Shift inside the selection on an empty spot changes nothing.
    const QPoint gap(0, -8000);
    QVERIFY(inside_selection_device(f.view.get(), f.device(gap)));
    QCOMPARE(click_select(f.view.get(), gap, f.device(gap)), click_action::none);
    QCOMPARE(f.selected_objects(), (QSet<myObject *>{a, b}));
    // Inside the selection on the wire: Shift toggles it off again.
    QVERIFY(inside_selection_device(f.view.get(), f.device(spot)));
    QCOMPARE(click_select(f.view.get(), spot, f.device(spot)), click_action::none);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{a});
    QVERIFY(!b2->selected);
    // Outside the selection on an empty spot, Shift keeps the selection for
    // a rubber band.
    QVERIFY(!inside_selection_device(f.view.get(), f.device(gap)));
    QCOMPARE(click_select(f.view.get(), gap, f.device(gap)), click_action::rubber_band);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{a});
}

void tst_selection::rubber_band_rectangle_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("down right") << QPoint(10, 20) << QPoint(110, 70) << QRect(QPoint(10, 20), QPoint(109, 69));
    QTest::newRow("up left") << QPoint(110, 70) << QPoint(10, 20) << QRect(QPoint(10, 20), QPoint(109, 69));
    QTest::newRow("up right") << QPoint(-10, 70) << QPoint(30, -20) << QRect(QPoint(-10, -20), QPoint(29, 69));
    QTest::newRow("no width") << QPoint(5, 5) << QPoint(5, 50) << QRect(5, 5, 0, 45);
}

void tst_selection::rubber_band_rectangle()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QRect, expected);
    QCOMPARE(rubber_band_rect(press, release), expected);
}

void tst_selection::rubber_band_toggles_what_it_encloses()
{
    fixture f(false);
    QVERIFY(f.ok);
    // The wire's box is x -10025 .. 10025 with its pen.
    myObject *inside = f.wire(QPoint(-10000, 0), QPoint(10000, 0));
    myObject *across = f.wire(QPoint(-10000, 5000), QPoint(30000, 5000));
    myObject *was_selected = f.wire(QPoint(0, -5000), QPoint(5000, -5000));
    myComponent *c = f.doc.create_component();
    f.doc.components.append(c);
    // Its right edge lies on the wire's: 8026 - 2000 + 4000 - 1 = 10025.
    f.pad(8026, 10000, 4000, c);
    c->refresh_bounds();
    myComponent *hidden = f.doc.create_component();
    f.doc.components.append(hidden);
    f.rectangle(QRect(-5000, 12000, 1000, 1000), LAYER_SILK_BOTTOM, hidden);
    hidden->refresh_bounds();
    f.doc.layer_state[LAYER_SILK_BOTTOM][0] = 0;
    set_selected(f.view.get(), was_selected, true);
    f.doc.selection_changed = false;

    // A band ending where it started changes nothing; so does a band of
    // no width.
    rubber_band_select(f.view.get(), QPoint(-20000, -20000), QPoint(-20000, -20000));
    QCOMPARE(f.selected_objects(), QSet<myObject *>{was_selected});
    QVERIFY(!f.doc.selection_changed);
    rubber_band_select(f.view.get(), QPoint(-20000, -20000), QPoint(-20000, 20000));
    QCOMPARE(f.selected_objects(), QSet<myObject *>{was_selected});

    // The band's right edge is one unit short of the release point: the
    // wire's right edge at 10025 needs a release at 10026.
    // The band toggles: the selected wire inside it leaves the selection.
    rubber_band_select(f.view.get(), QPoint(-10025, -20000), QPoint(10025, 20000));
    QCOMPARE(f.selected_objects(), QSet<myObject *>{});
    QVERIFY(!c->selected);
    rubber_band_select(f.view.get(), QPoint(-10025, -20000), QPoint(10026, 20000));
    QCOMPARE(f.selected_objects(), (QSet<myObject *>{inside, was_selected}));
    QVERIFY(c->selected);
    QVERIFY(!hidden->selected);
    QVERIFY(!across->selected);
    QVERIFY(f.doc.selection_changed);
    // The same band again toggles them back.
    rubber_band_select(f.view.get(), QPoint(10026, 20000), QPoint(-10025, -20000));
    QCOMPARE(f.selected_objects(), QSet<myObject *>{});
    QVERIFY(!c->selected);
}

// ---------------------------------------------------------------------------
// Tab

void tst_selection::tab_cycles_through_the_visible_items()
{
    fixture f(true);
    QVERIFY(f.ok);
    // The view shows -20000 .. 20000 both ways.
    myComponent *c1 = f.component(QRect(-15000, -15000, 5000, 5000));
    myComponent *far = f.component(QRect(500000, 500000, 5000, 5000));
    myComponent *c2 = f.component(QRect(10000, -15000, 5000, 5000));
    myObject *o1 = f.wire(QPoint(-5000, 0), QPoint(5000, 0));
    myObject *off = f.wire(QPoint(-500000, 0), QPoint(-400000, 0));
    myObject *hidden = f.rectangle(QRect(0, 5000, 1000, 1000), LAYER_HELP);
    f.doc.layer_state[LAYER_HELP][0] = 0;
    myObject *o2 = f.rectangle(QRect(0, 10000, 1000, 1000), LAYER_NORMAL);
    Q_UNUSED(far);
    Q_UNUSED(off);
    Q_UNUSED(hidden);

    QList<QPair<myComponent *, myObject *>> seen;
    for (int i = 0; i < 5; ++i) {
        select_tab(f.view.get());
        QCOMPARE(f.doc.selection.size() + f.doc.selected_components.size(), 1);
        seen.append({f.doc.selected_components.value(0), f.doc.selection.value(0)});
    }
    const QList<QPair<myComponent *, myObject *>> expected{
        {c1, nullptr}, {c2, nullptr}, {nullptr, o1}, {nullptr, o2}, {c1, nullptr}};
    QCOMPARE(seen, expected);

    // Starting from an item outside the walk: the first item.
    deselect_all(f.view.get());
    set_selected(f.view.get(), off, true);
    select_tab(f.view.get());
    QCOMPARE(f.doc.selected_components, QList<myComponent *>{c1});
    QVERIFY(f.doc.selection.isEmpty());
    // A selected component decides over the selected objects.
    set_selected(f.view.get(), o2, true);
    select_tab(f.view.get());
    QCOMPARE(f.doc.selected_components, QList<myComponent *>{c2});
}

void tst_selection::tab_without_components_starts_with_objects()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *hidden = f.wire(QPoint(-5000, 0), QPoint(5000, 0));
    f.doc.layer_state[LAYER_COPPER_TOP][0] = 0;
    myObject *shown = f.rectangle(QRect(0, 5000, 1000, 1000), LAYER_SILK_TOP);
    select_tab(f.view.get());
    QCOMPARE(f.selected_objects(), QSet<myObject *>{shown});
    // The only item wraps to itself.
    select_tab(f.view.get());
    QCOMPARE(f.selected_objects(), QSet<myObject *>{shown});
    QVERIFY(!hidden->selected);
    // Nothing visible: Tab leaves nothing selected.
    f.doc.layer_state[LAYER_SILK_TOP][0] = 0;
    select_tab(f.view.get());
    QVERIFY(f.doc.selection.isEmpty());
}

// ---------------------------------------------------------------------------
// Track, net, all

void tst_selection::select_track_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("via_wires");   // wires at the via: 2 or 3
    QTest::addColumn<QString>("expected");
    // w1 - free joint - w2 - via - w3 - three-way joint (w4, w5) ; w4 ends
    // on a pad, and w6 leaves the pad on the other side. A third wire w7
    // may join the via.
    QTest::newRow("track stops at the three-way joint") << false << 2 << "w1 w2 w3";
    QTest::newRow("connected passes the joint, stops at the pad") << true << 2 << "w1 w2 w3 w4 w5";
    QTest::newRow("track stops at a via of three wires") << false << 3 << "w1 w2";
    QTest::newRow("connected passes a via of three wires") << true << 3 << "w1 w2 w3 w4 w5 w7";
}

void tst_selection::select_track()
{
    QFETCH(bool, connected);
    QFETCH(int, via_wires);
    QFETCH(QString, expected);
    fixture f(false);
    QVERIFY(f.ok);
    node_data *a = f.node(-40000, 0);
    node_data *b = f.node(-30000, 0);
    myObject *via = f.pad(-20000, 0, 3000, nullptr, OBJ_VIA);
    node_data *v = via->node1;
    node_data *j = f.node(0, 0);
    myObject *pad = f.pad(10000, 0, 5000);
    node_data *p = pad->node1;
    QMap<QString, myObject *> wires;
    wires["w1"] = f.wire(a, b);
    wires["w2"] = f.wire(b, v);
    wires["w3"] = f.wire(v, j);
    wires["w4"] = f.wire(j, p);
    wires["w5"] = f.wire(j, f.node(0, 10000));
    wires["w6"] = f.wire(p, f.node(20000, 0));
    if (via_wires == 3)
        wires["w7"] = f.wire(v, f.node(-20000, -10000));

    set_selected(f.view.get(), wires["w1"], true);
    select_track_from_selection(f.view.get(), connected);
    QStringList got;
    for (auto it = wires.cbegin(); it != wires.cend(); ++it)
        if (it.value()->selected)
            got << it.key();
    QCOMPARE(got.join(' '), expected);
    QCOMPARE(f.doc.selection.size(), got.size());
    QVERIFY(f.doc.selection_changed);
    QVERIFY(!pad->selected);
    QVERIFY(!via->selected);
}

void tst_selection::select_track_walks_a_long_chain()
{
    fixture f(false);
    QVERIFY(f.ok);
    const int count = 100000;
    node_data *prev = f.node(0, 0);
    myObject *first = nullptr;
    myObject *last = nullptr;
    for (int i = 1; i <= count; ++i) {
        node_data *n = f.node(i * 10, (i % 2) * 10);
        last = f.wire(prev, n, 10);
        if (!first)
            first = last;
        prev = n;
    }
    set_selected(f.view.get(), first, true);
    select_track_from_selection(f.view.get(), false);
    QCOMPARE(f.doc.selection.size(), count);
    QVERIFY(last->selected);
    // Starting in the middle reaches both ends as well.
    deselect_all(f.view.get());
    ::select_track(f.view.get(), f.doc.nodes.at(count / 2)->connections.first(), true);
    QCOMPARE(f.doc.selection.size(), count);
    QVERIFY(first->selected && last->selected);
}

void tst_selection::select_net()
{
    fixture f(false);
    QVERIFY(f.ok);
    auto wire_on_net = [&](int y, int net) {
        myObject *w = f.wire(QPoint(0, y), QPoint(10000, y));
        w->node1->net = w->node2->net = net;
        return w;
    };
    myObject *a = wire_on_net(0, 5);
    myObject *b = wire_on_net(2000, 7);
    myObject *c = wire_on_net(4000, 5);
    myObject *pad = f.pad(0, 8000, 3000);
    pad->node1->net = 5;
    myObject *unrouted = wire_on_net(6000, 0);

    set_selected(f.view.get(), c, true);
    ::select_net(f.view.get());
    QCOMPARE(f.selected_objects(), (QSet<myObject *>{a, c}));
    QVERIFY(!b->selected);
    QVERIFY(!pad->selected);

    // A wire without a net selects nothing more.
    deselect_all(f.view.get());
    set_selected(f.view.get(), unrouted, true);
    ::select_net(f.view.get());
    QCOMPARE(f.selected_objects(), QSet<myObject *>{unrouted});
}

void tst_selection::select_all_and_deselect_all()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *w = f.wire(QPoint(0, 0), QPoint(10000, 0));
    myComponent *c = f.doc.create_component();
    f.doc.components.append(c);
    myObject *p = f.pad(0, 5000, 3000, c);
    c->refresh_bounds();
    node_data *spare = f.node(50000, 50000);

    select_all(f.view.get());
    QCOMPARE(f.doc.selection, QList<myObject *>{w});
    QCOMPARE(f.doc.selected_components, QList<myComponent *>{c});
    QVERIFY(p->selected);
    QCOMPARE(f.doc.selected_nodes, f.doc.nodes);
    QVERIFY(f.doc.selected_nodes.contains(spare));
    QVERIFY(f.doc.selection_changed);
    QVERIFY(f.view->updatesEnabled());

    // Deselecting works on a view that is not the current one.
    globals().current_document = nullptr;
    f.doc.selection_changed = false;
    deselect_all(f.view.get());
    QVERIFY(f.doc.selection.isEmpty());
    QVERIFY(f.doc.selected_components.isEmpty());
    QVERIFY(f.doc.selected_nodes.isEmpty());
    QVERIFY(!w->selected && !c->selected && !p->selected);
    QVERIFY(f.doc.selection_changed);
}

void tst_selection::selection_rectangle_and_nodes()
{
    fixture f(false);
    QVERIFY(f.ok);
    node_data *shared = f.node(0, 0);
    myObject *w1 = f.wire(f.node(-10000, 0), shared);
    myObject *w2 = f.wire(shared, f.node(0, 10000));
    myComponent *c = f.doc.create_component();
    f.doc.components.append(c);
    myObject *p = f.pad(20000, 20000, 4000, c);
    c->refresh_bounds();
    myObject *text = f.rectangle(QRect(-30000, -30000, 100, 100), LAYER_SILK_TOP);

    set_selected(f.view.get(), w1, true);
    set_selected(f.view.get(), w2, true);
    set_component_selected(f.view.get(), c, true);
    f.doc.selection_changed = true;
    const QRect r = selection_rectangle(f.view.get(), true);
    QCOMPARE(r, w1->bounding_rect | w2->bounding_rect | c->bounding_rect);
    QVERIFY(!f.doc.selection_changed);
    QCOMPARE(f.doc.selected_nodes.size(), 4);
    QCOMPARE(f.doc.selected_nodes.count(shared), 1);
    QVERIFY(f.doc.selected_nodes.contains(p->node1));

    // Cached until forced.
    set_selected(f.view.get(), text, true);
    QCOMPARE(selection_rectangle(f.view.get(), false), r);
    QCOMPARE(selection_rectangle(f.view.get(), true), r | text->bounding_rect);

    // On screen: at least 7 pixels from the centre to each side.
    deselect_all(f.view.get());
    set_selected(f.view.get(), text, true);
    const QRect d = selection_rect_device(f.view.get());
    const QPoint centre = f.device(text->bounding_rect.center());
    QCOMPARE(d, QRect(centre - QPoint(7, 7), centre + QPoint(7, 7)));
    // A large selection: half its size in pixels.
    deselect_all(f.view.get());
    set_selected(f.view.get(), w1, true);
    const QRect big = selection_rect_device(f.view.get());
    QCOMPARE(big.width(), 2 * int((w1->bounding_rect.width() / 2) * 0.01) + 1);
    QCOMPARE(big.height(), 2 * 7 + 1);
    // Nothing selected: no rectangle.
    deselect_all(f.view.get());
    QVERIFY(selection_rect_device(f.view.get()).isNull());
    QVERIFY(selection_rectangle(f.view.get(), true).isNull());
}

// ---------------------------------------------------------------------------
// Hovering

void tst_selection::node_edit_hover_distances_data()
{
    QTest::addColumn<bool>("polyline");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("expected");   // wire: 1/2 node, 0 wire alone, -1 nothing; polyline: vertex, or 10 + segment end
    // At 100 units a pixel 5 pixels are 500 units. The object runs from
    // (0, 0) diagonally down to (20000, 20000).
    QTest::newRow("wire end exactly 5 px away") << false << QPoint(400, 300) << 1;
    QTest::newRow("wire end 5.006 px away (truncated)") << false << QPoint(400, 301) << 1;
    QTest::newRow("wire end 5.06 px away: the wire") << false << QPoint(400, 310) << 0;
    QTest::newRow("far end") << false << QPoint(19700, 19600) << 2;
    QTest::newRow("middle of the wire") << false << QPoint(10000, 10050) << 0;
    QTest::newRow("off the wire") << false << QPoint(10000, 11000) << -1;
    QTest::newRow("vertex exactly 5 px away: the segment") << true << QPoint(400, 300) << 11;
    QTest::newRow("vertex 4.99 px away") << true << QPoint(400, 299) << 0;
    QTest::newRow("second segment") << true << QPoint(30000, 10050) << 12;
    QTest::newRow("middle vertex") << true << QPoint(20100, 19900) << 1;
}

void tst_selection::node_edit_hover_distances()
{
    QFETCH(bool, polyline);
    QFETCH(QPoint, cursor);
    QFETCH(int, expected);
    fixture f(false);
    QVERIFY(f.ok);
    f.view->current_tool = V::tool_node_edit;
    myObject *o = polyline ? f.polyline(QPolygon({QPoint(0, 0), QPoint(20000, 20000), QPoint(40000, 0)}))
                           : f.wire(QPoint(0, 0), QPoint(20000, 20000));
    node_edit_hover(f.view.get(), cursor);
    if (polyline) {
        QCOMPARE(f.view->edited_polygon, o);
        QCOMPARE(f.view->vertex_targeted, expected < 10);
        QCOMPARE(f.view->edited_vertex, expected % 10);
        QVERIFY(!f.view->edited_wire);
    } else {
        QCOMPARE(f.view->edited_wire, expected >= 0 ? o : nullptr);
        node_data *node = expected == 1 ? o->node1 : expected == 2 ? o->node2 : nullptr;
        QCOMPARE(f.view->edited_node, node);
        QVERIFY(!f.view->edited_polygon);
    }
}

void tst_selection::node_edit_hover_keeps_its_target()
{
    fixture f(true);
    QVERIFY(f.ok);
    f.view->current_tool = V::tool_node_edit;
    myObject *w = f.wire(QPoint(0, 0), QPoint(20000, 0));
    myObject *other = f.wire(QPoint(0, 0), QPoint(0, 20000));
    set_selected(f.view.get(), other, true);

    // The end of the first wire in scene order is found; the selection goes.
    QVERIFY(node_edit_hover(f.view.get(), QPoint(100, 100)));
    QCOMPARE(f.view->edited_wire, w);
    QCOMPARE(f.view->edited_node, w->node1);
    QVERIFY(f.doc.selection.isEmpty());
    // Still inside the probe square: nothing changes.
    QVERIFY(!node_edit_hover(f.view.get(), QPoint(-150, 150)));
    // Along the wire: the end is dropped, the wire stays.
    QVERIFY(node_edit_hover(f.view.get(), QPoint(3000, 0)));
    QCOMPARE(f.view->edited_wire, w);
    QVERIFY(!f.view->edited_node);
    // Back near the end: the wire takes its node again without a search.
    QVERIFY(node_edit_hover(f.view.get(), QPoint(19900, 100)));
    QCOMPARE(f.view->edited_wire, w);
    QCOMPARE(f.view->edited_node, w->node2);
    // Off everything: no target.
    QVERIFY(node_edit_hover(f.view.get(), QPoint(10000, 10000)));
    QVERIFY(!f.view->edited_wire && !f.view->edited_node);

    // A targeted vertex that leaves the probe square becomes its segment.
    myObject *poly = f.polyline(QPolygon({QPoint(30000, 30000), QPoint(40000, 30000), QPoint(40000, 40000)}),
                                OBJ_POLYGON);
    QVERIFY(node_edit_hover(f.view.get(), QPoint(40100, 30100)));
    QCOMPARE(f.view->edited_polygon, poly);
    QCOMPARE(f.view->edited_vertex, 1);
    QVERIFY(f.view->vertex_targeted);
    QVERIFY(node_edit_hover(f.view.get(), QPoint(35000, 30000)));
    QCOMPARE(f.view->edited_polygon, poly);
    QCOMPARE(f.view->edited_vertex, 1);
    QVERIFY(!f.view->vertex_targeted);
    // The closing segment of a polygon ends at vertex 0.
    QVERIFY(node_edit_hover(f.view.get(), QPoint(35000, 35000)));
    QCOMPARE(f.view->edited_polygon, poly);
    QCOMPARE(f.view->edited_vertex, 0);
    QVERIFY(!f.view->vertex_targeted);
}

void tst_selection::node_edit_hover_respects_the_active_layer()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.view->current_tool = V::tool_node_edit;
    myObject *w = f.wire(QPoint(0, 0), QPoint(20000, 0));   // top copper
    f.doc.current_layer = LAYER_COPPER_BOTTOM;
    globals().tools.node_edit_all_layers = false;
    node_edit_hover(f.view.get(), QPoint(10000, 0));
    QVERIFY(!f.view->edited_wire);
    globals().tools.node_edit_all_layers = true;
    node_edit_hover(f.view.get(), QPoint(10000, 0));
    QCOMPARE(f.view->edited_wire, w);
    // Objects of components are never node-edited.
    f.view->clear_targets();
    myComponent *c = f.doc.create_component();
    f.doc.components.append(c);
    w->component = c;
    node_edit_hover(f.view.get(), QPoint(10000, 0));
    QVERIFY(!f.view->edited_wire);
}

void tst_selection::hovering_in_place_repaints_nothing()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.view->current_tool = V::tool_node_edit;
    f.wire(QPoint(0, 0), QPoint(20000, 0));
    paint_counter counter;
    f.view->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    QApplication::processEvents();

    // Over nothing, again and again: no repaint.
    counter.paints = 0;
    for (int x = 0; x < 3; ++x)
        node_edit_hover(f.view.get(), QPoint(-50000 + x * 100, -50000));
    QApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    // Onto the wire: one change, a repaint.
    QVERIFY(node_edit_hover(f.view.get(), QPoint(10000, 0)));
    QApplication::processEvents();
    QVERIFY(counter.paints > 0);
    // Along the same wire: no change, no repaint.
    counter.paints = 0;
    QVERIFY(!node_edit_hover(f.view.get(), QPoint(10100, 0)));
    QVERIFY(!node_edit_hover(f.view.get(), QPoint(10200, 0)));
    QApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    f.view->viewport()->removeEventFilter(&counter);
}

void tst_selection::component_edit_hover()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.view->current_tool = V::tool_component_edit;
    myComponent *c = f.doc.create_component();
    f.doc.components.append(c);
    myObject *p1 = f.pad(0, 0, 4000, c);
    myObject *p2 = f.pad(10000, 0, 4000, c);
    c->refresh_bounds();
    myObject *free_wire = f.wire(QPoint(0, 10000), QPoint(10000, 10000));
    set_selected(f.view.get(), free_wire, true);

    QVERIFY(::component_edit_hover(f.view.get(), QPoint(500, 0)));
    QCOMPARE(f.view->edited_pad, p1);
    QVERIFY(f.doc.selection.isEmpty());
    // Still on it: kept.
    QVERIFY(!::component_edit_hover(f.view.get(), QPoint(-1500, 0)));
    QCOMPARE(f.view->edited_pad, p1);
    QVERIFY(::component_edit_hover(f.view.get(), QPoint(10000, 1000)));
    QCOMPARE(f.view->edited_pad, p2);
    // Wires are no target.
    QVERIFY(::component_edit_hover(f.view.get(), QPoint(5000, 10000)));
    QVERIFY(!f.view->edited_pad && !f.view->edited_ident && !f.view->edited_value);
}

// ---------------------------------------------------------------------------
// Driven by mouse events

void tst_selection::mouse_clicks_select()
{
    fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(V::tool_select);
    myObject *w1 = f.wire(QPoint(-20000, 0), QPoint(20000, 0));
    myObject *w2 = f.wire(QPoint(0, -20000), QPoint(0, 20000));
    myComponent *c = f.component(QRect(-5000, -5000, 10000, 10000));
    QWidget *port = f.view->viewport();
    auto click = [&](const QPoint &p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        move_mouse(port, f.device(p), Qt::NoButton, mods);
        QTest::mouseClick(port, Qt::LeftButton, mods, f.device(p));
    };

    // Every press of the tool, the first after a tool change included, is
    // taken where the pointer is, not at the nearest grid point: eight
    // pixels below the wire is too far, three pixels is near enough.
    click(QPoint(10000, 800));
    QCOMPARE(globals().tools.press, QPoint(10000, 800));
    QVERIFY(f.doc.selection.isEmpty());
    click(QPoint(10000, 300));
    QCOMPARE(globals().tools.press, QPoint(10000, 300));
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
    QVERIFY(!globals().tools.operation_in_progress);
    QVERIFY(w1->node1->x == -20000 && w1->node2->x == 20000);
    // An empty spot deselects.
    click(QPoint(-15000, -15000));
    QVERIFY(f.doc.selection.isEmpty());
    // Alt cycles through the wire, the other wire and the component.
    globals().tools.cycle_counter = 0;
    click(QPoint(0, 0), Qt::AltModifier);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
    click(QPoint(0, 0), Qt::AltModifier);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w2});
    click(QPoint(0, 0), Qt::AltModifier);
    QVERIFY(f.doc.selection.isEmpty());
    QVERIFY(c->selected);
    click(QPoint(0, 0), Qt::AltModifier);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
    QVERIFY(!c->selected);
    // Shift adds the wire clicked outside the selection.
    click(QPoint(0, -20000), Qt::ShiftModifier);
    QCOMPARE(f.selected_objects(), (QSet<myObject *>{w1, w2}));
    // A click inside the selection's rectangle keeps the selection (it
    // starts a move, which the release ends where it began).
    click(QPoint(5000, 10000));   // nothing there
    QCOMPARE(f.selected_objects(), (QSet<myObject *>{w1, w2}));
    QVERIFY(!globals().tools.operation_in_progress);
    QCOMPARE(w2->node1->y, -20000);
    // Without a selection the same click finds nothing and deselects.
    deselect_all(f.view.get());
    set_component_selected(f.view.get(), c, true);
    click(QPoint(5000, 10000));
    QVERIFY(!c->selected);
    click(QPoint(-10000, 200));   // on w1 only
    QCOMPARE(f.selected_objects(), QSet<myObject *>{w1});
}

void tst_selection::mouse_rubber_band()
{
    fixture f(false);
    QVERIFY(f.ok);
    globals().settings.live.PCB_grid_size = 50;
    globals().settings.live.PCB_grid_thou = true;
    f.view->set_tool(V::tool_select);
    myObject *a = f.wire(QPoint(0, 0), QPoint(10000, 0));
    myObject *b = f.wire(QPoint(30000, 0), QPoint(40000, 0));
    QWidget *port = f.view->viewport();
    auto band = [&](const QPoint &from, const QPoint &to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        move_mouse(port, f.device(from), Qt::NoButton, mods);
        QTest::mousePress(port, Qt::LeftButton, mods, f.device(from));
        move_mouse(port, f.device((from + to) / 2), Qt::LeftButton, mods);
        move_mouse(port, f.device(to), Qt::LeftButton, mods);
        QTest::mouseRelease(port, Qt::LeftButton, mods, f.device(to));
    };

    // The band runs from the press to the release, both where the mouse is.
    band(QPoint(-5200, -4900), QPoint(20000, 5000));
    QCOMPARE(globals().tools.press, QPoint(-5200, -4900));
    QCOMPARE(globals().tools.release, QPoint(20000, 5000));
    QCOMPARE(f.selected_objects(), QSet<myObject *>{a});
    // With Shift the band toggles: a leaves, b joins.
    band(QPoint(-5000, -5000), QPoint(45000, 5000), Qt::ShiftModifier);
    QCOMPARE(f.selected_objects(), QSet<myObject *>{b});
    // A band ending where it started deselects only (the click missed).
    band(QPoint(20000, 20000), QPoint(20000, 20000));
    QVERIFY(f.doc.selection.isEmpty());
    // A band that stops short of the wire's end selects nothing.
    band(QPoint(-5000, -5000), QPoint(9000, 5000));
    QVERIFY(f.doc.selection.isEmpty());
    QCOMPARE(f.view->dragMode(), QGraphicsView::NoDrag);
}

void tst_selection::mouse_hover_targets_node_ends()
{
    fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(V::tool_node_edit);
    myObject *w = f.wire(QPoint(0, 0), QPoint(20000, 0));
    QWidget *port = f.view->viewport();
    move_mouse(port, f.device(QPoint(-10000, -10000)));
    QVERIFY(!f.view->edited_wire);
    move_mouse(port, f.device(QPoint(19800, 200)));
    QCOMPARE(f.view->edited_wire, w);
    QCOMPARE(f.view->edited_node, w->node2);
    move_mouse(port, f.device(QPoint(10000, 100)));
    QCOMPARE(f.view->edited_wire, w);
    QVERIFY(!f.view->edited_node);
    move_mouse(port, f.device(QPoint(10000, 900)));
    QVERIFY(!f.view->edited_wire);
}

void tst_selection::mouse_moves_snap_the_cursor_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("captured");
    // Board, nodes and grid: a pad 6000 wide at (12300, 6700), grid 50 thou.
    QTest::newRow("pad/via inside the pad's radius") << V::tool_padvia << QPoint(2500, 0) << true;
    QTest::newRow("pad/via outside it: the grid") << V::tool_padvia << QPoint(3500, 0) << false;
    QTest::newRow("ruler inside the radius") << V::tool_ruler << QPoint(0, -2900) << true;
    QTest::newRow("text tool: the grid only") << V::tool_text << QPoint(0, 0) << false;
}

void tst_selection::mouse_moves_snap_the_cursor()
{
    QFETCH(int, tool);
    QFETCH(QPoint, offset);
    QFETCH(bool, captured);
    fixture f(false);
    QVERIFY(f.ok);
    live_values &live = globals().settings.live;
    live.PCB_grid_size = 50;
    live.PCB_grid_thou = true;
    live.PCB_grid_snap = 'I';
    f.view->current_tool = tool;
    const QPoint centre(12300, 6700);
    myObject *p = f.pad(centre.x(), centre.y(), 6000);
    const QPoint raw = centre + offset;
    move_mouse(f.view->viewport(), f.device(raw));
    const tool_state &t = globals().tools;
    if (captured) {
        QCOMPARE(t.cursor, centre);
        QCOMPARE(t.cursor_node, p->node1);
    } else {
        QCOMPARE(t.cursor, QPoint(nearest_grid_line(5000, raw.x()), nearest_grid_line(5000, raw.y())));
        QVERIFY(!t.cursor_node);
    }
}

void tst_selection::mouse_hover_repaints_only_on_change_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("select") << V::tool_select;
    QTest::newRow("node edit") << V::tool_node_edit;
    QTest::newRow("component edit") << V::tool_component_edit;
}

void tst_selection::mouse_hover_repaints_only_on_change()
{
    QFETCH(int, tool);
    fixture f(false);
    QVERIFY(f.ok);
    f.view->set_tool(tool);
    myObject *w = f.wire(QPoint(-20000, 0), QPoint(20000, 0));
    myComponent *c = f.doc.create_component();
    f.doc.components.append(c);
    f.pad(0, 10000, 4000, c);
    c->refresh_bounds();
    set_selected(f.view.get(), w, true);
    if (tool != V::tool_select)
        deselect_all(f.view.get());
    paint_counter counter;
    QWidget *port = f.view->viewport();
    port->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;

    // Over an empty part of the view, and along the wire (inside the
    // selection for the select tool): nothing to repaint.
    for (const QPoint &p : {QPoint(-15000, -15000), QPoint(-14000, -15000), QPoint(-13000, -14000)})
        move_mouse(port, f.device(p));
    QApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    move_mouse(port, f.device(QPoint(5000, 0)));
    QApplication::processEvents();
    counter.paints = 0;
    for (const QPoint &p : {QPoint(6000, 0), QPoint(7000, 100), QPoint(8000, -100)})
        move_mouse(port, f.device(p));
    QApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    port->removeEventFilter(&counter);
}

QTEST_MAIN(tst_selection)
#include "tst_selection.moc"
