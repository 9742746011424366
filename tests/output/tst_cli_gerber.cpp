// molvex-cli gerber and render --layers, run as a user runs them from the
// data folder: the files written and named, the lines printed, the refusals
// and failures with their exit codes.
#include "gerber_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A path relative to the data folder, so it resolves only because run() hands that folder to the
// CLI runner. Output paths come from dir_ and are absolute.
const QString example = QStringLiteral("Projects/Power_Indicator.mvx");

cli_result run(const QStringList &args)
{
    return run_molvex_cli(args, source_path(QStringLiteral("data")));
}

// Skipping empty parts drops the empty string after the final newline, so two printed lines give
// two entries. It also means a stray blank line in the output would go unnoticed.
QStringList out_lines(const cli_result &r)
{
    return QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// QtTest calls the private slots in declaration order, initTestCase first. The tests don't depend
// on each other's results, as each writes under its own name in dir_.
class tst_cli_gerber : public QObject {
    Q_OBJECT
private slots:
    // A skip here skips the whole class, so a build without the CLI doesn't count as a failure.
    void initTestCase();
    void all_ten_layers_by_default();
    void chosen_layers();
    void board_and_drills();
    void refusals_data();
    void refusals();
    void failed_file_fails_the_command();
    void render_only_the_layers_asked();

private:
    // Shared by all tests and deleted with its contents when the object is destroyed. A new test
    // needs a name not used yet, because several tests compare the complete file list of their
    // folder.
    QTemporaryDir dir_;
};

void tst_cli_gerber::initTestCase()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QVERIFY(dir_.isValid());
}

void tst_cli_gerber::all_ten_layers_by_default()
{
    const QString out = dir_.filePath(QStringLiteral("all"));
    QVERIFY(QDir().mkpath(out));
    const cli_result r = run({QStringLiteral("gerber"), example, out});
    QCOMPARE(r.code, 0);
    // The order matters: it is the layer order in which the lines must be printed.
    const QStringList keys{"Board", "PasteTop", "SilkTop", "MaskTop", "CopperTop",
                           "CopperBottom", "MaskBottom", "SilkBottom", "PasteBottom", "Help"};
    QStringList expected;
    // %1 stands twice and takes the key both times, giving "Board ->
    // OUT/Power_Indicator_Board.gbr" with OUT as the folder. The two-argument arg() substitutes in
    // one pass, so a percent sign in the folder path is left alone.
    for (const QString &k : keys)
        expected << QStringLiteral("%1 -> %2/Power_Indicator_%1.gbr").arg(k, out);
    QCOMPARE(out_lines(r), expected);
    // Catches an extra file that was written but not reported.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 10);
    // The example's planes are out of date: they are filled first, and
    // nothing is said of sketched planes.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QByteArray top = read_file_bytes(out + QStringLiteral("/Power_Indicator_CopperTop.gbr"));
    // The opening comment, then the attributes as comments that older readers skip.
    QVERIFY(top.startsWith("G04 Gerber R-274X file produced by Molvex 1.4.3*\nG04 #@! TF.GenerationSoftware,Molvex,"));
    // The attributes must stand directly before the format and unit commands: coordinates with two
    // integer and four decimal digits, in inches, so 10000 means 1 inch.
    QVERIFY(top.contains("\nG04 #@! TF.FileFunction,Copper,L1,Top*\nG04 #@! TF.FilePolarity,Positive*\n"
                         "%FSLAX24Y24*%\n%MOIN*%\n"));
    // The end-of-file command comes last, so a file cut short fails here.
    QVERIFY(top.endsWith("M02*\n"));
    QVERIFY(top.contains("D03*"));
    // Without the plot reader this part is passed over silently, and the checks above still count.
    if (!gerber_fixtures::plot_reader_path().isEmpty())
        for (const QString &k : keys) {
            const gerber_fixtures::reader_result g =
                gerber_fixtures::plot_reader_reads(QStringLiteral("%1/Power_Indicator_%2.gbr").arg(out, k));
            QCOMPARE(g.code, 0);
            QVERIFY2(g.err.isEmpty(), qPrintable(g.err));
        }
}

void tst_cli_gerber::chosen_layers()
{
    const QString out = dir_.filePath(QStringLiteral("two"));
    QVERIFY(QDir().mkpath(out));
    // Written in layer order whatever the order given; a key given twice once.
    const cli_result r = run({QStringLiteral("gerber"), example, out, QStringLiteral("--layers"),
                              QStringLiteral("SilkTop,CopperTop,SilkTop")});
    QCOMPARE(r.code, 0);
    QCOMPARE(out_lines(r), (QStringList{QStringLiteral("SilkTop -> %1/Power_Indicator_SilkTop.gbr").arg(out),
                                        QStringLiteral("CopperTop -> %1/Power_Indicator_CopperTop.gbr").arg(out)}));
    // entryList sorts by name, so CopperTop comes first here although SilkTop is written first.
    QCOMPARE(QDir(out).entryList(QDir::Files),
             (QStringList{"Power_Indicator_CopperTop.gbr", "Power_Indicator_SilkTop.gbr"}));
}

