#include "edit/hit_cache.h"
#include "model/document.h"
#include "model/object.h"
#include <QList>
#include <algorithm>
#include <array>
#include <cstring>

namespace hit_cache {

namespace {

unsigned long long rebuild_count = 0;

// A few documents keep their copies at once (a schematic and a board shown
// side by side); the one used longest ago makes room for a new one.
constexpr int slot_count = 4;
unsigned long long use_clock = 0;

template <class Slot>
Slot &slot_for(std::array<Slot, slot_count> &table, const myDocument *doc)
{
    Slot *oldest = &table[0];
    for (Slot &s : table) {
        if (s.doc == doc) {
            s.used = ++use_clock;
            return s;
        }
        if (s.used < oldest->used)
            oldest = &s;
    }
    oldest->doc = nullptr;   // not built for anyone yet
    oldest->used = ++use_clock;
    return *oldest;
}

// ---- the scene ----

struct scene_slot {
    const myDocument *doc = nullptr;
    unsigned long long used = 0;
    unsigned long long stamp = 0;
    int size = -1;
    std::vector<scene_box> boxes;
    std::vector<myObject *> objects;
};

std::array<scene_slot, slot_count> scene_slots;

// ---- the nodes ----

// What a query needs of a node, and what tells whether the node is still as
// it was copied.
struct node_copy {
    node_data *node;
    myObject *owner;
    const void *links;   // storage of the connections list
    int x, y;
    double reach2;       // squared capture radius; negative outside the window
};

struct node_slot {
    const myDocument *doc = nullptr;
    unsigned long long used = 0;
    unsigned long long stamp = 0;
    int lo = 0, hi = -1;
    std::vector<node_copy> nodes;
};

std::array<node_slot, slot_count> node_slots;

// The storage a node's connections list points at. A list keeps it while
// wires are added or removed in place, but an empty list and a filled one
// never share it, and a list that grows past its room moves.
const void *links_of(const node_data *n)
{
    static_assert(sizeof(n->connections) == sizeof(void *), "a list is one pointer to its storage");
    const void *p;
    std::memcpy(&p, static_cast<const void *>(&n->connections), sizeof p);
    return p;
}

// Squared capture radius of n for the window lo..hi, or -1 when the node's
// layers lie outside it.
double reach2_of(const node_data *n, int lo, int hi)
{
    int from = 0, to = 0;
    n->layer_range(from, to);
    if (from > to)
        std::swap(from, to);
    if (to < lo || from > hi)
        return -1;
    double best = 0;
    if (n->owner) {
        const double r = std::max(0.0, 0.5 * std::min(n->owner->width, n->owner->height));
        best = std::max(best, r * r);
    }
    for (const myObject *c : n->connections) {
        if (!c || !c->on_layers(lo, hi))
            continue;
        const double r = std::max(0.0, 0.5 * c->pen_width);
        best = std::max(best, r * r);
    }
    return best;
}

void build_nodes(node_slot &s, const myDocument *doc, int lo, int hi)
{
    ++rebuild_count;
    s.doc = doc;
    s.stamp = geometry_stamp();
    s.lo = lo;
    s.hi = hi;
    s.nodes.clear();
    s.nodes.reserve(doc->nodes.size());
    const QList<node_data *> &nodes = doc->nodes;
    const int count = nodes.size();
    for (int i = 0; i < count; ++i) {
        // The owner and the wires lie far from the node in memory: ask for
        // them a few nodes ahead.
        if (i + 8 < count) {
            // Kind and layers, and the sizes further on.
            auto fetch = [](const myObject *o) {
                if (o) {
                    __builtin_prefetch(&o->layer);
                    __builtin_prefetch(&o->pen_width);
                    __builtin_prefetch(&o->height);
                }
            };
            if (const node_data *ahead = nodes.at(i + 8)) {
                fetch(ahead->owner);
                const int links = std::min(4, int(ahead->connections.size()));
                for (int k = 0; k < links; ++k)
                    fetch(ahead->connections.at(k));
            }
        }
        node_data *n = nodes.at(i);
        if (!n) {
            s.nodes.push_back({nullptr, nullptr, nullptr, 0, 0, -1});
            continue;
        }
        s.nodes.push_back({n, n->owner, links_of(n), n->x, n->y, reach2_of(n, lo, hi)});
    }
}

// The first copied node capturing (x, y), checking on the way that each node
// passed is still as copied. False when one is not: the copy must be remade.
bool scan_nodes(const node_slot &s, const myDocument *doc, int x, int y, node_data *&found)
{
    const QList<node_data *> &nodes = doc->nodes;
    const int count = nodes.size();
    if (count != int(s.nodes.size()))
        return false;
    const node_copy *copy = s.nodes.data();
    for (int i = 0; i < count; ++i) {
        const node_copy &e = copy[i];
        const node_data *n = nodes.at(i);
        if (n != e.node)
            return false;
        if (!n)
            continue;
        if (n->x != e.x || n->y != e.y || n->owner != e.owner || links_of(n) != e.links)
            return false;
        if (e.reach2 < 0)
            continue;
        const double ddx = double(x) - e.x;
        const double ddy = double(y) - e.y;
        if (ddx * ddx + ddy * ddy <= e.reach2) {
            found = e.node;
            return true;
        }
    }
    found = nullptr;
    return true;
}

void clear_marks(const std::vector<myObject *> &all)
{
    // The flag of each object is asked for well before it is read, so that
    // many come from memory at once.
    const std::size_t count = all.size();
    constexpr std::size_t ahead = 16;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(&all[i + ahead]->marked);
        myObject *o = all[i];
        if (o->marked)
            o->marked = false;
    }
}

scene_slot *scene_copy(const myDocument *doc, bool unmark)
{
    if (!doc)
        return nullptr;
    scene_slot &s = slot_for(scene_slots, doc);
    const unsigned long long stamp = geometry_stamp();
    if (s.doc == doc && s.stamp == stamp && s.size == doc->scene.size()) {
        if (unmark)
            clear_marks(s.objects);
        return &s;
    }
    ++rebuild_count;
    s.doc = doc;
    s.stamp = stamp;
    s.size = doc->scene.size();
    s.boxes.clear();
    s.boxes.reserve(s.size);
    s.objects.clear();
    s.objects.reserve(s.size);
    for (myObject *o : doc->scene) {
        s.objects.push_back(o);
        if (unmark)
            o->marked = false;
        const QRect &r = o->bounding_rect;
        if (!r.isNull())
            s.boxes.push_back({r.left(), r.top(), r.right(), r.bottom(), o});
    }
    return &s;
}

} // namespace

const std::vector<scene_box> &scene_boxes(const myDocument *doc)
{
    static const std::vector<scene_box> none;
    const scene_slot *s = scene_copy(doc, false);
    return s ? s->boxes : none;
}

const std::vector<scene_box> &scene_boxes_unmarked(const myDocument *doc)
{
    static const std::vector<scene_box> none;
    const scene_slot *s = scene_copy(doc, true);
    return s ? s->boxes : none;
}

node_data *capture_node(const myDocument *doc, int lo, int hi, int x, int y)
{
    if (!doc)
        return nullptr;
    node_slot &s = slot_for(node_slots, doc);
    node_data *found = nullptr;
    if (s.doc == doc && s.stamp == geometry_stamp() && s.lo == lo && s.hi == hi && scan_nodes(s, doc, x, y, found))
        return found;
    build_nodes(s, doc, lo, hi);
    scan_nodes(s, doc, x, y, found);
    return found;
}

void clear()
{
    for (scene_slot &s : scene_slots)
        s = scene_slot();
    for (node_slot &s : node_slots)
        s = node_slot();
}

unsigned long long rebuilds()
{
    return rebuild_count;
}

} // namespace hit_cache
