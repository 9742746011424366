// The second example project, a 5 V supply with a 78xx regulator, built as a
// user builds one: the symbols come from the shipped library and are wired on
// the sheet; Update Netlist brings the linked footprints onto the board, where
// they are placed, routed on the top copper with vias down to a GND plane on
// the bottom copper, and the plane is filled.
#include "cli/design_builder.h"
#include "cli/examples.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/netlist.h"
#include "rules/update_netlist.h"
#include <QHash>
#include <QSet>
#include <memory>

namespace {

using cli_build::builder;

int mm(double v) { return qRound(v * 3937.0); }

// How a symbol is laid on the sheet.
enum class lay { as_drawn, upright, mirrored };

// One part of the circuit: what the user picks in the library browser and
// types into the component dialog.
struct part {
    const char *ident;
    const char *value;
    const char *symbol;      // relative to the symbol folder
    const char *footprint;   // the device's link, relative to the footprint folder
    int x, y;                // where the symbol's anchor goes on the sheet
    lay how;                 // upright: a quarter turn, pin 1 (a diode's anode) on top
};

// The sheet, in internal units: the supply rails run along y = 180000.
const part parts[] = {
    {"J1", "IN 9-15V", "Connector/Header_1x2.ssf", "Header/HDRV2W64P254_1X2.pff", 60000, 180000, lay::mirrored},
    {"C1", "100u 25V", "Passive/Capacitor_Polarised.ssf", "Radial/CAPPRD254W50D500H1100.pff", 110000, 210000,
     lay::upright},
    {"C2", "330n", "Passive/Capacitor.ssf", "Chip/CAPC2012X125N.pff", 160000, 210000, lay::upright},
    {"U1", "7805", "Power/78xx.ssf", "TO/TO254P1016X460-3.pff", 250000, 180000, lay::as_drawn},
    {"C3", "100n", "Passive/Capacitor.ssf", "Chip/CAPC2012X125N.pff", 340000, 210000, lay::upright},
    {"R1", "1k", "Passive/Resistor.ssf", "Chip/RESC2012X70N.pff", 390000, 210000, lay::upright},
    {"D1", "LED red", "Diode/LED.ssf", "Diode/LEDC2012X80N.pff", 390000, 290000, lay::upright},
    {"J2", "OUT 5V", "Connector/Header_1x2.ssf", "Header/HDRV2W64P254_1X2.pff", 470000, 180000, lay::as_drawn},
};

// Mirrors a component about the vertical line through its anchor.
void mirror(myDocument &d, myComponent &c)
{
    const int ax = c.anchor.x(), ay = c.anchor.y();
    QSet<node_data *> done;
    for (myObject *o : c.objects) {
        o->mirror(ax, ay, true, d.is_schematic);
        for (node_data *n : {o->node1, o->node2})
            if (n && !done.contains(n)) {
                done.insert(n);
                mirror_point(n->x, n->y, ax, ay, true);
            }
    }
    for (myObject *o : c.objects)
        o->refresh(&d);
    c.refresh_bounds();
}

// Turns a component a quarter about its anchor: objects, their nodes once.
void turn(myDocument &d, myComponent &c, bool clockwise)
{
    const int ax = c.anchor.x(), ay = c.anchor.y();
    QSet<node_data *> turned;
    for (myObject *o : c.objects) {
        o->rotate(ax, ay, clockwise, d.is_schematic);
        for (node_data *n : {o->node1, o->node2})
            if (n && !turned.contains(n)) {
                turned.insert(n);
                turn_point(n->x, n->y, ax, ay, clockwise);
            }
    }
    for (myObject *o : c.objects)
        o->refresh(&d);
    c.refresh_bounds();
}

// The node of a component's pin or pad by number.
node_data *terminal(const myComponent &c, int number)
{
    for (const myObject *o : c.objects)
        if ((o->kind == OBJ_PIN || o->kind == OBJ_PAD) && o->number == number)
            return o->node1;
    return nullptr;
}

// Copies the one component of a library file into d as the named part.
myComponent *place_symbol(myDocument &d, const part &p, int idstamp, QString &error)
{
    const QString path = globals().symbol_library_dir + QLatin1Char('/') + QLatin1String(p.symbol);
    // Read as Insert Component reads it: into a scratch sheet of the project.
    myDocument scratch(true);
    read_options how;
    how.host_file_type = FILE_PROJECT;
    if (!import_file(path, scratch, nullptr, how)) {
        error = QStringLiteral("Cannot read the symbol %1.").arg(path);
        return nullptr;
    }
    myComponent proto;
    proto.ident = QLatin1String(p.ident);
    proto.value = QLatin1String(p.value);
    proto.footprint_link = QLatin1String(p.footprint);
    proto.idstamp = idstamp;
    QList<node_data *> nodes;
    myComponent *c = copy_footprint(d, scratch, &proto, nodes);
    if (!c) {
        error = QStringLiteral("The symbol %1 holds no component.").arg(path);
        return nullptr;
    }
    c->partner = nullptr;
    d.components.append(c);
    for (myObject *o : c->objects)
        d.scene.add(o);
    d.nodes.append(nodes);
    if (p.how == lay::mirrored)
        mirror(d, *c);
    if (p.how == lay::upright) {
        // Pin 1 (a diode's anode, pin 2) ends up on top.
        const int top = QByteArray(p.symbol).contains("Diode/") ? 2 : 1, other = 3 - top;
        turn(d, *c, true);
        if (terminal(*c, top)->y > terminal(*c, other)->y) {
            turn(d, *c, true);
            turn(d, *c, true);
        }
    }
    move_footprint(d, *c, p.x - c->anchor.x(), p.y - c->anchor.y());
    return c;
}

bool build_schematic(myDocument *d, QHash<QString, myComponent *> &placed, QString &error)
{
    builder b{d};
    d->labelling[0]->text = QStringLiteral("Molvex examples");
    d->labelling[1]->text = QStringLiteral("5 V supply with a 78xx regulator");
    d->labelling[2]->text = QStringLiteral("EX-002");
    d->labelling[3]->text = QStringLiteral("A");
    int idstamp = 0;
    for (const part &p : parts) {
        myComponent *c = place_symbol(*d, p, ++idstamp, error);
        if (!c)
            return false;
        placed.insert(QLatin1String(p.ident), c);
    }
    auto pin = [&](const char *ident, int number) { return terminal(*placed.value(QLatin1String(ident)), number); };
    const int rail = 180000;

    // VIN: from J1 to the input capacitors and U1.
    node_data *vin = b.node(90000, rail);
    b.wire(pin("J1", 1), vin, LAYER_WIRE, 0);
    b.wire(vin, pin("C1", 1), LAYER_WIRE, 0);
    b.wire(pin("C1", 1), pin("C2", 1), LAYER_WIRE, 0);
    b.wire(pin("C2", 1), pin("U1", 1), LAYER_WIRE, 0);
    myObject *vin_name = b.power(90000, 150000, QStringLiteral("VIN"), POWER_BAR, 'R', true);
    b.wire(vin_name->node1, vin, LAYER_WIRE, 0);

    // +5V: from U1 to the output capacitor, the LED and J2.
    node_data *out = b.node(310000, rail);
    b.wire(pin("U1", 3), out, LAYER_WIRE, 0);
    b.wire(out, pin("C3", 1), LAYER_WIRE, 0);
    b.wire(pin("C3", 1), pin("R1", 1), LAYER_WIRE, 0);
    b.wire(pin("R1", 1), pin("J2", 1), LAYER_WIRE, 0);
    myObject *out_name = b.power(310000, 150000, QStringLiteral("+5V"), POWER_BAR, 'R', true);
    b.wire(out_name->node1, out, LAYER_WIRE, 0);

    // The LED under its resistor.
    b.wire(pin("R1", 2), pin("D1", 2), LAYER_WIRE, 0);

    // Every return to its own ground symbol.
    auto ground = [&](node_data *from, const QVector<QPoint> &corners, int x, int y) {
        myObject *g = b.power(x, y, QStringLiteral("GND"), POWER_GROUND, 'L', false);
        b.route(from, corners, g->node1, LAYER_WIRE, 0);
    };
    ground(pin("J1", 2), {}, 80000, 260000);
    ground(pin("C1", 2), {}, 110000, 260000);
    ground(pin("C2", 2), {}, 160000, 260000);
    ground(pin("U1", 2), {}, 250000, 260000);
    ground(pin("C3", 2), {}, 340000, 260000);
    ground(pin("D1", 1), {}, 390000, 340000);
    ground(pin("J2", 2), {{430000, 190000}}, 430000, 260000);

    b.text(nullptr, OBJ_TEXT, LAYER_NORMAL, 60000, 380000, 10,
           QStringLiteral("9 to 15 V in on J1, a steady 5 V out on J2; D1 lights while U1 regulates."));
    // The sheet is centred on the origin: put the circuit in its middle.
    b.shift(-270000, -260000);
    b.refresh();
    return true;
}

// Moves a footprint so that its pad `number` lies at (x, y).
void put_pad(myDocument &board, myComponent *c, int number, int x, int y)
{
    const node_data *n = terminal(*c, number);
    move_footprint(board, *c, x - n->x, y - n->y);
}

myObject *via(builder &b, node_data *n, int size, int drill)
{
    myObject *o = b.object(nullptr, OBJ_VIA, LAYER_COPPER_TOP);
    o->layer_to = LAYER_COPPER_BOTTOM;
    n->owner = o;
    o->node1 = n;
    o->x1 = n->x;
    o->y1 = n->y;
    o->shape = PAD_ROUND;
    o->width = o->height = size;
    o->drill = drill;
    return o;
}

bool build_board(myProject &p, myDocument *d, QString &error)
{
    // Update Netlist: the footprints of the links, with their pad nets.
    netlist_update_options options;
    options.footprint_folder = globals().footprint_library_dir;
    options.grid = board_grid_pitch(50, true);
    direct_netlist_changes changes(*d);
    const netlist_report report = update_netlist(p, changes, options);
    if (report.has_error()) {
        error = report.list_lines().join(QLatin1Char('\n'));
        return false;
    }
    QHash<QString, myComponent *> fp;
    for (myComponent *c : d->components)
        fp.insert(c->ident, c);
    for (const part &pt : parts)
        if (!fp.contains(QLatin1String(pt.ident))) {
            error = QStringLiteral("Update Netlist brought no footprint for %1.").arg(QLatin1String(pt.ident));
            return false;
        }
    auto pad = [&](const char *ident, int number) { return terminal(*fp.value(QLatin1String(ident)), number); };

    // Placement: the rails along y = 10 mm, parts hanging below them.
    const int rail = mm(10);
    put_pad(*d, fp["U1"], 2, mm(25), rail);
    put_pad(*d, fp["J1"], 1, mm(5), rail);
    put_pad(*d, fp["J2"], 1, mm(46), rail);
    put_pad(*d, fp["C1"], 1, mm(11), mm(16));
    put_pad(*d, fp["C2"], 1, mm(16), mm(14));
    put_pad(*d, fp["C3"], 1, mm(32), mm(14));
    put_pad(*d, fp["R1"], 1, mm(37), mm(14));
    put_pad(*d, fp["D1"], 2, mm(41), mm(19));

    builder b{d};
    const double power = 2400, signal = 1200;   // 24 and 12 thou
    const int via_size = 3200, via_drill = 1600;

    // VIN along the rail, dropping to the input capacitors.
    node_data *to_c1 = b.node(pad("C1", 1)->x, rail);
    node_data *to_c2 = b.node(pad("C2", 1)->x, rail);
    b.wire(pad("J1", 1), to_c1, LAYER_COPPER_TOP, power);
    b.wire(to_c1, to_c2, LAYER_COPPER_TOP, power);
    b.wire(to_c2, pad("U1", 1), LAYER_COPPER_TOP, power);
    b.wire(to_c1, pad("C1", 1), LAYER_COPPER_TOP, power);
    b.wire(to_c2, pad("C2", 1), LAYER_COPPER_TOP, power);

    // +5V from U1 to J2, dropping to C3 and R1.
    node_data *to_c3 = b.node(pad("C3", 1)->x, rail);
    node_data *to_r1 = b.node(pad("R1", 1)->x, rail);
    b.wire(pad("U1", 3), to_c3, LAYER_COPPER_TOP, power);
    b.wire(to_c3, to_r1, LAYER_COPPER_TOP, power);
    b.wire(to_r1, pad("J2", 1), LAYER_COPPER_TOP, power);
    b.wire(to_c3, pad("C3", 1), LAYER_COPPER_TOP, power);
    b.wire(to_r1, pad("R1", 1), LAYER_COPPER_TOP, power);

    // R1 to the LED's anode with a 45-degree bend.
    const node_data *r2 = pad("R1", 2), *anode = pad("D1", 2);
    b.route(pad("R1", 2), {{anode->x, r2->y + (anode->x - r2->x)}}, pad("D1", 2), LAYER_COPPER_TOP, signal);

    // The surface-mount returns go down to the plane through vias; the
    // through-hole ones meet it on the bottom copper.
    const int gnd = pad("C2", 2)->net;
    auto down = [&](node_data *from, int x, int y) {
        node_data *n = b.node(x, y);
        n->net = gnd;
        via(b, n, via_size, via_drill);
        b.wire(from, n, LAYER_COPPER_TOP, power);
    };
    down(pad("C2", 2), pad("C2", 2)->x, mm(16.5));
    down(pad("C3", 2), pad("C3", 2)->x, mm(16.5));
    down(pad("D1", 1), pad("D1", 1)->x - mm(2), pad("D1", 1)->y);

    // Outline, texts and the plane.
    const int left = 0, top = mm(4), right = mm(51), bottom = mm(24);
    b.rect(nullptr, LAYER_BOARD, left, top, right - left, bottom - top, 500);
    b.text(nullptr, OBJ_TEXT, LAYER_SILK_TOP, mm(6), mm(20.5), 8, QStringLiteral("5V SUPPLY"));
    b.text(nullptr, OBJ_TEXT, LAYER_SILK_BOTTOM, mm(47), mm(21.5), 8, QStringLiteral("EX-002 rev A"));
    myObject *plane = b.poly(nullptr, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM,
                             {{left + mm(0.8), top + mm(0.8)}, {right - mm(0.8), top + mm(0.8)},
                              {right - mm(0.8), bottom - mm(0.8)}, {left + mm(0.8), bottom - mm(0.8)}},
                             1600);
    plane->text = QStringLiteral("GND");
    plane->width = 1000;
    plane->shape = 0;
    b.refresh();

    bool cancelled = false;
    const std::vector<plane_fill> fills = refill_board(p, current_reporter(), {}, &cancelled);
    if (cancelled || fills.empty() || !fills.front().filled) {
        error = QStringLiteral("The GND plane could not be filled.");
        return false;
    }
    return true;
}

const char info_html[] =
    "<h2>5 V supply with a 78xx regulator</h2>"
    "<p>A fuller example of a Molvex project: one schematic sheet, its board and this page, "
    "made from the shipped library.</p>"
    "<p><b>Circuit.</b> J1 takes 9 to 15 V. C1 (100 &micro;F) and C2 (330 nF) steady the input of "
    "U1, a 7805 in a TO-220 case; C3 (100 nF) sits at its output. R1 (1 k&Omega;) feeds the LED D1, "
    "which lights while 5 V is present. J2 gives the 5 V out.</p>"
    "<p><b>Board.</b> 51 &times; 20 mm, two layers, through-hole and 0805 surface-mount parts. "
    "The supply rails run on the top copper; the surface-mount returns drop through vias to a "
    "filled GND plane that covers the bottom copper, which the through-hole pads meet directly.</p>"
    "<p><b>Try it.</b> Every part links to the library: open a component's Properties (double-click "
    "it) to see its footprint, run Update Netlist after a change to the sheet, Report NC on the "
    "sheet and Insulation Check on the board, then Output &rsaquo; Gerber and Output &rsaquo; Drill "
    "for the manufacturing files.</p>";

} // namespace

bool build_regulator_example(myProject &p, QString &error)
{
    myDocument *sheet = p.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 1"))->doc;
    myDocument *board = p.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc;
    p.add_document(DOC_INFO, QStringLiteral("Info 1"))->info->html = QString::fromUtf8(info_html);
    QHash<QString, myComponent *> placed;
    if (!build_schematic(sheet, placed, error))
        return false;
    if (!build_board(p, board, error))
        return false;
    p.number_pages(labelling_date());
    return true;
}
