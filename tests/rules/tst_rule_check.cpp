// The whole rule check of a project: unrouted connections and board /
// schematic parity on one small project changed row by row, and what the
// options leave out.
#include "board_builder.h"
#include "sheet_builder.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"
#include "rules/parity.h"
#include "rules/rule_check.h"
#include "rules/unrouted.h"
#include "io/file_format.h"
#include "rules/update_netlist.h"
#include "support/cli_runner.h"
#include <QDirIterator>
#include "support/test_support.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// U1 and R1 in the schematics: pin 1 of each on the port IN, pin 2 of each on
// GND. On the board their footprints, pads 1 above pads 2, with the pad nets
// the schematics give and no tracks. The pads go through the board.
struct two_part_project {
    myProject project;
    sheet s{*project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc};
    board_builder b{*project.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc};
    myComponent *sch_u1 = nullptr, *sch_r1 = nullptr, *u1 = nullptr, *r1 = nullptr;
    myObject *u1_pad[2] = {nullptr, nullptr}, *r1_pad[2] = {nullptr, nullptr};

    two_part_project()
    {
        sch_u1 = s.component(1, QStringLiteral("U1"));
        sch_r1 = s.component(2, QStringLiteral("R1"));
        node_data *u1_1 = s.node(0, 0), *u1_2 = s.node(0, 10000), *r1_1 = s.node(40000, 0), *r1_2 = s.node(40000, 10000);
        node_data *in = s.node(20000, 0), *gnd = s.node(20000, 10000);
        s.owned(OBJ_PIN, u1_1, QString(), sch_u1, 1);
        s.owned(OBJ_PIN, u1_2, QString(), sch_u1, 2);
        s.owned(OBJ_PIN, r1_1, QString(), sch_r1, 1);
        s.owned(OBJ_PIN, r1_2, QString(), sch_r1, 2);
        s.owned(OBJ_PORT, in, QStringLiteral("IN"));
        s.owned(OBJ_POWER, gnd, QStringLiteral("GND"));
        s.wire(u1_1, in);
        s.wire(in, r1_1);
        s.wire(u1_2, gnd);
        s.wire(gnd, r1_2);

        u1 = b.component(QStringLiteral("U1"));
        u1->idstamp = 1;
        r1 = b.component(QStringLiteral("R1"));
        r1->idstamp = 2;
        for (int i = 0; i < 2; ++i) {
            u1_pad[i] = b.pad(0, i * 10000, 4000, 4000, 0, 0, u1, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, i + 1);
            r1_pad[i] = b.pad(50000, i * 10000, 4000, 4000, 0, 0, r1, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, i + 1);
        }
        relink_partners(project);
        assign_pad_nets(b.doc, build_netlist(project));
    }
    int net(myObject *pad) const { return pad->node1->net; }
    void route(int i) { b.wire(u1_pad[i]->node1, r1_pad[i]->node1, 1000); }
};

using change = std::function<void(two_part_project &)>;

QStringList texts(const insulation_result &r)
{
    QStringList out;
    for (const violation &v : r.violations)
        out << violation_text(v);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(change)

class tst_rule_check : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void records_data();
    void records();
    void records_name_their_objects();
    void options_leave_checks_out();
    void unrouted_follows_copper();
    void shipped_footprints_pass_at_the_defaults();
    void example_project_passes_at_the_defaults();
    void cli_drc_records_and_options_data();
    void cli_drc_records_and_options();
    void cli_drc_checks_stale_planes_refilled_data();
    void cli_drc_checks_stale_planes_refilled();

private:
    std::unique_ptr<test_state> state_;
};

