// The component world as lists: natural order of idents (the fast path
// against the literal walk), the Find lists, the duplicate-ident rule, gates
// brought in line, the fits reasons and the pair texts.
#include "model/component_lists.h"
#include "model/document.h"
#include "model/object.h"
#include "support/test_support.h"
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Registers the component with the document but gives it no objects, so tests that need pins or
// texts add them afterwards. The defaults describe a component with a single gate.
myComponent *component(myDocument *d, const QString &ident, int idstamp, int part_count = 1, int part = 1)
{
    myComponent *c = d->create_component();
    c->ident = ident;
    c->idstamp = idstamp;
    c->part_count = part_count;
    c->part = part;
    d->components.append(c);
    return c;
}

// Puts each new object in both the component's list and the document's scene, in the order of the
// numbers given. The caller picks pins or pads through kind.
void add_numbered(myDocument *d, myComponent *c, unsigned char kind, const QList<int> &numbers)
{
    for (int n : numbers) {
        myObject *o = d->create_object(kind);
        o->number = n;
        c->add_object(o);
        d->scene.add(o);
    }
}

// Both ends are included, so range(1, 8) holds eight numbers; from above to gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// The slow reference order: each text goes through natural_insert in input order, so the result
// for equal texts depends on which came first. The fast natural_order is held against this.
QStringList literal(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        natural_insert(out, t);
    return out;
}

} // namespace

// Checks the list and matching rules on small projects built in memory, without reading files.
// Slots ending in _data supply the rows for the slot of the same name, and each row builds its own
// documents, so no state passes between rows.
class tst_component_lists : public QObject {
    Q_OBJECT
private slots:
    void natural_order_data();
    void natural_order();
    void natural_order_matches_literal_walk();
    void find_lists_without_board();
    void find_visits_documents_in_project_order();
    void duplicate_ident_data();
    void duplicate_ident();
    void part_update_all_gates_follow();
    void fit_reasons_data();
    void fit_reasons();
    void pairs_data();
    void pairs();
};

void tst_component_lists::natural_order_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("mixed") << QStringList{"R1", "R10", "R2", "C3", "U1"} << QStringList{"C3", "R1", "R2", "R10", "U1"};
    // All three carry the number 1, so leading zeros do not count and the input order stays.
    QTest::newRow("twins keep their order") << QStringList{"R01", "R1", "R001"} << QStringList{"R01", "R1", "R001"};
    // R and R0 tie at 0 and keep their input order, both ahead of R1.
    QTest::newRow("no number counts as 0") << QStringList{"R1", "R", "R0"} << QStringList{"R", "R0", "R1"};
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, landing before R2. The two longest do
    // not fit in 64 bits either, so digit runs must be compared without turning them into a
    // machine integer.
    QTest::newRow("runs longer than an int")
        << QStringList{"R100000000000000000000", "R99999999999999999999", "R4294967297", "R2"}
        << QStringList{"R2", "R4294967297", "R99999999999999999999", "R100000000000000000000"};
    // The expected order comes from literal() itself, so for this row only the comparison with the
    // fast path tells anything.
    QTest::newRow("interleaving prefixes walk literally")
        << QStringList{"R1a", "R2", "R10"} << literal({"R1a", "R2", "R10"});
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

void tst_component_lists::natural_order()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    QCOMPARE(::natural_order(texts), expected);
    QCOMPARE(literal(texts), expected);
}

// Random idents, with and without interleaving prefixes: the fast order is
// always the literal insertion.
void tst_component_lists::natural_order_matches_literal_walk()
{
    // A fixed seed gives the same idents on each run, so a failing round can be repeated.
    QRandomGenerator rng(25);
    const QStringList prefixes_clean = {"C", "R", "U", "Q", "J"};
    // These include digits inside the prefix, an empty prefix, a bare 0 and both cases of u, where
    // grouping by prefix is hardest to get right.
    const QStringList prefixes_mixed = {"R", "R1a", "R-", "", "U", "u", "0"};
    for (int round = 0; round < 200; ++round) {
        // Odd rounds take the mixed prefixes and even rounds the clean ones, 100 rounds of each.
        const QStringList &prefixes = round % 2 ? prefixes_mixed : prefixes_clean;
        QStringList texts;
        const int n = rng.bounded(1, 40);
        for (int i = 0; i < n; ++i) {
            QString t = prefixes[rng.bounded(prefixes.size())];
            // About four in five get a number from 0 to 29; the rest stay bare prefixes.
            if (rng.bounded(5))
                t += QString::number(rng.bounded(30));
            // About one in eight gets a 0 before its last character: R7 becomes R07, R12 becomes
            // R102 and a bare R becomes 0R. The empty text takes the 0 at position 0, as one less
            // than its size would be -1.
            if (!rng.bounded(8))
                t.insert(t.size() - (t.isEmpty() ? 0 : 1), QLatin1Char('0'));
            texts << t;
        }
        QCOMPARE(::natural_order(texts), literal(texts));
    }
}

