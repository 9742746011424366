// The layer table in its three forms, the Layers dialog and the Gerber
// dialog: rows and icons, what each click changes at once, what closing
// runs, and what Ok writes, asks and refuses.
#include "dialogs/my_layers.h"
#include "dialogs/win_edit_layers.h"
#include "dialogs/win_gerber.h"
#include "font/vector_font.h"
#include "model/document.h"
#include "model/settings.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QFileInfo>
#include <QtTest>

namespace {

// A board of a new project and the design settings the table reads.
struct board {
    // Declared first, so it is destroyed last, after the document. Tests read messages and queue
    // answers through its reporter.
    test_state state;
    design_settings settings;
    // false makes a board, not a schematic. Each test builds its own, so layer flags changed by
    // clicks do not reach the next test.
    myDocument doc{false};
};

// The marks in the columns are icons, so a mark is on when its cell has a non-null icon. A cell
// without an item counts as off.
bool shows(const My_Layers &t, int row, int column)
{
    const QTableWidgetItem *it = t.item(row, column);
    return it && !it->icon().isNull();
}

// A left click (or another button) in the middle of a cell, or at a point
// of the viewport.
void click_at(My_Layers &t, const QPoint &p, Qt::MouseButton button = Qt::LeftButton)
{
    // In a Qt item view the viewport receives the mouse events, not the table itself, and p is in
    // the viewport's coordinates.
    QTest::mouseClick(t.viewport(), button, Qt::NoModifier, p);
}
void click(My_Layers &t, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    // visualRect() gives viewport coordinates, which click_at() takes as they are. They depend on
    // the current layout, so the tests size and show the table before they click.
    click_at(t, t.visualRect(t.model()->index(row, column)).center(), button);
}

// The reverse of layer_of_row(), found by trying each row, so that tests can name a layer instead
// of fixing a row number. Gives -1 for a layer the table does not list.
int row_of(const My_Layers &t, int layer)
{
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.layer_of_row(r) == layer)
            return r;
    return -1;
}

} // namespace

// Each test builds a table or dialog on its own board and drives it with simulated mouse and key
// events. Clicks in the table write straight into the document's layer_state, and the Gerber
// dialog takes the layers to write from there. Where a slot has a partner with the same name and
// _data, Qt Test runs it once for each row added by the partner.
class tst_layers_table : public QObject {
    Q_OBJECT
private slots:
    void rows_of_each_form_data();
    void rows_of_each_form();
    void visibility_form_clicks();
    void ignored_presses();
    void printing_and_gerber_forms_data();
    void printing_and_gerber_forms();
    void layers_dialog_updates_tools_however_closed_data();
    void layers_dialog_updates_tools_however_closed();
    void gerber_dialog_presets();
    void gerber_dialog_ok();
    void gerber_dialog_makes_folder_data();
    void gerber_dialog_makes_folder();
    void gerber_dialog_existing_files();
    void gerber_dialog_failed_file();
};

void tst_layers_table::rows_of_each_form_data()
{
    // The form decides the columns: 'V' has the name, the current layer and the visibility, while
    // 'P' and 'G' have the name and one flag. layer_state holds three bytes for a layer: 0
    // visible, 1 printed, 2 written to Gerber.
    QTest::addColumn<char>("form");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("flag");   // byte of layer_state shown in column 1 (-1: the current layer)
    QTest::newRow("visibility") << 'V' << 3 << -1;
    QTest::newRow("printing") << 'P' << 2 << 1;
    QTest::newRow("gerber") << 'G' << 2 << 2;
}

