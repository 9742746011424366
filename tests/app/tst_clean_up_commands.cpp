// Report NC and Clean Up in the window, on the example project: the report
// box of the sheet, and the question loop of Clean Up with Skip, Delete and
// Exit, its history entry and its repainting.
#include "app/message_box_reporter.h"
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "example_window.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/clean_up.h"
#include "rules/report_nc.h"
#include "support/test_support.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <functional>

namespace {

// Answers like the scripted reporter and looks at the window each time a
// question is asked.
class watching_reporter : public scripted_reporter {
public:
    // Runs inside ask, before the scripted answer is taken, so it sees the window just as it
    // stands while the question is open.
    std::function<void()> at_question;
    int ask(report_kind kind, const QString &title, const QString &text, const QStringList &buttons,
            int default_button, int escape_button) override
    {
        // Calling an empty std::function throws, so a reporter without a hook goes straight to the
        // scripted answer.
        if (at_question)
            at_question();
        return scripted_reporter::ask(kind, title, text, buttons, default_button, escape_button);
    }
};

// Links both ways: the wire points to its two nodes and each node lists the wire. It edits the
// document directly, without an undo command, so tests that count history steps are not disturbed
// by their own setup. The refresh comes last, when layer, width and both ends are set.
myObject *add_track(myDocument *doc, node_data *a, node_data *b, int pen = 1500)
{
    myObject *w = doc->create_object(OBJ_WIRE);
    w->layer = w->layer_to = LAYER_COPPER_TOP;
    w->pen_width = pen;
    w->node1 = a;
    w->node2 = b;
    a->connections.append(w);
    b->connections.append(w);
    doc->scene.add(w);
    w->refresh(doc);
    return w;
}

// The node goes on the document's list without any wire; the caller links it, through add_track or
// by making an object its owner.
node_data *new_node(myDocument *doc, int x, int y)
{
    node_data *n = doc->create_node(x, y);
    doc->nodes.append(n);
    return n;
}

// The first pad of the board in scene order.
myObject *first_pad(const myDocument *board)
{
    for (myObject *o : board->scene)
        if (o->kind == OBJ_PAD)
            return o;
    return nullptr;
}

bool in_scene(const myDocument *doc, const std::vector<myObject *> &group)
{
    for (myObject *o : group)
        if (!doc->scene.contains(o))
            return false;
    return true;
}

// Not the opposite of in_scene: a group of which only a part was removed fails both checks, and an
// empty group passes both.
bool out_of_scene(const myDocument *doc, const std::vector<myObject *> &group)
{
    for (myObject *o : group)
        if (doc->scene.contains(o))
            return false;
    return true;
}

// Acts on the next message box: act(box) runs once it is shown.
class user_at_box {
public:
    // A modal box blocks the test in its own event loop, so the user has to act from a timer that
    // fires inside that loop. Create this object before the box is asked for, and keep it alive
    // until the call returns: its timer, and with it the connection that captures this, ends with
    // the object.
    explicit user_at_box(std::function<void(QMessageBox *)> act)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, act] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ticks that come before the box is on screen are passed over, and the timer tries
            // again 5 ms later.
            if (!box || !box->isVisible())
                return;
            // Stopped before act runs, so that one object answers one box even if act lets further
            // events through.
            timer_.stop();
            act(box);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The text must match whole, with the ampersand of the shortcut: "&Skip" presses the button,
// "Skip" presses nothing and leaves the box open.
void press(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            b->click();
}

} // namespace

class tst_clean_up_commands : public QObject {
    Q_OBJECT
private slots:
    void report_nc_box();
    void clean_up_loop();
    void clean_up_nothing_to_offer();
    void delete_without_history_matches_delete();
    void question_box_keeps_its_place();
};

