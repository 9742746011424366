// The window's Gerber and board-and-drills outputs and the Layers dialog of
// a board.
#include "app/win_main.h"
#include "app/output_folders.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_edit_layers.h"
#include "dialogs/win_fab_package.h"
#include "dialogs/win_gerber.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/fab_package.h"
#include "output/gerber_plot.h"
#include <QLineEdit>
#include <QStatusBar>
#include "output/net_names.h"

namespace {

// Runs the Gerber dialog in either mode on the current board.
void run_gerber_dialog(win_main *window, bool board_and_drills)
{
    // Works for a board opened on its own as well as for a project's board. With out-of-date
    // planes, the first only gets a warning that they are sketched and goes on to the dialog; the
    // second is refilled.
    app_state &g = globals();
    myDocument *doc = g.current_document;
    if (!doc || doc->is_schematic)
        return;
    // Out-of-date planes are filled anew first; Cancel writes nothing.
    if (!window->refill_planes_for_output())
        return;
    win_gerber dialog(doc, g.settings, window->current_path(), board_and_drills, g.program_version, window);
    board_net_names names;
    // A board outside the project leaves the names empty. The dialog is given only a pointer to
    // this local, so the names have to stay in scope while it runs.
    if (g.project && g.project->board == doc)
        names = nets_for_output(*g.project);
    dialog.net_names = &names;
    const output_kind kind = board_and_drills ? output_kind::board_and_drills : output_kind::gerber;
    const QString project = window->current_path();
    // The folder already in the field is passed as the fallback, so this has to follow the
    // dialog's construction.
    dialog.e_directory->setText(
        remembered_output_folder(window->store(), project, kind, dialog.e_directory->text()));
    const int result = window->run_dialog ? window->run_dialog(dialog) : dialog.exec();
    // The field is read again here because the user may have changed the folder; a cancelled
    // dialog leaves the remembered one as it was.
    if (result == QDialog::Accepted) {
        remember_output_folder(window->store(), project, kind, dialog.e_directory->text());
        window->statusBar()->showMessage(output_written_message(kind, dialog.files_written.size(), dialog.files_wanted,
                                                                dialog.e_directory->text()));
    }
    if (QWidget *v = window->current_view())
        v->setFocus();
}

} // namespace

void win_main::output_gerber()
{
    // Comes before the refill, which may change pad nets and push an undo entry.
    end_tool_operation();
    run_gerber_dialog(this, false);
}

void win_main::output_board_and_drills()
{
    end_tool_operation();
    run_gerber_dialog(this, true);
}

void win_main::documents_layers()
{
    end_tool_operation();
    myDocument *doc = globals().current_document;
    if (!doc || doc->is_schematic)
        return;
    win_edit_layers dialog(doc, globals().settings, this,
                           Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                               | Qt::MSWindowsFixedSizeDialogHint);
    // Connected before exec() so that the window follows changes while the modal dialog is still
    // open.
    connect(dialog.table, &My_Layers::status_changed, this, &win_main::sb_refresh);
    connect(dialog.table, &My_Layers::document_changed, this, [this] { repaint_document(); });
    dialog.layer_change = [this] { update_tool_actions(); };
    dialog.exec();
}

void win_main::output_fab_package()
{
    end_tool_operation();
    app_state &g = globals();
    myDocument *doc = g.current_document;
    // Stricter than the Gerber output: a schematic sheet, or a board that is not the project's
    // own, opens no dialog and only gets the focus back.
    if (g.open_file_type == FILE_PROJECT && g.project && doc && doc == g.project->board) {
        // Out-of-date planes are filled anew first, as one undo step; Cancel writes nothing.
        if (!refill_planes_for_output())
            return;
        win_fab_package dialog(g.project.get(), g.file_name, g.program_version, g.footprint_library_dir, this);
        dialog.exec();
        // The refill and the nets changed what the board shows.
        if (QWidget *v = current_view())
            v->update();
    }
    // Reached whether or not the dialog was shown, but not after a cancelled refill, which returns
    // earlier.
    if (QWidget *v = current_view())
        v->setFocus();
}
