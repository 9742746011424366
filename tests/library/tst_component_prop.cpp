// The component properties dialog and its two editors: the table order of
// ungated pins and devices, the alias cut, the ident rules, the refusals
// (footprint devices, pin and device editors, footprints that do not fit)
// and the scratch fit test of the device editor.
#include "dialogs/win_unicode_input.h"
#include "library/win_component_editors.h"
#include "library/win_component_prop.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/library_fixture.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace library_fixture;

namespace {

// A scripted answer to a sub-dialog.
using step = std::function<int(QDialog &)>;

// A project with a sheet and a board, or a symbol file, holding the edited
// component; dialogs run by script.
struct fixture {
    // Declared first, so it is built before the project and destroyed after it. Its reporter
    // collects the messages and hands out the queued answers to questions.
    test_state state;
    myProject project;
    myDocument *sheet = nullptr;
    myDocument *board = nullptr;
    myComponent *c = nullptr;
    // One step per dialog, taken from the front in the order the dialogs open. With no step left,
    // a dialog counts as cancelled.
    QList<step> script;
    // The title of each dialog that was run, in order, noted even when no step answers it. An
    // empty list therefore proves that nothing was opened.
    QStringList seen;
    library_folders folders;

    // Several tests lean on the starting values of the project case, alias U, ident U1 and idstamp
    // 3: a second component with idstamp 3 then counts as a gate of the same part.
    explicit fixture(bool symbol_file, const library_folders &f = library_folders()) : folders(f)
    {
        if (symbol_file) {
            sheet = project.add_library_document(true, QStringLiteral("sym"));
            // In a symbol file the edited component belongs to the document. In a project the test
            // creates one and appends it to the sheet itself.
            c = sheet->edited_component;
            globals().open_file_type = FILE_SYMBOL;
        } else {
            sheet = project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
            board = project.add_document(DOC_BOARD, QStringLiteral("B1"))->doc;
            c = sheet->create_component();
            sheet->components.append(c);
            c->alias = QStringLiteral("U");
            c->ident = QStringLiteral("U1");
            c->idstamp = 3;
            globals().open_file_type = FILE_PROJECT;
        }
        globals().current_document = sheet;
    }
    // The body runs before the members are destroyed, so the global no longer points at a document
    // when the project goes.
    ~fixture() { globals().current_document = nullptr; }

