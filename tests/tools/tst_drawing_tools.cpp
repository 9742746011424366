// The drawing and insertion tools driven with mouse events on a shown view:
// figures finished after one, two and more clicks, double clicks, boxes
// with and without a size, texts on top and bottom layers, pins and
// partpins, vias and pads with their anchor nodes and Undo, the pad-or-via
// question, ports and powers on wire ends, set origin and the ruler. The
// properties dialog is answered by a stub window (accepted, changed or
// rejected).
#include "edit/design_form.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "edit/view_fixture.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/units.h"
#include "support/test_support.h"
#include "tools/box_tools.h"
#include "tools/figure_tools.h"
#include "tools/measure_tools.h"
#include "edit/tool_window.h"
#include <QLabel>
#include <QMouseEvent>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <optional>

namespace {

using V = myGraphicsView;

// The window side of the tools: the properties dialog accepts (changing the
// values with `change` when set) or rejects; the calls are recorded.
struct stub_window : tool_window {
    bool accept = true;
    std::function<void(object_properties &)> change;
    QStringList titles;
    QList<int> kinds;
    int file_changes = 0;

    void show_status(const QString &) override {}
    void clear_status() override {}
    void repaint_views() override {}
    void file_changed() override { ++file_changes; }
    std::optional<object_properties> edit_new_object(myObject &o, const QString &title) override
    {
        // Recorded before the accept check, so a rejected dialog still shows that it was asked
        // for, with which title and for which kind of object.
        titles << title;
        kinds << o.kind;
        if (!accept)
            return std::nullopt;
        // The change is made to these values and not to the object itself. What ends up in the
        // object is up to the tool, which is how the tests can tell which fields a tool takes over
        // from the dialog.
        object_properties v = object_properties::of(o);
        if (change)
            change(v);
        return v;
    }
    void popup_route_menu(bool, const QPoint &) override {}
};

struct tools_fixture : view_fixture {
    stub_window window;

    // The tools reach the drawing and the window through globals, so both must point at this
    // fixture before a test picks a tool.
    explicit tools_fixture(bool schematic, int file_type = FILE_PROJECT) : view_fixture(schematic, file_type)
    {
        globals().current_document = &doc;
        install_tool_window(&window);
    }
    // The order matters. Going back to the select tool ends any operation while the stub window is
    // still installed, and the undo stack is emptied while the document its commands work on still
    // exists. The base fixture, with the view and the document, is destroyed only after this body
    // has run.
    ~tools_fixture()
    {
        view->set_tool(V::tool_select);
        install_tool_window(nullptr);
        view->undo_stack()->clear();
        globals().current_document = nullptr;
    }

    QUndoStack *stack() const { return view->undo_stack(); }
    // Takes p in drawing coordinates and converts it to viewport pixels. b is the button that
    // caused the event and held the buttons down at that time, so a plain move has none in either.
    // sendEvent delivers at once, without the event loop, so a test can check the result on its
    // next line.
    void mouse(QEvent::Type type, const QPoint &p, Qt::MouseButton b, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint d = device(p);
        QMouseEvent e(type, QPointF(d), QPointF(view->viewport()->mapToGlobal(d)), b, held, mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void hover(const QPoint &p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, mods);
    }
    void press(const QPoint &p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, b, b, mods);
    }
    void release(const QPoint &p, Qt::MouseButton b = Qt::LeftButton)
    {
        // Qt reports the buttons that are still down after the event, so a release has none held.
        mouse(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }
    void click(const QPoint &p)
    {
        hover(p);
        press(p);
        release(p);
    }
    // A double click as the window system delivers it.
    void double_click(const QPoint &p)
    {
        hover(p);
        press(p);
        release(p);
        press(p);
        // The second press has already come at the same point, so a tool that took both that press
        // and this event as a new vertex would add p twice more.
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        release(p);
    }
    // Sends a single move with the button held, from which the tool must get the far corner. The
    // modifiers go with the hover, the press and the move, but not with the release.
    void drag(const QPoint &from, const QPoint &to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        hover(from, mods);
        press(from, Qt::LeftButton, mods);
        // A click: no move between press and release.
        if (to != from)
            mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
        release(to);
    }

    // Objects of a kind in the drawing.
    QList<myObject *> of_kind(int kind) const
    {
        QList<myObject *> out;
        for (myObject *o : doc.scene)
            if (o->kind == kind)
                out << o;
        return out;
    }
    // The drawing as a list of strings. Tests take it before an operation and compare it
    // afterwards, to show that a refused insertion or an Undo left the drawing as it was.
    QStringList form() const { return design_form::of(doc); }
};

QPolygon points(std::initializer_list<QPoint> l)
{
    return QPolygon(QVector<QPoint>(l));
}

constexpr int thou = 2;   // the display unit of the ruler tests

// The ways to end a figure that is being drawn. The rows store them as int, since only
// QList<QPoint> is declared as a metatype here.
enum finish_by { by_right_press, by_escape, by_tool_change };

} // namespace

Q_DECLARE_METATYPE(QList<QPoint>)

class tst_drawing_tools : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each data row; registering a type that is already known just gives
    // its id again.
    void init() { qRegisterMetaType<QList<QPoint>>(); }
    void figures_need_enough_vertices_data();
    void figures_need_enough_vertices();
    void figure_fields_data();
    void figure_fields();
    void double_click_adds_a_vertex_once_data();
    void double_click_adds_a_vertex_once();
    void boxes_data();
    void boxes();
    void quick_drag_adds_the_dragged_box();
    void text_mirrored_on_bottom_layers_data();
    void text_mirrored_on_bottom_layers();
    void insertion_rejected_or_changed_data();
    void insertion_rejected_or_changed();
    void pin_or_partpin_data();
    void pin_or_partpin();
    void anchor_on_a_free_end_data();
    void anchor_on_a_free_end();
    void pad_or_via_question_data();
    void pad_or_via_question();
    void set_origin_changes_the_file();
    void ruler_label_data();
    void ruler_label();
    void ruler_label_flips_near_the_edges_data();
    void ruler_label_flips_near_the_edges();
    void ruler_in_the_view();
    void later_click_takes_the_pointer();
    void zoom_click_after_a_tool_change();
};

