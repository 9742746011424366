// A footprint imported from a KiCad library and placed by Update Netlist
// keeps the pad positions the file gives (relative to each other, in units
// of 1/3937 mm) and its pads get the nets of the schematic.
#include "sheet_builder.h"
#include "io/library_import.h"
#include "model/component.h"
#include "model/document.h"
#include "rules/update_netlist.h"
#include "support/test_support.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

class tst_import_placement : public QObject {
    Q_OBJECT
private slots:
    void placed_pads_and_nets();
};

void tst_import_placement::placed_pads_and_nets()
{
    test_state state;
    QTemporaryDir tmp;
    const import_result r = import_footprints({source_path(QStringLiteral("tests/fixtures/kicad/Fixture.pretty"))},
                                              tmp.path(), import_options());
    QVERIFY(r.imported >= 1);

    // U1 with pins 1..8; pins 1 and 8 wired together, 4 alone, 2 and 3 together.
    myProject project;
    sheet s{*project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc};
    project.add_document(DOC_BOARD, QStringLiteral("Board"));
    myComponent *u1 = s.component(1, QStringLiteral("U1"));
    u1->footprint_link = QStringLiteral("Fixture/Dual_SO8.pff");
    u1->value = QStringLiteral("Dual");
    QList<node_data *> pins;
    for (int i = 1; i <= 8; ++i) {
        node_data *n = s.node(0, i * 10000);
        s.owned(OBJ_PIN, n, QString(), u1, i);
        pins << n;
    }
    s.wire(pins[0], pins[7]);
    s.wire(pins[1], pins[2]);

    direct_netlist_changes changes(*project.board);
    netlist_update_options o;
    o.footprint_folder = tmp.path();
    update_netlist(project, changes, o);
    QCOMPARE(project.board->components.size(), 1);
    const myComponent *f = project.board->components.first();

    // Pad positions as the file gives them, in millimetres from pad 1.
    const double file[8][2] = {{-2.7, -1.905}, {-2.7, -0.635}, {-2.7, 0.635}, {-2.7, 1.905},
                               {2.7, 1.905},   {2.7, 0.635},   {2.7, -0.635}, {2.7, -1.905}};
    const myObject *p1 = f->find_pad(1);
    QVERIFY(p1 && p1->node1);
    for (int i = 0; i < 8; ++i) {
        const myObject *p = f->find_pad(i + 1);
        QVERIFY(p && p->node1);
        const int dx = int(std::lround((file[i][0] - file[0][0]) * 3937.0));
        const int dy = int(std::lround((file[i][1] - file[0][1]) * 3937.0));
        QCOMPARE(QPoint(p->node1->x - p1->node1->x, p->node1->y - p1->node1->y), QPoint(dx, dy));
        QCOMPARE(QSize(p->width, p->height), QSize(5906, 2362));
    }
    // Nets: 1 and 8 share one, 2 and 3 another, the others none of those.
    auto net = [&](int n) { return f->find_pad(n)->node1->net; };
    QVERIFY(net(1) != 0);
    QCOMPARE(net(8), net(1));
    QVERIFY(net(2) != 0);
    QCOMPARE(net(3), net(2));
    QVERIFY(net(2) != net(1));
    for (int n : {4, 5, 6, 7}) {
        QVERIFY(net(n) != net(1));
        QVERIFY(net(n) != net(2));
    }
}

QTEST_GUILESS_MAIN(tst_import_placement)
#include "tst_import_placement.moc"
