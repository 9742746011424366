/*
 * Works out which pieces of ground plane fill and which indexed objects touch each other.
 * plane_pieces turns each fill run into a shape, files the shapes in a grid that query searches,
 * and joins touching pieces into groups. plane_links combines those groups with a copper_index
 * into contact lists, while copper_reach follows contact from one object through both.
 * plane_pieces_of and plane_links_of keep their last result in static variables and rebuild it
 * when what it was made from changes.
 */
#include "rules/plane_copper.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/copper_index.h"
#include "model/plane_fill.h"
#include "rules/insulation.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include <QPolygon>

namespace {
// Limits the grid to 2048 by 2048, about 4.2 million cells, however large the board is.
constexpr qint64 max_axis_cells = 2048;
} // namespace

plane_pieces::plane_pieces(const myDocument &board)
{
    // The object stays empty then, and query returns at once because shapes_ has nothing in it.
    if (board.groundplanes_unfilled)
        return;
    // Counted first so that both vectors are allocated once. The count is an upper bound, since
    // runs without a usable shape are dropped below.
    size_t runs = 0;
    for (myObject *o : board.scene)
        if (o->kind == OBJ_GROUNDPLANE && !o->fill_lines.isEmpty() && is_copper(*o))
            runs += size_t(fill_run_count(*o));
    shapes_.reserve(runs);
    planes_.reserve(runs);
    for (myObject *o : board.scene) {
        if (o->kind != OBJ_GROUNDPLANE || o->fill_lines.isEmpty() || !is_copper(*o))
            continue;
        // The shapes fill_shapes makes, made in place.
        int lo, hi;
        o->layer_span(lo, hi);
        for_each_fill_run(*o, [&](QPoint a, QPoint b, int w) {
            copper_shape s = line_shape(a, b, w, lo, hi);
            // Leaves only the lambda, so the next run follows. Both vectors grow together or not
            // at all, which keeps planes_[i] the plane of shapes_[i].
            if (!s.tested() || s.left > s.right || s.top > s.bottom)
                return;
            shapes_.push_back(std::move(s));
            planes_.push_back(o);
        });
    }
    if (shapes_.empty())
        return;
    seen_.assign(shapes_.size(), 0);
    qint64 l = shapes_[0].left, t = shapes_[0].top, r = shapes_[0].right, b = shapes_[0].bottom;
    double length = 0;
    for (const copper_shape &s : shapes_) {
        l = std::min<qint64>(l, s.left);
        t = std::min<qint64>(t, s.top);
        r = std::max<qint64>(r, s.right);
        b = std::max<qint64>(b, s.bottom);
        // Width plus height of the box stands in for the length of the run.
        length += double(s.right - s.left) + double(s.bottom - s.top);
    }
    const qint64 w = r - l + 1, h = b - t + 1;
    // Pieces are long thin runs: a cell about as wide as the mean run keeps
    // each run in a handful of cells and each cell short.
    qint64 cell = qint64(length / double(shapes_.size())) + 1;
    // Rounded up so that neither axis exceeds the limit: a width of 10,000,000 needs cells of at
    // least 4883. The minimum of 256 on the next line keeps short runs from making the grid
    // needlessly fine.
    cell = std::max<qint64>(cell, std::max((w + max_axis_cells - 1) / max_axis_cells, (h + max_axis_cells - 1) / max_axis_cells));
    cell = std::max<qint64>(cell, 256);
    x0_ = l;
    y0_ = t;
    cell_ = cell;
    nx_ = int((w + cell - 1) / cell);
    ny_ = int((h + cell - 1) / cell);
    const size_t cells = size_t(nx_) * size_t(ny_);
    std::vector<int> counts(cells, 0);
    // Calls f for every cell the shape's box overlaps. Counting and filling both go through it, so
    // they visit the same cells and the counts fit exactly. It reads x0_, y0_, cell_ and nx_,
    // which must be set by then.
    auto each_cell = [&](const copper_shape &s, auto f) {
        const int cx0 = int((qint64(s.left) - x0_) / cell_), cx1 = int((qint64(s.right) - x0_) / cell_);
        const int cy0 = int((qint64(s.top) - y0_) / cell_), cy1 = int((qint64(s.bottom) - y0_) / cell_);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                f(size_t(y) * size_t(nx_) + size_t(x));
    };
    for (const copper_shape &s : shapes_)
        each_cell(s, [&](size_t c) { ++counts[c]; });
    // Running sums: the items of cell c lie from cell_start_[c] up to, but not including,
    // cell_start_[c + 1]. Counts of 2, 0, 3 give starts 0, 2, 2, 5.
    cell_start_.assign(cells + 1, 0);
    for (size_t c = 0; c < cells; ++c)
        cell_start_[c + 1] = cell_start_[c] + counts[c];
    cell_items_.assign(size_t(cell_start_[cells]), 0);
    // The next free slot of each cell, in a copy because cell_start_ must keep the starts.
    std::vector<int> fill(cell_start_.begin(), cell_start_.end() - 1);
    for (size_t i = 0; i < shapes_.size(); ++i)
        each_cell(shapes_[i], [&](size_t c) { cell_items_[size_t(fill[c]++)] = int(i); });
    // Last, because it calls query and that needs the finished grid.
    make_groups();
}

