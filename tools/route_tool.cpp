/*
 * Turns a series of clicks into a chain of wires joined by nodes, recorded as one undo macro. The
 * first click sets the start and creates a rubber wire; each later click makes the old end the new
 * start, and add_segment checks the rubber wire, gives it nodes and pushes it to the document,
 * after which a new rubber wire takes its place. The state goes from idle to started to routing,
 * and finish returns it to idle. The macro opens with the first segment that is really added. On a
 * board, the copper index taken at the first click serves the design-rule checks and the search
 * for ratsnest targets.
 */
#include "tools/route_tool.h"
#include "edit/my_graphics_view.h"
#include "edit/mouse_tools.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/report.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include "rules/plane_copper.h"
#include "edit/tool_window.h"
#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace {

using V = myGraphicsView;

QString tr(const char *text)
{
    return QCoreApplication::translate("route_tool", text);
}

// The owner of a node, as an undoable step: a via put on the end of a
// track owns the node there until the step is undone.
class set_node_owner : public QUndoCommand {
public:
    set_node_owner(node_data *node, myObject *owner) : node_(node), owner_(owner) {}
    // Redo and undo are the same swap: owner_ holds whichever owner the node does not have at the
    // moment. This works because the undo stack calls the two strictly in turn, starting with redo
    // on push.
    void redo() override { std::swap(node_->owner, owner_); }
    void undo() override { std::swap(node_->owner, owner_); }

private:
    // Both pointers are borrowed; the command deletes neither.
    node_data *node_;
    myObject *owner_;
};

// A null or unowned node gives false, so callers need no check of their own.
bool is_pad_node(const node_data *n)
{
    return n && n->owner && n->owner->kind == OBJ_PAD;
}

} // namespace

route_tool::route_tool(myGraphicsView &view) : mouse_tool(view) {}

route_tool::~route_tool() = default;

int route_tool::code() const
{
    return V::tool_wire;
}

QString &route_tool::macro_text()
{
    static QString t = QStringLiteral("Insert Wire");
    return t;
}

myDocument *route_tool::doc() const
{
    return view().document();
}

bool route_tool::on_board() const
{
    return doc() && !doc()->is_schematic;
}

// A layer not listed falls back to the normal width on a schematic and to the copper width on a
// board.
double route_tool::layer_pen_width(int layer, bool schematic)
{
    const live_values &l = globals().settings.live;
    if (schematic) {
        switch (layer) {
        case LAYER_FRAME: return l.SCH_pen_width_frame;
        case LAYER_WIRE: return l.SCH_pen_width_wire;
        default: return l.SCH_pen_width_normal;
        }
    }
    switch (layer) {
    case LAYER_COPPER_TOP:
    case LAYER_COPPER_BOTTOM: return l.PCB_pen_width_copper;
    case LAYER_SILK_TOP:
    case LAYER_SILK_BOTTOM: return l.PCB_pen_width_silk;
    case LAYER_PASTE_TOP:
    case LAYER_PASTE_BOTTOM: return l.PCB_pen_width_paste;
    case LAYER_MASK_TOP:
    case LAYER_MASK_BOTTOM: return l.PCB_pen_width_mask;
    case LAYER_BOARD: return l.PCB_pen_width_board;
    case LAYER_HELP: return l.PCB_pen_width_help;
    default: return l.PCB_pen_width_copper;
    }
}

node_data *route_tool::nearest_of(const std::vector<node_data *> &targets, int x, int y)
{
    node_data *best = nullptr;
    qint64 best_d = 0;
    for (node_data *t : targets) {
        // Widened before subtracting and squaring: an offset of 100000 squares to 10^10, which a
        // 32-bit int cannot hold.
        const qint64 dx = qint64(t->x) - x, dy = qint64(t->y) - y;
        const qint64 d = dx * dx + dy * dy;
        if (!best || d < best_d) {
            best = t;
            best_d = d;
        }
    }
    return best;
}

