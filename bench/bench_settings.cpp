// What Ok of the settings pages costs on the open file: the wire width page
// rewriting every wire of a generated schematic of 100 000 wires (width and
// bounding rectangle; every wire changes in every iteration), and the
// bookkeeping every page's Ok does whatever the design's size (collect the
// live values, compare the file forms, apply the table). Run from the build
// folder:
//   bench/bench_settings --benchmark_counters_tabular=true
#include "bench/benchmark_main.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings_values.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A schematic sheet of count wires in runs of 100 joined at shared nodes,
// laid out on a 100 thou grid, all of the Normal width.
std::unique_ptr<myProject> wire_sheet(int count)
{
    auto project = std::make_unique<myProject>();
    myDocument *doc = project->add_document(DOC_SCHEMATIC, QStringLiteral("Sheet"))->doc;
    node_data *previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const int run = i / 100, step = i % 100;
        const int x = -1000000 + step * 10000, y = -1000000 + run * 2000;
        node_data *a = step == 0 ? doc->create_node(x, y) : previous;
        if (step == 0)
            doc->nodes.append(a);
        node_data *b = doc->create_node(x + 10000, y);
        doc->nodes.append(b);
        myObject *w = doc->create_object(OBJ_WIRE);
        w->layer = LAYER_WIRE;
        w->node1 = a;
        w->node2 = b;
        w->pen_width = 1000;
        a->connections.append(w);
        b->connections.append(w);
        doc->scene.add(w);
        w->refresh(doc);
        previous = b;
    }
    return project;
}

void BM_wire_rewrite(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::unique_ptr<myProject> project = wire_sheet(count);
    double width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 2200 : 1000;
        benchmark::DoNotOptimize(set_schematic_wire_widths(*project, width));
    }
    state.counters["wires"] = count;
    state.counters["wires/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_wire_rewrite)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ok_bookkeeping(benchmark::State &state)
{
    design_settings &s = globals().settings;
    for (auto _ : state) {
        s.collect();
        const QStringList before = setting_texts(s);
        s.table[s.index_of("PCB_colour_via")].current = QColor(18, 52, 86);
        s.apply();
        s.collect();
        benchmark::DoNotOptimize(setting_texts(s) != before);
        s.table[s.index_of("PCB_colour_via")].current = QColor(0, 0, 255);
        s.apply();
    }
}
BENCHMARK(BM_ok_bookkeeping)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
