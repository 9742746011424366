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
#include "rules/copper_index.h"
#include "rules/plane_copper.h"
#include <memory>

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

// The parts of one round on their own: the copper index remade, and the
// links between the fill's groups and the copper made from it.
void index_and_links(benchmark::State &state, const char *name, bool links)
{
    myProject *project = shared_project(boards_dir(), name, true);
    if (!project) {
        state.SkipWithError("board file not found or not filled");
        return;
    }
    myDocument *doc = project->board;
    const std::shared_ptr<const plane_pieces> pieces = plane_pieces_of(*doc);
    int groups = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        const std::shared_ptr<const copper_index> index = copper_index_handle(*doc);
        if (links)
            groups = plane_links(*pieces, *index).groups();
    }
    state.counters["groups"] = groups;
}

} // namespace

BENCHMARK_CAPTURE(plane_nets, small, "small-project.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plane_nets, big, "big-project.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(index_and_links, big_index, "big-project.mvx", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(index_and_links, big_index_links, "big-project.mvx", true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
