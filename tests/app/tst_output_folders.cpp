// The output dialogs of a project as a user meets them twice: each opens in
// the folder it last wrote to for that project (another project keeps its
// own), and after writing the status bar says what was written and where.
// Also the status bar's layer box, which shows whole layer names.
#include "app/output_folders.h"
#include "app/win_main.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_gerber.h"
#include "dialogs/win_print.h"
#include "model/document.h"
#include "model/globals.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A copy of the example project at path, open in a window.
bool copy_example(const QString &path)
{
    return QFile::copy(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), path);
}

struct fixture {
    test_state state;
    std::unique_ptr<win_main> w;
    bool open = false;

    explicit fixture(const QString &project)
    {
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        open = w->open_file(project);
        w->resize(1000, 700);
    }
    void show(int kind)
    {
        for (int i = 0; i < w->tabs->count(); ++i)
            if (w->document_kind(i) == kind)
                w->tabs->setCurrentIndex(i);
    }
};

// Runs one output through its dialog: the folder it opened with comes back
// in `opened`; it writes into `folder`.
using output_run = std::function<void(fixture &f, const QString &folder, QString &opened)>;

void run_gerber(fixture &f, const QString &folder, QString &opened, bool board_and_drills)
{
    f.show(DOC_BOARD);
    // Three layers ticked for Gerber (the ticks live on the board).
    myDocument *board = globals().current_document;
    for (int l = LAYER_BOARD; l <= LAYER_HELP; ++l)
        board->layer_state[l][2] = l == LAYER_COPPER_TOP || l == LAYER_COPPER_BOTTOM || l == LAYER_BOARD;
    f.w->run_dialog = [&](QDialog &d) {
        auto &g = dynamic_cast<win_gerber &>(d);
        opened = g.e_directory->text();
        g.e_directory->setText(folder);
        g.accept();
        return g.result();
    };
    (board_and_drills ? f.w->a_output_board_and_drills : f.w->a_output_gerber)->trigger();
}

const output_run gerber_run = [](fixture &f, const QString &folder, QString &opened) {
    run_gerber(f, folder, opened, false);
};
const output_run board_and_drills_run = [](fixture &f, const QString &folder, QString &opened) {
    run_gerber(f, folder, opened, true);
};
const output_run drill_run = [](fixture &f, const QString &folder, QString &opened) {
    f.show(DOC_BOARD);
    f.w->run_dialog = [&](QDialog &d) {
        auto &g = dynamic_cast<win_drill &>(d);
        opened = g.e_directory->text();
        g.e_directory->setText(folder);
        g.accept();
        return g.result();
    };
    f.w->a_output_drill->trigger();
};
const output_run bom_run = [](fixture &f, const QString &folder, QString &opened) {
    f.show(DOC_SCHEMATIC);
    f.w->run_dialog = [&](QDialog &d) {
        auto &b = dynamic_cast<win_bill_of_materials &>(d);
        b.run_chooser = [&](QFileDialog &chooser) {
            opened = chooser.directory().absolutePath();
            chooser.selectFile(folder + QStringLiteral("/parts.txt"));
            return true;
        };
        b.save_as_csv();
        return int(QDialog::Rejected);   // closed after saving
    };
    f.w->a_output_bom->trigger();
};
const output_run pdf_run = [](fixture &f, const QString &folder, QString &opened) {
    f.show(DOC_BOARD);
    f.w->file_dialog = [&](bool, const QString &, const QString &directory, const QString &) {
        opened = directory;
        return folder + QStringLiteral("/board.pdf");
    };
    f.w->run_dialog = [](QDialog &d) {
        auto &p = dynamic_cast<win_print &>(d);
        p.accept();
        return p.result();
    };
    f.w->a_file_print_to_pdf->trigger();
};

} // namespace

Q_DECLARE_METATYPE(output_run)

class tst_output_folders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(sandbox_.ok()); }
    void init() { settings_sandbox::clear(); }
    void output_opens_where_it_wrote_data();
    void output_opens_where_it_wrote();
    void messages_data();
    void messages();
    void layer_box_shows_whole_names();

private:
    settings_sandbox sandbox_;
};

void tst_output_folders::output_opens_where_it_wrote_data()
{
    QTest::addColumn<output_run>("run");
    QTest::addColumn<QString>("file");      // a file it writes into the folder
    QTest::addColumn<QString>("message");   // the status bar after it, %1 the folder
    QTest::newRow("gerber") << gerber_run << "demo_CopperTop.gbr" << "Wrote 3 Gerber files to %1";
    QTest::newRow("board and drills") << board_and_drills_run << "demo_board_and_drills.gbr" << "Wrote 1 Gerber file to %1";
    QTest::newRow("drill") << drill_run << "demo_from_Top_to_Bottom.drl" << "Wrote 1 drill file to %1";
    QTest::newRow("bill of materials") << bom_run << "parts.txt" << "Wrote the bill of materials to %1/parts.txt";
    QTest::newRow("pdf") << pdf_run << "board.pdf" << "Wrote %1/board.pdf";
}

