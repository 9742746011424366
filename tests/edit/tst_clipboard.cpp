// Cut, Copy, Paste and Duplicate: the clipboard holds copies of its own (a
// paste still works after the sheet or the file it came from is gone), a
// placement makes fresh records with new idents or pin and pad numbers and
// is one step of the history, a paste empties the clipboard, Paste fits only
// a document of the clipboard's kind and file type, undoing a cut forgets
// the clipboard unless something was copied since, and Edit Position moves
// and duplicates by a typed displacement.
#include "dialogs/layout_length.h"
#include "dialogs/win_move_to.h"
#include "edit/clipboard.h"
#include "edit/design_form.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "font/vector_font.h"
#include "render/object_painter.h"
#include "support/test_support.h"
#include "tools/placing_tool.h"
#include "tools/mouse_tool.h"
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>
#include <map>
#include <memory>

namespace {

struct fixture {
    test_state state;
    std::map<myDocument *, std::unique_ptr<myGraphicsView>> views;

    explicit fixture(int file_type = FILE_PROJECT)
    {
        globals().open_file_type = file_type;
        globals().project = std::make_unique<myProject>();
    }
    ~fixture()
    {
        for (auto &v : views)
            v.second->undo_stack()->clear();
        views.clear();
        globals().current_document = nullptr;
    }
    myDocument *add(int type, const QString &name)
    {
        myDocument *doc = nullptr;
        if (globals().open_file_type == FILE_PROJECT)
            doc = globals().project->add_document(type, name)->doc;
        else
            doc = globals().project->add_library_document(type == DOC_SCHEMATIC, name);
        for (int l = 0; l < layer_count; ++l)
            doc->layer_state[l][0] = 1;
        install_mouse_tools();
        auto view = std::make_unique<myGraphicsView>(doc);
        view->resize(400, 400);
        views[doc] = std::move(view);
        globals().current_document = doc;
        return doc;
    }
    myGraphicsView &view(myDocument *doc)
    {
        globals().current_document = doc;
        return *views[doc];
    }
    // Removes a document as the documents manager does: its view first.
    void remove(myDocument *doc)
    {
        views[doc]->undo_stack()->clear();
        views.erase(doc);
        myProject &p = *globals().project;
        for (int i = 0; i < p.entries.size(); ++i)
            if (p.entries[i].doc == doc)
                p.remove_entry(i);
        globals().current_document = nullptr;
    }

    static node_data *node(myDocument *doc, int x, int y)
    {
        node_data *n = doc->create_node(x, y);
        doc->nodes.append(n);
        return n;
    }
    static myObject *wire(myDocument *doc, node_data *a, node_data *b)
    {
        myObject *w = doc->create_object(OBJ_WIRE);
        w->layer = w->layer_to = doc->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        w->pen_width = 1000;
        w->node1 = a;
        w->node2 = b;
        a->connections.append(w);
        b->connections.append(w);
        w->refresh(doc);
        doc->scene.add(w);
        return w;
    }
    // A free pin (symbol files) or pad (footprint files and boards) numbered n.
    static myObject *anchored(myDocument *doc, int kind, int x, int y, int n, myComponent *c = nullptr)
    {
        node_data *at = node(doc, x, y);
        myObject *o = doc->create_object(static_cast<unsigned char>(kind));
        o->node1 = at;
        at->owner = o;
        o->number = n;
        o->text = QString::number(n);
        o->text_position = 'R';
        if (kind == OBJ_PAD) {
            o->layer = LAYER_COPPER_TOP;
            o->layer_to = LAYER_COPPER_BOTTOM;
            o->width = o->height = 5000;
            o->drill = 3000;
        } else {
            o->layer = o->layer_to = LAYER_WIRE;
        }
        if (c)
            c->add_object(o);
        o->refresh(doc);
        doc->scene.add(o);
        return o;
    }
    // A component with one pin (schematic) or pad (board) and its ident.
    static myComponent *component(myDocument *doc, const QString &alias, const QString &ident, int x, int y)
    {
        myComponent *c = doc->create_component();
        c->alias = alias;
        c->ident = ident;
        c->value = QStringLiteral("10k");
        c->anchor = QPoint(x, y);
        c->idstamp = ++globals().highest_idstamp;
        doc->components.append(c);
        anchored(doc, doc->is_schematic ? OBJ_PIN : OBJ_PAD, x, y, 1, c);
        myObject *id = doc->create_object(OBJ_IDENT);
        id->layer = id->layer_to = doc->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        id->x1 = x;
        id->y1 = y - 5000;
        id->text_height = 8;
        c->add_object(id);
        id->refresh(doc);
        doc->scene.add(id);
        c->refresh_bounds();
        return c;
    }
    static QStringList idents(const myDocument *doc)
    {
        QStringList out;
        for (const myComponent *c : doc->components)
            out << c->ident;
        return out;
    }
    // Places what the placing tool carries, as a click does.
    static void click_place(myGraphicsView &v)
    {
        auto *t = dynamic_cast<placing_tool *>(v.tool());
        QVERIFY(t);
        t->place();
    }
};

} // namespace

