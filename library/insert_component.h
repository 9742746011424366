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

// Hands the part to the placing step. Until the placing tool carries a
// floating set, the part is placed at once, centred on the middle of the view
// and snapped to the grid (moved right in grid steps while another component
// is there), as one "Insert Component" step on the view's undo stack. A component without an idstamp gets a fresh one from the counter
// (negative on a board). Returns the component placed (nullptr: nothing).
myComponent *hand_to_placing(myGraphicsView *view, const library_part &part, int &idstamp_counter);
