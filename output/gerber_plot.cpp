/*
 * Plots the objects of a document as Gerber text, one file per layer. objects_of deals the objects
 * out to layers by asking gerber_takes; plot_run then makes a writer for one layer, adds the file
 * attributes and hands each object to write_object. That function gets the aperture from form_of,
 * writes filled regions first and then strokes or flashes with the aperture selected.
 * write_gerber_files plots all its files into memory before it saves the first, while
 * write_gerber_layer only returns the bytes of one.
 */
#include "output/gerber_plot.h"
#include "font/vector_font.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/object.h"
#include "model/plane_fill.h"
#include "model/report.h"
#include "model/settings.h"
#include "model/component.h"
#include "output/gerber_writer.h"
#include "output/net_names.h"
#include <QCoreApplication>
#include <QUuid>
#include <QPolygon>
#include <QVector>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("gerber_plot", text); }

// The aperture of an object: a circle of size a, a rectangle a x b, or none.
struct aperture_form {
    // With none, no aperture is selected and the object shows only by its region, if it has one. b
    // stays 0 for a circle, so equal circles compare equal as keys.
    enum shape_kind { none, circle, rectangle } shape = none;
    qint64 a = 0, b = 0;
};

bool is_pad(const myObject &o) { return o.kind == OBJ_PAD || o.kind == OBJ_VIA; }
bool through_hole(const myObject &o) { return o.layer != o.layer_to; }

// A pen width as a whole number of units (truncated; nonsense reads as 0).
qint64 whole_pen(double w)
{
    // The comparison is negated so that NaN, which fails it, also gives 0; converting such values,
    // or ones beyond the range, to qint64 is undefined. A width of 12.9 gives 12.
    if (!(std::fabs(w) < 1e15))
        return 0;
    return qint64(w);
}

// Width and height a pad or via is drawn with (a via is as high as wide).
void pad_size(const myObject &o, qint64 &w, qint64 &h)
{
    w = o.width;
    h = o.kind == OBJ_VIA ? o.width : o.height;
}

// A via counts as round whatever its shape field holds.
int pad_shape_of(const myObject &o) { return o.kind == OBJ_VIA ? int(PAD_ROUND) : int(o.shape); }

// The form must match what write_object and write_pad draw afterwards: a stroke or flash needs an
// aperture here, a bare region needs none. With board_and_drills set, a pad or via becomes a
// circle of its drill, whatever its shape.
aperture_form form_of(const myObject &o, bool board_and_drills)
{
    auto circle = [](qint64 d) { return aperture_form{aperture_form::circle, d, 0}; };
    switch (o.kind) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        return circle(whole_pen(o.pen_width));
    case OBJ_POLYGON:
        // A filled polygon is its region alone, as the screen fills it.
        return o.fill ? aperture_form() : circle(whole_pen(o.pen_width));
    case OBJ_TEXT:
    case OBJ_IDENT:
        // The stroke width of text follows its height, so a height of 40 gives a circle of 2000;
        // widening first keeps the product from overflowing.
        return circle(qint64(o.text_height) * 50);
    case OBJ_GROUNDPLANE:
        // The plane's style sets its line as a share of its width: 800 gives 800, 400 or 200 for
        // styles 0, 1 and 2.
        switch (o.shape) {
        case 0: return circle(o.width);
        case 1: return circle(o.width / 2);
        case 2: return circle(o.width / 4);
        default: return circle(0);   // drawn as a hairline on screen
        }
    case OBJ_PAD:
    case OBJ_VIA: {
        if (board_and_drills)
            return circle(o.drill);
        qint64 w, h;
        pad_size(o, w, h);
        switch (pad_shape_of(o)) {
        case PAD_ROUND:
            // An oval pad is the filled ellipse the screen shows.
            return w == h ? circle(w) : aperture_form();
        case PAD_RECTANGLE:
            return aperture_form{aperture_form::rectangle, w, h};
        case PAD_ROUNDED_RECTANGLE:
            // The circle is as wide as the shorter side, and write_pad sweeps it along the longer
            // one.
            return circle(std::min(w, h));
        default:
            return aperture_form();
        }
    }
    default:
        return aperture_form();
    }
}

// Coordinates are summed in 64 bits and go through clamp_int here, because QPoint holds int.
QPoint at(qint64 x, qint64 y) { return QPoint(clamp_int(x), clamp_int(y)); }

QPoint anchor_of(const myObject &o)
{
    return o.node1 ? QPoint(o.node1->x, o.node1->y) : QPoint(o.x1, o.y1);
}

