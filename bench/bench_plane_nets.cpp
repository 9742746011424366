// Board nets and copper islands with the GND plane filled, so that its fill
// joins what it touches, on the shared -project boards (shared/boards): the
// plane is filled once from the schematics' netlist, then each round remakes
// the copper index (as after an edit) and recomputes nets and islands.
// Run from the build folder:
//   bench/bench_plane_nets --benchmark_counters_tabular=true
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/plane_copper.h"

namespace {

void plane_nets(benchmark::State &state, const char *name)
{
    myProject *project = shared_project(boards_dir(), name, true);
    if (!project) {
        state.SkipWithError("board file not found or not filled");
        return;
    }
    myDocument *doc = project->board;
    int islands = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        recompute_board_nets(*doc);
        islands = compute_copper_islands(*doc);
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["islands"] = islands;
    state.counters["pieces"] = plane_pieces_of(*doc)->size();
}

} // namespace

BENCHMARK_CAPTURE(plane_nets, small, "small-project.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plane_nets, big, "big-project.mvx")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
