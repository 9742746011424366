// The main window's Cut, Copy, Paste and Wire Width on the example project:
// Paste follows the document and the file, each command is one step of the
// history, Wire Width sets every selected track as one step and does
// nothing without a selection.
#include "app/win_main.h"
#include "example_window.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_object_prop.h"
#include "edit/design_form.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/document.h"
#include "model/object.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <memory>

namespace {

struct fixture : example_window {
    // Takes free wires in scene order and stops collecting at count. The list is shorter when the
    // document has fewer, so a caller that needs an exact number checks the size.
    static QList<myObject *> tracks(const myDocument &doc, int count)
    {
        QList<myObject *> out;
        for (myObject *o : doc.scene)
            if (o->kind == OBJ_WIRE && !o->component && out.size() < count)
                out << o;
        return out;
    }
};

// Answers the next object-properties dialog with a pen width (or cancels).
void answer_wire_dialog(int width, bool *shown)
{
    // Call this before the command that opens the dialog. The command blocks in the dialog's event
    // loop, and the zero timer fires there. The result is written through shown, which must still
    // exist at that moment.
    QTimer::singleShot(0, [width, shown] {
        auto *d = qobject_cast<win_object_prop *>(QApplication::activeModalWidget());
        *shown = d != nullptr;
        // Without a dialog there is nothing to answer; shown has already been set to false.
        if (!d)
            return;
        // A negative width stands for Cancel, as no real pen width is negative.
        if (width < 0) {
            d->reject();
            return;
        }
        d->pen_width_input->set_value(width);
        d->accept();
    });
}

} // namespace

class tst_clipboard_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paste_follows_the_document_and_the_file();
    void cut_and_paste_are_one_step_each();
    void wire_width_sets_every_selected_track();

private:
    // A pointer, so that the sandbox is made in initTestCase and then stays in place for all the
    // tests that follow.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_clipboard_commands::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    // Qt Test runs initTestCase once before the other slots and skips them if it fails, so no test
    // runs without a working sandbox.
    QVERIFY(sandbox_->ok());
}

void tst_clipboard_commands::paste_follows_the_document_and_the_file()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *board = f.show(false);
    QVERIFY(board);
    QVERIFY(!f.w->a_edit_paste->isEnabled());
    f.tracks(*board->document(), 1).first()->set_selected(true, board->document());
    f.w->a_edit_copy->trigger();
    QVERIFY(f.w->a_edit_paste->isEnabled());

    // Another kind of document: Paste is off, and back on on a board.
    QVERIFY(f.show(true));
    QVERIFY(!f.w->a_edit_paste->isEnabled());
    QVERIFY(f.show(false));
    QVERIFY(f.w->a_edit_paste->isEnabled());

    // Another type of file: off.
    f.state.reporter.answers << QStringLiteral("No") << QStringLiteral("No");
    // Replaces the question for the number of parts with a fixed 1, so that making the new file
    // does not wait for a user.
    f.w->ask_part_count = [] { return 1; };
    f.w->file_new_pff();
    QApplication::processEvents();
    QCOMPARE(globals().open_file_type, int(FILE_FOOTPRINT));
    // The clipboard is still filled, so Paste is off because of the type of file and not for want
    // of content.
    QVERIFY(globals().clipboard.holds_something());
    QVERIFY(!f.w->a_edit_paste->isEnabled());
}

