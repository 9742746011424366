// Output > Drill and Output > Bill of Materials: the window's slots hand the
// dialogs the current board or the open project.
#include "app/win_main.h"
#include "app/output_folders.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drill.h"
#include "model/document.h"
#include "model/globals.h"
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>

void win_main::output_drill()
{
    end_tool_operation();
    app_state &g = globals();
    const myDocument *doc = g.current_document;
    if (doc && !doc->is_schematic) {
        win_drill dialog(doc, g.settings, g.file_name, this);
        const QString project = current_path();
        dialog.e_directory->setText(
            remembered_output_folder(store(), project, output_kind::drill, dialog.e_directory->text()));
        if ((run_dialog ? run_dialog(dialog) : dialog.exec()) == QDialog::Accepted) {
            remember_output_folder(store(), project, output_kind::drill, dialog.e_directory->text());
            statusBar()->showMessage(output_written_message(output_kind::drill, dialog.written.size(),
                                                            dialog.written.size() + dialog.failed.size(),
                                                            dialog.e_directory->text()));
        }
    }
    if (QWidget *v = current_view())
        v->setFocus();
}

void win_main::output_bom()
{
    end_tool_operation();
    app_state &g = globals();
    const myProject *project = g.open_file_type == FILE_PROJECT ? g.project.get() : nullptr;
    const QString path = current_path();
    const QString directory = remembered_output_folder(
        store(), path, output_kind::bill_of_materials,
        g.file_name.isEmpty() ? QString() : QFileInfo(g.file_name).absolutePath());
    win_bill_of_materials dialog(project, directory, this);
    // Save keeps the dialog open: each file written is said and remembered.
    connect(&dialog, &win_bill_of_materials::saved, this, [this, path](const QString &file) {
        remember_output_folder(store(), path, output_kind::bill_of_materials, QFileInfo(file).absolutePath());
        statusBar()->showMessage(output_written_message(output_kind::bill_of_materials, 1, 1, file));
    });
    run_dialog ? run_dialog(dialog) : dialog.exec();
}
