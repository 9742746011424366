// molvex-cli fits and components as a user runs them: "fits" or the first
// reason with exit 0/1, and the two Find lists of a project in natural order
// with each ident's document.
#include "io/file_format.h"
#include "model/document.h"
#include "support/cli_runner.h"
#include "support/library_fixture.h"
#include "support/test_support.h"
#include <QTemporaryDir>
#include <QtTest>

using namespace library_fixture;

// Runs molvex-cli as a child program through run_molvex_cli and compares its exit code and output
// with data rows. initTestCase writes the symbols, footprints and project into dir_ once, before
// the first data function is called. The rows then name those files through path() and mix them
// with files from the source tree. A number or ident changed in the fixture therefore changes the
// text expected in the rows. The files go away with dir_ when the test object is destroyed.
class tst_cli_components : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fits_data();
    void fits();
    void components_data();
    void components();

private:
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
};

void tst_cli_components::initTestCase()
{
    // A failed QVERIFY in initTestCase makes QtTest skip the test functions, so no row runs
    // against a half-written fixture.
    QVERIFY(dir_.isValid());
    test_state state;
    // Eight drawn pins plus the ungated 9 and 10 make ten, which is what the ten-pad footprints
    // are measured against.
    QVERIFY(write_symbol(path("u10.ssf"), "U", numbers(8), QString(), 1, "9;VCC;10;GND"));
    QVERIFY(write_footprint(path("pads10.pff"), "U", numbers(10)));
    // Also ten pads, so the counts agree with u10.ssf and only the highest numbers differ, 10
    // against 11.
    QVERIFY(write_footprint(path("pads8_10_11.pff"), "U", numbers(8) << 10 << 11));
    QVERIFY(write_symbol(path("gap.ssf"), "U", {1, 2, 5}, QString()));
    // Three numbers and a highest of 5 on both sides, so the first two checks pass and pin 2 is
    // what gets reported.
    QVERIFY(write_footprint(path("gap.pff"), "U", {1, 3, 5}));
    QFile broken(path("broken.pff"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("no footprint");
    broken.close();

    // A project of two sheets and no board.
    myProject p;
    myDocument *s1 = p.add_document(DOC_SCHEMATIC, "Sheet A")->doc;
    myDocument *s2 = p.add_document(DOC_SCHEMATIC, "Sheet B")->doc;
    int idstamp = 0;
    // Only the first item spells out its pair type, because the loop cannot deduce one from the
    // bare braces. R10 comes before R2 and the sheets alternate, so creation order cannot pass for
    // natural order.
    for (auto [doc, ident] : {std::pair<myDocument *, const char *>{s1, "R10"}, {s2, "R2"}, {s1, "C3"},
                              {s2, "U1"}, {s1, "R1"}}) {
        myComponent *c = doc->create_component();
        c->ident = QLatin1String(ident);
        c->alias = c->ident.left(1);
        // Stamps run from 1 to 5, one per component, since gates of one component would share
        // theirs.
        c->idstamp = ++idstamp;
        myObject *o = doc->create_object(OBJ_IDENT);
        o->text_position = 'R';
        c->add_object(o);
        doc->scene.add(o);
        doc->components.append(c);
    }
    QVERIFY(write_file(path("no_board.mvx"), p, FILE_PROJECT));
}

void tst_cli_components::fits_data()
{
    const QString lib = source_path("data/Library");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("footprint");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::newRow("74HC00 on DIP-14") << lib + "/SDT/Logic/74HC00.ssf"
                                      << lib + "/PCB/DIP/DIP762W52P254L1905H508Q14.pff" << 0 << "fits";
    QTest::newRow("74HC00 on DIP-8") << lib + "/SDT/Logic/74HC00.ssf"
                                     << lib + "/PCB/DIP/DIP762W52P254L959H508Q8.pff" << 1 << "14 pins, 8 pads";
    QTest::newRow("ungated pins counted") << path("u10.ssf") << path("pads10.pff") << 0 << "fits";
    QTest::newRow("highest numbers") << path("u10.ssf") << path("pads8_10_11.pff") << 1
                                     << "highest pin number 10, highest pad number 11";
    QTest::newRow("a number without a pad") << path("gap.ssf") << path("gap.pff") << 1 << "pin 2 has no pad";
    // The empty text tells fits() to look for the reason in the error output.
    QTest::newRow("unreadable footprint") << path("u10.ssf") << path("broken.pff") << 1 << "";
}

void tst_cli_components::fits()
{
    QFETCH(QString, symbol);
    QFETCH(QString, footprint);
    QFETCH(int, code);
    QFETCH(QString, out);
    const cli_result r = run_molvex_cli({"fits", symbol, footprint});
    QCOMPARE(r.code, code);
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), out);
    if (out.isEmpty())
        QVERIFY(r.err.contains("Cannot read the footprint"));
}

void tst_cli_components::components_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("example project")
        << source_path("data/Projects/Power_Indicator.mvx")
        << QStringList{"Schematic documents:", "C1\tSchematic 1", "D1\tSchematic 1", "J1\tSchematic 1",
                       "R1\tSchematic 1", "Board document:", "C1\tBoard 1", "D1\tBoard 1", "J1\tBoard 1",
                       "R1\tBoard 1"};
    // R2 of Sheet B lands between R1 and R10 of Sheet A, so one list is sorted across the sheets.
    // The board heading is printed even with nothing under it.
    QTest::newRow("two sheets, no board")
        << path("no_board.mvx")
        << QStringList{"Schematic documents:", "C3\tSheet A", "R1\tSheet A", "R2\tSheet B", "R10\tSheet A",
                       "U1\tSheet B", "Board document:"};
}

void tst_cli_components::components()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    const cli_result r = run_molvex_cli({"components", file});
    QCOMPARE(r.code, 0);
    // Skipping empty parts drops the piece after the last line end, and also means blank lines are
    // not checked.
    QCOMPARE(QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts), lines);
    const cli_result symbol = run_molvex_cli({"components", source_path("data/Library/SDT/Logic/74HC00.ssf")});
    QCOMPARE(symbol.code, 1);
    QVERIFY(symbol.err.contains("is not a project"));
}

QTEST_GUILESS_MAIN(tst_cli_components)
#include "tst_cli_components.moc"
