// Navigation commands of the main window: zoom steps, Zoom to All, the arrow
// keys, and the view tools that move the view (Zoom, Hand). They act on the
// current schematic or board and do nothing while no file is open or an
// information page is current.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "model/globals.h"
#include <QAction>

myGraphicsView *win_main::current_graphics_view() const
{
    if (globals().open_file_type == FILE_NONE)
        return nullptr;
    return qobject_cast<myGraphicsView *>(current_view());
}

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

void win_main::actions_zoom_to_all()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    view->zoom_to_all();
}

void win_main::mainwindow_zoom_in()
{
    if (myGraphicsView *view = current_graphics_view())
        view->zoom_in();
}

void win_main::mainwindow_zoom_out()
{
    if (myGraphicsView *view = current_graphics_view())
        view->zoom_out();
}

void win_main::mainwindow_panUp()
{
    if (myGraphicsView *view = current_graphics_view())
        view->pan_step(0, -1);
}

void win_main::mainwindow_panDown()
{
    if (myGraphicsView *view = current_graphics_view())
        view->pan_step(0, 1);
}

void win_main::mainwindow_panLeft()
{
    if (myGraphicsView *view = current_graphics_view())
        view->pan_step(-1, 0);
}

void win_main::mainwindow_panRight()
{
    if (myGraphicsView *view = current_graphics_view())
        view->pan_step(1, 0);
}