// The outline of an ellipse object: centre and radii in whole units from its
// box, a vertex every 10 degrees (5 when a side exceeds 20000 units, 2 when
// one exceeds 40000), computed in single precision and truncated.
QPolygon plotted_ellipse(const myObject &o)
{
    const qint64 w = o.width, h = o.height;
    const qint64 cx = o.x1 + w / 2, cy = o.y1 + h / 2;
    const float rx = float(w / 2), ry = float(h / 2);
    // Width and height may be negative, so the step is chosen by their absolute size. The outline
    // has 36, 72 or 180 vertices.
    const qint64 aw = std::abs(w), ah = std::abs(h);
    const int step = (aw <= 20000 && ah <= 20000) ? 10 : (aw <= 40000 && ah <= 40000) ? 5 : 2;
    QPolygon outline;
    outline.reserve(360 / step);
    for (int degrees = 0; degrees < 360; degrees += step) {
        const float a = float(degrees) * float(M_PI) / 180.0f;
        outline.append(at(qint64(std::trunc(float(cx) + std::cos(a) * rx)),
                          qint64(std::trunc(float(cy) + std::sin(a) * ry))));
    }
    return outline;
}

QPolygon rectangle_outline(const myObject &o)
{
    const qint64 x = o.x1, y = o.y1, w = o.width, h = o.height;
    QPolygon r;
    r << at(x, y) << at(x + w, y) << at(x + w, y + h) << at(x, y + h);
    return r;
}

// Expects the aperture that form_of gives for the same object and flag to be selected already,
// since it only places flashes and strokes. Both switch over the shape, so a new pad shape needs a
// case in each.
void write_pad(gerber_writer &w, const myObject &o, bool board_and_drills)
{
    const QPoint c = anchor_of(o);
    if (board_and_drills) {
        w.flash(c);
        return;
    }
    qint64 pw, ph;
    pad_size(o, pw, ph);
    switch (pad_shape_of(o)) {
    case PAD_ROUND:
        // An oval has no aperture and is written as a region; one without width or height writes
        // nothing.
        if (pw == ph)
            w.flash(c);
        else if (pw > 0 && ph > 0)
            w.region(ellipse_outline(c.x(), c.y(), int(pw), int(ph)));
        break;
    case PAD_RECTANGLE:
        w.flash(c);
        break;
    case PAD_ROUNDED_RECTANGLE: {
        // A stroke between the centres of the end circles.
        const qint64 d = std::abs(pw - ph) / 2;
        // A pad 100 wide and 60 high has an aperture of 60 and d = 20: the stroke runs from 20
        // left to 20 right of the centre and its round ends reach 50 each way. Sides that differ
        // by at most 1 give d = 0 and a single flash.
        if (d == 0)
            w.flash(c);
        else if (pw > ph) {
            w.move(at(qint64(c.x()) - d, c.y()));
            w.draw(at(qint64(c.x()) + d, c.y()));
        } else {
            w.move(at(c.x(), qint64(c.y()) + d));
            w.draw(at(c.x(), qint64(c.y()) - d));
        }
        break;
    }
    default:
        break;
    }
}

// Stroke buffers reused between texts.
QPolygon text_dots;
// These belong to the whole file, not to one writer, so only one text can be plotted at a time.
QPolygon text_segments;

} // namespace

QList<int> gerber_layers()
{
    QList<int> out;
    // Relies on the layer numbers running without a gap from LAYER_BOARD to LAYER_HELP; their
    // order is also the order of the files.
    for (int l = LAYER_BOARD; l <= LAYER_HELP; ++l)
        out.append(l);
    return out;
}

bool gerber_takes(const myObject &o, int layer, const gerber_options &options)
{
    if (options.only_selected && !o.selected)
        return false;
    switch (o.kind) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_GROUNDPLANE:
        return o.layer == layer;
    case OBJ_PAD:
    case OBJ_VIA: {
        // In this mode the layer does not matter for a through hole, so a single file collects
        // them all.
        if (options.board_and_drills && through_hole(o))
            return true;
        int lo, hi;
        o.layer_span(lo, hi);
        auto spans = [&](int l) { return lo <= l && l <= hi; };
        // A surface pad: copper on one outer side only, no hole.
        auto surface_on = [&](int l) { return o.kind == OBJ_PAD && lo == l && hi == l; };
        // A pad or via lies on each layer it spans and opens the solder mask over an outer copper
        // layer it reaches. A through pad from top to bottom copper is thus on both copper and
        // both mask layers but on no paste layer, while a surface pad on top copper is also on top
        // mask and top paste.
        return spans(layer) || (layer == LAYER_MASK_TOP && spans(LAYER_COPPER_TOP))
            || (layer == LAYER_MASK_BOTTOM && spans(LAYER_COPPER_BOTTOM))
            || (layer == LAYER_PASTE_TOP && surface_on(LAYER_COPPER_TOP))
            || (layer == LAYER_PASTE_BOTTOM && surface_on(LAYER_COPPER_BOTTOM));
    }
    default:
        return false;
    }
}

