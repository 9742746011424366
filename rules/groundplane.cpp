#include "rules/groundplane.h"
#include "model/document.h"
#include "model/object.h"
#include "model/plane_fill.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/copper_index.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <QObject>

namespace {

// A finer run is kept only when it adds at least this many cells of copper
// (cells a tenth of its width on a side: on a 25 thou grid four cells are
// about six square thou). Fewer leaves slivers that cost a run each; more
// loses copper one can see.
constexpr int finer_run_least_cells = 4;

// Union-find over the fill's pieces.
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

using span = std::pair<double, double>;

// Sorts and merges overlapping spans.
void merge_spans(std::vector<span> &v)
{
    std::sort(v.begin(), v.end());
    size_t k = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (k > 0 && v[i].first <= v[k - 1].second)
            v[k - 1].second = std::max(v[k - 1].second, v[i].second);
        else
            v[k++] = v[i];
    }
    v.resize(k);
}

// The parts of `from` outside every span of `cut` (both merged).
std::vector<span> subtract(const std::vector<span> &from, const std::vector<span> &cut)
{
    std::vector<span> out;
    size_t j = 0;
    for (span f : from) {
        double start = f.first;
        while (j < cut.size() && cut[j].second < start)
            ++j;
        size_t k = j;
        while (k < cut.size() && cut[k].first <= f.second) {
            if (cut[k].first > start)
                out.push_back({start, cut[k].first});
            start = std::max(start, cut[k].second);
            ++k;
        }
        if (start < f.second)
            out.push_back({start, f.second});
    }
    return out;
}

// The parts common to two merged span lists.
std::vector<span> intersect(const std::vector<span> &a, const std::vector<span> &b)
{
    std::vector<span> out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const double lo = std::max(a[i].first, b[j].first), hi = std::min(a[i].second, b[j].second);
        if (lo < hi)
            out.push_back({lo, hi});
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
    return out;
}

// A point in the scan's frame: along the line and across it. Vertical lines
// are scanned with x and y exchanged.
struct frame {
    bool vertical = false;
    double along(const QPoint &p) const { return vertical ? p.y() : p.x(); }
    double across(const QPoint &p) const { return vertical ? p.x() : p.y(); }
    QPoint point(qint64 along, qint64 across) const
    {
        return vertical ? QPoint(int(across), int(along)) : QPoint(int(along), int(across));
    }
};

// Adds to out the span of the line across = c whose points come within r
// of the disc centre p.
void disc_span(double pa, double pc, double c, double r, std::vector<span> &out)
{
    const double d = c - pc;
    if (std::fabs(d) > r)
        return;
    const double h = std::sqrt(std::max(0.0, r * r - d * d));
    out.push_back({pa - h, pa + h});
}

// Adds the span of the line across = c within r of the segment (a1, c1) to
// (a2, c2): the two end discs and the band between them. The three pieces
// of a convex region overlap, so their hull is the span.
void segment_span(double a1, double c1, double a2, double c2, double c, double r, std::vector<span> &out,
                  double slanted_slack)
{
    // The clearance test measures to a slanted segment from its nearest
    // point rounded to whole units, which may be up to 1.42 nearer: such a
    // segment reaches `slanted_slack` further (or less far, when negative).
    if (a1 != a2 && c1 != c2)
        r += slanted_slack;
    if (r < 0)
        return;
    std::vector<span> parts;
    disc_span(a1, c1, c, r, parts);
    disc_span(a2, c2, c, r, parts);
    const double da = a2 - a1, dc = c2 - c1, len = std::hypot(da, dc);
    if (len > 0) {
        const double ua = da / len, uc = dc / len;
        // Distance from the segment's line: |-uc (x - a1) + ua (c - c1)| <= r;
        // position along it: 0 <= ua (x - a1) + uc (c - c1) <= len.
        double lo = -1e300, hi = 1e300;
        auto within = [&](double k, double m, double low, double high) {
            // low <= k x + m <= high
            if (k == 0) {
                if (m < low || m > high)
                    lo = 1, hi = 0;
                return;
            }
            double x1 = (low - m) / k, x2 = (high - m) / k;
            if (x1 > x2)
                std::swap(x1, x2);
            lo = std::max(lo, x1);
            hi = std::min(hi, x2);
        };
        within(-uc, uc * a1 + ua * (c - c1), -r, r);
        within(ua, -ua * a1 + uc * (c - c1), 0, len);
        if (lo <= hi)
            parts.push_back({lo, hi});
    }
    if (parts.empty())
        return;
    span all = parts[0];
    for (const span &s : parts)
        all = {std::min(all.first, s.first), std::max(all.second, s.second)};
    out.push_back(all);
}

