// What opening and accepting the object properties dialog costs on one
// object of a big board: building the page, validating and filling the
// result values, and changed(). Nothing board-sized should happen for one
// object. Headless (offscreen), the dialog is built and accepted without
// being shown. Run from the build folder:
//   bench/bench_object_prop
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "dialogs/win_object_prop.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<myProject> &big_board()
{
    static std::unique_ptr<myProject> project;
    if (!project) {
        project = std::make_unique<myProject>();
        int type = 0;
        if (!read_file(boards_dir() + QStringLiteral("/big.mvx"), *project, type) || !project->board)
            project.reset();
    }
    return project;
}

// The last object of a kind on the board (pads: of a footprint, the way
// component edit reaches them; others: free).
myObject *object_of_kind(const myDocument &doc, int kind)
{
    myObject *found = nullptr;
    for (myObject *o : doc.scene)
        if (o->kind == kind && (kind == OBJ_PAD) == (o->component != nullptr))
            found = o;
    return found;
}

void open_and_accept(benchmark::State &state, int kind)
{
    std::unique_ptr<myProject> &project = big_board();
    if (!project) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().open_file_type = FILE_PROJECT;
    globals().current_document = project->board;
    myObject *o = object_of_kind(*project->board, kind);
    if (!o) {
        state.SkipWithError("no object of that kind on the board");
        return;
    }
    for (auto _ : state) {
        win_object_prop dialog(nullptr, Qt::WindowFlags(), o);
        dialog.accept();
        object_properties values = dialog.values;
        benchmark::DoNotOptimize(values);
        bool changed = dialog.changed();
        benchmark::DoNotOptimize(changed);
    }
    state.counters["objects"] = project->board->scene.size();
}

void BM_big_track(benchmark::State &s) { open_and_accept(s, OBJ_WIRE); }
void BM_big_pad(benchmark::State &s) { open_and_accept(s, OBJ_PAD); }
void BM_big_via(benchmark::State &s) { open_and_accept(s, OBJ_VIA); }
void BM_big_text(benchmark::State &s) { open_and_accept(s, OBJ_TEXT); }
void BM_big_ground_plane(benchmark::State &s) { open_and_accept(s, OBJ_GROUNDPLANE); }

} // namespace

BENCHMARK(BM_big_track)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_pad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_via)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_ground_plane)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv, [] {
        globals().current_document = nullptr;
        big_board().reset();
    });
}
