// Edit operations of the main window that turn, mirror, turn over or delete
// the selection of the current schematic or board.
#include "app/win_main.h"
#include "edit/edit_transform.h"
#include "edit/my_graphics_view.h"
#include "edit/node_commands.h"
#include "model/document.h"
#include <QAction>

namespace {

// The action's text as the history shows it (without its mnemonic mark).
QString macro_text(const QAction *a)
{
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    return t;
}

bool has_selection(const myGraphicsView *view)
{
    const myDocument *doc = view->document();
    return doc && (!doc->selection.isEmpty() || !doc->selected_components.isEmpty());
}

} // namespace

// Ends the operation in progress, then runs op on the current view when
// something is selected, and shows the result.
void win_main::transform_selection(const std::function<void(myGraphicsView &)> &op)
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    if (!has_selection(view))
        return;
    op(*view);
    view->viewport()->update();
}

void win_main::actions_rotate_r()
{
    transform_selection([this](myGraphicsView &v) { rotate_selection(v, true, macro_text(a_actions_rotate_r)); });
}

void win_main::actions_rotate_l()
{
    transform_selection([this](myGraphicsView &v) { rotate_selection(v, false, macro_text(a_actions_rotate_l)); });
}

void win_main::actions_mirror_h()
{
    transform_selection([this](myGraphicsView &v) { mirror_selection(v, true, macro_text(a_actions_mirror_h)); });
}

void win_main::actions_mirror_v()
{
    transform_selection([this](myGraphicsView &v) { mirror_selection(v, false, macro_text(a_actions_mirror_v)); });
}

void win_main::edit_change_side()
{
    myGraphicsView *view = current_graphics_view();
    if (!view || view->document()->is_schematic)
        return;
    end_tool_operation();
    if (view->document()->selected_components.isEmpty())
        return;
    change_side_of_selection(*view, macro_text(a_edit_change_side));
    view->viewport()->update();
}

void win_main::edit_delete()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    // The refusal comes first and leaves the operation in progress alone.
    if (ident_or_value_refused(*view)) {
        delete_selected(*view);
        return;
    }
    end_tool_operation();
    if (!has_selection(view))
        return;
    delete_selected(*view);
    view->viewport()->update();
}

// ---- the node-edit and component-edit right-click menus ----

void win_main::edit_node_insert()
{
    if (myGraphicsView *view = current_graphics_view())
        if (insert_node(*view, macro_text(a_edit_node_insert)))
            view->viewport()->update();
}

void win_main::edit_node_delete()
{
    if (myGraphicsView *view = current_graphics_view())
        if (delete_node(*view, macro_text(a_edit_node_delete)))
            view->viewport()->update();
}

void win_main::edit_component_rotate_r()
{
    if (myGraphicsView *view = current_graphics_view())
        if (rotate_component_text(*view, true, macro_text(a_edit_component_rotate_r)))
            view->viewport()->update();
}

void win_main::edit_component_rotate_l()
{
    if (myGraphicsView *view = current_graphics_view())
        if (rotate_component_text(*view, false, macro_text(a_edit_component_rotate_l)))
            view->viewport()->update();
}
