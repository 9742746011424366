#pragma once
// The runs of a ground plane's fill as myObject::fill_lines holds them.
//
// fill_lines is a list of points taken in pairs, each pair one straight run
// of copper. Runs start at the plane's style width (Full: the grid, Medium:
// half of it, Thin: a quarter). A width mark changes the width of the runs
// after it: a pair whose two points are the same point P, followed by the
// pair P, Q, where Q lies the new width away from P along one axis. Moving,
// turning and mirroring the plane move every point alike, so the marks keep
// their widths; a run of zero length is never made, so a mark cannot be
// taken for one. A mark never makes runs wider than the style width.
//
// Files hold the runs before the first mark in the attribute "lines" (the
// form every earlier fill had) and the rest, marks included, in "finelines".
#include "model/object.h"
#include <QPoint>
#include <QPolygon>
#include <cstdlib>
#include <vector>

struct fill_run {
    QPoint a, b;
    int width = 0;
};

// The line width of a plane's style: its grid for Full, half for Medium, a
// quarter for Thin.
inline int plane_style_width(const myObject &plane)
{
    switch (plane.shape) {
    case 1: return plane.width / 2;
    case 2: return plane.width / 4;
    default: return plane.width;
    }
}

// Whether the pair starting at point i of lines is a width mark.
inline bool fill_mark_at(const QPolygon &lines, int i)
{
    return i + 3 < lines.size() && lines[i] == lines[i + 1] && lines[i + 2] == lines[i];
}

// Calls f(a, b, width) for every run of the plane's fill, in order.
template <class F>
void for_each_fill_run(const myObject &plane, F f)
{
    const QPolygon &lines = plane.fill_lines;
    const int style = plane_style_width(plane);
    int width = style;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (fill_mark_at(lines, i)) {
            const QPoint d = lines[i + 3] - lines[i + 2];
            const int w = std::abs(d.x()) + std::abs(d.y());
            width = w > 0 && w < style ? w : style;
            i += 2;
            continue;
        }
        f(lines[i], lines[i + 1], width);
    }
}

inline std::vector<fill_run> fill_runs(const myObject &plane)
{
    std::vector<fill_run> out;
    for_each_fill_run(plane, [&](QPoint a, QPoint b, int w) { out.push_back({a, b, w}); });
    return out;
}

inline int fill_run_count(const myObject &plane)
{
    int n = 0;
    for_each_fill_run(plane, [&](QPoint, QPoint, int) { ++n; });
    return n;
}

// The index in lines of the first width mark, or lines.size() when there is
// none (the part a file keeps in "lines").
inline int first_fill_mark(const QPolygon &lines)
{
    for (int i = 0; i + 1 < lines.size(); i += 2)
        if (fill_mark_at(lines, i))
            return i;
    return lines.size();
}

// Appends a width mark at p for runs of the given width.
inline void append_fill_mark(QPolygon &lines, QPoint p, int width)
{
    lines << p << p << p << QPoint(p.x() + width, p.y());
}
