#pragma once
// The nets of a board's copper: the flood of pad nets through tracks and
// vias, the net of every object by copper contact, copper islands, and the
// contact tests routing and the ground-plane fill ask of one new line.
//
// Every walk here is iterative and visits in the order the plain recursive
// walk would, so boards of any size cannot overflow the stack and the
// results do not depend on how the walk is written.
#include "rules/clearance.h"

struct myDocument;
struct myObject;

// Node nets: every node without an owner, owned by a via, or owned by a pad
// of a footprint without a partner gets 0; then the net of each pad (scene
// order) with a non-zero net floods along its wires to the nodes beyond that
// differ from it and have no owner or a via (pads stop the flood).
// keep_pad_nets leaves every pad's net as it is (boards whose footprints
// were placed without a schematic keep the nets read from their file).
void flood_node_nets(myDocument &board, bool keep_pad_nets = false);

// Object nets (net_key) from the nodes and by copper contact: a wire takes
// its ends' net when both agree, else -1; a pad or via its node's net;
// anything else 0. Then, in scene order, each copper object with a positive
// net spreads it depth first to touching copper: a netless object takes it
// and spreads in turn; touching another net sets -1 (the spreading object
// when the other belongs to a component, and that one too when both do;
// only the other when it is free).
void compute_object_nets(myDocument &board);

// Both, in that order: what routing, Select Net, opening a project, the
// netlist update and Insulation Check run.
void recompute_board_nets(myDocument &board, bool keep_pad_nets = false);

// Copper islands: every object's island is -1; copper objects are numbered
// 1, 2, ... in scene order of the first object of each group of touching
// copper. Returns the number of islands.
int compute_copper_islands(myDocument &board);

// Net crossing test of a wire: true when it touches no copper of another
// net (net_key differs from the wire's). The wire need not be in the scene
// nor refreshed: its ends, layers, pen width and net_key are what count.
bool net_crossing_test(const myDocument &board, const myObject &wire);
// Low insulation test of a wire: the same with the clearances in force.
bool low_insulation_test(const myDocument &board, const myObject &wire, const clearance_values &c);
// Same-net touch test of an object: true when copper of the same net_key
// (other than the object itself) touches it.
bool same_net_touch_test(const myDocument &board, const myObject &o);

// The shape-level forms the above use, for a line that is not in the scene
// (a track being routed, a fill line): the first copper object of the scene
// (scene order) of another net than `net` that comes closer than the
// clearances, or nullptr when there is none.
myObject *first_other_net_conflict(const myDocument &board, const copper_shape &line, int net,
                                   const clearance_values &c);
// The same over a given index of the board's copper (one kept from an
// earlier state of the board).
class copper_index;
myObject *first_other_net_conflict(const copper_index &index, const copper_shape &line, int net,
                                   const clearance_values &c);
// Whether copper of the same net touches the shape (skip is left out).
bool touches_same_net(const myDocument &board, const copper_shape &line, int net, const myObject *skip = nullptr);
