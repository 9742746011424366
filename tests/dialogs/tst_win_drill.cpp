// The Drill dialog: its presets from the project file, and Ok, which writes
// the drill files and closes, or says there is nothing to drill, or keeps
// the old file when the user says No, staying open in both cases.
#include "dialogs/win_drill.h"
#include "output/drill_files.h"
#include "output/output_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QFileInfo>
#include <QtTest>

using namespace output_fixtures;

class tst_win_drill : public QObject {
    Q_OBJECT
private slots:
    void presets()
    {
        test_state state;
        myDocument board(false);
        win_drill d(&board, globals().settings, QStringLiteral("/some/folder/Power.Indicator.mvx"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Drill"));
        QCOMPARE(d.e_root->text(), QStringLiteral("Power.Indicator"));
        QCOMPARE(d.e_directory->text(), QStringLiteral("/some/folder"));
        QVERIFY(!d.c_only_selected->isChecked());
        QVERIFY(!d.b_directory->icon().isNull());
    }

    void ok_writes_or_stays_open()
    {
        test_state state;
        QTemporaryDir dir;
        myDocument board(false);
        through_pad(board, 3149, 100000, 50000);
        via(board, 1574, 0, 0, true);
        win_drill d(&board, globals().settings, dir.filePath(QStringLiteral("demo.mvx")));
        const QString through = dir.filePath(QStringLiteral("demo_from_Top_to_Bottom.drl"));

        // Only selected: the via alone.
        d.c_only_selected->setChecked(true);
        d.show();
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(state.reporter.messages.isEmpty());
        QCOMPARE(read_file_bytes(through),
                 write_drill_file(collect_drill_spans(board, true).value(0)));
        QVERIFY(read_file_bytes(through).contains("T1C0.0157"));
        QVERIFY(!read_file_bytes(through).contains("T2"));

        // The user keeps the old file: nothing changes, the dialog stays.
        const QByteArray before = read_file_bytes(through);
        d.c_only_selected->setChecked(false);
        d.setResult(0);
        d.show();
        state.reporter.answers = QStringList{QStringLiteral("No")};
        d.accept();
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QCOMPARE(read_file_bytes(through), before);

        // Nothing selected to drill: said so, nothing changes, still open.
        for (myObject *o : board.scene)
            o->selected = false;
        d.c_only_selected->setChecked(true);
        state.reporter.clear();
        d.accept();
        QVERIFY(d.isVisible());
        QCOMPARE(state.reporter.messages.size(), 1);
        QCOMPARE(state.reporter.messages[0].kind, report_kind::information);
        QCOMPARE(state.reporter.messages[0].title, QStringLiteral("Molvex"));
        QCOMPARE(state.reporter.messages[0].text, QStringLiteral("No holes to drill."));
        QCOMPARE(read_file_bytes(through), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        // Everything, to another root: written, closed.
        d.c_only_selected->setChecked(false);
        d.e_root->setText(QStringLiteral("other"));
        state.reporter.clear();
        d.accept();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(state.reporter.messages.isEmpty());
        QVERIFY(read_file_bytes(dir.filePath(QStringLiteral("other_from_Top_to_Bottom.drl"))).contains("T1C0.0314\nT2C0.0157\n"));

        // A project never saved names no folder: refused, nothing written anywhere.
        win_drill untitled(&board, globals().settings, QString());
        QCOMPARE(untitled.e_directory->text(), QString());
        untitled.show();
        state.reporter.clear();
        untitled.accept();
        QVERIFY(untitled.isVisible());
        QCOMPARE(state.reporter.last_text(), QStringLiteral("No directory selected."));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/_from_Top_to_Bottom.drl")));
    }

    // A folder typed in that does not exist yet is made; one that cannot
    // be made is said once, and the dialog stays open.
    void ok_makes_the_folder()
    {
        test_state state;
        QTemporaryDir dir;
        myDocument board(false);
        through_pad(board, 3149, 100000, 50000);
        win_drill d(&board, globals().settings, dir.filePath(QStringLiteral("demo.mvx")));
        const QString out = dir.filePath(QStringLiteral("fab/drills"));
        d.e_directory->setText(out);
        d.show();
        d.accept();
        QVERIFY(state.reporter.messages.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(read_file_bytes(out + QStringLiteral("/demo_from_Top_to_Bottom.drl")).contains("T1C0.0314"));

        QFile in_the_way(dir.filePath(QStringLiteral("blocked")));
        QVERIFY(in_the_way.open(QIODevice::WriteOnly));
        in_the_way.close();
        const QString blocked = dir.filePath(QStringLiteral("blocked/drills"));
        d.e_directory->setText(blocked);
        d.setResult(0);
        d.show();
        d.accept();
        QVERIFY(d.isVisible());
        QCOMPARE(state.reporter.messages.size(), 1);
        QCOMPARE(state.reporter.last_text(),
                 QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(blocked)));
    }
};

QTEST_MAIN(tst_win_drill)
#include "tst_win_drill.moc"
