// Documents, the layer-ordered scene list, the project lists, page labelling
// and component operations.
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "support/test_support.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <climits>
#include <memory>

namespace {

// Replaces the global font with a single glyph of one stroke, so text bounds in these tests do not
// depend on a font file. It changes shared state, which is why init() calls it for each test.
void install_tiny_font()
{
    CharSymbol q;
    q.code = '?';
    q.width = 6;
    q.segments = {{0, 0, 5, -10}};
    globals().font.clear();
    globals().font.insert(q.code, q);
}

// Reads the layers in the scene's own iteration order, highest first.
QList<int> layers_of(const object_list &l)
{
    QList<int> out;
    for (myObject *o : l)
        out.append(o->layer);
    return out;
}

// The insertion rule written out: before the first object of a lower layer.
void reference_insert(QList<myObject *> &list, myObject *o)
{
    // Using >= walks past objects on the same layer, so a newcomer goes behind its equals. With
    // layers 12, 7, 3 a new 7 lands at index 2.
    int i = 0;
    while (i < list.size() && list[i]->layer >= o->layer)
        ++i;
    list.insert(i, o);
}

// A component made of pins (or partpins) with the given numbers and ungated pins.
struct symbol_fixture {
    // Owns the objects while c holds plain pointers to them. The unique_ptrs keep each address
    // fixed as the vector grows, and since store is declared before c it is destroyed after it.
    std::vector<std::unique_ptr<myObject>> store;
    myComponent c;
    // Takes kind as an int and narrows it for myObject, so callers can pass the OBJ_ constants
    // directly. The objects stand alone, with no document or scene behind them.
    symbol_fixture(const QList<int> &numbers, const QString &ungated, int kind = OBJ_PIN, int part_count = 1)
    {
        c.ungated_pins = ungated;
        c.part_count = part_count;
        for (int n : numbers) {
            store.push_back(std::make_unique<myObject>(static_cast<unsigned char>(kind)));
            store.back()->number = n;
            c.add_object(store.back().get());
        }
    }
    // Appends to store and to the component together, so an object's index in store follows the
    // order of creation.
    void add(int kind, int number)
    {
        store.push_back(std::make_unique<myObject>(static_cast<unsigned char>(kind)));
        store.back()->number = number;
        c.add_object(store.back().get());
    }
};

// Both ends are included; from above to gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out.append(i);
    return out;
}

} // namespace

// Exercises documents and projects in memory, from the scene order up to page numbering and pin
// matching. init() and cleanup() run around each test and around each data row, so every one
// starts with new globals and the tiny font.
class tst_documents : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scene_order_example();
    void scene_order_matches_insertion_rule();
    void scene_remove_and_contains();
    void scene_odd_layers();

    void document_defaults();
    void document_owns_records();
    void schematic_labelling_texts();
    void one_board_per_project();
    void info_pages_and_bad_types();
    void library_documents();
    void remove_entries();
    void page_labels();
    void labelling_date_form();

    void pin_count_and_highest();
    void fits_data();
    void fits();
    void multi_gate_counts_partpins();
    void find_pins_and_pads();
    void ident_text_gate_letter_data();
    void ident_text_gate_letter();
    void component_translate();

private:
    // Held by pointer so that its lifetime can be one test and not the whole class.
    std::unique_ptr<test_state> state_;
};

// The font goes in last because it is written into the globals that the test state looks after.
void tst_documents::init()
{
    state_ = std::make_unique<test_state>();
    install_tiny_font();
}

// Ends the state here and not at the next init(), where make_unique would build the new state
// before the old one was destroyed.
void tst_documents::cleanup()
{
    state_.reset();
}

