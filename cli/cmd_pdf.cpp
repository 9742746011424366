// molvex-cli pdf: writes what "Print to PDF" writes for one schematic or
// board of a file, with the print dialog's choices given as options.
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include "render/print_document.h"
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>

namespace {

// Shared by usage() and the registration at the end, so both show the same text.
const char pdf_usage[] =
    "FILE OUT.pdf [--document NAME|INDEX] [--paper NAME] [--landscape] [--scale 1|2|0.5] [--mirror] [--colour color|gray|black]";

// Passes on cli_fail's result, so a caller can report and leave in one return statement.
int usage() { return cli_fail(QStringLiteral("Usage: molvex-cli pdf %1").arg(QLatin1String(pdf_usage))); }

// The paper a name stands for, by the paper table's names ("A4", "Letter",
// "Custom (mm)"); -1 when unknown.
int paper_by_name(const QString &name)
{
    // Case is ignored, so "a4" finds "A4". The result is an index into paper_sizes, not a Qt page
    // size id.
    for (int i = 0; i < paper_size_count; ++i)
        if (name.compare(QLatin1String(paper_sizes[i].name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString paper_names()
{
    QStringList names;
    for (int i = 0; i < paper_size_count; ++i)
        names.append(QLatin1String(paper_sizes[i].name));
    return names.join(QStringLiteral(", "));
}

// The page size of a paper entry, or of a page that matches none (its own
// size in millimetres).
QPageSize page_size_of(int index, int width, int height)
{
    // An entry whose page_size is 30 is not passed to Qt as an id; like an index outside the
    // table, it falls through to the measurements given.
    if (index >= 0 && index < paper_size_count && paper_sizes[index].page_size != 30)
        return QPageSize(static_cast<QPageSize::PageSizeId>(paper_sizes[index].page_size));
    // The short side goes first, so the size is always upright and only the page layout's
    // orientation turns it. Lengths count 100000 to the inch: 1100000 by 850000 becomes 215.9 by
    // 279.4 mm.
    const int a = std::min(width, height), b = std::max(width, height);
    return QPageSize(QSizeF(a * 25.4 / 100000.0, b * 25.4 / 100000.0), QPageSize::Millimeter);
}

// Arguments are parsed in full before the file is opened, and the PDF is built in memory before
// the output is written, so a bad option or a failed print never reaches the write.
int run_pdf(const QStringList &args)
{
    QStringList files;
    QString which, paper_arg;
    bool landscape = false;
    print_options options;
    // Zero means no --colour was given; the default depends on the document, so it is settled
    // after opening.
    char colour = 0;   // as the print dialog starts unless asked
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--landscape")) {
            landscape = true;
        } else if (a == QLatin1String("--mirror")) {
            options.mirror = true;
        } else if (a == QLatin1String("--document") || a == QLatin1String("--paper") || a == QLatin1String("--scale")
                   || a == QLatin1String("--colour")) {
            if (i + 1 >= args.size())
                return usage();
            // Takes the next argument whatever it looks like, even one starting with "--". A
            // repeated option overwrites the earlier value.
            const QString &v = args[++i];
            if (a == QLatin1String("--document")) {
                which = v;
            } else if (a == QLatin1String("--paper")) {
                // Refusing unknown names here keeps the later lookup from giving -1 as an index
                // into paper_sizes.
                if (paper_by_name(v) < 0)
                    return cli_fail(QStringLiteral("--paper is one of %1, not \"%2\".").arg(paper_names(), v));
                paper_arg = v;
            } else if (a == QLatin1String("--scale")) {
                // Compared as text, so "1.0" is refused although it equals 1.
                if (v == QLatin1String("1"))
                    options.scale = 1.0;
                else if (v == QLatin1String("2"))
                    options.scale = 2.0;
                else if (v == QLatin1String("0.5"))
                    options.scale = 0.5;
                else
                    return cli_fail(QStringLiteral("--scale is 1, 2 or 0.5, not \"%1\".").arg(v));
            } else {
                if (v == QLatin1String("color"))
                    colour = 'C';
                else if (v == QLatin1String("gray"))
                    colour = 'G';
                else if (v == QLatin1String("black"))
                    colour = 'B';
                else
                    return cli_fail(QStringLiteral("--colour is color, gray or black, not \"%1\".").arg(v));
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            // Only a double dash marks an option; "-x" counts as a file name.
            return usage();
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2)
        return usage();
    if (files[0].isEmpty())
        return cli_fail(QStringLiteral("The input file name is empty."));
    if (files[1].isEmpty())
        return cli_fail(QStringLiteral("The output file name is empty."));

    myDocument *doc = open_document(files[0], which);
    if (!doc)
        return 1;
    const int type = globals().open_file_type;
    if (!refill_before_output(*doc, false))
        return 1;
    // As the print dialog: a board starts in colour; in black it shows its
    // outline and the copper of one side.
    options.colour_mode = colour ? colour : initial_colour_mode(*doc);
    // Tests the settled mode, so a board that starts in black without --colour gets the same
    // layers as one asked for with "black".
    if (!doc->is_schematic && options.colour_mode == 'B')
        set_printable_layers(*doc, black_print_layers(*doc));

    // The paper: as asked; else the schematic's own page, or A4 for a board.
    int paper = paper_arg.isEmpty() ? (doc->is_schematic ? paper_index(*doc) : 3) : paper_by_name(paper_arg);
    // Without --paper, index 30 takes the document's own width and height; in every other case the
    // measurements come from the table, even if --paper names entry 30.
    const QPageSize size = paper_arg.isEmpty() && paper == 30 ? page_size_of(30, doc->page_width, doc->page_height)
                                                              : page_size_of(paper, paper_sizes[paper].short_side,
                                                                             paper_sizes[paper].long_side);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        // The inner block destroys the writer before the buffer is read, so nothing is still
        // writing to it when the bytes are saved.
        QPdfWriter writer(&bytes);
        writer.setCreator(QStringLiteral("Molvex"));
        writer.setTitle(doc->name);
        writer.setResolution(1200);
        // Set before printing starts so that it applies from the first page. Margins are zero,
        // leaving the whole sheet to print_document.
        writer.setPageLayout(QPageLayout(size,
                                         print_landscape(*doc, type, landscape) ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        printed = print_document(*doc, type, writer, options);
    }
    if (!printed)
        return 1;
    QString why;
    if (!write_file_safely(files[1], bytes.data(), &why))
        return cli_fail(QStringLiteral("Cannot write file %1:\n%2").arg(files[1], why));
    // The arguments are filled in together, so a "%2" inside a document name stays as it is. A
    // board called Main gives: "Main" pcb A4 -> out.pdf.
    cli_out(QStringLiteral("\"%1\" %2 %3 -> %4")
                .arg(doc->name, QLatin1String(doc->is_schematic ? "sch" : "pcb"), size.name(), files[1]));
    return 0;
}

const cli_registration pdf_reg({"pdf", pdf_usage, "print a schematic or board of a file to a PDF file", run_pdf, cli_group::outputs});

} // namespace
