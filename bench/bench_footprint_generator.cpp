// The footprint generator's live preview: a QFP-44 made from its values,
// made and painted at the dialog's preview size, and one typed value in the
// dialog (the footprint made again and the preview painted). Each must stay
// well inside the 50 ms a keystroke may take. Run from the build folder:
//   bench/bench_footprint_generator
#include "bench/benchmark_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_footprint_generator.h"
#include "model/footprint_generator.h"
#include "model/globals.h"
#include "model/units.h"
#include "render/scene_painter.h"
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace {

const footprint_family &qfp() { return *find_footprint_family(QStringLiteral("qfp")); }

void generate_qfp44(benchmark::State &state)
{
    int objects = 0;
    for (auto _ : state) {
        const generated_footprint g = generate_footprint(qfp(), generator_values());
        objects = g.doc->scene.size();
        benchmark::DoNotOptimize(g.doc);
    }
    state.counters["objects"] = objects;
}
BENCHMARK(generate_qfp44)->Unit(benchmark::kMillisecond);

void generate_and_paint_qfp44(benchmark::State &state)
{
    QImage image(360, 320, QImage::Format_RGB32);
    for (auto _ : state) {
        const generated_footprint g = generate_footprint(qfp(), generator_values());
        image.fill(Qt::black);
        QPainter painter(&image);
        scene_options options;
        options.is_preview = true;
        paint_document(painter, *g.doc, view_geometry::all_objects(*g.doc, image.size(), true), options);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(generate_and_paint_qfp44)->Unit(benchmark::kMillisecond);

// A value typed into the dialog: the text changes, the footprint is made
// again and the preview repaints (grab paints it at once).
void dialog_keystroke_qfp44(benchmark::State &state)
{
    globals().current_unit = unit_index(QStringLiteral("mm"));
    win_footprint_generator w(QStringLiteral("/nonexistent"));
    w.set_family(QStringLiteral("qfp"));
    w.show();
    QLineEdit *span = w.length_input(QStringLiteral("lead-span"))->edit();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        span->setText(wide ? QStringLiteral("12.2") : QStringLiteral("12"));
        const QPixmap p = w.preview()->grab();
        benchmark::DoNotOptimize(p.cacheKey());
    }
}
BENCHMARK(dialog_keystroke_qfp44)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return run_board_benchmarks<QApplication>(argc, argv); }
