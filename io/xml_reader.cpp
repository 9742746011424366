// Reads projects, symbol files and footprint files: a SAX handler that builds
// documents, components, nodes and objects while the elements arrive.
#include "io/file_format.h"
#include "io/xml_scan.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "model/units.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>
#include <forward_list>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("file_format", text); }

// The gates a symbol may have: the new-symbol dialog offers 1 to 16, and a
// cancelled dialog leaves 0. A larger count would build a Part menu entry
// per gate.
constexpr int max_gates = 16;
constexpr int max_saved_clearance = 1000000;   // as the Realtime DRC dialog allows

enum element_code {
    EL_UNKNOWN, EL_NODE, EL_DOCUMENT, EL_COMPONENT, EL_OBJECT
};

// A whole number as QString::toInt reads it: plain decimal digits (with a
// minus sign) are read here, every other form by Qt itself.
int to_int(const QStringRef &v, bool *ok = nullptr)
{
    const int n = v.size();
    const QChar *c = v.constData();
    const int from = n > 0 && c[0] == QLatin1Char('-') ? 1 : 0;
    if (n > from && n - from <= 9) {
        int value = 0;
        int i = from;
        for (; i < n; ++i) {
            const ushort d = c[i].unicode();
            if (d < '0' || d > '9')
                break;
            value = value * 10 + (d - '0');
        }
        if (i == n) {
            if (ok)
                *ok = true;
            return from ? -value : value;
        }
    }
    return v.toInt(ok);
}

// "x,y": the first two comma-separated numbers; a missing one reads 0.
QPoint ref_to_point(const QStringRef &t)
{
    const int c = t.indexOf(QLatin1Char(','));
    if (c < 0)
        return QPoint(to_int(t), 0);
    const QStringRef rest = t.mid(c + 1);
    const int c2 = rest.indexOf(QLatin1Char(','));
    return QPoint(to_int(t.left(c)), to_int(c2 < 0 ? rest : rest.left(c2)));
}

// "x,y,x,y...": whole pairs; a lone last number is ignored.
QPolygon ref_to_points(const QStringRef &t)
{
    QPolygon poly;
    if (t.isEmpty())
        return poly;
    poly.reserve((t.count(QLatin1Char(',')) + 1) / 2);
    int from = 0;
    const int n = t.size();
    auto next = [&](QStringRef &part) {
        if (from > n)
            return false;
        int c = t.indexOf(QLatin1Char(','), from);
        if (c < 0)
            c = n;
        part = t.mid(from, c - from);
        from = c + 1;
        return true;
    };
    QStringRef x, y;
    while (next(x) && next(y))
        poly.append(QPoint(to_int(x), to_int(y)));
    return poly;
}

// Whether xml_characters would keep every character of the text.
bool plain_characters(const QStringRef &v)
{
    const int n = v.size();
    const QChar *c = v.constData();
    for (int i = 0; i < n; ++i) {
        const ushort u = c[i].unicode();
        if (u < 0x20 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE)
            return false;
    }
    return true;
}

// Remembers the answers of a lookup by text (layer keys, shape letters,
// element names) for the few distinct texts a file uses.
class lookup_memo {
public:
    template <class F>
    int get(const QStringRef &key, int extra, F compute)
    {
        for (const entry &e : entries_)
            if (e.extra == extra && e.key == key)
                return e.value;
        const QString k = key.toString();
        const int v = compute(k);
        if (entries_.size() < 32)
            entries_.append({k, extra, v});
        return v;
    }

private:
    struct entry {
        QString key;
        int extra;
        int value;
    };
    QVarLengthArray<entry, 32> entries_;
};

struct reader_memos {
    lookup_memo layers, shapes, kinds;
};

// Reads the attributes of one element. The first bad value is kept as the
// error text; later reads still return harmless values.
class attributes {
public:
    attributes(const xml_attribute_list &a, QString &error, reader_memos &memos)
        : a_(a), error_(error), memos_(memos)
    {
    }

    QStringRef raw(const char *name) const { return a_.value(QLatin1String(name)); }
    // The value without the characters XML cannot hold.
    QStringRef clean(const char *name) const
    {
        const QStringRef v = raw(name);
        if (plain_characters(v))
            return v;
        cleaned_.push_front(xml_characters(v.toString()));
        return QStringRef(&cleaned_.front());
    }
    QString text(const char *name) const
    {
        const QStringRef v = raw(name);
        return plain_characters(v) ? v.toString() : xml_characters(v.toString());
    }
    int integer(const char *name) const { return to_int(raw(name)); }
    QPoint point(const char *name) const { return ref_to_point(raw(name)); }
    QPolygon points(const char *name) const { return ref_to_points(raw(name)); }
    bool has(const char *name) const { return a_.index_of(QLatin1String(name)) >= 0; }

