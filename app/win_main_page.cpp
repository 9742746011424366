// Document > Page Format and Labelling: the dialog on the current schematic
// sheet of a project.
#include "app/win_main.h"
#include "dialogs/win_page.h"
#include "model/document.h"
#include "model/globals.h"

void win_main::documents_page()
{
    end_tool_operation();
    app_state &g = globals();
    myDocument *doc = g.current_document;
    if (!doc || !doc->is_schematic || g.open_file_type != FILE_PROJECT)
        return;
    win_page dialog(doc, current_undo_stack(), this,
                    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint);
    dialog.exec();
    if (QWidget *v = current_view()) {
        v->update();
        v->setFocus();
    }
}
