// molvex-cli fab: the fabrication and assembly package of a project's board
// as Output ▸ Fabrication Package writes it, one line per file.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/fab_package.h"
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

const char fab_usage[] = "FILE OUTDIR [--zip] [--x2]";

int run_fab(const QStringList &args)
{
    QStringList files;
    // Options may stand anywhere among the arguments, since they only set fields here; what
    // remains is taken in order as FILE and OUTDIR.
    fab_request request;
    for (const QString &a : args) {
        if (a == QLatin1String("--zip"))
            request.zip = true;
        else if (a == QLatin1String("--x2"))
            request.attributes = gerber_attribute_form::extended;
        else if (a.startsWith(QLatin1String("--")))
            return cli_fail(QStringLiteral("Usage: molvex-cli fab %1").arg(QLatin1String(fab_usage)));
        else
            files.append(a);
    }
    if (files.size() != 2 || files[0].isEmpty() || files[1].isEmpty())
        return cli_fail(QStringLiteral("Usage: molvex-cli fab %1").arg(QLatin1String(fab_usage)));
    auto project = std::make_unique<myProject>();
    // The board pointer serves only as a check: the package is written from the whole project. No
    // further message is needed on failure, as read_project_board reports its own.
    myDocument *board = read_project_board(files[0], *project);
    if (!board)
        return 1;
    // Made after the project was read, so an unreadable file or one without a board creates no
    // folder.
    if (!cli_make_output_folder(files[1]))
        return 1;
    const app_state &g = globals();
    request.directory = files[1];
    // Only the last suffix is removed, so "lamp.rev2.mvx" gives the package the name "lamp.rev2".
    request.name = QFileInfo(files[0]).completeBaseName();
    request.program_version = g.program_version;
    request.footprint_folder = g.footprint_library_dir;
    reporter &rep = current_reporter();
    const fab_result r = write_fab_package(*project, request, rep);
    // Warnings are shown but do not themselves change the exit status; r.ok() alone decides that.
    for (const QString &w : r.warnings)
        rep.show(report_kind::warning, QStringLiteral("Warning"), w);
    // Lists what was written even when the result is not ok, so a partly written package can be
    // recognised.
    for (const fab_file &f : r.written)
        cli_out(QStringLiteral("%1 -> %2").arg(f.what, f.path));
    return r.ok() ? 0 : 1;
}

const cli_registration fab_reg({"fab", fab_usage,
                                "write the fabrication and assembly package of a project's board "
                                "(Gerber with attributes, job file, drills, pick-and-place, BOM, test netlist)",
                                run_fab, cli_group::outputs});

} // namespace
