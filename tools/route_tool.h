#pragma once
// The wire / track tool (code 4): routes schematic wires and board tracks as
// chains of straight segments between nodes.
//
// The first click starts a route at the snapped press point (on a board it
// recomputes the board's nets, highlights the routed net and, from a pad,
// shows the dynamic ratsnest toward the nearest pad of the net that is not
// yet on the pad's copper). Each later click adds the segment from the last
// point to the pointer target; on a board the segment is first checked for
// net crossings and low insulation, and the user may accept or step back.
// A route ends when a segment reaches an existing node or lands inside a
// horizontal or vertical wire of the current layer (a junction is then
// inserted), by Finish here, Finish on via, Exit or Escape. All segments of
// one route are one step of the undo history, named after the Insert Wire
// action.
//
// Nets: a route never changes the net of a pad it ends on (the netlist update
// owns pad nets); another existing end node takes the start's net as an undo
// command inside the routing macro. A route from a net-0 node or from free
// space routes net 0, without highlight or dynamic ratsnest.
#include "tools/mouse_tool.h"
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

class copper_index;
struct myDocument;
struct node_data;

class route_tool : public mouse_tool {
public:
    enum class step {
        idle,       // no route
        started,    // first click done, nothing added yet
        routing,    // segments added: the routing macro is open
    };

    explicit route_tool(myGraphicsView &view);
    ~route_tool() override;
    int code() const override;

    void press(const tool_event &e) override;
    void move(const tool_event &e) override;
    void right_press(const tool_event &e) override;
    void finish() override;
    void paint_feedback(QPainter &painter, const QTransform &m) override;
    myObject *rubber_track() override { return state_ == step::idle ? nullptr : rubber_; }
    bool shows_distance() const override { return true; }
    bool snaps_to_nodes() const override { return true; }
    pointer_rule pointer() const override { return pointer_rule::route; }

    // The commands of the route menu.
    void finish_here();
    void finish_on_via();
    void exit();
    // Adds the segment from the start to the end point: false when it was
    // not added (the end is the start, or the user stepped back from a
    // design-rule violation).
    bool add_segment();
    // Splits the first horizontal or vertical wire of the current layer on
    // which n lies strictly inside (scene order): true when one was split.
    bool check_junction(node_data *n);

    // The macro text of a route (the Insert Wire action's text).
    static QString &macro_text();

    // ---- state, for the window and tests ----
    step state() const { return state_; }
    int routed_net() const { return routed_net_; }
    int accepted_violations() const { return accepted_; }
    QPoint start_point() const { return start_; }
    node_data *start_node() const { return start_node_; }
    QPoint end_point() const { return end_; }
    node_data *end_node() const { return end_node_; }
    // The dynamic ratsnest: shown, its targets and the nearest one.
    bool ratsnest_shown() const { return ratsnest_shown_; }
    const std::vector<node_data *> &ratsnest_targets() const { return targets_; }
    node_data *nearest_target() const { return nearest_; }

    // The nearest target to (x, y) in list order (squared distances in 64
    // bits, ties keep the first); nullptr for an empty list.
    static node_data *nearest_of(const std::vector<node_data *> &targets, int x, int y);
    // The pen width of new objects on a layer, from the live settings.
    static double layer_pen_width(int layer, bool schematic);
    // Board tracks run at multiples of 45 degrees. A segment from `from` to
    // `to` that does not (one end lies off the grid, on a pad) becomes two:
    // a straight run and a diagonal, the diagonal at `to` when
    // diagonal_at_end is set, else at `from`. True with the corner between
    // them in *bend; false when the segment keeps to 45 degrees as it is.
    static bool track_bend(const QPoint &from, const QPoint &to, bool diagonal_at_end, QPoint *bend);

private:
    // The clicks take the press P of the gesture (and its node) from the event.
    void first_click(const tool_event &e);
    void later_click(const tool_event &e);
    // Starts the board side of a route: nets, highlight, dynamic ratsnest.
    void start_board_route();
    // The dynamic ratsnest targets of a route from pad.
    void collect_targets(const myObject &pad);
    // A node the route may take: one whose layer range holds the current layer.
    node_data *usable(node_data *n) const;
    // Finish here and Finish on via: the pointer target of the right press
    // becomes the end, as a click there. False when there is nothing to add
    // (no route, or the target is the start: the route has ended).
    bool advance_to_context();
    // Start := end; end := the pointer target p (and its node n).
    void advance(const QPoint &p, node_data *n);
    // The end goes back to the start, and so does the press position.
    void step_back();
    // Asks about a violation of the segment being added: true to go on.
    bool drc_allows();
    // Whether the segment from the start to `to` (on node to_node) is
    // drawn with a bend, and where.
    bool bend_of(const QPoint &to, const node_data *to_node, QPoint *bend) const;
    // The rubber wire from a to b, with the routed net.
    void set_rubber(const QPoint &a, const QPoint &b);
    // Adds the rubber wire from the start node to `to` (a new node) and
    // makes that node the start: the first leg of a bent segment.
    void add_leg(const QPoint &to);
    void new_rubber(double pen_width);
    void collect_junction_wires();
    void close_macro();
    // Ends the route as the window does (finish_operation).
    void end_route();
    myDocument *doc() const;
    bool on_board() const;

    step state_ = step::idle;
    QPoint start_, end_;
    node_data *start_node_ = nullptr;
    node_data *end_node_ = nullptr;
    myObject *rubber_ = nullptr;
    int routed_net_ = 0;
    int accepted_ = 0;
    bool macro_open_ = false;
    // Set by Finish on via: a segment that ends the route by itself leaves
    // the macro open for the via.
    bool keep_macro_ = false;
    bool shown_ = false;          // the pointer has moved since the route started
    QPoint raw_;                  // the last raw pointer position
    // Dynamic ratsnest.
    std::vector<node_data *> targets_;
    node_data *nearest_ = nullptr;
    bool ratsnest_shown_ = false;
    // The board's copper as the route found it: the route's own segments
    // carry the routed net, so they never conflict with the next ones.
    std::shared_ptr<const copper_index> copper_;
    // Horizontal and vertical wires of the route's layer in scene order,
    // for the junction check (the route's own segments are appended).
    struct axis_wire {
        int x1, y1, x2, y2;
        myObject *wire;
    };
    std::vector<axis_wire> junction_wires_;
    int junction_layer_ = -1;
};
