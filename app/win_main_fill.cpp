// Document > Fill Ground Planes, the refill every output of a board makes
// first, and the status-bar note of out-of-date planes.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/fill_state.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QUndoStack>
#include <memory>
#include <vector>

namespace {

// One refill as one history entry: the pad nets the netlist gives (undo
// commands made and done while the fill runs) and the fill before and after.
// The first redo (the push) does nothing more.
class fill_planes_command : public QUndoCommand {
public:
    fill_planes_command(const QString &text, myDocument *board)
        : board_(board), before_(fill_snapshot::of(*board))
    {
        setText(text);
    }
    void add(QUndoCommand *c)
    {
        c->redo();
        steps_.emplace_back(c);
    }
    // The fill is made: what redo brings back.
    void finish() { after_ = fill_snapshot::of(*board_); }
    void redo() override
    {
        if (first_) {
            first_ = false;
            return;
        }
        for (auto &c : steps_)
            c->redo();
        after_.restore(*board_);
        settle();
    }
    void undo() override
    {
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
            (*it)->undo();
        before_.restore(*board_);
        settle();
    }

private:
    void settle()
    {
        recompute_board_nets(*board_);
        board_->ratsnest_stale = true;
    }
    myDocument *board_;
    fill_snapshot before_, after_;
    std::vector<std::unique_ptr<QUndoCommand>> steps_;
    bool first_ = true;
};

} // namespace

int win_main::fill_current_board(bool only_stale)
{
    const QString text = a_documents_fill_ground_planes->text();
    app_state &g = globals();
    myGraphicsView *view = current_graphics_view();
    myDocument *doc = g.current_document;
    if (!view || !doc || doc->is_schematic)
        return int(output_fill::current);
    if (only_stale && !planes_out_of_date(*doc))
        return int(output_fill::current);
    if (g.open_file_type != FILE_PROJECT || !g.project || g.project->board != doc)
        return int(planes_out_of_date(*doc) ? output_fill::sketched : output_fill::current);
    bool any = false;
    for (const myObject *o : doc->scene)
        any = any || o->kind == OBJ_GROUNDPLANE;
    if (!any)
        return int(output_fill::current);

    auto command = std::make_unique<fill_planes_command>(text, doc);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    output_fill how;
    {
        myGraphicsView::updates_paused paused(view);
        // Shown only when the fill takes longer than half a second.
        const std::unique_ptr<progress> shown = report_progress(text);
        doc->groundplanes_unfilled = true;   // Fill Ground Planes refills a current fill as well
        how = refill_for_output(g.project.get(), *doc, current_reporter(),
                                [&](qint64 done, qint64 total) { return shown->advance(done, total); },
                                [&](node_data *n, int net) { command->add(new change_pad_net_id(*doc, net, n)); });
        if (how == output_fill::cancelled) {
            command->undo();
        } else {
            command->finish();
            view->undo_stack()->push(command.release());
        }
    }
    QApplication::restoreOverrideCursor();
    sb_fill_refresh();
    repaint_document();
    return int(how);
}

void win_main::documents_fill_ground_planes()
{
    end_tool_operation();
    fill_current_board(false);
}

bool win_main::refill_planes_for_output()
{
    const auto how = output_fill(fill_current_board(true));
    if (how == output_fill::sketched)
        report_warning(QObject::tr("Ground Planes are only sketched."));
    return how != output_fill::cancelled;
}

void win_main::sb_fill_refresh()
{
    if (!sb_fill_label)
        return;
    const app_state &g = globals();
    const myDocument *doc = g.current_document;
    const bool show = g.open_file_type != FILE_NONE && doc && !doc->is_schematic && planes_out_of_date(*doc)
                      && current_graphics_view();
    sb_fill_label->setVisible(show);
}