class tst_clipboard : public QObject {
    Q_OBJECT
private slots:
    void paste_places_copies_once();
    void paste_fits_kind_and_file_type_data();
    void paste_fits_kind_and_file_type();
    void placed_components_get_free_idents();
    void placed_pins_and_pads_get_free_numbers_data();
    void placed_pins_and_pads_get_free_numbers();
    void undoing_a_cut_data();
    void undoing_a_cut();
    void paste_after_the_source_is_gone_data();
    void paste_after_the_source_is_gone();
    void placing_follows_the_pointer_and_a_click_places();
    void escape_gives_up_a_placement();
    void copies_never_share_records();
    void placed_power_symbol_shows_its_name();
    void edit_position_moves_and_duplicates();
    void edit_position_absolute_shows_the_reference();
};

// A paste is placed once: the clipboard is emptied by the placement, so a
// second Paste has nothing to place and Paste is no longer allowed.
void tst_clipboard::paste_places_copies_once()
{
    fixture f;
    myDocument *sch = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    myObject *w = fixture::wire(sch, fixture::node(sch, 0, 0), fixture::node(sch, 10000, 0));
    fixture::component(sch, QStringLiteral("R"), QStringLiteral("R1"), 50000, 0);
    const QStringList before = design_form::of(*sch);
    myGraphicsView &v = f.view(sch);
    select_all(&v);
    QVERIFY(copy_selection(v));
    QVERIFY(paste_allowed(*sch, FILE_PROJECT));

    QVERIFY(start_paste(v));
    QCOMPARE(v.current_tool, int(myGraphicsView::tool_placing));
    QVERIFY(globals().tools.operation_in_progress);
    QVERIFY(sch->selection.isEmpty() && sch->selected_components.isEmpty());
    fixture::click_place(v);

    QCOMPARE(sch->scene.size(), 2 * 3);
    QCOMPARE(sch->components.size(), 2);
    QCOMPARE(fixture::idents(sch), QStringList({"R1", "R2"}));
    QCOMPARE(v.current_tool, int(myGraphicsView::tool_select));
    QVERIFY(!globals().tools.operation_in_progress);
    QCOMPARE(v.undo_stack()->count(), 1);
    QCOMPARE(v.undo_stack()->undoText(), QStringLiteral("Paste"));
    QVERIFY(design_form::broken_invariant(*sch).isEmpty());
    // The copies are records of the document, none of them the originals.
    int wires = 0;
    for (const myObject *o : sch->scene)
        wires += o->kind == OBJ_WIRE;
    QCOMPARE(wires, 2);
    QVERIFY(sch->scene.contains(w));

    QVERIFY(!globals().clipboard.holds_something());
    QVERIFY(!paste_allowed(*sch, FILE_PROJECT));
    QVERIFY(!start_paste(v));
    QCOMPARE(v.current_tool, int(myGraphicsView::tool_select));
    QCOMPARE(sch->scene.size(), 6);

    v.undo_stack()->undo();
    QVERIFY2(design_form::of(*sch) == before, qPrintable(design_form::first_difference(design_form::of(*sch), before)));
}

