// Insulation Check: fixture boards with the violations each must give,
// random boards against the pairwise walk, and molvex-cli drc and fill.
#include "board_builder.h"
#include "full_walk.h"
#include "io/file_format.h"
#include "model/plane_fill.h"
#include "rules/board_nets.h"
#include "rules/insulation.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using pair_list = QList<QPair<QString, QString>>;

// Pairs found, named by the objects' texts (each fixture names its objects).
pair_list named_pairs(const insulation_result &r)
{
    // The order of the check is kept, since callers compare whole lists. A violation with a
    // missing object gives a null QString, which compares equal to the "" in the expected rows.
    pair_list out;
    for (const violation &v : r.violations)
        out.append({v.a ? v.a->text : QString(), v.b ? v.b->text : QString()});
    return out;
}

// Hands the object back so that a builder call can be wrapped in place; named_pairs later reads
// this text to identify it.
myObject *named(myObject *o, const char *name)
{
    o->text = QString::fromLatin1(name);
    return o;
}

} // namespace

// The clearances these cases were drawn for: 50 thou each (the board
// default is smaller).
static const clearance_values fifty_thou{5000, 5000, 5000};

// Lets QVariant carry the struct, which addColumn and QFETCH need. pair_list needs no such line,
// because Qt declares lists and pairs of known types itself.
Q_DECLARE_METATYPE(clearance_values)

class tst_insulation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and, in data-driven tests, around
    // each row, so no row sees the state of the one before.
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void fixtures_data();
    void fixtures();
    void check_marks_and_recomputes();
    void overlapping_planes_of_two_nets();
    void cancel();
    void random_boards_match_pairwise_walk_data();
    void random_boards_match_pairwise_walk();
    void cli_drc();
    void cli_fill_then_render();

private:
    std::unique_ptr<test_state> state_;
};

// Every row builds the same two footprints of nets 1 and 2 and one more
// object, then lists the violating pairs in check order and the planes.
void tst_insulation::fixtures_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<clearance_values>("clearances");
    QTest::addColumn<pair_list>("expected");
    const clearance_values normal = fifty_thou;
    // pads P1 (net 1) at 0,0 and P2 (net 2) at 20000,0, both round 4000.
    QTest::newRow("nothing close") << 0 << normal << pair_list();
    // The gap between the pads is 20000 - 2000 - 2000 = 16000. A gap equal to the clearance still
    // violates, so 16000 gives the pair and 15999 in the next row does not.
    QTest::newRow("pads at the limit") << 0 << clearance_values{0, 0, 16000} << pair_list{{"P1", "P2"}};
    QTest::newRow("pads one past") << 0 << clearance_values{0, 0, 15999} << pair_list();
    QTest::newRow("track of net 1 near P2") << 1 << normal << pair_list{{"P2", "T1"}};
    QTest::newRow("track of net 1 one past P2") << 2 << normal << pair_list();
    // F takes net 1 from a pad on it and marks the net-2 track running into it.
    QTest::newRow("track of net 2 running into a filled polygon of net 1") << 3 << normal
                                                                           << pair_list{{"P2", "T0"}, {"F", "T0"}};
    QTest::newRow("silk ignored") << 4 << normal << pair_list();
    QTest::newRow("track touching both nets: -1 against both") << 5 << normal
                                                               << pair_list{{"P1", "TX"}, {"P2", "TX"}};
    QTest::newRow("negative clearances never violate") << 5 << clearance_values{-100000, -100000, -100000} << pair_list();
    // A plane whose own spacing is too small is reported alone, without a second object, hence the
    // empty second name. 4999 is below the 5000 asked for; 5000 in the next row is enough.
    QTest::newRow("plane below the line clearances") << 6 << normal << pair_list{{"GND", ""}};
    QTest::newRow("plane at the line clearances") << 7 << normal << pair_list();
}

