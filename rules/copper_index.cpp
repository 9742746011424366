/*
 * Collects a document's copper objects and sorts their boxes into a uniform grid, so that a query
 * visits a few cells. The constructor sizes the cells, counts the entries of each, then places
 * them in one flat array; shapes over too many cells go to wide_. A query gathers from wide_ and
 * the cells it meets, drops repeats and sorts what it appended. Queries write seen_ and epoch_
 * although const, so two must not run on one index at once.
 */
#include "rules/copper_index.h"
#include "model/document.h"
#include "model/object.h"
#include <algorithm>
#include <cmath>

namespace {
// An object spread over more cells than this is kept in one list that every
// query looks at.
constexpr qint64 max_cells_per_object = 256;
constexpr qint64 max_axis_cells = 2048;
} // namespace

copper_index::copper_index(const myDocument &doc)
{
    objects_.reserve(size_t(doc.scene.size()));
    shapes_.reserve(size_t(doc.scene.size()));
    for (myObject *o : doc.scene) {
        // objects_ and shapes_ grow together, so one index names both an object and its shape;
        // untested copper keeps its place here but is left out of the grid and wide_.
        if (!o || !is_copper(*o))
            continue;
        objects_.push_back(o);
        shapes_.push_back(shape_of(*o));
    }
    seen_.assign(objects_.size(), 0);

    qint64 l = 0, t = 0, r = -1, b = -1;
    bool any = false;
    qint64 area = 0;
    int tested = 0;
    for (const copper_shape &s : shapes_) {
        if (!s.tested() || s.left > s.right || s.top > s.bottom)
            continue;
        if (!any) {
            l = s.left; t = s.top; r = s.right; b = s.bottom;
            any = true;
        } else {
            l = std::min<qint64>(l, s.left);
            t = std::min<qint64>(t, s.top);
            r = std::max<qint64>(r, s.right);
            b = std::max<qint64>(b, s.bottom);
        }
        ++tested;
    }
    if (!any)
        return;
    const qint64 w = r - l + 1, h = b - t + 1;
    area = w * h;   // both below 2^31: no overflow
    // About two objects a cell, but no more cells than the table allows.
    qint64 cell = qint64(std::sqrt(double(area) / std::max(1, tested) * 2.0)) + 1;
    // Example: a 100000 x 80000 area with 1000 tested shapes gives sqrt(8e9 / 1000 * 2) + 1 =
    // 4001, hence 25 x 20 = 500 cells. The rounded-up divisions here keep each axis within 2048
    // cells.
    cell = std::max<qint64>(cell, std::max((w + max_axis_cells - 1) / max_axis_cells, (h + max_axis_cells - 1) / max_axis_cells));
    cell = std::max<qint64>(cell, 256);
    x0_ = l;
    y0_ = t;
    cell_ = cell;
    nx_ = int((w + cell - 1) / cell);
    ny_ = int((h + cell - 1) / cell);

    const size_t cells = size_t(nx_) * size_t(ny_);
    std::vector<int> counts(cells + 1, 0);
    // x0_ and y0_ are the least left and top, so no offset is negative and the division rounds
    // down. A box over 16 x 16 cells still fits the limit; 17 x 16 = 272 does not.
    auto span = [&](const copper_shape &s, int &cx0, int &cy0, int &cx1, int &cy1) {
        cx0 = int((qint64(s.left) - x0_) / cell_);
        cx1 = int((qint64(s.right) - x0_) / cell_);
        cy0 = int((qint64(s.top) - y0_) / cell_);
        cy1 = int((qint64(s.bottom) - y0_) / cell_);
        return qint64(cx1 - cx0 + 1) * (cy1 - cy0 + 1) <= max_cells_per_object;
    };
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const copper_shape &s = shapes_[i];
        if (!s.tested() || s.left > s.right || s.top > s.bottom)
            continue;
        int cx0, cy0, cx1, cy1;
        if (!span(s, cx0, cy0, cx1, cy1))
            continue;
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                ++counts[size_t(y) * nx_ + x];
    }
    // Running sums turn counts into offsets: counts 2, 0, 3 give starts 0, 2, 2, 5, so an empty
    // cell starts where it ends.
    cell_start_.assign(cells + 1, 0);
    for (size_t c = 0; c < cells; ++c)
        cell_start_[c + 1] = cell_start_[c] + counts[c];
    cell_items_.assign(size_t(cell_start_[cells]), 0);
    // Write cursors, one for each cell. The pass below must place exactly the shapes counted
    // above, or a cursor would run into the next cell's entries.
    std::vector<int> fill(cell_start_.begin(), cell_start_.end() - 1);
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const copper_shape &s = shapes_[i];
        if (!s.tested())
            continue;
        if (s.left > s.right || s.top > s.bottom) {
            wide_.push_back(int(i));   // an empty box: let the prefilter decide
            continue;
        }
        int cx0, cy0, cx1, cy1;
        if (!span(s, cx0, cy0, cx1, cy1)) {
            wide_.push_back(int(i));
            continue;
        }
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                cell_items_[size_t(fill[size_t(y) * nx_ + x]++)] = int(i);
    }
}

