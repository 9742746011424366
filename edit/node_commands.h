#pragma once
// The commands of the node-edit and component-edit right-click menus: a new
// node on the wire or a new vertex on the outline under the cursor, taking a
// node or vertex away, and a quarter turn of a part's ident or value. Each
// is one macro on the view's undo stack, named by the action's text; the
// view's document must be the current one.
#include <QString>

class myGraphicsView;

// A node on the targeted wire at the grid point nearest to where the menu
// opened (moved to a nearby free grid point when a node already sits
// there), splitting the wire in two; or a vertex before the targeted one of
// a polyline, polygon or ground plane. False when nothing is targeted.
bool insert_node(myGraphicsView &view, const QString &macro_text);
// The targeted node of a wire: a plain bend (two wires, no owner) becomes
// one straight wire; any other node loses all its wires. Or the targeted
// vertex of an outline, when enough are left. False when nothing is targeted.
bool delete_node(myGraphicsView &view, const QString &macro_text);
// A quarter turn of the targeted ident, or else value, about its own point.
bool rotate_component_text(myGraphicsView &view, bool clockwise, const QString &macro_text);
