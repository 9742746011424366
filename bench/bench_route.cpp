// Routing on the benchmark boards (shared/boards): the board nets as a
// route start recomputes them, the whole first click of a route on a pad
// (nets, highlight, dynamic ratsnest, the snap caches remade), one segment added with
// both design-rule tests, one pointer move with the rubber track and the
// dynamic ratsnest (with and without the repaint of the view), and a route
// of 100 segments. Run from the build folder:
//   bench/bench_route --benchmark_counters_tabular=true
// The boards' footprints have no schematic partner; the benchmark gives
// each one, so that the pad nets read from the file count as a routed
// project's do.
#include "bench/benchmark_main.h"
#include "edit/my_graphics_view.h"
#include "edit/snapping.h"
#include "io/file_format.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "model/report.h"
#include "rules/clearance.h"
#include "tools/route_tool.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Answers every question with its default (Accept) and prints nothing, so
// that a prompt costs what the program's check costs, not a line on stderr.
class quiet_reporter : public reporter {
public:
    void show(report_kind, const QString &, const QString &) override {}
    int ask(report_kind, const QString &, const QString &, const QStringList &, int default_button, int) override
    {
        return default_button;
    }
};

void be_quiet()
{
    static quiet_reporter quiet;
    set_reporter(&quiet);
}

struct loaded_board {
    std::unique_ptr<myProject> project;
    std::unique_ptr<myGraphicsView> view;
    myComponent *partner = nullptr;
    QPoint pad;     // a routed pad near the middle with room to its right
    QPoint free_end;   // where the first segment goes: it touches no other net
    bool clear = false;   // and it keeps the clearances
};

std::map<std::string, std::unique_ptr<loaded_board>> &boards()
{
    static std::map<std::string, std::unique_ptr<loaded_board>> b;
    return b;
}

loaded_board *board(const char *name)
{
    be_quiet();
    auto &b = boards()[name];
    if (!b) {
        b = std::make_unique<loaded_board>();
        b->project = std::make_unique<myProject>();
        int type = 0;
        const QString path = boards_dir() + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::exists(path) || !read_file(path, *b->project, type) || !b->project->board)
            return nullptr;
        myDocument *doc = b->project->board;
        b->partner = doc->create_component();
        for (myComponent *c : doc->components)
            c->partner = b->partner;
        recompute_board_nets(*doc);
        // The pad of a net nearest the middle whose first segment (2000
        // units in one of the four directions) keeps the clearances, else
        // at least touches no other net. The board is dense: most pads have
        // other copper within the clearances on every side.
        QRect extent;
        for (const myObject *o : doc->scene)
            extent = extent.united(o->bounding_rect);
        const QPoint middle = extent.center();
        for (const clearance_values &c : {globals().drc.realtime, clearance_values::zero()}) {
            double best = 1e300;
            for (const myObject *o : doc->scene) {
                if (o->kind != OBJ_PAD || !o->node1 || o->net_key <= 0)
                    continue;
                const QPoint at(o->node1->x, o->node1->y);
                const double d = std::hypot(double(at.x()) - middle.x(), double(at.y()) - middle.y());
                if (d >= best)
                    continue;
                for (const QPoint &step : {QPoint(2000, 0), QPoint(-2000, 0), QPoint(0, 2000), QPoint(0, -2000)}) {
                    const copper_shape line = line_shape(at, at + step, 1500, LAYER_COPPER_TOP, LAYER_COPPER_TOP);
                    if (first_other_net_conflict(*doc, line, o->net_key, c))
                        continue;
                    best = d;
                    b->pad = at;
                    b->free_end = at + step;
                    b->clear = c.line_line > 0;
                    break;
                }
            }
            if (best < 1e300)
                break;
        }
        globals().open_file_type = FILE_PROJECT;
        globals().current_document = doc;
        globals().settings.live.PCB_grid_snap = 'N';
        doc->current_layer = LAYER_COPPER_TOP;
        install_mouse_tools();
        b->view = std::make_unique<myGraphicsView>(doc);
        b->view->resize(1920, 1080);
        b->view->show();
        QApplication::processEvents();
        b->view->setTransform(QTransform::fromScale(0.05, 0.05));
        b->view->centerOn(QPointF(b->pad));
        b->view->set_tool(myGraphicsView::tool_wire);
        QApplication::processEvents();
    }
    return b.get();
}