// Adds the spans of the line across = c inside the closed polygon (odd-even).
void inside_spans(const QPolygon &poly, const frame &f, double c, std::vector<span> &out)
{
    std::vector<double> cuts;
    const int n = poly.size();
    for (int i = 0; i < n; ++i) {
        const QPoint &p = poly[i], &q = poly[(i + 1) % n];
        const double pc = f.across(p), qc = f.across(q);
        if ((pc > c) != (qc > c))
            cuts.push_back(f.along(p) + (c - pc) * (f.along(q) - f.along(p)) / (qc - pc));
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); i += 2)
        out.push_back({cuts[i], cuts[i + 1]});
}

// Adds the spans of the line across = c where a run of half width `half`
// would come within the clearance test's reach of shape s (the test's
// threshold: the run's half width plus the shape's, rounded down).
void blocked_spans(const copper_shape &s, const frame &f, double c, double half, std::vector<span> &out,
                   double slanted_slack)
{
    const double r = std::floor(half + s.half);
    if (r < 0)
        return;
    for (const QPoint &p : s.points)
        disc_span(f.along(p), f.across(p), c, r, out);
    for (const shape_segment &g : s.segments)
        segment_span(f.along(QPoint(g.x1, g.y1)), f.across(QPoint(g.x1, g.y1)), f.along(QPoint(g.x2, g.y2)),
                     f.across(QPoint(g.x2, g.y2)), c, r, out, slanted_slack);
    const int n = s.chain.size();
    const int edges = s.closed ? n : n - 1;
    for (int i = 0; i < edges; ++i) {
        const QPoint &p = s.chain[i], &q = s.chain[(i + 1) % n];
        segment_span(f.along(p), f.across(p), f.along(q), f.across(q), c, r, out, slanted_slack);
    }
    if (s.closed && s.filled && n >= 3)
        inside_spans(s.chain, f, c, out);
}

// The runs one line of a level holds: its position across and the spans
// of its runs along it, in order.
struct line_runs {
    qint64 at;
    std::vector<span> runs;
};

// Adds the spans of a line whose band, band_lo..band_hi across, the runs of
// crossing lines (of the given width) cover: a crossing run that spans the
// whole band covers its own width along the line.
void crossing_cover(const std::vector<line_runs> &crossing, int width, double band_lo, double band_hi,
                    std::vector<span> &out)
{
    for (const line_runs &l : crossing) {
        auto it = std::upper_bound(l.runs.begin(), l.runs.end(), band_lo,
                                   [](double v, const span &r) { return v < r.first; });
        if (it == l.runs.begin())
            continue;
        --it;
        if (it->second >= band_hi)
            out.push_back({double(l.at) - width / 2.0, double(l.at) + width / 2.0});
    }
}

// One run of the fill before pruning.
struct piece {
    QPoint a, b;
    int width;
    int level;          // 0: the style width; then ever finer
    bool spoke = false; // a thermal spoke (joined to its pad)
    bool touching = false;   // its copper meets copper of the net
};

