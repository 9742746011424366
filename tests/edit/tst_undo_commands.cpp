// The undo commands on small hand-made designs: every command comes back
// exactly on undo and again on redo, rotations about their centre, mirrors
// and property swaps are their own inverse, a cut's undo forgets the
// clipboard, deleting wires keeps or drops their nodes, joining and its undo,
// turning a footprint over, the modified marker of a tab and the history
// dialog.
#include "app/win_main.h"
#include "app/settings_sandbox.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "edit/design_form.h"
#include "dialogs/win_undo_redo_history.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A document under construction, current while the fixture lives.
struct sketch {
    // Members are destroyed in reverse order: the stack first, then the document, then the saved
    // state. The commands on the stack refer to objects of the document, so keep this declaration
    // order.
    test_state state;
    myDocument doc;
    QUndoStack stack;

    explicit sketch(bool schematic, int file_type = FILE_PROJECT) : doc(schematic)
    {
        globals().open_file_type = file_type;
        globals().current_document = &doc;
        if (schematic)
            doc.create_labelling();
    }
    ~sketch()
    {
        // Clearing deletes the commands while the document is alive and still current. Left to the
        // member's own destructor, that would happen after the pointer below has become null.
        stack.clear();
        globals().current_document = nullptr;
    }

    // The node goes straight into the document's list, not through a command. The helpers here
    // build the starting design this way, so the undo stack is still empty when a test begins.
    node_data *node(int x, int y)
    {
        node_data *n = doc.create_node(x, y);
        doc.nodes.append(n);
        return n;
    }
    // Also bypasses the stack. The object is handed back so that the builders below can end with a
    // single return, and callers can go on changing it. A change of layer made after this point
    // needs a remove and a new add, as footprint_side does.
    myObject *put(myObject *o)
    {
        o->refresh(&doc);
        doc.scene.add(o);
        return o;
    }
    // Enters the wire in the connections of both ends, without looking for duplicates: called with
    // the same node twice, it lists the wire twice there. The loop rows of the split and join
    // tests build on that.
    myObject *wire(node_data *a, node_data *b, unsigned char layer = LAYER_WIRE)
    {
        myObject *w = doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = layer;
        w->pen_width = doc.is_schematic ? 1000 : 1200;
        w->node1 = a;
        w->node2 = b;
        a->connections.append(w);
        b->connections.append(w);
        return put(w);
    }
    // A pin, port, pad or via anchored on n.
    myObject *item(int kind, node_data *n, myComponent *c = nullptr)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->node1 = n;
        // The link runs both ways, from the object to its node and back as the node's owner. A
        // second item on the same node would replace the first as owner.
        n->owner = o;
        o->text_position = 'R';
        if (kind == OBJ_PAD || kind == OBJ_VIA) {
            o->layer = LAYER_COPPER_TOP;
            // A via spans top to bottom and gets a drill. A pad made here lies on one layer
            // without a drill; a test that wants a through pad sets layer_to itself afterwards.
            o->layer_to = kind == OBJ_VIA ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
            o->width = 6000;
            o->height = 3000;
            o->drill = kind == OBJ_VIA ? 1500 : 0;
        } else {
            o->layer = o->layer_to = LAYER_WIRE;
            o->text = QStringLiteral("IN");
        }
        if (c)
            c->add_object(o);
        return put(o);
    }
    myObject *box(int kind, int x, int y, int w, int h, unsigned char layer = LAYER_NORMAL)
    {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        o->layer = o->layer_to = layer;
        // The corner and the size are stored, not two corners. This is why a mirror has to take
        // the width into account when it finds the new corner.
        o->x1 = x;
        o->y1 = y;
        o->width = w;
        o->height = h;
        o->pen_width = 1000;
        return put(o);
    }
    myObject *text(int x, int y, char position, unsigned char layer = LAYER_FRAME)
    {
        myObject *o = doc.create_object(OBJ_TEXT);
        set_text_defaults(*o);
        o->layer = o->layer_to = layer;
        o->x1 = x;
        o->y1 = y;
        o->text_position = position;
        // The direction letter goes into the text as well, so 'L' gives "TL". Texts made for
        // different directions stay distinguishable even after a rotation has changed their
        // text_position.
        o->text = QStringLiteral("T%1").arg(position);
        return put(o);
    }
    myObject *polyline(const QPolygon &p, unsigned char layer = LAYER_NORMAL)
    {
        myObject *o = doc.create_object(OBJ_POLYLINE);
        o->layer = o->layer_to = layer;
        o->points = p;
        o->pen_width = 1000;
        return put(o);
    }
    // A component anchored at (ax, ay) with a body, an ident and a value.
    myComponent *component(int ax, int ay, const QString &ident)
    {
        myComponent *c = doc.create_component();
        c->alias = QStringLiteral("R");
        c->ident = ident;
        c->value = QStringLiteral("10k");
        c->anchor = QPoint(ax, ay);
        // Taken before the append below, so the first component of a sketch gets 1, the second 2.
        c->idstamp = doc.components.size() + 1;
        doc.components.append(c);
        const unsigned char body = doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        // The body is centred on the anchor: 4000 by 2000 units, starting 2000 to the left and
        // 1000 above.
        myObject *r = box(OBJ_RECTANGLE, ax - 2000, ay - 1000, 4000, 2000, body);
        c->add_object(r);
        for (int kind : {OBJ_IDENT, OBJ_VALUE}) {
            // The ident stands 3000 above the anchor. The value is a further 2000 higher for each
            // step between the two kind constants, so the two texts don't share a place.
            myObject *t = text(ax, ay - 3000 - 2000 * (kind - OBJ_IDENT), 'R', body);
            t->kind = static_cast<unsigned char>(kind);
            c->add_object(t);
            // text() has already refreshed the object, but as a plain text outside any component.
            // This second refresh sees the final kind and owner.
            t->refresh(&doc);
        }
        return c;
    }

    // The design as a list of lines. Tests take it before and after a command and compare the
    // lists, and first_difference names the line where two of them part.
    QStringList form() const { return design_form::of(doc); }
    // Empty when the design is consistent, otherwise a message about what is wrong. Comparing
    // forms shows that a state came back; this shows that the state itself is whole.
    QString broken() const { return design_form::broken_invariant(doc); }
};

// A design with one of everything that turns or mirrors: free shapes, texts
// in every direction, a polyline, a wire, a port (schematic) or a pad and a
// via (board), and a component with a pin or pad.
struct mixed : sketch {
    // The nodes a, b and c form a chain of two wires, and a third wire runs from pin_node to b.
    // Three wires therefore meet at b, which makes it the node to split, move and rip up around.
    node_data *a, *b, *c, *pin_node;
    myObject *w, *rect, *ellipse, *poly, *anchored;
    myComponent *part;