QByteArray aperture_definition(const myObject &o, bool board_and_drills)
{
    const aperture_form s = form_of(o, board_and_drills);
    QByteArray d;
    bool ok = true;
    if (s.shape == aperture_form::circle) {
        d = "C,";
        ok = gerber_number(s.a, true, d);
    } else if (s.shape == aperture_form::rectangle) {
        d = "R,";
        // The comma operator puts the X between the two numbers, and only once the first was
        // written successfully.
        ok = gerber_number(s.a, true, d) && (d.append('X'), gerber_number(s.b, true, d));
    }
    // An empty result means either that the object has no aperture or that a size could not be
    // written.
    return ok ? d : QByteArray();
}

namespace {

// What the attributes of one file need while its objects are written, and
// the fields already made for its nets and components (many objects share
// one).
struct attribute_context {
    int layer = 0;
    bool copper = false;
    bool board_and_drills = false;
    const board_net_names *nets = nullptr;
    QHash<int, QByteArray> net_fields;
    QHash<const myComponent *, QByteArray> component_fields;

    const QByteArray &net_field(int n)
    {
        auto it = net_fields.find(n);
        if (it == net_fields.end()) {
            // Without a table of names an empty one answers, so net_of and name_of still decide
            // the text. An empty name becomes N/C.
            const QString name = nets ? nets->name_of(n) : board_net_names().name_of(n);
            it = net_fields.insert(n, name.isEmpty() ? QByteArray("N/C") : gerber_attribute_field(name));
        }
        return *it;
    }
    const QByteArray &component_field(const myComponent *c)
    {
        auto it = component_fields.find(c);
        if (it == component_fields.end())
            it = component_fields.insert(c, gerber_attribute_field(c->ident));
        return *it;
    }
};

void set_object_attributes(gerber_writer &w, const myObject &o, attribute_context &a)
{
    static const QByteArray none;
    // Off the copper layers the attributes are set to empty rather than left alone, so an object
    // does not keep those of the one before.
    if (!a.copper) {
        w.object_attributes(none, none, none);
        return;
    }
    const QByteArray *net = &none, *component = &none;
    QByteArray pad;
    const bool pad_or_via = is_pad(o);
    // Texts are not in this list, so they carry no net even on copper.
    if (pad_or_via || o.kind == OBJ_WIRE || o.kind == OBJ_POLYLINE || o.kind == OBJ_GROUNDPLANE
        || o.kind == OBJ_POLYGON || o.kind == OBJ_RECTANGLE || o.kind == OBJ_ELLIPSE)
        net = &a.net_field(board_net_names::net_of(o));
    if (o.component) {
        // The net and component fields live in separate hashes, so adding a component cannot
        // disturb the net pointer taken above. Only pads get a pin: component field R1 and number
        // 2 give R1,2.
        component = &a.component_field(o.component);
        if (o.kind == OBJ_PAD)
            pad = *component + ',' + QByteArray::number(o.number);
    }
    w.object_attributes(*net, pad, *component);
}

// The D codes of the apertures one file has asked for, by form and function,
// so that an object whose aperture is known costs no text.
struct aperture_key {
    int shape;
    qint64 a, b;
    // Part of the key because one circle used both for pads and for tracks needs an aperture for
    // each function.
    QByteArray function;
    bool operator==(const aperture_key &o) const
    {
        return shape == o.shape && a == o.a && b == o.b && function == o.function;
    }
};

// QHash finds this by the namespace of aperture_key, so it must stay beside the struct. The inner
// calls are written ::qHash because this function hides the global ones. Fields compared by
// operator== are the ones hashed.
uint qHash(const aperture_key &k, uint seed = 0)
{
    return ::qHash(k.a, seed) ^ (::qHash(k.b, seed) * 31u) ^ (uint(k.shape) * 131u) ^ ::qHash(k.function, seed);
}

using aperture_codes = QHash<aperture_key, int>;

int aperture_code(gerber_writer &w, aperture_codes &codes, const aperture_form &s, const QByteArray &function)
{
    const aperture_key key{int(s.shape), s.a, s.b, function};
    const auto it = codes.constFind(key);
    if (it != codes.constEnd())
        return *it;
    // Anything that is not a circle is made a rectangle, so callers must rule out the form none
    // first.
    const int code = s.shape == aperture_form::circle ? w.circle(s.a, function) : w.rectangle(s.a, s.b, function);
    codes.insert(key, code);
    return code;
}

// A null a means no attributes and no aperture function. codes must belong to the same writer as
// w, since the numbers it keeps are valid in that file only. Attributes are set before anything is
// drawn, so they apply to the regions as well.
void write_object(gerber_writer &w, const myObject &o, bool schematic, bool board_and_drills,
                  attribute_context *a, aperture_codes &codes)
{
    const aperture_form s = form_of(o, board_and_drills);
    QByteArray function;
    if (a) {
        function = gerber_aperture_function(o, a->layer, a->board_and_drills);
        set_object_attributes(w, o, *a);
    }
    // Regions come first: the pen outline of a filled shape lies over its edge.
    if (o.fill && (o.kind == OBJ_ELLIPSE || o.kind == OBJ_RECTANGLE || o.kind == OBJ_POLYGON)) {
        if (o.kind == OBJ_ELLIPSE)
            w.region(plotted_ellipse(o));
        else if (o.kind == OBJ_RECTANGLE)
            w.region(rectangle_outline(o));
        else
            w.region(o.points);
    }
    if (s.shape != aperture_form::none)
        w.select(aperture_code(w, codes, s, function));
    switch (o.kind) {
    case OBJ_WIRE:
        // Wire ends follow their nodes; the wire's own coordinates serve only where a node is
        // absent.
        w.move(o.node1 ? QPoint(o.node1->x, o.node1->y) : QPoint(o.x1, o.y1));
        w.draw(o.node2 ? QPoint(o.node2->x, o.node2->y) : QPoint(o.x2, o.y2));
        break;
    case OBJ_POLYLINE:
        w.stroke(o.points, false);
        break;
    case OBJ_ELLIPSE:
        w.stroke(plotted_ellipse(o), true);
        break;
    case OBJ_RECTANGLE:
        w.stroke(rectangle_outline(o), true);
        break;
    case OBJ_POLYGON:
        // A filled polygon is already complete as a region and has no aperture to stroke with.
        if (!o.fill)
            w.stroke(o.points, true);
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
        if (o.text.isEmpty())
            break;
        text_strokes(o, o.text, o.text_origin.x(), o.text_origin.y(), text_dots, text_segments, schematic);
        for (const QPoint &p : qAsConst(text_dots))
            w.flash(p);
        // The points come in pairs, start and end of one segment; a last point without a partner
        // is passed over.
        for (int i = 0; i + 1 < text_segments.size(); i += 2) {
            w.move(text_segments[i]);
            w.draw(text_segments[i + 1]);
        }
        break;
    case OBJ_PAD:
    case OBJ_VIA:
        write_pad(w, o, board_and_drills);
        break;
    case OBJ_GROUNDPLANE: {
        // The style's aperture is current; finer runs and spokes select
        // their own.
        qint64 current = s.a;
        for_each_fill_run(o, [&](QPoint a, QPoint b, int width) {
            // Another aperture is selected only when the width changes, so consecutive runs of one
            // width share a selection.
            if (width != current) {
                w.select(w.circle(width));
                current = width;
            }
            w.move(a);
            w.draw(b);
        });
        break;
    }
    default:
        break;
    }
}

} // namespace