// ---------------------------------------------------------------------------
// Figures

void tst_drawing_tools::figures_need_enough_vertices_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<int>("finish");
    QTest::addColumn<QPolygon>("expected");   // empty: nothing added
    // A polyline needs two vertices, a polygon or a ground plane three. Each tool has a row one
    // click short, which expects nothing, and at least one with enough clicks. The three ways of
    // ending are spread over the rows instead of being tried with each tool.
    const QPoint a(0, 0), b(5000, 0), c(5000, 5000);
    QTest::newRow("polyline, one click") << V::tool_polyline << QList<QPoint>{a} << int(by_right_press) << QPolygon();
    QTest::newRow("polyline, two clicks") << V::tool_polyline << QList<QPoint>{a, b} << int(by_right_press)
                                          << points({a, b});
    QTest::newRow("polyline, Escape") << V::tool_polyline << QList<QPoint>{a, b} << int(by_escape) << points({a, b});
    QTest::newRow("polyline, tool change") << V::tool_polyline << QList<QPoint>{a, b, c} << int(by_tool_change)
                                           << points({a, b, c});
    QTest::newRow("polygon, two clicks") << V::tool_polygon << QList<QPoint>{a, b} << int(by_right_press)
                                         << QPolygon();
    QTest::newRow("polygon, three clicks") << V::tool_polygon << QList<QPoint>{a, b, c} << int(by_escape)
                                           << points({a, b, c});
    QTest::newRow("ground plane, two clicks") << V::tool_groundplane << QList<QPoint>{a, b} << int(by_escape)
                                              << QPolygon();
    QTest::newRow("ground plane, three clicks") << V::tool_groundplane << QList<QPoint>{a, b, c}
                                                << int(by_right_press) << points({a, b, c});
}

// Clicks the vertices, moves the pointer away and ends the figure there. The vertex that hangs on
// the pointer must not stay in the result: after clicks a and b the figure has three points while
// it is drawn, and two once it is finished.
void tst_drawing_tools::figures_need_enough_vertices()
{
    QFETCH(int, tool);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(int, finish);
    QFETCH(QPolygon, expected);
    tools_fixture f(false);
    QVERIFY(f.ok);
    f.doc.current_layer = tool == V::tool_groundplane ? LAYER_COPPER_TOP : LAYER_SILK_TOP;
    f.view->set_tool(tool);
    // Taken once the tool is set, so that only the clicks and the ending can make a difference.
    const QStringList before = f.form();
    for (const QPoint &p : clicks)
        f.click(p);
    f.hover(QPoint(20000, 20000));
    auto *t = dynamic_cast<figure_tool *>(f.view->tool());
    // QVERIFY leaves the test when it fails, so the lines below can use t and its figure without a
    // null check.
    QVERIFY(t && t->figure());
    // The rubber vertex follows the cursor.
    QCOMPARE(t->figure()->points.size(), clicks.size() + 1);
    QCOMPARE(t->figure()->points.last(), globals().tools.cursor);
    switch (finish) {
    // The right press comes where the pointer already is, away from the clicked vertices, so a
    // vertex added by it would show up in the comparison of points.
    case by_right_press: f.press(QPoint(20000, 20000), Qt::RightButton); break;
    case by_escape: f.view->finish_operation(); break;
    default: f.view->set_tool(V::tool_select); break;
    }
    // Holds for each way of ending, also when the figure had too few vertices and was dropped.
    QVERIFY(!globals().tools.operation_in_progress);
    const int kind = tool == V::tool_polyline ? OBJ_POLYLINE : tool == V::tool_polygon ? OBJ_POLYGON : OBJ_GROUNDPLANE;
    // A dropped figure must leave no trace: neither an undo step that does nothing nor a leftover
    // object in the drawing.
    if (expected.isEmpty()) {
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.form(), before);
        return;
    }
    const QList<myObject *> added = f.of_kind(kind);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0]->points, expected);
    QCOMPARE(f.stack()->count(), 1);
    // Ground planes share the undo text of polygons.
    QCOMPARE(f.stack()->text(0), tool == V::tool_polyline ? QStringLiteral("Insert Polyline")
                                                          : QStringLiteral("Insert Polygon"));
    f.stack()->undo();
    QCOMPARE(f.form(), before);
}

