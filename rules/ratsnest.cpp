/*
 * Joins the separate copper islands of each net by straight pad-to-pad lines of least total
 * length, and resolves, measures and counts the result. compute_ratsnest refreshes the islands,
 * groups the pads by net and hands each group to net_lines, which grows the tree in rounds:
 * union_find holds which points are joined, and point_tree finds the nearest point of another
 * component. Lines carry a node's list position and serial instead of a pointer, so later readers
 * go through ratsnest_node, which rejects an end that no longer matches.
 */
#include "rules/ratsnest.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using dist2 = unsigned __int128;   // squared distances of any two int points fit
// Marks a component that has no candidate edge yet this round; while it stands, the matching
// best_i and best_j are leftovers and must not be read.
constexpr dist2 no_distance = ~dist2(0);

struct point {
    qint64 x, y;
    ratsnest_end end;
    int island;
};

dist2 distance2(const point &a, const point &b)
{
    const quint64 dx = quint64(a.x > b.x ? a.x - b.x : b.x - a.x);
    const quint64 dy = quint64(a.y > b.y ? a.y - b.y : b.y - a.y);
    return dist2(dx) * dx + dist2(dy) * dy;
}

// Sets of joined points. The root of a set is its smallest index, so a component's number is also
// a valid point index and can index arrays of n entries.
struct union_find {
    std::vector<int> parent;
    explicit union_find(int n) : parent(size_t(n)) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int a)
    {
        while (parent[size_t(a)] != a) {
            parent[size_t(a)] = parent[size_t(parent[size_t(a)])];
            a = parent[size_t(a)];
        }
        return a;
    }
    bool join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        parent[size_t(std::max(a, b))] = std::min(a, b);
        return true;
    }
};

// A tree of boxes over the points of one net; each box knows whether all its
// points belong to one component, so a search for the nearest point of
// another component skips whole boxes of its own.
class point_tree {
public:
    explicit point_tree(const std::vector<point> &pts) : pts_(pts), order_(pts.size())
    {
        std::iota(order_.begin(), order_.end(), 0);
        if (!pts.empty())
            build(0, int(pts.size()));
    }

    // Every box's component from comp (point -> component), or -1 when mixed.
    void label(const std::vector<int> &comp)
    {
        // build stores a parent before its children, so walking backwards labels both children
        // before the box that combines them.
        for (int i = int(boxes_.size()) - 1; i >= 0; --i) {
            box &b = boxes_[size_t(i)];
            if (b.left < 0) {
                int c = comp[size_t(order_[size_t(b.lo)])];
                for (int k = b.lo + 1; k < b.hi && c >= 0; ++k)
                    if (comp[size_t(order_[size_t(k)])] != c)
                        c = -1;
                b.comp = c;
            } else {
                const int l = boxes_[size_t(b.left)].comp, r = boxes_[size_t(b.right)].comp;
                // Two mixed children give -1 == -1 and stay mixed; components are point indexes,
                // so -1 is never one of them.
                b.comp = l == r ? l : -1;
            }
        }
    }

    // The nearest point of another component than comp[i], improving on
    // (best, best_i, best_j): an edge is better when shorter, then by its
    // smaller point index, then by its larger one.
    void nearest_foreign(int i, const std::vector<int> &comp, dist2 &best, int &best_i, int &best_j) const
    {
        if (!boxes_.empty())
            search(0, i, comp, best, best_i, best_j);
    }

private:
    struct box {
        qint64 l, t, r, b;
        int lo, hi;              // range of order_
        int left = -1, right = -1;
        int comp = -1;
    };

