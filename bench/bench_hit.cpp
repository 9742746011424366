// What a click and a mouse move cost on the benchmark boards (shared/boards):
// collecting the click candidates at a pad, on a track and on an empty spot
// (from the compact copies, by walking every object, and the first click
// after an edit, which remakes the copy);
// snapping in each mode (none, grid, nodes and grid; also node capture by
// walking every node, the first snap after an edit, and a move of the wire
// tool); the node-edit hover;
// the select tool's hover test against the selection rectangle; and Select
// All with the deselect that follows. The view is 1920 x 1080, zoomed in on
// the middle of the board. Run from the build folder:
//   bench/bench_hit --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "render/scene_painter.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {


// A board read once, with a view of it zoomed in on the middle of the board.
struct loaded_board {
    std::unique_ptr<myProject> project;
    std::unique_ptr<myGraphicsView> view;
    QPoint pad;      // centre of a pad near the middle
    QPoint track;    // middle of a track near the middle
    QPoint empty;    // a spot the view shows with nothing on it
};

// The boards and their views; emptied before the application goes.
std::map<std::string, std::unique_ptr<loaded_board>> boards;

loaded_board *board(const char *name)
{
    auto it = boards.find(name);
    if (it == boards.end()) {
        auto b = std::make_unique<loaded_board>();
        b->project = std::make_unique<myProject>();
        int type = 0;
        if (!read_file(boards_dir() + QLatin1Char('/') + QLatin1String(name), *b->project, type) || !b->project->board)
            b.reset();
        it = boards.emplace(name, std::move(b)).first;
    }
    loaded_board *b = it->second.get();
    if (!b)
        return nullptr;
    myDocument *doc = b->project->board;
    globals().open_file_type = FILE_PROJECT;
    globals().current_document = doc;
    if (!b->view) {
        const QRect extent = document_extent(*doc);
        const QPoint middle = extent.center();
        // The pad and the track closest to the middle.
        double best_pad = 1e300, best_track = 1e300;
        for (const myObject *o : doc->scene) {
            const QPoint c = o->bounding_rect.center();
            const double d = std::hypot(double(c.x()) - middle.x(), double(c.y()) - middle.y());
            if (o->kind == OBJ_PAD && o->node1 && d < best_pad) {
                best_pad = d;
                b->pad = QPoint(o->node1->x, o->node1->y);
            } else if (o->kind == OBJ_WIRE && o->node1 && o->node2 && d < best_track) {
                best_track = d;
                b->track = QPoint((o->node1->x + o->node2->x) / 2, (o->node1->y + o->node2->y) / 2);
            }
        }
        install_mouse_tools();
        b->view = std::make_unique<myGraphicsView>(doc);
        b->view->resize(1920, 1080);
        b->view->show();
        QApplication::processEvents();
        // About 20 units a pixel around the pad: a close working view.
        b->view->setTransform(QTransform::fromScale(0.05, 0.05));
        b->view->centerOn(QPointF(b->pad));
        QApplication::processEvents();
        b->empty = extent.topLeft() - QPoint(50000, 50000);
    }
    return b;
}

void candidates(benchmark::State &state, const char *name, int where)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    b->view->current_tool = myGraphicsView::tool_select;
    const QPoint p = where == 0 ? b->pad : where == 1 ? b->track : b->empty;
    int n = 0;
    for (auto _ : state) {
        n = collect_candidates(b->view.get(), p.x(), p.y());
        benchmark::DoNotOptimize(n);
    }
    state.counters["objects"] = b->project->board->scene.size();
    state.counters["candidates"] = n;
}

// The same by walking every object itself (what a click costs while
// objects are being moved, and the reference of the compact copies).
void candidates_walked(benchmark::State &state, const char *name, int where)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    b->view->current_tool = myGraphicsView::tool_select;
    const QPoint p = where == 0 ? b->pad : where == 1 ? b->track : b->empty;
    int n = 0;
    for (auto _ : state) {
        n = collect_candidates_full(b->view.get(), p.x(), p.y());
        benchmark::DoNotOptimize(n);
    }
    state.counters["candidates"] = n;
}

// The first click after an edit: the copy of the scene's boxes is remade.
void candidates_after_change(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    b->view->current_tool = myGraphicsView::tool_select;
    int n = 0;
    for (auto _ : state) {
        bump_geometry_stamp();
        n = collect_candidates(b->view.get(), b->pad.x(), b->pad.y());
        benchmark::DoNotOptimize(n);
    }
    state.counters["candidates"] = n;
}

// Node capture on the empty spot (every node tried): walking the nodes, and
// the first snap after an edit, which remakes the copy of the nodes.
void capture_walked(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    const myDocument *doc = b->project->board;
    for (auto _ : state)
        benchmark::DoNotOptimize(capture_node_full(doc, LAYER_COPPER_TOP, LAYER_COPPER_TOP, b->empty.x(), b->empty.y()));
}

void snap_after_change(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().settings.live.PCB_grid_snap = 'I';
    b->view->current_tool = myGraphicsView::tool_wire;
    b->project->board->current_layer = LAYER_COPPER_TOP;
    for (auto _ : state) {
        bump_geometry_stamp();
        benchmark::DoNotOptimize(snap(b->view.get(), b->empty.x(), b->empty.y()).point);
    }
}

