// Insert Component: the library browser (tree, filter, previews, choosing a
// footprint), the part selection dialog, and placing from the shipped
// library: gates one after another, available gates, devices, footprints.
#include "app/settings_sandbox.h"
#include "app/win_main.h"
#include "edit/design_form.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "library/win_add_component.h"
#include "library/win_part_select.h"
#include "model/document.h"
#include "model/globals.h"
#include "support/library_fixture.h"
#include "support/test_support.h"
#include "tools/placing_tool.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>
#include <memory>

using namespace library_fixture;

namespace {

constexpr Qt::WindowFlags flags = Qt::Dialog;

// The row named name; "Parent/name" for a row below a row named Parent.
QTreeWidgetItem *item_named(win_add_component &d, const QString &name)
{
    const QString parent = name.section(QLatin1Char('/'), 0, -2), own = name.section(QLatin1Char('/'), -1);
    for (QTreeWidgetItem *i : d.tree->findItems(own, Qt::MatchExactly | Qt::MatchRecursive))
        if (parent.isEmpty() || (i->parent() && i->parent()->text(0) == parent))
            return i;
    return nullptr;
}

// The names of the visible rows, depth first.
QStringList visible(QTreeWidget *tree)
{
    QStringList out;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *i) {
        if (i->isHidden())
            return;
        out << i->text(0);
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return out;
}

bool has_picture(const QLabel *l)
{
    return l->pixmap() && !l->pixmap()->isNull();
}

// A project with one schematic and one board, the shipped library found.
struct fixture {
    test_state state;
    std::unique_ptr<win_main> w;
    // What the next dialogs do, in order: each gets the dialog and gives its result.
    QList<std::function<int(QDialog &)>> script;
    QStringList seen;   // titles of the dialogs run

    fixture()
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        w->run_dialog = [this](QDialog &d) {
            seen << d.windowTitle();
            return script.isEmpty() ? int(QDialog::Rejected) : script.takeFirst()(d);
        };
        w->file_new_prj();
        w->add_project_document(DOC_BOARD, QStringLiteral("Board 1"));
        w->tabs->setCurrentIndex(0);
    }
    ~fixture()
    {
        globals().current_document = nullptr;
        w.reset();
    }
    myGraphicsView *view() const { return qobject_cast<myGraphicsView *>(w->current_view()); }
    myDocument *doc() const { return view()->document(); }
    // A click of the placing tool: places what follows the pointer.
    bool click() const
    {
        auto *t = dynamic_cast<placing_tool *>(view()->tool());
        if (!t || !globals().tools.operation_in_progress)
            return false;
        t->place();
        return true;
    }
    bool placing() const { return view()->current_tool == myGraphicsView::tool_placing; }

    // Chooses the row named name in the browser and accepts.
    static std::function<int(QDialog &)> choose(const QString &name)
    {
        return [name](QDialog &d) {
            auto &b = dynamic_cast<win_add_component &>(d);
            QTreeWidgetItem *i = item_named(b, name);
            if (!i)
                return int(QDialog::Rejected);
            b.tree->setCurrentItem(i);
            if (!b.accept_button->isEnabled())
                return int(QDialog::Rejected);
            b.accept();
            return b.result();
        };
    }
    // Answers the part selection: the first available gate, or a new component.
    static std::function<int(QDialog &)> select(bool available)
    {
        return [available](QDialog &d) {
            auto &s = dynamic_cast<win_part_select &>(d);
            (available ? s.available_button : s.new_button)->setChecked(true);
            s.accept();
            return s.result();
        };
    }
    QStringList idents() const
    {
        QStringList out;
        for (const myComponent *c : doc()->components)
            out << QStringLiteral("%1:%2").arg(c->ident_text()).arg(c->idstamp);
        return out;
    }
};

} // namespace

class tst_add_component : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filter_data();
    void filter();
    void previews();
    void choose_footprint_data();
    void choose_footprint();
    void part_select_new_ssf();
    void gates_one_after_another();
    void device_sets_value_and_link();
    void footprint_on_board();

private:
    settings_sandbox sandbox_;
    QTemporaryDir dir_;
    library_folders folders() const
    {
        return {dir_.filePath(QStringLiteral("SDT")), dir_.filePath(QStringLiteral("PCB"))};
    }
};