void tst_documents::scene_order_example()
{
    myDocument doc(false);
    myObject *a = doc.create_object(OBJ_WIRE);
    myObject *b = doc.create_object(OBJ_WIRE);
    myObject *c = doc.create_object(OBJ_WIRE);
    myObject *d = doc.create_object(OBJ_WIRE);
    a->layer = 7;
    b->layer = 3;
    c->layer = 7;
    d->layer = 12;
    for (myObject *o : {a, b, c, d})
        doc.scene.add(o);
    // Added as 7, 3, 7, 12: d goes to the front, b to the end, and a stays ahead of c because it
    // came first on layer 7.
    QCOMPARE(layers_of(doc.scene), (QList<int>{12, 7, 7, 3}));
    QCOMPARE(doc.scene.to_list(), (QList<myObject *>{d, a, c, b}));
    QCOMPARE(doc.scene.size(), 4);
}

void tst_documents::scene_order_matches_insertion_rule()
{
    QRandomGenerator rng(1234);
    myDocument doc(false);
    QList<myObject *> expected;
    for (int i = 0; i < 2000; ++i) {
        myObject *o = doc.create_object(OBJ_TEXT);
        // bounded() stops below layer_count, so only layers inside the table occur;
        // scene_odd_layers covers the others.
        o->layer = static_cast<unsigned char>(rng.bounded(layer_count));
        o->number = i;
        doc.scene.add(o);
        reference_insert(expected, o);
        // Take a few out again, from anywhere.
        if (i % 7 == 3) {
            // Runs when i is 3, 10, 17 and so on, 286 times in all, which leaves 1714 objects. The
            // list cannot be empty here because one was added just above.
            myObject *gone = expected[int(rng.bounded(expected.size()))];
            QVERIFY(doc.scene.remove(gone));
            expected.removeOne(gone);
        }
    }
    QCOMPARE(doc.scene.size(), expected.size());
    QCOMPARE(doc.scene.to_list(), expected);
}

void tst_documents::scene_remove_and_contains()
{
    myDocument doc(false);
    object_list &s = doc.scene;
    QVERIFY(s.isEmpty());
    QVERIFY(s.begin() == s.end());
    myObject *a = doc.create_object(OBJ_PAD);
    myObject *b = doc.create_object(OBJ_PAD);
    a->layer = 7;
    b->layer = 8;
    s.add(a);
    s.add(b);
    QVERIFY(s.contains(a) && s.contains(b));
    // An object the document created but never listed is refused, so creating does not mean
    // listing.
    QVERIFY(!s.remove(doc.create_object(OBJ_PAD)));

    // An object whose layer changed while listed can still be taken out.
    a->layer = 10;
    // The object was listed under layer 7 and now says 10, so a search under its present layer
    // alone would miss it.
    QVERIFY(s.remove(a));
    QVERIFY(!s.contains(a));
    QCOMPARE(s.size(), 1);
    QVERIFY(!s.remove(a));
    a->layer = 10;
    s.add(a);
    // Listed again with layer 10, a now comes before b on layer 8.
    QCOMPARE(s.to_list(), (QList<myObject *>{a, b}));
    s.clear();
    QVERIFY(s.isEmpty());
    QCOMPARE(s.to_list().size(), 0);
}

void tst_documents::scene_odd_layers()
{
    // Layer codes beyond the table (damaged files) still list, after the
    // valid ones above them, never lost.
    myDocument doc(false);
    myObject *top = doc.create_object(OBJ_TEXT);
    myObject *odd = doc.create_object(OBJ_TEXT);
    myObject *zero = doc.create_object(OBJ_TEXT);
    top->layer = 12;
    odd->layer = 255;
    zero->layer = 0;
    doc.scene.add(zero);
    doc.scene.add(top);
    doc.scene.add(odd);
    // The plain number decides the order, 255 before 12 before 0, even though 255 has no place in
    // the layer table.
    QCOMPARE(doc.scene.to_list(), (QList<myObject *>{odd, top, zero}));
    QVERIFY(doc.scene.remove(odd));
    QCOMPARE(doc.scene.to_list(), (QList<myObject *>{top, zero}));
}

