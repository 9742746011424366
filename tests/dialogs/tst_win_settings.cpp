// The design settings dialog: its pages and titles, Ok with the pen-width
// and grid-size checks, what Ok writes (general defaults on page 0, the
// live values on the others), Cancel, the factory reset, the grid's unit
// switch, the colour tables and their hover highlight.
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_settings.h"
#include "app/settings_sandbox.h"
#include "model/document.h"
#include "support/test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QtTest>
#include <memory>

namespace {
const Qt::WindowFlags flags = Qt::Dialog;

// The object is created on the first call, which comes from a test body, so sandbox_ already
// exists by then. Being static, it also outlives the dialogs that are given its address.
QSettings &store()
{
    static QSettings s(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    return s;
}

// Returns a reference into the global settings, so a check after accept() reads what the dialog
// has just written, not a snapshot taken earlier.
const live_values &live() { return globals().settings.live; }
QVariant table_value(const char *key)
{
    const design_settings &s = globals().settings;
    return s.table[s.index_of(key)].current;
}
// Returns a copy, so a colour taken before a dialog opens can still be compared after that dialog
// has written a new one.
QColor via_colour() { return globals().settings.roles[ROLE_VIA].colour; }
// Row of the board-role table that stands for the Via role.
const int via_row = ROLE_VIA - ROLE_PCB_BACKGROUND;
}

// Page 0 edits the general defaults in store(), pages 1 to 4 the schematic side of the live values
// and pages 5 to 8 the PCB side. Qt Test runs the slots in declaration order, and later ones
// expect starting values such as the 50 thou grid that earlier ones have changed, so no test may
// lean on what another left behind.
class tst_win_settings : public QObject {
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the remaining tests, so none of them runs against settings
    // outside a working sandbox.
    void initTestCase() { QVERIFY(sandbox_.ok()); }
    // Runs before each test function and again before each data row. Checks that a key is absent
    // from store() depend on it, since other tests write the same keys.
    void init() { settings_sandbox::clear(); }

    void pages_data();
    void pages();
    void pen_width_refused_data();
    void pen_width_refused();
    void grid_size_refused_data();
    void grid_size_refused();
    void grid_size_read_with_comma();
    void grid_unit_switch_keeps_entry();
    void artistic_grid_off_list();
    void untouched_ok_keeps_values_data();
    void untouched_ok_keeps_values();
    void font_pad_and_via();
    void colour_change_and_cancel();
    void page0_writes_general_defaults_only();
    void page0_shows_stored_grid_over_open_file();
    void factory_settings();
    void workspace_rewrites_wires();
    void hover_highlight();

private:
    // A member rather than a local, so the sandbox lasts for the whole run and not just for one
    // test.
    settings_sandbox sandbox_;
};

void tst_win_settings::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("0") << 0 << "New Document Default Settings";
    QTest::newRow("1") << 1 << "Drawing Style";
    QTest::newRow("2") << 2 << "Artistic Grid";
    QTest::newRow("3") << 3 << "Colours";
    QTest::newRow("4") << 4 << "Workspace";
    QTest::newRow("5") << 5 << "Drawing Style";
    QTest::newRow("6") << 6 << "Grid";
    QTest::newRow("7") << 7 << "Colours";
    QTest::newRow("8") << 8 << "Workspace";
}

