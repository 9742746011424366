// The compact copies behind click candidates and node snapping give exactly
// what walking every object and node gives: the same candidate lists in the
// same order, the same marks, the same captured node, after every kind of
// edit, undo and redo, including edits that refresh nothing (a lone node
// moved, nodes added or split, a pad's wires taken to a node of their own).
#include "edit/hit_cache.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "tools/mouse_tool.h"
#include <QRandomGenerator>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using V = myGraphicsView;

// A shown board of pads, vias, tracks on both copper layers, a footprint,
// free silk shapes and a lone node, at 100 units a pixel.
struct board {
    test_state state;
    myDocument doc{false};
    QUndoStack stack;
    std::unique_ptr<myGraphicsView> view;
    myComponent *part = nullptr;
    bool ok = false;

    board()
    {
        globals().open_file_type = FILE_PROJECT;
        globals().current_document = &doc;
        hit_cache::clear();
        for (int l = 0; l < layer_count; ++l)
            doc.layer_state[l][0] = 1;
        build();
        install_mouse_tools();
        view = std::make_unique<myGraphicsView>(&doc);
        view->resize(400 + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth(),
                     400 + view->horizontalScrollBar()->sizeHint().height() + 2 * view->frameWidth());
        view->show();
        ok = QTest::qWaitForWindowExposed(view.get());
        view->setTransform(QTransform::fromScale(0.01, 0.01));
        view->centerOn(QPointF(30000, 30000));
    }
    ~board()
    {
        stack.clear();
        view.reset();
        globals().current_document = nullptr;
        globals().drag_offset = QPoint();
        hit_cache::clear();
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
    myObject *wire(node_data *a, node_data *b, unsigned char layer, double pen)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = layer;
        w->pen_width = pen;
        w->node1 = a;
        w->node2 = b;
        a->connections.append(w);
        b->connections.append(w);
        return put(w);
    }
    myObject *anchored(int kind, node_data *n, int w, int h, myComponent *c = nullptr)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->node1 = n;
        n->owner = o;
        o->layer = LAYER_COPPER_TOP;
        o->layer_to = kind == OBJ_VIA ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
        o->width = w;
        o->height = h;
        o->drill = kind == OBJ_VIA ? 1500 : 0;
        if (c)
            c->add_object(o);
        return put(o);
    }
    myObject *shape(int kind, int x, int y, int w, int h)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->layer = o->layer_to = LAYER_SILK_TOP;
        o->x1 = x;
        o->y1 = y;
        o->width = w;
        o->height = h;
        o->pen_width = 800;
        return put(o);
    }

    void build()
    {
        // A 5 x 5 lattice, 15000 apart: pads and vias of several sizes,
        // joined by tracks, some on the bottom side, some overlapping.
        node_data *grid[5][5];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                grid[i][j] = node(i * 15000, j * 15000);
                const int k = (i + 2 * j) % 4;
                if (k == 0)
                    anchored(OBJ_PAD, grid[i][j], 6000, 3000);
                else if (k == 1)
                    anchored(OBJ_VIA, grid[i][j], 4000, 4000);
            }
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                if (i + 1 < 5)
                    wire(grid[i][j], grid[i + 1][j], (i + j) % 3 ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM,
                         1000 + 500 * ((i * j) % 4));
                if (j + 1 < 5 && (i + j) % 2)
                    wire(grid[i][j], grid[i][j + 1], LAYER_COPPER_TOP, 2500);
            }
        // A bent run of three free tracks through plain joints, the middle
        // one crossing the first.
        node_data *r0 = node(5000, 70000), *r1 = node(20000, 70000), *r2 = node(20000, 80000),
                  *r3 = node(8000, 70000);
        wire(r0, r1, LAYER_COPPER_TOP, 1200);
        wire(r1, r2, LAYER_COPPER_TOP, 1200);
        wire(r2, r3, LAYER_COPPER_TOP, 1200);
        // A footprint of two pads and a silk outline.
        part = doc.create_component();
        part->ident = QStringLiteral("U1");
        part->value = QStringLiteral("X");
        part->anchor = QPoint(40000, 70000);
        part->idstamp = 1;
        doc.components.append(part);
        part->add_object(shape(OBJ_RECTANGLE, 34000, 66000, 12000, 8000));
        node_data *p1 = node(36000, 70000), *p2 = node(44000, 70000);
        anchored(OBJ_PAD, p1, 3000, 3000, part);
        anchored(OBJ_PAD, p2, 3000, 3000, part);
        wire(p2, grid[4][4], LAYER_COPPER_TOP, 1500);
        part->refresh_bounds();
        // Free silk shapes, one covering part of the lattice.
        shape(OBJ_RECTANGLE, 10000, 10000, 20000, 20000);
        shape(OBJ_ELLIPSE, 50000, 5000, 9000, 6000);
        // A node of its own: no owner, no wire.
        node(62000, 62000);
    }

    QPoint random_point(QRandomGenerator &g)
    {
        if (!doc.nodes.isEmpty() && g.bounded(3) != 0) {
            const node_data *n = doc.nodes.at(g.bounded(doc.nodes.size()));
            if (g.bounded(4) == 0)
                return QPoint(n->x, n->y);
            return QPoint(n->x + g.bounded(-3500, 3500), n->y + g.bounded(-3500, 3500));
        }
        return QPoint(g.bounded(-10000, 90000), g.bounded(-10000, 90000));
    }
};

