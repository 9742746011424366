// Painting the benchmark boards (shared/boards) into a 1920 x 1080 image:
// the whole board fitted in ("All Objects"), and a zoomed-in view in the
// middle of the board showing about 1 % of its area, in both draw modes.
// The zoomed-in view shows how much culling saves. Run from the build folder:
//   bench/bench_render --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "render/scene_painter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {


// Each board is read once and kept; the one painted becomes the open file.
myDocument *board(const char *name)
{
    static std::map<std::string, std::unique_ptr<myProject>> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        auto project = std::make_unique<myProject>();
        int type = 0;
        if (!read_file(boards_dir() + QLatin1Char('/') + QLatin1String(name), *project, type))
            project.reset();
        it = loaded.emplace(name, std::move(project)).first;
    }
    if (!it->second || !it->second->board)
        return nullptr;
    globals().open_file_type = FILE_PROJECT;
    globals().current_document = it->second->board;
    return it->second->board;
}

enum class window { fitted, one_percent };

void paint_board(benchmark::State &state, const char *name, window w, bool gerber)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().settings.live.PCB_pad_via_filled = gerber;
    const QSize size(1920, 1080);
    const QRect extent = document_extent(*doc);
    // The zoomed-in scale makes the viewport's area in units 1 % of the
    // board's area.
    const double area = double(extent.width()) * extent.height();
    const double zoomed = std::sqrt(double(size.width()) * size.height() / (0.01 * area));
    const view_geometry view = w == window::fitted ? view_geometry::all_objects(*doc, size)
                                                   : view_geometry::centred(QPointF(extent.center()), zoomed, size);
    QImage image(size, QImage::Format_RGB32);
    int shown = 0;
    const QRect visible = view.visible_rect();
    for (const myObject *o : doc->scene)
        shown += o->displayed_rect().intersects(visible);
    for (auto _ : state) {
        QPainter p(&image);
        paint_document(p, *doc, view);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["in_view"] = shown;
    state.counters["area_pct"] = 100.0 * double(visible.width()) * visible.height() / area;
}

void BM_small_fitted_draft(benchmark::State &s) { paint_board(s, "small.mvx", window::fitted, false); }
void BM_big_fitted_draft(benchmark::State &s) { paint_board(s, "big.mvx", window::fitted, false); }
void BM_big_fitted_gerber(benchmark::State &s) { paint_board(s, "big.mvx", window::fitted, true); }
void BM_big_zoomed_draft(benchmark::State &s) { paint_board(s, "big.mvx", window::one_percent, false); }
void BM_big_zoomed_gerber(benchmark::State &s) { paint_board(s, "big.mvx", window::one_percent, true); }

} // namespace

BENCHMARK(BM_small_fitted_draft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_fitted_draft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_fitted_gerber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_zoomed_draft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_zoomed_gerber)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