void tst_clipboard::paste_fits_kind_and_file_type_data()
{
    QTest::addColumn<bool>("from_schematic");
    QTest::addColumn<int>("from_file");
    QTest::addColumn<bool>("to_schematic");
    QTest::addColumn<int>("to_file");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("schematic to schematic") << true << int(FILE_PROJECT) << true << int(FILE_PROJECT) << true;
    QTest::newRow("board to board") << false << int(FILE_PROJECT) << false << int(FILE_PROJECT) << true;
    QTest::newRow("board to schematic") << false << int(FILE_PROJECT) << true << int(FILE_PROJECT) << false;
    QTest::newRow("schematic to board") << true << int(FILE_PROJECT) << false << int(FILE_PROJECT) << false;
    QTest::newRow("project to symbol") << true << int(FILE_PROJECT) << true << int(FILE_SYMBOL) << false;
    QTest::newRow("symbol to symbol") << true << int(FILE_SYMBOL) << true << int(FILE_SYMBOL) << true;
    QTest::newRow("board to footprint") << false << int(FILE_PROJECT) << false << int(FILE_FOOTPRINT) << false;
}

void tst_clipboard::paste_fits_kind_and_file_type()
{
    QFETCH(bool, from_schematic);
    QFETCH(int, from_file);
    QFETCH(bool, to_schematic);
    QFETCH(int, to_file);
    QFETCH(bool, allowed);
    fixture f(from_file);
    myDocument *from = f.add(from_schematic ? DOC_SCHEMATIC : DOC_BOARD, QStringLiteral("from"));
    fixture::wire(from, fixture::node(from, 0, 0), fixture::node(from, 10000, 0));
    select_all(&f.view(from));
    QVERIFY(copy_selection(f.view(from)));

    // The file closes and another opens; the clipboard stays.
    f.views.clear();
    globals().project = std::make_unique<myProject>();
    globals().open_file_type = to_file;
    myDocument *to = f.add(to_schematic ? DOC_SCHEMATIC : DOC_BOARD, QStringLiteral("to"));
    QCOMPARE(paste_allowed(*to, to_file), allowed);
    QCOMPARE(start_paste(f.view(to)), allowed);
}

// Copies of components take the first idents their alias leaves free on
// every sheet and the board; the originals keep theirs.
void tst_clipboard::placed_components_get_free_idents()
{
    fixture f;
    myDocument *s1 = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    myDocument *s2 = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 2"));
    myDocument *board = f.add(DOC_BOARD, QStringLiteral("Board"));
    myComponent *r1 = fixture::component(s1, QStringLiteral("R"), QStringLiteral("R1"), 0, 0);
    fixture::component(s1, QStringLiteral("R"), QStringLiteral("R2"), 20000, 0);
    myComponent *c1 = fixture::component(s1, QStringLiteral("C"), QStringLiteral("C1"), 40000, 0);
    fixture::component(s2, QStringLiteral("R"), QStringLiteral("R3"), 0, 0);
    fixture::component(board, QStringLiteral("R"), QStringLiteral("R5"), 0, 0);
    const int stamp = globals().highest_idstamp;

    myGraphicsView &v = f.view(s1);
    set_component_selected(s1, r1, true);
    set_component_selected(s1, c1, true);
    QVERIFY(start_duplicate(v));
    fixture::click_place(v);
    QCOMPARE(fixture::idents(s1), QStringList({"R1", "R2", "C1", "R4", "C2"}));
    QCOMPARE(v.undo_stack()->undoText(), QStringLiteral("Duplicate"));
    // New idstamps from the project's counter.
    QCOMPARE(s1->components.at(3)->idstamp, stamp + 1);
    QCOMPARE(s1->components.at(4)->idstamp, stamp + 2);
    // The ident objects read the new names.
    for (myComponent *c : {s1->components.at(3), s1->components.at(4)})
        for (const myObject *o : c->objects)
            QCOMPARE(o->component, c);

    // On the board the next R is R6, with a negative idstamp.
    myComponent *r5 = board->components.first();
    myGraphicsView &b = f.view(board);
    set_component_selected(board, r5, true);
    QVERIFY(start_duplicate(b));
    fixture::click_place(b);
    QCOMPARE(fixture::idents(board), QStringList({"R5", "R6"}));
    QCOMPARE(board->components.last()->idstamp, -(stamp + 3));
}