void tst_rule_check::records_data()
{
    QTest::addColumn<change>("edit");
    QTest::addColumn<QStringList>("expected");
    const change routed = [](two_part_project &p) { p.route(0); p.route(1); };
    QTest::newRow("in step and routed") << routed << QStringList();
    QTest::newRow("nothing routed") << change([](two_part_project &) {})
                                    << QStringList{QStringLiteral("unrouted IN: U1.1 - R1.1"),
                                                   QStringLiteral("unrouted GND: U1.2 - R1.2")};
    QTest::newRow("one net routed") << change([](two_part_project &p) { p.route(1); })
                                    << QStringList{QStringLiteral("unrouted IN: U1.1 - R1.1")};
    QTest::newRow("board nets renumbered: the same groups") << change([routed](two_part_project &p) {
        routed(p);
        for (myObject *pad : {p.u1_pad[0], p.u1_pad[1], p.r1_pad[0], p.r1_pad[1]})
            pad->node1->net += 100;
    }) << QStringList();
    QTest::newRow("footprint without component") << change([routed](two_part_project &p) {
        routed(p);
        myComponent *j1 = p.b.component(QStringLiteral("J1"));
        j1->idstamp = 9;
        p.b.pad(100000, 0, 4000, 4000, 0, 0, j1);
    }) << QStringList{QStringLiteral("footprint J1 has no schematic component")};
    QTest::newRow("component without footprint, gates once") << change([routed](two_part_project &p) {
        routed(p);
        p.s.component(3, QStringLiteral("C1"));
        p.s.component(3, QStringLiteral("C1"));
    }) << QStringList{QStringLiteral("component C1 has no footprint")};
    QTest::newRow("footprint links differ") << change([routed](two_part_project &p) {
        routed(p);
        p.u1->footprint_link = QStringLiteral("SO8.pff");
        p.sch_u1->footprint_link = QStringLiteral("DIP8.pff");
    }) << QStringList{QStringLiteral("footprint U1 is SO8.pff, the schematics want DIP8.pff")};
    // R1's pads carry each other's net: every pad is joined to the wrong one.
    QTest::newRow("pad nets swapped") << change([](two_part_project &p) {
        std::swap(p.r1_pad[0]->node1->net, p.r1_pad[1]->node1->net);
        p.b.wire(p.u1_pad[0]->node1, p.r1_pad[1]->node1, 1000);
        p.b.wire(p.u1_pad[1]->node1, p.r1_pad[0]->node1, 1000, LAYER_COPPER_BOTTOM);   // crosses below
    }) << QStringList{QStringLiteral("pad R1.1 connections differ: board only U1.2; schematics only U1.1"),
                      QStringLiteral("pad R1.2 connections differ: board only U1.1; schematics only U1.2"),
                      QStringLiteral("pad U1.1 connections differ: board only R1.2; schematics only R1.1"),
                      QStringLiteral("pad U1.2 connections differ: board only R1.1; schematics only R1.2")};
    // U1.2 joins IN on the board: the board joins what the schematics keep
    // apart, and splits GND. U1.2's pin is not on IN: the line goes by number.
    QTest::newRow("pad moved to another net") << change([](two_part_project &p) {
        p.route(0);
        p.u1_pad[1]->node1->net = p.net(p.u1_pad[0]);
    }) << QStringList{QStringLiteral("unrouted %1: U1.1 - U1.2").arg(1),
                      QStringLiteral("pad R1.1 connections differ: board only U1.2"),
                      QStringLiteral("pad R1.2 connections differ: schematics only U1.2"),
                      QStringLiteral("pad U1.1 connections differ: board only U1.2"),
                      QStringLiteral("pad U1.2 connections differ: board only R1.1 U1.1; schematics only R1.2")};
    QTest::newRow("pad without net on the board") << change([](two_part_project &p) {
        p.route(0);
        p.r1_pad[1]->node1->net = 0;
    }) << QStringList{QStringLiteral("pad R1.2 connections differ: schematics only U1.2"),
                      QStringLiteral("pad U1.2 connections differ: schematics only R1.2")};
}

void tst_rule_check::records()
{
    QFETCH(change, edit);
    QFETCH(QStringList, expected);
    two_part_project p;
    edit(p);
    const insulation_result r = rule_check(p.project, rule_check_options());
    QCOMPARE(texts(r), expected);
    QVERIFY(!r.cancelled);
}

// The records carry what the results list zooms to and selects.
void tst_rule_check::records_name_their_objects()
{
    two_part_project p;
    p.route(1);
    p.u1->footprint_link = QStringLiteral("A.pff");
    p.s.component(3, QStringLiteral("C1"));
    const insulation_result r = rule_check(p.project, rule_check_options());
    QCOMPARE(int(r.violations.size()), 3);
    const violation &unrouted = r.violations[0];
    QCOMPARE(unrouted.kind, violation::unrouted);
    QVERIFY((unrouted.a == p.r1_pad[0] && unrouted.b == p.u1_pad[0])
            || (unrouted.a == p.u1_pad[0] && unrouted.b == p.r1_pad[0]));
    QCOMPARE(unrouted.position, QPoint(unrouted.a->node1->x, unrouted.a->node1->y));
    QVERIFY(unrouted.on_board);
    QVERIFY(p.r1_pad[0]->marked && p.u1_pad[0]->marked);
    QVERIFY(!p.r1_pad[1]->marked);
    const violation &missing = r.violations[1];
    QCOMPARE(missing.kind, violation::missing_footprint);
    QVERIFY(!missing.on_board);
    QCOMPARE(missing.part_b->ident, QStringLiteral("C1"));
    const violation &link = r.violations[2];
    QCOMPARE(link.kind, violation::footprint_link);
    QCOMPARE(link.part_a, p.u1);
    QCOMPARE(link.part_b, p.sch_u1);
    QVERIFY(p.u1->bounding_rect.contains(link.position));
    for (const myObject *o : p.u1->objects)
        QVERIFY(o->marked);
}

