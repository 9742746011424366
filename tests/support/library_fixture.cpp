/*
 * Builds small projects in memory and saves each as a library file. Both writers make a project
 * with one library document, fill in its component, add the pins or pads and an ident, and pass
 * the project to a shared step that makes the folder and saves.
 */
#include "support/library_fixture.h"
#include "io/file_format.h"
#include "model/globals.h"
#include <QDir>
#include <QFileInfo>

namespace library_fixture {

namespace {
myObject *add(myDocument *d, unsigned char kind, int layer)
{
    myObject *o = d->create_object(kind);
    // One layer for both ends; a pad widens layer_to afterwards.
    o->layer = o->layer_to = static_cast<unsigned char>(layer);
    d->scene.add(o);
    return o;
}

bool write(const QString &path, myProject &p, int type)
{
    QDir().mkpath(QFileInfo(path).path());
    return write_file(path, p, type);
}
} // namespace

QList<int> numbers(int n)
{
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out.append(i);
    return out;
}

bool write_symbol(const QString &path, const QString &alias, const QList<int> &pins, const QString &devices,
                  int parts, const QString &ungated)
{
    myProject p;
    myDocument *d = p.add_library_document(true, QFileInfo(path).completeBaseName());
    myComponent *c = d->edited_component;
    c->alias = alias;
    c->ident = alias + QStringLiteral("***");
    c->devices = devices;
    c->ungated_pins = ungated;
    c->part_count = parts;
    c->part = 1;
    // Eight pins in two parts give four per gate: pin index 5 goes to gate 5 / 4 + 1 = 2, in row 5
    // % 4 = 1, at y = 10000. Rows start again at 0 for each gate.
    const int per_gate = parts > 1 ? qMax(1, pins.size() / parts) : pins.size();
    for (int i = 0; i < pins.size(); ++i) {
        const int y = (i % qMax(1, per_gate)) * 10000;
        if (parts > 1) {
            myObject *o = add(d, OBJ_PARTPIN, LAYER_NORMAL);
            o->x1 = -30000;
            o->y1 = y;
            o->drill = i / per_gate + 1;
            o->number = pins[i];
            o->text = QStringLiteral("P%1").arg(pins[i]);
            o->text_position = 'R';
            o->shape = PIN_LINE;
        } else {
            myObject *o = add(d, OBJ_PIN, LAYER_NORMAL);
            // A pin needs a node at its end, linked both ways: the node names its owner and the
            // pin its node1. Partpins above get none.
            node_data *n = d->create_node(-30000, y);
            d->nodes.append(n);
            n->owner = o;
            o->node1 = n;
            o->x1 = -30000;
            o->y1 = y;
            o->number = pins[i];
            o->text_position = 'R';
            o->shape = PIN_LINE;
        }
    }
    myObject *r = add(d, OBJ_RECTANGLE, LAYER_NORMAL);
    r->x1 = -10000;
    r->y1 = -5000;
    r->width = 20000;
    // The body starts half a step above the first row: four rows lie at 0 to 30000 and the
    // rectangle spans -5000 to 35000. qMax keeps one row when there are no pins.
    r->height = 10000 * qMax(1, per_gate);
    r->pen_width = 1000;
    myObject *ident = add(d, OBJ_IDENT, LAYER_NORMAL);
    ident->text_position = 'R';
    ident->y1 = -8000;
    return write(path, p, FILE_SYMBOL);
}

bool write_footprint(const QString &path, const QString &alias, const QList<int> &pads)
{
    myProject p;
    myDocument *d = p.add_library_document(false, QFileInfo(path).completeBaseName());
    d->edited_component->alias = alias;
    d->edited_component->ident = alias + QStringLiteral("***");
    for (int i = 0; i < pads.size(); ++i) {
        myObject *o = add(d, OBJ_PAD, LAYER_COPPER_TOP);
        o->layer_to = LAYER_COPPER_BOTTOM;
        node_data *n = d->create_node(i * 10000, 0);
        // As with pins, the node must be in the document's list and linked both ways.
        d->nodes.append(n);
        n->owner = o;
        o->node1 = n;
        o->x1 = i * 10000;
        o->number = pads[i];
        o->width = o->height = 6000;
        o->drill = 3000;
    }
    myObject *ident = add(d, OBJ_IDENT, LAYER_SILK_TOP);
    ident->text_position = 'R';
    ident->text_height = 6;
    return write(path, p, FILE_FOOTPRINT);
}

} // namespace library_fixture