void tst_cli_gerber::board_and_drills()
{
    const QString out = dir_.filePath(QStringLiteral("bd"));
    QVERIFY(QDir().mkpath(out));
    const cli_result r = run({QStringLiteral("gerber"), example, out, QStringLiteral("--board-and-drills")});
    QCOMPARE(r.code, 0);
    QCOMPARE(out_lines(r), QStringList{QStringLiteral("Board -> %1/Power_Indicator_board_and_drills.gbr").arg(out)});
    const QByteArray f = read_file_bytes(out + QStringLiteral("/Power_Indicator_board_and_drills.gbr"));
    // The example's through pads, each a flash of its drill.
    QVERIFY(f.count("D03*") >= 4);
    // "R," is how a rectangular aperture definition reads, so its absence shows that no
    // rectangular pad shape got in. It is a plain text search and would also trip on those
    // characters in a comment.
    QVERIFY(!f.contains("R,"));
}

// "OUT" is a placeholder that refusals() swaps for a real folder. The message needs to be only a
// part of stderr.
void tst_cli_gerber::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // The first key is valid, so the row also shows that all keys are checked before any file is
    // written.
    QTest::newRow("unknown key") << QStringList{example, "OUT", "--layers", "CopperTop,Copper"}
                                 << "Unknown board layer \"Copper\"; the keys are Board,PasteTop,SilkTop,MaskTop,"
                                    "CopperTop,CopperBottom,MaskBottom,SilkBottom,PasteBottom,Help.";
    QTest::newRow("schematic layer") << QStringList{example, "OUT", "--layers", "Wire"} << "Unknown board layer \"Wire\"";
    QTest::newRow("layers with board and drills") << QStringList{example, "OUT", "--layers", "Board", "--board-and-drills"}
                                                  << "--layers does not go with --board-and-drills";
    QTest::newRow("no output folder") << QStringList{example} << "Usage: molvex-cli gerber FILE OUTDIR";
    QTest::newRow("unknown option") << QStringList{example, "OUT", "--all"} << "Usage: molvex-cli gerber FILE OUTDIR";
    QTest::newRow("missing file") << QStringList{"Projects/none.mvx", "OUT"} << "Cannot read file";
}

void tst_cli_gerber::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString out = dir_.filePath(QStringLiteral("refused"));
    // The rows share this folder, so a file left by one row makes the later ones fail too.
    QVERIFY(QDir().mkpath(out));
    // The anchors limit the swap to an argument that is exactly OUT.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);
    const cli_result r = run(QStringList{QStringLiteral("gerber")} + args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
}

void tst_cli_gerber::failed_file_fails_the_command()
{
    const QString out = dir_.filePath(QStringLiteral("failing"));
    QVERIFY(QDir().mkpath(out + QStringLiteral("/Power_Indicator_SilkTop.gbr")));   // a folder in the way
    // In layer order these keys run Board, SilkTop, CopperTop. The failing one is in the middle,
    // so the command has to carry on after it to write CopperTop.
    const cli_result r = run({QStringLiteral("gerber"), example, out, QStringLiteral("--layers"),
                              QStringLiteral("CopperTop,SilkTop,Board")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Cannot write file %1/Power_Indicator_SilkTop.gbr:\n").arg(out)), qPrintable(r.err));
    // The others are still written, and only they are reported.
    QCOMPARE(out_lines(r), (QStringList{QStringLiteral("Board -> %1/Power_Indicator_Board.gbr").arg(out),
                                        QStringLiteral("CopperTop -> %1/Power_Indicator_CopperTop.gbr").arg(out)}));
    QVERIFY(QFile::exists(out + QStringLiteral("/Power_Indicator_CopperTop.gbr")));
}

void tst_cli_gerber::render_only_the_layers_asked()
{
    const QString all = dir_.filePath(QStringLiteral("all.png"));
    const QString silk = dir_.filePath(QStringLiteral("silk.png"));
    // The empty third entry is the slot for the image path, filled in for each run below.
    const QStringList base{QStringLiteral("render"), example, QString(), QStringLiteral("--document"), QStringLiteral("2"),
                           QStringLiteral("--mode"), QStringLiteral("gerber")};
    QStringList a = base;
    a[2] = all;
    QCOMPARE(run(a).code, 0);
    QStringList s = base;
    s[2] = silk;
    QCOMPARE(run(s + QStringList{QStringLiteral("--layers"), QStringLiteral("SilkTop")}).code, 0);
    // Copper green shows on the whole board only; silk yellow on both.
    auto count = [](const QImage &image, QRgb c) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xffffff) == (c & 0xffffff);
        return n;
    };
    // An image that fails to load is null, with no pixels, and would pass the check for zero
    // green. The yellow check on the same image rules that out.
    const QImage whole(all), only(silk);
    QVERIFY(count(whole, qRgb(0, 255, 0)) > 100);
    QCOMPARE(count(only, qRgb(0, 255, 0)), 0);
    QVERIFY(count(only, qRgb(255, 255, 0)) > 100);
    // A key must match in full: "Silk" isn't taken as short for SilkTop.
    const cli_result bad = run(s + QStringList{QStringLiteral("--layers"), QStringLiteral("Silk")});
    QCOMPARE(bad.code, 1);
    QVERIFY2(bad.err.contains(QStringLiteral("\"Silk\" is not one")), qPrintable(bad.err));
}

// Unlike the guiless variant, this creates a GUI application object when Qt Gui is linked, which
// needs a usable platform plugin even without a display.
QTEST_MAIN(tst_cli_gerber)
#include "tst_cli_gerber.moc"