    bool boolean(const char *name) const
    {
        const QStringRef v = clean(name);
        if (v == QLatin1String("Y"))
            return true;
        if (v != QLatin1String("N"))
            fail(v.toString());
        return false;
    }
    unsigned char layer(const char *name) const
    {
        const QStringRef v = clean(name);
        const int l = memos_.layers.get(v, 0, [](const QString &k) { return layer_index(k); });
        if (l < 0) {
            fail(QStringLiteral("layer=") + v.toString());
            return 0;
        }
        return static_cast<unsigned char>(l);
    }
    char position(const char *name) const
    {
        const QStringRef v = clean(name);
        if (v.size() == 1) {
            const char c = v.at(0).toLatin1();
            if (c == 'R' || c == 'B' || c == 'L' || c == 'T')
                return c;
        }
        fail(QStringLiteral("position=") + v.toString());
        return 'R';
    }
    unsigned char shape(int kind, const char *name) const
    {
        const QStringRef v = clean(name);
        const int s = memos_.shapes.get(v, kind, [kind](const QString &k) { return shape_from_letter(kind, k); });
        if (s < 0) {
            fail(QStringLiteral("shape=") + v.toString());
            return 0;
        }
        return static_cast<unsigned char>(s);
    }
    // A pen width: a word in a schematic, an integer on a board.
    double pen(const char *name, bool schematic) const
    {
        if (schematic)
            return word_to_pen_width(text(name));
        return double(to_int(clean(name)));
    }
    // A node reference: an index into the nodes this file has given so far
    // (base = the first of them in the document's list).
    node_data *node(const char *name, const QList<node_data *> &nodes, int base) const
    {
        const QStringRef v = clean(name);
        bool ok = false;
        const int i = to_int(v, &ok);
        if (!ok || i < 0 || i >= nodes.size() - base) {
            fail(v.toString());
            return nullptr;
        }
        return nodes[base + i];
    }
    // A count or index that must lie in lo..hi; absent or empty reads 0.
    int bounded(const char *name, int lo, int hi) const
    {
        const QStringRef v = clean(name);
        if (v.isEmpty())
            return 0;
        bool ok = false;
        const int i = to_int(v, &ok);
        if (!ok || i < lo || i > hi) {
            fail(QLatin1String(name) + QLatin1Char('=') + v.toString());
            return 0;
        }
        return i;
    }
    void fail(const QString &value) const
    {
        if (error_.isEmpty())
            error_ = tr("Wrong attribute value (%1).").arg(value);
    }

private:
    const xml_attribute_list &a_;
    QString &error_;
    reader_memos &memos_;
    mutable std::forward_list<QString> cleaned_;   // stable homes of cleaned values
};

// Builds the model from the elements, whichever parser delivers them: the
// quick scanner directly, the full parser through the SAX calls below.
class xml_sax_handler : public QXmlDefaultHandler, public xml_element_sink {
public:
    xml_sax_handler(const QString &file_name, read_mode mode, const read_options &options)
        : file_name_(file_name), import_(mode == read_mode::import), options_(options),
          settings_(options.settings ? *options.settings : globals().settings)
    {
    }

    // Open mode target; import mode target.
    myProject *project = nullptr;
    myDocument *target = nullptr;

    int line_count = 0;          // lines given to the parser so far
    QString error_text;          // set by the element and attribute checks
    bool syntax_error = false;   // the parser reported broken XML
    bool root_seen = false;
    bool root_closed = false;
    int file_type = FILE_NONE;
    myComponent *imported = nullptr;
    int node_base = 0;           // import mode: the first node this read added

    QString errorString() const override { return error_text; }

    void setDocumentLocator(QXmlLocator *locator) override { locator_ = locator; }

    // The line the parser is on: the line holding the end of the element
    // being read, or the last line given when the text ended too early.
    int current_line() const
    {
        if (!locator_)
            return line_count;
        return qBound(1, locator_->lineNumber(), qMax(1, line_count));
    }

    void report_parse_error(const QString &message)
    {
        report_warning(tr("File %1\nParse error at line %2 in XML data:\n%3")
                           .arg(file_name_)
                           .arg(current_line())
                           .arg(message),
                       tr("Error"));
    }

    bool fatalError(const QXmlParseException &exception) override
    {
        if (error_text.isEmpty())
            syntax_error = true;
        report_parse_error(exception.message());
        return false;
    }

    bool startElement(const QString &, const QString &, const QString &qname, const QXmlAttributes &atts) override
    {
        // The names and values stay alive in atts while the element is read.
        sax_attributes_.clear();
        sax_strings_.clear();
        sax_strings_.reserve(2 * atts.count());
        for (int i = 0; i < atts.count(); ++i) {
            sax_strings_.push_back(atts.qName(i));
            sax_strings_.push_back(atts.value(i));
        }
        for (int i = 0; i < atts.count(); ++i)
            sax_attributes_.append(QStringRef(&sax_strings_[size_t(2 * i)]), QStringRef(&sax_strings_[size_t(2 * i + 1)]));
        return start_element(QStringRef(&qname), sax_attributes_);
    }

