// KiCad symbol library (.kicad_sym) to Molvex symbol documents, one per
// symbol. The library's y axis grows upwards: every y is negated. Units
// become gates (partpins), the pins every unit shares and units made only of
// power inputs become ungated pins.
#include "io/import_common.h"
#include "io/library_import.h"
#include "model/component.h"
#include "model/document.h"
#include "model/settings.h"
#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace import_detail;

namespace {

// Maps each symbol of a library to a project of its own, or to a reason for skipping it. Both
// entry points, one for a parsed tree and one for the raw text, supply a library whose find()
// looks up bases, then run map_symbol() per symbol and pass the item to a callback in library
// order. map_symbol() follows extends to the drawing, sorts its items into units, picks the gates,
// numbers the pins and only then draws through symbol_builder. The unit records point into the
// parsed tree, so that tree has to stay alive until the drawing is done.
constexpr int pin_figure = 20000;   // the length of a Molvex pin figure
constexpr int max_gates = 16;       // the most gates a symbol file may hold

// A pin as read_pin() leaves it: x, y and length are already in document units with y flipped, and
// position is one of R, T, L and B.
struct pin_rec {
    const sx_node *node;
    QString number, name, type;
    int x, y, length;
    char position;
    unsigned char shape;
};

// One unit's items (style 1 or common style 0).
struct unit_rec {
    std::vector<const sx_node *> graphics;
    std::vector<pin_rec> pins;
};

// The width is looked for inside stroke first and then directly in the item; 0 stands for no width
// given.
double stroke_mm(const sx_node &n)
{
    if (const sx_node *s = n.child("stroke"))
        if (const sx_node *w = s->child("width"))
            return number_at(*w, 1);
    if (const sx_node *w = n.child("width"))
        return number_at(*w, 1);
    return 0;
}

// Rounds to one of three pens: up to 1300 units gives 1000, 1301 to 1900 gives 1600, anything
// wider 2200.
double pen_of(const sx_node &n)
{
    const int u = mm_to_units(stroke_mm(n));
    return u <= 1300 ? 1000 : u <= 1900 ? 1600 : 2200;
}

// Only the fill type outline counts; other types and a missing fill leave the shape open.
bool filled(const sx_node &n)
{
    if (const sx_node *f = n.child("fill"))
        if (const sx_node *t = f->child("type"))
            return t->raw(1) == "outline";
    return false;
}

signed char text_height(const sx_node &n)
{
    double h = 1.27;
    if (const sx_node *e = n.child("effects"))
        if (const sx_node *f = e->child("font"))
            if (const sx_node *s = f->child("size"))
                h = number_at(*s, 1);
    // One step of text height is 720 units. The bound of 100 also keeps the value within a signed
    // char.
    return static_cast<signed char>(qBound(1, int(std::lround(mm_to_units(h) / 720.0)), 100));
}

// Flips y on the way to document units. read_pin() negates y itself and arc_points() does it
// through y_sign, so a point must pass through just one of the three.
QPoint pt(double x, double y) { return QPoint(mm_to_units(x), mm_to_units(-y)); }

char position_of(double angle)
{
    // The double fmod brings negative angles into 0..360: -90 becomes 270, quarter 3, B. The % 4
    // is for angles just below a full turn: 350 rounds to quarter 4, which must wrap to 0.
    const int q = int(std::lround(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0) / 90.0)) % 4;
    // The pin runs from its end toward the body: 0 right, 90 up, 180 left, 270 down.
    static const char letters[4] = {'R', 'T', 'L', 'B'};
    return letters[q];
}

// Styles without a case here, the plain line among them, end as PIN_LINE; the three clock variants
// share one figure.
unsigned char pin_shape(const QByteArray &style)
{
    if (style == "inverted")
        return PIN_DOT;
    if (style == "clock" || style == "clock_low" || style == "edge_clock_high")
        return PIN_CLOCK;
    if (style == "inverted_clock")
        return PIN_DOT_CLOCK;
    return PIN_LINE;
}

