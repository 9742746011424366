// Where positions snap: grid pitch per document and tool, snap modes, the
// nearest grid line and its ties, whole-step displacements, capture by
// nodes, the 45-degree, square and L-shaped constraints, the cursor and
// press positions of the tools.
#include "edit/my_graphics_view.h"
#include "edit/snapping.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "tools/mouse_tool.h"
#include <QtTest>
#include <memory>

namespace {

using V = myGraphicsView;

// A view of one schematic or board of a project (not shown: snapping needs
// no pixels).
struct fixture {
    // Declared first, so it is constructed before the document and the view and destroyed after
    // both.
    test_state state;
    myDocument doc;
    // Holds a view that was given a raw pointer to doc, so it must not outlive doc.
    std::unique_ptr<myGraphicsView> view;

    // The document kind is fixed here for the life of the fixture. The global file type and the
    // mouse tools are set before the view is created. The view scale of 0.01 maps 100 document
    // units to one pixel, which is one thou in the units used by the tables below.
    explicit fixture(bool schematic) : doc(schematic)
    {
        globals().open_file_type = FILE_PROJECT;
        install_mouse_tools();
        view = std::make_unique<myGraphicsView>(&doc);
        view->setTransform(QTransform::fromScale(0.01, 0.01));
    }
    // Drops the view while doc and state still exist. Reverse member order would give the same
    // result, but the explicit reset keeps it so if members are rearranged.
    ~fixture() { view.reset(); }

    // Creates a node and enters it in the document's list. The helper does not look for a node
    // already at that position, so callers choose distinct points themselves.
    node_data *node(int x, int y)
    {
        node_data *n = doc.create_node(x, y);
        doc.nodes.append(n);
        return n;
    }
    // Builds a pad centred on a new node of its own. The link runs both ways, through node1 on the
    // pad and owner on the node. The pad spans the layers from `from` to `to`.
    myObject *pad(int x, int y, int w, int h, int from, int to)
    {
        node_data *n = node(x, y);
        myObject *o = doc.create_object(OBJ_PAD);
        o->layer = static_cast<unsigned char>(from);
        o->layer_to = static_cast<unsigned char>(to);
        o->width = w;
        o->height = h;
        o->node1 = n;
        n->owner = o;
        // Refreshing comes after size, layers and node are set and before the object enters the
        // scene, so it works on the final values.
        o->refresh(&doc);
        doc.scene.add(o);
        return o;
    }
    // Joins two existing nodes, neither of which may be null. The wire is entered in the
    // connections of both ends, which is how a node leads back to its wires and their pen widths.
    // It lies on a single layer, so layer and layer_to are equal.
    myObject *wire(node_data *a, node_data *b, int layer, double pen)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = static_cast<unsigned char>(layer);
        w->node1 = a;
        w->node2 = b;
        w->pen_width = pen;
        a->connections.append(w);
        b->connections.append(w);
        w->refresh(&doc);
        doc.scene.add(w);
        return w;
    }
};

// Writes the live settings shared by the whole process, so a view picks the change up without
// being rebuilt. The size is in thou or in millimetres according to the flag: 50 thou is 5000
// units, 1 mm is 3937.007874 units. The mode is 'G' for grid, 'N' for none or 'I' for nodes.
void board_grid(double size, bool thou, char mode)
{
    live_values &live = globals().settings.live;
    live.PCB_grid_size = size;
    live.PCB_grid_thou = thou;
    live.PCB_grid_snap = mode;
}

} // namespace

