// The XML editor on the benchmark boards: opening a file (the container
// read, the text put into the editor and the first screen highlighted),
// scrolling through the text page by page, and saving it. Run from the
// build folder:
//   bench/bench_xml_editor --benchmark_counters_tabular=true
#include "bench/benchmark_main.h"
#include "utilities/win_xml_editor.h"
#include "model/globals.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>

namespace {

QString board(const char *name) { return boards_dir() + QLatin1Char('/') + QLatin1String(name); }

// An editor of a fixed size, shown, so the lines in view are highlighted.
std::unique_ptr<win_xml_editor> shown_editor()
{
    auto e = std::make_unique<win_xml_editor>();
    e->setMinimumSize(0, 0);
    e->resize(1200, 900);
    e->show();
    QApplication::processEvents();
    return e;
}

void open_in_editor(benchmark::State &state, const char *name)
{
    const QString path = board(name);
    if (!QFile::exists(path)) {
        state.SkipWithError("board file not found");
        return;
    }
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = shown_editor();
        state.ResumeTiming();
        if (!e->open_path(path, FILE_PROJECT)) {
            state.SkipWithError("the file did not open");
            return;
        }
        e->text_widget()->viewport()->repaint();
        state.PauseTiming();
        lines = e->text_widget()->document()->blockCount();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

void scroll_in_editor(benchmark::State &state, const char *name)
{
    auto e = shown_editor();
    if (!e->open_path(board(name), FILE_PROJECT)) {
        state.SkipWithError("the file did not open");
        return;
    }
    QScrollBar *bar = e->text_widget()->verticalScrollBar();
    int page = 0;
    for (auto _ : state) {
        // One page further down, painted with its highlighting.
        bar->setValue((bar->value() + bar->pageStep()) % qMax(1, bar->maximum()));
        e->text_widget()->viewport()->repaint();
        ++page;
    }
    state.counters["pages"] = page;
}

void save_from_editor(benchmark::State &state, const char *name)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.mvx"));
    QFile::copy(board(name), out);
    auto e = shown_editor();
    if (!e->open_path(out, FILE_PROJECT)) {
        state.SkipWithError("the file did not open");
        return;
    }
    for (auto _ : state) {
        if (!e->file_save()) {
            state.SkipWithError("the file was not written");
            return;
        }
    }
}

void BM_xml_open_small(benchmark::State &s) { open_in_editor(s, "small.mvx"); }
void BM_xml_open_big(benchmark::State &s) { open_in_editor(s, "big.mvx"); }
void BM_xml_scroll_big(benchmark::State &s) { scroll_in_editor(s, "big.mvx"); }
void BM_xml_save_small(benchmark::State &s) { save_from_editor(s, "small.mvx"); }
void BM_xml_save_big(benchmark::State &s) { save_from_editor(s, "big.mvx"); }

} // namespace

BENCHMARK(BM_xml_open_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xml_open_big)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_xml_scroll_big)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xml_save_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xml_save_big)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv);
}
