// Rotate, mirror, change side and delete of the selection: a turned symbol
// leaves its unselected wires behind and joins what it lands on; a footprint
// that leaves takes the unselected track runs ending on its pads with it, up
// to the first via, pad or branch; each operation is one step of the history
// that undo takes back whole; idents and values of a library file cannot be
// deleted.
#include "edit/design_form.h"
#include "edit/edit_transform.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "tools/mouse_tool.h"
#include <QUndoStack>
#include <QtTest>
#include <memory>

namespace {

struct fixture {
    test_state state;
    myDocument doc;
    std::unique_ptr<myGraphicsView> view;

    explicit fixture(bool schematic, int file_type = FILE_PROJECT) : doc(schematic)
    {
        globals().open_file_type = file_type;
        globals().current_document = &doc;
        install_mouse_tools();
        view = std::make_unique<myGraphicsView>(&doc);
    }
    ~fixture()
    {
        view->undo_stack()->clear();
        view.reset();
        globals().current_document = nullptr;
    }
    node_data *node(int x, int y)
    {
        node_data *n = doc.create_node(x, y);
        doc.nodes.append(n);
        return n;
    }
    myObject *put(myObject *o)
    {
        o->refresh(&doc);
        doc.scene.add(o);
        return o;
    }
    myObject *wire(node_data *a, node_data *b)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = doc.is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        w->pen_width = 1000;
        w->node1 = a;
        w->node2 = b;
        a->connections.append(w);
        b->connections.append(w);
        return put(w);
    }
    myObject *anchored(int kind, node_data *n, myComponent *c = nullptr)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->node1 = n;
        n->owner = o;
        o->text_position = 'R';
        if (kind == OBJ_PAD || kind == OBJ_VIA) {
            o->layer = LAYER_COPPER_TOP;
            o->layer_to = LAYER_COPPER_BOTTOM;
            o->width = o->height = 5000;
            o->drill = 3000;
        } else {
            o->layer = o->layer_to = LAYER_WIRE;
        }
        if (c)
            c->add_object(o);
        return put(o);
    }
    myComponent *component(int ax, int ay)
    {
        myComponent *c = doc.create_component();
        c->ident = QStringLiteral("U1");
        c->anchor = QPoint(ax, ay);
        doc.components.append(c);
        return c;
    }
    QStringList form() const { return design_form::of(doc); }
    QString broken() const { return design_form::broken_invariant(doc); }
};

} // namespace

class tst_edit_transform : public QObject {
    Q_OBJECT
private slots:
    void turned_symbol_leaves_wires_and_joins();
    void footprint_takes_its_track_runs_data();
    void footprint_takes_its_track_runs();
    void library_ident_cannot_be_deleted();
};

// A symbol with pins at (-10000, 0) and (10000, 0), each with an unselected
// wire going outwards, and a free wire end waiting at (0, 10000).
void tst_edit_transform::turned_symbol_leaves_wires_and_joins()
{
    fixture f(true);
    myComponent *c = f.component(0, 0);
    node_data *left = f.node(-10000, 0), *right = f.node(10000, 0);
    myObject *pin_l = f.anchored(OBJ_PIN, left, c);
    myObject *pin_r = f.anchored(OBJ_PIN, right, c);
    node_data *far_l = f.node(-30000, 0), *far_r = f.node(30000, 0);
    myObject *w_l = f.wire(far_l, left);
    myObject *w_r = f.wire(right, far_r);
    node_data *waiting = f.node(0, 10000), *beyond = f.node(0, 30000);
    myObject *w_wait = f.wire(waiting, beyond);
    const QStringList s0 = f.form();

    set_component_selected(&f.doc, c, true);
    rotate_selection(*f.view, true, QStringLiteral("Rotate Right"));
    QCOMPARE(f.view->undo_stack()->count(), 1);
    QCOMPARE(f.view->undo_stack()->undoText(), QStringLiteral("Rotate Right"));
    QVERIFY2(f.broken().isEmpty(), qPrintable(f.broken()));

    // The pins turned a quarter clockwise about the anchor.
    QCOMPARE(QPoint(pin_l->node1->x, pin_l->node1->y), QPoint(0, -10000));
    QCOMPARE(QPoint(pin_r->node1->x, pin_r->node1->y), QPoint(0, 10000));
    // The wires stayed where they were, ending on free nodes.
    for (myObject *w : {w_l, w_r}) {
        QVERIFY(f.doc.scene.contains(w));
        for (node_data *n : {w->node1, w->node2})
            QVERIFY(n->owner == nullptr);
    }
    QCOMPARE(QPoint(w_l->x2, w_l->y2), QPoint(-10000, 0));
    QCOMPARE(QPoint(w_r->x1, w_r->y1), QPoint(10000, 0));
    // The pin that landed on the waiting wire end took it over.
    QCOMPARE(w_wait->node1, pin_r->node1);
    QVERIFY(pin_r->node1->connections.contains(w_wait));
    QVERIFY(!f.doc.nodes.contains(waiting));

    f.view->undo_stack()->undo();
    QVERIFY2(f.form() == s0, qPrintable(design_form::first_difference(f.form(), s0)));
    QCOMPARE(w_l->node2, left);
    QCOMPARE(w_wait->node1, waiting);
}