void tst_drawing_tools::figure_fields_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("pen");
    QTest::addColumn<int>("expected_layer");
    // A schematic draws on Normal whatever layer was current.
    QTest::newRow("schematic polyline") << true << V::tool_polyline << int(LAYER_WIRE) << false << int(OBJ_POLYLINE)
                                        << 1000.0 << int(LAYER_NORMAL);
    // The fill setting reaches a polyline's fill flag but not its pen, which stays at 500. For the
    // filled polygon below the same setting gives a pen of 0, where the unfilled one has 1500.
    QTest::newRow("silk polyline, fill set") << false << V::tool_polyline << int(LAYER_SILK_TOP) << true
                                             << int(OBJ_POLYLINE) << 500.0 << int(LAYER_SILK_TOP);
    QTest::newRow("copper polygon") << false << V::tool_polygon << int(LAYER_COPPER_BOTTOM) << false
                                    << int(OBJ_POLYGON) << 1500.0 << int(LAYER_COPPER_BOTTOM);
    QTest::newRow("filled polygon") << false << V::tool_polygon << int(LAYER_COPPER_TOP) << true << int(OBJ_POLYGON)
                                    << 0.0 << int(LAYER_COPPER_TOP);
    QTest::newRow("ground plane") << false << V::tool_groundplane << int(LAYER_COPPER_BOTTOM) << true
                                  << int(OBJ_GROUNDPLANE) << 1000.0 << int(LAYER_COPPER_BOTTOM);
}

void tst_drawing_tools::figure_fields()
{
    QFETCH(bool, schematic);
    QFETCH(int, tool);
    QFETCH(int, layer);
    QFETCH(bool, fill);
    QFETCH(int, kind);
    QFETCH(double, pen);
    QFETCH(int, expected_layer);
    tools_fixture f(schematic);
    QVERIFY(f.ok);
    live_values &live = globals().settings.live;
    // Both settings get the value, so the same code serves schematic and board rows.
    live.SCH_fill_polygon = live.PCB_fill_polygon = fill;
    f.doc.current_layer = static_cast<unsigned char>(layer);
    f.view->set_tool(tool);
    for (const QPoint &p : {QPoint(0, 0), QPoint(10000, 0), QPoint(10000, 10000)})
        f.click(p);
    // Ends the figure on its last vertex; three vertices are enough for each of the tools in the
    // rows.
    f.press(QPoint(10000, 10000), Qt::RightButton);
    const QList<myObject *> added = f.of_kind(kind);
    QCOMPARE(added.size(), 1);
    const myObject &o = *added[0];
    QCOMPARE(int(o.layer), expected_layer);
    QCOMPARE(int(o.layer_to), expected_layer);
    QCOMPARE(o.pen_width, pen);
    // A new plane has fixed values of its own, whichever layer it is on. The fill column is not
    // compared for it, since the flag has another meaning there.
    if (kind == OBJ_GROUNDPLANE) {
        QCOMPARE(o.text, QStringLiteral("GND"));
        QCOMPARE(o.width, 2500);
        QCOMPARE(int(o.shape), 0);
        QVERIFY(o.fill);   // new planes relieve their pads
    } else {
        QCOMPARE(o.fill, fill);
    }
}

void tst_drawing_tools::double_click_adds_a_vertex_once_data()
{
    QTest::addColumn<bool>("first");   // the double click starts the figure
    QTest::newRow("double click in a polygon") << false;
    QTest::newRow("double click starting a polygon") << true;
}

// Both branches mean the three vertices a, b and c, with a double click on a or on b. The second
// press and the double-click event at the same point must add nothing, or the polygon would have a
// doubled corner.
void tst_drawing_tools::double_click_adds_a_vertex_once()
{
    QFETCH(bool, first);
    tools_fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(V::tool_polygon);
    const QPoint a(0, 0), b(10000, 0), c(10000, 10000);
    if (first) {
        // The last move before the figure was elsewhere, constrained
        // against an older press.
        f.click(QPoint(-20000, -20000));
        // One vertex is too few for a polygon, so this figure is dropped and just one polygon is
        // found at the end. What stays behind is the old press position, which the next figure
        // must not be constrained against.
        f.view->finish_operation();
        f.hover(QPoint(30000, -30000));
        // The events are sent one by one because double_click() and click() start with a hover,
        // which would bring the pointer position up to date and hide the case being tested.
        f.press(a);
        f.release(a);
        f.press(a);
        f.mouse(QEvent::MouseButtonDblClick, a, Qt::LeftButton, Qt::LeftButton);
        f.release(a);
        f.click(b);
        f.click(c);
    } else {
        f.click(a);
        f.double_click(b);
        f.click(c);
    }
    f.press(c, Qt::RightButton);
    const QList<myObject *> added = f.of_kind(OBJ_POLYGON);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0]->points, points({a, b, c}));
}

// ---------------------------------------------------------------------------
// Boxes

void tst_drawing_tools::boxes_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QRect>("expected");   // null: "Can't finish here"
    // Dragged up and to the left, the box must still be stored from its top left corner. A QRect
    // made from two points includes both of them, so the expected size is 20001 by 15001 and not
    // 20000 by 15000.
    QTest::newRow("rectangle") << V::tool_rectangle << QPoint(10000, 10000) << QPoint(-10000, -5000) << true
                               << QRect(QPoint(-10000, -5000), QPoint(10000, 10000));
    // Without Control the sides are made equal: the drag of 10000 by 5000 gives a box of 10000 by
    // 10000.
    QTest::newRow("square by the constraint") << V::tool_circle << QPoint(0, 0) << QPoint(10000, 5000) << false
                                              << QRect(QPoint(0, 0), QPoint(10000, 10000));
    // Control lifts the constraint, so the box is just as flat as the drag. A box without width or
    // without height is refused.
    QTest::newRow("horizontal only") << V::tool_rectangle << QPoint(0, 0) << QPoint(10000, 0) << true << QRect();
    QTest::newRow("vertical only") << V::tool_circle << QPoint(0, 0) << QPoint(0, -10000) << true << QRect();
    // Equal points make drag() leave out the move, so press and release come at the same place.
    QTest::newRow("a click") << V::tool_rectangle << QPoint(5000, 5000) << QPoint(5000, 5000) << false << QRect();
}

