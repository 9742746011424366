// molvex-cli check, dump, pack and resave: the file commands of the program
// without its window.
#include "cli/commands.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// The file commands share the project reader and writer: check loads a file and lists its
// contents, resave loads and writes it again, and dump and pack turn a container into XML text and
// back without building a project. Each command tests its argument count first and ends with exit
// code 0 or 1. Messages of pack are translated in the "file_format" context.
QString tr(const char *text) { return QCoreApplication::translate("file_format", text); }

const char *type_word(int file_type)
{
    switch (file_type) {
    case FILE_PROJECT: return "project";
    case FILE_SYMBOL: return "symbol";
    case FILE_FOOTPRINT: return "footprint";
    default: return "none";
    }
}

int usage(const char *text)
{
    return cli_fail(QStringLiteral("Usage: molvex-cli %1").arg(QLatin1String(text)));
}

int run_check(const QStringList &args)
{
    if (args.size() != 1)
        return usage("check FILE");
    myProject project;
    int type = FILE_NONE;
    if (!read_file(args[0], project, type))
        return 1;
    cli_out(QStringLiteral("%1 %2").arg(QLatin1String(type_word(type)), args[0]));
    for (const project_entry &e : project.entries) {
        // An entry without a document is a text page, so it has no counts to print; testing this
        // first keeps the dereference below valid.
        if (!e.doc) {
            cli_out(QStringLiteral("\"%1\" txt").arg(e.name()));
            continue;
        }
        const myDocument &d = *e.doc;
        cli_out(QStringLiteral("\"%1\" %2 nodes=%3 objects=%4 components=%5")
                    .arg(d.name, QLatin1String(d.is_schematic ? "sch" : "pcb"))
                    .arg(d.nodes.size())
                    .arg(d.scene.size())
                    .arg(d.components.size()));
    }
    return 0;
}

int run_dump(const QStringList &args)
{
    if (args.size() != 1)
        return usage("dump FILE");
    QByteArray xml;
    if (!read_container(args[0], xml))
        return 1;
    // The length is passed explicitly, so a zero byte in the text would not end the output early,
    // and no line break is added.
    std::fwrite(xml.constData(), 1, size_t(xml.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int run_pack(const QStringList &args)
{
    if (args.size() != 2)
        return usage("pack XMLFILE OUT");
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        report_warning(tr("Cannot read file %1:\n%2.").arg(args[0], in.errorString()), tr("Error"));
        return 1;
    }
    const QByteArray xml = in.readAll();
    // readAll() returns whatever it got before an error, so the error state is tested afterwards;
    // otherwise a partly read text would be packed as if it were whole.
    if (in.error() != QFileDevice::NoError) {
        report_warning(tr("Cannot read file %1:\n%2.").arg(args[0], in.errorString()), tr("Error"));
        return 1;
    }
    return write_container(args[1], xml) ? 0 : 1;
}

int run_resave(const QStringList &args)
{
    if (args.size() != 2)
        return usage("resave IN OUT");
    myProject project;
    int type = FILE_NONE;
    if (!read_file(args[0], project, type))
        return 1;
    // The type found while reading decides how OUT is written; the extension of OUT is not looked
    // at here.
    return write_file(args[1], project, type) ? 0 : 1;
}

const cli_registration check_reg({"check", "FILE", "load a project, symbol or footprint file and list its documents", run_check, cli_group::files});
const cli_registration dump_reg({"dump", "FILE", "print the XML text of a project, symbol or footprint file", run_dump, cli_group::files});
const cli_registration pack_reg({"pack", "XMLFILE OUT", "write XML text into a compressed file", run_pack, cli_group::files});
const cli_registration resave_reg({"resave", "IN OUT", "open a file and save it again as OUT", run_resave, cli_group::files});

} // namespace
