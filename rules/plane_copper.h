#pragma once
// The fill of the board's ground planes as copper: every piece of fill the
// planes hold (through fill_shapes) with a grid over their boxes, so that the
// nets, islands and routing targets can walk through a plane as they walk
// through tracks. Only a current fill counts: while the board's planes are
// out of date (groundplanes_unfilled) there are no pieces. The pieces are
// what fill_shapes (rules/insulation.h) makes of each plane.
#include "rules/clearance.h"
#include <memory>
#include <vector>

struct myDocument;
struct myObject;
class copper_index;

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

    // Pieces whose copper touches, directly or through other pieces, form
    // one group: groups are numbered in the order of their first piece, so
    // a plane's first piece is in its first group.
    int group(int i) const { return group_[size_t(i)]; }
    int group_count() const { return int(group_plane_.size()); }
    myObject *group_plane(int g) const { return group_plane_[size_t(g)]; }

private:
    void make_groups();

    std::vector<copper_shape> shapes_;
    std::vector<myObject *> planes_;
    std::vector<int> group_;
    std::vector<myObject *> group_plane_;
    qint64 x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<int> cell_start_;
    std::vector<int> cell_items_;
    mutable std::vector<unsigned> seen_;
    mutable unsigned epoch_ = 0;
};

// The pieces of the board's planes as they stand, made once for each fill
// and kept while no plane's fill lines, layers or place in the scene change.
// The pointer stays good for as long as the holder keeps it.
std::shared_ptr<const plane_pieces> plane_pieces_of(const myDocument &board);

// The copper as the nets and islands walk it: for each object of the index
// the objects it touches, and the planes' fill as one node for each group
// of touching pieces, joined to the objects that touch any piece of it.
// Each contact is tested once, so the walks that follow test nothing and
// cross the fill without going piece by piece.
class plane_links {
public:
    plane_links(const plane_pieces &pieces, const copper_index &index);

    // The index objects object i touches (itself left out), ascending.
    const int *touching_begin(int i) const { return touch_.data() + touch_start_[size_t(i)]; }
    const int *touching_end(int i) const { return touch_.data() + touch_start_[size_t(i) + 1]; }

    int groups() const { return int(objects_.size()); }
    myObject *plane(int g) const { return planes_[size_t(g)]; }
    // The index objects touching group g, ascending.
    const std::vector<int> &objects(int g) const { return objects_[size_t(g)]; }
    // The groups object i of the index touches, ascending.
    const int *groups_begin(int i) const { return link_groups_.data() + link_start_[size_t(i)]; }
    const int *groups_end(int i) const { return link_groups_.data() + link_start_[size_t(i) + 1]; }

private:
    std::vector<std::vector<int>> objects_;
    std::vector<myObject *> planes_;
    std::vector<int> link_start_, link_groups_;
    std::vector<int> touch_start_, touch_;
};

// The links of the board's current copper index and plane pieces, made
// once for each pair of them.
std::shared_ptr<const plane_links> plane_links_of(const myDocument &board);

// The objects of the index joined to object `seed` (an index of the
// index) by touching copper, through tracks, vias, pads and the pieces of
// the planes' fill: reached[i] is 1 for each of them, the seed included.
class copper_index;
std::vector<char> copper_reach(const copper_index &index, const plane_pieces &pieces, int seed);
