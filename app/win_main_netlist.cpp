// Document > Update Netlist: the core update (rules/update_netlist.h) made
// through undo commands gathered into one history entry, its progress shown
// through the reporter, and the report dialog.
#include "app/win_main.h"
#include "dialogs/win_report.h"
#include "edit/edit_steps.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"
#include "rules/update_netlist.h"
#include <QAction>
#include <QApplication>
#include <QUndoStack>
#include <memory>
#include <vector>

namespace {

// The commands of one update, made and done one by one while the update
// runs, then pushed as one entry: the first redo (the push) does nothing
// more, later ones redo every step, undo takes them back in reverse.
class netlist_macro : public QUndoCommand {
public:
    netlist_macro(const QString &text, myDocument *board) : board_(board) { setText(text); }
    void add(QUndoCommand *c)
    {
        c->redo();
        steps_.emplace_back(c);
    }
    void redo() override
    {
        if (done_)
            return;
        for (auto &c : steps_)
            c->redo();
        done_ = true;
        out_of_date();
    }
    void undo() override
    {
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
            (*it)->undo();
        done_ = false;
        out_of_date();
    }

private:
    // Not every step raises the flags (adding a footprint, a pad net): the
    // ratsnest and the fills are out of date after the whole.
    void out_of_date()
    {
        board_->ratsnest_stale = true;
        board_->groundplanes_unfilled = true;
    }
    myDocument *board_;
    std::vector<std::unique_ptr<QUndoCommand>> steps_;
    bool done_ = true;
};

// The changes of the update as undo commands on the current board.
class editor_netlist_changes : public netlist_changes {
public:
    editor_netlist_changes(myDocument &board, netlist_macro &macro) : board_(board), macro_(macro) {}

    void remove_footprints(const QList<myComponent *> &footprints) override
    {
        for (myComponent *c : footprints)
            c->set_selected(true, &board_);
        delete_selected();
    }
    void set_ident_and_value(myComponent *footprint, const QString &ident, const QString &value) override
    {
        macro_.add(new change_component_ident_and_value(board_, footprint, ident, value));
    }
    myComponent *add_footprint(myComponent *schematic, myDocument &scratch) override
    {
        auto *c = new ::add_footprint(board_, schematic, &scratch);
        macro_.add(c);
        return c->footprint();
    }
    void set_pad_net(node_data *pad_node, int net) override { macro_.add(new change_pad_net_id(board_, net, pad_node)); }
    void delete_objects(const QList<myObject *> &objects) override
    {
        for (myObject *o : objects)
            o->set_selected(true, &board_);
        delete_selected();
    }

private:
    // The board rip-up (runs ending on selected pads), then the selection.
    void delete_selected()
    {
        rebuild_selected_nodes(&board_);
        mark_track_runs(board_);
        macro_.add(new delete_clean_up(board_));
        rebuild_selected_nodes(&board_);
        macro_.add(new delete_selection(board_));
    }
    myDocument &board_;
    netlist_macro &macro_;
};

} // namespace

void win_main::documents_update_netlist()
{
    app_state &g = globals();
    myGraphicsView *view = current_graphics_view();
    myDocument *doc = g.current_document;
    if (!view || !doc || doc->is_schematic || g.open_file_type != FILE_PROJECT || !g.project
        || g.project->board != doc)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    win_report report_dialog(this);
    end_tool_operation();
    auto macro = std::make_unique<netlist_macro>(a_documents_update_netlist->text(), doc);
    netlist_report report;
    ratsnest lines;
    // Fills are not undo steps: a cancelled run puts the old ones back.
    QList<QPair<myObject *, QPolygon>> fills;
    for (myObject *o : doc->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            fills.append({o, o->fill_lines});
    const bool unfilled = doc->groundplanes_unfilled;
    {
        myGraphicsView::updates_paused paused(view);
        deselect_all(view);
        set_moving_marks(*doc, moving_marks::reset);
        editor_netlist_changes changes(*doc, *macro);
        netlist_update_options options;
        options.footprint_folder = g.footprint_library_dir;
        options.grid = grid_spacing(view);
        // Shown only when the update takes longer than half a second.
        const std::unique_ptr<progress> shown = report_progress(a_documents_update_netlist->text());
        options.progress = [&](qint64 done, qint64 total) { return shown->advance(done, total); };
        report = update_netlist(*g.project, changes, options, &lines);
        if (report.cancelled) {
            macro->undo();
            for (const auto &f : fills)
                f.first->fill_lines = f.second;
            doc->groundplanes_unfilled = unfilled;
            relink_partners(*g.project);
            recompute_board_nets(*doc);
            doc->ratsnest_stale = true;
            deselect_all(view);
        } else {
            view->undo_stack()->push(macro.release());
            view->ratsnest_lines = std::move(lines);
            view->zoom_to_all();
        }
    }
    QApplication::restoreOverrideCursor();
    if (report.cancelled) {
        repaint_document();
        return;
    }
    report_dialog.show_report(report);
    report_dialog.exec();
}
