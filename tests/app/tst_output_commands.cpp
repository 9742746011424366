// Document ▸ Layers and Output ▸ Gerber / Board and Drills on the example
// board in the window, as a user runs them: the dialogs open modal over the
// window and act on the current board.
#include "app/win_main.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_edit_layers.h"
#include "dialogs/win_gerber.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "output/gerber_plot.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Runs act on the modal dialog of type T once it is open.
template <class T>
void when_open(const std::function<void(T &)> &act, bool *seen)
{
    QTimer::singleShot(0, [act, seen] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            *seen = true;
            act(*d);
        } else {
            when_open<T>(act, seen);
        }
    });
}

void click_cell(My_Layers &t, int layer, int column)
{
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.layer_of_row(r) == layer)
            QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier,
                              t.visualRect(t.model()->index(r, column)).center());
}

// The example project open in a window, its board current, copied into a
// temporary folder so the plots land there.
struct fixture {
    test_state state;
    QTemporaryDir dir;
    std::unique_ptr<win_main> w;
    myDocument *board = nullptr;

    fixture()
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        const QString path = dir.filePath(QStringLiteral("demo.mvx"));
        QFile::copy(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), path);
        if (!w->open_file(path))
            return;
        for (int i = 0; i < w->tabs->count(); ++i)
            if (w->document_kind(i) == DOC_BOARD)
                w->tabs->setCurrentIndex(i);
        board = globals().current_document;
        w->show();
    }
};

} // namespace

class tst_output_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layers_dialog_switches_tools();
    void gerber_writes_the_ticked_layers();
    void board_and_drills();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_output_commands::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_output_commands::layers_dialog_switches_tools()
{
    fixture f;
    QVERIFY(f.board && !f.board->is_schematic);
    win_main &w = *f.w;
    QCOMPARE(int(f.board->current_layer), int(LAYER_COPPER_TOP));
    w.a_actions_connection->trigger();
    QVERIFY(w.a_actions_connection->isChecked());

    // SilkTop made current, Ok: the wire tool gives way to the polyline tool.
    bool seen = false;
    when_open<win_edit_layers>([](win_edit_layers &d) {
        click_cell(*d.table, LAYER_SILK_TOP, 1);
        // The status bar's layer box follows at once.
        QCOMPARE(main_window()->sb_layer_box->currentText(), QStringLiteral("SilkTop"));
        QTest::mouseClick(d.b_ok, Qt::LeftButton);
    }, &seen);
    w.a_documents_layers->trigger();
    QVERIFY(seen);
    QCOMPARE(int(f.board->current_layer), int(LAYER_SILK_TOP));
    QVERIFY(w.a_actions_polyline->isChecked());
    QVERIFY(!w.a_actions_connection->isEnabled());

    // Hide SilkBottom, make CopperTop current again, close with Escape:
    // the wire tool is back.
    seen = false;
    when_open<win_edit_layers>([](win_edit_layers &d) {
        click_cell(*d.table, LAYER_SILK_BOTTOM, 2);
        click_cell(*d.table, LAYER_COPPER_TOP, 1);
        QTest::keyClick(&d, Qt::Key_Escape);
    }, &seen);
    w.a_documents_layers->trigger();
    QVERIFY(seen);
    QCOMPARE(int(f.board->current_layer), int(LAYER_COPPER_TOP));
    QCOMPARE(int(f.board->layer_state[LAYER_SILK_BOTTOM][0]), 0);
    QVERIFY(w.a_actions_connection->isChecked());
}

void tst_output_commands::gerber_writes_the_ticked_layers()
{
    fixture f;
    QVERIFY(f.board);
    win_main &w = *f.w;
    bool seen = false;
    QString title, name, directory;
    QList<int> shown_at_start, used_at_start;
    when_open<win_gerber>([&](win_gerber &d) {
        title = d.windowTitle();
        name = d.e_name->text();
        directory = d.e_directory->text();
        // The layers that hold something start ticked: the ticks shown are
        // the flags the run uses.
        My_Layers &t = *d.layers;
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.item(r, 1) && !t.item(r, 1)->icon().isNull())
                shown_at_start << t.layer_of_row(r);
        used_at_start = gerber_flagged_layers(*globals().current_document);
        // Down to CopperTop and SilkTop, clicking the names (a whole row
        // is the box) or the ticks.
        for (int r = 0; r < t.rowCount(); ++r) {
            const int l = t.layer_of_row(r);
            const bool want = l == LAYER_COPPER_TOP || l == LAYER_SILK_TOP;
            if (want != shown_at_start.contains(l))
                click_cell(t, l, l % 2);
        }
        QTest::mouseClick(d.b_ok, Qt::LeftButton);
    }, &seen);
    w.a_output_gerber->trigger();
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Gerber"));
    QCOMPARE(shown_at_start, used_at_start);
    for (int l : {LAYER_BOARD, LAYER_COPPER_TOP, LAYER_MASK_TOP})
        QVERIFY2(shown_at_start.contains(l), qPrintable(QString::number(l)));
    QVERIFY(!shown_at_start.contains(LAYER_PASTE_BOTTOM));   // nothing there
    QCOMPARE(name, QStringLiteral("demo"));
    QCOMPARE(directory, QFileInfo(f.dir.path()).absoluteFilePath());
    // The example's plane was out of date: filled before the dialog, so
    // nothing is said of sketched planes.
    QVERIFY(f.state.reporter.messages.isEmpty());
    QVERIFY(!f.board->groundplanes_unfilled);
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*.gbr")}),
             (QStringList{"demo_CopperTop.gbr", "demo_SilkTop.gbr"}));
    // The flags stay on the board for the next run.
    QCOMPARE(int(f.board->layer_state[LAYER_COPPER_TOP][2]), 1);
    QCOMPARE(int(f.board->layer_state[LAYER_SILK_TOP][2]), 1);
}

void tst_output_commands::board_and_drills()
{
    fixture f;
    QVERIFY(f.board);
    bool seen = false;
    when_open<win_gerber>([](win_gerber &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Board and Drills"));
        QTest::mouseClick(d.b_ok, Qt::LeftButton);
    }, &seen);
    f.w->a_output_board_and_drills->trigger();
    QVERIFY(seen);
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*.gbr")}), QStringList{"demo_board_and_drills.gbr"});
}

QTEST_MAIN(tst_output_commands)
#include "tst_output_commands.moc"
