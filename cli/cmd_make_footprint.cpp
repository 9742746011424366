// molvex-cli make-footprint FAMILY OUT.pff --OPTION VALUE...: the footprint
// generator of the window's Tools menu without the window. Lengths are
// millimetres; options left out take the family's defaults.
#include "cli/commands.h"
#include "io/file_format.h"
#include "model/footprint_generator.h"
#include "model/globals.h"
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

// The command line is turned into a map of option values for one footprint family, which the
// generator makes into a project that is then written as a footprint file. The family is looked up
// first, because the valid option names and the help text come from its option list. Nothing
// touches the disk until all values have parsed and the generator has succeeded. This usage text
// is shared by the messages, the help and the registration.
const char usage[] = "FAMILY OUT.pff [--OPTION VALUE...]";

QString family_list()
{
    QStringList keys;
    for (const footprint_family &f : footprint_families())
        keys << f.key;
    return keys.join(QStringLiteral(", "));
}

void print_family(QTextStream &out, const footprint_family &f)
{
    out << f.key << "  (" << f.title << ", folder " << f.folder << ")\n";
    for (const generator_option &o : f.options) {
        // An option is either a length in millimetres or a plain number such as a count, and the
        // same flag picks MM or N as its placeholder below.
        const QString value = o.length ? QStringLiteral("%1 mm").arg(o.value) : QString::number(o.value);
        out << "  " << QStringLiteral("--%1 %2").arg(o.key, o.length ? QStringLiteral("MM") : QStringLiteral("N")).leftJustified(24)
            << "  " << o.label << ", default " << value << "\n";
    }
}

int print_help(const footprint_family *only)
{
    QTextStream out(stdout);
    // The help text holds characters outside ASCII, such as ±, so the stream encoding is set
    // before anything is written.
    out.setCodec("UTF-8");
    if (!only) {
        out << "Usage: molvex-cli make-footprint " << usage << "\n\n"
            << "Writes a footprint file with IPC-7351 nominal lands made from the package's\n"
            << "dimensions. Lengths are in millimetres (a tolerance option -tol is the ± of\n"
            << "the dimension before it); options left out take the defaults below.\n\n";
    }
    bool first = true;
    for (const footprint_family &f : footprint_families()) {
        // Families are compared by address, so the pointer has to refer to an element of the list
        // that footprint_families() returns.
        if (only && &f != only)
            continue;
        if (!first)
            out << "\n";
        first = false;
        print_family(out, f);
    }
    return 0;
}

int run(const QStringList &args)
{
    if (args.isEmpty())
        return cli_fail(QStringLiteral("Usage: molvex-cli make-footprint %1 (--help lists the families)").arg(QLatin1String(usage)));
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))
        return print_help(nullptr);
    const footprint_family *family = find_footprint_family(args[0]);
    if (!family)
        return cli_fail(QStringLiteral("Unknown footprint family \"%1\"; the families are %2.").arg(args[0], family_list()));
    // Help is recognised anywhere after the family name, before the output name is required, so
    // "FAMILY --help" works without a file.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return print_help(family);
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--")))
        return cli_fail(QStringLiteral("Usage: molvex-cli make-footprint %1").arg(QLatin1String(usage)));
    const QString out = args[1];
    generator_values values;
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QLatin1String("--")))
            return cli_fail(QStringLiteral("Unexpected argument \"%1\": options are --OPTION VALUE.").arg(a));
        const QString key = a.mid(2);
        const generator_option *o = family->option(key);
        if (!o)
            return cli_fail(QStringLiteral("The %1 family has no option %2 (molvex-cli make-footprint %1 --help).").arg(family->key, a));
        if (i + 1 >= args.size())
            return cli_fail(QStringLiteral("%1 wants a value.").arg(a));
        bool ok = false;
        const double v = args[++i].toDouble(&ok);
        if (!ok)
            return cli_fail(QStringLiteral("%1: \"%2\" is not a number.").arg(a, args[i]));
        values.insert(key, v);
    }
    const generated_footprint g = generate_footprint(*family, values);
    if (!g.ok())
        return cli_fail(g.error);
    // A new library folder is made, as the dialog makes it.
    if (!cli_make_output_folder(QFileInfo(out).absolutePath()) || !write_file(out, *g.project, FILE_FOOTPRINT))
        return 1;
    cli_out(QStringLiteral("%1 -> %2").arg(g.name, out));
    return 0;
}

const cli_registration reg({"make-footprint", usage,
                            "write a footprint from a package's dimensions with IPC-7351 nominal lands (make-footprint --help lists the families)",
                            run, cli_group::library});

} // namespace
