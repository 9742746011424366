// Printing the benchmark boards to PDF as molvex-cli pdf does (A3, 1:1, all
// colours black, vector painting into memory), and the banded image route of
// a printer at 300 dpi. Run from the build folder:
//   bench/bench_print --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "render/print_document.h"
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void print_board(benchmark::State &state, const char *name, bool through_image)
{
    const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
    auto project = std::make_unique<myProject>();
    int type = 0;
    if (!QFile::exists(path) || !read_file(path, *project, type) || !project->board) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().open_file_type = type;
    globals().current_document = project->board;
    print_options options;
    options.through_image = through_image;
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&out);
            writer.setResolution(through_image ? 300 : 1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            if (!print_document(*project->board, type, writer, options)) {
                state.SkipWithError("print failed");
                return;
            }
        }
        bytes = out.data().size();
    }
    globals().current_document = nullptr;
    state.counters["objects"] = project->board->scene.size();
    state.counters["MiB_pdf"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_pdf_small(benchmark::State &s) { print_board(s, "small.mvx", false); }
void BM_pdf_big(benchmark::State &s) { print_board(s, "big.mvx", false); }
void BM_banded_300dpi_small(benchmark::State &s) { print_board(s, "small.mvx", true); }

} // namespace

BENCHMARK(BM_pdf_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pdf_big)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_banded_300dpi_small)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
