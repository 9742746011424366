/*
 * Keeps the pins of a multi-gate component in step with the gate it shows. Partpins are the
 * lasting templates for the gates, and the visible pins are throwaway copies of those whose gate
 * matches the component's part. Placing runs through advance_gate, which settles part, ident and
 * idstamp before the pins are rebuilt. Components sharing an idstamp count as gates of one device,
 * which is how the gates still unplaced are found.
 */
#include "model/gates.h"
#include "model/document.h"
#include <QSet>

QChar gate_letter(int part)
{
    // Part 1 gives 65, 'A'; part 0 and below give a null QChar, and the upper bound keeps 64 +
    // part within 16 bits.
    return part >= 1 && part <= 0xFFFF - 64 ? QChar(ushort(64 + part)) : QChar();
}

void rebuild_gate_pins(myComponent &c, myDocument &doc, QList<node_data *> &node_list, bool in_scene)
{
    if (c.part_count < 2)
        return;
    // Walks backwards so that removeAt does not shift entries still to be visited.
    for (int i = c.objects.size() - 1; i >= 0; --i) {
        myObject *o = c.objects[i];
        if (!o || o->kind != OBJ_PIN)
            continue;
        c.objects.removeAt(i);
        doc.scene.remove(o);
        if (o->node1) {
            node_list.removeAll(o->node1);
            doc.nodes.removeAll(o->node1);
            doc.selected_nodes.removeAll(o->node1);
            if (o->node1->owner == o)
                o->node1->owner = nullptr;
        }
    }
    // Loops over a copy of the list, since the new pins are added to the component inside the
    // loop.
    const QList<myObject *> partpins = c.objects;
    for (const myObject *pp : partpins) {
        // A partpin keeps its gate number in drill.
        if (!pp || pp->kind != OBJ_PARTPIN || pp->drill != c.part)
            continue;
        myObject *pin = doc.create_object(OBJ_PIN);
        pin->number = pp->number;
        pin->layer = pp->layer;
        pin->layer_to = pp->layer_to;
        pin->x1 = pp->x1;
        pin->y1 = pp->y1;
        pin->x2 = pp->x2;
        pin->y2 = pp->y2;
        pin->points = pp->points;
        pin->pen_width = pp->pen_width;
        // The node2 pointer is shared with the partpin, whereas node1 gets a node of its own
        // below.
        pin->node2 = pp->node2;
        pin->fill = pp->fill;
        pin->text = pp->text;
        pin->text_position = pp->text_position;
        pin->text_height = pp->text_height;
        pin->bold = pp->bold;
        pin->italic = pp->italic;
        pin->text_mirror = pp->text_mirror;
        pin->shape = pp->shape;
        pin->width = pp->width;
        pin->height = pp->height;
        pin->drill = pp->drill;
        pin->moving = pp->moving;
        pin->selected = c.selected;
        c.add_object(pin);
        node_data *n = doc.create_node(pp->x1, pp->y1);
        n->owner = pin;
        pin->node1 = n;
        node_list.append(n);
        if (in_scene)
            doc.scene.add(pin);
        pin->refresh(&doc);
    }
    c.refresh_bounds();
}

void advance_gate(myComponent &c, myDocument &doc, QList<node_data *> &node_list, int &gate_idstamp,
                  int &idstamp_counter, const myProject *project, const QList<myComponent *> &extra)
{
    // With four gates, part 2 becomes 3, while part 0 or 4 starts a new device at gate 1.
    if (c.part >= 1 && c.part < c.part_count) {
        ++c.part;
    } else {
        c.part = 1;
        c.ident = next_free_ident(c.alias, project, extra);
        gate_idstamp = ++idstamp_counter;
    }
    rebuild_gate_pins(c, doc, node_list, false);
}

QString available_part::text() const
{
    return ident + gate_letter(part);
}

QList<available_part> available_parts(const myProject &project)
{
    struct first_seen {
        int idstamp;
        QString ident;
        int part_count;
    };
    QList<first_seen> seen;
    QSet<int> known;
    QSet<QPair<int, int>> placed;
    for (const project_entry &e : project.entries) {
        if (!e.doc || !e.doc->is_schematic)
            continue;
        for (const myComponent *c : e.doc->components) {
            placed.insert(qMakePair(c->idstamp, c->part));
            if (known.contains(c->idstamp))
                continue;
            known.insert(c->idstamp);
            seen.append({c->idstamp, c->ident, c->part_count});
        }
    }
    // Listed only after all schematics are read, because a later sheet may hold a gate the first
    // one lacks. Four gates with 1 and 3 placed give 2 and 4.
    QList<available_part> out;
    for (const first_seen &s : seen)
        for (int p = 1; p <= s.part_count; ++p)
            if (!placed.contains(qMakePair(s.idstamp, p)))
                out.append({s.ident, s.idstamp, p});
    return out;
}

QString next_free_ident(const QString &alias, const myProject *project, const QList<myComponent *> &extra)
{
    QSet<QString> used;
    if (project)
        for (const myDocument *d : project->views)
            for (const myComponent *c : d->components)
                used.insert(c->ident);
    for (const myComponent *c : extra)
        if (c)
            used.insert(c->ident);
    // Gaps are filled first: with R1, R2 and R4 used, alias R gives R3.
    for (qint64 n = 1;; ++n) {
        const QString ident = alias + QString::number(n);
        if (!used.contains(ident))
            return ident;
    }
}