void tst_documents::document_defaults()
{
    myDocument sch(true), board(false);
    QVERIFY(sch.is_schematic);
    QVERIFY(!board.is_schematic);
    QCOMPARE(int(sch.current_layer), int(LAYER_NORMAL));
    QCOMPARE(int(board.current_layer), int(LAYER_COPPER_TOP));
    for (myDocument *d : {&sch, &board}) {
        QCOMPARE(d->page_width, 1169289);
        QCOMPARE(d->page_height, 826770);
        QCOMPARE(d->origin, QPoint(0, 0));
        QVERIFY(d->groundplanes_unfilled);
        QVERIFY(!d->edited_component);
        // With no can_undo callback set, has_undo answers false instead of calling an empty
        // function.
        QVERIFY(!d->has_undo());
        for (int l = 0; l < layer_count; ++l) {
            QCOMPARE(int(d->layer_state[l][0]), 1);
            QCOMPARE(int(d->layer_state[l][1]), 1);
            QCOMPARE(int(d->layer_state[l][2]), 0);
            QVERIFY(d->layer_visible(l));
        }
        // Indexes just outside either end of the table count as not visible.
        QVERIFY(!d->layer_visible(-1));
        QVERIFY(!d->layer_visible(layer_count));
    }
    bool undo = true;
    // The lambda captures undo by reference, so flipping the variable shows that has_undo asks the
    // callback each time and keeps no copy of the answer.
    sch.can_undo = [&undo] { return undo; };
    QVERIFY(sch.has_undo());
    undo = false;
    QVERIFY(!sch.has_undo());
}

void tst_documents::document_owns_records()
{
    // Records created by a document live until it goes, listed or not
    // (the leak checker watches this test).
    auto doc = std::make_unique<myDocument>(false);
    myComponent *c = doc->create_component();
    doc->components.append(c);
    for (int i = 0; i < 100; ++i) {
        node_data *n = doc->create_node(i * 100, 0);
        myObject *pad = doc->create_object(OBJ_PAD);
        QCOMPARE(int(pad->kind), int(OBJ_PAD));
        QCOMPARE(QPoint(n->x, n->y), QPoint(i * 100, 0));
        // Pad and node point at each other and the component points at the pad as well, so the
        // document must free each record once and not follow these links to do it.
        pad->node1 = n;
        n->owner = pad;
        c->add_object(pad);
        // Only odd i are listed, so the scene ends with 50 of the 100 pads while the document
        // still has to free the others.
        if (i % 2)
            doc->scene.add(pad);
        doc->nodes.append(n);
        pad->set_selected(true, doc.get());
    }
    c->set_selected(true, doc.get());
    QCOMPARE(doc->scene.size(), 50);
    // Calling set_selected on an object or component does not enter it in the document's selection
    // list.
    QVERIFY(doc->selection.isEmpty());
    doc.reset();
}

void tst_documents::schematic_labelling_texts()
{
    myProject project;
    project_entry *e = project.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet1"));
    QVERIFY(e && e->doc);
    QCOMPARE(e->name(), QStringLiteral("Sheet1"));
    myDocument *d = e->doc;
    // The fifth slot starts empty; number_pages later fills it with the date.
    const QStringList texts{"Organization", "Title", "Doc. Num.", "Rev.", ""};
    for (int i = 0; i < 5; ++i) {
        myObject *t = d->labelling[i];
        QVERIFY(t);
        QCOMPARE(t->text, texts[i]);
        QCOMPARE(int(t->kind), int(OBJ_TEXT));
        QCOMPARE(int(t->layer), int(LAYER_FRAME));
        QCOMPARE(int(t->text_height), 10);
        QCOMPARE(t->text_position, 'R');
    }
    // The page label exists from the start but has no text until number_pages runs.
    QVERIFY(d->page_label && d->page_label->text.isEmpty());
    QCOMPARE(project.schematics, QList<myDocument *>{d});
    QCOMPARE(project.views, QList<myDocument *>{d});

    project_entry *b = project.add_document(DOC_BOARD, QStringLiteral("Board"));
    QVERIFY(b && b->doc);
    // Boards have no labelling, so code that handles both kinds must expect null here.
    QVERIFY(!b->doc->labelling[0] && !b->doc->page_label);
}

