// Electrical rules on the benchmark boards (shared/boards): board nets and
// copper islands, Insulation Check, one new segment's low-insulation test,
// and the fill of the GND plane. Run from the build folder:
//   bench/bench_rules --benchmark_counters_tabular=true
// The boards' footprints have no schematic partner, so the pad nets read
// from the file are kept (keep_pad_nets); their GND net is net 1.
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/object.h"
#include "model/plane_fill.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/groundplane.h"
#include "rules/insulation.h"
#include "rules/netlist.h"
#include <QFile>
#include <map>
#include <memory>

namespace {

myDocument *board(const char *name)
{
    return shared_board(boards_dir(), name);
}

myObject *gnd_plane(myDocument *doc)
{
    for (myObject *o : doc->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            return o;
    return nullptr;
}

// Board nets and copper islands, the index remade first as after an edit.
void nets_and_islands(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    int islands = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        recompute_board_nets(*doc, true);
        islands = compute_copper_islands(*doc);
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["islands"] = islands;
}

// The whole Insulation Check with the default clearances (nets recomputed,
// marks set), the index remade first.
void insulation(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        found = insulation_check(*doc, clearance_values(), {}, true).violations.size();
    }
    state.counters["violations"] = double(found);
}

// One new track segment across the middle of the board, as routing tests it.
void segment(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    const QRect r = gnd_plane(doc)->bounding_rect;
    myObject wire(OBJ_WIRE);
    wire.layer = wire.layer_to = LAYER_COPPER_TOP;
    wire.x1 = r.center().x();
    wire.y1 = r.center().y();
    wire.x2 = wire.x1 + 50000;
    wire.y2 = wire.y1 + 20000;
    wire.pen_width = 1500;
    wire.net_key = 1;
    bool ok = false;
    low_insulation_test(*doc, wire, clearance_values());   // the index is made once
    for (auto _ : state)
        benchmark::DoNotOptimize(ok = low_insulation_test(*doc, wire, clearance_values()));
}

void fill(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    myObject *plane = doc ? gnd_plane(doc) : nullptr;
    if (!plane) {
        state.SkipWithError("board file not found");
        return;
    }
    stderr_reporter rep;
    for (auto _ : state) {
        bump_geometry_stamp();
        fill_groundplane(*doc, *plane, 1, rep);
    }
    state.counters["segments"] = fill_run_count(*plane);
}

// The project board's GND plane filled as Fill Ground Planes fills it: pad
// nets from the schematic, the plane's pads relieved by spokes. The
// schematic work is done once; each pass refills the plane.
void fill_thermal(benchmark::State &state, const char *name)
{
    static std::unique_ptr<myProject> project;
    project = std::make_unique<myProject>();
    int type = 0;
    const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
    if (!QFile::exists(path) || !read_file(path, *project, type) || !project->board) {
        state.SkipWithError("board file not found");
        return;
    }
    stderr_reporter rep;
    const std::vector<plane_fill> first = refill_board(*project, rep);
    if (first.empty()) {
        state.SkipWithError("no ground plane");
        return;
    }
    myObject *plane = first.front().plane;
    plane->fill = true;
    for (auto _ : state) {
        bump_geometry_stamp();
        fill_groundplane(*project->board, *plane, first.front().net, rep);
    }
    state.counters["segments"] = fill_run_count(*plane);
    // Runs nearer than the spacing to copper of another net: must be 0.
    const int sp = int(plane->pen_width);
    int lo, hi, near = 0;
    plane->layer_span(lo, hi);
    for_each_fill_run(*plane, [&](QPoint a, QPoint b, int w) {
        near += first_other_net_conflict(*project->board, line_shape(a, b, w, lo, hi), first.front().net,
                                         clearance_values{sp, sp, sp}) != nullptr;
    });
    state.counters["too_near"] = near;
}

BENCHMARK_CAPTURE(nets_and_islands, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nets_and_islands, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(insulation, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(insulation, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(segment, small, "small.mvx")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(segment, big, "big.mvx")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fill, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill_thermal, big_project, "big-project.mvx")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
