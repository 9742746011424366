#pragma once
// Cut, Copy, Paste and Duplicate, and the steps they are built from: copying
// records into a set of their own or into a document, giving copies fresh
// idents or pin and pad numbers, and placing a set into a document.
//
// The clipboard (globals().clipboard) and the floating set
// (globals().floating) hold copies that belong to no document: placing
// copies them again into fresh records of the target document, so nothing a
// document owns is ever shared with them.
#include "model/record_set.h"
#include <QPoint>
#include <QRect>
#include <QString>

class myGraphicsView;
class myProject;
struct myDocument;

// Why the floating set is being placed.
enum placing_purpose { placing_paste = 0, placing_duplicate = 1, placing_add_component = 2 };

// Copies of the records of `from`, made as records of `into`. Every node an
// object refers to is copied once (through a table local to this copy), so
// a copy never points outside what was copied: wires are listed in their
// copied nodes' connections, pins, pads, vias, ports and power symbols own
// their copied nodes. Components keep idstamp, ident, value, alias, gate,
// visibility flags, ungated pins, footprint link and anchor; not their
// devices text nor their partner. Objects are refreshed in the context of
// `context` (schematic or board layout). Returns the copies.
record_lists copy_records(const record_lists &from, record_set &into, const myDocument *context);
record_lists copy_records(const record_lists &from, myDocument &into);

// The selection of doc (free objects, components, and the nodes they end
// on; the selected-nodes list is rebuilt first) copied into set, which is
// emptied first.
void clone_selection(myDocument &doc, record_set &set);

// Gives the copies in set names of their own. In a project (file_type
// FILE_PROJECT) every component gets the first free ident of its alias: the
// alias and the smallest positive number no component of any schematic or
// board of the project (of doc alone without one) and no other component
// of the set has. In a symbol or footprint file every pin, partpin and pad
// gets the smallest positive number no object of its family in doc or in
// the set has (pins and partpins are one family, pads the other).
void renumber(record_lists &set, const myDocument &doc, int file_type, const myProject *project);

// The union of the bounding rectangles of the set's objects and components.
QRect records_rect(const record_lists &set);
// Moves every node, object and component of the set by (dx, dy) and
// refreshes the objects in the context of doc.
void translate_records(record_lists &set, int dx, int dy, const myDocument *context);

// The placing step: copies the set into fresh records of the view's
// document and pushes add_node, add_object and add_component for them (in a
// symbol or footprint file a pin or pad shows its number as its text first;
// each component gets a new idstamp from the project's counter, negative on
// a board). The placed records end up selected, with the selected-nodes
// list rebuilt. The caller opens and closes the macro.
record_lists place_records(myGraphicsView &view, const record_lists &set, bool keep_idstamps = false);

// ---- the commands ----

// The ident/value rule: in a symbol or footprint file an ident or value
// cannot be cut, copied or duplicated. Shows "Can't <verb> Ident or Value"
// and returns true when it refuses.
bool refuse_ident_or_value(const myGraphicsView &view, const char *verb);

// Copy: the selection is copied onto the clipboard with the kind of the
// document and the type of the open file. False when refused or nothing is
// selected.
bool copy_selection(myGraphicsView &view);
// Cut: copy, then delete the selection as one step "Cut" whose undo also
// forgets the clipboard (unless something else was put there since).
bool cut_selection(myGraphicsView &view);
// Whether Paste fits the document: the clipboard holds an object or a
// component copied from a document of the same kind in the same type of file.
bool paste_allowed(const myDocument &doc, int file_type);
// Paste and Duplicate: fill the floating set (copies of the clipboard, or
// of the selection), rename its copies, deselect everything and make the
// placing tool current with the set centred on the pointer (the snapped
// centre of the set on the snapped pointer). False when there is nothing to
// place or Duplicate is refused.
bool start_paste(myGraphicsView &view);
bool start_duplicate(myGraphicsView &view);
// Insert Component: the floating set, filled and named by the caller, is
// placed as Paste places it (the same start, without renaming); the
// placement stays for further copies until Escape.
bool start_insert_placing(myGraphicsView &view);
// Where a placement starting now puts the centre of the set: the pointer
// when it is over the view, else the middle of the view; snapped.
QPoint placing_anchor(myGraphicsView &view);

// Edit Position's Duplicate: copies of the selection, renamed, moved by
// (dx, dy) and placed as one step "Duplicate"; the copies stay selected.
void duplicate_by(myGraphicsView &view, int dx, int dy);