// The marks the scene's objects carry, in scene order.
QList<const myObject *> marked(const myDocument &doc)
{
    QList<const myObject *> out;
    for (const myObject *o : doc.scene)
        if (o->marked)
            out.append(o);
    return out;
}

// Layer windows of node capture: each copper side, both, and layer 0 where
// lone nodes lie.
QList<QPoint> layer_windows()
{
    return {QPoint(LAYER_COPPER_TOP, LAYER_COPPER_TOP), QPoint(LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM),
            QPoint(LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM), QPoint(LAYER_NORMAL, LAYER_NORMAL)};
}

// Both searches at every point, from the same marks; describes the first
// difference, empty when none.
QString compare_at(board &b, const QList<QPoint> &points, const QPoint &first_window, QRandomGenerator &g)
{
    // Node capture at the given points and at and around every node, in
    // each layer window (the lone nodes lie on layer 0 and capture only
    // exactly on their place).
    QList<QPoint> probes = points;
    for (const node_data *n : b.doc.nodes)
        if (n)
            probes << QPoint(n->x, n->y) << QPoint(n->x + 700, n->y - 300) << QPoint(n->x - 1600, n->y + 2100);
    // The window the copy was made for before the edit comes first.
    QList<QPoint> windows = layer_windows();
    windows.move(windows.indexOf(first_window), 0);
    for (const QPoint &window : windows)
        for (const QPoint &p : probes) {
            const node_data *cached = hit_cache::capture_node(&b.doc, window.x(), window.y(), p.x(), p.y());
            const node_data *walked = capture_node_full(&b.doc, window.x(), window.y(), p.x(), p.y());
            if (cached != walked)
                return QStringLiteral("capture at %1,%2 in %3..%4: %5 cached, %6 walked")
                    .arg(p.x()).arg(p.y()).arg(window.x()).arg(window.y())
                    .arg(b.doc.nodes.indexOf(const_cast<node_data *>(cached)))
                    .arg(b.doc.nodes.indexOf(const_cast<node_data *>(walked)));
        }
    const QList<myObject *> scene = b.doc.scene.to_list();
    for (const QPoint &p : points) {
        // Some stray marks, as a highlight leaves them: both must clear them.
        QList<myObject *> stray;
        for (myObject *o : scene)
            if (g.bounded(8) == 0)
                stray.append(o);
        for (myObject *o : scene)
            o->marked = stray.contains(o);
        const int n = collect_candidates(b.view.get(), p.x(), p.y());
        const QList<myObject *> objects = b.view->candidate_objects;
        const QList<myComponent *> components = b.view->candidate_components;
        const QList<const myObject *> marks = marked(b.doc);
        for (myObject *o : scene)
            o->marked = stray.contains(o);
        const int n_full = collect_candidates_full(b.view.get(), p.x(), p.y());
        if (n != n_full || objects != b.view->candidate_objects || components != b.view->candidate_components)
            return QStringLiteral("candidates at %1,%2: %3 cached, %4 walked").arg(p.x()).arg(p.y()).arg(n).arg(n_full);
        if (marks != marked(b.doc))
            return QStringLiteral("marks at %1,%2").arg(p.x()).arg(p.y());

        // The wire tool on the top side snaps to nodes and grid.
        const snap_result r = snap(b.view.get(), p.x(), p.y());
        node_data *expected = capture_node_full(&b.doc, LAYER_COPPER_TOP, LAYER_COPPER_TOP, p.x(), p.y());
        const QPoint expected_point = expected ? QPoint(expected->x, expected->y) : nearest_grid(b.view.get(), p.x(), p.y());
        if (r.node != expected || r.point != expected_point)
            return QStringLiteral("snap at %1,%2").arg(p.x()).arg(p.y());
    }
    return QString();
}

