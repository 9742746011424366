// The mouse tools of the document views as the main window offers them: the
// tool actions, Drag Mode and Move Mode, the node-edit layer choice, Escape,
// and the context menus the tools pop up.
#include "app/win_main.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "model/object.h"
#include "model/globals.h"
#include <QAction>
#include <QIcon>
#include <QMenu>

// Turns the tool, mode and Escape commands into changes of the current view's tool and of the
// settings in globals().tools. Tool commands go through set_view_tool, while show_view_tool works
// the other way and checks the action of the tool a view already has. Drag or move mode and the
// node-edit layer choice are kept in globals(), not per view, and cannot change during an
// operation of the select tool. The two menu functions rebuild their menu from the current view's
// edit targets, which must be set beforehand.
void win_main::set_view_tool(int t)
{
    if (myGraphicsView *view = current_graphics_view())
        set_tool(view, t);
}

void win_main::show_view_tool(const myGraphicsView *view)
{
    // A null view, or a tool without an action, leaves the check marks as they are.
    if (QAction *a = view ? tool_action(view->current_tool) : nullptr)
        a->setChecked(true);
}

// Commands such as edit_properties and edit_select_all call this before they act. Code that needs
// an edit target of the view reads it before this call, as edit_component_pad does with
// edited_pad.
void win_main::end_tool_operation()
{
    if (myGraphicsView *view = current_graphics_view())
        finish_operation(view);
}

void win_main::actions_escape() { end_tool_operation(); }

// ---- the tools ----
void win_main::actions_select() { set_view_tool(myGraphicsView::tool_select); }
void win_main::actions_edit_node() { set_view_tool(myGraphicsView::tool_node_edit); }
void win_main::actions_zoom() { set_view_tool(myGraphicsView::tool_zoom); }
void win_main::actions_hand() { set_view_tool(myGraphicsView::tool_hand); }
void win_main::actions_connection() { set_view_tool(myGraphicsView::tool_wire); }
void win_main::actions_polyline() { set_view_tool(myGraphicsView::tool_polyline); }
void win_main::actions_polygon() { set_view_tool(myGraphicsView::tool_polygon); }
void win_main::actions_circle() { set_view_tool(myGraphicsView::tool_circle); }
void win_main::actions_rectangle() { set_view_tool(myGraphicsView::tool_rectangle); }
void win_main::actions_text() { set_view_tool(myGraphicsView::tool_text); }
void win_main::actions_pin() { set_view_tool(myGraphicsView::tool_pin); }
void win_main::actions_padvia() { set_view_tool(myGraphicsView::tool_padvia); }
void win_main::actions_port() { set_view_tool(myGraphicsView::tool_port); }
void win_main::actions_set_origin() { set_view_tool(myGraphicsView::tool_set_origin); }
void win_main::actions_ruler() { set_view_tool(myGraphicsView::tool_ruler); }
void win_main::actions_add_power() { set_view_tool(myGraphicsView::tool_power); }
void win_main::actions_edit_component() { set_view_tool(myGraphicsView::tool_component_edit); }
void win_main::actions_ground_plane() { set_view_tool(myGraphicsView::tool_groundplane); }

// ---- modes ----
namespace {

// The modes stay as they are while a select drag is under way.
bool mode_change_refused(const myGraphicsView *view)
{
    // An operation of another tool, such as a route, does not block the change, and neither does a
    // missing view.
    return view && view->current_tool == myGraphicsView::tool_select && globals().tools.operation_in_progress;
}

} // namespace

void win_main::actions_mode_drag()
{
    if (mode_change_refused(current_graphics_view()))
        return;
    globals().tools.drag_mode = true;
    // The space bar gets here without the action being clicked, so the check mark has to be set in
    // code.
    a_actions_mode_drag->setChecked(true);
    a_actions_select->setIcon(QIcon(QStringLiteral(":/Resources/cursor_blue.png")));
}

void win_main::actions_mode_move()
{
    if (mode_change_refused(current_graphics_view()))
        return;
    globals().tools.drag_mode = false;
    a_actions_mode_move->setChecked(true);
    a_actions_select->setIcon(QIcon(QStringLiteral(":/Resources/cursor_red.png")));
}

void win_main::mainwindow_select_spacebar()
{
    // During a select drag the called function refuses, so the space bar changes nothing.
    if (globals().tools.drag_mode)
        actions_mode_move();
    else
        actions_mode_drag();
}

void win_main::actions_edit_node_all_layers()
{
    if (mode_change_refused(current_graphics_view()))
        return;
    // Flag, check mark and icon show the same choice and have to change together.
    globals().tools.node_edit_all_layers = true;
    a_actions_edit_node_all_layers->setChecked(true);
    a_actions_edit_node->setIcon(QIcon(QStringLiteral(":/Resources/chart_line.png")));
}

void win_main::actions_edit_node_active_layer()
{
    if (mode_change_refused(current_graphics_view()))
        return;
    globals().tools.node_edit_all_layers = false;
    a_actions_edit_node_active_layer->setChecked(true);
    a_actions_edit_node->setIcon(QIcon(QStringLiteral(":/Resources/chart_line2.png")));
}

// ---- context menus of node edit and component edit ----
void win_main::menu_edit_node_open()
{
    // Cleared before the view is tested, so that without a view no entries of an earlier target
    // remain.
    menu_node_edit->clear();
    const myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    // A wire target takes precedence over a polygon target. The menu then has a single entry:
    // delete when a node is targeted, insert otherwise.
    if (view->edited_wire) {
        menu_node_edit->addAction(view->edited_node ? a_edit_node_delete : a_edit_node_insert);
        return;
    }
    const myObject *o = view->edited_polygon;
    if (!o)
        return;
    if (!view->vertex_targeted) {
        menu_node_edit->addAction(a_edit_node_insert);
        return;
    }
    const int n = o->points.size();
    // Deleting needs enough points left over: a polyline of 3 keeps 2, any other shape of 4 keeps
    // 3. At a corner of a three-point polygon the menu therefore stays empty.
    if (o->kind == OBJ_POLYLINE ? n >= 3 : n >= 4)
        menu_node_edit->addAction(a_edit_node_delete);
}

void win_main::menu_edit_component_open()
{
    menu_component_edit->clear();
    const myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    if (view->edited_ident || view->edited_value)
        menu_component_edit->addActions({a_edit_component_rotate_r, a_edit_component_rotate_l});
    // Tested apart from the ident and value, so the menu can hold the rotate entries and the pad
    // entry together.
    if (view->edited_pad)
        menu_component_edit->addAction(a_edit_component_pad);
}
