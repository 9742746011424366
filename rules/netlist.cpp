/*
 * Builds a project's netlist from its schematic sheets and carries it to the board. Footprints and
 * components are linked by idstamp, connected schematic nodes get one number per group, entries of
 * one name are merged, and the pad nodes take the resulting nets. refill_board runs these steps in
 * that order and then fills the ground planes, because build_netlist finds each pad through the
 * partner links and assign_pad_nets works from the pads it found.
 */
#include "rules/netlist.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "model/plane_fill.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/groundplane.h"
#include <QHash>

namespace {

// The pad of number n of the footprint (the last one that has it).
myObject *pad_numbered(const myComponent *footprint, int n)
{
    myObject *found = nullptr;
    if (footprint)
        for (myObject *o : footprint->objects)
            if (o && o->kind == OBJ_PAD && o->number == n)
                found = o;
    return found;
}

// Compares the number as text, so a part such as "07" matches no pad, although toInt reads it as
// 7.
myObject *pad_named(const myComponent *footprint, const QString &number)
{
    myObject *found = nullptr;
    if (footprint)
        for (myObject *o : footprint->objects)
            if (o && o->kind == OBJ_PAD && QString::number(o->number) == number)
                found = o;
    return found;
}

} // namespace

QList<myDocument *> schematics_in_tab_order(const myProject &project)
{
    QList<myDocument *> out;
    for (const project_entry &e : project.entries)
        if (e.doc && e.type == DOC_SCHEMATIC)
            out.append(e.doc);
    return out;
}

void relink_partners(myProject &project)
{
    const QList<myDocument *> sheets = schematics_in_tab_order(project);
    // Cleared before the test for a board, so that a project without one ends with no partner left
    // on any sheet.
    for (myDocument *d : sheets)
        for (myComponent *c : d->components)
            c->partner = nullptr;
    if (!project.board)
        return;
    // Every gate of a symbol (one idstamp) gets the footprint as partner.
    QHash<int, QList<myComponent *>> matches;
    // Components are appended sheet by sheet, which makes last() below the last match in tab
    // order.
    for (myDocument *d : sheets)
        for (myComponent *c : d->components)
            matches[c->idstamp].append(c);
    for (myComponent *f : project.board->components) {
        f->partner = nullptr;
        const auto it = matches.constFind(f->idstamp);
        if (it == matches.constEnd())
            continue;
        for (myComponent *c : it.value())
            c->partner = f;
        f->partner = it.value().last();
    }
}

netlist build_netlist(myProject &project)
{
    netlist list;
    const QList<myDocument *> sheets = schematics_in_tab_order(project);
    // Net 0 means not yet visited. All sheets are reset before numbering starts at 1, or old
    // numbers would make the walk pass nodes over.
    for (myDocument *d : sheets)
        for (node_data *n : d->nodes)
            n->net = 0;
    int j = 1;
    struct frame {
        node_data *node;
        int next;   // 2 x connection + end
    };
    std::vector<frame> stack;
    std::vector<node_data *> group;
    for (myDocument *d : sheets) {
        for (node_data *n0 : d->nodes) {
            if (n0->net != 0)
                continue;
            group.clear();
            n0->net = j;
            group.push_back(n0);
            stack.push_back({n0, 0});
            // Depth-first walk with its own stack, so a long chain of wires does not deepen the
            // call stack. The stack is empty again when a group is complete.
            while (!stack.empty()) {
                frame &f = stack.back();
                if (f.next >= 2 * f.node->connections.size()) {
                    stack.pop_back();
                    continue;
                }
                // Each connection takes two steps, one per end: next 4 is node1 of connection 2,
                // next 5 its node2. The end the walk came from already has net j and is passed
                // over.
                const myObject *w = f.node->connections.at(f.next / 2);
                node_data *end = w ? (f.next % 2 == 0 ? w->node1 : w->node2) : nullptr;
                // Advanced before the push_back below, which may move the frames and leave f
                // dangling.
                ++f.next;
                if (!end || end->net == j)
                    continue;
                end->net = j;
                group.push_back(end);
                stack.push_back({end, 0});
            }
            // Every group uses up a number, even one whose nodes give no entry, so the list may
            // skip numbers.
            for (node_data *n : group) {
                const myObject *o = n->owner;
                if (!o)
                    continue;
                if (o->kind == OBJ_PORT || o->kind == OBJ_POWER)
                    list.push_back({o->text, nullptr, 0, j, nullptr, o->text});
                else if (o->kind == OBJ_PIN)
                    list.push_back({QString(), o->component, o->number, j,
                                    o->component ? pad_numbered(o->component->partner, o->number) : nullptr});
            }
            ++j;
        }
    }
    for (myDocument *d : sheets)
        for (myComponent *c : d->components) {
            // The text holds pairs of pin number and net name: "14;VCC;7;GND" puts pin 14 on VCC
            // and pin 7 on GND. An odd part at the end is ignored. Each pair starts on a net of
            // its own, and the merge below joins those of equal name.
            const QStringList parts = c->ungated_pins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (int i = 0; i + 1 < parts.size(); i += 2) {
                list.push_back({parts[i + 1], c, parts[i].toInt(), j, pad_named(c->partner, parts[i]), parts[i + 1]});
                ++j;
            }
        }
    // Entries of one name share one net; a net that carries two names takes
    // the first one's. Pins have no name and take part only through their net.
    // A pass changes nothing when every entry of its name is on its net and
    // no other name is: such passes are skipped (big sheets have hundreds
    // of named entries), the counts made again after a pass that may have
    // changed something.
    QHash<QString, int> by_name;
    QHash<int, int> named_by_net;
    QHash<QPair<QString, int>, int> by_name_net;
    bool stale = true;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name.isEmpty())
            continue;
        if (stale) {
            by_name.clear();
            named_by_net.clear();
            by_name_net.clear();
            for (const netlist_entry &e : list)
                if (!e.name.isEmpty()) {
                    ++by_name[e.name];
                    ++named_by_net[e.net];
                    ++by_name_net[qMakePair(e.name, e.net)];
                }
            stale = false;
        }
        // Counts the entries that have both this name and this net. With GND once on net 3 and
        // once on net 5, here is 1 but by_name gives 2, so the pass must run.
        const int here = by_name_net.value(qMakePair(list[i].name, list[i].net));
        if (by_name.value(list[i].name) == here && named_by_net.value(list[i].net) == here)
            continue;
        stale = true;
        // Entry i keeps its own name and net during the pass while others are drawn to it. From A
        // on 1, A on 2, B on 2, the second entry moves all of net 2 to net 1, then the third finds
        // B on net 1 and renames it A. Pins on net 2 move along.
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k].name == list[i].name && list[k].net != list[i].net) {
                // Copies, because the loop below overwrites the entry they are read from.
                const int from = list[k].net, to = list[i].net;
                for (netlist_entry &e : list)
                    if (e.net == from)
                        e.net = to;
            } else if (list[k].name != list[i].name && !list[k].name.isEmpty() && list[k].net == list[i].net) {
                const QString from = list[k].name, to = list[i].name;
                for (netlist_entry &e : list)
                    if (e.name == from)
                        e.name = to;
            }
        }
    }
    return list;
}