pin_rec read_pin(const sx_node &n)
{
    pin_rec p;
    p.node = &n;
    p.type = n.text(1);
    double x, y;
    xy_of(n, "at", x, y);
    const double angle = angle_of(*n.child("at"));
    p.x = mm_to_units(x);
    p.y = mm_to_units(-y);
    p.position = position_of(angle);
    // A pin without a length counts as having the standard one, so it keeps its shape and
    // pin_line() adds nothing.
    p.length = pin_figure;
    if (const sx_node *l = n.child("length"))
        p.length = mm_to_units(number_at(*l, 1));
    p.shape = pin_shape(n.raw(2));
    if (const sx_node *nm = n.child("name"))
        p.name = nm->text(1);
    // A lone ~ is how the library writes an empty name.
    if (p.name == QLatin1String("~"))
        p.name.clear();
    // map_symbol() joins the shared pins with semicolons, so one inside a name would split the
    // list in the wrong place.
    p.name.replace(QLatin1Char(';'), QLatin1Char(','));
    if (const sx_node *nb = n.child("number"))
        p.number = nb->text(1);
    return p;
}

// The unit and style of a sub-symbol named BASE_unit_style.
bool unit_style(const QString &sub, int &unit, int &style)
{
    // Searched from the right, because BASE may hold underscores itself: LM_358_2_1 gives unit 2,
    // style 1. On failure unit and style may already be overwritten, so the caller has to set them
    // again.
    const int b = sub.lastIndexOf(QLatin1Char('_'));
    const int a = b > 0 ? sub.lastIndexOf(QLatin1Char('_'), b - 1) : -1;
    if (a < 0)
        return false;
    bool ok1 = false, ok2 = false;
    unit = sub.mid(a + 1, b - a - 1).toInt(&ok1);
    style = sub.mid(b + 1).toInt(&ok2);
    return ok1 && ok2 && unit >= 0 && unit <= 1000 && style >= 0;
}

// The first property with that key wins; the pointer is into sym and lives no longer than it.
const sx_node *property(const sx_node &sym, const char *key)
{
    for (const sx_node *p : sym.children("property"))
        if (p->raw(1) == key)
            return p;
    return nullptr;
}

struct symbol_builder {
    myDocument *d;
    myComponent *c;
    QStringList &warnings;

    // The object joins the scene before its geometry is set. Hence graphic() does the reads that
    // may throw and its early returns before calling this, or an empty object would stay behind.
    myObject *object(unsigned char kind)
    {
        myObject *o = d->create_object(kind);
        o->layer = o->layer_to = LAYER_NORMAL;
        d->scene.add(o);
        return o;
    }

