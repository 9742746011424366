#pragma once
// The ratsnest of a board: for each net, the straight lines that join its
// copper islands by their closest pads, so that the pads already joined by
// copper cost nothing (a minimum spanning tree over islands), and the net
// counts of the netlist report.
#include "model/object.h"
#include <vector>

struct myDocument;

// One end of a ratsnest line: where its pad's node stood in the board's node
// list when the line was made, and that node's serial. The line holds no
// pointer: its node is found through ratsnest_node, which checks both, so a
// line kept across edits can neither reach a node that left the board nor
// show where a pad no longer is.
struct ratsnest_end {
    int index = -1;
    unsigned long long serial = 0;
};

// One line of the ratsnest: the net and the two pad nodes it joins.
struct ratsnest_line {
    int net = 0;
    ratsnest_end a;   // the pad joining the tree
    ratsnest_end b;   // the pad of the tree it joins
};
using ratsnest = std::vector<ratsnest_line>;

// The end naming node n, which stands at index in the board's node list.
inline ratsnest_end ratsnest_end_at(const node_data *n, int index);

// The node an end names when it is still in the board's node list at the
// same place and still holds net; nullptr when the line is stale.
node_data *ratsnest_node(const myDocument &board, const ratsnest_end &e, int net);
// Both nodes of a line; false (and both nullptr) when the line is stale.
bool ratsnest_nodes(const myDocument &board, const ratsnest_line &l, node_data *&a, node_data *&b);

// Recomputes the copper islands of the board (rules/board_nets.h), then, for
// every positive net held by a pad's node (nets in ascending order, only the
// nets present), a spanning tree over the islands of the net's pads: pads on
// one island are joined already; each line joins two islands by two of their
// pads. The lines of one net have the least total length any such tree can
// have (pads of one island whose island is -1, off copper, count as one
// island). Near neighbours are found through a tree over the pads' positions,
// so a net of thousands of pads costs about n log n. Pads whose node is not
// in the board's node list are not on the board and get no line.
ratsnest compute_ratsnest(myDocument &board);

// Sum of the lengths of the lines of board (document units); stale lines
// count nothing.
double ratsnest_length(const myDocument &board, const ratsnest &lines);

// The counts of the netlist report over the board's pad nodes: for each net
// held by k > 1 pad nodes, one net and k - 1 connections.
struct net_counts {
    int pads = 0;          // pads of the scene
    int vias = 0;          // vias of the scene
    int nets = 0;
    int connections = 0;
};
net_counts count_nets(const myDocument &board);

inline ratsnest_end ratsnest_end_at(const node_data *n, int index)
{
    return ratsnest_end{index, n ? n->serial.value() : 0};
}