void assign_pad_nets(myDocument &board, const netlist &list, const std::function<void(node_data *, int)> &set_pad_net)
{
    auto set = [&](node_data *n, int net) {
        if (set_pad_net)
            set_pad_net(n, net);
        n->net = net;
    };
    for (node_data *n : board.nodes) {
        if (n->net == 0)
            continue;
        if (n->owner && n->owner->kind == OBJ_PAD)
            set(n, 0);
        n->net = 0;
    }
    // When several entries name the same pad, the last one in the list decides its net.
    for (const netlist_entry &e : list)
        if (e.pad && e.pad->node1)
            set(e.pad->node1, e.net);
}

int plane_net(const netlist &list, const QString &name)
{
    int net = 0;
    // given_name lets a plane called GND find its net even after the merge has renamed that net's
    // entries.
    for (const netlist_entry &e : list)
        if (e.name == name || e.given_name == name)
            net = e.net;
    return net;
}

std::vector<plane_fill> refill_board(myProject &project, reporter &rep, const progress_callback &progress,
                                     bool *cancelled, const std::function<void(node_data *, int)> &set_pad_net)
{
    if (cancelled)
        *cancelled = false;
    std::vector<plane_fill> out;
    myDocument *board = project.board;
    if (!board)
        return out;
    // The old fill joins nothing while the nets the new one follows are found.
    std::vector<myObject *> planes;
    for (myObject *o : board->scene)
        if (o->kind == OBJ_GROUNDPLANE) {
            planes.push_back(o);
            o->fill_lines.clear();
        }
    // While this is set, plane_pieces holds no pieces, so planes already refilled in the loop
    // below do not count as copper for the later ones.
    board->groundplanes_unfilled = true;
    relink_partners(project);
    const netlist list = build_netlist(project);
    assign_pad_nets(*board, list, set_pad_net);
    recompute_board_nets(*board);
    for (myObject *p : planes) {
        plane_fill f;
        f.plane = p;
        f.net = plane_net(list, p->text);
        const fill_outcome how = fill_groundplane(*board, *p, f.net, rep, progress);
        f.filled = how == fill_outcome::filled;
        f.segments = fill_run_count(*p);
        out.push_back(f);
        // The cancelled plane's record is already in out. Planes after it stay empty,
        // groundplanes_unfilled stays set, and the board nets are not computed again.
        if (how == fill_outcome::cancelled) {
            if (cancelled)
                *cancelled = true;
            return out;
        }
    }
    // Must come before the second recompute, since the fill is left out of the copper as long as
    // the flag is set.
    board->groundplanes_unfilled = false;
    // The nets as the new fill joins them.
    recompute_board_nets(*board);
    board->ratsnest_stale = true;
    return out;
}
