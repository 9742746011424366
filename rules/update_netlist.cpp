/*
 * Brings a board into line with its schematics and reports what happened. update_netlist runs its
 * steps in a fixed order: pair footprints with components, drop obsolete ones, copy idents and
 * values, read and place new footprints, spread nets, fill planes, remove copper in conflict, and
 * count what is left to route. Removals, additions, ident changes and pad nets pass through the
 * netlist_changes interface, whose direct implementation here selects what has to go and then
 * takes it out with the track runs on its pads. Placement and plane fills act on the board itself.
 * The marked flag of the board's objects is shared scratch state, reset by mark_track_runs.
 */
#include "rules/update_netlist.h"
#include "io/file_format.h"
#include "io/library_tree.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/groundplane.h"
#include "rules/netlist.h"
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

QString tr(const char *text, int n = -1)
{
    // Qt fills in %n only when n is zero or more, so the default of -1 leaves a text without a
    // count untouched. A translation must sit in the win_report context to be found.
    return QCoreApplication::translate("win_report", text, nullptr, n);
}

// Keeps what a reader or a fill would have shown in a box.
class message_keeper : public reporter {
public:
    QStringList texts;
    void show(report_kind, const QString &, const QString &text) override { texts.append(text); }
    int ask(report_kind, const QString &, const QString &, const QStringList &, int default_button, int) override
    {
        // Answering with the default button lets a read or a fill go on without waiting for a
        // user. The question itself is not kept.
        return default_button;
    }
};

// The end of wire w that is not n (nullptr for a wire looping onto n).
node_data *far_end(const myObject *w, const node_data *n)
{
    // A wire that does not touch n at all also yields nullptr, which ends the walk in mark_run.
    if (w->node1 == n)
        return w->node2 == n ? nullptr : w->node2;
    return w->node2 == n ? w->node1 : nullptr;
}

// Marks wire w and the wires chained to it through plain joints (no owner,
// exactly two connections), in both directions.
void mark_run(myObject *w)
{
    w->marked = true;
    // Take pad - w1 - joint - w2 - via, started at w1. The pad's side stops at once because the
    // pad owns its node; the other side crosses the joint, marks w2 and stops at the via's node. A
    // joint of three wires ends the walk too.
    for (node_data *start : {w->node1, w->node2}) {
        const myObject *from = w;
        node_data *n = start;
        while (n && !n->owner && n->connections.size() == 2) {
            myObject *next = n->connections.at(0) == from ? n->connections.at(1) : n->connections.at(0);
            // A closed ring comes back to where it started.
            if (!next || next->marked || next == from)
                break;
            next->marked = true;
            // n and from advance together, since the next turn picks the connection that is not
            // from.
            n = far_end(next, n);
            from = next;
        }
    }
}

bool owns_node(int kind)
{
    // These kinds become a node's owner in take_out and copy_footprint, while wires go into its
    // connections. Without an owner, a pad's node with two wires on it would look like a plain
    // joint to mark_run.
    return kind == OBJ_PIN || kind == OBJ_PAD || kind == OBJ_VIA || kind == OBJ_PORT || kind == OBJ_POWER;
}