// Union-find over the pieces. query proposes pairs whose boxes meet, and clear at zero clearance
// decides: a pair that is not clear touches and is joined. Pieces linked only through others end
// up in one group too.
void plane_pieces::make_groups()
{
    const size_t count = shapes_.size();
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int i) {
        while (parent[size_t(i)] != i) {
            // Points each visited piece at its grandparent, which shortens the path for later
            // lookups.
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    };
    const clearance_values zero = clearance_values::zero();
    std::vector<int> near;
    for (size_t i = 0; i < count; ++i) {
        near.clear();
        query(shapes_[i], 0, near);
        for (int j : near) {
            // Takes each pair once, from its lower piece, and skips the piece itself, which query
            // also returns.
            if (j <= int(i))
                continue;
            const int a = find(int(i)), b = find(j);
            // Comparing the roots first saves the shape test for pieces already joined. The
            // smaller root becomes the parent, which keeps every root the least piece of its
            // group; the numbering below relies on that.
            if (a != b && !clear(shapes_[i], shapes_[size_t(j)], zero))
                parent[size_t(std::max(a, b))] = std::min(a, b);
        }
    }
    // Roots are the least piece of each group, so numbering the roots in
    // piece order numbers the groups by their first piece.
    group_.assign(count, -1);
    for (size_t i = 0; i < count; ++i) {
        const int r = find(int(i));
        if (r == int(i)) {
            group_[i] = int(group_plane_.size());
            group_plane_.push_back(planes_[i]);
        } else {
            // The root is smaller than i, so its group number is already set.
            group_[i] = group_[size_t(r)];
        }
    }
}

namespace {

// What a plane's pieces are made from.
struct plane_key {
    myObject *plane;
    QPolygon lines;
    int lo, hi;
    bool operator==(const plane_key &o) const
    {
        return plane == o.plane && lo == o.lo && hi == o.hi && lines == o.lines;
    }
};

// Picks planes by the same tests as the plane_pieces constructor. A condition changed in one must
// be changed in the other, or the cached pieces may no longer match the board.
std::vector<plane_key> keys_of(const myDocument &board)
{
    std::vector<plane_key> keys;
    if (board.groundplanes_unfilled)
        return keys;
    for (myObject *o : board.scene) {
        if (o->kind != OBJ_GROUNDPLANE || o->fill_lines.isEmpty() || !is_copper(*o))
            continue;
        // QPolygon shares its data until one copy is modified, so keeping the lines in a key costs
        // little.
        plane_key k{o, o->fill_lines, 0, 0};
        o->layer_span(k.lo, k.hi);
        keys.push_back(std::move(k));
    }
    return keys;
}

} // namespace

