// What the drawing and insertion tools cost on the big benchmark board
// (shared/boards/big.mvx): a pointer move of each tool (a figure, a box and
// a measurement under way, the one-click tools hovering), and a click that
// adds something (a text, a via in free space and on a free track end, a
// vertex of a figure, a finished polyline, a rectangle dragged open). Each
// adding iteration is undone outside the timing, and the compact copies of
// the board are remade there as the view does while the user is idle. The
// view is 1920 x 1080, zoomed in on the middle of the board. Run from the
// build folder:
//   bench/bench_drawing_tools --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "render/scene_painter.h"
#include "tools/mouse_tool.h"
#include "edit/tool_window.h"
#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

using V = myGraphicsView;

// The properties dialog accepts what the tool proposes.
struct accepting_window : tool_window {
    void show_status(const QString &) override {}
    void clear_status() override {}
    void repaint_views() override {}
    void popup_route_menu(bool, const QPoint &) override {}
    std::optional<object_properties> edit_new_object(myObject &o, const QString &) override
    {
        object_properties v = object_properties::of(o);
        v.text = QStringLiteral("T");
        return v;
    }
};

struct loaded_board {
    std::unique_ptr<myProject> project;
    std::unique_ptr<myGraphicsView> view;
    myDocument *doc = nullptr;
    QPoint middle;     // a spot near the middle
    QPoint free_end;   // a free end of a track near the middle
};

std::unique_ptr<loaded_board> the_board;
accepting_window the_window;

loaded_board *board()
{
    if (!the_board) {
        auto b = std::make_unique<loaded_board>();
        b->project = std::make_unique<myProject>();
        int type = 0;
        if (!read_file(boards_dir() + QStringLiteral("/big.mvx"), *b->project, type) || !b->project->board)
            return nullptr;
        b->doc = b->project->board;
        const QRect extent = document_extent(*b->doc);
        b->middle = extent.center();
        double best = 1e300;
        for (node_data *n : b->doc->nodes) {
            if (n->owner || n->connections.size() != 1)
                continue;
            const double d = std::hypot(double(n->x) - b->middle.x(), double(n->y) - b->middle.y());
            if (d < best) {
                best = d;
                b->free_end = QPoint(n->x, n->y);
            }
        }
        install_mouse_tools();
        b->view = std::make_unique<myGraphicsView>(b->doc);
        b->view->resize(1920, 1080);
        b->view->show();
        QApplication::processEvents();
        b->view->setTransform(QTransform::fromScale(0.05, 0.05));
        b->view->centerOn(QPointF(b->middle));
        QApplication::processEvents();
        the_board = std::move(b);
        install_tool_window(&the_window);
    }
    globals().open_file_type = FILE_PROJECT;
    globals().current_document = the_board->doc;
    globals().settings.live.PCB_grid_snap = 'I';
    return the_board.get();
}

