// molvex-cli report-nc and clean-up: Report NC of a project's schematic
// sheets and Clean Up of its board without the window.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings.h"
#include "rules/clean_up.h"
#include "rules/report_nc.h"
#include <memory>

namespace {

const char report_nc_usage[] = "FILE [--document NAME|INDEX]";
const char clean_up_usage[] = "FILE [OUT]";

int usage(const char *command, const char *arguments)
{
    // Handing on cli_fail's result lets callers report and leave in a single return statement.
    return cli_fail(QStringLiteral("Usage: molvex-cli %1 %2").arg(QLatin1String(command), QLatin1String(arguments)));
}

// Prints the unconnected pins of each chosen sheet. The exit status is 1 both for a failure and
// for a sheet with open pins, so a script has to tell them apart by the output.
int run_report_nc(const QStringList &args)
{
    QString file, which;
    for (int i = 0; i < args.size(); ++i) {
        // A repeated --document, or one without a value, fails this test; the next branch refuses
        // it for its leading dashes, so it ends in the usage message.
        if (args[i] == QLatin1String("--document") && i + 1 < args.size() && which.isNull()) {
            which = args[++i];
        } else if (!args[i].startsWith(QLatin1String("--")) && file.isNull()) {
            file = args[i];
        } else {
            return usage("report-nc", report_nc_usage);
        }
    }
    if (file.isEmpty())
        return usage("report-nc", report_nc_usage);
    myProject project;
    int type = FILE_NONE;
    if (!read_file(file, project, type))
        return 1;
    if (type != FILE_PROJECT)
        return cli_fail(QStringLiteral("Report NC works on the schematic sheets of a project; %1 is not one.").arg(file));
    QList<myDocument *> sheets;
    // Without --document every schematic sheet is reported, in file order, including empty ones,
    // which choose_document would pass over in its default.
    if (which.isNull()) {
        for (const project_entry &e : project.entries)
            if (e.doc && e.doc->is_schematic)
                sheets.append(e.doc);
        if (sheets.isEmpty())
            return cli_fail(QStringLiteral("The file %1 holds no schematic sheet.").arg(file));
    } else {
        QString error;
        myDocument *doc = choose_document(project, which, error);
        if (!doc)
            return cli_fail(error);
        // choose_document also accepts boards, so the kind has to be checked here.
        if (!doc->is_schematic)
            return cli_fail(QStringLiteral("\"%1\" is not a schematic sheet.").arg(doc->name));
        sheets.append(doc);
    }
    // One netlist serves every sheet: building it again would give the same.
    const netlist list = build_netlist(project);
    bool open = false;
    for (int i = 0; i < sheets.size(); ++i) {
        const QStringList lines = not_connected_lines(*sheets[i], list);
        // One sheet with open pins is enough to set the exit status; later sheets without any do
        // not reset it.
        open = open || !lines.isEmpty();
        // The sheet's name and a blank line head its list. One trailing newline is cut off, and an
        // empty line is printed before every sheet but the first.
        QString text = sheets[i]->name + QLatin1String("\n\n") + not_connected_text(lines);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (i > 0)
            cli_out(QString());
        cli_out(text);
    }
    return open ? 1 : 0;
}

// Describes an object as kind, layer or layer span, and a point: the middle of a wire, the first
// node of another object that has one, otherwise the centre of its bounding rectangle.
QString place_of(const myObject &o)
{
    QPoint c = o.bounding_rect.center();
    // The sum is taken in 64 bits because two large coordinates can exceed an int: 2000000000 +
    // 2000000000 does not fit, while its half does. The division drops fractions towards zero, so
    // 3 and 4 give 3.
    if (o.kind == OBJ_WIRE && o.node1 && o.node2)
        c = QPoint(int((qint64(o.node1->x) + o.node2->x) / 2), int((qint64(o.node1->y) + o.node2->y) / 2));
    else if (o.node1)
        c = QPoint(o.node1->x, o.node1->y);
    QString layers = layer_key(o.layer);
    // An object on one layer shows just that key; one whose two layers differ shows both, joined
    // by "..".
    if (o.layer_to != o.layer)
        layers += QLatin1String("..") + layer_key(o.layer_to);
    return QStringLiteral("%1 %2 %3,%4").arg(kind_name(o.kind), layers).arg(c.x()).arg(c.y());
}

// Lists the groups first and deletes afterwards. Without OUT the run is a preview that writes no
// file; with OUT the same groups are deleted from the project in memory and the result goes to
// OUT, so the input file stays as it was unless OUT names it.
int run_clean_up(const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2 || args[0].isEmpty() || (args.size() == 2 && args[1].isEmpty()))
        return usage("clean-up", clean_up_usage);
    if (!load_vector_font())
        return cli_fail(QStringLiteral("Can't load internal vector font in:\n%1").arg(globals().vector_font_dir));
    auto project = std::make_unique<myProject>();
    int type = FILE_NONE;
    if (!read_file(args[0], *project, type))
        return 1;
    if (type != FILE_PROJECT || !project->board)
        return cli_fail(QStringLiteral("The file %1 holds no board.").arg(args[0]));
    myDocument &board = *project->board;
    // The groups hold plain pointers to the board's objects, so the listing below has to come
    // before the deletion.
    const std::vector<myObject *> candidates = clean_up_candidates(board);
    const std::vector<std::vector<myObject *>> groups = clean_up_groups(board, candidates);
    for (size_t g = 0; g < groups.size(); ++g) {
        // Groups are numbered from 1 in the output, though the index starts at 0.
        cli_out(QStringLiteral("group %1").arg(g + 1));
        for (const myObject *o : groups[g])
            cli_out(QLatin1String("  ") + place_of(*o));
    }
    cli_out(QStringLiteral("groups: %1, objects: %2").arg(groups.size()).arg(candidates.size()));
    if (args.size() < 2)
        return 0;
    for (const std::vector<myObject *> &group : groups)
        delete_free_objects(board, group);
    return write_file(args[1], *project, FILE_PROJECT) ? 0 : 1;
}

// The usage text is shared with the error message, so a change to the arguments shows in both
// places.
const cli_registration report_nc_reg({"report-nc", report_nc_usage,
                                      "Report NC of one schematic sheet of a project, or of every sheet (exit 1 when a pin is open)",
                                      run_report_nc, cli_group::checks});
const cli_registration clean_up_reg({"clean-up", clean_up_usage,
                                     "Clean Up of a project's board: the groups in asking order; with OUT, all deleted and saved",
                                     run_clean_up, cli_group::tools});

} // namespace
