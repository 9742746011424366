// Writes projects, symbol files and footprint files: one element per line,
// two spaces per depth, attributes in fixed order.
#include "io/file_format.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/plane_fill.h"
#include "model/report.h"
#include "model/settings_values.h"
#include "model/units.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <limits>

namespace {

// Turns the project model into XML text and stores that text as a compressed container. build_xml
// picks one of two paths, a whole project or a single symbol or footprint, and both append to one
// growing string that becomes UTF-8 at the end. For each drawn document the node table is built
// first, then the node elements are written, then the objects that refer to them by number; that
// order has to hold, because numbers given later would have no element. Saving can also change the
// model, as a schematic's date label may be refreshed on the way. write_file joins the steps:
// build the text, encode it, write it to disk and warn when that fails.
QString tr(const char *text) { return QCoreApplication::translate("file_format", text); }

// Integer form of a pen width, a ground plane's spacing and other doubles
// that the file stores whole.
qint64 whole(double v)
{
    // NaN must be caught here: it fails both range comparisons below, and converting it to an
    // integer is undefined.
    if (!std::isfinite(v))
        return 0;
    // Values beyond the int range stick at its ends, so 3e9 gives 2147483647 and the number still
    // fits an int when read back.
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // Cuts toward zero instead of rounding: 2.9 gives 2 and -2.9 gives -2.
    return qint64(std::trunc(v));
}

// Appends XML to one string and keeps no record of open elements, so the caller must keep the
// order: open, the attributes, then end_empty, or end_line with a later close of the same depth
// and name. An attribute added after end_line or end_empty would land outside the tag.
class xml_out {
public:
    QString text;

    // Starts a line: indentation, "<", name.
    void open(int depth, const char *name)
    {
        text.append(QString(depth * 2, QLatin1Char(' ')));
        text.append(QLatin1Char('<'));
        text.append(QLatin1String(name));
    }
    void end_line() { text.append(QLatin1String(">\n")); }          // element with children follows
    void end_empty() { text.append(QLatin1String(" />\n")); }      // element without children
    void close(int depth, const char *name)
    {
        text.append(QString(depth * 2, QLatin1Char(' ')));
        text.append(QLatin1String("</"));
        text.append(QLatin1String(name));
        text.append(QLatin1String(">\n"));
    }
    // The body brings its own leading '?' or '!' and, for the declaration, the closing '?'.
    // Nothing in it is escaped.
    void raw_line(const char *body)
    {
        text.append(QLatin1Char('<'));
        text.append(QLatin1String(body));
        text.append(QLatin1String(">\n"));
    }

