// molvex-cli import-footprints PRETTY... OUTDIR and import-symbols
// FILE.kicad_sym... OUTDIR: KiCad library files to Molvex footprints and
// symbols. One line per item (imported, warning or skipped with the reason)
// and a line with the totals; exit code 1 only when no source could be read.
// Existing files are kept unless --overwrite is given.
#include "cli/commands.h"
#include "io/library_import.h"
#include <QDir>
#include <QFileInfo>

namespace {

struct import_args {
    QStringList sources;
    QString out_dir;
    QString footprints;
    bool overwrite = false;
    int threads = 0;
};

bool parse(const QStringList &args, const char *usage, bool symbols, import_args &a)
{
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString &s = args[i];
        if (s == QLatin1String("--overwrite")) {
            a.overwrite = true;
        } else if (s == QLatin1String("--threads") && i + 1 < args.size()) {
            a.threads = args[++i].toInt();
        } else if (symbols && s == QLatin1String("--footprints") && i + 1 < args.size()) {
            a.footprints = args[++i];
        } else if (s.startsWith(QLatin1String("--"))) {
            cli_fail(QStringLiteral("Unknown option %1.").arg(s));
            return false;
        } else {
            rest << s;
        }
    }
    if (rest.size() < 2) {
        cli_fail(QStringLiteral("Usage: molvex-cli %1").arg(QLatin1String(usage)));
        return false;
    }
    a.out_dir = rest.takeLast();
    a.sources = rest;
    return true;
}

int report(const import_result &r)
{
    for (const import_line &l : r.lines)
        cli_out(l.text());
    cli_out(QStringLiteral("total: %1").arg(r.totals()));
    if (r.read_sources == 0)
        return cli_fail(QStringLiteral("Nothing could be read."));
    return 0;
}

import_options options_of(const import_args &a)
{
    import_options o;
    o.threads = a.threads;
    if (a.overwrite)
        o.overwrite = [](const QString &) { return true; };
    return o;
}

int run_footprints(const QStringList &args)
{
    import_args a;
    if (!parse(args, "import-footprints [--overwrite] PRETTY... OUTDIR", false, a))
        return 1;
    return report(import_footprints(a.sources, a.out_dir, options_of(a)));
}

int run_symbols(const QStringList &args)
{
    import_args a;
    if (!parse(args, "import-symbols [--overwrite] [--footprints DIR] FILE.kicad_sym... OUTDIR", true, a))
        return 1;
    import_options o = options_of(a);
    // Footprints imported beside the symbols (OUTDIR named SDT with a PCB
    // folder next to it) are linked without being named.
    o.footprint_folder = a.footprints;
    if (o.footprint_folder.isEmpty()) {
        const QFileInfo out(QDir::cleanPath(QDir(a.out_dir).absolutePath()));
        const QString pcb = QDir(out.path()).filePath(QStringLiteral("PCB"));
        if (out.fileName() == QLatin1String("SDT") && QFileInfo(pcb).isDir())
            o.footprint_folder = pcb;
    }
    return report(import_symbols(a.sources, a.out_dir, o));
}

const cli_registration footprints_reg({"import-footprints", "[--overwrite] PRETTY... OUTDIR",
                                       "import KiCad footprint folders (NAME.pretty) as .pff files under OUTDIR/NAME",
                                       run_footprints, cli_group::library});
const cli_registration symbols_reg({"import-symbols", "[--overwrite] [--footprints DIR] FILE.kicad_sym... OUTDIR",
                                    "import KiCad symbol libraries as .ssf files under OUTDIR/LIB, linked to imported footprints",
                                    run_symbols, cli_group::library});

} // namespace