    // Pins of the component (a project) or of the document (a symbol file).
    void add_pins(unsigned char kind, const QList<int> &numbers)
    {
        for (int n : numbers) {
            myObject *o = sheet->create_object(kind);
            o->number = n;
            // In a symbol file the pins go to the scene alone and c->objects stays empty. The
            // cancel test relies on that to notice objects left behind in the component.
            if (!sheet->edited_component)
                c->add_object(o);
            sheet->scene.add(o);
        }
    }
    component_dialog_context context()
    {
        component_dialog_context x;
        x.doc = sheet;
        x.project = &project;
        x.in_project = !sheet->edited_component;
        x.folders = folders;
        // The lambda keeps a pointer to this fixture, so the fixture must outlive the dialog. The
        // tests declare it first, and locals are destroyed in reverse order.
        x.run_dialog = [this](QDialog &d) {
            seen << d.windowTitle();
            // takeFirst removes the step before it runs, so a running step can append another one
            // for a dialog it opens itself, and that one is next in line.
            return script.isEmpty() ? int(QDialog::Rejected) : script.takeFirst()(d);
        };
        return x;
    }
    std::unique_ptr<win_component_prop> dialog(bool alias_mode = false)
    {
        return std::make_unique<win_component_prop>(nullptr, Qt::Dialog, c, alias_mode, context());
    }
    QStringList warnings() const
    {
        // Questions are in this list too, not just warnings: the remove tests find "Do you want to
        // remove ..." here.
        QStringList out;
        for (const report_message &m : state.reporter.messages)
            out << m.text;
        return out;
    }
};

// Flattens a table into "first|second" strings, one per row in table order, so that one comparison
// checks both content and sorting.
QStringList rows(const QTableWidget *t)
{
    QStringList out;
    for (const text_pair &p : win_component_prop::table_pairs(t))
        out << p.first + QLatin1Char('|') + p.second;
    return out;
}

// Fills the ungated pin editor and presses Ok.
step pin_editor(const QString &pin, const QString &net)
{
    // The texts are captured by value because the step runs later, when the arguments are gone.
    // The cast to a reference throws if some other dialog was opened.
    return [pin, net](QDialog &d) {
        auto &e = dynamic_cast<win_ungated_pins_edit &>(d);
        e.pin_edit->setText(pin);
        e.net_edit->setText(net);
        e.accept();
        // When accept refuses the input the result stays Rejected, so the caller sees a refusal
        // just like a cancel.
        return e.result();
    };
}

// Fills the device editor and presses Ok (or Cancel).
step device_editor(const QString &device, const QString &footprint, bool ok = true)
{
    return [device, footprint, ok](QDialog &d) {
        auto &e = dynamic_cast<win_devices_edit &>(d);
        e.device_edit->setText(device);
        e.footprint_edit->setText(footprint);
        if (ok)
            e.accept();
        return ok ? e.result() : int(QDialog::Rejected);
    };
}

// Chooses the footprint at path in the browser; force: accept even when the
// browser could not read it.
step choose(const QString &path, bool force = false)
{
    return [path, force](QDialog &d) {
        auto &b = dynamic_cast<win_add_component &>(d);
        for (QTreeWidgetItem *i : b.items)
            if (i->text(win_add_component::col_path) == path)
                b.tree->setCurrentItem(i);
        // If no item has this path, the selection is something else. The step then cancels instead
        // of accepting a wrong footprint.
        if (b.selected_path() != path)
            return int(QDialog::Rejected);
        // done closes the browser with Accepted without going through its accept, which is how a
        // file it could not read still gets back to the caller.
        if (force)
            b.done(QDialog::Accepted);
        else
            b.accept();
        return b.result();
    };
}

} // namespace

// QtTest runs the private slots as tests. A slot named with _data fills the table for the slot of
// the same name, which then runs once per row, so both names must change together.
class tst_component_prop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ungated_table_order_data();
    void ungated_table_order();
    void alias_cut_data();
    void alias_cut();
    void ident_rules_data();
    void ident_rules();
    void negative_idstamp_is_applied();
    void keyboard_buttons_insert_into_their_field();
    void board_footprint_of_a_schematic_component();
    void footprint_devices_refusal_data();
    void footprint_devices_refusal();
    void ungated_pin_editor_data();
    void ungated_pin_editor();
    void device_editor_refusals_data();
    void device_editor_refusals();
    void devices_add_edit_remove();
    void cancel_after_device_edit_leaves_the_model();
    void browse_fits_rule_data();
    void browse_fits_rule();
    void undo_and_redo_without_a_window();
    void untouched_ok_keeps_values_data();
    void untouched_ok_keeps_values();

private:
    QTemporaryDir dir_;
    // Gives the same two paths at each call, so the footprints written by initTestCase are the
    // ones the fixtures find later.
    library_folders folders() const
    {
        return {dir_.filePath(QStringLiteral("SDT")), dir_.filePath(QStringLiteral("PCB"))};
    }
};