template <class T>
T *pick(QRandomGenerator &g, const QList<T *> &list)
{
    return list.isEmpty() ? nullptr : list.at(g.bounded(list.size()));
}

// One random edit through the undo commands, or an undo or redo; returns
// what it did.
QString random_edit(board &b, QRandomGenerator &g)
{
    myDocument &doc = b.doc;
    QUndoStack &stack = b.stack;
    QList<myObject *> free_objects, wires, owners;
    QList<node_data *> lone;
    for (node_data *n : doc.nodes)
        if (n && !n->owner && n->connections.isEmpty())
            lone.append(n);
    for (myObject *o : doc.scene) {
        if (!o->component)
            free_objects.append(o);
        if (o->kind == OBJ_WIRE)
            wires.append(o);
        if (o->node1 && (o->kind == OBJ_PAD || o->kind == OBJ_VIA))
            owners.append(o);
    }
    const int dx = 500 * g.bounded(-10, 11), dy = 500 * g.bounded(-10, 11);
    const int cx = 5000 * g.bounded(0, 12), cy = 5000 * g.bounded(0, 12);
    switch (g.bounded(16)) {
    case 0:
        if (stack.canUndo()) {
            stack.undo();
            return QStringLiteral("undo");
        }
        break;
    case 1:
        if (stack.canRedo()) {
            stack.redo();
            return QStringLiteral("redo");
        }
        break;
    case 2:
        // Lone nodes (no owner, no wire) as often as all others together.
        if (node_data *n = pick(g, g.bounded(2) ? lone : doc.nodes)) {
            stack.push(new connection_move_node(doc, dx, dy, n));
            return QStringLiteral("move node");
        }
        break;
    case 3:
        if (myObject *o = pick(g, free_objects)) {
            if (o->kind == OBJ_WIRE || o->node1)
                break;
            stack.push(new move_obj(doc, dx, dy, o));
            return QStringLiteral("move object");
        }
        break;
    case 4:
        if (myComponent *c = pick(g, doc.components)) {
            stack.beginMacro(QStringLiteral("move"));
            stack.push(new move_comp(doc, dx, dy, c));
            for (myObject *o : c->objects)
                if (o->node1)
                    stack.push(new connection_move_node(doc, dx, dy, o->node1));
            stack.endMacro();
            return QStringLiteral("move component");
        }
        break;
    case 5:
        if (node_data *n = pick(g, doc.nodes)) {
            stack.beginMacro(QStringLiteral("rotate"));
            stack.push(new rotate_node(doc, cx, cy, n, g.bounded(2)));
            if (n->owner && !n->owner->component)
                stack.push(new rotate_obj(doc, cx, cy, n->owner, true));
            stack.endMacro();
            return QStringLiteral("rotate node");
        }
        break;
    case 6:
        if (myComponent *c = pick(g, doc.components)) {
            stack.push(g.bounded(2) ? static_cast<QUndoCommand *>(new rotate_comp(doc, cx, cy, c, true))
                                    : new mirror_comp(doc, cx, cy, c, true));
            return QStringLiteral("turn component");
        }
        break;
    case 7: {
        node_data *a = pick(g, doc.nodes), *c = pick(g, doc.nodes);
        if (!a || !c || a == c)
            break;
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = g.bounded(2) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM;
        w->pen_width = 500 * g.bounded(1, 9);
        w->node1 = a;
        w->node2 = c;
        stack.push(new add_object(doc, w));
        return QStringLiteral("add wire");
    }
    case 8: {
        node_data *n = doc.create_node(1000 * g.bounded(0, 80), 1000 * g.bounded(0, 80));
        stack.push(new add_node(doc, n));
        return QStringLiteral("add lone node");
    }
    case 9: {
        deselect_all(&doc);
        for (int k = 0; k < 3; ++k)
            if (myObject *o = pick(g, free_objects))
                set_selected(&doc, o, true);
        if (g.bounded(3) == 0)
            if (myComponent *c = pick(g, doc.components))
                set_component_selected(&doc, c, true);
        rebuild_selected_nodes(&doc);
        stack.push(new delete_selection(doc));
        deselect_all(&doc);
        return QStringLiteral("delete");
    }
    case 10:
        if (myObject *w = pick(g, wires)) {
            stack.push(new change_wire_width(doc, w, 250 * g.bounded(1, 30)));
            return QStringLiteral("wire width");
        }
        break;
    case 11:
        if (myObject *o = pick(g, g.bounded(2) ? owners : wires)) {
            object_properties p = object_properties::of(*o);
            if (o->kind == OBJ_WIRE) {
                p.layer = p.layer_to = o->layer == LAYER_COPPER_TOP ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
            } else {
                p.width = 1000 * g.bounded(1, 9);
                p.height = 1000 * g.bounded(1, 9);
                if (g.bounded(2))
                    p.layer = p.layer_to = LAYER_COPPER_BOTTOM;
            }
            stack.push(new change_obj_prop(doc, o, p));
            return QStringLiteral("properties");
        }
        break;
    case 12:
        if (node_data *n = pick(g, doc.nodes)) {
            stack.push(new split_node(doc, n));
            return QStringLiteral("split node");
        }
        break;
    case 13:
        if (myObject *o = pick(g, owners)) {
            stack.push(new disconnect_pin(doc, o));
            return QStringLiteral("disconnect");
        }
        break;
    case 14:
        if (myObject *w = pick(g, wires)) {
            if (!w->node1 || !w->node2)
                break;
            node_data *n = doc.create_node((w->node1->x + w->node2->x) / 2, (w->node1->y + w->node2->y) / 2);
            stack.push(new connection_insert_node(doc, w, n));
            return QStringLiteral("insert node");
        }
        break;
    case 15:
        if (myComponent *c = pick(g, doc.components)) {
            stack.push(new change_footprint_side(doc, c));
            return QStringLiteral("flip footprint");
        }
        break;
    }
    return QString();
}

} // namespace

