#include "edit/selection.h"
#include "edit/tool_window.h"
#include "edit/hit_cache.h"
#include "edit/my_graphics_view.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "render/object_painter.h"
#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using V = myGraphicsView;

myDocument *doc_of(myGraphicsView *view)
{
    return view ? view->document() : nullptr;
}

double view_scale(myGraphicsView *view)
{
    const double m = view ? std::fabs(view->transform().m11()) : 0.0;
    return m > 0 && std::isfinite(m) ? m : 1.0;
}

// The 7 x 7 image of the raster hit test, made once.
QImage &probe_image()
{
    static QImage image(7, 7, QImage::Format_RGB32);
    return image;
}

bool paints_near(myGraphicsView *view, myObject *o, int x, int y)
{
    myDocument *doc = doc_of(view);
    if (!doc || !o->visible_in(doc))
        return false;
    const double m11 = view->transform().m11();
    if (!(m11 != 0) || !std::isfinite(m11))
        return false;
    QTransform t = view->transform();
    t.translate(-double(x), -double(y));
    t.translate(4.0 / m11, 4.0 / m11);

    // Texts of a project draw their figures filled for the test, so that a
    // click inside a component's outline or a port finds it; pads and vias
    // count with their whole area.
    const bool project = globals().open_file_type == FILE_PROJECT;
    const bool keep_fill = o->fill;
    bool gerber = false;
    if (project) {
        switch (o->kind) {
        case OBJ_ELLIPSE:
        case OBJ_RECTANGLE:
        case OBJ_POLYGON:
        case OBJ_GROUNDPLANE:
            if (o->component)
                o->fill = true;
            break;
        case OBJ_PAD:
        case OBJ_VIA:
            gerber = true;
            break;
        case OBJ_PORT:
            o->fill = true;
            break;
        default:
            break;
        }
    }

    QImage &image = probe_image();
    image.fill(Qt::black);
    const QColor pen_colour = shared_pen.color();
    const QColor brush_colour = shared_brush.color();
    shared_pen.setColor(Qt::white);
    shared_brush.setColor(Qt::white);
    {
        paint_context ctx;
        ctx.doc = doc;
        ctx.current_tool = view->current_tool;
        ctx.edited_vertex = view->edited_vertex;
        ctx.operation_in_progress = globals().tools.operation_in_progress;
        QPainter painter(&image);
        painter.setRenderHints(QPainter::RenderHints());
        if (gerber) {
            const gerber_mode_guard filled;
            paint_object(*o, painter, t, ctx);
        } else {
            paint_object(*o, painter, t, ctx);
        }
    }
    shared_pen.setColor(pen_colour);
    shared_brush.setColor(brush_colour);
    o->fill = keep_fill;

    for (int py = 0; py < 7; ++py) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(py));
        for (int px = 0; px < 7; ++px)
            if (qRed(line[px]) != 0)
                return true;
    }
    return false;
}

// Whether (x, y) lies within r grown by t on every side.
bool near_rect(const QRect &r, double t, int x, int y)
{
    if (r.isNull())
        return false;
    return x >= r.left() - t && x <= r.right() + t && y >= r.top() - t && y <= r.bottom() + t;
}

bool inside(const QRect &outer, const QRect &r)
{
    return !r.isNull() && r.left() >= outer.left() && r.right() <= outer.right() && r.top() >= outer.top()
           && r.bottom() <= outer.bottom();
}

// A partpin counts only in a symbol file, for the part being edited; any
// other object when one of its layers is visible.
bool selectable(const myDocument *doc, const myObject *o)
{
    if (o->kind == OBJ_PARTPIN)
        return globals().open_file_type == FILE_SYMBOL && doc->edited_component
               && o->drill == doc->edited_component->part;
    return o->visible_in(doc);
}

// Marks the run of free wires w belongs to: joined end to end through free
// nodes of exactly two connections. The nodes passed are kept in a set of
// the walk's own, so no flag of every node needs clearing first.
void mark_wire_run(myObject *w, QSet<const myObject *> &marked, QSet<const node_data *> &passed)
{
    std::vector<myObject *> todo{w};
    w->marked = true;
    marked.insert(w);
    while (!todo.empty()) {
        myObject *cur = todo.back();
        todo.pop_back();
        for (node_data *n : {cur->node1, cur->node2}) {
            if (!n || n->owner || n->connections.size() != 2 || passed.contains(n))
                continue;
            passed.insert(n);
            for (myObject *next : n->connections)
                if (next && next->kind == OBJ_WIRE && !next->component && !marked.contains(next)) {
                    next->marked = true;
                    marked.insert(next);
                    todo.push_back(next);
                }
        }
    }
}

