// Cut, Copy, Paste and Duplicate: copies into sets of their own, fresh names
// for copies, and the placing of a set into a document.
#include "edit/clipboard.h"
#include "edit/edit_steps.h"
#include "edit/edit_transform.h"
#include "edit/mouse_tools.h"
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
#include <QCursor>
#include <QHash>
#include <QSet>
#include <QUndoStack>

namespace {

QString text(const char *s)
{
    return QCoreApplication::translate("clipboard", s);
}

// Copies made by any owner of records (a record set or a document).
template <class Arena>
record_lists copy_into(const record_lists &from, Arena &arena, const myDocument *context)
{
    record_lists out;
    // Maps each source node to its one copy, so objects that meet at a node still meet after
    // copying: two wires ending on the same node both end on its single copy, whether the node was
    // first reached through the list or through an object.
    QHash<const node_data *, node_data *> copy_of;
    copy_of.reserve(from.nodes.size());
    auto node_copy = [&](const node_data *n) -> node_data * {
        if (!n)
            return nullptr;
        auto it = copy_of.constFind(n);
        if (it != copy_of.constEnd())
            return it.value();
        // A node the list left out is copied all the same.
        node_data *c = arena.create_node(n->x, n->y);
        copy_of.insert(n, c);
        out.nodes.append(c);
        return c;
    };
    for (const node_data *n : from.nodes)
        node_copy(n);

    auto object_copy = [&](const myObject *o, myComponent *component) {
        myObject *c = arena.create_object(o->kind);
        *c = *o;
        // The assignment above also brought over the source's marks, net key, component and node
        // pointers. They are replaced here, and the nodes must be replaced before link_to_nodes,
        // or the copy would be linked to nodes of the source.
        c->selected = false;
        c->moving = false;
        c->marked = false;
        c->net_key = 0;
        c->component = component;
        c->node1 = node_copy(o->node1);
        c->node2 = node_copy(o->node2);
        undo_steps::link_to_nodes(c);
        return c;
    };

    out.objects.reserve(from.objects.size());
    for (const myObject *o : from.objects)
        if (o)
            out.objects.append(object_copy(o, nullptr));
    out.components.reserve(from.components.size());
    for (const myComponent *k : from.components) {
        if (!k)
            continue;
        myComponent *c = arena.create_component();
        // Components are copied field by field, unlike objects, so a field added to myComponent is
        // missing from the copies unless it gets a line here. The objects list has to be rebuilt
        // because it holds pointers to the source's objects.
        c->idstamp = k->idstamp;
        c->part = k->part;
        c->part_count = k->part_count;
        c->alias = k->alias;
        c->ident = k->ident;
        c->value = k->value;
        c->pin_number_visible = k->pin_number_visible;
        c->pin_name_visible = k->pin_name_visible;
        c->ungated_pins = k->ungated_pins;
        c->footprint_link = k->footprint_link;
        c->bounding_rect = k->bounding_rect;
        c->anchor = k->anchor;
        c->objects.reserve(k->objects.size());
        for (const myObject *o : k->objects)
            if (o)
                c->objects.append(object_copy(o, c));
        out.components.append(c);
    }
    // Refreshing waits until every object, node and component copy is linked, so none of these
    // calls sees a half-built set. Within a component the bounds come last, after its objects have
    // been refreshed.
    for (myObject *o : out.objects)
        o->refresh(context);
    for (myComponent *c : out.components) {
        for (myObject *o : c->objects)
            o->refresh(context);
        c->refresh_bounds();
    }
    return out;
}

bool is_pin_family(int kind)
{
    return kind == OBJ_PIN || kind == OBJ_PARTPIN;
}

// The smallest positive number not in used, searched from *next on (the
// numbers handed out before are in used as well, so the search only goes up).
int first_free(const QSet<int> &used, int &next)
{
    // The number found is not marked as taken, so the caller must insert it before asking again.
    // With 1, 2 and 4 in use and next at 1 this returns 3; once 3 is inserted, the following call
    // passes 4 and returns 5.
    while (used.contains(next))
        ++next;
    return next;
}

// Every object of the set: free ones, then those of its components.
template <class F>
void each_object(record_lists &set, F f)
{
    for (myObject *o : set.objects)
        f(o);
    for (myComponent *c : set.components)
        for (myObject *o : c->objects)
            f(o);
}

} // namespace

