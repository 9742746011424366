// The wire / track tool driven with mouse events on small hand-made
// schematics and boards: pointer targets (45 degrees on boards, the
// orthogonal rule with its hysteresis on schematics), junctions, the
// design-rule prompts with Accept and Step Backward, the nets a route gives
// the nodes it ends on (and what Undo gives back), Finish here, Finish on
// via, the routed-net highlight and the dynamic ratsnest.
#include "../edit/view_fixture.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "tools/route_tool.h"
#include "edit/tool_window.h"
#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>
#include <QtTest>

namespace {

const QString crossing_text = QStringLiteral("DRC error: net crossing\nAccept (Enter) or Step Backward (Esc)");
const QString insulation_text = QStringLiteral("DRC error: low insulation\nAccept (Enter) or Step Backward (Esc)");

// A window that records the route menus it is asked for.
class menu_recorder : public tool_window {
public:
    QList<bool> menus;   // board flag of each popup
    void show_status(const QString &) override {}
    void clear_status() override {}
    void repaint_views() override {}
    std::optional<object_properties> edit_new_object(myObject &, const QString &) override { return std::nullopt; }
    void popup_route_menu(bool board, const QPoint &) override { menus << board; }
};

struct route_fixture : view_fixture {
    explicit route_fixture(bool schematic, double scale) : view_fixture(schematic)
    {
        globals().current_document = &doc;
        place(scale);
        doc.current_layer = schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        // Boards: no grid, so that the points are exactly where the mouse is.
        globals().settings.live.PCB_grid_snap = 'N';
        view->set_tool(myGraphicsView::tool_wire);
    }
    ~route_fixture() { globals().current_document = nullptr; }

    route_tool *tool() { return dynamic_cast<route_tool *>(view->tool()); }
    QUndoStack *stack() { return view->undo_stack(); }

    void send(QEvent::Type type, const QPoint &p, Qt::MouseButton button)
    {
        const QPoint d = device(p);
        QMouseEvent e(type, d, view->viewport()->mapToGlobal(d), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void move(const QPoint &p) { send(QEvent::MouseMove, p, Qt::NoButton); }
    void click(const QPoint &p)
    {
        move(p);
        send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    }
    void right_click(const QPoint &p)
    {
        send(QEvent::MouseButtonPress, p, Qt::RightButton);
        send(QEvent::MouseButtonRelease, p, Qt::RightButton);
    }
    // Clicks at each point in turn.
    void route(const QList<QPoint> &points)
    {
        for (const QPoint &p : points)
            click(p);
    }
    bool routing() const { return globals().tools.operation_in_progress; }
    QList<myObject *> wires() const
    {
        QList<myObject *> out;
        for (myObject *o : doc.scene)
            if (o->kind == OBJ_WIRE)
                out << o;
        return out;
    }
    // A wire from a to b in either direction.
    bool has_wire(const QPoint &a, const QPoint &b) const
    {
        for (const myObject *w : wires()) {
            const QPoint p(w->node1->x, w->node1->y), q(w->node2->x, w->node2->y);
            if ((p == a && q == b) || (p == b && q == a))
                return true;
        }
        return false;
    }
    myObject *net_pad(int x, int y, int net, int size = 4000)
    {
        myObject *p = pad(x, y, size);
        p->node1->net = net;
        return p;
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const report_message &m : state.reporter.messages)
            out << m.text;
        return out;
    }
};

} // namespace

class tst_route_tool : public QObject {
    Q_OBJECT
private slots:
    void board_target_data();
    void board_target();
    void schematic_hysteresis_data();
    void schematic_hysteresis();
    void junctions_data();
    void junctions();
    void double_click_at_the_start_adds_nothing();
    void drc_prompts_data();
    void drc_prompts();
    void end_node_nets_data();
    void end_node_nets();
    void route_from_a_net_0_node_routes_net_0();
    void node_of_another_layer_is_not_taken();
    void finish_here_and_finish_on_via_data();
    void finish_here_and_finish_on_via();
    void highlight_and_dynamic_ratsnest();
    void route_menu_after_the_document_kind();
    void pad_net_survives_a_split_and_a_route_start();
    void track_bend_data();
    void track_bend();
    void tracks_to_and_from_off_grid_pads_keep_45_degrees_data();
    void tracks_to_and_from_off_grid_pads_keep_45_degrees();
};

// ---------------------------------------------------------------------------

void tst_route_tool::board_target_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("target");
    // |dx / dy| below 0.4142 goes vertical, above 2.4142 horizontal, between
    // them the diagonal of length trunc(sqrt(dx^2 + dy^2) / 1.4142).
    QTest::newRow("ratio 0.41 vertical") << QPoint(4100, 10000) << QPoint(0, 10000);
    QTest::newRow("ratio 0.42 diagonal") << QPoint(4200, 10000) << QPoint(7669, 7669);
    QTest::newRow("ratio 0.42 diagonal, up left") << QPoint(-4200, -10000) << QPoint(-7669, -7669);
    QTest::newRow("ratio 2.41 diagonal") << QPoint(24100, 10000) << QPoint(18450, 18450);
    QTest::newRow("ratio 2.42 horizontal") << QPoint(24200, 10000) << QPoint(24200, 0);
    QTest::newRow("straight down") << QPoint(0, 15000) << QPoint(0, 15000);
}

