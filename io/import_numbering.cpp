// The pad and pin numbering rule shared by the two library mappers, the arc
// helper they share and the texts of the import report.
#include "io/import_common.h"
#include "io/library_import.h"
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Gives pad and pin names distinct numbers, samples arcs into points and words the report lines.
// number_names() sorts the distinct names and asks classify() about each: plain numbers claim
// theirs first, then names such as A1, and the rest are counted on from the highest number in use.
// arc_points() finds the centre and sweep of a three-point arc and leaves the sampling to
// arc_points_centre(). safe_file_name() stands apart and reduces a name to a small ASCII set.
enum name_kind { plain_name, lettered_name, other_name };

// 1 and 2 of the rule: what kind of name it is and the number it gives by itself.
name_kind classify(const QString &name, int &number)
{
    number = 0;
    const int n = name.size();
    if (n == 0 || n > 8)
        return other_name;
    int letters = 0;
    while (letters < n && name[letters].unicode() >= 'A' && name[letters].unicode() <= 'Z')
        ++letters;
    if (letters == n || letters > 2)
        return other_name;
    for (int i = letters; i < n; ++i)
        if (name[i].unicode() < '0' || name[i].unicode() > '9')
            return other_name;
    const int digits = name.mid(letters).toInt();
    if (letters == 0) {
        if (n > 5)
            return other_name;
        number = digits;
        return plain_name;
    }
    // A leading zero is refused, so A01 cannot claim the number of A1.
    if (digits < 1 || digits > 99 || name[letters] == QLatin1Char('0'))
        return other_name;
    int index = 0;
    for (int i = 0; i < letters; ++i)
        index = index * 26 + (name[i].unicode() - 'A' + 1);
    // Letters count in base 26 without a zero: A is 1, Z 26, AA 27. With the digits held to 1..99,
    // two lettered names cannot meet: A1 gives 101, B12 212, AA1 2701.
    number = index * 100 + digits;
    return lettered_name;
}

} // namespace

numbering number_names(const QStringList &names)
{
    numbering out;
    QStringList distinct = names;
    distinct.removeDuplicates();
    // Sorted, so the numbers do not depend on the order in which the library lists its names.
    std::sort(distinct.begin(), distinct.end());
    QSet<int> used;
    int highest = 0;
    QStringList later;
    // Plain decimal names first, so a lettered name never takes a number
    // that a plain one holds; then the lettered ones; the rest after.
    for (const name_kind pass : {plain_name, lettered_name})
        for (const QString &name : distinct) {
            int n = 0;
            const name_kind k = classify(name, n);
            if (k != pass)
                continue;
            // 01 and 1 both give 1: 01 sorts first and keeps it, and 1 waits in later.
            if (used.contains(n)) {
                later.append(name);
                continue;
            }
            out.number.insert(name, n);
            used.insert(n);
            highest = std::max(highest, n);
            if (k == lettered_name)
                out.renumbered.append(QStringLiteral("%1 -> %2").arg(name).arg(n));
        }
    for (const QString &name : distinct) {
        int n = 0;
        if (classify(name, n) == other_name)
            later.append(name);
    }
    std::sort(later.begin(), later.end());
    // No number in use exceeds highest, so counting on from it cannot collide: 1, 2, A1 and EP
    // become 1, 2, 101 and 102.
    for (const QString &name : later) {
        out.number.insert(name, ++highest);
        out.renumbered.append(QStringLiteral("%1 -> %2").arg(name.isEmpty() ? QStringLiteral("\"\"") : name).arg(highest));
    }
    return out;
}

namespace import_detail {

QVector<QPoint> arc_points_centre(double cx, double cy, double sx, double sy, double degrees, double y_sign)
{
    const double r = std::hypot(sx - cx, sy - cy);
    const double a0 = std::atan2(sy - cy, sx - cx);
    const double sweep = degrees * M_PI / 180.0;
    // One chord for each started 10 degrees, within 1 to 360 chords: 90 degrees gives 9 chords and
    // 10 points.
    const int steps = std::max(1, std::min(360, int(std::ceil(std::fabs(degrees) / 10.0))));
    QVector<QPoint> pts;
    pts.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        pts.append(QPoint(mm_to_units(cx + r * std::cos(a)), mm_to_units(y_sign * (cy + r * std::sin(a)))));
    }
    return pts;
}

QVector<QPoint> arc_points(double sx, double sy, double mx, double my, double ex, double ey, double y_sign)
{
    // Centre of the circle through the three points.
    const double d = 2.0 * (sx * (my - ey) + mx * (ey - sy) + ex * (sy - my));
    auto line = [&] {
        return QVector<QPoint>{QPoint(mm_to_units(sx), mm_to_units(y_sign * sy)),
                               QPoint(mm_to_units(ex), mm_to_units(y_sign * ey))};
    };
    // d is zero when the three points lie on one line. There is no centre to divide out then, so
    // the arc becomes its chord.
    if (std::fabs(d) < 1e-12)
        return line();
    const double s2 = sx * sx + sy * sy, m2 = mx * mx + my * my, e2 = ex * ex + ey * ey;
    const double cx = (s2 * (my - ey) + m2 * (ey - sy) + e2 * (sy - my)) / d;
    const double cy = (s2 * (ex - mx) + m2 * (sx - ex) + e2 * (mx - sx)) / d;
    // A centre over 10000 mm from the origin on either axis is treated like a straight line too.
    if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > 1e4 || std::fabs(cy) > 1e4)
        return line();
    const double a0 = std::atan2(sy - cy, sx - cx);
    double am = std::atan2(my - cy, mx - cx), ae = std::atan2(ey - cy, ex - cx);
    // Sweep from start to end in the direction that passes the mid point.
    auto norm = [](double a) {
        while (a < 0)
            a += 2 * M_PI;
        while (a >= 2 * M_PI)
            a -= 2 * M_PI;
        return a;
    };
    const double to_mid = norm(am - a0), to_end = norm(ae - a0);
    // With the start at 0, the mid at 270 and the end at 180 degrees, to_mid exceeds to_end, so
    // the sweep is 180 - 360 = -180.
    double sweep = to_mid <= to_end ? to_end : to_end - 2 * M_PI;
    if (std::fabs(sweep) < 1e-9)
        sweep = 2 * M_PI;   // start = end: a full circle
    return arc_points_centre(cx, cy, sx, sy, sweep * 180.0 / M_PI, y_sign);
}

} // namespace import_detail

QString import_line::text() const
{
    switch (status) {
    case imported: return QStringLiteral("imported %1").arg(name);
    // The two-argument arg() fills both places at once, so a % in the name is not taken for a
    // place marker.
    case warning: return QStringLiteral("warning %1: %2").arg(name, detail);
    case skipped: break;
    }
    return QStringLiteral("skipped %1: %2").arg(name, detail);
}

QString import_result::totals() const
{
    return QStringLiteral("%1 imported, %2 with warnings, %3 skipped").arg(imported).arg(warnings).arg(skipped);
}

// Different names may come out equal: A/B and A_B both give A_B. A caller that needs distinct
// names has to see to that itself.
QString safe_file_name(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
                        || u == '_' || u == '.' || u == '+';
        out.append(ok ? c : QLatin1Char('_'));
    }
    if (out.size() > 120)
        out.truncate(120);
    // An empty name, . and .. cannot serve as file names, so they become _, _. and _.. here.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out = QStringLiteral("_") + out;
    return out;
}
