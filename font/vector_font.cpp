/*
 * Reads and writes a stroke font kept as one text file per character, and lays out text with it.
 * load_vector_font fills the global font, keyed by the code in each file name, and glyph_for looks
 * characters up there, so the font has to be loaded before text is drawn or measured. text_strokes
 * scales and turns the strokes of a string; text_extent measures by running it, and port_outline
 * builds on text_width. Files count y upwards and memory counts it downwards, so the sign flips on
 * reading and again on writing.
 */
#include "font/vector_font.h"
#include "io/safe_write.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/report.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <climits>
#include <cmath>

// Reads the base name as hexadecimal, so 0041.chr gives 4 * 16 + 1 = 65. The result 0 stands for a
// name that is no code.
int char_code_from_file_name(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    if (base.isEmpty() || base.size() > 8)
        return 0;
    // Only plain hexadecimal digits: no sign, prefix or blanks.
    uint code = 0;
    for (QChar ch : base) {
        const ushort u = ch.unicode();
        int digit;
        if (u >= '0' && u <= '9') digit = u - '0';
        else if (u >= 'a' && u <= 'f') digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F') digit = u - 'A' + 10;
        else return 0;
        code = code * 16 + uint(digit);
    }
    // Codes past the int range would turn negative.
    return code > 0x7FFFFFFFu ? 0 : int(code);
}

QString char_file_name(int code)
{
    return QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper() + QStringLiteral(".chr");
}

namespace {

// A decimal field of a char file; anything that does not parse reads as 0.
// The value is kept in 8 bits, wrapping like a signed byte.
int parse_field(const QByteArray &field)
{
    bool ok = false;
    const qlonglong v = field.trimmed().toLongLong(&ok, 10);
    return ok ? int(v) : 0;
}

signed char wrap8(int v)
{
    return static_cast<signed char>(static_cast<unsigned char>(v & 0xFF));
}

} // namespace

void parse_char_text(const QByteArray &text, CharSymbol &c)
{
    c.segments.clear();
    c.points.clear();
    c.width = 0;
    const QList<QByteArray> lines = text.split('\n');
    bool first = true;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (first) {
            first = false;
            // The width: only the first two characters count.
            c.width = wrap8(parse_field(line.left(2)));
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> f = line.split(';');
        int v[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4 && i < f.size(); ++i)
            v[i] = parse_field(f[i]);
        const signed char x1 = wrap8(v[0]), y1 = wrap8(-v[1]), x2 = wrap8(v[2]), y2 = wrap8(-v[3]);
        if (x1 == x2 && y1 == y2)
            c.points.append(QVector<signed char>{x1, y1});
        else
            c.segments.append(QVector<signed char>{x1, y1, x2, y2});
    }
}

// On failure c is left without strokes but keeps its width and code.
bool read_char_file(const QString &path, CharSymbol &c, bool show_errors)
{
    c.segments.clear();
    c.points.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (show_errors)
            report_warning(QCoreApplication::translate("vector_font", "Cannot open file %1:\n%2.")
                               .arg(QDir::toNativeSeparators(path), file.errorString()),
                           QStringLiteral("Molvex"));
        return false;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (show_errors)
            report_warning(QCoreApplication::translate("vector_font", "Cannot open file %1:\n%2.")
                               .arg(QDir::toNativeSeparators(path), file.errorString()),
                           QStringLiteral("Molvex"));
        return false;
    }
    parse_char_text(text, c);
    return true;
}

QByteArray char_file_text(const CharSymbol &c)
{
    QByteArray out;
    out += QByteArray::number(int(c.width));
    out += '\n';
    for (const QVector<signed char> &p : c.points) {
        if (p.size() < 2)
            continue;
        // Negated as int, since -128 has no positive counterpart in a signed char; the 128 written
        // reads back as -128.
        const int x = p[0], y = -int(p[1]);
        out += QByteArray::number(x) + ';' + QByteArray::number(y) + ';' + QByteArray::number(x) + ';'
               + QByteArray::number(y) + '\n';
    }
    for (const QVector<signed char> &s : c.segments) {
        if (s.size() < 4)
            continue;
        out += QByteArray::number(int(s[0])) + ';' + QByteArray::number(-int(s[1])) + ';'
               + QByteArray::number(int(s[2])) + ';' + QByteArray::number(-int(s[3])) + '\n';
    }
    return out;
}

