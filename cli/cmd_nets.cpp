// molvex-cli nets: the nets of a project's board as a route start computes
// them.
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "rules/net_listing.h"
#include "rules/netlist.h"
#include <memory>

namespace {

// The first step to fail ends the command, and every check comes before the first cli_out, so a
// failed run prints no net lines.
int run_nets(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return cli_fail(QStringLiteral("Usage: molvex-cli nets FILE"));
    // Texts on copper touch stroke by stroke.
    if (!load_vector_font())
        return cli_fail(QStringLiteral("Can't load internal vector font in:\n%1").arg(globals().vector_font_dir));
    auto project = std::make_unique<myProject>();
    int type = FILE_NONE;
    if (!read_file(args[0], *project, type))
        return 1;
    // A file can read without error and still be of another kind, or be a project without a board.
    // The board is dereferenced below, so both cases stop here.
    if (type != FILE_PROJECT || !project->board)
        return cli_fail(QStringLiteral("The file %1 holds no board.").arg(args[0]));
    // Has to come before the listing, which works on the relinked project.
    relink_partners(*project);
    for (const QString &line : board_net_lines(*project->board))
        cli_out(line);
    return 0;
}

// Constructing this static object registers the command before main runs.
const cli_registration nets_reg({"nets", "FILE",
                                 "the nets of a project's board as a route start computes them, and the objects touching two nets",
                                 run_nets, cli_group::checks});

} // namespace
