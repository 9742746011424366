#pragma once
// Insulation Check: every pair of copper objects of different nets that
// come closer than the clearances, filled ground planes of different net
// names whose fill lines come closer than the line-to-line clearance, and
// ground planes whose spacing is below the line clearances.
#include "rules/clearance.h"
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

struct myDocument;
struct myObject;

struct myComponent;

// One finding of a check, as a plain record. The clearance kinds come from
// this file; unrouted from rules/unrouted.h; the parity kinds (footprint
// without schematic component and the reverse, differing footprint link,
// pads whose connections differ) from rules/parity.h.
//
// | kind                 | a, b                        | part_a, part_b              |
// |----------------------|-----------------------------|-----------------------------|
// | object_pair          | the two objects             | -                           |
// | plane_overlap        | the two planes              | -                           |
// | plane_spacing        | the plane, -                | -                           |
// | unrouted             | the two pads of the line    | -                           |
// | missing_component    | -                           | the footprint, -            |
// | missing_footprint    | -                           | -, the schematic component  |
// | footprint_link       | -                           | footprint, schematic        |
// | pad_connection       | the pad, the other pad or - | footprint, schematic or -   |
struct violation {
    enum kind_code {
        object_pair, plane_overlap, plane_spacing,
        unrouted,
        missing_component, missing_footprint, footprint_link, pad_connection
    };
    kind_code kind = object_pair;
    myObject *a = nullptr;   // the earlier object in scene order
    myObject *b = nullptr;   // the later one; nullptr for plane_spacing
    QPoint position;         // where to look: a's node (pads, vias) or box centre, or a touching fill line's end
    int lo = 0, hi = -1;     // layers where they meet
    myComponent *part_a = nullptr;   // parity: the board's footprint
    myComponent *part_b = nullptr;   // parity: the schematic component
    QString text;            // the whole record, for the kinds that make it when found (unrouted, parity)
    bool on_board = true;    // false: the finding has no place on the board (a schematic component without footprint)
};

// One line that names a finding: for a pair, kind, ident (or "-"), net and
// centre (node or box centre) of each object; for a plane, its name and
// spacing; for the other kinds the record's own text.
QString violation_text(const violation &v);

// Progress of a long run: called now and then with work done and total;
// returning false cancels the run (the caller gets what was found so far
// and `cancelled` set).
using progress_callback = std::function<bool(qint64 done, qint64 total)>;

struct insulation_result {
    std::vector<violation> violations;   // pairs in check order, then plane pairs, then planes
    bool cancelled = false;
};

// The findings on the board as its nets stand (nothing is recomputed and
// nothing is marked). Pairs i before j in scene order.
insulation_result find_insulation_violations(const myDocument &board, const clearance_values &c,
                                             const progress_callback &progress = {});

// The Insulation Check command on a board: recompute the board nets, clear
// every marked flag, find the violations and mark both objects of each
// pair and every plane found. keep_pad_nets: as recompute_board_nets.
insulation_result insulation_check(myDocument &board, const clearance_values &c,
                                   const progress_callback &progress = {}, bool keep_pad_nets = false);

// The fill of a ground plane as copper shapes (its runs, each of its own
// width, on its layer): the one place that knows the fill's form, for the
// checks and for connectivity through planes.
std::vector<copper_shape> fill_shapes(const myObject &plane);

// The fill line width of a ground plane's style: its grid for Full, half
// for Medium, a quarter for Thin (finer runs carry their own width,
// model/plane_fill.h).
int fill_line_width(const myObject &plane);
