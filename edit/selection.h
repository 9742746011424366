#pragma once
// What lies under the cursor, how the selection of a document is kept and
// changed, and the selection commands (all, track, net, Tab cycling).
//
// Positions are in document units unless a name says device pixels. The
// selection lists themselves live in the document record (myDocument::
// selection, selected_components, selected_nodes); the click candidates live
// in the view (candidate_objects, candidate_components).
#include <QPoint>
#include <QRect>

class myGraphicsView;
struct myComponent;
struct myDocument;
struct myObject;
struct node_data;

// ---- hit testing ----

// Raster hit test at the view's current scale: true when o, painted in
// white, has a pixel within 4 pixels left/up or 2 pixels right/down of the
// document point (x, y). Objects on no visible layer are never hit.
bool object_hits_point(myGraphicsView *view, myObject *o, int x, int y);
// The same for the segment of a polyline, polygon or ground plane that ends
// at the view's edited_vertex.
bool segment_hits_point(myGraphicsView *view, myObject *o, int x, int y);

// Fills the view's two candidate lists with what a click at (x, y) hits:
// components (once each) and free objects, a run of free wires joined end to
// end counting once. Sets the document's selection_changed. Returns the
// candidate count (both lists together).
int collect_candidates(myGraphicsView *view, int x, int y);
// The same by walking every object of the scene itself; collect_candidates
// reads compact copies of the bounding rectangles instead (edit/hit_cache.h)
// and walks like this while objects are being moved. Both give the same
// lists in the same order and leave the same marks.
int collect_candidates_full(myGraphicsView *view, int x, int y);

// ---- click and rubber-band selection of the select tool ----

enum class click_action {
    none,          // the click only changed the selection
    move,          // start moving (or dragging) the selection
    rubber_band    // start a rubber band
};

// The decision of a left press with the select tool. Collects the candidates
// at press (document units), then applies Alt-cycling, Shift toggling or the
// plain selection rules, reading the view's shift_alone / alt_alone flags;
// press_device is the press in viewport pixels (tested against the
// selection rectangle on screen).
click_action click_select(myGraphicsView *view, const QPoint &press, const QPoint &press_device);
// The same at the press position P of the process (globals().tools.press).
click_action click_select(myGraphicsView *view, const QPoint &press_device);

// Toggles the first candidate: the first candidate object, or the first
// candidate component when no object was hit.
void toggle_first_candidate(myGraphicsView *view);

// The rectangle a rubber band from press to release encloses: left/top at
// the smaller coordinates, |dx| x |dy| units large.
QRect rubber_band_rect(const QPoint &press, const QPoint &release);
// Toggles every free object and every component lying entirely inside r
// (visible ones only) and sets selection_changed.
void rubber_band_select(myGraphicsView *view, const QRect &r);
// Nothing happens when release equals press.
void rubber_band_select(myGraphicsView *view, const QPoint &press, const QPoint &release);

// ---- the selection lists ----

// Sets the flag of o; a free object enters or leaves doc's selection list.
void set_selected(myDocument *doc, myObject *o, bool flag);
void set_selected(myGraphicsView *view, myObject *o, bool flag);
// Sets the flag of c and of all its objects; c enters or leaves the
// selected-components list.
void set_component_selected(myDocument *doc, myComponent *c, bool flag);
void set_component_selected(myGraphicsView *view, myComponent *c, bool flag);
// Empties the selection, the selected components and the selected nodes and
// sets selection_changed. The view version also repaints the view when
// something was selected. Works on any view, current or not.
void deselect_all(myDocument *doc);
void deselect_all(myGraphicsView *view);
// Every free object and every component, and every node as a selected node.
void select_all(myGraphicsView *view);
// Selects wire w and the wires chained to it: through plain joints of at
// most two wires and vias of at most two connections; with connected set
// also through branches and vias of any count. Stops at any other owner.
// Walks without recursion, so chains of any length are safe.
void select_track(myGraphicsView *view, myObject *w, bool connected);
// Select Track / Select Connected Tracks from the first object of the
// selection (nothing happens unless it is a wire).
void select_track_from_selection(myGraphicsView *view, bool connected);
// Selects every wire whose net number equals that of the first selected
// object, when the net of its node1 is positive. The nets are compared as
// the nodes hold them.
void select_net(myGraphicsView *view);
// Tab: selects the visible item that follows the last selected one (a
// component first, then free objects), wrapping to the first.
void select_tab(myGraphicsView *view);

// The union rectangle of the selection (null when empty). With force set it
// is recomputed (and the selected nodes rebuilt, the window's actions
// refreshed, selection_changed cleared); otherwise the cached one is given.
QRect selection_rectangle(myGraphicsView *view, bool force);
// selection_rectangle(view, selection_changed) mapped to the viewport around
// its centre, at least 7 pixels from the centre to each side; a null
// rectangle when nothing is selected.
QRect selection_rect_device(myGraphicsView *view);
// Whether the viewport point p lies inside selection_rect_device.
bool inside_selection_device(myGraphicsView *view, const QPoint &p);

// Both end nodes of every selected wire and the anchor node of every
// selected pin, pad, via, port or power (free or of a selected component),
// each once.
void rebuild_selected_nodes(myDocument *doc);

// ---- hovering of the node-edit and component-edit tools ----

// Node edit: keeps or finds the wire end, vertex or segment under the
// cursor position c. Returns true when a target changed (the view was then
// deselected and repainted).
bool node_edit_hover(myGraphicsView *view, const QPoint &c);
// Component edit: keeps or finds the ident, value or pad under the raw
// point. Returns true when a target changed.
bool component_edit_hover(myGraphicsView *view, const QPoint &raw);
