#pragma once
// The fill state of a board's ground planes: whether it is current, a copy
// of it that can be put back (undo and redo bring the fill back with the
// geometry), and the refill every output makes first so that nothing is
// ever plotted, printed or drawn from an out-of-date fill.
#include "rules/insulation.h"
#include <QPolygon>
#include <functional>
#include <utility>
#include <vector>

class myProject;
class reporter;
struct myDocument;
struct myObject;
struct node_data;

// Whether the board holds a ground plane while its fill is out of date.
bool planes_out_of_date(const myDocument &board);

// The fill lines of every plane of a board and the board's flag. Cheap to
// take: the lines are shared until one side changes them.
struct fill_snapshot {
    bool unfilled = true;
    std::vector<std::pair<myObject *, QPolygon>> planes;

    static fill_snapshot of(const myDocument &board);
    // Puts the lines and the flag back (planes no longer in the scene are
    // left as they are).
    void restore(myDocument &board) const;
};

// What the refill before an output found.
enum class output_fill {
    current,     // nothing was out of date
    refilled,    // every plane was filled anew
    sketched,    // a plane could not be filled (told through the reporter) or the board has no project
    cancelled,   // the user cancelled: the fill is as it was, the output writes nothing
};

// Refills the planes of the project's board when they are out of date.
// A cancelled run puts the old fill back. set_pad_net: as refill_board.
output_fill refill_for_output(myProject *project, myDocument &board, reporter &rep,
                              const progress_callback &progress = {},
                              const std::function<void(node_data *, int)> &set_pad_net = {});
