/*
 * Finds the free tracks and vias a board can do without, sorts them into groups of touching copper
 * and takes chosen ones out of the document. The candidate search numbers the islands, then tests
 * one object at a time by flooding between the island's pads over a contact graph built
 * beforehand. Grouping uses a second flood that stays within the list it was given. Deletion
 * changes the scene and rebuilds the links of the nodes concerned, so the groups have to be made
 * before it.
 */
#include "rules/clean_up.h"
#include "model/document.h"
#include "model/list_places.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include <QHash>
#include <QSet>
#include <algorithm>

// ---------------------------------------------------------------------------
// Island flood within a list

struct island_flood::data {
    const copper_index *index = nullptr;
    std::vector<int> copper_of;   // list position -> index position, -1 off copper
    std::vector<int> member_of;   // index position -> list position, -1 outside the list
    std::vector<unsigned> seen;   // reached in the flood of this epoch
    // Raised by one per flood, which makes the old marks in seen stale without clearing them.
    unsigned epoch = 0;
};

island_flood::island_flood(const myDocument &board, const std::vector<myObject *> &list) : d_(std::make_unique<data>())
{
    d_->index = &copper_index_of(board);
    const copper_index &index = *d_->index;
    QHash<const myObject *, int> where;
    where.reserve(int(list.size()));
    // For an object listed twice the later position wins: with A, B, A the copper of A maps to
    // position 2, while position 0 stays at -1 and floods alone.
    for (size_t k = 0; k < list.size(); ++k)
        where.insert(list[k], int(k));
    d_->copper_of.assign(list.size(), -1);
    d_->member_of.assign(size_t(index.size()), -1);
    d_->seen.assign(size_t(index.size()), 0u);
    for (int i = 0; i < index.size(); ++i) {
        const auto it = where.constFind(index.object(i));
        if (it == where.constEnd())
            continue;
        d_->member_of[size_t(i)] = it.value();
        d_->copper_of[size_t(it.value())] = i;
    }
}

island_flood::~island_flood() = default;

std::vector<int> island_flood::flood(int seed) const
{
    std::vector<int> group;
    if (seed < 0 || size_t(seed) >= d_->copper_of.size())
        return group;
    group.push_back(seed);
    const int start = d_->copper_of[size_t(seed)];
    if (start < 0)
        return group;
    const copper_index &index = *d_->index;
    const clearance_values zero = clearance_values::zero();
    // A counter wrapped to 0 would match marks that were never set, so the marks are wiped and
    // counting restarts at 1. The marks sit behind d_, so even this const method changes shared
    // state and two floods on one object must not run at the same time.
    if (++d_->epoch == 0) {
        std::fill(d_->seen.begin(), d_->seen.end(), 0u);
        d_->epoch = 1;
    }
    std::vector<unsigned> &seen = d_->seen;
    const unsigned epoch = d_->epoch;
    seen[size_t(start)] = epoch;
    std::vector<int> todo(1, start), near;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        near.clear();
        index.query(index.shape(i), 0, near);
        for (int j : near) {
            // The exact distance comes last, just for list members not reached yet. Copper outside
            // the list is not walked through, even where it joins two members.
            if (d_->member_of[size_t(j)] < 0 || seen[size_t(j)] == epoch
                || clear(index.shape(i), index.shape(j), zero))
                continue;
            seen[size_t(j)] = epoch;
            group.push_back(d_->member_of[size_t(j)]);
            todo.push_back(j);
        }
    }
    // The walk finds members depth first, so the ascending order has to be made here.
    std::sort(group.begin(), group.end());
    return group;
}

// ---------------------------------------------------------------------------
// Candidates

namespace {

// Which copper objects touch which: compressed rows, neighbours ascending.
struct touch_graph {
    std::vector<int> start;   // size n + 1
    std::vector<int> items;

    explicit touch_graph(const copper_index &index)
    {
        const int n = index.size();
        const clearance_values zero = clearance_values::zero();
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> near;
        for (int i = 0; i < n; ++i) {
            near.clear();
            index.query(index.shape(i), 0, near, i);
            for (int j : near)
                if (!clear(index.shape(i), index.shape(j), zero)) {
                    // Stored in both directions, so an object's row holds its neighbours on either
                    // side of it in index order.
                    pairs.emplace_back(i, j);
                    pairs.emplace_back(j, i);
                }
        }
        std::sort(pairs.begin(), pairs.end());
        start.assign(size_t(n) + 1, 0);
        items.reserve(pairs.size());
        for (const auto &p : pairs) {
            // Counts go one slot up so that the running sum below turns them into row starts.
            // Contacts 0-1 and 1-2 give counts 0, 1, 2, 1, then starts 0, 1, 3, 4 with items 1, 0,
            // 2, 1; row 1 begins at items[1] and holds 0 and 2.
            ++start[size_t(p.first) + 1];
            items.push_back(p.second);
        }
        for (int i = 0; i < n; ++i)
            start[size_t(i) + 1] += start[size_t(i)];
    }
};

} // namespace