    void graphic(const sx_node &n)
    {
        const QByteArray h = n.head();
        if (h == "rectangle") {
            double x0, y0, x1, y1;
            xy_of(n, "start", x0, y0);
            xy_of(n, "end", x1, y1);
            const QPoint a = pt(x0, y0), b = pt(x1, y1);
            myObject *o = object(OBJ_RECTANGLE);
            // The file may give the corners in either order, and the flip of y swaps top and
            // bottom, so the smaller values are picked after the conversion.
            o->x1 = std::min(a.x(), b.x());
            o->y1 = std::min(a.y(), b.y());
            o->width = std::abs(a.x() - b.x());
            o->height = std::abs(a.y() - b.y());
            o->pen_width = pen_of(n);
            o->fill = filled(n);
        } else if (h == "polyline" || h == "bezier") {
            // A bezier is drawn as straight lines through its control points.
            QVector<QPoint> pts;
            if (const sx_node *p = n.child("pts"))
                for (const sx_node *xy : p->children("xy"))
                    pts.append(pt(number_at(*xy, 1), number_at(*xy, 2)));
            if (pts.size() < 2 || pts.size() > 100000)
                return;
            const bool fill = filled(n);
            myObject *o = object(fill ? OBJ_POLYGON : OBJ_POLYLINE);
            o->points = QPolygon(pts);
            o->pen_width = pen_of(n);
            o->fill = fill;
        } else if (h == "circle") {
            double cx, cy;
            xy_of(n, "center", cx, cy);
            const sx_node *r = n.child("radius");
            if (!r)
                throw bad_item{QStringLiteral("%1: circle without radius").arg(where(n))};
            // An ellipse is stored as its bounding box: the top left corner is one radius from the
            // centre on both axes, the sides are two radii.
            const int ru = mm_to_units(number_at(*r, 1));
            const QPoint c0 = pt(cx, cy);
            myObject *o = object(OBJ_ELLIPSE);
            o->x1 = c0.x() - ru;
            o->y1 = c0.y() - ru;
            o->width = o->height = 2 * ru;
            o->pen_width = pen_of(n);
            o->fill = filled(n);
        } else if (h == "arc") {
            double sx, sy, ex, ey;
            xy_of(n, "start", sx, sy);
            xy_of(n, "end", ex, ey);
            QVector<QPoint> pts;
            // Without a mid point the bulge is unknown and the arc shrinks to its chord. With one,
            // arc_points() works in library axes and flips y last.
            if (n.child("mid")) {
                double mx, my;
                xy_of(n, "mid", mx, my);
                pts = arc_points(sx, sy, mx, my, ex, ey, -1.0);
            } else {
                pts = {pt(sx, sy), pt(ex, ey)};
            }
            myObject *o = object(OBJ_POLYLINE);
            o->points = QPolygon(pts);
            o->pen_width = pen_of(n);
        } else if (h == "text") {
            double x, y;
            xy_of(n, "at", x, y);
            myObject *o = object(OBJ_TEXT);
            o->text = n.text(1);
            o->text_height = text_height(n);
            place_text(o, x, y, angle_of(*n.child("at")), o->text.size());
        }
    }

    // Centred in the file: start half a (guessed) text length earlier.
    static void place_text(myObject *o, double x, double y, double angle, int chars)
    {
        const QPoint a = pt(x, y);
        const int h = o->text_height;
        // A character is taken as 540 units wide per step of height, three quarters of the 720 it
        // is high. Four characters at height 7 give a half length of 7560 and a half height of
        // 2520.
        const int half_length = chars * h * 60 * 9 / 2, half_height = h * 720 / 2;
        // Text angles are in tenths of a degree in older files.
        const double deg = std::fabs(angle) > 360 ? angle / 10.0 : angle;
        // An old angle of 900 becomes 90 and quarter 1, so T. Opposite directions share a letter:
        // 270 is also T and 180 is R like 0, which keeps text from standing on its head.
        const int q = int(std::lround(std::fmod(std::fmod(deg, 360.0) + 360.0, 360.0) / 90.0)) % 4;
        if (q == 1 || q == 3) {
            o->text_position = 'T';
            o->x1 = a.x() - half_height;
            // Document y grows downwards, so text that reads upwards starts below its centre.
            o->y1 = a.y() + half_length;
        } else {
            o->text_position = 'R';
            o->x1 = a.x() - half_length;
            o->y1 = a.y() - half_height;
        }
    }

    // The text serves only to estimate the length for centring; it is not stored in the object.
    // Without a property or its position the object keeps the coordinates it was created with.
    void field(unsigned char kind, const sx_node *p, const QString &text)
    {
        myObject *o = object(kind);
        o->text_height = 7;
        if (!p || !p->child("at")) {
            o->text_position = 'R';
            return;
        }
        o->text_height = text_height(*p);
        const sx_node *at = p->child("at");
        place_text(o, number_at(*at, 1), number_at(*at, 2), angle_of(*at), text.size());
    }

    // Gate 0 means a pin of the whole symbol, which gets a node linked both ways with its object.
    // A pin of gate 1 or higher becomes a partpin without a node and carries the gate in drill.
    myObject *pin(const pin_rec &p, int number, int gate)
    {
        myObject *o = object(gate ? OBJ_PARTPIN : OBJ_PIN);
        o->x1 = p.x;
        o->y1 = p.y;
        o->number = number;
        o->text = p.name;
        o->text_position = p.position;
        o->text_height = 7;
        // Lengths from 19800 to 20200 pass as the standard figure. Others get no figure, and
        // pin_line() draws them with the same tolerance; change both together, or a pin ends up
        // with two lines or none.
        o->shape = std::abs(p.length - pin_figure) <= 200 ? p.shape : PIN_NONE;
        if (gate) {
            o->drill = gate;
        } else {
            node_data *n = d->create_node(p.x, p.y);
            d->nodes.append(n);
            n->owner = o;
            o->node1 = n;
        }
        return o;
    }

