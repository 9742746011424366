/*
 * Turns raw pointer positions into the press and cursor positions that a drawing gesture works
 * with. cursor_from_raw applies the constraint that the tool's pointer rule asks for, lets snap
 * choose between the plain point, the grid and a node, and stores the result in globals().tools.
 * press_update then reads that stored cursor from the second click on, so the cursor has to be up
 * to date before a later press is handled. Pitch, mode and layer window are worked out afresh on
 * each call from the live settings and the current tool.
 */
#include "edit/snapping.h"
#include "edit/hit_cache.h"
#include "edit/mouse_tool_base.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool is_board(const myGraphicsView *view)
{
    return view && view->document() && !view->document()->is_schematic;
}

// A double held within the int range (not a number gives 0), then made
// whole by truncating toward zero or by rounding.
int held_int(double v, bool rounded)
{
    // Not a number is the one value that differs from itself. It would pass both range tests below
    // and reach a conversion to int that has no defined result.
    if (!(v == v))
        return 0;
    // Both limits are tested before the conversion, because turning a double outside the int range
    // into an int is undefined.
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return rounded ? qRound(v) : int(v);
}

int trunc_int(double v) { return held_int(v, false); }
int round_int(double v) { return held_int(v, true); }

// Compares coordinates exactly, so a node one unit away is not found. When several nodes share the
// point, the first in document order wins.
node_data *node_at(const myDocument *doc, const QPoint &p)
{
    if (!doc)
        return nullptr;
    for (node_data *n : doc->nodes)
        if (n && n->x == p.x() && n->y == p.y())
            return n;
    return nullptr;
}

int sign_or_plus(qint64 d) { return d < 0 ? -1 : 1; }

// The current tool of the view, which says what it needs of snapping;
// nullptr: the view has no tool object (the defaults of the select tool).
const mouse_tool *tool_of(myGraphicsView *view)
{
    return view ? view->tool() : nullptr;
}

} // namespace

// The pitch stays a double because it need not be whole: a board size of 1 without PCB_grid_thou
// gives 3937.007874 units, and rounding that here would add up over many grid lines.
double grid_spacing(myGraphicsView *view)
{
    const live_values &live = globals().settings.live;
    if (is_board(view))
        return live.PCB_grid_size * (live.PCB_grid_thou ? 100.0 : 3937.007874);
    const mouse_tool *tool = tool_of(view);
    return tool && tool->fine_grid() ? live.SCH_artistic_grid : 10000.0;
}

// A schematic, and a view without a document, gets 'G' whatever the setting says. On a board 'I'
// holds only while the tool snaps to nodes, and an unknown setting also ends as 'G'.
char snap_mode(myGraphicsView *view)
{
    if (!is_board(view))
        return 'G';
    const char mode = globals().settings.live.PCB_grid_snap;
    if (mode == 'N')
        return 'N';
    if (mode != 'I')
        return 'G';
    const mouse_tool *tool = tool_of(view);
    return tool && tool->snaps_to_nodes() ? 'I' : 'G';
}

int nearest_grid_line(double s, int x)
{
    // A grid of no usable pitch leaves the position where it is.
    if (!(s > 0) || !std::isfinite(s))
        return x;
    // The candidates are the line toward zero and the next one away from it, each truncated to a
    // whole unit. With s = 3937.007874 and x = 6000 they are 3937 and 7874, at distances 2063 and
    // 1874, so 7874 is taken. With s = 100 and x = -150 the distances tie and -200 wins.
    const double k = std::trunc(double(x) / s);
    const double lower = std::trunc(s * k);
    const double other = std::trunc(x > 0 ? s * (k + 1) : s * (k - 1));
    const double dl = std::fabs(double(x) - lower);
    const double dother = std::fabs(double(x) - other);
    double best;
    if (dl < dother)
        best = lower;
    else if (dother < dl)
        best = other;
    else
        best = std::fabs(lower) > std::fabs(other) ? lower : other;
    return trunc_int(best);
}

QPoint nearest_grid(myGraphicsView *view, int x, int y)
{
    const double s = grid_spacing(view);
    return QPoint(nearest_grid_line(s, x), nearest_grid_line(s, y));
}

QPoint snap_displacement(myGraphicsView *view, int dx, int dy)
{
    const double s = grid_spacing(view);
    if (!(s > 0) || !std::isfinite(s))
        return QPoint(dx, dy);
    // Rounds the number of steps and not a position, so objects that lie off the grid keep their
    // offset from it. With s = 3937.007874 a dx of 6000 is 1.52 steps, which becomes 2 steps or
    // 7874 units.
    return QPoint(round_int(s * round_int(dx / s)), round_int(s * round_int(dy / s)));
}

