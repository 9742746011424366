// The main window's side of the figure tools.
#include "app/win_main.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"

// The step that adds a polyline, polygon or ground plane under construction
// when its operation ends. The figure tools take it themselves whenever the
// operation is finished (right button, Escape, a tool change, a command);
// the slot ends the operation of the current view when a figure tool is
// current.
void win_main::line_exit()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    const int t = view->current_tool;
    if (t == myGraphicsView::tool_polyline || t == myGraphicsView::tool_polygon
        || t == myGraphicsView::tool_groundplane)
        finish_operation(view);
}