// Squared distance between two segments (no crossing test needed: fill
// pieces are axis-parallel, so crossing pieces are found by the box test).
double segment_distance2(const QPoint &a, const QPoint &b, const QPoint &c, const QPoint &d)
{
    auto point_seg = [](const QPoint &p, const QPoint &s, const QPoint &t) {
        const double dx = t.x() - s.x(), dy = t.y() - s.y();
        const double l2 = dx * dx + dy * dy;
        double u = l2 > 0 ? ((p.x() - s.x()) * dx + (p.y() - s.y()) * dy) / l2 : 0;
        u = std::max(0.0, std::min(1.0, u));
        const double ex = s.x() + u * dx - p.x(), ey = s.y() + u * dy - p.y();
        return ex * ex + ey * ey;
    };
    // Perpendicular axis-parallel segments that cross.
    const bool ab_h = a.y() == b.y(), cd_h = c.y() == d.y();
    if (ab_h != cd_h) {
        const QPoint &h1 = ab_h ? a : c, &h2 = ab_h ? b : d, &v1 = ab_h ? c : a, &v2 = ab_h ? d : b;
        if (v1.x() >= std::min(h1.x(), h2.x()) && v1.x() <= std::max(h1.x(), h2.x())
            && h1.y() >= std::min(v1.y(), v2.y()) && h1.y() <= std::max(v1.y(), v2.y()))
            return 0;
    }
    return std::min(std::min(point_seg(a, c, d), point_seg(b, c, d)), std::min(point_seg(c, a, b), point_seg(d, a, b)));
}

// Whether the copper of two pieces overlaps (pieces that only touch along
// an edge or at a point do not count as joined).
bool pieces_touch(const piece &p, const piece &q)
{
    const double reach = (p.width + q.width) / 2.0;
    return segment_distance2(p.a, p.b, q.a, q.b) < reach * reach;
}

// Buckets of pieces over the plane's box, for finding the pieces near one.
// Filled in two passes (count, then place) into one array.
struct piece_grid {
    qint64 x0, y0, cell;
    int nx, ny;
    std::vector<int> start, items;
    piece_grid(const QRect &box, qint64 c) : x0(box.left()), y0(box.top()), cell(std::max<qint64>(c, 1))
    {
        nx = int(std::min<qint64>((qint64(box.right()) - x0) / cell + 1, 4096));
        ny = int(std::min<qint64>((qint64(box.bottom()) - y0) / cell + 1, 4096));
    }
    int cx(qint64 x) const { return int(std::max<qint64>(0, std::min<qint64>(nx - 1, (x - x0) / cell))); }
    int cy(qint64 y) const { return int(std::max<qint64>(0, std::min<qint64>(ny - 1, (y - y0) / cell))); }
    template <class F>
    void cells_of(const piece &p, F f) const
    {
        const int h = p.width / 2 + 1;
        for (int j = cy(std::min(p.a.y(), p.b.y()) - h); j <= cy(std::max(p.a.y(), p.b.y()) + h); ++j)
            for (int i = cx(std::min(p.a.x(), p.b.x()) - h); i <= cx(std::max(p.a.x(), p.b.x()) + h); ++i)
                f(size_t(j) * size_t(nx) + size_t(i));
    }
    void build(const std::vector<piece> &pieces)
    {
        start.assign(size_t(nx) * size_t(ny) + 1, 0);
        for (const piece &p : pieces)
            cells_of(p, [&](size_t k) { ++start[k + 1]; });
        for (size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        items.resize(size_t(start.back()));
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < pieces.size(); ++i)
            cells_of(pieces[i], [&](size_t k) { items[size_t(fill[k]++)] = int(i); });
    }
    // Calls f(first, last) for the items of every cell the piece's box meets.
    template <class F>
    void near(const piece &p, F f) const
    {
        cells_of(p, [&](size_t k) { f(items.data() + start[k], items.data() + start[k + 1]); });
    }
};

