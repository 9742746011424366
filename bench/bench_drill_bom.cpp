// The drill files of the benchmark boards and the bill of materials of a
// generated project of 10 000 components. Run from the build folder:
//   bench/bench_drill_bom --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/bill_of_materials.h"
#include "output/drill_files.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The board of a benchmark file, read once per run.
struct loaded_board {
    std::unique_ptr<myProject> project;
    bool ok = false;
    explicit loaded_board(const char *name)
    {
        project = std::make_unique<myProject>();
        int type = 0;
        ok = read_file(boards_dir() + QLatin1Char('/') + QLatin1String(name), *project, type) && project->board;
    }
};

// Ok of the Drill dialog: every span's file written through the safe write.
void drill_files(benchmark::State &state, const char *name)
{
    loaded_board b(name);
    QTemporaryDir dir;
    if (!b.ok || !dir.isValid()) {
        state.SkipWithError("board not loaded");
        return;
    }
    scripted_reporter quiet;
    int holes = 0;
    for (auto _ : state) {
        quiet.answers = QStringList{QStringLiteral("Yes")};
        const drill_result r = write_drill_files(*b.project->board, {dir.path(), QStringLiteral("bench"), false},
                                                 globals().settings, quiet);
        if (r.written.isEmpty()) {
            state.SkipWithError("nothing written");
            return;
        }
    }
    for (const drill_span &s : collect_drill_spans(*b.project->board, false))
        holes += s.holes.size();
    state.counters["holes"] = holes;
}
void BM_drill_files_small(benchmark::State &s) { drill_files(s, "small.mvx"); }
void BM_drill_files_big(benchmark::State &s) { drill_files(s, "big.mvx"); }
BENCHMARK(BM_drill_files_small)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drill_files_big)->Unit(benchmark::kMillisecond);

// The walk and the Excellon text alone, without the disk.
void BM_drill_text_big(benchmark::State &state)
{
    loaded_board b("big.mvx");
    if (!b.ok) {
        state.SkipWithError("board not loaded");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const drill_span &s : collect_drill_spans(*b.project->board, false))
            bytes += write_drill_file(s).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_drill_text_big)->Unit(benchmark::kMillisecond);

// 10 000 components on 10 sheets: 300 values, a quarter of them quad gates
// (four instances each, counted once).
std::unique_ptr<myProject> generated_project()
{
    auto p = std::make_unique<myProject>();
    int made = 0;
    int idstamp = 0;
    for (int sheet = 0; sheet < 10; ++sheet) {
        myDocument &d = *p->add_document(DOC_SCHEMATIC, QStringLiteral("Sheet %1").arg(sheet + 1))->doc;
        for (int i = 0; i < 1000; ++i, ++made) {
            myComponent *c = d.create_component();
            const bool gate = made % 4 == 3;
            c->ident = (gate ? QStringLiteral("U%1") : QStringLiteral("R%1")).arg(gate ? made / 16 : made);
            c->value = gate ? QStringLiteral("QUAD%1").arg(made % 12) : QStringLiteral("%1k").arg(made % 288);
            c->part_count = gate ? 4 : 1;
            c->part = gate ? made / 4 % 4 + 1 : 1;
            c->idstamp = gate ? 100000 + made / 16 : ++idstamp;
            d.components.append(c);
        }
    }
    return p;
}

void bill(benchmark::State &state, bool grouped)
{
    const std::unique_ptr<myProject> p = generated_project();
    int rows = 0;
    for (auto _ : state) {
        QVector<bom_row> r = bill_of_materials(*p, grouped);
        sort_bom_rows(r, 0, true);
        const QByteArray text = bom_export_text(r);
        benchmark::DoNotOptimize(text.constData());
        rows = r.size();
    }
    state.counters["rows"] = rows;
}
void BM_bom_10000_grouped(benchmark::State &s) { bill(s, true); }
void BM_bom_10000_not_grouped(benchmark::State &s) { bill(s, false); }
BENCHMARK(BM_bom_10000_grouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bom_10000_not_grouped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_board_benchmarks(argc, argv);
}