void tst_route_tool::board_target()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, target);
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    f.route({QPoint(0, 0), pointer});
    QVERIFY(f.has_wire(QPoint(0, 0), target));
    QCOMPARE(f.wires().size(), 1);
    // The route goes on from the target.
    QVERIFY(f.routing());
    QCOMPARE(f.tool()->end_point(), target);
}

void tst_route_tool::schematic_hysteresis_data()
{
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QPoint>("end");
    // Within 10000 units both ways the steeper direction wins.
    QTest::newRow("inside, steep") << QList<QPoint>{QPoint(4000, 9000)} << QPoint(0, 10000);
    QTest::newRow("inside, flat") << QList<QPoint>{QPoint(9000, 4000)} << QPoint(10000, 0);
    // Beyond the box from no direction yet: as inside.
    QTest::newRow("beyond, undecided") << QList<QPoint>{QPoint(10000, 40000)} << QPoint(0, 40000);
    // Once horizontal to the right, it stays horizontal while the pointer
    // is right of the start, however steep.
    QTest::newRow("kept horizontal") << QList<QPoint>{QPoint(30000, 12000), QPoint(10000, 40000)} << QPoint(10000, 0);
    // Crossing to the other side takes the other direction.
    QTest::newRow("crossed over") << QList<QPoint>{QPoint(30000, 12000), QPoint(-10000, 40000)} << QPoint(0, 40000);
    // Down (upwards on screen) kept while above the start.
    QTest::newRow("kept vertical") << QList<QPoint>{QPoint(0, -30000), QPoint(40000, -20000)} << QPoint(0, -20000);
}

void tst_route_tool::schematic_hysteresis()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, end);
    route_fixture f(true, 0.001);
    QVERIFY(f.ok);
    f.click(QPoint(0, 0));
    for (const QPoint &p : moves)
        f.move(p);
    const QPoint last = moves.last();
    f.send(QEvent::MouseButtonPress, last, Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, last, Qt::LeftButton);
    QVERIFY(f.has_wire(QPoint(0, 0), end));
    QCOMPARE(f.wires().size(), 1);
    QCOMPARE(f.wires().first()->layer, (unsigned char)LAYER_WIRE);
}