bool write_char_file(const QString &path, const CharSymbol &c)
{
    // Through a temporary file that replaces the old one only when every
    // byte was written: a failed save keeps the old glyph file.
    QString why;
    if (write_file_safely(path, char_file_text(c), &why))
        return true;
    report_warning(QCoreApplication::translate("vector_font", "Cannot write file %1:\n%2.")
                       .arg(QDir::toNativeSeparators(path), why),
                   QStringLiteral("Molvex"));
    return false;
}

// True means that the folder could be read, not that a glyph was found. The font is not emptied
// first, so glyphs without a readable file here stay as they were.
bool load_vector_font(const QString &dir)
{
    QDir d(dir);
    if (dir.isEmpty() || !d.exists() || !d.isReadable())
        return false;
    vector_font &font = globals().font;
    const QFileInfoList files = d.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &fi : files) {
        CharSymbol c;
        c.code = char_code_from_file_name(fi.fileName());
        if (!read_char_file(fi.filePath(), c, false))
            continue;
        font.insert(c.code, c);
    }
    return true;
}

bool load_vector_font()
{
    return load_vector_font(globals().vector_font_dir);
}

// Falls back to the question mark, then to a default glyph. The reference points into the global
// font and holds only until that font changes.
const CharSymbol &glyph_for(int code)
{
    static const CharSymbol empty;
    const vector_font &font = globals().font;
    auto it = font.constFind(code);
    if (it != font.constEnd())
        return *it;
    it = font.constFind(int('?'));
    if (it != font.constEnd())
        return *it;
    return empty;
}

bool current_document_is_schematic()
{
    const myDocument *doc = globals().current_document;
    return doc ? doc->is_schematic : true;
}

namespace {

// Placement of glyph points and of the running origin for one text position:
// a point (X, Y) goes to (ox + ax*X + bx*Y, oy + cy*X + dy*Y); after an advance
// C the origin is the start origin + (ex*C, ey*C).
struct placement {
    int ax = 0, bx = 0, cy = 0, dy = 0, ex = 0, ey = 0;
};

// Mirroring flips the glyph's X and the advance, not its Y. For 'T' unmirrored, (X, Y) goes to (ox
// + Y, oy - X), so the text runs towards smaller y.
placement placement_for(const myObject &o, bool schematic)
{
    const int m = o.text_mirror ? -1 : 1;
    placement p;
    char pos = o.text_position;
    // On a schematic, L is laid out as R and B as T, so such text keeps one reading direction.
    if (schematic && pos == 'L')
        pos = 'R';
    else if (schematic && pos == 'B')
        pos = 'T';
    switch (pos) {
    case 'R':
        p.ax = m; p.dy = 1; p.ex = m;
        break;
    case 'L':
        p.ax = -m; p.dy = -1; p.ex = -m;
        break;
    case 'T':
        p.bx = 1; p.cy = -m; p.ey = -m;
        break;
    case 'B':
        p.bx = -1; p.cy = m; p.ey = m;
        break;
    default:
        break;   // strokes collapse onto the origin
    }
    return p;
}

} // namespace

namespace {

// Strokes, advances and outlines are computed in 64 bits and stored back
// clamped, so that an origin near the int limits or a huge text from a
// damaged file never overflows.
// trunc(v) as a whole number, for products of the step and grid values;
// values past +-2^62 (only from absurd heights) are held there.
qint64 whole(double v)
{
    constexpr double limit = 4611686018427387904.0;   // 2^62
    // Only NaN differs from itself; it would pass both limits below and reach a cast that is
    // undefined for it.
    if (!(v == v))
        return 0;
    return v >= limit ? qint64(limit) : v <= -limit ? -qint64(limit) : qint64(std::trunc(v));
}

} // namespace