void tst_clipboard::placed_pins_and_pads_get_free_numbers_data()
{
    QTest::addColumn<int>("file_type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("numbers");       // numbers in the file
    QTest::addColumn<QList<int>>("copied");        // indexes of those duplicated
    QTest::addColumn<QList<int>>("expected");      // numbers of the copies
    QTest::newRow("symbol pins") << int(FILE_SYMBOL) << int(OBJ_PIN) << QList<int>{1, 2, 4} << QList<int>{0, 1}
                                 << QList<int>{3, 5};
    QTest::newRow("symbol partpins share the pins' numbers")
        << int(FILE_SYMBOL) << int(OBJ_PARTPIN) << QList<int>{2, 3} << QList<int>{0} << QList<int>{1};
    QTest::newRow("footprint pads") << int(FILE_FOOTPRINT) << int(OBJ_PAD) << QList<int>{1, 2, 3}
                                    << QList<int>{1} << QList<int>{4};
}

void tst_clipboard::placed_pins_and_pads_get_free_numbers()
{
    QFETCH(int, file_type);
    QFETCH(int, kind);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, copied);
    QFETCH(QList<int>, expected);
    fixture f(file_type);
    myDocument *doc = f.add(file_type == FILE_SYMBOL ? DOC_SCHEMATIC : DOC_BOARD, QStringLiteral("lib"));
    QList<myObject *> made;
    for (int i = 0; i < numbers.size(); ++i)
        made << fixture::anchored(doc, kind, i * 10000, 0, numbers[i]);
    for (int i : copied)
        made[i]->set_selected(true, doc);
    myGraphicsView &v = f.view(doc);
    QVERIFY(start_duplicate(v));
    fixture::click_place(v);

    QList<int> got;
    QStringList texts;
    const QList<myObject *> all = doc->scene.to_list();
    for (const myObject *o : all)
        if (!made.contains(const_cast<myObject *>(o))) {
            got << o->number;
            texts << o->text;
        }
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expected);
    // Pins and pads show their number; partpins keep their name.
    if (kind != OBJ_PARTPIN)
        for (int i = 0; i < got.size(); ++i)
            QVERIFY(texts.contains(QString::number(expected[i])));
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(made[i]->number, numbers[i]);
}

void tst_clipboard::undoing_a_cut_data()
{
    QTest::addColumn<bool>("copy_later");
    QTest::newRow("nothing copied since") << false;
    QTest::newRow("a later copy") << true;
}

// Undoing a cut brings the objects back and forgets what the cut put on the
// clipboard, but not what a later Copy put there.
void tst_clipboard::undoing_a_cut()
{
    QFETCH(bool, copy_later);
    fixture f;
    myDocument *sch = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    myObject *cut = fixture::wire(sch, fixture::node(sch, 0, 0), fixture::node(sch, 10000, 0));
    myObject *kept = fixture::wire(sch, fixture::node(sch, 0, 20000), fixture::node(sch, 30000, 20000));
    const QStringList before = design_form::of(*sch);
    myGraphicsView &v = f.view(sch);
    cut->set_selected(true, sch);
    QVERIFY(cut_selection(v));
    QCOMPARE(v.undo_stack()->undoText(), QStringLiteral("Cut"));
    QVERIFY(!sch->scene.contains(cut));
    QCOMPARE(globals().clipboard.records.objects.size(), 1);
    if (copy_later) {
        deselect_all(sch);
        kept->set_selected(true, sch);
        QVERIFY(copy_selection(v));
    }
    const unsigned long long serial = globals().clipboard.serial;

    deselect_all(sch);
    v.undo_stack()->undo();
    QVERIFY2(design_form::of(*sch) == before, qPrintable(design_form::first_difference(design_form::of(*sch), before)));
    QCOMPARE(globals().clipboard.holds_something(), copy_later);
    QCOMPARE(globals().clipboard.serial, serial);
    if (copy_later)
        QCOMPARE(globals().clipboard.records.objects.first()->x2, 30000);
    // Redo deletes again and does not fill the clipboard.
    v.undo_stack()->redo();
    QVERIFY(!sch->scene.contains(cut));
    QCOMPARE(globals().clipboard.holds_something(), copy_later);
}