// Builds the keys on every call and compares them by content, so a changed fill or layer span is
// noticed without any notice from the editing code. While nothing changes the same pointer is
// returned, which plane_links_of relies on. A caller holding an older result keeps it alive after
// a rebuild.
std::shared_ptr<const plane_pieces> plane_pieces_of(const myDocument &board)
{
    static const myDocument *made_for = nullptr;
    static std::vector<plane_key> made_from;
    static std::shared_ptr<const plane_pieces> made;
    std::vector<plane_key> keys = keys_of(board);
    if (!made || made_for != &board || keys != made_from) {
        made = std::make_shared<const plane_pieces>(board);
        made_for = &board;
        made_from = std::move(keys);
    }
    return made;
}

plane_links::plane_links(const plane_pieces &pieces, const copper_index &index)
{
    const int groups = pieces.group_count();
    objects_.resize(size_t(groups));
    for (int g = 0; g < groups; ++g)
        planes_.push_back(pieces.group_plane(g));
    const int n = index.size();
    link_start_.assign(size_t(n) + 1, 0);
    const clearance_values zero = clearance_values::zero();
    // The layers the fill is on: copper elsewhere (the top side's tracks
    // under a bottom plane) cannot touch it.
    int lo = 0, hi = -1;
    // One range over the pieces of all planes, as a quick first test only; clear still decides for
    // what lies within it.
    for (int p = 0; p < pieces.size(); ++p) {
        const copper_shape &s = pieces.shape(p);
        lo = p == 0 ? s.lo : std::min(lo, s.lo);
        hi = p == 0 ? s.hi : std::max(hi, s.hi);
    }
    std::vector<int> near, mine;
    for (int i = 0; i < n; ++i) {
        // Set before the tests that skip an object, so one without contact gets an empty list: its
        // start equals the next one's.
        link_start_[size_t(i)] = int(link_groups_.size());
        const copper_shape &s = index.shape(i);
        if (pieces.empty() || !s.tested() || s.hi < lo || s.lo > hi)
            continue;
        near.clear();
        pieces.query(s, 0, near);
        mine.clear();
        for (int p : near) {
            const int g = pieces.group(p);
            // One touching piece is enough for a group, so further pieces of a group already found
            // are not tested.
            if (std::find(mine.begin(), mine.end(), g) == mine.end() && !clear(s, pieces.shape(p), zero))
                mine.push_back(g);
        }
        std::sort(mine.begin(), mine.end());
        for (int g : mine) {
            link_groups_.push_back(g);
            objects_[size_t(g)].push_back(i);
        }
    }
    link_start_[size_t(n)] = int(link_groups_.size());

    // Object contacts: each pair tested once, then listed both ways.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i) {
        const copper_shape &s = index.shape(i);
        if (!s.tested())
            continue;
        near.clear();
        index.query(s, 0, near, i);
        for (int j : near)
            if (!clear(s, index.shape(j), zero))
                pairs.emplace_back(i, j);
    }
    touch_start_.assign(size_t(n) + 1, 0);
    for (const auto &p : pairs) {
        // Counted one place further on, so that the sums below turn counts into starts. Pairs
        // (0,1) and (0,2) give 0, 2, 1, 1 and then 0, 2, 3, 4: object 0 has two contacts, objects
        // 1 and 2 have one each.
        ++touch_start_[size_t(p.first) + 1];
        ++touch_start_[size_t(p.second) + 1];
    }
    for (size_t i = 1; i < touch_start_.size(); ++i)
        touch_start_[i] += touch_start_[i - 1];
    touch_.resize(size_t(touch_start_[size_t(n)]));
    std::vector<int> next(touch_start_.begin(), touch_start_.end() - 1);
    // Pairs come ordered by their first object, so each list is filled in
    // ascending order: first the lower objects (as second of a pair), then
    // the higher ones.
    for (const auto &p : pairs)
        touch_[size_t(next[size_t(p.second)]++)] = p.first;
    for (const auto &p : pairs)
        touch_[size_t(next[size_t(p.first)]++)] = p.second;
}