    explicit mixed(bool schematic) : sketch(schematic)
    {
        a = node(10000, 10000);
        b = node(30000, 10000);
        c = node(30000, 40000);
        w = wire(a, b, schematic ? LAYER_WIRE : LAYER_COPPER_TOP);
        wire(b, c, schematic ? LAYER_WIRE : LAYER_COPPER_TOP);
        const unsigned char layer = schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        rect = box(OBJ_RECTANGLE, -5000, 2000, 7000, 3000, layer);
        ellipse = box(OBJ_ELLIPSE, 4000, -9000, 5000, 2500, layer);
        // The letter also sets the height, so the texts don't overlap: 'B' is 1 past 'A' and
        // stands at y = 5000, 'L' at 55000, 'R' at 85000 and 'T' at 95000.
        for (char p : {'R', 'B', 'L', 'T'})
            text(-20000, 5000 * (p - 'A'), p, schematic ? LAYER_FRAME : LAYER_SILK_TOP);
        poly = polyline(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(7000, 3000), QPoint(9000, -4000)}), layer);
        anchored = item(schematic ? OBJ_PORT : OBJ_PAD, c);
        if (!schematic)
            item(OBJ_VIA, a);
        part = component(50000, 20000, QStringLiteral("R1"));
        // The pin's node lies 4000 to the right of the part's anchor, outside the body, which ends
        // 2000 from it.
        pin_node = node(54000, 20000);
        item(schematic ? OBJ_PIN : OBJ_PAD, pin_node, part);
        wire(pin_node, b, schematic ? LAYER_WIRE : LAYER_COPPER_TOP);
    }

    // Everything free, every node and every component, as the rotate and
    // mirror operations push them.
    void turn(bool rotate, bool flag, int cx, int cy)
    {
        // One macro holds all the pushes, so a single undo or redo moves the whole design. push
        // runs each command at once, so the design is already turned when this returns.
        stack.beginMacro(rotate ? QStringLiteral("Rotate Right") : QStringLiteral("Mirror Horizontal"));
        // The cast gives both branches of the conditional a common type. Two unrelated command
        // pointers would not compile, although both classes derive from QUndoCommand.
        for (node_data *n : doc.nodes)
            stack.push(rotate ? static_cast<QUndoCommand *>(new rotate_node(doc, cx, cy, n, flag))
                              : new mirror_node(doc, cx, cy, n, flag));
        // The loop runs over a list taken beforehand, so it doesn't depend on the scene staying
        // unchanged while commands are pushed. Objects that belong to a component are skipped and
        // left to the component's command in the next loop; pushing them here as well would turn
        // them twice.
        for (myObject *o : doc.scene.to_list())
            if (!o->component)
                stack.push(rotate ? static_cast<QUndoCommand *>(new rotate_obj(doc, cx, cy, o, flag))
                                  : new mirror_obj(doc, cx, cy, o, flag));
        for (myComponent *k : doc.components)
            stack.push(rotate ? static_cast<QUndoCommand *>(new rotate_comp(doc, cx, cy, k, flag))
                              : new mirror_comp(doc, cx, cy, k, flag));
        stack.endMacro();
    }
};

// Joins the fifteen values into one string, so that a failed QCOMPARE prints both sides in full.
// The separator keeps neighbouring numbers apart: 12 and 3 can't read like 1 and 23.
QString properties_text(const object_properties &p)
{
    return QStringList{QString::number(p.pen_width), QString::number(p.fill), p.text, QString::number(p.text_height),
                       QString::number(p.bold), QString::number(p.italic), QString(QLatin1Char(p.text_position)),
                       QString::number(p.number), QString::number(p.shape), QString::number(p.width),
                       QString::number(p.height), QString::number(p.drill), QString::number(p.layer),
                       QString::number(p.layer_to), QString::number(p.text_mirror)}
        .join(QLatin1Char('|'));
}

} // namespace

// Most tests follow one pattern: take the form s0, push commands inside a macro, take the form s1,
// then undo and redo and compare with s0 and s1. A slot ending in _data supplies the rows for the
// slot it is named after, which runs once per row. Where a row carries a number called which, that
// number picks the branch of a switch, so a new row needs a branch as well.
class tst_undo_commands : public QObject {
    Q_OBJECT
private slots:
    void rotation_comes_back_exactly_data();
    void rotation_comes_back_exactly();
    void swaps_are_their_own_inverse_data();
    void swaps_are_their_own_inverse();
    void every_command_comes_back_data();
    void every_command_comes_back();
    void large_deletion_keeps_the_rest_in_order();
    void cut_undo_forgets_the_clipboard();
    void deleting_wires_keeps_or_drops_nodes_data();
    void deleting_wires_keeps_or_drops_nodes();
    void join_and_undo_data();
    void join_and_undo();
    void disconnected_wires_keep_their_net();
    void footprint_side_data();
    void footprint_side();
    void commands_act_on_their_own_document();
    void commands_made_while_another_document_is_current();
    void tab_marker_follows_the_history();
};

// ---------------------------------------------------------------------------

void tst_undo_commands::rotation_comes_back_exactly_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<bool>("clockwise");
    QTest::newRow("schematic, right") << true << true;
    QTest::newRow("schematic, left") << true << false;
    QTest::newRow("board, right") << false << true;
    QTest::newRow("board, left") << false << false;
}

void tst_undo_commands::rotation_comes_back_exactly()
{
    QFETCH(bool, schematic);
    QFETCH(bool, clockwise);
    mixed m(schematic);
    // Checked before anything is turned, so that a fault in the hand-made design isn't blamed on
    // the rotation.
    QVERIFY2(m.broken().isEmpty(), qPrintable(m.broken()));
    const QStringList before = m.form();
    const int cx = 1235, cy = -567;   // an odd centre: no symmetry hides a fault

    m.turn(true, clockwise, cx, cy);
    const QStringList turned = m.form();
    QVERIFY(turned != before);
    QVERIFY2(m.broken().isEmpty(), qPrintable(m.broken()));
    // A quarter turn as seen on screen (y grows downwards): the point a
    // quarter turn clockwise from (cx + d, cy) is (cx, cy + d).
    const int d = 30000 - cx;
    // With the centre (1235, -567), d is 28765 and b starts at (30000, 10000). Clockwise, x
    // becomes cx - (y - cy) = -9332 and y becomes cy + d = 28198. The other way gives (11802,
    // -29332).
    QCOMPARE(QPoint(m.b->x, m.b->y), clockwise ? QPoint(cx + cy - 10000, cy + d) : QPoint(cx + 10000 - cy, cy - d));
    // The same formula for the anchor (50000, 20000): clockwise it lands on (-19332, 48198),
    // otherwise on (21802, -49332).
    QCOMPARE(m.part->anchor, clockwise ? QPoint(cx + cy - 20000, cy + 50000 - cx) : QPoint(cx - cy + 20000, cy + cx - 50000));
    // Shapes keep their corner at the top left and exchange their sizes.
    QCOMPARE(m.rect->width, 3000);
    QCOMPARE(m.rect->height, 7000);

    m.stack.undo();
    QVERIFY2(m.form() == before, qPrintable(design_form::first_difference(m.form(), before)));
    m.stack.redo();
    QVERIFY2(m.form() == turned, qPrintable(design_form::first_difference(m.form(), turned)));
    // A second undo after the redo catches commands that spoil their stored values on the first
    // round trip.
    m.stack.undo();
    QVERIFY2(m.form() == before, qPrintable(design_form::first_difference(m.form(), before)));
}