// Opens each page once and checks which widgets exist. A single page builds only its own widgets
// and leaves the other pointers null, while page 0 builds those of all eight tabs, so a test must
// open a page that has the widget it touches.
void tst_win_settings::pages()
{
    QFETCH(int, page);
    QFETCH(QString, title);
    test_state state;
    win_settings d(nullptr, flags, page, &store());
    QCOMPARE(d.windowTitle(), title);
    QVERIFY(d.isModal());
    QCOMPARE(d.factory_button != nullptr, page == 0);
    QCOMPARE(d.ok_button->text(), QStringLiteral("Ok"));
    QVERIFY(d.ok_button->isDefault());
    QCOMPARE(d.cancel_button->text(), QStringLiteral("Cancel"));
    // Only the colour pages follow the mouse, every 200 ms.
    QCOMPARE(d.hover_timer != nullptr, page == 0 || page == 3 || page == 7);
    if (d.hover_timer)
        QCOMPARE(d.hover_timer->interval(), 200);
    QCOMPARE(d.sch_roles != nullptr, page == 0 || page == 3);
    QCOMPARE(d.pcb_layers != nullptr, page == 0 || page == 7);
    QCOMPARE(d.grid_size_box != nullptr, page == 0 || page == 6);
    if (page == 0) {
        // Tab i holds what page i + 1 shows alone: tab 5, "PCB Grid", matches page 6, "Grid". The
        // prefix is needed here because both kinds share titles such as "Colours".
        QCOMPARE(d.tabs->count(), 8);
        const QStringList titles{"SCH Drawing Style", "SCH Artistic Grid", "SCH Colours", "SCH Workspace",
                                 "PCB Drawing Style", "PCB Grid", "PCB Colours", "PCB Workspace"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(d.tabs->tabText(i), titles[i]);
        // The colour tables list the roles and layers of their kind.
        QCOMPARE(d.sch_roles->rowCount(), 4);
        QCOMPARE(d.sch_layers->rowCount(), 3);
        QCOMPARE(d.pcb_roles->rowCount(), 10);
        QCOMPARE(d.pcb_layers->rowCount(), 10);
        QCOMPARE(d.pcb_roles->item(via_row, 1)->text(), QStringLiteral("Via"));
        QCOMPARE(d.pcb_layers->item(9, 1)->text(), QStringLiteral("Help"));
        QCOMPARE(d.artistic_box->count(), 5);
        // The comparison is exact, so the run of inner spaces and the trailing space are part of
        // the expected text.
        QCOMPARE(d.artistic_box->itemText(1), QStringLiteral("1/2   pin grid (50 thou) "));
    }
}

// The rows index pcb_pen and cover the first, second and last of its six entries. The copper case
// is repeated on page 0 because there Ok writes to the store and not to the live values.
void tst_win_settings::pen_width_refused_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("copper") << 5 << 0 << "Copper Pen width";
    QTest::newRow("silk") << 5 << 1 << "Silk Pen width";
    QTest::newRow("help") << 5 << 5 << "Help Pen width";
    QTest::newRow("copper in page 0") << 0 << 0 << "Copper Pen width";
}

void tst_win_settings::pen_width_refused()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, name);
    test_state state;
    win_settings d(nullptr, flags, page, &store());
    d.show();
    // 30 mm is above the largest pen width (100000 units, 25.4 mm).
    d.pcb_pen[row]->edit()->setText(QStringLiteral("30"));
    // 99 mm is too wide as well, so a check that carried on past the first bad row would report a
    // second message and fail the count below. The last row has no successor to fill.
    if (row + 1 < 6)
        d.pcb_pen[row + 1]->edit()->setText(QStringLiteral("99"));   // later rows are not reached
    d.accept();
    QCOMPARE(state.reporter.messages.size(), 1);
    QCOMPARE(state.reporter.messages[0].title, QStringLiteral("Warning"));
    QCOMPARE(state.reporter.messages[0].text, name + QStringLiteral(" parameter is not valid."));
    QVERIFY(d.isVisible());
    // QDialog::Rejected is also 0, so this alone can't tell a refused Ok from a cancelled dialog;
    // the visibility check before it does that.
    QCOMPARE(d.result(), 0);
    // The live value covers the page 5 rows and the missing key covers page 0, so a refused Ok is
    // shown to write to neither place.
    QCOMPARE(live().PCB_pen_width_copper, 1500);
    QVERIFY(!store().contains(QStringLiteral("PCB_pen_width_copper")));
}

