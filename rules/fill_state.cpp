/*
 * Decides whether ground plane fills are stale, and refills them before an output. The old lines
 * and flag are copied first, so that a cancelled refill can be rolled back.
 */
#include "rules/fill_state.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"

bool planes_out_of_date(const myDocument &board)
{
    if (!board.groundplanes_unfilled)
        return false;
    for (const myObject *o : board.scene)
        if (o->kind == OBJ_GROUNDPLANE)
            return true;
    return false;
}

fill_snapshot fill_snapshot::of(const myDocument &board)
{
    fill_snapshot s;
    s.unfilled = board.groundplanes_unfilled;
    for (myObject *o : board.scene)
        if (o->kind == OBJ_GROUNDPLANE)
            s.planes.emplace_back(o, o->fill_lines);
    return s;
}

// Writes through the stored pointers without consulting board.scene, so those objects must still
// exist.
void fill_snapshot::restore(myDocument &board) const
{
    for (const auto &p : planes)
        p.first->fill_lines = p.second;
    board.groundplanes_unfilled = unfilled;
}

output_fill refill_for_output(myProject *project, myDocument &board, reporter &rep, const progress_callback &progress,
                              const std::function<void(node_data *, int)> &set_pad_net)
{
    if (!planes_out_of_date(board))
        return output_fill::current;
    // The refill works on the project's own board, so any other board is left untouched.
    if (!project || project->board != &board)
        return output_fill::sketched;
    const fill_snapshot before = fill_snapshot::of(board);
    bool cancelled = false;
    const std::vector<plane_fill> planes = refill_board(*project, rep, progress, &cancelled, set_pad_net);
    if (cancelled) {
        before.restore(board);
        // Runs after the restore, so that the nets are worked out with the old lines back in
        // place.
        recompute_board_nets(board);
        board.ratsnest_stale = true;
        return output_fill::cancelled;
    }
    // One unfilled plane is enough for sketched; planes that did fill keep their new lines.
    for (const plane_fill &f : planes)
        if (!f.filled)
            return output_fill::sketched;
    return output_fill::refilled;
}