// ---------------------------------------------------------------------------
// Mirrors and swaps: redo applied twice is no change, and undo does exactly
// what redo does.

void tst_undo_commands::swaps_are_their_own_inverse_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("which");
    QTest::newRow("mirror a rectangle horizontally") << true << 0;
    QTest::newRow("mirror a schematic text vertically") << true << 1;
    QTest::newRow("mirror a board text (mirrored flag)") << false << 2;
    QTest::newRow("mirror a component") << true << 3;
    QTest::newRow("mirror a node") << true << 4;
    QTest::newRow("object properties") << true << 5;
    QTest::newRow("object properties with a new layer") << false << 6;
    QTest::newRow("wire width") << false << 7;
    QTest::newRow("pad net") << false << 8;
    QTest::newRow("ident and value") << true << 9;
    QTest::newRow("component properties") << true << 10;
    QTest::newRow("page and labelling") << true << 11;
    QTest::newRow("footprint side") << false << 12;
}

// The command is run directly, without a stack, because a stack would not allow redo twice in a
// row. The sequence is redo to s1, redo again to s0, undo to s1 and undo to s0, so both directions
// have to be the same exchange.
void tst_undo_commands::swaps_are_their_own_inverse()
{
    QFETCH(bool, schematic);
    QFETCH(int, which);
    mixed m(schematic);
    std::unique_ptr<QUndoCommand> cmd;
    object_properties wanted;
    switch (which) {
    case 0: cmd = std::make_unique<mirror_obj>(m.doc, 777, -333, m.rect, true); break;
    case 1:
    case 2: {
        // A free text running to the left.
        myObject *t = nullptr;
        // The fixture makes one free text with the letter 'L'. The part's own texts belong to a
        // component and are skipped.
        for (myObject *o : m.doc.scene)
            if (o->kind == OBJ_TEXT && !o->component && o->text_position == 'L')
                t = o;
        QVERIFY(t);
        // The flag is true for row 2 alone: row 1 mirrors vertically on a schematic, row 2
        // horizontally on a board, where the text's mirrored flag comes into play.
        cmd = std::make_unique<mirror_obj>(m.doc, 777, -333, t, which == 2);
        break;
    }
    case 3: cmd = std::make_unique<mirror_comp>(m.doc, 4321, 99, m.part, true); break;
    case 4: cmd = std::make_unique<mirror_node>(m.doc, 4321, 99, m.b, false); break;
    case 5:
    case 6: {
        // Starts from the rectangle's present values, so that each assignment below is a real
        // change, such as the width from 7000 to 7100.
        object_properties p = object_properties::of(*m.rect);
        // Every one of the fifteen values changes.
        p.pen_width = 2200;
        p.fill = true;
        p.text = QStringLiteral("new");
        p.text_height = 14;
        p.bold = p.italic = true;
        p.text_position = 'T';
        p.number = 12;
        p.shape = 2;
        p.width = 7100;
        p.height = 3100;
        p.drill = 900;
        // Both rows change the layer: the board rectangle goes from the top silk to the bottom
        // silk, the schematic one from the normal layer to the frame layer.
        p.layer = p.layer_to = which == 6 ? LAYER_SILK_BOTTOM : LAYER_FRAME;
        p.text_mirror = true;
        wanted = p;
        cmd = std::make_unique<change_obj_prop>(m.doc, m.rect, p);
        break;
    }
    case 7: cmd = std::make_unique<change_wire_width>(m.doc, m.w, 3333); break;
    case 8: cmd = std::make_unique<change_pad_net_id>(m.doc, 7, m.c); break;
    case 9: cmd = std::make_unique<change_component_ident_and_value>(m.doc, m.part, QStringLiteral("R9"), QStringLiteral("1M")); break;
    case 10: {
        // The command is given no component, just these properties, so the part it applies to has
        // to come from what of() stored here. Changing the ident below must not lose that link.
        component_properties p = component_properties::of(m.part);
        p.alias = QStringLiteral("RN");
        p.ident = QStringLiteral("RN4");
        p.value = QStringLiteral("4k7");
        p.pin_name_visible = false;
        p.devices = QStringLiteral("A;B");
        cmd = std::make_unique<change_component_prop>(m.doc, p);
        break;
    }
    case 11: {
        page_properties p = page_properties::of(m.doc);
        p.page_width = 100000;
        p.title = QStringLiteral("Lamp");
        p.revision = QStringLiteral("B");
        cmd = std::make_unique<change_page_and_labelling>(m.doc, p);
        break;
    }
    case 12: cmd = std::make_unique<change_footprint_side>(m.doc, m.part); break;
    }
    // A row number without a branch in the switch stops here instead of calling through a null
    // pointer.
    QVERIFY(cmd);
    const QStringList s0 = m.form();
    const object_properties props0 = object_properties::of(*m.rect);
    cmd->redo();
    const QStringList s1 = m.form();
    QVERIFY(s1 != s0);
    // The form is not relied on to show every property, so the rectangle's values are compared one
    // by one too. The closing redo brings the design back to s1, where the common steps below
    // expect it.
    if (which == 5 || which == 6) {
        QCOMPARE(properties_text(object_properties::of(*m.rect)), properties_text(wanted));
        cmd->undo();
        QCOMPARE(properties_text(object_properties::of(*m.rect)), properties_text(props0));
        cmd->redo();
    }
    // The second redo in a row: the command now holds the old values and swaps them in again.
    cmd->redo();
    QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));
    // Undo is called here on the original state and must produce the changed one, which holds only
    // if it does the same exchange as redo.
    cmd->undo();
    QVERIFY2(m.form() == s1, qPrintable(design_form::first_difference(m.form(), s1)));
    cmd->undo();
    QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));
    QVERIFY2(m.broken().isEmpty(), qPrintable(m.broken()));
    if (which == 6) {
        // A new layer is a new place in the layer-ordered scene.
        cmd->redo();
        QCOMPARE(m.rect->layer, static_cast<unsigned char>(LAYER_SILK_BOTTOM));
        QList<myObject *> order = m.doc.scene.to_list();
        // The scene lists higher layer values first. A rectangle that had changed its layer but
        // kept its old place would break this order.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(order[i - 1]->layer >= order[i]->layer);
    }
}

// ---------------------------------------------------------------------------
// Every other command: pushed, undone and redone, it gives back exactly the
// design before and after, and the connections stay whole throughout.

