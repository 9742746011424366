// The electrical-rule commands of the main window: the Realtime DRC
// settings and Insulation Check. The rules themselves live in rules/; this
// file reads the window's state and hands it over.
#include "app/board_rules.h"
#include "app/win_main.h"
#include "dialogs/win_drc.h"
#include "dialogs/win_drc_results.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/insulation.h"
#include "rules/rule_check.h"
#include <QCoreApplication>
#include <QPointer>
#include "model/report.h"
#include <algorithm>
#include <memory>

namespace {

// The smallest part of the board a finding is shown in (100 thou).
constexpr int least_view = 10000;

// Zooms the board's view to a finding and selects what it names: free
// objects themselves, objects of a footprint through their footprint.
// Objects no longer on the board (deleted since the check) are left out.
void show_finding(myGraphicsView *view, const violation &v)
{
    myDocument *doc = view ? view->document() : nullptr;
    if (!doc || !v.on_board)
        return;
    deselect_all(view);
    QRect r;
    auto take_component = [&](myComponent *c) {
        if (!c || !doc->components.contains(c))
            return;
        r = r.united(c->bounding_rect);
        if (!c->selected)
            set_component_selected(view, c, true);
    };
    auto take_object = [&](myObject *o) {
        if (!o || !doc->scene.contains(o))
            return;
        r = r.united(o->bounding_rect);
        if (o->component)
            take_component(o->component);
        else if (!o->selected)
            set_selected(view, o, true);
    };
    take_object(v.a);
    take_object(v.b);
    if (v.kind == violation::missing_component || v.kind == violation::footprint_link)
        take_component(v.part_a);
    if (r.isNull())
        r = QRect(v.position, QSize(1, 1));
    r = r.united(QRect(v.position, QSize(1, 1)));
    const int grow_x = std::max(0, (least_view - r.width()) / 2), grow_y = std::max(0, (least_view - r.height()) / 2);
    view->fit_rect_margin(r.adjusted(-grow_x, -grow_y, grow_x, grow_y));
    selection_rectangle(view, true);
    view->viewport()->update();
}

} // namespace

void board_arrived(myDocument *board, bool read)
{
    drc_settings &drc = globals().drc;
    drc = drc_settings();
    if (board)
        drc.realtime = drc.check = board->rules;
    if (board && read) {
        recompute_board_nets(*board);
        // The pads' nets came with the file: the ratsnest shows at the
        // board's first paint, before any netlist update.
        board->ratsnest_stale = true;
    }
}

void win_main::documents_realtime_drc()
{
    app_state &g = globals();
    end_tool_operation();
    win_drc dialog(win_drc::settings_mode, g.drc, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    g.drc = dialog.values();
    // The clearances are the board's own and are saved with it.
    myDocument *board = g.project ? g.project->board : nullptr;
    if (board && board->rules != g.drc.realtime) {
        board->rules = g.drc.realtime;
        g.project->settings_changed = true;
        refresh_modified();
    }
}

void win_main::documents_insulation_check()
{
    app_state &g = globals();
    myGraphicsView *view = current_graphics_view();
    myDocument *doc = g.current_document;
    if (!view || !doc || doc->is_schematic)
        return;
    end_tool_operation();
    win_drc dialog(win_drc::check_mode, g.drc, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const clearance_values typed = dialog.values().check;
    // The check looks at the board that will be made: out-of-date planes
    // are refilled first, as one undo step, as every output does.
    if (g.project && g.project->board == doc && !refill_planes_for_output())
        return;

    deselect_all(view);
    g.highlight_active = true;
    insulation_result found;
    {
        // Shown only when the check takes longer than half a second.
        const std::unique_ptr<progress> shown = report_progress(tr("Insulation Check"));
        rule_check_options options;
        options.clearances = typed;
        found = g.project && g.project->board == doc
                    ? rule_check(*g.project, options,
                                 [&](qint64 done, qint64 total) { return shown->advance(done, total); })
                    : insulation_check(*doc, typed,
                                       [&](qint64 done, qint64 total) { return shown->advance(done, total); });
    }
    g.drc.check = typed;
    repaint_document();

    // One results list for the window, brought back by every run.
    auto *results = findChild<win_drc_results *>(QString(), Qt::FindDirectChildrenOnly);
    if (!results)
        results = new win_drc_results(this);
    results->disconnect(this);
    const QPointer<myGraphicsView> checked(view);
    connect(results, &win_drc_results::chosen, this, [results, checked](int i) {
        if (checked && i >= 0 && size_t(i) < results->results().size())
            show_finding(checked, results->results()[size_t(i)]);
    });
    results->show_results(found.violations, g.current_unit, found.cancelled);
    results->show();
    results->raise();
}