void tst_route_tool::junctions_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("route_ends");
    // The existing wire a-b; the route's last click lands on it.
    QTest::newRow("horizontal wire") << QPoint(-40000, 20000) << QPoint(40000, 20000)
                                     << QList<QPoint>{QPoint(0, -20000), QPoint(0, 20000)} << true << true;
    QTest::newRow("vertical wire") << QPoint(30000, -40000) << QPoint(30000, 40000)
                                   << QList<QPoint>{QPoint(-20000, 0), QPoint(30000, 0)} << true << true;
    // A route starting inside a wire splits it there and goes on.
    QTest::newRow("start inside") << QPoint(-40000, 20000) << QPoint(40000, 20000)
                                  << QList<QPoint>{QPoint(0, 20000), QPoint(0, -20000)} << true << false;
    // A diagonal wire is crossed without a junction.
    QTest::newRow("diagonal wire") << QPoint(-40000, -40000) << QPoint(40000, 40000)
                                   << QList<QPoint>{QPoint(0, -20000), QPoint(0, 0)} << false << false;
    // The wire's end is an existing node: the route ends there, no split.
    QTest::newRow("at the end") << QPoint(-40000, 20000) << QPoint(0, 20000)
                                << QList<QPoint>{QPoint(0, -20000), QPoint(0, 20000)} << false << true;
}

void tst_route_tool::junctions()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(bool, split);
    QFETCH(bool, route_ends);
    route_fixture f(true, 0.001);
    QVERIFY(f.ok);
    f.wire(a, b, 1000);
    f.route(clicks);
    // The existing wire and the one segment, or three wires after a split.
    QCOMPARE(f.wires().size(), split ? 3 : 2);
    QCOMPARE(f.has_wire(a, b), !split);
    QCOMPARE(f.routing(), !route_ends);
    if (split) {
        const QPoint at = route_ends ? clicks.last() : clicks.first();
        QVERIFY(f.has_wire(a, at));
        QVERIFY(f.has_wire(at, b));
    }
    // One route, one step: Undo gives the wire back whole.
    f.view->finish_operation();
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), QStringLiteral("Insert Wire"));
    f.stack()->undo();
    QCOMPARE(f.wires().size(), 1);
    QVERIFY(f.has_wire(a, b));
}

void tst_route_tool::double_click_at_the_start_adds_nothing()
{
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    // A route elsewhere first, so that an old end would be at hand.
    f.route({QPoint(-15000, -15000), QPoint(-15000, -5000)});
    f.view->finish_operation();
    QCOMPARE(f.stack()->count(), 1);
    // Press twice where the next route begins, without moving in between.
    f.move(QPoint(10000, 10000));
    for (int i = 0; i < 2; ++i) {
        f.send(QEvent::MouseButtonPress, QPoint(10000, 10000), Qt::LeftButton);
        f.send(QEvent::MouseButtonRelease, QPoint(10000, 10000), Qt::LeftButton);
    }
    QCOMPARE(f.wires().size(), 1);
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(f.routing());
    // The route starts where it was pressed.
    f.click(QPoint(10000, 15000));
    QVERIFY(f.has_wire(QPoint(10000, 10000), QPoint(10000, 15000)));
}

void tst_route_tool::drc_prompts_data()
{
    QTest::addColumn<int>("offset");       // of the other net's track from the route's line
    QTest::addColumn<QString>("prompt");   // empty: none
    QTest::addColumn<int>("kind");
    // The route runs along y = 0 with pen 1500; the other track runs
    // across with pen 1000, its end `offset` below the line.
    QTest::newRow("crossing") << -5000 << crossing_text << int(report_kind::critical);
    // 2000 from the line: apart by more than 750 + 500, within 1000 + 750 + 500
    // (a new board's clearances are 10 thou).
    QTest::newRow("low insulation") << 2000 << insulation_text << int(report_kind::warning);
    QTest::newRow("clear") << 7000 << QString() << 0;
}

