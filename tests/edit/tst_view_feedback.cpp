// What a view paints over its document: the selection handles (not while the
// selection is being dragged), the node-edit target in the selection colour
// with rings at the ends of a wide wire or at the node being dragged, the
// component-edit targets, and the selected-node list that a paint rebuilds
// when commands left it stale.
#include "edit/hit_cache.h"
#include "edit/selection.h"
#include "render/scene_painter.h"
#include "view_fixture.h"

namespace {

using fixture = view_fixture;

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
    void hit_copies_are_remade_after_the_paint_of_an_edit();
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
    myObject *r = f.rectangle(QRect(-5000, -3000, 10000, 6000), f.doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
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
    myObject *w = f.wire(QPoint(-10000, 0), QPoint(10000, 0), 3000);
    f.view->current_tool = myGraphicsView::tool_node_edit;
    const QColor s = selection_colour(f.doc);
    const QImage before = f.picture();
    QVERIFY(before.pixel(f.device(QPoint(0, 0))) != rgb(s));

    f.view->edited_wire = w;
    const QImage img = f.picture();
    QCOMPARE(img.pixel(f.device(QPoint(0, 0))), rgb(s));
    const QPoint end = f.device(QPoint(-10000, 0));
    // The ring runs through (x - 5 .. x + 3): its left edge lies 5 pixels left of the end.
    QCOMPARE(img.pixel(end + QPoint(-5, -1)), rgb(selection_inverse(f.doc)));

    // A thin wire gets no rings.
    w->pen_width = 500;
    w->refresh(&f.doc);
    const QImage thin = f.picture();
    QCOMPARE(thin.pixel(f.device(QPoint(0, 0))), rgb(s));
    QVERIFY(thin.pixel(end + QPoint(-5, -1)) != rgb(selection_inverse(f.doc)));
}

void tst_view_feedback::a_dragged_node_shows_a_ring_where_it_goes()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *w = f.wire(QPoint(-10000, 0), QPoint(10000, 0), 500);
    f.view->current_tool = myGraphicsView::tool_node_edit;
    f.view->edited_wire = w;
    f.view->edited_node = w->node2;
    globals().tools.operation_in_progress = true;
    globals().drag_offset = QPoint(0, 8000);
    const QImage img = f.picture();
    globals().tools.operation_in_progress = false;
    globals().drag_offset = QPoint();
    const QPoint to = f.device(QPoint(10000, 8000));
    QCOMPARE(img.pixel(to + QPoint(-5, -1)), rgb(selection_colour(f.doc)));
    // While dragging, the wire is not repainted in the selection colour.
    QVERIFY(img.pixel(f.device(QPoint(-9000, 0))) != rgb(selection_colour(f.doc)));
}

void tst_view_feedback::component_edit_targets_are_shown()
{
    fixture f(false);
    QVERIFY(f.ok);
    myObject *r = f.rectangle(QRect(-5000, -3000, 10000, 6000), f.doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
    f.view->current_tool = myGraphicsView::tool_component_edit;
    const QPoint edge = f.device(QPoint(-5000, 0));
    QVERIFY(f.picture().pixel(edge) != rgb(selection_colour(f.doc)));
    f.view->edited_pad = r;   // any object stands in for the pad here
    QCOMPARE(f.picture().pixel(edge), rgb(selection_colour(f.doc)));
}

void tst_view_feedback::stale_selected_nodes_are_rebuilt_by_painting()
{
    // A symbol file always reaches the grid step of the background.
    fixture f(true, FILE_SYMBOL);
    QVERIFY(f.ok);
    myObject *w = f.wire(QPoint(0, 0), QPoint(10000, 0), 0);
    w->selected = true;
    f.doc.selection.append(w);
    f.doc.selected_nodes_stale = true;
    QVERIFY(f.doc.selected_nodes.isEmpty());
    f.picture();
    QVERIFY(!f.doc.selected_nodes_stale);
    QCOMPARE(QSet<node_data *>(f.doc.selected_nodes.begin(), f.doc.selected_nodes.end()),
             (QSet<node_data *>{w->node1, w->node2}));
}

void tst_view_feedback::hit_copies_are_remade_after_the_paint_of_an_edit()
{
    fixture f(false);
    QVERIFY(f.ok);
    globals().current_document = &f.doc;
    myObject *w = f.wire(QPoint(-10000, 0), QPoint(10000, 0), 500);
    collect_candidates(f.view.get(), 0, 0);

    // An edit followed at once by a click: the click remakes the copy.
    w->node2->x += 1000;
    w->refresh(&f.doc);
    unsigned long long made = hit_cache::rebuilds();
    collect_candidates(f.view.get(), 0, 0);
    QVERIFY(hit_cache::rebuilds() > made);

    // An edit, its paint and a turn of the event loop: the copy is ready.
    w->node2->x += 1000;
    w->refresh(&f.doc);
    f.view->viewport()->repaint();
    QCoreApplication::processEvents();
    made = hit_cache::rebuilds();
    QCOMPARE(collect_candidates(f.view.get(), 0, 0), 1);
    QCOMPARE(hit_cache::rebuilds(), made);
    globals().current_document = nullptr;
}

QTEST_MAIN(tst_view_feedback)
#include "tst_view_feedback.moc"