void write_gerber_object(gerber_writer &w, const myObject &o, bool schematic, bool board_and_drills)
{
    // The table lasts for this one call, so apertures known from earlier calls are asked of the
    // writer again.
    aperture_codes codes;
    write_object(w, o, schematic, board_and_drills, nullptr, codes);
}

QByteArray gerber_file_function(int layer, bool board_and_drills)
{
    // The drill map is one file for the whole board, so the layer is not looked at.
    if (board_and_drills)
        return "Other,Drillmap";
    switch (layer) {
    case LAYER_BOARD: return "Profile,NP";
    case LAYER_PASTE_TOP: return "Paste,Top";
    case LAYER_SILK_TOP: return "Legend,Top";
    case LAYER_MASK_TOP: return "Soldermask,Top";
    case LAYER_COPPER_TOP: return "Copper,L1,Top";
    case LAYER_COPPER_BOTTOM: return "Copper,L2,Bot";
    case LAYER_MASK_BOTTOM: return "Soldermask,Bot";
    case LAYER_SILK_BOTTOM: return "Legend,Bot";
    case LAYER_PASTE_BOTTOM: return "Paste,Bot";
    default: return "Other," + gerber_attribute_field(layer_key(layer));
    }
}

QByteArray gerber_file_polarity(int layer)
{
    // A mask file draws the openings, so what is drawn is where the mask is absent.
    return layer == LAYER_MASK_TOP || layer == LAYER_MASK_BOTTOM ? "Negative" : "Positive";
}

