#pragma once
// Small boards and schematics for the drill and bill-of-materials tests:
// holes of given size, span and position, components of given ident, value
// and gates.
#include "model/document.h"

namespace output_fixtures {

// A pad or via from layer `from` to layer `to` with its anchor node at (x, y).
inline myObject *hole(myDocument &board, int kind, int from, int to, int drill, int x, int y, bool selected = false)
{
    node_data *n = board.create_node(x, y);
    board.nodes.append(n);
    myObject *o = board.create_object(static_cast<unsigned char>(kind));
    o->layer = static_cast<unsigned char>(from);
    o->layer_to = static_cast<unsigned char>(to);
    o->drill = drill;
    o->width = drill + 2000;
    o->height = drill + 2000;
    o->node1 = n;
    n->owner = o;
    o->selected = selected;
    board.scene.add(o);
    o->refresh(&board);
    return o;
}

inline myObject *through_pad(myDocument &board, int drill, int x, int y, bool selected = false)
{
    return hole(board, OBJ_PAD, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, drill, x, y, selected);
}

inline myObject *via(myDocument &board, int drill, int x, int y, bool selected = false)
{
    return hole(board, OBJ_VIA, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, drill, x, y, selected);
}

// A component on a schematic sheet with its ident and value; gates > 1 makes
// it gate `part` of a multi-gate part.
inline myComponent *component(myDocument &sheet, const QString &ident, const QString &value, int idstamp = 0,
                              int gates = 1, int part = 1)
{
    myComponent *c = sheet.create_component();
    c->alias = ident.left(1);
    c->ident = ident;
    c->value = value;
    c->idstamp = idstamp;
    c->part_count = gates;
    c->part = part;
    sheet.components.append(c);
    return c;
}

} // namespace output_fixtures
