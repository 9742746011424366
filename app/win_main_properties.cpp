// Properties of the main window: the object properties dialog on the one
// selected free object, and on the pad under the cursor in component edit.
// An accepted change is one step of the history; Cancel, or Ok without a
// change, leaves the history as it was.
#include "app/win_main.h"
#include "dialogs/win_object_prop.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/object.h"
#include <QUndoStack>

namespace {

// Runs the dialog on o and pushes its change as the macro macro_text.
// Returns whether the document changed.
bool edit_object(win_main *parent, myGraphicsView &view, myObject *o, const QString &macro_text)
{
    if (!o || !win_object_prop::has_page(o->kind))
        return false;
    win_object_prop dialog(parent, Qt::WindowFlags(), o);
    const int result = parent->run_dialog ? parent->run_dialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted || !dialog.changed())
        return false;
    {
        myGraphicsView::updates_paused pause(&view);
        QUndoStack *stack = view.undo_stack();
        stack->beginMacro(macro_text);
        stack->push(new change_obj_prop(*view.document(), o, dialog.values));
        stack->endMacro();
    }
    view.viewport()->update();
    return true;
}

} // namespace

void win_main::edit_properties()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    myDocument *doc = view->document();
    // One component alone: the component properties dialog.
    if (doc->selection.isEmpty() && doc->selected_components.size() == 1) {
        run_component_properties(doc->selected_components.first(), false);
        return;
    }
    if (doc->selection.size() != 1 || !doc->selected_components.isEmpty())
        return;
    if (edit_object(this, *view, doc->selection.first(), tr("Change Object Properties")))
        change_selection();
}

void win_main::edit_component_pad()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    // The pad under the cursor, taken before the tool's operation ends.
    myObject *pad = view->edited_pad;
    end_tool_operation();
    if (pad && pad->kind == OBJ_PAD && edit_object(this, *view, pad, tr("Change Pad Properties")))
        change_selection();
}
