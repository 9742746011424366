#pragma once
// Unrouted connections: every active ratsnest line of the board as a
// finding, "unrouted NET: R1.2 - C3.1".
#include "rules/insulation.h"
#include <QHash>
#include <QString>
#include <vector>

struct myDocument;

struct myObject;

// The schematic net name of each pad whose pin's net is named (a port or
// power text), for the records.
using pad_net_names = QHash<const myObject *, QString>;

// One record per line of the board's ratsnest (rules/ratsnest.h, which
// recomputes the copper islands), in the ratsnest's order: kind unrouted,
// a and b the two pads, position a's node, layers those both pads share
// (lo > hi when none), text "unrouted NET: IDENT.PAD - IDENT.PAD", NET the
// name both pads have in names, else the board's net number (the board's
// numbers need not be the schematics'). The board's nets must be current
// (recompute_board_nets).
std::vector<violation> unrouted_violations(myDocument &board, const pad_net_names &names = {});