// Takes the objects and components out of the board's lists, relinks the
// nodes they touched and drops those left free.
void take_out(myDocument &board, const QList<myObject *> &objects, const QList<myComponent *> &components)
{
    QList<myObject *> all = objects;
    for (myComponent *c : components)
        all.append(c->objects);
    QSet<node_data *> touched;
    for (myObject *o : all) {
        o->set_selected(false, &board);
        for (node_data *n : {o->node1, o->node2})
            if (n)
                touched.insert(n);
    }
    // The objects leave the scene first, since the relinking below scans the scene and would
    // otherwise hook them back onto their nodes.
    board.scene.take(all);
    const QSet<myComponent *> gone(components.begin(), components.end());
    QList<myComponent *> kept;
    for (myComponent *c : board.components)
        if (!gone.contains(c))
            kept.append(c);
        else
            c->set_selected(false, &board);
    board.components = kept;
    // Links are wiped and rebuilt from the remaining objects instead of being edited one by one.
    // If w1 and w2 share a joint and w1 goes, the joint ends up connected to w2 alone.
    for (node_data *n : touched) {
        n->owner = nullptr;
        n->connections.clear();
    }
    for (myObject *o : board.scene) {
        if (o->kind == OBJ_WIRE) {
            if (o->node1 && touched.contains(o->node1))
                o->node1->connections.append(o);
            // A wire with both ends on one node is entered once, so that the connection count
            // mark_run tests stays right.
            if (o->node2 && o->node2 != o->node1 && touched.contains(o->node2))
                o->node2->connections.append(o);
        } else if (owns_node(o->kind) && o->node1 && touched.contains(o->node1)) {
            o->node1->owner = o;
        }
    }
    // A touched node stays only if a remaining object owns it or connects to it. Untouched nodes
    // stay even when nothing uses them.
    QList<node_data *> nodes;
    for (node_data *n : board.nodes)
        if (!touched.contains(n) || n->owner || !n->connections.isEmpty())
            nodes.append(n);
    board.nodes = nodes;
    board.selected_nodes.clear();
    board.ratsnest_stale = true;
    board.groundplanes_unfilled = true;
}

// Takes the selected objects and components out with the runs marked on
// their pads.
void take_out_selected(myDocument &board)
{
    // The runs start from pads whose selected flag is set, so the callers must select before they
    // come here.
    mark_track_runs(board);
    QList<myObject *> objects;
    for (myObject *o : board.scene)
        if (o->kind == OBJ_WIRE && o->marked && !o->component)
            objects.append(o);
    // A run can pass through a selected wire. The loop above has then taken it already, and
    // skipping marked objects keeps it from being listed twice.
    for (myObject *o : board.selection)
        if (!o->marked)
            objects.append(o);
    const QList<myComponent *> components = board.selected_components;
    take_out(board, objects, components);
    for (myObject *o : objects)
        o->marked = false;
}

} // namespace

// ---------------------------------------------------------------------------
// Direct changes

void direct_netlist_changes::remove_footprints(const QList<myComponent *> &footprints)
{
    // The removal works on the whole selection, so anything selected before the call goes too.
    // update_netlist clears the selection at its start for this reason.
    for (myComponent *c : footprints)
        c->set_selected(true, &board_);
    take_out_selected(board_);
}

void direct_netlist_changes::set_ident_and_value(myComponent *footprint, const QString &ident, const QString &value)
{
    footprint->ident = ident;
    footprint->value = value;
    for (myObject *o : footprint->objects)
        if (o->kind == OBJ_IDENT || o->kind == OBJ_VALUE)
            o->refresh(&board_);
}

myComponent *direct_netlist_changes::add_footprint(myComponent *schematic, myDocument &scratch)
{
    QList<node_data *> nodes;
    // copy_footprint builds the records but lists nothing on the board, so the component, its
    // objects and its nodes are entered here.
    myComponent *c = copy_footprint(board_, scratch, schematic, nodes);
    if (!c)
        return nullptr;
    board_.components.append(c);
    for (myObject *o : c->objects)
        board_.scene.add(o);
    board_.nodes.append(nodes);
    board_.ratsnest_stale = true;
    return c;
}

void direct_netlist_changes::set_pad_net(node_data *pad_node, int net)
{
    pad_node->net = net;
}

void direct_netlist_changes::delete_objects(const QList<myObject *> &objects)
{
    for (myObject *o : objects)
        o->set_selected(true, &board_);
    take_out_selected(board_);
}

// ---------------------------------------------------------------------------
// Helpers

double board_grid_pitch(double size, bool in_thou)
{
    // One thou is 100 units, so an inch is 100000 and a millimetre 100000 / 25.4 = 3937.007874. A
    // 50 thou grid gives 5000, a 0.5 mm grid about 1968.5.
    return size * (in_thou ? 100.0 : 3937.007874);
}