void tst_route_tool::drc_prompts()
{
    QFETCH(int, offset);
    QFETCH(QString, prompt);
    QFETCH(int, kind);
    for (const bool accept : {false, true}) {
        route_fixture f(false, 0.01);
        QVERIFY(f.ok);
        f.net_pad(-15000, 0, 1);
        // The other net: a pad and a track from it toward the route's line.
        myObject *other = f.net_pad(0, 15000, 2);
        f.wire(other->node1, f.node(0, offset), 1000);
        f.state.reporter.answers << (accept ? QStringLiteral("&Accept") : QStringLiteral("&Step Backward."));
        f.route({QPoint(-15000, 0), QPoint(10000, 0)});
        if (prompt.isEmpty()) {
            QVERIFY(f.prompts().isEmpty());
            QVERIFY(f.has_wire(QPoint(-15000, 0), QPoint(10000, 0)));
            break;
        }
        QCOMPARE(f.prompts(), QStringList{prompt});
        const report_message &m = f.state.reporter.messages.first();
        QCOMPARE(int(m.kind), kind);
        QCOMPARE(m.title, QStringLiteral("Molvex"));
        QCOMPARE(m.buttons, (QStringList{QStringLiteral("&Accept"), QStringLiteral("&Step Backward.")}));
        QVERIFY(f.routing());
        if (!accept) {
            // Nothing pushed; the route waits at the same start.
            QCOMPARE(f.stack()->count(), 0);
            QCOMPARE(f.wires().size(), 1);
            QCOMPARE(f.tool()->end_point(), QPoint(-15000, 0));
            QCOMPARE(globals().tools.press, QPoint(-15000, 0));
            continue;
        }
        QVERIFY(f.has_wire(QPoint(-15000, 0), QPoint(10000, 0)));
        // After one Accept no further violation is reported in this route.
        f.click(QPoint(10000, 15000));
        f.click(QPoint(-10000, 15000));
        QCOMPARE(f.prompts().size(), 1);
        QCOMPARE(f.wires().size(), 4);
        // A new route asks again.
        f.view->finish_operation();
        f.state.reporter.answers << QStringLiteral("&Step Backward.");
        f.route({QPoint(-15000, 0), QPoint(10000, 0)});
        QCOMPARE(f.prompts().size(), 2);
    }
}

void tst_route_tool::end_node_nets_data()
{
    QTest::addColumn<int>("end_kind");   // 0 pad of net 2, 1 pad of net 0, 2 via, 3 free track end
    QTest::addColumn<int>("net_after");  // the end node's net after the route
    QTest::newRow("onto another net's pad") << 0 << 2;
    QTest::newRow("onto a net-0 pad") << 1 << 0;
    QTest::newRow("onto a via") << 2 << 1;
    QTest::newRow("onto a track end") << 3 << 1;
}

void tst_route_tool::end_node_nets()
{
    QFETCH(int, end_kind);
    QFETCH(int, net_after);
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    f.net_pad(-15000, 0, 1);
    node_data *end = nullptr;
    switch (end_kind) {
    case 0: end = f.net_pad(10000, 0, 2)->node1; break;
    case 1: end = f.net_pad(10000, 0, 0)->node1; break;
    case 2: end = f.pad(10000, 0, 3000, nullptr, OBJ_VIA)->node1; break;
    default: end = f.wire(QPoint(10000, 0), QPoint(10000, 15000), 1000)->node1; break;
    }
    const int before = end->net;
    f.state.reporter.answers << QStringLiteral("&Accept");
    f.route({QPoint(-15000, 0), QPoint(10000, 0)});
    // The route ended on the node.
    QVERIFY(!f.routing());
    QVERIFY(f.has_wire(QPoint(-15000, 0), QPoint(10000, 0)));
    QCOMPARE(end->net, net_after);
    QCOMPARE(f.stack()->count(), 1);
    f.stack()->undo();
    QCOMPARE(end->net, before);
    QCOMPARE(f.wires().size(), end_kind == 3 ? 1 : 0);
    f.stack()->redo();
    QCOMPARE(end->net, net_after);
}

void tst_route_tool::route_from_a_net_0_node_routes_net_0()
{
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    myObject *start = f.net_pad(-15000, 0, 0);
    myObject *other = f.net_pad(10000, 10000, 3);
    f.click(QPoint(-15000, 0));
    QCOMPARE(f.tool()->routed_net(), 0);
    QVERIFY(!f.tool()->ratsnest_shown());
    QVERIFY(!start->marked);
    QVERIFY(!other->marked);
    // The start pad and its own first segment are no crossing.
    f.click(QPoint(0, 0));
    QVERIFY(f.prompts().isEmpty());
    QVERIFY(f.has_wire(QPoint(-15000, 0), QPoint(0, 0)));
    QCOMPARE(start->node1->net, 0);
}