// A node out of reach of the current layer becomes nullptr, and the click then counts as one in
// free space at the same point. The range may come in either order, hence the swap.
node_data *route_tool::usable(node_data *n) const
{
    if (!n || !doc())
        return nullptr;
    int from = 0, to = 0;
    n->layer_range(from, to);
    if (from > to)
        std::swap(from, to);
    const int l = doc()->current_layer;
    return from <= l && l <= to ? n : nullptr;
}

// ---------------------------------------------------------------------------
// Events

void route_tool::press(const tool_event &e)
{
    myDocument *d = doc();
    if (!d)
        return;
    tool_state &t = globals().tools;
    // Set before first_click, which takes the layer of the rubber wire, its pen width and the
    // junction list from current_layer.
    if (d->is_schematic) {
        d->current_layer = LAYER_WIRE;
        t.routing_direction = '?';
    }
    // A click continues a route only when the click count is above 1, the state is not idle and
    // the operation is running; otherwise it starts afresh.
    if (e.click_count <= 1 || state_ == step::idle || !t.operation_in_progress)
        first_click(e);
    else
        later_click(e);
    // The rubber track follows the pointer at once, after the first click
    // too: the pointer target is then measured from the new start, so a
    // double click where the route begins adds nothing.
    cursor_from_raw(&view(), e.point.x(), e.point.y());
    // At the press point every direction gives the point itself; the
    // direction stays undecided until the pointer leaves the press.
    if (d->is_schematic)
        t.routing_direction = '?';
    move(e);
}

void route_tool::move(const tool_event &e)
{
    // Stored before the guard, so the raw position is current even when no route is running. Only
    // a repaint is requested here; paint_feedback works out the geometry.
    raw_ = e.point;
    if (!globals().tools.operation_in_progress || state_ == step::idle)
        return;
    shown_ = true;
    view().viewport()->update();
}

void route_tool::right_press(const tool_event &)
{
    if (!globals().tools.operation_in_progress || state_ == step::idle)
        return;
    current_tool_window().popup_route_menu(on_board(), QCursor::pos());
}

// Also reached for a route without segments, where close_macro finds nothing to close. rubber_
// keeps its pointer, but rubber_track returns nullptr once the state is idle.
void route_tool::finish()
{
    ratsnest_shown_ = false;
    targets_.clear();
    nearest_ = nullptr;
    if (myDocument *d = doc())
        d->ratsnest_stale = true;
    close_macro();
    globals().highlight_active = false;
    state_ = step::idle;
    keep_macro_ = false;
    shown_ = false;
    copper_.reset();
    junction_wires_.clear();
    junction_layer_ = -1;
}

// ---------------------------------------------------------------------------
// Clicks

void route_tool::first_click(const tool_event &e)
{
    app_state &g = globals();
    tool_state &t = g.tools;
    myDocument *d = doc();
    t.click_count = 1;
    // Start and end coincide after the first click. The next click moves the end into the start
    // through advance, so this point becomes the start of the first segment.
    start_ = end_ = e.press;
    start_node_ = end_node_ = usable(e.press_node);
    accepted_ = 0;
    routed_net_ = 0;
    macro_open_ = keep_macro_ = false;
    shown_ = false;
    targets_.clear();
    nearest_ = nullptr;
    ratsnest_shown_ = false;
    copper_.reset();
    g.highlight_active = false;
    // Comes after routed_net_ is reset, because new_rubber copies that value; start_board_route
    // puts in the real net later.
    new_rubber(layer_pen_width(d->current_layer, d->is_schematic));
    deselect_all(d);
    t.operation_in_progress = true;
    state_ = step::started;
    // Gathered once here, so that check_junction need not walk the whole scene for each new node.
    collect_junction_wires();
    if (on_board())
        start_board_route();
}