    // The value goes in exactly as given, so it must hold no quote, '&' or '<'. Text that a user
    // can type belongs in attr, which escapes it.
    void attr_raw(const char *name, const QString &value)
    {
        text.append(QLatin1Char(' '));
        text.append(QLatin1String(name));
        text.append(QLatin1String("=\""));
        text.append(value);
        text.append(QLatin1Char('"'));
    }
    // Text values: & < > " escaped; line breaks and tabs as character
    // references, so that they survive reading (a parser turns literal ones
    // inside attribute values into spaces) and every element stays one line.
    void attr(const char *name, const QString &value)
    {
        text.append(QLatin1Char(' '));
        text.append(QLatin1String(name));
        text.append(QLatin1String("=\""));
        // Characters that XML cannot carry even as references are dropped first, so tab, line feed
        // and carriage return are the only control characters below 0x20 that reach the switch.
        // The text a<"b" comes out as a&lt;&quot;b&quot;.
        for (const QChar c : xml_characters(value)) {
            switch (c.unicode()) {
            case '&': text.append(QLatin1String("&amp;")); break;
            case '<': text.append(QLatin1String("&lt;")); break;
            case '>': text.append(QLatin1String("&gt;")); break;
            case '"': text.append(QLatin1String("&quot;")); break;
            case '\n': text.append(QLatin1String("&#10;")); break;
            case '\r': text.append(QLatin1String("&#13;")); break;
            case '\t': text.append(QLatin1String("&#9;")); break;
            default: text.append(c); break;
            }
        }
        text.append(QLatin1Char('"'));
    }
    void attr(const char *name, qint64 v)
    {
        text.append(QLatin1Char(' '));
        text.append(QLatin1String(name));
        text.append(QLatin1String("=\""));
        text.append(QString::number(v));
        text.append(QLatin1Char('"'));
    }
    void attr(const char *name, int v) { attr(name, qint64(v)); }
    void attr_bool(const char *name, bool v) { attr_raw(name, bool_to_text(v)); }
    void attr_point(const char *name, int x, int y)
    {
        text.append(QLatin1Char(' '));
        text.append(QLatin1String(name));
        text.append(QLatin1String("=\""));
        text.append(QString::number(x));
        text.append(QLatin1Char(','));
        text.append(QString::number(y));
        text.append(QLatin1Char('"'));
    }
    void attr_points(const char *name, const QPolygon &p) { attr_raw(name, points_to_text(p)); }
    // Layers are stored by their key from the global settings, not by number. A number outside 0
    // to layer_count - 1 gives an empty value instead of reading past the table.
    void attr_layer(const char *name, int layer)
    {
        const design_settings &s = globals().settings;
        attr_raw(name, layer >= 0 && layer < layer_count ? s.layers[layer].key : QString());
    }
    // A position the reader would refuse (an object made without one) is
    // written as 'R', the reader's own default, so every saved file opens.
    void attr_position(const char *name, char p)
    {
        const bool known = p == 'R' || p == 'B' || p == 'L' || p == 'T';
        attr_raw(name, QString(QLatin1Char(known ? p : 'R')));
    }
};

// Node numbering of one document: the document's node list, then any node an
// object refers to that is missing from the list (or a stand-in at the
// object's point for a missing reference), so that every reference written
// has a node element to point to.
class node_table {
public:
    // Starts the numbering afresh, so it must run once per document before write_nodes and before
    // any object is written. A node's number is its place in positions_, counted from 0. Listed
    // nodes come first and are kept even when no object refers to them.
    void build(const myDocument &doc, const QList<const myObject *> &objects)
    {
        positions_.clear();
        index_.clear();
        missing_.clear();
        index_.reserve(doc.nodes.size());
        for (const node_data *n : doc.nodes) {
            if (!n || index_.contains(n))
                continue;   // a node listed twice is written once
            // The size before the append is the index the new position is about to get, so these
            // two lines must stay in this order.
            index_.insert(n, positions_.size());
            positions_.append(QPoint(n->x, n->y));
        }
        // The numbers returned here are dropped; the calls are made so that unlisted and missing
        // nodes get their numbers now. Otherwise write_object would add them after the node
        // elements were already written.
        for (const myObject *o : objects) {
            // A wire has a node at both ends, so it is tested before uses_node, which would give
            // it one slot only.
            const int refs = o->kind == OBJ_WIRE ? 2 : uses_node(o->kind) ? 1 : 0;
            for (int slot = 0; slot < refs; ++slot)
                ref(o, slot);
        }
    }
    const QVector<QPoint> &positions() const { return positions_; }

    // Gives the number of the node in slot 0 (node1) or slot 1 (node2), adding an entry when there
    // is none yet. After build has seen an object, repeated calls for it find the same number and
    // add nothing.
    int ref(const myObject *o, int slot)
    {
        const node_data *n = slot == 0 ? o->node1 : o->node2;
        if (n) {
            auto it = index_.constFind(n);
            if (it != index_.constEnd())
                return it.value();
            // The node exists but was not in the document's list. It joins index_, so other
            // objects that refer to it share this number.
            const int i = positions_.size();
            index_.insert(n, i);
            positions_.append(QPoint(n->x, n->y));
            return i;
        }
        const auto key = qMakePair(o, slot);
        auto it = missing_.constFind(key);
        if (it != missing_.constEnd())
            return it.value();
        const int i = positions_.size();
        missing_.insert(key, i);
        positions_.append(slot == 0 ? QPoint(o->x1, o->y1) : QPoint(o->x2, o->y2));
        return i;
    }