std::vector<myObject *> clean_up_candidates(myDocument &board)
{
    std::vector<myObject *> out;
    // Has to run first: the loops below read the island numbers it writes into the objects.
    const int islands = compute_copper_islands(board);
    const copper_index &index = copper_index_of(board);
    const int n = index.size();
    const touch_graph touching(index);

    // Per island: its pads and the last of them in scene order. Pads are
    // never candidates, so leaving the candidates out keeps both.
    std::vector<int> pads(size_t(islands) + 1, 0), last_pad(size_t(islands) + 1, -1);
    QHash<const myObject *, int> position;
    position.reserve(n);
    for (int i = 0; i < n; ++i) {
        const myObject *o = index.object(i);
        position.insert(o, i);
        if (o->kind == OBJ_PAD && o->island > 0 && o->island <= islands) {
            ++pads[size_t(o->island)];
            last_pad[size_t(o->island)] = i;
        }
    }

    std::vector<char> candidate(size_t(n), 0);
    std::vector<unsigned> visited(size_t(n), 0);
    unsigned epoch = 0;
    std::vector<int> todo;
    for (myObject *r : board.scene) {
        if (r->component || (r->kind != OBJ_WIRE && r->kind != OBJ_VIA))
            continue;
        const int b = r->island;
        const auto at = position.constFind(r);
        // Off copper there is no connection to test and no index position to mark, so the object
        // goes straight into the result.
        if (b <= 0 || b > islands || at == position.constEnd()) {
            out.push_back(r);
            continue;
        }
        const int ri = at.value();
        const int need = pads[size_t(b)];
        bool redundant = need < 2;
        if (!redundant) {
            // Flood from the island's last pad without r and without the
            // candidates found so far; r is redundant when every pad is
            // still reached. The flood stops as soon as they all are.
            ++epoch;
            const int seed = last_pad[size_t(b)];
            visited[size_t(seed)] = epoch;
            // Marking r as visited beforehand makes the flood go round it.
            visited[size_t(ri)] = epoch;
            todo.assign(1, seed);
            int reached = 1;
            while (!todo.empty() && reached < need) {
                const int i = todo.back();
                todo.pop_back();
                for (int k = touching.start[size_t(i)]; k < touching.start[size_t(i) + 1]; ++k) {
                    const int j = touching.items[size_t(k)];
                    if (visited[size_t(j)] == epoch || candidate[size_t(j)])
                        continue;
                    visited[size_t(j)] = epoch;
                    todo.push_back(j);
                    // The break leaves just this row; the outer loop's condition then ends the
                    // flood.
                    if (index.object(j)->kind == OBJ_PAD && ++reached == need)
                        break;
                }
            }
            redundant = reached == need;
        }
        if (redundant) {
            // Later objects are judged without this one. Where tracks T1 and T2 both join pads A
            // and B, T1 is redundant because T2 remains; for T2 the flood is then stuck at one pad
            // of two, so T2 stays.
            candidate[size_t(ri)] = 1;
            out.push_back(r);
        }
    }
    return out;
}

std::vector<std::vector<myObject *>> clean_up_groups(const myDocument &board,
                                                     const std::vector<myObject *> &candidates)
{
    std::vector<std::vector<myObject *>> groups;
    const island_flood flood(board, candidates);
    std::vector<char> asked(candidates.size(), 0);
    for (size_t first = 0; first < candidates.size(); ++first) {
        if (asked[first])
            continue;
        std::vector<myObject *> group;
        for (int k : flood.flood(int(first))) {
            asked[size_t(k)] = 1;
            group.push_back(candidates[size_t(k)]);
        }
        groups.push_back(group);
    }
    return groups;
}

// ---------------------------------------------------------------------------
// Deleting without a history

void delete_free_objects(myDocument &board, const std::vector<myObject *> &objects)
{
    if (objects.empty())
        return;
    const QList<myObject *> gone(objects.begin(), objects.end());
    // Out of the scene first, so that the relinking below meets just the objects that stay.
    board.scene.take(gone);
    const QSet<myObject *> out(gone.begin(), gone.end());
    QList<myObject *> kept;
    for (myObject *o : board.selection)
        if (!out.contains(o))
            kept.append(o);
    board.selection = kept;
    QList<node_data *> nodes;
    QSet<node_data *> wanted;
    for (myObject *o : gone) {
        o->selected = false;
        for (node_data *n : {o->node1, o->kind == OBJ_WIRE ? o->node2 : nullptr})
            if (n && !wanted.contains(n)) {
                wanted.insert(n);
                nodes.append(n);
            }
    }
    // The nodes' owners and wires as the scene now has them.
    for (node_data *n : nodes) {
        // Links are not removed one by one but emptied and rebuilt from the remaining scene, so
        // survivors at a shared node are linked again.
        n->owner = nullptr;
        n->connections.clear();
    }
    for (myObject *o : board.scene) {
        if (o->kind == OBJ_WIRE) {
            if (o->node1 && wanted.contains(o->node1))
                o->node1->connections.append(o);
            // A wire with both ends on one node is listed there once.
            if (o->node2 && o->node2 != o->node1 && wanted.contains(o->node2))
                o->node2->connections.append(o);
        } else if ((o->kind == OBJ_PIN || o->kind == OBJ_PAD || o->kind == OBJ_VIA || o->kind == OBJ_PORT
                    || o->kind == OBJ_POWER)
                   && o->node1 && wanted.contains(o->node1)) {
            o->node1->owner = o;
        }
    }
    QList<node_data *> free_nodes;
    for (node_data *n : nodes)
        if (!n->owner && n->connections.isEmpty())
            free_nodes.append(n);
    take_items(board.nodes, free_nodes);
    // Cleared whole, as it may still hold nodes that were just dropped.
    board.selected_nodes.clear();
    board.ratsnest_stale = true;
    board.selection_changed = true;
    board.groundplanes_unfilled = true;
}