void tst_route_tool::node_of_another_layer_is_not_taken()
{
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    myObject *top_pad = f.net_pad(10000, 0, 0);
    top_pad->layer_to = LAYER_COPPER_TOP;
    f.doc.current_layer = LAYER_COPPER_BOTTOM;
    f.route({QPoint(-15000, 0), QPoint(10000, 0)});
    // The segment ends on a node of its own at the pad's centre.
    QVERIFY(f.routing());
    QVERIFY(f.has_wire(QPoint(-15000, 0), QPoint(10000, 0)));
    QCOMPARE(top_pad->node1->connections.size(), 0);
    QCOMPARE(f.wires().first()->layer, (unsigned char)LAYER_COPPER_BOTTOM);
}

void tst_route_tool::finish_here_and_finish_on_via_data()
{
    QTest::addColumn<QPoint>("at");      // the right press
    QTest::addColumn<int>("what");       // 0 nothing there, 1 a free track end, 2 a pad
    QTest::addColumn<bool>("via");       // Finish on via puts a via there
    QTest::addColumn<bool>("on_via");    // Finish on via, else Finish here
    for (const bool on_via : {false, true}) {
        const char *command = on_via ? "finish on via, " : "finish here, ";
        QTest::addRow("%sfree space", command) << QPoint(10000, 5000) << 0 << true << on_via;
        QTest::addRow("%strack end", command) << QPoint(10000, 0) << 1 << true << on_via;
        QTest::addRow("%spad", command) << QPoint(10000, 0) << 2 << false << on_via;
    }
}

void tst_route_tool::finish_here_and_finish_on_via()
{
    QFETCH(QPoint, at);
    QFETCH(int, what);
    QFETCH(bool, via);
    QFETCH(bool, on_via);
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    menu_recorder menus;
    install_tool_window(&menus);
    if (what == 1)
        f.wire(QPoint(10000, 0), QPoint(10000, 15000), 1000);
    else if (what == 2)
        f.net_pad(10000, 0, 0);
    const int objects = f.doc.scene.size();
    f.route({QPoint(-15000, 0), QPoint(-5000, 0)});
    f.right_click(at);
    install_tool_window(nullptr);
    QCOMPARE(menus.menus, QList<bool>{true});
    // The target from the right press: 45 degrees from (-5000, 0).
    const QPoint target = what == 0 ? QPoint(10000, 0) : at;
    if (on_via)
        f.tool()->finish_on_via();
    else
        f.tool()->finish_here();
    QVERIFY(!f.routing());
    QVERIFY(f.has_wire(QPoint(-5000, 0), target));
    node_data *end = nullptr;
    for (node_data *n : f.doc.nodes)
        if (n->x == target.x() && n->y == target.y() && !n->connections.isEmpty())
            end = n;
    QVERIFY(end);
    const bool via_expected = on_via && via;
    QCOMPARE(end->owner && end->owner->kind == OBJ_VIA, via_expected);
    if (via_expected) {
        const live_values &l = globals().settings.live;
        QCOMPARE(end->owner->width, l.PCB_via_width);
        QCOMPARE(end->owner->drill, l.PCB_via_drill);
        QCOMPARE(int(end->owner->layer), l.PCB_via_layer_from);
        QCOMPARE(int(end->owner->layer_to), l.PCB_via_layer_to);
    }
    QCOMPARE(f.doc.scene.size(), objects + 2 + (via_expected ? 1 : 0));
    // One step, and Undo leaves no owner behind.
    QCOMPARE(f.stack()->count(), 1);
    f.stack()->undo();
    QCOMPARE(f.doc.scene.size(), objects);
    if (what == 1)
        QVERIFY(!end->owner);
    if (what == 2)
        QCOMPARE(end->owner->kind, (unsigned char)OBJ_PAD);
}

