#pragma once
// The nets of a board as text: what a route start computes, listed for the
// command line and for tests.
#include <QStringList>

struct myDocument;

// Recomputes the board nets as a route start does (node nets flooded from the
// pads, object nets by copper contact), then lists them: one line per net
// above 0 in ascending order, "net N: R1.2 U1.7 ... tracks=T vias=V" (the
// net's pads as ident.number, sorted), then "conflicts=K" with K the number
// of objects touching two nets (net -1), and one line per such object in
// scene order ("wire 100,200 300,400", "via 100,200", "pad R1.2", or the
// object's kind name and bounding-box corner for other copper).
QStringList board_net_lines(myDocument &board);