void tst_rule_check::options_leave_checks_out()
{
    two_part_project p;
    p.u1->footprint_link = QStringLiteral("A.pff");
    // Pads 10000 apart with 4000 between their edges: a 7000 clearance is broken.
    rule_check_options o;
    o.clearances = {7000, 7000, 7000};
    QCOMPARE(rule_check(p.project, o).violations.size(), size_t(2 + 2 + 1));
    o.unrouted = false;
    insulation_result r = rule_check(p.project, o);
    QCOMPARE(r.violations.size(), size_t(2 + 1));
    QCOMPARE(r.violations.back().kind, violation::footprint_link);
    o.parity = false;
    r = rule_check(p.project, o);
    QCOMPARE(r.violations.size(), size_t(2));
    for (const violation &v : r.violations)
        QCOMPARE(v.kind, violation::object_pair);
    // A cancelled clearance run stops before the other checks.
    o.unrouted = o.parity = true;
    r = rule_check(p.project, o, [](qint64, qint64) { return false; });
    QVERIFY(r.cancelled);
    QVERIFY(r.violations.empty());
}

// The unrouted check reads the ratsnest: a via and two tracks on two layers
// join the pads; a track that stops short does not.
void tst_rule_check::unrouted_follows_copper()
{
    two_part_project p;
    p.route(1);
    node_data *mid = p.b.via(25000, -20000, 3000)->node1;
    p.b.wire(p.u1_pad[0]->node1, mid, 1000);
    node_data *short_end = p.b.node(40000, -20000);
    p.b.wire(mid, short_end, 1000, LAYER_COPPER_BOTTOM);
    recompute_board_nets(p.b.doc);
    QCOMPARE(unrouted_violations(p.b.doc).size(), size_t(1));
    QCOMPARE(violation_text(unrouted_violations(p.b.doc).front()).section(QLatin1Char(':'), 0, 0),
             QStringLiteral("unrouted %1").arg(p.net(p.u1_pad[0])));   // no names given: the number
    p.b.wire(short_end, p.r1_pad[0]->node1, 1000, LAYER_COPPER_BOTTOM);
    recompute_board_nets(p.b.doc);
    QVERIFY(unrouted_violations(p.b.doc).empty());
}

