/*
 * Converts between the internal length unit and text, both for display and for files, and holds
 * the unit and paper tables. Display conversions take a unit index and round to that unit's
 * decimals, while the file forms work on plain numbers without any unit. Most readers pair with a
 * writer, so a change to one side has to be matched on the other. Bad input gives a fallback
 * value, and an ok flag reports it where the function has one.
 */
#include "model/units.h"
#include <QCoreApplication>
#include <QStringList>
#include <cmath>

// Index 0 has to stay "mm": unknown names and indexes out of range fall back to it, and the
// edit_unit values of paper_sizes count on 0 and 1 being mm and inch. Five decimals of an inch or
// two of a thou resolve exactly one internal unit; three decimals of a mm resolve about four.
const length_unit length_units[length_unit_count] = {
    {"mm", 3937.0f, 3},
    {"inch", 100000.0f, 5},
    {"thou", 100.0f, 2},
    {"metre", 3937000.0f, 6},
    {"cm", 39370.0f, 4},
    {"micron", 3.937f, 0},
};

int unit_index(const QString &name)
{
    for (int i = 0; i < length_unit_count; ++i)
        if (name == QLatin1String(length_units[i].name))
            return i;
    return 0;
}

QString unit_name(int unit)
{
    if (unit < 0 || unit >= length_unit_count)
        unit = 0;
    return QString::fromLatin1(length_units[unit].name);
}

static const length_unit &unit_at(int unit)
{
    return length_units[(unit < 0 || unit >= length_unit_count) ? 0 : unit];
}

QString length_to_text(double value, int unit)
{
    const length_unit &u = unit_at(unit);
    // 5511 units in mm are 1.3998; adding 0.0005 gives 1.4003, which is cut after three decimals
    // to 1.4.
    double d = value / double(u.factor);
    const int n = u.decimals;
    const double scale = std::pow(10.0, n);
    // Half of the last shown digit; whole units round with a twentieth, so
    // 12.94 micron still reads 12.
    const double half = n == 0 ? 0.05 : 0.5 / scale;
    // The half step moves away from zero, because trunc cuts towards zero; -5511 therefore reads
    // -1.4, the mirror of 5511.
    d += d < 0 ? -half : half;
    d = std::trunc(d * scale) / scale;
    return QStringLiteral("%1").arg(double(float(d)), 0, 'g', -1);
}

int text_to_length(const QString &text, int unit)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Text that is no number reads as 0. "1,4" in mm gives 5511.8 and is cut to 5511, which
    // length_to_text shows as 1.4 again.
    const float v = t.toFloat();
    const double r = double(v) * double(unit_at(unit).factor);
    // NaN has to be caught here: both range tests below are false for it, and it would reach the
    // conversion to int.
    if (!std::isfinite(r))
        return 0;
    // Converting a double outside the int range is undefined behaviour, so the limits are clamped
    // first. The lowest int is written as a subtraction because 2147483648 itself does not fit an
    // int.
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return int(std::trunc(r));
}

QString point_to_text(int x, int y) { return QString::number(x) + QLatin1Char(',') + QString::number(y); }
QString point_to_text(const QPoint &p) { return point_to_text(p.x(), p.y()); }

QPoint text_to_point(const QString &text, bool *ok)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // oky starts false, so a text without a comma, such as "5", gives (5, 0) with ok false.
    bool okx = false, oky = false;
    const int x = parts.value(0).toInt(&okx);
    const int y = parts.size() > 1 ? parts[1].toInt(&oky) : 0;
    if (ok)
        *ok = okx && oky;
    return QPoint(x, y);
}

QString points_to_text(const QPolygon &points)
{
    QString s;
    s.reserve(points.size() * 16);
    for (int i = 0; i < points.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QString::number(points[i].x());
        s += QLatin1Char(',');
        s += QString::number(points[i].y());
    }
    return s;
}

QPolygon text_to_points(const QString &text, bool *ok)
{
    QPolygon poly;
    bool all_ok = true;
    // Empty text is a valid polygon without points, the counterpart of what points_to_text writes
    // for one.
    if (text.isEmpty()) {
        if (ok) *ok = true;
        return poly;
    }
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char(','));
    poly.reserve(parts.size() / 2);
    // Numbers are taken in pairs: "0,0,100,50" gives (0, 0) and (100, 50). The bound i + 1 keeps
    // the second read inside the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        bool a = false, b = false;
        const int x = parts[i].toInt(&a);
        const int y = parts[i + 1].toInt(&b);
        // One bad number makes ok false for the whole text, yet its point is still added with 0 in
        // that place, so later points keep their positions in the polygon.
        all_ok = all_ok && a && b;
        poly.append(QPoint(x, y));
    }
    if (ok)
        *ok = all_ok;
    return poly;
}