void tst_route_tool::highlight_and_dynamic_ratsnest()
{
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    myObject *a = f.net_pad(-15000, 0, 1);
    myObject *joined = f.net_pad(-15000, -15000, 1);
    myObject *far = f.net_pad(15000, 15000, 1);
    myObject *near = f.net_pad(5000, 15000, 1);
    myObject *foreign = f.net_pad(0, -15000, 2);
    // a and joined are on one copper island already.
    f.wire(a->node1, joined->node1, 1000);
    f.click(QPoint(-15000, 0));
    route_tool *t = f.tool();
    QVERIFY(globals().highlight_active);
    QCOMPARE(t->routed_net(), 1);
    for (myObject *p : {a, joined, far, near})
        QVERIFY(p->marked);
    QVERIFY(!foreign->marked);
    QVERIFY(t->ratsnest_shown());
    QCOMPARE(t->ratsnest_targets(), (std::vector<node_data *>{far->node1, near->node1}));
    QCOMPARE(t->nearest_target(), near->node1);
    // After a segment toward the far pad the nearest target follows.
    f.click(QPoint(15000, 0));
    QCOMPARE(t->nearest_target(), far->node1);
    QVERIFY(f.wires().last()->marked);
    // The line is drawn from the target to the pointer.
    f.move(QPoint(15000, 10000));
    const QImage shot = f.picture();
    const QColor colour = globals().settings.roles[ROLE_DYNAMIC_RATSNEST].colour;
    const QPoint mid = f.device(QPoint(15000, 12500));
    bool drawn = false;
    for (int dx = -1; dx <= 1; ++dx)
        drawn = drawn || QColor(shot.pixel(mid + QPoint(dx, 0))) == colour;
    QVERIFY(drawn);
    f.view->finish_operation();
    QVERIFY(!globals().highlight_active);
    QVERIFY(!t->ratsnest_shown());
    QVERIFY(f.doc.ratsnest_stale);
}

void tst_route_tool::route_menu_after_the_document_kind()
{
    for (const bool schematic : {true, false}) {
        route_fixture f(schematic, schematic ? 0.001 : 0.01);
        QVERIFY(f.ok);
        menu_recorder menus;
        install_tool_window(&menus);
        // No menu without a route.
        f.right_click(QPoint(0, 0));
        f.click(QPoint(0, 0));
        f.right_click(QPoint(0, 10000));
        install_tool_window(nullptr);
        QCOMPARE(menus.menus, QList<bool>{!schematic});
        f.tool()->exit();
        QVERIFY(!f.routing());
        QCOMPARE(f.stack()->count(), 0);
    }
}

// A node drag splits a track end off a pad: the pad keeps its net on its new
// node, and after a route start has recomputed the nets of the node left
// behind, Undo gives the pad back its own net.
void tst_route_tool::pad_net_survives_a_split_and_a_route_start()
{
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    myObject *pad = f.net_pad(-15000, 0, 3);
    node_data *node = pad->node1;
    f.wire(node, f.node(0, 0), 1000);
    f.stack()->beginMacro(QStringLiteral("Drag Node"));
    f.stack()->push(new split_node(f.doc, node));
    f.stack()->endMacro();
    QVERIFY(pad->node1 != node);
    QCOMPARE(pad->node1->net, 3);
    // A route elsewhere recomputes the nets: the node left behind has no
    // owner now and loses the net.
    f.route({QPoint(10000, 10000), QPoint(15000, 10000)});
    f.view->finish_operation();
    QCOMPARE(node->net, 0);
    QCOMPARE(pad->node1->net, 3);
    f.stack()->undo();
    f.stack()->undo();
    QCOMPARE(pad->node1, node);
    QCOMPARE(node->net, 3);
}

void tst_route_tool::track_bend_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("diagonal_at_end");
    QTest::addColumn<bool>("bent");
    QTest::addColumn<QPoint>("bend");
    QTest::newRow("horizontal") << QPoint(0, 0) << QPoint(10000, 0) << true << false << QPoint();
    QTest::newRow("vertical") << QPoint(0, 0) << QPoint(0, -10000) << false << false << QPoint();
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(-7000, 7000) << true << false << QPoint();
    QTest::newRow("steep, diagonal at the end") << QPoint(0, 0) << QPoint(2000, 10000) << true << true << QPoint(0, 8000);
    QTest::newRow("steep, diagonal at the start") << QPoint(0, 0) << QPoint(2000, 10000) << false << true << QPoint(2000, 2000);
    QTest::newRow("shallow left up, at the end") << QPoint(0, 0) << QPoint(-10000, -3000) << true << true << QPoint(-7000, 0);
    QTest::newRow("shallow left up, at the start") << QPoint(0, 0) << QPoint(-10000, -3000) << false << true << QPoint(-3000, -3000);
    QTest::newRow("far apart") << QPoint(-1900000000, 0) << QPoint(1900000000, 10) << true << true << QPoint(1899999990, 0);
}