int round_to_grid(double pitch, qint64 v, grid_rounding how)
{
    // Written as a negated test so that NaN, which fails every comparison, is caught as well.
    if (!(pitch > 0) || !std::isfinite(pitch))
        return clamp_int(v);
    const double q = double(v) / pitch;
    // With pitch 100, 250 is 2.5 steps: nearest and up give 300, down gives 200. For -250, nearest
    // and down give -300, up gives -200.
    const double steps = how == grid_rounding::up ? std::ceil(q) : how == grid_rounding::down ? std::floor(q) : std::round(q);
    // The bounds of 4e18 keep llround inside 64 bits however large the product is; clamp_int then
    // narrows the result to int.
    return clamp_int(qint64(std::llround(std::max(-4e18, std::min(4e18, steps * pitch)))));
}

void move_footprint(myDocument &board, myComponent &footprint, int dx, int dy)
{
    footprint.translate(dx, dy);
    QSet<node_data *> moved;
    for (myObject *o : footprint.objects)
        for (node_data *n : {o->node1, o->node2})
            if (n && !moved.contains(n)) {
                moved.insert(n);
                // The sum is formed in 64 bits, so a node near the int limit is clamped instead of
                // wrapping round.
                n->x = clamp_int(qint64(n->x) + dx);
                n->y = clamp_int(qint64(n->y) + dy);
            }
    for (myObject *o : footprint.objects)
        o->refresh(&board);
    // update_netlist reads the bounding rectangle right after the move to place the next
    // footprint, so it has to be current on return.
    footprint.refresh_bounds();
}

myComponent *copy_footprint(myDocument &board, myDocument &scratch, myComponent *schematic, QList<node_data *> &nodes)
{
    if (scratch.components.isEmpty() || !schematic)
        return nullptr;
    myComponent *src = scratch.components.first();
    QHash<node_data *, node_data *> node_copy;
    // Each scratch node is copied once and found again by its old address, so objects that shared
    // a node share its copy. Owner and connections are left out, as they refer to scratch objects;
    // they are rebuilt below.
    auto copy_of = [&](node_data *n) -> node_data * {
        if (!n)
            return nullptr;
        auto it = node_copy.constFind(n);
        if (it != node_copy.constEnd())
            return it.value();
        node_data *c = board.create_node(n->x, n->y);
        c->text = n->text;
        c->net = n->net;
        node_copy.insert(n, c);
        nodes.append(c);
        return c;
    };
    for (node_data *n : scratch.nodes)
        copy_of(n);

    myComponent *comp = board.create_component();
    comp->ungated_pins = src->ungated_pins;
    comp->devices = src->devices;
    comp->alias = src->alias;
    comp->device_entries = src->device_entries;
    comp->pin_number_visible = src->pin_number_visible;
    comp->pin_name_visible = src->pin_name_visible;
    comp->anchor = src->anchor;
    comp->part_count = src->part_count;
    comp->part = src->part;
    for (myObject *o : src->objects) {
        if (!o)
            continue;
        myObject *c = board.create_object(o->kind);
        *c = *o;
        // The assignment above copied the selection state and the pointers into scratch as well,
        // so these fields are set anew.
        c->selected = false;
        c->component = comp;
        c->node1 = copy_of(o->node1);
        c->node2 = copy_of(o->node2);
        comp->objects.append(c);
    }
    for (myObject *c : comp->objects) {
        if (c->kind == OBJ_WIRE) {
            for (node_data *n : {c->node1, c->node2})
                if (n && !n->connections.contains(c))
                    n->connections.append(c);
        } else if (owns_node(c->kind) && c->node1) {
            c->node1->owner = c;
        }
    }
    // The identity comes from the schematic, not from the file that was read. update_netlist finds
    // the other gates of the symbol by this idstamp.
    comp->ident = schematic->ident;
    comp->value = schematic->value;
    comp->footprint_link = schematic->footprint_link;
    comp->idstamp = schematic->idstamp;
    comp->partner = schematic;
    schematic->partner = comp;
    for (myObject *c : comp->objects)
        c->refresh(&board);
    comp->refresh_bounds();

    scratch.components.clear();
    scratch.nodes.clear();
    scratch.scene.clear();
    scratch.selection.clear();
    scratch.selected_components.clear();
    scratch.selected_nodes.clear();
    return comp;
}