void route_tool::start_board_route()
{
    app_state &g = globals();
    myDocument &d = *doc();
    // The nets are recomputed first, since both the node's net and the net keys of the copper are
    // read below.
    recompute_board_nets(d);
    copper_ = copper_index_handle(d);
    g.highlight_active = true;
    const int layer = d.current_layer;
    // A node under the press decides the net, even if other copper lies there too.
    if (end_node_) {
        // A start on a net-0 node routes net 0, like one in free space.
        routed_net_ = end_node_->net;
    } else {
        // The first copper of the current layer under the press.
        const copper_shape at = line_shape(end_, end_, 0, layer, layer);
        std::vector<int> near;
        copper_->query(at, 0, near);
        for (int i : near) {
            const copper_shape &s = copper_->shape(i);
            // The query yields candidates only. A hit must also span the current layer and touch
            // the press point, which is tested as a line of no length and no width at zero
            // clearance.
            if (s.lo <= layer && layer <= s.hi && !clear(at, s, clearance_values::zero())) {
                routed_net_ = copper_->object(i)->net_key;
                break;
            }
        }
    }
    // The rubber wire was created before the net was known, so it receives it now.
    rubber_->net_key = routed_net_;
    // Writes the mark of every scene object, so marks left from elsewhere are cleared as well;
    // with net 0 nothing stays marked.
    for (myObject *o : d.scene)
        o->marked = routed_net_ != 0 && o->net_key == routed_net_;
    // From a pad: the pads of the net not yet on its copper are the targets.
    const myObject *pad = end_node_ && is_pad_node(end_node_) && routed_net_ != 0 ? end_node_->owner : nullptr;
    if (pad)
        collect_targets(*pad);
    ratsnest_shown_ = !targets_.empty();
    nearest_ = nearest_of(targets_, end_.x(), end_.y());
}

// The copper island of the pad is flooded from the pad alone (touching
// copper through the index and the planes' fill), not numbered over the
// whole board: the pads of the net outside it, in scene order, are the
// same targets.
void route_tool::collect_targets(const myObject &pad)
{
    const copper_index &index = *copper_;
    const int n = index.size();
    int seed = -1;
    std::vector<int> near;
    index.query(shape_of(pad), 0, near);
    // The flood needs the pad's number in the index, which is found by querying the pad's own
    // shape. Without a match there are no targets, and the ratsnest stays hidden.
    for (int i : near)
        if (index.object(i) == &pad)
            seed = i;
    if (seed < 0)
        return;
    // The planes' fill joins what it touches.
    const std::vector<char> on_island = copper_reach(index, *plane_pieces_of(*doc()), seed);
    for (int i = 0; i < n; ++i) {
        myObject *o = index.object(i);
        if (!on_island[size_t(i)] && o->kind == OBJ_PAD && o->net_key == routed_net_ && o->node1)
            targets_.push_back(o->node1);
    }
}

// When a segment from B to C is refused, advance has already made B the start and C the end.
// step_back sets the end to B again, so the next click once more starts from B.
void route_tool::later_click(const tool_event &e)
{
    advance(e.press, e.press_node);
    if (!add_segment())
        step_back();
}

void route_tool::advance(const QPoint &p, node_data *n)
{
    start_ = end_;
    start_node_ = end_node_;
    end_ = p;
    end_node_ = usable(n);
}

void route_tool::step_back()
{
    tool_state &t = globals().tools;
    end_ = start_;
    end_node_ = start_node_;
    // The recorded press goes back as well, so that it agrees with the end of the route.
    t.press = start_;
    t.press_node = start_node_;
}

// A fresh object is needed each time, because the previous rubber wire has become part of the
// document. It begins with no length at end_; add_leg's caller therefore has to place it with
// set_rubber.
void route_tool::new_rubber(double pen_width)
{
    myDocument *d = doc();
    rubber_ = d->create_object(OBJ_WIRE);
    rubber_->layer = rubber_->layer_to = d->current_layer;
    rubber_->pen_width = pen_width;
    rubber_->x1 = rubber_->x2 = end_.x();
    rubber_->y1 = rubber_->y2 = end_.y();
    rubber_->net_key = on_board() ? routed_net_ : 0;
}