class tst_hit_cache : public QObject {
    Q_OBJECT
private slots:
    void same_answers_as_the_full_walks_through_random_edits_data();
    void same_answers_as_the_full_walks_through_random_edits();
    void unchanged_documents_reuse_their_copies();
    void moving_objects_are_found_where_they_are_shown();
};

void tst_hit_cache::same_answers_as_the_full_walks_through_random_edits_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("hidden_layer");   // -1: every layer visible
    QTest::newRow("seed 1") << 1u << -1;
    QTest::newRow("seed 2") << 2u << -1;
    QTest::newRow("seed 3, bottom copper hidden") << 3u << int(LAYER_COPPER_BOTTOM);
    QTest::newRow("seed 4, silk hidden") << 4u << int(LAYER_SILK_TOP);
}

void tst_hit_cache::same_answers_as_the_full_walks_through_random_edits()
{
    QFETCH(quint32, seed);
    QFETCH(int, hidden_layer);
    board b;
    QVERIFY(b.ok);
    if (hidden_layer >= 0)
        b.doc.layer_state[hidden_layer][0] = 0;
    b.view->current_tool = V::tool_wire;
    b.doc.current_layer = LAYER_COPPER_TOP;
    globals().settings.live.PCB_grid_snap = 'I';
    QRandomGenerator g(seed);
    QString history;
    for (int step = 0; step < 200; ++step) {
        // Copies made before the edit must notice it.
        const QPoint before = b.random_point(g);
        const QPoint window = layer_windows().at(g.bounded(4));
        collect_candidates(b.view.get(), before.x(), before.y());
        hit_cache::capture_node(&b.doc, window.x(), window.y(), before.x(), before.y());
        const QString did = random_edit(b, g);
        if (did.isEmpty())
            continue;
        history += did + QStringLiteral("; ");
        QList<QPoint> points;
        for (int k = 0; k < 12; ++k)
            points.append(b.random_point(g));
        const QString difference = compare_at(b, points, window, g);
        QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral(" after ") + history));
    }
}

