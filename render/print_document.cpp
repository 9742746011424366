/*
 * Prints a document by mapping its units to printer dots and running the scene painter's print
 * pass with that mapping. print_document switches the process-wide colours, builds one transform
 * for the whole sheet, then either paints straight onto the device or has paint_in_bands render
 * the sheet as a series of images. Each band uses the same transform shifted up by the band's top,
 * so the strips join without a seam. The small functions before that turn dialog choices into
 * layer flags, paper entries and a fit factor.
 */
#include "render/print_document.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/report.h"
#include "model/units.h"
#include "render/scene_painter.h"
#include <QCoreApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

char initial_colour_mode(const myDocument &doc) { return doc.is_schematic ? 'B' : 'C'; }

QVector<bool> black_print_layers(const myDocument &doc)
{
    QVector<bool> flags(layer_count, false);
    // A range test: it relies on the bottom layers being numbered consecutively from copper to
    // paste.
    const bool bottom = doc.current_layer >= LAYER_COPPER_BOTTOM && doc.current_layer <= LAYER_PASTE_BOTTOM;
    flags[LAYER_BOARD] = true;
    flags[bottom ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP] = true;
    return flags;
}

void set_printable_layers(myDocument &doc, const QVector<bool> &flags)
{
    // A list shorter than layer_count leaves the remaining layers' flags as they were.
    for (int l = 0; l < layer_count && l < flags.size(); ++l)
        doc.layer_state[l][1] = flags[l] ? 1 : 0;
}

QVector<bool> printable_layers(const myDocument &doc)
{
    QVector<bool> flags(layer_count);
    for (int l = 0; l < layer_count; ++l)
        flags[l] = doc.layer_state[l][1] != 0;
    return flags;
}

int paper_index(int width, int height)
{
    for (int i = 0; i < paper_size_count; ++i) {
        const paper_size &p = paper_sizes[i];
        if ((p.long_side == width && p.short_side == height) || (p.short_side == width && p.long_side == height))
            return i;
    }
    return 30;
}

int paper_index(const myDocument &doc) { return paper_index(doc.page_width, doc.page_height); }

QString paper_name(int index)
{
    if (index < 0 || index >= paper_size_count)
        index = 22;
    return QString::fromLatin1(paper_sizes[index].name);
}

int paper_entry_for_page_size(int page_size)
{
    int found = -1;
    for (int i = 0; i < paper_size_count; ++i)
        if (paper_sizes[i].page_size == page_size)
            found = i;
    return found;
}

double fit_factor(int page_width, int page_height, const QPointF &dpi, const QSizeF &paper_dots)
{
    const double W = page_width * dpi.x() / 100000.0;
    const double H = page_height * dpi.y() / 100000.0;
    const double w = paper_dots.width(), h = paper_dots.height();
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes,
    // before the divisions below.
    if (!(W > 0) || !(H > 0))
        return 1.0;
    double u, v;
    // When page and paper differ in orientation, the sides are compared crosswise, as if the sheet
    // were turned. A page of 1100 x 800 dots on a paper of 800 x 1100 gives 800/800 and 1100/1100,
    // so the factor is 1. The smaller ratio wins so that both sides fit; it exceeds 1 when the
    // paper is larger than the page.
    if ((H >= W) == (h >= w)) {
        u = h / H;
        v = w / W;
    } else {
        u = w / H;
        v = h / W;
    }
    return std::min(u, v);
}

QString fit_label(double factor)
{
    // 0.9996 gives 99.96 + 0.05 = 100.01 and shows 100%, while 0.999 gives 99.95 and shows 99%.
    return QString::number(static_cast<long long>(std::trunc(100.0 * factor + 0.05))) + QLatin1Char('%');
}

