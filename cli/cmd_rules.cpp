// molvex-cli drc and fill: Insulation Check and the ground-plane fill of a
// project's board without the window.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/insulation.h"
#include "rules/netlist.h"
#include <memory>

namespace {

const char drc_usage[] = "FILE [--line-line N] [--line-via N] [--via-via N] [--file-nets]";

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
    clearance_values c;
    bool keep_pad_nets = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        int *target = a == QLatin1String("--line-line") ? &c.line_line
                    : a == QLatin1String("--line-via")  ? &c.line_via
                    : a == QLatin1String("--via-via")   ? &c.via_via : nullptr;
        if (target) {
            if (i + 1 >= args.size() || !read_length(args[i + 1], *target))
                return cli_fail(QStringLiteral("%1 wants a length from 0 to 1000000 internal units.").arg(a));
            ++i;
        } else if (a == QLatin1String("--file-nets")) {
            keep_pad_nets = true;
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
    const std::unique_ptr<progress> shown = report_progress(QStringLiteral("Insulation Check"));
    const insulation_result r = insulation_check(
        *board, c, [&](qint64 done, qint64 total) { return shown->advance(done, total); }, keep_pad_nets);
    for (const violation &v : r.violations)
        cli_out(violation_text(v));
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
                                "Insulation Check of a project's board: violating pairs, planes, their count (exit 1 when any)",
                                run_drc, cli_group::checks});
const cli_registration fill_reg({"fill", "FILE OUT", "refill the ground planes of a project's board and save it as OUT", run_fill, cli_group::tools});

} // namespace
