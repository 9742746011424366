// Clean Up and Report NC: the candidate search on the benchmark boards
// (shared/boards), the flood of one group, and Report NC on a generated
// sheet of 2 000 components. Run from the build folder:
//   bench/bench_clean_nc --benchmark_counters_tabular=true
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/clean_up.h"
#include "rules/report_nc.h"
#include <QRandomGenerator>

namespace {

// Each board is read once and kept for all rows (with its nets spread, which
// the search does not read).
myDocument *board(const char *name)
{
    return shared_board(boards_dir(), name);
}

// The whole search, the spatial index remade first as after an edit.
void candidates(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        found = clean_up_candidates(*doc).size();
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["candidates"] = double(found);
}

// One group's flood within the candidates, the groups taken in turn; the
// largest group is flooded as its own row.
void group_flood(benchmark::State &state, const char *name, bool largest)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    const std::vector<myObject *> list = clean_up_candidates(*doc);
    const std::vector<std::vector<myObject *>> groups = clean_up_groups(*doc, list);
    if (groups.empty()) {
        state.SkipWithError("no candidates");
        return;
    }
    std::vector<int> firsts;
    size_t biggest = 0, at = 0;
    for (const auto &g : groups) {
        if (g.size() > biggest) {
            biggest = g.size();
            at = firsts.size();
        }
        firsts.push_back(int(std::find(list.begin(), list.end(), g.front()) - list.begin()));
    }
    const island_flood flood(*doc, list);
    size_t next = 0;
    for (auto _ : state) {
        const int seed = largest ? firsts[at] : firsts[next++ % firsts.size()];
        benchmark::DoNotOptimize(flood.flood(seed));
    }
    state.counters["groups"] = double(groups.size());
    state.counters["largest"] = double(biggest);
}

// Every group at once, as the command finds them before the first question.
void all_groups(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    const std::vector<myObject *> list = clean_up_candidates(*doc);
    size_t groups = 0;
    for (auto _ : state)
        groups = clean_up_groups(*doc, list).size();
    state.counters["groups"] = double(groups);
}

// A sheet of n components of 2 to 8 pins: most pins wired in chains to the
// next component, every seventh left open, a few on power symbols, some
// with ungated pins.
struct generated_sheet {
    myProject project;
    myDocument *sheet = nullptr;
    explicit generated_sheet(int n)
    {
        sheet = project.add_document(DOC_SCHEMATIC, QStringLiteral("Generated"))->doc;
        QRandomGenerator rng(7);
        QList<node_data *> last;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            myComponent *c = sheet->create_component();
            c->ident = QStringLiteral("U%1").arg(i + 1);
            c->idstamp = i + 1;
            if (i % 5 == 0)
                c->ungated_pins = QStringLiteral("20;VCC;21;GND");
            sheet->components.append(c);
            const int pins = 2 + int(rng.bounded(7));
            QList<node_data *> mine;
            for (int p = 1; p <= pins; ++p) {
                node_data *nd = sheet->create_node(i * 1000, p * 1000);
                sheet->nodes.append(nd);
                myObject *o = sheet->create_object(OBJ_PIN);
                o->layer = o->layer_to = LAYER_NORMAL;
                o->number = p;
                o->node1 = nd;
                nd->owner = o;
                c->add_object(o);
                sheet->scene.add(o);
                mine.append(nd);
            }
            for (int p = 0; p < mine.size() && p < last.size(); ++p) {
                if (++k % 7 == 0)
                    continue;
                myObject *w = sheet->create_object(OBJ_WIRE);
                w->layer = w->layer_to = LAYER_WIRE;
                w->node1 = last[p];
                w->node2 = mine[p];
                last[p]->connections.append(w);
                mine[p]->connections.append(w);
                sheet->scene.add(w);
            }
            last = mine;
        }
    }
};

void report_nc(benchmark::State &state)
{
    generated_sheet g(int(state.range(0)));
    int lines = 0;
    for (auto _ : state) {
        const QString text = report_not_connected(g.project, *g.sheet);
        lines = text.count(QLatin1Char('\n'));
    }
    state.counters["lines"] = lines;
}

// The lines alone, from a netlist built once.
void report_nc_lines(benchmark::State &state)
{
    generated_sheet g(int(state.range(0)));
    const netlist list = build_netlist(g.project);
    int lines = 0;
    for (auto _ : state)
        lines = not_connected_lines(*g.sheet, list).size();
    state.counters["lines"] = lines;
    state.counters["entries"] = double(list.size());
}

BENCHMARK_CAPTURE(candidates, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(candidates, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(group_flood, big_each, "big.mvx", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(group_flood, big_largest, "big.mvx", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(all_groups, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK(report_nc)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(report_nc_lines)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