    int build(int lo, int hi)
    {
        // The box is filled in by index at the end, because the recursive calls grow boxes_ and
        // may move its elements.
        const int index = int(boxes_.size());
        boxes_.push_back(box());
        qint64 l = std::numeric_limits<qint64>::max(), t = l, r = std::numeric_limits<qint64>::min(), b = r;
        for (int k = lo; k < hi; ++k) {
            const point &p = pts_[size_t(order_[size_t(k)])];
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
        int left = -1, right = -1;
        // Splitting at the median position, across the longer side, keeps the depth logarithmic
        // even when many pads share a place: 9 points become 4 and 5, and 8 or fewer stay a leaf.
        if (hi - lo > 8) {
            const bool by_x = r - l >= b - t;
            const int mid = lo + (hi - lo) / 2;
            std::nth_element(order_.begin() + lo, order_.begin() + mid, order_.begin() + hi, [&](int a, int c) {
                const point &pa = pts_[size_t(a)], &pc = pts_[size_t(c)];
                return by_x ? pa.x < pc.x : pa.y < pc.y;
            });
            left = build(lo, mid);
            right = build(mid, hi);
        }
        box &me = boxes_[size_t(index)];
        me.l = l;
        me.t = t;
        me.r = r;
        me.b = b;
        me.lo = lo;
        me.hi = hi;
        me.left = left;
        me.right = right;
        return index;
    }

    static dist2 box_distance2(const point &p, const box &b)
    {
        const quint64 dx = quint64(p.x < b.l ? b.l - p.x : p.x > b.r ? p.x - b.r : 0);
        const quint64 dy = quint64(p.y < b.t ? b.t - p.y : p.y > b.b ? p.y - b.b : 0);
        return dist2(dx) * dx + dist2(dy) * dy;
    }

    // Compares the ends as smaller and larger index, so an edge ranks the same whichever end found
    // it. At equal length, edge 7-2 beats 3-4 because 2 is less than 3.
    static bool better(dist2 d, int a, int b, dist2 best, int best_i, int best_j)
    {
        const int lo = std::min(a, b), hi = std::max(a, b);
        const int best_lo = std::min(best_i, best_j), best_hi = std::max(best_i, best_j);
        if (d != best)
            return d < best;
        if (lo != best_lo)
            return lo < best_lo;
        return hi < best_hi;
    }

    void search(int bi, int i, const std::vector<int> &comp, dist2 &best, int &best_i, int &best_j) const
    {
        const box &bx = boxes_[size_t(bi)];
        const int mine = comp[size_t(i)];
        if (bx.comp == mine)
            return;
        const point &p = pts_[size_t(i)];
        // Only a strictly farther box is skipped: one at exactly the best distance may still hold
        // an edge that wins on its indexes. The bound is the whole component's, so what earlier
        // points found prunes the search for later ones.
        if (best != no_distance && box_distance2(p, bx) > best)
            return;
        if (bx.left < 0) {
            for (int k = bx.lo; k < bx.hi; ++k) {
                const int j = order_[size_t(k)];
                if (comp[size_t(j)] == mine)
                    continue;
                const dist2 d = distance2(p, pts_[size_t(j)]);
                if (best == no_distance || better(d, i, j, best, best_i, best_j)) {
                    best = d;
                    best_i = i;
                    best_j = j;
                }
            }
            return;
        }
        // The nearer box first, so the bound tightens early.
        int first = bx.left, second = bx.right;
        if (box_distance2(p, boxes_[size_t(second)]) < box_distance2(p, boxes_[size_t(first)]))
            std::swap(first, second);
        search(first, i, comp, best, best_i, best_j);
        search(second, i, comp, best, best_i, best_j);
    }

    // Held by reference: the points must outlive the tree and keep their order, since order_ holds
    // indexes into them.
    const std::vector<point> &pts_;
    std::vector<int> order_;
    std::vector<box> boxes_;
};

// The lines of one net (points in scene order): islands first joined at no
// cost, then rounds in which every component takes its shortest edge to
// another component. Edges are ordered strictly (length, then indexes), so
// the rounds build the one minimum tree of that order and never a cycle.
void net_lines(int net, const std::vector<point> &pts, ratsnest &out)
{
    const int n = int(pts.size());
    union_find uf(n);
    QHash<int, int> first_on_island;
    for (int i = 0; i < n; ++i) {
        auto it = first_on_island.constFind(pts[size_t(i)].island);
        if (it == first_on_island.constEnd())
            first_on_island.insert(pts[size_t(i)].island, i);
        else
            uf.join(it.value(), i);
    }
    int components = first_on_island.size();
    if (components < 2)
        return;
    point_tree tree(pts);
    std::vector<int> comp(static_cast<size_t>(n));
    std::vector<dist2> best(static_cast<size_t>(n));
    std::vector<int> best_i(static_cast<size_t>(n)), best_j(static_cast<size_t>(n));
    while (components > 1) {
        // Labels are frozen for the round: the joins below must not change which points count as
        // foreign while the edges are being chosen.
        for (int i = 0; i < n; ++i)
            comp[size_t(i)] = uf.find(i);
        tree.label(comp);
        std::fill(best.begin(), best.end(), no_distance);
        for (int i = 0; i < n; ++i) {
            const int c = comp[size_t(i)];
            tree.nearest_foreign(i, comp, best[size_t(c)], best_i[size_t(c)], best_j[size_t(c)]);
        }
        for (int c = 0; c < n; ++c) {
            if (comp[size_t(c)] != c || best[size_t(c)] == no_distance)
                continue;
            const int i = best_i[size_t(c)], j = best_j[size_t(c)];
            // Two components often choose the same edge, and the second join then fails. Pads at x
            // = 0, 10 and 30 on separate islands choose 0-1, 1-0 and 2-1: the second is refused,
            // two lines are added and one round is enough.
            if (uf.join(i, j)) {
                out.push_back({net, pts[size_t(i)].end, pts[size_t(j)].end});
                --components;
            }
        }
    }
}

} // namespace

