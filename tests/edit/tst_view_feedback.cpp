// What a view paints over its document: the selection handles (not while the
// selection is being dragged), the node-edit target in the selection colour
// with rings at the ends of a wide wire or at the node being dragged, the
// component-edit targets, and the selected-node list that a paint rebuilds
// when commands left it stale.
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "render/scene_painter.h"
#include "support/test_support.h"
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace {

// A shown 400 x 400 view at 100 units a pixel, origin in the middle.
struct fixture {
    test_state state;
    myDocument doc;
    std::unique_ptr<myGraphicsView> view;
    bool ok = false;

    explicit fixture(bool schematic, int file_type = FILE_PROJECT) : doc(schematic)
    {
        globals().open_file_type = file_type;
        for (int l = 0; l < layer_count; ++l)
            doc.layer_state[l][0] = 1;
        view = std::make_unique<myGraphicsView>(&doc);
        view->resize(400 + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth(),
                     400 + view->horizontalScrollBar()->sizeHint().height() + 2 * view->frameWidth());
        view->show();
        ok = QTest::qWaitForWindowExposed(view.get());
        view->setTransform(QTransform::fromScale(0.01, 0.01));
        view->centerOn(0, 0);
    }
    ~fixture()
    {
        view.reset();
        globals().open_file_type = FILE_NONE;
    }
    QPoint device(int x, int y) const
    {
        const QPointF d = view->viewportTransform().map(QPointF(x, y));
        return QPoint(qRound(d.x()), qRound(d.y()));
    }
    QImage picture() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    node_data *node(int x, int y)
    {
        node_data *n = doc.create_node(x, y);
        doc.nodes.append(n);
        return n;
    }
    myObject *wire(int x1, int y1, int x2, int y2, double pen)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = doc.is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        w->node1 = node(x1, y1);
        w->node2 = node(x2, y2);
        w->pen_width = pen;
        w->node1->connections.append(w);
        w->node2->connections.append(w);
        doc.scene.add(w);
        w->refresh(&doc);
        return w;
    }
    myObject *rectangle(const QRect &r)
    {
        myObject *o = doc.create_object(OBJ_RECTANGLE);
        o->layer = o->layer_to = doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        o->x1 = r.left();
        o->y1 = r.top();
        o->width = r.width();
        o->height = r.height();
        o->pen_width = 50;
        doc.scene.add(o);
        o->refresh(&doc);
        return o;
    }
};

QRgb rgb(const QColor &c) { return c.rgb() | 0xff000000u; }

} // namespace

class tst_view_feedback : public QObject {
    Q_OBJECT
private slots:
    void selection_handles_surround_the_selection_data();
    void selection_handles_surround_the_selection();
    void node_edit_target_is_shown_in_the_selection_colour();
    void a_dragged_node_shows_a_ring_where_it_goes();
    void component_edit_targets_are_shown();
    void stale_selected_nodes_are_rebuilt_by_painting();
};

void tst_view_feedback::selection_handles_surround_the_selection_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("operation");
    QTest::addColumn<bool>("handles");
    QTest::newRow("select, idle") << int(myGraphicsView::tool_select) << false << true;
    QTest::newRow("select, dragging") << int(myGraphicsView::tool_select) << true << false;
    QTest::newRow("placing") << int(myGraphicsView::tool_placing) << true << false;
    QTest::newRow("zoom, idle") << int(myGraphicsView::tool_zoom) << false << true;
}

void tst_view_feedback::selection_handles_surround_the_selection()
{
    QFETCH(int, tool);
    QFETCH(bool, operation);
    QFETCH(bool, handles);
    fixture f(false);
    QVERIFY(f.ok);
    myObject *r = f.rectangle(QRect(-5000, -3000, 10000, 6000));
    set_selected(f.view.get(), r, true);
    f.doc.selection_changed = true;
    f.view->current_tool = tool;
    globals().tools.operation_in_progress = operation;

    const QRect box = selection_rect_device(f.view.get());
    QVERIFY(!box.isNull());
    const QImage img = f.picture();
    globals().tools.operation_in_progress = false;
    // Each handle is a 5 x 5 square outside the box, white inside, on the
    // board's black background.
    const QPoint inner[] = {box.bottomRight() + QPoint(2, 2), box.topLeft() - QPoint(3, 3),
                            QPoint(box.right() + 2, box.center().y() - 1)};
    for (const QPoint &p : inner)
        QCOMPARE(img.pixel(p) == qRgb(255, 255, 255), handles);
    // Nothing is drawn beyond the squares.
    QCOMPARE(img.pixel(box.bottomRight() + QPoint(6, 6)), qRgb(0, 0, 0));
}