void tst_drawing_tools::boxes()
{
    QFETCH(int, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, control);
    QFETCH(QRect, expected);
    tools_fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(tool);
    // An earlier box leaves the cursor somewhere else.
    f.drag(QPoint(-30000, -20000), QPoint(-20000, -10000));
    // Only the undo steps go; the earlier box itself stays in the drawing. It has the same kind as
    // the one to come, which is why the new box is looked up by its corner further down instead of
    // by count.
    f.stack()->clear();
    const QStringList before = f.form();
    f.state.reporter.clear();
    f.drag(from, to, control ? Qt::ControlModifier : Qt::NoModifier);
    QVERIFY(!globals().tools.operation_in_progress);
    const int kind = tool == V::tool_circle ? OBJ_ELLIPSE : OBJ_RECTANGLE;
    // A default QRect has width and height 0 and counts as null, which none of the real boxes
    // does. The refusal must be reported exactly once and leave both the drawing and the undo
    // stack alone.
    if (expected.isNull()) {
        QCOMPARE(f.state.reporter.messages.size(), 1);
        QCOMPARE(f.state.reporter.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(f.state.reporter.last_text(), QStringLiteral("Can't finish here"));
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.form(), before);
        return;
    }
    QVERIFY(f.state.reporter.messages.isEmpty());
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), tool == V::tool_circle ? QStringLiteral("Insert Circle")
                                                       : QStringLiteral("Insert Rectangle"));
    myObject *added = nullptr;
    for (myObject *o : f.of_kind(kind))
        if (o->x1 == expected.left() && o->y1 == expected.top())
            added = o;
    QVERIFY(added);
    // Width and height follow QRect's inclusive count, so the square from 0 to 10000 is stored as
    // 10001 by 10001.
    QCOMPARE(added->width, expected.width());
    QCOMPARE(added->height, expected.height());
    QCOMPARE(int(added->layer), int(LAYER_NORMAL));
    QCOMPARE(added->pen_width, 1000.0);
}

void tst_drawing_tools::quick_drag_adds_the_dragged_box()
{
    // Press, one move and the release before any repaint: the box is the
    // dragged one, not an empty or stale one.
    tools_fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(V::tool_rectangle);
    // With updates off the view gets no paint event between the press and the release, so the tool
    // has to work out the box from the mouse events alone.
    f.view->setUpdatesEnabled(false);
    f.drag(QPoint(0, 0), QPoint(20000, 20000));
    f.view->setUpdatesEnabled(true);
    const QList<myObject *> added = f.of_kind(OBJ_RECTANGLE);
    QCOMPARE(added.size(), 1);
    // The drag is square already, so the constraint that applies without Control does not alter
    // it. From 0 to 20000 with both ends included makes 20001.
    QCOMPARE(QRect(added[0]->x1, added[0]->y1, added[0]->width, added[0]->height), QRect(0, 0, 20001, 20001));
}

// ---------------------------------------------------------------------------
// One-click insertions

void tst_drawing_tools::text_mirrored_on_bottom_layers_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("mirrored");
    // The current layer is Wire here, but a schematic text goes on Normal and is not mirrored.
    QTest::newRow("schematic") << true << int(LAYER_WIRE) << false;
    QTest::newRow("Board") << false << int(LAYER_BOARD) << false;
    QTest::newRow("SilkTop") << false << int(LAYER_SILK_TOP) << false;
    QTest::newRow("CopperTop") << false << int(LAYER_COPPER_TOP) << false;
    QTest::newRow("CopperBottom") << false << int(LAYER_COPPER_BOTTOM) << true;
    QTest::newRow("MaskBottom") << false << int(LAYER_MASK_BOTTOM) << true;
    QTest::newRow("SilkBottom") << false << int(LAYER_SILK_BOTTOM) << true;
    QTest::newRow("PasteBottom") << false << int(LAYER_PASTE_BOTTOM) << true;
    // Help expects mirrored text like the bottom layers, though its name does not say so.
    QTest::newRow("Help") << false << int(LAYER_HELP) << true;
}

void tst_drawing_tools::text_mirrored_on_bottom_layers()
{
    QFETCH(bool, schematic);
    QFETCH(int, layer);
    QFETCH(bool, mirrored);
    tools_fixture f(schematic);
    QVERIFY(f.ok);
    // Differs from the 10 expected in a schematic, so the height check below also shows that the
    // board setting is used on boards and nowhere else.
    globals().settings.live.PCB_font_height = 20;
    f.doc.current_layer = static_cast<unsigned char>(layer);
    f.view->set_tool(V::tool_text);
    f.window.change = [](object_properties &v) { v.text = QStringLiteral("Hello"); };
    f.click(QPoint(10000, 0));
    // One click must open the dialog once; a second title in the list would mean that it was asked
    // for twice.
    QCOMPARE(f.window.titles, QStringList{QStringLiteral("Insert Text")});
    const QList<myObject *> added = f.of_kind(OBJ_TEXT);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0]->text_mirror, mirrored);
    QCOMPARE(added[0]->text, QStringLiteral("Hello"));
    QCOMPARE(int(added[0]->layer), schematic ? int(LAYER_NORMAL) : layer);
    QCOMPARE(int(added[0]->text_height), schematic ? 10 : 20);
    QCOMPARE(added[0]->text_position, 'R');
    QCOMPARE(f.stack()->text(0), QStringLiteral("Insert Text"));
    // A text is complete with its one click, so no operation may stay open.
    QVERIFY(!globals().tools.operation_in_progress);
}

