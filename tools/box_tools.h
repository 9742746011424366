#pragma once
// The circle (code 7) and rectangle (8) tools: press, drag, release. The box
// is the normalized rectangle of the press position P and the cursor C
// (width = right - left + 1, height = bottom - top + 1); the tool sets it at
// every move and at the release, painting only reads it. The release adds it
// as one step ("Insert Circle", "Insert Rectangle"), or, when it has no
// width or no height, says "Can't finish here" and drops it.
#include "model/object.h"
#include "tools/mouse_tool.h"
#include <QPoint>

class box_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void release(const tool_event &e) override;
    void finish() override;
    void paint_feedback(QPainter &painter, const QTransform &m) override;
    // Fine grid on a schematic; the cursor makes a square with Control up.
    bool shows_distance() const override { return true; }
    bool fine_grid() const override { return true; }
    pointer_rule pointer() const override { return pointer_rule::square; }

    // The box being dragged open; nullptr when none.
    const myObject *box() const { return building_ ? &box_ : nullptr; }

private:
    void size_box(const QPoint &a, const QPoint &b);

    myObject box_;
    bool building_ = false;
    bool shown_ = false;
};

class circle_tool : public box_tool {
public:
    using box_tool::box_tool;
    int code() const override;
};

class rectangle_tool : public box_tool {
public:
    using box_tool::box_tool;
    int code() const override;
};
