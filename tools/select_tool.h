#pragma once
// The select tool (code 0). A press picks what lies under the pointer
// (edit/selection.h click_select) and then either drags the selection, bands
// a rectangle open or does nothing:
//
//   drag    the selection follows the pointer in whole grid steps; in Drag
//           Mode the wires stay connected, in Move Mode the selection is cut
//           loose at the first real step (one "Move" of the history, which
//           stays open until the release); the release commits the move.
//   band    the view's rubber band; the release selects what it encloses.
//
// A double click opens the properties of what the first click selected (as
// Edit > Properties); a right press over something or inside the selection
// pops up the schematic or board context menu.
#include "tools/mouse_tool.h"

class select_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    int code() const override;

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void release(const tool_event &e) override;
    bool double_click(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    void finish() override;
    void activate() override;

    bool hides_handles_while_busy() const override { return true; }
    bool step_open() const override { return move_open_; }
    pointer_rule pointer() const override { return pointer_rule::raw; }

private:
    // The drag in Move Mode has opened its "Move" with the preparation.
    bool move_open_ = false;
};