    bool endElement(const QString &, const QString &, const QString &) override { return end_element(); }

    bool start_element(const QStringRef &name, const xml_attribute_list &atts) override
    {
        ++depth_;
        if (!root_seen)
            return start_root(name, atts);
        return start_child(name, atts);
    }

    bool end_element() override
    {
        const int depth = depth_--;
        if (depth == 1) {
            // A symbol or footprint file is its one component: without it
            // the file is damaged (saving it would invent one).
            const bool library = import_ || file_type != FILE_PROJECT;
            if (library && !(import_ ? imported != nullptr : doc_ != nullptr)) {
                const bool symbol = root_type_ == FILE_SYMBOL ||
                                    (root_type_ == FILE_PROJECT && target && target->is_schematic);
                error_text = tr("Missing %1").arg(QLatin1String(symbol ? "symbol" : "footprint"));
                return false;
            }
            root_closed = true;
            return true;
        }
        if (component_ && depth == component_depth_) {
            if (options_.component_done)
                options_.component_done(component_, doc_);
            component_ = nullptr;
            component_depth_ = 0;
        }
        if (in_document_ && depth == 2 && file_type == FILE_PROJECT && !import_) {
            in_document_ = false;
            doc_ = nullptr;
        }
        return true;
    }

private:
    bool unexpected(const QStringRef &name)
    {
        error_text = tr("Unexpected %1").arg(name.toString());
        return false;
    }
    bool check(const QString &attribute_error)
    {
        if (attribute_error.isEmpty())
            return true;
        error_text = attribute_error;
        return false;
    }
    bool in_project() const
    {
        return import_ ? options_.host_file_type == FILE_PROJECT : file_type == FILE_PROJECT;
    }

    bool start_root(const QStringRef &name, const xml_attribute_list &atts)
    {
        int type = FILE_NONE;
        if (name == QLatin1String("molvexproject"))
            type = FILE_PROJECT;
        else if (name == QLatin1String("molvexschsymbol"))
            type = FILE_SYMBOL;
        else if (name == QLatin1String("molvexpcbsymbol"))
            type = FILE_FOOTPRINT;
        else
            return unexpected(name);
        root_type_ = type;
        doc_ = import_ ? target : nullptr;
        component_ = nullptr;
        atts.value(QLatin1String("version"));   // not used
        root_seen = true;
        if (import_)
            return true;
        file_type = type;
        if (type == FILE_PROJECT) {
            QString error;
            read_settings(atts, error);
            return check(error);
        }
        if (options_.general_defaults) {
            settings_.load_general_defaults(*options_.general_defaults);
        } else {
            QSettings store(QStringLiteral("Varno"), QStringLiteral("Molvex"));
            settings_.load_general_defaults(store);
        }
        settings_.apply();
        return true;
    }

    void read_settings(const xml_attribute_list &atts, QString &error)
    {
        attributes a(atts, error, memos_);
        for (setting_entry &e : settings_.table) {
            const QString v = atts.value(QLatin1String(e.key)).toString();
            if (v.isEmpty()) {
                e.current = e.factory;
                continue;
            }
            switch (e.type) {
            case setting_type::layer: e.current = int(a.layer(e.key)); break;
            case setting_type::boolean: e.current = a.boolean(e.key); break;
            case setting_type::real: e.current = text_to_real(v); break;
            case setting_type::colour: {
                QColor c;
                c.setNamedColor(v);
                e.current = c;
                break;
            }
            default: e.current = v.toInt(); break;
            }
        }
        settings_.apply();
    }

    bool start_child(const QStringRef &name, const xml_attribute_list &atts)
    {
        if (name == QLatin1String("node"))
            return start_node(name, atts);
        if (name == QLatin1String("document"))
            return start_document(name, atts);
        if (name == QLatin1String("symbol") || name == QLatin1String("footprint"))
            return start_component(name, atts);
        const int kind = memos_.kinds.get(name, 0, [](const QString &k) { return kind_from_name(k); });
        if (kind < 0)
            return unexpected(name);
        return start_object(name, kind, atts);
    }

    bool start_node(const QStringRef &name, const xml_attribute_list &atts)
    {
        if (!doc_)
            return unexpected(name);
        const QPoint p = ref_to_point(atts.value(QLatin1String("point")));
        doc_->nodes.append(doc_->create_node(p.x(), p.y()));
        return true;
    }

