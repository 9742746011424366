#pragma once
// The ratsnest of a board: for each net, the straight lines that join its
// copper islands by their closest pads, so that the pads already joined by
// copper cost nothing (a minimum spanning tree over islands), and the net
// counts of the netlist report.
#include <vector>

struct myDocument;
struct node_data;

// One line of the ratsnest: the net and the two pad nodes it joins.
struct ratsnest_line {
    int net = 0;
    node_data *a = nullptr;   // the pad joining the tree
    node_data *b = nullptr;   // the pad of the tree it joins
};
using ratsnest = std::vector<ratsnest_line>;

// Recomputes the copper islands of the board (rules/board_nets.h), then, for
// every positive net held by a pad's node (nets in ascending order, only the
// nets present), a spanning tree over the islands of the net's pads: pads on
// one island are joined already; each line joins two islands by two of their
// pads. The lines of one net have the least total length any such tree can
// have (pads of one island whose island is -1, off copper, count as one
// island). Near neighbours are found through a tree over the pads' positions,
// so a net of thousands of pads costs about n log n.
ratsnest compute_ratsnest(myDocument &board);

// Sum of the lengths of the lines (document units).
double ratsnest_length(const ratsnest &lines);

// The counts of the netlist report over the board's pad nodes: for each net
// held by k > 1 pad nodes, one net and k - 1 connections.
struct net_counts {
    int pads = 0;          // pads of the scene
    int vias = 0;          // vias of the scene
    int nets = 0;
    int connections = 0;
};
net_counts count_nets(const myDocument &board);
