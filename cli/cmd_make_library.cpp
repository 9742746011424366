// molvex-cli make-library DIR: builds the starter library from code and writes
// it with the program's own writer: schematic symbols under DIR/SDT, board
// footprints under DIR/PCB. The same code always gives the same bytes, so the
// shipped library in data/Library can be regenerated and compared.
//
// Symbols: pin ends lie on the 100-thou grid (10000 units) around the origin;
// pin 1 of a diode is the cathode, of a polarised capacitor the + lead.
// Footprints: the origin is the centre of the package; the lands come from the
// nominal package sizes at the nominal density; 2.54, 1.27 and 7.62 mm pitches
// are exactly 10000, 5000 and 30000 units (1 mm = 3937 units elsewhere). Silk
// and ident on SilkTop, courtyard and value on Help, pin 1 marked.
#include "cli/commands.h"
#include "cli/design_builder.h"
#include "io/file_format.h"
#include "model/globals.h"
#include <QDir>
#include <QFileInfo>
#include <QtMath>
#include <algorithm>

namespace {

using cli_build::builder;

// Millimetres to internal units (1 mm = 3937).
int mm(double v) { return qRound(v * 3937.0); }
// Exact inch pitches.
constexpr int pitch_254 = 10000, pitch_127 = 5000, pitch_762 = 30000;
constexpr int grid = 10000;   // 100 thou: where symbol pin ends lie

// Pen widths are in document units: 1000 units are 10 thou, a tenth of the pin grid.
constexpr double sch_pen = 1000;   // Normal
constexpr double silk_pen = 600;   // 0.15 mm
constexpr double yard_pen = 200;   // 0.05 mm

// Points of an arc about (cx, cy) from angle a0 to a1 (degrees, y down),
// in steps of at most 15 degrees.
QVector<QPoint> arc(int cx, int cy, int r, double a0, double a1)
{
    // Both end angles are included, so a half circle gives 12 steps and 13 points. At least two
    // steps are made, which keeps a middle point on a short arc. Angles may run past 360, as
    // radial() uses.
    QVector<QPoint> pts;
    const int steps = std::max(2, int(std::ceil(std::abs(a1 - a0) / 15.0)));
    for (int i = 0; i <= steps; ++i) {
        const double a = qDegreesToRadians(a0 + (a1 - a0) * i / steps);
        pts.append(QPoint(cx + qRound(r * std::cos(a)), cy + qRound(r * std::sin(a))));
    }
    return pts;
}

// The first corner is repeated at the end, so that the outline closes although silk() draws it as
// an open polyline.
QVector<QPoint> rect_points(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// ------------------------------------------------------------------ symbols

// One symbol file being built.
struct symbol {
    // Members are initialised in the order they are declared: the project has to exist before d is
    // taken from it, and d before c and b. Since these refer to the project held here, a symbol is
    // built in place and passed by reference.
    myProject project;
    myDocument *d;
    myComponent *c;
    builder b;
    QRect body;   // united outline, for the ident and value

    // The name is used for the document and as the value, and the alias is the prefix of the
    // ident: alias "R" gives "R***". The parts argument is the number of gates, 1 for an ordinary
    // symbol.
    symbol(const QString &name, const QString &alias, int parts)
        : d(project.add_library_document(true, name)), c(d->edited_component), b{d}
    {
        c->alias = alias;
        c->ident = alias + QStringLiteral("***");
        c->value = name;
        c->part_count = parts;
        c->part = 1;
    }

    // Each point is added as a rectangle of 1 by 1, because a QRect of size zero is null and
    // united() would ignore it. As QRect edges are inclusive, right() and bottom() are then the
    // largest coordinates themselves.
    void grow(const QVector<QPoint> &pts)
    {
        for (const QPoint &p : pts)
            body = body.united(QRect(p, QSize(1, 1)));
    }
    // Only the points count for the body, not the pen width, so thick plates do not shift the
    // labels.
    void line(const QVector<QPoint> &pts, double pen = sch_pen)
    {
        b.poly(nullptr, OBJ_POLYLINE, LAYER_NORMAL, pts, pen);
        grow(pts);
    }
    void polygon(const QVector<QPoint> &pts, bool fill)
    {
        b.poly(nullptr, OBJ_POLYGON, LAYER_NORMAL, pts, sch_pen, fill);
        grow(pts);
    }
    void rect(int x, int y, int w, int h, bool fill = false)
    {
        myObject *o = b.rect(nullptr, LAYER_NORMAL, x, y, w, h, sch_pen);
        o->fill = fill;
        // Two opposite corners are enough to extend the bounding box by the whole rectangle.
        grow({{x, y}, {x + w, y + h}});
    }
    void circle(int cx, int cy, int r)
    {
        b.ellipse(nullptr, LAYER_NORMAL, cx - r, cy - r, 2 * r, 2 * r, sch_pen);
        grow({{cx - r, cy - r}, {cx + r, cy + r}});
    }
    // Text does not grow the body, so a sign inside the outline has no effect on where ident and
    // value go.
    void label(int x, int y, const QString &s)
    {
        b.text(nullptr, OBJ_TEXT, LAYER_NORMAL, x, y, 8, s);
    }
    // A pin whose outer end (the node) is at (x, y), pointing inwards to
    // position: 'R' the pin runs to the right of its end, and so on.
    myObject *pin(int x, int y, int number, const QString &name, char position, unsigned char shape = PIN_LINE)
    {
        // Pins do not grow the body either: the labels follow the drawn outline and not the far
        // pin ends.
        myObject *o = b.pin(nullptr, x, y, number, name, position);
        o->shape = shape;
        o->text_height = 8;
        return o;
    }
    // A pin of one gate of a multi-gate symbol.
    myObject *partpin(int gate, int x, int y, int number, const QString &name, char position,
                      unsigned char shape = PIN_LINE)
    {
        // The object is filled in by hand here, and the gate number, counted from 1, is stored in
        // the drill field. All gates use the same positions, since they share one drawn outline.
        myObject *o = b.object(nullptr, OBJ_PARTPIN, LAYER_NORMAL);
        o->x1 = x;
        o->y1 = y;
        o->drill = gate;
        o->number = number;
        o->text = name;
        o->text_position = position;
        o->shape = shape;
        o->text_height = 8;
        return o;
    }
    // Ident above the body, value below it, both from the body's left edge,
    // unless the symbol placed them itself.
    bool labelled = false;
    // This runs once the drawing is complete, because it reads the final body. For the resistor
    // the body spans -10000 to 10000 by -4000 to 4000, so both texts start at x = -10000, the
    // ident at y = -7000 and the value at y = 13000.
    void labels()
    {
        if (!labelled)
            labels_at(body.left(), body.top() - 3000, body.bottom() + 9000);
    }
    // Setting the flag makes a later labels() do nothing, so a symbol that places its own texts
    // does not get a second pair.
    void labels_at(int x, int ident_y, int value_y)
    {
        b.text(nullptr, OBJ_IDENT, LAYER_NORMAL, x, ident_y, 8);
        b.text(nullptr, OBJ_VALUE, LAYER_NORMAL, x, value_y, 8);
        labelled = true;
    }
    // The list alternates device name and footprint path and is joined flat, as in
    // "SOD123;Diode/SOD3716X135N.pff;DO41;...". An odd number of entries would shift names into
    // the place of paths.
    void devices(const QStringList &pairs) { c->devices = pairs.join(QLatin1Char(';')); }
    void pins_plain() { c->pin_name_visible = c->pin_number_visible = false; }
};

// Two-terminal parts lie along x with their pin ends at -30000 and +30000.
void two_pins(symbol &s, const QString &n1 = QStringLiteral("1"), const QString &n2 = QStringLiteral("2"))
{
    // The pins face each other: the left one runs right from -30000 and the right one runs left
    // from 30000. Names are still stored although pins_plain() hides them along with the numbers.
    s.pin(-3 * grid, 0, 1, n1, 'R');
    s.pin(3 * grid, 0, 2, n2, 'L');
    s.pins_plain();
}

void resistor(symbol &s)
{
    two_pins(s);
    s.rect(-10000, -4000, 20000, 8000);
}

void fuse(symbol &s)
{
    // The box is the resistor's, told apart by the line through it.
    two_pins(s);
    s.rect(-10000, -4000, 20000, 8000);
    s.line({{-10000, 0}, {10000, 0}});
}

void capacitor(symbol &s, bool polarised)
{
    // Only the names differ between the two kinds; the numbers stay 1 and 2, so pin 1 is the +
    // lead that the radial footprint marks at pad 1.
    two_pins(s, polarised ? QStringLiteral("+") : QStringLiteral("1"), polarised ? QStringLiteral("-") : QStringLiteral("2"));
    s.line({{-10000, 0}, {-2000, 0}});
    s.line({{2000, 0}, {10000, 0}});
    s.line({{-2000, -8000}, {-2000, 8000}}, 1600);
    if (polarised) {
        // The second plate becomes a filled box from x = 2000 to 3600, while the first stays a
        // thick line in both kinds.
        s.rect(2000, -8000, 1600, 16000, true);
        s.label(-9000, -4000, QStringLiteral("+"));
    } else {
        s.line({{2000, -8000}, {2000, 8000}}, 1600);
    }
}

void inductor(symbol &s)
{
    two_pins(s);
    QVector<QPoint> pts;
    // Four half circles of radius 2500 are centred at -7500, -2500, 2500 and 7500 and so fill
    // -10000 to 10000 exactly. From the second on, the first point is dropped because it equals
    // the last point of the one before, which leaves 13 + 3 × 12 = 49 points.
    for (int i = 0; i < 4; ++i) {
        QVector<QPoint> hump = arc(-7500 + i * 5000, 0, 2500, 180, 360);
        if (i)
            hump.removeFirst();
        pts += hump;
    }
    s.line(pts);
}

void crystal(symbol &s)
{
    two_pins(s);
    s.line({{-10000, 0}, {-6000, 0}});
    s.line({{6000, 0}, {10000, 0}});
    s.line({{-6000, -7000}, {-6000, 7000}});
    s.line({{6000, -7000}, {6000, 7000}});
    // The box of the crystal ends 2500 short of each plate and stands 2000 higher than the plates
    // at top and bottom.
    s.rect(-3500, -9000, 7000, 18000);
}

// Pin 1 is the cathode (right), pin 2 the anode (left).
enum diode_kind { plain_diode, zener_diode, led_diode };
void diode(symbol &s, diode_kind kind)
{
    s.pin(3 * grid, 0, 1, QStringLiteral("K"), 'L');
    s.pin(-3 * grid, 0, 2, QStringLiteral("A"), 'R');
    s.pins_plain();
    // The triangle has its base at the anode side and its tip at x = 6000, where the cathode bar
    // stands; the bar is drawn below, with bent ends for a Zener.
    s.polygon({{-10000, -8000}, {-10000, 8000}, {6000, 0}}, false);
    s.line({{6000, 0}, {10000, 0}});
    if (kind == zener_diode)
        s.line({{3000, -10000}, {6000, -8000}, {6000, 8000}, {9000, 10000}});
    else
        s.line({{6000, -8000}, {6000, 8000}});
    // The two arrows point up and away from the diode. They reach y = -16000 and count as body, so
    // the ident moves up to -19000, against -11000 for the plain diode.
    if (kind == led_diode) {
        for (int dx : {-4000, 2000}) {
            s.line({{dx, -10000}, {dx + 5000, -16000}});
            s.polygon({{dx + 5000, -16000}, {dx + 2200, -14800}, {dx + 4000, -13200}}, true);
        }
    }
}

// The three pins of a transistor: the control pin left, the others above and
// below; each pin's number is its letter's place in the package order
// ("BEC": base 1, emitter 2, collector 3).
void transistor_pins(symbol &s, const QString &order, QChar left, QChar top, QChar bottom)
{
    // A letter's index in the order string plus one is its pin number, so "EBC" gives base 2,
    // collector 3 and emitter 1. All three letters must occur in the string: indexOf() returns -1
    // for a missing one, which would become pin 0.
    s.pin(-3 * grid, 0, order.indexOf(left) + 1, QString(left), 'R');
    s.pin(grid, -3 * grid, order.indexOf(top) + 1, QString(top), 'B');
    s.pin(grid, 3 * grid, order.indexOf(bottom) + 1, QString(bottom), 'T');
    s.pins_plain();
}

// Bipolar transistor: base left, collector above, emitter below.
void transistor(symbol &s, bool npn, const QString &order)
{
    transistor_pins(s, order, QLatin1Char('B'), QLatin1Char('C'), QLatin1Char('E'));
    s.line({{-4000, -8000}, {-4000, 8000}}, 2200);
    s.line({{-10000, 0}, {-4000, 0}});
    s.line({{-4000, -3500}, {10000, -10000}});
    s.line({{-4000, 3500}, {10000, 10000}});
    // The emitter arrow: outwards for NPN, inwards for PNP.
    if (npn)
        s.polygon({{10000, 10000}, {4300, 9700}, {6600, 5000}}, true);
    else
        s.polygon({{-4000, 3500}, {1300, 3800}, {-1000, 8500}}, true);
    // The circle is the outermost shape and so sets the labels: it spans -12000 to 16000 by -14000
    // to 14000, which puts the ident at y = -17000 and the value at y = 23000.
    s.circle(2000, 0, 14000);
}

// Enhancement MOSFET: gate left, drain above, source below; order as for
// transistors ("GSD": gate 1, source 2, drain 3).
void mosfet(symbol &s, bool n_channel, const QString &order)
{
    transistor_pins(s, order, QLatin1Char('G'), QLatin1Char('D'), QLatin1Char('S'));
    s.line({{-10000, 0}, {-7000, 0}});
    s.line({{-7000, -8000}, {-7000, 8000}});
    // The channel is drawn as three separate pieces, from -10000 to -5000, -2500 to 2500 and 5000
    // to 10000, beside the unbroken gate bar at x = -7000.
    for (int y : {-7500, 0, 7500})
        s.line({{-4000, y - 2500}, {-4000, y + 2500}}, 1600);
    s.line({{-4000, -7500}, {10000, -7500}, {10000, -10000}});
    s.line({{-4000, 7500}, {10000, 7500}, {10000, 10000}});
    // The middle piece is tied to the source line below, and the arrow that tells the two channel
    // types apart sits on this tie.
    s.line({{-4000, 0}, {10000, 0}, {10000, 7500}});
    // The N-channel arrow has its tip on the channel at x = -4000; the P-channel arrow shares the
    // base at x = 1000 but points away to x = 6000.
    if (n_channel)
        s.polygon({{-4000, 0}, {1000, -2500}, {1000, 2500}}, true);
    else
        s.polygon({{6000, 0}, {1000, -2500}, {1000, 2500}}, true);
    s.circle(2000, 0, 14000);
}

// One NAND gate of a quad: inputs left, inverted output right.
void nand_quad(symbol &s)
{
    // The arrays run in parallel by gate. Gate 3, for instance, has index 2 and gets inputs 9 and
    // 10 and output 8.
    const int in_a[4] = {1, 4, 9, 12}, in_b[4] = {2, 5, 10, 13}, out[4] = {3, 6, 8, 11};
    for (int g = 0; g < 4; ++g) {
        s.partpin(g + 1, -3 * grid, -grid, in_a[g], QStringLiteral("A"), 'R');
        s.partpin(g + 1, -3 * grid, grid, in_b[g], QStringLiteral("B"), 'R');
        s.partpin(g + 1, 4 * grid, 0, out[g], QStringLiteral("Y"), 'L', PIN_DOT);
    }
    // The supply pins belong to no gate, so they are not drawn but listed as number and name in
    // turn.
    s.c->ungated_pins = QStringLiteral("7;GND;14;VCC");
    s.c->pin_name_visible = false;
    // The path runs along the left side and ends at the top, where the half circle from -90 to 90
    // degrees takes over and comes back down to (0, 15000).
    QVector<QPoint> body{{0, 15000}, {-10000, 15000}, {-10000, -15000}, {0, -15000}};
    body += arc(0, 0, 15000, -90, 90);
    // The last computed arc point is replaced by the exact starting point, so that closing the
    // outline does not rest on rounding.
    body.removeLast();
    body.append(QPoint(0, 15000));
    s.line(body);
}

// One amplifier of a dual: outputs 1 and 7, inverting inputs 2 and 6,
// non-inverting inputs 3 and 5; supply pins 4 (V-) and 8 (V+) shared.
void dual_opamp(symbol &s)
{
    // The second gate mirrors the first in its numbers: output 7, inverting input 6 and
    // non-inverting input 5.
    const int out[2] = {1, 7}, inv[2] = {2, 6}, non[2] = {3, 5};
    for (int g = 0; g < 2; ++g) {
        s.partpin(g + 1, -3 * grid, -grid, inv[g], QStringLiteral("-"), 'R');
        s.partpin(g + 1, -3 * grid, grid, non[g], QStringLiteral("+"), 'R');
        s.partpin(g + 1, 4 * grid, 0, out[g], QStringLiteral("OUT"), 'L');
    }
    s.c->ungated_pins = QStringLiteral("4;V-;8;V+");
    s.c->pin_name_visible = false;
    s.line({{-10000, -20000}, {-10000, 20000}, {20000, 0}, {-10000, -20000}});
    // The pin names are hidden, so the signs are drawn as text inside the triangle, each 2500
    // below the row of its pin.
    s.label(-8000, -7500, QStringLiteral("-"));
    s.label(-8000, 12500, QStringLiteral("+"));
}

// Three-terminal regulator: input 1, ground 2, output 3.
void regulator(symbol &s)
{
    s.pin(-5 * grid, 0, 1, QStringLiteral("IN"), 'R');
    s.pin(0, 4 * grid, 2, QStringLiteral("GND"), 'T');
    s.pin(5 * grid, 0, 3, QStringLiteral("OUT"), 'L');
    // The box is off centre, from y = -10000 to 20000, so that all three pin ends lie 20000
    // outside it: 50000 against 30000 at the sides and 40000 against 20000 below.
    s.rect(-30000, -10000, 60000, 30000);
}

// Push button with two terminals of two pins each (1-2 and 3-4 joined).
void push_button(symbol &s)
{
    s.pin(-2 * grid, -2 * grid, 1, QStringLiteral("1"), 'B');
    s.pin(-2 * grid, 2 * grid, 2, QStringLiteral("2"), 'T');
    s.pin(2 * grid, -2 * grid, 3, QStringLiteral("3"), 'B');
    s.pin(2 * grid, 2 * grid, 4, QStringLiteral("4"), 'T');
    s.c->pin_name_visible = false;
    s.line({{-20000, 0}, {-10000, 0}});
    s.line({{10000, 0}, {20000, 0}});
    s.circle(-9000, 0, 1200);
    s.circle(9000, 0, 1200);
    // The bar lies 5000 above the two contact circles, which shows the switch open.
    s.line({{-11000, -5000}, {11000, -5000}});
    s.line({{0, -5000}, {0, -12000}});
    s.line({{-4000, -12000}, {4000, -12000}});
    // The automatic place would start at the body's left edge, x = -20000, the column of pins 1
    // and 2; the texts are therefore placed by hand at -10000.
    s.labels_at(-10000, -15000, 10000);
}

// Single-row header: pins from the top, numbers shown.
void header(symbol &s, int n)
{
    // The integer division keeps the pins on the grid for an even count as well: 3 pins lie at
    // -10000, 0 and 10000, while 2 pins lie at 0 and 10000 instead of half a step off.
    const int top = -((n - 1) / 2) * grid;
    for (int i = 0; i < n; ++i)
        s.pin(-2 * grid, top + i * grid, i + 1, QString(), 'R');
    s.c->pin_name_visible = false;
    // Each pin gets 10000 units of height, with half a step of margin above the first and below
    // the last.
    s.rect(0, top - 5000, 10000, n * grid);
}

// --------------------------------------------------------------- footprints

struct footprint {
    // As in symbol, the project is declared first because d, c and b are taken from it in that
    // order.
    myProject project;
    myDocument *d;
    myComponent *c;
    builder b;
    QRect extent;   // pads and body, for the courtyard

    footprint(const QString &name, const QString &alias)
        : d(project.add_library_document(false, name)), c(d->edited_component), b{d}
    {
        c->alias = alias;
        c->ident = alias + QStringLiteral("***");
        c->value = name;
    }

    // The corners are given as points, so QRect takes both as inclusive and right() and bottom()
    // return x1 and y1 unchanged.
    void grow(int x0, int y0, int x1, int y1) { extent = extent.united(QRect(QPoint(x0, y0), QPoint(x1, y1))); }

    myObject *pad(int x, int y, int number, int w, int h, unsigned char shape, int drill)
    {
        myObject *o = b.pad(nullptr, x, y, number, 0, w, drill, shape);
        o->height = h;
        // A pad without a drill is a surface pad and is limited to the top copper; a drilled pad
        // keeps the layers the builder gave it.
        if (!drill)
            o->layer_to = LAYER_COPPER_TOP;
        grow(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
        return o;
    }
    // Pad 1 is marked by its square shape when first is set; a part without polarity leaves both
    // pads alike.
    myObject *smd(int x, int y, int number, int w, int h, bool first = false)
    {
        return pad(x, y, number, w, h, first ? PAD_RECTANGLE : PAD_ROUNDED_RECTANGLE, 0);
    }
    myObject *tht(int x, int y, int number, int size, int drill, bool first = false)
    {
        return pad(x, y, number, size, size, first ? PAD_RECTANGLE : PAD_ROUND, drill);
    }
    // Silk does not grow the extent, so pin 1 marks and outlines have no influence on the
    // courtyard.
    void silk(const QVector<QPoint> &pts) { b.poly(nullptr, OBJ_POLYLINE, LAYER_SILK_TOP, pts, silk_pen); }
    void silk_circle(int cx, int cy, int r)
    {
        b.ellipse(nullptr, LAYER_SILK_TOP, cx - r, cy - r, 2 * r, 2 * r, silk_pen);
    }
    void dot(int cx, int cy, int r)
    {
        myObject *o = b.ellipse(nullptr, LAYER_SILK_TOP, cx - r, cy - r, 2 * r, 2 * r, silk_pen);
        o->fill = true;
    }
    // The size is given as half width and half height around the origin; a part whose body is not
    // symmetric also calls grow(), as to_inline() does.
    void body(int half_w, int half_h) { grow(-half_w, -half_h, half_w, half_h); }
    void silk_text(int x, int y, const QString &s)
    {
        b.text(nullptr, OBJ_TEXT, LAYER_SILK_TOP, x, y, 6, s);
    }

    // Courtyard 0.25 mm around pads and body on a 0.05 mm grid, ident above
    // it on the silk, value inside it on the help layer.
    void finish()
    {
        // The extent is read once here, so all pads and body calls have to come before. Unlike
        // labels(), a second call is not caught and would add another courtyard and another pair
        // of texts.
        const int excess = mm(0.25), step = mm(0.05);
        // The magnitude is rounded up to the next multiple of 197 units and the sign put back, so
        // edges move outwards on both sides. For the 1.0 × 0.5 mm chip the pads reach 2756; with
        // 984 added that is 3740, which becomes 19 × 197 = 3743.
        auto out = [step](int v) {
            const int q = (std::abs(v) + step - 1) / step * step;
            return v < 0 ? -q : q;
        };
        const int x0 = out(extent.left() - excess), y0 = out(extent.top() - excess);
        const int x1 = out(extent.right() + excess), y1 = out(extent.bottom() + excess);
        b.rect(nullptr, LAYER_HELP, x0, y0, x1 - x0, y1 - y0, yard_pen);
        b.text(nullptr, OBJ_IDENT, LAYER_SILK_TOP, x0, y0 - mm(0.4), 6);
        b.text(nullptr, OBJ_VALUE, LAYER_HELP, x0, y1 + mm(1.5), 6);
    }
};

// Two-terminal chip part along x: body L × W, terminals T long; lands by toe,
// heel and side fillets of the nominal density, rounded to 0.05 mm.
void chip(footprint &f, double L, double W, double T, bool marked_first = false)
{
    // Parts shorter than 1.5 mm take a smaller toe and a little extra width at the sides; of the
    // sizes built here that is only the 1.0 mm one.
    const double toe = L < 1.5 ? 0.2 : 0.35, heel = 0.0, side = L < 1.5 ? 0.05 : 0.0;
    auto r05 = [](double v) { return std::round(v / 0.05) * 0.05; };
    // Z is the distance over the outer pad edges, G the gap between the inner ones and X the pad
    // width. For the 1.0 × 0.5 mm part with 0.25 mm terminals they are 1.4, 0.5 and 0.6 mm.
    const double Z = r05(L + 2 * toe), G = r05(L - 2 * T - 2 * heel), X = r05(W + 2 * side);
    // A pad reaches from G/2 to Z/2, so its centre is the mean of the two, (Z + G)/4. The example
    // above gives pads 0.45 mm long, centred 0.475 mm from the origin.
    const double pad_len = (Z - G) / 2, centre = (Z + G) / 4;
    f.smd(-mm(centre), 0, 1, mm(pad_len), mm(X), marked_first);
    f.smd(mm(centre), 0, 2, mm(pad_len), mm(X));
    f.body(mm(L / 2), mm(W / 2));
    // The silk lines stay 0.2 mm inside the gap at each end. With a gap of 0.5 mm only 197 units
    // would remain on each side, under the limit of 787, so the smallest chip gets no lines; the
    // 1.6 mm one has 985 and gets them.
    const int gap = mm(G / 2) - mm(0.2), hy = mm(W / 2) + mm(0.15);
    if (gap > mm(0.2)) {
        f.silk({{-gap, -hy}, {gap, -hy}});
        f.silk({{-gap, hy}, {gap, hy}});
    }
    if (marked_first)   // cathode bar beside pad 1
        f.silk({{-mm(Z / 2) - mm(0.25), -hy}, {-mm(Z / 2) - mm(0.25), hy}});
}

// Gull-wing package with two rows along y: pins 1..n/2 down the left side,
// the rest up the right side.
void soic(footprint &f, int n)
{
    // The count has to be even, as the pins are split into two equal rows. With 8 pins, top is
    // -7500 and the rows lie at -7500, -2500, 2500 and 7500.
    const int rows = n / 2;
    const int cx = mm(2.7), pw = mm(1.55), ph = mm(0.6);
    const int top = -(rows - 1) * pitch_127 / 2;
    for (int i = 0; i < rows; ++i) {
        f.smd(-cx, top + i * pitch_127, i + 1, pw, ph, i == 0);
        // The right side is filled from the bottom up, so that numbering runs around the package:
        // with 8 pins, pin 5 is at y = 7500 opposite pin 4, and pin 8 is opposite pin 1.
        f.smd(cx, top + (rows - 1 - i) * pitch_127, rows + i + 1, pw, ph);
    }
    // Only the body lengths for 8 and 14 pins are given, and these are the two counts in use;
    // another count needs its own length here.
    const int bw = mm(3.9 / 2), bl = rows == 4 ? mm(4.9 / 2) : mm(8.65 / 2);
    f.body(bw, bl);
    // The end lines stop 0.3 mm inside the inner pad edges: 10630 - 3051 - 1181 = 6398.
    const int sx = cx - pw / 2 - mm(0.3);
    f.silk({{-sx, -bl}, {sx, -bl}});
    f.silk({{-sx, bl}, {sx, bl}});
    f.dot(-cx - pw / 2 - mm(0.4), top - mm(0.9), mm(0.2));
}

// Dual in-line, 7.62 mm rows, 2.54 mm pitch.
void dip(footprint &f, int n)
{
    // The numbering goes down the left and up the right as in soic(). Eight pins give rows from
    // -15000 to 15000.
    const int rows = n / 2;
    const int cx = pitch_762 / 2, size = mm(1.6), drill = mm(0.8);
    const int top = -(rows - 1) * pitch_254 / 2;
    for (int i = 0; i < rows; ++i) {
        f.tht(-cx, top + i * pitch_254, i + 1, size, drill, i == 0);
        f.tht(cx, top + (rows - 1 - i) * pitch_254, rows + i + 1, size, drill);
    }
    // The body reaches half a pitch plus 0.6 mm past the outermost pins, 22362 units for 8 pins.
    const int bw = mm(6.35 / 2), bl = -top + mm(1.27) + mm(0.6);
    f.body(bw, bl);
    const int sx = cx - size / 2 - mm(0.35);
    // The outline is left open between -1 mm and 1 mm at the top, exactly where the notch begins
    // and ends. The arc from 0 to 180 degrees bends into the body, because y grows downwards.
    QVector<QPoint> outline{{-mm(1.0), -bl}, {-sx, -bl}, {-sx, bl}, {sx, bl}, {sx, -bl}, {mm(1.0), -bl}};
    f.silk(outline);
    f.silk(arc(0, -bl, mm(1.0), 0, 180));   // notch at the pin-1 end
}

// Three leads in line on 2.54 mm: TO-92 and TO-220 standing.
void to_inline(footprint &f, bool big)
{
    const int size = big ? mm(2.0) : mm(1.4), drill = big ? mm(1.1) : mm(0.75);
    for (int i = 0; i < 3; ++i)
        f.tht((i - 1) * pitch_254, 0, i + 1, size, drill, i == 0);
    if (big) {
        const int hw = mm(10.16 / 2), front = mm(1.8), back = -mm(2.8);
        f.body(hw, front);
        // body() covers the same distance in front and behind, 1.8 mm; the back of the package is
        // 2.8 mm away and has to be added for the courtyard.
        f.grow(-hw, back, hw, front);
        f.silk(rect_points(-hw, back, hw, front));
        f.silk({{-hw, back + mm(1.3)}, {hw, back + mm(1.3)}});   // the tab
    } else {
        const int r = mm(4.8 / 2), flat = mm(1.2);
        f.grow(-r, -r, r, flat);
        // Round back and flat face towards +y, kept off the outer pads.
        f.silk(arc(0, 0, r, 205, 335));
        // The flat line ends 0.3 mm before the outer pads: 10000 - 2756 - 1181 = 6063.
        const int end = pitch_254 - size / 2 - mm(0.3);
        f.silk({{-end, flat}, {end, flat}});
    }
}

// Axial part lying along x on 10.16 mm: body length × diameter.
void axial(footprint &f, double length, double dia, int size, int drill, bool cathode_band)
{
    // Half of the 10.16 mm lead spacing is two pitches, exactly 20000 units.
    const int half = 2 * pitch_254;
    // The band flag also makes pad 1 square, so the copper and the silk mark the same end.
    f.tht(-half, 0, 1, size, drill, cathode_band);
    f.tht(half, 0, 2, size, drill);
    const int bl = mm(length / 2), bd = mm(dia / 2);
    f.body(bl, bd);
    f.silk(rect_points(-bl, -bd, bl, bd));
    // The lead strokes run from 0.3 mm outside the pad to the body; for the resistor that is from
    // -15670 to -12402.
    f.silk({{-half + size / 2 + mm(0.3), 0}, {-bl, 0}});
    f.silk({{bl, 0}, {half - size / 2 - mm(0.3), 0}});
    if (cathode_band)
        f.silk({{-bl + mm(0.9), -bd}, {-bl + mm(0.9), bd}});
}

// Radial part on 2.54 mm with a round body.
enum radial_mark { radial_none, radial_plus, radial_cathode };
void radial(footprint &f, double dia, radial_mark mark)
{
    const int size = mm(1.6), drill = mm(0.8);
    // Either mark makes pad 1 square; the plain capacitor keeps two round pads.
    f.tht(-pitch_254 / 2, 0, 1, size, drill, mark != radial_none);
    f.tht(pitch_254 / 2, 0, 2, size, drill);
    const int r = mm(dia / 2);
    f.body(r, r);
    if (mark == radial_cathode) {
        // Round body with the flat on the cathode side.
        const int flat = r - mm(0.19);
        // This is half the angle that the flat cuts out of the circle. The cast avoids an integer
        // division, which would give 0. For a 5 mm body it is acos(9095 / 9843), about 22.5
        // degrees.
        const double a = qRadiansToDegrees(std::acos(double(flat) / r));
        // The arc starts just past 180 degrees and goes nearly all the way round to the same angle
        // before it. Only the left side, where pad 1 lies, stays open, and repeating the first
        // point closes it with the straight flat.
        QVector<QPoint> pts = arc(0, 0, r, 180 + a, 540 - a);
        pts.append(pts.first());
        f.silk(pts);
    } else {
        f.silk_circle(0, 0, r);
    }
    if (mark == radial_plus) {
        // The plus sign stands outside the circle at its upper left, on the side of pad 1.
        const int x = -r - mm(0.6), y = -r + mm(0.6), a = mm(0.5);
        f.silk({{x - a, y}, {x + a, y}});
        f.silk({{x, y - a}, {x, y + a}});
    }
}

void hc49(footprint &f)
{
    // Both pads stay round, since neither lead of the crystal is marked as the first.
    const int half = mm(4.88 / 2), size = mm(1.5), drill = mm(0.8);
    f.tht(-half, 0, 1, size, drill);
    f.tht(half, 0, 2, size, drill);
    const int hl = mm(11.05 / 2), r = mm(4.65 / 2);
    f.body(hl, r);
    // Two half circles make up the outline. The straight sides need no points of their own: they
    // appear where the end of one arc joins the start of the next.
    QVector<QPoint> pts = arc(hl - r, 0, r, -90, 90);
    pts += arc(-hl + r, 0, r, 90, 270);
    pts.append(pts.first());
    f.silk(pts);
}

// 6 mm tactile switch: 6.5 × 4.5 mm lead grid; 1-2 and 3-4 joined inside.
void push_button_6mm(footprint &f)
{
    // Pads 1 and 2 form the upper row and 3 and 4 the lower, so each joined pair lies along x. The
    // symbol numbers its terminals to match, with 1 and 2 on the left side.
    const int hx = mm(6.5 / 2), hy = mm(4.5 / 2), size = mm(2.0), drill = mm(1.0);
    f.tht(-hx, -hy, 1, size, drill, true);
    f.tht(hx, -hy, 2, size, drill);
    f.tht(-hx, hy, 3, size, drill);
    f.tht(hx, hy, 4, size, drill);
    const int b = mm(3.0);
    f.body(b, b);
    // The outline is broken at the corners, where the pads lie: the horizontal lines end 0.3 mm
    // before the pads, at 7677, and the vertical ones likewise at 3740.
    const int clear = hx - size / 2 - mm(0.3);
    f.silk({{-clear, -b}, {clear, -b}});
    f.silk({{-clear, b}, {clear, b}});
    const int side = hy - size / 2 - mm(0.3);
    f.silk({{-b, -side}, {-b, side}});
    f.silk({{b, -side}, {b, side}});
    f.silk_circle(0, 0, mm(1.75));
}

// 1 × n pin header on 2.54 mm, pin 1 at the top.
void header_1xn(footprint &f, int n)
{
    // The row is centred on the origin, so 2 pins lie at -5000 and 5000 and 3 pins at -10000, 0
    // and 10000; the symbol's header() instead keeps its pins on the grid.
    const int top = -(n - 1) * pitch_254 / 2;
    for (int i = 0; i < n; ++i)
        f.tht(0, top + i * pitch_254, i + 1, mm(1.7), mm(1.0), i == 0);
    const int hw = pitch_254 / 2, hl = n * pitch_254 / 2;
    f.body(hw, hl);
    f.silk(rect_points(-hw, -hl, hw, hl));
    // The extra bar is one pitch long and runs beside pin 1 only.
    f.silk({{-hw - mm(0.4), -hl}, {-hw - mm(0.4), -hl + pitch_254}});   // pin 1 side
}

void mounting_hole_m3(footprint &f)
{
    // The hole is a round pad with number 1 and no body, so the courtyard follows from the 6 mm
    // pad alone.
    f.tht(0, 0, 1, mm(6.0), mm(3.2));
}

// ------------------------------------------------------------------ writing

struct library_writer {
    // One writer serves one tree, with root being DIR/PCB or DIR/SDT, and counts its files
    // separately for the final line.
    QString root;
    int written = 0;

    bool folder(const QString &rel)
    {
        // mkpath() creates missing parent folders as well and also succeeds when the folder
        // exists, so this can be called again for each file.
        if (QDir().mkpath(root + QLatin1Char('/') + rel))
            return true;
        cli_fail(QStringLiteral("Cannot create the folder %1.").arg(root + QLatin1Char('/') + rel));
        return false;
    }

    bool write(const QString &rel, myProject &p, myDocument *d, int type)
    {
        // The drawing methods change objects after the builder has made them, setting heights,
        // shapes and fills. They are therefore refreshed here, when labels and courtyard are in
        // place too, just before saving.
        for (myObject *o : d->scene)
            o->refresh(d);
        const QString path = root + QLatin1Char('/') + rel;
        if (!folder(QFileInfo(rel).path()) || !write_file(path, p, type))
            return false;
        // The count goes up only after the file has been written, so a failed file is not
        // included.
        ++written;
        return true;
    }
    // The two short forms add the finishing parts first, as these depend on the complete drawing,
    // and so should be called once per object.
    bool write(const QString &rel, symbol &s) { s.labels(); return write(rel, s.project, s.d, FILE_SYMBOL); }
    bool write(const QString &rel, footprint &f) { f.finish(); return write(rel, f.project, f.d, FILE_FOOTPRINT); }
};

// Footprint paths, relative to the footprint folder.
const QString fp_resc[4] = {"Chip/RESC1005X40N.pff", "Chip/RESC1608X55N.pff", "Chip/RESC2012X70N.pff",
                            "Chip/RESC3216X70N.pff"};
// Each path is used twice, as the file to write below PCB and as the link in a symbol's device
// list. Keeping it in one constant makes both agree after a rename.
const QString fp_capc[4] = {"Chip/CAPC1005X55N.pff", "Chip/CAPC1608X90N.pff", "Chip/CAPC2012X125N.pff",
                            "Chip/CAPC3216X160N.pff"};
const QString fp_chip_size[4] = {"0402", "0603", "0805", "1206"};
// These arrays share their index with the path and size lists above: index 2 is "0805", with a
// body of 2.0 × 1.25 mm and terminals of 0.4 mm.
const double chip_l[4] = {1.0, 1.6, 2.0, 3.2}, chip_w[4] = {0.5, 0.8, 1.25, 1.6}, chip_t[4] = {0.25, 0.35, 0.4, 0.5};
const QString fp_sod123 = QStringLiteral("Diode/SOD3716X135N.pff");
const QString fp_led0805 = QStringLiteral("Diode/LEDC2012X80N.pff");
const QString fp_sot23 = QStringLiteral("SOT/SOT95P237X112-3N.pff");
const QString fp_soic8 = QStringLiteral("SOIC/SOIC127P600X175-8N.pff");
const QString fp_soic14 = QStringLiteral("SOIC/SOIC127P600X175-14N.pff");
const QString fp_dip8 = QStringLiteral("DIP/DIP762W52P254L959H508Q8.pff");
const QString fp_dip14 = QStringLiteral("DIP/DIP762W52P254L1905H508Q14.pff");
const QString fp_to92 = QStringLiteral("TO/TO254P480X380-3.pff");
const QString fp_to220 = QStringLiteral("TO/TO254P1016X460-3.pff");
const QString fp_axial_r = QStringLiteral("Axial/RESAD1016W60L630D250.pff");
const QString fp_axial_d = QStringLiteral("Axial/DIOAD1016W80L520D270.pff");
const QString fp_radial_c = QStringLiteral("Radial/CAPRD254W50D500H700.pff");
const QString fp_radial_cp = QStringLiteral("Radial/CAPPRD254W50D500H1100.pff");
const QString fp_radial_led = QStringLiteral("Radial/LEDRD254W50D500H860.pff");
const QString fp_hc49 = QStringLiteral("Crystal/XTAL488P1105X465.pff");
const QString fp_button = QStringLiteral("Switch/SW650P450X600H500-4.pff");
const QString fp_m3 = QStringLiteral("Mechanical/MTGH320P600.pff");
// arg() replaces both places at once, so n = 4 gives "Header/HDRV4W64P254_1X4.pff".
QString fp_header(int n) { return QStringLiteral("Header/HDRV%1W64P254_1X%1.pff").arg(n); }

bool write_footprints(library_writer &w)
{
    bool ok = true;
    // The file name without folder and suffix becomes the footprint's name, so the two cannot
    // differ. A fresh footprint is made for each call and released after writing.
    auto put = [&](const QString &rel, const QString &alias, auto &&build) {
        footprint f(QFileInfo(rel).completeBaseName(), alias);
        build(f);
        // After the first failure the && skips all further writes, although the remaining
        // footprints are still built.
        ok = ok && w.write(rel, f);
    };
    for (int i = 0; i < 4; ++i) {
        put(fp_resc[i], QStringLiteral("R"), [&](footprint &f) { chip(f, chip_l[i], chip_w[i], chip_t[i]); });
        put(fp_capc[i], QStringLiteral("C"), [&](footprint &f) { chip(f, chip_l[i], chip_w[i], chip_t[i]); });
    }
    put(fp_led0805, QStringLiteral("D"), [](footprint &f) { chip(f, 2.0, 1.25, 0.4, true); });
    put(fp_sod123, QStringLiteral("D"), [](footprint &f) {
        f.smd(-mm(1.65), 0, 1, mm(0.95), mm(1.2), true);
        f.smd(mm(1.65), 0, 2, mm(0.95), mm(1.2));
        const int hl = mm(2.7 / 2), hw = mm(1.6 / 2);
        f.body(hl, hw);
        // The two side lines and the bar across the end form a bracket around pad 1. The bar at
        // 2.45 mm clears the outer pad edge, which is at 1.65 + 0.475 = 2.125 mm.
        f.silk({{-mm(2.45), -hw - mm(0.15)}, {hl, -hw - mm(0.15)}});
        f.silk({{-mm(2.45), hw + mm(0.15)}, {hl, hw + mm(0.15)}});
        f.silk({{-mm(2.45), -hw - mm(0.15)}, {-mm(2.45), hw + mm(0.15)}});   // cathode side
    });
    put(fp_sot23, QStringLiteral("Q"), [](footprint &f) {
        const int row = mm(1.1), pw = mm(0.6), ph = mm(1.0);
        // Pads 1 and 2 share the lower row and pad 3 sits alone above, which the pinout strings of
        // the transistor symbols rely on.
        f.smd(-mm(0.95), row, 1, pw, ph, true);
        f.smd(mm(0.95), row, 2, pw, ph);
        f.smd(0, -row, 3, pw, ph);
        const int hl = mm(2.9 / 2), hw = mm(1.3 / 2);
        f.body(hl, hw);
        // The top line is interrupted for pad 3: the pad reaches 0.3 mm from the centre and the
        // silk starts at 0.5 mm.
        f.silk({{-hl, -hw}, {-mm(0.5), -hw}});
        f.silk({{mm(0.5), -hw}, {hl, -hw}});
        f.silk({{-hl, -hw}, {-hl, mm(0.2)}});
        f.silk({{hl, -hw}, {hl, mm(0.2)}});
        f.dot(-mm(1.75), mm(1.35), mm(0.2));
    });
    put(fp_soic8, QStringLiteral("U"), [](footprint &f) { soic(f, 8); });
    put(fp_soic14, QStringLiteral("U"), [](footprint &f) { soic(f, 14); });
    put(fp_dip8, QStringLiteral("U"), [](footprint &f) { dip(f, 8); });
    put(fp_dip14, QStringLiteral("U"), [](footprint &f) { dip(f, 14); });
    put(fp_to92, QStringLiteral("Q"), [](footprint &f) { to_inline(f, false); });
    put(fp_to220, QStringLiteral("Q"), [](footprint &f) { to_inline(f, true); });
    put(fp_axial_r, QStringLiteral("R"), [](footprint &f) { axial(f, 6.3, 2.5, mm(1.6), mm(0.8), false); });
    put(fp_axial_d, QStringLiteral("D"), [](footprint &f) { axial(f, 5.2, 2.7, mm(2.0), mm(1.0), true); });
    put(fp_radial_c, QStringLiteral("C"), [](footprint &f) { radial(f, 5.0, radial_none); });
    put(fp_radial_cp, QStringLiteral("C"), [](footprint &f) { radial(f, 5.0, radial_plus); });
    put(fp_radial_led, QStringLiteral("D"), [](footprint &f) { radial(f, 5.0, radial_cathode); });
    put(fp_hc49, QStringLiteral("X"), [](footprint &f) { hc49(f); });
    put(fp_button, QStringLiteral("S"), [](footprint &f) { push_button_6mm(f); });
    put(fp_m3, QStringLiteral("H"), [](footprint &f) { mounting_hole_m3(f); });
    for (int n = 2; n <= 8; ++n)
        put(fp_header(n), QStringLiteral("H"), [n](footprint &f) { header_1xn(f, n); });
    return ok;
}

bool write_symbols(library_writer &w)
{
    bool ok = true;
    // This mirrors the helper for footprints, with the gate count and the device list added; the
    // number of gates given has to match the gates that the build function draws.
    auto put = [&](const QString &rel, const QString &alias, int parts, const QStringList &devices, auto &&build) {
        symbol s(QFileInfo(rel).completeBaseName(), alias, parts);
        build(s);
        s.devices(devices);
        // As with the footprints, nothing more is written once a file has failed.
        ok = ok && w.write(rel, s);
    };
    QStringList res, cap, ind;
    for (int i = 0; i < 4; ++i) {
        // Each step adds a size name and its path as a pair, the order that devices() needs.
        res << fp_chip_size[i] << fp_resc[i];
        cap << fp_chip_size[i] << fp_capc[i];
    }
    res << QStringLiteral("AXIAL") << fp_axial_r;
    cap << QStringLiteral("RADIAL") << fp_radial_c;
    // Inductors have no lands of their own and use the chip resistor footprints of the same size.
    ind << QStringLiteral("0805") << fp_resc[2] << QStringLiteral("1206") << fp_resc[3];
    const QStringList diodes{QStringLiteral("SOD123"), fp_sod123, QStringLiteral("DO41"), fp_axial_d};

    put(QStringLiteral("Passive/Resistor.ssf"), QStringLiteral("R"), 1, res, resistor);
    put(QStringLiteral("Passive/Capacitor.ssf"), QStringLiteral("C"), 1, cap, [](symbol &s) { capacitor(s, false); });
    put(QStringLiteral("Passive/Capacitor_Polarised.ssf"), QStringLiteral("C"), 1,
        {QStringLiteral("RADIAL"), fp_radial_cp}, [](symbol &s) { capacitor(s, true); });
    put(QStringLiteral("Passive/Inductor.ssf"), QStringLiteral("L"), 1, ind, inductor);
    put(QStringLiteral("Passive/Fuse.ssf"), QStringLiteral("F"), 1,
        {QStringLiteral("1206"), fp_resc[3], QStringLiteral("AXIAL"), fp_axial_r}, fuse);
    put(QStringLiteral("Passive/Crystal.ssf"), QStringLiteral("X"), 1, {QStringLiteral("HC49"), fp_hc49}, crystal);
    put(QStringLiteral("Diode/Diode.ssf"), QStringLiteral("D"), 1, diodes, [](symbol &s) { diode(s, plain_diode); });
    put(QStringLiteral("Diode/Zener.ssf"), QStringLiteral("D"), 1, diodes, [](symbol &s) { diode(s, zener_diode); });
    put(QStringLiteral("Diode/LED.ssf"), QStringLiteral("D"), 1,
        {QStringLiteral("0805"), fp_led0805, QStringLiteral("5MM"), fp_radial_led},
        [](symbol &s) { diode(s, led_diode); });
    // One symbol per pinout: SOT-23 numbers B, E, C; TO-92 numbers E, B, C.
    for (bool npn : {true, false}) {
        const QString kind = npn ? QStringLiteral("NPN") : QStringLiteral("PNP");
        // The order string has to fit the pads of the footprint linked here: with "BEC" the base
        // is pin 1 and the emitter pin 2, the lower two pads of the SOT-23, and the collector is
        // the single pad 3.
        put(QStringLiteral("Transistor/%1-BEC.ssf").arg(kind), QStringLiteral("T"), 1,
            {kind + QStringLiteral("_SOT23"), fp_sot23}, [npn](symbol &s) { transistor(s, npn, QStringLiteral("BEC")); });
        put(QStringLiteral("Transistor/%1-EBC.ssf").arg(kind), QStringLiteral("T"), 1,
            {kind + QStringLiteral("_TO92"), fp_to92}, [npn](symbol &s) { transistor(s, npn, QStringLiteral("EBC")); });
    }
    // SOT-23 numbers G, S, D; TO-220 numbers G, D, S.
    for (bool n_channel : {true, false}) {
        const QString kind = n_channel ? QStringLiteral("NMOS") : QStringLiteral("PMOS");
        put(QStringLiteral("Transistor/%1-GSD.ssf").arg(kind), QStringLiteral("Q"), 1,
            {kind + QStringLiteral("_SOT23"), fp_sot23},
            [n_channel](symbol &s) { mosfet(s, n_channel, QStringLiteral("GSD")); });
        put(QStringLiteral("Transistor/%1-GDS.ssf").arg(kind), QStringLiteral("Q"), 1,
            {kind + QStringLiteral("_TO220"), fp_to220},
            [n_channel](symbol &s) { mosfet(s, n_channel, QStringLiteral("GDS")); });
    }
    // Both packages number their 14 pins alike, so one symbol can offer the through-hole and the
    // surface version.
    put(QStringLiteral("Logic/74HC00.ssf"), QStringLiteral("U"), 4,
        {QStringLiteral("74HC00N"), fp_dip14, QStringLiteral("74HC00D"), fp_soic14}, nand_quad);
    put(QStringLiteral("Analog/Dual_OpAmp.ssf"), QStringLiteral("U"), 2,
        {QStringLiteral("OPAMP2N"), fp_dip8, QStringLiteral("OPAMP2D"), fp_soic8}, dual_opamp);
    // The three voltages share one drawing and one footprint and differ only in the device name.
    put(QStringLiteral("Power/78xx.ssf"), QStringLiteral("U"), 1,
        {QStringLiteral("7805"), fp_to220, QStringLiteral("7809"), fp_to220, QStringLiteral("7812"), fp_to220},
        regulator);
    put(QStringLiteral("Switch/Push_Button.ssf"), QStringLiteral("S"), 1, {QStringLiteral("6MM"), fp_button},
        push_button);
    // The range is the same as for the footprints, so each header symbol links to a file that
    // write_footprints() makes.
    for (int n = 2; n <= 8; ++n)
        put(QStringLiteral("Connector/Header_1x%1.ssf").arg(n), QStringLiteral("H"), 1,
            {QStringLiteral("1X%1").arg(n), fp_header(n)}, [n](symbol &s) { header(s, n); });
    return ok;
}

int run(const QStringList &args)
{
    if (args.size() != 1 || args[0].isEmpty())
        return cli_fail(QStringLiteral("Usage: molvex-cli make-library DIR"));
    library_writer fw{args[0] + QStringLiteral("/PCB")};
    library_writer sw{args[0] + QStringLiteral("/SDT")};
    // Symbols are started only when all footprints have been written. Files written before a
    // failure stay on disk, as nothing is removed.
    if (!write_footprints(fw) || !write_symbols(sw))
        return 1;
    // A full run reports 28 symbols and 32 footprints; adding a part changes these numbers.
    cli_out(QStringLiteral("%1 symbols, %2 footprints -> %3").arg(sw.written).arg(fw.written).arg(args[0]));
    return 0;
}

const cli_registration reg({"make-library", "DIR",
                            "write the starter library: symbols to DIR/SDT, footprints to DIR/PCB", run, cli_group::library});

} // namespace
