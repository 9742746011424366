// The board nets as a route start computes them, listed line by line:
// pads by ident and number in natural order, track and via counts, and the
// objects that touch two nets; molvex-cli nets on the example project and on
// a file without a board.
#include "board_builder.h"
#include "model/globals.h"
#include "rules/net_listing.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

class tst_net_listing : public QObject {
    Q_OBJECT
private slots:
    void lists_nets_pads_and_conflicts();
    void cli_on_the_example();
    void cli_without_a_board();
};

void tst_net_listing::lists_nets_pads_and_conflicts()
{
    test_state state;
    board_builder bb;
    myComponent *r1 = bb.component(QStringLiteral("R1"));
    myComponent *u1 = bb.component(QStringLiteral("U1"));
    // Footprints with a schematic partner keep their pad nets.
    r1->partner = u1->partner = bb.doc.create_component();
    myObject *r1_1 = bb.pad(0, 0, 3000, 3000, 0, 1, r1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 1);
    bb.pad(20000, 0, 3000, 3000, 0, 2, r1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 2);
    myObject *u1_7 = bb.pad(0, 40000, 3000, 3000, 0, 1, u1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 7);
    bb.pad(40000, 0, 3000, 3000, 0, 3, u1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3);
    bb.pad(80000, 0, 3000, 3000, 0, 4, u1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 10);
    bb.pad(80000, 40000, 3000, 3000, 0, 4, u1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 9);
    // Net 1 runs through a via; the via's node takes the net from the flood.
    myObject *v = bb.via(0, 20000, 3000);
    bb.wire(r1_1->node1, v->node1, 1000);
    bb.wire(v->node1, u1_7->node1, 1000);
    // A track between R1.2 (net 2) and U1.3 (net 3) touches both.
    bb.track(20000, 0, 40000, 0, 1000);
    const QStringList lines = board_net_lines(bb.doc);
    const QStringList expected{
        QStringLiteral("net 1: R1.1 U1.7 tracks=2 vias=1"),
        QStringLiteral("net 2: R1.2 tracks=0 vias=0"),
        QStringLiteral("net 3: U1.3 tracks=0 vias=0"),
        QStringLiteral("net 4: U1.9 U1.10 tracks=0 vias=0"),
        QStringLiteral("conflicts=1"),
        QStringLiteral("wire 20000,0 40000,0"),
    };
    QCOMPARE(lines, expected);
    QCOMPARE(v->node1->net, 1);
}

void tst_net_listing::cli_on_the_example()
{
    // Run where the program's font is.
    const cli_result r = run_molvex_cli({QStringLiteral("nets"), source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"))},
                                        source_path(QStringLiteral("data")));
    QCOMPARE(r.code, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression net_line(QStringLiteral("^net [1-9][0-9]*:( \\S+\\.[0-9]+)+ tracks=[0-9]+ vias=[0-9]+$"));
    int i = 0;
    for (; i < lines.size() && lines[i].startsWith(QLatin1String("net ")); ++i)
        QVERIFY2(net_line.match(lines[i]).hasMatch(), qPrintable(lines[i]));
    // The example's board is routed: it has nets, each with tracks.
    QVERIFY(i >= 2);
    QVERIFY(lines.mid(0, i).join(QLatin1Char('\n')).contains(QRegularExpression(QStringLiteral("tracks=[1-9]"))));
    QCOMPARE(lines.value(i), QStringLiteral("conflicts=0"));
    QCOMPARE(lines.size(), i + 1);
}

void tst_net_listing::cli_without_a_board()
{
    QDirIterator it(source_path(QStringLiteral("data/Library/SDT")), {QStringLiteral("*.ssf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QVERIFY(it.hasNext());
    const cli_result symbol = run_molvex_cli({QStringLiteral("nets"), it.next()}, source_path(QStringLiteral("data")));
    QCOMPARE(symbol.code, 1);
    QVERIFY(symbol.err.contains(QLatin1String("holds no board")));
    const cli_result missing = run_molvex_cli({QStringLiteral("nets")});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains(QLatin1String("Usage: molvex-cli nets FILE")));
}

QTEST_GUILESS_MAIN(tst_net_listing)
#include "tst_net_listing.moc"
