// The shipped starter library (data/Library): the walk the add-component
// browser makes when it opens (symbols with their device lists, footprints),
// the preview of one click (a symbol and its footprint read and painted at
// 300 x 300), and the whole library check. Run from the build folder:
//   bench/bench_library
#include "bench/benchmark_main.h"
#include "io/library_tree.h"
#include "render/library_preview.h"
#include <QDir>

namespace {

QString library(const char *sub)
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../data/Library/") + QLatin1String(sub));
}

void walk_symbols(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = flatten(walk_library(library("SDT"), library_walk_options())).size();
    state.counters["rows"] = rows;
}
BENCHMARK(walk_symbols)->Unit(benchmark::kMillisecond);

void walk_footprints(benchmark::State &state)
{
    library_walk_options o;
    o.symbols = false;
    int rows = 0;
    for (auto _ : state)
        rows = flatten(walk_library(library("PCB"), o)).size();
    state.counters["rows"] = rows;
}
BENCHMARK(walk_footprints)->Unit(benchmark::kMillisecond);

// A click on the 74HC00N device: its DIP-14 footprint, then the symbol.
void preview_click(benchmark::State &state)
{
    const QString fp = library("PCB") + QStringLiteral("/DIP/DIP762W52P254L1905H508Q14.pff");
    const QString sym = library("SDT") + QStringLiteral("/Logic/74HC00.ssf");
    for (auto _ : state) {
        library_picture lower = picture_library_file(fp, false, QSize(300, 300));
        library_picture upper = picture_library_file(sym, true, QSize(300, 300));
        if (!lower.ok() || !upper.ok())
            state.SkipWithError("library file not read");
        benchmark::DoNotOptimize(upper.image.constBits());
    }
}
BENCHMARK(preview_click)->Unit(benchmark::kMillisecond);

void library_check(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state)
        lines = check_library(library("SDT"), library("PCB")).size();
    state.counters["lines"] = lines;
}
BENCHMARK(library_check)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return run_board_benchmarks(argc, argv); }
