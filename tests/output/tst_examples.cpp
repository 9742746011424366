// The example projects shipped in data/Projects, as a new user learns from
// them: every footprint link leads to a file of the shipped library; the
// sheets pass Report NC and the boards the Insulation Check at 10 thou; the
// Gerber and drill files read cleanly; and make-example writes them again.
#include "gerber_fixtures.h"
#include "gerbv_reader.h"
#include "io/file_format.h"
#include "io/library_tree.h"
#include "model/document.h"
#include "model/globals.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The data folder goes with each call because the tests name the projects relative to it, as in
// Projects/Regulator_5V.mvx; code that calls read_file directly must put data/ in front itself.
cli_result run(const QStringList &args)
{
    return run_molvex_cli(args, source_path(QStringLiteral("data")));
}

} // namespace

// Each _data slot fills its table from examples(), so a project added there goes through the link,
// check and output tests alike. The tests share one temporary folder, so their file names there
// must not collide.
class tst_examples : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void links_lead_to_the_library_data();
    void links_lead_to_the_library();
    void checks_pass_data();
    void checks_pass();
    void outputs_read_cleanly_data();
    void outputs_read_cleanly();
    void regenerated();

private:
    // Kept out of the private slots, since Qt Test would otherwise run it as a test of its own.
    void examples();
    QTemporaryDir dir_;
};

void tst_examples::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void tst_examples::examples()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("power indicator") << "Projects/Power_Indicator.mvx";
    QTest::newRow("78xx supply") << "Projects/Regulator_5V.mvx";
}

void tst_examples::links_lead_to_the_library_data() { examples(); }

void tst_examples::links_lead_to_the_library()
{
    QFETCH(QString, file);
    test_state state;
    myProject p;
    int type = FILE_NONE;
    QVERIFY(read_file(source_path(QStringLiteral("data/") + file), p, type));
    const QString folder = source_path(QStringLiteral("data/Library/PCB"));
    int components = 0;
    // Sheets and boards are both walked; entries without a document have no components to look at.
    for (const project_entry &e : p.entries) {
        if (!e.doc)
            continue;
        for (const myComponent *c : e.doc->components) {
            ++components;
            // An empty link is caught first, so that the failure names the component alone and not
            // a failed lookup.
            QVERIFY2(!c->footprint_link.isEmpty(), qPrintable(c->ident));
            QVERIFY2(resolve_library_link(folder, c->footprint_link).ok(), qPrintable(c->ident + ": " + c->footprint_link));
        }
    }
    // Without a minimum count, a project that loaded with no components would pass the loop
    // unchecked.
    QVERIFY(components >= 8);
}

void tst_examples::checks_pass_data() { examples(); }

void tst_examples::checks_pass()
{
    // Tested here and not in initTestCase, so that the link test, which needs no program, still
    // runs without it.
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QFETCH(QString, file);
    const cli_result nc = run({QStringLiteral("report-nc"), file});
    QVERIFY2(nc.code == 0, qPrintable(QString::fromUtf8(nc.out) + nc.err));
    // The spacings are in board units, 100 to a thou, so 1000 is the 10 thou limit.
    const cli_result drc = run({QStringLiteral("drc"), file, QStringLiteral("--line-line"), QStringLiteral("1000"),
                                QStringLiteral("--line-via"), QStringLiteral("1000"), QStringLiteral("--via-via"),
                                QStringLiteral("1000")});
    QVERIFY2(drc.code == 0, qPrintable(QString::fromUtf8(drc.out) + drc.err));
    // The space before the zero matters: a report ending in "violations: 10" does not match.
    QVERIFY(drc.out.endsWith("violations: 0\n"));
    // The links are followed: Update Netlist finds every footprint and adds
    // or removes none.
    const cli_result update = run({QStringLiteral("update-netlist"), file, dir_.filePath(QStringLiteral("updated.mvx"))});
    QVERIFY2(update.code == 0, qPrintable(QString::fromUtf8(update.out) + update.err));
    QVERIFY2(!update.out.contains("Added") && !update.out.contains("Removed") && !update.out.contains("not found"),
             update.out.constData());
}

void tst_examples::outputs_read_cleanly_data() { examples(); }

void tst_examples::outputs_read_cleanly()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QFETCH(QString, file);
    // Each project gets a folder named after it, such as Power_Indicator, so the plot count below
    // never mixes two projects.
    const QString out = dir_.filePath(QFileInfo(file).completeBaseName());
    const cli_result g = run({QStringLiteral("gerber"), file, out});
    QCOMPARE(g.code, 0);
    const cli_result d = run({QStringLiteral("drill"), file, out});
    QCOMPARE(d.code, 0);
    const QStringList plots = QDir(out).entryList({QStringLiteral("*.gbr")});
    // Counted before the gerbv test, so a missing plot fails even where gerbv is not installed.
    // The drill files share the folder but end in .drl and are not counted.
    QCOMPARE(plots.size(), 10);
    if (gerber_fixtures::plot_reader_path().isEmpty())
        QSKIP("gerbv is not installed");
    for (const QString &f : plots + QDir(out).entryList({QStringLiteral("*.drl")})) {
        const gerber_fixtures::reader_result r = gerber_fixtures::plot_reader_reads(out + QLatin1Char('/') + f);
        QCOMPARE(r.code, 0);
        // Exit code 0 is not enough: a warning on stderr also fails the file.
        QVERIFY2(r.err.isEmpty(), qPrintable(f + QStringLiteral(": ") + r.err));
    }
}

// make-example writes both again; the 78xx supply's board has its plane
// filled and the vias that take the surface-mount returns down to it.
void tst_examples::regenerated()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    const QString indicator = dir_.filePath(QStringLiteral("Power_Indicator.mvx"));
    const QString supply = dir_.filePath(QStringLiteral("Regulator_5V.mvx"));
    QCOMPARE(run({QStringLiteral("make-example"), indicator}).code, 0);
    const cli_result r = run({QStringLiteral("make-example"), supply, QStringLiteral("regulator")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // An unknown example name must end with code 1. It is given the path just written, so the read
    // below also needs the supply project to be still loadable after the refusal.
    QCOMPARE(run({QStringLiteral("make-example"), supply, QStringLiteral("nonsense")}).code, 1);

    test_state state;
    myProject p;
    int type = FILE_NONE;
    QVERIFY(read_file(supply, p, type));
    QVERIFY(p.board);
    QVERIFY(!p.board->groundplanes_unfilled);
    int vias = 0, pads = 0, surface = 0, planes = 0;
    for (const myObject *o : p.board->scene) {
        vias += o->kind == OBJ_VIA;
        // A plane counts only when it lies on the bottom copper and has fill lines, so an unfilled
        // one leaves the count at 0.
        planes += o->kind == OBJ_GROUNDPLANE && o->layer == LAYER_COPPER_BOTTOM && !o->fill_lines.isEmpty();
        if (o->kind == OBJ_PAD) {
            ++pads;
            // A pad that starts and ends on the same layer is surface-mount; the rest, pads -
            // surface, span layers.
            surface += o->layer == o->layer_to;
        }
    }
    QVERIFY(vias >= 3);
    QCOMPARE(planes, 1);
    QVERIFY(surface >= 8 && pads - surface >= 8);
}

QTEST_GUILESS_MAIN(tst_examples)
#include "tst_examples.moc"