void tst_documents::one_board_per_project()
{
    myProject project;
    project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"));
    project_entry *b = project.add_document(DOC_BOARD, QStringLiteral("Board"));
    QVERIFY(b && b->doc);
    myDocument *board = b->doc;
    QCOMPARE(project.board, board);
    // The second board is refused with null, and the checks below make sure no list grew on the
    // way.
    QVERIFY(!project.add_document(DOC_BOARD, QStringLiteral("Board 2")));
    QCOMPARE(project.board, board);
    QCOMPARE(project.entries.size(), 2);
    QCOMPARE(project.views.size(), 2);
    QVERIFY(project.schematics.size() == 1);

    // After the board is gone a new one may come.
    project.remove_entry(1);
    // Removing the entry must also clear the board pointer, as it is what tells add_document that
    // the place is free.
    QVERIFY(!project.board);
    QCOMPARE(project.views.size(), 1);
    QVERIFY(project.add_document(DOC_BOARD, QStringLiteral("Board 3")));
    QVERIFY(project.board);
}

void tst_documents::info_pages_and_bad_types()
{
    myProject project;
    project_entry *i = project.add_document(DOC_INFO, QStringLiteral("Notes"));
    // An info page fills info and leaves doc null, so it never appears among the views.
    QVERIFY(i && i->info && !i->doc);
    QCOMPARE(i->name(), QStringLiteral("Notes"));
    QCOMPARE(project.infos.size(), 1);
    QVERIFY(project.views.isEmpty());
    // Types outside the known three give null and add no entry.
    QVERIFY(!project.add_document(3, QStringLiteral("x")));
    QVERIFY(!project.add_document(-1, QStringLiteral("x")));
    QCOMPARE(project.entries.size(), 1);
}

void tst_documents::library_documents()
{
    for (bool schematic : {true, false}) {
        myProject project;
        myDocument *d = project.add_library_document(schematic, QStringLiteral("lib"));
        QVERIFY(d);
        QCOMPARE(d->is_schematic, schematic);
        QVERIFY(d->edited_component);
        QCOMPARE(d->edited_component->alias, QStringLiteral("U"));
        // The ident starts as the alias followed by three asterisks.
        QCOMPARE(d->edited_component->ident, QStringLiteral("U***"));
        QCOMPARE(d->edited_component->value, QStringLiteral("Value"));
        QVERIFY(d->edited_component->pin_number_visible && d->edited_component->pin_name_visible);
    }
}

void tst_documents::remove_entries()
{
    myProject project;
    project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"));
    project.add_document(DOC_INFO, QStringLiteral("I1"));
    project.add_document(DOC_SCHEMATIC, QStringLiteral("S2"));
    // Valid indexes are 0 to 2 here; -1 and 3 are ignored and all three entries stay.
    project.remove_entry(-1);
    project.remove_entry(3);
    QCOMPARE(project.entries.size(), 3);
    project.remove_entry(0);
    QCOMPARE(project.entries.size(), 2);
    QCOMPARE(project.schematics.size(), 1);
    QCOMPARE(project.schematics[0]->name, QStringLiteral("S2"));
    // After S1 went, the info page moved up to index 0, so this call removes I1 and leaves S2.
    project.remove_entry(0);
    QVERIFY(project.infos.isEmpty());
    QCOMPARE(project.entries[0].name(), QStringLiteral("S2"));
}

