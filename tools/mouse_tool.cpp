/*
 * Turns a tool code into the object that handles the mouse for that tool. install_mouse_tools
 * registers make_mouse_tool as the factory, and each call to it builds a new tool bound to the
 * given view. Since no instance is kept here, a tool's private state, such as a half-drawn figure
 * or a ruler's start, lasts only as long as the object the caller owns.
 */
#include "tools/mouse_tool.h"
#include "edit/my_graphics_view.h"
#include "tools/box_tools.h"
#include "tools/edit_tools.h"
#include "tools/figure_tools.h"
#include "tools/insertion_tools.h"
#include "tools/measure_tools.h"
#include "tools/placing_tool.h"
#include "tools/route_tool.h"
#include "tools/select_tool.h"
#include "tools/view_tools.h"

// Ownership passes to the caller. A new tool needs its own case here as well as its class, or its
// code ends in the default branch.
std::unique_ptr<mouse_tool> make_mouse_tool(int t, myGraphicsView &view)
{
    switch (t) {
    case myGraphicsView::tool_select:
        return std::make_unique<select_tool>(view);
    case myGraphicsView::tool_node_edit:
        return std::make_unique<node_edit_tool>(view);
    case myGraphicsView::tool_zoom:
        return std::make_unique<zoom_tool>(view);
    case myGraphicsView::tool_hand:
        return std::make_unique<hand_tool>(view);
    case myGraphicsView::tool_wire:
        return std::make_unique<route_tool>(view);
    case myGraphicsView::tool_placing:
        return std::make_unique<placing_tool>(view);
    case myGraphicsView::tool_polyline:
        return std::make_unique<polyline_tool>(view);
    case myGraphicsView::tool_polygon:
        return std::make_unique<polygon_tool>(view);
    case myGraphicsView::tool_groundplane:
        return std::make_unique<groundplane_tool>(view);
    case myGraphicsView::tool_circle:
        return std::make_unique<circle_tool>(view);
    case myGraphicsView::tool_rectangle:
        return std::make_unique<rectangle_tool>(view);
    case myGraphicsView::tool_text:
        return std::make_unique<text_tool>(view);
    case myGraphicsView::tool_pin:
        return std::make_unique<pin_tool>(view);
    case myGraphicsView::tool_padvia:
        return std::make_unique<padvia_tool>(view);
    case myGraphicsView::tool_port:
        return std::make_unique<port_tool>(view);
    case myGraphicsView::tool_power:
        return std::make_unique<power_tool>(view);
    case myGraphicsView::tool_set_origin:
        return std::make_unique<set_origin_tool>(view);
    case myGraphicsView::tool_ruler:
        return std::make_unique<ruler_tool>(view);
    case myGraphicsView::tool_component_edit:
        return std::make_unique<component_edit_tool>(view);
    // A code without a tool gives a null pointer, not a fallback tool, so callers must test the
    // result.
    default:
        return nullptr;
    }
}

void install_mouse_tools()
{
    // Only the function's address is handed over; no tool is created at this point.
    install_mouse_tool_factory(&make_mouse_tool);
}
