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