void tst_documents::page_labels()
{
    myProject project;
    project.add_document(DOC_SCHEMATIC, QStringLiteral("A"));
    project.add_document(DOC_BOARD, QStringLiteral("Board"));
    project.add_document(DOC_INFO, QStringLiteral("Notes"));
    project.add_document(DOC_SCHEMATIC, QStringLiteral("B"));
    project.add_document(DOC_SCHEMATIC, QStringLiteral("C"));
    // Sheet B gets its date before numbering, to show that number_pages fills only an empty date.
    project.schematics[1]->labelling[4]->text = QStringLiteral("1 May 2020");
    project.number_pages(QStringLiteral("3 March 2024"));
    // The total is 3 although the project has five entries, since only schematics are counted.
    const QStringList labels{"Page 1/3", "Page 2/3", "Page 3/3"};
    const QStringList dates{"3 March 2024", "1 May 2020", "3 March 2024"};
    for (int i = 0; i < 3; ++i) {
        myDocument *d = project.schematics[i];
        QCOMPARE(d->page_label->text, labels[i]);
        QCOMPARE(d->labelling[4]->text, dates[i]);
        // Changing the text is not enough: number_pages must refresh the bounds of both texts too.
        QVERIFY(!d->page_label->bounding_rect.isNull());
        QVERIFY(!d->labelling[4]->bounding_rect.isNull());
    }
    QCOMPARE(project.schematics[0]->name, QStringLiteral("A"));

    // Numbering again after a sheet is gone renumbers the rest.
    project.remove_entry(0);
    project.number_pages(QStringLiteral("4 March 2024"));
    QCOMPARE(project.schematics[0]->page_label->text, QStringLiteral("Page 1/2"));
    QCOMPARE(project.schematics[1]->page_label->text, QStringLiteral("Page 2/2"));
    // This is sheet C, which was dated 3 March by the first numbering, so the second date does not
    // replace it.
    QCOMPARE(project.schematics[1]->labelling[4]->text, QStringLiteral("3 March 2024"));
}

void tst_documents::labelling_date_form()
{
    const QString d = labelling_date();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2} [A-Z][a-z]+ \\d{4}$")).match(d).hasMatch(), qPrintable(d));
    // The C locale gives English month names whatever language the user has set.
    QCOMPARE(d, QLocale::c().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy")));
}

void tst_documents::pin_count_and_highest()
{
    symbol_fixture s(range(1, 8), QStringLiteral("9;VCC;10;GND"));
    QCOMPARE(s.c.pin_count(), 10);
    QCOMPARE(s.c.highest_pin_number(), 10);
    QCOMPARE(s.c.ungated_pin_numbers(), (QList<int>{9, 10}));

    // A trailing semicolon adds neither a pin nor a number.
    s.c.ungated_pins = QStringLiteral("9;VCC;10;GND;");
    QCOMPARE(s.c.pin_count(), 10);
    QCOMPARE(s.c.ungated_pin_numbers(), (QList<int>{9, 10}));
    s.c.ungated_pins = QStringLiteral("12;;3;X");
    // An empty name affects the two methods differently. The count rises only from 8 to 9, while
    // ungated_pin_numbers still reads both 12 and 3 by their places in the text.
    QCOMPARE(s.c.pin_count(), 9);
    QCOMPARE(s.c.ungated_pin_numbers(), (QList<int>{12, 3}));
    QCOMPARE(s.c.highest_pin_number(), 12);
    s.c.ungated_pins = QStringLiteral("VCC;9");
    // The number must come first in a pair. VCC is not a number and 9 stands in the name's place,
    // so the highest falls back to the drawn pin 8.
    QCOMPARE(s.c.ungated_pin_numbers(), QList<int>());
    QCOMPARE(s.c.highest_pin_number(), 8);
    s.c.ungated_pins.clear();
    QCOMPARE(s.c.pin_count(), 8);

    // With no objects, counts and highest numbers are 0.
    symbol_fixture none({}, QString());
    QCOMPARE(none.c.pin_count(), 0);
    QCOMPARE(none.c.highest_pin_number(), 0);
    QCOMPARE(none.c.pad_count(), 0);
    QCOMPARE(none.c.highest_pad_number(), 0);

    symbol_fixture pads({3, 17, 5}, QString(), OBJ_PAD);
    // A via is no pad even when it carries a number: the count stays 3 and the highest 17.
    pads.add(OBJ_VIA, 99);
    QCOMPARE(pads.c.pad_count(), 3);
    QCOMPARE(pads.c.highest_pad_number(), 17);
    QCOMPARE(pads.c.pin_count(), 0);
}

