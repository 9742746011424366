// Report NC: which pins of a sheet's components are open, the text of the
// report, gate instances, the mended pin loop and same-part entries, and the
// indexed report against the plain loops on random designs.
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/netlist.h"
#include "rules/report_nc.h"
#include "support/test_support.h"
#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A project of schematic sheets built in code.
struct design {
    myProject project;
    // Stamp handed to a part made without one of its own. The stamps given by hand below are 40,
    // 77 and 100 to 102, and no design here makes enough parts for the counter to reach them, so a
    // plain part never becomes the same part as a gate.
    int next_stamp = 1;

    myDocument *sheet(const QString &name) { return project.add_document(DOC_SCHEMATIC, name)->doc; }
    node_data *anchored(myDocument *d, int kind, const QString &text = QString(), myComponent *c = nullptr,
                        int number = 0)
    {
        // The node's x comes from how many nodes the sheet already has: the first sits at 0, the
        // third at 2000. No two anchored nodes of a sheet share a place, so only wires and names
        // can join them.
        node_data *n = d->create_node(int(d->nodes.size()) * 1000, 0);
        d->nodes.append(n);
        myObject *o = d->create_object(static_cast<unsigned char>(kind));
        o->layer = o->layer_to = LAYER_NORMAL;
        o->node1 = n;
        o->text = text;
        o->number = number;
        n->owner = o;
        // A pin belongs to its component as well as to the scene; pin() looks it up through the
        // component. Ports and power symbols pass no component.
        if (c)
            c->add_object(o);
        d->scene.add(o);
        return n;
    }
    // A component with the given pins (one gate), or a gate instance
    // (part >= 1 of parts) showing gate `part` of the gates' pin lists.
    myComponent *part(myDocument *d, const QString &ident, const QList<int> &pins,
                      const QString &ungated = QString(), int stamp = 0)
    {
        myComponent *c = d->create_component();
        c->ident = ident;
        // Stamp 0 asks for a fresh one; the counter moves on only then. Gates of one part pass the
        // same nonzero stamp, which is what marks them as one part.
        c->idstamp = stamp ? stamp : next_stamp++;
        c->ungated_pins = ungated;
        d->components.append(c);
        for (int n : pins)
            anchored(d, OBJ_PIN, QString(), c, n);
        return c;
    }
    myComponent *gate(myDocument *d, const QString &ident, const QList<QList<int>> &gates, int shown, int stamp,
                      const QString &ungated = QString())
    {
        // shown counts from 1, so gate 2 takes its pins from gates[1]. Only the shown gate gets
        // real pins with nodes.
        myComponent *c = part(d, ident, gates[shown - 1], ungated, stamp);
        c->part_count = int(gates.size());
        c->part = shown;
        for (int g = 0; g < gates.size(); ++g)
            for (int n : gates[g]) {
                // The pins of all gates, the shown one included, are also listed as part pins,
                // with the gate number (from 1) kept in drill. They get no node and do not go into
                // the scene, so they can't be wired.
                myObject *pp = d->create_object(OBJ_PARTPIN);
                pp->layer = pp->layer_to = LAYER_NORMAL;
                pp->number = n;
                pp->drill = g + 1;
                c->add_object(pp);
            }
        return c;
    }
    node_data *pin(myComponent *c, int n)
    {
        // Finds drawn pins only, not the part pins of gates that are not shown, and takes the
        // first when a number occurs twice. wire() uses the result unchecked, so callers must ask
        // for a number that was drawn.
        for (myObject *o : c->objects)
            if (o->kind == OBJ_PIN && o->number == n)
                return o->node1;
        return nullptr;
    }
    node_data *power(myDocument *d, const QString &name) { return anchored(d, OBJ_POWER, name); }
    node_data *port(myDocument *d, const QString &name) { return anchored(d, OBJ_PORT, name); }
    void wire(node_data *a, node_data *b)
    {
        myDocument *d = nullptr;
        // The sheet is found from a alone; b has to be a node of the same sheet. Nets that cross
        // sheets are made with ports and power symbols instead.
        for (const project_entry &e : project.entries)
            if (e.doc && e.doc->nodes.contains(a))
                d = e.doc;
        myObject *w = d->create_object(OBJ_WIRE);
        w->layer = w->layer_to = LAYER_WIRE;
        w->node1 = a;
        w->node2 = b;
        // Both end nodes list the wire, so it can be followed from either side.
        a->connections.append(w);
        b->connections.append(w);
        d->scene.add(w);
    }
    myDocument *first() const { return project.entries.first().doc; }
};