// Qt Test runs each slot as a test, except those ending in _data. Such a slot fills the table for
// the test of the same name, which then runs once per row. The column names and types in a table
// must match the QFETCH lines of its test.
class tst_snapping : public QObject {
    Q_OBJECT
private slots:
    void nearest_grid_line_data();
    void nearest_grid_line();
    void grid_spacing_by_document_and_tool_data();
    void grid_spacing_by_document_and_tool();
    void snap_mode_by_setting_and_tool_data();
    void snap_mode_by_setting_and_tool();
    void displacement_goes_in_whole_steps_data();
    void displacement_goes_in_whole_steps();
    void grid_and_none_modes_find_a_node_only_exactly_there();
    void node_capture_radius_data();
    void node_capture_radius();
    void node_capture_follows_the_layer_window_data();
    void node_capture_follows_the_layer_window();
    void constraint_45_data();
    void constraint_45();
    void square_constraint_data();
    void square_constraint();
    void orthogonal_corner_keeps_its_leg();
    void orthogonal_corner_near_the_start_data();
    void orthogonal_corner_near_the_start();
    void cursor_by_tool_data();
    void cursor_by_tool();
    void press_update_snaps_the_first_click_only();
};

void tst_snapping::nearest_grid_line_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("on a line") << 10000.0 << 20000 << 20000;
    QTest::newRow("closer to the lower") << 10000.0 << 14999 << 10000;
    QTest::newRow("closer to the upper") << 10000.0 << 15001 << 20000;
    QTest::newRow("tie goes away from zero") << 10000.0 << 15000 << 20000;
    QTest::newRow("tie near zero goes away from zero") << 10000.0 << 5000 << 10000;
    QTest::newRow("negative tie goes away from zero") << 10000.0 << -15000 << -20000;
    QTest::newRow("negative closer to zero") << 10000.0 << -4999 << 0;
    QTest::newRow("negative just past the middle") << 10000.0 << -5001 << -10000;
    QTest::newRow("zero") << 10000.0 << 0 << 0;
    // The millimetre grid truncates each line to whole units.
    QTest::newRow("mm: below the middle") << 3937.007874 << 1968 << 0;
    // Half the pitch is 1968.503937, so 1968 and 1969 are the two whole coordinates on either side
    // of the middle.
    QTest::newRow("mm: above the middle") << 3937.007874 << 1969 << 3937;
    QTest::newRow("mm: second line truncated") << 3937.007874 << 5906 << 7874;
    // -5905 is just short of the middle at -5905.51, so line -1 is chosen. Its position
    // -3937.007874 is cut toward zero to -3937; rounding down would give -3938.
    QTest::newRow("mm: negative") << 3937.007874 << -5905 << -3937;
    // A pitch of zero must return the coordinate unchanged instead of dividing by it.
    QTest::newRow("no pitch leaves the point") << 0.0 << 1234 << 1234;
}

void tst_snapping::nearest_grid_line()
{
    QFETCH(double, s);
    QFETCH(int, x);
    QFETCH(int, expected);
    // The leading :: is needed because the slot has the same name as the function under test, and
    // inside the class the slot would be found first.
    QCOMPARE(::nearest_grid_line(s, x), expected);
}

// The last flag says whether the view has a wire under edit. It matters for the node edit tool on
// a schematic, where the pitch changes from 2500 to 10000 so that wire ends stay on the pin grid.
void tst_snapping::grid_spacing_by_document_and_tool_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("wire_targeted");
    QTest::addColumn<double>("expected");
    // Schematic: artistic grid 2500 (the default) for drawing tools, the
    // 100-thou pin grid otherwise. Board: 50 thou.
    QTest::newRow("schematic select") << true << V::tool_select << false << 10000.0;
    QTest::newRow("schematic wire") << true << V::tool_wire << false << 10000.0;
    QTest::newRow("schematic pin") << true << V::tool_pin << false << 10000.0;
    QTest::newRow("schematic polyline") << true << V::tool_polyline << false << 2500.0;
    QTest::newRow("schematic polygon") << true << V::tool_polygon << false << 2500.0;
    QTest::newRow("schematic circle") << true << V::tool_circle << false << 2500.0;
    QTest::newRow("schematic rectangle") << true << V::tool_rectangle << false << 2500.0;
    QTest::newRow("schematic text") << true << V::tool_text << false << 2500.0;
    QTest::newRow("schematic component edit") << true << V::tool_component_edit << false << 2500.0;
    QTest::newRow("schematic node edit, no wire") << true << V::tool_node_edit << false << 2500.0;
    QTest::newRow("schematic node edit on a wire") << true << V::tool_node_edit << true << 10000.0;
    QTest::newRow("board select") << false << V::tool_select << false << 5000.0;
    QTest::newRow("board polyline") << false << V::tool_polyline << false << 5000.0;
}

