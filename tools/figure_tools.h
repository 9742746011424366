#pragma once
// The polyline (code 5), polygon (6) and ground-plane (18) tools: the first
// click starts a figure on the current layer, each click at a new spot adds
// a vertex, and the right button, Escape, a tool change or any command that
// ends the operation adds the figure as one step ("Insert Polyline", or
// "Insert Polygon" for polygons and ground planes) when it has enough
// vertices (two for a polyline, three for a polygon); fewer are dropped.
//
// The figure under construction (the tool's construction slot) belongs to no
// list until it is added. Its last point is the rubber vertex: the tool puts
// it at the cursor C at every move, click and release; painting only reads it.
#include "model/object.h"
#include "tools/mouse_tool.h"
#include <QString>

class figure_tool : public mouse_tool {
public:
    using mouse_tool::mouse_tool;

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void release(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    void finish() override;
    void paint_feedback(QPainter &painter, const QTransform &m) override;
    // Fine grid on a schematic; edges at 45 degrees with Control up.
    bool shows_distance() const override { return true; }
    bool fine_grid() const override { return true; }
    pointer_rule pointer() const override { return pointer_rule::line_45; }

    // The figure under construction, rubber vertex last; nullptr when none.
    const myObject *figure() const { return building_ ? &figure_ : nullptr; }

protected:
    // Kind, fill and pen width (or a ground plane's own fields) of a new
    // figure whose layer is set already.
    virtual void start_figure(myObject &o, const myDocument &doc) const = 0;
    // Points a figure needs to be added, the rubber vertex included.
    virtual int least_points() const = 0;
    // The name of the step that adds it.
    virtual QString macro_text() const = 0;

private:
    myObject figure_;
    bool building_ = false;
    // A move has been seen since the figure started (what painting shows).
    bool shown_ = false;
};

class polyline_tool : public figure_tool {
public:
    using figure_tool::figure_tool;
    int code() const override;
protected:
    void start_figure(myObject &o, const myDocument &doc) const override;
    int least_points() const override { return 3; }
    QString macro_text() const override;
};

class polygon_tool : public figure_tool {
public:
    using figure_tool::figure_tool;
    int code() const override;
protected:
    void start_figure(myObject &o, const myDocument &doc) const override;
    int least_points() const override { return 4; }
    QString macro_text() const override;
};

// A ground plane is drawn as a polygon: net "GND", fill grid 2500, spacing
// 1000, fill style Full, not filled yet.
class groundplane_tool : public polygon_tool {
public:
    using polygon_tool::polygon_tool;
    int code() const override;
    // The pin grid (ground planes belong on boards, which have their own).
    bool fine_grid() const override { return false; }
protected:
    void start_figure(myObject &o, const myDocument &doc) const override;
};