// The report's loops as plain scans: every number from 0 to the highest,
// the whole netlist scanned for the net and again for company. The number
// loop is bounded by the caller (random designs keep numbers small).
QStringList plain_lines(const myDocument &sheet, const netlist &list)
{
    QStringList lines;
    for (const myComponent *c : sheet.components) {
        // The list reads number;name;number;name. Dropping empty parts turns "8;VDD;;" into "8"
        // and "VDD", so the even places hold the numbers and the loop below steps by two.
        const QStringList u = c->ungated_pins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QString numbers;
        // Starts at 0 because the random designs also make pins numbered 0. Counting upwards gives
        // the numbers in rising order whatever order the pins were made in.
        for (int i = 0; i <= c->highest_pin_number(); ++i) {
            bool present = false;
            // A drawn pin counts by its number. A part pin counts if the component has fewer than
            // two gates or the pin's gate is the one shown, so gate 1 of {1,2},{3,4} answers for 1
            // and 2 but not for 3 and 4.
            for (const myObject *o : c->objects)
                if (o->number == i
                    && (o->kind == OBJ_PIN
                        || (o->kind == OBJ_PARTPIN && (c->part_count < 2 || o->drill == c->part))))
                    present = true;
            for (int k = 0; k < u.size(); k += 2)
                if (u[k].toInt() == i)
                    present = true;
            if (!present)
                continue;
            // Stays 0 when the netlist has no entry for this pin, and net 0 counts as open below.
            // There is no break: if a number occurs twice on a component, the last entry gives the
            // net.
            int net = 0;
            for (const netlist_entry &e : list)
                if (e.component == c && e.pin == i)
                    net = e.net;
            bool connected = false;
            for (const netlist_entry &e : list) {
                // Entries without a component are ports and power symbols; they name a net but are
                // no company for a pin.
                if (!e.component || e.net != net || net == 0)
                    continue;
                // Two instances are one part if they share a nonzero stamp; stamp 0 ties nothing
                // together. Only the same pin number on the same part is no company: pin 1 wired
                // to pin 3 of one part connects both, while pin 7 seen on two of its gates stays
                // open.
                const bool same_part = e.component == c || (c->idstamp != 0 && e.component->idstamp == c->idstamp);
                if (!same_part || e.pin != i)
                    connected = true;
            }
            if (!connected)
                numbers += (numbers.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(i);
        }
        // A component without open pins gives no line. Lines come out in component order;
        // not_connected_text() is left to put them in the order of the report.
        if (!numbers.isEmpty())
            lines.append(c->ident + QStringLiteral(" (") + numbers + QStringLiteral(")\n"));
    }
    return lines;
}

using build_fn = std::function<void(design &)>;

} // namespace

// Lets QTest carry a build function as a data column and QFETCH read it back. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(build_fn)

class tst_report_nc : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init() before and cleanup() after each data row, so the rows don't share a
    // test_state.
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void report_text_data();
    void report_text();
    void huge_pin_number_is_quick();
    void random_designs_match_plain_loops();

private:
    std::unique_ptr<test_state> state_;
};