// Runs once before the tests. The three good footprints differ in their pad numbers, and the fit
// tests depend on that: 14 pins fit dip14.pff but not dip16.pff.
void tst_component_prop::initTestCase()
{
    QVERIFY(dir_.isValid());
    test_state state;
    const library_folders f = folders();
    QVERIFY(write_footprint(f.footprints + QStringLiteral("/dip14.pff"), QStringLiteral("U"), numbers(14)));
    QVERIFY(write_footprint(f.footprints + QStringLiteral("/dip16.pff"), QStringLiteral("U"), numbers(16)));
    QVERIFY(write_footprint(f.footprints + QStringLiteral("/so8.pff"), QStringLiteral("U"), numbers(8)));
    QFile broken(f.footprints + QStringLiteral("/broken.pff"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The text reaches the disk when the QFile closes at the end of this function, before the
    // first test reads the folder.
    broken.write("not a footprint");
}

void tst_component_prop::ungated_table_order_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    // The stored text alternates pin and net. Pins compare as text, so "10" comes before "9"
    // because '1' sorts before '9'.
    QTest::newRow("text sort") << "10;GND;9;VCC" << QStringList{"10|GND", "9|VCC"};
    QTest::newRow("stored in another order") << "9;VCC;10;GND" << QStringList{"10|GND", "9|VCC"};
    QTest::newRow("empty") << "" << QStringList{};
}

// The rows show sorted as text; Ok without a change keeps the stored text and
// reports no change, whatever the stored order.
void tst_component_prop::ungated_table_order()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    fixture f(false);
    f.c->ungated_pins = stored;
    auto d = f.dialog();
    QCOMPARE(d->tabs->count(), 2);
    QCOMPARE(d->tabs->tabText(1), QStringLiteral("Ungated pins"));
    QCOMPARE(rows(d->ungated_table), shown);
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // For "9;VCC;10;GND" the table shows 10 first, yet the result must still start with 9. An
    // untouched table must not be written back in its sorted order.
    QCOMPARE(d->results().ungated_pins, stored);
    QVERIFY(!d->changed());
}

void tst_component_prop::alias_cut_data()
{
    QTest::addColumn<int>("index");   // entry chosen, -1: text typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("alias");   // empty: refused
    // The entry reads "U (IC)" and the alias ends at the first blank, which leaves "U".
    QTest::newRow("U (IC) chosen") << 9 << "" << "U";
    QTest::newRow("C (Capacitor) chosen") << 0 << "" << "C";
    // Leading blanks are skipped before the cut. Cutting at the very first blank would give an
    // empty alias instead of "RN".
    QTest::newRow("typed with spaces") << -1 << "  RN  array" << "RN";
    QTest::newRow("typed empty") << -1 << "   " << "";
}

void tst_component_prop::alias_cut()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, alias);
    fixture f(true);
    auto d = f.dialog(true);
    // In alias mode the dialog has the alias combo but no ident or value field, so those pointers
    // are null and must not be used here.
    QVERIFY(d->alias_combo && !d->ident_edit && !d->value_edit);
    QCOMPARE(d->alias_combo->currentText(), QStringLiteral("U"));
    if (index >= 0) {
        d->alias_combo->setCurrentIndex(index);
        // The handler is called directly, since setCurrentIndex emits no change signal when the
        // entry is already the current one. Afterwards the combo shows the bare alias, not the
        // whole entry.
        d->alias_index_changed(index);
        QCOMPARE(d->alias_combo->currentText(), alias);
    } else {
        d->alias_combo->setEditText(typed);
    }
    d->accept();
    // A refused accept leaves the dialog open with its result still Rejected, and reports one
    // warning.
    if (alias.isEmpty()) {
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(f.warnings(), QStringList{"Alias can't be empty"});
        return;
    }
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->results().alias, alias);
    // The component starts with alias U, so choosing "U (IC)" is no change, while C and RN are.
    QCOMPARE(d->changed(), alias != QStringLiteral("U"));
}

void tst_component_prop::ident_rules_data()
{
    QTest::addColumn<QString>("ident");
    QTest::addColumn<QString>("warning");
    // This other component has idstamp 3 like the edited one, so the two are gates of one part and
    // may share the ident.
    QTest::newRow("another gate's ident") << "U1" << "";
    QTest::newRow("a free ident") << "U7" << "";
    QTest::newRow("an unrelated component") << "R1" << "Duplicated Ident. Change it.";
    // An idstamp of 0 does not exempt a component from the duplicate check.
    QTest::newRow("an unplaced one, idstamp 0") << "X1" << "Duplicated Ident. Change it.";
    QTest::newRow("empty") << "" << "Name can't be empty";
}

