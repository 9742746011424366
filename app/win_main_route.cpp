// The commands of the route menu: they act on the route of the current view.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "tools/route_tool.h"

namespace {

// Passes the route menu's commands to the route tool of the current view. A command does nothing
// when that view is not a graphics view or the wire tool is not active. None of them ends the
// tool's operation first.
route_tool *current_route(win_main &w)
{
    auto *view = qobject_cast<myGraphicsView *>(w.current_view());
    if (!view || view->current_tool != myGraphicsView::tool_wire)
        return nullptr;
    // Gives null for a tool of another class, so callers need just one test.
    return dynamic_cast<route_tool *>(view->tool());
}

} // namespace

void win_main::connection_finish_here()
{
    if (route_tool *r = current_route(*this))
        r->finish_here();
}

void win_main::connection_finish_on_via()
{
    if (route_tool *r = current_route(*this))
        r->finish_on_via();
}

void win_main::connection_exit()
{
    if (route_tool *r = current_route(*this))
        r->exit();
}

void win_main::connection_add_segment()
{
    if (route_tool *r = current_route(*this))
        r->add_segment();
}

void win_main::connection_check_junction(node_data *node)
{
    if (route_tool *r = current_route(*this))
        r->check_junction(node);
}