    // A pin whose length is not the Molvex figure's: its line drawn apart.
    void pin_line(const pin_rec &p)
    {
        if (std::abs(p.length - pin_figure) <= 200 || p.length <= 0)
            return;
        int dx = 0, dy = 0;
        // Follows the letters of position_of(), with up being negative y; the default case is B.
        switch (p.position) {
        case 'R': dx = p.length; break;
        case 'L': dx = -p.length; break;
        case 'T': dy = -p.length; break;
        default: dy = p.length; break;
        }
        myObject *o = object(OBJ_POLYLINE);
        o->points = QPolygon(QVector<QPoint>{QPoint(p.x, p.y), QPoint(p.x + dx, p.y + dy)});
        o->pen_width = 1000;
    }
};

// Finds the symbols that others extend. A found base stays valid while the
// caller holds it.
struct library {
    // The top-level symbol of that name; null with error set when there is
    // none or it cannot be read.
    std::function<std::shared_ptr<const sx_node>(const QString &name, QString &error)> find;

    // The drawing of a symbol, following extends (at most a few levels).
    std::shared_ptr<const sx_node> drawing_of(const sx_node *sym, QString &error) const
    {
        // An aliasing pointer with an empty owner deletes nothing, so sym has to outlive the
        // result.
        std::shared_ptr<const sx_node> held(std::shared_ptr<const sx_node>(), sym);   // not owned
        // Eight rounds allow seven bases in a row, since the last one must still be seen to extend
        // nothing. A symbol that extends itself, directly or through others, ends here too.
        for (int depth = 0; depth < 8; ++depth) {
            const sx_node *ext = held->child("extends");
            if (!ext)
                return held;
            // ext points into the tree that held keeps alive, so its name has to be used before
            // held is replaced.
            std::shared_ptr<const sx_node> base = find(ext->text(1), error);
            if (!base)
                return nullptr;
            held = std::move(base);
        }
        error = QStringLiteral("extends too deep");
        return nullptr;
    }
};

