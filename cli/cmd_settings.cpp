// molvex-cli settings: the 60 design settings, one "KEY VALUE" line each in
// table order and in the forms a project file holds: a project's own values,
// or the general defaults of the settings store that new files start with
// (and symbol and footprint files open with).
#include "cli/commands.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings_values.h"
#include <QSettings>

namespace {

int run_settings(const QStringList &args)
{
    if (args.size() > 1)
        return cli_fail(QStringLiteral("Usage: molvex-cli settings [FILE]"));
    design_settings &s = globals().settings;
    if (args.isEmpty()) {
        QSettings store(QStringLiteral("Varno"), QStringLiteral("Molvex"));
        s.load_general_defaults(store);
        s.apply();
    } else {
        myProject project;
        int type = FILE_NONE;
        if (!read_file(args[0], project, type))
            return 1;
    }
    // The values as saving writes them: through the live values, so a value
    // the program holds in a narrower type shows as it would be saved.
    s.collect();
    for (const setting_entry &e : s.table)
        cli_out(QStringLiteral("%1 %2").arg(QLatin1String(e.key), setting_text(e)));
    return 0;
}

const cli_registration reg_settings({"settings", "[FILE]",
                                     "the design settings of a file, or the general defaults", run_settings, cli_group::files});

} // namespace