void tst_drawing_tools::insertion_rejected_or_changed_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<char>("position");
    QTest::addColumn<bool>("tick");        // "Show Name?" ticked in the dialog
    QTest::addColumn<bool>("shows_name");  // the new object's `fill`
    QTest::addColumn<int>("shape");        // chosen in the dialog
    // Show Name? is ticked here and yet the port must not get the flag; among these rows only the
    // accepted powers take it over.
    QTest::newRow("port accepted") << V::tool_port << true << int(OBJ_PORT) << "Insert Module Port" << 'R' << true << false << 2;
    // In the rejected rows the test stops after the title, the kind and the unchanged drawing.
    // Their last four columns only fill the table.
    QTest::newRow("port rejected") << V::tool_port << false << int(OBJ_PORT) << "Insert Module Port" << 'R' << true << false << 2;
    // Grounds hang down from their node; supplies stand up from it.
    QTest::newRow("power accepted") << V::tool_power << true << int(OBJ_POWER) << "Insert Power" << 'L' << false << false << 2;
    // Shape 0 hangs down as shape 2 does, so both expect 'L'; the bar and the circle below expect
    // 'R'. The position follows from the shape chosen in the dialog, so it has to be set after the
    // dialog has been answered.
    QTest::newRow("power accepted, name shown") << V::tool_power << true << int(OBJ_POWER) << "Insert Power" << 'L' << true << true << 0;
    QTest::newRow("bar power points up") << V::tool_power << true << int(OBJ_POWER) << "Insert Power" << 'R' << true << true << int(POWER_BAR);
    QTest::newRow("circle power points up") << V::tool_power << true << int(OBJ_POWER) << "Insert Power" << 'R' << false << false << int(POWER_CIRCLE);
    QTest::newRow("power rejected") << V::tool_power << false << int(OBJ_POWER) << "Insert Power" << 'L' << true << false << 2;
    QTest::newRow("text rejected") << V::tool_text << false << int(OBJ_TEXT) << "Insert Text" << 'R' << false << false << 2;
}

void tst_drawing_tools::insertion_rejected_or_changed()
{
    QFETCH(int, tool);
    QFETCH(bool, accept);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(char, position);
    QFETCH(bool, tick);
    QFETCH(bool, shows_name);
    QFETCH(int, shape);
    tools_fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(tool);
    f.window.accept = accept;
    // Runs only when the dialog accepts. Text, shape and the tick should reach the new object as
    // the row says, while the layer should not: the object is checked to be on Normal below.
    f.window.change = [tick, shape](object_properties &v) {
        v.text = QStringLiteral("VCC");
        v.shape = static_cast<unsigned char>(shape);
        v.fill = tick;
        v.layer = LAYER_HELP;   // not a field these tools take
    };
    const QStringList before = f.form();
    f.click(QPoint(20000, 10000));
    QCOMPARE(f.window.titles, QStringList{title});
    QCOMPARE(f.window.kinds, QList<int>{kind});
    if (!accept) {
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.form(), before);
        return;
    }
    QCOMPARE(f.stack()->count(), 1);
    // The undo step carries the same words as the dialog's title.
    QCOMPARE(f.stack()->text(0), title);
    const QList<myObject *> added = f.of_kind(kind);
    QCOMPARE(added.size(), 1);
    const myObject &o = *added[0];
    QCOMPARE(o.text, QStringLiteral("VCC"));
    QCOMPARE(int(o.shape), shape);
    QCOMPARE(int(o.layer), int(LAYER_NORMAL));
    QCOMPARE(o.text_position, position);
    QCOMPARE(o.fill, shows_name);
    QCOMPARE(QPoint(o.x1, o.y1), QPoint(20000, 10000));
    // A new node of its own at the click.
    QVERIFY(o.node1);
    QCOMPARE(o.node1->owner, &o);
    QVERIFY(f.doc.nodes.contains(o.node1));
    // Undo must take away the new node together with the object.
    f.stack()->undo();
    QCOMPARE(f.form(), before);
}

void tst_drawing_tools::pin_or_partpin_data()
{
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("part");
    QTest::newRow("one part") << 1 << 1;
    // A count of 0 is treated as one part: the tool makes an ordinary pin, not a partpin.
    QTest::newRow("no parts counted") << 0 << 1;
    QTest::newRow("second of two parts") << 2 << 2;
    QTest::newRow("first of four parts") << 4 << 1;
}

