// molvex-cli render: paints one schematic or board of a file into a PNG image,
// as a view of the image's size shows it after "All Objects".
#include "cli/commands.h"
#include "cli/choose_document.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/globals.h"
#include "render/scene_painter.h"
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdlib>

namespace {

int usage()
{
    return cli_fail(QStringLiteral(
        "Usage: molvex-cli render FILE OUT.png [--document NAME|INDEX] [--size WxH] [--width W] [--height H] [--mode gerber|draft] [--area X,Y,W,H] [--layers KEY,...]"));
}

// Sets out only when the whole text is a number in range, so a refused value leaves the caller's
// size as it was: "800" passes, "800px", "15" and "16385" do not.
bool read_size(const QString &text, int &out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 16 || v > 16384)
        return false;
    out = v;
    return true;
}

// WxH: both sides of the image.
bool read_size_pair(const QString &text, int &width, int &height)
{
    // The separator is a small x: "800x600" gives two parts, "800X600" only one and is refused.
    // Width may already be stored when the height fails.
    const QStringList parts = text.split(QLatin1Char('x'));
    return parts.size() == 2 && read_size(parts[0], width) && read_size(parts[1], height);
}

// X,Y,W,H: a scene rectangle in internal units.
bool read_area(const QString &text, QRect &out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        // With each number within 4000000 either way, an edge such as x + w stays within 8000000
        // and cannot overflow an int.
        if (!ok || std::abs(v[i]) > 4000000)
            return false;
    }
    // An empty rectangle has to be refused here, because run_render takes an invalid area to mean
    // that no --area was given.
    if (v[2] <= 0 || v[3] <= 0)
        return false;
    out = QRect(v[0], v[1], v[2], v[3]);
    return true;
}

// Reads all arguments before the file is opened, so a bad option costs no loading. A repeated
// option replaces its earlier value, while --layers adds up. --size, --width and --height share
// two variables, so the last one wins: "--size 800x600 --width 1000" paints 1000x600.
int run_render(const QStringList &args)
{
    QStringList files;
    QString which;
    QString mode;
    QRect area;
    QList<int> layers;
    int width = 1600, height = 1000;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--document") || a == QLatin1String("--width") || a == QLatin1String("--height")
            || a == QLatin1String("--size") || a == QLatin1String("--mode") || a == QLatin1String("--area")
            || a == QLatin1String("--layers")) {
            if (i + 1 >= args.size())
                return usage();
            // The value is taken whatever it begins with, so "--area -500,-500,1000,1000" works,
            // and the extra step of i keeps it from being read as a file name.
            const QString &v = args[++i];
            if (a == QLatin1String("--document"))
                which = v;
            else if (a == QLatin1String("--layers")) {
                for (const QString &key : v.split(QLatin1Char(','))) {
                    const int l = layer_index(key.trimmed());
                    if (l < 0)
                        return cli_fail(QStringLiteral("--layers wants layer keys such as CopperTop,SilkTop; \"%1\" is not one.").arg(key));
                    layers.append(l);
                }
            }
            else if (a == QLatin1String("--area")) {
                if (!read_area(v, area))
                    return cli_fail(QStringLiteral("--area wants X,Y,W,H in internal units with W and H positive, not \"%1\".").arg(v));
            } else if (a == QLatin1String("--mode")) {
                if (v != QLatin1String("gerber") && v != QLatin1String("draft"))
                    return cli_fail(QStringLiteral("--mode is gerber or draft, not \"%1\".").arg(v));
                mode = v;
            } else if (a == QLatin1String("--size")) {
                if (!read_size_pair(v, width, height))
                    return cli_fail(QStringLiteral("--size wants WxH, each a whole number of pixels from 16 to 16384, not \"%1\".").arg(v));
            } else if (!read_size(v, a == QLatin1String("--width") ? width : height))
                return cli_fail(QStringLiteral("%1 wants a whole number of pixels from 16 to 16384, not \"%2\".")
                                    .arg(a, v));
        } else if (a.startsWith(QLatin1String("--"))) {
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

    // The painted document is the current one of the open file, as in the program.
    myDocument *doc = open_document(files[0], which);
    if (!doc)
        return 1;
    if (!refill_before_output(*doc, false))
        return 1;
    app_state &g = globals();
    // The board draw mode is the file's, unless asked for.
    if (!mode.isEmpty())
        g.settings.live.PCB_pad_via_filled = mode == QLatin1String("gerber");
    // Only the layers asked for are shown.
    if (!layers.isEmpty())
        for (int l = 0; l < layer_count; ++l)
            doc->layer_state[l][0] = layers.contains(l) ? 1 : 0;

    const QSize size(width, height);
    view_geometry view = view_geometry::all_objects(*doc, size);
    if (area.isValid()) {
        // A small area would be enlarged: 800x500 units in 1600x1000 pixels is a scale of 2. The
        // check below then falls back to scale 1 about the same centre, showing 1600x1000 units.
        // QRectF gives the true middle, 500 for a side from 0 to 1000, where QRect would give 499.
        view = view_geometry::fit(area, size, 0);
        // No closer than the editor's largest zoom, one pixel a unit.
        if (view.transform.m11() > 1.0)
            view = view_geometry::centred(QRectF(area).center(), 1.0, size);
    }
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be filled before painting.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        paint_document(painter, *doc, view);
    }
    // Encoded in memory first, then written so that a failed write keeps the
    // old file as it was.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    QString why;
    // When encoding fails, the comma expression stores the encoder's error and yields false, so
    // both kinds of failure reach the same message through why, and the output file is not
    // touched.
    const bool written = writer.write(image) ? write_file_safely(files[1], png.data(), &why)
                                             : (why = writer.errorString(), false);
    if (!written)
        return cli_fail(QStringLiteral("Cannot write file %1:\n%2.").arg(files[1], why));
    cli_out(QStringLiteral("\"%1\" %2 %3x%4 -> %5")
                .arg(doc->name, QLatin1String(doc->is_schematic ? "sch" : "pcb"))
                .arg(width)
                .arg(height)
                .arg(files[1]));
    return 0;
}

// Repeats the option list of usage(), so a new option goes into both texts and into the parsing of
// run_render.
const cli_registration render_reg({"render", "FILE OUT.png [--document NAME|INDEX] [--size WxH] [--width W] [--height H] [--mode gerber|draft] [--area X,Y,W,H] [--layers KEY,...]",
                                   "paint a schematic or board of a file into a PNG image", run_render, cli_group::outputs});

} // namespace
