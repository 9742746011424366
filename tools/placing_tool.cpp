/*
 * Carries a floating set of records along with the snapped pointer and, on a click, puts a copy of
 * it into the document as one undo macro. The set lives in globals().floating, while reference_
 * remembers where it currently stands. start must set that point first, because move shifts the
 * set only by the difference from it. press leads to place, which either ends the operation or
 * prepares the set for the next copy, and finish empties the set and brings back the select tool.
 */
#include "tools/placing_tool.h"
#include "edit/clipboard.h"
#include "edit/edit_steps.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/component.h"
#include "model/document.h"
#include "model/gates.h"
#include "model/globals.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include <QCoreApplication>
#include <QPainter>
#include <QUndoStack>

int placing_tool::code() const
{
    return myGraphicsView::tool_placing;
}

// Returned by reference, so a caller can replace the text and later placements name their macro
// with the new one.
QString &placing_tool::add_component_text()
{
    static QString t = QStringLiteral("Insert Component");
    return t;
}

void placing_tool::start(const QPoint &reference)
{
    reference_ = reference;
}

void placing_tool::press(const tool_event &)
{
    if (globals().tools.operation_in_progress)
        place();
}

void placing_tool::move(const tool_event &e)
{
    app_state &g = globals();
    if (!g.tools.operation_in_progress)
        return;
    myGraphicsView &v = view();
    {
        myGraphicsView::updates_paused pause(&v);
        const QPoint to = snap_displacement(&v, e.cursor);
        // Shifts by the step since the last move. With the reference at (100, 100), a pointer
        // target of (120, 100) moves the set by 20; a following target of (130, 100) moves it by
        // 10 only because reference_ was updated.
        translate_records(g.floating, to.x() - reference_.x(), to.y() - reference_.y(), v.document());
        reference_ = to;
    }
    v.viewport()->setCursor(Qt::SizeAllCursor);
}

void placing_tool::place()
{
    app_state &g = globals();
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    // Checked before the macro opens, so an empty set ends the operation without leaving an empty
    // step in the history.
    if (!doc || !g.floating.holds_something()) {
        finish_operation(&v);
        return;
    }
    const int purpose = g.placing_purpose;
    const bool gates = v.gate_placement;
    const bool keep = v.keep_idstamp;
    QString name = purpose == placing_duplicate ? QCoreApplication::translate("clipboard", "Duplicate")
                   : purpose == placing_paste   ? QCoreApplication::translate("clipboard", "Paste")
                                                : add_component_text();
    {
        myGraphicsView::updates_paused pause(&v);
        QUndoStack *stack = v.undo_stack();
        stack->beginMacro(name);
        // Gates keep the floating component's idstamp: the one their
        // component shares (or, for a gate taken from the schematics, its own).
        place_records(v, g.floating, gates);
        // Pastes and duplicates skip this, as their operation ends below.
        if (purpose == placing_add_component) {
            // The next click places a further copy, named afresh, or the
            // next gate of a multi-gate part.
            clone_selection(*doc, g.floating);
            // Three cases: a whole component is renumbered, a gate placement moves on to the next
            // gate, and a gate that keeps its idstamp is left alone because its operation ends
            // after this click.
            if (!gates)
                renumber(g.floating, *doc, g.open_file_type, g.project.get());
            else if (!keep)
                advance_floating_gate(*doc);
        }
        // Runs before endMacro, so that whatever it pushes is undone together with the placement.
        automatic_join(v);
        deselect_all(doc);
        stack->endMacro();
    }
    // A library placement passes both branches unless gates and keep are both set; it then stays
    // in progress for the next click.
    if (purpose != placing_add_component) {
        g.clipboard.clear();
        finish_operation(&v);
    } else if (gates && keep) {
        finish_operation(&v);
    }
}

void placing_tool::advance_floating_gate(const myDocument &doc)
{
    app_state &g = globals();
    record_set &set = g.floating;
    for (myComponent *c : set.components) {
        advance_gate(*c, set.arena(), set.nodes, c->idstamp, g.highest_idstamp, g.project.get());
        for (myObject *o : c->objects)
            o->refresh(&doc);
        c->refresh_bounds();
    }
}

void placing_tool::finish()
{
    myGraphicsView &v = view();
    // Placing marks nothing of the document as moving (the floating set is
    // apart from it and moves itself), so there are no marks to clear: only
    // the drag offset goes back, without a walk over a large board.
    globals().drag_offset = QPoint(0, 0);
    globals().floating.clear();
    // Slot 1 is for a board; slot 0 serves a schematic and also the case of no document. It is set
    // before restore_tool runs.
    globals().tools.remembered_tool[v.document() && !v.document()->is_schematic ? 1 : 0] =
        myGraphicsView::tool_select;
    v.restore_tool();
}

void placing_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const app_state &g = globals();
    const myDocument *doc = view().document();
    if (!doc || !g.tools.operation_in_progress)
        return;
    paint_context ctx;
    ctx.doc = doc;
    ctx.current_tool = code();
    ctx.operation_in_progress = true;
    const QColor s = selection_colour(*doc);
    // The pen and brush are shared state, so both are coloured before the first paint_object call.
    shared_pen.setColor(s);
    shared_brush.setColor(s);
    for (const myComponent *c : g.floating.components)
        for (const myObject *o : c->objects)
            paint_object(*o, painter, m, ctx);
    for (const myObject *o : g.floating.objects)
        paint_object(*o, painter, m, ctx);
}