// Each row holds a function that builds the design, not the design itself: the rows are collected
// before init() runs, and the building has to wait until the test state exists.
void tst_report_nc::report_text_data()
{
    QTest::addColumn<build_fn>("build");
    QTest::addColumn<QString>("expected");

    const QString all = QStringLiteral("All pins connected.");
    const QString head = QStringLiteral("Not connected pins:\n");

    // R1 pin 1 to C1 pin 1; R1 pin 2 and C1 pin 2 each only to a GND symbol.
    auto r1_c1 = [](design &d, bool gnd_elsewhere) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        myComponent *r1 = d.part(s, QStringLiteral("R1"), {1, 2});
        myComponent *c1 = d.part(s, QStringLiteral("C1"), {1, 2});
        d.wire(d.pin(r1, 1), d.pin(c1, 1));
        d.wire(d.pin(r1, 2), d.power(s, QStringLiteral("GND")));
        myDocument *other = d.sheet(QStringLiteral("Other"));
        myComponent *u9 = d.part(other, QStringLiteral("U9"), {1, 2});
        d.wire(d.pin(u9, 1), d.pin(u9, 2));
        // C1 pin 2 sits on GND through a symbol on the other sheet, or on
        // a net of its own name.
        d.wire(d.pin(c1, 2), d.port(s, QStringLiteral("LINK")));
        // The name LINK carries C1 pin 2 to the other sheet. With GND there, it lands on the same
        // net as R1 pin 2 and each is company for the other. With VBUS the two nets stay apart and
        // both pins are open.
        d.wire(d.port(other, QStringLiteral("LINK")),
               d.power(other, gnd_elsewhere ? QStringLiteral("GND") : QStringLiteral("VBUS")));
    };
    QTest::newRow("R1 (2), GND on another sheet") << build_fn([=](design &d) { r1_c1(d, true); }) << all;
    QTest::newRow("R1 (2), GND nowhere else")
        << build_fn([=](design &d) { r1_c1(d, false); }) << head + QStringLiteral("C1 (2)\nR1 (2)\n");

    QTest::newRow("pin wired to its own component") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        myComponent *u1 = d.part(s, QStringLiteral("U1"), {1, 2, 3});
        d.wire(d.pin(u1, 1), d.pin(u1, 3));
    }) << head + QStringLiteral("U1 (2)\n");

    QTest::newRow("U1 (1,2,3)") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        // Made in the order 3, 1, 2 to show that the report sorts by pin number.
        d.part(s, QStringLiteral("U1"), {3, 1, 2});
        // Ports and power symbols on a pin's net never make it connected.
        myComponent *u2 = d.part(s, QStringLiteral("U2"), {1});
        d.wire(d.pin(u2, 1), d.port(s, QStringLiteral("A")));
        d.wire(d.port(s, QStringLiteral("A")), d.power(s, QStringLiteral("A")));
    }) << head + QStringLiteral("U1 (1,2,3)\nU2 (1)\n");

    QTest::newRow("R10 before R2") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        // The lines are ordered as plain text: "R10" comes before "R2" because 1 sorts before 2,
        // and lower case comes after upper case. The parts are made in another order on purpose.
        d.part(s, QStringLiteral("R2"), {1});
        d.part(s, QStringLiteral("R10"), {1});
        d.part(s, QStringLiteral("r1"), {1});
    }) << head + QStringLiteral("R10 (1)\nR2 (1)\nr1 (1)\n");

    QTest::newRow("ungated pin used nowhere else") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        myComponent *u1 = d.part(s, QStringLiteral("U1"), {1}, QStringLiteral("8;VDD;;"));
        myComponent *u2 = d.part(s, QStringLiteral("U2"), {1});
        d.wire(d.pin(u1, 1), d.pin(u2, 1));
    }) << head + QStringLiteral("U1 (8)\n");
    QTest::newRow("ungated pin shared with another part") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        // Pin 8 of U1 and pin 14 of U2 meet only through the name VDD, with no wire between them.
        // As they belong to different parts, both count as connected.
        myComponent *u1 = d.part(s, QStringLiteral("U1"), {1}, QStringLiteral("8;VDD"));
        myComponent *u2 = d.part(s, QStringLiteral("U2"), {1}, QStringLiteral("14;VDD"));
        d.wire(d.pin(u1, 1), d.pin(u2, 1));
    }) << all;

    // Two gates of one part placed: each adds the ungated pin, merged by
    // name into one net; they are one pin and connect nothing.
    QTest::newRow("ungated pin of a part with two gates placed") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        const QList<QList<int>> gates = {{1, 2}, {3, 4}};
        myComponent *a = d.gate(s, QStringLiteral("U1"), gates, 1, 40, QStringLiteral("7;VSS"));
        myComponent *b = d.gate(s, QStringLiteral("U1"), gates, 2, 40, QStringLiteral("7;VSS"));
        // These wires give pins 1 to 4 company, which leaves pin 7 alone. Each placed instance has
        // its own line, so the same text is expected twice.
        d.wire(d.pin(a, 1), d.pin(b, 3));
        d.wire(d.pin(a, 2), d.pin(b, 4));
    }) << head + QStringLiteral("U1 (7)\nU1 (7)\n");

    // A four-gate part, gates A and B placed (B on another sheet), C and D
    // not: each instance answers for its own gate and the ungated pins.
    QTest::newRow("four-gate part") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        myDocument *t = d.sheet(QStringLiteral("Second"));
        const QList<QList<int>> gates = {{1, 2, 3}, {5, 6, 7}, {8, 9, 10}, {12, 13, 14}};
        const QString ungated = QStringLiteral("4;GND;11;VCC");
        myComponent *a = d.gate(s, QStringLiteral("U3"), gates, 1, 77, ungated);
        myComponent *b = d.gate(t, QStringLiteral("U3"), gates, 2, 77, ungated);
        myComponent *r = d.part(s, QStringLiteral("R1"), {1, 2});
        // Gate A's pins 1, 2 and 3 are all wired, and pin 4 meets R1 pin 2 on GND. Pin 11 finds
        // only itself on gate B's VCC, so it stays open. Gate B's pin 6 is open too, but belongs
        // to the other sheet's report.
        d.wire(d.pin(a, 1), d.pin(r, 1));
        d.wire(d.pin(a, 2), d.pin(a, 3));
        d.wire(d.pin(r, 2), d.power(s, QStringLiteral("GND")));
        d.wire(d.pin(b, 5), d.pin(b, 7));
    }) << head + QStringLiteral("U3 (11)\n");
    QTest::newRow("four-gate part, the other sheet") << build_fn([](design &d) {
        // This sheet is made first so that first() returns it and the report is about gate B. Its
        // pins 5 and 6 reach pins 1 and 2 of gate A through X and Y; pin 7 has no wire, and pin 4
        // meets only pin 4 of the same part.
        myDocument *t = d.sheet(QStringLiteral("Second"));
        myDocument *s = d.sheet(QStringLiteral("Main"));
        const QList<QList<int>> gates = {{1, 2, 3}, {5, 6, 7}, {8, 9, 10}, {12, 13, 14}};
        myComponent *a = d.gate(s, QStringLiteral("U3"), gates, 1, 77, QStringLiteral("4;GND"));
        myComponent *b = d.gate(t, QStringLiteral("U3"), gates, 2, 77, QStringLiteral("4;GND"));
        d.wire(d.pin(a, 1), d.port(s, QStringLiteral("X")));
        d.wire(d.pin(b, 5), d.port(t, QStringLiteral("X")));
        d.wire(d.pin(a, 2), d.port(s, QStringLiteral("Y")));
        d.wire(d.pin(b, 6), d.port(t, QStringLiteral("Y")));
    }) << head + QStringLiteral("U3 (4,7)\n");

    QTest::newRow("no components") << build_fn([](design &d) {
        myDocument *s = d.sheet(QStringLiteral("Main"));
        d.power(s, QStringLiteral("GND"));
    }) << all;
}

