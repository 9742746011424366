// The seams of the editor's views: a view only forwards its mouse events to
// the tool object the installed factory makes, with the gesture (snapped
// press, cursor, release, click count) in the event; snapping asks that tool
// what it needs; and the view's read-out and the select tool's context menu
// reach the window only through the editor surface (edit/tool_window.h).
#include "edit/mouse_tool_base.h"
#include "edit/my_graphics_view.h"
#include "edit/snapping.h"
#include "edit/tool_window.h"
#include "edit/undo_commands.h"
#include "edit/view_fixture.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <vector>

namespace {

// One event as a tool received it.
struct received {
    char kind;   // 'p' press, 'm' move, 'r' release, 'd' double click, 'c' right press
    tool_event e;
};

// A tool that records its events and gives snapping the answers it is told.
class recording_tool : public mouse_tool {
public:
    recording_tool(myGraphicsView &v, std::vector<received> &log, bool fine, pointer_rule rule)
        : mouse_tool(v), log_(log), fine_(fine), rule_(rule)
    {
    }
    int code() const override { return myGraphicsView::tool_text; }
    void press(const tool_event &e) override { log_.push_back({'p', e}); }
    void move(const tool_event &e) override { log_.push_back({'m', e}); }
    void release(const tool_event &e) override { log_.push_back({'r', e}); }
    bool double_click(const tool_event &e) override
    {
        log_.push_back({'d', e});
        return true;
    }
    void right_press(const tool_event &e) override { log_.push_back({'c', e}); }
    bool shows_distance() const override { return true; }
    bool fine_grid() const override { return fine_; }
    pointer_rule pointer() const override { return rule_; }

private:
    std::vector<received> &log_;
    bool fine_;
    pointer_rule rule_;
};

// A window that records what the views ask of it.
class recording_window : public tool_window {
public:
    QStringList positions, distances, menus;
    void show_status(const QString &) override {}
    void clear_status() override {}
    void repaint_views() override {}
    std::optional<object_properties> edit_new_object(myObject &, const QString &) override { return std::nullopt; }
    void popup_route_menu(bool, const QPoint &) override {}
    void show_position(const QString &x, const QString &y) override { positions << x + QLatin1Char(' ') + y; }
    void show_distance(const QString &dx, const QString &dy) override { distances << dx + QLatin1Char(' ') + dy; }
    void popup_menu(const QString &name, const QPoint &) override { menus << name; }
};

// A schematic view at 100 units a pixel (the pin grid of 10000 units is 100
// pixels) whose every tool is a recording tool.
struct forwarding_fixture : view_fixture {
    std::vector<received> log;
    recording_window window;

    explicit forwarding_fixture(bool fine = false,
                                mouse_tool::pointer_rule rule = mouse_tool::pointer_rule::snapped)
        : view_fixture(true)
    {
        install_tool_window(&window);
        install_mouse_tool_factory([this, fine, rule](int, myGraphicsView &v) {
            return std::make_unique<recording_tool>(v, log, fine, rule);
        });
        // A new code makes the view ask the factory afresh.
        view->current_tool = myGraphicsView::tool_text;
        view->tool();
        log.clear();
    }
    ~forwarding_fixture()
    {
        install_tool_window(nullptr);
        install_mouse_tools();
    }