// A mouse move of the wire tool over the board: the cursor follows the
// 45-degree constraint from the press and snaps to nodes and grid.
void wire_hovering(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().settings.live.PCB_grid_snap = 'I';
    b->view->current_tool = myGraphicsView::tool_wire;
    b->project->board->current_layer = LAYER_COPPER_TOP;
    globals().tools.press = b->pad;
    const QPoint to = b->pad + QPoint(23000, 9000);
    for (auto _ : state)
        benchmark::DoNotOptimize(cursor_from_raw(b->view.get(), to.x(), to.y()).point);
}

void snapping(benchmark::State &state, const char *name, char mode, bool near_node)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    globals().settings.live.PCB_grid_snap = mode;
    b->view->current_tool = myGraphicsView::tool_wire;
    b->project->board->current_layer = LAYER_COPPER_TOP;
    // Beside the pad (captured in mode 'I'), or on the empty spot where
    // every node is tried.
    const QPoint p = near_node ? b->pad + QPoint(700, -300) : b->empty;
    int found = 0;
    for (auto _ : state) {
        const snap_result r = snap(b->view.get(), p.x(), p.y());
        found = r.node != nullptr;
        benchmark::DoNotOptimize(r.point);
    }
    state.counters["nodes"] = b->project->board->nodes.size();
    state.counters["node_found"] = found;
}

void node_edit_hovering(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView *v = b->view.get();
    v->current_tool = myGraphicsView::tool_node_edit;
    v->clear_targets();
    // Over the track: the first move finds it, the next ones keep it.
    node_edit_hover(v, b->track);
    for (auto _ : state)
        benchmark::DoNotOptimize(node_edit_hover(v, b->track));
    state.counters["targeted"] = v->edited_wire != nullptr;
    v->clear_targets();
}

void node_edit_searching(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView *v = b->view.get();
    v->current_tool = myGraphicsView::tool_node_edit;
    v->clear_targets();
    // Over nothing: every move searches the whole scene.
    for (auto _ : state)
        benchmark::DoNotOptimize(node_edit_hover(v, b->empty));
}

void select_hovering(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView *v = b->view.get();
    v->current_tool = myGraphicsView::tool_select;
    collect_candidates(v, b->pad.x(), b->pad.y());
    toggle_first_candidate(v);
    selection_rectangle(v, true);
    const QPoint device = v->mapFromScene(QPointF(b->track));
    bool inside = false;
    for (auto _ : state) {
        inside = inside_selection_device(v, device);
        benchmark::DoNotOptimize(inside);
    }
    deselect_all(v->document());
}

void select_all_and_back(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myGraphicsView *v = b->view.get();
    for (auto _ : state) {
        select_all(v);
        deselect_all(v);
    }
    state.counters["components"] = b->project->board->components.size();
}

void BM_small_candidates_pad(benchmark::State &s) { candidates(s, "small.mvx", 0); }
void BM_big_candidates_pad(benchmark::State &s) { candidates(s, "big.mvx", 0); }
void BM_big_candidates_track(benchmark::State &s) { candidates(s, "big.mvx", 1); }
void BM_big_candidates_empty(benchmark::State &s) { candidates(s, "big.mvx", 2); }
void BM_big_candidates_pad_walked(benchmark::State &s) { candidates_walked(s, "big.mvx", 0); }
void BM_big_candidates_empty_walked(benchmark::State &s) { candidates_walked(s, "big.mvx", 2); }
void BM_big_candidates_after_change(benchmark::State &s) { candidates_after_change(s, "big.mvx"); }
void BM_big_capture_missed_walked(benchmark::State &s) { capture_walked(s, "big.mvx"); }
void BM_big_snap_nodes_after_change(benchmark::State &s) { snap_after_change(s, "big.mvx"); }
void BM_big_wire_hover(benchmark::State &s) { wire_hovering(s, "big.mvx"); }
void BM_small_snap_nodes(benchmark::State &s) { snapping(s, "small.mvx", 'I', true); }
void BM_big_snap_none(benchmark::State &s) { snapping(s, "big.mvx", 'N', true); }
void BM_big_snap_grid(benchmark::State &s) { snapping(s, "big.mvx", 'G', true); }
void BM_big_snap_nodes_captured(benchmark::State &s) { snapping(s, "big.mvx", 'I', true); }
void BM_big_snap_nodes_missed(benchmark::State &s) { snapping(s, "big.mvx", 'I', false); }
void BM_big_node_edit_hover_kept(benchmark::State &s) { node_edit_hovering(s, "big.mvx"); }
void BM_big_node_edit_hover_search(benchmark::State &s) { node_edit_searching(s, "big.mvx"); }
void BM_big_select_hover(benchmark::State &s) { select_hovering(s, "big.mvx"); }
void BM_big_select_all_and_deselect(benchmark::State &s) { select_all_and_back(s, "big.mvx"); }

} // namespace

BENCHMARK(BM_small_candidates_pad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_candidates_pad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_candidates_track)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_candidates_empty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_candidates_pad_walked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_candidates_empty_walked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_candidates_after_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_small_snap_nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_snap_none)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_snap_grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_snap_nodes_captured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_snap_nodes_missed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_capture_missed_walked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_snap_nodes_after_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_wire_hover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_node_edit_hover_kept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_node_edit_hover_search)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_select_hover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_big_select_all_and_deselect)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv, [] { boards.clear(); });
}
