// The main window as the window of the mouse tools.
#include "app/win_main.h"
#include "dialogs/win_object_prop.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "edit/tool_window.h"
#include <QMenu>
#include <QStatusBar>

class main_tool_window : public tool_window {
public:
    explicit main_tool_window(win_main &w) : w_(w) {}

    void show_status(const QString &text) override { w_.statusBar()->showMessage(text); }
    void clear_status() override { w_.statusBar()->clearMessage(); }
    void repaint_views() override { w_.repaint_document(); }
    void file_changed() override
    {
        if (globals().project) {
            globals().project->documents_changed = true;
            w_.refresh_modified();
        }
    }

    std::optional<object_properties> edit_new_object(myObject &object, const QString &title) override
    {
        // A modal fixed-size dialog with title bar, system menu and close button.
        const Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        win_object_prop dialog(&w_, flags, &object);
        dialog.setWindowTitle(title);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.values;
    }

    void popup_route_menu(bool board, const QPoint &global) override
    {
        (board ? w_.menu_pcb_wire : w_.menu_sch_wire)->popup(global);
    }

    void forget_targets(myDocument *doc) override
    {
        if (myGraphicsView *v = w_.view_of(doc)) {
            v->edited_wire = nullptr;
            v->edited_node = nullptr;
        }
    }

private:
    win_main &w_;
};

void win_main::install_main_tool_window()
{
    tool_window_ = std::make_unique<main_tool_window>(*this);
    install_tool_window(tool_window_.get());
}
