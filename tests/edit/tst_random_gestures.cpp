// The example project edited by a long seeded random sequence of gestures
// (drags and moves of the selection, node drags, rotations, mirrors, side
// changes of footprints, deletions, now and then an undo; in a second run
// also cut, copy, paste, duplicate, Edit Position, wire width, and a sheet
// copied from and removed before the paste; in a third run routes of the
// wire tool onto nodes and wires, with prompts answered at random and
// Finish here or Finish on via), each one macro on its
// document's undo stack as the user's operation pushes it. After every step
// the connections must be whole; undoing everything must give back exactly
// the design that was loaded (the file written is the opened one, byte for
// byte), and redoing everything exactly the edited one. The nets of nodes
// other than pads are derived, so the board nets are recomputed before
// each comparison.
#include "dialogs/layout_length.h"
#include "dialogs/win_move_to.h"
#include "edit/clipboard.h"
#include "edit/design_form.h"
#include "edit/edit_steps.h"
#include "edit/edit_transform.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "io/file_format.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"
#include "tools/mouse_tool.h"
#include "tools/placing_tool.h"
#include "tools/route_tool.h"
#include "edit/tool_window.h"
#include <QCheckBox>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

// The properties dialog of the insertion tools, answered at random:
// rejected, accepted as proposed, or accepted with a new text.
struct random_dialog : tool_window {
    std::mt19937 *rng = nullptr;
    void show_status(const QString &) override {}
    void clear_status() override {}
    void repaint_views() override {}
    void popup_route_menu(bool, const QPoint &) override {}
    std::optional<object_properties> edit_new_object(myObject &o, const QString &) override
    {
        const unsigned roll = (*rng)() % 4;
        if (roll == 0)
            return std::nullopt;
        object_properties v = object_properties::of(o);
        if (roll == 1)
            v.text = QStringLiteral("N%1").arg((*rng)() % 100);
        return v;
    }
};

QString source(const QString &relative)
{
    return source_path(relative);
}

struct edited_design {
    test_state state;
    std::vector<std::unique_ptr<myGraphicsView>> views;
    std::mt19937 rng;
    QStringList log;   // the gestures applied, for a failure message
    QHash<const myDocument *, int> loaded_size;
    // Cut, copy, paste, duplicate, Edit Position, wire width and a removed
    // sheet join the gestures.
    bool clipboard_gestures = false;
    // Routes with the wire tool join the gestures.
    bool route_gestures = false;
    // Figures, boxes and one-click insertions (texts, ports, powers, vias,
    // some on free wire ends) join the gestures.
    bool drawing_gestures = false;
    random_dialog dialog;
    QByteArray opened;   // the XML text of the opened file

    explicit edited_design(unsigned seed) : rng(seed)
    {
        globals().project = std::make_unique<myProject>();
        dialog.rng = &rng;
        install_tool_window(&dialog);
    }
    ~edited_design()
    {
        install_tool_window(nullptr);
        for (auto &v : views)
            v->undo_stack()->clear();
        views.clear();
        globals().current_document = nullptr;
    }
    myProject &project() { return *globals().project; }
    // The XML text the writer gives for the design as it is now.
    QByteArray written() { return build_xml(project(), FILE_PROJECT); }

    bool load(const QString &path)
    {
        int type = 0;
        if (!read_container(path, opened) || !read_file(path, project(), type) || type != FILE_PROJECT)
            return false;
        globals().open_file_type = type;
        // Footprints know their schematic components, as in the program.
        relink_partners(project());
        for (myDocument *doc : project().views) {
            // Nodes nothing uses are dropped on opening.
            QList<node_data *> kept;
            for (node_data *n : doc->nodes)
                if (n->owner || !n->connections.isEmpty())
                    kept.append(n);
            doc->nodes = kept;
            loaded_size.insert(doc, doc->scene.size());
            install_mouse_tools();
            views.push_back(std::make_unique<myGraphicsView>(doc));
        }
        return !views.empty();
    }