bool route_tool::drc_allows()
{
    app_state &g = globals();
    // One accepted violation covers the rest of the route; first_click sets the count back to 0.
    if (accepted_ > 0)
        return true;
    const copper_shape line = shape_of(*rubber_);
    const copper_index &index = copper_ ? *copper_ : copper_index_of(*doc());
    QString text;
    report_kind kind = report_kind::critical;
    // Crossings are looked for first, with zero clearance, and are critical. The wider clearances
    // are tried only when there is no crossing and the low insulation check is on.
    if (first_other_net_conflict(index, line, rubber_->net_key, clearance_values::zero())) {
        text = tr("DRC error: net crossing\nAccept (Enter) or Step Backward (Esc)");
    } else if (g.drc.low_insulation_on && first_other_net_conflict(index, line, rubber_->net_key, g.drc.realtime)) {
        text = tr("DRC error: low insulation\nAccept (Enter) or Step Backward (Esc)");
        kind = report_kind::warning;
    } else {
        return true;
    }
    // Answer 0 is the Accept button; any other answer counts as stepping back.
    const int answer = report_ask(text, {tr("&Accept"), tr("&Step Backward.")}, 0, 1, QStringLiteral("Molvex"), kind);
    if (answer != 0)
        return false;
    ++accepted_;
    return true;
}

bool route_tool::track_bend(const QPoint &from, const QPoint &to, bool diagonal_at_end, QPoint *bend)
{
    const qint64 dx = qint64(to.x()) - from.x(), dy = qint64(to.y()) - from.y();
    const qint64 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    // Horizontal, vertical and exact diagonal segments need no corner; a segment of no length ends
    // here too.
    if (ax == 0 || ay == 0 || ax == ay)
        return false;
    // The diagonal covers the shorter offset on both axes. From (0, 0) to (10, 4) it spans 4: at
    // the end the corner is (6, 0), at the start it is (4, 4).
    const qint64 m = std::min(ax, ay);
    const qint64 mx = dx < 0 ? -m : m, my = dy < 0 ? -m : m;
    if (bend)
        *bend = diagonal_at_end ? QPoint(int(to.x() - mx), int(to.y() - my)) : QPoint(int(from.x() + mx), int(from.y() + my));
    return true;
}

bool route_tool::bend_of(const QPoint &to, const node_data *to_node, QPoint *bend) const
{
    // Only board tracks, and only while the 45-degree constraint holds
    // (Ctrl frees the angle).
    if (!on_board() || view().control_alone)
        return false;
    // The diagonal goes where the route meets a node (a pad off the grid)
    // and the long straight run stays on the grid; leaving a pad with
    // nothing on the far end, it goes at the pad.
    const bool at_end = to_node != nullptr || start_node_ == nullptr;
    // paint_feedback makes this choice itself for the preview, so a change here needs one there.
    return track_bend(start_, to, at_end, bend);
}

void route_tool::set_rubber(const QPoint &a, const QPoint &b)
{
    rubber_->x1 = a.x();
    rubber_->y1 = a.y();
    rubber_->x2 = b.x();
    rubber_->y2 = b.y();
    rubber_->net_key = on_board() ? routed_net_ : 0;
}

// Needs start_node_ to exist, since the corner takes its net from it. Afterwards the corner is the
// start and a new rubber wire is ready for the second leg.
void route_tool::add_leg(const QPoint &to)
{
    myDocument *d = doc();
    QUndoStack *stack = view().undo_stack();
    node_data *corner = d->create_node(to.x(), to.y());
    corner->net = start_node_->net;
    // Pushed before the wire that uses it, so undo removes the wire first and the node after it.
    stack->push(new add_node(*d, corner));
    rubber_->node1 = start_node_;
    rubber_->node2 = corner;
    rubber_->marked = true;
    rubber_->refresh(d);
    stack->push(new add_object(*d, rubber_));
    // Straight legs join the list, so later points of the same route can form a junction on them.
    // Diagonal ones are left out, as the list holds only horizontal and vertical wires.
    if (junction_layer_ == d->current_layer && (rubber_->x1 == rubber_->x2 || rubber_->y1 == rubber_->y2))
        junction_wires_.push_back({rubber_->x1, rubber_->y1, rubber_->x2, rubber_->y2, rubber_});
    const double pen = std::trunc(rubber_->pen_width);
    start_ = to;
    start_node_ = corner;
    new_rubber(pen);
}