void tst_clean_up_commands::report_nc_box()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(true);
    QVERIFY(view);
    myDocument *sheet = view->document();
    f.w->a_documents_report->trigger();
    QCOMPARE(f.state.reporter.messages.size(), 1);
    report_message m = f.state.reporter.messages.last();
    // Every pin connected: told as information, not as a warning.
    QCOMPARE(m.kind, report_kind::information);
    QCOMPARE(m.title, QStringLiteral("Report NC"));
    QCOMPARE(m.text, sheet->name + QStringLiteral("\n\nAll pins connected."));

    // The wire from R1 pin 2 to D1 pin 1 taken away opens both.
    myObject *link = nullptr;
    // The owner checks come first because a node can be without an owner and an owner without a
    // component. Asking for two different components makes sure that the wire joins pins of
    // separate parts. The loop does not stop at a match, so the last one counts.
    for (myObject *o : sheet->scene)
        if (o->kind == OBJ_WIRE && o->node1->owner && o->node2->owner && o->node1->owner->component
            && o->node2->owner->component && o->node1->owner->component != o->node2->owner->component)
            link = o;
    QVERIFY(link);
    // Each open pin is expected as one line of ident and pin number, such as "R1 (2)". Both lines
    // are built before the wire is deleted.
    const QString r = link->node1->owner->component->ident + QStringLiteral(" (%1)\n").arg(link->node1->owner->number);
    const QString d = link->node2->owner->component->ident + QStringLiteral(" (%1)\n").arg(link->node2->owner->number);
    set_selected(sheet, link, true);
    // delete_selection is given only the document, so the selection and its nodes must be complete
    // before the command is made.
    rebuild_selected_nodes(sheet);
    // Pushing on a QUndoStack runs the command at once and hands it over to the stack, so the wire
    // is gone when the report is next triggered.
    view->undo_stack()->push(new delete_selection(*sheet));
    f.w->a_documents_report->trigger();
    m = f.state.reporter.messages.last();
    // Which end of the wire is node1 is not fixed, so the two lines are sorted here: "D1 (1)"
    // comes before "R1 (2)".
    QCOMPARE(m.text, sheet->name + QStringLiteral("\n\nNot connected pins:\n") + (r < d ? r + d : d + r));
    QCOMPARE(m.kind, report_kind::warning);
    QCOMPARE(m.title, QStringLiteral("Report NC"));

    view->undo_stack()->undo();
    f.w->a_documents_report->trigger();
    QCOMPARE(f.state.reporter.messages.last().text, sheet->name + QStringLiteral("\n\nAll pins connected."));
    QCOMPARE(f.state.reporter.messages.last().kind, report_kind::information);
}

void tst_clean_up_commands::clean_up_loop()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(false);
    QVERIFY(view);
    myDocument *board = view->document();
    // A stub from a pad, a second track beside one that joins two pads, and
    // a lone via far off.
    myObject *pad = first_pad(board);
    myObject *track = nullptr;
    for (myObject *o : board->scene)
        if (o->kind == OBJ_WIRE && !o->component && o->node1->owner && o->node2->owner && !track)
            track = o;
    QVERIFY(pad && track);
    // The far end is a fresh node with no other connection, which makes the track a stub.
    add_track(board, pad->node1, new_node(board, pad->node1->x, pad->node1->y - 40000));
    // It shares both nodes with the existing track, so either of the two could go without parting
    // the pads.
    add_track(board, track->node1, track->node2);
    myObject *via = board->create_object(OBJ_VIA);
    via->layer = LAYER_COPPER_TOP;
    via->layer_to = LAYER_COPPER_BOTTOM;
    via->width = via->height = 5511;
    via->drill = 3149;
    via->node1 = new_node(board, 300000, 300000);
    // The via and its node must point to each other, as the node's owner is how other code here
    // gets from a node to its object.
    via->node1->owner = via;
    board->scene.add(via);
    via->refresh(board);
    // The objects were put in without commands, so the stamp is raised by hand before the groups
    // are worked out.
    bump_geometry_stamp();

    // Worked out before the command runs, to have the expected groups in the order in which they
    // should be offered.
    const std::vector<std::vector<myObject *>> groups = clean_up_groups(*board, clean_up_candidates(*board));
    QCOMPARE(groups.size(), size_t(3));

    watching_reporter rep;
    // Declared after rep, so the guard ends first, while the reporter it points to still exists.
    reporter_guard guard(&rep);
    QList<QList<myObject *>> selected;
    QList<bool> repainting, shown;
    rep.at_question = [&] {
        // Stores a copy for each question, since the selection changes as the loop moves on.
        selected.append(board->selection);
        repainting.append(view->updatesEnabled());
        shown.append(view->visible_scene_rect().contains(QRectF(view->selection_rect())));
    };
    // Taken in order, one for each question: group 0 is skipped, group 1 deleted, and the loop
    // ends at group 2.
    rep.answers = QStringList{QStringLiteral("&Skip"), QStringLiteral("&Delete"), QStringLiteral("&Exit")};
    const int history = view->undo_stack()->count();
    f.w->a_documents_clean_up->trigger();

    QCOMPARE(rep.messages.size(), 3);
    for (const report_message &m : rep.messages) {
        QCOMPARE(m.kind, report_kind::warning);
        QCOMPARE(m.text, QStringLiteral("Clean Up?"));
        QCOMPARE(m.buttons, QStringList({QStringLiteral("&Delete"), QStringLiteral("&Skip"), QStringLiteral("&Exit")}));
    }
    for (int i = 0; i < 3; ++i) {
        // The list comparison covers the order too: the selection must hold the objects in the
        // same sequence as the group.
        QCOMPARE(selected[i], QList<myObject *>(groups[size_t(i)].begin(), groups[size_t(i)].end()));
        // Repainting has to be on while a question waits, or the user could not see the group it
        // is about.
        QVERIFY(repainting[i]);
        QVERIFY(shown[i]);
    }
    QVERIFY(view->updatesEnabled());
    QVERIFY(in_scene(board, groups[0]));          // skipped
    QVERIFY(out_of_scene(board, groups[1]));      // deleted
    QVERIFY(in_scene(board, groups[2]));          // left at Exit
    // Three questions but one new entry: only Delete goes on the history, Skip and Exit leave no
    // trace there.
    QCOMPARE(view->undo_stack()->count(), history + 1);
    QCOMPARE(view->undo_stack()->undoText(), QStringLiteral("Clean Up"));
    view->undo_stack()->undo();
    QVERIFY(in_scene(board, groups[1]));
}