void tst_output_folders::output_opens_where_it_wrote()
{
    QFETCH(output_run, run);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("demo.mvx"));
    const QString other_project = dir.filePath(QStringLiteral("other/other.mvx"));
    QVERIFY(copy_example(project));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
    QVERIFY(copy_example(other_project));
    const QString fab = dir.filePath(QStringLiteral("fab"));
    QVERIFY(QDir().mkpath(fab));
    QString opened;
    {
        fixture f(project);
        QVERIFY(f.open);
        // The first time: the project's folder (as before).
        run(f, fab, opened);
        QCOMPARE(QDir(opened).absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY2(QFile::exists(fab + QLatin1Char('/') + file), qPrintable(f.w->statusBar()->currentMessage()));
        QCOMPARE(f.w->statusBar()->currentMessage(), message.arg(QDir::toNativeSeparators(fab)));

        // The second time, in the same window: where it wrote.
        opened.clear();
        run(f, fab, opened);
        QCOMPARE(QDir(opened).absolutePath(), fab);
    }
    {
        // In a new session on the same project: still there.
        fixture f(project);
        QVERIFY(f.open);
        opened.clear();
        run(f, fab, opened);
        QCOMPARE(QDir(opened).absolutePath(), fab);
    }
    {
        // Another project has its own memory: it starts in its own folder.
        fixture f(other_project);
        QVERIFY(f.open);
        opened.clear();
        run(f, fab, opened);
        QCOMPARE(QDir(opened).absolutePath(), QFileInfo(other_project).absolutePath());
    }
}

void tst_output_folders::messages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("message");
    QTest::newRow("gerber") << int(output_kind::gerber) << 6 << 6 << "Wrote 6 Gerber files to /fab";
    QTest::newRow("one gerber") << int(output_kind::gerber) << 1 << 1 << "Wrote 1 Gerber file to /fab";
    QTest::newRow("gerber, some failed") << int(output_kind::gerber) << 4 << 6 << "Wrote 4 of 6 Gerber files to /fab";
    QTest::newRow("drill") << int(output_kind::drill) << 2 << 2 << "Wrote 2 drill files to /fab";
    QTest::newRow("drill, one failed") << int(output_kind::drill) << 1 << 2 << "Wrote 1 of 2 drill files to /fab";
    QTest::newRow("percent in the folder") << int(output_kind::drill) << 3 << 3 << "Wrote 3 drill files to /fab%1";
}

void tst_output_folders::messages()
{
    QFETCH(int, kind);
    QFETCH(int, written);
    QFETCH(int, wanted);
    QFETCH(QString, message);
    const QString where = message.mid(message.lastIndexOf(QLatin1Char(' ')) + 1);
    QCOMPARE(output_written_message(output_kind(kind), written, wanted, where), QDir::toNativeSeparators(message));
}

void tst_output_folders::layer_box_shows_whole_names()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("demo.mvx"));
    QVERIFY(copy_example(project));
    fixture f(project);
    QVERIFY(f.open);
    f.w->resize(800, 600);
    f.w->show();
    f.show(DOC_BOARD);
    QCoreApplication::processEvents();
    QComboBox *box = f.w->sb_layer_box;
    QVERIFY(box->isVisible());
    QCOMPARE(box->count(), 10);
    // The widest name with its swatch fits in the box as laid out.
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QVERIFY2(box->width() >= widest + box->iconSize().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(box->width()).arg(widest + box->iconSize().width())));
    QVERIFY(box->width() >= box->sizeHint().width());
    // Its list too: the longest entry is not cut short there either.
    QVERIFY(box->view()->minimumWidth() >= box->view()->sizeHintForColumn(0));
    // As it opens: every entry as wide as its delegate draws it fits the list.
    box->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *list = box->view();
    QVERIFY(list->isVisible());
    for (int i = 0; i < box->count(); ++i) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.decorationSize = box->iconSize();
        option.features |= QStyleOptionViewItem::HasDecoration;
        const int needed = list->itemDelegate()->sizeHint(option, box->model()->index(i, 0)).width();
        QVERIFY2(list->viewport()->width() >= needed,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(box->itemText(i)).arg(list->viewport()->width()).arg(needed)));
    }
    box->hidePopup();
}

QTEST_MAIN(tst_output_folders)
#include "tst_output_folders.moc"
