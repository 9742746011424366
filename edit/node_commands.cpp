#include "edit/node_commands.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QRandomGenerator>
#include <QUndoStack>

namespace {

QPoint scene_at(myGraphicsView &view, const QPoint &device)
{
    const QPointF p = view.mapToScene(device);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

// Snaps to the grid whatever the board's snapping says; the node already
// lying on the grid point, if any, comes with it.
snap_result grid_snap(myGraphicsView &view, const QPoint &p)
{
    char &mode = globals().settings.live.PCB_grid_snap;
    const char saved = mode;
    mode = 'G';
    const snap_result r = snap(&view, p.x(), p.y());
    mode = saved;
    return r;
}

// Enough vertices stay for the outline to remain one.
bool vertex_may_go(const myObject &o)
{
    return o.kind == OBJ_POLYLINE ? o.points.size() >= 3 : o.points.size() >= 4;
}

node_data *far_end(const myObject *wire, const node_data *node)
{
    return wire->node1 == node ? wire->node2 : wire->node1;
}

} // namespace

bool insert_node(myGraphicsView &view, const QString &macro_text)
{
    myDocument *doc = view.document();
    if (!doc || (!view.edited_wire && !view.edited_polygon))
        return false;
    QUndoStack *stack = view.undo_stack();
    const QPoint device = view.viewport()->mapFromGlobal(view.node_menu_position);
    const snap_result first = grid_snap(view, scene_at(view, device));

    if (myObject *wire = view.edited_wire) {
        // A node already there: look around the menu point, a little wider
        // each time, for a grid point of its own.
        snap_result r = first;
        QRandomGenerator *random = QRandomGenerator::global();
        for (int n = 1; r.node && n <= 1000; ++n) {
            const int ry = int(random->bounded(1 << 30));
            const int rx = int(random->bounded(1 << 30));
            r = grid_snap(view, scene_at(view, device + QPoint(rx % n - n / 2, ry % n - n / 2)));
        }
        if (r.node)
            return false;   // every grid point near the menu holds a node
        stack->beginMacro(macro_text);
        node_data *node = doc->create_node(r.point.x(), r.point.y());
        stack->push(new add_node(*doc, node));
        stack->push(new connection_insert_node(*doc, wire, node));
        stack->endMacro();
        return true;
    }
    myObject *outline = view.edited_polygon;
    const int index = qBound(0, view.edited_vertex, outline->points.size());
    stack->beginMacro(macro_text);
    stack->push(new pol_insert_node(*doc, outline, index, first.point.x(), first.point.y()));
    stack->endMacro();
    return true;
}

bool delete_node(myGraphicsView &view, const QString &macro_text)
{
    myDocument *doc = view.document();
    if (!doc)
        return false;
    QUndoStack *stack = view.undo_stack();
    if (view.edited_wire && view.edited_node) {
        node_data *node = view.edited_node;
        deselect_all(&view);
        stack->beginMacro(macro_text);
        const QList<myObject *> wires = node->connections;
        if (wires.size() == 2 && !node->owner && wires[0] != wires[1]) {
            // A plain bend is straightened: one wire from end to end.
            myObject *a = wires[0];
            node_data *from = far_end(a, node);
            node_data *to = far_end(wires[1], node);
            if (from != to) {
                myObject *straight = doc->create_object(OBJ_WIRE);
                straight->layer = a->layer;
                straight->layer_to = a->layer_to;
                straight->pen_width = a->pen_width;
                straight->node1 = from;
                straight->node2 = to;
                // It keeps the net of the two wires it stands for (one of
                // them may not have a net yet); two nets meet: -1.
                const int na = a->net_key, nb = wires[1]->net_key;
                straight->net_key = na == nb || nb == 0 ? na : na == 0 ? nb : -1;
                straight->refresh(doc);
                stack->push(new add_object(*doc, straight));
                deselect_all(&view);
            }
        }
        for (myObject *w : wires)
            set_selected(doc, w, true);
        rebuild_selected_nodes(doc);
        stack->push(new delete_selection(*doc));
        view.edited_wire = nullptr;
        view.edited_node = nullptr;
        stack->endMacro();
        return true;
    }
    if (view.edited_polygon && view.vertex_targeted && vertex_may_go(*view.edited_polygon)
        && view.edited_vertex >= 0 && view.edited_vertex < view.edited_polygon->points.size()) {
        deselect_all(&view);
        stack->beginMacro(macro_text);
        stack->push(new pol_del_node(*doc, view.edited_polygon, view.edited_vertex));
        stack->endMacro();
        view.edited_polygon = nullptr;
        view.vertex_targeted = false;
        return true;
    }
    return false;
}

bool rotate_component_text(myGraphicsView &view, bool clockwise, const QString &macro_text)
{
    myObject *text = view.edited_ident ? view.edited_ident : view.edited_value;
    if (!text || !view.document())
        return false;
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(macro_text);
    stack->push(new rotate_obj(*view.document(), text->x1, text->y1, text, clockwise));
    stack->endMacro();
    return true;
}