// Works in a fixed order: reject an empty segment, check the rules, open the macro, make the start
// node, add the bend, make or take the end node, and push the wire. Everything that can refuse
// comes before the first change to the document.
bool route_tool::add_segment()
{
    myDocument *d = doc();
    if (!d || state_ == step::idle)
        return false;
    // With an end node the nodes are compared, otherwise the points.
    if (end_node_ ? end_node_ == start_node_ : end_ == start_)
        return false;
    QPoint bend;
    const bool bent = bend_of(end_, end_node_, &bend);
    if (on_board() && globals().drc.realtime_on) {
        // Both legs of a bent segment are checked before either is added.
        if (bent) {
            set_rubber(start_, bend);
            if (!drc_allows())
                return false;
            set_rubber(bend, end_);
        } else {
            set_rubber(start_, end_);
        }
        if (!drc_allows())
            return false;
    }
    // The check leaves the rubber wire on the last leg tested, so it is put back on the first one
    // to be added.
    set_rubber(start_, bent ? bend : end_);

    myGraphicsView::updates_paused pause(&view());
    QUndoStack *stack = view().undo_stack();
    // Read before macro_open_ and state_ change below, as both would make it false.
    const bool first_segment = !macro_open_ && state_ == step::started;
    if (!macro_open_) {
        // Opened only now, so a route that never gains a segment leaves no step in the history.
        stack->beginMacro(macro_text());
        macro_open_ = true;
    }
    state_ = step::routing;
    if (!start_node_) {
        // A start in free space gets its node only with the first segment. Its net is never
        // negative: a routed net below 0 is stored as 0.
        start_node_ = d->create_node(start_.x(), start_.y());
        start_node_->net = on_board() ? std::max(routed_net_, 0) : 0;
        stack->push(new add_node(*d, start_node_));
        // A route that begins inside a wire splits that wire at the start, without ending the
        // route.
        if (first_segment)
            check_junction(start_node_);
    }
    if (bent) {
        add_leg(bend);
        set_rubber(start_, end_);
    }
    rubber_->node1 = start_node_;
    bool ends = false;
    if (!end_node_) {
        end_node_ = d->create_node(end_.x(), end_.y());
        end_node_->net = start_node_->net;
        stack->push(new add_node(*d, end_node_));
        // Reaching the inside of a wire ends the route, just as reaching an existing node does.
        ends = check_junction(end_node_);
    } else {
        ends = true;
        // Pads keep their nets (the netlist update owns them); any other
        // node takes the start's net as a step of the route.
        if (end_node_->net != start_node_->net && !is_pad_node(end_node_))
            stack->push(new change_pad_net_id(*d, start_node_->net, end_node_));
    }
    rubber_->node2 = end_node_;
    rubber_->marked = true;
    rubber_->refresh(d);
    stack->push(new add_object(*d, rubber_));
    // Keeps hold of the wire just added, because new_rubber below replaces rubber_ while its ends
    // and pen width are still needed.
    const myObject *added = rubber_;
    deselect_all(d);
    if (ends) {
        // With keep_macro_ set, the caller must end the route itself. True is returned either way,
        // so callers have to look at state_ to learn whether the route is over.
        if (!keep_macro_)
            end_route();
        return true;
    }
    if (on_board())
        nearest_ = nearest_of(targets_, end_.x(), end_.y());
    if (junction_layer_ == d->current_layer && (added->x1 == added->x2 || added->y1 == added->y2))
        junction_wires_.push_back({added->x1, added->y1, added->x2, added->y2, const_cast<myObject *>(added)});
    new_rubber(std::trunc(added->pen_width));
    return true;
}

