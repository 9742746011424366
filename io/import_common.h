#pragma once
// Shared by the two library mappers: reading numbers and points out of a
// parsed S-expression with the limits that keep a damaged file from turning
// into absurd geometry, and millimetres to internal units.
#include "io/sexpr.h"
#include <QPoint>
#include <QString>
#include <QVector>
#include <cmath>

namespace import_detail {

// Thrown inside a mapper when an item cannot be used; caught by the mapper's
// entry point, which then skips the item with the reason.
struct bad_item {
    QString why;
};

// Lengths beyond this many millimetres are refused (the scene spans about
// ±508 mm); angles beyond ±100000 degrees too.
constexpr double max_mm = 500.0;
constexpr double max_angle = 100000.0;

// Millimetres to internal units: 1 mm is 3937 units exactly.
inline int mm_to_units(double v) { return int(std::lround(v * 3937.0)); }

inline QString where(const sx_node &n)
{
    return QStringLiteral("line %1").arg(n.line);
}

// Item i of list n as a number within ±limit; throws when missing or bad.
inline double number_at(const sx_node &n, size_t i, double limit = max_mm)
{
    double v = 0;
    if (i >= n.items.size() || n.items[i].is_list || !sx_number(n.items[i].atom, v, limit))
        throw bad_item{QStringLiteral("%1: bad number in (%2)").arg(where(n), QString::fromUtf8(n.head()))};
    return v;
}

// Item i as a number when present, else fallback.
inline double number_or(const sx_node &n, size_t i, double fallback, double limit = max_mm)
{
    if (i >= n.items.size())
        return fallback;
    return number_at(n, i, limit);
}

// The angle of an (at x y [angle] [unlocked]) list: 0 when absent; words
// after the point ("unlocked") are no angle.
inline double angle_of(const sx_node &at)
{
    for (size_t i = 3; i < at.items.size(); ++i) {
        const sx_node &a = at.items[i];
        if (a.is_list || a.quoted)
            continue;
        const char c = a.atom.isEmpty() ? 0 : a.atom[0];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            continue;
        return number_at(at, i, max_angle);
    }
    return 0;
}

// (NAME x y ...) child of n: x, y in millimetres. Throws when missing.
inline void xy_of(const sx_node &n, const char *name, double &x, double &y)
{
    const sx_node *c = n.child(name);
    if (!c)
        throw bad_item{QStringLiteral("%1: (%2) without (%3)").arg(where(n), QString::fromUtf8(n.head()), QLatin1String(name))};
    x = number_at(*c, 1);
    y = number_at(*c, 2);
}

// The points of an arc through start, mid and end (millimetres), as a
// polyline in internal units, a vertex every 10 degrees at most. Three
// points on a line give the straight line.
QVector<QPoint> arc_points(double sx, double sy, double mx, double my, double ex, double ey, double y_sign = 1.0);
// An arc about a centre from a start point through an angle (degrees, the
// sign as the file gives it: positive turns from +x toward +y).
QVector<QPoint> arc_points_centre(double cx, double cy, double sx, double sy, double degrees, double y_sign = 1.0);

} // namespace import_detail