void tst_report_nc::report_text()
{
    QFETCH(build_fn, build);
    QFETCH(QString, expected);
    design d;
    build(d);
    const QString text = report_not_connected(d.project, *d.first());
    QCOMPARE(text, expected);
    // The plain loops must give the expected text as well. This checks them on cases worked out by
    // hand, so that the random test can rely on them as its reference.
    QCOMPARE(not_connected_text(plain_lines(*d.first(), build_netlist(d.project))), expected);
}

// The pin loop visits only the numbers present: a pin numbered 2 000 000
// 000 gives its line at once (counting up to it would not end in the
// test's time) and the largest number an int holds ends the loop.
void tst_report_nc::huge_pin_number_is_quick()
{
    design d;
    myDocument *s = d.sheet(QStringLiteral("Main"));
    myComponent *u1 = d.part(s, QStringLiteral("U1"), {1, 2000000000}, QStringLiteral("2147483647;VX"));
    myComponent *u2 = d.part(s, QStringLiteral("U2"), {5});
    // Pin 2000000000 and U2's pin 5 are company for each other, so U2 gets no line and U1 keeps
    // only 1 and the ungated pin. plain_lines() is not compared here, as it counts through the
    // numbers one by one.
    d.wire(d.pin(u1, 2000000000), d.pin(u2, 5));
    QCOMPARE(report_not_connected(d.project, *s), QStringLiteral("Not connected pins:\nU1 (1,2147483647)\n"));
}

