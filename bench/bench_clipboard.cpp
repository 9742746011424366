// What Copy, Paste and Duplicate cost on the benchmark boards
// (shared/boards): copying the whole board and pasting it once, and
// duplicating the footprint nearest the middle with the tracks on its pads.
// Each iteration makes the edit and undoes it. Run from the build folder:
//   bench/bench_clipboard --benchmark_counters_tabular=true
// MOLVEX_BOARDS=<dir> points at another copy of the boards.
#include "bench/benchmark_main.h"
#include "bench/board_helpers.h"
#include "edit/clipboard.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "io/file_format.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "tools/placing_tool.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

struct loaded_board {
    std::unique_ptr<myProject> project;
    std::unique_ptr<myGraphicsView> view;
    myDocument *doc = nullptr;
};

std::map<std::string, std::unique_ptr<loaded_board>> &boards()
{
    static std::map<std::string, std::unique_ptr<loaded_board>> b;
    return b;
}

// The board of a project opened as the open file (without a project in the
// process-wide state, copies are renamed against the board alone).
loaded_board *board(const char *name)
{
    auto it = boards().find(name);
    if (it == boards().end()) {
        auto b = std::make_unique<loaded_board>();
        b->project = std::make_unique<myProject>();
        int type = 0;
        if (!read_file(boards_dir() + QLatin1Char('/') + QLatin1String(name), *b->project, type)
            || !b->project->board) {
            b.reset();
        } else {
            b->doc = b->project->board;
            install_mouse_tools();
            b->view = std::make_unique<myGraphicsView>(b->doc);
        }
        it = boards().emplace(name, std::move(b)).first;
    }
    loaded_board *b = it->second.get();
    if (b) {
        globals().open_file_type = FILE_PROJECT;
        globals().current_document = b->doc;
        b->view->undo_stack()->clear();
        deselect_all(b->doc);
    }
    return b;
}

// Places what the placing tool carries, as a click does.
void click(myGraphicsView &view)
{
    if (auto *t = dynamic_cast<placing_tool *>(view.tool()))
        t->place();
}

void copy_and_paste_everything(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    QUndoStack *stack = b->view->undo_stack();
    for (auto _ : state) {
        select_all(b->view.get());
        copy_selection(*b->view);
        start_paste(*b->view);
        click(*b->view);
        stack->undo();
    }
    state.counters["objects"] = b->doc->scene.size();
    deselect_all(b->doc);
    stack->clear();
}

// The footprint nearest the middle of the board and the tracks on its pads.
void duplicate_one_footprint(benchmark::State &state, const char *name)
{
    loaded_board *b = board(name);
    if (!b) {
        state.SkipWithError("board file not found");
        return;
    }
    myDocument *doc = b->doc;
    myComponent *middle = middle_component(*doc);
    if (!middle) {
        state.SkipWithError("board without footprints");
        return;
    }
    QUndoStack *stack = b->view->undo_stack();
    int placed = 0;
    for (auto _ : state) {
        deselect_all(doc);
        set_component_selected(doc, middle, true);
        for (myObject *o : middle->objects)
            if (o->kind == OBJ_PAD && o->node1)
                for (myObject *w : o->node1->connections)
                    set_selected(doc, w, true);
        const int before = doc->scene.size();
        start_duplicate(*b->view);
        click(*b->view);
        placed = doc->scene.size() - before;
        stack->undo();
    }
    state.counters["objects"] = doc->scene.size();
    state.counters["placed"] = placed;
    deselect_all(doc);
    stack->clear();
}

void BM_small_copy_paste_everything(benchmark::State &s) { copy_and_paste_everything(s, "small.mvx"); }
void BM_big_copy_paste_everything(benchmark::State &s) { copy_and_paste_everything(s, "big.mvx"); }
void BM_small_duplicate_footprint(benchmark::State &s) { duplicate_one_footprint(s, "small.mvx"); }
void BM_big_duplicate_footprint(benchmark::State &s) { duplicate_one_footprint(s, "big.mvx"); }

} // namespace

BENCHMARK(BM_small_copy_paste_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_copy_paste_everything)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_small_duplicate_footprint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_big_duplicate_footprint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return run_board_benchmarks<QApplication>(argc, argv, [] {
        for (auto &b : boards())
            if (b.second)
                b.second->view.reset();
        boards().clear();
        globals().current_document = nullptr;
    });
}