void route_tool::collect_junction_wires()
{
    myDocument *d = doc();
    junction_wires_.clear();
    junction_layer_ = d->current_layer;
    const int l = junction_layer_;
    for (myObject *o : d->scene) {
        if (o->kind != OBJ_WIRE || !o->node1 || !o->node2)
            continue;
        // The two layers may come in either order; a wire that spans the current layer counts as
        // well as one lying on it alone.
        int lo = o->layer, hi = o->layer_to;
        if (lo > hi)
            std::swap(lo, hi);
        if (l < lo || l > hi)
            continue;
        const node_data &a = *o->node1, &b = *o->node2;
        if (a.x == b.x || a.y == b.y)
            junction_wires_.push_back({a.x, a.y, b.x, b.y, o});
    }
}

bool route_tool::check_junction(node_data *n)
{
    myDocument *d = doc();
    if (!d || !n)
        return false;
    // The list is valid for one layer only, so a change of layer during the route rebuilds it from
    // the scene.
    if (junction_layer_ != d->current_layer)
        collect_junction_wires();
    for (size_t i = 0; i < junction_wires_.size(); ++i) {
        const axis_wire &w = junction_wires_[i];
        if (w.wire == rubber_)
            continue;
        // Strictly inside: on a wire from (0, 0) to (10, 0) a node at (4, 0) splits it, while one
        // at (10, 0) does not.
        const bool inside = (w.y1 == n->y && w.y2 == n->y && n->x > std::min(w.x1, w.x2) && n->x < std::max(w.x1, w.x2))
                            || (w.x1 == n->x && w.x2 == n->x && n->y > std::min(w.y1, w.y2)
                                && n->y < std::max(w.y1, w.y2));
        if (!inside)
            continue;
        auto *split = new connection_insert_node(*d, w.wire, n);
        view().undo_stack()->push(split);
        // The two halves take the split wire's place in the list.
        const myObject *a = split->first_wire(), *b = split->second_wire();
        // w refers into this vector and must not be used from here on: this line overwrites its
        // entry, and the insert may move the storage.
        junction_wires_[i] = {a->x1, a->y1, a->x2, a->y2, split->first_wire()};
        junction_wires_.insert(junction_wires_.begin() + long(i) + 1, {b->x1, b->y1, b->x2, b->y2, split->second_wire()});
        return true;
    }
    return false;
}

void route_tool::close_macro()
{
    if (macro_open_) {
        // Cleared before endMacro, so a further call finds the macro already closed.
        macro_open_ = false;
        view().undo_stack()->endMacro();
    }
}

void route_tool::end_route()
{
    if (globals().tools.operation_in_progress)
        finish_operation(&view());
    else
        finish();
}

// ---------------------------------------------------------------------------
// The route menu

bool route_tool::advance_to_context()
{
    tool_state &t = globals().tools;
    if (state_ == step::idle || !t.operation_in_progress)
        return false;
    // The pointer target from the right press, taken as a click there.
    const snap_result c = cursor_from_raw(&view(), t.context_position.x(), t.context_position.y());
    // The old press is saved before the new one overwrites it.
    t.previous_press = t.press;
    t.previous_press_node = t.press_node;
    ++t.click_count;
    t.press = c.point;
    t.press_node = c.node;
    advance(c.point, c.node);
    // The same test as in add_segment, but here an empty segment ends the route instead of waiting
    // for another click.
    if (end_node_ ? end_node_ == start_node_ : end_ == start_) {
        end_route();
        return false;
    }
    return true;
}

void route_tool::finish_here()
{
    if (!advance_to_context())
        return;
    // The empty segment is already ruled out, so a failure here means the user stepped back from a
    // violation; the route goes on from its former end.
    if (!add_segment()) {
        step_back();
        return;
    }
    // add_segment has already ended the route if it reached a node or a wire.
    if (state_ != step::idle)
        end_route();
}

