// The component world of a generated project with 10 000 components on two
// sheets (resistors, capacitors and four-gate ICs, each with its ident and
// value texts) and their 10 000 footprints on the board: the two lists of
// Find Component (core and the dialog's combo boxes), part_update_all after
// a rename, and opening (and accepting) the component dialog. Headless
// (offscreen). Run from the build folder:
//   bench/bench_components
#include "bench/benchmark_main.h"
#include "edit/undo_commands.h"
#include "library/win_component_prop.h"
#include "library/win_find_comp.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace {

// Builds one synthetic project in memory and times list building, a rename spread over it and two
// dialogs on it. Each row reaches the project through world(), so the first row to run pays for
// the generation before its timed loop starts, and later rows see whatever edits earlier ones
// left. make() creates both the schematic components and the board footprints, and the shared
// idstamp ties a footprint to its schematic counterpart. The rename and component dialog rows all
// work on the same gate, part 1 of the first IC.
constexpr int component_count = 10000;

myComponent *make(myDocument *d, const QString &alias, int number, int idstamp, int part_count, int part)
{
    myComponent *c = d->create_component();
    c->alias = alias;
    c->ident = alias + QString::number(number);
    c->value = alias == QLatin1String("U") ? QStringLiteral("74HC00") : QStringLiteral("10k");
    c->idstamp = idstamp;
    c->part_count = part_count;
    c->part = part;
    // Lays components out in rows of 100, with the parts of an IC offset downwards: number 250,
    // part 1 gives x = 2500000 and y = 100000 + 20000 = 120000. The alias plays no role, so R7 and
    // C7 share a spot on the board.
    const int x = (number % 100) * 50000, y = (number / 100) * 50000 + part * 20000;
    for (unsigned char kind : {OBJ_IDENT, OBJ_VALUE}) {
        myObject *o = d->create_object(kind);
        o->layer = d->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        o->x1 = x;
        o->y1 = y + (kind == OBJ_VALUE ? 8000 : 0);
        o->text_position = 'R';
        o->text_height = 10;
        c->add_object(o);
        d->scene.add(o);
    }
    for (int pin = 1; pin <= 2; ++pin) {
        myObject *o = d->create_object(d->is_schematic ? OBJ_PIN : OBJ_PAD);
        o->number = pin;
        o->x1 = x + pin * 10000;
        o->y1 = y;
        o->width = o->height = 6000;
        c->add_object(o);
        d->scene.add(o);
    }
    // Runs only once the component has all its texts and pins, so the bounds are refreshed after
    // every object has been.
    for (myObject *o : c->objects)
        o->refresh(d);
    c->refresh_bounds();
    d->components.append(c);
    return c;
}

struct generated {
    myProject project;
    myComponent *gate = nullptr;   // gate A of a four-gate IC
    // Counts schematic components only, each gate separately; footprints are left out.
    int components = 0;

    generated()
    {
        myDocument *s1 = project.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 1"))->doc;
        myDocument *s2 = project.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 2"))->doc;
        myDocument *b = project.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc;
        int idstamp = 0, r = 0, cap = 0, u = 0;
        // Every three idstamps add 1 + 4 + 1 = 6 components. After 4998 idstamps the count is
        // 9996, then a capacitor and an IC take it to 10001, so the loop ends with 5000 idstamps
        // and one footprint for each.
        while (components < component_count) {
            // The count is even at each capacitor and odd at each resistor, which puts capacitors
            // on s1 and resistors on s2. ICs ignore this choice and split their gates by part
            // number.
            myDocument *sheet = components % 2 ? s2 : s1;
            ++idstamp;
            switch (idstamp % 3) {
            case 0:
                make(sheet, QStringLiteral("R"), ++r, idstamp, 1, 1);
                make(b, QStringLiteral("R"), r, idstamp, 1, 1);
                components += 1;
                break;
            case 1:
                make(sheet, QStringLiteral("C"), ++cap, idstamp, 1, 1);
                make(b, QStringLiteral("C"), cap, idstamp, 1, 1);
                components += 1;
                break;
            default:
                ++u;
                for (int part = 1; part <= 4; ++part) {
                    myComponent *g = make(part % 2 ? s1 : s2, QStringLiteral("U"), u, idstamp, 4, part);
                    if (!gate && part == 1)
                        gate = g;
                }
                // The four gates share one footprint, which carries their idstamp but a part count
                // of 1.
                make(b, QStringLiteral("U"), u, idstamp, 1, 1);
                components += 4;
                break;
            }
        }
    }
};

generated &world()
{
    // Built on the first call and kept until the process exits, so generation is not repeated when
    // a benchmark function is called again.
    static generated g;
    return g;
}

void find_lists_core(benchmark::State &state)
{
    generated &g = world();
    int entries = 0;
    for (auto _ : state) {
        const find_lists l = component_find_lists(g.project);
        entries = l.schematic.size() + l.board.size();
    }
    state.counters["entries"] = entries;
}
BENCHMARK(find_lists_core)->Unit(benchmark::kMillisecond);

void find_dialog_open(benchmark::State &state)
{
    generated &g = world();
    for (auto _ : state) {
        win_find_comp d(nullptr, Qt::Dialog, g.project, {});
        benchmark::DoNotOptimize(d.schematic_list->count());
    }
}
BENCHMARK(find_dialog_open)->Unit(benchmark::kMillisecond);

void part_update_all_after_rename(benchmark::State &state)
{
    generated &g = world();
    int n = 0;
    for (auto _ : state) {
        // The gate starts as U1, so the first iteration uses U99999 and the names then alternate;
        // within a run each iteration has a real change to pass on.
        g.gate->ident = (n++ % 2) ? QStringLiteral("U1") : QStringLiteral("U99999");
        part_update_all(g.project, g.gate);
    }
}
BENCHMARK(part_update_all_after_rename)->Unit(benchmark::kMillisecond);

// The dialog on gate A of an IC of the first sheet.
component_dialog_context sheet_context(generated &g)
{
    component_dialog_context context;
    // Fits g.gate because the generator puts part 1 of each IC on the first schematic it adds.
    context.doc = g.project.schematics.first();
    context.project = &g.project;
    return context;
}

void component_dialog_open(benchmark::State &state)
{
    generated &g = world();
    const component_dialog_context context = sheet_context(g);
    for (auto _ : state) {
        win_component_prop d(nullptr, Qt::Dialog, g.gate, false, context);
        benchmark::DoNotOptimize(d.ident_edit);
    }
}
BENCHMARK(component_dialog_open)->Unit(benchmark::kMillisecond);

// Opening, renaming and accepting: the duplicate-ident rule walks every component.
void component_dialog_accept(benchmark::State &state)
{
    generated &g = world();
    const component_dialog_context context = sheet_context(g);
    for (auto _ : state) {
        win_component_prop d(nullptr, Qt::Dialog, g.gate, false, context);
        // Generated ICs end at U1667, so this name collides with none of them.
        d.ident_edit->setText(QStringLiteral("U77777"));
        d.accept();
        if (!d.changed())
            state.SkipWithError("not accepted");
    }
}
BENCHMARK(component_dialog_accept)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The dialog rows create widgets, which need a QApplication to exist first.
    return run_board_benchmarks<QApplication>(argc, argv);
}
