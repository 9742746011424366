// The settings commands: Tools > Default settings and Options, the Document
// menu's Style, Artistic Grid, Grid, Colours and Workspace (also reached by
// the status-bar grid and style buttons), and the Style window of
// information pages.
#include "app/win_main.h"
#include "dialogs/win_options.h"
#include "dialogs/win_settings.h"
#include "dialogs/win_style.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings_values.h"
#include <QAbstractScrollArea>
#include <QTextEdit>

namespace {

const Qt::WindowFlags dialog_flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                     | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Runs the settings dialog of one page on the open file. After Ok the new
// values are in effect: the status-bar tooltips and every view show them,
// and a project whose values changed counts as modified (no undo step).
void run_settings_page(win_main &w, int page)
{
    app_state &g = globals();
    if (!g.current_document)
        return;
    g.settings.collect();
    const QStringList before = setting_texts(g.settings);
    win_settings dialog(&w, dialog_flags, page, &w.store());
    const int result = w.run_dialog ? w.run_dialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    w.sb_grid_tooltip();
    w.sb_style_tooltip();
    w.sb_refresh();   // the layer box shows the layer colours
    for (QWidget *doc : w.document_widgets())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(doc))
            area->viewport()->update();
    g.settings.collect();
    const bool changed = dialog.wires_changed > 0 || setting_texts(g.settings) != before;
    if (changed && g.open_file_type == FILE_PROJECT && g.project) {
        g.project->settings_changed = true;
        w.refresh_modified();
    }
}

} // namespace

void win_main::documents_style()
{
    end_tool_operation();
    if (const myDocument *doc = globals().current_document)
        run_settings_page(*this, doc->is_schematic ? 1 : 5);
}

void win_main::documents_artistic_grid()
{
    end_tool_operation();
    run_settings_page(*this, 2);
}

void win_main::documents_colours()
{
    end_tool_operation();
    if (const myDocument *doc = globals().current_document)
        run_settings_page(*this, doc->is_schematic ? 3 : 7);
}

void win_main::documents_workspace()
{
    end_tool_operation();
    if (const myDocument *doc = globals().current_document)
        run_settings_page(*this, doc->is_schematic ? 4 : 8);
}

void win_main::documents_grid()
{
    end_tool_operation();
    run_settings_page(*this, 6);
}

void win_main::tools_general_default_settings()
{
    end_tool_operation();
    win_settings dialog(this, dialog_flags, 0, &store());
    if (run_dialog)
        run_dialog(dialog);
    else
        dialog.exec();
}

void win_main::tools_options()
{
    end_tool_operation();
    win_options dialog(this, dialog_flags, &store());
    if (run_dialog)
        run_dialog(dialog);
    else
        dialog.exec();
}

void win_main::editor_style()
{
    if (current_info_page)
        win_style::show_for(this, current_info_page);
}