void tst_undo_commands::every_command_comes_back_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("which");
    QTest::newRow("add wire and node") << true << 0;
    QTest::newRow("add component") << false << 1;
    QTest::newRow("move object") << true << 2;
    QTest::newRow("move component") << false << 3;
    QTest::newRow("move node") << true << 4;
    QTest::newRow("polyline vertex: move, insert, delete") << true << 5;
    QTest::newRow("disconnect pin") << true << 6;
    QTest::newRow("split node") << true << 7;
    QTest::newRow("insert node into wire") << false << 8;
    QTest::newRow("rip-up of marked tracks") << false << 9;
    QTest::newRow("delete selection") << false << 10;
    QTest::newRow("select wire") << true << 11;
    QTest::newRow("add footprint") << false << 12;
    QTest::newRow("split a node with a loop listed twice") << true << 13;
    QTest::newRow("vertex inserted past the end") << true << 14;
}

void tst_undo_commands::every_command_comes_back()
{
    QFETCH(bool, schematic);
    QFETCH(int, which);
    mixed m(schematic);
    // Used by the footprint row alone, as the document the footprint is taken from.
    myDocument scratch(false);
    // As a file lists a wire whose two ends are one node: twice.
    myObject *loop = which == 13 ? m.wire(m.b, m.b) : nullptr;
    // Taken after the extra loop wire has been added, so the loop is part of the design that undo
    // must return to.
    const QStringList s0 = m.form();
    QUndoStack &st = m.stack;
    // The rows push between one and three commands. The macro makes them one step, so the undo and
    // redo at the end are the same for every row. Inside the macro each push still takes effect at
    // once, which lets the branches check the result right away.
    st.beginMacro(QStringLiteral("Edit"));
    switch (which) {
    case 0: {
        node_data *n = m.doc.create_node(-3000, -3000);
        myObject *w = m.doc.create_object(OBJ_WIRE);
        w->layer = w->layer_to = LAYER_WIRE;
        w->node1 = n;
        w->node2 = m.a;
        // The node goes in before the wire that ends on it, and undo takes them out in the
        // opposite order. The wire was not entered in any connections by hand, so the check below
        // shows that add_object does this for both ends.
        st.push(new add_node(m.doc, n));
        st.push(new add_object(m.doc, w));
        QVERIFY(m.a->connections.contains(w) && n->connections.contains(w));
        break;
    }
    case 1: {
        myComponent *k = m.doc.create_component();
        k->ident = QStringLiteral("C7");
        myObject *o = m.doc.create_object(OBJ_POLYLINE);
        o->layer = o->layer_to = LAYER_SILK_TOP;
        o->points = QPolygon(QVector<QPoint>{QPoint(1, 1), QPoint(900, 900)});
        // The polyline is handed to the component but not to the scene. That it is in the scene
        // after the push shows that add_component brings the component's objects along.
        k->add_object(o);
        o->refresh(&m.doc);
        st.push(new add_component(m.doc, k));
        QVERIFY(m.doc.scene.contains(o));
        break;
    }
    case 2: st.push(new move_obj(m.doc, 1300, -700, m.ellipse)); break;
    case 3: {
        st.push(new move_comp(m.doc, 1300, -700, m.part));
        // The pin's node has a command of its own. It gets the same offset as the part, so that
        // pin and body stay together.
        st.push(new connection_move_node(m.doc, 1300, -700, m.pin_node));
        break;
    }
    case 4: st.push(new connection_move_node(m.doc, -2500, 2500, m.b)); break;
    case 5: {
        st.push(new pol_move_node(m.doc, 500, 500, m.poly, 1));
        // Inserting at index 1 gives four vertices: (0, 0), (3000, 3000), the one moved before,
        // and (9000, -4000). Deleting index 0 then leaves three, with (3000, 3000) first.
        st.push(new pol_insert_node(m.doc, m.poly, 1, 3000, 3000));
        st.push(new pol_del_node(m.doc, m.poly, 0));
        QCOMPARE(m.poly->points.size(), 3);
        QCOMPARE(m.poly->points.at(0), QPoint(3000, 3000));
        break;
    }
    case 6: {
        auto *d = new disconnect_pin(m.doc, m.anchored);
        // The stack owns the command from here on. The pointer d is used just to ask for the new
        // node while the command is still on the stack.
        st.push(d);
        // The port keeps its node, the wire ends on a new free node there.
        QVERIFY(m.c->connections.isEmpty());
        QCOMPARE(d->new_node()->connections.size(), 1);
        QCOMPARE(QPoint(d->new_node()->x, d->new_node()->y), QPoint(m.c->x, m.c->y));
        break;
    }
    case 7: {
        // The flag decides who goes where: wires marked as moving stay on the given node, the
        // others go to the new one. It is cleared again before the undo and redo at the end, so
        // the command has to remember its division and can't read the flag a second time.
        m.w->moving = true;   // the wire a-b is dragged, b-c stays
        auto *s = new split_node(m.doc, m.b);
        st.push(s);
        QCOMPARE(m.b->connections, QList<myObject *>{m.w});
        // The wires b-c and pin_node-b, which are not being dragged.
        QCOMPARE(s->new_node()->connections.size(), 2);
        st.push(new connection_move_node(m.doc, 0, 5000, m.b));
        m.w->moving = false;
        break;
    }
    case 8: {
        // Halfway along the wire from a (10000, 10000) to b (30000, 10000). The wire leaves the
        // scene and two new ones meet at n, the first of them at a.
        node_data *n = m.doc.create_node(20000, 10000);
        st.push(new add_node(m.doc, n));
        auto *ins = new connection_insert_node(m.doc, m.w, n);
        st.push(ins);
        QVERIFY(!m.doc.scene.contains(m.w));
        QCOMPARE(n->connections.size(), 2);
        QVERIFY(m.a->connections.contains(ins->first_wire()));
        break;
    }
    case 9: {
        // Two wires have b as their second end: a-b and pin_node-b. The wire b-c has b as its
        // first end and stays. The assignment also clears the mark on everything else, so nothing
        // is ripped up by accident.
        for (myObject *o : m.doc.scene)
            o->marked = o->kind == OBJ_WIRE && o->node2 == m.b;
        st.push(new delete_clean_up(m.doc));
        break;
    }
    case 10: {
        m.part->set_selected(true, &m.doc);
        m.anchored->set_selected(true, &m.doc);
        // Nodes are not selected by way of their objects here. The list is filled by hand with the
        // pin's node and the port's node, in the state a user's selection would have.
        m.doc.selected_nodes = {m.pin_node, m.c};
        st.push(new delete_selection(m.doc));
        QVERIFY(!m.doc.components.contains(m.part));
        break;
    }
    case 11: {
        st.push(new select_obj(m.doc, m.w));
        QVERIFY(m.w->selected);
        st.push(new move_obj(m.doc, 0, 0, m.rect));
        break;
    }
    case 13: {
        QCOMPARE(m.b->connections.count(loop), 2);
        m.w->moving = true;
        auto *sp = new split_node(m.doc, m.b);
        // Both entries of the loop in b's list have to move to the new node, and both of its ends
        // with them. Moving one entry or one end would leave the wire half on each node.
        st.push(sp);
        m.w->moving = false;
        QCOMPARE(sp->new_node()->connections.count(loop), 2);
        QVERIFY(loop->node1 == sp->new_node() && loop->node2 == sp->new_node());
        break;
    }
    case 14: {
        // Index 99 is far past the three vertices, so the point lands at the end. Undo must take
        // it out from where it really went, not from index 99.
        st.push(new pol_insert_node(m.doc, m.poly, 99, -1000, -1000));
        QCOMPARE(m.poly->points.last(), QPoint(-1000, -1000));
        break;
    }
    case 12: {
        // A footprint read into a scratch document, placed for a symbol.
        myComponent *f = scratch.create_component();
        f->alias = QStringLiteral("SO8");
        f->anchor = QPoint(0, 0);
        scratch.components.append(f);
        for (int i = 0; i < 2; ++i) {
            node_data *n = scratch.create_node(i * 5000, 0);
            scratch.nodes.append(n);
            myObject *pad = scratch.create_object(OBJ_PAD);
            pad->layer = pad->layer_to = LAYER_COPPER_TOP;
            pad->width = pad->height = 2000;
            pad->node1 = n;
            n->owner = pad;
            f->add_object(pad);
            scratch.scene.add(pad);
        }
        myComponent *symbol = scratch.create_component();
        symbol->ident = QStringLiteral("U5");
        symbol->value = QStringLiteral("LM358");
        symbol->idstamp = 42;
        auto *add = new add_footprint(m.doc, symbol, &scratch);
        st.push(add);
        // The footprint is moved, not copied: the scratch document has to end up without
        // components, nodes or objects.
        QVERIFY(scratch.components.isEmpty() && scratch.nodes.isEmpty() && scratch.scene.isEmpty());
        QVERIFY(add->footprint());
        // The ident comes from the symbol, since the footprint itself was given none. The two
        // components then point at each other as partners.
        QCOMPARE(add->footprint()->ident, QStringLiteral("U5"));
        QCOMPARE(add->footprint()->partner, symbol);
        QCOMPARE(symbol->partner, add->footprint());
        break;
    }
    }
    st.endMacro();
    const QStringList s1 = m.form();
    QVERIFY2(m.broken().isEmpty(), qPrintable(m.broken()));
    // Row 11 just selects a wire and moves the rectangle by (0, 0), so its form may equal the one
    // at the start.
    if (which != 11)
        QVERIFY(s1 != s0);
    st.undo();
    QVERIFY2(m.broken().isEmpty(), qPrintable(m.broken()));
    QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));
    // Redo runs after undo has put back the old nodes and connections, so commands that made nodes
    // or wires of their own must bring those same ones back in.
    st.redo();
    QVERIFY2(m.broken().isEmpty(), qPrintable(m.broken()));
    QVERIFY2(m.form() == s1, qPrintable(design_form::first_difference(m.form(), s1)));
    st.undo();
    QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));
}

