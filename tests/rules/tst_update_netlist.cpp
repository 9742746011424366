// Update Netlist in the core, with the board changed directly: the report's
// messages, footprints removed, renamed, read, checked and placed, pad nets,
// conflicts, and the faults it mends.
#include "board_builder.h"
#include "sheet_builder.h"
#include "io/file_format.h"
#include "model/globals.h"
#include "rules/update_netlist.h"
#include "support/library_fixture.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A project of one or two sheets and a board, and a footprint library.
struct design {
    // Must stay the first member: the initialisers of s1 and b add their documents to it, and
    // members are built in the order they are declared.
    myProject project;
    sheet s1{*project.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc};
    board_builder b{*project.add_document(DOC_BOARD, QStringLiteral("Board"))->doc};
    // update() hands this to update_netlist, which leaves the connections here; success_and_counts
    // compares their number with the report's text.
    ratsnest lines;

    // A component with pins of the given numbers, each on its own node.
    myComponent *part(sheet &s, int idstamp, const QString &ident, const QString &link, const QList<int> &pins)
    {
        // The idstamp does two jobs: it identifies the component and sets the x of its pins, so
        // parts with different stamps on one sheet never share a position. The value is made from
        // the ident, "VU1" for U1.
        myComponent *c = s.component(idstamp, ident);
        c->footprint_link = link;
        c->value = QStringLiteral("V") + ident;
        // The position follows the index and not the pin number: part 2 with pins {1, 3} gets
        // nodes at (200000, 0) and (200000, 10000). The pins stay unconnected until a test wires
        // their nodes.
        for (int i = 0; i < pins.size(); ++i)
            s.owned(OBJ_PIN, s.node(idstamp * 100000, i * 10000), QString(), c, pins[i]);
        return c;
    }
    myComponent *part(int idstamp, const QString &ident, const QString &link, const QList<int> &pins = {1, 2})
    {
        // Goes to the first sheet; a part on another sheet needs the longer overload, which has no
        // default pins.
        return part(s1, idstamp, ident, link, pins);
    }
    netlist_report update(const QString &folder, double grid = 0)
    {
        // Made anew for each call, so a test can change the schematics or the board between two
        // updates and run again on the same project.
        direct_netlist_changes changes(*project.board);
        netlist_update_options o;
        o.footprint_folder = folder;
        o.grid = grid;
        return update_netlist(project, changes, o, &lines);
    }
    myComponent *footprint(const QString &ident) const
    {
        // Searches by the present ident, so after an update a renamed footprint is found under its
        // new name, and a replaced one gives the new pointer. Look footprints up again after an
        // update that may replace them.
        for (myComponent *c : project.board->components)
            if (c->ident == ident)
                return c;
        return nullptr;
    }
};

// Null when the component has no pin of that number. The tests pass the result straight to wire(),
// so ask only for numbers that were given to part().
node_data *pin_node(const myComponent *c, int number)
{
    const myObject *p = c->find_pin(number);
    return p ? p->node1 : nullptr;
}

// A missing footprint, pad or node gives -99, so a comparison with an expected net fails with a
// readable value and the test does not crash on a null pointer.
int pad_net(const myComponent *f, int number)
{
    const myObject *p = f ? f->find_pad(number) : nullptr;
    return p && p->node1 ? p->node1->net : -99;
}

// Keeps the order and drops the kinds. Comparing the whole list therefore also catches an extra
// message or a changed order; tests that care about the kind read the messages or the counts.
QStringList texts(const netlist_report &r)
{
    QStringList out;
    for (const netlist_message &m : r.messages)
        out.append(m.text);
    return out;
}

} // namespace

// Qt calls init() and cleanup() around each data row, so state_ is fresh for each of them, while
// the library in tmp_ is written once by initTestCase() and shared. A test that changed a file
// there would change the outcome of later ones.
class tst_update_netlist : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void messages_data();
    void messages();
    void success_and_counts();
    void changed_link();
    void nets_across_sheets();
    void placement_data();
    void placement();
    void rows_data();
    void rows();
    void node_moved_once();
    void scratch_is_emptied();
    void conflicts();
    void idents_and_values();
    void plane_not_filled();