void route_tool::finish_on_via()
{
    if (!advance_to_context())
        return;
    // Without this, a segment reaching a node would close the macro at once, and the via would
    // become separate steps in the history. It is cleared right after the call, whether or not the
    // segment was added.
    keep_macro_ = true;
    const bool added = add_segment();
    keep_macro_ = false;
    if (!added) {
        step_back();
        return;
    }
    node_data *n = end_node_;
    myDocument *d = doc();
    // A via goes only where no pad or via owns the node already: a segment
    // that ended on a pad leaves the pad as it is.
    if (on_board() && n && !n->owner) {
        myGraphicsView::updates_paused pause(&view());
        const live_values &l = globals().settings.live;
        myObject *via = d->create_object(OBJ_VIA);
        via->layer = static_cast<unsigned char>(l.PCB_via_layer_from);
        via->layer_to = static_cast<unsigned char>(l.PCB_via_layer_to);
        via->width = via->height = l.PCB_via_width;
        via->drill = l.PCB_via_drill;
        via->number = 0;
        via->text = QStringLiteral("0");
        via->node1 = n;
        via->x1 = n->x;
        via->y1 = n->y;
        via->net_key = routed_net_;
        via->marked = true;
        QUndoStack *stack = view().undo_stack();
        // The owner is set before the via is added, so undo takes the via out first and then gives
        // the node its former owner back.
        stack->push(new set_node_owner(n, via));
        stack->push(new add_object(*d, via));
        deselect_all(d);
    }
    end_route();
}

void route_tool::exit()
{
    if (state_ == step::idle)
        return;
    globals().highlight_active = false;
    ratsnest_shown_ = false;
    // The rubber wire is dropped, while segments already added stay as one undo step.
    end_route();
}

// ---------------------------------------------------------------------------
// Painting

void route_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const app_state &g = globals();
    const myDocument *d = doc();
    if (!d || !g.tools.operation_in_progress || state_ == step::idle)
        return;
    const QPoint cursor = g.tools.cursor;
    // Drawn even before the pointer moves; the rubber wire below waits for shown_.
    if (ratsnest_shown_ && nearest_) {
        QPen pen(g.settings.roles[ROLE_DYNAMIC_RATSNEST].colour);
        // Cosmetic with width 0 keeps the line one pixel wide at any scale.
        pen.setCosmetic(true);
        pen.setWidth(0);
        painter.setPen(pen);
        painter.drawLine(m.map(QPointF(nearest_->x, nearest_->y)).toPoint(), m.map(QPointF(cursor)).toPoint());
    }
    if (!shown_)
        return;
    const node_data *n = g.tools.cursor_node;
    const QPoint target = n ? QPoint(n->x, n->y) : cursor;
    paint_context ctx;
    ctx.doc = d;
    ctx.current_tool = code();
    ctx.operation_in_progress = true;
    const QColor half = selection_half(*d);
    shared_pen.setColor(half);
    shared_brush.setColor(half);
    // A track that would leave 45 degrees shows the bend the click makes.
    QPoint bend;
    const bool bent = on_board() && !view().control_alone && track_bend(end_, target, n || !end_node_, &bend);
    // The rubber wire itself serves as the preview, starting from end_, where the next segment
    // will begin. These coordinates are temporary: add_segment sets them anew before using them.
    rubber_->x1 = end_.x();
    rubber_->y1 = end_.y();
    // One object draws both legs: it is painted up to the bend, then moved to start there for the
    // rest.
    if (bent) {
        rubber_->x2 = bend.x();
        rubber_->y2 = bend.y();
        paint_object(*rubber_, painter, m, ctx);
        rubber_->x1 = bend.x();
        rubber_->y1 = bend.y();
    }
    rubber_->x2 = target.x();
    rubber_->y2 = target.y();
    paint_object(*rubber_, painter, m, ctx);
    if (d->is_schematic) {
        // The second leg of the L-shaped route, to the grid point nearest
        // the pointer.
        const QPoint corner = nearest_grid(&view(), raw_.x(), raw_.y());
        QPen dotted(half, 0, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(m.map(QPointF(corner)).toPoint(), m.map(QPointF(rubber_->x2, rubber_->y2)).toPoint());
    }
}
