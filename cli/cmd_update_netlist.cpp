// molvex-cli update-netlist FILE OUT: Update Netlist of a project's board
// with the footprint library the program would use, without the window.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/update_netlist.h"
#include <memory>

namespace {

// Works on the project in memory and writes only OUT, so FILE stays unchanged unless both names
// are the same.
int run_update_netlist(const QStringList &args)
{
    if (args.size() != 2)
        return cli_fail(QStringLiteral("Usage: molvex-cli update-netlist FILE OUT"));
    auto project = std::make_unique<myProject>();
    myDocument *board = read_project_board(args[0], *project);
    if (!board)
        return 1;
    // Read after read_project_board, because loading a project replaces the live settings and the
    // grid pitch has to be that of this board's file.
    const app_state &g = globals();
    netlist_update_options options;
    options.footprint_folder = g.footprint_library_dir;
    options.grid = board_grid_pitch(g.settings.live.PCB_grid_size, g.settings.live.PCB_grid_thou);
    const std::unique_ptr<progress> shown = report_progress(QStringLiteral("Update Netlist"));
    // The callback holds shown by reference, so shown has to outlive the update_netlist call.
    options.progress = [&](qint64 done, qint64 total) { return shown->advance(done, total); };
    direct_netlist_changes changes(*board);
    const netlist_report report = update_netlist(*project, changes, options);
    for (const QString &line : report.list_lines())
        cli_out(line);
    cli_out(report.summary_text());
    cli_out(report.ratsnest_text());
    // OUT is saved even when the report holds an error, so exit code 1 does not by itself mean
    // that no file was written.
    if (!write_file(args[1], *project, FILE_PROJECT))
        return 1;
    return report.has_error() ? 1 : 0;
}

const cli_registration update_netlist_reg({"update-netlist", "FILE OUT",
                                           "Update Netlist of a project's board with ./Library/PCB; prints the "
                                           "report, saves OUT (exit 1 when the report holds an error)",
                                           run_update_netlist, cli_group::tools});

} // namespace