    // Must agree with the kinds for which write_object calls nodes.ref. A kind missing here would
    // get its number only after the node elements were written.
    static bool uses_node(int kind)
    {
        return kind == OBJ_WIRE || kind == OBJ_PIN || kind == OBJ_PAD || kind == OBJ_VIA ||
               kind == OBJ_PORT || kind == OBJ_POWER;
    }

private:
    // Both tables are keyed by address, so the document's nodes and objects must stay in place
    // from build until its last object is written.
    QHash<const node_data *, int> index_;
    QHash<QPair<const myObject *, int>, int> missing_;
    QVector<QPoint> positions_;
};

// Holds the state of one file being built: the text so far and the numbering of the current
// document. The node table is rebuilt for each drawn document, so node numbers have meaning only
// inside their own document element.
struct writer {
    xml_out out;
    bool project = false;      // project file: pad and via nets are written
    node_table nodes;

    void write_nodes(int depth)
    {
        const QVector<QPoint> &pos = nodes.positions();
        for (int i = 0; i < pos.size(); ++i) {
            out.open(depth, "node");
            out.attr("index", i);
            out.attr_point("point", pos[i].x(), pos[i].y());
            out.end_empty();
        }
    }

    // Schematics store the width as a word and boards as a whole number, so a board pen of 2.7 is
    // written as 2.
    void write_pen(const myObject &o, bool schematic)
    {
        if (schematic)
            out.attr_raw("penwidth", pen_width_to_word(o.pen_width));
        else
            out.attr("penwidth", whole(o.pen_width));
    }