// ---------------------------------------------------------------------------

// Hundreds of objects on interleaved layers, every third one deleted (a
// large selection takes another path through the scene than a small one).
void tst_undo_commands::large_deletion_keeps_the_rest_in_order()
{
    sketch s(false);
    QList<myObject *> all, kept;
    // Odd numbers go on the silk layer, even ones on the help layer. Every third object is
    // selected, which takes 50 from each layer: 100 are deleted and 200 kept.
    for (int i = 0; i < 300; ++i) {
        const unsigned char layer = i % 2 ? LAYER_SILK_TOP : LAYER_HELP;
        myObject *o = s.polyline(QPolygon(QVector<QPoint>{QPoint(i * 100, 0), QPoint(i * 100, 5000)}), layer);
        all << o;
        if (i % 3 == 0)
            o->set_selected(true, &s.doc);
        else
            kept << o;
    }
    // The scene's own order, by layer, which differs from the order of creation. Filtering this
    // list gives the order the remaining objects must have after the deletion.
    const QList<myObject *> order0 = s.doc.scene.to_list();
    const QStringList s0 = s.form();
    s.stack.beginMacro(QStringLiteral("Delete"));
    s.stack.push(new delete_selection(s.doc));
    s.stack.endMacro();
    QCOMPARE(s.doc.scene.size(), kept.size());
    QList<myObject *> expected;
    for (myObject *o : order0)
        if (kept.contains(o))
            expected << o;
    QCOMPARE(s.doc.scene.to_list(), expected);
    QVERIFY(s.doc.selection.isEmpty());
    s.stack.undo();
    QVERIFY2(s.form() == s0, qPrintable(design_form::first_difference(s.form(), s0)));
    // Undo brings back the selection too, not just the objects.
    QCOMPARE(s.doc.selection.size(), 100);
}

void tst_undo_commands::cut_undo_forgets_the_clipboard()
{
    mixed m(true);
    const QStringList s0 = m.form();
    m.rect->set_selected(true, &m.doc);
    m.ellipse->set_selected(true, &m.doc);
    // What Copy put on the clipboard (copies of the cut objects).
    clipboard_state &clip = globals().clipboard;
    clip.records.objects << clip.records.create_object(OBJ_RECTANGLE) << clip.records.create_object(OBJ_ELLIPSE);
    ++clip.serial;

    m.stack.beginMacro(QStringLiteral("Cut"));
    m.stack.push(new delete_selection(m.doc));
    // This command does its work on undo. The push leaves the two records alone, the undo empties
    // the clipboard, and the redo does not refill it.
    m.stack.push(new clipboard_clear);
    m.stack.endMacro();
    QVERIFY(!m.doc.scene.contains(m.rect) && !m.doc.scene.contains(m.ellipse));
    QCOMPARE(clip.records.objects.size(), 2);   // the cut keeps what it copied

    m.stack.undo();
    QVERIFY(m.doc.scene.contains(m.rect) && m.doc.scene.contains(m.ellipse));
    QVERIFY(clip.records.objects.isEmpty() && clip.records.components.isEmpty() && clip.records.nodes.isEmpty());
    QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));

    // Repeating the cut removes the objects again, but the clipboard stays empty, so there is
    // nothing to paste after a redo.
    m.stack.redo();
    QVERIFY(!m.doc.scene.contains(m.rect) && !m.doc.scene.contains(m.ellipse));
    QVERIFY(!clip.holds_something());
}

// ---------------------------------------------------------------------------
// A chain a - b - c with a pin on a free symbol at p and a wire p - q.

void tst_undo_commands::deleting_wires_keeps_or_drops_nodes_data()
{
    QTest::addColumn<QString>("deleted");      // wires to delete: "ab", "bc", "pq"
    QTest::addColumn<QString>("dropped");      // nodes gone from the nodes list
    // Node b survives because the wire b-c still ends there; a has no wire left and goes. With
    // both wires deleted, b goes as well.
    QTest::newRow("first of two wires") << "ab" << "a";
    QTest::newRow("last wire of a bend") << "bc" << "c";
    QTest::newRow("both wires") << "ab bc" << "a b c";
    // Node p loses its only wire too, but the port on it owns the node and keeps it in the
    // document.
    QTest::newRow("wire from a pin") << "pq" << "q";
}

