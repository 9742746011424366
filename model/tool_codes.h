#pragma once
// The codes of the mouse tools: one list for the views that run the tools,
// the window that offers them and the painting that shows their feedback.
// A view's current_tool holds one of them; the window remembers the last
// tool of each kind of document by its code.
struct tool_codes {
    static constexpr int tool_select = 0;
    static constexpr int tool_node_edit = 1;
    static constexpr int tool_zoom = 2;
    static constexpr int tool_hand = 3;
    static constexpr int tool_wire = 4;
    static constexpr int tool_polyline = 5;
    static constexpr int tool_polygon = 6;
    static constexpr int tool_circle = 7;
    static constexpr int tool_rectangle = 8;
    static constexpr int tool_text = 9;
    static constexpr int tool_pin = 10;
    static constexpr int tool_padvia = 11;
    static constexpr int tool_port = 12;
    static constexpr int tool_placing = 13;
    static constexpr int tool_set_origin = 14;
    static constexpr int tool_ruler = 15;
    static constexpr int tool_power = 16;
    static constexpr int tool_component_edit = 17;
    static constexpr int tool_groundplane = 18;
    // Painting knows the placing tool as the one that places a component.
    static constexpr int tool_place_component = tool_placing;
};