void tst_documents::fits_data()
{
    QTest::addColumn<QList<int>>("pins");
    QTest::addColumn<QString>("ungated");
    QTest::addColumn<QList<int>>("pads");
    QTest::addColumn<bool>("fit");
    const QString vcc_gnd = QStringLiteral("9;VCC;10;GND");
    QTest::newRow("pads 1..10") << range(1, 8) << vcc_gnd << range(1, 10) << true;
    // Ten pins and ten pads, but the highest numbers are 10 and 11.
    QTest::newRow("pads 1..8, 10, 11") << range(1, 8) << vcc_gnd << (range(1, 8) << 10 << 11) << false;
    QTest::newRow("pads 1..9: one short") << range(1, 8) << vcc_gnd << range(1, 9) << false;
    // The doubled pad 10 brings the count to ten with the right highest number, so only the search
    // for each pin's pad can notice that 9 is absent.
    QTest::newRow("ungated 9 without pad") << range(1, 8) << vcc_gnd << (range(1, 8) << 10 << 10) << false;
    // Pad 10 is doubled for the same purpose, this time with a drawn pin left over.
    QTest::newRow("pin 8 without pad") << range(1, 8) << vcc_gnd << (range(1, 7) << 9 << 10 << 10) << false;
    QTest::newRow("pads 2..11") << range(1, 8) << vcc_gnd << range(2, 11) << false;
    QTest::newRow("plain 8 pins") << range(1, 8) << QString() << range(1, 8) << true;
    QTest::newRow("pads in another order") << range(1, 8) << QString() << (QList<int>{8, 3, 1, 2, 7, 6, 5, 4}) << true;
    // Eight on each side, but the highest pad is 7 against pin 8.
    QTest::newRow("pads 0..7") << range(1, 8) << QString() << range(0, 7) << false;
    QTest::newRow("nothing fits nothing") << QList<int>() << QString() << QList<int>() << true;
    // A lookup table as long as the highest number would be far too large here, so the check has
    // to work without one.
    QTest::newRow("huge pin number") << (QList<int>{1, INT_MAX}) << QString() << (QList<int>{1, INT_MAX}) << true;
    // Both sides have two numbers with 2 the highest, and pin -1 having no pad does not stop the
    // fit.
    QTest::newRow("negative numbers") << (QList<int>{-1, 2}) << QString() << (QList<int>{-5, 2}) << true;
}

void tst_documents::fits()
{
    QFETCH(QList<int>, pins);
    QFETCH(QString, ungated);
    QFETCH(QList<int>, pads);
    QFETCH(bool, fit);
    symbol_fixture symbol(pins, ungated);
    symbol_fixture footprint(pads, QString(), OBJ_PAD);
    QCOMPARE(symbol.c.fits(footprint.c), fit);
}

void tst_documents::multi_gate_counts_partpins()
{
    // Two gates: the instance shows gate 1's pins and carries all pins as partpins.
    symbol_fixture s(range(1, 7), QStringLiteral("14;VCC;7;GND"), OBJ_PARTPIN, 2);
    for (int n : range(8, 12))
        s.add(OBJ_PARTPIN, n);
    // Gate 1's pins appear a second time as drawn pins, next to the partpins that already include
    // them.
    for (int n : {1, 2, 3})
        s.add(OBJ_PIN, n);
    // The twelve partpins and two ungated pins count, the three drawn pins do not, or the sum
    // would be 17. Ungated 7 is counted although a partpin 7 exists.
    QCOMPARE(s.c.pin_count(), 12 + 2);
    QCOMPARE(s.c.highest_pin_number(), 14);
    symbol_fixture footprint(range(1, 14), QString(), OBJ_PAD);
    // Fourteen pads match the count and the highest number. Pad 13 has no pin at all, which is no
    // reason to refuse.
    QVERIFY(s.c.fits(footprint.c));
    symbol_fixture short_fp(range(1, 13), QString(), OBJ_PAD);
    QVERIFY(!s.c.fits(short_fp.c));
}