// The same tool makes a pin with a node in a symbol of one part, and a partpin without a node in a
// symbol of several. Both take the lowest free number and the same undo text.
void tst_drawing_tools::pin_or_partpin()
{
    QFETCH(int, parts);
    QFETCH(int, part);
    tools_fixture f(true, FILE_SYMBOL);
    QVERIFY(f.ok);
    myComponent symbol;
    symbol.part_count = parts;
    symbol.part = part;
    f.doc.edited_component = &symbol;
    // Pins 1 and 3 exist: the new pin gets number 2.
    for (int n : {1, 3}) {
        myObject *p = f.anchored(OBJ_PIN, LAYER_NORMAL, -20000, n * 10000);
        p->number = n;
        p->refresh(&f.doc);
    }
    const QStringList before = f.form();
    // The node count tells the two cases apart: it grows by one for a pin and stays the same for a
    // partpin.
    const int nodes = f.doc.nodes.size();
    f.view->set_tool(V::tool_pin);
    f.click(QPoint(10000, 0));
    QCOMPARE(f.window.titles, QStringList{QStringLiteral("Insert Pin")});
    QCOMPARE(f.stack()->text(0), QStringLiteral("Insert Pin"));
    if (parts > 1) {
        const QList<myObject *> added = f.of_kind(OBJ_PARTPIN);
        QCOMPARE(added.size(), 1);
        // For a partpin, drill holds the number of the part it belongs to, here the part being
        // edited.
        QCOMPARE(added[0]->drill, part);
        QCOMPARE(added[0]->number, 2);
        QVERIFY(!added[0]->node1);
        QCOMPARE(f.doc.nodes.size(), nodes);
    } else {
        QCOMPARE(f.of_kind(OBJ_PARTPIN).size(), 0);
        // The drawing now holds three pins, two of them from the setup, so the new one is found by
        // its number.
        myObject *pin = nullptr;
        for (myObject *o : f.of_kind(OBJ_PIN))
            if (o->number == 2)
                pin = o;
        QVERIFY(pin);
        QCOMPARE(pin->text, QStringLiteral("2"));
        QCOMPARE(int(pin->shape), int(PIN_LINE));
        QVERIFY(pin->node1 && pin->node1->owner == pin);
        QCOMPARE(QPoint(pin->node1->x, pin->node1->y), QPoint(10000, 0));
        QCOMPARE(f.doc.nodes.size(), nodes + 1);
    }
    f.stack()->undo();
    QCOMPARE(f.form(), before);
    // symbol is declared after f and so destroyed before it. The document must not point at it any
    // longer when the fixture is torn down.
    f.doc.edited_component = nullptr;
}

void tst_drawing_tools::anchor_on_a_free_end_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("track_layer");
    QTest::addColumn<int>("via_to");       // last layer of new vias
    QTest::addColumn<bool>("on_end");      // dropped on the free end
    QTest::addColumn<bool>("anchored");
    // A via from top to bottom covers the layer of the track, so it takes over the node at the
    // track's end instead of making its own.
    QTest::newRow("via on a free track end") << false << V::tool_padvia << int(LAYER_COPPER_TOP)
                                             << int(LAYER_COPPER_BOTTOM) << true << true;
    QTest::newRow("via elsewhere") << false << V::tool_padvia << int(LAYER_COPPER_TOP) << int(LAYER_COPPER_BOTTOM)
                                   << false << false;
    // Dropped on the very same spot, but this via spans only the top layer and does not reach the
    // bottom track. It must get a node of its own, or the two would be joined without touching.
    QTest::newRow("top via on a bottom track end") << false << V::tool_padvia << int(LAYER_COPPER_BOTTOM)
                                                   << int(LAYER_COPPER_TOP) << true << false;
    // The schematic rows have no via, so their 0 for via_to goes unused.
    QTest::newRow("port on a free wire end") << true << V::tool_port << int(LAYER_WIRE) << 0 << true << true;
    QTest::newRow("power on a free wire end") << true << V::tool_power << int(LAYER_WIRE) << 0 << true << true;
    QTest::newRow("power elsewhere") << true << V::tool_power << int(LAYER_WIRE) << 0 << false << false;
}

void tst_drawing_tools::anchor_on_a_free_end()
{
    QFETCH(bool, schematic);
    QFETCH(int, tool);
    QFETCH(int, track_layer);
    QFETCH(int, via_to);
    QFETCH(bool, on_end);
    QFETCH(bool, anchored);
    tools_fixture f(schematic);
    QVERIFY(f.ok);
    globals().settings.live.PCB_via_layer_from = LAYER_COPPER_TOP;
    globals().settings.live.PCB_via_layer_to = via_to;
    globals().settings.live.PCB_via_width = 6000;
    globals().settings.live.PCB_via_drill = 3000;
    myObject *track = f.wire(QPoint(-20000, 0), QPoint(0, 0), 1000);
    // The helper that draws wires serves for tracks as well. The layer is put right afterwards,
    // and refresh follows because the object has changed.
    track->layer = track->layer_to = static_cast<unsigned char>(track_layer);
    track->refresh(&f.doc);
    // The free end at (0, 0). No object owns this node yet, which is what lets a via, port or
    // power take it as its anchor.
    node_data *end = track->node2;
    const QStringList before = f.form();
    const int nodes = f.doc.nodes.size();
    f.view->set_tool(tool);
    const QPoint at = on_end ? QPoint(0, 0) : QPoint(20000, 20000);
    f.click(at);
    QCOMPARE(f.stack()->count(), 1);
    const int kind = tool == V::tool_padvia ? OBJ_VIA : tool == V::tool_port ? OBJ_PORT : OBJ_POWER;
    const QList<myObject *> added = f.of_kind(kind);
    QCOMPARE(added.size(), 1);
    myObject *o = added[0];
    // Width and height both come from the one via width setting.
    if (kind == OBJ_VIA) {
        QCOMPARE(o->width, 6000);
        QCOMPARE(o->height, 6000);
        QCOMPARE(o->drill, 3000);
        QCOMPARE(int(o->layer_to), via_to);
    }
    QCOMPARE(QPoint(o->x1, o->y1), at);
    QVERIFY(o->node1 && o->node1->owner == o);
    // The new object owns its node in both cases; what differs is whether that node is the track's
    // end. Taking over the end leaves the node count as it was, while a node of its own adds one.
    QCOMPARE(o->node1 == end, anchored);
    QCOMPARE(f.doc.nodes.size(), anchored ? nodes : nodes + 1);
    const QStringList after = f.form();
    // Undo gives the node back its former owner (none); Redo takes it again.
    f.stack()->undo();
    QCOMPARE(f.form(), before);
    QVERIFY(!end->owner);
    // The invariant check gives an empty answer when the document is sound. It looks for damage
    // that comparing the drawing with its earlier form might not show.
    QVERIFY(design_form::broken_invariant(f.doc).isEmpty());
    f.stack()->redo();
    QCOMPARE(f.form(), after);
    // Only the address of o is compared. In an anchored row Redo must put back the same object,
    // not a copy; in the others the track's end must still not belong to it.
    QCOMPARE(end->owner == o, anchored);
}