    void send(QEvent::Type type, const QPoint &p, Qt::MouseButton button)
    {
        const QPoint d = device(p);
        QMouseEvent e(type, d, view->viewport()->mapToGlobal(d), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
};

} // namespace

class tst_tool_forwarding : public QObject {
    Q_OBJECT
private slots:
    void events_carry_the_gesture();
    void snapping_asks_the_tool_data();
    void snapping_asks_the_tool();
    void without_a_factory_nothing_happens();
    void readout_goes_through_the_surface();
    void select_menu_goes_through_the_surface_data();
    void select_menu_goes_through_the_surface();
};

void tst_tool_forwarding::events_carry_the_gesture()
{
    forwarding_fixture f;
    QVERIFY(f.ok);
    f.send(QEvent::MouseMove, QPoint(10300, 200), Qt::NoButton);
    f.send(QEvent::MouseButtonPress, QPoint(10300, 200), Qt::LeftButton);
    f.send(QEvent::MouseMove, QPoint(19700, -300), Qt::NoButton);
    f.send(QEvent::MouseButtonRelease, QPoint(19700, -300), Qt::LeftButton);
    f.send(QEvent::MouseButtonPress, QPoint(30400, 0), Qt::LeftButton);
    f.send(QEvent::MouseButtonPress, QPoint(-5000, 900), Qt::RightButton);

    QString kinds;
    for (const received &r : f.log)
        kinds += QLatin1Char(r.kind);
    QCOMPARE(kinds, QStringLiteral("mpmrpc"));
    // The first press snaps to the pin grid; the event keeps the raw point
    // and the Qt event.
    const tool_event &first = f.log[1].e;
    QCOMPARE(first.press, QPoint(10000, 0));
    QCOMPARE(first.click_count, 1);
    QCOMPARE(first.point, QPoint(10300, 200));
    QVERIFY(first.mouse != nullptr);
    // The cursor follows the pointer on the grid; the release is where it was.
    QCOMPARE(f.log[2].e.cursor, QPoint(20000, 0));
    QCOMPARE(f.log[2].e.press, QPoint(10000, 0));
    QCOMPARE(f.log[3].e.release, QPoint(20000, 0));
    // A later press is counted, and takes the cursor found afresh where the
    // pointer is (no move preceded it).
    QCOMPARE(f.log[4].e.click_count, 2);
    QCOMPARE(f.log[4].e.press, QPoint(30000, 0));
    // A right press carries the raw point.
    QCOMPARE(f.log[5].e.point, QPoint(-5000, 900));
}

void tst_tool_forwarding::snapping_asks_the_tool_data()
{
    QTest::addColumn<bool>("fine");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QPoint>("cursor");
    const int raw = int(mouse_tool::pointer_rule::raw);
    const int snapped = int(mouse_tool::pointer_rule::snapped);
    QTest::newRow("pin grid, snapped") << false << snapped << QPoint(10000, 0);
    QTest::newRow("pin grid, raw") << false << raw << QPoint(12700, 3100);
    QTest::newRow("fine grid, snapped") << true << snapped << QPoint(12500, 2500);
    QTest::newRow("fine grid, raw") << true << raw << QPoint(12700, 3100);
}

void tst_tool_forwarding::snapping_asks_the_tool()
{
    QFETCH(bool, fine);
    QFETCH(int, rule);
    QFETCH(QPoint, cursor);
    forwarding_fixture f(fine, mouse_tool::pointer_rule(rule));
    QVERIFY(f.ok);
    globals().settings.live.SCH_artistic_grid = 2500;
    QCOMPARE(grid_spacing(f.view.get()), fine ? 2500.0 : 10000.0);
    f.send(QEvent::MouseMove, QPoint(12700, 3100), Qt::NoButton);
    QCOMPARE(int(f.log.size()), 1);
    QCOMPARE(f.log[0].e.cursor, cursor);
}

void tst_tool_forwarding::without_a_factory_nothing_happens()
{
    forwarding_fixture f;
    QVERIFY(f.ok);
    // A wire under the click that a select tool would pick.
    f.wire(QPoint(-5000, 0), QPoint(5000, 0), 400);
    install_mouse_tool_factory(nullptr);
    f.view->current_tool = myGraphicsView::tool_select;
    QVERIFY(!f.view->tool());
    f.send(QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton);
    QVERIFY(f.log.empty());
    QVERIFY(f.doc.selection.isEmpty());
}

void tst_tool_forwarding::readout_goes_through_the_surface()
{
    forwarding_fixture f;
    QVERIFY(f.ok);
    f.doc.origin = QPoint(0, 0);
    f.send(QEvent::MouseMove, QPoint(10000, 0), Qt::NoButton);
    QCOMPARE(f.window.positions.size(), 1);
    QVERIFY2(f.window.positions[0].startsWith(QLatin1String("X = ")), qPrintable(f.window.positions[0]));
    QVERIFY(f.window.positions[0].contains(QLatin1String(" Y = ")));
    // Idle: the distance fields are cleared.
    QCOMPARE(f.window.distances, QStringList{QStringLiteral(" ")});
    // Under way, a tool that shows the distance gets DX and DY from P to C.
    globals().tools.operation_in_progress = true;
    globals().tools.press = QPoint(0, 0);
    f.send(QEvent::MouseMove, QPoint(20000, 0), Qt::NoButton);
    globals().tools.operation_in_progress = false;
    QCOMPARE(f.window.distances.size(), 2);
    QVERIFY2(f.window.distances[1].startsWith(QLatin1String("DX = ")), qPrintable(f.window.distances[1]));
    QVERIFY(f.window.distances[1].contains(QLatin1String(" DY = ")));
}

void tst_tool_forwarding::select_menu_goes_through_the_surface_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QStringList>("menus");
    const QPoint on(0, 0), away(15000, 15000);
    QTest::newRow("schematic, on a wire") << true << on << QStringList{QStringLiteral("schematic")};
    QTest::newRow("board, on a wire") << false << on << QStringList{QStringLiteral("board")};
    QTest::newRow("nothing there") << true << away << QStringList();
}

void tst_tool_forwarding::select_menu_goes_through_the_surface()
{
    QFETCH(bool, schematic);
    QFETCH(QPoint, at);
    QFETCH(QStringList, menus);
    view_fixture f(schematic);
    QVERIFY(f.ok);
    recording_window window;
    install_tool_window(&window);
    f.wire(QPoint(-5000, 0), QPoint(5000, 0), 400);
    f.view->set_tool(myGraphicsView::tool_select);
    const QPoint d = f.device(at);
    QMouseEvent e(QEvent::MouseButtonPress, d, f.view->viewport()->mapToGlobal(d), Qt::RightButton,
                  Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f.view->viewport(), &e);
    install_tool_window(nullptr);
    QCOMPARE(window.menus, menus);
}

QTEST_MAIN(tst_tool_forwarding)
#include "tst_tool_forwarding.moc"
