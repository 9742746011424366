#pragma once
// The tools that edit what is already drawn, target by target.
//
// Node edit (code 1): hovering finds the target under the pointer (a wire
// with one of its ends, or a vertex or edge of a polyline, polygon or ground
// plane; edit/selection.h node_edit_hover). A press on an end or vertex
// drags it: a wire end leaves a pad, pin or branch (split), follows the
// pointer in grid steps or lands exactly on a node it is dropped on, and
// joins that node; a plain bend moves with both its wires. The drag is one
// "Drag Node" step. A right press offers the node-edit menu.
//
// Component edit (code 17): hovering finds a component's ident, value or
// pad; a press drags the ident or value in grid steps ("Drag Ident", "Drag
// Value"). A right press offers the component-edit menu.
#include "tools/mouse_tool.h"

class node_edit_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    int code() const override;

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void release(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    void finish() override;
    // The target in the selection colour, rings where its ends or vertex are
    // (or where the dragged end is going).
    void paint_feedback(QPainter &painter, const QTransform &m) override;

    // A wire end snaps to the pin grid, a figure's vertex to the fine grid.
    bool fine_grid() const override;
    bool snaps_to_nodes() const override { return true; }
    // Both copper sides unless the user limits node edit to the current layer.
    bool all_copper_layers() const override;
    pointer_rule pointer() const override { return pointer_rule::raw; }
};

class component_edit_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    int code() const override;

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void release(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    void finish() override;
    // The targets in the selection colour.
    void paint_feedback(QPainter &painter, const QTransform &m) override;

    bool fine_grid() const override { return true; }
    bool all_copper_layers() const override { return true; }
};
