#pragma once
// The fill of the board's ground planes as copper: every piece of fill the
// planes hold (through fill_shapes) with a grid over their boxes, so that the
// nets, islands and routing targets can walk through a plane as they walk
// through tracks. Only a current fill counts: while the board's planes are
// out of date (groundplanes_unfilled) there are no pieces. The pieces are
// what fill_shapes (rules/insulation.h) makes of each plane.
#include "rules/clearance.h"
#include <vector>

struct myDocument;
struct myObject;

class plane_pieces {
public:
    plane_pieces() = default;
    explicit plane_pieces(const myDocument &board);

    int size() const { return int(shapes_.size()); }
    bool empty() const { return shapes_.empty(); }
    const copper_shape &shape(int i) const { return shapes_[size_t(i)]; }
    myObject *plane(int i) const { return planes_[size_t(i)]; }

    // Appends to out, in ascending order, the pieces whose box comes within
    // margin of the shape's box.
    void query(const copper_shape &s, qint64 margin, std::vector<int> &out) const;

private:
    std::vector<copper_shape> shapes_;
    std::vector<myObject *> planes_;
    qint64 x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<int> cell_start_;
    std::vector<int> cell_items_;
    mutable std::vector<unsigned> seen_;
    mutable unsigned epoch_ = 0;
};

// The objects of the index joined to object `seed` (an index of the
// index) by touching copper, through tracks, vias, pads and the pieces of
// the planes' fill: reached[i] is 1 for each of them, the seed included.
class copper_index;
std::vector<char> copper_reach(const copper_index &index, const plane_pieces &pieces, int seed);