    int pick(int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    QList<QStringList> forms() const
    {
        QList<QStringList> out;
        for (const auto &v : views) {
            // The nets of nodes other than pads are derived from the pads.
            if (!v->document()->is_schematic)
                recompute_board_nets(*v->document(), true);
            out << design_form::of(*v->document());
        }
        return out;
    }
    QString broken() const
    {
        for (const auto &v : views) {
            const QString b = design_form::broken_invariant(*v->document());
            if (!b.isEmpty())
                return v->document()->name + QStringLiteral(": ") + b;
        }
        return QString();
    }
    QString difference(const QList<QStringList> &a, const QList<QStringList> &b) const
    {
        for (int i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return QStringLiteral("document %1, %2").arg(i).arg(design_form::first_difference(a[i], b[i]));
        return QString();
    }

    // A random selection of one to three free objects and components.
    bool select_some(myGraphicsView &view, bool components_only = false)
    {
        myDocument *doc = view.document();
        deselect_all(doc);
        QList<myObject *> free;
        if (!components_only)
            for (myObject *o : doc->scene)
                if (!o->component)
                    free.append(o);
        const int total = free.size() + doc->components.size();
        if (total == 0)
            return false;
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i) {
            const int k = pick(total);
            if (k < free.size())
                set_selected(doc, free[k], true);
            else
                set_component_selected(doc, doc->components[k - free.size()], true);
        }
        rebuild_selected_nodes(doc);
        return true;
    }

    QPoint displacement(myGraphicsView &view)
    {
        // Up to six grid steps each way, sometimes along one axis only.
        const double s = grid_spacing(&view) > 0 ? grid_spacing(&view) : 2500;
        int dx = int((pick(13) - 6) * s), dy = int((pick(13) - 6) * s);
        if (chance(25))
            dy = 0;
        return snap_displacement(&view, dx, dy);
    }

    // One gesture on a random document; false when it found nothing to do.
    bool gesture()
    {
        myGraphicsView &view = *views[pick(int(views.size()))];
        myDocument *doc = view.document();
        globals().current_document = doc;
        globals().tools.gesture_prepared = false;
        if (route_gestures && chance(30)) {
            const bool done = route_gesture(view);
            deselect_all(doc);
            return done;
        }
        if (drawing_gestures && chance(40))
            return drawing_gesture(view);
        if (clipboard_gestures && chance(30)) {
            const bool done = clipboard_gesture(view);
            set_moving_marks(*doc, moving_marks::reset);
            deselect_all(doc);
            return done;
        }
        const bool sch = doc->is_schematic;
        const int roll = pick(100);
        bool done = true;
        if (roll < 25) {                       // drag the selection
            if (!select_some(view))
                return false;
            const QPoint d = displacement(view);
            log << QStringLiteral("drag %1,%2 on %3").arg(d.x()).arg(d.y()).arg(doc->name);
            set_moving_marks(*doc, moving_marks::drag);
            commit_drag_or_move(view, d.x(), d.y(), true);
        } else if (roll < 45) {                // move the selection
            if (!select_some(view))
                return false;
            const QPoint d = displacement(view);
            log << QStringLiteral("move %1,%2 on %3").arg(d.x()).arg(d.y()).arg(doc->name);
            set_moving_marks(*doc, moving_marks::move);
            // The first move of the pointer opens the macro with the preparation.
            const bool opened = !d.isNull();
            if (opened)
                begin_move_gesture(view);
            commit_drag_or_move(view, d.x(), d.y(), false, opened);
        } else if (roll < 60) {                // rotate
            if (!select_some(view))
                return false;
            const bool right = chance(50);
            log << QStringLiteral("rotate %1 on %2").arg(right ? "right" : "left", doc->name);
            rotate_selection(view, right, right ? QStringLiteral("Rotate Right") : QStringLiteral("Rotate Left"));
        } else if (roll < 72) {                // mirror (schematic) or change side (board)
            if (sch) {
                if (!select_some(view))
                    return false;
                const bool h = chance(50);
                log << QStringLiteral("mirror %1 on %2").arg(h ? "h" : "v", doc->name);
                mirror_selection(view, h, h ? QStringLiteral("Mirror Horizontal") : QStringLiteral("Mirror Vertical"));
            } else {
                if (!select_some(view, true))
                    return false;
                log << QStringLiteral("change side on %1").arg(doc->name);
                change_side_of_selection(view, QStringLiteral("Change Footprint Side"));
            }
        } else if (roll < 76 && doc->scene.size() > loaded_size.value(doc) * 2 / 3) {
            // Delete, while most of the design is still there to edit.
            if (!select_some(view))
                return false;
            log << QStringLiteral("delete on %1").arg(doc->name);
            done = delete_selected(view);
        } else if (roll < 96) {                // drag a wire's end node
            done = node_drag(view);
        } else if (roll < 98) {                // step back: the next gesture drops what was undone
            QUndoStack *st = view.undo_stack();
            if (!st->canUndo())
                return false;
            log << QStringLiteral("undo on %1").arg(doc->name);
            deselect_all(doc);
            st->undo();
        } else {                               // undo and redo the last step
            QUndoStack *st = view.undo_stack();
            if (!st->canUndo())
                return false;
            log << QStringLiteral("undo+redo on %1").arg(doc->name);
            deselect_all(doc);
            st->undo();
            deselect_all(doc);
            st->redo();
        }
        set_moving_marks(*doc, moving_marks::reset);
        deselect_all(doc);
        return done;
    }

    // The placement under way put down at its source's place plus d, as a
    // click there does.
    bool place_at(myGraphicsView &view, const QRect &source, const QPoint &d)
    {
        auto *t = dynamic_cast<placing_tool *>(view.tool());
        if (!t)
            return false;
        const QRect now = records_rect(globals().floating);
        translate_records(globals().floating, source.left() + d.x() - now.left(), source.top() + d.y() - now.top(),
                          view.document());
        t->place();
        return true;
    }

    // A sheet that lives for one gesture: what the clipboard holds is pasted
    // on it (a paste across sheets), a wire is drawn, everything on it is
    // copied, and the sheet is removed before any later paste.
    bool scratch_sheet()
    {
        project_entry *e = project().add_document(DOC_SCHEMATIC, QStringLiteral("Scratch"));
        myDocument *doc = e->doc;
        install_mouse_tools();
        auto view = std::make_unique<myGraphicsView>(doc);
        globals().current_document = doc;
        if (paste_allowed(*doc, FILE_PROJECT)) {
            const QRect source = records_rect(globals().clipboard.records);
            if (start_paste(*view))
                place_at(*view, source, QPoint(0, 0));
        }
        node_data *a = doc->create_node(0, 0);
        node_data *b = doc->create_node(25000, 0);
        doc->nodes << a << b;
        myObject *w = doc->create_object(OBJ_WIRE);
        w->layer = w->layer_to = LAYER_WIRE;
        w->pen_width = 1000;
        w->node1 = a;
        w->node2 = b;
        a->connections << w;
        b->connections << w;
        w->refresh(doc);
        doc->scene.add(w);
        select_all(view.get());
        const bool copied = copy_selection(*view);
        view->undo_stack()->clear();
        view.reset();
        project().remove_entry(project().entries.size() - 1);
        globals().current_document = nullptr;
        log << QStringLiteral("copy from a removed sheet");
        return copied;
    }

    bool clipboard_gesture(myGraphicsView &view)
    {
        myDocument *doc = view.document();
        const bool sch = doc->is_schematic;
        const int roll = pick(100);
        if (roll < 15) {
            if (!select_some(view))
                return false;
            log << QStringLiteral("copy on %1").arg(doc->name);
            return copy_selection(view);
        }
        if (roll < 25) {
            if (doc->scene.size() <= loaded_size.value(doc) * 2 / 3 || !select_some(view))
                return false;
            log << QStringLiteral("cut on %1").arg(doc->name);
            return cut_selection(view);
        }
        if (roll < 45) {
            if (!paste_allowed(*doc, FILE_PROJECT))
                return false;
            const QRect source = records_rect(globals().clipboard.records);
            const QPoint d = displacement(view);
            log << QStringLiteral("paste %1,%2 on %3").arg(d.x()).arg(d.y()).arg(doc->name);
            return start_paste(view) && place_at(view, source, d);
        }
        if (roll < 65) {
            if (!select_some(view))
                return false;
            record_lists selected;
            selected.objects = doc->selection;
            selected.components = doc->selected_components;
            const QRect source = records_rect(selected);
            const QPoint d = displacement(view);
            log << QStringLiteral("duplicate %1,%2 on %3").arg(d.x()).arg(d.y()).arg(doc->name);
            return start_duplicate(view) && place_at(view, source, d);
        }
        if (roll < 80) {
            if (sch || !select_some(view))
                return false;
            const QPoint d = chance(20) ? QPoint(0, 0) : displacement(view);
            const bool dup = chance(50);
            log << QStringLiteral("edit position %1 %2,%3 on %4").arg(dup ? "duplicate" : "drag").arg(d.x()).arg(d.y()).arg(doc->name);
            win_move_to dialog(&view, QStringLiteral("Edit Position"));
            if (dialog.relative)
                dialog.relative->setChecked(true);
            dialog.x_input->set_value(d.x());
            dialog.y_input->set_value(globals().y_axis_is_up ? -d.y() : d.y());
            (dup ? dialog.duplicate_button : dialog.drag_button)->click();
            return true;
        }
        if (roll < 92) {
            if (sch)
                return false;
            deselect_all(doc);
            QList<myObject *> wires;
            for (myObject *o : doc->scene)
                if (o->kind == OBJ_WIRE && !o->component)
                    wires << o;
            if (wires.isEmpty())
                return false;
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                wires[pick(wires.size())]->set_selected(true, doc);
            const double width = QList<double>{1000, 2500, 5000, 12000}[pick(4)];
            log << QStringLiteral("wire width %1 on %2").arg(width).arg(doc->name);
            set_width_of_selection(view, width, QStringLiteral("Wire Width"));
            return true;
        }
        return scratch_sheet();
    }

    // ---- drawing and insertion tools, driven as the view drives them ----

    // A point near something of the document: a node moved by a few grid steps.
    QPoint near_point(myGraphicsView &view)
    {
        const myDocument *doc = view.document();
        QPoint p;
        if (!doc->nodes.isEmpty()) {
            const node_data *n = doc->nodes[pick(doc->nodes.size())];
            p = QPoint(n->x, n->y);
        }
        return p + displacement(view);
    }
    // A wire end that nothing else uses, if the document has one.
    node_data *free_end(myGraphicsView &view)
    {
        QList<node_data *> ends;
        for (node_data *n : view.document()->nodes)
            if (!n->owner && n->connections.size() == 1)
                ends << n;
        return ends.isEmpty() ? nullptr : ends[pick(ends.size())];
    }
    void tool_press(myGraphicsView &view, const QPoint &p)
    {
        press_update(&view, p.x(), p.y());
        view.tool()->press(gesture_event(QPoint(), p));
    }
    void tool_move(myGraphicsView &view, const QPoint &p)
    {
        cursor_from_raw(&view, p.x(), p.y());
        view.tool()->move(gesture_event(QPoint(), p));
    }
    void tool_release(myGraphicsView &view, const QPoint &p)
    {
        globals().tools.release = globals().tools.cursor;
        globals().tools.release_node = globals().tools.cursor_node;
        view.tool()->release(gesture_event(QPoint(), p));
    }

    bool drawing_gesture(myGraphicsView &view)
    {
        myDocument *doc = view.document();
        const bool sch = doc->is_schematic;
        deselect_all(doc);
        const int roll = pick(100);
        if (roll < 30) {                       // a figure of one to four clicks
            const int tools[] = {myGraphicsView::tool_polyline, myGraphicsView::tool_polygon,
                                 myGraphicsView::tool_groundplane};
            const int tool = tools[pick(sch ? 2 : 3)];
            doc->current_layer = sch ? LAYER_NORMAL : QList<unsigned char>{LAYER_SILK_TOP, LAYER_COPPER_TOP,
                                                                         LAYER_COPPER_BOTTOM, LAYER_BOARD}[pick(4)];
            view.set_tool(tool);
            const int clicks = 1 + pick(4);
            log << QStringLiteral("figure %1 of %2 clicks on %3").arg(tool).arg(clicks).arg(doc->name);
            QPoint p = near_point(view);
            for (int i = 0; i < clicks; ++i) {
                tool_move(view, p);
                tool_press(view, p);
                tool_release(view, p);
                if (!chance(15))               // now and then a double click
                    p += displacement(view);
            }
            tool_move(view, p + displacement(view));
            if (chance(50))
                view.tool()->right_press(tool_event{});
            else
                view.finish_operation();
        } else if (roll < 50) {                // a box dragged open
            const int tool = chance(50) ? myGraphicsView::tool_rectangle : myGraphicsView::tool_circle;
            view.set_tool(tool);
            const QPoint from = near_point(view);
            const QPoint to = chance(10) ? from : from + displacement(view);
            log << QStringLiteral("box %1 from %2,%3 on %4").arg(tool).arg(from.x()).arg(from.y()).arg(doc->name);
            tool_move(view, from);
            tool_press(view, from);
            tool_move(view, to);
            tool_release(view, to);
        } else {                               // one click, one dialog
            QList<int> tools;
            if (sch)
                tools = {myGraphicsView::tool_text, myGraphicsView::tool_port, myGraphicsView::tool_power};
            else
                tools = {myGraphicsView::tool_text, myGraphicsView::tool_padvia, myGraphicsView::tool_padvia};
            const int tool = tools[pick(tools.size())];
            if (!sch)
                doc->current_layer = chance(50) ? LAYER_COPPER_TOP : LAYER_SILK_BOTTOM;
            view.set_tool(tool);
            node_data *end = chance(60) ? free_end(view) : nullptr;
            const QPoint at = end ? QPoint(end->x, end->y) : near_point(view);
            log << QStringLiteral("insert %1 at %2,%3%4 on %5").arg(tool).arg(at.x()).arg(at.y())
                       .arg(end ? QStringLiteral(" (free end)") : QString(), doc->name);
            tool_move(view, at);
            tool_press(view, at);
            tool_release(view, at);
        }
        view.set_tool(myGraphicsView::tool_select);
        set_moving_marks(*doc, moving_marks::reset);
        deselect_all(doc);
        return true;
    }

    // Node edit: the end of a wire pulled away from what it joins, put down
    // elsewhere, joined to a node that lies there.
    bool node_drag(myGraphicsView &view)
    {
        myDocument *doc = view.document();
        QList<myObject *> wires;
        for (myObject *o : doc->scene)
            if (o->kind == OBJ_WIRE && !o->component)
                wires.append(o);
        if (wires.isEmpty())
            return false;
        myObject *w = wires[pick(wires.size())];
        node_data *n = chance(50) ? w->node1 : w->node2;
        QPoint d = displacement(view);
        // Sometimes onto another node, so that the join has work to do.
        if (chance(30) && doc->nodes.size() > 1) {
            node_data *m = doc->nodes[pick(doc->nodes.size())];
            d = QPoint(m->x - n->x, m->y - n->y);
        }
        if (d.isNull())
            return false;
        log << QStringLiteral("drag node %1,%2 by %3,%4 on %5").arg(n->x).arg(n->y).arg(d.x()).arg(d.y()).arg(doc->name);
        deselect_all(doc);
        set_moving_marks(*doc, moving_marks::reset);
        w->moving = true;
        n->moving_end = true;
        if (!n->owner && n->connections.size() == 2)
            for (myObject *c : n->connections)
                c->moving = true;
        QUndoStack *st = view.undo_stack();
        st->beginMacro(QStringLiteral("Drag Node"));
        if (n->owner || n->connections.size() > 2)
            st->push(new split_node(*doc, n));
        st->push(new connection_move_node(*doc, d.x(), d.y(), n));
        if (node_data *partner = join_partner(*doc, n))
            st->push(new join_node(*doc, n, partner));
        st->endMacro();
        return true;
    }

    // ---- routes ----

    // A click of the wire tool at q, as the view hands it on: the pointer
    // moves there, the press is snapped, the tool acts.
    void route_click(myGraphicsView &view, route_tool &t, const QPoint &q)
    {
        cursor_from_raw(&view, q.x(), q.y());
        press_update(&view, q.x(), q.y());
        t.press(gesture_event(QPoint(), q));
    }

    // A point for the route to go to: an existing node, the middle of an
    // axis-parallel wire (a junction), or a few grid steps away.
    QPoint route_point(myGraphicsView &view, const QPoint &from)
    {
        myDocument *doc = view.document();
        const int roll = pick(100);
        if (roll < 30 && !doc->nodes.isEmpty()) {
            const node_data *n = doc->nodes[pick(doc->nodes.size())];
            return QPoint(n->x, n->y);
        }
        if (roll < 55) {
            QList<const myObject *> axis;
            for (const myObject *o : doc->scene)
                if (o->kind == OBJ_WIRE && o->node1 && o->node2
                    && (o->node1->x == o->node2->x || o->node1->y == o->node2->y))
                    axis << o;
            if (!axis.isEmpty()) {
                const myObject *w = axis[pick(axis.size())];
                const QPoint mid((w->node1->x + w->node2->x) / 2, (w->node1->y + w->node2->y) / 2);
                return snap(&view, mid.x(), mid.y()).point;
            }
        }
        return from + displacement(view);
    }

    // One route of a few segments: onto nodes and wires, with the design
    // rule prompts answered at random, ended by Escape, Finish here or
    // Finish on via.
    bool route_gesture(myGraphicsView &view)
    {
        myDocument *doc = view.document();
        view.set_tool(myGraphicsView::tool_wire);
        auto *t = dynamic_cast<route_tool *>(view.tool());
        if (!t)
            return false;
        if (!doc->is_schematic)
            doc->current_layer = chance(70) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM;
        scripted_reporter &answers = state.reporter;
        answers.answers.clear();
        for (int i = 0; i < 8; ++i)
            answers.answers << (chance(60) ? QStringLiteral("&Accept") : QStringLiteral("&Step Backward."));
        const int before = view.undo_stack()->count();
        QPoint at = route_point(view, QPoint(0, 0));
        QStringList points{QStringLiteral("%1,%2").arg(at.x()).arg(at.y())};
        route_click(view, *t, at);
        for (int i = 0, n = 1 + pick(4); i < n && globals().tools.operation_in_progress; ++i) {
            at = route_point(view, at);
            points << QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
            route_click(view, *t, at);
        }
        QString end = QStringLiteral("escape");
        if (globals().tools.operation_in_progress) {
            const int roll = pick(100);
            globals().tools.context_position = at + displacement(view);
            if (roll < 30) {
                end = QStringLiteral("finish here");
                t->finish_here();
            } else if (roll < 60 && !doc->is_schematic) {
                end = QStringLiteral("finish on via");
                t->finish_on_via();
            }
        }
        view.finish_operation();
        view.set_tool(myGraphicsView::tool_select);
        answers.answers.clear();
        answers.messages.clear();
        log << QStringLiteral("route %1 then %2 on %3").arg(points.join(QLatin1Char(' ')), end, doc->name);
        return view.undo_stack()->count() > before;
    }

    // Undoes every step of every document as Undo does, checking the
    // connections after each one.
    QString undo_all()
    {
        for (auto &v : views) {
            globals().current_document = v->document();
            while (v->undo_stack()->canUndo()) {
                deselect_all(v->document());
                v->undo_stack()->undo();
                const QString b = broken();
                if (!b.isEmpty())
                    return QStringLiteral("after an undo: ") + b;
            }
        }
        return QString();
    }
    QString redo_all()
    {
        for (auto &v : views) {
            globals().current_document = v->document();
            while (v->undo_stack()->canRedo()) {
                deselect_all(v->document());
                v->undo_stack()->redo();
                const QString b = broken();
                if (!b.isEmpty())
                    return QStringLiteral("after a redo: ") + b;
            }
        }
        return QString();
    }
};

} // namespace