void tst_undo_commands::deleting_wires_keeps_or_drops_nodes()
{
    QFETCH(QString, deleted);
    QFETCH(QString, dropped);
    sketch s(true);
    QHash<QString, node_data *> n;
    n["a"] = s.node(0, 0);
    n["b"] = s.node(10000, 0);
    n["c"] = s.node(10000, 10000);
    n["p"] = s.node(-20000, 0);
    n["q"] = s.node(-30000, 0);
    s.item(OBJ_PORT, n["p"]);
    QHash<QString, myObject *> w;
    w["ab"] = s.wire(n["a"], n["b"]);
    w["bc"] = s.wire(n["b"], n["c"]);
    w["pq"] = s.wire(n["p"], n["q"]);
    const QStringList s0 = s.form();
    for (const QString &k : deleted.split(QLatin1Char(' '))) {
        w[k]->set_selected(true, &s.doc);
        // Both ends of each deleted wire are selected, including nodes that must survive, so the
        // command has to decide by what remains at them. The check for duplicates matters for "ab
        // bc", where b is an end of both wires.
        for (node_data *e : {w[k]->node1, w[k]->node2})
            if (!s.doc.selected_nodes.contains(e))
                s.doc.selected_nodes.append(e);
    }
    s.stack.beginMacro(QStringLiteral("Delete"));
    s.stack.push(new delete_selection(s.doc));
    s.stack.endMacro();
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));
    const QStringList gone = dropped.split(QLatin1Char(' '));
    // The two sides must differ: a node is either still in the document or named among the dropped
    // ones, not both and not neither.
    for (auto it = n.constBegin(); it != n.constEnd(); ++it)
        QVERIFY2(s.doc.nodes.contains(it.value()) != gone.contains(it.key()), qPrintable(it.key()));
    QVERIFY(n["p"]->owner);   // the pin keeps its node and stays its owner

    s.stack.undo();
    for (node_data *e : n)
        QVERIFY(s.doc.nodes.contains(e));
    QVERIFY2(s.form() == s0, qPrintable(design_form::first_difference(s.form(), s0)));
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));
}

// ---------------------------------------------------------------------------
// x -w1- a, b -w2- y, a and b at the same place; optionally a wire z between
// a and b (and a second one that the join turns into a loop) and a port on
// one of them. The kept node is then split again.

void tst_undo_commands::join_and_undo_data()
{
    QTest::addColumn<bool>("between");
    QTest::addColumn<int>("owner");   // 0 none, 1 on a, 2 on b
    QTest::addColumn<int>("extra");   // 1: a second wire between a and b; 2: a loop on the removed node
    QTest::newRow("plain") << false << 0 << 0;
    QTest::newRow("wire between") << true << 0 << 0;
    QTest::newRow("port on the first") << false << 1 << 0;
    QTest::newRow("port on the second, wire between") << true << 2 << 0;
    QTest::newRow("two wires between") << true << 0 << 1;
    QTest::newRow("two wires between, port on the first") << true << 1 << 1;
    QTest::newRow("loop on the removed node") << false << 0 << 2;
    QTest::newRow("loop on the removed node, port on the first") << true << 1 << 2;
}

void tst_undo_commands::join_and_undo()
{
    QFETCH(bool, between);
    QFETCH(int, owner);
    QFETCH(int, extra);
    sketch s(true);
    // a and b share the place (10000, 0) but are separate nodes, as when one has been dragged onto
    // the other.
    node_data *x = s.node(0, 0), *a = s.node(10000, 0), *b = s.node(10000, 0), *y = s.node(20000, 5000);
    myObject *w1 = s.wire(x, a);
    myObject *w2 = s.wire(b, y);
    myObject *z = between ? s.wire(a, b) : nullptr;
    if (owner)
        s.item(OBJ_PORT, owner == 1 ? a : b);
    // The rule the join has to follow: a is kept when it has the port, otherwise b, even if
    // neither has an owner. The arguments are passed as a, b in every row, so the command must
    // find this out itself.
    node_data *kept = owner == 1 ? a : b;
    node_data *removed = kept == a ? b : a;
    myObject *loop = nullptr;
    if (extra == 1) {
        // Runs from b to a, opposite to z. After the undo the ends are compared one by one, so a
        // join that put them back the wrong way round would be noticed.
        loop = s.wire(b, a);
        // The wire between is the last one listed: it is the one removed.
        if (z) {
            for (node_data *n : {a, b}) {
                n->connections.removeAll(z);
                n->connections.append(z);
            }
        }
    } else if (extra == 2) {
        // A loop is listed once at its node.
        loop = s.wire(removed, removed);
        // wire() has entered the loop twice, once for each end. Both entries are removed and one
        // is put back. The other way of listing a loop, twice, is covered by the split row of
        // every_command_comes_back.
        removed->connections.removeAll(loop);
        removed->connections.append(loop);
    }
    // Only the removed node had a net yet: the joined node carries it.
    removed->net = 9;
    // The kept node starts without the net, so the 9 it shows after the join can only come from
    // the removed node, and undo has to return it to 0.
    kept->net = 0;
    const QStringList s0 = s.form();
    // The wire z is out of the scene while the nodes are joined. Its rectangle is remembered to
    // see that undo brings it back where it was.
    const QRect z_rect = z ? z->bounding_rect : QRect();

    auto *j = new join_node(s.doc, a, b);
    s.stack.beginMacro(QStringLiteral("Drag Node"));
    s.stack.push(j);
    s.stack.endMacro();
    QCOMPARE(j->kept_node(), kept);
    QCOMPARE(kept->net, 9);
    QVERIFY(!s.doc.nodes.contains(removed));
    QVERIFY(kept->connections.contains(w1) && kept->connections.contains(w2));
    QVERIFY(w1->node2 == kept && w2->node1 == kept);
    if (z)
        QVERIFY(!s.doc.scene.contains(z) && !kept->connections.contains(z));
    if (loop) {
        // The other wire between them, or the loop, is now a loop on the kept node.
        QVERIFY(loop->node1 == kept && loop->node2 == kept);
        // Both ends now sit on the kept node, yet the wire must appear there once, whichever way
        // it was listed before.
        QCOMPARE(kept->connections.count(loop), 1);
    }
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));
    // A loop on the node goes with the part of a split that stays.
    auto *split = new split_node(s.doc, kept);
    s.stack.beginMacro(QStringLiteral("Drag Node"));
    s.stack.push(split);
    s.stack.endMacro();
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));
    if (loop)
        QCOMPARE(loop->node1, split->new_node());
    QCOMPARE(split->new_node()->net, 9);
    // This takes back the split; the next undo takes back the join.
    s.stack.undo();

    s.stack.undo();
    QCOMPARE(kept->net, 0);
    QVERIFY(s.doc.nodes.contains(removed));
    // Each wire must return to the node it started from. As a and b lie at the same place, a
    // mix-up would not be visible from the coordinates.
    QCOMPARE(w1->node2, a);
    QCOMPARE(w2->node1, b);
    if (z) {
        QVERIFY(s.doc.scene.contains(z));
        QVERIFY(z->node1 == a && z->node2 == b);
        QCOMPARE(z->bounding_rect, z_rect);
    }
    // For the second wire between the nodes the ends must run from b to a again; for the loop both
    // ends must be back on the removed node.
    if (loop)
        QVERIFY(extra == 1 ? loop->node1 == b && loop->node2 == a : loop->node1 == removed && loop->node2 == removed);
    QVERIFY2(s.form() == s0, qPrintable(design_form::first_difference(s.form(), s0)));
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));
}

