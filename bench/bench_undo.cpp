// What whole-board edits cost through the undo commands on the benchmark
// boards (shared/boards): deleting everything and taking it back, a quarter
// turn of everything, a drag of everything, and deleting one footprint in
// the middle with its track runs (the gesture a user makes most). Each
// iteration does the edit and undoes it. Run from the build folder:
//   bench/bench_undo --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "edit/edit_steps.h"
#include "edit/edit_transform.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {


// The view is made on the project's board, so it has to go first. Members are destroyed in reverse
// order, which puts view before project; keep the declarations in this order.
struct loaded_board {
    std::unique_ptr<myProject> project;
    std::unique_ptr<myGraphicsView> view;
};

// Gives a benchmark its board in a known state. The file is read and the view made on the first
// call for a name; later calls, including those made while the library settles the iteration
// count, get the same objects. Whoever edits the board therefore has to undo the edit.
loaded_board *board(const char *name)
{
    install_mouse_tools();
    static std::map<std::string, std::unique_ptr<loaded_board>> boards;
    auto it = boards.find(name);
    if (it == boards.end()) {
        auto b = std::make_unique<loaded_board>();
        b->project = std::make_unique<myProject>();
        int type = 0;
        // An unreadable file and a project without a board both end as a null entry. It is stored
        // too, so the read is not tried again.
        if (!read_file(boards_dir() + QLatin1Char('/') + QLatin1String(name), *b->project, type) || !b->project->board)
            b.reset();
        else
            b->view = std::make_unique<myGraphicsView>(b->project->board);
        it = boards.emplace(name, std::move(b)).first;
    }
    loaded_board *b = it->second.get();
    // Done on every call, not just after loading: the other board may have been current since, and
    // an earlier benchmark may have left commands or a selection.
    if (b) {
        globals().open_file_type = FILE_PROJECT;
        globals().current_document = b->project->board;
        b->view->undo_stack()->clear();
        deselect_all(b->project->board);
    }
    return b;
}

void delete_everything(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    select_all(b->view.get());
    // The command is given only the board, so the selection has to be made first. It is built once
    // and driven without the undo stack, so just redo() and undo() are timed.
    delete_selection cmd(*b->project->board);
    for (auto _ : state) {
        cmd.redo();
        cmd.undo();
    }
    // Read after the last undo(), so the counts are of the whole board.
    state.counters["objects"] = b->project->board->scene.size();
    state.counters["nodes"] = b->project->board->nodes.size();
    deselect_all(b->project->board);
}

void turn_everything(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    select_all(b->view.get());
    QUndoStack *stack = b->view->undo_stack();
    for (auto _ : state) {
        // The selection is made once before the loop, so it has to survive both the turn and its
        // undo. A push drops the undone command, so the stack does not grow with the iterations.
        rotate_selection(*b->view, true, QStringLiteral("Rotate Right"));
        stack->undo();
    }
    state.counters["objects"] = b->project->board->scene.size();
    deselect_all(b->project->board);
    stack->clear();
}

void drag_everything(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myDocument *doc = b->project->board;
    select_all(b->view.get());
    rebuild_selected_nodes(doc);
    QUndoStack *stack = b->view->undo_stack();
    for (auto _ : state) {
        // The drag marks are set before the commit and reset before the undo. Undoing each time
        // also keeps the offsets of 5000 from adding up over the iterations.
        set_moving_marks(*doc, moving_marks::drag);
        commit_drag_or_move(*b->view, 5000, -5000, true);
        set_moving_marks(*doc, moving_marks::reset);
        stack->undo();
    }
    state.counters["objects"] = doc->scene.size();
    deselect_all(doc);
    stack->clear();
}

// The footprint nearest the middle of the board, deleted with its tracks.
void delete_one_footprint(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myDocument *doc = b->project->board;
    myComponent *middle = middle_component(*doc);
    if (!middle) {
        state.SkipWithError("board without footprints");
        return;
    }
    QUndoStack *stack = b->view->undo_stack();
    int removed = 0;
    for (auto _ : state) {
        // Selecting the footprint afresh is part of the measured time. middle was looked up once,
        // so undo has to bring back the same component object, not a copy.
        deselect_all(doc);
        set_component_selected(doc, middle, true);
        const int before = doc->scene.size();
        delete_selected(*b->view);
        // Taken before the undo, while the objects are gone. It counts whatever left the scene,
        // not just the footprint's own objects.
        removed = before - doc->scene.size();
        stack->undo();
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["removed"] = removed;
    deselect_all(doc);
    stack->clear();
}

// One function for each row, since BENCHMARK() takes the row's name from the function.
void BM_small_delete_everything(benchmark::State &s) { delete_everything(s, "small.mvx"); }
void BM_big_delete_everything(benchmark::State &s) { delete_everything(s, "big.mvx"); }
void BM_small_rotate_everything(benchmark::State &s) { turn_everything(s, "small.mvx"); }
void BM_big_rotate_everything(benchmark::State &s) { turn_everything(s, "big.mvx"); }
void BM_small_drag_everything(benchmark::State &s) { drag_everything(s, "small.mvx"); }
void BM_big_drag_everything(benchmark::State &s) { drag_everything(s, "big.mvx"); }
void BM_small_delete_footprint(benchmark::State &s) { delete_one_footprint(s, "small.mvx"); }
void BM_big_delete_footprint(benchmark::State &s) { delete_one_footprint(s, "big.mvx"); }

} // namespace

BENCHMARK(BM_small_delete_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_delete_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_small_rotate_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_rotate_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_small_drag_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_drag_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_small_delete_footprint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_delete_footprint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Views are widgets and need a QApplication; it exists before the first board() call makes
    // one.
    return run_board_benchmarks<QApplication>(argc, argv);
}
