// The mouse tools driven through a real window with mouse and key events on
// small hand-made designs: select drags in Drag Mode and Move Mode, Escape
// and releases where the press was, node-edit drags of wire ends (off a pin
// or pad, onto a free node, at bends and joints), Escape during node-edit and
// component-edit drags, the select tool's context menu, Space between the
// modes, and the coordinate read-out of the status bar.
#include "app/settings_sandbox.h"
#include "app/win_main.h"
#include "edit/design_form.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/units.h"
#include "support/test_support.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// Positions in the tests are mostly multiples of this step. Half of it, 5000, is what a select
// drag on the schematic must pass before anything moves, which is why pointer travels of 3000 and
// 4000 stand for "not moved yet" further down.
constexpr int grid = 10000;   // the schematic's pin grid

// A shown window with a new project; the schematic (or the board) is the
// current document, shown at a fixed scale with the origin in the middle.
struct fixture {
    // Declared ahead of the window, so it is constructed before it and destroyed after it. Keep it
    // first when adding members.
    test_state state;
    std::unique_ptr<win_main> w;
    // The view and the document are borrowed from the window and must not be used once the window
    // is gone. The document pointer stays null when the setup fails.
    myGraphicsView *view = nullptr;
    myDocument *doc = nullptr;
    // Every test has to check this directly after construction. When it is false the constructor
    // has returned early, and the building helpers would dereference a null document.
    bool ok = false;

    // The scale decides how finely scene positions can be hit, because mouse events carry whole
    // pixels. At 0.002 one grid step of 10000 is 20 pixels and a pixel covers 500 units; the board
    // tests that pass 0.004 get 40 pixels and 250 units.
    explicit fixture(bool schematic = true, double scale = 0.002)
    {
        // The stored settings are cleared and the directories set before the window is
        // constructed, so whatever its constructor takes from them is already in place and does
        // not stem from the previous test.
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        w->showNormal();
        w->resize(1100, 800);
        // The wait gives false on a timeout. The result is kept and combined with the later checks
        // instead of stopping here, since a constructor cannot report a failed test to its caller.
        ok = QTest::qWaitForWindowExposed(w.get());
        w->file_new_prj();
        w->tabs->setCurrentIndex(schematic ? 0 : 1);
        QApplication::processEvents();
        view = qobject_cast<myGraphicsView *>(w->current_view());
        // The order of the terms matters: the cast above gives null for a view of another type,
        // and the short circuit keeps that null from being dereferenced. The last term makes sure
        // that the view under test and the global current document are the same design.
        ok = ok && view && view->document() == globals().current_document;
        if (!ok)
            return;
        doc = view->document();
        QApplication::setActiveWindow(w.get());
        view->setFocus();
        // The transform is set before the view is centred, so the scene's origin ends up in the
        // middle of the viewport at the scale the tests calculate with.
        view->setTransform(QTransform::fromScale(scale, scale));
        view->set_scale_by_factor(1.0);
        view->centerOn(0, 0);
        QApplication::processEvents();
    }
    // The global pointer is cleared first, so that it does not refer to the window's document
    // while the window is being taken down. The window is then reset explicitly, ahead of the
    // remaining members.
    ~fixture()
    {
        globals().current_document = nullptr;
        w.reset();
    }

    QUndoStack *stack() const { return view->undo_stack(); }

    // ---- building ----
    node_data *node(int x, int y)
    {
        // The helpers write straight into the document instead of going through undo commands. The
        // history is therefore still empty when a test starts its gesture, and the entry counts in
        // the tests hold only what the tools themselves added.
        node_data *n = doc->create_node(x, y);
        doc->nodes.append(n);
        return n;
    }
    // The object is refreshed before it joins the scene, so callers must have set its layer,
    // geometry and nodes beforehand. The same pointer comes back, which lets a caller build and
    // keep an object in one expression.
    myObject *put(myObject *o)
    {
        o->refresh(doc);
        doc->scene.add(o);
        return o;
    }
    myObject *polyline(const QPolygon &points)
    {
        myObject *o = doc->create_object(OBJ_POLYLINE);
        o->layer = o->layer_to = LAYER_NORMAL;
        o->points = points;
        o->pen_width = 1000;
        return put(o);
    }
    // The first argument becomes node1 and the second node2. The tests lean on that order when
    // they look up "the end at the pin" after a drag.
    myObject *wire(node_data *a, node_data *b)
    {
        myObject *o = doc->create_object(OBJ_WIRE);
        o->layer = o->layer_to = doc->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        o->pen_width = doc->is_schematic ? 1000 : 1200;
        o->node1 = a;
        o->node2 = b;
        // The link between wire and node is kept on both sides: the wire points to its two nodes,
        // and each node lists the wire. Whoever builds a wire by hand has to fill in both.
        a->connections.append(o);
        b->connections.append(o);
        return put(o);
    }
    // A pin (schematic) or pad (board) anchored on n, of component c if any.
    myObject *anchored(node_data *n, myComponent *c = nullptr, int kind = -1)
    {
        // A negative kind stands for "the usual one for this design" and is replaced here, before
        // the cast below to the narrower unsigned type. A via has to be asked for by name.
        if (kind < 0)
            kind = doc->is_schematic ? OBJ_PIN : OBJ_PAD;
        myObject *o = doc->create_object(static_cast<unsigned char>(kind));
        // A pin, pad or via and its node refer to each other through node1 and owner, whereas
        // wires go into the connections list. A node with a null owner is thus a plain bend, joint
        // or free end, and the tests use this to see whether a wire still hangs on a pin.
        o->node1 = n;
        n->owner = o;
        o->text_position = 'R';
        if (doc->is_schematic) {
            o->layer = o->layer_to = LAYER_WIRE;
            o->shape = PIN_LINE;
        } else {
            o->layer = LAYER_COPPER_TOP;
            // A via reaches from the top to the bottom copper and has a hole, while a pad stays on
            // the top layer with a drill of 0. Both are 6000 wide, so a point up to 3000 from the
            // centre along an axis is still inside.
            o->layer_to = kind == OBJ_VIA ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
            o->width = o->height = 6000;
            o->drill = kind == OBJ_VIA ? 2000 : 0;
        }
        if (c)
            c->add_object(o);
        return put(o);
    }
    // A part: a body around the anchor, pins (pads on a board) 10000 to its
    // left and right, an ident above and a value below.
    myComponent *part(int ax, int ay, const QString &ident)
    {
        // The objects go in as body, left pin, right pin, ident, value. The order is relied on:
        // the rotate and mirror test finds the ident as the last but one. The pins lie 10000 from
        // the anchor and the body reaches only 6000, so a press on the anchor hits the body and
        // not a pin.
        myComponent *c = doc->create_component();
        c->alias = QStringLiteral("R");
        c->ident = ident;
        c->value = QStringLiteral("1k");
        c->anchor = QPoint(ax, ay);
        // Taken before the part is appended, so the first part gets 1 and the second 2. The stamps
        // stay distinct as long as no part is removed while the design is being built.
        c->idstamp = doc->components.size() + 1;
        doc->components.append(c);
        const unsigned char layer = doc->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        myObject *body = doc->create_object(OBJ_RECTANGLE);
        body->layer = body->layer_to = layer;
        body->x1 = ax - 6000;
        body->y1 = ay - 3000;
        body->width = 12000;
        body->height = 6000;
        body->pen_width = 1000;
        c->add_object(body);
        put(body);
        for (int dx : {-grid, grid})
            anchored(node(ax + dx, ay), c);
        for (int kind : {OBJ_IDENT, OBJ_VALUE}) {
            myObject *t = doc->create_object(OBJ_TEXT);
            // The defaults come first because the kind, layer and position assigned below must win
            // over whatever they set.
            set_text_defaults(*t);
            t->kind = static_cast<unsigned char>(kind);
            t->layer = t->layer_to = layer;
            t->x1 = ax - 6000;
            t->y1 = kind == OBJ_IDENT ? ay - 12000 : ay + 8000;
            c->add_object(t);
            put(t);
        }
        // The bounds are worked out once at the end, when the body, the pins and both texts belong
        // to the part.
        c->refresh_bounds();
        return c;
    }
    // Finds a pin by the sign of its distance from the anchor, so it still works after the part
    // has moved. For a part at 60000 with its left pin at 50000, (50000 - 60000) * -1 is 10000,
    // which is positive and matches side -1. It gives null if no pin lies on that side, and the
    // callers use the result unchecked.
    static myObject *pin_of(myComponent *c, int side)   // side -1 left, 1 right
    {
        for (myObject *o : c->objects)
            if ((o->kind == OBJ_PIN || o->kind == OBJ_PAD) && (o->node1->x - c->anchor.x()) * side > 0)
                return o;
        return nullptr;
    }
    static myObject *text_of(myComponent *c, int kind)
    {
        for (myObject *o : c->objects)
            if (o->kind == kind)
                return o;
        return nullptr;
    }