void tst_drawing_tools::pad_or_via_question_data()
{
    QTest::addColumn<int>("file_type");
    QTest::addColumn<QStringList>("answers");   // empty: Escape
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("asked");
    // Escape is taken as Via, the answer without an association.
    QTest::newRow("footprint, Escape") << int(FILE_FOOTPRINT) << QStringList() << int(OBJ_VIA) << true;
    QTest::newRow("footprint, Via") << int(FILE_FOOTPRINT) << QStringList{"&Via"} << int(OBJ_VIA) << true;
    QTest::newRow("footprint, Pad") << int(FILE_FOOTPRINT) << QStringList{"&Pad"} << int(OBJ_PAD) << true;
    // On a project's board the tool makes a via without asking, so no answer is scripted.
    QTest::newRow("project board") << int(FILE_PROJECT) << QStringList() << int(OBJ_VIA) << false;
}

void tst_drawing_tools::pad_or_via_question()
{
    QFETCH(int, file_type);
    QFETCH(QStringList, answers);
    QFETCH(int, kind);
    QFETCH(bool, asked);
    tools_fixture f(false, file_type);
    QVERIFY(f.ok);
    live_values &live = globals().settings.live;
    // Width and height differ, so mixing them up would be noticed in the checks at the end.
    live.PCB_pad_width = 7000;
    live.PCB_pad_height = 4000;
    live.PCB_pad_shape = PAD_RECTANGLE;
    // A pad with number 1 is there already, so a new pad must get number 2. It is also why the new
    // object is looked up by its position below.
    f.pad(-20000, 0, 5000)->number = 1;
    // Drops earlier messages, so that the count below covers just the question. The answers have
    // to be in place before the click, since the question is asked and answered while the click is
    // being handled.
    f.state.reporter.clear();
    f.state.reporter.answers = answers;
    f.view->set_tool(V::tool_padvia);
    f.click(QPoint(20000, 0));
    QCOMPARE(f.state.reporter.messages.size(), asked ? 1 : 0);
    if (asked) {
        const report_message &m = f.state.reporter.messages[0];
        QCOMPARE(m.title, QStringLiteral("Molvex"));
        QCOMPARE(m.text, QStringLiteral("What do you want to add?\n - a Pad (associated with a schematic symbol Pin)\n"
                                        " - a Via (no association)"));
        QCOMPARE(m.buttons, (QStringList{"&Pad", "&Via"}));
        // Escape is an answer here, not a question left open.
        QVERIFY(m.answer >= 0 || answers.isEmpty());
    }
    // The properties dialog comes after the question, and must be asked for the kind that was
    // chosen.
    QCOMPARE(f.window.kinds, QList<int>{kind});
    // Pads and vias share one undo text.
    QCOMPARE(f.stack()->text(0), QStringLiteral("Insert Pad/Via"));
    myObject *added = nullptr;
    for (myObject *o : f.of_kind(kind))
        if (o->x1 == 20000)
            added = o;
    QVERIFY(added);
    if (kind == OBJ_PAD) {
        QCOMPARE(added->number, 2);
        QCOMPARE(added->text, QStringLiteral("2"));
        QCOMPARE(added->width, 7000);
        QCOMPARE(added->height, 4000);
        QCOMPARE(int(added->shape), int(PAD_RECTANGLE));
    }
}

// ---------------------------------------------------------------------------
// Set origin and the ruler

void tst_drawing_tools::set_origin_changes_the_file()
{
    tools_fixture f(false);
    QVERIFY(f.ok);
    f.pad(10000, 10000, 5000);
    f.view->set_tool(V::tool_set_origin);
    // Near the pad's centre: the origin goes onto it.
    f.click(QPoint(10400, 9700));
    QCOMPARE(f.doc.origin, QPoint(10000, 10000));
    // Setting the origin tells the window that the file has changed, but puts no step on the undo
    // stack. So the report to the window is the one sign of unsaved changes that is checked here.
    QCOMPARE(f.window.file_changes, 1);
    QCOMPARE(f.stack()->count(), 0);
    // The same spot again changes nothing.
    f.click(QPoint(10000, 10000));
    QCOMPARE(f.window.file_changes, 1);
}

void tst_drawing_tools::ruler_label_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");
    // One hundred drawing units show as 1. The differences of 3000 and -4000 give 30 and 40, and
    // the length is 5000, shown as 50. Drawing y grows downwards, so with the axis up the sign of
    // Y is turned round.
    QTest::newRow("y up") << QPoint(1000, 1000) << QPoint(4000, -3000) << true
                          << "Length = 50\n\nX = 30 \nY = 40";
    QTest::newRow("y down") << QPoint(1000, 1000) << QPoint(4000, -3000) << false
                            << "Length = 50\n\nX = 30 \nY = -40";
    // The true length is 1.414 units or 0.01414 on the display, cut to 0.01.
    QTest::newRow("truncated length") << QPoint(0, 0) << QPoint(1, 1) << true
                                      << "Length = 0.01\n\nX = 0.01 \nY = -0.01";
    // Both sides are 4000000 units, and the length of about 5656854 would show as 56568.54. Only
    // six significant digits are kept. The squares of such distances do not fit into 32 bits, so
    // the sum must not be made in int.
    QTest::newRow("far apart") << QPoint(-2000000, -2000000) << QPoint(2000000, 2000000) << false
                               << "Length = 56568.5\n\nX = 40000 \nY = 40000";
}