void tst_clean_up_commands::clean_up_nothing_to_offer()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(false);
    QVERIFY(view);
    // The count taken before any edit serves both halves: unchanged when nothing is offered, and
    // one more once the stub is added and kept.
    const int objects = view->document()->scene.size();
    f.w->a_documents_clean_up->trigger();
    QVERIFY(f.state.reporter.messages.isEmpty());
    QVERIFY(view->updatesEnabled());
    QCOMPARE(view->document()->scene.size(), objects);

    // Closing the box stops like Exit and leaves repainting on.
    myDocument *board = view->document();
    myObject *pad = first_pad(board);
    QVERIFY(pad);
    add_track(board, pad->node1, new_node(board, pad->node1->x + 60000, pad->node1->y));
    f.state.reporter.answers = QStringList{QStringLiteral("closed")};
    f.w->a_documents_clean_up->trigger();
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QVERIFY(view->updatesEnabled());
    QCOMPARE(view->document()->scene.size(), objects + 1);
}

// What molvex-cli clean-up writes is what Delete leaves: the same scene and
// the same nodes.
void tst_clean_up_commands::delete_without_history_matches_delete()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(false);
    myDocument *board = view->document();
    myObject *pad = first_pad(board);
    QVERIFY(pad);
    // The corner of a chain of two tracks: from the pad to (x, y - 40000), then on to a free end
    // at (x + 30000, y - 40000).
    node_data *bend = new_node(board, pad->node1->x, pad->node1->y - 40000);
    add_track(board, pad->node1, bend);
    add_track(board, bend, new_node(board, pad->node1->x + 30000, pad->node1->y - 40000));
    bump_geometry_stamp();
    const std::vector<myObject *> group = clean_up_groups(*board, clean_up_candidates(*board)).front();
    // The tracks hang on each other through the bend, so they are expected as one group and not as
    // two.
    QCOMPARE(group.size(), size_t(2));

    for (myObject *o : group)
        set_selected(board, o, true);
    rebuild_selected_nodes(board);
    view->undo_stack()->push(new delete_selection(*board));
    // These lists hold pointers, so the later comparison asks for the very same objects in the
    // same order, not for equal copies.
    const QList<myObject *> scene_after = board->scene.to_list();
    const QList<node_data *> nodes_after = board->nodes;
    QList<QList<myObject *>> links;
    // Kept in the order of nodes_after, so that links[i] belongs to nodes_after[i] in the last
    // loop.
    for (node_data *n : nodes_after)
        links.append(n->connections);
    view->undo_stack()->undo();
    // The second way gets the group as an argument, so it starts with nothing selected.
    deselect_all(board);

    delete_free_objects(*board, group);
    QCOMPARE(board->scene.to_list(), scene_after);
    QCOMPARE(board->nodes, nodes_after);
    for (int i = 0; i < nodes_after.size(); ++i)
        QCOMPARE(nodes_after[i]->connections, links[i]);
}

// The next question stands where the user left the previous one; Escape
// answers with the escape button.
void tst_clean_up_commands::question_box_keeps_its_place()
{
    example_window f;
    QVERIFY(f.ok);
    message_box_reporter boxes;
    const QStringList buttons = {QStringLiteral("&Delete"), QStringLiteral("&Skip"), QStringLiteral("&Exit")};
    // Handed to both calls: the first leaves the position of its box here, the second opens its
    // box there.
    QRect place;
    QPoint moved_to;
    {
        user_at_box user([&](QMessageBox *box) {
            box->move(box->pos() + QPoint(37, 41));
            // Read back after the move rather than computed, because geometry leaves out the
            // window frame that pos includes, and the window system may adjust the move.
            moved_to = box->geometry().topLeft();
            press(box, QStringLiteral("&Skip"));
        });
        // The result is an index into buttons, so "&Skip" gives 1. The arguments 0 and 2 name the
        // default and the escape button.
        QCOMPARE(boxes.ask_placed(report_kind::warning, QStringLiteral("Molvex"), QStringLiteral("Clean Up?"), buttons,
                                  0, 2, place),
                 1);
    }
    QCOMPARE(place.topLeft(), moved_to);
    QPoint shown_at;
    QString text;
    {
        user_at_box user([&](QMessageBox *box) {
            shown_at = box->geometry().topLeft();
            text = box->text();
            // Escape has to give 2, the escape button "&Exit", and not the default button 0.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(boxes.ask_placed(report_kind::warning, QStringLiteral("Molvex"), QStringLiteral("Clean Up?"), buttons,
                                  0, 2, place),
                 2);
    }
    QCOMPARE(text, QStringLiteral("Clean Up?"));
    QCOMPARE(shown_at, moved_to);
}

QTEST_MAIN(tst_clean_up_commands)
#include "tst_clean_up_commands.moc"
