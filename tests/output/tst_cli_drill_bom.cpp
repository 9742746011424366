// molvex-cli drill and bom, run as a user runs them: on the example project
// and on small projects made here, with their messages and failures.
#include "io/file_format.h"
#include "model/globals.h"
#include "output/bill_of_materials.h"
#include "output/drill_files.h"
#include "output/gerbv_reader.h"
#include "output/output_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace output_fixtures;

namespace {

cli_result run(const QStringList &args, qint64 file_limit = -1)
{
    return run_molvex_cli(args, QString(), file_limit, 60000);
}

const QString example = source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"));

} // namespace

class tst_cli_drill_bom : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString &n) const { return dir_.filePath(n); }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(molvex_cli_path()))
            QFAIL("molvex-cli is not built");
        test_state state;
        // A board without holes (one SMD pad), and sheets with a quad gate
        // and values that differ only in case.
        myProject smd;
        myDocument &board = *smd.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc;
        hole(board, OBJ_PAD, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3149, 1000, 1000);
        QVERIFY(write_file(path(QStringLiteral("smd.mvx")), smd, FILE_PROJECT));
        myProject parts;
        myDocument &s1 = *parts.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet 1"))->doc;
        myDocument &s2 = *parts.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet 2"))->doc;
        component(s1, QStringLiteral("R1"), QStringLiteral("10k"), 1);
        component(s1, QStringLiteral("U1"), QStringLiteral("TL074"), 2, 4, 1);
        component(s2, QStringLiteral("U1"), QStringLiteral("TL074"), 2, 4, 2);
        component(s2, QStringLiteral("U1"), QStringLiteral("TL074"), 2, 4, 3);
        component(s2, QStringLiteral("U1"), QStringLiteral("TL074"), 2, 4, 4);
        component(s2, QStringLiteral("R2"), QStringLiteral("10K"), 3);
        component(s2, QStringLiteral("R3"), QStringLiteral("10k"), 4);
        QVERIFY(write_file(path(QStringLiteral("parts.mvx")), parts, FILE_PROJECT));
    }

    // What Ok writes, one line per file, and gerbv reads it at its places.
    void drill_example()
    {
        QTemporaryDir out;
        const cli_result r = run({QStringLiteral("drill"), example, out.path()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        const QString name = out.filePath(QStringLiteral("Power_Indicator_from_Top_to_Bottom.drl"));
        QCOMPARE(r.out, (name + QLatin1Char('\n')).toUtf8());

        test_state state;
        myProject p;
        int type = 0;
        QVERIFY(read_file(example, p, type));
        QCOMPARE(read_file_bytes(name), write_drill_file(collect_drill_spans(*p.board, false).value(0)));

        QVector<gerbv_reader::flash> flashes;
        const gerbv_reader::run back = gerbv_reader::read_flashes(name, out.filePath(QStringLiteral("back.gbr")), flashes);
        QCOMPARE(back.code, 0);
        QCOMPARE(back.err, QString());
        QCOMPARE(flashes.size(), 8);
        for (const gerbv_reader::flash &f : flashes)
            QVERIFY(qAbs(f.size - 1.0 / 25.4) < 0.0001);
        // J1's first pad: document (20000, 40000).
        QCOMPARE(flashes[0].x, qint64(200000));
        QCOMPARE(flashes[0].y, qint64(-400000));
    }

    void drill_nothing_to_drill()
    {
        QTemporaryDir out;
        const cli_result r = run({QStringLiteral("drill"), path(QStringLiteral("smd.mvx")), out.path()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("No holes to drill.\n"));
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // A file that cannot be written: exit 1 with the program's message, the
    // old file as it was.
    void drill_cannot_write()
    {
        QTemporaryDir out;
        const QString name = out.filePath(QStringLiteral("Power_Indicator_from_Top_to_Bottom.drl"));
        {
            QFile old(name);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const cli_result r = run({QStringLiteral("drill"), example, out.path()}, 40);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains(QStringLiteral("Cannot write file %1:\n").arg(name)), qPrintable(r.err));
        QCOMPARE(read_file_bytes(name), QByteArray("old"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QFileInfo(name).fileName()});

        // A folder under a file cannot be made: one line says so, nothing is written.
        const cli_result blocked = run({QStringLiteral("drill"), example, name + QStringLiteral("/sub")});
        QCOMPARE(blocked.code, 1);
        QVERIFY2(blocked.err.startsWith(QStringLiteral("Cannot make the output folder ")), qPrintable(blocked.err));
        QCOMPARE(blocked.err.count(QLatin1Char('\n')), 0);
        QCOMPARE(run({QStringLiteral("drill"), example}).code, 1);
    }

    // The rows of a freshly opened dialog: the header, natural ident order,
    // the quad gate once, 10k and 10K apart.
    void bom_printed_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not grouped") << QStringList()
            << QByteArray("Ident\tValue\tDocument\tFootprint\r\nR1\t10k\tSheet 1\t\r\nR2\t10K\tSheet 2\t\r\n"
                          "R3\t10k\tSheet 2\t\r\nU1\tTL074\tSheet 1\t\r\n");
        QTest::newRow("grouped") << QStringList{QStringLiteral("--grouped")}
            << QByteArray("Quantity\tIdent\tValue\tFootprint\r\n2\tR1, R3\t10k\t\r\n1\tR2\t10K\t\r\n1\tU1\tTL074\t\r\n");
    }
    void bom_printed()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, text);
        const cli_result r = run(QStringList{QStringLiteral("bom"), path(QStringLiteral("parts.mvx"))} + options);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, text);
    }

    // --text writes the same bytes as Save of a text file, --csv those of a
    // CSV file; a file that cannot be written gives exit 1 and the message.
    void bom_to_file()
    {
        const QString out = path(QStringLiteral("bom.txt"));
        cli_result r = run({QStringLiteral("bom"), example, QStringLiteral("--grouped"), QStringLiteral("--text"), out});
        QCOMPARE(r.code, 0);
        test_state state;
        myProject p;
        int type = 0;
        QVERIFY(read_file(example, p, type));
        QVector<bom_row> rows = bill_of_materials(p, true);
        sort_bom_natural(rows, true);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(read_file_bytes(out), bom_export_text(rows, bom_headers(true)));
        QCOMPARE(run({QStringLiteral("bom"), example, QStringLiteral("--grouped")}).out,
                 bom_export_text(rows, bom_headers(true)));
        const QString csv = path(QStringLiteral("bom.csv"));
        r = run({QStringLiteral("bom"), example, QStringLiteral("--grouped"), QStringLiteral("--csv"), csv});
        QCOMPARE(r.code, 0);
        QCOMPARE(read_file_bytes(csv), bom_csv_text(rows, bom_headers(true)));
        QVERIFY(read_file_bytes(csv).startsWith("Quantity,Ident,Value,Footprint\r\n"));

        QVERIFY(QDir().mkdir(path(QStringLiteral("folder.txt"))));
        r = run({QStringLiteral("bom"), example, QStringLiteral("--csv"), path(QStringLiteral("folder.txt"))});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("Cannot write file %1:\nit is not a regular file").arg(path(QStringLiteral("folder.txt"))));
        QCOMPARE(run({QStringLiteral("bom"), example, QStringLiteral("--csv")}).code, 1);
        QCOMPARE(run({QStringLiteral("bom"), example, QStringLiteral("--sorted")}).code, 1);
    }
};

QTEST_GUILESS_MAIN(tst_cli_drill_bom)
#include "tst_cli_drill_bom.moc"
