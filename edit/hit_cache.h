#pragma once
// Compact copies of what a click and a snap look at, kept in the order the
// full walks visit the objects and nodes, so that a query reads one flat
// array instead of chasing a hundred thousand records scattered in memory.
//
// Each copy is remade when it may be out of date. The scene copy is keyed on
// the document, the geometry stamp (model/object.h: every refresh, every
// change of a scene list, every document made or destroyed) and the size of
// the scene. The node copy is keyed on the document, the stamp, the layer
// window and the nodes list, and on every query it also checks, node by
// node up to the answer, that the node is still the one copied at the same
// place in the list, at the same position, with the same owner and the same
// list of connections; so moving a node that has no owner and no wires,
// adding, removing or splitting nodes, or taking a pin's wires to another
// node are seen even though they refresh nothing.
#include <vector>

struct myDocument;
struct myObject;
struct node_data;

namespace hit_cache {

// An object of the scene and its bounding rectangle (never a null one).
struct scene_box {
    int left, top, right, bottom;
    myObject *object;
};

// Every object of doc's scene with a non-null bounding rectangle, in scene
// order (highest layer first). The reference stays good until the next
// call.
const std::vector<scene_box> &scene_boxes(const myDocument *doc);
// The same, and clears the marked flag of every object of the scene on the
// way (what a click does before it marks the runs of wires it finds): one
// pass over the objects when the copy is remade, a pass over the copied
// list of objects otherwise.
const std::vector<scene_box> &scene_boxes_unmarked(const myDocument *doc);

// The first node of doc (document order) whose layer range meets lo..hi and
// whose capture radius reaches (x, y): half the owner's smaller side, raised
// to half the pen of any connection within lo..hi; a node exactly at the
// point always reaches it. nullptr when none does.
node_data *capture_node(const myDocument *doc, int lo, int hi, int x, int y);

// Forgets every copy (tests use it to start from nothing).
void clear();

// How many times a copy was (re)made since the start; for tests that check
// a copy is reused while nothing changes.
unsigned long long rebuilds();

} // namespace hit_cache
