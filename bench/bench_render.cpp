// Painting the benchmark boards (shared/boards) into a 1920 x 1080 image:
// the whole board fitted in ("All Objects"), a zoomed-in view in the middle
// of the board showing about 1 % of its area, and panning at that scale
// (each frame the view moved by 10 % of its width, to and fro), in both
// draw modes. The zoomed-in view shows how much culling saves; the ratio of
// the big board to the small one how the cost grows. Run from the build folder:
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

enum class window { fitted, one_percent, panning };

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
    const QPointF centre(extent.center());
    const view_geometry view = w == window::fitted ? view_geometry::all_objects(*doc, size)
                                                   : view_geometry::centred(centre, zoomed, size);
    // Panning: the frames alternate between the centre and the view moved
    // right by a tenth of its width.
    const QPointF step(0.1 * size.width() / zoomed, 0);
    const view_geometry moved = view_geometry::centred(centre + step, zoomed, size);
    QImage image(size, QImage::Format_RGB32);
    int shown = 0;
    const QRect visible = view.visible_rect();
    for (const myObject *o : doc->scene)
        shown += o->displayed_rect().intersects(visible);
    bool away = false;
    for (auto _ : state) {
        QPainter p(&image);
        paint_document(p, *doc, w == window::panning && away ? moved : view);
        p.end();
        away = !away;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["in_view"] = shown;
    state.counters["area_pct"] = 100.0 * double(visible.width()) * visible.height() / area;
    state.counters["peak_MiB"] = status_mib("VmHWM:");
}

#define BOARD_ROWS(board, file)                                                                                    \
    void BM_##board##_fitted_draft(benchmark::State &s) { paint_board(s, file, window::fitted, false); }           \
    void BM_##board##_fitted_gerber(benchmark::State &s) { paint_board(s, file, window::fitted, true); }           \
    void BM_##board##_zoomed_draft(benchmark::State &s) { paint_board(s, file, window::one_percent, false); }      \
    void BM_##board##_zoomed_gerber(benchmark::State &s) { paint_board(s, file, window::one_percent, true); }      \
    void BM_##board##_panning_draft(benchmark::State &s) { paint_board(s, file, window::panning, false); }         \
    void BM_##board##_panning_gerber(benchmark::State &s) { paint_board(s, file, window::panning, true); }         \
    BENCHMARK(BM_##board##_fitted_draft)->Unit(benchmark::kMillisecond);                                           \
    BENCHMARK(BM_##board##_fitted_gerber)->Unit(benchmark::kMillisecond);                                          \
    BENCHMARK(BM_##board##_zoomed_draft)->Unit(benchmark::kMillisecond);                                           \
    BENCHMARK(BM_##board##_zoomed_gerber)->Unit(benchmark::kMillisecond);                                          \
    BENCHMARK(BM_##board##_panning_draft)->Unit(benchmark::kMillisecond);                                          \
    BENCHMARK(BM_##board##_panning_gerber)->Unit(benchmark::kMillisecond);

BOARD_ROWS(small, "small.mvx")
BOARD_ROWS(big, "big.mvx")

} // namespace

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