record_lists copy_records(const record_lists &from, record_set &into, const myDocument *context)
{
    record_lists out = copy_into(from, into, context);
    // copy_into only creates and links the records; these appends put them into the set's lists,
    // after whatever it already held. A caller that wants just the new copies clears the set
    // first.
    into.objects.append(out.objects);
    into.components.append(out.components);
    into.nodes.append(out.nodes);
    return out;
}

record_lists copy_records(const record_lists &from, myDocument &into)
{
    return copy_into(from, into, &into);
}

void clone_selection(myDocument &doc, record_set &set)
{
    set.clear();
    rebuild_selected_nodes(&doc);
    record_lists from;
    from.objects = doc.selection;
    from.components = doc.selected_components;
    from.nodes = doc.selected_nodes;
    copy_records(from, set, &doc);
}

void renumber(record_lists &set, const myDocument &doc, int file_type, const myProject *project)
{
    if (file_type == FILE_PROJECT) {
        for (myComponent *c : set.components)
            c->ident.clear();
        // The numbers taken after each alias the set uses: read from the
        // idents without building a text per component.
        QHash<QString, QSet<int>> used;
        for (const myComponent *c : set.components)
            used.insert(c->alias, QSet<int>());
        // The const_cast only fits doc into the list's element type; the loop below reads every
        // document through a const pointer.
        const QList<myDocument *> docs = project ? project->views : QList<myDocument *>{const_cast<myDocument *>(&doc)};
        for (const myDocument *d : docs)
            for (const myComponent *c : d->components)
                for (auto it = used.begin(); it != used.end(); ++it) {
                    // Each ident is tried against every alias of the set, since one alias can
                    // begin another. With aliases R and R1, the ident R12 takes 12 for R and 2 for
                    // R1, while RN1 takes nothing because N1 is not a number.
                    const QString &alias = it.key();
                    if (c->ident.size() <= alias.size() || !c->ident.startsWith(alias))
                        continue;
                    const QStringRef rest = c->ident.midRef(alias.size());
                    bool ok = false;
                    const int n = rest.toInt(&ok);
                    // "R01" or "R+1" is not the ident "R1".
                    if (ok && n > 0 && rest.at(0).isDigit() && rest.at(0) != QLatin1Char('0'))
                        it.value().insert(n);
                }
        // Per alias, the numbers below this one are taken.
        QHash<QString, int> next;
        // Each alias resumes after its last number instead of at 1. With R1 and R3 taken, two
        // copies with alias R become R2 and R4: the first skips 1 and stores 3 as the next start,
        // the second skips 3.
        for (myComponent *c : set.components) {
            QSet<int> &taken = used[c->alias];
            int n = next.value(c->alias, 1);
            while (taken.contains(n))
                ++n;
            taken.insert(n);
            c->ident = c->alias + QString::number(n);
            next.insert(c->alias, n + 1);
            for (myObject *o : c->objects)
                if (o->kind == OBJ_IDENT)
                    o->refresh(&doc);
        }
        return;
    }
    each_object(set, [](myObject *o) {
        if (is_pin_family(o->kind) || o->kind == OBJ_PAD)
            o->number = 0;
    });
    QSet<int> pins, pads;
    // Pins and pads are counted apart, and from the document's scene alone, so the copies' old
    // numbers play no part. With pins 1 and 2 and pad 1 in the scene, two copied pins become 3 and
    // 4 and a copied pad becomes 2.
    for (const myObject *o : doc.scene) {
        if (is_pin_family(o->kind))
            pins.insert(o->number);
        else if (o->kind == OBJ_PAD)
            pads.insert(o->number);
    }
    int next_pin = 1, next_pad = 1;
    each_object(set, [&](myObject *o) {
        if (is_pin_family(o->kind)) {
            o->number = first_free(pins, next_pin);
            pins.insert(o->number);
        } else if (o->kind == OBJ_PAD) {
            o->number = first_free(pads, next_pad);
            pads.insert(o->number);
        }
    });
}

QRect records_rect(const record_lists &set)
{
    // Starts as a null rectangle, which united ignores, so the result is not stretched to the
    // origin. An empty set returns it unchanged.
    QRect r;
    for (const myObject *o : set.objects)
        r = r.united(o->bounding_rect);
    for (const myComponent *c : set.components)
        r = r.united(c->bounding_rect);
    return r;
}

