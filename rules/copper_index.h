#pragma once
// The copper of a board with a grid over the boxes of its shapes, so that a
// test visits only the objects near what it tests, in scene order.
//
// The index of a document is remade when the geometry stamp (model/object.h)
// or the size of the scene differ from what it was made at; nets, islands and
// marks are read from the objects themselves, so they may change freely.
#include "rules/clearance.h"
#include <memory>
#include <vector>

struct myDocument;
struct myObject;

class copper_index {
public:
    copper_index() = default;
    explicit copper_index(const myDocument &doc);

    // Copper objects (tested or not) in scene order.
    int size() const { return int(objects_.size()); }
    myObject *object(int i) const { return objects_[size_t(i)]; }
    const copper_shape &shape(int i) const { return shapes_[size_t(i)]; }

    // Appends to out, in ascending order (scene order), the tested copper
    // objects whose box comes within margin of the box l..r, t..b (the
    // candidates the clearance prefilter lets through for that margin).
    // Only indexes above `after` are given (a pairwise walk asks for the
    // objects after the current one).
    void query(qint64 l, qint64 t, qint64 r, qint64 b, qint64 margin, std::vector<int> &out, int after = -1) const;
    // The same around a shape's box.
    void query(const copper_shape &s, qint64 margin, std::vector<int> &out, int after = -1) const
    {
        query(s.left, s.top, s.right, s.bottom, margin, out, after);
    }

private:
    std::vector<myObject *> objects_;
    std::vector<copper_shape> shapes_;
    qint64 x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<int> cell_start_;   // nx * ny + 1 offsets into cell_items_
    std::vector<int> cell_items_;
    std::vector<int> wide_;         // objects over too many cells: always candidates
    mutable std::vector<unsigned> seen_;
    mutable unsigned epoch_ = 0;
};

// The index of doc, made or remade as needed. The reference stays good
// until the next call for any document.
const copper_index &copper_index_of(const myDocument &doc);
// The same index, shared: it stays whole for as long as the holder keeps it,
// even after the document has changed and the cache has moved on (a route
// tests its segments against the board as it was when the route began).
std::shared_ptr<const copper_index> copper_index_handle(const myDocument &doc);