// "typeable" tells whether the validator lets the text stand while it is being entered. An empty
// box, a lone point and a zero pass that stage, so Ok has to refuse them itself.
void tst_win_settings::grid_size_refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typeable");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("point") << "." << true;
    QTest::newRow("word") << "abc" << false;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-1" << false;
}

void tst_win_settings::grid_size_refused()
{
    QFETCH(QString, text);
    QFETCH(bool, typeable);
    test_state state;
    win_settings d(nullptr, flags, 6, &store());
    // The size box takes no sign and no letters.
    QString probe = text;
    int pos = 0;
    QCOMPARE(d.grid_size_box->validator()->validate(probe, pos) != QValidator::Invalid, typeable);
    d.show();
    // Text set from code isn't held back by the validator, so even "abc" and "-1" reach the check
    // in accept().
    d.grid_size_box->setEditText(text);
    d.accept();
    QCOMPARE(state.reporter.messages.size(), 1);
    QCOMPARE(state.reporter.messages[0].title, QStringLiteral("Warning"));
    QCOMPARE(state.reporter.messages[0].text, QStringLiteral("Grid size parameter is not valid."));
    QVERIFY(d.isVisible());
    QCOMPARE(live().PCB_grid_size, 50.0);
}

void tst_win_settings::grid_size_read_with_comma()
{
    test_state state;
    win_settings d(nullptr, flags, 6, &store());
    // The unit comes before the size because switching it refills the size list and can replace
    // the text in the box.
    d.grid_unit_box->setCurrentIndex(1);
    d.grid_size_box->setEditText(QStringLiteral("2,5"));
    d.snap_grid->setChecked(true);
    d.grid_visible->setChecked(false);
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(state.reporter.messages.isEmpty());
    // The size is kept in the unit chosen beside it, not in drawing units: 2.5 with PCB_grid_thou
    // false means 2.5 mm, just as the initial 50 with it true means 50 thou.
    QCOMPARE(live().PCB_grid_size, 2.5);
    QVERIFY(!live().PCB_grid_thou);
    QCOMPARE(live().PCB_grid_snap, 'G');
    QVERIFY(!live().PCB_grid_visible);
}

// Switching the unit keeps the position in the list and doesn't convert the length. 50 thou would
// be 1.27 mm, but the second entry of the millimetre list is 2.5, and switching back gives 50
// again.
void tst_win_settings::grid_unit_switch_keeps_entry()
{
    test_state state;
    win_settings d(nullptr, flags, 6, &store());
    // The live 50 thou is the second entry of the thou list.
    QCOMPARE(d.grid_unit_box->currentText(), QStringLiteral("thou"));
    QCOMPARE(d.grid_size_box->currentIndex(), 1);
    QCOMPARE(d.grid_size_box->currentText(), QStringLiteral("50"));
    QVERIFY(d.snap_objects->isChecked());
    d.grid_unit_box->setCurrentIndex(1);
    QCOMPARE(d.grid_size_box->currentText(), QStringLiteral("2.5"));
    QCOMPARE(d.grid_size_box->count(), 8);
    d.grid_unit_box->setCurrentIndex(0);
    QCOMPARE(d.grid_size_box->currentText(), QStringLiteral("50"));
}

void tst_win_settings::artistic_grid_off_list()
{
    test_state state;
    // The list runs from 10000 units down to 625, and 3000 matches none of its five entries.
    globals().settings.live.SCH_artistic_grid = 3000;
    {
        // Off the list: no entry shown, and Ok left alone keeps the grid.
        win_settings d(nullptr, flags, 2, &store());
        QCOMPARE(d.artistic_box->currentIndex(), -1);
        d.accept();
        QCOMPARE(live().SCH_artistic_grid, 3000.0);
    }
    win_settings d(nullptr, flags, 2, &store());
    // The box starts at -1 here, so picking even the first entry counts as a change and is
    // written.
    d.artistic_box->setCurrentIndex(0);   // the first entry picked
    d.accept();
    QCOMPARE(live().SCH_artistic_grid, 10000.0);

    // A fresh dialog is needed to see this value, since the boxes are filled when the dialog is
    // built. 1250 is the fourth entry, and the fifth is half of it, 625.
    globals().settings.live.SCH_artistic_grid = 1250;
    win_settings again(nullptr, flags, 2, &store());
    QCOMPARE(again.artistic_box->currentIndex(), 3);
    again.artistic_box->setCurrentIndex(4);
    again.accept();
    QCOMPARE(live().SCH_artistic_grid, 625.0);
}

