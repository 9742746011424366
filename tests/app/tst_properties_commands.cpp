// Properties and the pad Properties of component edit on the example
// project: an accepted change is one step of the history that Undo takes
// back whole; Cancel, or Ok without a change, adds none.
#include "app/win_main.h"
#include "example_window.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_object_prop.h"
#include "edit/design_form.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/document.h"
#include "model/object.h"
#include "settings_sandbox.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Drives the modal object-properties dialog through three outcomes and checks what each leaves in
// the undo history. The answer is queued before the command that opens the dialog, because that
// command does not return until the dialog is closed; the queued callback runs meanwhile and
// closes it. Snapshots of the whole document, taken before and after, show whether a step changed
// or restored it.
enum class answer { change, unchanged, cancel };

// Answers the next object-properties dialog: makes the change and accepts,
// accepts untouched, or cancels. *title receives its window title.
void answer_dialog(answer a, const std::function<void(win_object_prop &)> &change, QString *title)
{
    // The zero timer fires once an event loop runs, here the dialog's own. The closure keeps its
    // own copy of change, but title is a bare pointer, so the caller's string must outlive the
    // callback.
    QTimer::singleShot(0, [a, change, title] {
        auto *d = qobject_cast<win_object_prop *>(QApplication::activeModalWidget());
        // With no properties dialog open the callback gives up and leaves *title as it was; a
        // title that stays empty thus proves that nothing opened.
        if (!d)
            return;
        *title = d->windowTitle();
        if (a == answer::cancel) {
            d->reject();
            return;
        }
        // An unchanged answer skips the edit but still accepts, as pressing Ok on an untouched
        // page does.
        if (a == answer::change)
            change(*d);
        d->accept();
    });
}

myObject *first_free(const myDocument &doc, int kind)
{
    for (myObject *o : doc.scene)
        if (o->kind == kind && !o->component)
            return o;
    return nullptr;
}

myObject *first_pad(const myDocument &doc)
{
    for (myObject *o : doc.scene)
        if (o->kind == OBJ_PAD && o->component)
            return o;
    return nullptr;
}

} // namespace

class tst_properties_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void properties_data();
    void properties();
    void component_pad_properties();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_properties_commands::initTestCase()
{
    // Made before the first window and held by the test object, so it lasts through all the tests.
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_properties_commands::properties_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("power symbol") << true << int(OBJ_POWER) << "Power Port Properties";
    QTest::newRow("text") << true << int(OBJ_TEXT) << "Text Properties";
    QTest::newRow("ground plane") << false << int(OBJ_GROUNDPLANE) << "Ground Properties";
    QTest::newRow("track") << false << int(OBJ_WIRE) << "Wire Properties";
}

void tst_properties_commands::properties()
{
    QFETCH(bool, schematic);
    QFETCH(int, kind);
    QFETCH(QString, title);
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(schematic);
    QVERIFY(view);
    myDocument *doc = view->document();
    myObject *o = first_free(*doc, kind);
    QVERIFY2(o, "the example project has such an object");
    o->set_selected(true, doc);
    f.w->change_selection();
    QVERIFY(f.w->a_edit_properties->isEnabled());
    const QStringList before = design_form::of(*doc);
    QUndoStack *stack = view->undo_stack();
    // Steps are counted from here, so the checks hold whatever the history already contains.
    const int steps = stack->count();

    // Every field the change touches is one the page edits.
    auto change = [](win_object_prop &d) {
        // text_edit is null on a page without a text field; the pen width is edited there, so one
        // closure serves every row.
        if (d.text_edit)
            d.text_edit->setText(d.text_edit->text() + QStringLiteral("X"));
        else
            d.pen_width_input->set_value(d.pen_width_input->value() + 500);
    };
    QString shown;
    for (answer a : {answer::cancel, answer::unchanged}) {
        // Without this the title from the cancel round would satisfy the check in the unchanged
        // round.
        shown.clear();
        answer_dialog(a, change, &shown);
        f.w->a_edit_properties->trigger();
        QCOMPARE(shown, title);
        QCOMPARE(stack->count(), steps);
        QVERIFY(design_form::of(*doc) == before);
    }

    answer_dialog(answer::change, change, &shown);
    f.w->a_edit_properties->trigger();
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Change Object Properties"));
    QVERIFY(design_form::of(*doc) != before);
    QVERIFY(design_form::broken_invariant(*doc).isEmpty());
    f.w->a_edit_undo->trigger();
    QVERIFY2(design_form::of(*doc) == before,
             qPrintable(design_form::first_difference(design_form::of(*doc), before)));
    f.w->a_edit_redo->trigger();
    QVERIFY(design_form::of(*doc) != before);
}

void tst_properties_commands::component_pad_properties()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *board = f.show(false);
    QVERIFY(board);
    myDocument *doc = board->document();
    myObject *pad = first_pad(*doc);
    QVERIFY(pad);
    const QStringList before = design_form::of(*doc);
    QUndoStack *stack = board->undo_stack();
    const int steps = stack->count();
    const int drill = pad->drill;
    const bool through = pad->layer != pad->layer_to;
    QVERIFY(through);

    QString shown;
    bool number_locked = false;
    // Runs only for answer::change. number_locked starts false, so finding it true later also
    // proves that this closure ran.
    auto change = [&number_locked](win_object_prop &d) {
        number_locked = !d.number_edit->isEnabled();
        d.pad_via_input->set_drill(d.pad_via_input->drill() + 400);
    };
    board->edited_pad = pad;
    answer_dialog(answer::cancel, change, &shown);
    f.w->edit_component_pad();
    QCOMPARE(shown, QStringLiteral("Pad Properties"));
    QCOMPARE(stack->count(), steps);

    // The command works on the view's edited_pad, so it is set afresh before each call.
    board->edited_pad = pad;
    answer_dialog(answer::change, change, &shown);
    f.w->edit_component_pad();
    QVERIFY(number_locked);   // a component's pad in a project
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Change Pad Properties"));
    QCOMPARE(pad->drill, drill + 400);
    f.w->a_edit_undo->trigger();
    QCOMPARE(pad->drill, drill);
    QVERIFY(design_form::of(*doc) == before);

    // Without a pad under the cursor nothing opens.
    board->edited_pad = nullptr;
    shown.clear();
    answer_dialog(answer::cancel, change, &shown);
    f.w->edit_component_pad();
    // No dialog ran an event loop here, so the zero timer may still be pending. It must fire
    // before shown is checked, and before shown goes out of scope.
    QApplication::processEvents();
    QVERIFY(shown.isEmpty());
    // After the undo count() still includes the undone step (steps + 1), while index() is back at
    // steps.
    QCOMPARE(stack->index(), steps);
    QVERIFY(stack->canRedo());   // the undone step is still there to redo
}

QTEST_MAIN(tst_properties_commands)
#include "tst_properties_commands.moc"