void tst_snapping::grid_spacing_by_document_and_tool()
{
    QFETCH(bool, schematic);
    QFETCH(int, tool);
    QFETCH(bool, wire_targeted);
    QFETCH(double, expected);
    fixture f(schematic);
    globals().settings.live.SCH_artistic_grid = 2500;
    board_grid(50, true, 'G');
    f.view->current_tool = tool;
    // The wire exists in every row, but only edited_wire makes it the target. The "no wire" row
    // therefore shows that a wire merely present in the document does not change the pitch.
    myObject *w = f.wire(f.node(0, 0), f.node(10000, 0), LAYER_WIRE, 1000);
    if (wire_targeted)
        f.view->edited_wire = w;
    QCOMPARE(grid_spacing(f.view.get()), expected);

    // A board grid in millimetres.
    if (!schematic) {
        // The same view is asked again after the settings change, so a pitch remembered from the
        // first call would fail here.
        board_grid(2, false, 'G');
        // The pitch stays fractional, 7874.015748 for 2 mm; truncation happens only when a line
        // position is computed. QCOMPARE compares doubles with a relative tolerance.
        QCOMPARE(grid_spacing(f.view.get()), 2 * 3937.007874);
    }
}

// Mode 'I' survives only for the tools that look for nodes; the other tools listed fall back to
// 'G'. A schematic gives 'G' even when the board setting is 'N'.
void tst_snapping::snap_mode_by_setting_and_tool_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<char>("setting");
    QTest::addColumn<int>("tool");
    QTest::addColumn<char>("expected");
    QTest::newRow("schematic ignores the setting") << true << 'N' << V::tool_wire << 'G';
    QTest::newRow("board none") << false << 'N' << V::tool_wire << 'N';
    QTest::newRow("board grid") << false << 'G' << V::tool_wire << 'G';
    QTest::newRow("board nodes: node edit") << false << 'I' << V::tool_node_edit << 'I';
    QTest::newRow("board nodes: wire") << false << 'I' << V::tool_wire << 'I';
    QTest::newRow("board nodes: pad/via") << false << 'I' << V::tool_padvia << 'I';
    QTest::newRow("board nodes: set origin") << false << 'I' << V::tool_set_origin << 'I';
    QTest::newRow("board nodes: ruler") << false << 'I' << V::tool_ruler << 'I';
    QTest::newRow("board nodes: select snaps to the grid") << false << 'I' << V::tool_select << 'G';
    QTest::newRow("board nodes: polyline snaps to the grid") << false << 'I' << V::tool_polyline << 'G';
    QTest::newRow("board nodes: component edit snaps to the grid") << false << 'I' << V::tool_component_edit << 'G';
}

// The pitch of 50 thou plays no part in the expected value; only the document kind, the setting
// and the tool do.
void tst_snapping::snap_mode_by_setting_and_tool()
{
    QFETCH(bool, schematic);
    QFETCH(char, setting);
    QFETCH(int, tool);
    QFETCH(char, expected);
    fixture f(schematic);
    board_grid(50, true, setting);
    f.view->current_tool = tool;
    QCOMPARE(snap_mode(f.view.get()), expected);
}

