/*
 * Builds designs in memory through the model's own create and add calls, with fixed values that a
 * test can look for after saving and loading. The project, symbol and footprint builders make the
 * documents and set up their components, then let the schematic and board fillers add the content.
 * The fillers create nodes first, set an object's fields next and hand it to place last, which
 * links it to its nodes, the scene and an optional component. The packing function at the end
 * stands apart: it uses no model and only produces bytes for a reader to unpack.
 */
#pragma once
// Small designs that hold every object kind and every stored attribute, for
// the file tests and as seeds for the reader's fuzz target.
#include "model/document.h"
#include "model/globals.h"
#include <QStringList>
#include <zlib.h>

namespace io_fixtures {

// Lists the new node in the document. Linking it to an object comes later, in place, so a node can
// be made before the wires and pins that use it.
inline node_data *node(myDocument &d, int x, int y)
{
    node_data *n = d.create_node(x, y);
    d.nodes.append(n);
    return n;
}

// Adds o to the scene (and to c when given) and refreshes it.
inline myObject *place(myDocument &d, myObject *o, myComponent *c = nullptr)
{
    // Pads and vias can span layers, so their caller must set layer_to before this call. For other
    // kinds it simply follows layer.
    if (o->kind != OBJ_PAD && o->kind != OBJ_VIA)
        o->layer_to = o->layer;
    // A wire joins the connections of both end nodes, which must not be null, and owns neither.
    // Another object with a node becomes that node's owner; there is one owner per node, so a
    // second such object would replace the first.
    if (o->kind == OBJ_WIRE) {
        o->node1->connections.append(o);
        o->node2->connections.append(o);
    } else if (o->node1) {
        o->node1->owner = o;
    }
    d.scene.add(o);
    if (c)
        c->add_object(o);
    // The refresh comes last, once the object's links, scene entry and component are in place.
    o->refresh(&d);
    return o;
}

// Only creates and fills the text object; the caller still has to pass it to place. The board flag
// becomes the mirror setting.
inline myObject *text(myDocument &d, int layer, int x, int y, const QString &s, char pos, bool board)
{
    myObject *o = d.create_object(OBJ_TEXT);
    o->layer = static_cast<unsigned char>(layer);
    o->x1 = x;
    o->y1 = y;
    o->text = s;
    o->text_height = 12;
    o->bold = true;
    o->italic = false;
    o->text_position = pos;
    o->text_mirror = board;
    return o;
}

// Schematic objects of every schematic kind; c receives the pins, ident and value.
inline void fill_schematic(myDocument &d, myComponent *c, bool with_partpin)
{
    // Nodes a and b are the two ends of the wire, while p, q and r end up owned by the port, the
    // power symbol and the pin.
    node_data *a = node(d, 10000, 20000);
    node_data *b = node(d, 30000, 20000);
    node_data *p = node(d, 50000, 20000);
    node_data *q = node(d, 70000, 20000);
    node_data *r = node(d, 90000, 20000);
    myObject *w = d.create_object(OBJ_WIRE);
    w->layer = LAYER_WIRE;
    w->node1 = a;
    w->node2 = b;
    w->pen_width = 1000;
    place(d, w);
    myObject *pl = d.create_object(OBJ_POLYLINE);
    pl->layer = LAYER_NORMAL;
    // The negative coordinate here, like the ellipse's below, makes sure that signs survive in the
    // file.
    pl->points << QPoint(0, 0) << QPoint(-1200, 350) << QPoint(5000, 5000);
    pl->pen_width = 1600;
    place(d, pl);
    myObject *el = d.create_object(OBJ_ELLIPSE);
    el->layer = LAYER_NORMAL;
    el->x1 = -5000;
    el->y1 = 7000;
    el->width = 30000;
    el->height = 10000;
    el->fill = true;
    el->pen_width = 2200;
    place(d, el);
    myObject *re = d.create_object(OBJ_RECTANGLE);
    re->layer = LAYER_FRAME;
    re->x1 = 1000;
    re->y1 = 2000;
    re->width = 1000;
    re->height = 3000;
    re->fill = false;
    re->pen_width = 1000;
    place(d, re);
    myObject *pg = d.create_object(OBJ_POLYGON);
    pg->layer = LAYER_NORMAL;
    pg->points << QPoint(0, 0) << QPoint(10000, 0) << QPoint(5000, 8000);
    pg->pen_width = 1600;
    pg->fill = true;
    place(d, pg);
    // The text mixes markup characters, both kinds of quote, a line break, a tab and two non-ASCII
    // letters, of which the euro sign lies outside Latin-1. Lost escaping or a narrow encoding
    // would change it.
    place(d, text(d, LAYER_FRAME, 4000, 4000, QStringLiteral("A & \"B\" <C> 'd'\nline two\ttab \u00e9\u20ac"), 'L', false));
    myObject *port = d.create_object(OBJ_PORT);
    port->layer = LAYER_WIRE;
    port->node1 = p;
    port->text = QStringLiteral("DATA");
    port->text_position = 'T';
    port->shape = PORT_BIDIRECTIONAL;
    port->text_height = 8;
    place(d, port);
    myObject *pw = d.create_object(OBJ_POWER);
    pw->layer = LAYER_WIRE;
    pw->node1 = q;
    pw->text = QStringLiteral("VCC");
    pw->text_position = 'B';
    pw->shape = POWER_BAR;
    pw->fill = true;
    pw->text_height = 8;
    place(d, pw);

    // From here on objects also go to c. When c is null, as for a symbol file, place adds them to
    // the scene alone.
    myObject *pin = d.create_object(OBJ_PIN);
    pin->layer = LAYER_WIRE;
    pin->node1 = r;
    pin->number = 3;
    pin->text = QStringLiteral("OUT");
    pin->text_position = 'R';
    pin->shape = PIN_DOT_CLOCK;
    pin->text_height = 8;
    place(d, pin, c);
    // No text is set on this object or on the value below; build_project sets such strings, U1 and
    // LM358, on the component.
    myObject *id = d.create_object(OBJ_IDENT);
    id->layer = LAYER_NORMAL;
    id->x1 = 91000;
    id->y1 = 15000;
    id->text_height = 8;
    id->text_position = 'B';
    place(d, id, c);
    myObject *va = d.create_object(OBJ_VALUE);
    va->layer = LAYER_NORMAL;
    va->x1 = 91000;
    va->y1 = 25000;
    va->text_height = 8;
    va->text_position = 'T';
    place(d, va, c);
    // Only the symbol file asks for this kind. Unlike the pin above, it is positioned by x1 and y1
    // and is given no node.
    if (with_partpin) {
        myObject *pp = d.create_object(OBJ_PARTPIN);
        pp->layer = LAYER_WIRE;
        pp->drill = 2;
        pp->x1 = 110000;
        pp->y1 = 40000;
        pp->number = 7;
        pp->text = QStringLiteral("IN-");
        pp->text_position = 'L';
        pp->shape = PIN_CLOCK;
        pp->text_height = 8;
        place(d, pp, c);
    }
}

// Board objects of every board kind; c receives the pads, ident and value.
inline void fill_board(myDocument &d, myComponent *c, bool filled_plane)
{
    // After filling, a holds the first wire and is owned by the first pad, b holds both wires and
    // is owned by the second pad, and v holds the second wire and is owned by the via.
    node_data *a = node(d, 100000, 50000);
    node_data *b = node(d, 150000, 50000);
    node_data *v = node(d, 150000, 80000);
    a->net = 1;
    b->net = 2;
    v->net = 2;
    myObject *w = d.create_object(OBJ_WIRE);
    w->layer = LAYER_COPPER_TOP;
    w->node1 = a;
    w->node2 = b;
    w->pen_width = 1500;
    place(d, w);
    myObject *w2 = d.create_object(OBJ_WIRE);
    w2->layer = LAYER_COPPER_BOTTOM;
    w2->node1 = b;
    w2->node2 = v;
    w2->pen_width = 984;
    place(d, w2);
    myObject *via = d.create_object(OBJ_VIA);
    via->layer = LAYER_COPPER_TOP;
    // Set by hand because place leaves layer_to of a via alone.
    via->layer_to = LAYER_COPPER_BOTTOM;
    via->node1 = v;
    via->width = 4000;
    via->height = 4000;
    via->drill = 1181;
    place(d, via);
    myObject *pl = d.create_object(OBJ_POLYLINE);
    pl->layer = LAYER_SILK_TOP;
    pl->points << QPoint(1, 2) << QPoint(3, 4);
    pl->pen_width = 500;
    place(d, pl);
    myObject *el = d.create_object(OBJ_ELLIPSE);
    el->layer = LAYER_HELP;
    el->x1 = 0;
    el->y1 = 0;
    el->width = 10000;
    el->height = 10000;
    el->pen_width = 777;
    place(d, el);
    myObject *re = d.create_object(OBJ_RECTANGLE);
    re->layer = LAYER_MASK_BOTTOM;
    re->x1 = -300;
    re->y1 = -400;
    re->width = 2000;
    re->height = 1000;
    re->fill = true;
    re->pen_width = 500;
    place(d, re);
    myObject *pg = d.create_object(OBJ_POLYGON);
    pg->layer = LAYER_BOARD;
    // The outline lists four corners and does not repeat the first one at the end.
    pg->points << QPoint(0, 0) << QPoint(374015, 0) << QPoint(374015, 248031) << QPoint(0, 248031);
    pg->pen_width = 394;
    place(d, pg);
    place(d, text(d, LAYER_SILK_BOTTOM, 20000, 30000, QStringLiteral("bottom text"), 'T', true));
    myObject *gp = d.create_object(OBJ_GROUNDPLANE);
    gp->layer = LAYER_COPPER_BOTTOM;
    gp->points << QPoint(0, 0) << QPoint(100000, 0) << QPoint(100000, 100000);
    gp->text = QStringLiteral("GND");
    gp->pen_width = 1000;
    gp->width = 2500;
    gp->shape = 1;
    // The four points pair up as two horizontal lines, 500 and 600 long, so a filled plane has
    // stored lines to compare.
    if (filled_plane)
        gp->fill_lines << QPoint(0, 10) << QPoint(500, 10) << QPoint(0, 20) << QPoint(600, 20);
    place(d, gp);
    // The document flag has to agree with the plane: it is false when fill lines were given and
    // true when they were left out.
    d.groundplanes_unfilled = !filled_plane;

    // The two pads cover both cases: this one stays on one layer with drill 0, the next spans top
    // to bottom with a drill of 3149.
    myObject *pad = d.create_object(OBJ_PAD);
    pad->layer = LAYER_COPPER_TOP;
    pad->layer_to = LAYER_COPPER_TOP;
    pad->node1 = a;
    pad->number = 1;
    pad->shape = PAD_RECTANGLE;
    pad->width = 5511;
    pad->height = 3000;
    pad->drill = 0;
    place(d, pad, c);
    myObject *pad2 = d.create_object(OBJ_PAD);
    pad2->layer = LAYER_COPPER_TOP;
    pad2->layer_to = LAYER_COPPER_BOTTOM;
    pad2->node1 = b;
    pad2->number = 2;
    pad2->shape = PAD_ROUNDED_RECTANGLE;
    pad2->width = 6000;
    pad2->height = 6000;
    pad2->drill = 3149;
    place(d, pad2, c);
    myObject *id = d.create_object(OBJ_IDENT);
    id->layer = LAYER_SILK_TOP;
    id->x1 = 110000;
    id->y1 = 45000;
    id->text_height = 2;
    id->bold = true;
    id->italic = true;
    id->text_position = 'R';
    place(d, id, c);
    myObject *va = d.create_object(OBJ_VALUE);
    va->layer = LAYER_HELP;
    va->x1 = 110000;
    va->y1 = 55000;
    va->text_height = 8;
    va->text_position = 'L';
    place(d, va, c);
}

// A project: two sheets, a board, an information page.
inline void build_project(myProject &p)
{
    // The quotes in the sheet name test escaping in names as well as in texts.
    myDocument *s = p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet \"1\""))->doc;
    s->page_width = 1653540;
    s->page_height = 1169289;
    // Entries 0 to 4 are used without a check, so add_document must already have created five
    // labels.
    s->labelling[0]->text = QStringLiteral("Org & Co");
    s->labelling[1]->text = QStringLiteral("Title");
    s->labelling[2]->text = QStringLiteral("D-1");
    s->labelling[3]->text = QStringLiteral("B");
    s->labelling[4]->text = QStringLiteral("1 January 2026");
    myComponent *u = s->create_component();
    s->components.append(u);
    // The board's component further down gets the same stamp 7, so the project holds a matching
    // pair across its two documents.
    u->idstamp = 7;
    u->part_count = 2;
    u->part = 2;
    u->alias = QStringLiteral("U");
    u->ident = QStringLiteral("U1");
    u->value = QStringLiteral("LM358");
    u->pin_number_visible = false;
    u->pin_name_visible = true;
    // Number and name alternate: pin 4 is GND and pin 8 is VCC.
    u->ungated_pins = QStringLiteral("4;GND;8;VCC");
    u->footprint_link = QStringLiteral("SO8");
    u->anchor = QPoint(90000, 20000);
    fill_schematic(*s, u, false);
    // A component without objects, where fields not set here keep what create_component gave them.
    myComponent *empty = s->create_component();
    s->components.append(empty);
    empty->alias = QStringLiteral("X");
    empty->ident = QStringLiteral("X1");

    p.add_document(DOC_SCHEMATIC, QStringLiteral("Empty sheet"));

    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("Board"))->doc;
    b->origin = QPoint(-1000, 2500);
    myComponent *r = b->create_component();
    b->components.append(r);
    r->idstamp = 7;
    r->alias = QStringLiteral("R");
    r->ident = QStringLiteral("R1");
    r->value = QStringLiteral("10k");
    r->footprint_link = QStringLiteral("R0805");
    r->anchor = QPoint(100000, 50000);
    fill_board(*b, r, true);

    info_page *info = p.add_document(DOC_INFO, QStringLiteral("Notes"))->info;
    // The page already contains an escaped ampersand, so a reader or writer that unescapes once
    // too often would turn &amp; into a bare & and be noticed.
    info->html = QStringLiteral("<html><body>\n<p>Notes &amp; \"quotes\"</p>\n</body></html>");
}

