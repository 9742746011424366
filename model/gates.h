#pragma once
// Multi-gate components: the visible pins of the gate a component shows, the
// gates still missing from the schematics, and the next free ident.
#include <QList>
#include <QString>

struct myComponent;
struct myDocument;
struct node_data;
class myProject;

// The letter of gate p ('A' for 1, 'B' for 2, ...).
QChar gate_letter(int part);

// Rebuilds the visible pins of a multi-gate component for its current part:
// every pin of the component leaves the component, the scene of doc and, with
// its anchor node, node_list; then each partpin of the current gate, in object
// order, gives a pin (a copy of the partpin) with a new anchor node at its
// point. The new records are made by doc; the nodes join node_list (the
// document's nodes, or the floating set's while placing) and the pins join
// doc's scene when in_scene is set. A component of one gate (part count below
// 2) is left alone: its pins are its only pins.
void rebuild_gate_pins(myComponent &c, myDocument &doc, QList<node_data *> &node_list, bool in_scene);

// Gate advance of a multi-gate component being placed (after each placed
// gate, and once at the start with no gate chosen yet, part 0): a gate k with
// 1 <= k < part count becomes k + 1 under the same ident and gate idstamp;
// otherwise the part becomes 1, the ident next_free_ident(alias) over the
// project and extra, and gate_idstamp the counter + 1 (the counter growing by
// one). The visible pins are then rebuilt for the new gate into node_list
// (not into the scene: the component is not placed yet).
void advance_gate(myComponent &c, myDocument &doc, QList<node_data *> &node_list, int &gate_idstamp,
                  int &idstamp_counter, const myProject *project,
                  const QList<myComponent *> &extra = QList<myComponent *>());

// One gate missing from the schematics: the component's ident, its idstamp
// and the gate number.
struct available_part {
    QString ident;
    int idstamp = 0;
    int part = 0;
    // The combo-box text: the ident followed by the gate letter.
    QString text() const;
};

// The gates of multi-gate components that no schematic holds: schematics in
// project order and their components in list order; each idstamp once, with
// the ident and part count of the first component seen with it.
QList<available_part> available_parts(const myProject &project);

// The alias followed by the smallest positive number n such that no component
// of any schematic or board of the project, and none of extra (the floating
// set), has that ident.
QString next_free_ident(const QString &alias, const myProject *project,
                        const QList<myComponent *> &extra = QList<myComponent *>());
