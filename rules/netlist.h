#pragma once
// The netlist of a project's schematics, the pad nets it gives the board,
// and the refill of the board's ground planes that follows.
#include "rules/insulation.h"
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class myProject;
class reporter;
struct myComponent;
struct myDocument;
struct myObject;
struct node_data;

struct netlist_entry {
    QString name;                      // port or power text, ungated net name; empty for a pin
    myComponent *component = nullptr;  // the schematic component of a pin or ungated pin
    int pin = 0;                       // pin number, else 0
    int net = 0;
    myObject *pad = nullptr;           // the partner footprint's pad of that number
    QString given_name;                // the name before entries of one net took one name
};
using netlist = std::vector<netlist_entry>;

// The schematic sheets of the project in tab order.
QList<myDocument *> schematics_in_tab_order(const myProject &project);

// Pairs every board footprint with the schematic components of the same
// idstamp (schematics in tab order, components in list order): each of them
// (every gate of a symbol) takes the footprint as partner, the footprint
// takes the last; every other partner link is cleared.
void relink_partners(myProject &project);

// Builds the netlist from the schematics (tab order): every schematic node
// gets the number of its connected group of wires, ports, power symbols and
// pins give entries, ungated pins give one net each, and entries of one name
// share one net. Net numbers are not renumbered (gaps remain).
netlist build_netlist(myProject &project);

// Pad nets from the netlist: every board node with a net loses it, then
// every entry with a pad gives the pad's node the entry's net. A pad node's
// change goes through set_pad_net when given (an undo command), else it is
// made directly.
void assign_pad_nets(myDocument &board, const netlist &list,
                     const std::function<void(node_data *, int)> &set_pad_net = {});

// The net of a ground plane: the net of the last entry with the plane's
// name, now or before the merge gave its net the first name, or 0.
int plane_net(const netlist &list, const QString &name);

// What one refilled plane got.
struct plane_fill {
    myObject *plane = nullptr;
    int net = 0;
    int segments = 0;
    bool filled = false;   // false: refused (reported) or cancelled
};

// Netlist, pad nets, board nets, then every ground plane of the board
// filled in scene order (no footprint is added or removed). The old fill
// counts for nothing while the planes are refilled. Clears
// groundplanes_unfilled unless cancelled; `cancelled` tells (the planes are
// then left partly emptied: the caller puts back what it kept). A pad
// node's net change goes through set_pad_net when given, as in
// assign_pad_nets.
std::vector<plane_fill> refill_board(myProject &project, reporter &rep, const progress_callback &progress = {},
                                     bool *cancelled = nullptr,
                                     const std::function<void(node_data *, int)> &set_pad_net = {});