    // ---- events ----
    QPoint at(const QPoint &p) const { return view->mapFromScene(QPointF(p)); }
    // The button is the one that caused the event, and held is the state after it: a press lists
    // its own button in both, a release no longer holds it, and a move has no causing button. The
    // event goes to the viewport, where a graphics view receives its mouse input, and is delivered
    // before the call returns, so the tests can look at the state right away.
    void mouse(QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint d = at(p);
        QMouseEvent e(type, QPointF(d), QPointF(view->viewport()->mapToGlobal(d)), button, held, mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void hover(const QPoint &p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, mods);
    }
    void press(const QPoint &p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, b, b, mods);
    }
    void move_held(const QPoint &p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void release(const QPoint &p, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }
    // The hover comes first because a real pointer also arrives before it presses, and the tools
    // pick their target while it moves. The modifiers go with the hover and the press; the release
    // is sent without them.
    void click(const QPoint &p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        hover(p, mods);
        press(p, Qt::LeftButton, mods);
        release(p);
    }
    // Press at from, move the held button through the points, release at the last.
    void drag(const QPoint &from, const QList<QPoint> &through)
    {
        // As in a click, the pointer arrives before the button goes down. The node-edit tests need
        // this, since the wire end or vertex to be dragged is chosen by the hover.
        hover(from);
        press(from);
        for (const QPoint &p : through)
            move_held(p);
        // With no points to go through, the release happens at the start, which makes the call a
        // plain press and release. Otherwise it happens at the last point, which has already had a
        // move event of its own.
        release(through.isEmpty() ? from : through.last());
    }
    // Keys go to the view itself, unlike the mouse events, which go to its viewport.
    void key(Qt::Key k) { QTest::keyClick(view, k); }

    // The form is a list of strings describing the design. The tests take one before and one after
    // a gesture and compare them, so a change in a field they do not check one by one can still
    // show up after undo or redo.
    QStringList form() const { return design_form::of(*doc); }
    // An empty string means that no invariant is broken. Comparing it with QString() instead of
    // testing a flag makes a failing test print the text that came back.
    QString broken() const { return design_form::broken_invariant(*doc); }
    // Nothing displaced, nothing marked as moving.
    bool at_rest() const
    {
        // A gesture in progress leaves traces in three places: the shared drag offset, the marks
        // on objects and the marks on wire ends. All three have to be gone once it has ended or
        // been cancelled, or the next drag would start from leftovers.
        if (!globals().drag_offset.isNull())
            return false;
        for (const myObject *o : doc->scene)
            if (o->moving)
                return false;
        for (const node_data *n : doc->nodes)
            if (n->moving_end)
                return false;
        return true;
    }
    // Undoes everything, then redoes it: the forms before and after.
    void undo_all()
    {
        // This goes through the window's command, as a user's undo would. A Qt undo stack reports
        // canUndo as false while a macro is open, so a macro left open would end the loop at once
        // and the following comparison with the original would fail.
        while (stack()->canUndo())
            w->edit_undo();
    }
    void redo_all()
    {
        while (stack()->canRedo())
            w->edit_redo();
    }
};

QPoint pos(const node_data *n)
{
    return QPoint(n->x, n->y);
}

// Two parts side by side: A at the origin, B at (60000, 0); wire w1 from A's
// right pin to B's left pin, wire w2 from A's left pin to a free end.
struct two_parts {
    // The pointers stay with the document; this struct owns nothing. In both wires node1 is the
    // end on A's pin when the design is built.
    myComponent *a, *b;
    myObject *w1, *w2;
    node_data *free_end;
    explicit two_parts(fixture &f)
    {
        a = f.part(0, 0, QStringLiteral("R1"));
        b = f.part(60000, 0, QStringLiteral("R2"));
        // In numbers: w1 runs from (10000, 0) to (50000, 0), and w2 from (-10000, 0) to the free
        // end at (-30000, 0). B's right pin at (70000, 0) carries no wire.
        w1 = f.wire(fixture::pin_of(a, 1)->node1, fixture::pin_of(b, -1)->node1);
        free_end = f.node(-30000, 0);
        w2 = f.wire(fixture::pin_of(a, -1)->node1, free_end);
    }
};

// The end of wire w at a node away from (or at) p.
node_data *end_at(const myObject *w, const QPoint &p)
{
    if (pos(w->node1) == p)
        return w->node1;
    if (pos(w->node2) == p)
        return w->node2;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the test of the same name, which then runs once per row. Each test builds its own fixture, so no
// design is carried from one row to the next.
class tst_mouse_tools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void select_drag_data();
    void select_drag();
    void move_cuts_loose_at_the_first_step();
    void board_move_rips_up_track_runs_data();
    void board_move_rips_up_track_runs();
    void dropped_pin_joins_a_wire_end_data();
    void dropped_pin_joins_a_wire_end();
    void escape_during_a_select_drag_data();
    void escape_during_a_select_drag();
    void release_where_it_started_data();
    void release_where_it_started();
    void node_drag_leaves_the_owner_data();
    void node_drag_leaves_the_owner();
    void node_dropped_on_a_free_node_joins();
    void end_dropped_on_its_other_end_data();
    void end_dropped_on_its_other_end();
    void joint_drag_data();
    void joint_drag();
    void escape_during_an_edit_drag_data();
    void escape_during_an_edit_drag();
    void ident_drag_is_one_step();
    void select_context_menu_data();
    void select_context_menu();
    void edit_context_menus_data();
    void edit_context_menus();
    void vertex_drag_is_one_step();
    void space_toggles_the_mode();
    void coordinate_readout_data();
    void coordinate_readout();
    void tool_change_ends_the_operation();
    void undo_during_a_move_closes_it_first();
    void release_after_escape_selects_nothing();
    void insert_node_on_a_wire_data();
    void insert_node_on_a_wire();
    void delete_node_data();
    void delete_node();
    void insert_and_delete_a_vertex();
    void rotate_an_ident();
    void track_end_lands_on_an_off_grid_pad();
    void transform_actions_are_one_step_data();
    void transform_actions_are_one_step();

private:
    // Created once in initTestCase and kept until the test object goes, so it covers all the
    // tests. The fixtures clear the settings between them.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_mouse_tools::initTestCase()
{
    // Qt Test calls this slot before the others and runs none of the tests if it fails. Without a
    // working sandbox no window is therefore opened.
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

// ---------------------------------------------------------------------------
// Select drags

void tst_mouse_tools::select_drag_data()
{
    QTest::addColumn<bool>("drag_mode");
    QTest::addColumn<bool>("select_b");
    // The three columns of moving ends tell which wire ends are expected to shift by the full
    // step. The free end of w2 has no column because it stays put in all four rows.
    QTest::addColumn<bool>("w1_a_end_moves");
    QTest::addColumn<bool>("w1_b_end_moves");
    QTest::addColumn<bool>("w2_pin_end_moves");
    QTest::addColumn<QString>("entry");
    // Drag Mode: wires on dragged pins stretch, wires between two dragged
    // parts move whole. Move Mode: every unselected wire stays behind.
    QTest::newRow("drag one part") << true << false << true << false << true << "Drag";
    QTest::newRow("drag both parts") << true << true << true << true << true << "Drag";
    QTest::newRow("move one part") << false << false << false << false << false << "Move";
    // Selecting both parts does not select the wire between them. In Move Mode w1 therefore stays
    // where it was, although both of its ends sat on moving pins.
    QTest::newRow("move both parts") << false << true << false << false << false << "Move";
}

void tst_mouse_tools::select_drag()
{
    QFETCH(bool, drag_mode);
    QFETCH(bool, select_b);
    QFETCH(bool, w1_a_end_moves);
    QFETCH(bool, w1_b_end_moves);
    QFETCH(bool, w2_pin_end_moves);
    QFETCH(QString, entry);

    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    const QStringList original = f.form();
    globals().tools.drag_mode = drag_mode;

    // The clicks only select. The entry count is checked before the drag, so the single entry
    // found at the end must come from the drag itself.
    f.click(QPoint(0, 0));   // A's body
    if (select_b)
        f.click(QPoint(60000, 0), Qt::ShiftModifier);
    QCOMPARE(f.doc->selected_components.size(), select_b ? 2 : 1);
    QCOMPARE(f.stack()->count(), 0);

    const QPoint step(2 * grid, grid);
    // Positions are copied here, not node pointers. In Move Mode a wire that stays behind ends up
    // on a node of its own, so node1 of the same wire can be a different node after the drag and
    // has to be read again.
    const QPoint w1a = pos(d.w1->node1), w1b = pos(d.w1->node2), w2pin = pos(d.w2->node1);
    const QPoint free_end = pos(d.free_end);
    // The first point lies off the grid and the last one on it, so the result must depend on the
    // drop and not on the path. A's right pin, for example, goes from (10000, 0) to (30000,
    // 10000).
    f.drag(QPoint(0, 0), {QPoint(9000, 4000), step});

    QCOMPARE(d.a->anchor, step);
    QCOMPARE(d.b->anchor, select_b ? QPoint(60000, 0) + step : QPoint(60000, 0));
    QCOMPARE(pos(fixture::pin_of(d.a, 1)->node1), QPoint(grid, 0) + step);
    QCOMPARE(pos(d.w1->node1), w1a + (w1_a_end_moves ? step : QPoint()));
    QCOMPARE(pos(d.w1->node2), w1b + (w1_b_end_moves ? step : QPoint()));
    QCOMPARE(pos(d.w2->node1), w2pin + (w2_pin_end_moves ? step : QPoint()));
    QCOMPARE(pos(d.w2->node2), free_end);
    // A wire that stayed behind no longer hangs on the part's pin.
    QCOMPARE(d.w2->node1->owner != nullptr, drag_mode);
    QCOMPARE(f.broken(), QString());
    QVERIFY(f.at_rest());
    QVERIFY(!globals().tools.operation_in_progress);

    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), entry);
    QVERIFY(f.doc->has_undo());
    // Undo has to bring back the design as it was built, and redo the one the drag produced. The
    // redo half catches a command that can restore the old state but cannot apply its own change a
    // second time.
    const QStringList edited = f.form();
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
    f.redo_all();
    QCOMPARE(design_form::first_difference(f.form(), edited), QString());
}

// The gesture is sent event by event instead of through the drag helper, because the point is what
// the history and the nodes look like between the press and the release.
void tst_mouse_tools::move_cuts_loose_at_the_first_step()
{
    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    globals().tools.drag_mode = false;
    f.hover(QPoint(0, 0));
    f.press(QPoint(0, 0));
    QVERIFY(globals().tools.operation_in_progress);
    // Less than half a grid step: nothing is cut yet.
    f.move_held(QPoint(3000, 0));
    QCOMPARE(f.stack()->count(), 0);
    QVERIFY(d.w2->node1->owner);
    // The first real step cuts the unselected wires loose inside an open "Move".
    f.move_held(QPoint(grid, 0));
    QCOMPARE(globals().drag_offset, QPoint(grid, 0));
    // Qt lists a macro as soon as it is opened, so the count is already 1, but it cannot be undone
    // until it is closed. Both checks together tell an open macro from a finished entry.
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(!f.stack()->canUndo());   // the macro is still open
    QVERIFY(!d.w1->node1->owner);
    QVERIFY(!d.w2->node1->owner);
    QCOMPARE(f.broken(), QString());
    f.move_held(QPoint(3 * grid, 0));
    f.release(QPoint(3 * grid, 0));
    // The count is the same as during the drag: the further travel and the drop went into the
    // macro opened by the first step, and the release closed it.
    QCOMPARE(f.stack()->count(), 1);
    QVERIFY(f.stack()->canUndo());
    QCOMPARE(d.a->anchor, QPoint(3 * grid, 0));
}

void tst_mouse_tools::board_move_rips_up_track_runs_data()
{
    QTest::addColumn<bool>("drag_mode");
    QTest::newRow("move mode") << false;
    QTest::newRow("drag mode") << true;
}

void tst_mouse_tools::board_move_rips_up_track_runs()
{
    QFETCH(bool, drag_mode);
    fixture f(false, 0.004);
    QVERIFY(f.ok);
    // A footprint with a run pad - bend - via - free end on its right pad,
    // and a track from its left pad into a branch.
    myComponent *c = f.part(0, 0, QStringLiteral("U1"));
    // The run on the right goes from the pad at (10000, 0) over the bend at (30000, 0) down to the
    // via at (30000, 20000), and a further track leads on from there. On the left a single track
    // leads from (-10000, 0) to the branch at (-30000, 0).
    node_data *bend = f.node(3 * grid, 0);
    node_data *via_node = f.node(3 * grid, 2 * grid);
    myObject *via = f.anchored(via_node, nullptr, OBJ_VIA);
    myObject *t1 = f.wire(fixture::pin_of(c, 1)->node1, bend);
    myObject *t2 = f.wire(bend, via_node);
    myObject *t3 = f.wire(via_node, f.node(5 * grid, 2 * grid));
    node_data *branch = f.node(-3 * grid, 0);
    myObject *t4 = f.wire(fixture::pin_of(c, -1)->node1, branch);
    myObject *t5 = f.wire(branch, f.node(-3 * grid, 2 * grid));
    myObject *t6 = f.wire(branch, f.node(-5 * grid, 0));
    const QStringList original = f.form();
    globals().tools.drag_mode = drag_mode;

    // The step is asked of the view's own snapping instead of being written as a number, so the
    // test does not depend on the board's grid. The null check that follows keeps a drag that does
    // nothing from passing as a success.
    const QPoint step = snap_displacement(f.view, 0, -2 * grid);
    QVERIFY(!step.isNull());
    f.drag(QPoint(0, 0), {QPoint(0, -2 * grid)});
    QCOMPARE(c->anchor, step);

    // Move Mode deletes the unselected runs that end on the footprint's pads,
    // up to the via and the branch; Drag Mode stretches them instead.
    for (myObject *t : {t1, t2, t4})
        QCOMPARE(f.doc->scene.contains(t), drag_mode);
    for (myObject *t : {t3, t5, t6, via})
        QVERIFY(f.doc->scene.contains(t));
    // The end of t1 is looked at in Drag Mode only. In Move Mode t1 has left the scene and has no
    // new position to compare.
    if (drag_mode)
        QCOMPARE(pos(t1->node1), QPoint(grid, 0) + step);
    // In Move Mode t2 is read here although it is out of the scene. This counts on a deleted track
    // staying alive while the history can still bring it back.
    QCOMPARE(pos(t2->node2), QPoint(3 * grid, 2 * grid));
    // The branch starts with t4, t5 and t6. When t4 is ripped up the node must also drop it from
    // its list, which leaves 2.
    QCOMPARE(branch->connections.size(), drag_mode ? 3 : 2);
    QCOMPARE(f.broken(), QString());
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), drag_mode ? QStringLiteral("Drag") : QStringLiteral("Move"));
    const QStringList edited = f.form();
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
    f.redo_all();
    QCOMPARE(design_form::first_difference(f.form(), edited), QString());
}