// Fixture library: 7400 with two devices in a folder, a symbol named 74,
// another whose name holds 74, one without devices, a damaged one.
void tst_add_component::initTestCase()
{
    QVERIFY(sandbox_.ok() && dir_.isValid());
    test_state state;
    const library_folders f = folders();
    QVERIFY(write_footprint(f.footprints + QStringLiteral("/dip14.pff"), QStringLiteral("U"), numbers(14)));
    QVERIFY(write_footprint(f.footprints + QStringLiteral("/so/so14.pff"), QStringLiteral("U"), numbers(14)));
    QVERIFY(write_symbol(f.symbols + QStringLiteral("/Logic/7400.ssf"), QStringLiteral("U"), numbers(12),
                         QStringLiteral("DIP;dip14.pff;SO;so/so14.pff"), 4, QStringLiteral("7;GND;14;VCC")));
    QVERIFY(write_symbol(f.symbols + QStringLiteral("/74.ssf"), QStringLiteral("U"), numbers(2), QString()));
    QVERIFY(write_symbol(f.symbols + QStringLiteral("/Other/X74Y.ssf"), QStringLiteral("U"), numbers(2),
                         QStringLiteral("ONE;dip14.pff")));
    QVERIFY(write_symbol(f.symbols + QStringLiteral("/R.ssf"), QStringLiteral("R"), numbers(2), QString()));
    QFile broken(f.symbols + QStringLiteral("/Broken.ssf"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a library file");
}

void tst_add_component::filter_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"74", "Broken", "Logic", "7400", "DIP", "SO", "Other", "X74Y", "R"};
    QTest::newRow("unticked") << false << "*74*" << all;
    // Names holding 74, with their folders and devices; folders always show.
    QTest::newRow("*74*") << true << "*74*" << QStringList{"74", "Logic", "7400", "DIP", "SO", "Other", "X74Y"};
    QTest::newRow("74 alone") << true << "74" << QStringList{"74", "Logic", "Other"};
    QTest::newRow("case and ?") << true << "x?4y" << QStringList{"Logic", "Other", "X74Y"};
    QTest::newRow("a device") << true << "so" << QStringList{"Logic", "7400", "SO", "Other"};
}

void tst_add_component::filter()
{
    QFETCH(bool, ticked);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    test_state state;
    win_add_component d(nullptr, flags, false, true, folders());
    QCOMPARE(d.windowTitle(), QStringLiteral("Insert Component"));
    QVERIFY(!d.filter_edit->isEnabled());
    QCOMPARE(d.filter_edit->text(), QStringLiteral("*"));
    d.filter_box->setChecked(ticked);
    QCOMPARE(d.filter_edit->isEnabled(), ticked);
    d.filter_edit->setText(text);
    d.apply_filter();
    QCOMPARE(visible(d.tree), shown);
}

// Branches, damaged files and nothing chosen cannot be added; a symbol with
// one device shows both pictures; the tree shows the device's footprint.
void tst_add_component::previews()
{
    test_state state;
    win_add_component d(nullptr, flags, false, true, folders());
    QVERIFY(!d.accept_button->isEnabled());
    QCOMPARE(d.accept_button->text(), QStringLiteral("Add"));
    d.tree->setCurrentItem(item_named(d, QStringLiteral("Logic")));
    QVERIFY(!d.accept_button->isEnabled());
    QVERIFY(!has_picture(d.symbol_label));

    QTreeWidgetItem *one = item_named(d, QStringLiteral("X74Y"));
    QCOMPARE(one->text(1), QStringLiteral("dip14"));
    d.tree->setCurrentItem(one);
    QVERIFY(d.accept_button->isEnabled());
    QVERIFY(has_picture(d.symbol_label) && has_picture(d.footprint_label));

    d.tree->setCurrentItem(item_named(d, QStringLiteral("R")));
    QVERIFY(d.accept_button->isEnabled());
    QVERIFY(has_picture(d.symbol_label) && !has_picture(d.footprint_label));

    d.tree->setCurrentItem(item_named(d, QStringLiteral("Broken")));
    QVERIFY(!d.accept_button->isEnabled());
    QVERIFY(!has_picture(d.symbol_label));
    QVERIFY(state.reporter.last_text().contains(QStringLiteral("is not an Molvex file")));
}