void tst_component_lists::find_lists_without_board()
{
    myProject p;
    myDocument *s1 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
    myDocument *s2 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc;
    component(s1, QStringLiteral("R10"), 1);
    component(s2, QStringLiteral("U1"), 2, 2, 1);
    component(s1, QStringLiteral("R2"), 3);
    component(s2, QStringLiteral("U1"), 2, 2, 2);
    const find_lists l = component_find_lists(p);
    QStringList sch;
    for (const find_entry &e : l.schematic)
        sch << e.ident + QLatin1Char('@') + e.doc->name;
    // Both gates of U1 are listed, so an ident is not reduced to one entry per component.
    QCOMPARE(sch, (QStringList{"R2@S1", "R10@S1", "U1@S2", "U1@S2"}));
    QVERIFY(l.board.isEmpty());
}

// The find buttons visit the documents in the project's list, whatever the
// tab order, and only those of their kind.
void tst_component_lists::find_visits_documents_in_project_order()
{
    myProject p;
    myDocument *s1 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("B"))->doc;
    myDocument *s2 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc;
    component(s2, QStringLiteral("U1"), 4, 2, 2);
    component(s1, QStringLiteral("U1"), 4, 2, 1);
    component(b, QStringLiteral("U1"), 4);
    // The entries become S2, S1, B, yet the expected visit below is still S1 then S2. The
    // components were also created on S2 first, so neither tab order nor creation order can
    // produce that result.
    QVERIFY(p.move_entry(2, 0));
    QList<myDocument *> seen;
    for (const find_entry &e : components_with_ident(p, QStringLiteral("U1"), true))
        seen << e.doc;
    QCOMPARE(seen, (QList<myDocument *>{s1, s2}));
    QCOMPARE(components_with_ident(p, QStringLiteral("U1"), false).size(), 1);
    QVERIFY(components_with_ident(p, QString(), true).isEmpty());
}

void tst_component_lists::duplicate_ident_data()
{
    QTest::addColumn<int>("edited_idstamp");
    QTest::addColumn<int>("other_idstamp");
    QTest::addColumn<bool>("other_on_board");
    QTest::addColumn<bool>("taken");
    QTest::newRow("another gate of the component") << 7 << 7 << false << false;
    QTest::newRow("its board footprint") << 7 << 7 << true << false;
    QTest::newRow("an unrelated component") << 7 << 8 << false << true;
    QTest::newRow("unrelated on the board") << 7 << 9 << true << true;
    // Equal stamps of 0 do not make two components one, so the ident counts as taken.
    QTest::newRow("both not yet placed (idstamp 0)") << 0 << 0 << false << true;
    // Only 0 is special: a shared -3 links the two just as a shared 7 does.
    QTest::newRow("negative idstamps shared") << -3 << -3 << false << false;
}

void tst_component_lists::duplicate_ident()
{
    QFETCH(int, edited_idstamp);
    QFETCH(int, other_idstamp);
    QFETCH(bool, other_on_board);
    QFETCH(bool, taken);
    myProject p;
    myDocument *s = p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("B"))->doc;
    myComponent *edited = component(s, QStringLiteral("U1"), edited_idstamp);
    component(other_on_board ? b : s, QStringLiteral("U2"), other_idstamp);
    QCOMPARE(ident_taken(p, edited, QStringLiteral("U2")), taken);
    // The edited component's present ident does not block itself, and U3 below is used by nobody.
    QVERIFY(!ident_taken(p, edited, QStringLiteral("U1")));
    QVERIFY(!ident_taken(p, edited, QStringLiteral("U3")));
}