std::shared_ptr<const plane_links> plane_links_of(const myDocument &board)
{
    static std::shared_ptr<const copper_index> made_index;
    static std::shared_ptr<const plane_pieces> made_pieces;
    static std::shared_ptr<const plane_links> made;
    std::shared_ptr<const copper_index> index = copper_index_handle(board);
    std::shared_ptr<const plane_pieces> pieces = plane_pieces_of(board);
    // Comparing pointers is enough because the static handles keep the old index and pieces alive,
    // so a new object cannot appear at the same address.
    if (!made || index != made_index || pieces != made_pieces) {
        // Drops the old links first, so that this cache does not hold two sets during the build.
        made.reset();
        made = std::make_shared<const plane_links>(*pieces, *index);
        made_index = std::move(index);
        made_pieces = std::move(pieces);
    }
    return made;
}

// Appends each piece whose box lies within margin of the box of s, in ascending order and once
// each. Only boxes are compared, so callers follow up with clear. What out held before stays in
// place. The method is const but writes seen_ and epoch_, so two threads must not query one object
// at the same time.
void plane_pieces::query(const copper_shape &s, qint64 margin, std::vector<int> &out) const
{
    if (shapes_.empty() || !s.tested() || s.left > s.right || s.top > s.bottom)
        return;
    const size_t first = out.size();
    margin = std::max<qint64>(margin, 0);
    const qint64 ql = s.left - margin, qt = s.top - margin, qr = s.right + margin, qb = s.bottom + margin;
    if (qr < x0_ || qb < y0_ || ql >= x0_ + qint64(nx_) * cell_ || qt >= y0_ + qint64(ny_) * cell_)
        return;
    // A piece lying in several cells is reported once: its mark equals the current epoch after the
    // first visit. A new epoch saves clearing the marks on each call; only when the counter wraps
    // to 0 are they reset, so that old marks cannot match.
    if (++epoch_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        epoch_ = 1;
    }
    // A query reaching past the edge of the grid is cut to the cells that exist.
    const int cx0 = int(std::max<qint64>(0, (ql - x0_) / cell_));
    const int cy0 = int(std::max<qint64>(0, (qt - y0_) / cell_));
    const int cx1 = int(std::min<qint64>(nx_ - 1, (qr - x0_) / cell_));
    const int cy1 = int(std::min<qint64>(ny_ - 1, (qb - y0_) / cell_));
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
            const size_t c = size_t(y) * size_t(nx_) + size_t(x);
            for (int k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
                const int i = cell_items_[size_t(k)];
                if (seen_[size_t(i)] == epoch_)
                    continue;
                seen_[size_t(i)] = epoch_;
                const copper_shape &p = shapes_[size_t(i)];
                // Sharing a cell does not mean the boxes meet, so they are compared here.
                if (qint64(p.left) <= qr && qint64(p.right) >= ql && qint64(p.top) <= qb && qint64(p.bottom) >= qt)
                    out.push_back(i);
            }
        }
    std::sort(out.begin() + long(first), out.end());
}

// Flood fill from one object. Objects keep their index and pieces follow after them: with 10
// objects, piece 3 is number 13. Copper joined only through a plane is thus reached as well. A
// seed outside the objects gives all zeros.
std::vector<char> copper_reach(const copper_index &index, const plane_pieces &pieces, int seed)
{
    const int n = index.size();
    const int total = n + pieces.size();
    std::vector<char> reached(size_t(total), 0);
    if (seed < 0 || seed >= n)
        return std::vector<char>(size_t(n), 0);
    auto shape = [&](int i) -> const copper_shape & { return i < n ? index.shape(i) : pieces.shape(i - n); };
    const clearance_values zero = clearance_values::zero();
    std::vector<int> todo{seed}, near, near_pieces;
    reached[size_t(seed)] = 1;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        near.clear();
        index.query(shape(i), 0, near);
        near_pieces.clear();
        pieces.query(shape(i), 0, near_pieces);
        for (int p : near_pieces)
            near.push_back(n + p);
        for (int j : near)
            if (!reached[size_t(j)] && !clear(shape(i), shape(j), zero)) {
                reached[size_t(j)] = 1;
                todo.push_back(j);
            }
    }
    // Cuts off the pieces, leaving one flag per object of the index.
    reached.resize(size_t(n));
    return reached;
}