void send(myGraphicsView &v, QEvent::Type type, const QPoint &p, Qt::MouseButton b, Qt::MouseButtons held)
{
    const QPointF d = v.viewportTransform().map(QPointF(p));
    QMouseEvent e(type, d, QPointF(v.viewport()->mapToGlobal(d.toPoint())), b, held, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &e);
}
void hover(myGraphicsView &v, const QPoint &p) { send(v, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
void press(myGraphicsView &v, const QPoint &p) { send(v, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
void release(myGraphicsView &v, const QPoint &p)
{
    send(v, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// What the view does while the user is idle after a change: the compact
// copies that clicks and snapping read are remade.
void idle(myGraphicsView &v, const QPoint &at)
{
    snap(&v, at.x(), at.y());
    collect_candidates(&v, at.x(), at.y());
}

// Undoes the tool's steps and rests the view.
void rest(loaded_board &b)
{
    b.view->finish_operation();
    while (b.view->undo_stack()->canUndo())
        b.view->undo_stack()->undo();
    b.view->undo_stack()->clear();
    deselect_all(b.doc);
    idle(*b.view, b.middle);
}

// The same inside the measuring loop, outside the timing.
void undo_all(benchmark::State &state, loaded_board &b)
{
    state.PauseTiming();
    rest(b);
    state.ResumeTiming();
}

// A pointer move of tool t; for figures, boxes and the ruler with their
// operation under way (started by a press at the middle).
void pointer_move(benchmark::State &state, int t)
{
    loaded_board *b = board();
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView &v = *b->view;
    b->doc->current_layer = LAYER_COPPER_TOP;
    v.set_tool(t);
    const bool under_way = (t >= V::tool_polyline && t <= V::tool_rectangle) || t == V::tool_groundplane
                           || t == V::tool_ruler;
    hover(v, b->middle);
    if (under_way)
        press(v, b->middle);
    idle(v, b->middle);
    int i = 0;
    for (auto _ : state) {
        // Back and forth over a few grid steps.
        const int k = (i++ % 16) - 8;
        hover(v, b->middle + QPoint(k * 2300, k * 1700));
    }
    v.set_tool(V::tool_select);
    rest(*b);
    state.counters["objects"] = b->doc->scene.size();
}

// A click of a one-click tool at p that adds an object (undone afterwards).
void insertion_click(benchmark::State &state, int t, bool on_free_end)
{
    loaded_board *b = board();
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView &v = *b->view;
    b->doc->current_layer = LAYER_COPPER_TOP;
    v.set_tool(t);
    const QPoint p = on_free_end ? b->free_end : b->middle + QPoint(1234, 777);
    hover(v, p);
    idle(v, p);
    for (auto _ : state) {
        press(v, p);
        release(v, p);
        undo_all(state, *b);
    }
    v.set_tool(V::tool_select);
}

void BM_big_move_polyline(benchmark::State &s) { pointer_move(s, V::tool_polyline); }
void BM_big_move_polygon(benchmark::State &s) { pointer_move(s, V::tool_polygon); }
void BM_big_move_ground_plane(benchmark::State &s) { pointer_move(s, V::tool_groundplane); }
void BM_big_move_circle(benchmark::State &s) { pointer_move(s, V::tool_circle); }
void BM_big_move_rectangle(benchmark::State &s) { pointer_move(s, V::tool_rectangle); }
void BM_big_move_text(benchmark::State &s) { pointer_move(s, V::tool_text); }
void BM_big_move_pad_via(benchmark::State &s) { pointer_move(s, V::tool_padvia); }
void BM_big_move_port(benchmark::State &s) { pointer_move(s, V::tool_port); }
void BM_big_move_power(benchmark::State &s) { pointer_move(s, V::tool_power); }
void BM_big_move_pin(benchmark::State &s) { pointer_move(s, V::tool_pin); }
void BM_big_move_set_origin(benchmark::State &s) { pointer_move(s, V::tool_set_origin); }
void BM_big_move_ruler(benchmark::State &s) { pointer_move(s, V::tool_ruler); }

void BM_big_click_text(benchmark::State &s) { insertion_click(s, V::tool_text, false); }
void BM_big_click_via(benchmark::State &s) { insertion_click(s, V::tool_padvia, false); }
void BM_big_click_via_on_free_end(benchmark::State &s) { insertion_click(s, V::tool_padvia, true); }

// A click that adds a vertex to a polyline under way.
void BM_big_click_vertex(benchmark::State &state)
{
    loaded_board *b = board();
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView &v = *b->view;
    b->doc->current_layer = LAYER_SILK_TOP;
    v.set_tool(V::tool_polyline);
    hover(v, b->middle);
    press(v, b->middle);
    release(v, b->middle);
    int i = 0;
    for (auto _ : state) {
        const QPoint p = b->middle + QPoint((++i % 2) ? 5000 : 0, (i / 2 % 2) ? 5000 : 0);
        state.PauseTiming();
        hover(v, p);
        state.ResumeTiming();
        press(v, p);
        release(v, p);
    }
    v.set_tool(V::tool_select);
    rest(*b);
}

// A gesture of tool t on silk whose last event (`finish`) adds the object:
// `prepare` (untimed) leads up to it, then the step is undone (untimed).
void finishing_event(benchmark::State &state, int t, const std::function<void(myGraphicsView &, const QPoint &)> &prepare,
                     const std::function<void(myGraphicsView &, const QPoint &)> &finish)
{
    loaded_board *b = board();
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView &v = *b->view;
    b->doc->current_layer = LAYER_SILK_TOP;
    v.set_tool(t);
    for (auto _ : state) {
        state.PauseTiming();
        prepare(v, b->middle);
        state.ResumeTiming();
        finish(v, b->middle);
        undo_all(state, *b);
    }
    v.set_tool(V::tool_select);
}

// The right press that adds a two-vertex polyline.
void BM_big_click_finish_polyline(benchmark::State &state)
{
    const QPoint d(10000, 0);
    finishing_event(
        state, V::tool_polyline,
        [d](myGraphicsView &v, const QPoint &a) {
            for (const QPoint &p : {a, a + d}) {
                hover(v, p);
                press(v, p);
                release(v, p);
            }
        },
        [d](myGraphicsView &v, const QPoint &a) {
            send(v, QEvent::MouseButtonPress, a + d, Qt::RightButton, Qt::RightButton);
        });
}

// The release that adds a rectangle dragged open.
void BM_big_click_rectangle(benchmark::State &state)
{
    const QPoint d(10000, 10000);
    finishing_event(
        state, V::tool_rectangle,
        [d](myGraphicsView &v, const QPoint &a) {
            hover(v, a);
            press(v, a);
            send(v, QEvent::MouseMove, a + d, Qt::NoButton, Qt::LeftButton);
        },
        [d](myGraphicsView &v, const QPoint &a) { release(v, a + d); });
}

} // namespace

BENCHMARK(BM_big_move_polyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_polygon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_ground_plane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_circle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_rectangle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_pad_via)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_port)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_power)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_pin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_set_origin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_move_ruler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_click_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_click_via)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_click_via_on_free_end)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_click_vertex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_click_finish_polyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_click_rectangle)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv, [] {
        install_tool_window(nullptr);
        the_board.reset();
    });
}
