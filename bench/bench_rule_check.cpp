// The whole rule check of Insulation Check and molvex-cli drc on the
// benchmark projects (shared/boards, every footprint with its schematic
// partner), as shipped and with the plane filled: clearances at 0.2 mm, unrouted connections and board/schematic
// parity, nets recomputed and marks set each time, the copper index remade
// first as after an edit. Run from the build folder:
//   bench/bench_rule_check --benchmark_counters_tabular=true
// Whole process: time molvex-cli drc big-project.mvx --line-line 780
// --line-via 780 --via-via 780.
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "model/document.h"
#include "rules/board_nets.h"
#include "rules/rule_check.h"

namespace {

void check(benchmark::State &state, const char *name, bool unrouted, bool parity, bool filled = false)
{
    myProject *p = shared_project(boards_dir(), name, filled);
    if (!p) {
        state.SkipWithError("board file not found");
        return;
    }
    rule_check_options o;
    o.clearances = {780, 780, 780};
    o.unrouted = unrouted;
    o.parity = parity;
    size_t found = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        found = rule_check(*p, o).violations.size();
    }
    state.counters["objects"] = p->board->scene.size();
    state.counters["violations"] = double(found);
}

BENCHMARK_CAPTURE(check, small_clearances_only, "small-project.mvx", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(check, small_everything, "small-project.mvx", true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(check, big_clearances_only, "big-project.mvx", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(check, big_unrouted, "big-project.mvx", true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(check, big_parity, "big-project.mvx", false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(check, big_everything, "big-project.mvx", true, true)->Unit(benchmark::kMillisecond);
// The board that is made: the GND plane filled, its fill joining the pads.
BENCHMARK_CAPTURE(check, big_filled_everything, "big-project.mvx", true, true, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
