// The shipped starter library (data/Library): the walk the add-component
// browser makes when it opens (symbols with their device lists, footprints),
// the preview of one click (a symbol and its footprint read and painted at
// 300 x 300), and the whole library check. Run from the build folder:
//   bench/bench_library
// MOLVEX_LIBRARY=<dir> points at another library (with SDT and PCB).
#include "bench/benchmark_main.h"
#include "io/library_tree.h"
#include "render/library_preview.h"
#include <QDir>

namespace {

// The shipped library: beside this source file, else beside a build folder
// inside the source tree.
QString library(const char *sub)
{
    QStringList roots{qEnvironmentVariable("MOLVEX_LIBRARY"),
                      QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../data/Library")),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/../../data/Library")};
    for (const QString &r : roots)
        if (!r.isEmpty() && QFileInfo(r + QStringLiteral("/SDT")).isDir())
            return QDir::cleanPath(r + QLatin1Char('/') + QLatin1String(sub));
    return QString();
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
    // Texts are painted with the program's font, found beside the library.
    if (!load_vector_font(library("../Internal_Vector_Font")))
        state.SkipWithError("vector font not found");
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
