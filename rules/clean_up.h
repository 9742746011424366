#pragma once
// Clean Up: free tracks and vias of a board that do not help to connect
// pads, found once and offered group by group; and the flood of touching
// copper within a list of objects that makes the groups.
#include <memory>
#include <vector>

struct myDocument;
struct myObject;

// The flood of touching copper restricted to the objects of a list (a copper
// island grown only through the list). Made once for a list; each flood
// then looks only at the neighbours of what it reaches (spatial index), so
// its cost follows the size of the group, not of the list. It reads the
// board's spatial index (rules/copper_index.h), so it is good until the
// board's geometry changes or another document's index is asked for.
class island_flood {
public:
    island_flood(const myDocument &board, const std::vector<myObject *> &list);
    ~island_flood();
    island_flood(const island_flood &) = delete;
    island_flood &operator=(const island_flood &) = delete;

    // The positions in the list of the objects reached from list[seed]
    // through touching copper of the list, the seed included, ascending.
    // An object that is not copper reaches nothing but itself.
    std::vector<int> flood(int seed) const;

private:
    struct data;
    std::unique_ptr<data> d_;
};

// The candidates of Clean Up, in scene order: every free wire and free via
// of the board that is off copper, or lies on copper (an island) with fewer
// than two pads once the candidates found before it are left out, or whose
// island's pads all stay connected without it and without those
// candidates. Recomputes the copper islands of the board (the objects'
// island numbers are left as that gives them) and deselects nothing.
std::vector<myObject *> clean_up_candidates(myDocument &board);

// The groups the user is asked about, in asking order: the first candidate
// not yet asked with every candidate that touches it directly or through
// other candidates. Removing whole groups leaves the others as they are, so
// they are found once, before anything is deleted.
std::vector<std::vector<myObject *>> clean_up_groups(const myDocument &board,
                                                     const std::vector<myObject *> &candidates);

// Takes free objects out of the board as Delete does (without a history):
// out of the scene and the selection, their nodes relinked, nodes left
// without owner or wire dropped from the nodes list. The records stay
// owned by the document.
void delete_free_objects(myDocument &board, const std::vector<myObject *> &objects);