// Changes the flags of many free objects at once: the selection list is
// searched through a set instead of once per object, so selecting or
// dropping a hundred thousand objects stays linear. The list ends as the
// same changes made one by one would leave it.
class selection_batch {
public:
    explicit selection_batch(myDocument *doc) : doc_(doc), listed_(doc->selection.begin(), doc->selection.end()) {}
    ~selection_batch() { flush(); }
    selection_batch(const selection_batch &) = delete;
    selection_batch &operator=(const selection_batch &) = delete;

    void set(myObject *o, bool flag)
    {
        if (!o || o->selected == flag)
            return;
        o->selected = flag;
        if (o->component)
            return;
        if (flag) {
            if (removed_.contains(o))
                flush();
            if (!listed_.contains(o)) {
                listed_.insert(o);
                doc_->selection.append(o);
            }
        } else if (listed_.remove(o)) {
            removed_.insert(o);
        }
    }
    void toggle(myObject *o) { set(o, !o->selected); }
    void flush()
    {
        if (removed_.isEmpty())
            return;
        QList<myObject *> kept;
        kept.reserve(doc_->selection.size());
        for (myObject *o : doc_->selection)
            if (!removed_.contains(o))
                kept.append(o);
        doc_->selection = kept;
        removed_.clear();
    }

private:
    myDocument *doc_;
    QSet<myObject *> listed_;
    QSet<myObject *> removed_;
};

void toggle(myDocument *doc, myObject *o) { set_selected(doc, o, !o->selected); }
void toggle(myDocument *doc, myComponent *c) { set_component_selected(doc, c, !c->selected); }

void repaint(myGraphicsView *view)
{
    if (view)
        view->viewport()->update();
}

// Suspends a view's repainting for a scope.
class updates_off {
public:
    explicit updates_off(myGraphicsView *view) : view_(view), was_(view && view->updatesEnabled())
    {
        if (was_)
            view_->setUpdatesEnabled(false);
    }
    ~updates_off()
    {
        if (was_)
            view_->setUpdatesEnabled(true);
    }
    updates_off(const updates_off &) = delete;
    updates_off &operator=(const updates_off &) = delete;

private:
    myGraphicsView *view_;
    bool was_;
};

} // namespace

// ---------------------------------------------------------------------------
// Hit testing

bool object_hits_point(myGraphicsView *view, myObject *o, int x, int y)
{
    if (!view || !o)
        return false;
    return paints_near(view, o, x, y);
}

bool segment_hits_point(myGraphicsView *view, myObject *o, int x, int y)
{
    if (!view || !o)
        return false;
    if (o->kind != OBJ_POLYLINE && o->kind != OBJ_POLYGON && o->kind != OBJ_GROUNDPLANE)
        return false;
    const int n = o->points.size();
    const int i = view->edited_vertex;
    if (i < 0 || i >= n || (o->kind == OBJ_POLYLINE && i == 0))
        return false;
    const unsigned char kind = o->kind;
    o->kind = OBJ_SPECIAL;
    const bool hit = paints_near(view, o, x, y);
    o->kind = kind;
    return hit;
}

namespace {

// What a click at (x, y) gathers from one object near it (its box grown by
// the tolerance holds the point): a component once, a free object, or the
// run of free wires a hit wire belongs to.
void consider_candidate(myGraphicsView *view, myDocument *doc, myObject *o, int x, int y,
                        QSet<const myObject *> &run_wires, QSet<const node_data *> &run_nodes)
{
    if (!selectable(doc, o))
        return;
    if (o->component) {
        if (!view->candidate_components.contains(o->component) && object_hits_point(view, o, x, y))
            view->candidate_components.append(o->component);
        return;
    }
    if (o->kind == OBJ_WIRE && o->marked)
        return;
    if (!object_hits_point(view, o, x, y))
        return;
    if (o->kind == OBJ_WIRE)
        mark_wire_run(o, run_wires, run_nodes);
    view->candidate_objects.append(o);
}

// Empties the candidate lists; true when there is a document to search.
bool start_candidates(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return false;
    view->candidate_objects.clear();
    view->candidate_components.clear();
    doc->selection_changed = true;
    return true;
}

} // namespace

