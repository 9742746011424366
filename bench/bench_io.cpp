// Opening and saving the benchmark boards (shared/boards: small.mvx with
// 10 000 objects, big.mvx with 100 000). Run from the build folder:
//   bench/bench_io --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "io/recovery.h"
#include "io/recovery_writer.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

void open_board(benchmark::State &state, const char *name)
{
    const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
    if (!QFile::exists(path)) {
        state.SkipWithError("board file not found");
        return;
    }
    int objects = 0;
    double rss_open = 0;
    for (auto _ : state) {
        auto project = std::make_unique<myProject>();
        int type = 0;
        if (!read_file(path, *project, type)) {
            state.SkipWithError("the board did not load");
            return;
        }
        objects = project->board ? project->board->scene.size() : 0;
        state.PauseTiming();
        rss_open = status_mib("VmRSS:");
        project.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["rss_open_MiB"] = rss_open;
    state.counters["peak_MiB"] = status_mib("VmHWM:");
}

void save_board(benchmark::State &state, const char *name)
{
    const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
    myProject project;
    int type = 0;
    if (!QFile::exists(path) || !read_file(path, project, type)) {
        state.SkipWithError("board file not found");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.mvx"));
    for (auto _ : state) {
        if (!write_file(out, project, type)) {
            state.SkipWithError("the board was not written");
            return;
        }
    }
    state.counters["objects"] = project.board ? project.board->scene.size() : 0;
    state.counters["peak_MiB"] = status_mib("VmHWM:");
}

// Autosave: the open project written to its recovery file beside it, as
// the window does at an idle moment (XML of the design, packed, written
// through a temporary file).
// Autosave as the window runs it: the XML text is built on the interface
// thread (it reads the live design) and handed to the recovery writer, which
// packs and writes it on its own thread. worker = false measures what the
// interface thread pays (its CPU time; the wait for the writer is not
// timed); worker = true measures the packing and writing the other thread
// does, on this thread.
void autosave_project(benchmark::State &state, const char *name, bool worker)
{
    const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
    myProject project;
    int type = 0;
    if (!QFile::exists(path) || !read_file(path, project, type)) {
        state.SkipWithError("board file not found");
        return;
    }
    QTemporaryDir dir;
    const QString design = dir.filePath(QLatin1String(name));
    const QString recovery = recovery_path(design, QString(), dir.filePath(QStringLiteral("recovery")));
    const QByteArray text = worker ? build_xml(project, type) : QByteArray();
    recovery_writer writer;
    qint64 bytes = 0;
    for (auto _ : state) {
        if (worker) {
            if (!write_recovery(recovery, design, encode_container(text))) {
                state.SkipWithError("the recovery file was not written");
                return;
            }
            continue;
        }
        QByteArray xml = build_xml(project, type);
        if (!writer.start(recovery, design, std::move(xml))) {
            state.SkipWithError("a write was still in flight");
            return;
        }
        state.PauseTiming();
        const recovery_write_result r = writer.wait();
        state.ResumeTiming();
        if (!r.ok) {
            state.SkipWithError("the recovery file was not written");
            return;
        }
    }
    bytes = QFileInfo(recovery).size();
    state.counters["objects"] = project.board ? project.board->scene.size() : 0;
    state.counters["file_MiB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_open_small(benchmark::State &s) { open_board(s, "small.mvx"); }
void BM_open_big(benchmark::State &s) { open_board(s, "big.mvx"); }
void BM_save_small(benchmark::State &s) { save_board(s, "small.mvx"); }
void BM_save_big(benchmark::State &s) { save_board(s, "big.mvx"); }
void BM_autosave_big_project(benchmark::State &s) { autosave_project(s, "big-project.mvx", false); }
void BM_autosave_big_project_worker(benchmark::State &s) { autosave_project(s, "big-project.mvx", true); }

} // namespace

BENCHMARK(BM_open_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_big)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_save_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_save_big)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_autosave_big_project)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_autosave_big_project_worker)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