void tst_hit_cache::unchanged_documents_reuse_their_copies()
{
    board b;
    QVERIFY(b.ok);
    node_data *lone = b.doc.nodes.last();
    QVERIFY(!lone->owner && lone->connections.isEmpty());
    QRandomGenerator g(7);
    // The first searches make the copies; more searches of an unchanged
    // document make none.
    hit_cache::capture_node(&b.doc, LAYER_NORMAL, LAYER_NORMAL, 0, 0);
    collect_candidates(b.view.get(), 0, 0);
    const unsigned long long made = hit_cache::rebuilds();
    for (int k = 0; k < 20; ++k) {
        const QPoint p = b.random_point(g);
        collect_candidates(b.view.get(), p.x(), p.y());
        hit_cache::capture_node(&b.doc, LAYER_NORMAL, LAYER_NORMAL, p.x(), p.y());
    }
    QCOMPARE(hit_cache::rebuilds(), made);
    // Moving the lone node refreshes nothing, yet it is found at its new
    // place and no longer at the old one.
    QCOMPARE(hit_cache::capture_node(&b.doc, LAYER_NORMAL, LAYER_NORMAL, 62000, 62000), lone);
    const unsigned long long stamp = geometry_stamp();
    b.stack.push(new connection_move_node(b.doc, 3000, -2000, lone));
    QCOMPARE(geometry_stamp(), stamp);
    QCOMPARE(hit_cache::capture_node(&b.doc, LAYER_NORMAL, LAYER_NORMAL, 65000, 60000), lone);
    QVERIFY(!hit_cache::capture_node(&b.doc, LAYER_NORMAL, LAYER_NORMAL, 62000, 62000));
    b.stack.undo();
    QCOMPARE(hit_cache::capture_node(&b.doc, LAYER_NORMAL, LAYER_NORMAL, 62000, 62000), lone);
}

void tst_hit_cache::moving_objects_are_found_where_they_are_shown()
{
    board b;
    QVERIFY(b.ok);
    // The silk rectangle at 10000..30000 shifted by the drag offset: its
    // outline is found at the displaced place, not at the old one.
    myObject *rect = nullptr;
    for (myObject *o : b.doc.scene)
        if (o->kind == OBJ_RECTANGLE && !o->component)
            rect = o;
    QVERIFY(rect);
    const QPoint edge(rect->x1 + 5000, rect->y1);
    collect_candidates(b.view.get(), edge.x(), edge.y());
    QVERIFY(b.view->candidate_objects.contains(rect));
    rect->moving = true;
    globals().drag_offset = QPoint(0, 40000);
    collect_candidates(b.view.get(), edge.x(), edge.y());
    QVERIFY(!b.view->candidate_objects.contains(rect));
    collect_candidates(b.view.get(), edge.x(), edge.y() + 40000);
    const QList<myObject *> shown = b.view->candidate_objects;
    QVERIFY(shown.contains(rect));
    collect_candidates_full(b.view.get(), edge.x(), edge.y() + 40000);
    QCOMPARE(b.view->candidate_objects, shown);
    // Once the offset is gone the object is back where its rectangle says.
    globals().drag_offset = QPoint();
    collect_candidates(b.view.get(), edge.x(), edge.y());
    QVERIFY(b.view->candidate_objects.contains(rect));
    rect->moving = false;
}

QTEST_MAIN(tst_hit_cache)
#include "tst_hit_cache.moc"
