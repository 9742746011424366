// Update Netlist and the ratsnest. Run from the build folder:
//   bench/bench_netlist --benchmark_counters_tabular=true
// update_empty: a generated project of 2000 schematic components on four
// sheets (2-pad chips and 8-pad DIPs of the shipped footprint library, pins
// chained into nets, every fifth on GND) updated onto a board holding only a
// GND plane: every footprint read, checked, placed, the nets, the fill, the
// ratsnest. update_again: the same update on the board the first one made.
// ratsnest: the ratsnest of the shared boards (islands recomputed after an
// edit); ratsnest_paint: what drawing a fresh ratsnest adds to a repaint.
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "edit/my_graphics_view.h"
#include "io/file_format.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "render/scene_painter.h"
#include "rules/board_nets.h"
#include "rules/ratsnest.h"
#include "rules/update_netlist.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <map>
#include <memory>

namespace {

// The shipped footprint library: beside this source file, else beside the
// build tree the benchmark runs from (ccache may make __FILE__ relative).
QString library_dir()
{
    const QStringList candidates = {
        QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../data/Library/PCB")),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../data/Library/PCB"),
        QDir::currentPath() + QStringLiteral("/../data/Library/PCB")};
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir())
            return QFileInfo(c).canonicalFilePath();
    return candidates.first();
}

node_data *node(myDocument *d, int x, int y)
{
    node_data *n = d->create_node(x, y);
    d->nodes.append(n);
    return n;
}

myObject *anchored(myDocument *d, int kind, node_data *n, myComponent *c, int number, const QString &text = {})
{
    myObject *o = d->create_object(static_cast<unsigned char>(kind));
    o->layer = o->layer_to = LAYER_NORMAL;
    o->node1 = n;
    o->x1 = n->x;
    o->y1 = n->y;
    o->number = number;
    o->text = text;
    o->text_position = 'R';
    n->owner = o;
    if (c)
        c->add_object(o);
    d->scene.add(o);
    return o;
}

void wire(myDocument *d, node_data *a, node_data *b)
{
    myObject *w = d->create_object(OBJ_WIRE);
    w->layer = w->layer_to = LAYER_WIRE;
    w->node1 = a;
    w->node2 = b;
    a->connections.append(w);
    b->connections.append(w);
    d->scene.add(w);
}

// The generated project: four sheets of 500 components and a board with a
// GND plane.
std::unique_ptr<myProject> generated_project()
{
    auto p = std::make_unique<myProject>();
    node_data *previous = nullptr;
    int id = 0;
    for (int sheet = 0; sheet < 4; ++sheet) {
        myDocument *d = p->add_document(DOC_SCHEMATIC, QStringLiteral("S%1").arg(sheet + 1))->doc;
        for (int i = 0; i < 500; ++i) {
            ++id;
            const bool dip = id % 10 == 0;
            myComponent *c = d->create_component();
            c->idstamp = id;
            c->ident = (dip ? QStringLiteral("U%1") : QStringLiteral("R%1")).arg(id);
            c->value = dip ? QStringLiteral("LM358") : QStringLiteral("10k");
            c->footprint_link = dip ? QStringLiteral("DIP/DIP762W52P254L959H508Q8.pff")
                                    : QStringLiteral("Chip/RESC1608X55N.pff");
            d->components.append(c);
            const int x = (i % 25) * 40000, y = (i / 25) * 60000;
            QList<node_data *> pins;
            for (int k = 1; k <= (dip ? 8 : 2); ++k) {
                node_data *n = node(d, x, y + k * 5000);
                anchored(d, OBJ_PIN, n, c, k);
                pins.append(n);
            }
            if (previous)
                wire(d, previous, pins.first());
            previous = pins.last();
            if (id % 5 == 0) {
                node_data *g = node(d, x + 10000, y);
                anchored(d, OBJ_POWER, g, nullptr, 0, QStringLiteral("GND"));
                wire(d, pins[1], g);
            }
        }
        previous = nullptr;
    }
    myDocument *board = p->add_document(DOC_BOARD, QStringLiteral("Board"))->doc;
    myObject *plane = board->create_object(OBJ_GROUNDPLANE);
    plane->layer = plane->layer_to = LAYER_COPPER_BOTTOM;
    plane->points = QPolygon({QPoint(0, 0), QPoint(400000, 0), QPoint(400000, 300000), QPoint(0, 300000)});
    plane->text = QStringLiteral("GND");
    plane->width = 2500;
    plane->pen_width = 1000;
    board->scene.add(plane);
    plane->refresh(board);
    return p;
}

netlist_report run_update(myProject &p)
{
    direct_netlist_changes changes(*p.board);
    netlist_update_options o;
    o.footprint_folder = library_dir();
    o.grid = board_grid_pitch(50, true);
    return update_netlist(p, changes, o);
}

void update_empty(benchmark::State &state)
{
    int added = 0, errors = 0;
    QString first_error;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<myProject> p = generated_project();
        state.ResumeTiming();
        const netlist_report r = run_update(*p);
        state.PauseTiming();
        added = p->board->components.size();
        errors = r.errors();
        if (errors)
            first_error = r.messages.first().text;
        p.reset();
        state.ResumeTiming();
    }
    state.counters["footprints"] = added;
    state.counters["errors"] = errors;
    if (errors)
        state.SkipWithError(qPrintable(first_error));
}

void update_again(benchmark::State &state)
{
    std::unique_ptr<myProject> p = generated_project();
    if (run_update(*p).has_error()) {
        state.SkipWithError("footprint library not found");
        return;
    }
    int messages = 0, active = 0;
    for (auto _ : state) {
        const netlist_report r = run_update(*p);
        messages = r.messages.size();
        active = r.active;
    }
    state.counters["footprints"] = p->board->components.size();
    state.counters["messages"] = messages;
    state.counters["ratsnest"] = active;
}

myDocument *board(const char *name)
{
    return shared_board(boards_dir(), name);
}

void ratsnest_of(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    size_t lines = 0;
    for (auto _ : state) {
        bump_geometry_stamp();   // as after an edit: the copper index is remade
        lines = compute_ratsnest(*doc).size();
    }
    int pads = 0;
    for (const myObject *o : doc->scene)
        pads += o->kind == OBJ_PAD;
    state.counters["pads"] = pads;
    state.counters["lines"] = double(lines);
}

std::unique_ptr<myGraphicsView> painted_view;

// Drawing a fresh ratsnest (not stale) over a 1600 x 1000 viewport showing
// the whole board.
void ratsnest_paint(benchmark::State &state, const char *name)
{
    myDocument *doc = board(name);
    if (!doc) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().open_file_type = FILE_PROJECT;
    install_mouse_tools();
    painted_view = std::make_unique<myGraphicsView>(doc);
    painted_view->ratsnest_lines = compute_ratsnest(*doc);
    doc->ratsnest_stale = false;
    QImage image(1600, 1000, QImage::Format_RGB32);
    const view_geometry view = view_geometry::fit(document_extent(*doc), image.size());
    for (auto _ : state) {
        QPainter painter(&image);
        painted_view->paint_ratsnest(painter, view.transform);
    }
    state.counters["lines"] = double(painted_view->ratsnest_lines.size());
}

} // namespace

BENCHMARK(update_empty)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(update_again)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ratsnest_of, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratsnest_of, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratsnest_paint, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratsnest_paint, big, "big.mvx")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv, [] { painted_view.reset(); });
}
