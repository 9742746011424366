#pragma once
// The whole rule check of a project's board, as Insulation Check in the
// window and molvex-cli drc run it: clearances (rules/insulation.h), unrouted
// connections (rules/unrouted.h) and board/schematic parity
// (rules/parity.h), one list of records.
#include "rules/insulation.h"

class myProject;

struct rule_check_options {
    clearance_values clearances;
    bool unrouted = true;        // report every active ratsnest line
    bool parity = true;          // compare the board with the schematics
    bool keep_pad_nets = false;  // as recompute_board_nets (boards placed without schematics)
};

// Pairs footprints and schematic components, builds the netlist when parity
// is asked or unrouted nets are named after it (not with keep_pad_nets: the
// file's net numbers need not be the schematics'), runs insulation_check on the board (which marks what it finds),
// then the unrouted and parity checks; every object a record names is
// marked too (a footprint's objects for the footprint records). Records in
// that order. A cancelled clearance run returns at once with `cancelled`.
// Without a board: no records.
insulation_result rule_check(myProject &project, const rule_check_options &options,
                             const progress_callback &progress = {});