void tst_clipboard::paste_after_the_source_is_gone_data()
{
    QTest::addColumn<bool>("whole_file");
    QTest::newRow("sheet removed") << false;
    QTest::newRow("file closed") << true;
}

// The clipboard's copies outlive the sheet or the file they were copied
// from (under the sanitizers a link into freed records would show).
void tst_clipboard::paste_after_the_source_is_gone()
{
    QFETCH(bool, whole_file);
    fixture f;
    myDocument *keep = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    myDocument *source = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 2"));
    node_data *a = fixture::node(source, 0, 0);
    fixture::wire(source, a, fixture::node(source, 10000, 0));
    fixture::wire(source, a, fixture::node(source, 0, 10000));
    const int source_stamp = fixture::component(source, QStringLiteral("U"), QStringLiteral("U1"), 30000, 0)->idstamp;
    const QStringList copied = design_form::of(*source);
    select_all(&f.view(source));
    QVERIFY(copy_selection(f.view(source)));

    if (whole_file) {
        f.views.clear();
        globals().project = std::make_unique<myProject>();
        keep = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    } else {
        f.remove(source);
    }
    myGraphicsView &v = f.view(keep);
    QVERIFY(paste_allowed(*keep, FILE_PROJECT));
    const QRect was = records_rect(globals().clipboard.records);
    QVERIFY(start_paste(v));
    // Put down where it was copied from.
    const QRect now = records_rect(globals().floating);
    translate_records(globals().floating, was.left() - now.left(), was.top() - now.top(), keep);
    fixture::click_place(v);
    QVERIFY(design_form::broken_invariant(*keep).isEmpty());
    QCOMPARE(keep->components.size(), 1);
    QVERIFY(keep->components.first()->idstamp != source_stamp);
    // Apart from its new idstamp the sheet now holds what was copied.
    keep->components.first()->idstamp = source_stamp;
    QVERIFY2(design_form::of(*keep) == copied, qPrintable(design_form::first_difference(design_form::of(*keep), copied)));
}

// Through the view's own events: the set follows the snapped pointer, the
// click places it as one step and the select tool comes back.
void tst_clipboard::placing_follows_the_pointer_and_a_click_places()
{
    fixture f(FILE_PROJECT);
    myDocument *board = f.add(DOC_BOARD, QStringLiteral("Board"));
    fixture::component(board, QStringLiteral("J"), QStringLiteral("J1"), 0, 0);
    myGraphicsView &v = f.view(board);
    v.setTransform(QTransform::fromScale(0.01, 0.01));
    v.centerOn(0, 0);
    select_all(&v);
    QVERIFY(copy_selection(v));
    QVERIFY(start_paste(v));

    auto device = [&](const QPoint &p) { return v.mapFromScene(QPointF(p)); };
    QTest::mouseMove(v.viewport(), device(QPoint(50000, -20000)));
    const QPoint at = globals().floating.components.first()->anchor;
    // The anchor moved with the pointer by whole grid steps.
    QVERIFY(at != QPoint(0, 0));
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, device(QPoint(50000, -20000)));
    QCOMPARE(board->components.size(), 2);
    QCOMPARE(board->components.last()->anchor, at);
    QCOMPARE(board->components.last()->ident, QStringLiteral("J2"));
    QCOMPARE(v.current_tool, int(myGraphicsView::tool_select));
    QCOMPARE(v.undo_stack()->count(), 1);
    QVERIFY(!globals().floating.holds_something());
    QVERIFY(design_form::broken_invariant(*board).isEmpty());
}

void tst_clipboard::escape_gives_up_a_placement()
{
    fixture f;
    myDocument *sch = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    fixture::wire(sch, fixture::node(sch, 0, 0), fixture::node(sch, 10000, 0));
    myGraphicsView &v = f.view(sch);
    select_all(&v);
    QVERIFY(copy_selection(v));
    QVERIFY(start_paste(v));
    v.finish_operation();
    QCOMPARE(v.current_tool, int(myGraphicsView::tool_select));
    QVERIFY(!globals().tools.operation_in_progress);
    QCOMPARE(sch->scene.size(), 1);
    QCOMPARE(v.undo_stack()->count(), 0);
    // Nothing was placed: the clipboard still holds the copy.
    QVERIFY(paste_allowed(*sch, FILE_PROJECT));
}