void snap_layers(myGraphicsView *view, int &lo, int &hi)
{
    // This branch also takes a null view or one without a document, which is why the code below
    // may use view->document() unchecked.
    if (!is_board(view)) {
        lo = hi = LAYER_WIRE;
        return;
    }
    const mouse_tool *tool = tool_of(view);
    if (tool && tool->all_copper_layers()) {
        lo = LAYER_COPPER_TOP;
        hi = LAYER_COPPER_BOTTOM;
    } else {
        lo = hi = view->document()->current_layer;
    }
}

node_data *capture_node_full(const myDocument *doc, int lo, int hi, int x, int y)
{
    if (!doc)
        return nullptr;
    const QList<node_data *> &nodes = doc->nodes;
    const int count = nodes.size();
    for (int i = 0; i < count; ++i) {
        node_data *n = nodes.at(i);
        // The radius lives in the owner or the connections, far from the
        // node in memory: ask for them a few nodes ahead.
        if (i + 8 < count) {
            const node_data *ahead = nodes.at(i + 8);
            if (ahead && ahead->owner)
                __builtin_prefetch(&ahead->owner->width);
            else if (ahead && !ahead->connections.isEmpty())
                __builtin_prefetch(&ahead->connections.constFirst()->pen_width);
        }
        if (!n)
            continue;
        // Captured when the node lies in the layer window and the point
        // within its radius: half the owner's smaller side, or half the pen
        // of a connection in the window, whichever is larger.
        const double ddx = double(x) - n->x;
        const double ddy = double(y) - n->y;
        const double d2 = ddx * ddx + ddy * ddy;
        // A point exactly on the node counts as within reach even when the node has neither owner
        // nor connections and so has no radius.
        bool within = d2 == 0;
        if (n->owner && !within) {
            // Squares are compared, which needs no root. An owner of 6000 x 4000 has radius 2000,
            // so a point 1200 and 1600 units away (squares adding up to 4000000) is just captured.
            const double r = std::max(0.0, 0.5 * std::min(n->owner->width, n->owner->height));
            within = d2 <= r * r;
        }
        for (int k = 0; !within && k < n->connections.size(); ++k) {
            const myObject *c = n->connections.at(k);
            if (!c)
                continue;
            const double r = std::max(0.0, 0.5 * c->pen_width);
            within = d2 <= r * r && c->on_layers(lo, hi);
        }
        if (!within)
            continue;
        int from = 0, to = 0;
        // The range may come with its ends in either order, so they are sorted before the overlap
        // test with lo..hi.
        n->layer_range(from, to);
        if (from > to)
            std::swap(from, to);
        if (to < lo || from > hi)
            continue;
        return n;
    }
    return nullptr;
}

snap_result snap(myGraphicsView *view, int x, int y)
{
    snap_result r;
    const myDocument *doc = view ? view->document() : nullptr;
    const char mode = snap_mode(view);
    if (mode == 'N') {
        r.point = QPoint(x, y);
        r.node = node_at(doc, r.point);
        return r;
    }
    // In node mode the node comes from the capture alone, and a miss falls back to the bare grid
    // point. The other two modes look for a node exactly at the resulting point.
    if (mode == 'I' && doc) {
        int lo, hi;
        snap_layers(view, lo, hi);
        if (node_data *n = hit_cache::capture_node(doc, lo, hi, x, y)) {
            r.point = QPoint(n->x, n->y);
            r.node = n;
            return r;
        }
        r.point = nearest_grid(view, x, y);
        return r;
    }
    r.point = nearest_grid(view, x, y);
    r.node = node_at(doc, r.point);
    return r;
}

QPoint constrain_45(const QPoint &p, const QPoint &q)
{
    // The difference of two ints can exceed the int range, hence 64 bits. The zero tests that
    // follow also keep the division by dy from meeting a zero.
    const qint64 dx = qint64(q.x()) - p.x();
    const qint64 dy = qint64(q.y()) - p.y();
    if (dx == 0)
        return QPoint(p.x(), q.y());
    if (dy == 0)
        return QPoint(q.x(), p.y());
    // 0.4142 and 2.4142 are the tangents of 22.5 and 67.5 degrees, so each of the eight directions
    // gets an equal sector. On a diagonal the distance from p is kept: dx = 300 and dy = 400 give
    // l = 353, a point 353 units away on both axes.
    const double h = std::fabs(double(dx) / double(dy));
    if (h < 0.4142)
        return QPoint(p.x(), q.y());
    if (h > 2.4142)
        return QPoint(q.x(), p.y());
    const double l = std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) / 1.4142);
    return QPoint(trunc_int(p.x() + (dx < 0 ? -l : l)), trunc_int(p.y() + (dy < 0 ? -l : l)));
}