int collect_candidates_full(myGraphicsView *view, int x, int y)
{
    if (!start_candidates(view))
        return 0;
    myDocument *doc = doc_of(view);
    const gerber_mode_guard filled;
    const double t = 4.0 / view_scale(view);

    // Every object leaves unmarked except the wires of the runs found here.
    // The flags are cleared on the way: a run may mark wires further down
    // the list, which are remembered so that the walk keeps them marked.
    QSet<const myObject *> run_wires;
    QSet<const node_data *> run_nodes;
    for (myObject *o : doc->scene) {
        if (o->marked && !run_wires.contains(o))
            o->marked = false;
        const QRect &box = o->moving ? o->displayed_rect() : o->bounding_rect;
        if (near_rect(box, t, x, y))
            consider_candidate(view, doc, o, x, y, run_wires, run_nodes);
    }
    return view->candidate_objects.size() + view->candidate_components.size();
}

int collect_candidates(myGraphicsView *view, int x, int y)
{
    // Objects being moved are found where they are shown, displaced by the
    // drag offset: the plain walk looks at each of them.
    if (globals().drag_offset != QPoint(0, 0))
        return collect_candidates_full(view, x, y);
    if (!start_candidates(view))
        return 0;
    myDocument *doc = doc_of(view);
    const gerber_mode_guard filled;
    const double t = 4.0 / view_scale(view);

    // Every object leaves unmarked except the wires of the runs found here:
    // all marks go first, the runs are marked as they are found.
    const std::vector<hit_cache::scene_box> &boxes = hit_cache::scene_boxes_unmarked(doc);
    QSet<const myObject *> run_wires;
    QSet<const node_data *> run_nodes;
    // The boxes of the scene in scene order, copied side by side: only the
    // objects whose box is near the point are looked at themselves. Whole
    // numbers one wider than the tolerance pass over most boxes; the few
    // left are tested exactly as the full walk tests them.
    // (A view zoomed out beyond any board passes every box on.)
    const double room = std::ceil(t) + 1;
    const qint64 reach = room < 1e10 ? qint64(room) : qint64(1) << 40;
    const qint64 lo_x = qint64(x) - reach, hi_x = qint64(x) + reach;
    const qint64 lo_y = qint64(y) - reach, hi_y = qint64(y) + reach;
    for (const hit_cache::scene_box &b : boxes) {
        if (b.left > hi_x || b.right < lo_x || b.top > hi_y || b.bottom < lo_y)
            continue;
        if (x >= b.left - t && x <= b.right + t && y >= b.top - t && y <= b.bottom + t)
            consider_candidate(view, doc, b.object, x, y, run_wires, run_nodes);
    }
    return view->candidate_objects.size() + view->candidate_components.size();
}

// ---------------------------------------------------------------------------
// Click and rubber band

void toggle_first_candidate(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return;
    // A ground plane lies under everything on its layer: it is taken only
    // when nothing else under the pointer can be.
    myObject *plane = nullptr;
    for (myObject *o : view->candidate_objects) {
        if (o->kind != OBJ_GROUNDPLANE) {
            toggle(doc, o);
            return;
        }
        if (!plane)
            plane = o;
    }
    if (!view->candidate_components.isEmpty())
        toggle(doc, view->candidate_components.first());
    else if (plane)
        toggle(doc, plane);
}

click_action click_select(myGraphicsView *view, const QPoint &press, const QPoint &press_device)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return click_action::none;
    const QRect s = selection_rect_device(view);
    const int n = collect_candidates(view, press.x(), press.y());

    if (view->alt_alone) {
        deselect_all(view);
        if (n > 0) {
            unsigned char &counter = globals().tools.cycle_counter;
            if (counter >= n)
                counter = 0;
            const int i = counter;
            if (i < view->candidate_objects.size())
                toggle(doc, view->candidate_objects.at(i));
            else
                toggle(doc, view->candidate_components.at(i - view->candidate_objects.size()));
            ++counter;
        }
        return click_action::none;
    }
    if (!s.isNull() && s.contains(press_device)) {
        if (view->shift_alone) {
            toggle_first_candidate(view);
            return click_action::none;
        }
        return click_action::move;
    }
    if (view->shift_alone && n > 0) {
        toggle_first_candidate(view);
        return click_action::none;
    }
    if (n == 1) {
        deselect_all(view);
        toggle_first_candidate(view);
        return click_action::move;
    }
    if (n > 1) {
        deselect_all(view);
        toggle_first_candidate(view);
        return click_action::rubber_band;
    }
    if (!view->shift_alone)
        deselect_all(view);
    return click_action::rubber_band;
}