QByteArray gerber_aperture_function(const myObject &o, int layer, bool board_and_drills)
{
    if (is_pad(o)) {
        if (board_and_drills && through_hole(o))
            return QByteArrayLiteral("Other,Drill");
        if (o.kind == OBJ_VIA)
            return QByteArrayLiteral("ViaPad");
        return through_hole(o) ? QByteArrayLiteral("ComponentPad") : QByteArrayLiteral("SMDPad,CuDef");
    }
    // On copper, text counts as NonConductor although it is drawn in copper, and anything else
    // that is not a pad or via as Conductor.
    if (layer == LAYER_COPPER_TOP || layer == LAYER_COPPER_BOTTOM)
        return o.kind == OBJ_TEXT || o.kind == OBJ_IDENT ? QByteArrayLiteral("NonConductor") : QByteArrayLiteral("Conductor");
    if (layer == LAYER_BOARD)
        return QByteArrayLiteral("Profile");
    return QByteArrayLiteral("Other,Drawing");
}

QByteArray gerber_project_guid(const QString &name)
{
    // A fixed namespace of our own for the name-based GUIDs.
    static const QUuid space(0x6d6f6c76, 0x6578, 0x4661, 0x62, 0x72, 0x69, 0x63, 0x61, 0x74, 0x65, 0x21);
    // A version 5 GUID is computed from the namespace and the name, so a project keeps its GUID
    // from run to run. Changing the namespace would change the GUID of every project.
    return QUuid::createUuidV5(space, name).toByteArray(QUuid::WithoutBraces);
}

namespace {

// One file's objects, in the order of the document's object list.
using object_run = QVector<const myObject *>;

// The objects of each layer, gathered in one walk over the document.
QVector<object_run> objects_of(const myDocument &doc, const QList<int> &layers, const gerber_options &options)
{
    // runs is parallel to layers, and an object may stand in several runs, as a through pad does.
    // The runs hold plain pointers into the document, which must not lose objects until they are
    // plotted.
    QVector<object_run> runs(layers.size());
    for (const myObject *o : doc.scene)
        for (int i = 0; i < layers.size(); ++i)
            if (gerber_takes(*o, layers[i], options))
                runs[i].append(o);
    return runs;
}

bool plot_run(const object_run &objects, int layer, bool schematic, const gerber_options &options, QByteArray &out,
              QString *error)
{
    gerber_writer w(QStringLiteral("Gerber R-274X file produced by Molvex ") + options.program_version,
                    options.attributes);
    attribute_context context;
    context.layer = layer;
    context.copper = layer == LAYER_COPPER_TOP || layer == LAYER_COPPER_BOTTOM;
    context.board_and_drills = options.board_and_drills;
    context.nets = options.nets;
    // With the form none the context is not passed on, and the file holds neither file nor object
    // attributes.
    const bool attributes = options.attributes != gerber_attribute_form::none;
    if (attributes) {
        // A caller that sets created gives all its files the same date; otherwise each file reads
        // the clock for itself.
        const QDateTime when = options.created.isValid() ? options.created : QDateTime::currentDateTime();
        w.file_attribute("GenerationSoftware,Molvex,Molvex," + gerber_attribute_field(options.program_version));
        w.file_attribute("CreationDate," + when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate).toLatin1());
        w.file_attribute("ProjectId," + gerber_attribute_field(options.project_name) + ','
                         + gerber_project_guid(options.project_name) + ',' + gerber_attribute_field(options.revision));
        w.file_attribute("SameCoordinates");
        w.file_attribute("FileFunction," + gerber_file_function(layer, options.board_and_drills));
        w.file_attribute("FilePolarity," + gerber_file_polarity(layer));
    }
    aperture_codes codes;
    for (const myObject *o : objects) {
        // In board-and-drills mode only through holes are drilled circles.
        const bool drilled = options.board_and_drills && is_pad(*o) && through_hole(*o);
        write_object(w, *o, schematic, drilled, attributes ? &context : nullptr, codes);
        // The first error ends the file, since a plot lacking an object must not pass for a whole
        // one; out is then emptied and the reason handed back.
        if (!w.ok())
            break;
    }
    if (!w.ok()) {
        if (error)
            *error = w.error();
        out.clear();
        return false;
    }
    out = w.finish();
    return true;
}

} // namespace

