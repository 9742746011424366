#include "rules/groundplane.h"
#include "model/document.h"
#include "model/object.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include <algorithm>
#include <QObject>
#include <numeric>

namespace {

// Union-find over the fill segments.
struct groups {
    std::vector<int> parent;
    explicit groups(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i)
    {
        while (parent[size_t(i)] != i) {
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    }
    void join(int a, int b) { parent[size_t(find(a))] = find(b); }
};

} // namespace

fill_outcome fill_groundplane(const myDocument &board, myObject &plane, int net, reporter &rep,
                      const progress_callback &progress)
{
    plane.fill_lines.clear();
    const qint64 g = plane.width;
    if (g <= 0) {
        rep.show(report_kind::warning, QStringLiteral("Molvex"),
                 QObject::tr("Ground plane %1 has a grid pitch of %2 and cannot be filled.").arg(plane.text).arg(g));
        return fill_outcome::refused;
    }
    const QRect &box = plane.bounding_rect;
    const qint64 left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    const qint64 x_first = (left / g) * g, x_last = (right / g + 1) * g;
    const qint64 y_first = (top / g - 1) * g, y_last = (bottom / g) * g;
    const qint64 nx = x_last >= x_first ? (x_last - x_first) / g + 1 : 0;
    const qint64 ny = y_last >= y_first ? (y_last - y_first) / g + 1 : 0;
    if (nx > max_fill_grid_points || ny > max_fill_grid_points || nx * ny > max_fill_grid_points) {
        rep.show(report_kind::warning, QStringLiteral("Molvex"),
                 QObject::tr("Ground plane %1 would need more than %2 grid points and cannot be filled.")
                     .arg(plane.text).arg(max_fill_grid_points));
        return fill_outcome::refused;
    }
    const qint64 s = plane.pen_width > 0 ? qint64(std::min(plane.pen_width, 1e9)) : 0;
    const int w = fill_line_width(plane);
    const double pen = double(2 * s + w);
    int lo, hi;
    plane.layer_span(lo, hi);

    const clearance_values zero = clearance_values::zero();
    const qint64 total = nx * ny * 2;
    qint64 done = 0;
    QPolygon lines;
    // One line of grid points: `at(k)` is the k-th point. The run is a chain
    // of collinear pieces, so start-to-P is clear exactly when start-to-last
    // was and last-to-P is: only the newest piece is tested.
    auto scan = [&](qint64 count, auto at) {
        enum { not_started, started, extended } state = not_started;
        QPoint start, last;
        for (qint64 k = 0; k < count; ++k) {
            const QPoint p = at(k);
            const bool inside = inside_polygon(plane.points, p.x(), p.y());
            if (state == not_started) {
                if (inside && !first_other_net_conflict(board, line_shape(p, p, pen, lo, hi), net, zero)) {
                    start = last = p;
                    state = started;
                }
                continue;
            }
            const bool good = inside && !first_other_net_conflict(board, line_shape(last, p, pen, lo, hi), net, zero);
            if (good) {
                last = p;
                state = extended;
                continue;
            }
            if (state == extended) {
                lines.append(start);
                lines.append(last);
            }
            state = not_started;
        }
        if (state == extended) {
            lines.append(start);
            lines.append(last);
        }
    };
    for (qint64 j = 0; j < ny; ++j) {
        const int y = int(y_first + j * g);
        scan(nx, [&](qint64 k) { return QPoint(int(x_first + k * g), y); });
        done += nx;
        if (progress && !progress(done, total)) {
            plane.fill_lines.clear();
            return fill_outcome::cancelled;
        }
    }
    const int horizontal = lines.size() / 2;
    for (qint64 i = 0; i < nx; ++i) {
        const int x = int(x_first + i * g);
        scan(ny, [&](qint64 k) { return QPoint(x, int(y_first + k * g)); });
        done += ny;
        if (progress && !progress(done, total)) {
            plane.fill_lines.clear();
            return fill_outcome::cancelled;
        }
    }

    // Connection to the net: pieces touching own-net copper (with the line's
    // own width), then everything that crosses a connected piece.
    const int count = lines.size() / 2;
    std::vector<char> touching(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        touching[size_t(i)] = touches_same_net(board, line_shape(lines[2 * i], lines[2 * i + 1], w, lo, hi), net, &plane);
    // Horizontal and vertical pieces start and end on grid points, so two
    // cross exactly when they share a grid point.
    groups joined{size_t(count)};
    std::vector<int> owner(size_t(nx * ny), -1);
    auto cell = [&](const QPoint &p) { return size_t((qint64(p.y()) - y_first) / g * nx + (qint64(p.x()) - x_first) / g); };
    for (int i = 0; i < horizontal; ++i) {
        const QPoint a = lines[2 * i], b = lines[2 * i + 1];
        for (qint64 x = a.x(); x <= b.x(); x += g)
            owner[cell(QPoint(int(x), a.y()))] = i;
    }
    for (int i = horizontal; i < count; ++i) {
        const QPoint a = lines[2 * i], b = lines[2 * i + 1];
        for (qint64 y = a.y(); y <= b.y(); y += g) {
            const int h = owner[cell(QPoint(a.x(), int(y)))];
            if (h >= 0)
                joined.join(i, h);
        }
    }
    std::vector<char> live(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        if (touching[size_t(i)])
            live[size_t(joined.find(i))] = 1;
    QPolygon kept;
    for (int i = 0; i < count; ++i)
        if (live[size_t(joined.find(i))]) {
            kept.append(lines[2 * i]);
            kept.append(lines[2 * i + 1]);
        }
    plane.fill_lines = kept;
    return fill_outcome::filled;
}