// A displacement is rounded per axis, independent of where the moved things lie, so objects off
// the grid keep their offset from it. The rows agree with floor(d / pitch + 0.5) steps: -5001 /
// 10000 + 0.5 is just below 0, which gives step -1 and -10000.
void tst_snapping::displacement_goes_in_whole_steps_data()
{
    QTest::addColumn<bool>("thou");
    QTest::addColumn<QPoint>("d");
    QTest::addColumn<QPoint>("expected");
    // Board grid of 100 thou = 10000 units, or 1 mm = 3937.007874 units.
    QTest::newRow("below half a step") << true << QPoint(4999, -4999) << QPoint(0, 0);
    // -5000 is exactly half a step and gives 0, whereas nearest_grid_line would take the same
    // value to -10000.
    QTest::newRow("halves go toward positive infinity") << true << QPoint(5000, -5000) << QPoint(10000, 0);
    QTest::newRow("past half a step backward") << true << QPoint(-5001, 15000) << QPoint(-10000, 20000);
    QTest::newRow("whole steps stay") << true << QPoint(-30000, 70000) << QPoint(-30000, 70000);
    QTest::newRow("mm: one and a half steps") << false << QPoint(5906, -5906) << QPoint(7874, -7874);
    QTest::newRow("mm: under half a step") << false << QPoint(1968, -1968) << QPoint(0, 0);
    // Both axes come to one step of 3937.007874, which is returned as the whole number 3937
    // whether the input was shorter or longer.
    QTest::newRow("mm: one step is rounded") << false << QPoint(3900, 4000) << QPoint(3937, 3937);
}

void tst_snapping::displacement_goes_in_whole_steps()
{
    QFETCH(bool, thou);
    QFETCH(QPoint, d);
    QFETCH(QPoint, expected);
    fixture f(false);
    // The step is 100 thou or 1 mm, so the flag selects both the number and its unit.
    board_grid(thou ? 100 : 1, thou, 'G');
    QCOMPARE(snap_displacement(f.view.get(), d), expected);
}

// In these modes the point is settled first and a node is then reported only if it lies at exactly
// that point. Nodes do not attract the position.
void tst_snapping::grid_and_none_modes_find_a_node_only_exactly_there()
{
    fixture f(false);
    board_grid(50, true, 'G');
    f.view->current_tool = V::tool_wire;
    // This node is one unit off the grid and comes first in the list, so a lookup with any
    // tolerance could return it in place of on_grid.
    f.node(10001, 0);
    node_data *on_grid = f.node(10000, 0);

    // 9800 goes to 10000 and 300 goes to 0 on the 5000 grid, which lands on on_grid.
    snap_result r = snap(f.view.get(), 9800, 300);
    QCOMPARE(r.point, QPoint(10000, 0));
    QCOMPARE(r.node, on_grid);
    r = snap(f.view.get(), 12600, 0);
    QCOMPARE(r.point, QPoint(15000, 0));
    QVERIFY(!r.node);

    board_grid(50, true, 'N');
    // Without a grid the raw point is kept. The document has only two nodes, so one that is not
    // on_grid must be the node at 10001.
    r = snap(f.view.get(), 10001, 0);
    QCOMPARE(r.point, QPoint(10001, 0));
    QVERIFY(r.node && r.node != on_grid);
    // One unit beside the node is already a miss.
    r = snap(f.view.get(), 10002, 0);
    QCOMPARE(r.point, QPoint(10002, 0));
    QVERIFY(!r.node);
}

// Offsets are measured from the pad's node. The radius is a circle, not the pad's outline, and its
// edge counts as inside.
void tst_snapping::node_capture_radius_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("captured");
    // Pad 6000 x 8000: radius half the smaller side, 3000.
    QTest::newRow("on the node") << QPoint(0, 0) << true;
    QTest::newRow("at the radius") << QPoint(3000, 0) << true;
    QTest::newRow("one unit outside") << QPoint(3001, 0) << false;
    // The distance squared is 2 * 2121^2 = 8997282, just under 3000^2 = 9000000. With 2122 in the
    // next row it is 9005768, just over.
    QTest::newRow("diagonal inside") << QPoint(2121, -2121) << true;
    QTest::newRow("diagonal outside") << QPoint(2122, -2122) << false;
    // 3500 is less than half the height, 4000, so this row would be captured if the larger side or
    // the outline were used.
    QTest::newRow("within the long side but outside the radius") << QPoint(0, 3500) << false;
}

