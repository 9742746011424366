// Stroking and measuring texts with the shipped font: this runs for every
// text on every repaint, clearance test and plot.
//
// Run from the source tree's data folder (or give the font folder as
// MOLVEX_FONT_DIR): cd data && ../build/bench/bench_font
#include "font/vector_font.h"
#include "model/globals.h"
#include "model/object.h"
#include <QDir>
#include <QPolygon>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

bool font_loaded()
{
    // The static initialiser runs once, so the benchmarks share one load outside their timed
    // loops; a failure is kept too, and its message is printed only once.
    static const bool loaded = [] {
        QString dir = qEnvironmentVariable("MOLVEX_FONT_DIR");
        // Unset and set-but-empty count alike, and both fall back to the working directory.
        if (dir.isEmpty())
            dir = QDir::currentPath() + QStringLiteral("/Internal_Vector_Font");
        const bool ok = load_vector_font(dir) && !globals().font.isEmpty();
        if (!ok)
            std::fprintf(stderr, "no font in %s\n", qPrintable(dir));
        return ok;
    }();
    return loaded;
}

// Sets only these three fields; the others stay as the constructor left them.
myObject text(char pos, bool italic)
{
    myObject o(OBJ_TEXT);
    o.text_height = 10;
    o.text_position = pos;
    o.italic = italic;
    return o;
}

const QString twenty = QStringLiteral("R101 10k 0.1uF GND+5");   // 20 characters

void BM_text_strokes_20(benchmark::State &state)
{
    // SkipWithError does not leave the function, so the return is needed.
    if (!font_loaded()) {
        state.SkipWithError("font not found");
        return;
    }
    // Args carries integers: {'B', 1} comes back as position 'B' and italic true.
    const myObject o = text(static_cast<char>(state.range(0)), state.range(1) != 0);
    QPolygon points, segments;
    for (auto _ : state) {
        text_strokes(o, twenty, 12345, 67890, points, segments, false);
        // Without these two calls the compiler could drop strokes that nobody reads.
        benchmark::DoNotOptimize(segments.constData());
        benchmark::ClobberMemory();
    }
    // Two points make one segment, so 60 points count as 30.
    state.counters["segments"] = segments.size() / 2;
    // Items are characters, 20 for each iteration, so the rate reads as characters per second.
    state.SetItemsProcessed(state.iterations() * twenty.size());
}
BENCHMARK(BM_text_strokes_20)->Args({'R', 0})->Args({'B', 1});

void BM_text_extent_20(benchmark::State &state)
{
    if (!font_loaded()) {
        state.SkipWithError("font not found");
        return;
    }
    const myObject o = text('R', false);
    for (auto _ : state)
        benchmark::DoNotOptimize(text_extent(o, twenty, true));
}
BENCHMARK(BM_text_extent_20);

void BM_text_width_20(benchmark::State &state)
{
    if (!font_loaded()) {
        state.SkipWithError("font not found");
        return;
    }
    const myObject o = text('R', false);
    for (auto _ : state)
        benchmark::DoNotOptimize(text_width(o, twenty));
}
BENCHMARK(BM_text_width_20);

} // namespace

BENCHMARK_MAIN();
