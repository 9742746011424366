// molvex-cli font-sheet: draws every glyph of the font directory with its code,
// plus sample lines at the text heights a board and a schematic use, so that
// anyone can look at the font.
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/safe_write.h"
#include "model/globals.h"
#include "model/object.h"
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Draws one text as the program does: round pen of 1.8 (bold 2.6) steps,
// dots as discs, segments as lines; scale is pixels per document unit.
void draw_text(QPainter &p, const myObject &o, const QString &s, QPointF at, double scale, bool antialias)
{
    static QPolygon points, segments;
    text_strokes(o, s, 0, 0, points, segments, false);
    const double step = double(o.text_height) * 60.0;
    double w = std::trunc(scale * step * (o.bold ? 2.6 : 1.8));
    if (w < 3)
        w = 0;
    p.setRenderHint(QPainter::Antialiasing, antialias);
    QPen pen(Qt::black, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    auto map = [&](const QPoint &q) { return QPointF(at.x() + q.x() * scale, at.y() + q.y() * scale); };
    for (const QPoint &q : points)
        p.drawPoint(map(q));
    for (int i = 0; i + 1 < segments.size(); i += 2)
        p.drawLine(QLineF(map(segments[i]), map(segments[i + 1])));
}

// Glyph cells: 1 inch = 800 pixels, a step of a height-10 text is 4.8
// pixels. Sample lines: 400 pixels per inch, then 150 as on a screen.
const double cell_scale = 800.0 / 100000.0;
const double scale = 400.0 / 100000.0;
const double screen_scale = 150.0 / 100000.0;
const int cols = 16;
const int sample_heights[] = {8, 10, 14, 20};
// The largest side of the sheet, as for the images of render.
const int max_side = 16384;

struct sheet_layout {
    double step_px = 0;
    int cell_w = 0, cell_h = 0, rows = 0;
    int width = 0, height = 0;
};

// Sizes of the sheet for glyphs of the given height; sample_w is the width
// of the longest sample line in pixels.
sheet_layout layout_for(int height, int glyphs, int sample_lines, int sample_w)
{
    sheet_layout L;
    L.step_px = height * 60.0 * cell_scale;
    L.cell_w = std::max(70, int(L.step_px * 22));
    L.cell_h = int(L.step_px * 21) + 26;
    L.rows = (glyphs + cols - 1) / cols;
    int sample_h = 0, screen_h = 0;
    for (int h : sample_heights) {
        sample_h += int(h * 60.0 * 22 * scale) * sample_lines + 10;
        screen_h += int(h * 60.0 * 22 * screen_scale) * sample_lines + 6;
    }
    // 64 bits: glyph rows times cell height can pass the int range for a
    // font of very many glyphs.
    const qint64 w = std::max<qint64>(qint64(cols) * L.cell_w, sample_w + 20) + 20;
    const qint64 h = qint64(L.rows) * L.cell_h + sample_h + screen_h + 60;
    L.width = int(std::min<qint64>(w, INT_MAX));
    L.height = int(std::min<qint64>(h, INT_MAX));
    return L;
}

int run_font_sheet(const QStringList &args)
{
    QString out;
    int height = 10;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--height")) {
            bool ok = false;
            height = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || height < 1 || height > 127)
                return cli_fail(QStringLiteral("--height needs a text height from 1 to 127."));
            ++i;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return cli_fail(QStringLiteral("Unknown option \"%1\".").arg(a));
        } else if (a.isEmpty()) {
            return cli_fail(QStringLiteral("The output file name is empty."));
        } else if (out.isEmpty()) {
            out = a;
        } else {
            return cli_fail(QStringLiteral("Only one output file may be given."));
        }
    }
    if (out.isEmpty())
        return cli_fail(QStringLiteral("Usage: molvex-cli font-sheet OUT.png [--height H]"));

    const QString dir = globals().vector_font_dir;
    if (!QFileInfo(dir).isDir())
        return cli_fail(QStringLiteral("Can't load internal vector font in:\n%1").arg(dir));
    load_vector_font(dir);
    QList<int> codes = globals().font.keys();
    std::sort(codes.begin(), codes.end());
    if (codes.isEmpty())
        return cli_fail(QStringLiteral("The font directory %1 holds no glyph.").arg(dir));

    // Sample lines at the usual heights, in the program's own drawing (no
    // antialiasing) at the sheet scale and at a screen scale of 150 per inch.
    const QStringList samples = {
        QStringLiteral("R101 10k 0.1uF C12 U3A IC5 +5V GND VCC_3V3 Q2 BC547"),
        QStringLiteral("The quick brown fox jumps over the lazy dog. 0123456789"),
        QStringLiteral("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! (a+b)*c=d; #$%&@?"),
        QString::fromUtf8("4,7 k\u03a9 \u00b15% 25\u00b0C 10\u00b5H x\u00b2 \u20ac 12 \u00a3 7 \u00a7 3 2\u00d73 6\u00f72 \u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df \u00e9\u00e8\u00ea\u00e7\u00e0\u00f1\u00c5\u00d8"),
    };
    int sample_w = 0;
    for (int h : sample_heights) {
        myObject t(OBJ_TEXT);
        t.text_height = static_cast<signed char>(h);
        for (const QString &s : samples)
            sample_w = std::max(sample_w, int(text_width(t, s) * scale));
    }

    // A sheet larger than an image the program paints is refused, naming
    // the largest height that still fits.
    const sheet_layout L = layout_for(height, codes.size(), samples.size(), sample_w);
    if (L.width > max_side || L.height > max_side) {
        int fits = height - 1;
        while (fits >= 1) {
            const sheet_layout f = layout_for(fits, codes.size(), samples.size(), sample_w);
            if (f.width <= max_side && f.height <= max_side)
                break;
            --fits;
        }
        QString text = QStringLiteral("--height %1 gives a sheet of %2x%3 pixels; at most %4 pixels a side are drawn.")
                           .arg(height).arg(L.width).arg(L.height).arg(max_side);
        if (fits >= 1)
            text += QStringLiteral(" The largest height that fits is %1.").arg(fits);
        return cli_fail(text);
    }
    const double step_px = L.step_px;
    const int cell_w = L.cell_w, cell_h = L.cell_h, rows = L.rows;
    const int width = L.width, height_px = L.height;

    myObject glyph(OBJ_TEXT);
    glyph.text_height = static_cast<signed char>(height);
    glyph.text_position = 'R';
    myObject label(OBJ_TEXT);
    label.text_height = 5;
    label.text_position = 'R';
    QImage img(width, height_px, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);

    for (int i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        const int cx = 10 + (i % cols) * cell_w;
        const int cy = 10 + (i / cols) * cell_h;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(220, 220, 220));
        p.drawRect(cx, cy, cell_w - 2, cell_h - 2);
        const CharSymbol &g = globals().font[code];
        const double ox = cx + step_px * 2;
        const double base = cy + 22 + step_px * 15;
        // Guides: the base row, the capital row and the advance.
        p.setPen(QColor(170, 200, 255));
        p.drawLine(QPointF(cx + 1, base), QPointF(cx + cell_w - 3, base));
        p.drawLine(QPointF(cx + 1, base - step_px * 10), QPointF(cx + cell_w - 3, base - step_px * 10));
        p.setPen(QColor(255, 170, 170));
        p.drawLine(QPointF(ox, cy + 22), QPointF(ox, cy + cell_h - 4));
        p.drawLine(QPointF(ox + g.width * step_px, cy + 22), QPointF(ox + g.width * step_px, cy + cell_h - 4));
        draw_text(p, glyph, QString(QChar(ushort(code))), QPointF(ox, base), cell_scale, true);
        draw_text(p, label, QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper(),
                  QPointF(cx + 4, cy + 14), scale, true);
    }

    double y = 10 + rows * cell_h + 20;
    auto block = [&](double sc, bool aa) {
        for (int h : sample_heights) {
            myObject t(OBJ_TEXT);
            t.text_height = static_cast<signed char>(h);
            t.text_position = 'R';
            const double line = h * 60.0 * 22 * sc;
            for (const QString &s : samples) {
                y += int(line);
                draw_text(p, t, s, QPointF(10, y - line * 0.35), sc, aa);
            }
            y += aa ? 10 : 6;
        }
    };
    block(scale, true);
    y += 10;
    block(screen_scale, false);
    p.end();
    // Encoded in memory first, then written so that a failed write keeps the
    // old file as it was.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    QString why;
    const bool written = writer.write(img) ? write_file_safely(out, png.data(), &why)
                                           : (why = writer.errorString(), false);
    if (!written)
        return cli_fail(QStringLiteral("Cannot write file %1:\n%2.").arg(out, why));
    cli_out(QStringLiteral("%1 glyphs drawn to %2").arg(codes.size()).arg(out));
    return 0;
}

cli_registration reg_font_sheet({"font-sheet", "OUT.png [--height H]",
                                 "draw every glyph of ./Internal_Vector_Font with its code", run_font_sheet, cli_group::tools});

} // namespace
