// molvex-cli fits and components: whether a symbol fits a footprint (the rule
// the component dialogs and the netlist update apply), and the two lists of
// Find Component of a project.
#include "cli/commands.h"
#include "io/file_format.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "model/globals.h"

namespace {

int usage(const char *text)
{
    return cli_fail(QStringLiteral("Usage: molvex-cli %1").arg(QLatin1String(text)));
}

// The component of a symbol or footprint file, read as a project would hold it.
myComponent *read_component(const QString &path, myDocument &doc)
{
    // Starts as null and is filled in by import_file. The result is null whenever the import
    // fails, so callers need one test only.
    myComponent *c = nullptr;
    read_options o;
    o.host_file_type = FILE_PROJECT;
    return import_file(path, doc, &c, o) ? c : nullptr;
}

int run_fits(const QStringList &args)
{
    if (args.size() != 2)
        return usage("fits SYMBOL.ssf FOOTPRINT.pff");
    // Both documents stay alive until the comparison is done, because the components are read into
    // them.
    myDocument symbol_doc(true), footprint_doc(false);
    const myComponent *symbol = read_component(args[0], symbol_doc);
    if (!symbol)
        return cli_fail(QStringLiteral("Cannot read the symbol %1.").arg(args[0]));
    const myComponent *footprint = read_component(args[1], footprint_doc);
    if (!footprint)
        return cli_fail(QStringLiteral("Cannot read the footprint %1.").arg(args[1]));
    // An empty text means the symbol fits. Otherwise the text is the reason; it is printed as a
    // normal result, but with exit status 1, the status a script should test.
    const QString refusal = symbol->fit_refusal(*footprint);
    if (!refusal.isEmpty()) {
        cli_out(refusal);
        return 1;
    }
    cli_out(QStringLiteral("fits"));
    return 0;
}

void print_list(const char *title, const QVector<find_entry> &entries)
{
    cli_out(QLatin1String(title));
    // Ident and document are separated by a tab; an entry without a document leaves the second
    // column empty. Passing both to one arg() call replaces them in a single step, so an ident
    // such as "R%2" is printed unchanged.
    for (const find_entry &e : entries)
        cli_out(QStringLiteral("%1\t%2").arg(e.ident, e.doc ? e.doc->name : QString()));
}

int run_components(const QStringList &args)
{
    if (args.size() != 1)
        return usage("components FILE");
    myProject project;
    int type = FILE_NONE;
    if (!read_file(args[0], project, type))
        return 1;
    // A file can be read without being a project, so a successful read_file is not enough.
    if (type != FILE_PROJECT)
        return cli_fail(QStringLiteral("%1 is not a project.").arg(args[0]));
    const find_lists lists = component_find_lists(project);
    // Both titles are printed even when a list is empty, which keeps the output's shape the same
    // for each project.
    print_list("Schematic documents:", lists.schematic);
    print_list("Board document:", lists.board);
    return 0;
}

const cli_registration fits_reg({"fits", "SYMBOL.ssf FOOTPRINT.pff",
                                 "say whether a symbol fits a footprint, or the first reason it does not", run_fits, cli_group::library});
const cli_registration components_reg({"components", "FILE",
                                       "list the placed components as Find Component does, each with its document",
                                       run_components, cli_group::checks});

} // namespace