void copper_index::query(qint64 l, qint64 t, qint64 r, qint64 b, qint64 margin, std::vector<int> &out, int after) const
{
    const size_t first = out.size();
    if (margin < 0)
        margin = 0;
    // Within margin of l..r, t..b: the prefilter's test turned round.
    const qint64 ql = l - margin, qt = t - margin, qr = r + margin, qb = b + margin;
    auto near = [&](const copper_shape &s) {
        return qint64(s.left) <= qr && qint64(s.right) >= ql && qint64(s.top) <= qb && qint64(s.bottom) >= qt;
    };
    // A mark equal to epoch_ means already met in this query, which saves clearing seen_ each
    // time. When the counter wraps to 0, old marks could match again, so they are cleared and
    // counting restarts at 1.
    if (++epoch_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        epoch_ = 1;
    }
    for (int i : wide_)
        if (i > after && near(shapes_[size_t(i)]) && seen_[size_t(i)] != epoch_) {
            seen_[size_t(i)] = epoch_;
            out.push_back(i);
        }
    // Without a grid nx_ is 0 and this part is skipped. A query box partly outside the grid is
    // clamped to its border cells.
    if (nx_ > 0 && qr >= x0_ && qb >= y0_ && ql < x0_ + qint64(nx_) * cell_ && qt < y0_ + qint64(ny_) * cell_) {
        const int cx0 = int(std::max<qint64>(0, (ql - x0_) / cell_));
        const int cy0 = int(std::max<qint64>(0, (qt - y0_) / cell_));
        const int cx1 = int(std::min<qint64>(nx_ - 1, (qr - x0_) / cell_));
        const int cy1 = int(std::min<qint64>(ny_ - 1, (qb - y0_) / cell_));
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const size_t c = size_t(y) * nx_ + x;
                for (int k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
                    const int i = cell_items_[size_t(k)];
                    if (i <= after || seen_[size_t(i)] == epoch_)
                        continue;
                    // Marked before the box test, so a shape lying in several cells is tested once
                    // even when it fails.
                    seen_[size_t(i)] = epoch_;
                    if (near(shapes_[size_t(i)]))
                        out.push_back(i);
                }
            }
    }
    // Short lists are the rule: sorted in place by insertion.
    const auto begin = out.begin() + long(first);
    if (out.end() - begin > 32) {
        std::sort(begin, out.end());
    } else {
        for (auto it = begin; it != out.end(); ++it)
            for (auto j = it; j != begin && *(j - 1) > *j; --j)
                std::iter_swap(j - 1, j);
    }
}

namespace {
struct index_slot {
    const myDocument *doc = nullptr;
    unsigned long long stamp = 0;
    int size = -1;
    std::shared_ptr<const copper_index> index;
};
index_slot &slot()
{
    static index_slot s;
    return s;
}
} // namespace

std::shared_ptr<const copper_index> copper_index_handle(const myDocument &doc)
{
    index_slot &s = slot();
    if (!s.index || s.doc != &doc || s.stamp != geometry_stamp() || s.size != doc.scene.size()) {
        s.index.reset();
        s.index = std::make_shared<const copper_index>(doc);
        s.doc = &doc;
        s.stamp = geometry_stamp();
        s.size = doc.scene.size();
    }
    return s.index;
}

const copper_index &copper_index_of(const myDocument &doc)
{
    // The temporary handle ends here, but the cache slot's own pointer keeps the index alive
    // behind the reference.
    return *copper_index_handle(doc);
}
