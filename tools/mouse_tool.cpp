#include "tools/mouse_tool.h"
#include "edit/my_graphics_view.h"
#include "tools/placing_tool.h"
#include "tools/route_tool.h"

std::unique_ptr<mouse_tool> make_mouse_tool(int t, myGraphicsView &view)
{
    switch (t) {
    case myGraphicsView::tool_wire:
        return std::make_unique<route_tool>(view);
    case myGraphicsView::tool_placing:
        return std::make_unique<placing_tool>(view);
    default:
        return nullptr;
    }
}