bool write_gerber_layer(const myDocument &doc, int layer, const gerber_options &options, QByteArray &out,
                        QString *error)
{
    return plot_run(objects_of(doc, {layer}, options).first(), layer, doc.is_schematic, options, out, error);
}

QList<gerber_file> gerber_file_list(const QList<int> &layers, const QString &directory, const QString &name,
                                    bool board_and_drills)
{
    QList<gerber_file> files;
    // The drill map has no layer in its name: root demo gives demo.gbr, while a layer file adds an
    // underscore and the layer key.
    if (board_and_drills) {
        files.append({LAYER_BOARD, directory + QLatin1Char('/') + name + QStringLiteral(".gbr")});
        return files;
    }
    for (int l : layers)
        files.append({l, directory + QLatin1Char('/') + name + QLatin1Char('_') + layer_key(l) + QStringLiteral(".gbr")});
    return files;
}

QList<int> gerber_flagged_layers(const myDocument &doc)
{
    QList<int> out;
    for (int l : gerber_layers())
        if (doc.layer_state[l][2])
            out.append(l);
    return out;
}

QList<int> gerber_layers_in_use(const myDocument &doc)
{
    const QList<int> layers = gerber_layers();
    const QVector<object_run> runs = objects_of(doc, layers, gerber_options());
    QList<int> out;
    for (int i = 0; i < layers.size(); ++i)
        if (!runs[i].isEmpty())
            out.append(layers[i]);
    return out;
}

void flag_gerber_layers_in_use(myDocument &doc)
{
    // A document with at least one flagged layer keeps its choice; only one without any gets the
    // layers in use.
    if (!gerber_flagged_layers(doc).isEmpty())
        return;
    for (int l : gerber_layers_in_use(doc))
        doc.layer_state[l][2] = 1;
}

bool write_gerber_files(const myDocument &doc, const QList<gerber_file> &files, const gerber_options &options,
                        reporter &rep, QStringList *written, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    // Built in the order of files, so that runs[i], bytes[i] and plot_errors[i] all belong to
    // files[i].
    QList<int> layers;
    for (const gerber_file &f : files)
        layers.append(f.layer);
    const QVector<object_run> runs = objects_of(doc, layers, options);
    // Every file is plotted before the first is written, so a cancelled run
    // leaves the folder as it was.
    const std::unique_ptr<progress> shown = rep.start_progress(tr("Writing Gerber files"));
    QVector<QByteArray> bytes(files.size());
    QVector<QString> plot_errors(files.size());
    for (int i = 0; i < files.size(); ++i) {
        // Cancel and failure both return false; only cancelled tells them apart, so a caller that
        // needs the difference must pass it.
        if (!shown->advance(i, files.size())) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        // A file that cannot be plotted does not stop the others; its reason is kept for the loop
        // that writes.
        if (!plot_run(runs[i], files[i].layer, doc.is_schematic, options, bytes[i], &plot_errors[i]))
            bytes[i].clear();
    }
    shown->advance(files.size(), files.size());
    bool all = true;
    for (int i = 0; i < files.size(); ++i) {
        const gerber_file &f = files[i];
        QString why = plot_errors[i];
        // A plot error ends the test before the write, so an existing file at that path is left
        // untouched. why then holds whichever reason applies, and the remaining files are still
        // tried.
        if (!why.isEmpty() || !write_file_safely(f.path, bytes[i], &why)) {
            rep.show(report_kind::warning, QStringLiteral("Molvex"), tr("Cannot write file %1:\n%2").arg(f.path, why));
            all = false;
            continue;
        }
        if (written)
            written->append(f.path);
    }
    return all;
}

bool gerber_planes_sketched(const myDocument &doc)
{
    if (!doc.groundplanes_unfilled)
        return false;
    for (const myObject *o : doc.scene)
        if (o->kind == OBJ_GROUNDPLANE)
            return true;
    return false;
}