// Failures come back as skip_reason with no project, also those thrown as bad_item while building.
mapped_item map_symbol(const library &lib, const sx_node &sym)
{
    mapped_item item;
    item.name = sym.text(1);
    if (sym.child("power")) {
        item.skip_reason = QStringLiteral("power symbol: placed with the power symbol tool");
        return item;
    }
    QString error;
    const std::shared_ptr<const sx_node> drawing = lib.drawing_of(&sym, error);
    if (!drawing) {
        item.skip_reason = error;
        return item;
    }
    auto property_text = [&](const char *key) {
        // The symbol's own property hides that of the drawing even when its text is empty; the
        // fallback is only for a missing one.
        const sx_node *p = property(sym, key);
        if (!p)
            p = property(*drawing, key);
        return p ? p->text(2) : QString();
    };
    auto property_node = [&](const char *key) {
        const sx_node *p = property(sym, key);
        return p ? p : property(*drawing, key);
    };

    // Kept here until everything is built. The return in the catch block destroys it, so a
    // half-drawn symbol never reaches the caller.
    auto project = std::make_unique<myProject>();
    myDocument *d = project->add_library_document(true, item.name);
    myComponent *c = d->edited_component;
    symbol_builder b{d, c, item.warnings};
    try {
        // Units of the drawing: style 0 and 1 only (the alternative body style is left out).
        QMap<int, unit_rec> units;
        for (const sx_node *sub : drawing->children("symbol")) {
            int unit = 0, style = 0;
            // A sub-symbol whose name has no unit and style counts as part of the common unit 0.
            if (!unit_style(sub->text(1), unit, style)) {
                unit = 0;
                style = 1;
            }
            if (style > 1)
                continue;
            // Styles 0 and 1 of the same unit meet in one record. The map is ordered by unit
            // number, and so are the gates later.
            unit_rec &u = units[unit];
            for (const sx_node &n : sub->items) {
                if (!n.is_list)
                    continue;
                // Pins of all units are needed for the numbering, so they are read now. Graphics
                // stay pointers until it is known which unit is drawn.
                if (n.head() == "pin")
                    u.pins.push_back(read_pin(n));
                else if (n.head() != "symbol")
                    u.graphics.push_back(&n);
            }
        }
        // Gates: units 1..n; units of power inputs alone join the shared pins.
        QList<int> gates, power_units;
        for (auto it = units.begin(); it != units.end(); ++it) {
            if (it.key() == 0)
                continue;
            // A unit without pins must not pass as a power unit, which the loop alone would let
            // happen; it stays a gate.
            bool power = !it->pins.empty();
            for (const pin_rec &p : it->pins)
                power = power && p.type == QLatin1String("power_in");
            (power ? power_units : gates).append(it.key());
        }
        // A symbol made only of power units would have no gate left, so those units become the
        // gates themselves.
        if (gates.isEmpty()) {
            gates = power_units;
            power_units.clear();
        }
        if (gates.size() > max_gates)
            throw bad_item{QStringLiteral("%1 units: a symbol holds at most %2 gates").arg(gates.size()).arg(max_gates)};
        const bool gated = gates.size() > 1;
        QStringList names;
        for (const unit_rec &u : units)
            for (const pin_rec &p : u.pins)
                names.append(p.number);
        // All units are numbered in one call, so a pin number that appears in two units gets the
        // same result in both. Every name passed in has an entry afterwards, which the lookups
        // below rely on.
        const numbering nb = number_names(names);
        for (const QString &r : nb.renumbered)
            item.warnings.append(QStringLiteral("pin %1").arg(r));

        // Drawing: the common unit and the first gate.
        for (const sx_node *g : units.value(0).graphics)
            b.graphic(*g);
        // There is no gate when the symbol has nothing but the common unit.
        if (!gates.isEmpty())
            for (const sx_node *g : units[gates.first()].graphics)
                b.graphic(*g);
        // Only the count of graphics is compared, and the first unit that differs is the only one
        // reported.
        for (int i = 1; i < gates.size(); ++i)
            if (units[gates[i]].graphics.size() != units[gates.first()].graphics.size()) {
                item.warnings.append(QStringLiteral("unit %1 drawn as unit %2").arg(gates[i]).arg(gates.first()));
                break;
            }

        QStringList ungated;
        auto share = [&](const pin_rec &p) {
            // The list is flat, number and name in turn, so an empty name needs a filler: pin 4
            // VCC and a nameless pin 8 give 4;VCC;8;~.
            ungated << QString::number(nb.number.value(p.number))
                    << (p.name.isEmpty() ? QStringLiteral("~") : p.name);
        };
        // value() gives an empty record when there is no unit 0, where [] would insert one. With
        // several gates the common pins are listed as shared and not drawn.
        for (const pin_rec &p : units.value(0).pins) {
            if (gated) {
                share(p);
            } else {
                b.pin(p, nb.number.value(p.number), 0);
                b.pin_line(p);
            }
        }
        for (int u : power_units)
            for (const pin_rec &p : units[u].pins)
                share(p);
        for (int g = 0; g < gates.size(); ++g)
            for (const pin_rec &p : units[gates[g]].pins) {
                // Gates are numbered by their place in the list and not by unit: if units 1 and 3
                // are gates and 2 is power, unit 3 becomes gate 2.
                b.pin(p, nb.number.value(p.number), gated ? g + 1 : 0);
                // Only the first gate's graphics are drawn, so only its pins get their separate
                // lines.
                if (g == 0)
                    b.pin_line(p);
            }
        if (!power_units.isEmpty())
            item.warnings.append(QStringLiteral("power unit pins shared by all gates"));
        c->ungated_pins = ungated.join(QLatin1Char(';'));
        c->part_count = gated ? gates.size() : 1;
        c->part = 1;

        // Fields: the Reference prefix is the alias, Value the value.
        QString prefix = property_text("Reference");
        // Strips the placeholders of an unnumbered part: IC? gives the alias IC and the ident
        // IC***.
        while (prefix.endsWith(QLatin1Char('?')) || prefix.endsWith(QLatin1Char('*')))
            prefix.chop(1);
        prefix.remove(QLatin1Char(';'));
        c->alias = prefix.isEmpty() ? QStringLiteral("U") : prefix;
        c->ident = c->alias + QStringLiteral("***");
        c->value = property_text("Value");
        if (c->value.isEmpty())
            c->value = item.name;
        // The fields come after ident and value are set, because their lengths decide where the
        // text starts.
        b.field(OBJ_IDENT, property_node("Reference"), c->ident);
        b.field(OBJ_VALUE, property_node("Value"), c->value);
        // Visibility is read from the drawing, so a derived symbol takes it from its base. Without
        // the entry the component keeps its default.
        if (const sx_node *pn = drawing->child("pin_numbers"))
            c->pin_number_visible = !pn->has_word("hide");
        if (const sx_node *pn = drawing->child("pin_names"))
            c->pin_name_visible = !pn->has_word("hide");

        const QString fp = property_text("Footprint");
        // Split at the first colon, with both sides required: Conn:HDR-2 becomes Conn/HDR-2.pff.
        // Later colons turn into underscores, and without a usable colon the link stays unset.
        const int colon = fp.indexOf(QLatin1Char(':'));
        if (colon > 0 && colon < fp.size() - 1)
            item.footprint_link = safe_file_name(fp.left(colon)) + QLatin1Char('/') + safe_file_name(fp.mid(colon + 1))
                                  + QStringLiteral(".pff");
    } catch (const bad_item &e) {
        item.skip_reason = e.why;
        // The warnings speak of a symbol that is no longer delivered; only the reason is left to
        // report.
        item.warnings.clear();
        return item;
    }
    item.project = std::move(project);
    return item;
}

} // namespace