void tst_win_settings::font_pad_and_via()
{
    test_state state;
    live_values &l = globals().settings.live;
    // The pad type isn't stored as such: it is derived from the two layers, and both being the
    // bottom copper layer makes the box show the bottom copper type.
    l.PCB_pad_layer_from = l.PCB_pad_layer_to = LAYER_COPPER_BOTTOM;
    l.PCB_pad_shape = PAD_RECTANGLE;
    l.PCB_pad_drill = 2000;
    l.PCB_font_height = 20;
    l.PCB_font_italic = true;
    {
        win_settings d(nullptr, flags, 5, &store());
        QCOMPARE(d.pad->type_box()->currentIndex(), int(layout_pad_via::bottom_copper));
        QCOMPARE(d.pad->shape_box()->currentIndex(), int(PAD_RECTANGLE));
        QCOMPARE(d.pcb_font->size_box()->currentText(), QStringLiteral("20"));
        QVERIFY(d.pcb_font->italic_button()->isChecked());
        // Through pad, a wider via, bold text.
        d.pad->type_box()->setCurrentIndex(layout_pad_via::through);
        d.pad->drill_input()->edit()->setText(QStringLiteral("1"));
        d.via->width_input()->edit()->setText(QStringLiteral("2"));
        d.pcb_font->bold_button()->click();
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(l.PCB_pad_layer_from, int(LAYER_COPPER_TOP));
    QCOMPARE(l.PCB_pad_layer_to, int(LAYER_COPPER_BOTTOM));
    // 1 mm is 100000 / 25.4 = 3937.007 units, stored as 3937. The 2 mm via comes to 7874 in the
    // same way.
    QCOMPARE(l.PCB_pad_drill, 3937);
    QCOMPARE(l.PCB_pad_shape, int(PAD_RECTANGLE));
    QCOMPARE(l.PCB_via_width, 2 * 3937);
    QCOMPARE(l.PCB_via_layer_from, int(LAYER_COPPER_TOP));
    QCOMPARE(l.PCB_via_layer_to, int(LAYER_COPPER_BOTTOM));
    QCOMPARE(int(l.PCB_font_height), 20);
    // Bold comes from the click and italic from the value set before the dialog opened, so
    // changing one must not drop the other.
    QVERIFY(l.PCB_font_bold && l.PCB_font_italic);

    // The schematic style page: pen, fill and text.
    win_settings d(nullptr, flags, 1, &store());
    QCOMPARE(d.sch_font->size_box()->currentText(), QStringLiteral("10"));
    d.sch_font->size_box()->setCurrentIndex(d.sch_font->size_box()->findText(QStringLiteral("14")));
    // The second entry of this pen list stands for 1600 units, as checked after Ok.
    d.sch_pen_normal->combo()->setCurrentIndex(1);
    d.sch_fill->setChecked(true);
    d.accept();
    QCOMPARE(l.SCH_font_height, 14);
    QCOMPARE(l.SCH_pen_width_normal, 1600);
    QVERIFY(l.SCH_fill_polygon);
}

void tst_win_settings::colour_change_and_cancel()
{
    test_state state;
    const QColor factory = via_colour();
    const QColor chosen(12, 34, 56);
    {
        win_settings d(nullptr, flags, 7, &store());
        QCOMPARE(win_settings::swatch_colour(d.pcb_roles, via_row), factory);
        // A cancelled colour dialog changes nothing.
        d.choose_colour = [](const QColor &) { return QColor(); };
        d.change_color(d.pcb_roles->item(via_row, 1));
        QCOMPARE(win_settings::swatch_colour(d.pcb_roles, via_row), factory);
        // A click on the name edits the row's colour, starting from it.
        QColor offered;
        d.choose_colour = [&](const QColor &c) { offered = c; return chosen; };
        d.change_color(d.pcb_roles->item(via_row, 1));
        QCOMPARE(offered, factory);
        QCOMPARE(win_settings::swatch_colour(d.pcb_roles, via_row), chosen);
        // The hover timer has to be running once a colour has been picked, or the highlight would
        // stop following the mouse.
        QVERIFY(d.hover_timer->isActive());
        d.reject();
    }
    // Until Ok the new colour lives only in the table's swatch, so rejecting the dialog leaves the
    // live value alone.
    QCOMPARE(via_colour(), factory);
    {
        win_settings d(nullptr, flags, 7, &store());
        d.choose_colour = [&](const QColor &) { return chosen; };
        // Column 0 is the swatch itself; the block above clicked the name in column 1. Either cell
        // edits the row's colour.
        d.change_color(d.pcb_roles->item(via_row, 0));
        d.accept();
    }
    QCOMPARE(via_colour(), chosen);
    // The open file's values are no general defaults.
    QVERIFY(!store().contains(QStringLiteral("PCB_colour_via")));
}

// Cancel and then Ok on page 0. Ok has to reach the store and leave the live values alone, the
// reverse of what colour_change_and_cancel() expects from page 7.
void tst_win_settings::page0_writes_general_defaults_only()
{
    test_state state;
    const QColor chosen(1, 2, 3);
    {
        win_settings d(nullptr, flags, 0, &store());
        d.choose_colour = [&](const QColor &) { return chosen; };
        d.change_color(d.pcb_roles->item(via_row, 0));
        d.reject();
    }
    QVERIFY(!store().contains(QStringLiteral("PCB_colour_via")));
    {
        win_settings d(nullptr, flags, 0, &store());
        d.choose_colour = [&](const QColor &) { return chosen; };
        d.change_color(d.pcb_roles->item(via_row, 0));
        d.sch_pen_wire->combo()->setCurrentIndex(2);
        d.accept();
    }
    QCOMPARE(store().value(QStringLiteral("PCB_colour_via")).value<QColor>(), chosen);
    QCOMPARE(store().value(QStringLiteral("SCH_pen_width_wire")).toInt(), 2200);
    // The open file keeps its values.
    QCOMPARE(via_colour(), QColor(0, 0, 255));
    QCOMPARE(live().SCH_pen_width_wire, 1000);
    // The next new file starts with them.
    design_settings next;
    next.load_general_defaults(store());
    next.apply();
    QCOMPARE(next.roles[ROLE_VIA].colour, chosen);
}

// The stored grid and the live one differ in both unit and size, so the page shows which of them
// it was filled from. The first entry "5" proves that the list itself was built for millimetres,
// not just the current text.
void tst_win_settings::page0_shows_stored_grid_over_open_file()
{
    test_state state;
    store().setValue(QStringLiteral("PCB_grid_thou"), false);
    store().setValue(QStringLiteral("PCB_grid_size"), 0.5);
    win_settings d(nullptr, flags, 0, &store());
    QCOMPARE(d.grid_unit_box->currentText(), QStringLiteral("mm"));
    QCOMPARE(d.grid_size_box->currentText(), QStringLiteral("0.5"));
    QCOMPARE(d.grid_size_box->itemText(0), QStringLiteral("5"));
    QVERIFY(live().PCB_grid_thou);
}

void tst_win_settings::factory_settings()
{
    test_state state;
    store().setValue(QStringLiteral("PCB_colour_via"), QColor(9, 9, 9));
    store().setValue(QStringLiteral("PCB_pen_width_copper"), 2000);
    win_settings d(nullptr, flags, 0, &store());
    QCOMPARE(win_settings::swatch_colour(d.pcb_roles, via_row), QColor(9, 9, 9));
    QCOMPARE(d.pcb_pen[0]->value(), 2000);

    // The scripted answer names the button without its ampersand: "Cancel." selects "&Cancel.".
    state.reporter.answers = QStringList{QStringLiteral("Cancel.")};
    d.load_factory_settings();
    QCOMPARE(state.reporter.messages.size(), 1);
    // q refers into the message list, which the second question may grow, so it is used only
    // before that call.
    const report_message &q = state.reporter.messages[0];
    QCOMPARE(q.title, QStringLiteral("Molvex"));
    QCOMPARE(q.text, QStringLiteral("Attention: this operation will affect all tabs. Proceed?"));
    QCOMPARE(q.buttons, QStringList({"&Ok", "&Cancel."}));
    QCOMPARE(win_settings::swatch_colour(d.pcb_roles, via_row), QColor(9, 9, 9));

    state.reporter.answers = QStringList{QStringLiteral("Ok")};
    d.load_factory_settings();
    // The reset replaces what the widgets show, here the stored (9, 9, 9) and 2000 by blue and
    // 1500. The store keeps its old values until accept().
    QCOMPARE(win_settings::swatch_colour(d.pcb_roles, via_row), QColor(0, 0, 255));
    QCOMPARE(d.pcb_pen[0]->value(), 1500);
    // Nothing is saved before Ok.
    QCOMPARE(store().value(QStringLiteral("PCB_colour_via")).value<QColor>(), QColor(9, 9, 9));
    // The factory values have to be written out over the stored ones; leaving the old keys in
    // place would bring (9, 9, 9) back the next time the defaults are loaded.
    d.accept();
    QCOMPARE(store().value(QStringLiteral("PCB_colour_via")).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(store().value(QStringLiteral("PCB_pen_width_copper")).toInt(), 1500);
}

// Changing the wire pen on the schematic workspace page must also reach wires that are already
// drawn, in each schematic of the project and not only in one.
void tst_win_settings::workspace_rewrites_wires()
{
    test_state state;
    globals().project = std::make_unique<myProject>();
    myProject &p = *globals().project;
    QList<myObject *> wires;
    for (const char *name : {"Sheet 1", "Sheet 2"}) {
        myDocument *doc = p.add_document(DOC_SCHEMATIC, name)->doc;
        myObject *w = doc->create_object(OBJ_WIRE);
        w->layer = LAYER_WIRE;
        w->x2 = 10000;
        w->pen_width = 1000;
        doc->scene.add(w);
        // Computes the bounds for the old 1000 pen, so that the final check can tell whether Ok
        // brought them up to date.
        w->refresh(doc);
        wires << w;
    }
    win_settings d(nullptr, flags, 4, &store());
    QCOMPARE(d.sch_pen_wire->combo()->currentIndex(), 0);
    d.sch_pen_wire->combo()->setCurrentIndex(2);   // "Bold"
    d.accept();
    QCOMPARE(live().SCH_pen_width_wire, 2200);
    // One wire on each of the two sheets.
    QCOMPARE(d.wires_changed, 2);
    for (const myObject *w : wires) {
        QCOMPARE(w->pen_width, 2200.0);
        // Half of the 2200 pen lies above the line, hence -1100. Setting pen_width without
        // refreshing the wire would leave the old bounds here.
        QCOMPARE(w->bounding_rect.top(), -1100);
    }
}

void tst_win_settings::hover_highlight()
{
    test_state state;
    win_settings d(nullptr, flags, 3, &store());
    d.show();
    // The screen positions computed below mean nothing until the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTableWidget *t = d.sch_roles;
    const QRect cell = t->visualItemRect(t->item(2, 1));
    // visualItemRect() gives viewport coordinates, so the mapping goes through the viewport;
    // mapping through the table would be off by its frame and any header.
    const QPoint on_row2 = t->viewport()->mapToGlobal(cell.center());
    // A default hover_target means that no table row is under the pointer.
    QCOMPARE(d.hover(), win_settings::hover_target());
    QCOMPARE(d.target_at(on_row2), (win_settings::hover_target{t, 2}));
    QCOMPARE(d.target_at(d.ok_button->mapToGlobal(d.ok_button->rect().center())), win_settings::hover_target());

    // These direct calls don't go back to the event loop, so the timer can't tick in between and
    // move the highlight to wherever the real pointer is.
    d.set_hover(d.target_at(on_row2));
    QVERIFY(t->item(2, 1)->isSelected());
    // Only the name cell is highlighted; the swatch beside it stays unselected.
    QVERIFY(!t->item(2, 0)->isSelected());
    const QPoint on_layer0 = d.sch_layers->viewport()->mapToGlobal(d.sch_layers->visualItemRect(d.sch_layers->item(0, 1)).center());
    // Moving to another table must clear the row in the first one, since each table keeps its own
    // selection.
    d.set_hover(d.target_at(on_layer0));
    QVERIFY(!t->item(2, 1)->isSelected());
    QVERIFY(d.sch_layers->item(0, 1)->isSelected());
    // Leaving the tables (to the Ok button) takes the highlight away.
    d.set_hover(win_settings::hover_target());
    QVERIFY(!d.sch_layers->item(0, 1)->isSelected());

    // The timer follows the pointer itself.
    QCursor::setPos(on_row2);
    // The macro runs the event loop while it waits, which lets the timer tick. 1000 ms leaves room
    // for about five ticks of 200 ms.
    QTRY_VERIFY_WITH_TIMEOUT(t->item(2, 1)->isSelected(), 1000);
    QCursor::setPos(d.ok_button->mapToGlobal(d.ok_button->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(!t->item(2, 1)->isSelected(), 1000);
    QCOMPARE(d.hover(), win_settings::hover_target());
}

// Ok on a page left alone writes nothing back: a grid size finer than the
// box shows (six digits) stays as it was, on the open file's page and on the
// general defaults. A value the user changes on the same page is written,
// and only that one.
void tst_win_settings::untouched_ok_keeps_values_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("open file's grid page") << 6;
    QTest::newRow("general defaults") << 0;
}

void tst_win_settings::untouched_ok_keeps_values()
{
    QFETCH(int, page);
    test_state state;
    const double fine = 0.1234567;
    // Reads the grid size from the place where the page under test writes it: the store for page
    // 0, the live values for page 6.
    auto stored = [&]() -> QVariant {
        return page == 0 ? store().value(QStringLiteral("PCB_grid_size")) : QVariant(live().PCB_grid_size);
    };
    if (page == 0)
        store().setValue(QStringLiteral("PCB_grid_size"), fine);
    else
        globals().settings.live.PCB_grid_size = fine;
    bool visible = false;
    {
        win_settings d(nullptr, flags, page, &store());
        QCOMPARE(d.grid_size_box->currentText(), QStringLiteral("0.123457"));
        // Remembered so that the second dialog can flip the box to a state that surely differs
        // from the current one.
        visible = d.grid_visible->isChecked();
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    // QCOMPARE allows doubles only a tiny relative difference. The displayed 0.123457 is off by
    // about 2 parts in a million, so writing the box's text back would fail here.
    QCOMPARE(stored().toDouble(), fine);

    win_settings d(nullptr, flags, page, &store());
    d.grid_visible->setChecked(!visible);
    d.accept();
    // Ok with another widget changed must not drag the rounded grid size along with it.
    QCOMPARE(stored().toDouble(), fine);
    QCOMPARE(page == 0 ? store().value(QStringLiteral("PCB_grid_visible")).toBool() : live().PCB_grid_visible, !visible);

    // Typed, the box's text is what is written.
    win_settings typed(nullptr, flags, page, &store());
    typed.grid_size_box->setEditText(QStringLiteral("0.25"));
    typed.accept();
    QCOMPARE(stored().toDouble(), 0.25);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(tst_win_settings)
#include "tst_win_settings.moc"