    // Writes one object as a single element without children. Several kinds reuse general fields
    // for their own data, so the attribute name, not the field name, tells what a value means for
    // that kind.
    void write_object(const myObject &o, int depth, const myDocument &doc)
    {
        const bool sch = doc.is_schematic;
        // The name is checked before anything is appended, so a skipped kind leaves no
        // half-written tag behind.
        const QString name = kind_name(o.kind);
        if (name.isEmpty())
            return;   // transient kinds are never stored
        // Needs a name of its own because open takes a bare pointer, which must stay valid through
        // the call.
        const QByteArray element = name.toLatin1();
        out.open(depth, element.constData());
        switch (o.kind) {
        case OBJ_WIRE:
            out.attr_layer("layer", o.layer);
            out.attr("node1", nodes.ref(&o, 0));
            out.attr("node2", nodes.ref(&o, 1));
            if (!sch)
                out.attr("penwidth", whole(o.pen_width));
            break;
        case OBJ_POLYLINE:
            out.attr_layer("layer", o.layer);
            out.attr_points("points", o.points);
            write_pen(o, sch);
            break;
        case OBJ_ELLIPSE:
        case OBJ_RECTANGLE:
            out.attr_layer("layer", o.layer);
            out.attr_point("point1", o.x1, o.y1);
            out.attr("width", o.width);
            out.attr("height", o.height);
            out.attr_bool("fillpolygon", o.fill);
            write_pen(o, sch);
            break;
        case OBJ_POLYGON:
            out.attr_layer("layer", o.layer);
            out.attr_points("points", o.points);
            write_pen(o, sch);
            out.attr_bool("fillpolygon", o.fill);
            break;
        case OBJ_TEXT:
            out.attr_layer("layer", o.layer);
            out.attr_point("point1", o.x1, o.y1);
            out.attr("text", o.text);
            out.attr("height", int(o.text_height));
            out.attr_bool("bold", o.bold);
            out.attr_bool("italic", o.italic);
            out.attr_position("textposition", o.text_position);
            if (!sch)
                out.attr_bool("textmirror", o.text_mirror);
            break;
        case OBJ_IDENT:
            out.attr_layer("layer", o.layer);
            out.attr_point("point1", o.x1, o.y1);
            if (!sch) {
                out.attr("height", int(o.text_height));
                out.attr_bool("bold", o.bold);
                out.attr_bool("italic", o.italic);
            }
            out.attr_position("textposition", o.text_position);
            break;
        case OBJ_VALUE:
            out.attr_layer("layer", o.layer);
            out.attr_point("point1", o.x1, o.y1);
            out.attr_position("textposition", o.text_position);
            break;
        case OBJ_PIN:
            out.attr_layer("layer", o.layer);
            out.attr("node1", nodes.ref(&o, 0));
            out.attr("number", o.number);
            out.attr("name", o.text);
            out.attr_position("textposition", o.text_position);
            out.attr_raw("shape", shape_letter(o.kind, o.shape));
            break;
        case OBJ_PAD:
            out.attr_layer("layerfrom", o.layer);
            out.attr_layer("layerto", o.layer_to);
            out.attr("node1", nodes.ref(&o, 0));
            out.attr("number", o.number);
            // The net is kept on the node, not on the pad, and 0 is written for a pad without a
            // node. Symbol and footprint files leave the attribute out.
            if (project)
                out.attr("net", o.node1 ? o.node1->net : 0);
            out.attr_raw("shape", shape_letter(o.kind, o.shape));
            out.attr("width", o.width);
            out.attr("height", o.height);
            out.attr("drill", o.drill);
            break;
        case OBJ_VIA:
            out.attr_layer("layerfrom", o.layer);
            out.attr_layer("layerto", o.layer_to);
            out.attr("node1", nodes.ref(&o, 0));
            if (project)
                out.attr("net", o.node1 ? o.node1->net : 0);
            out.attr("width", o.width);
            out.attr("drill", o.drill);
            break;
        case OBJ_PORT:
            out.attr_layer("layer", o.layer);
            out.attr("node1", nodes.ref(&o, 0));
            out.attr("name", o.text);
            out.attr_position("textposition", o.text_position);
            out.attr_raw("shape", shape_letter(o.kind, o.shape));
            break;
        case OBJ_POWER:
            out.attr_layer("layer", o.layer);
            out.attr("node1", nodes.ref(&o, 0));
            out.attr("name", o.text);
            out.attr_position("textposition", o.text_position);
            out.attr_raw("shape", shape_letter(o.kind, o.shape));
            // A power object keeps the visibility of its name in the fill field.
            out.attr_bool("showname", o.fill);
            break;
        case OBJ_GROUNDPLANE:
            out.attr_layer("layer", o.layer);
            out.attr_points("points", o.points);
            // A ground plane borrows fields: text holds the net, pen_width the spacing, width the
            // grid, shape the style and fill the thermal flag. The net is text here, while pads
            // and vias write the number from their node.
            out.attr("net", o.text);
            out.attr("spacing", whole(o.pen_width));
            out.attr("grid", o.width);
            out.attr("style", int(o.shape));
            if (o.fill)
                out.attr_bool("thermal", true);
            // An out-of-date fill is kept too, marked stale: the file holds
            // what the board holds, and reads back out of date. Runs of the
            // style width as every fill was written; the rest, from the first
            // width mark on, apart (model/plane_fill.h).
            if (!doc.groundplanes_unfilled || !o.fill_lines.isEmpty()) {
                // The point list is cut in two at the first mark. With 10 points and the mark at
                // index 6, lines gets points 0 to 5 and finelines 6 to 9; when the mark equals the
                // size, finelines is left out. A plane that is up to date but has no fill still
                // gets an empty lines attribute, which tells it from one that was not filled.
                const int mark = first_fill_mark(o.fill_lines);
                out.attr_points("lines", o.fill_lines.mid(0, mark));
                if (mark < o.fill_lines.size())
                    out.attr_points("finelines", o.fill_lines.mid(mark));
                if (doc.groundplanes_unfilled)
                    out.attr_bool("stale", true);
            }
            break;
        case OBJ_PARTPIN:
            out.attr_layer("layer", o.layer);
            // For a part pin the drill field holds the number of the part it belongs to.
            out.attr("part", o.drill);
            out.attr_point("point1", o.x1, o.y1);
            out.attr("number", o.number);
            out.attr("name", o.text);
            out.attr_position("textposition", o.text_position);
            out.attr_raw("shape", shape_letter(o.kind, o.shape));
            break;
        default:
            break;
        }
        out.end_empty();
    }

