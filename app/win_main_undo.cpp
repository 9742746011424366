// The Undo/Redo History command of the main window.
#include "app/win_main.h"
#include "dialogs/win_undo_redo_history.h"
#include <QUndoStack>

void win_main::edit_undo_redo_history()
{
    QUndoStack *stack = current_undo_stack();
    if (!stack)
        return;
    end_tool_operation();
    win_undo_redo_history dialog(stack, this);
    dialog.exec();
}