void tst_layers_table::rows_of_each_form()
{
    QFETCH(char, form);
    QFETCH(int, columns);
    QFETCH(int, flag);
    board b;
    // A different layer is set in each of the three bytes, so a form that showed the wrong byte
    // would fail.
    b.doc.layer_state[LAYER_SILK_TOP][0] = 0;
    b.doc.layer_state[LAYER_HELP][1] = 0;
    b.doc.layer_state[LAYER_MASK_TOP][2] = 1;
    My_Layers t(&b.doc, b.settings);
    t.form = form;
    QSignalSpy status(&t, &My_Layers::status_changed);
    t.rebuild_rows();
    QCOMPARE(status.count(), 1);
    QCOMPARE(t.columnCount(), columns);
    // Exactly the ten board layers, Board to Help; never a schematic layer.
    QCOMPARE(t.rowCount(), 10);
    for (int r = 0; r < 10; ++r) {
        // The board layers have consecutive numbers, so row 0 is LAYER_BOARD and row 9 is
        // LAYER_BOARD + 9.
        const int layer = r + LAYER_BOARD;
        QCOMPARE(t.layer_of_row(r), layer);
        QCOMPARE(t.item(r, 0)->text(), layer_key(layer));
        // Samples the middle of the 16x16 icon, to read its fill and not an edge.
        QCOMPARE(t.item(r, 0)->icon().pixmap(16, 16).toImage().pixel(8, 8), b.settings.layers[layer].colour.rgb());
        // In 'V' column 1 marks the current layer, which is LAYER_COPPER_TOP in a new board; in
        // the other forms it shows the flag byte.
        const bool on = flag < 0 ? layer == LAYER_COPPER_TOP : b.doc.layer_state[layer][flag] != 0;
        QCOMPARE(shows(t, r, 1), on);
        if (form == 'V')
            QCOMPARE(shows(t, r, 2), layer != LAYER_SILK_TOP);
    }
    // One past the last row there is no layer, hence -1.
    QCOMPARE(t.layer_of_row(10), -1);
    QCOMPARE(t.columnWidth(1), 30);
    t.resize(300, 400);
    // The mark columns stay 30 wide and the name takes the rest: in a viewport of 298 that is 238
    // with three columns and 268 with two.
    QCOMPARE(t.columnWidth(0), t.viewport()->width() - 30 * (columns - 1));
    // Every row shows at the preferred height.
    QVERIFY(t.preferred_height() >= 10 * t.rowHeight(0));
}

void tst_layers_table::visibility_form_clicks()
{
    board b;
    b.doc.layer_state[LAYER_SILK_TOP][0] = 0;
    My_Layers t(&b.doc, b.settings);
    t.resize(300, 400);
    t.rebuild_rows();
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Both spies are attached after rebuild_rows(), which sends status_changed itself, so the
    // counts start at zero.
    QSignalSpy repaint(&t, &My_Layers::document_changed);
    QSignalSpy status(&t, &My_Layers::status_changed);
    const int silk = row_of(t, LAYER_SILK_TOP), copper = row_of(t, LAYER_COPPER_TOP);

    // The eye of the current layer does nothing: it cannot be hidden.
    click(t, copper, 2);
    // The cast gives both sides the type int, as QCOMPARE needs, and makes a failure print a
    // number instead of a character.
    QCOMPARE(int(b.doc.layer_state[LAYER_COPPER_TOP][0]), 1);
    QCOMPARE(repaint.count(), 0);

    // Making a hidden layer current shows it too; the pen moves.
    click(t, silk, 1);
    QCOMPARE(int(b.doc.current_layer), int(LAYER_SILK_TOP));
    QCOMPARE(int(b.doc.layer_state[LAYER_SILK_TOP][0]), 1);
    QVERIFY(shows(t, silk, 1) && shows(t, silk, 2));
    QVERIFY(!shows(t, copper, 1));
    QCOMPARE(repaint.count(), 1);
    QCOMPARE(status.count(), 1);

    // The eye of another layer toggles it.
    click(t, copper, 2);
    // The same click did nothing at the start. It works now because LAYER_SILK_TOP has become the
    // current layer.
    QCOMPARE(int(b.doc.layer_state[LAYER_COPPER_TOP][0]), 0);
    QVERIFY(!shows(t, copper, 2));
    click(t, copper, 2);
    QCOMPARE(int(b.doc.layer_state[LAYER_COPPER_TOP][0]), 1);
    QVERIFY(shows(t, copper, 2));
    // One repaint for the new current layer and one for each of the two eye clicks: 1 + 2 = 3.
    QCOMPARE(repaint.count(), 3);
    // The name column does nothing.
    click(t, copper, 0);
    QCOMPARE(int(b.doc.current_layer), int(LAYER_SILK_TOP));
    QCOMPARE(repaint.count(), 3);
}