click_action click_select(myGraphicsView *view, const QPoint &press_device)
{
    return click_select(view, globals().tools.press, press_device);
}

QRect rubber_band_rect(const QPoint &press, const QPoint &release)
{
    const int x = std::min(press.x(), release.x());
    const int y = std::min(press.y(), release.y());
    const int w = std::abs(release.x() - press.x());
    const int h = std::abs(release.y() - press.y());
    return QRect(x, y, w, h);
}

void rubber_band_select(myGraphicsView *view, const QRect &r)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return;
    {
        selection_batch batch(doc);
        for (myObject *o : doc->scene)
            if (!o->component && selectable(doc, o) && inside(r, o->bounding_rect))
                batch.toggle(o);
    }
    for (myComponent *c : doc->components)
        if (c && c->visible_in(doc) && inside(r, c->bounding_rect))
            toggle(doc, c);
    doc->selection_changed = true;
    repaint(view);
}

void rubber_band_select(myGraphicsView *view, const QPoint &press, const QPoint &release)
{
    if (press == release)
        return;
    rubber_band_select(view, rubber_band_rect(press, release));
}

// ---------------------------------------------------------------------------
// Selection lists

void set_selected(myDocument *doc, myObject *o, bool flag)
{
    if (o)
        o->set_selected(flag, doc);
}

void set_selected(myGraphicsView *view, myObject *o, bool flag)
{
    set_selected(doc_of(view), o, flag);
}

void set_component_selected(myDocument *doc, myComponent *c, bool flag)
{
    if (c)
        c->set_selected(flag, doc);
}

void set_component_selected(myGraphicsView *view, myComponent *c, bool flag)
{
    set_component_selected(doc_of(view), c, flag);
}

void deselect_all(myDocument *doc)
{
    if (!doc)
        return;
    const QList<myObject *> objects = doc->selection;
    for (myObject *o : objects)
        if (o)
            o->selected = false;
    // The lists are emptied as a whole below: each component only drops its
    // own flags and those of its objects.
    for (myComponent *c : doc->selected_components)
        if (c) {
            c->selected = false;
            for (myObject *o : c->objects)
                if (o)
                    o->selected = false;
        }
    doc->selection.clear();
    doc->selected_components.clear();
    doc->selected_nodes.clear();
    doc->selection_changed = true;
}

void deselect_all(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return;
    const bool had = !doc->selection.isEmpty() || !doc->selected_components.isEmpty();
    deselect_all(doc);
    if (had)
        repaint(view);
}

void select_all(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return;
    const updates_off frozen(view);
    {
        selection_batch batch(doc);
        for (myObject *o : doc->scene)
            if (!o->component)
                batch.set(o, true);
    }
    // Every component joins once (the listed ones are looked up in a set, so
    // a board of thousands of components stays quick).
    QSet<const myComponent *> listed(doc->selected_components.begin(), doc->selected_components.end());
    for (myComponent *c : doc->components) {
        if (!c)
            continue;
        c->selected = true;
        for (myObject *o : c->objects)
            if (o)
                o->selected = true;
        if (!listed.contains(c)) {
            listed.insert(c);
            doc->selected_components.append(c);
        }
    }
    doc->selected_nodes = doc->nodes;
    doc->selection_changed = true;
    repaint(view);
}

namespace {

// Whether the walk of a track goes on through node n.
bool track_continues(const node_data *n, bool connected)
{
    if (!n)
        return false;
    if (n->owner)
        return n->owner->kind == OBJ_VIA && (connected || n->connections.size() < 3);
    return n->connections.size() < 3 || connected;
}

} // namespace

