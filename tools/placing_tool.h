#pragma once
// The placing tool (code 13): the floating set (globals().floating) follows
// the snapped pointer, and a click puts a copy of it into the document as
// one step named after the purpose ("Paste", "Duplicate", or the text of
// the Insert Component action). A paste or duplicate ends with that click
// (the select tool comes back and the clipboard is emptied); a library
// placement stays for further copies until Escape.
#include "tools/mouse_tool.h"
#include <QString>

struct myDocument;

class placing_tool : public mouse_tool {
public:
    explicit placing_tool(myGraphicsView &view) : mouse_tool(view) {}
    int code() const override;

    // The floating set has been put with its reference point (its snapped
    // centre) at `reference`; the pointer moves it from there.
    void start(const QPoint &reference);
    void start_at(const QPoint &reference) override { start(reference); }
    QPoint reference() const { return reference_; }
    // The macro text of a library placement (the Insert Component action's text).
    static QString &add_component_text();

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void finish() override;
    bool hides_handles_while_busy() const override { return true; }
    void paint_feedback(QPainter &painter, const QTransform &m) override;

    // The click: places a copy of the floating set as one step.
    void place();

private:
    // After a gate is placed, the floating component shows the next gate
    // (or the first gate of a new component under a fresh ident and idstamp).
    static void advance_floating_gate(const myDocument &doc);

    QPoint reference_;
};