void tst_layers_table::ignored_presses()
{
    board b;
    My_Layers t(&b.doc, b.settings);
    t.resize(300, 800);   // room below the last row
    t.rebuild_rows();
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Row 9 is the last of the ten. The check that follows makes sure a click 10 pixels below it
    // still lands inside the viewport; otherwise the test would prove nothing.
    const QRect last = t.visualRect(t.model()->index(9, 1));
    QVERIFY(last.bottom() + 20 < t.viewport()->height());
    // A copy of the flags of all layers, so that a change to a layer that was not clicked is found
    // too.
    unsigned char before[layer_count][3];
    memcpy(before, b.doc.layer_state, sizeof before);
    // Below the last row, and the right button on a cell: nothing.
    click_at(t, QPoint(last.center().x(), last.bottom() + 10));
    // Columns 1 and 2 both react to the left button in this form, so the right button is tried on
    // both.
    click(t, 3, 1, Qt::RightButton);
    click(t, 3, 2, Qt::RightButton);
    QCOMPARE(memcmp(before, b.doc.layer_state, sizeof before), 0);
    QCOMPARE(int(b.doc.current_layer), int(LAYER_COPPER_TOP));
}

void tst_layers_table::printing_and_gerber_forms_data()
{
    QTest::addColumn<char>("form");
    QTest::addColumn<int>("flag");
    // flag is the byte of layer_state that the form edits, which lets one test body serve both
    // forms.
    QTest::newRow("printing") << 'P' << 1;
    QTest::newRow("gerber") << 'G' << 2;
}

void tst_layers_table::printing_and_gerber_forms()
{
    QFETCH(char, form);
    QFETCH(int, flag);
    board b;
    My_Layers t(&b.doc, b.settings);
    t.form = form;
    t.resize(300, 400);
    t.rebuild_rows();
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const int row = row_of(t, LAYER_MASK_BOTTOM);
    // Kept so that the test holds for either starting value: the first click must invert it and
    // the second must bring it back.
    const unsigned char was = b.doc.layer_state[LAYER_MASK_BOTTOM][flag];
    click(t, row, 1);
    // !was is a bool, so the cast gives it the type of the stored byte. The byte must be exactly 0
    // or 1.
    QCOMPARE(b.doc.layer_state[LAYER_MASK_BOTTOM][flag], static_cast<unsigned char>(!was));
    QCOMPARE(shows(t, row, 1), !was);
    click(t, row, 1);
    QCOMPARE(b.doc.layer_state[LAYER_MASK_BOTTOM][flag], was);
    QCOMPARE(shows(t, row, 1), bool(was));
    // Neither the current layer nor the visibility changes here.
    click(t, row, 0);
    QCOMPARE(int(b.doc.current_layer), int(LAYER_COPPER_TOP));
    QCOMPARE(int(b.doc.layer_state[LAYER_MASK_BOTTOM][0]), 1);
}

void tst_layers_table::layers_dialog_updates_tools_however_closed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ok") << "ok";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("title bar") << "close";
}

