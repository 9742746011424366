#pragma once
// The base of the mouse tools. A view (myGraphicsView) owns the object of
// its current tool, made from the tool code by the factory the program hands
// it (install_mouse_tool_factory; tools/mouse_tool.h holds the program's
// factory), and forwards its events to it, nothing more:
//
//   left press     press(e)        after the press position P is snapped
//   pointer move   move(e)         after the cursor C is snapped
//   left release   release(e)      after R := C
//   double click   double_click(e) false: the view's own handling
//   right press    right_press(e)  after the context position is stored
//   key            key(k)          keys the window hands on; true = used
//   finish         finish()        the operation under way is ended (Escape,
//                                  a tool change, a command); the view has
//                                  cleared operation_in_progress already
//   painting       paint_feedback  on top of the scene, in device pixels
//   Wire Width     rubber_track    the wire being drawn, if any
//
// The event carries the gesture as snapping found it for the tool (P, C, R
// with their nodes and the click count). Snapping in turn asks the tool what
// it needs: the grid, whether nodes capture the pointer, on which layers, and
// how the cursor follows the pointer (the virtual methods below). A tool
// keeps its own steps (an enum inside its class) and reaches the document
// through view().
#include <QPoint>
#include <functional>
#include <memory>

class QMouseEvent;
class QPainter;
class QTransform;
class myGraphicsView;
struct myObject;
struct node_data;

struct tool_event {
    QPoint device;   // viewport pixels, rounded
    QPoint point;    // document units under the pointer, rounded, not snapped
    // The gesture so far: the press P, the cursor C, on a release the
    // release R, each with the node found there, and the clicks of the
    // gesture (the first press counts 1).
    QPoint press;
    node_data *press_node = nullptr;
    QPoint cursor;
    node_data *cursor_node = nullptr;
    QPoint release;
    node_data *release_node = nullptr;
    int click_count = 0;
    // The mouse event the view received, for a tool that hands it on to the
    // view's own handling (a band, the hand's drag); nullptr when the call
    // comes from elsewhere.
    QMouseEvent *mouse = nullptr;
};

class mouse_tool {
public:
    explicit mouse_tool(myGraphicsView &view) : view_(view) {}
    virtual ~mouse_tool() = default;
    mouse_tool(const mouse_tool &) = delete;
    mouse_tool &operator=(const mouse_tool &) = delete;

    // The tool code (model/tool_codes.h).
    virtual int code() const = 0;

    // ---- events ----
    virtual void press(const tool_event &) {}
    virtual void move(const tool_event &) {}
    virtual void release(const tool_event &) {}
    virtual bool double_click(const tool_event &) { return false; }
    virtual void right_press(const tool_event &) {}
    virtual bool key(int) { return false; }
    virtual void finish() {}
    // Paste and Duplicate: the floating set has been put with its reference
    // point at p, and the tool takes it from there (the placing tool).
    virtual void start_at(const QPoint &p) { (void)p; }
    // The tool has become current: the view's drag mode and cursor follow
    // (by default no drag and the cross).
    virtual void activate();
    // m maps document units to device pixels; the painter's world matrix is off.
    virtual void paint_feedback(QPainter &, const QTransform &) {}
    // The wire being drawn (a route's rubber track), which Wire Width sets
    // directly while the operation is under way; nullptr for other tools.
    virtual myObject *rubber_track() { return nullptr; }

    // ---- what the view asks ----
    // While an operation is under way the status bar shows DX and DY from
    // P to C beside the position.
    virtual bool shows_distance() const { return false; }
    // While an operation is under way the selection handles stay hidden (a
    // drag shows the moving objects themselves).
    virtual bool hides_handles_while_busy() const { return false; }
    // A step of the undo history is open for the gesture (a Move that has
    // cut the selection loose): autosave waits for it to close.
    virtual bool step_open() const { return false; }

    // ---- what snapping asks ----
    // On a schematic, the fine drawing grid rather than the pin grid.
    virtual bool fine_grid() const { return false; }
    // On a board in the nodes-and-grid snap mode, nodes capture the pointer.
    virtual bool snaps_to_nodes() const { return false; }
    // Nodes are matched on both copper sides, not only the current layer.
    virtual bool all_copper_layers() const { return false; }
    // How the cursor C follows the pointer: as it is, snapped, snapped along
    // 45-degree lines from P or to a square from P (Control: snapped only),
    // or the route's rule (board: 45 degrees; schematic: the L-shaped path).
    enum class pointer_rule { raw, snapped, line_45, square, route };
    virtual pointer_rule pointer() const { return pointer_rule::snapped; }

    myGraphicsView &view() const { return view_; }

private:
    myGraphicsView &view_;
};

// The event of a pointer at device / point (viewport pixels, document
// units) with the gesture as snapping has left it: what the view hands its
// tool, and what a test or benchmark that drives a tool directly hands it.
tool_event gesture_event(const QPoint &device, const QPoint &point, QMouseEvent *mouse = nullptr);

// Makes the tool object of a tool code for a view; nullptr for a code it
// does not know. The program installs its factory at start-up, a test
// fixture its own; without one the views have no tools.
using mouse_tool_factory = std::function<std::unique_ptr<mouse_tool>(int code, myGraphicsView &view)>;
void install_mouse_tool_factory(mouse_tool_factory f);
// The tool object of code t for view from the installed factory.
std::unique_ptr<mouse_tool> make_tool(int t, myGraphicsView &view);