void translate_records(record_lists &set, int dx, int dy, const myDocument *context)
{
    if (dx == 0 && dy == 0)
        return;
    // The sums are made in 64 bits and clamped back to int, so a far shift cannot wrap a
    // coordinate round. Nodes move before the objects are refreshed, so a refresh that reads a
    // node finds its new place.
    for (node_data *n : set.nodes) {
        n->x = clamp_int(qint64(n->x) + dx);
        n->y = clamp_int(qint64(n->y) + dy);
    }
    for (myObject *o : set.objects) {
        o->translate(dx, dy);
        o->refresh(context);
    }
    for (myComponent *c : set.components) {
        c->translate(dx, dy);
        for (myObject *o : c->objects)
            o->refresh(context);
        c->refresh_bounds();
    }
}

record_lists place_records(myGraphicsView &view, const record_lists &set, bool keep_idstamps)
{
    myDocument *doc = view.document();
    QUndoStack *stack = view.undo_stack();
    app_state &g = globals();
    const bool library = g.open_file_type == FILE_SYMBOL || g.open_file_type == FILE_FOOTPRINT;
    record_lists placed = copy_records(set, *doc);
    // Nodes go in before the objects that end on them, and objects before components. A macro is
    // undone in reverse order, so the nodes leave last, after the objects placed on them.
    for (node_data *n : placed.nodes)
        stack->push(new add_node(*doc, n));
    for (myObject *o : placed.objects) {
        if (library && (o->kind == OBJ_PIN || o->kind == OBJ_PAD)) {
            o->text = QString::number(o->number);
            o->refresh(doc);
        }
        stack->push(new add_object(*doc, o));
    }
    for (myComponent *c : placed.components) {
        if (!keep_idstamps) {
            // One counter serves schematics and boards, and the sign tells them apart: from 41,
            // the next component gets 42 on a schematic and -42 on a board. The stamp is set
            // before the push, so the component enters the document with it.
            const int stamp = ++g.highest_idstamp;
            c->idstamp = doc->is_schematic ? stamp : -stamp;
        }
        stack->push(new add_component(*doc, c));
    }
    // Only the placed records are selected (new to the lists: appended
    // without a search).
    undo_steps::deselect_everything(doc);
    for (myObject *o : placed.objects) {
        o->selected = true;
        doc->selection.append(o);
    }
    for (myComponent *c : placed.components) {
        c->selected = true;
        for (myObject *o : c->objects)
            o->selected = true;
        doc->selected_components.append(c);
    }
    doc->selection_changed = true;
    rebuild_selected_nodes(doc);
    return placed;
}

// ---------------------------------------------------------------------------
// The commands

bool refuse_ident_or_value(const myGraphicsView &view, const char *verb)
{
    if (!ident_or_value_refused(view))
        return false;
    report_warning(text("Can't %1 Ident or Value").arg(QCoreApplication::translate("clipboard", verb)),
                   text("Error"));
    return true;
}

namespace {

bool has_selection(const myDocument *doc)
{
    return doc && (!doc->selection.isEmpty() || !doc->selected_components.isEmpty());
}

// Copies the selection onto the clipboard.
void fill_clipboard(myGraphicsView &view)
{
    app_state &g = globals();
    clipboard_state &clip = g.clipboard;
    clone_selection(*view.document(), clip.records);
    // paste_allowed later compares the kind and file type with those of the target. The serial
    // changes with each fill, so two fills can be told apart even when they hold the same records.
    clip.schematic = view.document()->is_schematic;
    clip.file_type = g.open_file_type;
    ++clip.serial;
}

// The common start of Paste, Duplicate and Insert Component, once the
// floating set is filled.
bool begin_placing(myGraphicsView &view, int purpose, bool rename = true)
{
    app_state &g = globals();
    myDocument *doc = view.document();
    record_set &floating = g.floating;
    if (!floating.holds_something()) {
        floating.clear();
        return false;
    }
    g.placing_purpose = purpose;
    if (rename)
        renumber(floating, *doc, g.open_file_type, g.project.get());
    myGraphicsView::updates_paused pause(&view);
    deselect_all(doc);
    // The moving marks are clear here: the operation in progress has just
    // been ended (which clears them), and nothing else leaves them set. A
    // walk over every object and node to clear them again would cost a
    // large board as much as the rest of a duplicate.
    const QRect r = records_rect(floating);
    // The sums are made in 64 bits because left + right can overflow an int. With the set's centre
    // at x 200 on the grid and the pointer snapped to 500, the set moves by 300.
    const QPoint centre = nearest_grid(&view, int((qint64(r.left()) + r.right()) / 2),
                                       int((qint64(r.top()) + r.bottom()) / 2));
    const QPoint to = placing_anchor(view);
    translate_records(floating, clamp_int(qint64(to.x()) - centre.x()), clamp_int(qint64(to.y()) - centre.y()), doc);
    view.start_placing(to);
    return true;
}

} // namespace