std::vector<mapped_item> map_symbol_library(const sx_node &root)
{
    std::vector<mapped_item> out;
    // The callback gets the item by plain reference so that it may move the project out, as here.
    // This variant holds all projects at once.
    map_symbol_library(root, [&](mapped_item &m) { out.push_back(std::move(m)); });
    return out;
}

namespace {

// File names unique within one library, whatever the symbol names become.
class file_names {
public:
    QString take(const QString &name)
    {
        QString base = safe_file_name(name);
        // Counted in lower case, so names that differ only in case stay apart on file systems that
        // ignore it: Lm and then LM give Lm.ssf and LM_2.ssf.
        const int seen = taken_.value(base.toLower());
        taken_.insert(base.toLower(), seen + 1);
        if (seen)
            base += QStringLiteral("_%1").arg(seen + 1);
        return base + QStringLiteral(".ssf");
    }

private:
    QHash<QString, int> taken_;
};

mapped_item unnamed_symbol(int line)
{
    mapped_item bad;
    bad.name = QStringLiteral("(line %1)").arg(line);
    bad.skip_reason = QStringLiteral("symbol without a name");
    return bad;
}

QString missing_base(const QString &name)
{
    return QStringLiteral("extends %1, which the library does not hold").arg(name);
}

} // namespace

void map_symbol_library(const sx_node &root, const std::function<void(mapped_item &)> &each_item)
{
    const std::vector<const sx_node *> symbols = root.children("symbol");
    QHash<QString, const sx_node *> by_name;
    // When a name occurs twice the later symbol replaces the earlier one as a base, though both
    // are still mapped.
    for (const sx_node *s : symbols)
        by_name.insert(s->text(1), s);
    library lib;
    lib.find = [&by_name](const QString &name, QString &error) {
        const sx_node *s = by_name.value(name);
        if (!s)
            error = missing_base(name);
        // The tree belongs to the caller, so nothing is owned here. For a missing name the pointer
        // is null, which drawing_of() takes as failure.
        return std::shared_ptr<const sx_node>(std::shared_ptr<const sx_node>(), s);
    };
    file_names names;
    for (const sx_node *s : symbols) {
        // The name must be present, must be an atom and not a list, and must not be empty.
        if (s->items.size() < 2 || s->items[1].is_list || s->text(1).isEmpty()) {
            mapped_item bad = unnamed_symbol(s->line);
            each_item(bad);
            continue;
        }
        mapped_item m = map_symbol(lib, *s);
        // Skipped symbols take a file name too, so a failure does not shift the suffixes of the
        // symbols after it.
        m.file_name = names.take(m.name);
        each_item(m);
    }
}