void tst_clipboard_commands::cut_and_paste_are_one_step_each()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *sch = f.show(true);
    QVERIFY(sch);
    myDocument *doc = sch->document();
    // The whole sheet in comparable form, held against its state after both steps are undone.
    const QStringList before = design_form::of(*doc);
    myComponent *c = doc->components.first();
    set_component_selected(doc, c, true);
    const int objects = doc->scene.size();

    f.w->a_edit_cut->trigger();
    QCOMPARE(sch->undo_stack()->undoText(), QStringLiteral("Cut"));
    QVERIFY(!doc->components.contains(c));
    QVERIFY(f.w->a_edit_paste->isEnabled());

    // Paste only starts the placing tool. The part reaches the sheet, and the step the history,
    // with the click that follows.
    f.w->a_edit_paste->trigger();
    QCOMPARE(sch->current_tool, int(myGraphicsView::tool_placing));
    const QPoint at = sch->viewport()->rect().center();
    // The pointer is brought to the spot first, as a user would do, and then clicked at the same
    // point.
    QTest::mouseMove(sch->viewport(), at);
    QTest::mouseClick(sch->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(sch->current_tool, int(myGraphicsView::tool_select));
    QCOMPARE(sch->undo_stack()->undoText(), QStringLiteral("Paste"));
    QCOMPARE(sch->undo_stack()->count(), 2);
    // The copy takes the first ident its alias leaves free on every sheet
    // and the board (the board's footprint keeps the cut part's ident).
    myComponent *placed = doc->components.last();
    // The placed copy is expected at the end of the component list.
    QVERIFY(placed->ident.startsWith(c->alias));
    // Goes through all views of the project, so an ident in use on another sheet or on the board
    // counts as taken as well. The copy itself is left out by comparing pointers.
    for (const myDocument *d : globals().project->views)
        for (const myComponent *k : d->components)
            QVERIFY(k == placed || k->ident != placed->ident);
    QVERIFY(!f.w->a_edit_paste->isEnabled());
    QVERIFY(design_form::broken_invariant(*doc).isEmpty());

    // Steps come back in reverse order: the first undo takes away the pasted copy, the second
    // restores the cut part.
    f.w->a_edit_undo->trigger();
    f.w->a_edit_undo->trigger();
    QCOMPARE(doc->scene.size(), objects);
    QVERIFY2(design_form::of(*doc) == before, qPrintable(design_form::first_difference(design_form::of(*doc), before)));
}

void tst_clipboard_commands::wire_width_sets_every_selected_track()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *board = f.show(false);
    QVERIFY(board);
    myDocument *doc = board->document();

    // Nothing selected: no dialog, nothing pushed.
    bool shown = false;
    answer_wire_dialog(-1, &shown);
    f.w->a_actions_wire_width->trigger();
    // No dialog opened, so the answer is still waiting. It is let run here, where it finds no
    // dialog and sets shown to false; left pending, it would cancel the dialog of the next step.
    QApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(board->undo_stack()->count(), 0);

    const QList<myObject *> tracks = f.tracks(*doc, 2);
    QCOMPARE(tracks.size(), 2);
    // The two widths are kept apart, since the tracks may differ and undo must give each its own
    // back.
    const double w0 = tracks[0]->pen_width, w1 = tracks[1]->pen_width;
    for (myObject *t : tracks)
        t->set_selected(true, doc);
    answer_wire_dialog(3300, &shown);
    f.w->a_actions_wire_width->trigger();
    QVERIFY(shown);
    QCOMPARE(tracks[0]->pen_width, 3300.0);
    QCOMPARE(tracks[1]->pen_width, 3300.0);
    QCOMPARE(board->undo_stack()->count(), 1);
    QCOMPARE(board->undo_stack()->undoText(), QStringLiteral("Wire Width"));
    board->undo_stack()->undo();
    QCOMPARE(tracks[0]->pen_width, w0);
    QCOMPARE(tracks[1]->pen_width, w1);

    // One track accepted unchanged: no step; cancelled: no step.
    deselect_all(doc);
    tracks[0]->set_selected(true, doc);
    const int steps = board->undo_stack()->count();
    // Enters the width the track already has, so Ok is pressed with nothing to change.
    answer_wire_dialog(int(w0), &shown);
    f.w->a_actions_wire_width->trigger();
    QVERIFY(shown);
    answer_wire_dialog(-1, &shown);
    f.w->a_actions_wire_width->trigger();
    QVERIFY(shown);
    QCOMPARE(board->undo_stack()->count(), steps);
    QCOMPARE(tracks[0]->pen_width, w0);
}

QTEST_MAIN(tst_clipboard_commands)
#include "tst_clipboard_commands.moc"