// The list points gets one entry per dot; segments gets two per stroke, so its entries pair up and
// do not form a connected line. Old contents are dropped.
void text_strokes(const myObject &o, const QString &s, int ox, int oy,
                  QPolygon &points, QPolygon &segments, bool schematic)
{
    points.clear();
    segments.clear();
    const double scale = double(o.text_height) * 60.0;
    const placement p = placement_for(o, schematic);
    const bool italic = o.italic;
    qint64 advance = 0;
    qint64 cx = ox, cy = oy;
    auto map = [&](int gx, int gy) {
        const qint64 X0 = whole(scale * gx);
        const qint64 Y = whole(scale * gy);
        // Y is negative above the base line, so the slant goes right there: Y = -8000 adds 2000 to
        // X.
        const qint64 X = italic ? X0 - Y / 4 : X0;
        return QPoint(clamp_int(cx + p.ax * X + p.bx * Y), clamp_int(cy + p.cy * X + p.dy * Y));
    };
    const int n = s.size();
    const QChar *chars = s.constData();
    for (int i = 0; i < n; ++i) {
        const CharSymbol &g = glyph_for(chars[i].unicode());
        for (const QVector<signed char> &d : g.points)
            if (d.size() >= 2)
                points.append(map(d[0], d[1]));
        for (const QVector<signed char> &seg : g.segments) {
            if (seg.size() < 4)
                continue;
            segments.append(map(seg[0], seg[1]));
            segments.append(map(seg[2], seg[3]));
        }
        // The sum is scaled, not each width, so truncation does not add up: two widths of 1 at
        // scale 1.5 give 3, not 2.
        advance += g.width;
        const qint64 C = whole(scale * double(advance));
        cx = qint64(ox) + p.ex * C;
        cy = qint64(oy) + p.ey * C;
    }
}

void text_strokes(const myObject &o, const QString &s, int ox, int oy, QPolygon &points, QPolygon &segments)
{
    text_strokes(o, s, ox, oy, points, segments, current_document_is_schematic());
}

QRect text_extent(const myObject &o, const QString &s, bool schematic)
{
    // Scratch lists kept between calls: measuring runs on every refresh.
    static thread_local QPolygon points, segments;
    text_strokes(o, s, 0, 0, points, segments, schematic);
    // Without strokes these values give a rectangle of negative width, which counts as empty. With
    // strokes it still reaches at least to 0 on the right, top and bottom.
    int left = 10000, top = 0, right = 0, bottom = 0;
    auto take = [&](const QPolygon &list) {
        for (const QPoint &q : list) {
            if (q.x() < left) left = q.x();
            if (q.x() > right) right = q.x();
            if (q.y() < top) top = q.y();
            if (q.y() > bottom) bottom = q.y();
        }
    };
    take(points);
    take(segments);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect text_extent(const myObject &o, const QString &s)
{
    return text_extent(o, s, current_document_is_schematic());
}

// Sums the advances, so blanks count, whereas text_extent sees only strokes. Two widths of 11 at
// height 20 give 22 * 20 * 60 = 26400.
int text_width(const myObject &o, const QString &s)
{
    const double scale = double(o.text_height) * 60.0;
    qint64 sum = 0;
    for (QChar ch : s)
        sum += glyph_for(ch.unicode()).width;
    return clamp_int(whole(scale * double(sum)));
}

QPolygon port_outline(const myObject &port, int x, int y)
{
    const qint64 W = text_width(port, port.text);
    // N and F are where the long edges start and end; the tips stay at 2500 and W + 12500. An edge
    // that reaches its tip makes a flat end, one 5000 short a pointed end. With W = 20000, shape 3
    // has edges from 7500 to 27500 between tips at 2500 and 32500.
    qint64 N = 2500, F = W + 12500;   // Generic, also used for unknown types
    switch (port.shape) {
    case 1: N = 7500; F = W + 12500; break;   // Input
    case 2: N = 2500; F = W + 7500; break;    // Output
    case 3: N = 7500; F = W + 7500; break;    // Bidirectional
    default: break;
    }
    // Here a runs along the text and c across it. The letter is used as it is, without the
    // schematic swap of placement_for.
    auto at = [&](qint64 a, qint64 c) {
        switch (port.text_position) {
        case 'L': return QPoint(clamp_int(x - a), clamp_int(y + c));
        case 'T': return QPoint(clamp_int(x + c), clamp_int(y - a));
        case 'B': return QPoint(clamp_int(x + c), clamp_int(y + a));
        default: return QPoint(clamp_int(x + a), clamp_int(y + c));   // 'R' and unknown letters
        }
    };
    // The points are not in order round the shape; that order is 0, 1, 5, 3, 2, 4.
    QPolygon out(6);
    out[0] = at(F, -5000);
    out[1] = at(N, -5000);
    out[2] = at(F, 5000);
    out[3] = at(N, 5000);
    out[4] = at(W + 12500, 0);
    out[5] = at(2500, 0);
    return out;
}
