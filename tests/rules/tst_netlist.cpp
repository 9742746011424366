// The netlist of the schematics, the pad nets it gives the board, and the
// net a ground plane takes from it.
#include "board_builder.h"
#include "sheet_builder.h"
#include "model/component.h"
#include "model/document.h"
#include "rules/netlist.h"
#include "support/test_support.h"
#include <QtTest>

namespace {

struct entry_view {
    QString name;
    QString ident;
    int pin;
    int net;
    int pad;   // the pad's number, -1 without pad
    bool operator==(const entry_view &o) const
    {
        return name == o.name && ident == o.ident && pin == o.pin && net == o.net && pad == o.pad;
    }
};

QList<entry_view> view_of(const netlist &list)
{
    QList<entry_view> out;
    for (const netlist_entry &e : list)
        out.append({e.name, e.component ? e.component->ident : QString(), e.pin, e.net, e.pad ? e.pad->number : -1});
    return out;
}

} // namespace

QT_BEGIN_NAMESPACE
inline char *toString(const entry_view &e)
{
    return QTest::toString(QStringLiteral("(%1 %2 %3 %4 %5)").arg(e.name, e.ident).arg(e.pin).arg(e.net).arg(e.pad));
}
QT_END_NAMESPACE

class tst_netlist : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void two_sheets();
    void long_wire_group();

private:
    std::unique_ptr<test_state> state_;
};

void tst_netlist::two_sheets()
{
    myProject project;
    sheet s1{*project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc};
    sheet s2{*project.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc};
    board_builder bb(*project.add_document(DOC_BOARD, QStringLiteral("Board"))->doc);

    myComponent *u1 = s1.component(1, QStringLiteral("U1"));
    node_data *n1 = s1.node(0, 0), *n2 = s1.node(0, 10000), *g1 = s1.node(0, 20000), *p1 = s1.node(50000, 0);
    node_data *pwr = s1.node(20000, 20000);
    s1.owned(OBJ_PIN, n1, QString(), u1, 1);
    s1.owned(OBJ_PIN, n2, QString(), u1, 2);
    s1.owned(OBJ_POWER, g1, QStringLiteral("GND"));
    s1.owned(OBJ_PORT, p1, QStringLiteral("IN"));
    s1.owned(OBJ_PORT, pwr, QStringLiteral("PWR"));
    s1.wire(n1, p1);
    s1.wire(n2, g1);
    s1.wire(g1, pwr);

    myComponent *u2 = s2.component(2, QStringLiteral("U2"));
    u2->ungated_pins = QStringLiteral("3;VCC;;");
    node_data *m1 = s2.node(0, 0), *g2 = s2.node(0, 10000), *m2 = s2.node(0, 20000);
    node_data *f1 = s2.node(90000, 0), *f2 = s2.node(90000, 10000);
    s2.owned(OBJ_PIN, m1, QString(), u2, 1);
    s2.owned(OBJ_POWER, g2, QStringLiteral("GND"));
    s2.owned(OBJ_PIN, m2, QString(), u2, 2);
    s2.wire(m1, g2);
    s2.wire(f1, f2);

    myComponent *fp1 = bb.component(QStringLiteral("U1"));
    fp1->idstamp = 1;
    myComponent *fp2 = bb.component(QStringLiteral("U2"));
    fp2->idstamp = 2;
    myObject *a1 = bb.pad(0, 0, 3000, 3000, 0, 9, fp1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 1);
    myObject *a2 = bb.pad(10000, 0, 3000, 3000, 0, 9, fp1, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 2);
    myObject *b1 = bb.pad(0, 50000, 3000, 3000, 0, 9, fp2, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 1);
    myObject *b2 = bb.pad(10000, 50000, 3000, 3000, 0, 9, fp2, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 2);
    myObject *b3 = bb.pad(20000, 50000, 3000, 3000, 0, 9, fp2, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 3);
    myObject *via = bb.via(50000, 50000, 2000, 4);

    relink_partners(project);
    QCOMPARE(u1->partner, fp1);
    QCOMPARE(fp2->partner, u2);
    const netlist list = build_netlist(project);
    // Groups in sheet order; GND of both sheets merges into one net, the
    // port PWR on the GND group takes the name GND; the bare wire f1-f2
    // uses net 5; the ungated pin has net 6 of its own.
    const QList<entry_view> expected = {
        {"", "U1", 1, 1, 1},       {"IN", "", 0, 1, -1},     {"", "U1", 2, 2, 2},
        {"GND", "", 0, 2, -1},     {"GND", "", 0, 2, -1},    {"", "U2", 1, 2, 1},
        {"GND", "", 0, 2, -1},     {"", "U2", 2, 4, 2},      {"VCC", "U2", 3, 6, 3},
    };
    QCOMPARE(view_of(list), expected);
    QCOMPARE(f1->net, 5);
    QCOMPARE(f2->net, 5);
    QCOMPARE(g2->net, 3);   // the schematic's own node numbers are not merged
    QCOMPARE(plane_net(list, QStringLiteral("GND")), 2);
    QCOMPARE(plane_net(list, QStringLiteral("VCC")), 6);
    // PWR was merged into GND: a plane named by either name takes the net.
    QCOMPARE(plane_net(list, QStringLiteral("PWR")), 2);

    QList<QPair<node_data *, int>> pushed;
    assign_pad_nets(bb.doc, list, [&](node_data *n, int net) { pushed.append({n, net}); });
    QCOMPARE(a1->node1->net, 1);
    QCOMPARE(a2->node1->net, 2);
    QCOMPARE(b1->node1->net, 2);
    QCOMPARE(b2->node1->net, 4);
    QCOMPARE(b3->node1->net, 6);
    QCOMPARE(via->node1->net, 0);
    // Pads are changed through the callback: first every pad with a net to 0, then the entries.
    QCOMPARE(pushed.size(), 5 + 5);
    QCOMPARE(pushed.first().second, 0);
    QCOMPARE(pushed.last(), qMakePair(b3->node1, 6));
}

void tst_netlist::long_wire_group()
{
    myProject project;
    sheet s{*project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc};
    node_data *first = s.node(0, 0);
    s.owned(OBJ_PORT, first, QStringLiteral("A"));
    node_data *prev = first;
    for (int i = 1; i <= 100000; ++i) {
        node_data *n = s.node(i, 0);
        s.wire(prev, n);
        prev = n;
    }
    s.owned(OBJ_PORT, prev, QStringLiteral("B"));
    const netlist list = build_netlist(project);
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[1].net, 1);
    QCOMPARE(list[1].name, QStringLiteral("A"));   // the second name on the net takes the first's
    QCOMPARE(prev->net, 1);
}

QTEST_GUILESS_MAIN(tst_netlist)
#include "tst_netlist.moc"
