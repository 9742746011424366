/*
 * Turns, mirrors, flips, re-widths or deletes what is selected in a view's document, each
 * operation going onto the view's undo stack as one macro. Where geometry is moved or removed, the
 * list of selected nodes is rebuilt first, the selection is cut loose inside the macro, and the
 * commands follow. Rotation and mirroring run through one routine and differ only in the step
 * handed to their commands. Updates of the view stay off until the operation returns.
 */
#include "edit/edit_transform.h"
#include "edit/edit_steps.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/report.h"
#include <QCoreApplication>
#include <QUndoStack>

namespace {

QString text(const char *s)
{
    return QCoreApplication::translate("edit_transform", s);
}

// Repainting waits until the operation is over.
struct paused {
    myGraphicsView &v;
    // Updates that were already off on entry are left off on exit, so these guards can nest and
    // only the one that found them on turns them back on.
    bool was;
    explicit paused(myGraphicsView &view) : v(view), was(view.updatesEnabled())
    {
        if (was)
            v.setUpdatesEnabled(false);
    }
    ~paused()
    {
        if (was)
            v.setUpdatesEnabled(true);
    }
};

bool ident_or_value_selected(const myDocument &doc)
{
    for (const myObject *o : doc.selection)
        if (o->kind == OBJ_IDENT || o->kind == OBJ_VALUE)
            return true;
    // In a symbol or footprint file the ident and value belong to the edited
    // component and are selected on their own.
    for (const myObject *o : doc.scene)
        if (o->selected && (o->kind == OBJ_IDENT || o->kind == OBJ_VALUE))
            return true;
    return false;
}

// The rotate and mirror operations share everything but their commands.
void turn_selection(myGraphicsView &view, bool rotate, bool flag, const QString &macro_text)
{
    myDocument *doc = view.document();
    if (!doc)
        return;
    paused pause(view);
    // Taken once, before anything is pushed: a push runs its command at once, and every command of
    // the macro must turn about the same point.
    const QPoint c = transform_centre(view);
    rebuild_selected_nodes(doc);
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(macro_text);
    prepare_selection(view);
    const transform_step step = rotate ? transform_step::turned(c.x(), c.y(), flag)
                                       : transform_step::mirrored(c.x(), c.y(), flag);
    // The loops walk copies of the lists, read after the preparation, so a command that alters the
    // document's own list while it runs can't disturb the iteration.
    const QList<node_data *> nodes = doc->selected_nodes;
    for (node_data *n : nodes)
        stack->push(new node_transform(*doc, n, step));
    const QList<myObject *> objects = doc->selection;
    for (myObject *o : objects)
        stack->push(new object_transform(*doc, o, step));
    const QList<myComponent *> components = doc->selected_components;
    for (myComponent *k : components)
        stack->push(new component_transform(*doc, k, step));
    // Joining inside the macro lets a single undo take back the turn and the joins together.
    automatic_join(view);
    stack->endMacro();
}

} // namespace

QPoint transform_centre(myGraphicsView &view)
{
    myDocument *doc = view.document();
    QPoint c;
    // One object selected beside the component is enough to make the rectangle decide instead.
    if (doc->selection.isEmpty() && doc->selected_components.size() == 1) {
        c = doc->selected_components.first()->anchor;
    } else {
        const QRect r = selection_rectangle(&view, true);
        // The sum is formed in 64 bits because two edges at 2000000000 add up to 4000000000, past
        // the range of int, while their half fits again.
        c = QPoint(int((qint64(r.left()) + r.right()) / 2), int((qint64(r.top()) + r.bottom()) / 2));
    }
    // A schematic goes to the grid whatever the snap mode, which is consulted only for a board.
    if (doc->is_schematic)
        return nearest_grid(&view, c.x(), c.y());
    if (snap_mode(&view) != 'N')
        return snap(&view, c.x(), c.y()).point;
    return c;
}

void rotate_selection(myGraphicsView &view, bool clockwise, const QString &macro_text)
{
    turn_selection(view, true, clockwise, macro_text);
}

void mirror_selection(myGraphicsView &view, bool horizontal, const QString &macro_text)
{
    turn_selection(view, false, horizontal, macro_text);
}

void change_side_of_selection(myGraphicsView &view, const QString &macro_text)
{
    myDocument *doc = view.document();
    // Leaving before beginMacro keeps an empty step off the undo stack.
    if (!doc || doc->is_schematic)
        return;
    paused pause(view);
    rebuild_selected_nodes(doc);
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(macro_text);
    board_rip_up(view);
    const QList<myComponent *> components = doc->selected_components;
    for (myComponent *k : components)
        stack->push(new change_footprint_side(*doc, k));
    stack->endMacro();
}

void set_width_of_selection(myGraphicsView &view, double width, const QString &macro_text)
{
    myDocument *doc = view.document();
    // Components don't count here: with no object selected, no macro is opened.
    if (!doc || doc->selection.isEmpty())
        return;
    paused pause(view);
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(macro_text);
    const QList<myObject *> objects = doc->selection;
    for (myObject *o : objects)
        stack->push(new change_wire_width(*doc, o, width));
    stack->endMacro();
}

bool ident_or_value_refused(const myGraphicsView &view)
{
    const int type = globals().open_file_type;
    return view.document() && (type == FILE_SYMBOL || type == FILE_FOOTPRINT)
           && ident_or_value_selected(*view.document());
}

bool delete_selected(myGraphicsView &view)
{
    myDocument *doc = view.document();
    if (!doc)
        return false;
    // Checked before the macro opens, so a refusal leaves the undo stack as it was.
    if (ident_or_value_refused(view)) {
        report_warning(text("Can't delete Ident or Value"), text("Error"));
        return false;
    }
    paused pause(view);
    rebuild_selected_nodes(doc);
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(text("Delete"));
    prepare_selection(view);
    stack->push(new delete_selection(*doc));
    stack->endMacro();
    globals().highlight_active = false;
    return true;
}
