// molvex-cli drc and fill: Insulation Check and the ground-plane fill of a
// project's board without the window.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/fill_state.h"
#include "rules/insulation.h"
#include "rules/netlist.h"
#include "rules/rule_check.h"
#include <memory>

namespace {

const char drc_usage[] = "FILE [--line-line N] [--line-via N] [--via-via N] [--file-nets] [--no-unrouted]";

bool read_length(const QString &text, int &out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0 || v > 1000000)
        return false;
    out = v;
    return true;
}

int run_drc(const QStringList &args)
{
    QString file;
    // Lengths given on the command line, in the order of clearance_values;
    // -1 keeps the board's own.
    int given[3] = {-1, -1, -1};
    bool keep_pad_nets = false, unrouted = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        int *target = a == QLatin1String("--line-line") ? &given[0]
                    : a == QLatin1String("--line-via")  ? &given[1]
                    : a == QLatin1String("--via-via")   ? &given[2] : nullptr;
        if (target) {
            if (i + 1 >= args.size() || !read_length(args[i + 1], *target))
                return cli_fail(QStringLiteral("%1 wants a length from 0 to 1000000 internal units.").arg(a));
            ++i;
        } else if (a == QLatin1String("--file-nets")) {
            keep_pad_nets = true;
        } else if (a == QLatin1String("--no-unrouted")) {
            unrouted = false;
        } else if (!a.startsWith(QLatin1String("--")) && file.isNull()) {
            file = a;
        } else {
            return cli_fail(QStringLiteral("Usage: molvex-cli drc %1").arg(QLatin1String(drc_usage)));
        }
    }
    if (file.isEmpty())
        return cli_fail(QStringLiteral("Usage: molvex-cli drc %1").arg(QLatin1String(drc_usage)));
    auto project = std::make_unique<myProject>();
    myDocument *board = read_project_board(file, *project);
    if (!board)
        return 1;
    rule_check_options options;
    options.clearances = board->rules;
    if (given[0] >= 0)
        options.clearances.line_line = given[0];
    if (given[1] >= 0)
        options.clearances.line_via = given[1];
    if (given[2] >= 0)
        options.clearances.via_via = given[2];
    options.unrouted = unrouted;
    // Nets read from the file mean the board was placed without schematics:
    // there is nothing to compare it with.
    options.keep_pad_nets = keep_pad_nets;
    options.parity = !keep_pad_nets;
    // The board that is made has its planes filled (every output refills
    // out-of-date planes first), so that is the board checked: the planes
    // are refilled in memory and the file is left as it is. Nets read from
    // the file have no schematics to fill from.
    output_fill refilled = output_fill::current;
    // A board whose schematics hold no component has no nets to fill from:
    // a refill would take its pads' nets away and hide what they break.
    bool schematic_parts = false;
    for (const auto &e : project->entries)
        schematic_parts = schematic_parts || (e.doc && e.doc->is_schematic && !e.doc->components.isEmpty());
    if (!keep_pad_nets && schematic_parts && planes_out_of_date(*board)) {
        const std::unique_ptr<progress> filling = report_progress(QStringLiteral("Filling ground planes"));
        refilled = refill_for_output(project.get(), *board, current_reporter(),
                                     [&](qint64 done, qint64 total) { return filling->advance(done, total); });
    }
    const std::unique_ptr<progress> shown = report_progress(QStringLiteral("Insulation Check"));
    const insulation_result r = rule_check(
        *project, options, [&](qint64 done, qint64 total) { return shown->advance(done, total); });
    for (const violation &v : r.violations)
        cli_out(violation_text(v));
    if (refilled == output_fill::refilled)
        cli_out(QStringLiteral("ground planes out of date: checked refilled (the file is unchanged)"));
    cli_out(QStringLiteral("violations: %1").arg(r.violations.size()));
    return r.violations.empty() ? 0 : 1;
}

int run_fill(const QStringList &args)
{
    if (args.size() != 2)
        return cli_fail(QStringLiteral("Usage: molvex-cli fill FILE OUT"));
    auto project = std::make_unique<myProject>();
    myDocument *board = read_project_board(args[0], *project);
    if (!board)
        return 1;
    const std::unique_ptr<progress> shown = report_progress(QStringLiteral("Filling ground planes"));
    const std::vector<plane_fill> planes = refill_board(
        *project, current_reporter(), [&](qint64 done, qint64 total) { return shown->advance(done, total); });
    for (const plane_fill &p : planes)
        cli_out(QStringLiteral("plane %1 net %2 segments %3").arg(p.plane->text).arg(p.net).arg(p.segments));
    return write_file(args[1], *project, FILE_PROJECT) ? 0 : 1;
}

const cli_registration drc_reg({"drc", drc_usage,
                                "rule check of a project's board at its saved clearances: violating pairs, planes, unrouted connections, board/schematic differences, their count (exit 1 when any)",
                                run_drc, cli_group::checks});
const cli_registration fill_reg({"fill", "FILE OUT", "refill the ground planes of a project's board and save it as OUT", run_fill, cli_group::tools});

} // namespace