    bool start_document(const QStringRef &name, const xml_attribute_list &atts)
    {
        if (import_ || file_type != FILE_PROJECT || depth_ != 2)
            return unexpected(name);
        QString error;
        attributes a(atts, error, memos_);
        const QString type = a.text("type");
        int code = -1;
        if (type == QLatin1String("sch"))
            code = DOC_SCHEMATIC;
        else if (type == QLatin1String("pcb"))
            code = DOC_BOARD;
        else if (type == QLatin1String("txt"))
            code = DOC_INFO;
        project_entry *e = code < 0 ? nullptr : project->add_document(code, a.text("name"));
        if (!e) {
            // An unknown type, or a second board: a project holds one.
            error_text = tr("Wrong attribute value (%1).").arg(QStringLiteral("type=") + type);
            return false;
        }
        in_document_ = true;
        doc_ = e->doc;
        if (code == DOC_SCHEMATIC) {
            doc_->page_width = a.integer("pagewidth");
            doc_->page_height = a.integer("pageheight");
            static const char *const labels[5] = {"organization", "title", "docnum", "rev", "date"};
            for (int i = 0; i < 5; ++i) {
                if (!doc_->labelling[i])
                    continue;
                doc_->labelling[i]->text = a.text(labels[i]);
                doc_->labelling[i]->refresh(doc_);
            }
        } else if (code == DOC_BOARD) {
            doc_->origin = a.point("origin");
            // The board's clearances; each one absent keeps its default.
            const clearance_values defaults;
            doc_->rules.line_line = a.has("lineline") ? a.bounded("lineline", 0, max_saved_clearance) : defaults.line_line;
            doc_->rules.line_via = a.has("linevia") ? a.bounded("linevia", 0, max_saved_clearance) : defaults.line_via;
            doc_->rules.via_via = a.has("viavia") ? a.bounded("viavia", 0, max_saved_clearance) : defaults.via_via;
            if (!check(error))
                return false;
        } else {
            e->info->html = a.text("html");
        }
        return true;
    }

    bool start_component(const QStringRef &name, const xml_attribute_list &atts)
    {
        if (component_)
            return unexpected(name);   // components do not nest
        QString error;
        attributes a(atts, error, memos_);
        myComponent *c = nullptr;
        if (import_) {
            if (imported || !doc_)
                return unexpected(name);   // one component per file
            c = doc_->create_component();
            doc_->components.append(c);
            c->part_count = a.bounded("partcount", 0, max_gates);
            c->part = 1;
            c->ident = a.text("alias") + QStringLiteral("***");
            c->value = QFileInfo(file_name_).completeBaseName();
            imported = c;
        } else if (file_type == FILE_PROJECT) {
            if (!doc_)
                return unexpected(name);
            c = doc_->create_component();
            doc_->components.append(c);
            c->ident = a.text("name");
            c->value = a.text("value");
            c->anchor = a.point("anchorpoint");
            c->part_count = a.bounded("partcount", 0, max_gates);
            c->part = a.bounded("part", 0, c->part_count);
        } else {
            if (doc_ || depth_ != 2)
                return unexpected(name);   // the one document of the file
            doc_ = project->add_library_document(file_type == FILE_SYMBOL, a.text("name"));
            if (!doc_)
                return unexpected(name);
            c = doc_->edited_component;
            c->ident = a.text("alias") + QStringLiteral("***");
            if (file_type == FILE_SYMBOL)
                c->value = QStringLiteral("Value");
            c->part_count = a.bounded("partcount", 0, max_gates);
            c->part = 1;
        }
        component_ = c;
        component_depth_ = depth_;
        c->idstamp = a.integer("idstamp");
        c->alias = a.text("alias");
        if (doc_->is_schematic) {
            c->pin_number_visible = a.boolean("pinnumbervisible");
            c->pin_name_visible = a.boolean("pinnamevisible");
            if (in_project())
                c->footprint_link = a.text("footprintlink");
            else
                c->devices = a.text("devices");
            c->ungated_pins = a.text("ungatedpins");
        } else {
            c->footprint_link = a.text("footprintlink");
        }
        return check(error);
    }

    void plain_text(myObject &o, int height)
    {
        o.text_height = static_cast<signed char>(height);
        o.bold = false;
        o.italic = false;
    }