void tst_layers_table::layers_dialog_updates_tools_however_closed()
{
    QFETCH(QString, how);
    board b;
    win_edit_layers d(&b.doc, b.settings);
    QCOMPARE(d.windowTitle(), QStringLiteral("Layers"));
    QCOMPARE(d.table->form, 'V');
    QCOMPARE(d.table->rowCount(), 10);
    // At its preferred height the table shows all ten rows, so none has to be scrolled to.
    QCOMPARE(d.table->height(), d.table->preferred_height());
    int updates = 0;
    // Called when the dialog closes, to update the tools; here it only counts the calls.
    d.layer_change = [&] { ++updates; };
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    click(*d.table, row_of(*d.table, LAYER_SILK_TOP), 1);
    QCOMPARE(updates, 0);   // the change is at once, the update at closing
    QCOMPARE(int(b.doc.current_layer), int(LAYER_SILK_TOP));
    if (how == QLatin1String("ok"))
        QTest::mouseClick(d.b_ok, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    // Exactly one, whichever way the dialog closed: zero would mean a way out that skips the
    // update, two that it ran twice for one closing.
    QCOMPARE(updates, 1);
    QVERIFY(!d.isVisible());
    // Escape does not undo the click, because the table has already written it to the document.
    QCOMPARE(int(b.doc.current_layer), int(LAYER_SILK_TOP));
}

void tst_layers_table::gerber_dialog_presets()
{
    board b;
    // The dialog only takes the path apart here. Just the last suffix goes, so demo.v2.mvx gives
    // the name demo.v2. The bool picks the variant: false for one file per layer, true for the
    // board and drills file.
    win_gerber g(&b.doc, b.settings, QStringLiteral("/work/demo/demo.v2.mvx"), false, QStringLiteral("1.4.3"));
    QCOMPARE(g.windowTitle(), QStringLiteral("Gerber"));
    QVERIFY(g.layers);
    QCOMPARE(g.layers->form, 'G');
    QCOMPARE(g.e_name->text(), QStringLiteral("demo.v2"));
    QCOMPARE(g.e_directory->text(), QStringLiteral("/work/demo"));
    QVERIFY(!g.c_only_selected->isChecked());
    QVERIFY(g.b_ok->isDefault());
    // The folder button offers the folder typed, and takes what is chosen.
    QString offered;
    // Takes the place of a folder chooser, so the test needs no user. An empty string stands for a
    // cancelled choice and must leave the field alone.
    g.choose_directory = [&](const QString &start) {
        offered = start;
        return QString();
    };
    QTest::mouseClick(g.b_directory, Qt::LeftButton);
    QCOMPARE(offered, QStringLiteral("/work/demo"));
    QCOMPARE(g.e_directory->text(), QStringLiteral("/work/demo"));   // cancelled: kept
    g.choose_directory = [](const QString &) { return QStringLiteral("/tmp/plots"); };
    QTest::mouseClick(g.b_directory, Qt::LeftButton);
    QCOMPARE(g.e_directory->text(), QStringLiteral("/tmp/plots"));

    win_gerber d(&b.doc, b.settings, QStringLiteral("/work/demo/demo.mvx"), true, QStringLiteral("1.4.3"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Board and Drills"));
    // This variant has no layer table, so layers is null and must be checked before use.
    QVERIFY(!d.layers);
    QCOMPARE(d.e_name->text(), QStringLiteral("demo_board_and_drills"));
}

void tst_layers_table::gerber_dialog_ok()
{
    board b;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    win_gerber g(&b.doc, b.settings, dir.filePath(QStringLiteral("demo.mvx")), false, QStringLiteral("1.4.3"));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // No layer ticked: said, nothing written, the dialog stays open.
    QTest::mouseClick(g.b_ok, Qt::LeftButton);
    // A new board has no Gerber flag set, so the first Ok finds nothing to write.
    QCOMPARE(b.state.reporter.last_text(), QStringLiteral("No layer selected."));
    // A project never saved names no folder: refused, not written to "/".
    {
        // An empty project path gives an empty folder and an empty name. Joined with a slash and
        // the suffix they would make "/_board_and_drills.gbr", the path looked for below.
        win_gerber untitled(&b.doc, b.settings, QString(), true, QStringLiteral("1.4.3"));
        QCOMPARE(untitled.e_directory->text(), QString());
        untitled.show();
        QTest::mouseClick(untitled.b_ok, Qt::LeftButton);
        QCOMPARE(b.state.reporter.last_text(), QStringLiteral("No directory selected."));
        QVERIFY(untitled.isVisible());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/_board_and_drills.gbr")));
    }
    QVERIFY(g.isVisible());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Two layers ticked in the table: two files.
    click(*g.layers, row_of(*g.layers, LAYER_SILK_TOP), 1);
    click(*g.layers, row_of(*g.layers, LAYER_COPPER_TOP), 1);
    // Drops the messages of the two refusals, so that the next check sees only what this Ok
    // reports.
    b.state.reporter.clear();
    QTest::mouseClick(g.b_ok, Qt::LeftButton);
    QVERIFY(b.state.reporter.messages.isEmpty());
    QVERIFY(!g.isVisible());
    QCOMPARE(g.result(), int(QDialog::Accepted));
    QVERIFY(g.all_written);
    // QDir lists by name, so CopperTop comes first although SilkTop was clicked first. A file name
    // is the name from the dialog, an underscore, the layer and .gbr.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"demo_CopperTop.gbr", "demo_SilkTop.gbr"}));
    QVERIFY(read_file_bytes(dir.filePath(QStringLiteral("demo_SilkTop.gbr"))).startsWith("G04 Gerber R-274X file produced by Molvex 1.4.3*\n"));
}

// A folder typed into the dialog that does not exist yet is made before the
// files are written; when it cannot be made, one message says so (not one
// per file), nothing is written and the dialog stays open.
void tst_layers_table::gerber_dialog_makes_folder_data()
{
    QTest::addColumn<bool>("blocked");   // a file stands where a folder must go
    QTest::newRow("missing folders made") << false;
    QTest::newRow("a file in the way") << true;
}

void tst_layers_table::gerber_dialog_makes_folder()
{
    QFETCH(bool, blocked);
    board b;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two levels are missing, plots and new, so the whole path has to be made and not just its
    // last folder.
    const QString out = dir.filePath(QStringLiteral("plots/new"));
    if (blocked) {
        QFile f(dir.filePath(QStringLiteral("plots")));
        // The file closes at the end of the block and stays behind empty. No folder can be made
        // beneath it.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    win_gerber g(&b.doc, b.settings, dir.filePath(QStringLiteral("demo.mvx")), false, QStringLiteral("1.4.3"));
    // Replaces the project's folder, which the constructor filled in.
    g.e_directory->setText(out);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    click(*g.layers, row_of(*g.layers, LAYER_SILK_TOP), 1);
    click(*g.layers, row_of(*g.layers, LAYER_COPPER_TOP), 1);
    b.state.reporter.clear();
    QTest::mouseClick(g.b_ok, Qt::LeftButton);
    if (blocked) {
        // Two layers are ticked but there is one message, so the folder is dealt with before any
        // file is tried.
        QCOMPARE(b.state.reporter.messages.size(), 1);
        QCOMPARE(b.state.reporter.messages[0].kind, report_kind::warning);
        QCOMPARE(b.state.reporter.last_text(),
                 QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(out)));
        QVERIFY(g.isVisible());
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(g.files_written.isEmpty());
    } else {
        QVERIFY(b.state.reporter.messages.isEmpty());
        QVERIFY(!g.isVisible());
        QVERIFY(g.all_written);
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"demo_CopperTop.gbr", "demo_SilkTop.gbr"}));
    }
}