void tst_add_component::choose_footprint_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("current");   // path of the current item afterwards
    QTest::addColumn<QString>("warning");
    QTest::newRow("found") << "so/so14.pff" << "so/so14.pff" << QString();
    QTest::newRow("empty") << "" << "" << QString();
    QTest::newRow("deleted") << "gone.pff" << "" << "gone.pff\nnot found in PCB footprints directory.";
    QTest::newRow("outside") << "../SDT/R.ssf" << "" << "../SDT/R.ssf\nnot found in PCB footprints directory.";
}

void tst_add_component::choose_footprint()
{
    QFETCH(QString, path);
    QFETCH(QString, current);
    QFETCH(QString, warning);
    test_state state;
    win_add_component d(nullptr, flags, true, true, folders());
    QCOMPARE(d.windowTitle(), QStringLiteral("Choose a footprint"));
    QCOMPARE(d.accept_button->text(), QStringLiteral("Ok"));
    QCOMPARE(d.tree->headerItem()->text(0), QStringLiteral("Footprint"));
    d.select_footprint(path);
    QCOMPARE(d.selected_path(), current);
    QCOMPARE(state.reporter.last_text(), warning);
    if (!warning.isEmpty())
        QCOMPARE(state.reporter.messages.last().title, QStringLiteral("Warning"));
    QCOMPARE(d.accept_button->isEnabled(), !current.isEmpty());
}

void tst_add_component::part_select_new_ssf()
{
    win_part_select d(nullptr, flags, false);
    QCOMPARE(d.windowTitle(), QStringLiteral("New SSF"));
    QCOMPARE(d.combo->count(), 16);
    QCOMPARE(d.combo->itemText(0), QStringLiteral("Single Body"));
    QCOMPARE(d.combo->itemText(15), QStringLiteral("16 part (A-P)"));
    d.combo->setCurrentIndex(3);
    d.accept();
    QCOMPARE(d.part_count(), 4);
    d.reject();
    QCOMPARE(d.part_count(), 0);
}

// The chosen 74HC00 follows the pointer and each click places a gate, one
// step each: U1A...U1D under one idstamp, then U2A; Escape ends. A gate
// taken from the schematics keeps its ident and idstamp and is placed once;
// with U1B gone, U1B is offered again and keeps U1's idstamp.
void tst_add_component::gates_one_after_another()
{
    fixture f;
    QVERIFY(f.view() && f.doc()->is_schematic);
    QUndoStack *stack = f.view()->undo_stack();
    f.script << fixture::choose(QStringLiteral("74HC00N"));
    f.w->actions_add();
    QCOMPARE(f.seen, QStringList{"Insert Component"});
    // Nothing is placed before the click; the part floats.
    QVERIFY(f.placing());
    QCOMPARE(stack->count(), 0);
    QVERIFY(f.doc()->components.isEmpty());
    QCOMPARE(globals().floating.components.size(), 1);
    for (int i = 0; i < 5; ++i)
        QVERIFY(f.click());
    QCOMPARE(f.idents(), (QStringList{"U1A:1", "U1B:1", "U1C:1", "U1D:1", "U2A:2"}));
    QCOMPARE(stack->count(), 5);
    QCOMPARE(stack->undoText(), QStringLiteral("Insert Component"));
    // The next gate follows until Escape.
    QVERIFY(f.placing());
    QCOMPARE(globals().floating.components.first()->ident, QStringLiteral("U2"));
    QCOMPARE(globals().floating.components.first()->part, 2);
    finish_operation(f.view());
    QVERIFY(!f.placing());
    QVERIFY(!globals().floating.holds_something());
    QCOMPARE(stack->count(), 5);

    // Gate C shows its own pins with nodes of the document.
    const myComponent *c = f.doc()->components[2];
    QList<int> pins;
    for (const myObject *o : c->objects)
        if (o->kind == OBJ_PIN) {
            pins << o->number;
            QVERIFY(f.doc()->nodes.contains(o->node1));
            QCOMPARE(o->node1->x % 10000, 0);
        }
    QCOMPARE(pins, (QList<int>{9, 10, 8}));
    QCOMPARE(c->value, QStringLiteral("74HC00N"));
    QVERIFY(design_form::broken_invariant(*f.doc()).isEmpty());

    // U2B..U2D are offered: the first is placed once, under U2's idstamp.
    f.seen.clear();
    f.script << fixture::select(true);
    f.w->actions_add();
    QCOMPARE(f.seen, QStringList{"Add"});
    QVERIFY(f.click());
    QCOMPARE(f.idents().last(), QStringLiteral("U2B:2"));
    QVERIFY(!f.placing());
    QVERIFY(!f.click());
    QCOMPARE(stack->count(), 6);

    // A new component instead gives U3A.
    f.script << fixture::select(false) << fixture::choose(QStringLiteral("74HC00N"));
    f.w->actions_add();
    QVERIFY(f.click());
    finish_operation(f.view());
    QCOMPARE(f.idents().last(), QStringLiteral("U3A:3"));
    // Taking U1B away offers it again, first in the list.
    stack->setIndex(1);
    f.w->part_available();
    QCOMPARE(f.w->available_parts_list.first().text(), QStringLiteral("U1B"));
    f.script << fixture::select(true);
    f.w->actions_add();
    QVERIFY(f.click());
    QCOMPARE(f.idents(), (QStringList{"U1A:1", "U1B:1"}));
    QCOMPARE(stack->count(), 2);
}