void tst_component_prop::ident_rules()
{
    QFETCH(QString, ident);
    QFETCH(QString, warning);
    fixture f(false);
    for (auto [name, idstamp] : {std::pair<const char *, int>{"U1", 3}, {"R1", 4}, {"X1", 0}}) {
        myComponent *o = f.sheet->create_component();
        o->ident = QLatin1String(name);
        o->idstamp = idstamp;
        f.sheet->components.append(o);
    }
    // The edited component moves to U2, so that typing "U1" is a real edit. An ident left alone is
    // accepted even if it is a duplicate, and the check would not be reached.
    f.c->ident = QStringLiteral("U2");
    auto d = f.dialog();
    d->ident_edit->setText(ident);
    d->value_edit->setText(QStringLiteral("10k"));
    d->accept();
    if (warning.isEmpty()) {
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->results().ident, ident);
        QCOMPARE(d->results().value, QStringLiteral("10k"));
        QVERIFY(f.warnings().isEmpty());
    } else {
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(f.warnings(), QStringList{warning});
        // After a refusal the field keeps what was typed, so the user can correct it.
        QCOMPARE(d->ident_edit->text(), ident);
    }
}

// A schematic component with a negative idstamp is applied like any other.
void tst_component_prop::negative_idstamp_is_applied()
{
    fixture f(false);
    f.c->idstamp = -4;
    auto d = f.dialog();
    d->ident_edit->setText(QStringLiteral("U9"));
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(d->changed());
    QCOMPARE(d->results().ident, QStringLiteral("U9"));
}

// Each keyboard button opens the character input on its own field; a
// double-clicked character lands at that field's cursor.
void tst_component_prop::keyboard_buttons_insert_into_their_field()
{
    fixture f(false);
    f.c->value = QStringLiteral("10k");
    auto d = f.dialog();
    d->show();
    QLineEdit *targets[2] = {d->ident_edit, d->value_edit};
    QToolButton *buttons[2] = {d->ident_keyboard, d->value_keyboard};
    for (int i = 0; i < 2; ++i) {
        // click runs the dialog and returns only when this step is done, so the arrays captured by
        // reference are still alive.
        f.script << [&, i](QDialog &dlg) {
            auto &u = dynamic_cast<win_unicode_input &>(dlg);
            CharacterWidget *w = u.character_widget();
            // With the wrong target nothing is inserted, and the text comparisons below fail.
            if (w->target() != targets[i])
                return int(QDialog::Rejected);
            // Half a square in from the top left corner is the middle of the first square, whose
            // character the checks below expect to be U+03A9.
            const int half = CharacterWidget::square_size / 2;
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(half, half));
            // The step cancels on purpose: the double click itself inserts the character, not the
            // closing of the dialog.
            return int(QDialog::Rejected);
        };
        // With the cursor at 0 the character must land in front: "U1" becomes the new character
        // followed by "U1".
        targets[i]->setCursorPosition(0);
        buttons[i]->click();
    }
    QCOMPARE(f.seen, (QStringList{"Insert Character", "Insert Character"}));
    QCOMPARE(d->ident_edit->text(), QString(QChar(0x03A9)) + QStringLiteral("U1"));
    QCOMPARE(d->value_edit->text(), QString(QChar(0x03A9)) + QStringLiteral("10k"));
}

// On the board: no Show, Footprint or ungated pins; a footprint made from a
// schematic component cannot be renamed here, a board-only one can.
void tst_component_prop::board_footprint_of_a_schematic_component()
{
    // The sign of the idstamp decides: with 5 the component group is disabled, with -5 it can be
    // edited.
    for (int idstamp : {5, -5}) {
        fixture f(false);
        myComponent *fp = f.board->create_component();
        fp->ident = QStringLiteral("U1");
        fp->idstamp = idstamp;
        f.board->components.append(fp);
        // context takes its document from sheet, so pointing sheet at the board is what makes this
        // a board dialog.
        f.sheet = f.board;
        f.c = fp;
        auto d = f.dialog();
        QCOMPARE(d->tabs->count(), 1);
        QVERIFY(!d->pin_number_box && !d->footprint_edit && !d->ungated_table);
        QCOMPARE(d->component_group->isEnabled(), idstamp < 0);
    }
}

