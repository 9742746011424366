/*
 * Gives nets and island numbers to a board's copper and answers contact questions about a single
 * line. Pad nets flood from node to node through wires and vias; the node nets then seed the
 * objects' net_key, which spreads over touching copper, so the steps must run in that order.
 * Island numbering walks the same contact links but ignores nets. In both copper walks, positions
 * below index.size() are objects and those from there on are groups of plane fill. The contact
 * tests compare net_key values, so the nets must be up to date first.
 */
#include "rules/board_nets.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/copper_index.h"
#include "rules/plane_copper.h"
#include <algorithm>
#include <memory>
#include <vector>

void flood_node_nets(myDocument &board, bool keep_pad_nets)
{
    // Old nets are wiped first, because nodes without an owner and via nodes still hold what the
    // last run left. Nodes of other owners keep theirs.
    for (node_data *n : board.nodes) {
        const myObject *o = n->owner;
        if (!o || o->kind == OBJ_VIA || (!keep_pad_nets && o->kind == OBJ_PAD && o->component && !o->component->partner))
            n->net = 0;
    }
    struct frame {
        node_data *node;
        int next;
    };
    std::vector<frame> stack;
    for (myObject *pad : board.scene) {
        if (pad->kind != OBJ_PAD || !pad->node1 || pad->node1->net == 0)
            continue;
        const int net = pad->node1->net;
        stack.push_back({pad->node1, 0});
        while (!stack.empty()) {
            frame &f = stack.back();
            if (f.next >= f.node->connections.size()) {
                stack.pop_back();
                continue;
            }
            const myObject *w = f.node->connections.at(f.next++);
            if (!w)
                continue;
            node_data *other = w->node1 == f.node ? w->node2 : w->node1;
            // A node that already has this net counts as visited, which ends loops of tracks. One
            // with a different net is overwritten: where pads of nets 3 and 5 share a track, the
            // pad later in the scene decides its free nodes.
            if (!other || other->net == net)
                continue;
            if (other->owner && other->owner->kind != OBJ_VIA)
                continue;
            other->net = net;
            stack.push_back({other, 0});
        }
    }
}