    // Objects of a project document in write order: free ones in scene
    // order, then each component's.
    static QList<const myObject *> project_objects(const myDocument &doc)
    {
        // Must hold every object that write_document goes on to write, since build numbers nodes
        // from this list. Objects owned by a component are passed over in the scene and taken from
        // the component, so none is listed twice when the scene holds them too.
        QList<const myObject *> list;
        list.reserve(doc.scene.size());
        for (const myObject *o : doc.scene)
            if (o && !o->component)
                list.append(o);
        for (const myComponent *c : doc.components)
            if (c)
                for (const myObject *o : c->objects)
                    if (o)
                        list.append(o);
        return list;
    }

    void write_component_project(const myComponent &c, int depth, const myDocument &doc)
    {
        const char *element = doc.is_schematic ? "symbol" : "footprint";
        out.open(depth, element);
        out.attr("idstamp", c.idstamp);
        if (doc.is_schematic) {
            out.attr("partcount", c.part_count);
            out.attr("part", c.part);
        }
        out.attr("alias", c.alias);
        out.attr("name", c.ident);
        out.attr("value", c.value);
        if (doc.is_schematic) {
            out.attr_bool("pinnumbervisible", c.pin_number_visible);
            out.attr_bool("pinnamevisible", c.pin_name_visible);
            out.attr("ungatedpins", c.ungated_pins);
        }
        out.attr("footprintlink", c.footprint_link);
        out.attr_point("anchorpoint", c.anchor.x(), c.anchor.y());
        // Looks for at least one object that write_object would really write. A component holding
        // nothing but null entries or transient kinds is closed as an empty element.
        bool any = false;
        for (const myObject *o : c.objects)
            any = any || (o && !kind_name(o->kind).isEmpty());
        if (!any) {
            out.end_empty();
            return;
        }
        out.end_line();
        for (const myObject *o : c.objects)
            if (o)
                write_object(*o, depth + 1, doc);
        out.close(depth, element);
    }

    void write_document(const project_entry &e)
    {
        // An entry without a document is written in the same form as an info page. The page itself
        // may be null too, which gives an empty name and empty html.
        if (e.type == DOC_INFO || !e.doc) {
            const info_page *page = e.info;
            out.open(1, "document");
            out.attr("name", page ? page->name : QString());
            out.attr_raw("type", QStringLiteral("txt"));
            out.attr("html", page ? page->html : QString());
            out.end_line();
            out.close(1, "document");
            return;
        }
        myDocument &doc = *e.doc;
        out.open(1, "document");
        out.attr("name", doc.name);
        if (doc.is_schematic) {
            // Slot 4 is the date, as the order of the labels below shows. When the document has
            // undo steps the label in the model itself is changed and refreshed, which is why doc
            // is not const here.
            if (doc.has_undo() && doc.labelling[4]) {
                doc.labelling[4]->text = labelling_date();
                doc.labelling[4]->refresh(&doc);
            }
            out.attr_raw("type", QStringLiteral("sch"));
            out.attr("pagewidth", doc.page_width);
            out.attr("pageheight", doc.page_height);
            static const char *const labels[5] = {"organization", "title", "docnum", "rev", "date"};
            // A label that does not exist is written as an empty attribute, so all five are
            // present in each schematic.
            for (int i = 0; i < 5; ++i)
                out.attr(labels[i], doc.labelling[i] ? doc.labelling[i]->text : QString());
        } else {
            out.attr_raw("type", QStringLiteral("pcb"));
            out.attr_point("origin", doc.origin.x(), doc.origin.y());
            // The clearances go with the board when they differ from the
            // defaults, so files of boards at the defaults stay as they were.
            if (doc.rules != clearance_values()) {
                out.attr("lineline", doc.rules.line_line);
                out.attr("linevia", doc.rules.line_via);
                out.attr("viavia", doc.rules.via_via);
            }
        }
        out.end_line();
        // Has to come before write_nodes and the object loops below, which take their numbers from
        // this table.
        nodes.build(doc, project_objects(doc));
        write_nodes(2);
        for (const myObject *o : doc.scene)
            if (o && !o->component)
                write_object(*o, 2, doc);
        for (const myComponent *c : doc.components)
            if (c)
                write_component_project(*c, 2, doc);
        out.close(1, "document");
    }