void tst_component_prop::footprint_devices_refusal_data()
{
    QTest::addColumn<QString>("devices");
    QTest::addColumn<bool>("refused");
    // The text alternates device and footprint. Here DIP has dip14.pff and SO has none; one named
    // footprint is enough for the refusal.
    QTest::newRow("a device names a footprint") << "DIP;dip14.pff;SO" << true;
    QTest::newRow("devices without footprints") << "DIP" << false;
    QTest::newRow("no devices") << "" << false;
}

void tst_component_prop::footprint_devices_refusal()
{
    QFETCH(QString, devices);
    QFETCH(bool, refused);
    const QString warning = QStringLiteral("Please remove footprint devices.\n"
                                           "If you add new ungated pins then the pad numbers will be incompatible.");
    fixture f(true);
    f.c->devices = devices;
    f.c->ungated_pins = QStringLiteral("14;VCC");
    auto d = f.dialog(true);
    // Queued in the refused rows as well, where it must stay unused: the empty seen list shows
    // that the refusal comes before the editor opens.
    f.script << pin_editor(QStringLiteral("7"), QStringLiteral("GND"));
    d->ungated_pins_add();
    // Once 7 is added, the text sort puts "14" before "7", so row 0 is the 14;VCC row in both
    // cases.
    d->ungated_table->setCurrentCell(0, 0);
    f.state.reporter.answers << QStringLiteral("&Yes");
    d->ungated_pins_remove();
    if (refused) {
        // The same warning twice, once from the add and once from the remove.
        QCOMPARE(f.warnings(), (QStringList{warning, warning}));
        QVERIFY(f.seen.isEmpty());
        QCOMPARE(rows(d->ungated_table), QStringList{"14|VCC"});
    } else {
        QCOMPARE(f.seen, QStringList{"Ungated Pin"});
        QCOMPARE(f.warnings(), QStringList{"Do you want to remove pin=14 net=VCC ?"});
        QCOMPARE(rows(d->ungated_table), QStringList{"7|GND"});
    }
}

void tst_component_prop::ungated_pin_editor_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no pin") << "" << "VCC" << "Invalid Pin. Change it.";
    QTest::newRow("pin 0") << "0" << "VCC" << "Invalid Pin. Change it.";
    QTest::newRow("blank net") << "12" << "  " << "Invalid Net. Change it.";
    QTest::newRow("a pin's number") << "3" << "VCC" << "Duplicated Pin. Change it.";
    // Number 4 is in use, but by a partpin, so it is accepted.
    QTest::newRow("a partpin's number") << "4" << "VCC" << "";
    // The component already has 9;VCC. A second ungated pin 9 is allowed, as the duplicate check
    // looks at pins alone.
    QTest::newRow("another ungated pin's number") << "9" << "VDD" << "";
}

// Only pins (kind 8) of the component count as duplicates.
void tst_component_prop::ungated_pin_editor()
{
    QFETCH(QString, pin);
    QFETCH(QString, net);
    QFETCH(QString, warning);
    fixture f(false);
    f.add_pins(OBJ_PIN, {1, 2, 3});
    f.add_pins(OBJ_PARTPIN, {4});
    f.c->ungated_pins = QStringLiteral("9;VCC");
    auto d = f.dialog();
    f.script << pin_editor(pin, net);
    d->ungated_pins_add();
    QCOMPARE(f.warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    // The table starts with the one stored row. A refused pin adds nothing, an accepted one makes
    // it two.
    QCOMPARE(d->ungated_table->rowCount(), warning.isEmpty() ? 2 : 1);
    // value(0) gives a default message when the list is empty, so the good rows compare an empty
    // title instead of reading past the end.
    QCOMPARE(f.state.reporter.messages.value(0).title, warning.isEmpty() ? QString() : QStringLiteral("Molvex"));
}

void tst_component_prop::device_editor_refusals_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("footprint");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty device") << "" << "dip14.pff" << "Invalid Device. Change it.";
    QTest::newRow("blank device") << " " << "dip14.pff" << "Invalid Device. Change it.";
    QTest::newRow("empty footprint") << "DIP" << "" << "Invalid Footprint. Change it.";
    // The semicolon separates the fields of the devices text. "DIP;a;b.pff" would read back as
    // device DIP with footprint "a" and a second device "b.pff".
    QTest::newRow("footprint holding ;") << "DIP" << "a;b.pff" << "Invalid Footprint. Change it.";
    QTest::newRow("good") << "DIP" << "dip14.pff" << "";
}