void mark_track_runs(myDocument &board)
{
    // Old marks must go first: mark_run stops at a marked wire and would cut a run short.
    for (myObject *o : board.scene)
        o->marked = false;
    for (myObject *o : board.scene) {
        if (o->kind != OBJ_PAD || !o->selected || !o->node1)
            continue;
        for (myObject *w : o->node1->connections)
            if (w && w->kind == OBJ_WIRE && !w->selected && !w->marked)
                mark_run(w);
    }
}

// ---------------------------------------------------------------------------
// The report

int netlist_report::warnings() const
{
    int n = 0;
    // The comparison adds 1 or 0. Information messages count neither here nor in errors().
    for (const netlist_message &m : messages)
        n += m.kind == report_kind::warning;
    return n;
}

int netlist_report::errors() const
{
    int n = 0;
    for (const netlist_message &m : messages)
        n += m.kind == report_kind::critical;
    return n;
}

QString netlist_report::summary_text() const
{
    return tr("%n Pad(s)", counts.pads) + QStringLiteral(", ") + tr("%n Via(s)", counts.vias) + QStringLiteral(", ")
         + tr("%n Net(s)", counts.nets);
}

QString netlist_report::ratsnest_text() const
{
    return tr("%n Active Ratsnests(s)", active) + QStringLiteral(", ") + tr("%n Wired Ratsnests(s)", wired());
}

QString netlist_report::count_text() const
{
    return tr("%n Warning(s)", warnings()) + QStringLiteral(", ") + tr("%n Error(s)", errors());
}

QStringList netlist_report::list_lines() const
{
    QStringList out;
    for (const netlist_message &m : messages)
        out.append(m.text);
    // A run that only added a footprint is not empty, so it shows its "Added" line and no success
    // line.
    if (out.isEmpty())
        out.append(netlist_success_text());
    out.append(netlist_separator_text());
    out.append(count_text());
    return out;
}

QString netlist_success_text()
{
    return tr("Netlist updated successfully");
}

QString netlist_separator_text()
{
    return QStringLiteral("-------------------------");
}

// ---------------------------------------------------------------------------
// The update