void select_track(myGraphicsView *view, myObject *w, bool connected)
{
    myDocument *doc = doc_of(view);
    if (!doc || !w || w->kind != OBJ_WIRE)
        return;
    // The walk visits wires in the order a depth-first descent would: each
    // frame goes through the end nodes of its wire and the connections of
    // each node in turn.
    struct frame {
        myObject *wire;
        int end;          // 0: node1, 1: node2
        int connection;   // next connection of that node
    };
    std::vector<frame> stack;
    selection_batch batch(doc);
    batch.set(w, true);
    stack.push_back({w, 0, 0});
    while (!stack.empty()) {
        frame &f = stack.back();
        if (f.end > 1) {
            stack.pop_back();
            continue;
        }
        node_data *n = f.end == 0 ? f.wire->node1 : f.wire->node2;
        if (!track_continues(n, connected) || f.connection >= n->connections.size()) {
            ++f.end;
            f.connection = 0;
            continue;
        }
        myObject *next = n->connections.at(f.connection++);
        if (next && next->kind == OBJ_WIRE && !next->selected) {
            batch.set(next, true);
            stack.push_back({next, 0, 0});
        }
    }
    doc->selection_changed = true;
}

void select_track_from_selection(myGraphicsView *view, bool connected)
{
    myDocument *doc = doc_of(view);
    if (!doc || doc->selection.isEmpty())
        return;
    myObject *first = doc->selection.first();
    if (!first || first->kind != OBJ_WIRE)
        return;
    const updates_off frozen(view);
    select_track(view, first, connected);
    doc->selection_changed = true;
    repaint(view);
}

void select_net(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc || doc->selection.isEmpty())
        return;
    const myObject *first = doc->selection.first();
    if (!first || !first->node1 || first->node1->net <= 0)
        return;
    const int net = first->node1->net;
    const updates_off frozen(view);
    {
        selection_batch batch(doc);
        for (myObject *o : doc->scene)
            if (o->kind == OBJ_WIRE && o->node1 && o->node1->net == net)
                batch.set(o, true);
    }
    doc->selection_changed = true;
    repaint(view);
}

void select_tab(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return;
    myObject *last_object = doc->selection.isEmpty() ? nullptr : doc->selection.last();
    myComponent *last_component = doc->selected_components.isEmpty() ? nullptr : doc->selected_components.last();
    deselect_all(view);

    const QRectF seen = view->visible_scene_rect().normalized();
    struct item {
        myComponent *c;
        myObject *o;
    };
    // The walk: components first, then free objects. Only the item after the
    // current one and the first item are needed.
    item first{nullptr, nullptr};
    item chosen{nullptr, nullptr};
    bool found = false;   // the current item was passed
    bool done = false;
    auto visit = [&](myComponent *c, myObject *o) {
        if (done)
            return;
        if (!first.c && !first.o)
            first = {c, o};
        if (found) {
            chosen = {c, o};
            done = true;
            return;
        }
        if (last_component ? c == last_component : (last_object && o == last_object))
            found = true;
    };
    for (myComponent *c : doc->components)
        if (c && !c->bounding_rect.isNull() && QRectF(c->bounding_rect).intersects(seen))
            visit(c, nullptr);
    for (myObject *o : doc->scene) {
        if (done)
            break;
        if (!o->component && o->visible_in(doc) && !o->bounding_rect.isNull()
            && QRectF(o->bounding_rect).intersects(seen))
            visit(nullptr, o);
    }
    if (!done)
        chosen = first;
    if (chosen.c)
        set_component_selected(doc, chosen.c, true);
    else if (chosen.o)
        set_selected(doc, chosen.o, true);
    doc->selection_changed = true;
    repaint(view);
}

// ---------------------------------------------------------------------------
// Selection rectangle and nodes

QRect selection_rectangle(myGraphicsView *view, bool force)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return QRect();
    if (force) {
        QRect r;
        for (const myObject *o : doc->selection)
            if (o)
                r |= o->displayed_rect();
        for (const myComponent *c : doc->selected_components)
            if (c)
                r |= c->bounding_rect;
        view->selection_cache = r;
        rebuild_selected_nodes(doc);
        doc->selection_changed = false;
        if (doc == globals().current_document)
            current_tool_window().selection_changed();
    }
    return view->selection_cache;
}