void tst_undo_commands::disconnected_wires_keep_their_net()
{
    sketch s(false);
    node_data *pad_node = s.node(0, 0);
    myObject *pad = s.item(OBJ_PAD, pad_node);
    pad_node->net = 4;
    myObject *w = s.wire(pad_node, s.node(20000, 0), LAYER_COPPER_TOP);
    // The net is set by hand on the pad's node, the wire and the far node, so that all three agree
    // before the pad is disconnected.
    w->net_key = 4;
    w->node2->net = 4;
    const QStringList s0 = s.form();
    auto *d = new disconnect_pin(s.doc, pad);
    s.stack.push(d);
    QCOMPARE(w->node1, d->new_node());
    // The new node takes over net 4 and the pad's node keeps it, so the wire still belongs to the
    // same net although it no longer ends at the pad.
    QCOMPARE(d->new_node()->net, 4);
    QCOMPARE(pad_node->net, 4);
    QCOMPARE(w->net_key, 4);
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));
    s.stack.undo();
    QVERIFY2(s.form() == s0, qPrintable(design_form::first_difference(s.form(), s0)));
}

// ---------------------------------------------------------------------------

void tst_undo_commands::footprint_side_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("layer_to");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("turned");       // the layer after one change
    QTest::addColumn<int>("turned_to");
    QTest::newRow("silk") << int(LAYER_SILK_TOP) << int(LAYER_SILK_TOP) << int(OBJ_POLYLINE) << int(LAYER_SILK_BOTTOM) << int(LAYER_SILK_BOTTOM);
    QTest::newRow("paste text") << int(LAYER_PASTE_BOTTOM) << int(LAYER_PASTE_BOTTOM) << int(OBJ_TEXT) << int(LAYER_PASTE_TOP) << int(LAYER_PASTE_TOP);
    QTest::newRow("mask") << int(LAYER_MASK_TOP) << int(LAYER_MASK_TOP) << int(OBJ_RECTANGLE) << int(LAYER_MASK_BOTTOM) << int(LAYER_MASK_BOTTOM);
    QTest::newRow("single-layer pad") << int(LAYER_COPPER_TOP) << int(LAYER_COPPER_TOP) << int(OBJ_PAD) << int(LAYER_COPPER_BOTTOM) << int(LAYER_COPPER_BOTTOM);
    // A pad from top to bottom covers the same span when turned over, so its layers stay as they
    // are. Exchanging them would leave layer and layer_to the wrong way round.
    QTest::newRow("through pad") << int(LAYER_COPPER_TOP) << int(LAYER_COPPER_BOTTOM) << int(OBJ_PAD) << int(LAYER_COPPER_TOP) << int(LAYER_COPPER_BOTTOM);
    // The board outline has no counterpart on the other side. Its layer stays, but its points are
    // still mirrored.
    QTest::newRow("board outline") << int(LAYER_BOARD) << int(LAYER_BOARD) << int(OBJ_POLYLINE) << int(LAYER_BOARD) << int(LAYER_BOARD);
    QTest::newRow("help text") << int(LAYER_HELP) << int(LAYER_HELP) << int(OBJ_TEXT) << int(LAYER_HELP) << int(LAYER_HELP);
}

void tst_undo_commands::footprint_side()
{
    QFETCH(int, layer);
    QFETCH(int, layer_to);
    QFETCH(int, kind);
    QFETCH(int, turned);
    QFETCH(int, turned_to);
    sketch s(false);
    myComponent *f = s.component(40000, 30000, QStringLiteral("U1"));
    myObject *o = nullptr;
    node_data *n = nullptr;
    if (kind == OBJ_PAD) {
        n = s.node(47000, 31000);
        o = s.item(OBJ_PAD, n, f);
    } else if (kind == OBJ_TEXT) {
        o = s.text(43000, 26000, 'R', LAYER_SILK_TOP);
        f->add_object(o);
    } else if (kind == OBJ_RECTANGLE) {
        o = s.box(OBJ_RECTANGLE, 41000, 29000, 3000, 1000);
        f->add_object(o);
    } else {
        o = s.polyline(QPolygon(QVector<QPoint>{QPoint(38000, 28000), QPoint(45000, 33000)}));
        f->add_object(o);
    }
    o->layer = static_cast<unsigned char>(layer);
    o->layer_to = static_cast<unsigned char>(layer_to);
    // The helper added the object under another layer. Adding it anew puts it where its present
    // layer belongs in the layer-ordered scene.
    s.doc.scene.remove(o);
    s.doc.scene.add(o);
    const QStringList s0 = s.form();
    // A copy of the values before the change, from which the expected positions are worked out.
    const myObject was = *o;

    s.stack.beginMacro(QStringLiteral("Change Footprint Side"));
    s.stack.push(new change_footprint_side(s.doc, f));
    s.stack.endMacro();
    QCOMPARE(int(o->layer), turned);
    QCOMPARE(int(o->layer_to), turned_to);
    // Mirrored about the anchor's vertical line x = 40000.
    if (kind == OBJ_PAD) {
        // The node is mirrored along with its pad: 2 * 40000 - 47000 = 33000, with y unchanged.
        QCOMPARE(QPoint(n->x, n->y), QPoint(33000, 31000));
    } else if (kind == OBJ_POLYLINE) {
        QCOMPARE(o->points, QPolygon(QVector<QPoint>{QPoint(42000, 28000), QPoint(35000, 33000)}));
    } else if (kind == OBJ_RECTANGLE) {
        // The old right edge becomes the new left edge. With x1 = 41000 and a width of 3000, the
        // corner moves to 80000 - 41000 - 3000 = 36000.
        QCOMPARE(QPoint(o->x1, o->y1), QPoint(80000 - was.x1 - was.width, was.y1));
    } else {
        // A text has just its anchor point to mirror: 43000 goes to 37000.
        QCOMPARE(QPoint(o->x1, o->y1), QPoint(80000 - was.x1, was.y1));
        QVERIFY(o->text_mirror != was.text_mirror);   // read from the other side
    }
    QVERIFY(s.doc.scene.contains(o));
    QVERIFY2(s.broken().isEmpty(), qPrintable(s.broken()));

    // Changed back: every object on its layer and at its place again.
    s.stack.beginMacro(QStringLiteral("Change Footprint Side"));
    // A fresh command, not an undo: turning the footprint over twice must give the starting
    // design. The two undos after it go through the turned state and back again.
    s.stack.push(new change_footprint_side(s.doc, f));
    s.stack.endMacro();
    QVERIFY2(s.form() == s0, qPrintable(design_form::first_difference(s.form(), s0)));
    s.stack.undo();
    s.stack.undo();
    QVERIFY2(s.form() == s0, qPrintable(design_form::first_difference(s.form(), s0)));
}