void tst_snapping::node_capture_radius()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, captured);
    fixture f(false);
    board_grid(50, true, 'I');
    f.view->current_tool = V::tool_padvia;
    // Both coordinates are off the 5000 grid, so a captured point cannot be mistaken for a grid
    // point.
    const QPoint at(12345, 6789);
    myObject *p = f.pad(at.x(), at.y(), 6000, 8000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    const QPoint raw = at + offset;
    const snap_result r = snap(f.view.get(), raw.x(), raw.y());
    if (captured) {
        // Capture returns the node's own position, off the grid as it is, and not the raw point.
        QCOMPARE(r.node, p->node1);
        QCOMPARE(r.point, at);
    } else {
        QVERIFY(!r.node);
        // A miss falls back to the grid. The two remainder checks confirm this without relying on
        // nearest_grid, which could be wrong in the same way as snap.
        QCOMPARE(r.point, nearest_grid(f.view.get(), raw.x(), raw.y()));
        QCOMPARE(r.point.x() % 5000, 0);
        QCOMPARE(r.point.y() % 5000, 0);
    }
}

// Which layers count depends on the tool. The wire tool sees only the current layer, even with the
// all-layers option on. The pad/via and ruler tools see both copper layers whatever the current
// layer is. Node edit alone among these rows follows the option.
void tst_snapping::node_capture_follows_the_layer_window_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("current_layer");
    QTest::addColumn<bool>("all_layers");
    QTest::addColumn<bool>("captured");
    // A free node joining two bottom-layer wires of pen 8000 (radius 4000);
    // the probe lies 3500 away.
    QTest::newRow("wire tool on the bottom layer") << V::tool_wire << int(LAYER_COPPER_BOTTOM) << true << true;
    QTest::newRow("wire tool on the top layer") << V::tool_wire << int(LAYER_COPPER_TOP) << true << false;
    QTest::newRow("pad/via: both copper layers") << V::tool_padvia << int(LAYER_COPPER_TOP) << false << true;
    QTest::newRow("ruler: both copper layers") << V::tool_ruler << int(LAYER_SILK_TOP) << false << true;
    QTest::newRow("node edit, all layers") << V::tool_node_edit << int(LAYER_COPPER_TOP) << true << true;
    QTest::newRow("node edit, active layer") << V::tool_node_edit << int(LAYER_COPPER_TOP) << false << false;
}

void tst_snapping::node_capture_follows_the_layer_window()
{
    QFETCH(int, tool);
    QFETCH(int, current_layer);
    QFETCH(bool, all_layers);
    QFETCH(bool, captured);
    fixture f(false);
    board_grid(50, true, 'I');
    globals().tools.node_edit_all_layers = all_layers;
    f.doc.current_layer = static_cast<unsigned char>(current_layer);
    f.view->current_tool = tool;
    node_data *joint = f.node(20000, 20000);
    f.wire(f.node(0, 20000), joint, LAYER_COPPER_BOTTOM, 8000);
    // The second wire is only 2000 wide, which would give a radius of 1000. The joint is captured
    // from 3500 away because the wider wire, with half its pen at 4000, decides.
    f.wire(joint, f.node(20000, 40000), LAYER_COPPER_BOTTOM, 2000);
    const snap_result r = snap(f.view.get(), 23500, 20000);
    QCOMPARE(r.node, captured ? joint : nullptr);
    QCOMPARE(r.point, captured ? QPoint(20000, 20000) : QPoint(25000, 20000));
}