// pad1 (0,0) - a (20000,0) - b (20000,20000) - via (40000,20000) - c (60000,20000)
// pad2 (10000,0) - d (10000,-20000), a branch with wires to e and g.
void tst_edit_transform::footprint_takes_its_track_runs_data()
{
    QTest::addColumn<int>("operation");   // 0 delete, 1 change side, 2 rotate
    QTest::newRow("delete") << 0;
    QTest::newRow("change side") << 1;
    QTest::newRow("rotate") << 2;
}

void tst_edit_transform::footprint_takes_its_track_runs()
{
    QFETCH(int, operation);
    fixture f(false);
    myComponent *fp = f.component(5000, 0);
    node_data *p1 = f.node(0, 0), *p2 = f.node(10000, 0);
    f.anchored(OBJ_PAD, p1, fp);
    f.anchored(OBJ_PAD, p2, fp);
    node_data *a = f.node(20000, 0), *b = f.node(20000, 20000), *v = f.node(40000, 20000),
              *c = f.node(60000, 20000), *d = f.node(10000, -20000), *e = f.node(0, -40000),
              *g = f.node(20000, -40000);
    f.anchored(OBJ_VIA, v);
    QList<myObject *> run{f.wire(p1, a), f.wire(a, b), f.wire(b, v)};
    run << f.wire(p2, d);
    const QList<myObject *> kept{f.wire(v, c), f.wire(d, e), f.wire(d, g)};
    const QStringList s0 = f.form();

    set_component_selected(&f.doc, fp, true);
    if (operation == 0)
        QVERIFY(delete_selected(*f.view));
    else if (operation == 1)
        change_side_of_selection(*f.view, QStringLiteral("Change Footprint Side"));
    else
        rotate_selection(*f.view, false, QStringLiteral("Rotate Left"));
    QCOMPARE(f.view->undo_stack()->count(), 1);
    QVERIFY2(f.broken().isEmpty(), qPrintable(f.broken()));
    for (myObject *w : run)
        QVERIFY(!f.doc.scene.contains(w));
    for (myObject *w : kept)
        QVERIFY(f.doc.scene.contains(w));
    // The bend nodes of the run went with it; the via and the branch stay.
    QVERIFY(!f.doc.nodes.contains(a) && !f.doc.nodes.contains(b));
    QVERIFY(f.doc.nodes.contains(v) && f.doc.nodes.contains(d));
    QCOMPARE(f.doc.components.contains(fp), operation != 0);

    f.view->undo_stack()->undo();
    QVERIFY2(f.form() == s0, qPrintable(design_form::first_difference(f.form(), s0)));
    QVERIFY2(f.broken().isEmpty(), qPrintable(f.broken()));
}

void tst_edit_transform::library_ident_cannot_be_deleted()
{
    fixture f(true, FILE_SYMBOL);
    myObject *ident = f.doc.create_object(OBJ_IDENT);
    set_text_defaults(*ident);
    ident->kind = OBJ_IDENT;
    f.put(ident);
    myObject *line = f.doc.create_object(OBJ_POLYLINE);
    line->points = QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(5000, 0)});
    f.put(line);
    set_selected(&f.doc, ident, true);
    set_selected(&f.doc, line, true);
    const QStringList s0 = f.form();

    QVERIFY(!delete_selected(*f.view));
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QCOMPARE(f.state.reporter.messages.first().title, QStringLiteral("Error"));
    QCOMPARE(f.state.reporter.last_text(), QStringLiteral("Can't delete Ident or Value"));
    QCOMPARE(f.view->undo_stack()->count(), 0);
    QCOMPARE(f.form(), s0);

    // Without the ident the rest can go.
    set_selected(&f.doc, ident, false);
    QVERIFY(delete_selected(*f.view));
    QVERIFY(!f.doc.scene.contains(line) && f.doc.scene.contains(ident));
}

QTEST_MAIN(tst_edit_transform)
#include "tst_edit_transform.moc"