// Every other gate with the idstamp takes the component-level fields and
// refreshed bounds; idstamp 0 links nothing; board footprints are left alone.
void tst_component_lists::part_update_all_gates_follow()
{
    test_state state;
    myProject p;
    myDocument *s1 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
    myDocument *s2 = p.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc;
    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("B"))->doc;
    myComponent *a = component(s1, QStringLiteral("U1"), 5, 4, 1);
    myComponent *gate_b = component(s2, QStringLiteral("U1"), 5, 4, 2);
    // Shares idstamp 5 with the gates but lies on the board, so its ident must still be U1 after
    // the update.
    myComponent *fp = component(b, QStringLiteral("U1"), 5);
    myComponent *loose1 = component(s1, QStringLiteral("X"), 0, 2, 1);
    myComponent *loose2 = component(s2, QStringLiteral("Y"), 0, 2, 1);
    myObject *ident_text = s2->create_object(OBJ_IDENT);
    ident_text->layer = LAYER_NORMAL;
    gate_b->add_object(ident_text);
    s2->scene.add(ident_text);
    // Sets the text to U1B before the change, so that U1000B later can only come from a refresh
    // made by part_update_all.
    ident_text->refresh(s2);
    QCOMPARE(ident_text->text, QStringLiteral("U1B"));

    // Only gate a is edited by hand; the checks on gate_b show what part_update_all carries over.
    a->ident = QStringLiteral("U1000");
    a->value = QStringLiteral("74HC00D");
    a->ungated_pins = QStringLiteral("7;GND;14;VCC");
    a->devices = QStringLiteral("D;x.pff");
    a->footprint_link = QStringLiteral("SOIC/so14.pff");
    a->pin_number_visible = false;
    a->partner = fp;
    part_update_all(p, a);
    QCOMPARE(gate_b->ident, QStringLiteral("U1000"));
    QCOMPARE(gate_b->value, QStringLiteral("74HC00D"));
    QCOMPARE(gate_b->ungated_pins, a->ungated_pins);
    QCOMPARE(gate_b->devices, a->devices);
    QCOMPARE(gate_b->footprint_link, a->footprint_link);
    QCOMPARE(gate_b->pin_number_visible, false);
    QCOMPARE(gate_b->partner, fp);
    // The ident is copied but the part number is not: gate_b keeps part 2 and so its letter B.
    QCOMPARE(ident_text->text, QStringLiteral("U1000B"));
    // The ident text is the gate's only object, so the bounds of the two must be equal once both
    // are refreshed.
    QCOMPARE(gate_b->bounding_rect, ident_text->bounding_rect);
    QCOMPARE(fp->ident, QStringLiteral("U1"));

    loose1->ident = QStringLiteral("Z");
    part_update_all(p, loose1);
    QCOMPARE(loose2->ident, QStringLiteral("Y"));
}

void tst_component_lists::fit_reasons_data()
{
    QTest::addColumn<QList<int>>("pins");
    QTest::addColumn<QString>("ungated");
    QTest::addColumn<QList<int>>("pads");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fits with ungated pins") << range(1, 8) << "9;VCC;10;GND" << range(1, 10) << "";
    // The highest numbers differ here too, 14 against 16, but the count is the reason given, so it
    // is checked first.
    QTest::newRow("counts") << range(1, 14) << "" << range(1, 16) << "14 pins, 16 pads";
    QTest::newRow("highest numbers") << range(1, 8) << "9;VCC;10;GND" << (range(1, 8) << 10 << 11)
                                     << "highest pin number 10, highest pad number 11";
    QTest::newRow("number without a pad") << QList<int>{1, 2, 5} << "" << QList<int>{1, 3, 5} << "pin 2 has no pad";
    // Two pins and one ungated pin match three pads, and 4 is the highest on both sides. Pins 1
    // and 4 have pads, which leaves ungated 3, and the reason says which kind of pin it was.
    QTest::newRow("ungated number without a pad") << QList<int>{1, 4} << "3;GND" << QList<int>{1, 2, 4}
                                                  << "ungated pin 3 has no pad";
}

void tst_component_lists::fit_reasons()
{
    QFETCH(QList<int>, pins);
    QFETCH(QString, ungated);
    QFETCH(QList<int>, pads);
    QFETCH(QString, reason);
    myDocument s(true), b(false);
    myComponent *sym = component(&s, QStringLiteral("U1"), 0);
    add_numbered(&s, sym, OBJ_PIN, pins);
    sym->ungated_pins = ungated;
    myComponent *fp = component(&b, QStringLiteral("U1"), 0);
    add_numbered(&b, fp, OBJ_PAD, pads);
    QCOMPARE(sym->fit_refusal(*fp), reason);
    // fits must agree with fit_refusal: an empty reason is the only one that means yes.
    QCOMPARE(sym->fits(*fp), reason.isEmpty());
}

void tst_component_lists::pairs_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("other order") << "9;VCC;10;GND" << "10;GND;9;VCC" << true;
    QTest::newRow("empty items dropped") << "DIP;dip.pff;;" << "DIP;dip.pff" << true;
    // The same four items as on the other side, but 9 goes with GND, so whole pairs are compared
    // and not loose items.
    QTest::newRow("pairs crossed") << "9;GND;10;VCC" << "9;VCC;10;GND" << false;
    // Repeats count: one pair is not the same as that pair twice.
    QTest::newRow("one more") << "9;VCC" << "9;VCC;9;VCC" << false;
    // A name with no value equals the name with an empty value.
    QTest::newRow("a lone name") << "DIP" << "DIP;" << true;
}

void tst_component_lists::pairs()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(same_pairs(text_pairs(a), text_pairs(b)), same);
    // The joined text may differ from the original, for instance in empty items, but it must split
    // into the same pairs.
    QCOMPARE(text_pairs(join_pairs(text_pairs(a))), text_pairs(a));
}

QTEST_GUILESS_MAIN(tst_component_lists)
#include "tst_component_lists.moc"