void tst_mouse_tools::dropped_pin_joins_a_wire_end_data()
{
    QTest::addColumn<bool>("drag_mode");
    QTest::newRow("drag mode") << true;
    QTest::newRow("move mode") << false;
}

void tst_mouse_tools::dropped_pin_joins_a_wire_end()
{
    QFETCH(bool, drag_mode);
    fixture f;
    QVERIFY(f.ok);
    myComponent *a = f.part(0, 0, QStringLiteral("R1"));
    node_data *end = f.node(3 * grid, 2 * grid);
    myObject *w = f.wire(end, f.node(5 * grid, 2 * grid));
    const QStringList original = f.form();
    // Counted after building, so that the join shows as exactly one node less.
    const int nodes = f.doc->nodes.size();
    globals().tools.drag_mode = drag_mode;

    // The right pin starts at (10000, 0), and the drop shifts it by (20000, 20000) to (30000,
    // 20000), which is where the loose wire end lies. Only the drop has to bring the two together;
    // the point halfway meets nothing.
    f.drag(QPoint(0, 0), {QPoint(grid, grid), QPoint(2 * grid, 2 * grid)});
    myObject *pin = fixture::pin_of(a, 1);
    QCOMPARE(pos(pin->node1), QPoint(3 * grid, 2 * grid));
    // The pin's node and the wire's end became one.
    QCOMPARE(w->node1, pin->node1);
    QVERIFY(pin->node1->connections.contains(w));
    QCOMPARE(f.doc->nodes.size(), nodes - 1);
    QCOMPARE(f.broken(), QString());
    QCOMPARE(f.stack()->count(), 1);
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::escape_during_a_select_drag_data()
{
    QTest::addColumn<bool>("drag_mode");
    // A travel of 4000 is below half a grid step and must leave no trace. A travel of 20000 is two
    // full steps and is enough to begin a move.
    QTest::addColumn<int>("dx");           // pointer travel before Escape
    QTest::addColumn<int>("entries");      // history entries afterwards
    QTest::newRow("drag mode, not moved") << true << 0 << 0;
    QTest::newRow("drag mode, less than a step") << true << 4000 << 0;
    QTest::newRow("move mode, not moved") << false << 0 << 0;
    QTest::newRow("move mode, less than a step") << false << 4000 << 0;
    // A move that has cut the part loose keeps that as one closed step.
    QTest::newRow("move mode, moved") << false << 2 * grid << 1;
}

void tst_mouse_tools::escape_during_a_select_drag()
{
    QFETCH(bool, drag_mode);
    QFETCH(int, dx);
    QFETCH(int, entries);

    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    const QStringList original = f.form();
    globals().tools.drag_mode = drag_mode;
    f.hover(QPoint(0, 0));
    f.press(QPoint(0, 0));
    // For the rows with dx 0 this is a move event at the press position itself, so the tool has
    // seen a move but no travel.
    f.move_held(QPoint(dx, 0));
    QVERIFY(globals().tools.operation_in_progress);
    f.key(Qt::Key_Escape);

    QVERIFY(!globals().tools.operation_in_progress);
    QVERIFY(f.at_rest());
    QCOMPARE(f.stack()->count(), entries);
    QCOMPARE(f.stack()->canUndo(), entries > 0);   // no macro left open
    // The release that follows does nothing more.
    f.release(QPoint(dx, 0));
    QCOMPARE(f.stack()->count(), entries);
    // This holds even in the row that keeps an entry: the entry contains the cutting loose of the
    // wires, while the displacement of the part is dropped by Escape.
    QCOMPARE(d.a->anchor, QPoint(0, 0));
    QCOMPARE(f.broken(), QString());
    // Where an entry remains, the wires have been separated from the pins and the design differs
    // from the original. It is compared only after the undo below, which has to restore it in
    // every row.
    if (entries == 0)
        QCOMPARE(design_form::first_difference(f.form(), original), QString());
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::release_where_it_started_data()
{
    QTest::addColumn<bool>("drag_mode");
    QTest::addColumn<QList<QPoint>>("through");
    QTest::addColumn<int>("entries");
    QTest::newRow("drag, no move") << true << QList<QPoint>{} << 0;
    // Going out and back in Drag Mode leaves no entry, since the wires stay on their pins and the
    // total displacement is zero. The same path in Move Mode has already cut wires on the way out.
    QTest::newRow("drag, out and back") << true << QList<QPoint>{QPoint(2 * grid, 0), QPoint(0, 0)} << 0;
    QTest::newRow("move, no move") << false << QList<QPoint>{} << 0;
    QTest::newRow("move, within half a step") << false << QList<QPoint>{QPoint(4000, -4000)} << 0;
    // The move had begun (and cut the part loose); its macro is closed.
    QTest::newRow("move, out and back") << false << QList<QPoint>{QPoint(2 * grid, 0), QPoint(0, 0)} << 1;
}

void tst_mouse_tools::release_where_it_started()
{
    QFETCH(bool, drag_mode);
    QFETCH(QList<QPoint>, through);
    QFETCH(int, entries);

    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    const QStringList original = f.form();
    globals().tools.drag_mode = drag_mode;
    f.drag(QPoint(0, 0), through);

    QVERIFY(!globals().tools.operation_in_progress);
    QVERIFY(f.at_rest());
    QCOMPARE(d.a->anchor, QPoint(0, 0));
    QCOMPARE(f.stack()->count(), entries);
    QCOMPARE(f.stack()->canUndo(), entries > 0);
    QCOMPARE(f.doc->has_undo(), entries > 0);
    QCOMPARE(f.broken(), QString());

    // Later edits are entries of their own, not swallowed by an open macro.
    f.drag(QPoint(0, 0), {QPoint(grid, 0)});
    // The part is still at the origin after the first gesture, so the second drag can start from
    // the same point and its result does not depend on the row.
    QCOMPARE(d.a->anchor, QPoint(grid, 0));
    QCOMPARE(f.stack()->count(), entries + 1);
    // The index counts the entries that are finished and applied. If it equals the count, the
    // second drag became an entry of its own and nothing is left open.
    QCOMPARE(f.stack()->index(), entries + 1);
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

// ---------------------------------------------------------------------------
// Node edit

void tst_mouse_tools::node_drag_leaves_the_owner_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::newRow("schematic pin") << true;
    QTest::newRow("board pad") << false;
}

void tst_mouse_tools::node_drag_leaves_the_owner()
{
    QFETCH(bool, schematic);
    fixture f(schematic, schematic ? 0.002 : 0.004);
    QVERIFY(f.ok);
    myObject *owner = nullptr;
    if (schematic) {
        myComponent *c = f.part(0, 0, QStringLiteral("R1"));
        owner = fixture::pin_of(c, 1);
    } else {
        // On the board the pad stands alone, without a component, whereas the schematic pin
        // belongs to a part. Both sit at (10000, 0), so the rest of the test is shared.
        owner = f.anchored(f.node(grid, 0));
    }
    node_data *pad_node = owner->node1;
    const QPoint start = pos(pad_node);
    myObject *w = f.wire(pad_node, f.node(start.x() + 4 * grid, start.y()));
    const QStringList original = f.form();

    set_tool(f.view, myGraphicsView::tool_node_edit);
    // The hover alone chooses the wire and its end. Checking the choice before the press keeps a
    // wrong target from showing up later as a puzzling drag result.
    f.hover(start);
    QCOMPARE(f.view->edited_wire, w);
    QCOMPARE(f.view->edited_node, pad_node);
    const QPoint expected = snap_displacement(f.view, 0, 2 * grid);
    QVERIFY(!expected.isNull());
    f.press(start);
    QVERIFY(globals().tools.operation_in_progress);
    f.move_held(start + QPoint(0, 2 * grid));
    f.release(start + QPoint(0, 2 * grid));

    // The pad or pin stays where it was, on its node; the wire's end left it.
    QCOMPARE(pos(owner->node1), start);
    // Both directions of the link are checked, pad to node and node to pad. The wire must be gone
    // from this node's list as well, or the node would name a wire that ends elsewhere.
    QCOMPARE(owner->node1->owner, owner);
    QVERIFY(!owner->node1->connections.contains(w));
    QCOMPARE(pos(w->node1), start + expected);
    QVERIFY(!w->node1->owner);
    QCOMPARE(pos(w->node2), start + QPoint(4 * grid, 0));
    QCOMPARE(f.broken(), QString());
    QVERIFY(f.at_rest());
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Drag Node"));
    const QStringList edited = f.form();
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
    f.redo_all();
    QCOMPARE(design_form::first_difference(f.form(), edited), QString());
}

void tst_mouse_tools::node_dropped_on_a_free_node_joins()
{
    fixture f;
    QVERIFY(f.ok);
    // The wire of this target lies on y = 20000, and the dragged end starts at (20000, 0),
    // straight above it. The drag runs down through (20000, 10000), where there is no node to
    // join.
    node_data *target = f.node(2 * grid, 2 * grid);
    myObject *w1 = f.wire(f.node(0, 0), f.node(2 * grid, 0));
    myObject *w2 = f.wire(target, f.node(4 * grid, 2 * grid));
    const QStringList original = f.form();
    const int nodes = f.doc->nodes.size();

    set_tool(f.view, myGraphicsView::tool_node_edit);
    f.hover(QPoint(2 * grid, 0));
    QCOMPARE(f.view->edited_wire, w1);
    f.drag(QPoint(2 * grid, 0), {QPoint(2 * grid, grid), QPoint(2 * grid, 2 * grid)});

    // One node at the drop point holds both wires.
    QCOMPARE(pos(w1->node2), QPoint(2 * grid, 2 * grid));
    // The two wires must share one node object, not just a position. Which of the two old nodes
    // survives is left open here.
    QCOMPARE(w1->node2, w2->node1);
    QVERIFY(w1->node2->connections.contains(w1));
    QVERIFY(w1->node2->connections.contains(w2));
    QCOMPARE(f.doc->nodes.size(), nodes - 1);
    QCOMPARE(f.broken(), QString());
    QCOMPARE(f.stack()->count(), 1);
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
    QCOMPARE(f.doc->nodes.size(), nodes);
}

void tst_mouse_tools::end_dropped_on_its_other_end_data()
{
    QTest::addColumn<int>("others");   // further wires at the dragged end
    QTest::addColumn<bool>("pin");     // the dragged end sits on a pin
    QTest::newRow("free end") << 0 << false;
    QTest::newRow("bend") << 1 << false;
    QTest::newRow("branch") << 2 << false;
    QTest::newRow("pin") << 0 << true;
    QTest::newRow("pin with a wire") << 1 << true;
}

void tst_mouse_tools::end_dropped_on_its_other_end()
{
    QFETCH(int, others);
    QFETCH(bool, pin);
    fixture f;
    QVERIFY(f.ok);
    node_data *end = nullptr;
    if (pin) {
        // The part is placed one step to the left so that its right pin falls on (0, 0). The
        // gesture can then be the same for a pin and for a free node.
        myComponent *c = f.part(-grid, 0, QStringLiteral("R1"));
        end = fixture::pin_of(c, 1)->node1;
    } else {
        end = f.node(0, 0);
    }
    node_data *other = f.node(0, 3 * grid);
    myObject *w = f.wire(end, other);
    // The further wires lead from the dragged end to (20000, -20000) for i = 0 and (20000, 0) for
    // i = 1. They keep clear of the path of the drag, which runs straight down to (0, 30000).
    for (int i = 0; i < others; ++i)
        f.wire(end, f.node(2 * grid, (i - 1) * 2 * grid));
    const QStringList original = f.form();
    set_tool(f.view, myGraphicsView::tool_node_edit);
    f.hover(QPoint(0, 0));
    // In some rows several wires meet at this point. The test is about the wire whose other end is
    // the drop point, so it has to be the one that was picked.
    QCOMPARE(f.view->edited_wire, w);
    QCOMPARE(f.view->edited_node, end);
    f.drag(QPoint(0, 0), {QPoint(0, grid), QPoint(0, 3 * grid)});
    // The wire shrank to nothing and is gone; its far end stays.
    QVERIFY(!f.doc->scene.contains(w));
    QCOMPARE(pos(other), QPoint(0, 3 * grid));
    QCOMPARE(f.broken(), QString());
    QCOMPARE(f.stack()->count(), 1);
    const QStringList edited = f.form();
    f.undo_all();
    // Undo must bring back the wire together with its entries in the nodes' lists, and redo must
    // take both out again. The invariants are therefore checked in each state, apart from the
    // comparison of the forms.
    QCOMPARE(f.broken(), QString());
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
    f.redo_all();
    QCOMPARE(f.broken(), QString());
    QCOMPARE(design_form::first_difference(f.form(), edited), QString());
}

void tst_mouse_tools::joint_drag_data()
{
    QTest::addColumn<int>("wires");
    QTest::newRow("plain bend") << 2;
    QTest::newRow("three-way joint") << 3;
}

void tst_mouse_tools::joint_drag()
{
    QFETCH(int, wires);
    fixture f;
    QVERIFY(f.ok);
    node_data *joint = f.node(0, 0);
    const QPoint far[3] = {QPoint(-2 * grid, 0), QPoint(2 * grid, 0), QPoint(0, -2 * grid)};
    QList<myObject *> list;
    // The far end is node1 and the joint is node2 in each of these wires, which is what the
    // position checks after the drag rely on.
    for (int i = 0; i < wires; ++i)
        list << f.wire(f.node(far[i].x(), far[i].y()), joint);
    const QStringList original = f.form();

    set_tool(f.view, myGraphicsView::tool_node_edit);
    f.hover(QPoint(0, 0));
    // Which of the wires the hover picks at the shared point is not laid down. The test takes what
    // it finds and measures the others against it.
    myObject *target = f.view->edited_wire;
    QVERIFY(list.contains(target));
    QCOMPARE(f.view->edited_node, joint);
    const QPoint drop(grid, grid);
    f.drag(QPoint(0, 0), {drop});

    for (int i = 0; i < wires; ++i) {
        myObject *w = list[i];
        // A bend moves with both wires; at a branch only the target leaves.
        const bool moves = wires == 2 || w == target;
        QCOMPARE(pos(w->node1), far[i]);
        QCOMPARE(pos(w->node2), moves ? drop : QPoint(0, 0));
    }
    if (wires == 3) {
        node_data *stay = nullptr;
        for (myObject *w : list)
            if (w != target) {
                QVERIFY(!stay || stay == w->node2);   // the other two still share their joint
                stay = w->node2;
            }
        // The dragged wire must also have left the old joint's list, leaving the two that stay.
        // They are still joined to each other at (0, 0).
        QCOMPARE(stay->connections.size(), 2);
        QVERIFY(target->node2 != stay);
    } else {
        QCOMPARE(list[0]->node2, list[1]->node2);
    }
    QCOMPARE(f.broken(), QString());
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::escape_during_an_edit_drag_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("node edit") << int(myGraphicsView::tool_node_edit);
    QTest::newRow("component edit") << int(myGraphicsView::tool_component_edit);
}

void tst_mouse_tools::escape_during_an_edit_drag()
{
    QFETCH(int, tool);
    fixture f;
    QVERIFY(f.ok);
    myComponent *c = f.part(0, 0, QStringLiteral("R1"));
    f.wire(fixture::pin_of(c, 1)->node1, f.node(4 * grid, 0));
    const QStringList original = f.form();

    set_tool(f.view, tool);
    // In node edit the drag starts at the right pin, where the wire begins. The ident has no fixed
    // grab point, so the middle of its bounding rectangle is used.
    const QPoint start = tool == myGraphicsView::tool_node_edit ? QPoint(grid, 0)
                                                                : fixture::text_of(c, OBJ_IDENT)->bounding_rect.center();
    f.hover(start);
    QVERIFY(tool == myGraphicsView::tool_node_edit ? f.view->edited_node != nullptr
                                                   : f.view->edited_ident != nullptr);
    f.press(start);
    f.move_held(start + QPoint(0, 3 * grid));
    // Shows that a displacement is really pending, so that Escape has something to cancel. Without
    // it the test would also pass if the drag had never begun.
    QVERIFY(!globals().drag_offset.isNull());
    f.key(Qt::Key_Escape);

    QVERIFY(!globals().tools.operation_in_progress);
    QVERIFY(f.at_rest());
    f.release(start + QPoint(0, 3 * grid));
    QCOMPARE(f.stack()->count(), 0);
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::ident_drag_is_one_step()
{
    fixture f;
    QVERIFY(f.ok);
    myComponent *c = f.part(0, 0, QStringLiteral("R1"));
    myObject *ident = fixture::text_of(c, OBJ_IDENT);
    const QPoint where(ident->x1, ident->y1);
    set_tool(f.view, myGraphicsView::tool_component_edit);
    const QPoint start = ident->bounding_rect.center();
    f.hover(start);
    QCOMPARE(f.view->edited_ident, ident);
    f.drag(start, {start + QPoint(2 * grid, 0)});
    // The distance is not laid down, since the text may snap differently from a part. The ident
    // must go to the right, keep its height and leave the part's anchor where it was.
    const QPoint moved = QPoint(ident->x1, ident->y1) - where;
    QVERIFY(moved.x() > 0);
    QCOMPARE(moved.y(), 0);
    QCOMPARE(c->anchor, QPoint(0, 0));
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Drag Ident"));
    QVERIFY(f.at_rest());
    f.undo_all();
    QCOMPARE(QPoint(ident->x1, ident->y1), where);
}

// ---------------------------------------------------------------------------
// Context menu, modes, read-out

void tst_mouse_tools::select_context_menu_data()
{
    QTest::addColumn<bool>("select_first");   // A selected before the right click
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<bool>("menu");
    // The rows cover both halves of the rule: a right click on a part opens the menu whether or
    // not that part was selected before, and one on empty space opens none, even with something
    // selected.
    QTest::newRow("empty space, nothing selected") << false << QPoint(0, 8 * grid) << false;
    QTest::newRow("unselected part") << false << QPoint(60000, 0) << true;
    QTest::newRow("inside the selection") << true << QPoint(0, 0) << true;
    QTest::newRow("empty space, something selected") << true << QPoint(0, 8 * grid) << false;
}

void tst_mouse_tools::select_context_menu()
{
    QFETCH(bool, select_first);
    QFETCH(QPoint, where);
    QFETCH(bool, menu);
    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    if (select_first)
        f.click(QPoint(0, 0));
    // This is a copy, taken before the right click, because the document's own list is what the
    // click might change. In the row with an unselected part the copy is empty, and it has to be
    // empty again once the menu is closed.
    const QList<myComponent *> selection = f.doc->selected_components;
    QCOMPARE(selection.size(), select_first ? 1 : 0);

    f.hover(where);
    f.press(where, Qt::RightButton);
    f.release(where, Qt::RightButton);
    QMenu *m = f.w->menu_sch_context;
    QCOMPARE(m->isVisible(), menu);
    // Closed before the remaining checks, so that no open popup is left to take the input of a
    // later row.
    m->close();
    QCOMPARE(f.doc->selected_components, selection);
    // The expected position is mapped to a pixel and back, as the event itself was. Comparing with
    // the plain scene point would fail whenever that point does not fall exactly on a pixel.
    QCOMPARE(globals().tools.context_position, f.view->mapToScene(f.at(where)).toPoint());
}

void tst_mouse_tools::edit_context_menus_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("vertices");        // of the polyline; 0: a wire
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QStringList>("entries");  // empty: no menu
    const int node_edit = myGraphicsView::tool_node_edit;
    const int component_edit = myGraphicsView::tool_component_edit;
    const QStringList remove{QStringLiteral("Delete Node")}, insert{QStringLiteral("Insert Node")};
    QTest::newRow("wire end") << node_edit << 0 << QPoint(0, 4 * grid) << remove;
    QTest::newRow("middle of a wire") << node_edit << 0 << QPoint(2 * grid, 4 * grid) << insert;
    QTest::newRow("vertex of three") << node_edit << 3 << QPoint(2 * grid, 4 * grid) << remove;
    // Taking a vertex from a polyline of two would leave a single point, so no deletion is offered
    // there. With three vertices two remain, and the entry is shown.
    QTest::newRow("vertex of two") << node_edit << 2 << QPoint(0, 4 * grid) << QStringList();
    QTest::newRow("segment") << node_edit << 2 << QPoint(2 * grid, 4 * grid) << insert;
    QTest::newRow("nothing") << node_edit << 0 << QPoint(0, 8 * grid) << QStringList();
    QTest::newRow("ident") << component_edit << 0 << QPoint() << QStringList{"Rotate Right", "Rotate Left"};
    QTest::newRow("component edit, nothing") << component_edit << 0 << QPoint(0, 8 * grid) << QStringList();
}

void tst_mouse_tools::edit_context_menus()
{
    QFETCH(int, tool);
    QFETCH(int, vertices);
    QFETCH(QPoint, where);
    QFETCH(QStringList, entries);
    fixture f;
    QVERIFY(f.ok);
    // The part sits at y = -40000, well away from the lines at y = 40000, so it cannot become the
    // target in the rows about wires and polylines.
    myComponent *c = f.part(0, -4 * grid, QStringLiteral("R1"));
    if (vertices == 0)
        f.wire(f.node(0, 4 * grid), f.node(4 * grid, 4 * grid));
    else if (vertices == 2)
        f.polyline(QPolygon(QVector<QPoint>{QPoint(0, 4 * grid), QPoint(4 * grid, 4 * grid)}));
    else
        f.polyline(QPolygon(QVector<QPoint>{QPoint(0, 4 * grid), QPoint(2 * grid, 4 * grid), QPoint(2 * grid, 6 * grid)}));
    // A null point in the table stands for the ident, whose place is known only after the part is
    // built. Because (0, 0) is the null point, no row can use the origin as a position of its own.
    if (where.isNull())
        where = fixture::text_of(c, OBJ_IDENT)->bounding_rect.center();

    set_tool(f.view, tool);
    f.hover(where);
    f.press(where, Qt::RightButton);
    f.release(where, Qt::RightButton);
    QMenu *m = tool == myGraphicsView::tool_node_edit ? f.w->menu_node_edit : f.w->menu_component_edit;
    QCOMPARE(m->isVisible(), !entries.isEmpty());
    if (m->isVisible()) {
        QStringList shown;
        for (const QAction *a : m->actions())
            shown << a->text();
        QCOMPARE(shown, entries);
    }
    m->close();
    // Opening and closing a menu is not an edit and must not reach the history.
    QCOMPARE(f.stack()->count(), 0);
}

void tst_mouse_tools::vertex_drag_is_one_step()
{
    fixture f;
    QVERIFY(f.ok);
    const QPolygon before(QVector<QPoint>{QPoint(0, 0), QPoint(2 * grid, 0), QPoint(2 * grid, 2 * grid)});
    myObject *line = f.polyline(before);
    set_tool(f.view, myGraphicsView::tool_node_edit);
    f.hover(QPoint(2 * grid, 0));
    QCOMPARE(f.view->edited_polygon, line);
    // The flag tells a hit on a vertex from one on a segment, and the index says which vertex.
    // Here it is the middle one of three, so a mistake by one in either direction would show in
    // the comparison below.
    QVERIFY(f.view->vertex_targeted);
    QCOMPARE(f.view->edited_vertex, 1);
    const QPoint step = snap_displacement(f.view, grid, -grid);
    QVERIFY(!step.isNull());
    f.drag(QPoint(2 * grid, 0), {QPoint(3 * grid, -grid)});

    QPolygon after = before;
    // Only the dragged vertex may differ from the copy taken before. Comparing the whole polygon
    // also covers its neighbours and the number of points.
    after[1] += step;
    QCOMPARE(line->points, after);
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Drag Node"));
    QVERIFY(f.at_rest());
    f.undo_all();
    QCOMPARE(line->points, before);
}

void tst_mouse_tools::space_toggles_the_mode()
{
    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    tool_state &t = globals().tools;
    // A fresh fixture starts in Drag Mode, which the first press of Space has to turn off. The
    // checked action is tested alongside the flag, because the two are separate and must stay in
    // step.
    QVERIFY(t.drag_mode);
    f.key(Qt::Key_Space);
    QVERIFY(!t.drag_mode);
    QVERIFY(f.w->a_actions_mode_move->isChecked());
    f.key(Qt::Key_Space);
    QVERIFY(t.drag_mode);
    QVERIFY(f.w->a_actions_mode_drag->isChecked());

    // Not while a select drag is under way.
    f.hover(QPoint(0, 0));
    f.press(QPoint(0, 0));
    QVERIFY(t.operation_in_progress);
    f.key(Qt::Key_Space);
    QVERIFY(t.drag_mode);
    QVERIFY(f.w->a_actions_mode_drag->isChecked());
    f.move_held(QPoint(grid, 0));
    f.release(QPoint(grid, 0));
    // The entry is named after the mode in which the drag began, which confirms that the Space
    // pressed in between had no effect on it. Once the drag is over, the key works again.
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Drag"));
    f.key(Qt::Key_Space);
    QVERIFY(!t.drag_mode);
}

void tst_mouse_tools::coordinate_readout_data()
{
    QTest::addColumn<bool>("y_up");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("y up") << true << QPoint(0, 0);
    QTest::newRow("y down") << false << QPoint(0, 0);
    QTest::newRow("y up, moved origin") << true << QPoint(25000, -15000);
}

void tst_mouse_tools::coordinate_readout()
{
    QFETCH(bool, y_up);
    QFETCH(QPoint, origin);
    fixture f;
    QVERIFY(f.ok);
    app_state &g = globals();
    g.y_axis_is_up = y_up;
    g.current_unit = unit_index(QStringLiteral("thou"));   // every unit shows
    f.doc->origin = origin;
    // The labels are read by position: 0 holds X, 1 holds Y, 2 and 3 the differences DX and DY.
    QLabel *const *labels = f.w->sb_labels;
    // The expected texts are produced by the same length formatting the program offers. The test
    // is thus about which value is shown and with which sign, not about how numbers are written.
    const auto text = [&](const char *form, double v) {
        return QString::fromLatin1(form).arg(length_to_text(v, g.current_unit));
    };

    // A drawing tool with its figure under way; the cursor snaps (Control
    // alone: straight to the grid), the read-out of X and Y does not.
    set_tool(f.view, myGraphicsView::tool_polyline);
    f.hover(QPoint(0, 0), Qt::ControlModifier);
    f.press(QPoint(0, 0), Qt::LeftButton, Qt::ControlModifier);
    f.release(QPoint(0, 0));
    // Set by hand, so that the differences are due for display regardless of what the click above
    // left behind.
    g.tools.operation_in_progress = true;
    const QPoint press = g.tools.press;
    // Chosen to miss both the grid and the pixels: 13750 * 0.002 is 27.5. The position that the
    // view really sees is therefore worked out from the mapped pixel below instead of being taken
    // from this constant.
    const QPoint off_grid(13750, 21250);
    f.hover(off_grid, Qt::ControlModifier);
    const QPointF mapped = f.view->mapToScene(f.at(off_grid));
    const QPoint raw(qRound(mapped.x()), qRound(mapped.y()));
    const QPoint c = g.tools.cursor;
    // If the raw and the snapped position were equal, the test could not tell which of the two the
    // labels show.
    QVERIFY(c != raw);
    QCOMPARE(c, snap(f.view, raw.x(), raw.y()).point);

    // Scene coordinates grow downwards, so an upward axis turns the sign. With the origin at y =
    // -15000 and the pointer at y = 21000, the distance is 36000, shown as -36000 with y up and as
    // 36000 with y down.
    const double sign = y_up ? -1 : 1;
    QCOMPARE(labels[0]->text(), text("X = %1", double(raw.x()) - origin.x()));
    QCOMPARE(labels[1]->text(), text("Y = %1", sign * (double(raw.y()) - origin.y())));
    // The differences use the snapped cursor and the recorded press, unlike X and Y above, which
    // use the raw pointer. The origin plays no part in them.
    QCOMPARE(labels[2]->text(), text("DX = %1", double(c.x()) - press.x()));
    QCOMPARE(labels[3]->text(), text("DY = %1", sign * (double(c.y()) - press.y())));
    QVERIFY(labels[0]->text() != text("X = %1", double(c.x()) - origin.x()));

    // With nothing under way the differences are gone.
    f.key(Qt::Key_Escape);
    f.hover(off_grid);
    QVERIFY(labels[2]->text().isEmpty());
    QVERIFY(labels[3]->text().isEmpty());
    QCOMPARE(labels[0]->text(), text("X = %1", double(raw.x()) - origin.x()));
}

void tst_mouse_tools::tool_change_ends_the_operation()
{
    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    const QStringList original = f.form();
    f.hover(QPoint(0, 0));
    f.press(QPoint(0, 0));
    f.move_held(QPoint(grid, 0));
    // Makes sure that the drag is really displaced when the tool changes, so the checks below test
    // a cancellation and not an idle tool.
    QVERIFY(!f.at_rest());
    f.w->a_actions_edit_node->trigger();
    QCOMPARE(f.view->current_tool, int(myGraphicsView::tool_node_edit));
    QVERIFY(!globals().tools.operation_in_progress);
    QVERIFY(f.at_rest());
    // The change of tool drops the drag instead of completing it: no entry appears and the design
    // is as it was built.
    QCOMPARE(f.stack()->count(), 0);
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
    // The tool is remembered for schematics and comes back.
    QCOMPARE(int(globals().tools.remembered_tool[0]), int(myGraphicsView::tool_node_edit));
    // The view is put back to the select tool directly and the remembered value is written again,
    // so that restoring has to change something and does not depend on what the first call
    // remembered.
    f.view->set_tool(myGraphicsView::tool_select);
    globals().tools.remembered_tool[0] = myGraphicsView::tool_node_edit;
    restore_tool(f.view);
    QCOMPARE(f.view->current_tool, int(myGraphicsView::tool_node_edit));
    QVERIFY(f.w->a_actions_edit_node->isChecked());
}

// Undo while the first step of a Move has cut the wires loose in a macro
// that is still open: the move ends, and the whole of it is undone.
void tst_mouse_tools::undo_during_a_move_closes_it_first()
{
    fixture f;
    QVERIFY(f.ok);
    two_parts d(f);
    const QStringList before = f.form();
    globals().tools.drag_mode = false;
    f.hover(QPoint(0, 0));
    f.press(QPoint(0, 0));
    f.move_held(QPoint(grid, 0));
    QVERIFY(!f.stack()->canUndo());   // the macro is still open
    f.w->edit_undo();
    QVERIFY(!globals().tools.operation_in_progress);
    // An index of 0 means that no entry is applied any more. The open macro was closed first,
    // since Qt does not undo while one is open, and then undone as a whole.
    QCOMPARE(f.stack()->index(), 0);
    QCOMPARE(design_form::first_difference(f.form(), before), QString());
    QCOMPARE(f.broken(), QString());
}

// Escape ends a select drag; the release that follows far away is not a
// rubber band (none was shown) and changes no selection.
void tst_mouse_tools::release_after_escape_selects_nothing()
{
    fixture f;
    QVERIFY(f.ok);
    myComponent *c = f.part(0, 0, QStringLiteral("R1"));
    // The wire lies inside the rectangle between the press at (0, 0) and the release at (30000,
    // 30000). If the release were treated as a rubber band, this wire would be caught by it.
    myObject *w = f.wire(f.node(grid, 2 * grid), f.node(2 * grid, 2 * grid));
    f.hover(QPoint(0, 0));
    f.press(QPoint(0, 0));
    QVERIFY(globals().tools.operation_in_progress);
    QVERIFY(c->selected);
    f.key(Qt::Key_Escape);
    f.move_held(QPoint(3 * grid, 3 * grid));
    f.release(QPoint(3 * grid, 3 * grid));
    // The position of the release is still recorded, so the event did reach the tool. What must
    // not happen is a selection made from it.
    QCOMPARE(globals().tools.release, QPoint(3 * grid, 3 * grid));
    QVERIFY(c->selected);
    QVERIFY(!w->selected);
    QCOMPARE(f.stack()->count(), 0);
}

// On a board that snaps to nodes, a track end dragged near a pad that lies
// off the grid lands exactly on the pad's centre and joins it.
void tst_mouse_tools::track_end_lands_on_an_off_grid_pad()
{
    fixture f(false);
    QVERIFY(f.ok);
    globals().settings.live.PCB_grid_snap = 'I';
    // Neither coordinate is a multiple of the grid, so an end that snapped to the grid could not
    // land here by chance.
    node_data *centre = f.node(12345, 6789);
    myObject *pad = f.anchored(centre);
    QCOMPARE(pad->kind, OBJ_PAD);
    myObject *w = f.wire(f.node(0, 0), f.node(-grid, 0));
    const QStringList original = f.form();

    set_tool(f.view, myGraphicsView::tool_node_edit);
    f.hover(QPoint(0, 0));
    QCOMPARE(f.view->edited_wire, w);
    QVERIFY(f.view->edited_node);
    // Released 1000 units from the centre, well inside the pad's half width.
    f.drag(QPoint(0, 0), {QPoint(6000, 3000), QPoint(12000, 7500)});

    // The pointer was let go at (12000, 7500), which is 345 and 711 units away from this point.
    // The end must take over the pad's exact position and not keep the pointer's.
    QCOMPARE(pos(w->node1), QPoint(12345, 6789));
    // The wire has to end on the pad's own node, the one the pad is anchored on. Two nodes at the
    // same place would look right on the screen but would not be connected.
    QCOMPARE(w->node1, centre);
    QVERIFY(centre->connections.contains(w));
    QCOMPARE(f.broken(), QString());
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

// ---------------------------------------------------------------------------
// The node-edit and component-edit menus' commands

void tst_mouse_tools::insert_node_on_a_wire_data()
{
    QTest::addColumn<bool>("occupied");
    QTest::newRow("free grid point") << false;
    QTest::newRow("a node already there") << true;
}

void tst_mouse_tools::insert_node_on_a_wire()
{
    QFETCH(bool, occupied);
    fixture f;
    QVERIFY(f.ok);
    myObject *w = f.wire(f.node(0, 0), f.node(4 * grid, 0));
    // The wire's net as the last net computation left it.
    w->net_key = 5;
    w->node1->net = w->node2->net = 5;
    // The additional node has no wires; it merely occupies the grid point where the new node would
    // otherwise go. It is created before the nodes are counted below, so the count still grows by
    // exactly one.
    if (occupied)
        f.node(2 * grid, 0);
    const QStringList original = f.form();
    const int nodes = f.doc->nodes.size();

    set_tool(f.view, myGraphicsView::tool_node_edit);
    // The hover is 2000 to the right of the middle and 18000 from the nearer end, so the wire is
    // picked but neither of its nodes is.
    f.hover(QPoint(2 * grid + 2000, 0));
    QCOMPARE(f.view->edited_wire, w);
    QVERIFY(!f.view->edited_node);
    // The menu opened a little off the grid point in the wire's middle.
    f.view->node_menu_position = f.view->viewport()->mapToGlobal(f.at(QPoint(2 * grid + 2000, 1000)));
    f.w->a_edit_node_insert->trigger();

    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Insert Node"));
    QCOMPARE(f.doc->nodes.size(), nodes + 1);
    // The new node is expected at the end of the list, which is how the test finds it without
    // knowing its position.
    node_data *added = f.doc->nodes.last();
    QCOMPARE(added->connections.size(), 2);
    // The wire is replaced by two new ones and not shortened, so a pointer to the old wire must
    // not be used as if it were one of the halves.
    QVERIFY(!f.doc->scene.contains(w));
    // Both halves, and the node between them, keep the wire's net.
    QCOMPARE(added->net, 5);
    for (const myObject *half : added->connections)
        QCOMPARE(half->net_key, 5);
    if (occupied) {
        // Moved to a grid point of its own nearby.
        QVERIFY(pos(added) != QPoint(2 * grid, 0));
        QCOMPARE(added->x % grid, 0);
        QCOMPARE(added->y % grid, 0);
    } else {
        QCOMPARE(pos(added), QPoint(2 * grid, 0));
    }
    QCOMPARE(f.broken(), QString());
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::delete_node_data()
{
    QTest::addColumn<int>("branches");     // wires at the node
    QTest::addColumn<int>("first_net");    // the nets of the bend's two wires
    QTest::addColumn<int>("second_net");
    QTest::addColumn<int>("straight_net"); // the net of the wire that replaces them
    // The rule for the replacing wire can be read from the rows: equal nets are kept, 0 on one
    // side gives way to the net on the other, and two different nets give -1 instead of favouring
    // either.
    QTest::newRow("a plain bend is straightened") << 2 << 5 << 5 << 5;
    QTest::newRow("a bend of wires not yet netted") << 2 << 0 << 0 << 0;
    QTest::newRow("a bend, one half netted") << 2 << 0 << 7 << 7;
    QTest::newRow("a bend joining two nets") << 2 << 5 << 7 << -1;
    // With three wires at the node there is no single wire to replace them, so all of them go. The
    // last column is not looked at in this row.
    QTest::newRow("a junction loses its wires") << 3 << 5 << 5 << 0;
}

void tst_mouse_tools::delete_node()
{
    QFETCH(int, branches);
    QFETCH(int, first_net);
    QFETCH(int, second_net);
    QFETCH(int, straight_net);
    fixture f;
    QVERIFY(f.ok);
    node_data *joint = f.node(2 * grid, 0);
    myObject *first = f.wire(f.node(0, 0), joint);
    first->net_key = first_net;
    f.wire(joint, f.node(2 * grid, 2 * grid))->net_key = second_net;
    if (branches == 3)
        f.wire(joint, f.node(4 * grid, 0));
    const QStringList original = f.form();

    set_tool(f.view, myGraphicsView::tool_node_edit);
    // The pointer stands 500 units, one pixel at this scale, to the left of the joint. That is
    // near enough to target the node, yet it lies on the first wire and not on the second, which
    // runs downwards, so the choice of wire is settled.
    f.hover(QPoint(2 * grid - 500, 0));
    QCOMPARE(f.view->edited_wire, first);
    QCOMPARE(f.view->edited_node, joint);
    // The command is triggered without opening the menu. It works on the wire and node that the
    // last hover left in the view.
    f.w->a_edit_node_delete->trigger();

    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Delete Node"));
    QVERIFY(!f.doc->nodes.contains(joint));
    QList<myObject *> wires;
    for (myObject *o : f.doc->scene)
        if (o->kind == OBJ_WIRE)
            wires.append(o);
    if (branches == 2) {
        QCOMPARE(wires.size(), 1);
        QList<QPoint> ends{pos(wires[0]->node1), pos(wires[0]->node2)};
        // Which end of the new wire is node1 is not laid down, so the ends are sorted by height
        // before the comparison. The two heights, 0 and 20000, differ, which makes the order
        // definite.
        std::sort(ends.begin(), ends.end(), [](const QPoint &a, const QPoint &b) { return a.y() < b.y(); });
        QCOMPARE(ends, (QList<QPoint>{QPoint(0, 0), QPoint(2 * grid, 2 * grid)}));
        QCOMPARE(wires[0]->net_key, straight_net);
    } else {
        QVERIFY(wires.isEmpty());
    }
    QCOMPARE(f.broken(), QString());
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::insert_and_delete_a_vertex()
{
    fixture f;
    QVERIFY(f.ok);
    myObject *line = f.polyline(QPolygon({QPoint(0, 0), QPoint(4 * grid, 0), QPoint(4 * grid, 4 * grid)}));
    const QStringList original = f.form();
    set_tool(f.view, myGraphicsView::tool_node_edit);

    // On the first segment, away from its vertices: a new vertex before vertex 1.
    f.hover(QPoint(2 * grid + 2000, 0));
    QCOMPARE(f.view->edited_polygon, line);
    QVERIFY(!f.view->vertex_targeted);
    f.view->node_menu_position = f.view->viewport()->mapToGlobal(f.at(QPoint(2 * grid + 2000, 0)));
    // Outlines snap to the drawing grid of the sheet.
    const QPoint vertex = nearest_grid(f.view, 2 * grid + 2000, 0);
    // The snapped position has to differ from the pointer's, or the comparison below could not
    // show that the new vertex was moved to the grid.
    QVERIFY(vertex != QPoint(2 * grid + 2000, 0));
    f.w->a_edit_node_insert->trigger();
    // The vertex goes in between the two ends of the segment that was hit and becomes index 1. The
    // old corner at (40000, 0) moves up to index 2, and the shape of the line does not change.
    QCOMPARE(line->points, QPolygon({QPoint(0, 0), vertex, QPoint(4 * grid, 0), QPoint(4 * grid, 4 * grid)}));

    // On the vertex just made: it goes again.
    f.hover(QPoint(0, 0));
    // The pointer was taken to the first corner before this, so the target has to be worked out
    // afresh for the changed polygon instead of being left over from the insertion.
    f.hover(vertex);
    QCOMPARE(f.view->edited_polygon, line);
    QVERIFY(f.view->vertex_targeted);
    QCOMPARE(f.view->edited_vertex, 1);
    f.w->a_edit_node_delete->trigger();
    QCOMPARE(line->points.size(), 3);
    // Insertion and deletion are separate entries. Together they lead back to three points, and
    // undoing both must lead to the original form as well.
    QCOMPARE(f.stack()->count(), 2);
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

void tst_mouse_tools::rotate_an_ident()
{
    fixture f;
    QVERIFY(f.ok);
    myComponent *c = f.part(0, 0, QStringLiteral("R1"));
    myObject *ident = fixture::text_of(c, OBJ_IDENT);
    const QStringList original = f.form();
    set_tool(f.view, myGraphicsView::tool_component_edit);
    // The target is set directly, without a hover, since the test concerns the command and not the
    // way the ident is picked.
    f.view->edited_ident = ident;
    f.w->a_edit_component_rotate_r->trigger();
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), QStringLiteral("Rotate Right"));
    // The form has to change before the undo is tested, because an undo of a rotation that did
    // nothing would match the original too.
    QVERIFY(design_form::first_difference(f.form(), original) != QString());
    f.undo_all();
    QCOMPARE(design_form::first_difference(f.form(), original), QString());
}

// ---------------------------------------------------------------------------
// Rotate and mirror from the window's actions

void tst_mouse_tools::transform_actions_are_one_step_data()
{
    // The first column holds the object name under which the window's action is looked up, the
    // second the text expected in the history.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("step");
    QTest::newRow("rotate right") << "actions_rotate_r" << "Rotate Right";
    QTest::newRow("rotate left") << "actions_rotate_l" << "Rotate Left";
    QTest::newRow("mirror horizontal") << "actions_mirror_h" << "Mirror Horizontal";
    QTest::newRow("mirror vertical") << "actions_mirror_v" << "Mirror Vertical";
}

void tst_mouse_tools::transform_actions_are_one_step()
{
    QFETCH(QString, action);
    QFETCH(QString, step);
    fixture f;
    QVERIFY(f.ok);
    myComponent *c = f.part(0, 0, QStringLiteral("R1"));
    // The part's objects are body, two pins, ident and value, so the index is 5 - 2 = 3. The
    // value() call gives null for an index outside the list, which the next line checks along with
    // the kind.
    myObject *ident = c->objects.value(c->objects.size() - 2);
    QVERIFY(ident && ident->kind == OBJ_IDENT);
    QAction *a = f.w->findChild<QAction *>(action);
    QVERIFY(a);

    // Nothing selected: nothing happens.
    a->trigger();
    QCOMPARE(f.stack()->count(), 0);

    // The part is selected by a direct call and not by a click, so no mouse gesture takes part and
    // the history is still empty when the action runs.
    set_component_selected(f.doc, c, true);
    const QPoint before(ident->x1, ident->y1);
    a->trigger();
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), step);
    // The ident starts 6000 to the left of the anchor and 12000 above it. Its position is compared
    // to see that the part's texts take part in the transformation, and again after the undo to
    // see that they return.
    QVERIFY(QPoint(ident->x1, ident->y1) != before);
    f.w->edit_undo();
    QCOMPARE(QPoint(ident->x1, ident->y1), before);
}

// The test class is declared in this source file and uses Q_OBJECT, so its generated meta-object
// code has to be included here, after the class.
QTEST_MAIN(tst_mouse_tools)
#include "tst_mouse_tools.moc"