void tst_snapping::constraint_45_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("q");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("vertical") << QPoint(100, 100) << QPoint(100, -5000) << QPoint(100, -5000);
    QTest::newRow("horizontal") << QPoint(100, 100) << QPoint(-7000, 100) << QPoint(-7000, 100);
    QTest::newRow("steep goes vertical") << QPoint(0, 0) << QPoint(400, 1000) << QPoint(0, 1000);
    QTest::newRow("flat goes horizontal") << QPoint(0, 0) << QPoint(-2500, 1000) << QPoint(-2500, 0);
    // Diagonal: l = trunc(sqrt(dx^2 + dy^2) / 1.4142).
    QTest::newRow("exact diagonal") << QPoint(0, 0) << QPoint(1000, -1000) << QPoint(1000, -1000);
    // The length of the line is kept, not one of its offsets: sqrt(300^2 + 700^2) = 761.58,
    // divided by 1.4142 is 538.5, cut to 538 on both axes.
    QTest::newRow("diagonal from a steep side") << QPoint(0, 0) << QPoint(300, 700) << QPoint(538, 538);
    // The offsets are -2000 and -1000, so l = 2236.07 / 1.4142 = 1581 after truncation, and 1000 -
    // 1581 = -581. The signs come from the offsets and the result is relative to p.
    QTest::newRow("diagonal from a flat side") << QPoint(1000, 1000) << QPoint(-1000, 0) << QPoint(-581, -581);
}

// The constraint depends only on its two points, so no fixture or settings are needed.
void tst_snapping::constraint_45()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, q);
    QFETCH(QPoint, expected);
    QCOMPARE(constrain_45(p, q), expected);
}

// The side is the larger of the two absolute offsets, and each axis keeps its own direction. From
// (10, 10) to (110, -490) the offsets are 100 and -500, so the side is 500 and the corner is (510,
// -490).
void tst_snapping::square_constraint_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("q");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("wider than high") << QPoint(0, 0) << QPoint(-700, 300) << QPoint(-700, 700);
    QTest::newRow("higher than wide") << QPoint(10, 10) << QPoint(110, -490) << QPoint(510, -490);
    // A zero offset has no sign, yet the square needs a direction on that axis, so it grows toward
    // positive x or y.
    QTest::newRow("zero width counts as positive") << QPoint(0, 0) << QPoint(0, -5) << QPoint(5, -5);
    QTest::newRow("zero height counts as positive") << QPoint(0, 0) << QPoint(-5, 0) << QPoint(-5, 5);
    QTest::newRow("no size") << QPoint(3, 4) << QPoint(3, 4) << QPoint(3, 4);
}

void tst_snapping::square_constraint()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, q);
    QFETCH(QPoint, expected);
    QCOMPARE(constrain_square(p, q), expected);
}

// The calls build on each other: state is passed by reference and carries the chosen leg from one
// cursor position to the next, so their order matters. The letters tell where the leg goes from p:
// 'B' to smaller y, 'T' to larger y, 'R' to larger x and 'L' to smaller x.
void tst_snapping::orthogonal_corner_keeps_its_leg()
{
    fixture f(true);
    f.view->current_tool = V::tool_wire;
    const QPoint p(0, 0);
    // '?' stands for no leg chosen yet.
    char state = '?';
    // Up first: the vertical leg is taken.
    QCOMPARE(orthogonal_corner(f.view.get(), p, QPoint(1000, -30000), state), QPoint(0, -30000));
    QCOMPARE(state, 'B');
    // Far to the right but still above the start row: the leg stays vertical.
    QCOMPARE(orthogonal_corner(f.view.get(), p, QPoint(50000, -20000), state), QPoint(0, -20000));
    QCOMPARE(state, 'B');
    // The returned corner keeps the raw -12000 although the pin grid is 10000. Grid positions
    // serve only to decide the leg; snapping the result is left to the caller.
    QCOMPARE(orthogonal_corner(f.view.get(), p, QPoint(90000, -12000), state), QPoint(0, -12000));
    QCOMPARE(state, 'B');
    // Back onto the start row (the grid rounds -4000 to 0): horizontal now.
    QCOMPARE(orthogonal_corner(f.view.get(), p, QPoint(50000, -4000), state), QPoint(50000, 0));
    QCOMPARE(state, 'R');
    // Far below: the horizontal leg holds while the cursor stays right.
    QCOMPARE(orthogonal_corner(f.view.get(), p, QPoint(20000, 60000), state), QPoint(20000, 0));
    QCOMPARE(state, 'R');
    // Crossing back over the start column turns to vertical.
    QCOMPARE(orthogonal_corner(f.view.get(), p, QPoint(-30000, 60000), state), QPoint(0, 60000));
    // Leaving the 'R' side does not flip to 'L'. The other axis takes over, and as y is below the
    // start row the state becomes 'T'.
    QCOMPARE(state, 'T');
}