// What is copied, floated or placed is always a set of records of its own:
// no copy refers to a node, object or component of another set.
void tst_clipboard::copies_never_share_records()
{
    fixture f;
    myDocument *sch = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    node_data *a = fixture::node(sch, 0, 0);
    myObject *w = fixture::wire(sch, a, fixture::node(sch, 10000, 0));
    myComponent *c = fixture::component(sch, QStringLiteral("R"), QStringLiteral("R1"), 0, 0);
    // The pin's node and the wire's end are one node.
    fixture::wire(sch, c->objects.first()->node1, fixture::node(sch, 0, -10000));
    w->set_selected(true, sch);
    set_component_selected(sch, c, true);
    // A stale selected-nodes list is rebuilt by the copy.
    sch->selected_nodes.clear();
    record_set set;
    clone_selection(*sch, set);
    QCOMPARE(set.objects.size(), 1);
    QCOMPARE(set.components.size(), 1);
    QSet<const node_data *> own(set.nodes.begin(), set.nodes.end());
    QSet<const node_data *> theirs(sch->nodes.begin(), sch->nodes.end());
    auto check = [&](const myObject *o) {
        for (const node_data *n : {o->node1, o->node2})
            if (n) {
                QVERIFY(own.contains(n));
                QVERIFY(!theirs.contains(n));
            }
    };
    for (const myObject *o : set.objects)
        check(o);
    for (const myObject *o : set.components.first()->objects) {
        check(o);
        QCOMPARE(o->component, set.components.first());
    }
    // Each copied node lists only copied wires; the unselected wire stays behind.
    for (const node_data *n : set.nodes)
        for (const myObject *x : n->connections)
            QVERIFY(set.objects.contains(const_cast<myObject *>(x)));
    QCOMPARE(set.components.first()->objects.first()->node1->owner, set.components.first()->objects.first());
}

// Edit Position on a board: Drag moves by the typed displacement and stays
// open; Duplicate at (0, 0) copies all the same and then warns.
// A power symbol showing its name shows it once placed, as the original does.
void tst_clipboard::placed_power_symbol_shows_its_name()
{
    fixture f;
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
    myDocument *sch = f.add(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    node_data *at = fixture::node(sch, 0, 0);
    myObject *power = sch->create_object(OBJ_POWER);
    power->layer = power->layer_to = LAYER_WIRE;
    power->node1 = at;
    at->owner = power;
    power->shape = POWER_BAR;
    power->text_position = 'T';
    power->text = QStringLiteral("+5V");
    power->text_height = 8;
    power->fill = true;
    power->refresh(sch);
    sch->scene.add(power);

    myGraphicsView &v = f.view(sch);
    select_all(&v);
    QVERIFY(copy_selection(v));
    QVERIFY(start_paste(v));
    fixture::click_place(v);
    QCOMPARE(sch->scene.size(), 2);
    const myObject *placed = nullptr;
    for (const myObject *o : sch->scene)
        if (o != power)
            placed = o;
    QVERIFY(placed && placed->kind == OBJ_POWER && placed->node1);
    QVERIFY(placed->fill);
    QCOMPARE(placed->text, power->text);

    // Both drawn about their anchor at the same scale cover the same pixels.
    auto picture = [&](const myObject &o) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        shared_pen.setColor(Qt::white);
        shared_brush.setColor(Qt::white);
        QTransform m = QTransform::fromScale(0.005, 0.005);
        m.translate(-double(o.node1->x) + 20000, -double(o.node1->y) + 20000);
        paint_context ctx;
        ctx.doc = sch;
        paint_object(o, p, m, ctx);
        return img;
    };
    const QImage original = picture(*power);
    QCOMPARE(picture(*placed), original);
    // The name is part of what is drawn.
    power->fill = false;
    QVERIFY(picture(*power) != original);
    power->fill = true;
}

