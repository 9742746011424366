#pragma once
// The base of the mouse tools that live in classes of their own. A view
// (myGraphicsView) owns the object of its current tool, made from the tool
// code by make_mouse_tool, and forwards its events to it:
//
//   left press     press(e)        after the press position P is snapped
//                                  (globals().tools.press / press_node)
//   pointer move   move(e)         after the cursor C is snapped
//                                  (globals().tools.cursor / cursor_node)
//   left release   release(e)      after R := C
//   right press    right_press(e)  after the context position is stored
//   key            key(k)          keys the window hands on; true = used
//   finish         finish()        the operation under way is ended (Escape,
//                                  a tool change, a command); the view has
//                                  cleared operation_in_progress already
//   painting       paint_feedback  on top of the scene, in device pixels
//   Wire Width     rubber_track    the wire being drawn, if any
//
// A tool keeps its own steps (an enum inside its class) and reaches the
// document through view(). Tools whose code has no class here are handled
// by the view itself.
#include <QPoint>
#include <memory>

class QPainter;
class QTransform;
class myGraphicsView;
struct myObject;

struct tool_event {
    QPoint device;   // viewport pixels, rounded
    QPoint point;    // document units under the pointer, rounded, not snapped
};

class mouse_tool {
public:
    explicit mouse_tool(myGraphicsView &view) : view_(view) {}
    virtual ~mouse_tool() = default;
    mouse_tool(const mouse_tool &) = delete;
    mouse_tool &operator=(const mouse_tool &) = delete;

    // The tool code (myGraphicsView::tool_*).
    virtual int code() const = 0;
    virtual void press(const tool_event &) {}
    virtual void move(const tool_event &) {}
    virtual void release(const tool_event &) {}
    virtual void right_press(const tool_event &) {}
    virtual bool key(int) { return false; }
    virtual void finish() {}
    // m maps document units to device pixels; the painter's world matrix is off.
    virtual void paint_feedback(QPainter &, const QTransform &) {}
    // The wire being drawn (a route's rubber track), which Wire Width sets
    // directly while the operation is under way; nullptr for other tools.
    virtual myObject *rubber_track() { return nullptr; }

    myGraphicsView &view() const { return view_; }

private:
    myGraphicsView &view_;
};

// The object of tool code t for view; nullptr for codes the view handles
// itself.
std::unique_ptr<mouse_tool> make_mouse_tool(int t, myGraphicsView &view);