void tst_report_nc::random_designs_match_plain_loops()
{
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QRandomGenerator rng(seed);
        design d;
        QList<myDocument *> sheets;
        // The bound is drawn again at each check, here and in the loops below. That still keeps it
        // within limits: one to three sheets, four to thirteen components.
        for (int i = 0; i < 1 + int(rng.bounded(3)); ++i)
            sheets.append(d.sheet(QStringLiteral("S%1").arg(i + 1)));
        const QStringList names = {QStringLiteral("GND"), QStringLiteral("VCC"), QStringLiteral("A"), QStringLiteral("B")};
        QList<node_data *> ends;
        for (int k = 0; k < 4 + int(rng.bounded(10)); ++k) {
            myDocument *s = sheets[int(rng.bounded(sheets.size()))];
            QString ungated;
            // Ungated numbers run from 10 to 13, above any drawn pin (0 to 8), so the two kinds
            // don't clash. The four names are few enough that nets often merge by name.
            for (int u = 0; u < int(rng.bounded(3)); ++u)
                ungated += QStringLiteral("%1;%2;").arg(10 + rng.bounded(4)).arg(names[int(rng.bounded(names.size()))]);
            // Names may repeat between unrelated parts. The plain loops tell parts apart by stamp,
            // not by name.
            const QString ident = QStringLiteral("U%1").arg(rng.bounded(12));
            myComponent *c;
            if (rng.bounded(3) == 0) {
                const QList<QList<int>> gates = {{1, 2}, {3, 4}, {5, 6, 7}};
                // Only three stamps are shared among the gates, so several instances of one part
                // are likely, even the same gate placed twice.
                const int stamp = 100 + int(rng.bounded(3));
                c = d.gate(s, ident, gates, 1 + int(rng.bounded(3)), stamp, ungated);
            } else {
                QList<int> pins;
                for (int p = 0; p < 1 + int(rng.bounded(5)); ++p)
                    pins.append(int(rng.bounded(9)));
                c = d.part(s, ident, pins, ungated);
            }
            // Only drawn pins have a node to wire; the part pins of a gate are passed over.
            for (myObject *o : c->objects)
                if (o->kind == OBJ_PIN)
                    ends.append(o->node1);
            if (rng.bounded(3) == 0)
                ends.append(rng.bounded(2) ? d.power(s, names[int(rng.bounded(names.size()))])
                                           : d.port(s, names[int(rng.bounded(names.size()))]));
        }
        for (int w = 0; w < int(rng.bounded(ends.size() + 1)); ++w) {
            node_data *a = ends[int(rng.bounded(ends.size()))];
            // Wires stay on one sheet: pick the other end on a's sheet.
            QList<node_data *> same;
            for (myDocument *s : sheets)
                if (s->nodes.contains(a))
                    for (node_data *n : ends)
                        if (s->nodes.contains(n))
                            same.append(n);
            // same holds at least a itself, so the pick can't fail, and a wire may begin and end
            // on one node.
            d.wire(a, same[int(rng.bounded(same.size()))]);
        }
        const netlist list = build_netlist(d.project);
        for (myDocument *s : sheets) {
            QStringList fast = not_connected_lines(*s, list), plain = plain_lines(*s, list);
            // Sorted because only the content of the lines is compared here, not their order; the
            // order is covered by report_text().
            fast.sort();
            plain.sort();
            QVERIFY2(fast == plain, qPrintable(QStringLiteral("seed %1: %2 | %3").arg(seed).arg(fast.join(QString()), plain.join(QString()))));
        }
    }
}

QTEST_GUILESS_MAIN(tst_report_nc)
#include "tst_report_nc.moc"
