#pragma once
// The tools that move the view and change nothing.
//
// Zoom (code 2): a click zooms in one step around the pointer, a band
// dragged open is shown as large as fits, a right press zooms out one step.
// Hand (code 3): dragging moves the view with the pointer (the view's own
// hand drag).
#include "tools/mouse_tool.h"
#include <QPoint>

class zoom_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    int code() const override;
    void press(const tool_event &e) override;
    void release(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    // The magnifier cursor.
    void activate() override;
    pointer_rule pointer() const override { return pointer_rule::raw; }

private:
    // The press in document units, while a press is held.
    QPoint press_;
    bool pressed_ = false;
};

class hand_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;
    int code() const override;
    void press(const tool_event &e) override;
    void release(const tool_event &e) override;
    // The view's hand drag and its open-hand cursor.
    void activate() override;
    pointer_rule pointer() const override { return pointer_rule::raw; }
};
