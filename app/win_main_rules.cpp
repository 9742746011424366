// The electrical-rule commands of the main window: the Realtime DRC
// settings and Insulation Check. The rules themselves live in rules/; this
// file reads the window's state and hands it over.
#include "app/board_rules.h"
#include "app/win_main.h"
#include "dialogs/win_drc.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/document.h"
#include "model/globals.h"
#include "rules/board_nets.h"
#include "rules/insulation.h"
#include <QCoreApplication>
#include "model/report.h"
#include <memory>

void board_arrived(myDocument *board, bool read)
{
    globals().drc = drc_settings();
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
    if (dialog.exec() == QDialog::Accepted)
        g.drc = dialog.values();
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

    deselect_all(view);
    g.highlight_active = true;
    {
        // Shown only when the check takes longer than half a second.
        const std::unique_ptr<progress> shown = report_progress(tr("Insulation Check"));
        insulation_check(*doc, typed, [&](qint64 done, qint64 total) { return shown->advance(done, total); });
    }
    g.drc.check = typed;
    repaint_document();
}