// The wires in the cases below start at doc.nodes.first() or doc.nodes[1], the nodes of P1 and P2,
// so the two pads must be built first and in this order.
void tst_insulation::fixtures()
{
    QFETCH(int, extra);
    QFETCH(clearance_values, clearances);
    QFETCH(pair_list, expected);
    board_builder bb;
    myComponent partner;
    myComponent *u1 = bb.component(QStringLiteral("U1"));
    // Pads of a footprint keep their nets through the check's recompute only if the footprint has
    // a schematic partner. Without it the nets 1 and 2 given below would not hold.
    u1->partner = &partner;
    named(bb.pad(0, 0, 4000, 4000, 0, 1, u1), "P1");
    named(bb.pad(20000, 0, 4000, 4000, 0, 2, u1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 2), "P2");
    switch (extra) {
    case 1: {   // from P1 towards P2, ending 5000 + 2000 + 500 before P2's centre
        node_data *end = bb.node(12500, 0);
        named(bb.wire(bb.doc.nodes.first(), end, 1000), "T1");
        break;
    }
    case 2: {
        // One unit shorter than in case 1: the track reaches 12499 + 500 = 12999 and P2 begins at
        // 18000, so the gap is 5001.
        node_data *end = bb.node(12499, 0);
        named(bb.wire(bb.doc.nodes.first(), end, 1000), "T1");
        break;
    }
    case 3:
        named(bb.polygon(box_points(0, 50000, 100000, 100000), true, 0), "F");
        named(bb.pad(90000, 90000, 4000, 4000, 0, 1, u1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3), "PF");
        // Starts on P2's node, which brings net 2, and ends inside F, which has net 1 from PF. The
        // expected list therefore names T0 against P2 as well as against F.
        named(bb.wire(bb.doc.nodes[1], bb.node(50000, 70000), 1000), "T0");
        break;
    case 4:
        named(bb.track(0, 0, 20000, 0, 1000, LAYER_SILK_TOP), "S");
        break;
    case 5:
        // With half its width of 2000 the track comes to y = 3000 and the pads end at y = 2000, so
        // it is 1000 from each and within the 5000 clearance of both.
        named(bb.track(0, 5000, 20000, 5000, 4000), "TX");
        break;
    case 6:
        named(bb.plane(box_points(0, 0, 1000, 1000), QStringLiteral("GND"), 2500, 4999), "GND");
        break;
    case 7:
        named(bb.plane(box_points(0, 0, 1000, 1000), QStringLiteral("GND"), 2500, 5000), "GND");
        break;
    default:
        break;
    }
    const insulation_result r = insulation_check(bb.doc, clearances);
    QCOMPARE(named_pairs(r), expected);
    QVERIFY(!r.cancelled);
}

// Checks what insulation_check does around the search: it recomputes nets, marks the objects of a
// violation and clears marks left from before. P1 and P2 are 8000 - 4000 = 4000 apart, inside the
// 5000 clearance.
void tst_insulation::check_marks_and_recomputes()
{
    board_builder bb;
    myComponent partner;
    myComponent *u1 = bb.component(QStringLiteral("U1"));
    u1->partner = &partner;
    myObject *p1 = bb.pad(0, 0, 4000, 4000, 0, 1, u1);
    myObject *p2 = bb.pad(8000, 0, 4000, 4000, 0, 2, u1);
    myObject *far = bb.pad(100000, 0, 4000, 4000, 0, 3, u1);
    // Marked by hand although it is far from the other pads, so the check has an old mark to
    // clear.
    far->marked = true;
    // Nets are recomputed: a stale net_key does not hide the pair.
    p2->net_key = 1;
    const insulation_result r = insulation_check(bb.doc, fifty_thou);
    QCOMPARE(int(r.violations.size()), 1);
    QVERIFY(p1->marked && p2->marked);
    QVERIFY(!far->marked);
    QCOMPARE(r.violations[0].kind, violation::object_pair);
    // The position of a pair is taken from its first object, here P1 at the origin.
    QCOMPARE(r.violations[0].position, QPoint(0, 0));
    QCOMPARE(violation_text(r.violations[0]), QStringLiteral("pad U1 net 1 at 0,0 / pad U1 net 2 at 8000,0"));
}