route_tool *tool_of(loaded_board *b)
{
    return dynamic_cast<route_tool *>(b->view->tool());
}

// A click of the wire tool at q, as the view hands it on.
void click(loaded_board *b, const QPoint &q)
{
    myGraphicsView *v = b->view.get();
    cursor_from_raw(v, q.x(), q.y());
    press_update(v, q.x(), q.y());
    tool_of(b)->press(gesture_event(QPoint(), q));
}

// Ends the route and takes it back, so that every round starts alike.
void take_back(loaded_board *b)
{
    b->view->finish_operation();
    while (b->view->undo_stack()->canUndo())
        b->view->undo_stack()->undo();
    b->view->undo_stack()->clear();
}

void skip(benchmark::State &state)
{
    state.SkipWithError("board file not found");
}

// The board nets as a route start recomputes them after an edit (the copper
// index remade first).
void route_nets(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b)
        return skip(state);
    for (auto _ : state) {
        bump_geometry_stamp();
        recompute_board_nets(*b->project->board);
    }
    state.counters["objects"] = b->project->board->scene.size();
}

// The first click on a pad after an edit: the copper index is remade, the
// nets recomputed, the net highlighted and the ratsnest targets found.
void route_start(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b)
        return skip(state);
    for (auto _ : state) {
        bump_geometry_stamp();
        click(b, b->pad);
        state.PauseTiming();
        take_back(b);
        state.ResumeTiming();
    }
    click(b, b->pad);
    state.counters["objects"] = b->project->board->scene.size();
    state.counters["net"] = tool_of(b)->routed_net();
    state.counters["targets"] = double(tool_of(b)->ratsnest_targets().size());
    state.counters["clear"] = b->clear;
    take_back(b);
}

// One segment of a new route with the net crossing and low insulation tests
// (both run: it touches no other net; when it comes within the clearances the
// prompt is answered Accept), pushed as nodes and a wire.
void add_segment(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b)
        return skip(state);
    for (auto _ : state) {
        state.PauseTiming();
        click(b, b->pad);
        state.ResumeTiming();
        click(b, b->free_end);
        state.PauseTiming();
        take_back(b);
        state.ResumeTiming();
    }
}

// One pointer move during a route from the pad: the cursor is snapped and
// constrained, and the rubber track and the dynamic ratsnest line are
// painted (feedback only, or with the repaint of the whole view).
void pointer_move(benchmark::State &state, const char *name, bool repaint)
{
    loaded_board *b = board(name);
    if (!b)
        return skip(state);
    myGraphicsView *v = b->view.get();
    click(b, b->pad);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const QTransform m = v->viewportTransform();
    int k = 0;
    for (auto _ : state) {
        const QPoint q = b->pad + QPoint(3000 + (k % 7) * 500, (k % 5) * 700);
        ++k;
        const QPoint d = m.map(q);
        QMouseEvent e(QEvent::MouseMove, d, v->viewport()->mapToGlobal(d), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
        if (repaint) {
            v->viewport()->repaint();
        } else {
            QPainter p(&image);
            tool_of(b)->paint_feedback(p, m);
        }
    }
    int marked = 0;
    for (const myObject *o : b->project->board->scene)
        marked += o->marked;
    state.counters["marked"] = marked;
    take_back(b);
}

// A route of 100 segments in a staircase from the pad (a prompt, if any,
// is answered with its default, Accept; no further prompt in that route).
void route_100(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b)
        return skip(state);
    for (auto _ : state) {
        click(b, b->pad);
        QPoint at = b->free_end;
        click(b, at);
        for (int i = 1; i < 100; ++i) {
            at += i % 2 ? QPoint(0, 600) : QPoint(600, 0);
            click(b, at);
        }
        state.PauseTiming();
        take_back(b);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(route_nets, small, "small.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(route_nets, big, "big.mvx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(route_start, small, "small.mvx")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(route_start, big, "big.mvx")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(add_segment, small, "small.mvx")->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK_CAPTURE(add_segment, big, "big.mvx")->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK_CAPTURE(pointer_move, big_feedback, "big.mvx", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointer_move, big_repaint, "big.mvx", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(route_100, big, "big.mvx")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv, [] {
        for (auto &b : boards())
            if (b.second && b.second->view)
                b.second->view->undo_stack()->clear();
        boards().clear();
        globals().current_document = nullptr;
    });
}