ratsnest compute_ratsnest(myDocument &board)
{
    ratsnest out;
    // Must come first: the points below read each pad's island number as this call leaves it.
    compute_copper_islands(board);
    // Where each pad's node stands in the board's node list.
    QHash<const node_data *, int> place;
    for (int i = 0; i < board.nodes.size(); ++i) {
        const node_data *n = board.nodes[i];
        if (n && n->owner && n->owner->kind == OBJ_PAD)
            place.insert(n, i);
    }
    // Pads with a net, grouped by net in scene order.
    std::vector<std::pair<int, int>> by_net;   // (net, position in pads)
    std::vector<myObject *> pads;
    for (myObject *o : board.scene)
        if (o->kind == OBJ_PAD && o->node1 && o->node1->net > 0 && place.contains(o->node1)) {
            by_net.push_back({o->node1->net, int(pads.size())});
            pads.push_back(o);
        }
    // Pairs sort by net and then by position, so each net becomes one run with its pads still in
    // scene order: (5,0), (2,1), (5,2) becomes (2,1), (5,0), (5,2).
    std::sort(by_net.begin(), by_net.end());
    std::vector<point> pts;
    for (size_t k = 0; k < by_net.size();) {
        const int net = by_net[k].first;
        pts.clear();
        for (; k < by_net.size() && by_net[k].first == net; ++k) {
            const myObject *p = pads[size_t(by_net[k].second)];
            pts.push_back({p->node1->x, p->node1->y, ratsnest_end_at(p->node1, place.value(p->node1)), p->island});
        }
        net_lines(net, pts, out);
    }
    return out;
}

// A default end has index -1 and fails the range test. The serial tells apart a different node
// that has taken the same place, and the net test rejects a node since moved to another net.
node_data *ratsnest_node(const myDocument &board, const ratsnest_end &e, int net)
{
    if (e.index < 0 || e.index >= board.nodes.size())
        return nullptr;
    node_data *n = board.nodes[e.index];
    return n && n->serial.value() == e.serial && n->net == net ? n : nullptr;
}

// Both or neither: a is cleared when only b is stale, so callers may test either one.
bool ratsnest_nodes(const myDocument &board, const ratsnest_line &l, node_data *&a, node_data *&b)
{
    a = ratsnest_node(board, l.a, l.net);
    b = a ? ratsnest_node(board, l.b, l.net) : nullptr;
    if (!b)
        a = nullptr;
    return b != nullptr;
}

double ratsnest_length(const myDocument &board, const ratsnest &lines)
{
    double sum = 0;
    node_data *a, *b;
    for (const ratsnest_line &l : lines)
        if (ratsnest_nodes(board, l, a, b))
            sum += std::hypot(double(a->x) - b->x, double(a->y) - b->y);
    return sum;
}

// Pads and vias are counted from the scene, but nets from the node list and by net number alone,
// so copper already laid doesn't lower the connections. Nets of 4, 1 and 3 pads give 2 nets and 3
// + 2 = 5 connections.
net_counts count_nets(const myDocument &board)
{
    net_counts c;
    for (const myObject *o : board.scene) {
        if (o->kind == OBJ_PAD)
            ++c.pads;
        else if (o->kind == OBJ_VIA)
            ++c.vias;
    }
    QHash<int, int> per_net;
    for (const node_data *n : board.nodes)
        if (n->owner && n->owner->kind == OBJ_PAD && n->net > 0)
            ++per_net[n->net];
    for (int k : per_net) {
        if (k > 1) {
            ++c.nets;
            c.connections += k - 1;
        }
    }
    return c;
}