// The fill lines are set by hand, so the result depends on these few lines and not on the fill
// code. The spacing of 6000 is above the 5000 asked for, which keeps spacing violations out of the
// lists.
void tst_insulation::overlapping_planes_of_two_nets()
{
    board_builder bb;
    myObject *gnd = bb.plane(box_points(0, 0, 10000, 10000), QStringLiteral("GND"), 2500, 6000, 2);
    myObject *vcc = bb.plane(box_points(5000, 0, 20000, 10000), QStringLiteral("VCC"), 2500, 6000, 2);
    myObject *gnd2 = bb.plane(box_points(5000, 0, 20000, 10000), QStringLiteral("GND"), 2500, 6000, 2);
    // This line crosses the one of vcc at 7500,5000. gnd2 shares the lines of vcc, so it overlaps
    // both other planes, but gnd and gnd2 have the same net name and give no pair.
    gnd->fill_lines = QPolygon(QVector<QPoint>{QPoint(0, 5000), QPoint(10000, 5000)});
    vcc->fill_lines = QPolygon(QVector<QPoint>{QPoint(7500, 0), QPoint(7500, 10000)});
    gnd2->fill_lines = vcc->fill_lines;
    bb.doc.groundplanes_unfilled = false;
    insulation_result r = insulation_check(bb.doc, fifty_thou);
    QCOMPARE(named_pairs(r), (pair_list{{"GND", "VCC"}, {"VCC", "GND"}}));
    QCOMPARE(r.violations[0].kind, violation::plane_overlap);
    QVERIFY(gnd->marked && vcc->marked && gnd2->marked);
    // Planes shown as outlines only are not compared.
    bb.doc.groundplanes_unfilled = true;
    r = insulation_check(bb.doc, fifty_thou);
    QVERIFY(r.violations.empty());
    // Thin lines one unit further than the line clearance apart.
    bb.doc.groundplanes_unfilled = false;
    // 5000 + 312.5 + 312.5 reaches 15625 from the end at 10000.
    vcc->fill_lines = QPolygon(QVector<QPoint>{QPoint(15626, 0), QPoint(15626, 10000)});
    gnd2->fill_lines = vcc->fill_lines;
    r = insulation_check(bb.doc, fifty_thou);
    // gnd is now out of reach of vcc, while vcc and gnd2 still lie on the same line. The remaining
    // pair shows that only the distance removed the first one.
    QCOMPARE(named_pairs(r), (pair_list{{"VCC", "GND"}}));
}

void tst_insulation::cancel()
{
    board_builder bb;
    random_board(bb, 3, 3000);
    int calls = 0;
    // The callback returns true on its first call and false on its second, which asks the check to
    // stop. A count of exactly 2 afterwards proves that it is not called again once it has
    // refused. The board must be large enough for a second call.
    const insulation_result r = insulation_check(bb.doc, fifty_thou, [&](qint64, qint64) { return ++calls < 2; });
    QVERIFY(r.cancelled);
    QCOMPARE(calls, 2);
}

// The three clearances move in different directions with the seed, so that each is the largest or
// smallest on some board: seed 1 gives -300, 300 and 4600, seed 10 gives 6000, 3000 and 1000. Only
// seed 1 has a negative one.
void tst_insulation::random_boards_match_pairwise_walk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<clearance_values>("clearances");
    for (quint32 s = 1; s <= 10; ++s)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s)))
            << s << clearance_values{int(s * 700) - 1000, int(s * 300), 5000 - int(s * 400)};
}

void tst_insulation::random_boards_match_pairwise_walk()
{
    QFETCH(quint32, seed);
    QFETCH(clearance_values, clearances);
    board_builder bb;
    random_board(bb, seed, 150);
    // find_insulation_violations is called directly here, without the recompute that
    // insulation_check does, so the nets must be brought up to date first. The pairwise walk then
    // reads the same nets.
    recompute_board_nets(bb.doc, true);
    const insulation_result r = find_insulation_violations(bb.doc, clearances);
    std::vector<std::pair<myObject *, myObject *>> found;
    // The walk yields pairs of objects only, so plane violations are left out before comparing.
    for (const violation &v : r.violations)
        if (v.kind == violation::object_pair)
            found.emplace_back(v.a, v.b);
    // Two empty lists would compare equal and prove nothing.
    QVERIFY(!found.empty());
    // Compares the order of the pairs and the order within each pair, not just the set.
    QVERIFY(found == full_walk::pairs(bb.doc, clearances));
}

