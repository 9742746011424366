// The fabrication package of the benchmark project (shared/boards:
// big-project.mvx, 10 000 parts with their schematic), its planes filled
// once before the runs: every file made in memory, written as files, and
// written with its zip. Run from the build folder:
//   bench/bench_fab_package --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "output/fab_package.h"
#include "rules/netlist.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

enum class how { memory, files, zip };

void package(benchmark::State &state, const char *name, how mode)
{
    auto project = std::make_unique<myProject>();
    int type = 0;
    QTemporaryDir dir;
    if (!read_file(boards_dir() + QLatin1Char('/') + QLatin1String(name), *project, type) || !project->board
        || !dir.isValid()) {
        state.SkipWithError("project not loaded");
        return;
    }
    stderr_reporter quiet;
    refill_board(*project, quiet);   // the package of a filled board
    fab_request r;
    r.directory = dir.path();
    r.name = QStringLiteral("bench");
    r.program_version = QStringLiteral("1.4.3");
    r.footprint_folder = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../data/Library/PCB"));
    r.zip = mode == how::zip;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const fab_result out = mode == how::memory ? make_fab_package(*project, r, quiet)
                                                   : write_fab_package(*project, r, quiet);
        if (!out.ok() || out.written.isEmpty()) {
            state.SkipWithError("package not made");
            return;
        }
        for (const fab_file &f : out.written)
            bytes += mode == how::memory ? f.bytes.size() : QFileInfo(f.path).size();
    }
    state.counters["MiB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = status_mib("VmHWM:");
}

void BM_fab_package_memory_big(benchmark::State &s) { package(s, "big-project.mvx", how::memory); }
void BM_fab_package_files_big(benchmark::State &s) { package(s, "big-project.mvx", how::files); }
void BM_fab_package_zip_big(benchmark::State &s) { package(s, "big-project.mvx", how::zip); }

} // namespace

BENCHMARK(BM_fab_package_memory_big)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_fab_package_files_big)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_fab_package_zip_big)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
