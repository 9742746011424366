// The main window's selection commands on the example project: Select All,
// Select Track, Select Connected Tracks, Select Net, the Tab key, and the
// edit actions that follow what is selected.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "example_window.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

// A shown window with the example project open.
struct fixture : example_window {
    // Needed after a test selects items directly, before it reads which actions are enabled. The
    // flag is set before selection_rectangle is called, so that call already finds the selection
    // marked as changed.
    void refresh(myGraphicsView *v)
    {
        v->document()->selection_changed = true;
        selection_rectangle(v, true);
    }
};

// Takes the first match in scene order and skips parts of components. The result is null when
// there is none, so callers check it.
myObject *first_free(const myDocument &doc, int kind)
{
    for (myObject *o : doc.scene)
        if (!o->component && o->kind == kind)
            return o;
    return nullptr;
}

} // namespace

// Each test opens its own window on the example project and clears the selection first, so no
// selection carries over from one test to the next. The enabled state of the actions is tested
// apart from what the commands select.
class tst_selection_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void actions_follow_the_selection_data();
    void actions_follow_the_selection();
    void select_all_and_tab();
    void track_commands_start_from_the_selected_wire();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_selection_commands::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_selection_commands::actions_follow_the_selection_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QString>("selected");   // "", "wire", "wire+wire", "component", "wire+component"
    QTest::addColumn<QString>("enabled");    // the actions expected on, of the checked ones
    const QString none;
    QTest::newRow("board, nothing") << false << "" << "select_all wire_width";
    QTest::newRow("board, one wire") << false << "wire"
                                     << "cut delete rotate position properties select_t select_c select_n wire_width select_all";
    // A second wire takes away properties and the three track and net commands, which the row
    // above expects for a single wire; the wire width stays.
    QTest::newRow("board, two wires") << false << "wire+wire" << "cut delete rotate position wire_width select_all";
    QTest::newRow("board, a component") << false << "component"
                                        << "cut delete rotate position properties change_side select_all";
    QTest::newRow("board, wire and component") << false << "wire+component" << "cut delete rotate position select_all";
    // On a schematic mirror is expected in place of position, and of the track and net commands
    // only select_t is on.
    QTest::newRow("schematic, one wire") << true << "wire" << "cut delete rotate mirror select_t select_all";
    QTest::newRow("schematic, a component") << true << "component" << "cut delete rotate mirror properties select_all";
}

void tst_selection_commands::actions_follow_the_selection()
{
    QFETCH(bool, schematic);
    QFETCH(QString, selected);
    QFETCH(QString, enabled);
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *v = f.show(schematic);
    QVERIFY(v);
    myDocument *doc = v->document();
    deselect_all(v);
    QList<myObject *> wires;
    for (myObject *o : doc->scene)
        if (!o->component && o->kind == OBJ_WIRE)
            wires << o;
    // The "wire+wire" row takes two different wires, so fewer than two would leave it without a
    // second one.
    QVERIFY(wires.size() >= 2);
    QVERIFY(!doc->components.isEmpty());
    // Skipping empty parts matters for the "nothing" row: a plain split of "" gives one empty
    // part, which would reach the else branch below and select a component.
    const QStringList parts = selected.split('+', Qt::SkipEmptyParts);
    int wire_index = 0;
    for (const QString &p : parts) {
        // The index moves on with each use, so "wire+wire" selects the first and second free
        // wires, not the same one twice.
        if (p == QLatin1String("wire"))
            set_selected(v, wires.at(wire_index++), true);
        else
            set_component_selected(v, doc->components.first(), true);
    }
    f.refresh(v);

    win_main &w = *f.w;
    // The order of this table is the order of both lists compared below.
    const QList<QPair<QString, QAction *>> actions{
        {"cut", w.a_edit_cut}, {"delete", w.a_edit_delete}, {"rotate", w.a_actions_rotate_r},
        {"mirror", w.a_actions_mirror_h}, {"position", w.a_edit_position}, {"properties", w.a_edit_properties},
        {"change_side", w.a_edit_change_side}, {"select_t", w.a_edit_select_t}, {"select_c", w.a_edit_select_c},
        {"select_n", w.a_edit_select_n}, {"wire_width", w.a_actions_wire_width}, {"select_all", w.a_edit_select_all},
    };
    const QStringList expected = enabled.split(' ', Qt::SkipEmptyParts);
    QStringList on;
    for (const auto &a : actions)
        if (a.second->isEnabled())
            on << a.first;
    // The expected names are put in the table's order, so a data row may list them in any order.
    // Comparing whole lists also fails on an action that is enabled but not expected.
    QStringList want;
    for (const auto &a : actions)
        if (expected.contains(a.first))
            want << a.first;
    QCOMPARE(on, want);
}