void tst_route_tool::track_bend()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, diagonal_at_end);
    QFETCH(bool, bent);
    QFETCH(QPoint, bend);
    QPoint b(12345, 678);
    QCOMPARE(route_tool::track_bend(from, to, diagonal_at_end, &b), bent);
    if (bent)
        QCOMPARE(b, bend);
}

void tst_route_tool::tracks_to_and_from_off_grid_pads_keep_45_degrees_data()
{
    QTest::addColumn<bool>("from_pad");   // the route starts on the pad, else ends there
    QTest::addColumn<bool>("drc");        // realtime DRC on
    QTest::newRow("leaving the pad") << true << false;
    QTest::newRow("arriving at the pad") << false << false;
    QTest::newRow("arriving at the pad, DRC on") << false << true;
}

// A pad off the grid (an SMD part placed by its own origin): the track
// between it and a grid point runs straight on the grid and bends by 45
// degrees at the pad, never at a slant.
void tst_route_tool::tracks_to_and_from_off_grid_pads_keep_45_degrees()
{
    QFETCH(bool, from_pad);
    QFETCH(bool, drc);
    route_fixture f(false, 0.01);
    QVERIFY(f.ok);
    globals().settings.live.PCB_grid_snap = 'I';   // grid, or a node under the pointer
    globals().drc.realtime_on = drc;
    const int g = nearest_grid(f.view.get(), 5000, 0).x();   // one grid step
    QVERIFY(g > 0);
    const QPoint pad_at(3 * g + g / 3, g / 4);
    myObject *pad = f.net_pad(pad_at.x(), pad_at.y(), 1, 4000);
    // Leaving: toward a grid point well off the 45-degree lines from the
    // pad. Arriving: from the grid column beside the pad, straight down.
    const QPoint far_point = from_pad ? QPoint(-2 * g, -6 * g) : QPoint(3 * g, -6 * g);
    // Arriving, the route starts on a pad of the same net on the grid.
    if (!from_pad)
        f.net_pad(far_point.x(), far_point.y(), 1, 2000);
    if (from_pad)
        f.route({pad_at, far_point});
    else
        f.route({far_point, pad_at});
    if (from_pad)
        f.view->finish_operation();
    QVERIFY(!f.routing());
    QVERIFY(f.prompts().isEmpty());
    const QList<myObject *> tracks = f.wires();
    QCOMPARE(tracks.size(), 2);
    for (const myObject *w : tracks) {
        const int dx = std::abs(w->node2->x - w->node1->x), dy = std::abs(w->node2->y - w->node1->y);
        QVERIFY2(dx == 0 || dy == 0 || dx == dy, qPrintable(QStringLiteral("%1 x %2").arg(dx).arg(dy)));
    }
    // One chain from the grid point to the pad; the diagonal touches the pad.
    for (const myObject *w : tracks) {
        const bool at_pad = w->node1 == pad->node1 || w->node2 == pad->node1;
        const bool diagonal = w->node1->x != w->node2->x && w->node1->y != w->node2->y;
        QCOMPARE(diagonal, at_pad);
        QCOMPARE(w->net_key, 1);
    }
    QCOMPARE(pad->node1->connections.size(), 1);
    // One step of the history, one Undo takes both legs away.
    QCOMPARE(f.stack()->count(), 1);
    f.stack()->undo();
    QVERIFY(f.wires().isEmpty());
}

QTEST_MAIN(tst_route_tool)
#include "tst_route_tool.moc"