QRect selection_rect_device(myGraphicsView *view)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return QRect();
    const QRect r = selection_rectangle(view, doc->selection_changed);
    if (r.isNull())
        return QRect();
    const double m11 = view->transform().m11();
    const QPointF c = view->viewportTransform().map(QPointF(r.center()));
    const int cx = qRound(c.x());
    const int cy = qRound(c.y());
    const int bx = std::max(7, int(((qint64(r.right()) - r.left() + 1) / 2) * m11));
    const int by = std::max(7, int(((qint64(r.bottom()) - r.top() + 1) / 2) * m11));
    return QRect(QPoint(cx - bx, cy - by), QPoint(cx + bx, cy + by));
}

bool inside_selection_device(myGraphicsView *view, const QPoint &p)
{
    const QRect s = selection_rect_device(view);
    return !s.isNull() && s.contains(p);
}

void rebuild_selected_nodes(myDocument *doc)
{
    if (!doc)
        return;
    doc->selected_nodes.clear();
    QSet<node_data *> seen;
    auto add = [&](node_data *n) {
        if (n && !seen.contains(n)) {
            seen.insert(n);
            doc->selected_nodes.append(n);
        }
    };
    auto nodes_of = [&](const myObject *o) {
        if (!o)
            return;
        switch (o->kind) {
        case OBJ_WIRE:
            add(o->node1);
            add(o->node2);
            break;
        case OBJ_PIN:
        case OBJ_PAD:
        case OBJ_VIA:
        case OBJ_PORT:
        case OBJ_POWER:
            add(o->node1);
            break;
        default:
            break;
        }
    };
    for (const myObject *o : doc->selection)
        nodes_of(o);
    for (const myComponent *c : doc->selected_components)
        if (c)
            for (const myObject *o : c->objects)
                nodes_of(o);
    doc->selected_nodes_stale = false;
}

// ---------------------------------------------------------------------------
// Hovering of node edit and component edit

namespace {

bool is_outline(const myObject *o)
{
    return o->kind == OBJ_POLYLINE || o->kind == OBJ_POLYGON || o->kind == OBJ_GROUNDPLANE;
}

double distance(const QPoint &a, int x, int y)
{
    const double dx = double(a.x()) - x;
    const double dy = double(a.y()) - y;
    return std::sqrt(dx * dx + dy * dy);
}

struct node_targets {
    myObject *wire;
    node_data *node;
    myObject *polygon;
    int vertex;
    bool vertex_targeted;
    bool operator==(const node_targets &o) const
    {
        return wire == o.wire && node == o.node && polygon == o.polygon && vertex == o.vertex
               && vertex_targeted == o.vertex_targeted;
    }
};

node_targets targets_of(const myGraphicsView *v)
{
    return {v->edited_wire, v->edited_node, v->edited_polygon, v->edited_vertex, v->vertex_targeted};
}

// Keeps the current target when the cursor is still on it (step one and two
// of the hover); false when a new search is needed.
bool keep_node_target(myGraphicsView *view, const QRect &q, int x, int y)
{
    if (myObject *w = view->edited_wire) {
        if (view->edited_node) {
            if (q.contains(view->edited_node->x, view->edited_node->y))
                return true;
            if (object_hits_point(view, w, x, y)) {
                view->edited_node = nullptr;
                return true;
            }
            return false;
        }
        if (!object_hits_point(view, w, x, y))
            return false;
        for (node_data *n : {w->node1, w->node2})
            if (n && q.contains(n->x, n->y)) {
                view->edited_node = n;
                break;
            }
        return true;
    }
    if (myObject *p = view->edited_polygon) {
        const int count = p->points.size();
        const int i = view->edited_vertex;
        if (view->vertex_targeted && i >= 0 && i < count && q.contains(p->points.at(i)))
            return true;
        if (!view->vertex_targeted)
            for (int k = 0; k < count; ++k)
                if (q.contains(p->points.at(k))) {
                    view->edited_vertex = k;
                    view->vertex_targeted = true;
                    return true;
                }
        if (segment_hits_point(view, p, x, y)) {
            view->vertex_targeted = false;
            return true;
        }
        return false;
    }
    return false;
}

void search_node_target(myGraphicsView *view, const QRect &q, double t, int x, int y)
{
    myDocument *doc = doc_of(view);
    const bool any_layer = doc->is_schematic || globals().tools.node_edit_all_layers;
    const int layer = doc->current_layer;
    // The boxes of the scene side by side, in scene order: only objects
    // whose box meets the probe square are looked at themselves.
    for (const hit_cache::scene_box &b : hit_cache::scene_boxes(doc)) {
        if (b.left <= b.right && b.top <= b.bottom
            && (b.right < q.left() || b.left > q.right() || b.bottom < q.top() || b.top > q.bottom()))
            continue;
        myObject *o = b.object;
        if (o->component || (o->kind != OBJ_WIRE && !is_outline(o)))
            continue;
        if (o->bounding_rect.isNull() || !o->bounding_rect.intersects(q) || !o->visible_in(doc))
            continue;
        if (!any_layer && !o->on_layers(layer, layer))
            continue;
        if (o->kind == OBJ_WIRE) {
            node_data *end = nullptr;
            if (o->node1 && std::trunc(distance(QPoint(o->node1->x, o->node1->y), x, y)) <= t)
                end = o->node1;
            else if (o->node2 && std::trunc(distance(QPoint(o->node2->x, o->node2->y), x, y)) <= t)
                end = o->node2;
            if (end || object_hits_point(view, o, x, y)) {
                view->edited_wire = o;
                view->edited_node = end;
                return;
            }
            continue;
        }
        const int count = o->points.size();
        for (int k = 0; k < count; ++k)
            if (std::trunc(distance(o->points.at(k), x, y)) < t) {
                view->edited_polygon = o;
                view->edited_vertex = k;
                view->vertex_targeted = true;
                return;
            }
        const int keep_vertex = view->edited_vertex;
        for (int k = o->kind == OBJ_POLYLINE ? 1 : 0; k < count; ++k) {
            view->edited_vertex = k;
            if (segment_hits_point(view, o, x, y)) {
                view->edited_polygon = o;
                view->vertex_targeted = false;
                return;
            }
        }
        view->edited_vertex = keep_vertex;
    }
}

} // namespace