// ---------------------------------------------------------------------------

void tst_undo_commands::commands_act_on_their_own_document()
{
    mixed m(true);
    myDocument other(true);
    const QStringList s0 = m.form();
    m.stack.beginMacro(QStringLiteral("Delete"));
    // Selecting is not a command, but it comes after the form was taken. The form compared after
    // the undo must therefore match one taken with nothing selected.
    m.rect->set_selected(true, &m.doc);
    m.stack.push(new delete_selection(m.doc));
    m.stack.push(new move_obj(m.doc, 100, 100, m.ellipse));
    m.stack.endMacro();
    const QStringList s1 = m.form();
    // Another tab is current when the step is undone and redone.
    globals().current_document = &other;
    m.stack.undo();
    QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));
    m.stack.redo();
    QVERIFY2(m.form() == s1, qPrintable(design_form::first_difference(m.form(), s1)));
    // A command that looked up the current document instead of its own would have left objects or
    // a selection here.
    QVERIFY(other.scene.isEmpty() && other.selection.isEmpty());
}

// Commands are made for the document they name, whichever is current when
// they are made: here another tab, then none at all.
void tst_undo_commands::commands_made_while_another_document_is_current()
{
    for (const bool none : {false, true}) {
        mixed m(false);
        myDocument other(false);
        // Changed before any command is made, so a constructor that reads the current document
        // would already pick the wrong one, or a null pointer in the second round.
        globals().current_document = none ? nullptr : &other;
        const QStringList s0 = m.form();
        m.stack.beginMacro(QStringLiteral("Edit"));
        m.stack.push(new move_comp(m.doc, 1300, -700, m.part));
        m.stack.push(new rotate_obj(m.doc, 0, 0, m.ellipse, true));
        m.stack.push(new mirror_node(m.doc, 20000, 0, m.b, true));
        m.stack.push(new split_node(m.doc, m.a));
        m.stack.push(new change_wire_width(m.doc, m.w, 2500));
        node_data *n = m.doc.create_node(-3000, -3000);
        m.stack.push(new add_node(m.doc, n));
        m.stack.endMacro();
        const QStringList s1 = m.form();
        QVERIFY(s1 != s0);
        // The node landed in the document named to the command, while the other one stayed empty.
        QVERIFY(m.doc.nodes.contains(n));
        QVERIFY(other.scene.isEmpty() && other.nodes.isEmpty() && other.selection.isEmpty()
                && other.selected_components.isEmpty());
        m.stack.undo();
        QVERIFY2(m.form() == s0, qPrintable(design_form::first_difference(m.form(), s0)));
        m.stack.redo();
        QVERIFY2(m.form() == s1, qPrintable(design_form::first_difference(m.form(), s1)));
        QVERIFY(other.nodes.isEmpty() && other.selection.isEmpty());
    }
}

// ---------------------------------------------------------------------------

void tst_undo_commands::tab_marker_follows_the_history()
{
    test_state state;
    // Cleared before the window is made, so that settings left by an earlier run can't affect it.
    settings_sandbox::clear();
    set_directories(source_path(QStringLiteral("data")));
    auto w = std::make_unique<win_main>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->open_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"))));
    auto *view = qobject_cast<myGraphicsView *>(w->current_view());
    QVERIFY(view);
    myDocument *doc = view->document();
    const int tab = w->tabs->currentIndex();
    // An unmodified document shows its bare name on the tab; a star is appended while the history
    // is away from its clean state.
    QCOMPARE(w->tabs->tabText(tab), doc->name);
    QVERIFY(!w->isWindowModified());
    // Whatever object comes first in the scene. The checks don't depend on its kind, just on its
    // being there to move.
    myObject *first = *doc->scene.begin();
    const QStringList s0 = design_form::of(*doc);

    view->undo_stack()->beginMacro(QStringLiteral("Move"));
    view->undo_stack()->push(new move_obj(*doc, 5000, 0, first));
    view->undo_stack()->endMacro();
    QCOMPARE(w->tabs->tabText(tab), doc->name + QStringLiteral("*"));
    QVERIFY(w->isWindowModified());
    QVERIFY(w->a_edit_undo->isEnabled());

    // Goes through the window, as the menu does, not straight to the stack, so the window's own
    // handling is covered too.
    w->edit_undo();
    QCOMPARE(w->tabs->tabText(tab), doc->name);
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->a_edit_undo->isEnabled());
    QVERIFY(w->a_edit_redo->isEnabled());
    QVERIFY2(design_form::of(*doc) == s0, qPrintable(design_form::first_difference(design_form::of(*doc), s0)));

    w->edit_redo();
    QCOMPARE(w->tabs->tabText(tab), doc->name + QStringLiteral("*"));
    // The design after "Move" alone, which the history dialog has to return to further down.
    const QStringList s1 = design_form::of(*doc);

    // The history dialog: the list of steps; choosing the first entry takes
    // the document back to where it started and leaves nothing selected.
    view->undo_stack()->beginMacro(QStringLiteral("Drag"));
    view->undo_stack()->push(new move_obj(*doc, 0, 7000, first));
    view->undo_stack()->endMacro();
    win_undo_redo_history dialog(view->undo_stack());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Undo/Redo History"));
    QCOMPARE(dialog.ok_button()->text(), QStringLiteral("Ok"));
    QAbstractItemModel *model = dialog.view()->model();
    QCOMPARE(model->rowCount(), 3);   // the clean state, "Move", "Drag"
    // Row 0 is the state before any step, so a row number equals the stack's index once that row
    // is chosen: row 2 is the state after "Drag".
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Drag"));
    dialog.show();
    // The move has left its object selected. Without this check, the later one that nothing is
    // selected would prove little.
    QVERIFY(first->selected);
    // Choosing row 1 sets the stack to index 1: "Drag" is undone, "Move" stays done.
    dialog.view()->setCurrentIndex(model->index(1, 0));
    QCOMPARE(view->undo_stack()->index(), 1);
    QVERIFY2(design_form::of(*doc) == s1, qPrintable(design_form::first_difference(design_form::of(*doc), s1)));
    QVERIFY(!first->selected);
    QVERIFY(doc->selection.isEmpty() && doc->selected_components.isEmpty() && doc->selected_nodes.isEmpty());
    // Row 0 undoes "Move" as well. That is the clean state, so the star on the tab disappears.
    dialog.view()->setCurrentIndex(model->index(0, 0));
    QVERIFY2(design_form::of(*doc) == s0, qPrintable(design_form::first_difference(design_form::of(*doc), s0)));
    QCOMPARE(w->tabs->tabText(tab), doc->name);
    QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Cleared while the window still exists, so that the global isn't left pointing at a document
    // that goes away with it.
    globals().current_document = nullptr;
    w.reset();
}

// Supplies a main() with a QApplication, which the window and the dialog need. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_undo_commands)
#include "tst_undo_commands.moc"
