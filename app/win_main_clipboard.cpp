// Cut, Copy, Paste and Duplicate, Edit Position and Wire Width of the main
// window. On an information page Cut, Copy and Paste go to its text editor.
#include "app/win_main.h"
#include "dialogs/win_move_to.h"
#include "dialogs/win_object_prop.h"
#include "edit/clipboard.h"
#include "edit/edit_transform.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "tools/mouse_tool.h"
#include <QAction>
#include <QTextEdit>

namespace {

QString action_text(const QAction *a)
{
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    return t;
}

} // namespace

void win_main::edit_cut()
{
    if (auto *te = qobject_cast<QTextEdit *>(current_view())) {
        te->cut();
        return;
    }
    if (myGraphicsView *view = current_graphics_view())
        if (cut_selection(*view)) {
            view->viewport()->update();
            change_selection();
        }
}

void win_main::edit_copy()
{
    if (auto *te = qobject_cast<QTextEdit *>(current_view())) {
        te->copy();
        return;
    }
    if (myGraphicsView *view = current_graphics_view())
        if (copy_selection(*view))
            change_selection();
}

void win_main::edit_paste()
{
    if (auto *te = qobject_cast<QTextEdit *>(current_view())) {
        te->paste();
        return;
    }
    if (myGraphicsView *view = current_graphics_view())
        start_paste(*view);
}

void win_main::edit_duplicate()
{
    if (myGraphicsView *view = current_graphics_view())
        start_duplicate(*view);
}

void win_main::edit_position()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    const myDocument *doc = view->document();
    if (doc->selection.isEmpty() && doc->selected_components.isEmpty())
        return;
    win_move_to dialog(view, action_text(a_edit_position), this);
    dialog.exec();
    change_selection();
}

// During a route the rubber track takes the width directly; otherwise every
// selected wire gets it, as one step. With nothing selected there is no
// width to start from, and nothing happens.
void win_main::actions_wire_width()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    myDocument *doc = view->document();
    if (mouse_tool *t = view->tool()) {
        myObject *track = globals().tools.operation_in_progress ? t->rubber_track() : nullptr;
        if (track) {
            win_object_prop dialog(this, Qt::WindowFlags(), track);
            if (dialog.exec() == QDialog::Accepted) {
                track->pen_width = dialog.values.pen_width;
                track->refresh(doc);
                view->viewport()->update();
            }
            return;
        }
    }
    end_tool_operation();
    if (doc->selection.isEmpty())
        return;
    myObject *first = doc->selection.first();
    if (!win_object_prop::has_page(first->kind))
        return;
    win_object_prop dialog(this, Qt::WindowFlags(), first);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.changed() && doc->selection.size() < 2)
        return;
    set_width_of_selection(*view, dialog.values.pen_width, action_text(a_actions_wire_width));
}