    void write_project(myProject &p, design_settings &s, const QString &version)
    {
        // Comes before the loop because the table is read right after it.
        s.collect();
        out.open(0, "molvexproject");
        out.attr("version", version);
        // The settings become attributes of the root element, in table order. They pass through
        // attr_raw, so setting_text must give text that needs no escaping.
        for (const setting_entry &e : s.table)
            out.attr_raw(e.key, setting_text(e));
        if (p.entries.isEmpty()) {
            out.end_empty();
            return;
        }
        out.end_line();
        for (const project_entry &e : p.entries)
            write_document(e);
        out.close(0, "molvexproject");
    }

    void write_library(myProject &p, bool symbol, const QString &version)
    {
        const char *root = symbol ? "molvexschsymbol" : "molvexpcbsymbol";
        const char *element = symbol ? "symbol" : "footprint";
        // The first entry that has a document supplies the whole file; later entries are ignored.
        myDocument *doc = nullptr;
        for (const project_entry &e : p.entries)
            if (e.doc) {
                doc = e.doc;
                break;
            }
        // Stands in when there is no document or no edited component, so the file still gets a
        // complete element with default values. It is a local of the whole method because c may
        // refer to it to the end.
        myComponent blank;
        const myComponent &c = doc && doc->edited_component ? *doc->edited_component : blank;
        out.open(0, root);
        out.attr("version", version);
        out.end_line();
        out.open(1, element);
        out.attr("idstamp", c.idstamp);
        if (symbol)
            out.attr("partcount", c.part_count);
        out.attr("alias", c.alias);
        out.attr("name", c.ident);
        out.attr("value", c.value);
        if (symbol) {
            out.attr_bool("pinnumbervisible", c.pin_number_visible);
            out.attr_bool("pinnamevisible", c.pin_name_visible);
            out.attr("ungatedpins", c.ungated_pins);
            out.attr("devices", c.devices);
        } else {
            out.attr("footprintlink", c.footprint_link);
        }
        QList<const myObject *> objects;
        if (doc) {
            // Takes the whole scene, with no test for an owning component, unlike a project.
            // Transient kinds are dropped here so that the emptiness test below counts only what
            // will be written.
            for (const myObject *o : doc->scene)
                if (o && !kind_name(o->kind).isEmpty())
                    objects.append(o);
            nodes.build(*doc, objects);
        }
        // Nodes are tested as well, since a document can list nodes that no object uses. Without a
        // document both lists are empty, so the other branch, which uses *doc, is not reached.
        if (objects.isEmpty() && nodes.positions().isEmpty()) {
            out.end_empty();
        } else {
            out.end_line();
            write_nodes(2);
            for (const myObject *o : objects)
                write_object(*o, 2, *doc);
            out.close(1, element);
        }
        out.close(0, root);
    }
};

} // namespace

// Drops what XML 1.0 does not allow in text: control characters other than tab, line feed and
// carriage return, lone surrogates, and U+FFFE and U+FFFF. A first pass looks for something to
// drop, and a copy is built only when it finds it.
QString xml_characters(const QString &text)
{
    const int n = text.size();
    const QChar *s = text.constData();
    // Whether the character at i is kept, and how many QChars it takes.
    auto keep = [&](int i, int &step) {
        const ushort u = s[i].unicode();
        step = 1;
        if (u < 0x20)
            return u == 0x9 || u == 0xA || u == 0xD;
        if (QChar::isHighSurrogate(u)) {
            // A proper pair is kept as a unit of two. For a high half followed by 'a', step stays
            // 1, so just the half is dropped and 'a' is tested next.
            if (i + 1 < n && s[i + 1].isLowSurrogate()) {
                step = 2;
                return true;
            }
            return false;
        }
        return !QChar::isLowSurrogate(u) && u != 0xFFFE && u != 0xFFFF;
    };
    int i = 0;
    int step = 1;
    // keep sets step before the body adds it, so a pair is passed over in one move and i never
    // stops between its halves.
    while (i < n && keep(i, step))
        i += step;
    if (i == n)
        return text;   // the usual case: nothing to drop, nothing copied
    QString out;
    out.reserve(n);
    // Copies the good start in one go; the loop then tests the rejected character again, which
    // sets step for it. For 'a', U+0001, 'b' the first pass stops at 1, "a" is copied, U+0001 is
    // skipped and the result is "ab".
    out.append(s, i);
    for (; i < n; i += step)
        if (keep(i, step))
            out.append(s + i, step);
    return out;
}

