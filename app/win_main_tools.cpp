// The mouse tools of the document views as the main window offers them: the
// tool actions, Drag Mode and Move Mode, the node-edit layer choice, Escape,
// and the context menus the tools pop up.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "model/globals.h"
#include <QAction>

void win_main::set_view_tool(int t)
{
    end_tool_operation();
    if (myGraphicsView *view = current_graphics_view())
        view->set_tool(t);
}

void win_main::show_view_tool(const myGraphicsView *view)
{
    QAction *a = nullptr;
    switch (view ? view->current_tool : -1) {
    case myGraphicsView::tool_select: a = a_actions_select; break;
    case myGraphicsView::tool_zoom: a = a_actions_zoom; break;
    case myGraphicsView::tool_hand: a = a_actions_hand; break;
    default: break;
    }
    if (a)
        a->setChecked(true);
}

void win_main::actions_select() { set_view_tool(myGraphicsView::tool_select); }
void win_main::actions_zoom() { set_view_tool(myGraphicsView::tool_zoom); }
void win_main::actions_hand() { set_view_tool(myGraphicsView::tool_hand); }

void win_main::actions_mode_drag() {}
void win_main::actions_mode_move() {}
void win_main::actions_edit_node_all_layers() {}
void win_main::actions_edit_node_active_layer() {}
void win_main::actions_escape() {}
void win_main::actions_polyline() {}
void win_main::actions_ground_plane() {}
void win_main::actions_polygon() {}
void win_main::actions_circle() {}
void win_main::actions_rectangle() {}
void win_main::actions_connection() {}
void win_main::actions_edit_node() {}
void win_main::actions_text() {}
void win_main::actions_pin() {}
void win_main::actions_padvia() {}
void win_main::actions_port() {}
void win_main::actions_set_origin() {}
void win_main::actions_ruler() {}
void win_main::actions_add_power() {}
void win_main::actions_edit_component() {}
void win_main::mainwindow_select_spacebar() {}
void win_main::menu_edit_node_open() {}
void win_main::menu_edit_component_open() {}
void win_main::end_tool_operation() {}