// Which small square cells of the plane's box the fill's copper covers,
// one bit each, to tell how much of a run the runs before it already
// cover. A cell counts as covered when its centre lies in a run's copper.
class cover_map {
public:
    cover_map(const QRect &box, qint64 cell) : x0_(box.left()), y0_(box.top()), cell_(std::max<qint64>(cell, 1))
    {
        nx_ = int(std::max<qint64>(1, (qint64(box.right()) - x0_) / cell_ + 1));
        ny_ = int(std::max<qint64>(1, (qint64(box.bottom()) - y0_) / cell_ + 1));
        words_ = (nx_ + 63) / 64;
        bits_.assign(size_t(words_) * size_t(ny_), 0);
    }
    // Cells along one side for a box and a cell size: what the map would hold.
    static qint64 cells(const QRect &box, qint64 cell)
    {
        cell = std::max<qint64>(cell, 1);
        return ((qint64(box.right()) - box.left()) / cell + 1) * ((qint64(box.bottom()) - box.top()) / cell + 1);
    }
    void paint(const piece &p)
    {
        rows(p, [&](qint64 j, int i0, int i1) {
            quint64 *bits = row(j);
            for (int w = i0 / 64; w <= i1 / 64; ++w)
                bits[w] |= mask(w, i0, i1);
        });
    }
    // The cells of the run's copper that no painted run covers.
    qint64 uncovered(const piece &p) const
    {
        qint64 n = 0;
        rows(p, [&](qint64 j, int i0, int i1) {
            const quint64 *bits = row(j);
            for (int w = i0 / 64; w <= i1 / 64; ++w)
                n += __builtin_popcountll(~bits[w] & mask(w, i0, i1));
        });
        return n;
    }

private:
    static quint64 mask(int w, int i0, int i1)
    {
        const int lo = std::max(i0 - w * 64, 0), hi = std::min(i1 - w * 64, 63);
        const quint64 upto = hi == 63 ? ~quint64(0) : (quint64(1) << (hi + 1)) - 1;
        return upto & ~((quint64(1) << lo) - 1);
    }
    // Calls f(row, first cell, last cell) for each row of cells whose
    // centres the run (an axis-parallel segment with round ends) covers.
    template <class F>
    void rows(const piece &p, F f) const
    {
        const double h = p.width / 2.0;
        const double ax = std::min(p.a.x(), p.b.x()), bx = std::max(p.a.x(), p.b.x());
        const double ay = std::min(p.a.y(), p.b.y()), by = std::max(p.a.y(), p.b.y());
        const double half = cell_ / 2.0;
        const qint64 j0 = std::max<qint64>(0, qint64(std::ceil((ay - h - y0_ - half) / cell_)));
        const qint64 j1 = std::min<qint64>(ny_ - 1, qint64(std::floor((by + h - y0_ - half) / cell_)));
        for (qint64 j = j0; j <= j1; ++j) {
            const double y = double(y0_) + double(j) * cell_ + half;
            // Distance across from the segment's nearest point in y.
            const double dy = y < ay ? ay - y : (y > by ? y - by : 0);
            if (dy > h)
                continue;
            const double dx = std::sqrt(h * h - dy * dy);
            const double lo = ax - dx, hi = bx + dx;
            const qint64 i0 = std::max<qint64>(0, qint64(std::ceil((lo - x0_ - half) / cell_)));
            const qint64 i1 = std::min<qint64>(nx_ - 1, qint64(std::floor((hi - x0_ - half) / cell_)));
            if (i0 <= i1)
                f(j, int(i0), int(i1));
        }
    }
    quint64 *row(qint64 j) { return bits_.data() + size_t(j) * size_t(words_); }
    const quint64 *row(qint64 j) const { return bits_.data() + size_t(j) * size_t(words_); }

    qint64 x0_, y0_, cell_;
    int nx_ = 0, ny_ = 0, words_ = 0;
    std::vector<quint64> bits_;
};