// Every footprint of the library on one board, each pad on a net of its own
// (the worst case: every neighbour is another net): no pair is closer than
// the default clearances.
void tst_rule_check::shipped_footprints_pass_at_the_defaults()
{
    myDocument board(false);
    read_options how;
    how.host_file_type = FILE_PROJECT;
    QDirIterator it(source_path(QStringLiteral("data/Library/PCB")), {QStringLiteral("*.pff")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    QVERIFY(files.size() > 20);
    int net = 0, pads = 0;
    for (int i = 0; i < files.size(); ++i) {
        myComponent *c = nullptr;
        QVERIFY2(import_file(files[i], board, &c, how) && c, qPrintable(files[i]));
        move_footprint(board, *c, (i % 8) * 500000, (i / 8) * 500000);   // five inches apart
        for (myObject *o : c->objects)
            if (o && o->kind == OBJ_PAD) {
                o->node1->net = ++net;
                ++pads;
            }
    }
    QVERIFY(pads > 100);
    const insulation_result r = insulation_check(board, clearance_values(), {}, true);
    QStringList found;
    for (const violation &v : r.violations)
        found << violation_text(v);
    QCOMPARE(found, QStringList());
    // 20 thou is more than some neighbours keep: the board does test them.
    QVERIFY(!insulation_check(board, clearance_values{2000, 2000, 2000}, {}, true).violations.empty());
}

// The example project, read as it ships: every connection routed, board and
// schematics in step, nothing closer than 10 thou.
void tst_rule_check::example_project_passes_at_the_defaults()
{
    myProject project;
    int type = 0;
    QVERIFY(read_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), project, type));
    QVERIFY(project.board);
    QCOMPARE(texts(rule_check(project, rule_check_options())), QStringList());
    const cli_result r = run_molvex_cli({QStringLiteral("drc"), source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"))},
                                        source_path(QStringLiteral("data")));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The example ships with its plane not yet filled: the check fills it.
    QCOMPARE(QString::fromUtf8(r.out).trimmed(),
             QStringLiteral("ground planes out of date: checked refilled (the file is unchanged)\nviolations: 0"));
}

void tst_rule_check::cli_drc_records_and_options_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    const QString link = QStringLiteral("footprint U1 is SO8.pff, the schematics want DIP8.pff");
    QTest::newRow("everything") << QStringList() << 1
                                << QStringList{QStringLiteral("unrouted IN: U1.1 - R1.1"), link,
                                               QStringLiteral("violations: 2")};
    QTest::newRow("--no-unrouted") << QStringList{QStringLiteral("--no-unrouted")} << 1
                                   << QStringList{link, QStringLiteral("violations: 1")};
    // Nets from the file: a board placed without schematics, nothing to compare.
    QTest::newRow("--file-nets") << QStringList{QStringLiteral("--file-nets")} << 1
                                 << QStringList{QStringLiteral("unrouted 1: U1.1 - R1.1"), QStringLiteral("violations: 1")};
    QTest::newRow("both") << QStringList{QStringLiteral("--file-nets"), QStringLiteral("--no-unrouted")} << 0
                          << QStringList{QStringLiteral("violations: 0")};
    // The file's clearances are 10 thou; 60 thou brings the pads 10000 apart too close.
    QTest::newRow("--via-via") << QStringList{QStringLiteral("--no-unrouted"), QStringLiteral("--via-via"),
                                              QStringLiteral("6001")}
                               << 1
                               << QStringList{QStringLiteral("pad U1 net 1 at 0,0 / pad U1 net 2 at 0,10000"),
                                              QStringLiteral("pad R1 net 1 at 50000,0 / pad R1 net 2 at 50000,10000"),
                                              link, QStringLiteral("violations: 3")};
}

void tst_rule_check::cli_drc_records_and_options()
{
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two parts.mvx"));
    {
        two_part_project p;
        p.route(1);
        p.u1->footprint_link = QStringLiteral("SO8.pff");
        p.sch_u1->footprint_link = QStringLiteral("DIP8.pff");
        QVERIFY(write_file(path, p.project, FILE_PROJECT));
    }
    const cli_result r = run_molvex_cli(QStringList{QStringLiteral("drc"), path} + options, source_path(QStringLiteral("data")));
    QCOMPARE(QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    QCOMPARE(r.code, code);
}

void tst_rule_check::cli_drc_checks_stale_planes_refilled_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("refilled");
    const QStringList none;
    QTest::newRow("all records") << none << true;
    QTest::newRow("--no-unrouted") << QStringList{QStringLiteral("--no-unrouted")} << true;
    // Nets from the file: no schematics to fill from, the planes stay as they are.
    QTest::newRow("--file-nets") << QStringList{QStringLiteral("--file-nets")} << false;
}

// The regulator's GND pads meet only through its plane. Saved with the
// plane out of date, its fill joins nothing; drc checks the board that will
// be made (every output refills first), so it refills in memory, says so and
// finds nothing, and the file stays as it was.
void tst_rule_check::cli_drc_checks_stale_planes_refilled()
{
    QFETCH(QStringList, options);
    QFETCH(bool, refilled);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stale.mvx"));
    {
        myProject project;
        int type = 0;
        QVERIFY(read_file(source_path(QStringLiteral("data/Projects/Regulator_5V.mvx")), project, type));
        QVERIFY(project.board && !project.board->groundplanes_unfilled);
        project.board->groundplanes_unfilled = true;
        QVERIFY(write_file(path, project, FILE_PROJECT));
    }
    const QByteArray before = read_file_bytes(path);
    const cli_result r = run_molvex_cli(QStringList{QStringLiteral("drc"), path} + options, source_path(QStringLiteral("data")));
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    if (refilled) {
        QCOMPARE(lines, (QStringList{QStringLiteral("ground planes out of date: checked refilled (the file is unchanged)"),
                                     QStringLiteral("violations: 0")}));
        QCOMPARE(r.code, 0);
    } else {
        QVERIFY(lines.filter(QStringLiteral("ground planes out of date")).isEmpty());
        QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^unrouted \\d+: "))).isEmpty());
        QCOMPARE(r.code, 1);
    }
    QCOMPARE(read_file_bytes(path), before);
}

QTEST_GUILESS_MAIN(tst_rule_check)
#include "tst_rule_check.moc"
