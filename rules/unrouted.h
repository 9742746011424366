#pragma once
// Unrouted connections: every active ratsnest line of the board as a
// finding, "unrouted NET: R1.2 - C3.1".
#include "rules/insulation.h"
#include <QHash>
#include <QString>
#include <vector>

struct myDocument;

// The name a record gives net n: names[n] when the schematics name it,
// else the number.
QString net_label(const QHash<int, QString> &names, int net);

// One record per line of the board's ratsnest (rules/ratsnest.h, which
// recomputes the copper islands), in the ratsnest's order: kind unrouted,
// a and b the two pads, position a's node, layers those both pads share
// (lo > hi when none), text "unrouted NET: IDENT.PAD - IDENT.PAD". The
// board's nets must be current (recompute_board_nets).
std::vector<violation> unrouted_violations(myDocument &board, const QHash<int, QString> &names = {});