    bool start_object(const QStringRef &name, int kind, const xml_attribute_list &atts)
    {
        if (!doc_)
            return unexpected(name);
        myDocument &d = *doc_;
        const bool sch = d.is_schematic;
        QString error;
        attributes a(atts, error, memos_);
        myObject *o = d.create_object(static_cast<unsigned char>(kind));
        const QList<node_data *> &nodes = d.nodes;
        auto anchor = [&](const char *attr) { o->node1 = a.node(attr, nodes, node_base); };
        switch (kind) {
        case OBJ_WIRE:
            o->layer = a.layer("layer");
            o->node1 = a.node("node1", nodes, node_base);
            o->node2 = a.node("node2", nodes, node_base);
            o->pen_width = sch ? settings_.live.SCH_pen_width_wire : double(a.integer("penwidth"));
            break;
        case OBJ_POLYLINE:
            o->layer = a.layer("layer");
            o->points = a.points("points");
            o->pen_width = a.pen("penwidth", sch);
            break;
        case OBJ_ELLIPSE:
        case OBJ_RECTANGLE:
            o->layer = a.layer("layer");
            {
                const QPoint p = a.point("point1");
                o->x1 = p.x();
                o->y1 = p.y();
            }
            o->pen_width = a.pen("penwidth", sch);
            o->width = a.integer("width");
            o->height = a.integer("height");
            o->fill = a.boolean("fillpolygon");
            break;
        case OBJ_POLYGON:
            o->layer = a.layer("layer");
            o->points = a.points("points");
            o->pen_width = a.pen("penwidth", sch);
            o->fill = a.boolean("fillpolygon");
            break;
        case OBJ_TEXT: {
            o->layer = a.layer("layer");
            const QPoint p = a.point("point1");
            o->x1 = p.x();
            o->y1 = p.y();
            o->text = a.text("text");
            o->text_height = static_cast<signed char>(a.integer("height"));
            o->bold = a.boolean("bold");
            o->italic = a.boolean("italic");
            o->text_position = a.position("textposition");
            if (!sch)
                o->text_mirror = a.boolean("textmirror");
            break;
        }
        case OBJ_IDENT:
        case OBJ_VALUE: {
            o->layer = a.layer("layer");
            const QPoint p = a.point("point1");
            o->x1 = p.x();
            o->y1 = p.y();
            if (!sch && kind == OBJ_IDENT) {
                o->text_height = static_cast<signed char>(a.integer("height"));
                o->bold = a.boolean("bold");
                o->italic = a.boolean("italic");
            } else {
                plain_text(*o, 8);
            }
            o->text_position = a.position("textposition");
            break;
        }
        case OBJ_PIN:
            o->layer = a.layer("layer");
            anchor("node1");
            o->text_position = a.position("textposition");
            o->number = a.integer("number");
            o->text = a.text("name");
            o->shape = a.shape(kind, "shape");
            plain_text(*o, 8);
            break;
        case OBJ_PAD:
            o->layer = a.layer("layerfrom");
            o->layer_to = a.layer("layerto");
            anchor("node1");
            if (o->node1 && in_project())
                o->node1->net = a.integer("net");
            o->number = a.integer("number");
            o->shape = a.shape(kind, "shape");
            o->width = a.integer("width");
            o->height = a.integer("height");
            o->drill = a.integer("drill");
            break;
        case OBJ_VIA:
            o->layer = a.layer("layerfrom");
            o->layer_to = a.layer("layerto");
            anchor("node1");
            o->shape = 0;
            if (o->node1 && in_project())
                o->node1->net = a.integer("net");
            o->width = a.integer("width");
            o->height = a.integer("width");
            o->drill = a.integer("drill");
            break;
        case OBJ_PORT:
            o->layer = a.layer("layer");
            anchor("node1");
            o->text_position = a.position("textposition");
            o->text = a.text("name");
            o->shape = a.shape(kind, "shape");
            plain_text(*o, 8);
            break;
        case OBJ_POWER:
            o->layer = a.layer("layer");
            anchor("node1");
            o->text_position = a.position("textposition");
            o->text = a.text("name");
            o->shape = a.shape(kind, "shape");
            plain_text(*o, 8);
            o->fill = a.boolean("showname");
            break;
        case OBJ_GROUNDPLANE:
            o->layer = a.layer("layer");
            o->points = a.points("points");
            o->text = a.text("net");
            o->pen_width = a.integer("spacing");
            o->width = a.integer("grid");
            o->shape = static_cast<unsigned char>(a.integer("style"));
            o->fill_lines = a.points("lines");
            // Finer runs and spokes, each width behind its mark
            // (model/plane_fill.h); files without them read as before.
            if (a.has("finelines"))
                o->fill_lines += a.points("finelines");
            // Thermal relief of the plane's own pads; absent: solid.
            o->fill = a.has("thermal") && a.boolean("thermal");
            break;
        case OBJ_PARTPIN: {
            o->layer = a.layer("layer");
            o->drill = a.integer("part");
            const QPoint p = a.point("point1");
            o->x1 = p.x();
            o->y1 = p.y();
            o->text_position = a.position("textposition");
            o->number = a.integer("number");
            o->text = a.text("name");
            o->shape = a.shape(kind, "shape");
            plain_text(*o, 8);
            break;
        }
        default:
            return unexpected(name);
        }
        if (kind != OBJ_PAD && kind != OBJ_VIA)
            o->layer_to = o->layer;
        if (!check(error))
            return false;   // the object is dropped with the rest of the file

        if (kind == OBJ_WIRE) {
            o->node1->connections.append(o);
            o->node2->connections.append(o);
        } else if (o->node1) {
            o->node1->owner = o;
        }
        // An empty fill is written lines="": only a plane without the
        // attribute, or with its fill marked stale, was saved unfilled.
        if (kind == OBJ_GROUNDPLANE)
            d.groundplanes_unfilled = (!a.has("lines") && !a.has("finelines")) || (a.has("stale") && a.boolean("stale"));
        d.scene.add(o);
        myComponent *owner = component_ && in_project() ? component_ : nullptr;
        if (owner) {
            // Joined after its rectangle is known: the component's rectangle
            // grows by it instead of being recomputed from all its objects.
            const QRect before = owner->bounding_rect;
            QList<myObject *> held;
            held.swap(owner->objects);
            o->component = owner;
            o->refresh(doc_);
            held.swap(owner->objects);
            owner->objects.append(o);
            owner->bounding_rect = before.united(o->bounding_rect);
        } else {
            o->refresh(doc_);
        }
        return true;
    }

