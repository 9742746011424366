#pragma once
// What Insert Component places: a component built from the library browser's
// choice or from a gate still missing from the schematics, as new records of
// the current document, and the one step that hands it to placing.
#include <QList>
#include <QString>

class myGraphicsView;
class myProject;
class win_add_component;
struct available_part;
struct myComponent;
struct myDocument;
struct node_data;

// A component made for placing: records owned by the document, in none of
// its lists yet.
struct library_part {
    myComponent *component = nullptr;
    QList<node_data *> nodes;   // the anchor nodes of its pins or pads
    bool from_schematics = false;   // a gate still missing, copied from a sheet
};

// Copies src (of any document) into doc as new records: the component, its
// objects and their anchor nodes (listed in part.nodes). The devices text and
// the partner are not copied; nothing joins doc's lists.
library_part copy_component(const myComponent &src, myDocument &doc);

// The part the browser chose (its preview holds the file read): with a
// footprint name, the value becomes the item's name and the footprint link
// the item's link. A one-gate part gets a fresh ident and, when placed, a
// fresh idstamp; a multi-gate part starts at gate A with a fresh ident and a
// fresh idstamp for its gates. idstamp_counter is the project's counter.
library_part part_from_browser(win_add_component &browser, myDocument &doc, const myProject &project,
                               int &idstamp_counter);

// Gate a.part of the component a names (the last one found in the schematics
// in tab and list order), keeping its ident and idstamp; the pins are those of
// the gate. component is nullptr when no schematic holds that idstamp.
library_part part_from_available(const available_part &a, myDocument &doc, const myProject &project);

// Hands the part to the placing tool: a copy of the component, its objects
// and nodes becomes the floating set, centred on the pointer (the middle of
// the view when the pointer is elsewhere) and snapped; each click places it
// as one "Insert Component" step. A one-gate part gets a fresh idstamp (negative
// on a board) at every click and is named afresh for the next; a multi-gate
// part from the browser places its gates one after another under the ident
// and idstamp they share, then starts a new component; a gate from the
// schematics keeps its ident and idstamp and is placed once. False when there
// is nothing to place.
bool hand_to_placing(myGraphicsView *view, const library_part &part);
