// molvex-cli library [DIR] and library-check [DIR]: the symbol and footprint
// trees as the library browser shows them, and the check of every file and
// every device link. DIR holds SDT (symbols) and PCB (footprints); without
// it, the program's library folders.
#include "cli/commands.h"
#include "io/library_tree.h"
#include "model/globals.h"
#include <QDir>

namespace {

// Both commands first settle on a symbol and a footprint folder, taken from DIR or from the
// program's globals, and stop unless both exist. The listing then walks each tree and prints it
// recursively, while the check prints one line per result and counts the failures. The two output
// arguments are already set when a missing folder is reported, so callers use them only after
// true.
bool library_folders(const QStringList &args, const char *usage, QString &symbols, QString &footprints)
{
    if (args.size() > 1) {
        cli_fail(QStringLiteral("Usage: molvex-cli %1").arg(QLatin1String(usage)));
        return false;
    }
    if (args.size() == 1) {
        symbols = QDir(args[0]).filePath(QStringLiteral("SDT"));
        footprints = QDir(args[0]).filePath(QStringLiteral("PCB"));
    } else {
        symbols = globals().symbol_library_dir;
        footprints = globals().footprint_library_dir;
    }
    for (const QString &f : {symbols, footprints})
        if (!QFileInfo(f).isDir()) {
            cli_fail(QStringLiteral("No library folder %1.").arg(f));
            return false;
        }
    return true;
}

void print_tree(const QList<library_item> &rows, int depth)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    for (const library_item &r : rows) {
        QString line = indent + r.name;
        if (r.kind == library_item::folder)
            line += QLatin1Char('/');
        // The name is padded to 34 columns, indent included, so that footprints line up; a longer
        // name is not cut, and the extra blank still separates the two.
        if (!r.footprint.isEmpty())
            line = line.leftJustified(34) + QLatin1Char(' ') + r.footprint;
        cli_out(line);
        print_tree(r.children, depth + 1);
    }
}

int run_library(const QStringList &args)
{
    QString symbols, footprints;
    if (!library_folders(args, "library [DIR]", symbols, footprints))
        return 1;
    cli_out(QStringLiteral("Symbols %1").arg(symbols));
    print_tree(walk_library(symbols, library_walk_options()), 1);
    library_walk_options fo;
    // The same walker serves both trees; this switch turns it from symbols, its default, to
    // footprints.
    fo.symbols = false;
    cli_out(QStringLiteral("Footprints %1").arg(footprints));
    print_tree(walk_library(footprints, fo), 1);
    return 0;
}

int run_check(const QStringList &args)
{
    QString symbols, footprints;
    if (!library_folders(args, "library-check [DIR]", symbols, footprints))
        return 1;
    int failed = 0;
    for (const library_check_line &l : check_library(symbols, footprints)) {
        cli_out(l.text());
        if (!l.ok)
            ++failed;
    }
    // Every line is printed before the count decides the exit code, so one bad file does not hide
    // the others.
    if (failed)
        return cli_fail(QStringLiteral("%1 problem(s) in the library.").arg(failed));
    return 0;
}

const cli_registration library_reg({"library", "[DIR]", "list the symbol and footprint trees of a library", run_library, cli_group::library});
const cli_registration check_reg({"library-check", "[DIR]",
                                  "check that every library file reads and every device's footprint fits", run_check, cli_group::library});

} // namespace