    QXmlLocator *locator_ = nullptr;
    reader_memos memos_;
    xml_attribute_list sax_attributes_;
    std::vector<QString> sax_strings_;
    QString file_name_;
    bool import_;
    const read_options &options_;
    design_settings &settings_;
    int depth_ = 0;
    int root_type_ = FILE_NONE;   // the file type its root element names
    myDocument *doc_ = nullptr;
    bool in_document_ = false;
    myComponent *component_ = nullptr;
    int component_depth_ = 0;
};

} // namespace

namespace {

// Inflates the zlib stream behind the 4-byte length. The output grows as the
// stream gives it (starting at the declared size, which a damaged file may
// get wrong) and never beyond max_design_size. zlib is used directly so that
// a damaged stream is only reported through our own message.
bool inflate_stream(const char *data, int size, quint32 declared, QByteArray &out, QString *why)
{
    out.clear();
    z_stream zs = {};
    if (inflateInit(&zs) != Z_OK) {
        *why = tr("there is not enough memory");
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    zs.avail_in = uInt(size);
    // One byte more than allowed: a text that fills it is too large.
    const int room_max = max_design_size + 1;
    QByteArray buffer;
    buffer.resize(qBound(1, int(declared), room_max));
    int have = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (have == buffer.size()) {
            if (buffer.size() == room_max)
                break;   // full and not ended: too large
            buffer.resize(int(qMin<qint64>(qint64(buffer.size()) * 2 + 4096, room_max)));
        }
        zs.next_out = reinterpret_cast<Bytef *>(buffer.data() + have);
        zs.avail_out = uInt(buffer.size() - have);
        result = inflate(&zs, Z_NO_FLUSH);
        have = buffer.size() - int(zs.avail_out);
        if (result == Z_BUF_ERROR && zs.avail_out == 0)
            result = Z_OK;   // only out of room: grow and go on
    }
    inflateEnd(&zs);
    if (result == Z_STREAM_END && have < room_max) {
        buffer.resize(have);
        out = buffer;
        return true;
    }
    if (result == Z_MEM_ERROR)
        *why = tr("there is not enough memory");
    else if (have == room_max)
        *why = tr("the file is too large to be a design");
    else
        *why = tr("the compressed data is damaged");   // corrupt or cut short
    return false;
}

} // namespace

namespace {

// The bytes of UTF-8 text whose characters all lie below 256, sound and
// without a byte-order mark: one byte per character. False for any other
// text, which is then decoded the long way (giving the same bytes for
// sound text, and Qt's replacements for damaged text).
bool latin1_from_utf8(const QByteArray &raw, QByteArray &out)
{
    const int n = raw.size();
    const uchar *b = reinterpret_cast<const uchar *>(raw.constData());
    out.resize(n);
    char *o = out.data();
    int k = 0;
    for (int i = 0; i < n;) {
        const uchar c = b[i];
        if (c < 0x80) {
            o[k++] = char(c);
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < n && (b[i + 1] & 0xC0) == 0x80) {
            o[k++] = char(((c & 0x03) << 6) | (b[i + 1] & 0x3F));
            i += 2;
        } else {
            return false;
        }
    }
    out.resize(k);
    return true;
}

} // namespace

namespace {

// The compressed bytes of a file's characters, and the text size its
// header declares. False without a reason when the signature is missing,
// with one when the header cannot be right.
bool open_container(const QByteArray &raw, QByteArray &packed, quint32 &declared, QString &why)
{
    why.clear();
    // Each character of the UTF-8 text is one byte of the compressed data.
    if (!latin1_from_utf8(raw, packed)) {
        packed.clear();
        packed.reserve(raw.size());
        const QString chars = QString::fromUtf8(raw.constData(), raw.size());
        for (const QChar c : chars)
            packed.append(c.toLatin1());
    }
    if (packed.size() < 6 || uchar(packed[4]) != 0x78 || uchar(packed[5]) != 0x9C)
        return false;
    // A zlib stream expands at most about 1032 times: a larger declared size
    // is a damaged header, and trusting it would reserve memory for nothing.
    declared = (quint32(uchar(packed[0])) << 24) | (quint32(uchar(packed[1])) << 16) |
               (quint32(uchar(packed[2])) << 8) | quint32(uchar(packed[3]));
    const quint64 limit = quint64(packed.size() - 4) * 1032 + 64;
    if (declared > limit)
        why = tr("the compressed data is damaged");
    else if (declared > quint32(max_design_size))
        why = tr("the file is too large to be a design");
    return why.isEmpty();
}

// The compressed stream behind the header, unpacked piece by piece while the
// quick scanner reads. It gives up where the whole unpacking would fail:
// damaged data, a stream cut short, more than max_design_size.
class inflate_feed : public xml_byte_feed {
public:
    explicit inflate_feed(const QByteArray &packed)
    {
        ok_ = inflateInit(&zs_) == Z_OK;
        zs_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + 4));
        zs_.avail_in = uInt(packed.size() - 4);
    }
    ~inflate_feed() override
    {
        inflateEnd(&zs_);
    }
    inflate_feed(const inflate_feed &) = delete;
    inflate_feed &operator=(const inflate_feed &) = delete;

    int next(char *out, int room) override
    {
        if (!ok_)
            return -1;
        if (ended_)
            return 0;
        zs_.next_out = reinterpret_cast<Bytef *>(out);
        zs_.avail_out = uInt(room);
        while (zs_.avail_out > 0) {
            const int result = inflate(&zs_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            if (result != Z_OK) {
                ok_ = false;
                return -1;
            }
        }
        const int got = room - int(zs_.avail_out);
        total_ += got;
        if (total_ > max_design_size) {
            ok_ = false;
            return -1;
        }
        return got;
    }

private:
    z_stream zs_ = {};
    bool ok_ = false;
    bool ended_ = false;
    qint64 total_ = 0;
};

} // namespace