QPoint placing_anchor(myGraphicsView &view)
{
    // QCursor::pos is in screen coordinates, so it is mapped into the viewport before being tested
    // against its rectangle.
    QPoint at = view.viewport()->mapFromGlobal(QCursor::pos());
    if (!view.viewport()->rect().contains(at))
        at = view.viewport_centre();
    const QPointF p = view.mapToScene(at);
    return snap(&view, qRound(p.x()), qRound(p.y())).point;
}

bool copy_selection(myGraphicsView &view)
{
    // Checked before anything else, so a refusal leaves the operation in progress and the current
    // tool alone.
    if (refuse_ident_or_value(view, QT_TRANSLATE_NOOP("clipboard", "copy")))
        return false;
    finish_operation(&view);
    set_tool(&view, myGraphicsView::tool_select);
    if (!has_selection(view.document()))
        return false;
    fill_clipboard(view);
    globals().placing_purpose = placing_paste;
    return true;
}

bool cut_selection(myGraphicsView &view)
{
    if (refuse_ident_or_value(view, QT_TRANSLATE_NOOP("clipboard", "cut")))
        return false;
    finish_operation(&view);
    set_tool(&view, myGraphicsView::tool_select);
    myDocument *doc = view.document();
    if (!has_selection(doc))
        return false;
    // The clipboard is filled first because it copies from the selection, which delete_selection
    // then removes.
    fill_clipboard(view);
    globals().placing_purpose = placing_paste;
    myGraphicsView::updates_paused pause(&view);
    QUndoStack *stack = view.undo_stack();
    // Both commands sit in one macro, so a single Undo brings the records back and undoes
    // clipboard_clear with them.
    stack->beginMacro(text("Cut"));
    prepare_selection(view);
    stack->push(new delete_selection(*doc));
    stack->push(new clipboard_clear);
    stack->endMacro();
    globals().highlight_active = false;
    return true;
}

bool paste_allowed(const myDocument &doc, int file_type)
{
    const clipboard_state &clip = globals().clipboard;
    return clip.holds_something() && clip.schematic == doc.is_schematic && clip.file_type == file_type;
}

bool start_paste(myGraphicsView &view)
{
    app_state &g = globals();
    finish_operation(&view);
    if (!paste_allowed(*view.document(), g.open_file_type))
        return false;
    // copy_records appends, so leftovers of an earlier placement must go first. Renaming and
    // moving then happen on the floating copies, and the clipboard keeps its own for the next
    // Paste.
    g.floating.clear();
    copy_records(g.clipboard.records, g.floating, view.document());
    return begin_placing(view, placing_paste);
}

bool start_duplicate(myGraphicsView &view)
{
    if (refuse_ident_or_value(view, QT_TRANSLATE_NOOP("clipboard", "duplicate")))
        return false;
    finish_operation(&view);
    if (!has_selection(view.document()))
        return false;
    clone_selection(*view.document(), globals().floating);
    return begin_placing(view, placing_duplicate);
}

bool start_insert_placing(myGraphicsView &view)
{
    return begin_placing(view, placing_add_component, false);
}

void duplicate_by(myGraphicsView &view, int dx, int dy)
{
    app_state &g = globals();
    myDocument *doc = view.document();
    if (!has_selection(doc))
        return;
    myGraphicsView::updates_paused pause(&view);
    record_set copies;
    // The selection is read here, so this must come before deselect_all. The set can be local
    // because place_records makes its own copies in the document.
    clone_selection(*doc, copies);
    renumber(copies, *doc, g.open_file_type, g.project.get());
    deselect_all(doc);
    set_moving_marks(*doc, moving_marks::reset);
    translate_records(copies, dx, dy, doc);
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(text("Duplicate"));
    place_records(view, copies);
    // Runs inside the macro, so whatever it pushes is undone together with the copies.
    automatic_join(view);
    stack->endMacro();
    // The copies stay selected; the clipboard is emptied as by any placement.
    g.clipboard.clear();
    finish_operation(&view);
}