// Every row starts in a state that differs from the expected one, so a leg that was simply kept
// would fail.
void tst_snapping::orthogonal_corner_near_the_start_data()
{
    QTest::addColumn<char>("state");
    QTest::addColumn<QPoint>("q");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<char>("expected_state");
    // Within one pin step of the start the larger offset decides, whatever
    // the state was.
    QTest::newRow("down") << 'R' << QPoint(3000, 8000) << QPoint(0, 8000) << 'T';
    QTest::newRow("up") << 'L' << QPoint(-1000, -9000) << QPoint(0, -9000) << 'B';
    QTest::newRow("left") << 'T' << QPoint(-8000, 3000) << QPoint(-8000, 0) << 'L';
    QTest::newRow("equal goes horizontal") << 'B' << QPoint(9000, 9000) << QPoint(9000, 0) << 'R';
    // Equal offsets go horizontal and a zero offset counts as positive, which together give 'R'
    // even with no movement.
    QTest::newRow("on the start") << '?' << QPoint(0, 0) << QPoint(0, 0) << 'R';
}

void tst_snapping::orthogonal_corner_near_the_start()
{
    QFETCH(char, state);
    QFETCH(QPoint, q);
    QFETCH(QPoint, expected);
    QFETCH(char, expected_state);
    fixture f(true);
    f.view->current_tool = V::tool_wire;
    QCOMPARE(orthogonal_corner(f.view.get(), QPoint(0, 0), q, state), expected);
    QCOMPARE(state, expected_state);
}

// The constraint is measured from P, and Control lifts it but not the grid. For the square,
// (-3000, 11000) has a side of 11000, giving (-11000, 11000), which on the 2500 grid becomes
// (-10000, 10000). With Control the circle's point is only snapped, to (-2500, 10000).
void tst_snapping::cursor_by_tool_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QPoint>("raw");
    QTest::addColumn<QPoint>("expected");
    // P = (0, 0); board grid 50 thou (5000), schematic pin grid 10000 and
    // artistic grid 2500.
    QTest::newRow("select is not snapped") << false << V::tool_select << false << QPoint(1234, -567) << QPoint(1234, -567);
    QTest::newRow("hand is not snapped") << true << V::tool_hand << true << QPoint(1234, -567) << QPoint(1234, -567);
    QTest::newRow("board wire at 45 degrees") << false << V::tool_wire << false << QPoint(31000, 29000) << QPoint(30000, 30000);
    QTest::newRow("board wire with Control") << false << V::tool_wire << true << QPoint(31000, 12000) << QPoint(30000, 10000);
    QTest::newRow("schematic wire corner") << true << V::tool_wire << false << QPoint(26000, 61000) << QPoint(0, 60000);
    QTest::newRow("schematic wire with Control") << true << V::tool_wire << true << QPoint(26000, 61000) << QPoint(30000, 60000);
    QTest::newRow("polyline at 45 degrees") << true << V::tool_polyline << false << QPoint(7000, 800) << QPoint(7500, 0);
    QTest::newRow("polyline with Control") << true << V::tool_polyline << true << QPoint(7000, 1800) << QPoint(7500, 2500);
    QTest::newRow("ground plane at 45 degrees") << false << V::tool_groundplane << false << QPoint(900, 21000) << QPoint(0, 20000);
    QTest::newRow("rectangle as a square") << true << V::tool_rectangle << false << QPoint(-3000, 11000) << QPoint(-10000, 10000);
    QTest::newRow("circle with Control") << true << V::tool_circle << true << QPoint(-3000, 11000) << QPoint(-2500, 10000);
    QTest::newRow("text snaps") << true << V::tool_text << false << QPoint(-3700, 1300) << QPoint(-2500, 2500);
    QTest::newRow("power snaps to the pin grid") << true << V::tool_power << false << QPoint(-3700, 5300) << QPoint(0, 10000);
}