QPoint objects_centre(const myDocument &doc)
{
    QRect r;
    for (const myObject *o : doc.scene)
        r |= o->bounding_rect;
    if (r.isNull())
        return QPoint(0, 0);
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

bool print_landscape(const myDocument &doc, int file_type, bool board_landscape)
{
    if (!doc.is_schematic)
        return board_landscape;
    if (file_type == FILE_PROJECT)
        return doc.page_width >= doc.page_height;
    return false;
}

QTransform print_transform(const myDocument &doc, int file_type, const print_options &options,
                           const QPointF &dpi, const QSizeF &paper_dots)
{
    const double cx = paper_dots.width() / 2.0, cy = paper_dots.height() / 2.0;
    // Document units are 1/100000 inch, so at 600 dpi 100000 units become 600 dots.
    const double kx = dpi.x() / 100000.0, ky = dpi.y() / 100000.0;
    if (doc.is_schematic) {
        const double f = fit_factor(doc.page_width, doc.page_height, dpi, paper_dots);
        // A project page is laid out around the document origin, so the origin goes to the middle
        // of the paper. The scale, offset and mirror options have no effect on schematics.
        if (file_type == FILE_PROJECT)
            return QTransform(kx * f, 0, 0, ky * f, cx, cy);
        const QPoint m = objects_centre(doc);
        return QTransform(kx * f, 0, 0, ky * f, cx - kx * m.x(), cy - ky * m.y());
    }
    const QPoint m = objects_centre(doc);
    const double s = options.scale;
    const double sign = options.mirror ? -1.0 : 1.0;
    const double ox = options.offset.x() - m.x(), oy = options.offset.y() - m.y();
    // The sign applies to the translation as well as the scale, which keeps the mirror axis on the
    // paper's centre. At 600 dpi, scale 1 and no offset, a point 10000 units right of the objects'
    // centre lands at cx + 60, or at cx - 60 when mirrored.
    return QTransform(sign * kx * s, 0, 0, ky * s, cx + sign * kx * s * ox, cy + ky * s * oy);
}

QImage print_band(const myDocument &doc, const QTransform &transform, const QRect &area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    view_geometry view;
    // The shift is multiplied on the right, so it acts after the mapping, in dots: with area.top()
    // at 1000, sheet row 1200 falls on image row 200.
    view.transform = transform * QTransform::fromTranslate(-area.left(), -area.top());
    view.viewport = area.size();
    paint_scene_for_print(painter, doc, view);
    return image;
}

namespace {

// Switches the layer and role colours for a colour mode and puts them back
// when it goes.
class colour_mode_guard {
public:
    // Saves every colour before changing any. Modes other than 'B' and 'G' leave the colours
    // alone. The settings are global, so anything else painted while the guard lives gets the
    // switched colours too.
    explicit colour_mode_guard(char mode)
    {
        design_settings &s = globals().settings;
        for (int i = 0; i < layer_count; ++i)
            layers_[i] = s.layers[i].colour;
        for (int i = 0; i < role_count; ++i)
            roles_[i] = s.roles[i].colour;
        if (mode == 'B') {
            for (int i = 0; i < layer_count; ++i)
                s.layers[i].colour = QColor(0, 0, 0);
            for (int i = 0; i < role_count; ++i)
                s.roles[i].colour = QColor(0, 0, 0);
            // Has to follow the loop, which has just turned this role black too.
            s.roles[ROLE_PCB_BACKGROUND].colour = QColor(255, 255, 255);
        } else if (mode == 'G') {
            for (int i = 0; i < layer_count; ++i)
                s.layers[i].colour = gray(s.layers[i].colour);
            for (int i = 0; i < role_count; ++i)
                s.roles[i].colour = gray(s.roles[i].colour);
        }
    }
    ~colour_mode_guard()
    {
        design_settings &s = globals().settings;
        for (int i = 0; i < layer_count; ++i)
            s.layers[i].colour = layers_[i];
        for (int i = 0; i < role_count; ++i)
            s.roles[i].colour = roles_[i];
    }
    colour_mode_guard(const colour_mode_guard &) = delete;
    colour_mode_guard &operator=(const colour_mode_guard &) = delete;

private:
    static QColor gray(const QColor &c)
    {
        const int g = qGray(c.rgb());
        QColor out(g, g, g);
        // QColor(g, g, g) is opaque, so the original transparency is carried over by hand.
        out.setAlpha(c.alpha());
        return out;
    }
    QColor layers_[layer_count];
    QColor roles_[role_count];
};

// Always returns false, so a caller can report and fail in one statement.
bool print_error()
{
    current_reporter().show(report_kind::warning, QStringLiteral("Error"),
                            QCoreApplication::translate("win_print", "Print error."));
    return false;
}

} // namespace

bool paint_in_bands(const myDocument &doc, const QTransform &transform, const QSize &paper,
                    qint64 memory_bound, const std::function<bool(const QImage &, const QPoint &)> &draw)
{
    // Four bytes per ARGB32 pixel. A sheet 5000 dots wide takes 20000 bytes a row, so a 64 MiB
    // bound allows 3355 rows, and a height of 7000 is cut into bands of 3355, 3355 and 290. The
    // inner minimum avoids bands taller than the sheet; the outer maximum keeps the loop advancing
    // when the bound is under one row.
    const qint64 row_bytes = std::max<qint64>(1, qint64(paper.width()) * 4);
    const int band = int(std::max<qint64>(1, std::min<qint64>(paper.height(), memory_bound / row_bytes)));
    auto step = report_progress(QCoreApplication::translate("win_print", "Printing"));
    for (int top = 0; top < paper.height(); top += band) {
        const QRect area(0, top, paper.width(), std::min(band, paper.height() - top));
        const QImage image = print_band(doc, transform, area);
        if (image.isNull())
            return print_error();
        if (!draw(image, area.topLeft()))
            return false;
        if (step && !step->advance(top + area.height(), paper.height()))
            return false;   // cancelled: nothing more to say
    }
    return true;
}

bool print_document(const myDocument &doc, int file_type, QPagedPaintDevice &device, const print_options &options)
{
    // Declared before the painter so that it outlives it, and so that the early returns also
    // restore the colours.
    colour_mode_guard colours(options.colour_mode);
    const QPointF dpi(device.logicalDpiX(), device.logicalDpiY());
    const QSize paper(device.width(), device.height());
    const QTransform transform = print_transform(doc, file_type, options, dpi, QSizeF(paper));
    QPainter painter;
    if (paper.isEmpty() || !painter.begin(&device))
        return print_error();
    if (!options.through_image) {
        view_geometry view;
        view.transform = transform;
        view.viewport = paper;
        paint_scene_for_print(painter, doc, view);
        return painter.end();
    }
    bool drawn = paint_in_bands(doc, transform, paper, options.image_memory_bound,
                                [&painter](const QImage &band, const QPoint &at) {
                                    painter.drawImage(at, band);
                                    return true;
                                });
    // end() stands first so that it runs even when the bands failed or were cancelled; the other
    // order would skip it.
    return painter.end() && drawn;
}