void tst_layers_table::gerber_dialog_existing_files()
{
    board b;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name the dialog presets for demo.mvx in this variant, so Ok meets the file without any
    // typing.
    QFile old(dir.filePath(QStringLiteral("demo_board_and_drills.gbr")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closed before the dialog runs, so the bytes are in the file and not in a buffer. From here
    // on old only supplies the file name.
    old.close();
    win_gerber g(&b.doc, b.settings, dir.filePath(QStringLiteral("demo.mvx")), true, QStringLiteral("1.4.3"));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // "&No": nothing written, still open.
    b.state.reporter.answers << QStringLiteral("&No");
    // The answer has to be queued before this click, because the question is asked and answered
    // while the click is handled.
    QTest::mouseClick(g.b_ok, Qt::LeftButton);
    QCOMPARE(b.state.reporter.messages.size(), 1);
    // A reference into messages, so it is used only before the next click, which can add an entry
    // and move the list's contents.
    const report_message &q = b.state.reporter.messages[0];
    QCOMPARE(q.text, QStringLiteral("File already exists. Overwrite?"));
    QCOMPARE(q.title, QStringLiteral("Molvex"));
    QCOMPARE(q.buttons, (QStringList{"&Yes", "&No"}));
    QVERIFY(g.isVisible());
    QCOMPARE(read_file_bytes(old.fileName()), QByteArray("old"));
    // "&Yes": overwritten, closed.
    b.state.reporter.answers << QStringLiteral("&Yes");
    QTest::mouseClick(g.b_ok, Qt::LeftButton);
    QVERIFY(!g.isVisible());
    // M02* ends a Gerber file, so the new content was written through to its last line.
    QVERIFY(read_file_bytes(old.fileName()).endsWith("M02*\n"));
}

void tst_layers_table::gerber_dialog_failed_file()
{
    board b;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("demo_Board.gbr"))));   // a folder in the way
    // Ticks the two layers directly in the document, before the dialog is built, in place of
    // clicks in its table.
    b.doc.layer_state[LAYER_BOARD][2] = 1;
    b.doc.layer_state[LAYER_HELP][2] = 1;
    win_gerber g(&b.doc, b.settings, dir.filePath(QStringLiteral("demo.mvx")), false, QStringLiteral("1.4.3"));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    b.state.reporter.answers << QStringLiteral("&Yes");   // the folder counts as an existing file
    QTest::mouseClick(g.b_ok, Qt::LeftButton);
    // One failed file does not stop the rest: Board fails, Help is still written, and the dialog
    // closes with all_written false. A folder that cannot be made keeps the dialog open instead.
    QVERIFY(!g.all_written);
    QVERIFY(!g.isVisible());
    QVERIFY(b.state.reporter.last_text().startsWith(
        QStringLiteral("Cannot write file %1:\n").arg(dir.filePath(QStringLiteral("demo_Board.gbr")))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("demo_Help.gbr"))));
}

// The tables and dialogs are widgets, so they need the QApplication this macro creates.
QTEST_MAIN(tst_layers_table)
#include "tst_layers_table.moc"