// A device that could not be read back from the devices text is refused.
void tst_component_prop::device_editor_refusals()
{
    QFETCH(QString, device);
    QFETCH(QString, footprint);
    QFETCH(QString, warning);
    test_state state;
    win_devices_edit e(nullptr, Qt::Dialog, -1, device, footprint);
    e.accept();
    QCOMPARE(e.result(), int(warning.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(state.reporter.last_text(), warning);
}

// Add, Edit and Remove in a symbol file: rows sorted by device; the results
// carry the new text; a device's footprint must fit the document's pins.
void tst_component_prop::devices_add_edit_remove()
{
    fixture f(true, folders());
    f.add_pins(OBJ_PIN, numbers(12));
    f.c->ungated_pins = QStringLiteral("7;GND");
    auto d = f.dialog(true);
    // The table's ungated pins count: 12 pins + 14;VCC fit a 14-pad footprint.
    f.script << pin_editor(QStringLiteral("14"), QStringLiteral("VCC"));
    d->ungated_pins_add();
    // This step opens the browser twice from inside the device editor. Each choose is queued just
    // before the call that uses it, since the outer step is already off the list.
    f.script << [&f](QDialog &dlg) {
        auto &e = dynamic_cast<win_devices_edit &>(dlg);
        e.device_edit->setText(QStringLiteral("DIP"));
        f.script << choose(QStringLiteral("dip16.pff"));
        e.change_footprint();   // refused: does not fit
        f.script << choose(QStringLiteral("dip14.pff"));
        e.change_footprint();
        e.accept();
        return e.result();
    };
    d->devices_add();
    // Exactly one warning: dip16.pff was refused, and the second choice, dip14.pff, went through.
    QCOMPARE(f.warnings(), QStringList{"Wrong footprint: pad numbers incompatible."});
    QCOMPARE(rows(d->devices_table), QStringList{"DIP|dip14.pff"});
    f.script << device_editor(QStringLiteral("AA"), QStringLiteral("dip14.pff"));
    d->devices_add();
    // "AA" sorts before "DIP", so adding it moved the DIP row to index 1.
    d->devices_table->setCurrentCell(1, 0);
    // The name is typed here, not chosen in the browser, and so8.pff is taken although its 8 pads
    // do not match the pins. The fit is tested when a footprint is browsed for.
    f.script << device_editor(QStringLiteral("B"), QStringLiteral("so8.pff"));
    d->devices_edit();
    QCOMPARE(rows(d->devices_table), (QStringList{"AA|dip14.pff", "B|so8.pff"}));
    d->devices_table->setCurrentCell(0, 0);
    // Answering No must keep both rows and the current row, because the second devices_remove
    // below acts on the same row AA.
    f.state.reporter.answers << QStringLiteral("&No");
    d->devices_remove();
    QCOMPARE(d->devices_table->rowCount(), 2);
    QCOMPARE(f.warnings().last(), QStringLiteral("Do you want to remove device=AA footprint=dip14.pff ?"));
    f.state.reporter.answers << QStringLiteral("&Yes");
    d->devices_remove();
    d->accept();
    QCOMPARE(d->results().devices, QStringLiteral("B;so8.pff"));
    // This table was edited, so its text is rebuilt from the rows in their text order: "14" before
    // "7", though 7;GND was stored first.
    QCOMPARE(d->results().ungated_pins, QStringLiteral("14;VCC;7;GND"));
    QVERIFY(d->changed());
}

// Device Add tests the fit on a scratch copy: Cancel leaves the edited
// component's objects and ungated pins as they were.
void tst_component_prop::cancel_after_device_edit_leaves_the_model()
{
    fixture f(true, folders());
    f.add_pins(OBJ_PIN, numbers(14));
    f.c->ungated_pins = QStringLiteral("15;VCC");
    auto d = f.dialog(true);
    d->ungated_table->setCurrentCell(0, 0);
    f.script << pin_editor(QStringLiteral("16"), QStringLiteral("GND"));
    d->ungated_pins_add();
    f.script << [&f](QDialog &dlg) {
        auto &e = dynamic_cast<win_devices_edit &>(dlg);
        f.script << choose(QStringLiteral("dip16.pff"));
        // The 14 pins and the stored 15 alone would lack pad 16, so the missing warning shows that
        // the unsaved table row was counted.
        e.change_footprint();   // fits the table's state: 14 pins, 15 and 16
        return int(QDialog::Rejected);
    };
    d->devices_edit();   // no current row: nothing
    // The one dialog seen so far is the pin editor. Had devices_edit opened an editor, it would
    // have used up the step meant for devices_add.
    QVERIFY(f.seen.size() == 1);
    d->devices_add();
    QVERIFY(f.warnings().isEmpty());
    // The list was empty from the start, so an object in it could only have come from the fit
    // test.
    QVERIFY(f.c->objects.isEmpty());
    QCOMPARE(f.c->ungated_pins, QStringLiteral("15;VCC"));
    QCOMPARE(d->devices_table->rowCount(), 0);
    d->reject();
    QCOMPARE(f.c->devices, QString());
}

void tst_component_prop::browse_fits_rule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("link");
    // A refused choice leaves the old link in the field, so the expected link is old.pff.
    QTest::newRow("14 pins, 16 pads: refused") << "dip16.pff" << false << "old.pff";
    QTest::newRow("fits") << "dip14.pff" << false << "dip14.pff";
    QTest::newRow("unreadable: accepted unchecked") << "broken.pff" << true << "broken.pff";
}

void tst_component_prop::browse_fits_rule()
{
    QFETCH(QString, chosen);
    QFETCH(bool, force);
    QFETCH(QString, link);
    fixture f(false, folders());
    f.add_pins(OBJ_PIN, numbers(14));
    f.c->footprint_link = QStringLiteral("old.pff");
    auto d = f.dialog();
    // The force flag matters for broken.pff alone: there is no pad list to compare, so the link is
    // taken without a fit test.
    f.script << choose(chosen, force);
    d->browse();
    QCOMPARE(f.seen, QStringList{"Choose a footprint"});
    QCOMPARE(d->footprint_edit->text(), link);
    const bool refused = link == QStringLiteral("old.pff");
    // Looks for this one text instead of comparing the whole list, so other messages do not
    // disturb the check.
    QCOMPARE(f.warnings().contains(QStringLiteral("Wrong footprint: pad numbers incompatible.")), refused);
    d->accept();
    QCOMPARE(d->changed(), !refused);
}

// change_component_prop brings the other gates in line on redo and undo
// with no main window: part_update_all works on the project alone.
void tst_component_prop::undo_and_redo_without_a_window()
{
    test_state state;
    app_state &g = globals();
    g.project = std::make_unique<myProject>();
    g.open_file_type = FILE_PROJECT;
    myDocument *s1 = g.project->add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
    myDocument *s2 = g.project->add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc;
    QList<myComponent *> gates;
    // One gate is on S1 and two are on S2, so the update has to cross documents and also reach two
    // gates on the same one.
    for (myDocument *d : {s1, s2, s2}) {
        myComponent *c = d->create_component();
        c->ident = QStringLiteral("U1");
        c->idstamp = 9;
        c->part_count = 3;
        // The size is read before the append, which numbers the gates 1, 2 and 3.
        c->part = gates.size() + 1;
        d->components.append(c);
        gates << c;
    }
    g.current_document = s1;
    // Starts from the values the gate has now, so only the two fields set below differ.
    component_properties values = component_properties::of(gates[0]);
    values.ident = QStringLiteral("U4");
    values.value = QStringLiteral("74HC00");
    QUndoStack stack;
    // push takes ownership of the command and calls its redo at once, so the new values are in
    // place right after this line.
    stack.push(new change_component_prop(*s1, values));
    // Ident and value are checked as one text, "U4" + "74HC00". The value was empty before, so
    // undo must bring back plain "U1".
    for (const myComponent *c : gates)
        QCOMPARE(c->ident + c->value, QStringLiteral("U474HC00"));
    stack.undo();
    for (const myComponent *c : gates)
        QCOMPARE(c->ident + c->value, QStringLiteral("U1"));
    stack.redo();
    // The third gate is on S2, while the command was made for S1.
    QCOMPARE(gates[2]->ident, QStringLiteral("U4"));
    g.current_document = nullptr;
}

// Ok on a dialog left alone changes nothing, whatever the stored texts hold:
// blanks, a line break, a text longer than a field shows, an alias of two
// words, an ident another component has too (as a file may hold). A field
// the user does edit is taken as typed.
void tst_component_prop::untouched_ok_keeps_values_data()
{
    QTest::addColumn<bool>("symbol_file");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("ident");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("footprint");
    // A QLineEdit holds 32767 characters by default, so reading this text back from the field
    // would cut it.
    const QString longer(40000, QLatin1Char('k'));   // beyond what a field holds
    QTest::newRow("blanks") << false << "U" << " U1 " << "  10k " << " lib/ R.pff ";
    QTest::newRow("line break") << false << "U" << "U1" << "10k\n5%" << "a\nb.pff";
    QTest::newRow("long value") << false << "U" << "U1" << longer << "";
    // The body adds another component R1 with idstamp 9, while the edited one has 3. Typed by
    // hand, this ident would be refused as a duplicate.
    QTest::newRow("ident shared with another part") << false << "U" << "R1" << "1k" << "";
    QTest::newRow("empty ident and value") << false << "U" << "" << "" << "";
    // Read back through the alias cut this would become "My", so an untouched alias has to come
    // from the stored text.
    QTest::newRow("alias of two words") << true << "My Part" << "U***" << "" << "";
    QTest::newRow("alias with blanks") << true << " RN " << "U***" << "" << "";
}

void tst_component_prop::untouched_ok_keeps_values()
{
    QFETCH(bool, symbol_file);
    QFETCH(QString, alias);
    QFETCH(QString, ident);
    QFETCH(QString, value);
    QFETCH(QString, footprint);
    fixture f(symbol_file);
    if (!symbol_file) {
        myComponent *other = f.sheet->create_component();
        other->ident = QStringLiteral("R1");
        other->idstamp = 9;
        f.sheet->components.append(other);
        f.c->value = value;
        f.c->footprint_link = footprint;
    }
    f.c->alias = alias;
    f.c->ident = ident;
    {
        // The inner block destroys this dialog before the second one is built on the same
        // component.
        auto d = f.dialog(symbol_file);
        d->accept();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY2(!d->changed(), "Ok on an untouched dialog is no change");
        QCOMPARE(d->results().alias, alias);
        QCOMPARE(d->results().ident, ident);
        QCOMPARE(d->results().value, f.c->value);
        QCOMPARE(d->results().footprint_link, f.c->footprint_link);
        QVERIFY(f.warnings().isEmpty());
    }
    // Edited, a field gives what was typed.
    auto d = f.dialog(symbol_file);
    if (symbol_file) {
        // The leading blank is skipped and the rest is cut at the next one, which leaves "Q".
        d->alias_combo->setEditText(QStringLiteral(" Q  fet"));
        d->accept();
        QCOMPARE(d->results().alias, QStringLiteral("Q"));
    } else {
        // Unlike an alias, a value keeps its blanks: " 22k " must come back whole.
        d->value_edit->setText(QStringLiteral(" 22k "));
        d->accept();
        QCOMPARE(d->results().value, QStringLiteral(" 22k "));
        // Holds for the rows with ident "R1" or an empty one too. Editing the value must not bring
        // the untouched ident under the rules that would refuse it.
        QCOMPARE(d->results().ident, ident);   // left alone
    }
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(d->changed());
}

// The test class is declared in this source file, so the moc output has to be included below for
// its Q_OBJECT code to be compiled.
QTEST_MAIN(tst_component_prop)
#include "tst_component_prop.moc"
