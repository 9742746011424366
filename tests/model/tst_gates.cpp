// Gate pins of multi-gate components, the gates missing from the schematics,
// and the next free ident.
#include "io/file_format.h"
#include "model/gates.h"
#include "model/globals.h"
#include "support/library_fixture.h"
#include "support/test_support.h"
#include <QTemporaryDir>
#include <QtTest>

using namespace library_fixture;

namespace {

// Pin numbers of the component's visible pins, in object order.
QList<int> pin_numbers(const myComponent &c)
{
    QList<int> out;
    for (const myObject *o : c.objects)
        if (o->kind == OBJ_PIN)
            out << o->number;
    return out;
}

myComponent *component(myDocument *d, const QString &ident, int idstamp, int parts, int part)
{
    myComponent *c = d->create_component();
    c->ident = ident;
    c->idstamp = idstamp;
    c->part_count = parts;
    c->part = part;
    d->components.append(c);
    return c;
}

// Reads a symbol file into doc as the open browser does: the visible pins of
// the current gate are rebuilt at the end of the component.
myComponent *read_as_browser(const QString &path, myDocument &doc)
{
    read_options o;
    o.host_file_type = FILE_PROJECT;
    o.component_done = [](myComponent *c, myDocument *d) { rebuild_gate_pins(*c, *d, d->nodes, true); };
    myComponent *c = nullptr;
    return import_file(path, doc, &c, o) ? c : nullptr;
}

} // namespace

class tst_gates : public QObject {
    Q_OBJECT
private slots:
    void gate_pins_follow_the_part_data();
    void gate_pins_follow_the_part();
    void one_gate_part_keeps_its_pins();
    void gate_advance();
    void available_parts();
    void next_free_ident();
};

void tst_gates::gate_pins_follow_the_part_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QList<int>>("pins");
    QTest::newRow("A") << 1 << QList<int>{1, 2, 3};
    QTest::newRow("C") << 3 << QList<int>{7, 8, 9};
    QTest::newRow("no such gate") << 5 << QList<int>{};
}

// Read while the browser is open: the reader's end-of-component step builds
// the pins of the current gate with their own nodes; changing the gate swaps
// them, and the old pins and nodes leave the document.
void tst_gates::gate_pins_follow_the_part()
{
    QFETCH(int, part);
    QFETCH(QList<int>, pins);
    test_state state;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quad.ssf"));
    QVERIFY(write_symbol(path, QStringLiteral("U"), numbers(12), QString(), 4, QStringLiteral("13;GND;14;VCC")));
    myDocument doc(true);
    myComponent *c = read_as_browser(path, doc);
    QVERIFY(c);
    QCOMPARE(pin_numbers(*c), (QList<int>{1, 2, 3}));
    QCOMPARE(doc.nodes.size(), 3);

    c->part = part;
    rebuild_gate_pins(*c, doc, doc.nodes, true);
    QCOMPARE(pin_numbers(*c), pins);
    QCOMPARE(doc.nodes.size(), pins.size());
    int in_scene = 0;
    for (const myObject *s : doc.scene)
        in_scene += s->kind == OBJ_PIN;
    QCOMPARE(in_scene, pins.size());
    for (const myObject *p : c->objects) {
        if (p->kind != OBJ_PIN)
            continue;
        QCOMPARE(p->node1->owner, p);
        QCOMPARE(QPoint(p->node1->x, p->node1->y), QPoint(p->x1, p->y1));
        QCOMPARE(p->drill, part);
        QVERIFY(doc.nodes.contains(p->node1));
    }
    // The partpins stay: the pin count of the symbol is unchanged.
    QCOMPARE(c->pin_count(), 14);
}

// A one-gate symbol read while the browser is open keeps its pins.
void tst_gates::one_gate_part_keeps_its_pins()
{
    test_state state;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.ssf"));
    QVERIFY(write_symbol(path, QStringLiteral("R"), numbers(2), QString()));
    myDocument doc(true);
    myComponent *c = read_as_browser(path, doc);
    QVERIFY(c);
    QCOMPARE(pin_numbers(*c), (QList<int>{1, 2}));
    QCOMPARE(doc.nodes.size(), 2);
    QCOMPARE(c->pin_count(), 2);
}

// From no gate to A with a fresh ident and idstamp, A to B to C keeping
// both, and past the last gate a new component.
void tst_gates::gate_advance()
{
    test_state state;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dual.ssf"));
    QVERIFY(write_symbol(path, QStringLiteral("U"), numbers(6), QString(), 3));
    myProject p;
    myDocument *s = p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    component(s, QStringLiteral("U1"), 4, 1, 1);
    myDocument scratch(true);
    myComponent *c = read_as_browser(path, scratch);
    QVERIFY(c);
    c->part = 0;
    QList<node_data *> nodes;
    int gate_idstamp = 0, counter = 4;
    QStringList seen;
    for (int click = 0; click < 5; ++click) {
        advance_gate(*c, scratch, nodes, gate_idstamp, counter, &p);
        seen << QStringLiteral("%1:%2:%3").arg(c->ident_text()).arg(gate_idstamp).arg(pin_numbers(*c).value(0));
        if (c->part == 3)
            component(s, c->ident, gate_idstamp, 3, 3);   // the last gate was placed
        QCOMPARE(nodes.size(), 2);
    }
    QCOMPARE(seen, (QStringList{"U2A:5:1", "U2B:5:3", "U2C:5:5", "U3A:6:1", "U3B:6:3"}));
    QCOMPARE(counter, 6);
}

// Gates missing from the schematics, in tab order, each idstamp once with
// the ident of the first component seen; board footprints do not count.
void tst_gates::available_parts()
{
    test_state state;
    myProject p;
    myDocument *s1 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
    myDocument *board = p.add_document(DOC_BOARD, QStringLiteral("B"))->doc;
    myDocument *s2 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc;
    QVERIFY(p.move_entry(2, 0));   // tab order: S2, S1, B
    component(s1, QStringLiteral("U1"), 7, 4, 1);
    component(s1, QStringLiteral("U1"), 7, 4, 3);
    component(s2, QStringLiteral("U2"), 9, 2, 2);
    component(s1, QStringLiteral("R1"), 8, 1, 1);
    component(board, QStringLiteral("U1"), 7, 1, 1);
    component(s2, QStringLiteral("U1"), 7, 4, 4);
    QStringList got;
    for (const available_part &a : ::available_parts(p))
        got << QStringLiteral("%1:%2").arg(a.text()).arg(a.idstamp);
    QCOMPARE(got, (QStringList{"U2A:9", "U1B:7"}));
}

void tst_gates::next_free_ident()
{
    test_state state;
    myProject p;
    myDocument *s = p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("B"))->doc;
    QCOMPARE(::next_free_ident(QStringLiteral("U"), &p), QStringLiteral("U1"));
    component(s, QStringLiteral("U1"), 1, 4, 1);
    component(b, QStringLiteral("U2"), -1, 1, 1);
    component(s, QStringLiteral("U10"), 2, 1, 1);
    QCOMPARE(::next_free_ident(QStringLiteral("U"), &p), QStringLiteral("U3"));
    myComponent floating;
    floating.ident = QStringLiteral("U3");
    QCOMPARE(::next_free_ident(QStringLiteral("U"), &p, {&floating}), QStringLiteral("U4"));
    QCOMPARE(::next_free_ident(QStringLiteral("R"), &p), QStringLiteral("R1"));
}

QTEST_GUILESS_MAIN(tst_gates)
#include "tst_gates.moc"