void tst_view_feedback::node_edit_target_is_shown_in_the_selection_colour()
{
    // A schematic: neither the selection colour nor its opposite is the
    // background's.
    fixture f(true);
    QVERIFY(f.ok);
    // 3000 units at 0.01 pixel per unit: 30 pixels, wider than 20, so the
    // ends get rings of the opposite colour.
    myObject *w = f.wire(-10000, 0, 10000, 0, 3000);
    f.view->current_tool = myGraphicsView::tool_node_edit;
    const QColor s = selection_colour(f.doc);
    const QImage before = f.picture();
    QVERIFY(before.pixel(f.device(0, 0)) != rgb(s));

    f.view->edited_wire = w;
    const QImage img = f.picture();
    QCOMPARE(img.pixel(f.device(0, 0)), rgb(s));
    const QPoint end = f.device(-10000, 0);
    // The ring runs through (x - 5 .. x + 3): its left edge lies 5 pixels left of the end.
    QCOMPARE(img.pixel(end + QPoint(-5, -1)), rgb(selection_inverse(f.doc)));

    // A thin wire gets no rings.
    w->pen_width = 500;
    w->refresh(&f.doc);
    const QImage thin = f.picture();
    QCOMPARE(thin.pixel(f.device(0, 0)), rgb(s));
    QVERIFY(thin.pixel(end + QPoint(-5, -1)) != rgb(selection_inverse(f.doc)));
}

void tst_view_feedback::a_dragged_node_shows_a_ring_where_it_goes()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *w = f.wire(-10000, 0, 10000, 0, 500);
    f.view->current_tool = myGraphicsView::tool_node_edit;
    f.view->edited_wire = w;
    f.view->edited_node = w->node2;
    globals().tools.operation_in_progress = true;
    globals().drag_offset = QPoint(0, 8000);
    const QImage img = f.picture();
    globals().tools.operation_in_progress = false;
    globals().drag_offset = QPoint();
    const QPoint to = f.device(10000, 8000);
    QCOMPARE(img.pixel(to + QPoint(-5, -1)), rgb(selection_colour(f.doc)));
    // While dragging, the wire is not repainted in the selection colour.
    QVERIFY(img.pixel(f.device(-9000, 0)) != rgb(selection_colour(f.doc)));
}

void tst_view_feedback::component_edit_targets_are_shown()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *r = f.rectangle(QRect(-5000, -3000, 10000, 6000));
    f.view->current_tool = myGraphicsView::tool_component_edit;
    const QPoint edge = f.device(-5000, 0);
    QVERIFY(f.picture().pixel(edge) != rgb(selection_colour(f.doc)));
    f.view->edited_pad = r;   // any object stands in for the pad here
    QCOMPARE(f.picture().pixel(edge), rgb(selection_colour(f.doc)));
}

void tst_view_feedback::stale_selected_nodes_are_rebuilt_by_painting()
{
    // A symbol file always reaches the grid step of the background.
    fixture f(true, FILE_SYMBOL);
    QVERIFY(f.ok);
    myObject *w = f.wire(0, 0, 10000, 0, 0);
    w->selected = true;
    f.doc.selection.append(w);
    f.doc.selected_nodes_stale = true;
    QVERIFY(f.doc.selected_nodes.isEmpty());
    f.picture();
    QVERIFY(!f.doc.selected_nodes_stale);
    QCOMPARE(QSet<node_data *>(f.doc.selected_nodes.begin(), f.doc.selected_nodes.end()),
             (QSet<node_data *>{w->node1, w->node2}));
}

QTEST_MAIN(tst_view_feedback)
#include "tst_view_feedback.moc"