bool node_edit_hover(myGraphicsView *view, const QPoint &c)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return false;
    const double m = view_scale(view);
    const double t = 5.0 / m;
    const int side = int(5.0 / m);
    const QRect q(int(c.x() - 3.0 / m), int(c.y() - 3.0 / m), side, side);
    const node_targets before = targets_of(view);

    const bool kept = keep_node_target(view, q, c.x(), c.y());
    if (!kept) {
        view->edited_wire = nullptr;
        view->edited_node = nullptr;
        view->edited_polygon = nullptr;
        view->vertex_targeted = false;
        search_node_target(view, q, t, c.x(), c.y());
    }
    const bool changed = !(targets_of(view) == before);
    // Node edit keeps no selection: a change of target and every search end
    // with a deselect. The view is repainted when the target or the
    // selection changed; hovering over the same spot repaints nothing.
    if (changed || !kept) {
        const bool had_selection = !doc->selection.isEmpty() || !doc->selected_components.isEmpty();
        deselect_all(doc);
        if (changed || had_selection)
            repaint(view);
    }
    return changed;
}

bool component_edit_hover(myGraphicsView *view, const QPoint &raw)
{
    myDocument *doc = doc_of(view);
    if (!doc)
        return false;
    const int x = raw.x();
    const int y = raw.y();
    for (myObject *o : {view->edited_ident, view->edited_value, view->edited_pad})
        if (o && object_hits_point(view, o, x, y))
            return false;
    myObject *before[3] = {view->edited_ident, view->edited_value, view->edited_pad};
    view->edited_ident = view->edited_value = view->edited_pad = nullptr;
    const double t = 4.0 / view_scale(view);
    for (myObject *o : doc->scene) {
        if (o->kind != OBJ_IDENT && o->kind != OBJ_VALUE && o->kind != OBJ_PAD)
            continue;
        if (!near_rect(o->displayed_rect(), t, x, y) || !object_hits_point(view, o, x, y))
            continue;
        if (o->kind == OBJ_IDENT)
            view->edited_ident = o;
        else if (o->kind == OBJ_VALUE)
            view->edited_value = o;
        else
            view->edited_pad = o;
        break;
    }
    const bool changed = before[0] != view->edited_ident || before[1] != view->edited_value
                         || before[2] != view->edited_pad;
    const bool had_selection = !doc->selection.isEmpty() || !doc->selected_components.isEmpty();
    deselect_all(doc);
    if (changed || had_selection)
        repaint(view);
    return changed;
}
