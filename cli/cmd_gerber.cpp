// molvex-cli gerber: writes the Gerber files of a file's board as Output ▸
// Gerber writes them (or the board-and-drills plot), with the file's base
// name as root name, one line per file written.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/fab_package.h"
#include "output/gerber_plot.h"
#include "output/net_names.h"
#include <QFileInfo>
#include <algorithm>

namespace {

const char *const gerber_usage = "FILE OUTDIR [--layers KEY,...] [--board-and-drills] [--x2|--no-attributes]";

int usage()
{
    return cli_fail(QStringLiteral("Usage: molvex-cli gerber %1").arg(QLatin1String(gerber_usage)));
}

// The board layers named by a comma-separated list of keys, in layer order
// as Ok writes them; false with a message for a key that is not a board layer.
bool read_layers(const QString &text, QList<int> &layers, QString &error)
{
    const QList<int> board = gerber_layers();
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString key = part.trimmed();
        const int l = layer_index(key);
        if (!board.contains(l)) {
            QStringList keys;
            for (int b : board)
                keys << layer_key(b);
            error = QStringLiteral("Unknown board layer \"%1\"; the keys are %2.").arg(key, keys.join(QLatin1Char(',')));
            return false;
        }
        if (!layers.contains(l))
            layers.append(l);
    }
    std::sort(layers.begin(), layers.end());
    return true;
}

int run_gerber(const QStringList &args)
{
    QStringList files;
    QList<int> layers;
    bool layers_given = false;
    gerber_options options;
    // Attributes as comments by default: readers that know them take them,
    // older readers skip them.
    options.attributes = gerber_attribute_form::comment;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--layers")) {
            if (i + 1 >= args.size())
                return usage();
            QString error;
            if (!read_layers(args[++i], layers, error))
                return cli_fail(error);
            layers_given = true;
        } else if (a == QLatin1String("--board-and-drills")) {
            options.board_and_drills = true;
        } else if (a == QLatin1String("--x2")) {
            options.attributes = gerber_attribute_form::extended;
        } else if (a == QLatin1String("--no-attributes")) {
            options.attributes = gerber_attribute_form::none;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2)
        return usage();
    if (options.board_and_drills && layers_given)
        return cli_fail(QStringLiteral("--layers does not go with --board-and-drills: that plot is the Board layer."));
    if (files[0].isEmpty() || files[1].isEmpty())
        return usage();

    myDocument *board = open_document(files[0], first_board);
    if (!board)
        return 1;
    // Only a board that can be plotted makes its folder.
    if (!cli_make_output_folder(files[1]))
        return 1;
    app_state &g = globals();
    const int type = g.open_file_type;

    reporter &rep = current_reporter();
    // Out-of-date planes are filled anew first: no plot shows an old fill.
    if (!refill_before_output(*board, true))
        return 1;
    options.program_version = g.program_version;
    const QFileInfo input(files[0]);
    board_net_names names;
    if (options.attributes != gerber_attribute_form::none && type == FILE_PROJECT && g.project->board == board)
        names = nets_for_output(*g.project);
    options.nets = &names;
    options.project_name = input.completeBaseName();
    const QString name = input.completeBaseName() + (options.board_and_drills ? QStringLiteral("_board_and_drills") : QString());
    const QList<gerber_file> list = gerber_file_list(layers_given ? layers : gerber_layers(), files[1], name,
                                                     options.board_and_drills);
    QStringList written;
    const bool all = write_gerber_files(*board, list, options, rep, &written);
    for (const gerber_file &f : list)
        if (written.contains(f.path))
            cli_out(QStringLiteral("%1 -> %2").arg(layer_key(f.layer), f.path));
    return all ? 0 : 1;
}

const cli_registration gerber_reg({"gerber", gerber_usage,
                                   "write the board's Gerber files (all ten layers by default)", run_gerber, cli_group::outputs});

} // namespace