void tst_documents::find_pins_and_pads()
{
    symbol_fixture s({4, 2}, QString());
    s.add(OBJ_PARTPIN, 9);
    s.add(OBJ_PIN, 2);
    s.add(OBJ_PAD, 4);
    QCOMPARE(s.c.find_pin(4), s.store[0].get());
    // Two pins carry the number 2; the one added first is returned, not the later one at index 3.
    QCOMPARE(s.c.find_pin(2), s.store[1].get());
    // find_pin accepts partpins as well as drawn pins.
    QCOMPARE(s.c.find_pin(9), s.store[2].get());
    QVERIFY(!s.c.find_pin(7));
    // Pin 4 and pad 4 share a number, and each search returns only its own kind.
    QCOMPARE(s.c.find_pad(4), s.store[4].get());
    QVERIFY(!s.c.find_pad(2));
    // A null entry in the list must be skipped, both by a search that runs to the end and by the
    // count.
    s.c.objects.append(nullptr);
    QVERIFY(!s.c.find_pad(5));
    // Pins 4, 2 and 2 make three; with a single gate the partpin 9 is left out.
    QCOMPARE(s.c.pin_count(), 3);
}

void tst_documents::ident_text_gate_letter_data()
{
    QTest::addColumn<int>("part_count");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("text");
    QTest::newRow("single gate") << 1 << 1 << "U7";
    // Part 1 gives A, part 2 gives B and so on, but only when there is more than one gate.
    QTest::newRow("gate 1 of 4") << 4 << 1 << "U7A";
    QTest::newRow("gate 2 of 4") << 4 << 2 << "U7B";
    QTest::newRow("gate 4 of 4") << 4 << 4 << "U7D";
    QTest::newRow("no gate chosen") << 2 << 0 << "U7";
    QTest::newRow("negative gate") << 2 << -3 << "U7";
    // Adding this to the letter A would overflow, so the range has to be tested before the letter
    // is worked out.
    QTest::newRow("huge gate") << 2 << INT_MAX << "U7";
    // A part count of 0 is treated like a single gate, and the part number is then ignored.
    QTest::newRow("unknown part count") << 0 << 2 << "U7";
}

void tst_documents::ident_text_gate_letter()
{
    QFETCH(int, part_count);
    QFETCH(int, part);
    QFETCH(QString, text);
    myComponent c;
    c.ident = QStringLiteral("U7");
    c.part_count = part_count;
    c.part = part;
    QCOMPARE(c.ident_text(), text);
}

void tst_documents::component_translate()
{
    myComponent c;
    c.anchor = QPoint(10, 20);
    // These live on the stack and are only pointed to by c, so the component must not delete its
    // objects.
    myObject r(OBJ_RECTANGLE), p(OBJ_POLYLINE);
    r.x1 = 5;
    p.points << QPoint(1, 1);
    c.add_object(&r);
    c.add_object(&p);
    // add_object also sets the pointer back from the object to its component.
    QCOMPARE(r.component, &c);
    c.translate(100, -50);
    QCOMPARE(c.anchor, QPoint(110, -30));
    // y1 was never set and starts at 0, so it moves to -50.
    QCOMPARE(QPoint(r.x1, r.y1), QPoint(105, -50));
    QCOMPARE(p.points[0], QPoint(101, -49));
    c.add_object(nullptr);
    // Adding null is ignored and leaves no empty place in the list.
    QCOMPARE(c.objects.size(), 2);
    c.translate(INT_MAX, INT_MIN);
    // 110 + INT_MAX and -30 + INT_MIN both leave the int range, so translate has to stop at the
    // limits instead of wrapping round.
    QCOMPARE(c.anchor, QPoint(INT_MAX, INT_MIN));
}

QTEST_GUILESS_MAIN(tst_documents)
#include "tst_documents.moc"
