// Output > Drill and Output > Bill of Materials: the window's slots hand the
// dialogs the current board or the open project.
#include "app/win_main.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drill.h"
#include "model/document.h"
#include "model/globals.h"
#include <QFileInfo>

void win_main::output_drill()
{
    end_tool_operation();
    app_state &g = globals();
    const myDocument *doc = g.current_document;
    if (doc && !doc->is_schematic) {
        win_drill dialog(doc, g.settings, g.file_name, this);
        dialog.exec();
    }
    if (QWidget *v = current_view())
        v->setFocus();
}

void win_main::output_bom()
{
    end_tool_operation();
    app_state &g = globals();
    const myProject *project = g.open_file_type == FILE_PROJECT ? g.project.get() : nullptr;
    const QString directory = g.file_name.isEmpty() ? QString() : QFileInfo(g.file_name).absolutePath();
    win_bill_of_materials dialog(project, directory, this);
    dialog.exec();
}