// A symbol file: the edited component with two gates and a device list.
inline void build_symbol(myProject &p)
{
    // The first argument chooses a symbol (true) or a footprint (false). The document brings its
    // own edited_component, so none is created or appended here.
    myDocument *d = p.add_library_document(true, QStringLiteral("U***"));
    myComponent *c = d->edited_component;
    c->idstamp = 0;
    c->part_count = 2;
    c->part = 1;
    c->alias = QStringLiteral("U");
    c->ident = QStringLiteral("U***");
    c->value = QStringLiteral("Value");
    c->pin_number_visible = true;
    c->pin_name_visible = false;
    c->ungated_pins = QStringLiteral("4;GND;8;VCC");
    // Device name and footprint path alternate, which makes two devices: DIP with dip8.pff and SO
    // with so8.pff.
    c->devices = QStringLiteral("DIP;/Library/PCB/dip8.pff;SO;/Library/PCB/so8.pff");
    fill_schematic(*d, nullptr, true);
}

// A footprint file.
inline void build_footprint(myProject &p)
{
    myDocument *d = p.add_library_document(false, QStringLiteral("R***"));
    myComponent *c = d->edited_component;
    c->alias = QStringLiteral("R");
    c->ident = QStringLiteral("R***");
    c->part = 1;   // library files show their first gate
    c->footprint_link = QStringLiteral("R0805");
    // The plane is left unfilled here, so together with build_project both states of the ground
    // plane are covered.
    fill_board(*d, nullptr, false);
}