void tst_selection_commands::select_all_and_tab()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *v = f.show(false);
    QVERIFY(v);
    myDocument *doc = v->document();
    deselect_all(v);
    f.w->a_edit_select_all->trigger();
    QCOMPARE(doc->selected_components.size(), doc->components.size());
    int free_objects = 0;
    for (const myObject *o : doc->scene) {
        QVERIFY(o->selected);
        // Adds 1 for an object outside any component. Parts of components are selected too, but
        // doc->selection is expected to hold only the free objects.
        free_objects += !o->component;
    }
    QCOMPARE(doc->selection.size(), free_objects);
    QCOMPARE(doc->selected_nodes.size(), doc->nodes.size());

    // Tab from there: one item, the one after the last selected component.
    v->zoom_to_all();
    QTest::keyClick(f.w.get(), Qt::Key_Tab);
    // The one item may be a free object or a component, so the sizes of both lists are added.
    QCOMPARE(doc->selection.size() + doc->selected_components.size(), 1);
    // With nothing selected Tab takes the first visible component.
    deselect_all(v);
    f.w->a_mainwindow_select_tab->trigger();
    QCOMPARE(doc->selected_components, QList<myComponent *>{doc->components.first()});
    QVERIFY(doc->selection.isEmpty());
}

void tst_selection_commands::track_commands_start_from_the_selected_wire()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *v = f.show(false);
    QVERIFY(v);
    myDocument *doc = v->document();
    myObject *w = first_free(*doc, OBJ_WIRE);
    QVERIFY(w);

    // The command does what select_track does from the first selected wire.
    deselect_all(v);
    ::select_track(v, w, true);
    // A copy, so clearing the selection on the next line leaves the expected result intact.
    const QList<myObject *> expected = doc->selection;
    deselect_all(v);
    set_selected(v, w, true);
    f.refresh(v);
    QVERIFY(f.w->a_edit_select_c->isEnabled());
    f.w->a_edit_select_c->trigger();
    // List equality includes order: the command must select the same wires in the same sequence as
    // the direct call.
    QCOMPARE(doc->selection, expected);
    QVERIFY(doc->selection_changed);
    // Every wire of it touches another one of it, or it is the only one.
    for (const myObject *o : doc->selection) {
        QCOMPARE(int(o->kind), int(OBJ_WIRE));
        // A lone wire has no neighbour to touch, so the check applies only from two wires up.
        if (doc->selection.size() > 1) {
            bool touches = false;
            // A node's connections can include the wire itself, so c != o keeps it from counting
            // as its own neighbour. A selected neighbour at either end is enough.
            for (const node_data *n : {o->node1, o->node2})
                for (const myObject *c : n->connections)
                    touches = touches || (c != o && c->selected);
            QVERIFY(touches);
        }
    }

    // Without a wire first in the selection the commands do nothing.
    deselect_all(v);
    set_component_selected(v, doc->components.first(), true);
    // The handlers are called directly because triggering a disabled action does nothing, and with
    // only a component selected these actions are off. This way the handlers themselves have to
    // cope with a missing wire.
    f.w->edit_select_t();
    f.w->edit_select_n();
    QVERIFY(doc->selection.isEmpty());
    // The component chosen above must still be selected: doing nothing also means not clearing the
    // selection.
    QCOMPARE(doc->selected_components.size(), 1);
}

QTEST_MAIN(tst_selection_commands)
#include "tst_selection_commands.moc"