QPoint constrain_square(const QPoint &p, const QPoint &q)
{
    const qint64 dx = qint64(q.x()) - p.x();
    const qint64 dy = qint64(q.y()) - p.y();
    // The longer side sets the size and each axis keeps its own sign: dx = 300, dy = -500 leads to
    // p + (500, -500).
    const qint64 m = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    // A zero difference counts as positive.
    return QPoint(trunc_int(double(p.x() + sign_or_plus(dx) * m)), trunc_int(double(p.y() + sign_or_plus(dy) * m)));
}

// The direction is judged on the snapped offset f, l, while the corner is built from the raw q and
// left to the caller to snap. A direction lasts until the pointer is level with p or past it: 'B'
// holds while l < 0, then gives way to 'L' or 'R'.
QPoint orthogonal_corner(myGraphicsView *view, const QPoint &p, const QPoint &q, char &state)
{
    const QPoint g = nearest_grid(view, q.x(), q.y());
    const qint64 f = qint64(g.x()) - p.x();
    const qint64 l = qint64(g.y()) - p.y();
    const QPoint vertical(p.x(), q.y());
    const QPoint horizontal(q.x(), p.y());
    auto take_vertical = [&] {
        state = l < 0 ? 'B' : 'T';
        return vertical;
    };
    auto take_horizontal = [&] {
        state = f < 0 ? 'L' : 'R';
        return horizontal;
    };
    auto near_case = [&] {
        return (f < 0 ? -f : f) < (l < 0 ? -l : l) ? take_vertical() : take_horizontal();
    };
    // Within 10000 units of p on both axes the old direction is dropped and the longer offset
    // decides again, a tie going to horizontal. Returning to the press thus lets the route start
    // off another way.
    if ((f < 0 ? -f : f) <= 10000 && (l < 0 ? -l : l) <= 10000)
        return near_case();
    switch (state) {
    case 'B': return l < 0 ? vertical : take_horizontal();
    case 'T': return l > 0 ? vertical : take_horizontal();
    case 'L': return f < 0 ? horizontal : take_vertical();
    case 'R': return f > 0 ? horizontal : take_vertical();
    default: return near_case();
    }
}

snap_result cursor_from_raw(myGraphicsView *view, int x, int y)
{
    tool_state &tools = globals().tools;
    const QPoint raw(x, y);
    const bool control = view && view->control_alone;
    const mouse_tool *tool = tool_of(view);
    using rule = mouse_tool::pointer_rule;
    auto snap_at = [view](const QPoint &p) { return snap(view, p.x(), p.y()); };
    snap_result r;
    switch (tool ? tool->pointer() : rule::raw) {
    case rule::raw:
        r.point = raw;
        break;
    case rule::snapped:
        r = snap(view, x, y);
        break;
    case rule::route:
        if (control) {
            r = snap_at(raw);
            if (!is_board(view))
                tools.routing_corner = r.point;
        } else if (!is_board(view)) {
            // The grid point under the pointer is the far end of the L, and the returned point is
            // its corner. orthogonal_corner updates routing_direction in place for the next move.
            tools.routing_corner = nearest_grid(view, x, y);
            r = snap_at(orthogonal_corner(view, tools.press, raw, tools.routing_direction));
        } else {
            r = snap_at(constrain_45(tools.press, raw));
        }
        break;
    case rule::line_45:
        r = snap_at(control ? raw : constrain_45(tools.press, raw));
        break;
    case rule::square:
        r = snap_at(control ? raw : constrain_square(tools.press, raw));
        break;
    }
    tools.cursor = r.point;
    tools.cursor_node = r.node;
    return r;
}

void press_update(myGraphicsView *view, int x, int y)
{
    tool_state &tools = globals().tools;
    // The old press has to be saved before either branch below overwrites it.
    tools.previous_press = tools.press;
    tools.previous_press_node = tools.press_node;
    ++tools.click_count;
    if (tools.click_count <= 1) {
        tools.click_count = 1;
        const snap_result r = snap(view, x, y);
        tools.press = r.point;
        tools.press_node = r.node;
    } else {
        // Later clicks ignore x and y and take the cursor, which already carries the tool's
        // constraint, so the press lands where cursor_from_raw last put it.
        tools.press = tools.cursor;
        tools.press_node = tools.cursor_node;
    }
}