class tst_random_gestures : public QObject {
    Q_OBJECT
private slots:
    void undo_all_restores_the_design_data();
    void undo_all_restores_the_design();
    void clipboard_gestures_undo_to_the_opened_file_data();
    void clipboard_gestures_undo_to_the_opened_file();
    void route_gestures_undo_to_the_opened_file_data();
    void route_gestures_undo_to_the_opened_file();
    void drawing_gestures_undo_to_the_opened_file_data();
    void drawing_gestures_undo_to_the_opened_file();
};

void tst_random_gestures::undo_all_restores_the_design_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    for (unsigned seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u, 377u, 610u, 987u, 1597u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 400;
    // Sequences that once broke: a loop wire split off a node lost one of
    // its two listings; a loop joined to another node kept one end behind.
    QTest::newRow("seed 1125, loop split off") << 1125u << 400;
    QTest::newRow("seed 1169, loop joined") << 1169u << 400;
}

void tst_random_gestures::clipboard_gestures_undo_to_the_opened_file_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    for (unsigned seed : {4u, 7u, 11u, 19u, 42u, 99u, 256u, 1001u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 300;
}

void tst_random_gestures::clipboard_gestures_undo_to_the_opened_file()
{
    undo_all_restores_the_design();
}

void tst_random_gestures::route_gestures_undo_to_the_opened_file_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    for (unsigned seed : {6u, 17u, 23u, 77u, 123u, 500u, 2024u, 31337u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 300;
}

void tst_random_gestures::route_gestures_undo_to_the_opened_file()
{
    undo_all_restores_the_design();
}

void tst_random_gestures::drawing_gestures_undo_to_the_opened_file_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    for (unsigned seed : {6u, 10u, 23u, 77u, 314u, 2718u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 300;
}

void tst_random_gestures::drawing_gestures_undo_to_the_opened_file()
{
    undo_all_restores_the_design();
}

void tst_random_gestures::undo_all_restores_the_design()
{
    QFETCH(unsigned, seed);
    QFETCH(int, steps);
    edited_design d(seed);
    d.clipboard_gestures = QTest::currentTestFunction() == QLatin1String("clipboard_gestures_undo_to_the_opened_file");
    d.route_gestures = QTest::currentTestFunction() == QLatin1String("route_gestures_undo_to_the_opened_file");
    d.drawing_gestures = QTest::currentTestFunction() == QLatin1String("drawing_gestures_undo_to_the_opened_file");
    QVERIFY(d.load(source(QStringLiteral("data/Projects/Power_Indicator.mvx"))));
    QVERIFY2(d.broken().isEmpty(), qPrintable(d.broken()));
    const QList<QStringList> original = d.forms();

    int applied = 0;
    for (int i = 0; i < steps; ++i) {
        if (d.gesture())
            ++applied;
        const QString b = d.broken();
        QVERIFY2(b.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(i).arg(d.log.value(d.log.size() - 1), b)));
    }
    // Steps undone at the very end are taken again, so that the edited
    // design is the top of every history.
    const QString last = d.redo_all();
    QVERIFY2(last.isEmpty(), qPrintable(last));
    // The sequence really edited the design.
    QVERIFY(applied > steps / 2);
    const QList<QStringList> edited = d.forms();
    QVERIFY(edited != original);

    const QString u = d.undo_all();
    QVERIFY2(u.isEmpty(), qPrintable(u));
    QVERIFY2(d.forms() == original, qPrintable(d.difference(d.forms(), original)));
    // Everything is back where it stood: the file written is the opened one.
    QVERIFY(d.written() == d.opened);

    const QString r = d.redo_all();
    QVERIFY2(r.isEmpty(), qPrintable(r));
    QVERIFY2(d.forms() == edited, qPrintable(d.difference(d.forms(), edited)));
}

QTEST_MAIN(tst_random_gestures)
#include "tst_random_gestures.moc"
