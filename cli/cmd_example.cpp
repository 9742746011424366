// molvex-cli make-example OUT.mvx: builds the example project shipped in
// data/Projects from code and writes it with the program's own writer, so the
// example can always be regenerated in the current file format.
#include "cli/commands.h"
#include "cli/design_builder.h"
#include "cli/examples.h"
#include "io/file_format.h"
#include "model/globals.h"
#include <QFileInfo>

namespace {

using cli_build::builder;
// Drawing units in one millimetre. 2.54 mm is 2.54 * 3937 = 9999.98, so the round steps of 10000
// below are a tenth of an inch.
constexpr int mm = 3937;

// The shipped library's footprints of the four parts (their pads lie where
// the board below puts them), so Update Netlist can follow the links.
const QString link_j1 = QStringLiteral("Header/HDRV2W64P254_1X2.pff");
// Each link is given to the schematic symbol and to the board component of the same part, so both
// sides name one footprint.
const QString link_r1 = QStringLiteral("Axial/RESAD1016W60L630D250.pff");
const QString link_d1 = QStringLiteral("Radial/LEDRD254W50D500H860.pff");
const QString link_c1 = QStringLiteral("Radial/CAPRD254W50D500H700.pff");

// Ident and value of a schematic symbol above its body.
void sch_labels(builder &b, myComponent *c, int x, int y)
{
    // y grows downwards, so the value lands between the ident and the body. For J1 they stand at
    // 275000 and 284000, above a body that starts at 300000.
    b.text(c, OBJ_IDENT, LAYER_NORMAL, x, y, 10);
    b.text(c, OBJ_VALUE, LAYER_NORMAL, x, y + 9000, 10);
}

// Draws the sheet at convenient positive coordinates and moves everything at the end. Ident,
// value, number and footprint link of each part are repeated in build_board; change them in both
// functions together.
void build_schematic(myDocument *d)
{
    builder b{d};
    // The four title fields are reached by index, so the document must come with at least four
    // labelling entries.
    d->labelling[0]->text = QStringLiteral("Molvex examples");
    d->labelling[1]->text = QStringLiteral("USB power indicator");
    d->labelling[2]->text = QStringLiteral("EX-001");
    d->labelling[3]->text = QStringLiteral("A");

    // J1: two-pin power connector.
    myComponent *j1 = b.component("J", "J1", "USB 5V", 1, 200000, 300000);
    j1->footprint_link = link_j1;
    b.rect(j1, LAYER_NORMAL, 200000, 300000, 20000, 40000, 1000);
    // The pin's point is where wires attach, and the letter gives the side on which the body lies.
    // J1's body ends at 220000 and the pin stands at 240000, so it points left, 'L'.
    myObject *j1_1 = b.pin(j1, 240000, 310000, 1, "VBUS", 'L');
    myObject *j1_2 = b.pin(j1, 240000, 330000, 2, "GND", 'L');
    j1->pin_name_visible = false;
    sch_labels(b, j1, 200000, 275000);

    // R1: series resistor.
    myComponent *r1 = b.component("R", "R1", "330", 2, 300000, 310000);
    r1->footprint_link = link_r1;
    b.rect(r1, LAYER_NORMAL, 320000, 306000, 20000, 8000, 1000);
    myObject *r1_1 = b.pin(r1, 300000, 310000, 1, "1", 'R');
    myObject *r1_2 = b.pin(r1, 360000, 310000, 2, "2", 'L');
    r1->pin_name_visible = r1->pin_number_visible = false;
    sch_labels(b, r1, 320000, 285000);

    // D1: the indicator LED, anode left.
    myComponent *d1 = b.component("D", "D1", "LED green", 3, 400000, 310000);
    d1->footprint_link = link_d1;
    // The triangle's tip at 436000 touches the bar drawn next, which puts the cathode on the
    // right, on the side of pin K. The two short bent lines after that are the light arrows.
    b.poly(d1, OBJ_POLYGON, LAYER_NORMAL, {{420000, 302000}, {420000, 318000}, {436000, 310000}}, 1000);
    b.poly(d1, OBJ_POLYLINE, LAYER_NORMAL, {{436000, 302000}, {436000, 318000}}, 1000);
    b.poly(d1, OBJ_POLYLINE, LAYER_NORMAL, {{426000, 298000}, {432000, 290000}, {428000, 291000}}, 1000);
    b.poly(d1, OBJ_POLYLINE, LAYER_NORMAL, {{432000, 300000}, {438000, 292000}, {434000, 293000}}, 1000);
    myObject *d1_a = b.pin(d1, 400000, 310000, 1, "A", 'R');
    myObject *d1_k = b.pin(d1, 460000, 310000, 2, "K", 'L');
    d1->pin_name_visible = d1->pin_number_visible = false;
    sch_labels(b, d1, 420000, 262000);

    // C1: decoupling capacitor across the supply, vertical.
    myComponent *c1 = b.component("C", "C1", "100n", 4, 280000, 340000);
    c1->footprint_link = link_c1;
    b.poly(c1, OBJ_POLYLINE, LAYER_NORMAL, {{270000, 360000}, {290000, 360000}}, 1600);
    b.poly(c1, OBJ_POLYLINE, LAYER_NORMAL, {{270000, 366000}, {290000, 366000}}, 1600);
    // Each pin point lies 20000 from its plate: 340000 to 360000 above, 366000 to 386000 below.
    // Moving a plate means moving its pin too.
    myObject *c1_1 = b.pin(c1, 280000, 340000, 1, "1", 'B');
    myObject *c1_2 = b.pin(c1, 280000, 386000, 2, "2", 'T');
    c1->pin_name_visible = c1->pin_number_visible = false;
    sch_labels(b, c1, 294000, 356000);

    // Supply symbols.
    myObject *vcc = b.power(280000, 290000, "+5V", POWER_BAR, 'R', true);
    myObject *gnd1 = b.power(280000, 410000, "GND", POWER_GROUND, 'L', false);
    myObject *gnd2 = b.power(480000, 410000, "GND", POWER_GROUND, 'L', false);

    // Wires: the supply rail with its junction, the LED chain, the returns.
    node_data *rail = b.node(280000, 310000);
    b.wire(j1_1->node1, rail, LAYER_WIRE, 0);
    b.wire(rail, r1_1->node1, LAYER_WIRE, 0);
    b.wire(rail, c1_1->node1, LAYER_WIRE, 0);
    b.wire(vcc->node1, rail, LAYER_WIRE, 0);
    b.wire(r1_2->node1, d1_a->node1, LAYER_WIRE, 0);
    // The listed points are the bends between the two end nodes: right to x 480000, then down to
    // the ground symbol.
    b.route(d1_k->node1, {{480000, 310000}}, gnd2->node1, LAYER_WIRE, 0);
    b.wire(c1_2->node1, gnd1->node1, LAYER_WIRE, 0);
    b.route(j1_2->node1, {{250000, 330000}, {250000, 400000}, {280000, 400000}}, gnd1->node1, LAYER_WIRE, 0);

    myObject *note = b.text(nullptr, OBJ_TEXT, LAYER_NORMAL, 200000, 470000, 10,
                            QStringLiteral("Lights D1 while 5 V is present on J1."));
    Q_UNUSED(note);
    // The sheet is centred on the origin: put the circuit in its middle.
    b.shift(-340000, -340000);
    // Comes after the shift, when the geometry is final. The shift uses 340000 because the circuit
    // runs from J1's left edge at 200000 to the ground symbol at 480000, and their middle is
    // 340000.
    b.refresh();
}

// Board footprints: silk outline, ident on the silk, value on the help layer.
void pcb_labels(builder &b, myComponent *c, int x, int y)
{
    b.text(c, OBJ_IDENT, LAYER_SILK_TOP, x, y, 8);
    b.text(c, OBJ_VALUE, LAYER_HELP, x, y + 7000, 8);
}

// Places the same four parts as the sheet, then the tracks and the ground plane. Coordinates start
// at the board's top left corner and, unlike the sheet's, are not shifted afterwards.
void build_board(myDocument *d)
{
    builder b{d};
    // Pads with the same number belong to one net. The tracks below have to join only pads of
    // equal number: J1.1, R1.1 and C1.1 are the supply, R1.2 and D1.1 the LED, the other three the
    // return.
    enum { NET_5V = 1, NET_LED = 2, NET_GND = 3 };
    const int pad = 7087, drill = 3937;   // 1.8 mm pads, 1 mm holes
    const int w = 40 * mm, h = 25 * mm;

    // Board outline and mounting holes.
    b.rect(nullptr, LAYER_BOARD, 0, 0, w, h, 500);
    // An ellipse is given by its corner and size. The right hole starts at w - 5 mm because its 3
    // mm width then leaves the same 2 mm margin as on the left.
    b.ellipse(nullptr, LAYER_BOARD, 2 * mm, 2 * mm, 3 * mm, 3 * mm, 500);
    b.ellipse(nullptr, LAYER_BOARD, w - 5 * mm, 2 * mm, 3 * mm, 3 * mm, 500);

    myComponent *j1 = b.component("J", "J1", "USB 5V", 1, 20000, 40000);
    j1->footprint_link = link_j1;
    myObject *j1_1 = b.pad(j1, 20000, 40000, 1, NET_5V, pad, drill, PAD_RECTANGLE);
    myObject *j1_2 = b.pad(j1, 20000, 50000, 2, NET_GND, pad, drill, PAD_ROUND);
    // The outline is centred on the two pads: x from 14000 to 26000 around 20000, y from 34000 to
    // 56000 around 45000, halfway between 40000 and 50000.
    b.rect(j1, LAYER_SILK_TOP, 14000, 34000, 12000, 22000, 500);
    pcb_labels(b, j1, 12000, 66000);

    myComponent *r1 = b.component("R", "R1", "330", 2, 60000, 30000);
    r1->footprint_link = link_r1;
    myObject *r1_1 = b.pad(r1, 60000, 30000, 1, NET_5V, pad, drill, PAD_ROUND);
    myObject *r1_2 = b.pad(r1, 100000, 30000, 2, NET_LED, pad, drill, PAD_ROUND);
    b.rect(r1, LAYER_SILK_TOP, 68000, 26000, 24000, 8000, 500);
    pcb_labels(b, r1, 68000, 21000);

    myComponent *d1 = b.component("D", "D1", "LED green", 3, 100000, 65000);
    d1->footprint_link = link_d1;
    myObject *d1_a = b.pad(d1, 100000, 65000, 1, NET_LED, pad, drill, PAD_ROUND);
    myObject *d1_k = b.pad(d1, 110000, 65000, 2, NET_GND, pad, drill, PAD_RECTANGLE);
    // The circle is centred between the pads at x 105000. Half of 5 mm is 19685 / 2 = 9842.5,
    // rounded to 9843, and is taken off to get the corner.
    b.ellipse(d1, LAYER_SILK_TOP, 105000 - 9843, 65000 - 9843, 5 * mm, 5 * mm, 500);
    pcb_labels(b, d1, 120000, 60000);

    myComponent *c1 = b.component("C", "C1", "100n", 4, 45000, 60000);
    c1->footprint_link = link_c1;
    myObject *c1_1 = b.pad(c1, 45000, 60000, 1, NET_5V, pad, drill, PAD_ROUND);
    myObject *c1_2 = b.pad(c1, 55000, 60000, 2, NET_GND, pad, drill, PAD_ROUND);
    b.rect(c1, LAYER_SILK_TOP, 40000, 55000, 20000, 10000, 500);
    pcb_labels(b, c1, 40000, 72000);

    // Tracks with 45-degree bends: supply and LED on the top copper, the
    // return on the bottom copper.
    const double power = 2500, signal = 1500;
    // The supply parts here towards R1 and C1. The bends keep 45 degrees by equal steps in x and
    // y: 30000,40000 to 40000,30000 is 10000 each way, and 30000,45000 to C1's pad at 45000,60000
    // is 15000 each way.
    node_data *split = b.node(30000, 40000);
    b.wire(j1_1->node1, split, LAYER_COPPER_TOP, power);
    b.route(split, {{40000, 30000}}, r1_1->node1, LAYER_COPPER_TOP, power);
    b.route(split, {{30000, 45000}}, c1_1->node1, LAYER_COPPER_TOP, power);
    b.wire(r1_2->node1, d1_a->node1, LAYER_COPPER_TOP, signal);
    // The returns of J1, D1 and C1 meet at this node, straight below C1's pad 2, so the last of
    // the three tracks needs no bend.
    node_data *tee = b.node(55000, 80000);
    b.route(j1_2->node1, {{20000, 70000}, {30000, 80000}}, tee, LAYER_COPPER_BOTTOM, power);
    b.route(tee, {{110000, 80000}}, d1_k->node1, LAYER_COPPER_BOTTOM, power);
    b.wire(c1_2->node1, tee, LAYER_COPPER_BOTTOM, power);

    // A ground plane over the bottom copper, shown as an outline until the
    // netlist update fills it.
    myObject *plane = b.poly(nullptr, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM,
                             {{mm, mm}, {w - mm, mm}, {w - mm, h - mm}, {mm, h - mm}}, 1000);
    // The text names the plane's net and has to match the name of the ground symbols on the sheet.
    plane->text = QStringLiteral("GND");
    plane->width = 2500;
    plane->shape = 0;

    b.text(nullptr, OBJ_TEXT, LAYER_SILK_TOP, 62000, 88000, 8, QStringLiteral("POWER LED"));
    b.text(nullptr, OBJ_TEXT, LAYER_SILK_BOTTOM, 150000, 94000, 8, QStringLiteral("EX-001 rev A"));
    // Only the outline was drawn above, so the board is marked as having planes still to be
    // filled.
    d->groundplanes_unfilled = true;
    b.refresh();
}

// Repeats values set in the two builders, so a changed part or board size needs a change here as
// well. The 9 mA assume about 3 V across R1: 3 V / 330 ohms is 9.1 mA, which leaves some 2 V for
// the LED.
const char info_html[] =
    "<h2>USB power indicator</h2>"
    "<p>A small example of a Molvex project: one schematic sheet, its board and this page.</p>"
    "<p><b>Circuit.</b> J1 brings 5 V from a USB supply. R1 (330 &Omega;) limits the current "
    "through the green LED D1 to about 9 mA, so D1 lights while the supply is present. "
    "C1 (100 nF) decouples the supply at the connector.</p>"
    "<p><b>Board.</b> 40 &times; 25 mm, two layers, through-hole parts. The supply and the LED "
    "are routed on the top copper, the return on the bottom copper, where a GND ground plane "
    "covers the board. The plane shows as an outline until Update Netlist fills it.</p>"
    "<p><b>Try it.</b> Open the board and move a part: the tracks follow. Use Output &rsaquo; "
    "Gerber to write the manufacturing files.</p>";

const char usage[] = "OUT.mvx [power-indicator|regulator]";

int run(const QStringList &args)
{
    if (args.size() < 1 || args.size() > 2 || args[0].isEmpty())
        return cli_fail(QStringLiteral("Usage: molvex-cli make-example %1").arg(QLatin1String(usage)));
    // With OUT alone, value() returns the default instead of reading past the end of the list.
    const QString which = args.value(1, QStringLiteral("power-indicator"));
    myProject p;
    if (which == QLatin1String("regulator")) {
        QString error;
        if (!build_regulator_example(p, error))
            return cli_fail(error);
        return write_file(args[0], p, FILE_PROJECT) ? 0 : 1;
    }
    // Unknown names are refused before anything is built or written.
    if (which != QLatin1String("power-indicator"))
        return cli_fail(QStringLiteral("Usage: molvex-cli make-example %1").arg(QLatin1String(usage)));
    build_schematic(p.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 1"))->doc);
    build_board(p.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc);
    p.add_document(DOC_INFO, QStringLiteral("Info 1"))->info->html = QString::fromUtf8(info_html);
    // Pages are numbered after the sheet, board and information page have all been added, so the
    // numbering sees the complete project.
    p.number_pages(labelling_date());
    return write_file(args[0], p, FILE_PROJECT) ? 0 : 1;
}

const cli_registration reg({"make-example", usage,
                            "write an example project: the USB power indicator (default) or the 78xx supply", run,
                            cli_group::files});
}