private:
    std::unique_ptr<test_state> state_;
    QTemporaryDir tmp_;
    // A folder inside tmp_ and not tmp_ itself, so that there is room beside it for a file outside
    // the library.
    QString lib_;
};

void tst_update_netlist::initTestCase()
{
    QVERIFY(tmp_.isValid());
    lib_ = tmp_.filePath(QStringLiteral("lib"));
    using namespace library_fixture;
    // Both files have pads 1 and 2, only listed in opposite order, so a two-pin component passes
    // the pad check with either. changed_link needs that to switch from one to the other.
    QVERIFY(write_footprint(lib_ + QStringLiteral("/R.pff"), QStringLiteral("R"), {1, 2}));
    QVERIFY(write_footprint(lib_ + QStringLiteral("/R_wide.pff"), QStringLiteral("R"), {2, 1}));
    // A good footprint next to the library: the row that reaches it by "../" must fail because of
    // its path, not because the file is missing or damaged.
    QVERIFY(write_footprint(tmp_.filePath(QStringLiteral("outside/R.pff")), QStringLiteral("R"), {1, 2}));
    QFile bad(lib_ + QStringLiteral("/bad.pff"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a footprint at all");
    bad.close();
    // Unlike bad.pff, this is a proper container whose document holds no component, so it gets
    // further into the reader before it fails. scratch_is_emptied depends on that too.
    QVERIFY(write_container(lib_ + QStringLiteral("/none.pff"),
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexpcbsymbol>\n"
                            "<molvexpcbsymbol version=\"1.4.3\">\n</molvexpcbsymbol>\n"));
    // A footprint whose own track ends on its pad: the node is shared.
    myProject p;
    myDocument *d = p.add_library_document(false, QStringLiteral("T"));
    board_builder fb(*d);
    myObject *pad = fb.pad(0, 0, 6000, 6000, 0, 0, d->edited_component, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 1);
    // node_moved_once compares these coordinates with the pad's node, so the two have to agree in
    // the file already.
    pad->x1 = pad->y1 = 0;
    myObject *second = fb.pad(20000, 0, 6000, 6000, 0, 0, d->edited_component, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 2);
    second->x1 = 20000;
    // The wire starts at the pad's own node, which makes it the shared one, and ends at a node of
    // its own. add_object makes the wire part of the footprint and not a loose track beside it.
    d->edited_component->add_object(fb.wire(pad->node1, fb.node(10000, 10000), 1000));
    QVERIFY(write_file(lib_ + QStringLiteral("/T.pff"), p, FILE_FOOTPRINT));
}

// A message that ends in a space is only a beginning: messages() then demands that a reason
// follows. Rows without the space are still compared by their start.
void tst_update_netlist::messages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QList<int>>("pins");
    QTest::addColumn<QString>("message");   // the first message, or its start
    QTest::addColumn<bool>("error");
    QTest::newRow("fits") << "R.pff" << QList<int>{1, 2} << "Added U1." << false;
    QTest::newRow("no link") << "" << QList<int>{1, 2} << "Component U1 has no footprint." << false;
    QTest::newRow("missing") << "nope.pff" << QList<int>{1, 2} << "Footprint of component U1 not found." << true;
    // The path exists, but it is the library folder itself and not a file.
    QTest::newRow("folder") << "." << QList<int>{1, 2} << "Footprint of component U1 not found." << true;
    // messages() puts the real folder in place of {lib}. The file is there and readable, so the
    // row shows that an absolute link is refused as such.
    QTest::newRow("absolute") << "{lib}/R.pff" << QList<int>{1, 2} << "Footprint of component U1 not found."
                              << true;
    QTest::newRow("leaves the folder") << "../outside/R.pff" << QList<int>{1, 2}
                                       << "Footprint of component U1 not found." << true;
    QTest::newRow("unreadable") << "bad.pff" << QList<int>{1, 2} << "Footprint of component U1 cannot be read. "
                                << true;
    QTest::newRow("no component") << "none.pff" << QList<int>{1, 2}
                                  << "Footprint of component U1 cannot be read. " << true;
    QTest::newRow("pad count") << "R.pff" << QList<int>{1, 2, 3}
                               << "Component U1 has a wrong footprint: pad numbers incompatible." << true;
    // Two pins and two pads, so the counts agree; only the numbers tell that pin 3 has no pad.
    QTest::newRow("pad numbers") << "R.pff" << QList<int>{1, 3}
                                 << "Component U1 has a wrong footprint: pad numbers incompatible." << true;
    // Has to end as an ordinary mismatch: a check that sized a table by the pin number would ask
    // for two billion entries here.
    QTest::newRow("huge pin number") << "R.pff" << QList<int>{1, 2000000000}
                                     << "Component U1 has a wrong footprint: pad numbers incompatible." << true;
}

// Every failure is told and the update goes on with the next component.
void tst_update_netlist::messages()
{
    QFETCH(QString, link);
    QFETCH(QList<int>, pins);
    QFETCH(QString, message);
    QFETCH(bool, error);
    design d;
    d.part(1, QStringLiteral("U1"), QString(link).replace(QStringLiteral("{lib}"), lib_), pins);
    // U2 is good in each row, so the second message is "Added U2." whatever happened to U1.
    d.part(2, QStringLiteral("U2"), QStringLiteral("R.pff"));
    const netlist_report r = d.update(lib_);
    QCOMPARE(r.messages.size(), 2);
    QVERIFY2(r.messages[0].text.startsWith(message), qPrintable(r.messages[0].text));
    // At least four characters must follow the fixed beginning, so an empty reason does not pass.
    if (message.endsWith(QLatin1Char(' ')))
        QVERIFY2(r.messages[0].text.size() > message.size() + 3, "the reader's reason follows");
    // A footprint added as asked is information, not a warning.
    const bool added = message == QLatin1String("Added U1.");
    // Three outcomes: "nope.pff" is critical, the empty link a warning, and the fitting "R.pff"
    // information. Only the empty link counts in warnings().
    QCOMPARE(r.messages[0].kind,
             error ? report_kind::critical : added ? report_kind::information : report_kind::warning);
    QCOMPARE(r.has_error(), error);
    QCOMPARE(r.warnings(), !error && !added ? 1 : 0);
    QCOMPARE(r.messages[1].text, QStringLiteral("Added U2."));
    QCOMPARE(r.messages[1].kind, report_kind::information);
    // U2 is on the board in each row; U1 joins it only when it was added, so a rejected footprint
    // leaves nothing among the components.
    QCOMPARE(d.project.board->components.size(), message == QLatin1String("Added U1.") ? 2 : 1);
    QVERIFY(!r.list_lines().contains(netlist_success_text()));
}

void tst_update_netlist::success_and_counts()
{
    design d;
    myComponent *r1 = d.part(1, QStringLiteral("R1"), QStringLiteral("R.pff"));
    myComponent *r2 = d.part(2, QStringLiteral("R2"), QStringLiteral("R.pff"));
    // Two nets of two pads each: pin 1 to pin 1, and both pins 2 on GND. That gives the 4 pads, 2
    // nets and 2 connections expected below.
    d.s1.wire(pin_node(r1, 1), pin_node(r2, 1));
    node_data *gnd = d.s1.node(0, 90000);
    d.s1.owned(OBJ_POWER, gnd, QStringLiteral("GND"));
    d.s1.wire(pin_node(r1, 2), gnd);
    d.s1.wire(pin_node(r2, 2), gnd);
    netlist_report r = d.update(lib_);
    QCOMPARE(texts(r), (QStringList{"Added R1.", "Added R2."}));
    // Additions are not counted as warnings.
    QCOMPARE(r.list_lines(), (QStringList{"Added R1.", "Added R2.", "-------------------------",
                                          "0 Warning(s), 0 Error(s)"}));
    // Nothing has changed since the first run, so there are no messages, and only then does the
    // success line stand at the top of the list.
    r = d.update(lib_);
    QCOMPARE(r.list_lines(), (QStringList{"Netlist updated successfully", "-------------------------",
                                          "0 Warning(s), 0 Error(s)"}));
    QCOMPARE(r.summary_text(), QStringLiteral("4 Pad(s), 0 Via(s), 2 Net(s)"));
    QCOMPARE(r.ratsnest_text(), QStringLiteral("2 Active Ratsnests(s), 0 Wired Ratsnests(s)"));
    QCOMPARE(int(d.lines.size()), 2);
    QVERIFY(!d.project.board->groundplanes_unfilled);

    // Copper on one net: its connection counts as wired.
    myComponent *f1 = d.footprint(QStringLiteral("R1")), *f2 = d.footprint(QStringLiteral("R2"));
    node_data *a = f1->find_pad(1)->node1, *b = f2->find_pad(1)->node1;
    // The copper goes up 50000, across and down again, since smaller y is higher. A path straight
    // through the footprints could touch a pad of the other net, and the update removes tracks
    // that join two nets.
    node_data *up_a = d.b.node(a->x, a->y - 50000), *up_b = d.b.node(b->x, b->y - 50000);
    d.b.wire(a, up_a, 1000);
    d.b.wire(up_a, up_b, 1000);
    d.b.wire(up_b, b, 1000);
    r = d.update(lib_);
    QVERIFY(r.messages.isEmpty());
    // Pin 1's connection has moved from active to wired; GND has no copper and stays active.
    QCOMPARE(r.ratsnest_text(), QStringLiteral("1 Active Ratsnests(s), 1 Wired Ratsnests(s)"));
}

// A changed link gives a new footprint; the old one goes with the tracks on its pads.
void tst_update_netlist::changed_link()
{
    design d;
    myComponent *u1 = d.part(1, QStringLiteral("U1"), QStringLiteral("R.pff"));
    d.part(2, QStringLiteral("U2"), QStringLiteral("R.pff"));
    d.update(lib_);
    myComponent *old = d.footprint(QStringLiteral("U1"));
    myObject *track = d.b.wire(old->find_pad(1)->node1, d.b.node(-90000, -90000), 1000);
    // Hangs on the far end of the first track and touches no pad itself. It must go as well, so
    // the removal follows the copper beyond the pad.
    myObject *far = d.b.wire(track->node2, d.b.node(-90000, -190000), 1000);
    // Taken before the update, while the old footprint and its tracks are still on the board.
    const QRect before = d.footprint(QStringLiteral("U2"))->bounding_rect.united(track->bounding_rect).united(
        far->bounding_rect).united(old->bounding_rect);
    u1->footprint_link = QStringLiteral("R_wide.pff");
    const netlist_report r = d.update(lib_);
    QCOMPARE(texts(r), (QStringList{"Removed U1.", "Added U1."}));
    // old, track and far serve only as values to look for from here on; after the update they must
    // not be dereferenced.
    QVERIFY(!d.project.board->components.contains(old));
    QVERIFY(!d.project.board->scene.contains(track));
    QVERIFY(!d.project.board->scene.contains(far));
    myComponent *now = d.footprint(QStringLiteral("U1"));
    QVERIFY(now && now != old);
    QCOMPARE(now->footprint_link, QStringLiteral("R_wide.pff"));
    QCOMPARE(u1->partner, now);
    // Placed from the top-left corner of what stayed (U2), 5000 units above it.
    const QRect rest = d.footprint(QStringLiteral("U2"))->bounding_rect;
    QVERIFY(before.contains(rest));
    // QRect::bottom() is the last row inside the rectangle, hence 5001 for a gap of 5000: with
    // rest.top() at 0 the bottom is -5001, and rows -5000 to -1 stay free.
    QCOMPARE(now->bounding_rect.bottom(), rest.top() - 5001);
    QCOMPARE(now->bounding_rect.left(), rest.left());
    // The nodes have to come over to the board's own list along with the footprint.
    QVERIFY(d.project.board->nodes.contains(now->find_pad(1)->node1));
}

// Power symbols of one name join nets across sheets; a bare wire group still
// uses a number.
void tst_update_netlist::nets_across_sheets()
{
    design d;
    sheet s2{*d.project.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc};
    // The order in which the nodes are made matters in this test: the expected net numbers count
    // the groups in that order, first sheet before second.
    myComponent *r1 = d.part(1, QStringLiteral("R1"), QStringLiteral("R.pff"));
    myComponent *r2 = d.part(s2, 2, QStringLiteral("R2"), QStringLiteral("R.pff"), {1, 2});
    d.s1.wire(d.s1.node(500000, 0), d.s1.node(500000, 10000));   // nodes after R1's: net 3
    node_data *g1 = d.s1.node(0, 90000), *g2 = s2.node(0, 90000);
    d.s1.owned(OBJ_POWER, g1, QStringLiteral("GND"));
    s2.owned(OBJ_POWER, g2, QStringLiteral("GND"));
    d.s1.wire(pin_node(r1, 2), g1);
    s2.wire(pin_node(r2, 2), g2);
    d.update(lib_);
    myComponent *f1 = d.footprint(QStringLiteral("R1")), *f2 = d.footprint(QStringLiteral("R2"));
    QCOMPARE(pad_net(f1, 1), 1);
    QCOMPARE(pad_net(f1, 2), 2);
    QCOMPARE(pad_net(f2, 2), 2);
    QCOMPARE(pad_net(f2, 1), 4);   // 3: the bare wires; 5: R2's GND group, merged into 2
    QVERIFY(pad_net(f2, 1) != pad_net(f1, 1));
}

void tst_update_netlist::placement_data()
{
    QTest::addColumn<double>("grid");
    QTest::newRow("no grid") << 0.0;
    // Expected to act like no grid: placement() takes the exact branch for anything not above
    // zero.
    QTest::newRow("grid from a file below zero") << -50.0;
    QTest::newRow("25 thou") << 2500.0;
    QTest::newRow("1 mm") << board_grid_pitch(1, false);
}

// On an empty board the first footprint's bottom-left corner lands at
// (0, 0), rounded to the board grid in document units.
void tst_update_netlist::placement()
{
    QFETCH(double, grid);
    design d;
    d.part(1, QStringLiteral("U1"), QStringLiteral("R.pff"));
    d.update(lib_, grid);
    const myComponent *f = d.footprint(QStringLiteral("U1"));
    QVERIFY(f);
    const QPoint pad1(f->find_pad(1)->node1->x, f->find_pad(1)->node1->y);   // (0, 0) in the file
    if (grid > 0) {
        // A coordinate already on the grid is left alone by the rounding, so equality means that
        // pad 1 lies on it. The pad is what is aligned, while the edges of the rectangle may fall
        // between grid points.
        QCOMPARE(pad1.x(), round_to_grid(grid, pad1.x()));
        QCOMPARE(pad1.y(), round_to_grid(grid, pad1.y()));
        // Rounded away from where neighbours would be: right and up.
        QVERIFY(f->bounding_rect.left() >= 0 && f->bounding_rect.left() < grid);
        QVERIFY(f->bounding_rect.bottom() <= 0 && f->bounding_rect.bottom() > -grid);
    } else {
        QCOMPARE(f->bounding_rect.left(), 0);
        QCOMPARE(f->bounding_rect.bottom(), 0);
    }
    // The pad's own coordinates have to move together with its node.
    QCOMPARE(f->find_pad(1)->x1, pad1.x());
}

// Equal heights keep the schematic's order; a row ends past four inches and
// the next lies above it. Rounding to a coarse grid never brings two
// footprints closer than 5000 units.
void tst_update_netlist::rows_data()
{
    QTest::addColumn<double>("grid");
    QTest::newRow("no grid") << 0.0;
    QTest::newRow("50 thou") << 5000.0;
    // Twice the gap between footprints, so rounding to the nearest point could eat up the whole
    // gap.
    QTest::newRow("100 thou") << 10000.0;
}

void tst_update_netlist::rows()
{
    QFETCH(double, grid);
    design d;
    // One and the same footprint thirty times gives the equal heights, and enough width for more
    // than one row.
    for (int i = 1; i <= 30; ++i)
        d.part(i, QStringLiteral("U%1").arg(i), QStringLiteral("R.pff"));
    d.update(lib_, grid);
    const QList<myComponent *> &fs = d.project.board->components;
    QCOMPARE(fs.size(), 30);
    // row_top is the highest edge of the current row so far; row_start only records that a second
    // row was begun, which is checked at the end.
    int row_start = 0, row_top = fs[0]->bounding_rect.top();
    for (int i = 1; i < fs.size(); ++i) {
        const QRect a = fs[i - 1]->bounding_rect, b = fs[i]->bounding_rect;
        // Within a row each footprint lies to the right of the one before, so a step back to the
        // left marks a new row.
        if (b.left() < a.left()) {
            // A row may end only when the next footprint would have started past 400000, which is
            // four inches at 100 units per thou.
            QVERIFY(a.right() + 5001 > 400000);
            // The distance is at least 5000 from the highest edge of the row below; a grid may
            // lift the new row further, so the exact value is asked only without one.
            QVERIFY(b.bottom() <= row_top - 5001);
            if (grid == 0)
                QCOMPARE(b.bottom(), row_top - 5001);
            row_start = i;
            row_top = b.top();
        } else {
            QVERIFY(b.left() >= a.right() + 5001);
            if (grid == 0) {
                QCOMPARE(b.left(), a.right() + 5001);
                QCOMPARE(b.bottom(), a.bottom());
            }
            // Rounding can lift footprints of one row, so the next row must clear the highest of
            // them and not just the last.
            row_top = std::min(row_top, b.top());
        }
    }
    QVERIFY(row_start > 0);
    // A second update checks the placed footprints for collisions and would report them.
    QVERIFY(d.update(lib_, grid).messages.isEmpty());   // no footprint touches another
}

// A node two objects of the footprint share moves once.
void tst_update_netlist::node_moved_once()
{
    design d;
    // Gives the footprint a real distance to travel. Without a move, a node moved twice would look
    // the same as one moved once.
    d.b.track(100000, 100000, 150000, 100000, 1000);   // content: the footprint goes to its top-left
    d.part(1, QStringLiteral("U1"), QStringLiteral("T.pff"));
    d.update(lib_);
    const myComponent *f = d.footprint(QStringLiteral("U1"));
    QVERIFY(f);
    const myObject *pad = f->find_pad(1);
    // A node moved once for the pad and again for the wire would be off by the whole distance:
    // after a move of 1000, x1 would be 1000 and the node at 2000.
    QCOMPARE(QPoint(pad->node1->x, pad->node1->y), QPoint(pad->x1, pad->y1));
    for (const myObject *o : f->objects)
        if (o->kind == OBJ_WIRE) {
            QCOMPARE(QPoint(o->node1->x, o->node1->y), QPoint(o->x1, o->y1));
            QCOMPARE(QPoint(o->node2->x, o->node2->y), QPoint(o->x2, o->y2));
        }
}

// A footprint left by a failed pad check is never taken for the next component.
void tst_update_netlist::scratch_is_emptied()
{
    design d;
    // R.pff can be read and fails only at the pad check, so its component has already been loaded
    // by then. none.pff brings none of its own, and if R's were still lying there U2 would receive
    // it.
    d.part(1, QStringLiteral("U1"), QStringLiteral("R.pff"), {1, 2, 3});
    d.part(2, QStringLiteral("U2"), QStringLiteral("none.pff"));
    const netlist_report r = d.update(lib_);
    QCOMPARE(r.errors(), 2);
    QVERIFY(d.project.board->components.isEmpty());
    // The scene is checked as well as the components, since objects of a rejected footprint could
    // stay behind in it.
    QVERIFY(d.project.board->scene.isEmpty());
}

void tst_update_netlist::conflicts()
{
    design d;
    d.part(1, QStringLiteral("R1"), QStringLiteral("R.pff"));
    d.part(2, QStringLiteral("R2"), QStringLiteral("R.pff"));
    d.update(lib_);
    myComponent *f1 = d.footprint(QStringLiteral("R1")), *f2 = d.footprint(QStringLiteral("R2"));
    // A free track from a pad of one net to a pad of another goes.
    myObject *short_track = d.b.wire(f1->find_pad(1)->node1, f2->find_pad(1)->node1, 1000);
    netlist_report r = d.update(lib_);
    QCOMPARE(texts(r), QStringList{"DRC error. Removed 1 object(s)."});
    QVERIFY(!d.project.board->scene.contains(short_track));
    // The pad's node stays, but it must no longer list the removed track.
    QVERIFY(f1->find_pad(1)->node1->connections.isEmpty());

    // Footprints on each other are told, not moved.
    const QPoint to = f1->find_pad(1)->node1 ? QPoint(f1->find_pad(1)->node1->x, f1->find_pad(1)->node1->y) : QPoint();
    // The shift is target minus present position, which puts pad 2 of R2 exactly on pad 1 of R1.
    move_footprint(*d.project.board, *f2, to.x() - f2->find_pad(2)->node1->x, to.y() - f2->find_pad(2)->node1->y);
    r = d.update(lib_);
    // Count and contents are checked apart, so the order of the two messages is left open.
    QCOMPARE(texts(r).size(), 2);
    QVERIFY(texts(r).contains(QStringLiteral("DRC error. R1 collision.")));
    QVERIFY(texts(r).contains(QStringLiteral("DRC error. R2 collision.")));
    QCOMPARE(d.project.board->components.size(), 2);
    // The collision check must not leave the footprints selected.
    QVERIFY(d.project.board->selected_components.isEmpty());
}

void tst_update_netlist::idents_and_values()
{
    design d;
    myComponent *u1 = d.part(1, QStringLiteral("U1"), QStringLiteral("R.pff"));
    d.update(lib_);
    // The idstamp stays 1, and so the footprint is still recognised as this component's and
    // renamed, not removed and added again.
    u1->ident = QStringLiteral("R7");
    u1->value = QStringLiteral("10k");
    const netlist_report r = d.update(lib_);
    // Taking over a new ident or value is silent; only additions, removals and problems are told.
    QVERIFY(r.messages.isEmpty());
    const myComponent *f = d.footprint(QStringLiteral("R7"));
    QVERIFY(f);
    QCOMPARE(f->value, QStringLiteral("10k"));
}

void tst_update_netlist::plane_not_filled()
{
    design d;
    d.part(1, QStringLiteral("U1"), QStringLiteral("R.pff"));
    // No symbol in the schematics is called GND, so no pad is on the plane's net and there is
    // nothing for it to fill from.
    d.b.plane(box_points(-50000, -50000, 50000, 50000), QStringLiteral("GND"), 0, 1000);
    const netlist_report r = d.update(lib_);
    QCOMPARE(texts(r), (QStringList{"Added U1.", "Ground plane GND not filled."}));
    // The addition is news; the plane left empty is the one warning.
    QCOMPARE(r.warnings(), 1);
    QCOMPARE(r.errors(), 0);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_update_netlist)
#include "tst_update_netlist.moc"
