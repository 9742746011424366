#pragma once
// The steps that mouse gestures and edit commands are built from: the moving
// marks that say what follows the drag offset, the preparations that cut a
// selection loose from what stays behind, the joining of coincident
// schematic nodes, and the commit of a drag or move of the selection.
//
// Every step that changes the document pushes undo commands on the view's
// own stack. The commands act on the current document, so the view's
// document must be globals().current_document while a step runs.
class myGraphicsView;
struct myDocument;
struct node_data;

// What set_moving_marks does with the marks.
enum class moving_marks {
    reset,   // nothing moves; the drag offset goes back to (0, 0)
    move,    // the selected objects and every selected node move whole
    drag,    // the selected objects move; wires attached to them stretch
};

// Sets the `moving` flag of the document's objects and the `moving_end` flag
// of its nodes for a drag or move of the selection, or clears them all.
// The selected-nodes list must be current.
void set_moving_marks(myDocument &doc, moving_marks mode);

// Whether the layer ranges [a1, a2] and [b1, b2] have a layer in common.
bool layer_ranges_overlap(int a1, int a2, int b1, int b2);

// The node `n` would be joined with: the first other node of the document's
// nodes list at exactly n's position such that at most one of the two has an
// owner and their layer ranges overlap; nullptr when there is none.
node_data *join_partner(const myDocument &doc, const node_data *n);

// Schematic: every selected pin, port or power symbol whose wires are not all
// selected like it leaves them behind on a free node of their own (so a
// selected symbol leaves its unselected wires, and a selected wire leaves an
// unselected pin). Sets gesture_prepared.
void schematic_disconnection(myGraphicsView &view);

// Board: every unselected track run that ends on a selected pad is deleted,
// from the pad up to the first via, pad or branch. Sets gesture_prepared.
void board_rip_up(myGraphicsView &view);

// The preparation that fits the document: disconnection on a schematic,
// rip-up on a board.
void prepare_selection(myGraphicsView &view);

// Schematic only (does nothing on a board): each selected node that lies
// exactly on another node it may join (see join_partner) is joined with it.
void automatic_join(myGraphicsView &view);

// The first step of a move gesture: opens the macro "Move" on the view's
// stack and runs the preparation inside it. The macro stays open for
// commit_drag_or_move (or for close_move_gesture when the gesture ends
// without a displacement).
void begin_move_gesture(myGraphicsView &view);
// Closes the macro begin_move_gesture opened; what the preparation did stays
// as one undoable step.
void close_move_gesture(myGraphicsView &view);

// Commits a drag (drag = true, macro "Drag") or a move (macro "Move") of the
// selection by (dx, dy), after set_moving_marks has marked what moves: moves
// the selected objects, components and the nodes that go with them, joins
// coincident nodes on a schematic and closes the macro. With
// move_macro_open the macro begin_move_gesture opened is continued instead of
// opening one. A zero displacement pushes nothing (an open move macro is
// closed all the same).
void commit_drag_or_move(myGraphicsView &view, int dx, int dy, bool drag, bool move_macro_open = false);