void compute_object_nets(myDocument &board)
{
    for (myObject *o : board.scene) {
        switch (o->kind) {
        case OBJ_WIRE:
            // Ends on nets 4 and 4 give 4, ends on 4 and 0 give -1, and a wire lacking a node at
            // either end gives 0.
            o->net_key = o->node1 && o->node2 && o->node1->net == o->node2->net ? o->node1->net
                       : (o->node1 && o->node2 ? -1 : 0);
            break;
        case OBJ_PAD:
        case OBJ_VIA:
            o->net_key = o->node1 ? o->node1->net : 0;
            break;
        default:
            o->net_key = 0;
            break;
        }
    }
    const std::shared_ptr<const copper_index> index_handle = copper_index_handle(board);
    const copper_index &index = *index_handle;
    // The planes' fill comes after the index's objects, one node for each
    // group of touching pieces: free copper of no net, which takes the net
    // of what it touches and spreads it as a track would. Every contact,
    // between objects or with the fill, is tested once when the links are
    // made (plane_links), so the walk tests nothing.
    const std::shared_ptr<const plane_links> links = plane_links_of(board);
    // Nets and component flags copied out of the objects, written back at the end.
    const int n = index.size();
    // With 10 objects and 3 groups, positions 0 to 9 are the objects and 10 to 12 the groups.
    const int total = n + links->groups();
    std::vector<int> net(static_cast<size_t>(total), 0);
    std::vector<char> part(static_cast<size_t>(total), 0);
    for (int i = 0; i < n; ++i) {
        net[size_t(i)] = index.object(i)->net_key;
        part[size_t(i)] = index.object(i)->component != nullptr;
    }
    struct frame {
        int object;
        size_t begin, end, next;
    };
    std::vector<int> pool;   // the candidates of every open frame, one after another
    std::vector<frame> stack;
    auto open = [&](int i) {
        // A new frame's candidates go at the tail of pool, so closing the top frame can cut pool
        // back to its begin without hurting the frames beneath.
        const size_t begin = pool.size();
        if (i < n) {
            pool.insert(pool.end(), links->touching_begin(i), links->touching_end(i));
            for (const int *g = links->groups_begin(i); g != links->groups_end(i); ++g)
                pool.push_back(n + *g);
        } else {
            const std::vector<int> &objects = links->objects(i - n);
            pool.insert(pool.end(), objects.begin(), objects.end());
        }
        stack.push_back({i, begin, pool.size(), begin});
    };
    for (int root = 0; root < n; ++root) {
        if (net[size_t(root)] <= 0)
            continue;
        open(root);
        while (!stack.empty()) {
            frame &f = stack.back();
            if (f.next == f.end) {
                pool.resize(f.begin);
                stack.pop_back();
                continue;
            }
            const int qi = pool[f.next++];
            int &mine = net[size_t(f.object)];
            int &theirs = net[size_t(qi)];
            // A -1 is final: no later step of the walk turns it back into a net.
            if (theirs == mine || theirs < 0)
                continue;
            if (theirs == 0) {
                theirs = mine;
                open(qi);   // f may move: it is not used again in this turn
            } else if (part[size_t(qi)]) {
                // Say a free track of net 3 meets a component's pad of net 5: the track becomes
                // -1, the pad keeps 5 and the track's remaining candidates are dropped. Had the 5
                // been on a free track, that one would become -1 and the walk would go on.
                mine = -1;
                if (part[size_t(f.object)])
                    theirs = -1;
                pool.resize(f.begin);
                stack.pop_back();
            } else {
                theirs = -1;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        index.object(i)->net_key = net[size_t(i)];
    // A plane takes the net its groups agree on (-1 when they differ).
    for (int g = 0; g < links->groups(); ++g) {
        myObject *plane = links->plane(g);
        const int v = net[size_t(n + g)];
        // Relies on the groups of one plane standing next to each other. Groups with 4, 4 and 0
        // give -1, as a group that found no net counts as a disagreement too.
        const bool first = g == 0 || links->plane(g - 1) != plane;
        if (first)
            plane->net_key = v;
        else if (plane->net_key != v)
            plane->net_key = -1;
    }
}

void recompute_board_nets(myDocument &board, bool keep_pad_nets)
{
    flood_node_nets(board, keep_pad_nets);
    compute_object_nets(board);
}

int compute_copper_islands(myDocument &board)
{
    for (myObject *o : board.scene)
        o->island = -1;
    const std::shared_ptr<const copper_index> index_handle = copper_index_handle(board);
    const copper_index &index = *index_handle;
    const std::shared_ptr<const plane_links> links = plane_links_of(board);
    const int n = index.size();
    const int total = n + links->groups();
    std::vector<int> island(static_cast<size_t>(total), -1);
    std::vector<int> todo, near;
    int k = 1;
    // Seeds run over the groups too, so plane fill that touches no object gets its own number and
    // counts in the result.
    for (int seed = 0; seed < total; ++seed) {
        if (island[size_t(seed)] > 0)
            continue;
        island[size_t(seed)] = k;
        todo.assign(1, seed);
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            near.clear();
            if (i < n) {
                near.assign(links->touching_begin(i), links->touching_end(i));
                for (const int *g = links->groups_begin(i); g != links->groups_end(i); ++g)
                    near.push_back(n + *g);
            } else {
                near = links->objects(i - n);
            }
            for (int j : near) {
                if (island[size_t(j)] > 0)
                    continue;
                island[size_t(j)] = k;
                todo.push_back(j);
            }
        }
        ++k;
    }
    for (int i = 0; i < n; ++i)
        index.object(i)->island = island[size_t(i)];
    // A plane is on the island of its first group (that of its first piece).
    for (int g = 0; g < links->groups(); ++g)
        if (g == 0 || links->plane(g - 1) != links->plane(g))
            links->plane(g)->island = island[size_t(n + g)];
    return k - 1;
}

namespace {
// The candidate list of the one-line tests, kept between calls (a fill asks
// hundreds of thousands of times).
std::vector<int> &scratch()
{
    // One list shared by all callers: a result must be used up before the next call, and calls
    // must not overlap on several threads.
    static std::vector<int> list;
    list.clear();
    return list;
}
} // namespace

myObject *first_other_net_conflict(const myDocument &board, const copper_shape &line, int net,
                                   const clearance_values &c)
{
    return first_other_net_conflict(copper_index_of(board), line, net, c);
}

myObject *first_other_net_conflict(const copper_index &index, const copper_shape &line, int net,
                                   const clearance_values &c)
{
    std::vector<int> &near = scratch();
    // The search must reach as far as the largest clearance, since the neighbour's class is not
    // known yet. With 10, 25 and 20 it looks 25 around the line, and clear then applies the value
    // for the pair.
    const int margin = std::max(c.line_line, std::max(c.line_via, c.via_via));
    index.query(line, margin, near);
    for (int i : near) {
        myObject *q = index.object(i);
        // Copper of net 0 or -1 also conflicts with a line of net 3. Comparing nets first spares
        // the geometry.
        if (q->net_key != net && !clear(line, index.shape(i), c))
            return q;
    }
    return nullptr;
}

bool touches_same_net(const myDocument &board, const copper_shape &line, int net, const myObject *skip)
{
    const copper_index &index = copper_index_of(board);
    std::vector<int> &near = scratch();
    index.query(line, 0, near);
    const clearance_values zero = clearance_values::zero();
    for (int i : near) {
        const myObject *q = index.object(i);
        // Without skip, an object already in the scene would find itself and report a touch.
        if (q != skip && q->net_key == net && !clear(line, index.shape(i), zero))
            return true;
    }
    return false;
}

bool net_crossing_test(const myDocument &board, const myObject &wire)
{
    // A wire that is in the scene does not hit itself, as its own net_key is the one left out.
    return !first_other_net_conflict(board, shape_of(wire), wire.net_key, clearance_values::zero());
}

bool low_insulation_test(const myDocument &board, const myObject &wire, const clearance_values &c)
{
    return !first_other_net_conflict(board, shape_of(wire), wire.net_key, c);
}

bool same_net_touch_test(const myDocument &board, const myObject &o)
{
    return touches_same_net(board, shape_of(o), o.net_key, &o);
}