// Works from the text and parses one symbol at a time, so the whole library never stands in memory
// as a tree. False means the text as a whole was refused; a symbol that fails is reported as a
// skipped item and the rest go on.
bool map_symbol_library(const QByteArray &text, const std::function<void(mapped_item &)> &each_item,
                        QString *error)
{
    QByteArray head;
    std::vector<sx_extent> extents;
    if (!sx_scan(text, head, extents, error))
        return false;
    if (head != "kicad_symbol_lib") {
        if (error)
            *error = QStringLiteral("not a symbol library");
        return false;
    }
    QHash<QString, size_t> by_name;
    for (size_t i = 0; i < extents.size(); ++i)
        if (extents[i].head == "symbol")
            by_name.insert(QString::fromUtf8(extents[i].name), i);

    // Bases parsed for the symbols that extend them, the latest first. A
    // derived symbol mostly follows its base, so a few suffice; their
    // source size is bounded because a tree takes many times its text.
    constexpr int cached_bases = 8;
    constexpr qint64 cached_bytes = 512 * 1024;
    std::vector<std::pair<size_t, std::shared_ptr<const sx_node>>> cache;
    library lib;
    // Returns shared ownership, so a base that drawing_of() still holds survives being dropped
    // from the cache.
    lib.find = [&](const QString &name, QString &error) -> std::shared_ptr<const sx_node> {
        const auto at = by_name.constFind(name);
        if (at == by_name.constEnd()) {
            error = missing_base(name);
            return nullptr;
        }
        const size_t i = at.value();
        for (size_t k = 0; k < cache.size(); ++k)
            if (cache[k].first == i) {
                // Moves the hit to the front and the ones before it back by one: with k = 2, a b c
                // becomes c a b.
                std::rotate(cache.begin(), cache.begin() + long(k), cache.begin() + long(k) + 1);
                return cache.front().second;
            }
        auto base = std::make_shared<sx_node>();
        QString why;
        if (!sx_parse_extent(text, extents[i], *base, &why)) {
            error = QStringLiteral("extends %1, which cannot be read: %2").arg(name, why);
            return nullptr;
        }
        // Only bases that parsed are cached; a broken one is tried again for the next symbol that
        // extends it.
        cache.insert(cache.begin(), {i, base});
        qint64 bytes = 0;
        size_t keep = 0;
        while (keep < cache.size() && int(keep) < cached_bases) {
            const sx_extent &e = extents[cache[keep].first];
            bytes += e.end - e.begin;
            // The newest base stays whatever its size. Two of 300 KB make 614400 bytes, over the
            // 524288 allowed, so the older one goes, along with everything behind it.
            if (keep > 0 && bytes > cached_bytes)
                break;
            ++keep;
        }
        cache.resize(keep);
        return base;
    };
    file_names names;
    for (const sx_extent &e : extents) {
        if (e.head != "symbol")
            continue;
        if (!e.named || e.name.isEmpty()) {
            mapped_item bad = unnamed_symbol(e.line);
            each_item(bad);
            continue;
        }
        // Lives for one round only. A symbol that extends nothing is drawn straight from it, which
        // works because map_symbol() is done before it goes.
        sx_node sym;
        QString why;
        mapped_item m;
        if (sx_parse_extent(text, e, sym, &why)) {
            m = map_symbol(lib, sym);
        } else {
            // There is no tree to ask for the name, so it comes from the scan.
            m.name = QString::fromUtf8(e.name);
            m.skip_reason = why;
        }
        m.file_name = names.take(m.name);
        each_item(m);
    }
    return true;
}