// The container bytes of a text made of head, count spaces and tail, packed
// piece by piece (the whole text is never held), with `declared` as the
// length in the header: a small file that unpacks to a huge text.
inline QByteArray packed_spaces(const QByteArray &head, qint64 count, const QByteArray &tail, quint32 declared)
{
    // The length is stored with its highest byte first, as qUncompress expects: 0x01020304 gives
    // the bytes 01 02 03 04. It is not compared with the real length, so a caller can declare a
    // different one.
    QByteArray packed(4, '\0');
    for (int i = 0; i < 4; ++i)
        packed[i] = char(declared >> (24 - 8 * i));
    // The zeroed structure leaves the allocator pointers null, which makes zlib use its own.
    z_stream zs = {};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    // Compresses one piece and appends whatever comes out. A completely full buffer means more
    // output may be waiting, so the loop goes on until a call leaves room. The cast is needed
    // because next_in is not const; deflate only reads from it.
    auto feed = [&](const char *data, int size, int flush) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        zs.avail_in = uInt(size);
        char buffer[1 << 16];
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            packed.append(buffer, int(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    feed(head.constData(), head.size(), Z_NO_FLUSH);
    const QByteArray blanks(1 << 20, ' ');
    // One block of 1048576 spaces is reused. For a count of 2500000 the pieces are 1048576,
    // 1048576 and 402848; left then drops below zero and ends the loop. A count of 0 feeds
    // nothing.
    for (qint64 left = count; left > 0; left -= blanks.size())
        feed(blanks.constData(), int(qMin<qint64>(left, blanks.size())), Z_NO_FLUSH);
    // This call is needed even for an empty tail, because Z_FINISH writes the last block and the
    // checksum that close the stream.
    feed(tail.constData(), tail.size(), Z_FINISH);
    deflateEnd(&zs);
    // Each byte is taken as one Latin-1 character and written as UTF-8, so bytes from 0x80 up take
    // two: 9C becomes C2 9C. The size is passed explicitly because the data can contain zero
    // bytes.
    return QString::fromLatin1(packed.constData(), packed.size()).toUtf8();
}

} // namespace io_fixtures
