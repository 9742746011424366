#pragma once
// Board and schematics in step: the footprints and the schematic components
// pair up (by idstamp, rules/netlist.h), each pair names the same footprint
// file, and pads are joined on the board as their pins are in the schematics.
#include "rules/insulation.h"
#include "rules/netlist.h"
#include <vector>

class myProject;

// The findings, in this order (texts in quotes):
// - each board footprint without a schematic component (board order):
//   missing_component, "footprint R5 has no schematic component";
// - each schematic component (one per idstamp: gates share a footprint;
//   sheets in tab order) without a footprint: missing_footprint,
//   "component R5 has no footprint", on_board false;
// - each pair whose footprint links differ: footprint_link, "footprint R5
//   is F1.pff, the schematics want F2.pff";
// - each pad of a paired footprint whose connections differ, by ident then
//   number: pad_connection, "pad R1.2 connections differ: board only C3.1
//   U1.4; schematics only C4.1" (either half left out when empty; at most
//   six pads each, then "+N").
// Connections are compared as groups, not by net number: the pads sharing
// the pad's net on the board (its node's net; none when 0) against the pads
// sharing its net in the list (entries' pads; none without an entry).
// Partners must be linked (relink_partners) and `list` built from the
// project as it stands.
std::vector<violation> parity_violations(const myProject &project, const netlist &list);