// The exit code is 1 both when violations are found and when an option is refused; the two differ
// in that a refusal prints nothing on stdout.
void tst_insulation::cli_drc()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.mvx"));
    {
        myProject project;
        project.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
        board_builder bb(*project.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc);
        // The pads belong to no footprint, which the listing shows as "-" in place of a name.
        // Their gap is 4000.
        bb.pad(0, 0, 4000, 4000, 0, 1);
        bb.pad(8000, 0, 4000, 4000, 0, 2);
        bb.plane(box_points(0, 0, 1000, 1000), QStringLiteral("GND"), 2500, 1000);
        bb.doc.rules = {5000, 5000, 5000};   // the board's own clearances, saved with it
        QVERIFY(write_file(path, project, FILE_PROJECT));
    }
    const QString data = source_path(QStringLiteral("data"));
    cli_result r = run_molvex_cli({QStringLiteral("drc"), path}, data);
    QCOMPARE(r.code, 1);
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{QStringLiteral("pad - net 1 at 0,0 / pad - net 2 at 8000,0"),
                                 QStringLiteral("plane GND spacing 1000"), QStringLiteral("violations: 2")}));
    // Zero line clearances accept the plane's spacing of 1000, and 3999 is one below the pad gap
    // of 4000, so nothing is left to report.
    r = run_molvex_cli({QStringLiteral("drc"), path, QStringLiteral("--line-line"), QStringLiteral("0"),
                        QStringLiteral("--line-via"), QStringLiteral("0"), QStringLiteral("--via-via"), QStringLiteral("3999")},
                       data);
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), QStringLiteral("violations: 0"));
    // One option overrides one clearance; the others stay the file's.
    r = run_molvex_cli({QStringLiteral("drc"), path, QStringLiteral("--via-via"), QStringLiteral("3999")}, data);
    QCOMPARE(QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("plane GND spacing 1000"), QStringLiteral("violations: 1")}));
    // The command refuses a negative clearance and names the option on stderr, whereas the check
    // function itself accepts one, as the fixture rows show.
    r = run_molvex_cli({QStringLiteral("drc"), path, QStringLiteral("--via-via"), QStringLiteral("-5")}, data);
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains(QStringLiteral("--via-via")));
}

void tst_insulation::cli_fill_then_render()
{
    QTemporaryDir dir;
    const QString data = source_path(QStringLiteral("data"));
    const QString example = source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"));
    const QString filled = dir.filePath(QStringLiteral("filled.mvx"));
    cli_result r = run_molvex_cli({QStringLiteral("fill"), example, filled}, data);
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith("plane GND net "));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));   // no progress unless asked
    // --progress: the same result, with how far the fill came on stderr.
    const QString shown = dir.filePath(QStringLiteral("shown.mvx"));
    const cli_result p = run_molvex_cli({QStringLiteral("fill"), example, shown, QStringLiteral("--progress")}, data);
    QCOMPARE(p.code, 0);
    QCOMPARE(p.out, r.out);
    // The text must end at 100%, so nothing may follow it, not even a newline; earlier progress
    // may come before it.
    QVERIFY2(p.err.endsWith(QStringLiteral("Filling ground planes: 100%")), qPrintable(p.err));
    myProject project;
    int type = 0;
    QVERIFY(read_file(filled, project, type));
    QVERIFY(!project.board->groundplanes_unfilled);
    int lines = 0;
    for (myObject *o : project.board->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            lines += fill_run_count(*o);
    // The last word the command prints is a line count. It must equal the total over the planes
    // read back from the written file.
    QCOMPARE(QString::fromUtf8(r.out).trimmed().section(QLatin1Char(' '), -1).toInt(), lines);
    // toInt gives 0 for text that is no number, so without this an unfilled board could match a
    // bad output.
    QVERIFY(lines > 20);
    // The bottom copper's colour covers much of the rendered board once
    // filled; render fills an out-of-date board first, so both look alike.
    auto red_share = [&](const QString &file) {
        const QString png = dir.filePath(QStringLiteral("out.png"));
        const cli_result k = run_molvex_cli({QStringLiteral("render"), file, png, QStringLiteral("--document"),
                                             QStringLiteral("Board 1"), QStringLiteral("--size"), QStringLiteral("400x260")},
                                            data);
        // A negative share makes the check on both values fail; otherwise two failed renders would
        // compare as equal.
        if (k.code != 0)
            return -1.0;
        const QImage img(png);
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                red += img.pixel(x, y) == qRgb(255, 0, 0);
        // If the image did not load, this is 0.0 / 0, a NaN, which also fails the >= 0 check
        // below.
        return double(red) / (img.width() * img.height());
    };
    const double before = red_share(example), after = red_share(filled);
    QVERIFY(before >= 0 && after >= 0);
    // Exact comparison of doubles works here because both are a whole pixel count divided by the
    // same image size.
    QVERIFY2(after > 0.4 && before == after, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
}

QTEST_GUILESS_MAIN(tst_insulation)
#include "tst_insulation.moc"
