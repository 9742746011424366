#pragma once
// Where positions snap: the grid of a view, the snap mode, snapping to
// nodes, whole-step displacements, and the drawing constraints (45 degrees,
// squares, the L-shaped route of schematic wires). What a position snaps to
// is the view's current tool's answer (edit/mouse_tool_base.h: fine grid,
// node capture, copper layers, the pointer rule). The press P and cursor C
// positions with their nodes are the window's record of the gesture
// (globals().tools), which the view copies into each tool_event.
#include <QPoint>

class myGraphicsView;
struct myDocument;
struct node_data;

struct snap_result {
    QPoint point;
    node_data *node = nullptr;
};

// Grid pitch of the view for its current tool, in document units.
double grid_spacing(myGraphicsView *view);
// 'N' none, 'G' grid, 'I' nodes and grid.
char snap_mode(myGraphicsView *view);
// The grid line nearest to x for pitch s; on a tie the one farther from zero.
int nearest_grid_line(double s, int x);
QPoint nearest_grid(myGraphicsView *view, int x, int y);
// Each component in whole grid steps.
QPoint snap_displacement(myGraphicsView *view, int dx, int dy);
inline QPoint snap_displacement(myGraphicsView *view, const QPoint &d) { return snap_displacement(view, d.x(), d.y()); }
// The snapped point and the node found there (nullptr when none).
snap_result snap(myGraphicsView *view, int x, int y);

// The node capturing (x, y) when snapping to nodes, for the layer window
// lo..hi: the first in document order whose layers meet the window and
// whose radius (half the owner's smaller side, raised to half the pen of a
// connection within the window) reaches the point. snap() reads a compact
// copy of the nodes (edit/hit_cache.h); this walks the nodes themselves and
// gives the same answer.
node_data *capture_node_full(const myDocument *doc, int lo, int hi, int x, int y);

// Layer window of node matching for the view's tool: lo..hi.
void snap_layers(myGraphicsView *view, int &lo, int &hi);

// 45-degree constraint from p toward q.
QPoint constrain_45(const QPoint &p, const QPoint &q);
// Square constraint from p toward q (circles and rectangles).
QPoint constrain_square(const QPoint &p, const QPoint &q);
// Corner of the L-shaped route of a schematic wire from p toward the raw
// point q; state is the routing direction ('?', 'T', 'B', 'L', 'R'), kept
// between moves.
QPoint orthogonal_corner(myGraphicsView *view, const QPoint &p, const QPoint &q, char &state);

// The cursor position C (and its node, and for schematic wires the routing
// corner G) from the raw scene point, by tool; written to globals().tools
// and returned. Reads the view's control_alone flag.
snap_result cursor_from_raw(myGraphicsView *view, int x, int y);
// Every left press: the previous press is remembered, the click count
// grows, P becomes snap(x, y) on the first click and C on later ones.
void press_update(myGraphicsView *view, int x, int y);