// A device row gives its name as the value and its footprint as the link;
// one-gate parts get fresh idents and idstamps: R1, then C1.
void tst_add_component::device_sets_value_and_link()
{
    fixture f;
    f.script << fixture::choose(QStringLiteral("Resistor/0805")) << fixture::choose(QStringLiteral("Capacitor/0603"));
    f.w->actions_add();
    QVERIFY(f.click());
    // A new Insert Component ends the placement of the resistor.
    f.w->actions_add();
    QVERIFY(f.click());
    QCOMPARE(f.idents(), (QStringList{"R1:1", "C1:2"}));
    const myComponent *r = f.doc()->components.first();
    QCOMPARE(r->value, QStringLiteral("0805"));
    QCOMPARE(r->footprint_link, QStringLiteral("Chip/RESC2012X70N.pff"));
    QCOMPARE(r->part_count, 1);
    int pins = 0;
    for (const myObject *o : r->objects)
        pins += o->kind == OBJ_PIN;
    QCOMPARE(pins, 2);
    QCOMPARE(f.doc()->components.last()->footprint_link, QStringLiteral("Chip/CAPC1608X90N.pff"));
    QCOMPARE(f.view()->undo_stack()->count(), 2);
}

void tst_add_component::footprint_on_board()
{
    fixture f;
    f.w->tabs->setCurrentIndex(1);
    QApplication::processEvents();
    QVERIFY(!f.doc()->is_schematic);
    f.script << [](QDialog &d) {
        auto &b = dynamic_cast<win_add_component &>(d);
        // A board browses footprints only.
        if (b.schematic() || b.tree->headerItem()->text(0) != QStringLiteral("Footprint"))
            return int(QDialog::Rejected);
        return fixture::choose(QStringLiteral("SOIC127P600X175-8N"))(d);
    };
    f.w->actions_add();
    QVERIFY(f.click());
    QCOMPARE(f.doc()->components.size(), 1);
    const myComponent *u = f.doc()->components.first();
    QCOMPARE(u->ident, QStringLiteral("U1"));
    QVERIFY(u->idstamp < 0);
    QCOMPARE(u->pad_count(), 8);
    QCOMPARE(f.doc()->nodes.size(), 8);
    QCOMPARE(f.view()->undo_stack()->count(), 1);
    // A one-gate part stays for further copies, each named afresh with an
    // idstamp of its own.
    QVERIFY(f.click());
    QCOMPARE(f.doc()->components.last()->ident, QStringLiteral("U2"));
    QVERIFY(f.doc()->components.last()->idstamp < 0 && f.doc()->components.last()->idstamp != u->idstamp);
    f.view()->undo_stack()->undo();
    f.view()->undo_stack()->undo();
    QVERIFY(f.doc()->components.isEmpty() && f.doc()->nodes.isEmpty());
}

QTEST_MAIN(tst_add_component)
#include "tst_add_component.moc"