void tst_drawing_tools::ruler_label()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, cursor);
    QFETCH(bool, up);
    QFETCH(QString, expected);
    // No view is needed for the text, but the globals should be in their fresh state.
    test_state state;
    QCOMPARE(ruler_tool::label_text(start, cursor, up, thou), expected);
}

void tst_drawing_tools::ruler_label_flips_near_the_edges_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");
    // A 100 x 50 label in a 500 x 400 view.
    QTest::newRow("room on both sides") << QPoint(100, 100) << QPoint(110, 110);
    // With the pointer at 341 the label goes to the other side, at 341 - 10 - 100 = 231. At 340 in
    // the next row it stays, ending at 340 + 10 + 100 = 450, so 50 must remain free up to the edge
    // at 500.
    QTest::newRow("right edge") << QPoint(341, 100) << QPoint(231, 110);
    QTest::newRow("just fits right") << QPoint(340, 100) << QPoint(350, 110);
    QTest::newRow("bottom edge") << QPoint(100, 291) << QPoint(110, 231);
    // Each direction flips by itself, and here both do: 450 - 10 - 100 = 340 and 390 - 10 - 50 =
    // 330.
    QTest::newRow("corner") << QPoint(450, 390) << QPoint(340, 330);
}

void tst_drawing_tools::ruler_label_flips_near_the_edges()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);
    QCOMPARE(ruler_tool::label_position(pointer, 100, 50, 500, 400), expected);
}

void tst_drawing_tools::ruler_in_the_view()
{
    tools_fixture f(false);
    QVERIFY(f.ok);
    // With the axis up, moving to y = -40000 below reads as Y = 400.
    globals().y_axis_is_up = true;
    globals().current_unit = thou;
    f.view->set_tool(V::tool_ruler);
    f.click(QPoint(0, 0));
    // The button is up again after the click, so the ruler has to follow plain moves, not only
    // drags.
    f.hover(QPoint(30000, -40000));
    auto *t = dynamic_cast<ruler_tool *>(f.view->tool());
    QVERIFY(t && t->label());
    QVERIFY(t->label()->isVisible());
    QCOMPARE(t->label()->text(), QStringLiteral("Length = 500\n\nX = 300 \nY = 400"));
    // A further press measures from there.
    f.click(QPoint(30000, -40000));
    // Straight down by 40000 from the new start, hence X = 0 and Y = -400. Measured from the old
    // start it would have been X = 300.
    f.hover(QPoint(30000, 0));
    QCOMPARE(t->label()->text(), QStringLiteral("Length = 400\n\nX = 0 \nY = -400"));
    // A right press ends the measurement and hides the label. The tool stays the same, so t can
    // still be used below.
    f.press(QPoint(30000, 0), Qt::RightButton);
    QVERIFY(!globals().tools.operation_in_progress);
    QVERIFY(!t->label()->isVisible());
    // Escape after a new measurement hides it too.
    f.click(QPoint(0, 0));
    f.hover(QPoint(10000, 0));
    QVERIFY(t->label()->isVisible());
    f.view->finish_operation();
    QVERIFY(!t->label()->isVisible());
    // Measuring leaves nothing to undo.
    QCOMPARE(f.stack()->count(), 0);
}

// ---------------------------------------------------------------------------
// Clicks where the pointer is

void tst_drawing_tools::later_click_takes_the_pointer()
{
    // The view moves under a still pointer: the next vertex goes where the
    // pointer is, not where the last move was.
    tools_fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(V::tool_polyline);
    f.click(QPoint(0, 0));
    f.hover(QPoint(10000, 0));
    // Without a move in between, the press at (10000, 10000).
    f.press(QPoint(10000, 10000));
    f.release(QPoint(10000, 10000));
    // Ends the polyline at the same spot; no third vertex may come from it.
    f.press(QPoint(10000, 10000), Qt::RightButton);
    const QList<myObject *> added = f.of_kind(OBJ_POLYLINE);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0]->points, points({QPoint(0, 0), QPoint(10000, 10000)}));
}

void tst_drawing_tools::zoom_click_after_a_tool_change()
{
    // The zoom tool's first click zooms around the point clicked, though the
    // tool change moved the cursor elsewhere.
    tools_fixture f(true);
    QVERIFY(f.ok);
    f.view->set_tool(V::tool_polyline);
    f.hover(QPoint(-15000, -15000));
    f.view->set_tool(V::tool_zoom);
    const QPoint target(12000, 8000);
    // The pixel is worked out before the press, since zooming changes how points map to pixels.
    // The test then asks which drawing point lies under that same pixel afterwards.
    const QPoint d = f.device(target);
    f.press(target);
    f.release(target);
    const QPointF after = f.view->mapToScene(d);
    // Some tolerance is needed because the view scrolls by whole pixels, and one pixel covers many
    // drawing units at these scales.
    QVERIFY2(std::abs(after.x() - target.x()) < 200 && std::abs(after.y() - target.y()) < 200,
             qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));
    // Makes sure that the click did zoom in. Had nothing happened, the target would still lie
    // under its pixel and the check above would pass.
    QVERIFY(f.view->scale() > 0.0100001);
}

// Makes the application object the view needs and runs the private slots. The moc output is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_drawing_tools)
#include "tst_drawing_tools.moc"
