// Drill files of a board: the holes collected per layer span, the file
// names, the command that writes them safely, and gerbv reading them back.
#include "model/settings.h"
#include "output/drill_files.h"
#include "output/excellon_writer.h"
#include "output/gerbv_reader.h"
#include "output/output_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace output_fixtures;

namespace {

const QString molvex = QStringLiteral("Molvex");
const QString question = QStringLiteral("All 1 previous drill file(s) will be deleted. Proceed?");

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList files_in(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_drill_files : public QObject {
    Q_OBJECT
    design_settings settings;

    QString through_file(const QTemporaryDir &dir) const
    {
        return drill_file_name(dir.path(), QStringLiteral("demo"), LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, settings);
    }

private slots:
    void file_names_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("name");
        QTest::newRow("through") << int(LAYER_COPPER_TOP) << int(LAYER_COPPER_BOTTOM) << "dir/demo_from_Top_to_Bottom.drl";
        QTest::newRow("other span") << int(LAYER_COPPER_TOP) << int(LAYER_SILK_BOTTOM) << "dir/demo_from_Top_to_SilkBottom.drl";
    }
    void file_names()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, name);
        QCOMPARE(drill_file_name(QStringLiteral("dir"), QStringLiteral("demo"), from, to, settings), name);
    }

    // Three pads of 0.8 mm and two vias of 0.4 mm, a via first in the list:
    // T1 is the via size and its holes come first. SMD pads and other objects
    // drill nothing; a hole recorded bottom to top is a through hole.
    void holes_of_one_board()
    {
        myDocument board(false);
        via(board, 1574, 100000, 50000);
        through_pad(board, 3149, 0, 0);
        through_pad(board, 3149, 20000, -30000);
        via(board, 1574, 40000, 10000);
        through_pad(board, 3149, 60000, 10000);
        hole(board, OBJ_PAD, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3149, 5000, 5000);        // SMD, top
        hole(board, OBJ_PAD, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM, 3149, 6000, 6000);  // SMD, bottom
        myObject *text = board.create_object(OBJ_TEXT);
        text->layer = text->layer_to = LAYER_SILK_TOP;
        board.scene.add(text);

        const QVector<drill_span> spans = collect_drill_spans(board, false);
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans[0].from, int(LAYER_COPPER_TOP));
        QCOMPARE(spans[0].to, int(LAYER_COPPER_BOTTOM));
        QCOMPARE(spans[0].holes.size(), 5);
        const QByteArray expected = QByteArray("M48|M72|;FILE_FORMAT=2:4|INCH,TZ|T1C0.0157|T2C0.0314|%|G05|"
                                               "T1|X10000Y-5000|X4000Y-1000|"
                                               "T2|X0Y0|X2000Y3000|X6000Y-1000|T00|M30|")
                                        .replace('|', excellon_writer::native_line_end());
        QCOMPARE(write_drill_file(spans[0]), expected);

        // Recorded from the bottom layer to the top one: the same span (and,
        // on the higher layer, first in the list).
        hole(board, OBJ_VIA, LAYER_COPPER_BOTTOM, LAYER_COPPER_TOP, 1574, 1000, 2000);
        const QVector<drill_span> turned = collect_drill_spans(board, false);
        QCOMPARE(turned.size(), 1);
        QCOMPARE(turned[0].holes.size(), 6);
        QCOMPARE(turned[0].holes[0].x, 1000);
        QVERIFY(write_drill_file(turned[0]).contains("T1" + excellon_writer::native_line_end() + "X100Y-200"));
    }

    // Spans in order of first appearance; "Only selected?" keeps selected
    // holes only.
    void spans_and_selection()
    {
        myDocument board(false);
        hole(board, OBJ_VIA, LAYER_COPPER_TOP, LAYER_SILK_BOTTOM, 1000, 1, 1, true);
        through_pad(board, 3149, 10, 10);
        hole(board, OBJ_VIA, LAYER_SILK_BOTTOM, LAYER_COPPER_TOP, 1000, 2, 2);
        through_pad(board, 3149, 20, 20, true);
        QVector<drill_span> spans = collect_drill_spans(board, false);
        QCOMPARE(spans.size(), 2);
        // Layer 10 comes first in the list: its via opens the first span.
        QCOMPARE(spans[0].to, int(LAYER_SILK_BOTTOM));
        QCOMPARE(spans[0].holes.size(), 2);
        QCOMPARE(spans[1].to, int(LAYER_COPPER_BOTTOM));
        QCOMPARE(spans[1].holes.size(), 2);
        spans = collect_drill_spans(board, true);
        QCOMPARE(spans.size(), 2);
        QCOMPARE(spans[0].holes.size(), 1);
        QCOMPARE(spans[0].holes[0].x, 1);
        QCOMPARE(spans[1].holes.size(), 1);
        QCOMPARE(spans[1].holes[0].x, 20);
    }

    // Nothing to drill (only SMD pads, or "Only selected?" with no hole
    // selected): nothing asked, nothing changes on disk.
    void no_holes_change_nothing()
    {
        test_state state;
        QTemporaryDir dir;
        myDocument smd_only(false);
        hole(smd_only, OBJ_PAD, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3149, 0, 0);
        myDocument unselected(false);
        through_pad(unselected, 3149, 10, 10, false);
        hole(unselected, OBJ_PAD, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM, 3149, 0, 0, true);
        QVERIFY(put(through_file(dir), "old"));
        for (const myDocument *board : {&smd_only, &unselected}) {
            const drill_result r = write_drill_files(*board, {dir.path(), QStringLiteral("demo"), true},
                                                     settings, state.reporter);
            QCOMPARE(r.status, drill_result::no_holes);
            QVERIFY(r.written.isEmpty());
        }
        QVERIFY(state.reporter.messages.isEmpty());
        QCOMPARE(files_in(dir.path()), QStringList{QStringLiteral("demo_from_Top_to_Bottom.drl")});
        QCOMPARE(read_file_bytes(through_file(dir)), QByteArray("old"));
        QCOMPARE(drill_no_holes_message(), QStringLiteral("No holes to drill."));
    }

    // An old through-hole file: asked once; No keeps everything, Yes replaces
    // it with the complete new file.
    void old_file_asked_about()
    {
        test_state state;
        QTemporaryDir dir;
        myDocument board(false);
        through_pad(board, 3149, 0, 0);
        QVERIFY(put(through_file(dir), "old"));
        const drill_request request{dir.path(), QStringLiteral("demo"), false};

        state.reporter.answers = QStringList{QStringLiteral("No")};
        drill_result r = write_drill_files(board, request, settings, state.reporter);
        QCOMPARE(r.status, drill_result::declined);
        QCOMPARE(state.reporter.messages.size(), 1);
        const report_message asked = state.reporter.messages[0];
        QCOMPARE(asked.kind, report_kind::warning);
        QCOMPARE(asked.title, molvex);
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
        QCOMPARE(read_file_bytes(through_file(dir)), QByteArray("old"));

        state.reporter.clear();
        state.reporter.answers = QStringList{QStringLiteral("Yes")};
        r = write_drill_files(board, request, settings, state.reporter);
        QCOMPARE(r.status, drill_result::done);
        QCOMPARE(r.written, QStringList{through_file(dir)});
        QVERIFY(r.failed.isEmpty());
        QCOMPARE(state.reporter.messages.size(), 1);
        QCOMPARE(read_file_bytes(through_file(dir)), write_drill_file(collect_drill_spans(board, false)[0]));
        QCOMPARE(files_in(dir.path()).size(), 1);
    }

    // Long runs show their progress; Cancel comes before anything is written,
    // whichever span it falls on, and the old file stays.
    void cancel_writes_nothing_data()
    {
        QTest::addColumn<int>("cancel_after");
        QTest::newRow("before the first span") << 0;
        QTest::newRow("before the second span") << 1;
    }
    void cancel_writes_nothing()
    {
        QFETCH(int, cancel_after);
        test_state state;
        QTemporaryDir dir;
        myDocument board(false);
        through_pad(board, 3149, 0, 0);
        hole(board, OBJ_VIA, LAYER_COPPER_TOP, LAYER_SILK_BOTTOM, 1000, 30, 30);
        QCOMPARE(collect_drill_spans(board, false).size(), 2);
        QVERIFY(put(through_file(dir), "old"));
        state.reporter.answers = QStringList{QStringLiteral("Yes")};
        state.reporter.cancel_after = cancel_after;
        const drill_result r = write_drill_files(board, {dir.path(), QStringLiteral("demo"), false}, settings,
                                                 state.reporter);
        QCOMPARE(r.status, drill_result::cancelled);
        QVERIFY(r.written.isEmpty());
        QCOMPARE(state.reporter.progress_labels, QStringList{QStringLiteral("Writing drill files")});
        QCOMPARE(files_in(dir.path()), QStringList{QStringLiteral("demo_from_Top_to_Bottom.drl")});
        QCOMPARE(read_file_bytes(through_file(dir)), QByteArray("old"));
    }

    // The old through-hole file that no new span replaces goes once the new
    // files are written, and stays when one of them fails.
    void old_file_removed_only_after_success()
    {
        test_state state;
        QTemporaryDir dir;
        myDocument board(false);
        through_pad(board, 3149, 0, 0);
        hole(board, OBJ_VIA, LAYER_COPPER_TOP, LAYER_SILK_BOTTOM, 1000, 5, 5, true);
        const QString other = drill_file_name(dir.path(), QStringLiteral("demo"), LAYER_COPPER_TOP, LAYER_SILK_BOTTOM, settings);
        const drill_request selected{dir.path(), QStringLiteral("demo"), true};

        // The other span's name is taken by a folder: it cannot be written,
        // so the old through-hole file is kept.
        QVERIFY(put(through_file(dir), "old"));
        QVERIFY(QDir().mkdir(other));
        state.reporter.answers = QStringList{QStringLiteral("Yes")};
        drill_result r = write_drill_files(board, selected, settings, state.reporter);
        QCOMPARE(r.status, drill_result::done);
        QVERIFY(r.written.isEmpty());
        QCOMPARE(r.failed, QStringList{other});
        QCOMPARE(state.reporter.messages.size(), 2);
        QCOMPARE(state.reporter.messages[1].kind, report_kind::warning);
        QCOMPARE(state.reporter.messages[1].title, molvex);
        QCOMPARE(state.reporter.messages[1].text,
                 QStringLiteral("Cannot write file %1:\nit is not a regular file").arg(other));
        QCOMPARE(read_file_bytes(through_file(dir)), QByteArray("old"));

        // All spans: the through-hole file is still written when the other fails.
        state.reporter.clear();
        state.reporter.answers = QStringList{QStringLiteral("Yes")};
        r = write_drill_files(board, {dir.path(), QStringLiteral("demo"), false}, settings, state.reporter);
        QCOMPARE(r.written, QStringList{through_file(dir)});
        QCOMPARE(r.failed, QStringList{other});
        QVERIFY(read_file_bytes(through_file(dir)).startsWith("M48"));

        // Once the other span can be written, the through-hole file (not
        // selected now) is removed after it.
        QVERIFY(QDir().rmdir(other));
        state.reporter.clear();
        state.reporter.answers = QStringList{QStringLiteral("Yes")};
        r = write_drill_files(board, selected, settings, state.reporter);
        QCOMPARE(r.written, QStringList{other});
        QVERIFY(r.failed.isEmpty());
        QVERIFY(!QFile::exists(through_file(dir)));
        QCOMPARE(files_in(dir.path()), QStringList{QStringLiteral("demo_from_Top_to_SilkBottom.drl")});
        // No through-hole file now: no question.
        state.reporter.clear();
        r = write_drill_files(board, selected, settings, state.reporter);
        QCOMPARE(r.status, drill_result::done);
        QVERIFY(state.reporter.messages.isEmpty());
    }

    // A table of drills from 0.1 mm to 3.2 mm: gerbv reads every size true
    // (within the 0.0001 inch the format keeps) and every hole at its place,
    // without a word on stderr.
    void gerbv_reads_sizes_and_positions()
    {
        if (gerbv_reader::program().isEmpty())
            QFAIL("gerbv is not installed (scripts/setup installs it)");
        QTemporaryDir dir;
        myDocument board(false);
        QVector<int> drills;
        QVector<QPoint> places;
        for (int tenth = 1; tenth <= 32; ++tenth) {
            const int drill = qRound(tenth * 393.7);
            const QPoint p(tenth * 25017 - 400000, 123457 - tenth * 31111);
            via(board, drill, p.x(), p.y());
            drills.append(drill);
            places.append(p);
        }
        const QString name = drill_file_name(dir.path(), QStringLiteral("table"), LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, settings);
        test_state state;
        QCOMPARE(write_drill_files(board, {dir.path(), QStringLiteral("table"), false}, settings, state.reporter).written,
                 QStringList{name});

        QVector<gerbv_reader::flash> flashes;
        const gerbv_reader::run r = gerbv_reader::read_flashes(name, dir.filePath(QStringLiteral("back.gbr")), flashes);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(flashes.size(), drills.size());
        for (int i = 0; i < drills.size(); ++i) {
            const double true_inches = (i + 1) / 10.0 / 25.4;
            QVERIFY2(std::abs(flashes[i].size - true_inches) < 0.0001 + 1e-9,
                     qPrintable(QStringLiteral("%1 mm read as %2 in").arg((i + 1) / 10.0).arg(flashes[i].size)));
            QCOMPARE(qRound64(flashes[i].size * 10000), qint64(drills[i] / 10));
            QCOMPARE(flashes[i].x, qint64(places[i].x() / 10) * 100);
            QCOMPARE(flashes[i].y, qint64(-places[i].y() / 10) * 100);
        }

        const QString png = dir.filePath(QStringLiteral("table.png"));
        const gerbv_reader::run shown = gerbv_reader::export_png(name, png);
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.err, QString());
        QImage image(png);
        QVERIFY(!image.isNull());
        if (!qEnvironmentVariableIsEmpty("MOLVEX_KEEP_PNG"))
            image.save(qEnvironmentVariable("MOLVEX_KEEP_PNG"));
    }
};

QTEST_GUILESS_MAIN(tst_drill_files)
#include "tst_drill_files.moc"
