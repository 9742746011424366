#pragma once
// Update Netlist: the board follows the schematics. One function decides
// every step (pairing, obsolete footprints, idents and values, new footprints
// read, checked and placed, pad nets, board nets, ground-plane fills,
// conflicts, ratsnest, report) and makes each change through a small change
// interface: the editor implements it with undo commands inside one history
// entry, molvex-cli and the tests change the board directly.
#include "model/report.h"
#include "rules/insulation.h"
#include "rules/ratsnest.h"
#include <QList>
#include <QString>
#include <QStringList>

class myProject;
struct myComponent;
struct myDocument;
struct myObject;
struct node_data;

// The changes the update makes to the board. Every call leaves the board's
// lists consistent (nodes relinked, free nodes dropped).
class netlist_changes {
public:
    virtual ~netlist_changes() = default;
    // Removes the footprints, with every track run that ends on one of their
    // pads (from the pad up to the first via, pad or branch).
    virtual void remove_footprints(const QList<myComponent *> &footprints) = 0;
    virtual void set_ident_and_value(myComponent *footprint, const QString &ident, const QString &value) = 0;
    // Brings the first component of scratch onto the board as the footprint
    // of the schematic component (copies: scratch may be dropped after) and
    // returns it; nullptr when scratch holds none.
    virtual myComponent *add_footprint(myComponent *schematic, myDocument &scratch) = 0;
    // Gives a pad's node a net.
    virtual void set_pad_net(node_data *pad_node, int net) = 0;
    // Deletes free objects, with the track runs ending on the pads among them.
    virtual void delete_objects(const QList<myObject *> &objects) = 0;
};

// The changes made at once on the board, without history.
class direct_netlist_changes : public netlist_changes {
public:
    explicit direct_netlist_changes(myDocument &board) : board_(board) {}
    void remove_footprints(const QList<myComponent *> &footprints) override;
    void set_ident_and_value(myComponent *footprint, const QString &ident, const QString &value) override;
    myComponent *add_footprint(myComponent *schematic, myDocument &scratch) override;
    void set_pad_net(node_data *pad_node, int net) override;
    void delete_objects(const QList<myObject *> &objects) override;
private:
    myDocument &board_;
};

// One message of the report.
struct netlist_message {
    // information (a footprint added, as the schematic asks), warning or
    // critical (an error)
    report_kind kind = report_kind::warning;
    QString text;
};

struct netlist_report {
    QList<netlist_message> messages;
    net_counts counts;
    int active = 0;    // ratsnest lines
    bool cancelled = false;

    int warnings() const;
    int errors() const;
    int wired() const { return counts.connections - active; }
    bool has_error() const { return errors() > 0; }
    // "%n Pad(s), %n Via(s), %n Net(s)".
    QString summary_text() const;
    // "%n Active Ratsnests(s), %n Wired Ratsnests(s)".
    QString ratsnest_text() const;
    // "%n Warning(s), %n Error(s)".
    QString count_text() const;
    // The list as the report dialog shows it: the messages (or the success
    // line when there is none), the separator and the counts.
    QStringList list_lines() const;
};

// The success line, the separator of the list.
QString netlist_success_text();
QString netlist_separator_text();

struct netlist_update_options {
    QString footprint_folder;   // where footprint links point
    double grid = 0;            // the board grid pitch in document units; 0 or less: no rounding
    progress_callback progress; // reads and fills; false cancels
};

// Runs the update on the project's board. A cancelled run returns with
// `cancelled` set as soon as it sees it; the caller takes the changes back
// (the editor undoes its commands). Returns the report; `lines` receives the
// ratsnest when given.
netlist_report update_netlist(myProject &project, netlist_changes &changes, const netlist_update_options &options,
                              ratsnest *lines = nullptr);

// The grid pitch of a board in document units from the live settings (a
// size in thou or in millimetres).
double board_grid_pitch(double size, bool in_thou);

// v rounded to a multiple of pitch: the nearest (half away from zero), the
// next above or the next below; v itself when the pitch is 0 or less, or not
// a number.
enum class grid_rounding { nearest, up, down };
int round_to_grid(double pitch, qint64 v, grid_rounding how = grid_rounding::nearest);

// Moves a footprint by (dx, dy): its anchor, every object and every node of
// its objects once, even a node two objects share; objects refreshed.
void move_footprint(myDocument &board, myComponent &footprint, int dx, int dy);

// Copies the first component of scratch into the board's own records as the
// footprint of the schematic component (ident, value, link and idstamp from
// it; both become partners), without adding it to the board's lists. The new
// nodes are appended to nodes. Scratch's lists are emptied. nullptr when
// scratch holds no component.
myComponent *copy_footprint(myDocument &board, myDocument &scratch, myComponent *schematic, QList<node_data *> &nodes);

// Marks (and only marks: the marked flag, every other mark cleared) each
// unselected track run that ends on a selected pad of the board: from the pad
// up to the first via, pad or branch.
void mark_track_runs(myDocument &board);
