// Plotting the benchmark boards (shared/boards: small.mvx with 10 000
// objects, big.mvx with 100 000): all ten board layers of a board plotted
// into memory, and written as files as Ok of Output ▸ Gerber writes them. Run from the build folder:
//   bench/bench_gerber --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards (a copy whose
// planes were filled first plots their fill lines as well).
#include "bench/benchmark_main.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "output/gerber_plot.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// files: written as files through the safe write (each one synced to the
// disk), else plotted into memory only.
void plot_board(benchmark::State &state, const char *name, bool files_too)
{
    const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
    auto project = std::make_unique<myProject>();
    int type = 0;
    if (!QFile::exists(path) || !read_file(path, *project, type) || !project->board) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().current_document = project->board;
    gerber_options options;
    options.program_version = QStringLiteral("1.4.3");
    QTemporaryDir dir;
    const QList<gerber_file> files = gerber_file_list(gerber_layers(), dir.path(), QStringLiteral("board"), false);
    stderr_reporter rep;
    qint64 bytes = 0;
    QByteArray out;
    for (auto _ : state) {
        bytes = 0;
        if (files_too) {
            if (!write_gerber_files(*project->board, files, options, rep)) {
                state.SkipWithError("a layer was not written");
                return;
            }
            for (const gerber_file &f : files)
                bytes += QFileInfo(f.path).size();
            continue;
        }
        for (int layer : gerber_layers()) {
            if (!write_gerber_layer(*project->board, layer, options, out)) {
                state.SkipWithError("a layer was not plotted");
                return;
            }
            bytes += out.size();
        }
    }
    globals().current_document = nullptr;
    state.counters["objects"] = project->board->scene.size();
    state.counters["MiB_written"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_gerber_plot_small(benchmark::State &s) { plot_board(s, "small.mvx", false); }
void BM_gerber_plot_big(benchmark::State &s) { plot_board(s, "big.mvx", false); }
void BM_gerber_files_small(benchmark::State &s) { plot_board(s, "small.mvx", true); }
void BM_gerber_files_big(benchmark::State &s) { plot_board(s, "big.mvx", true); }

} // namespace

BENCHMARK(BM_gerber_plot_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gerber_plot_big)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_gerber_files_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gerber_files_big)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