bool text_to_bool(const QString &text, bool *ok)
{
    if (text == QLatin1String("Y")) { if (ok) *ok = true; return true; }
    if (text == QLatin1String("N")) { if (ok) *ok = true; return false; }
    if (ok) *ok = false;
    return false;
}

QString real_to_text(double v)
{
    // Six fixed decimals avoid exponent notation in files. 12.5 becomes "12.500000" and then
    // "12.5"; 2500 becomes "2500.000000", then "2500." and finally "2500". The zeros before the
    // point survive because stripping stops at it.
    QString s = QString::number(v, 'f', 6);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

double text_to_real(const QString &text, bool *ok)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

QString pen_width_to_word(double width)
{
    if (width == 1000)
        return QCoreApplication::translate("units", "Normal");
    if (width == 1600)
        return QCoreApplication::translate("units", "SemiBold");
    // Any other width also becomes the bold word, so the round trip is exact only for 1000, 1600
    // and 2200: a width of 1300 comes back as 2200.
    return QCoreApplication::translate("units", "Bold");
}

double word_to_pen_width(const QString &word)
{
    // The comparison is with the translated word, so context and source text must stay the same as
    // in pen_width_to_word.
    if (word == QCoreApplication::translate("units", "Normal"))
        return 1000;
    if (word == QCoreApplication::translate("units", "SemiBold"))
        return 1600;
    return 2200;
}

QRect normalised_rect(int x1, int y1, int x2, int y2)
{
    // This QRect form takes width and height, so corners (10, 20) and (4, 50) give x 4, y 20,
    // width 6 and height 30. Equal corners give a size of zero.
    return QRect(qMin(x1, x2), qMin(y1, y2), qAbs(x2 - x1), qAbs(y2 - y1));
}

// Sides are in internal units: A4 is 297 by 210 mm, and 297 * 3937 = 1169289. The two custom rows
// start with the sizes of A4 and Letter.
const paper_size paper_sizes[paper_size_count] = {
    {"A1", 3311017, 2338578, 6, 0},      {"A2", 2338578, 1653540, 7, 0},
    {"A3", 1653540, 1169289, 8, 0},      {"A4", 1169289, 826770, 0, 0},
    {"A5", 826770, 582676, 9, 0},        {"A6", 582676, 413385, 10, 0},
    {"A7", 413385, 291338, 11, 0},       {"B3", 2027555, 1433068, 18, 0},
    {"B4", 1433068, 1011809, 19, 0},     {"B5", 1011809, 716534, 1, 0},
    {"B6", 716534, 503936, 20, 0},       {"B7", 503936, 358267, 21, 0},
    {"B8", 358267, 251968, 22, 0},       {"C5E", 901573, 641731, 24, 0},
    {"Comm10E", 948817, 413385, 25, 0},  {"DLE", 866140, 433070, 26, 0},
    {"Executive", 1000000, 750000, 4, 1}, {"Folio", 1299210, 826770, 27, 0},
    {"Ledger", 1700784, 1098423, 28, 0}, {"Legal", 1400000, 850000, 3, 1},
    {"Letter", 1100000, 850000, 2, 1},   {"Tabloid", 1700784, 1098423, 29, 0},
    {"Custom (mm)", 1169289, 826770, 30, 0}, {"Custom (inch)", 1100000, 850000, 30, 1},
};

// These factors are in microns, not in the internal unit. Going from one row to another multiplies
// by the first factor and divides by the second: 1 inch is 25400 / 1000 = 25.4 mm.
const converter_unit converter_units[converter_unit_count] = {
    {"cm", 10000.0f}, {"dm", 100000.0f}, {"feet", 304800.0f}, {"inch", 25400.0f},
    {"metre", 1000000.0f}, {"micron", 1.0f}, {"mm", 1000.0f}, {"thou", 25.4f}, {"yards", 914400.0f},
};

namespace validators {
// Each pattern is built at its first call and then shared by reference. In the length patterns
// both digit groups may be empty, so ".5" and "12." match.
const QRegExp &signed_length() { static const QRegExp r(QStringLiteral("(-?\\d{0,6})[.,](\\d{0,6})")); return r; }
const QRegExp &unsigned_length() { static const QRegExp r(QStringLiteral("(\\d{0,6})[.,](\\d{0,6})")); return r; }
const QRegExp &zoom_percent() { static const QRegExp r(QStringLiteral("(\\d{1,7})")); return r; }
const QRegExp &converter_value() { static const QRegExp r(QStringLiteral("(\\d{0,10})[.,](\\d{0,10})")); return r; }
const QRegExp &small_positive() { static const QRegExp r(QStringLiteral("[1-9]\\d{0,3}")); return r; }
const QRegExp &list_name() { static const QRegExp r(QStringLiteral("[^;]+")); return r; }
}
