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
#include <QProgressDialog>

void board_arrived(myDocument *board, bool read)
{
    globals().drc = drc_settings();
    if (board && read)
        recompute_board_nets(*board);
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

    // Shown only when the check takes longer than half a second.
    QProgressDialog progress(tr("Insulation Check"), tr("Cancel"), 0, 1000, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    auto report = [&](qint64 done, qint64 total) {
        progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    deselect_all(view);
    g.highlight_active = true;
    insulation_check(*doc, typed, report);
    progress.reset();
    g.drc.check = typed;
    repaint_document();
}