netlist_report update_netlist(myProject &project, netlist_changes &changes, const netlist_update_options &options,
                              ratsnest *lines)
{
    netlist_report report;
    myDocument *board = project.board;
    if (!board)
        return report;
    auto tell_change = [&](const QString &text) { report.messages.append({report_kind::information, text}); };
    auto warn = [&](const QString &text) { report.messages.append({report_kind::warning, text}); };
    auto fail = [&](const QString &text) { report.messages.append({report_kind::critical, text}); };
    const QList<myDocument *> sheets = schematics_in_tab_order(project);
    // Deselecting may edit the board's own lists, so copies are walked here and for the
    // components.
    const QList<myObject *> selected_objects = board->selection;
    for (myObject *o : selected_objects)
        o->set_selected(false, board);
    const QList<myComponent *> selected_components = board->selected_components;
    for (myComponent *c : selected_components)
        c->set_selected(false, board);
    board->selected_nodes.clear();
    for (myObject *o : board->scene)
        o->moving = false;
    for (node_data *n : board->nodes)
        n->moving_end = false;

    // Pairs, and the footprints whose component is gone or changed its footprint.
    relink_partners(project);
    QList<myComponent *> obsolete;
    for (myComponent *f : board->components) {
        // Footprints with an idstamp below 1 are left alone: they are neither removed here nor
        // renamed below.
        if (f->idstamp < 1)
            continue;
        if (!f->partner) {
            obsolete.append(f);
        } else if (f->footprint_link != f->partner->footprint_link) {
            obsolete.append(f);
            // Clearing the component's link makes the read loop below treat it as unpaired and
            // fetch the footprint it now names.
            f->partner->partner = nullptr;
        }
    }
    // Removal waits for the end of the loop, because it rebuilds the component list being walked.
    if (!obsolete.isEmpty()) {
        for (myComponent *f : obsolete)
            warn(tr("Removed %1.").arg(f->ident));   // its tracks go with it
        changes.remove_footprints(obsolete);
    }

    // Idents and values.
    for (myComponent *f : board->components)
        if (f->idstamp >= 1 && f->partner && (f->ident != f->partner->ident || f->value != f->partner->value))
            changes.set_ident_and_value(f, f->partner->ident, f->partner->value);

    // Where new footprints go: the top-left corner of what the board holds.
    QRect content;
    // Measured after the removal, so obsolete footprints do not push the new ones away.
    for (const myObject *o : board->scene)
        content = content.united(o->bounding_rect);
    const QPoint origin = content.isNull() ? QPoint(0, 0)
                                           : QPoint(round_to_grid(options.grid, content.left()),
                                                    round_to_grid(options.grid, content.top()));

    // New footprints, read into a scratch document emptied before each read.
    QList<myComponent *> unpaired;
    for (myDocument *d : sheets)
        for (myComponent *c : d->components)
            unpaired.append(c);
    const qint64 read_steps = unpaired.size();
    QList<myObject *> planes;
    for (myObject *o : board->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            planes.append(o);
    // A plane weighs as much as 1000 components. With 30 components and 2 planes there are 2030
    // steps, and the second plane half filled reports 30 + 1000 + 500 = 1530.
    const qint64 steps = read_steps + 1000 * qint64(planes.size());
    qint64 done = 0;
    auto tell = [&](qint64 at) { return !options.progress || options.progress(at, std::max<qint64>(steps, 1)); };

    QList<myComponent *> added;
    for (myComponent *c : unpaired) {
        if (!tell(done++)) {
            // A cancelled report keeps the messages so far, but its counts stay at zero and lines
            // is not written.
            report.cancelled = true;
            return report;
        }
        // Tested here and not when the list was built, because an earlier gate may have brought
        // the footprint. Of two gates with idstamp 7, the first adds it and links both, and the
        // second is skipped.
        if (c->partner)
            continue;
        if (c->footprint_link.isEmpty()) {
            warn(tr("Component %1 has no footprint.").arg(c->ident));
            continue;
        }
        const resolved_link link = resolve_library_link(options.footprint_folder, c->footprint_link);
        if (!link.ok()) {
            fail(tr("Footprint of component %1 not found.").arg(c->ident));
            continue;
        }
        myDocument scratch(false);
        myComponent *read = nullptr;
        message_keeper reasons;
        bool ok = false;
        {
            reporter_guard quiet(&reasons);
            read_options how;
            how.host_file_type = FILE_PROJECT;
            ok = import_file(link.path, scratch, &read, how);
        }
        if (!ok || scratch.components.isEmpty()) {
            QString why = reasons.texts.join(QLatin1Char(' '));
            if (ok)
                why = tr("The file holds no component.");
            why.replace(QLatin1Char('\n'), QLatin1Char(' '));
            fail(tr("Footprint of component %1 cannot be read.").arg(c->ident) + QLatin1Char(' ') + why.trimmed());
            continue;
        }
        // Checked while the footprint is still in scratch, so a misfit leaves the board unchanged.
        if (!c->fits(*scratch.components.first())) {
            fail(tr("Component %1 has a wrong footprint: pad numbers incompatible.").arg(c->ident));
            continue;
        }
        myComponent *f = changes.add_footprint(c, scratch);
        if (!f)
            continue;
        tell_change(tr("Added %1.").arg(c->ident));
        added.append(f);
        // Every gate of the symbol shares the footprint.
        for (myDocument *d : sheets)
            for (myComponent *g : d->components)
                if (g->idstamp == c->idstamp)
                    g->partner = f;
    }

    // Placement: rows of about four inches, tallest first, from the top-left
    // corner of the board's content, each row above the previous one and the
    // first 5000 units above the content. Each footprint keeps 5000 units
    // from its neighbours as placed: the grid rounds left and up only.
    std::stable_sort(added.begin(), added.end(), [](const myComponent *a, const myComponent *b) {
        return a->bounding_rect.height() > b->bounding_rect.height();
    });
    // QRect edges are inclusive, hence 5001 for 5000 free units. With no grid, origin (10000,
    // 20000) and bounds from (-500, -300) to (1500, 700), dx is 10500 and dy 14299. The footprint
    // then spans 10000 to 12000 with its bottom at 14999, and the next one starts at 17001.
    const qint64 gap = 5001;
    qint64 x = 0, y = content.isNull() ? 0 : -gap;
    qint64 row_top = std::numeric_limits<qint64>::max();
    for (myComponent *f : added) {
        const QRect r = f->bounding_rect;
        // Tested before placing, so a row may end beyond 400000 with the footprint that crosses
        // it. y grows downwards: row_top is the smallest top edge in the row, and the next row
        // ends above it.
        if (x > 400000) {
            x = 0;
            y = row_top - origin.y() - gap;
            row_top = std::numeric_limits<qint64>::max();
        }
        const int dx = round_to_grid(options.grid, origin.x() + x - r.left(), grid_rounding::up);
        const int dy = round_to_grid(options.grid, origin.y() + y - r.bottom(), grid_rounding::down);
        move_footprint(*board, *f, dx, dy);
        x = qint64(f->bounding_rect.right()) - origin.x() + gap;
        row_top = std::min<qint64>(row_top, f->bounding_rect.top());
    }

    // Nets: the schematics' netlist gives the pads their nets, the copper
    // spreads them (the old fill joins nothing: it is made anew below).
    for (myObject *p : planes)
        p->fill_lines.clear();
    board->groundplanes_unfilled = true;
    const netlist list = build_netlist(project);
    assign_pad_nets(*board, list, [&](node_data *n, int net) { changes.set_pad_net(n, net); });
    recompute_board_nets(*board);

    // Ground planes, in scene order.
    for (int i = 0; i < planes.size(); ++i) {
        myObject *p = planes[i];
        message_keeper why;
        const qint64 base = done + 1000 * qint64(i);
        const fill_outcome how = fill_groundplane(*board, *p, plane_net(list, p->text), why,
                                                  [&](qint64 at, qint64 total) {
                                                      // A total of 0 is reported as no progress, which
                                                      // avoids dividing by it.
                                                      return tell(base + (total > 0 ? at * 1000 / total : 0));
                                                  });
        if (how == fill_outcome::cancelled) {
            report.cancelled = true;
            return report;
        }
        if (how == fill_outcome::refused)
            warn(tr("Ground plane %1 not filled.").arg(p->text));
    }

    // Copper that joins two nets goes; components that touch another net are told.
    QList<myObject *> loose;
    QList<myComponent *> colliding;
    QSet<myComponent *> seen;
    for (myObject *o : board->scene) {
        if (o->net_key >= 0)
            continue;
        if (!o->component)
            loose.append(o);
        else if (!seen.contains(o->component)) {
            // A component is named once however many of its objects are in conflict.
            seen.insert(o->component);
            colliding.append(o->component);
        }
    }
    if (!loose.isEmpty())
        warn(tr("DRC error. Removed %1 object(s).").arg(loose.size()));
    for (myComponent *c : colliding)
        warn(tr("DRC error. %1 collision.").arg(c->ident));
    // Deletion waits until the scene has been walked, since it takes objects out of that scene.
    if (!loose.isEmpty())
        changes.delete_objects(loose);

    // The new fill joins the copper it touches: pads joined through a
    // plane need no ratsnest line.
    board->groundplanes_unfilled = false;
    // The flag is cleared after the deletion because take_out sets it again. Nets and ratsnest are
    // then computed without the removed copper.
    recompute_board_nets(*board);
    ratsnest computed = compute_ratsnest(*board);
    // The size is read before the lines are moved out to the caller.
    report.active = int(computed.size());
    report.counts = count_nets(*board);
    board->ratsnest_stale = false;
    if (lines)
        *lines = std::move(computed);
    return report;
}