// Null settings mean the global ones and an empty version means the program's own. A file_type
// that is neither project nor symbol is built as a footprint, so callers must check the range
// first, as write_file does.
QByteArray build_xml(myProject &project, int file_type, design_settings *settings, const QString &version)
{
    design_settings &s = settings ? *settings : globals().settings;
    const QString ver = version.isEmpty() ? globals().program_version : version;
    writer w;
    w.project = file_type == FILE_PROJECT;
    // Must match the root names used in write_project and write_library, because the document type
    // has to name the root element.
    const char *root = file_type == FILE_PROJECT ? "molvexproject"
                       : file_type == FILE_SYMBOL ? "molvexschsymbol" : "molvexpcbsymbol";
    w.out.text.reserve(1 << 16);
    w.out.raw_line("?xml version=\"1.0\" encoding=\"UTF-8\"?");
    w.out.raw_line((QByteArrayLiteral("!DOCTYPE ") + root).constData());
    if (file_type == FILE_PROJECT)
        w.write_project(project, s, ver);
    else
        w.write_library(project, file_type == FILE_SYMBOL, ver);
    return w.out.text.toUtf8();
}

QByteArray encode_container(const QByteArray &xml)
{
    // qCompress puts the uncompressed length in four bytes ahead of the zlib data, and those bytes
    // are encoded below along with the rest.
    const QByteArray packed = qCompress(xml);
    // One character per compressed byte, the character stored in UTF-8.
    QByteArray raw;
    // Bytes from 0x80 up take two places, and in compressed data they are about half, hence one
    // and a half times the size. It is only an estimate; the array grows if more is needed.
    raw.reserve(packed.size() + packed.size() / 2);
    for (const char ch : packed) {
        // char may be signed, and a negative value would pass the test below as if it were ASCII.
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            raw.append(char(b));
        } else {
            // The top two bits go into the lead byte and the low six into the next: 0x9C becomes
            // C2 9C and 0xFF becomes C3 BF.
            raw.append(char(0xC0 | (b >> 6)));
            raw.append(char(0x80 | (b & 0x3F)));
        }
    }
    return raw;
}

// Encodes and writes XML that is already built. On failure the user is warned here with the
// reason, so a caller that gets false need not report it again.
bool write_container(const QString &path, const QByteArray &xml)
{
    // Through a temporary file that replaces the old one only when complete;
    // a target that is not a regular file (device, pipe, folder) is refused.
    QString why;
    if (write_file_safely(path, encode_container(xml), &why))
        return true;
    report_warning(tr("Cannot write file %1:\n%2.").arg(path, why), QStringLiteral("Molvex"));
    return false;
}

bool write_file(const QString &path, myProject &project, int file_type, design_settings *settings)
{
    // The range test relies on the file types being consecutive numbers from FILE_PROJECT to
    // FILE_FOOTPRINT. It runs before anything is built, so a bad type leaves both the model and
    // the target file untouched.
    if (file_type < FILE_PROJECT || file_type > FILE_FOOTPRINT) {
        report_warning(tr("Cannot write file %1:\n%2.").arg(path, tr("no file is open")), QStringLiteral("Molvex"));
        return false;
    }
    return write_container(path, build_xml(project, file_type, settings));
}
