// Board nets and copper islands with the GND plane filled, so that its fill
// joins what it touches, on the shared -project boards (shared/boards): the
// plane is filled once from the schematics' netlist, then each round remakes
// the copper index (as after an edit) and recomputes nets and islands.
// Run from the build folder:
//   bench/bench_plane_nets --benchmark_counters_tabular=true
#include "bench/benchmark_main.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/object.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"
#include "rules/plane_copper.h"
#include <QFile>
#include <map>
#include <memory>
#include <string>

namespace {

// The project read and its planes filled once for all rows.
myDocument *filled_board(const char *name)
{
    static std::map<std::string, std::unique_ptr<myProject>> loaded;
    auto &p = loaded[name];
    if (!p) {
        p = std::make_unique<myProject>();
        int type = 0;
        const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::exists(path) || !read_file(path, *p, type) || !p->board)
            return nullptr;
        refill_board(*p, current_reporter());
    }
    return p->board;
}

void plane_nets(benchmark::State &state, const char *name)
{
    myDocument *doc = filled_board(name);
    if (!doc || doc->groundplanes_unfilled) {
        state.SkipWithError("board file not found or not filled");
        return;
    }
    int islands = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        recompute_board_nets(*doc);
        islands = compute_copper_islands(*doc);
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["islands"] = islands;
    state.counters["pieces"] = plane_pieces(*doc).size();
}

} // namespace

BENCHMARK_CAPTURE(plane_nets, small, "small-project.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plane_nets, big, "big-project.mvx")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