// The finer runs offered both ways overlap one another where a corridor
// or a fringe round other copper has room for both directions. Keeps the
// longest first and each later one only where it adds copper the coarse
// runs and the runs kept before it leave open; the others are dropped.
// Fewer, longer runs for nearly the same copper (a dropped run adds less
// than a few cells).
void choose_finer_runs(std::vector<piece> &pieces, const QRect &box, int finest)
{
    // Cells a tenth of the finest width, coarser on boxes that would need
    // more than a few million bytes.
    qint64 cell = std::max(finest / 10, 1);
    while (cover_map::cells(box, cell) > qint64(64) * 1024 * 1024)
        cell *= 2;
    cover_map map(box, cell);
    std::vector<size_t> finer;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].level == 0)
            map.paint(pieces[i]);
        else
            finer.push_back(i);
    }
    auto length = [&](size_t i) {
        const piece &p = pieces[i];
        return (std::abs(qint64(p.b.x()) - p.a.x()) + std::abs(qint64(p.b.y()) - p.a.y()) + p.width) * p.width;
    };
    std::stable_sort(finer.begin(), finer.end(), [&](size_t a, size_t b) { return length(a) > length(b); });
    const qint64 least = finer_run_least_cells;
    std::vector<char> keep(pieces.size(), 1);
    for (size_t i : finer) {
        if (map.uncovered(pieces[i]) >= least)
            map.paint(pieces[i]);
        else
            keep[i] = 0;
    }
    size_t k = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (keep[i])
            pieces[k++] = pieces[i];
    pieces.resize(k);
}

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
    const int w = plane_style_width(plane);
    const bool thermal = plane.fill;
    int lo, hi;
    plane.layer_span(lo, hi);
    const copper_index &index = copper_index_of(board);
    const clearance_values zero = clearance_values::zero();

    // What holds the fill off: copper of other nets and, with thermal relief,
    // the plane's own pads.
    auto blocks = [&](int i) {
        const myObject *q = index.object(i);
        if (q == &plane)
            return false;
        return q->net_key != net || (thermal && q->kind == OBJ_PAD);
    };
    std::vector<int> tested;
    auto conflict = [&](const copper_shape &line, bool pads_too) {
        tested.clear();
        index.query(line, 0, tested);
        for (int i : tested) {
            const myObject *q = index.object(i);
            if (q == &plane || !(q->net_key != net || (pads_too && thermal && q->kind == OBJ_PAD)))
                continue;
            if (!clear(line, index.shape(i), zero))
                return true;
        }
        return false;
    };

    // Widths: the style's, and for Full one finer level of half width (not
    // below min_fill_run_width) that reaches where the style's runs do not
    // fit. A second, quarter-width level adds under one per cent of copper
    // for nearly three times the runs, which every check and plot then pays.
    std::vector<int> widths{w};
    if (plane.shape == 0 && w / 2 >= min_fill_run_width)
        widths.push_back(w / 2);
    if (w <= 0)
        widths.clear();

    std::vector<piece> pieces;
    // Per level and direction: each line's position and its runs (spans of
    // the along coordinate), for the finer levels to skip what is covered.
    std::vector<std::vector<line_runs>> done_lines[2];
    const qint64 lines_total = qint64(widths.size()) * (nx + ny) * 2;
    qint64 lines_done = 0;
    std::vector<int> near;
    std::vector<span> blocked, allowed, touch;
    for (size_t level = 0; level < widths.size(); ++level) {
        const int wk = widths[level];
        const double half = s + wk / 2.0;
        for (int dir = 0; dir < 2; ++dir) {
            frame f;
            f.vertical = dir == 1;
            const qint64 lo_across = f.vertical ? x_first : y_first;
            const qint64 hi_across = f.vertical ? x_last : y_last;
            const qint64 lo_along = f.vertical ? top : left, hi_along = f.vertical ? bottom : right;
            // Level 0 lies on the grid; finer levels in steps a little below
            // their width, from the edge of the first grid row's band.
            qint64 first, pitch;
            if (level == 0) {
                first = lo_across;
                pitch = g;
            } else {
                // Rows of one finer level overlap by an eighth of their
                // width, so a stack of short runs is one piece of copper.
                pitch = wk - wk / 8;
                first = lo_across - widths[0] / 2 + wk / 2;
            }
            std::vector<line_runs> made;
            qint64 near_valid_to = std::numeric_limits<qint64>::min();
            for (qint64 c = first; c <= hi_across + widths[0] / 2; c += pitch) {
                if (level == 0 && c > hi_across)
                    break;
                allowed.clear();
                inside_spans(plane.points, f, double(c), allowed);
                merge_spans(allowed);
                if (allowed.empty())
                    continue;
                blocked.clear();
                // One query serves a block of lines; each line then looks only
                // at the shapes whose box comes within reach of it.
                const qint64 reach = qint64(std::ceil(half)) + 1;
                if (near_valid_to < c) {
                    near.clear();
                    const qint64 block_end = c + 16 * pitch;
                    if (f.vertical)
                        index.query(c, lo_along, block_end, hi_along, reach, near);
                    else
                        index.query(lo_along, c, hi_along, block_end, reach, near);
                    near_valid_to = block_end;
                }
                touch.clear();
                for (int i : near) {
                    const copper_shape &q = index.shape(i);
                    const qint64 q_lo = f.vertical ? q.left : q.top, q_hi = f.vertical ? q.right : q.bottom;
                    if (q_lo - reach > c || q_hi + reach < c)
                        continue;
                    if (q.hi < lo || q.lo > hi || index.object(i) == &plane)
                        continue;
                    if (blocks(i))
                        blocked_spans(q, f, double(c), half, blocked, 2);
                    else
                        blocked_spans(q, f, double(c), wk / 2.0, touch, -2);
                }
                // Apart from the slanted segments' slack the spans are exact but
                // for rounding far below one unit: one unit more held off keeps
                // the spacing exactly, one unit less of touch claims only
                // copper that surely meets.
                for (span &b : blocked)
                    b = {std::floor(b.first) - 1, std::ceil(b.second) + 1};
                merge_spans(blocked);
                for (span &t : touch)
                    t = {t.first + 1, t.second - 1};
                touch.erase(std::remove_if(touch.begin(), touch.end(), [](const span &t) { return t.first > t.second; }),
                            touch.end());
                merge_spans(touch);
                std::vector<span> free = subtract(allowed, blocked);
                if (level > 0) {
                    // Skip what a coarser level covers: the band of this line
                    // lies within the band of one line (or the meeting bands of
                    // two) of each coarser level.
                    std::vector<span> covered;
                    for (size_t m = 0; m < level; ++m) {
                        const std::vector<line_runs> &coarse = done_lines[dir][m];
                        const double band_lo = double(c) - wk / 2.0, band_hi = double(c) + wk / 2.0;
                        std::vector<span> both;
                        bool any = false, whole = false;
                        double reach_lo = 1e300, reach_hi = -1e300;
                        for (auto it = std::lower_bound(coarse.begin(), coarse.end(), qint64(band_lo) - widths[m],
                                                        [](const line_runs &l, qint64 v) { return l.at < v; });
                             it != coarse.end() && double(it->at) - widths[m] / 2.0 < band_hi; ++it) {
                            const double l0 = double(it->at) - widths[m] / 2.0, l1 = double(it->at) + widths[m] / 2.0;
                            if (l1 <= band_lo)
                                continue;
                            both = any ? intersect(both, it->runs) : it->runs;
                            any = true;
                            reach_lo = std::min(reach_lo, l0);
                            reach_hi = std::max(reach_hi, l1);
                        }
                        whole = any && reach_lo <= band_lo && reach_hi >= band_hi;
                        if (whole)
                            covered.insert(covered.end(), both.begin(), both.end());
                    }
                    // Coarser runs across this line cover it too. Runs of
                    // this level both ways are kept or left out afterwards
                    // (choose_finer_runs), so each direction offers its own.
                    for (size_t m = 0; m < level; ++m)
                        crossing_cover(done_lines[1 - dir][m], widths[m], double(c) - wk / 2.0,
                                       double(c) + wk / 2.0, covered);
                    merge_spans(covered);
                    const std::vector<span> open = subtract(free, covered);
                    // Keep each free span's part around what is open, reaching
                    // a run's width into the covered copper so the pieces join.
                    std::vector<span> keep;
                    size_t j = 0;
                    for (const span &fr : free) {
                        while (j < open.size() && open[j].second < fr.first)
                            ++j;
                        for (size_t k = j; k < open.size() && open[k].first <= fr.second; ++k)
                            keep.push_back({std::max(fr.first, open[k].first - wk), std::min(fr.second, open[k].second + wk)});
                    }
                    merge_spans(keep);
                    free.swap(keep);
                }
                line_runs l{c, {}};
                for (const span &fr : free) {
                    qint64 a = qint64(std::ceil(fr.first)), b = qint64(std::floor(fr.second));
                    if (b <= a)
                        continue;
                    piece p{f.point(a, c), f.point(b, c), wk, int(level)};
                    auto t = std::lower_bound(touch.begin(), touch.end(), span(double(a), double(a)),
                                              [](const span &x, const span &y) { return x.second < y.first; });
                    p.touching = t != touch.end() && t->first <= double(b);
                    pieces.push_back(p);
                    l.runs.push_back({double(a), double(b)});
                }
                made.push_back(std::move(l));
            }
            lines_done += f.vertical ? nx * 2 : ny * 2;
            if (progress && !progress(std::min(lines_done, lines_total), lines_total)) {
                plane.fill_lines.clear();
                return fill_outcome::cancelled;
            }
            done_lines[dir].push_back(std::move(made));
        }
    }

    if (widths.size() > 1)
        choose_finer_runs(pieces, box, widths.back());

    // Connection to the net: pieces whose copper touches own-net copper,
    // then every piece whose copper meets a connected one's.
    const size_t run_count = pieces.size();
    piece_grid grid(box, std::max<qint64>(g, 1000));
    grid.build(pieces);
    auto touches_run = [&](const piece &p) {
        bool hit = false;
        grid.near(p, [&](const int *first, const int *last) {
            for (; !hit && first != last; ++first)
                hit = pieces_touch(p, pieces[size_t(*first)]);
        });
        return hit;
    };

    // Thermal spokes: up to four from each own-net pad, as wide as the runs
    // (at most the pad's smaller side), from the pad's centre through the
    // spacing into the fill. A spoke that would come too near another net,
    // or that meets no fill, is left out.
    if (thermal && w > 0) {
        for (myObject *o : board.scene) {
            if (o->kind != OBJ_PAD || o->net_key != net || !o->node1)
                continue;
            int plo, phi;
            o->layer_span(plo, phi);
            if (phi < lo || plo > hi)
                continue;
            const QPoint c(o->node1->x, o->node1->y);
            if (!inside_polygon(plane.points, c.x(), c.y()))
                continue;
            const int sw = std::min(w, std::min(o->width, o->height));
            if (sw <= 0)
                continue;
            const int dirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto &d : dirs) {
                const qint64 extent = (d[0] != 0 ? o->width : o->height) / 2;
                for (qint64 length : {extent + s + w, extent + s + w + g}) {
                    const QPoint end(clamp_int(c.x() + d[0] * length), clamp_int(c.y() + d[1] * length));
                    const piece spoke{c, end, sw, 0, true, true};
                    if (!inside_polygon(plane.points, end.x(), end.y()) || !touches_run(spoke))
                        continue;
                    if (!conflict(line_shape(c, end, double(2 * s + sw), lo, hi), false))
                        pieces.push_back(spoke);
                    break;
                }
            }
        }
    }

    const int count = int(pieces.size());
    groups joined{size_t(count)};
    std::vector<char> touching(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        touching[size_t(i)] = pieces[size_t(i)].spoke || pieces[size_t(i)].touching;
    if (size_t(count) > run_count)
        grid.build(pieces);
    for (size_t k = 0; k + 1 < grid.start.size(); ++k) {
        const int *cell = grid.items.data() + grid.start[k];
        const int n = grid.start[k + 1] - grid.start[k];
        for (int x = 0; x < n; ++x)
            for (int y = x + 1; y < n; ++y) {
                const int i = cell[x], j = cell[y];
                if (joined.find(i) != joined.find(j) && pieces_touch(pieces[size_t(i)], pieces[size_t(j)]))
                    joined.join(i, j);
            }
    }
    std::vector<char> live(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        if (touching[size_t(i)])
            live[size_t(joined.find(i))] = 1;

    // Output in the order made: runs of the style width first (the form
    // every reader knows), then each finer level and the spokes, each width
    // behind a width mark.
    QPolygon out;
    int current = w;
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin() + long(run_count), order.end(),
                     [&](size_t a, size_t b) { return pieces[a].width > pieces[b].width; });
    for (size_t i : order) {
        const piece &p = pieces[i];
        if (!live[size_t(joined.find(int(i)))])
            continue;
        if (p.width != current) {
            append_fill_mark(out, p.a, p.width);
            current = p.width;
        }
        out << p.a << p.b;
    }
    plane.fill_lines = out;
    return fill_outcome::filled;
}