void tst_snapping::cursor_by_tool()
{
    QFETCH(bool, schematic);
    QFETCH(int, tool);
    QFETCH(bool, control);
    QFETCH(QPoint, raw);
    QFETCH(QPoint, expected);
    fixture f(schematic);
    globals().settings.live.SCH_artistic_grid = 2500;
    board_grid(50, true, 'G');
    f.view->current_tool = tool;
    f.view->control_alone = control;
    globals().tools.press = QPoint(0, 0);
    // The routing direction is global state that orthogonal_corner would otherwise carry over, so
    // each row starts with no leg chosen.
    globals().tools.routing_direction = '?';
    // A node waits at the expected point in every row, including the unsnapped ones. A null result
    // there shows that these tools do not search at all.
    node_data *there = f.node(expected.x(), expected.y());
    const snap_result r = cursor_from_raw(f.view.get(), raw.x(), raw.y());
    QCOMPARE(r.point, expected);
    QCOMPARE(globals().tools.cursor, expected);
    // Snapped tools find the node at the snapped point; the unsnapped ones none.
    const bool snapped = tool > V::tool_hand;
    QCOMPARE(r.node, snapped ? there : nullptr);
    QCOMPARE(globals().tools.cursor_node, r.node);
    // Without Control the cursor stops at the end of the first leg, (0, 60000), while
    // routing_corner keeps the snapped pointer position (30000, 60000), where the second leg would
    // end. With Control there is no bend and both are the same point.
    if (schematic && tool == V::tool_wire)
        QCOMPARE(globals().tools.routing_corner, control ? expected : QPoint(30000, 60000));
}

// Each press moves press and press_node into their previous_ counterparts before storing the new
// position, and raises click_count. The count before the press decides whether the raw position or
// the stored cursor is used.
void tst_snapping::press_update_snaps_the_first_click_only()
{
    fixture f(false);
    board_grid(50, true, 'G');
    f.view->current_tool = V::tool_wire;
    tool_state &tools = globals().tools;
    tools.click_count = 0;
    // A recognisable value, so that its arrival in previous_press proves the old press was saved
    // before being overwritten.
    tools.press = QPoint(-1, -1);
    node_data *start = f.node(10000, 5000);

    // 11000 goes to 10000 and 3000 / 5000 = 0.6 goes to 5000, the place of the start node. No move
    // came before this, so the press has to snap for itself.
    press_update(f.view.get(), 11000, 3000);
    QCOMPARE(tools.click_count, 1);
    QCOMPARE(tools.previous_press, QPoint(-1, -1));
    QCOMPARE(tools.press, QPoint(10000, 5000));
    QCOMPARE(tools.press_node, start);

    // A later click takes the position shown by the last move.
    cursor_from_raw(f.view.get(), 40000, 36000);
    // From the press at (10000, 5000) the offsets are 30000 and 31000, close to the diagonal, so
    // the constrained and snapped cursor is (40000, 35000).
    QCOMPARE(tools.cursor, QPoint(40000, 35000));
    // The raw (1, 1) would snap to (0, 0); the press ends at the cursor instead, so what is placed
    // matches what was shown.
    press_update(f.view.get(), 1, 1);
    QCOMPARE(tools.click_count, 2);
    QCOMPARE(tools.previous_press, QPoint(10000, 5000));
    QCOMPARE(tools.previous_press_node, start);
    QCOMPARE(tools.press, QPoint(40000, 35000));
    // No node lies at the new press, so press_node must be cleared and not keep the start node.
    QVERIFY(!tools.press_node);
}

// Supplies main() and creates the application object that Qt widgets need before the slots run.
// The test class is defined in a source file, so the generated meta-object code has to be included
// after it.
QTEST_MAIN(tst_snapping)
#include "tst_snapping.moc"