bool decode_container(const QByteArray &raw, QByteArray &xml, QString *error)
{
    xml.clear();
    QByteArray packed;
    quint32 declared = 0;
    QString why;
    bool ok = open_container(raw, packed, declared, why);
    if (ok)
        ok = inflate_stream(packed.constData() + 4, packed.size() - 4, declared, xml, &why);
    if (error)
        *error = ok ? QString() : why;
    return ok;
}

namespace {

bool cannot_read(const QString &path, const QString &why)
{
    report_warning(tr("Cannot read file %1:\n%2.").arg(path, why), tr("Error"));
    return false;
}

// The file's bytes, read in pieces up to the size limit: a device or pipe
// without end (or a huge file) is refused instead of filling memory.
bool read_raw(const QString &path, QByteArray &raw, bool report_signature)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannot_read(path, file.errorString());
    if (file.size() > 0 && file.size() <= max_design_size)
        raw.reserve(int(file.size()));
    char piece[1 << 16];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0)
            return cannot_read(path, file.errorString());
        if (n == 0)
            break;
        if (raw.size() + n > max_design_size) {
            if (!report_signature)
                return false;
            return cannot_read(path, tr("the file is too large to be a design"));
        }
        raw.append(piece, int(n));
    }
    return true;
}

// The XML text of the file's bytes, or the message why there is none.
bool unpack_raw(const QString &path, const QByteArray &raw, QByteArray &xml, bool report_signature)
{
    QString why;
    if (decode_container(raw, xml, &why))
        return true;
    if (!report_signature)
        return false;
    if (!why.isEmpty())
        return cannot_read(path, why);
    report_warning(tr("The file %1 is not an Molvex file.").arg(path), tr("Error"));
    return false;
}

} // namespace

bool read_container(const QString &path, QByteArray &xml, bool report_signature)
{
    xml.clear();
    QByteArray raw;
    return read_raw(path, raw, report_signature) && unpack_raw(path, raw, xml, report_signature);
}

namespace {

// Feeds the text to the parser in pieces of whole lines, counting the lines
// given, and tells it where the text ends. Messages name the line through
// the parser's locator.
void run_parser(const QString &text, xml_sax_handler &handler)
{
    QXmlSimpleReader reader;
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&handler);
    QXmlInputSource source;
    source.setData(QString());
    handler.line_count = 0;
    if (!reader.parse(&source, true))
        return;
    constexpr int piece = 1 << 16;
    int from = 0;
    const int n = text.size();
    while (from < n) {
        int to = from + piece < n ? text.indexOf(QLatin1Char('\n'), from + piece) : -1;
        to = to < 0 ? n : to + 1;   // the line break stays part of its line
        const QStringRef part = text.midRef(from, to - from);
        handler.line_count += part.count(QLatin1Char('\n')) + (to == n && !part.endsWith(QLatin1Char('\n')) ? 1 : 0);
        source.setData(part.toString());
        from = to;
        if (!reader.parseContinue())
            return;
    }
    // No more data: the parser reports a document that has not ended.
    source.setData(QString());
    if (!reader.parseContinue())
        return;
    if (!handler.root_closed && handler.error_text.isEmpty()) {
        // Nothing at all, or text without a root element.
        handler.syntax_error = true;
        handler.report_parse_error(tr("unexpected end of file"));
    }
}

} // namespace

