// molvex-cli drill and bom: the drill files and the bill of materials of a
// file, as Output > Drill and Output > Bill of Materials make them.
#include "cli/commands.h"
#include "io/file_format.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/bill_of_materials.h"
#include "output/drill_files.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

int usage(const char *text)
{
    return cli_fail(QStringLiteral("Usage: molvex-cli %1").arg(QLatin1String(text)));
}

// The board of a project, or the one document of a footprint file.
const myDocument *board_of(const myProject &project)
{
    // The project's own board comes first; the search is for files that set none, and takes the
    // first document that is not a schematic.
    if (project.board)
        return project.board;
    for (const project_entry &e : project.entries)
        if (e.doc && !e.doc->is_schematic)
            return e.doc;
    return nullptr;
}

int run_drill(const QStringList &args)
{
    if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty())
        return usage("drill FILE OUTDIR");
    myProject project;
    int type = FILE_NONE;
    if (!read_file(args[0], project, type))
        return 1;
    const myDocument *board = board_of(project);
    if (!board)
        return cli_fail(QStringLiteral("The file %1 holds no board.").arg(args[0]));
    // The folder is made only after a board was found, so a file without one leaves no new folder
    // behind.
    if (!cli_make_output_folder(args[1]))
        return 1;
    // completeBaseName drops only the last suffix: "amp.v2.mvx" gives the name "amp.v2".
    const drill_request request{args[1], QFileInfo(args[0]).completeBaseName(), false};
    const drill_result result = write_drill_files(*board, request, globals().settings, current_reporter());
    // A board without holes is a normal outcome: a message is printed and the exit status is 0.
    if (result.status == drill_result::no_holes) {
        cli_out(drill_no_holes_message());
        return 0;
    }
    // The files written are listed even if others failed; the status is 0 only when the run
    // finished and the failed list is empty.
    for (const QString &name : result.written)
        cli_out(name);
    return result.status == drill_result::done && result.failed.isEmpty() ? 0 : 1;
}

const char bom_usage[] = "bom FILE [--grouped] [--csv OUT|--text OUT]";

int run_bom(const QStringList &args)
{
    QString file, out;
    // csv stays false without an output option, so the listing on standard output uses the text
    // form.
    bool grouped = false, to_file = false, csv = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--grouped")) {
            grouped = true;
        } else if (args[i] == QLatin1String("--csv") || args[i] == QLatin1String("--text")) {
            // One output option is allowed: "--csv a --text b" is refused, as is an option with a
            // missing or empty file name.
            if (to_file || i + 1 >= args.size() || args[i + 1].isEmpty())
                return usage(bom_usage);
            // The option is compared before ++i moves on to the file name; swapping these two
            // lines would test the name instead.
            csv = args[i] == QLatin1String("--csv");
            out = args[++i];
            to_file = true;
        } else if (args[i].startsWith(QLatin1String("--")) || !file.isNull()) {
            return usage(bom_usage);
        } else {
            file = args[i];
        }
    }
    if (file.isEmpty())
        return usage(bom_usage);
    myProject project;
    int type = FILE_NONE;
    if (!read_file(file, project, type))
        return 1;
    // Rows as a freshly opened dialog shows them: natural ident order.
    QVector<bom_row> rows;
    // Any other file type keeps rows empty, so the output is made from the headings alone and is
    // not treated as an error.
    if (type == FILE_PROJECT)
        rows = bill_of_materials(project, grouped);
    sort_bom_natural(rows, grouped);
    const QByteArray text = csv ? bom_csv_text(rows, bom_headers(grouped)) : bom_export_text(rows, bom_headers(grouped));
    if (!to_file) {
        // Written by length straight to stdout, so the text goes out as built, without passing
        // through cli_out.
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    QString why;
    if (!write_file_safely(out, text, &why)) {
        // The message is looked up in the translation context win_bill_of_materials; changing the
        // context or the wording here would lose its translation.
        report_warning(QCoreApplication::translate("win_bill_of_materials", "Cannot write file %1:\n%2").arg(out, why),
                       QStringLiteral("Molvex"));
        return 1;
    }
    cli_out(QStringLiteral("%1 rows -> %2").arg(rows.size()).arg(out));
    return 0;
}

const cli_registration drill_reg({"drill", "FILE OUTDIR", "write the Excellon drill files of a board, one per layer span",
                                  run_drill, cli_group::outputs});
const cli_registration bom_reg({"bom", "FILE [--grouped] [--csv OUT|--text OUT]",
                                "print the bill of materials of a project, or write it to OUT as CSV or as text",
                                run_bom, cli_group::outputs});

} // namespace