void tst_clipboard::edit_position_moves_and_duplicates()
{
    fixture f;
    myDocument *board = f.add(DOC_BOARD, QStringLiteral("Board"));
    myComponent *j = fixture::component(board, QStringLiteral("J"), QStringLiteral("J1"), 10000, 20000);
    myGraphicsView &v = f.view(board);
    set_component_selected(board, j, true);
    globals().y_axis_is_up = true;

    win_move_to dialog(&v, QStringLiteral("Edit Position"));
    QVERIFY(dialog.relative && dialog.relative->isChecked());
    QVERIFY(dialog.x_input->label()->text().contains(QChar(0x0394)));
    dialog.x_input->set_value(5000);
    dialog.y_input->set_value(2500);    // upwards
    dialog.drag_button->click();
    QCOMPARE(j->anchor, QPoint(15000, 17500));
    QCOMPARE(v.undo_stack()->undoText(), QStringLiteral("Drag"));

    dialog.x_input->set_value(0);
    dialog.y_input->set_value(0);
    const int steps = v.undo_stack()->count();
    dialog.duplicate_button->click();
    QCOMPARE(board->components.size(), 2);
    QCOMPARE(board->components.last()->anchor, j->anchor);
    QCOMPARE(board->components.last()->ident, QStringLiteral("J2"));
    QCOMPARE(v.undo_stack()->count(), steps + 1);
    QCOMPARE(v.undo_stack()->undoText(), QStringLiteral("Duplicate"));
    QCOMPARE(f.state.reporter.last_text(), QStringLiteral("Duplication at same position."));
    QCOMPARE(f.state.reporter.messages.last().title, QStringLiteral("Warning"));
    // The copy stays selected.
    QCOMPARE(board->selected_components, QList<myComponent *>({board->components.last()}));

    // A displaced duplicate gives no warning.
    f.state.reporter.clear();
    dialog.x_input->set_value(-10000);
    dialog.duplicate_button->click();
    QCOMPARE(board->components.size(), 3);
    QCOMPARE(board->components.last()->anchor, j->anchor - QPoint(10000, 0));
    QVERIFY(f.state.reporter.messages.isEmpty());
}

void tst_clipboard::edit_position_absolute_shows_the_reference()
{
    fixture f;
    myDocument *board = f.add(DOC_BOARD, QStringLiteral("Board"));
    myComponent *j = fixture::component(board, QStringLiteral("J"), QStringLiteral("J1"), 10000, 20000);
    myComponent *k = fixture::component(board, QStringLiteral("J"), QStringLiteral("J2"), 90000, 20000);
    myObject *pad = fixture::anchored(board, OBJ_PAD, -40000, 5000, 1);
    myGraphicsView &v = f.view(board);
    globals().y_axis_is_up = true;

    // A lone component: its anchor, y shown upwards.
    set_component_selected(board, j, true);
    {
        win_move_to dialog(&v, QStringLiteral("Edit Position"));
        dialog.relative->setChecked(false);
        QVERIFY(!dialog.x_input->label()->text().contains(QChar(0x0394)));
        QCOMPARE(dialog.x_input->value(), 10000);
        QCOMPARE(dialog.y_input->value(), -20000);
        dialog.x_input->set_value(30000);
        dialog.y_input->set_value(-30000);
        QCOMPARE(dialog.displacement(), QPoint(20000, 10000));
        dialog.drag_button->click();
        QCOMPARE(j->anchor, QPoint(30000, 30000));
        // The reference is read again: the fields show where it is now.
        QCOMPARE(dialog.x_input->value(), 30000);
        QCOMPARE(dialog.y_input->value(), -30000);
    }
    // A lone pad: its node.
    deselect_all(board);
    pad->set_selected(true, board);
    QPoint ref;
    QVERIFY(win_move_to::reference_point(&v, ref));
    QCOMPARE(ref, QPoint(-40000, 5000));
    // Two components: no reference point, no choice, always a displacement.
    deselect_all(board);
    set_component_selected(board, j, true);
    set_component_selected(board, k, true);
    QVERIFY(!win_move_to::reference_point(&v, ref));
    win_move_to dialog(&v, QStringLiteral("Edit Position"));
    QVERIFY(!dialog.relative);
    dialog.x_input->set_value(1000);
    dialog.y_input->set_value(1000);
    QCOMPARE(dialog.displacement(), QPoint(1000, -1000));
}

QTEST_MAIN(tst_clipboard)
#include "tst_clipboard.moc"