namespace {

enum class outcome { read, failed, not_plain };

// Reads the text, or the feed, into the model. A feed is only scanned
// quickly: when it is not plain XML or not sound, what was read is taken
// back and the answer is not_plain, without a message.
outcome read_model(const QByteArray *xml, xml_byte_feed *feed, xml_parser parser, const QString &file_name,
                   read_mode mode, myProject *project, myDocument *target, int &file_type,
                   const read_options &options, myComponent **imported)
{
    if (imported)
        *imported = nullptr;
    const bool import = mode == read_mode::import;
    if ((import && !target) || (!import && !project))
        return outcome::failed;
    // The browser's per-component hook sees only one reading.
    const bool quick = parser == xml_parser::quick_first && !options.component_done;
    if (feed && !quick)
        return outcome::not_plain;
    design_settings &settings = options.settings ? *options.settings : globals().settings;
    std::unique_ptr<design_settings> saved;
    if (!import)
        saved = std::make_unique<design_settings>(settings);

    // What a read adds, to take it out again if the file is bad. (A failed
    // open empties the project; a quick attempt takes out only its own.)
    const int entries_kept = !import && feed ? project->entries.size() : 0;
    const int nodes_before = import ? target->nodes.size() : 0;
    const int components_before = import ? target->components.size() : 0;
    const QList<myObject *> scene_before = import ? target->scene.to_list() : QList<myObject *>();
    const bool unfilled_before = import ? target->groundplanes_unfilled : false;
    auto take_back = [&] {
        if (!import) {
            while (project->entries.size() > entries_kept)
                project->remove_entry(project->entries.size() - 1);
            settings = *saved;
            file_type = FILE_NONE;
            return;
        }
        while (target->nodes.size() > nodes_before)
            target->nodes.removeLast();
        while (target->components.size() > components_before)
            target->components.removeLast();
        target->scene.clear();
        for (myObject *o : scene_before)
            target->scene.add(o);
        target->groundplanes_unfilled = unfilled_before;
    };
    auto make_handler = [&] {
        auto h = std::make_unique<xml_sax_handler>(file_name, mode, options);
        h->project = project;
        h->target = target;
        h->node_base = nodes_before;
        return h;
    };
    auto succeed = [&](const xml_sax_handler &h) {
        if (!import)
            file_type = h.file_type;
        if (imported)
            *imported = h.imported;
        return outcome::read;
    };

    // The quick scanner reads plain, sound files. Anything it does not take
    // (a fault, or XML it does not know) is taken back and read again by the
    // full parser, which reports it.
    if (quick) {
        const auto handler = make_handler();
        const bool scanned = feed ? scan_plain_xml(*feed, *handler) : scan_plain_xml(*xml, *handler);
        if (scanned && handler->root_closed && handler->error_text.isEmpty())
            return succeed(*handler);
        take_back();
        if (feed)
            return outcome::not_plain;
    }

    const auto handler = make_handler();
    run_parser(QString::fromUtf8(xml->constData(), xml->size()), *handler);
    const bool failed = !handler->error_text.isEmpty() || handler->syntax_error || !handler->root_closed;
    if (!failed)
        return succeed(*handler);
    if (!import || !options.preview)
        take_back();
    else if (imported)
        *imported = handler->imported;
    return outcome::failed;
}

// Reads a file: first quickly while it is unpacked, so the whole text is
// never held; a file that is not plain XML or not sound is unpacked whole
// and read again, which gives every message as it always has.
bool read_path(const QString &path, read_mode mode, myProject *project, myDocument *target, int &file_type,
               const read_options &options, myComponent **imported)
{
    QByteArray raw;
    if (!read_raw(path, raw, true))
        return false;
    {
        QByteArray packed;
        quint32 declared = 0;
        QString why;
        if (open_container(raw, packed, declared, why)) {
            inflate_feed feed(packed);
            if (read_model(nullptr, &feed, xml_parser::quick_first, path, mode, project, target, file_type, options,
                           imported) == outcome::read)
                return true;
        }
    }
    QByteArray xml;
    if (!unpack_raw(path, raw, xml, true))
        return false;
    return read_xml(xml, path, mode, project, target, file_type, options, imported);
}

} // namespace

bool read_xml_using(xml_parser parser, const QByteArray &xml, const QString &file_name, read_mode mode,
                    myProject *project, myDocument *target, int &file_type, const read_options &options,
                    myComponent **imported)
{
    return read_model(&xml, nullptr, parser, file_name, mode, project, target, file_type, options, imported) ==
           outcome::read;
}

bool read_xml(const QByteArray &xml, const QString &file_name, read_mode mode, myProject *project,
              myDocument *target, int &file_type, const read_options &options, myComponent **imported)
{
    return read_xml_using(xml_parser::quick_first, xml, file_name, mode, project, target, file_type, options,
                          imported);
}

bool read_file(const QString &path, myProject &project, int &file_type, const read_options &options)
{
    file_type = FILE_NONE;
    return read_path(path, read_mode::open, &project, nullptr, file_type, options, nullptr);
}

bool import_file(const QString &path, myDocument &target, myComponent **imported, const read_options &options)
{
    if (imported)
        *imported = nullptr;
    int type = FILE_NONE;
    return read_path(path, read_mode::import, nullptr, &target, type, options, imported);
}
