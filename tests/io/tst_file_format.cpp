// Project, symbol and footprint files: exact layout, round trips, defaults,
// every reading error, imports, safe saving and device lists.
#include "io/file_format.h"
#include "io/xml_scan.h"
#include "io_fixtures.h"
#include "model/units.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Everything a file stores about the model, written out field by field
// without the writer, so a round trip is checked independently of it.
QString describe(const myProject &p, bool library)
{
    QStringList out;
    for (const project_entry &e : p.entries) {
        if (!e.doc) {
            out << QStringLiteral("info %1 |%2|").arg(e.info->name, e.info->html);
            continue;
        }
        const myDocument &d = *e.doc;
        out << QStringLiteral("doc %1 sch=%2 page=%3x%4 origin=%5,%6 unfilled=%7")
                   .arg(library ? QString() : d.name)
                   .arg(d.is_schematic)
                   .arg(d.page_width)
                   .arg(d.page_height)
                   .arg(d.origin.x())
                   .arg(d.origin.y())
                   .arg(d.groundplanes_unfilled);
        for (int i = 0; i < 5 && !library; ++i)
            out << QStringLiteral("label %1 %2").arg(i).arg(d.labelling[i] ? d.labelling[i]->text : QString());
        for (const node_data *n : d.nodes)
            out << QStringLiteral("node %1,%2 net=%3 owner=%4 wires=%5")
                       .arg(n->x)
                       .arg(n->y)
                       .arg(library ? 0 : n->net)   // nets live in projects only
                       .arg(n->owner ? int(n->owner->kind) : -1)
                       .arg(n->connections.size());
        auto describe_object = [&](const myObject *o) {
            return QStringLiteral("obj k=%1 l=%2-%3 n=%4/%5 num=%6 p=%7,%8 pts=%9 fl=%10 th=%11 b=%12 i=%13 "
                                  "pw=%14 sh=%15 w=%16 h=%17 dr=%18 f=%19 t=|%20| pos=%21 mir=%22 comp=%23")
                .arg(o->kind)
                .arg(o->layer)
                .arg(o->layer_to)
                .arg(d.nodes.indexOf(o->node1))
                .arg(d.nodes.indexOf(o->node2))
                .arg(o->number)
                .arg(o->x1)
                .arg(o->y1)
                .arg(points_to_text(o->points))
                .arg(points_to_text(o->fill_lines))
                .arg(int(o->text_height))
                .arg(o->bold)
                .arg(o->italic)
                .arg(o->pen_width)
                .arg(o->shape)
                .arg(o->width)
                .arg(o->height)
                .arg(o->drill)
                .arg(o->fill)
                .arg(o->kind == OBJ_IDENT || o->kind == OBJ_VALUE ? QString() : o->text)
                .arg(QChar(o->text_position))
                .arg(o->text_mirror)
                .arg(d.components.indexOf(o->component));
        };
        for (const myObject *o : d.scene)
            out << describe_object(o);
        QList<const myComponent *> comps;
        for (const myComponent *c : d.components)
            comps << c;
        if (d.edited_component)
            comps << d.edited_component;
        for (const myComponent *c : comps) {
            QStringList objs;
            for (const myObject *o : c->objects)
                objs << describe_object(o);
            out << QStringLiteral("comp id=%1 pc=%2 part=%3 alias=%4 ident=%5 value=%6 nv=%7 mv=%8 ug=%9 dev=%10 "
                                  "fp=%11 anchor=%12,%13 [%14]")
                       .arg(c->idstamp)
                       .arg(c->part_count)
                       .arg(c->part)
                       .arg(c->alias, c->ident, c->value)
                       .arg(c->pin_number_visible)
                       .arg(c->pin_name_visible)
                       .arg(c->ungated_pins, c->devices, c->footprint_link)
                       .arg(c->anchor.x())
                       .arg(c->anchor.y())
                       .arg(objs.join(QStringLiteral("; ")));
        }
    }
    return out.join(QLatin1Char('\n'));
}

QByteArray pack(const QString &xml) { return encode_container(xml.toUtf8()); }

// The fixture design of a file type.
void build_fixture(myProject &p, int type)
{
    if (type == FILE_PROJECT)
        io_fixtures::build_project(p);
    else if (type == FILE_SYMBOL)
        io_fixtures::build_symbol(p);
    else
        io_fixtures::build_footprint(p);
}

bool write_raw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray read_raw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList xml_lines(const QByteArray &xml)
{
    return QString::fromUtf8(xml).split(QLatin1Char('\n'));
}

const char *const board_header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexproject>\n<molvexproject version=\"1.4.3\">\n";

} // namespace

class tst_file_format : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void round_trip_data();
    void round_trip();
    void real_boards_resave_identically();
    void example_board_lines();
    void value_forms();
    void empty_documents();
    void characters_outside_xml();
    void container_bytes();
    void library_file_layout();
    void defaults_and_numbering();
    void general_defaults_for_library_files();
    void reading_errors_data();
    void reading_errors();
    void quick_and_full_readers_agree_data();
    void quick_and_full_readers_agree();
    void quick_reader_reads_the_boards();
    void number_forms_data();
    void number_forms();
    void failed_open_keeps_settings();
    void container_errors();
    void container_size_limit_data();
    void container_size_limit();
    void import_mode();
    void import_failure();
    void save_keeps_old_file_on_failure();
    void save_onto_other_than_a_file_data();
    void save_onto_other_than_a_file();
    void devices_data();
    void devices();
    void read_devices_from_file();

private:
    std::unique_ptr<test_state> state_;
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    // One reading of the text: by one parser, or (parser empty) from a
    // compressed file, which is read while it is unpacked. Its result,
    // messages and model, in open mode and imported into a schematic and a
    // board (also as a preview, which keeps a partial read).
    QStringList read_with(const xml_parser *parser, const QByteArray &xml)
    {
        const QString open_name = path(QStringLiteral("t.mvx"));
        const QString import_name = path(QStringLiteral("t.pff"));
        if (!parser && !(write_raw(open_name, encode_container(xml)) && write_raw(import_name, encode_container(xml))))
            return {QStringLiteral("not written")};
        QStringList out;
        auto messages = [&] {
            for (const report_message &m : state_->reporter.messages)
                out << QStringLiteral("message %1: %2").arg(m.title, m.text);
            state_->reporter.clear();
        };
        const design_settings before = globals().settings;
        {
            myProject p;
            int type = 99;
            const bool ok = parser ? read_xml_using(*parser, xml, open_name, read_mode::open, &p, nullptr, type)
                                   : read_file(open_name, p, type);
            out << QStringLiteral("open %1 type %2").arg(ok).arg(type);
            messages();
            out << describe(p, type != FILE_PROJECT);
            out << QStringLiteral("drill %1 snap %2").arg(globals().settings.live.PCB_pad_drill).arg(globals().settings.live.PCB_grid_snap);
        }
        globals().settings = before;
        for (int preview = 0; preview < 2; ++preview) {
            for (int schematic = 0; schematic < 2; ++schematic) {
                myProject host;
                myDocument *doc = host.add_document(schematic ? DOC_SCHEMATIC : DOC_BOARD, QStringLiteral("s"))->doc;
                io_fixtures::node(*doc, 7, 7);
                read_options options;
                options.preview = preview;
                myComponent *c = nullptr;
                int type = 99;
                const bool ok = parser ? read_xml_using(*parser, xml, import_name, read_mode::import, nullptr, doc,
                                                        type, options, &c)
                                       : import_file(import_name, *doc, &c, options);
                out << QStringLiteral("import %1 %2 %3 component %4").arg(preview).arg(schematic).arg(ok).arg(doc->components.indexOf(c));
                messages();
                out << describe(host, false);
            }
        }
        return out;
    }
    // Loads XML text in open mode; returns success and fills p / type.
    bool open_xml(const QString &xml, myProject &p, int &type)
    {
        const QString file = path(QStringLiteral("t.mvx"));
        if (!write_raw(file, pack(xml)))
            return false;
        return read_file(file, p, type);
    }
};

void tst_file_format::initTestCase()
{
    // Symbol and footprint files load the general defaults: keep the user's
    // own settings store out of the tests.
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("Varno"), QStringLiteral("Molvex")).clear();
}

void tst_file_format::init()
{
    state_.reset();   // the old reporter guard first, then the new one
    state_ = std::make_unique<test_state>();
}

void tst_file_format::round_trip_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("project") << int(FILE_PROJECT);
    QTest::newRow("symbol") << int(FILE_SYMBOL);
    QTest::newRow("footprint") << int(FILE_FOOTPRINT);
}

void tst_file_format::round_trip()
{
    QFETCH(int, type);
    myProject original;
    build_fixture(original, type);
    // Settings that differ from the factory values travel with a project.
    design_settings &s = globals().settings;
    s.live.PCB_pad_drill = 4000;
    s.live.SCH_artistic_grid = 1250.5;
    s.live.PCB_grid_snap = 'G';
    s.live.PCB_via_layer_to = LAYER_COPPER_TOP;
    s.live.SCH_font_bold = true;
    s.layers[LAYER_HELP].colour = QColor(1, 2, 3);

    const QString a = path(QStringLiteral("a"));
    const QString b = path(QStringLiteral("b"));
    QVERIFY(write_file(a, original, type));
    if (type == FILE_PROJECT) {
        s.reset_to_factory();
        s.apply();
    }
    myProject loaded;
    int loaded_type = FILE_NONE;
    QVERIFY2(read_file(a, loaded, loaded_type), qPrintable(state_->reporter.last_text()));
    QCOMPARE(loaded_type, type);
    QVERIFY(state_->reporter.messages.isEmpty());
    const QStringList got = describe(loaded, type != FILE_PROJECT).split(QLatin1Char('\n'));
    const QStringList want = describe(original, type != FILE_PROJECT).split(QLatin1Char('\n'));
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]);
    if (type == FILE_PROJECT) {
        QCOMPARE(s.live.PCB_pad_drill, 4000);
        QCOMPARE(s.live.SCH_artistic_grid, 1250.5);
        QCOMPARE(s.live.PCB_grid_snap, 'G');
        QCOMPARE(s.live.PCB_via_layer_to, int(LAYER_COPPER_TOP));
        QCOMPARE(s.live.SCH_font_bold, true);
        QCOMPARE(s.layers[LAYER_HELP].colour, QColor(1, 2, 3));
    }
    QVERIFY(write_file(b, loaded, type));
    QCOMPARE(read_raw(b), read_raw(a));
}

void tst_file_format::real_boards_resave_identically()
{
    // Generated by another program in the same format: reading and writing
    // again must reproduce every byte.
    // The shared folder lies beside the source tree.
    QString small = source_path(QStringLiteral("../shared/boards/small.mvx"));
    if (!QFile::exists(small))
        small = QStringLiteral("/work/shared/boards/small.mvx");
    if (!QFile::exists(small))
        QSKIP("benchmark boards not present");
    myProject p;
    int type = FILE_NONE;
    QVERIFY(read_file(small, p, type));
    QCOMPARE(type, int(FILE_PROJECT));
    QCOMPARE(p.board->components.size(), 1000);
    QVERIFY(write_file(path(QStringLiteral("small.mvx")), p, type));
    QCOMPARE(read_raw(path(QStringLiteral("small.mvx"))), read_raw(small));
}

void tst_file_format::example_board_lines()
{
    myProject p;
    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("Board"))->doc;
    node_data *n0 = io_fixtures::node(*b, 100000, 50000);
    node_data *n1 = io_fixtures::node(*b, 150000, 50000);
    n0->net = 1;
    myObject *w = b->create_object(OBJ_WIRE);
    w->layer = LAYER_COPPER_TOP;
    w->node1 = n0;
    w->node2 = n1;
    w->pen_width = 1500;
    io_fixtures::place(*b, w);
    myComponent *c = b->create_component();
    b->components.append(c);
    c->idstamp = 1;
    c->alias = QStringLiteral("R");
    c->ident = QStringLiteral("R1");
    c->value = QStringLiteral("10k");
    c->footprint_link = QStringLiteral("R0805");
    c->anchor = QPoint(100000, 50000);
    myObject *pad = b->create_object(OBJ_PAD);
    pad->layer = pad->layer_to = LAYER_COPPER_TOP;
    pad->node1 = n0;
    pad->number = 1;
    pad->shape = PAD_RECTANGLE;
    pad->width = pad->height = 5511;
    io_fixtures::place(*b, pad, c);

    const QStringList lines = xml_lines(build_xml(p, FILE_PROJECT));
    const QStringList expected = {
        QStringLiteral("  <document name=\"Board\" type=\"pcb\" origin=\"0,0\">"),
        QStringLiteral("    <node index=\"0\" point=\"100000,50000\" />"),
        QStringLiteral("    <node index=\"1\" point=\"150000,50000\" />"),
        QStringLiteral("    <wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"1500\" />"),
        QStringLiteral("    <footprint idstamp=\"1\" alias=\"R\" name=\"R1\" value=\"10k\" footprintlink=\"R0805\" anchorpoint=\"100000,50000\">"),
        QStringLiteral("      <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"0\" number=\"1\" net=\"1\" shape=\"R\" width=\"5511\" height=\"5511\" drill=\"0\" />"),
        QStringLiteral("    </footprint>"),
        QStringLiteral("  </document>"),
        QStringLiteral("</molvexproject>"),
        QString()};
    QCOMPARE(lines.mid(3), expected);
    QCOMPARE(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QCOMPARE(lines[1], QStringLiteral("<!DOCTYPE molvexproject>"));
    QVERIFY(lines[2].startsWith(QStringLiteral("<molvexproject version=\"1.4.3\" SCH_colour_background=\"#646464\" ")));
    QVERIFY(lines[2].endsWith(QStringLiteral(" PCB_grid_snap=\"73\" PCB_pad_via_filled=\"N\">")));
    QVERIFY(lines[2].contains(QStringLiteral(" SCH_artistic_grid=\"2500\" ")));
    QVERIFY(lines[2].contains(QStringLiteral(" PCB_pad_layer_from=\"CopperTop\" PCB_pad_layer_to=\"CopperBottom\" ")));
    QCOMPARE(lines[2].count(QLatin1Char('=')), 61);
}

void tst_file_format::value_forms()
{
    myProject p;
    myDocument *s = p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    io_fixtures::fill_schematic(*s, nullptr, false);
    myDocument *b = p.add_document(DOC_BOARD, QStringLiteral("B"))->doc;
    io_fixtures::fill_board(*b, nullptr, true);
    const QString xml = QString::fromUtf8(build_xml(p, FILE_PROJECT));

    QVERIFY(xml.contains(QStringLiteral("text=\"A &amp; &quot;B&quot; &lt;C&gt; 'd'&#10;line two&#9;tab \u00e9\u20ac\"")));
    QVERIFY(xml.contains(QStringLiteral("<wire layer=\"Wire\" node1=\"0\" node2=\"1\" />")));           // schematic: no pen
    QVERIFY(xml.contains(QStringLiteral("<wire layer=\"CopperBottom\" node1=\"1\" node2=\"2\" penwidth=\"984\" />")));
    QVERIFY(xml.contains(QStringLiteral("<polyline layer=\"Normal\" points=\"0,0,-1200,350,5000,5000\" penwidth=\"SemiBold\" />")));
    QVERIFY(xml.contains(QStringLiteral("<ellipse layer=\"Normal\" point1=\"-5000,7000\" width=\"30000\" height=\"10000\" fillpolygon=\"Y\" penwidth=\"Bold\" />")));
    QVERIFY(xml.contains(QStringLiteral("<polygon layer=\"Normal\" points=\"0,0,10000,0,5000,8000\" penwidth=\"SemiBold\" fillpolygon=\"Y\" />")));
    QVERIFY(xml.contains(QStringLiteral("<port layer=\"Wire\" node1=\"2\" name=\"DATA\" textposition=\"T\" shape=\"B\" />")));
    QVERIFY(xml.contains(QStringLiteral("<power layer=\"Wire\" node1=\"3\" name=\"VCC\" textposition=\"B\" shape=\"B\" showname=\"Y\" />")));
    QVERIFY(xml.contains(QStringLiteral("<pin layer=\"Wire\" node1=\"4\" number=\"3\" name=\"OUT\" textposition=\"R\" shape=\"DC\" />")));
    QVERIFY(xml.contains(QStringLiteral("<text layer=\"SilkBottom\" point1=\"20000,30000\" text=\"bottom text\" height=\"12\" bold=\"Y\" italic=\"N\" textposition=\"T\" textmirror=\"Y\" />")));
    QVERIFY(xml.contains(QStringLiteral("<via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"2\" net=\"2\" width=\"4000\" drill=\"1181\" />")));
    QVERIFY(xml.contains(QStringLiteral("<groundplane layer=\"CopperBottom\" points=\"0,0,100000,0,100000,100000\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"1\" lines=\"0,10,500,10,0,20,600,20\" />")));
    QVERIFY(xml.contains(QStringLiteral("<ident layer=\"SilkTop\" point1=\"110000,45000\" height=\"2\" bold=\"Y\" italic=\"Y\" textposition=\"R\" />")));
    QVERIFY(xml.contains(QStringLiteral("<ident layer=\"Normal\" point1=\"91000,15000\" textposition=\"B\" />")));
    QVERIFY(xml.contains(QStringLiteral("<value layer=\"Help\" point1=\"110000,55000\" textposition=\"L\" />")));

    // An out-of-date fill is written marked stale: nothing of it is lost.
    b->groundplanes_unfilled = true;
    const QString unfilled = QString::fromUtf8(build_xml(p, FILE_PROJECT));
    QVERIFY(unfilled.contains(QStringLiteral("grid=\"2500\" style=\"1\" lines=\"0,10,500,10,0,20,600,20\" stale=\"Y\" />")));
    // A plane never filled has no lines to keep.
    QPolygon kept;
    for (myObject *o : b->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            std::swap(kept, o->fill_lines);
    const QString never = QString::fromUtf8(build_xml(p, FILE_PROJECT));
    QVERIFY(never.contains(QStringLiteral("grid=\"2500\" style=\"1\" />")));
    QVERIFY(!never.contains(QStringLiteral("lines=")));
    for (myObject *o : b->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            std::swap(kept, o->fill_lines);

    // Bold widths other than 2200 come back as 2200.
    myProject q;
    myDocument *d = q.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    myObject *pl = d->create_object(OBJ_POLYLINE);
    pl->layer = LAYER_NORMAL;
    pl->pen_width = 2000;
    io_fixtures::place(*d, pl);
    const QString bold = QString::fromUtf8(build_xml(q, FILE_PROJECT));
    QVERIFY(bold.contains(QStringLiteral("penwidth=\"Bold\"")));
    myProject r;
    int type = 0;
    QVERIFY(open_xml(bold, r, type));
    QCOMPARE(r.schematics[0]->scene.to_list().first()->pen_width, 2200.0);

    // A pin and a port start with the reader's default text position; one
    // whose position was cleared is still written with that default, so the
    // saved file opens again.
    myProject u;
    myDocument *e = u.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    for (unsigned char kind : {OBJ_PIN, OBJ_PORT}) {
        myObject *o = e->create_object(kind);
        o->layer = LAYER_WIRE;
        o->node1 = e->create_node(1000 * kind, 0);
        o->node1->owner = o;
        o->text = QStringLiteral("X");
        QCOMPARE(o->text_position, 'R');
        o->text_position = 0;
        io_fixtures::place(*e, o);
    }
    const QString unset = QString::fromUtf8(build_xml(u, FILE_PROJECT));
    QVERIFY(!unset.contains(QStringLiteral("textposition=\"\"")));
    myProject v;
    QVERIFY(open_xml(unset, v, type));
    for (const myObject *o : v.schematics[0]->scene.to_list())
        QCOMPARE(o->text_position, 'R');
}

void tst_file_format::empty_documents()
{
    myProject p;
    p.add_document(DOC_BOARD, QStringLiteral("Board"));
    p.add_document(DOC_INFO, QStringLiteral("Info"));
    const QStringList lines = xml_lines(build_xml(p, FILE_PROJECT));
    QCOMPARE(lines.mid(3), QStringList({QStringLiteral("  <document name=\"Board\" type=\"pcb\" origin=\"0,0\">"),
                                        QStringLiteral("  </document>"),
                                        QStringLiteral("  <document name=\"Info\" type=\"txt\" html=\"\">"),
                                        QStringLiteral("  </document>"), QStringLiteral("</molvexproject>"),
                                        QString()}));
}

void tst_file_format::characters_outside_xml()
{
    // Characters no XML 1.0 file can hold, not even as references, beside
    // ones it can: a pair of surrogates, tab, line breaks, U+FFFD.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString mixed = QStringLiteral("a") + QChar(0x7) + QStringLiteral("b") + QChar(0) + QStringLiteral("c") +
                          QChar(0xFFFF) + QStringLiteral("d") + QChar(0xD800) + QStringLiteral("e") + QChar(0xDC00) +
                          QStringLiteral("f") + QChar(0x1F) + QChar(0xFFFE) + QStringLiteral("\t\n\r") + face + QChar(0xFFFD);
    const QString clean = QStringLiteral("abcdef\t\n\r") + face + QChar(0xFFFD);
    QCOMPARE(xml_characters(mixed), clean);
    QCOMPARE(xml_characters(clean), clean);

    // Written: dropped, so the file is well-formed for any XML parser.
    myProject p;
    myDocument *s = p.add_document(DOC_SCHEMATIC, QStringLiteral("S") + QChar(0x1B))->doc;
    io_fixtures::place(*s, io_fixtures::text(*s, LAYER_FRAME, 0, 0, mixed, 'R', false));
    p.add_document(DOC_INFO, QStringLiteral("Notes"))->info->html = QStringLiteral("<p>ring") + QChar(0x7) + QStringLiteral("</p>");
    const QByteArray xml = build_xml(p, FILE_PROJECT);
    QXmlStreamReader strict(xml);
    while (!strict.atEnd())
        strict.readNext();
    QVERIFY2(!strict.hasError(), qPrintable(strict.errorString()));
    myProject loaded;
    int type = FILE_NONE;
    QVERIFY(open_xml(QString::fromUtf8(xml), loaded, type));
    QCOMPARE(loaded.schematics[0]->name, QStringLiteral("S"));
    QCOMPARE(loaded.schematics[0]->scene.to_list().first()->text, clean);
    QCOMPARE(loaded.entries[1].info->html, QStringLiteral("<p>ring</p>"));

    // Read: references to them are dropped, and the file saved from what
    // was read reads and saves again unchanged.
    const QString refs = QString::fromLatin1(board_header) + QStringLiteral(
        "  <document name=\"B&#x7;\" type=\"pcb\">\n"
        "    <text layer=\"SilkTop\" point1=\"0,0\" text=\"x&#x7;y&#0;z&#xFFFF;w&#xD800;v&#x1;&#9;u\" height=\"10\" "
        "bold=\"N\" italic=\"N\" textposition=\"R\" textmirror=\"N\" />\n"
        "  </document>\n</molvexproject>\n");
    myProject r;
    QVERIFY(open_xml(refs, r, type));
    QCOMPARE(r.board->name, QStringLiteral("B"));
    QCOMPARE(r.board->scene.to_list().first()->text, QStringLiteral("xyzwv\tu"));
    const QByteArray once = build_xml(r, FILE_PROJECT);
    myProject again;
    QVERIFY(open_xml(QString::fromUtf8(once), again, type));
    QCOMPARE(build_xml(again, FILE_PROJECT), once);
}

void tst_file_format::container_bytes()
{
    myProject p;
    io_fixtures::build_project(p);
    const QString file = path(QStringLiteral("c.mvx"));
    QVERIFY(write_file(file, p, FILE_PROJECT));
    const QByteArray raw = read_raw(file);
    // UTF-8 text of characters U+0000..U+00FF, each one compressed byte.
    const QString chars = QString::fromUtf8(raw.constData(), raw.size());
    QByteArray bytes;
    for (const QChar c : chars) {
        QVERIFY(c.unicode() <= 0xFF);
        bytes.append(char(c.unicode()));
    }
    QCOMPARE(uchar(bytes[4]), uchar(0x78));
    QCOMPARE(uchar(bytes[5]), uchar(0x9C));
    const QByteArray xml = qUncompress(bytes);
    QCOMPARE(xml, build_xml(p, FILE_PROJECT));
    QCOMPARE(quint32((uchar(bytes[0]) << 24) | (uchar(bytes[1]) << 16) | (uchar(bytes[2]) << 8) | uchar(bytes[3])),
             quint32(xml.size()));
    QByteArray dumped;
    QVERIFY(read_container(file, dumped));
    QCOMPARE(dumped, xml);
}

void tst_file_format::library_file_layout()
{
    myProject sym;
    io_fixtures::build_symbol(sym);
    const QStringList s = xml_lines(build_xml(sym, FILE_SYMBOL));
    QCOMPARE(s[1], QStringLiteral("<!DOCTYPE molvexschsymbol>"));
    QCOMPARE(s[2], QStringLiteral("<molvexschsymbol version=\"1.4.3\">"));
    QCOMPARE(s[3], QStringLiteral("  <symbol idstamp=\"0\" partcount=\"2\" alias=\"U\" name=\"U***\" value=\"Value\" "
                                  "pinnumbervisible=\"Y\" pinnamevisible=\"N\" ungatedpins=\"4;GND;8;VCC\" "
                                  "devices=\"DIP;/Library/PCB/dip8.pff;SO;/Library/PCB/so8.pff\">"));
    QCOMPARE(s[4], QStringLiteral("    <node index=\"0\" point=\"10000,20000\" />"));
    QVERIFY(s.contains(QStringLiteral("    <partpin layer=\"Wire\" part=\"2\" point1=\"110000,40000\" number=\"7\" name=\"IN-\" textposition=\"L\" shape=\"C\" />")));
    QCOMPARE(s.mid(s.size() - 3), QStringList({QStringLiteral("  </symbol>"), QStringLiteral("</molvexschsymbol>"), QString()}));

    myProject fp;
    io_fixtures::build_footprint(fp);
    const QStringList f = xml_lines(build_xml(fp, FILE_FOOTPRINT));
    QCOMPARE(f[2], QStringLiteral("<molvexpcbsymbol version=\"1.4.3\">"));
    QCOMPARE(f[3], QStringLiteral("  <footprint idstamp=\"0\" alias=\"R\" name=\"R***\" value=\"Value\" footprintlink=\"R0805\">"));
    // No nets in footprint files.
    QVERIFY(f.contains(QStringLiteral("    <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"0\" number=\"1\" shape=\"R\" width=\"5511\" height=\"3000\" drill=\"0\" />")));
    QVERIFY(f.contains(QStringLiteral("    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"2\" width=\"4000\" drill=\"1181\" />")));
}

void tst_file_format::defaults_and_numbering()
{
    const QString xml = QString::fromLatin1(board_header) + QStringLiteral(
        "  <document name=\"B\" type=\"pcb\">\n"
        "    <node index=\"5\" point=\"1,2\" />\n"
        "    <node index=\"6\" point=\"-3,4\" />\n"
        "    <node index=\"7\" point=\"5\" />\n"
        "    <wire layer=\"CopperTop\" node1=\"2\" node2=\"0\" />\n"
        "    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"1\" net=\"9\" width=\"4000\" />\n"
        "    <groundplane layer=\"CopperBottom\" points=\"1,2,3,4,5\" lines=\"1,1,2,2\" />\n"
        "    <groundplane layer=\"CopperTop\" points=\"1,2,3,4\" />\n"
        "  </document>\n"
        "  <document name=\"S\" type=\"sch\">\n"
        "    <polyline layer=\"Normal\" points=\"1\" />\n"
        "    <rectangle layer=\"Frame\" penwidth=\"Heavy\" fillpolygon=\"N\" />\n"
        "    <text layer=\"Frame\" bold=\"N\" italic=\"N\" textposition=\"B\" />\n"
        "    <symbol partcount=\"16\" part=\"16\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" />\n"
        "    <symbol partcount=\"0\" part=\"0\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" />\n"
        "    <symbol pinnumbervisible=\"Y\" pinnamevisible=\"Y\" />\n"
        "  </document>\n"
        "</molvexproject>\n");
    myProject p;
    int type = FILE_NONE;
    QVERIFY2(open_xml(xml, p, type), qPrintable(state_->reporter.last_text()));
    // No settings attributes: factory values.
    QCOMPARE(globals().settings.live.PCB_pad_drill, 3149);
    QCOMPARE(globals().settings.table[0].current.value<QColor>(), QColor(100, 100, 100));
    myDocument *b = p.board;
    QCOMPARE(b->nodes.size(), 3);
    QCOMPARE(QPoint(b->nodes[2]->x, b->nodes[2]->y), QPoint(5, 0));   // missing coordinate reads 0
    const QList<myObject *> objs = b->scene.to_list();
    myObject *wire = nullptr, *via = nullptr;
    for (myObject *o : objs) {
        if (o->kind == OBJ_WIRE) wire = o;
        if (o->kind == OBJ_VIA) via = o;
    }
    QVERIFY(wire && via);
    QCOMPARE(wire->node1, b->nodes[2]);
    QCOMPARE(wire->node2, b->nodes[0]);
    QCOMPARE(wire->pen_width, 0.0);       // absent integer
    QCOMPARE(b->nodes[2]->connections.size(), 1);
    QCOMPARE(via->height, 4000);
    QCOMPARE(via->drill, 0);
    QCOMPARE(via->node1->owner, via);
    QCOMPARE(via->node1->net, 9);
    // The last ground plane read decides: it has no fill.
    QVERIFY(b->groundplanes_unfilled);
    QCOMPARE(b->page_width, 1169289);     // boards keep the creation size
    myDocument *s = p.schematics[0];
    QCOMPARE(s->page_width, 0);           // absent page size reads 0
    // Gate counts and parts at their limits; absent ones read 0.
    QCOMPARE(s->components.size(), 3);
    QCOMPARE(QPoint(s->components[0]->part_count, s->components[0]->part), QPoint(16, 16));
    QCOMPARE(QPoint(s->components[1]->part_count, s->components[1]->part), QPoint(0, 0));
    QCOMPARE(QPoint(s->components[2]->part_count, s->components[2]->part), QPoint(0, 0));
    QCOMPARE(s->labelling[0]->text, QString());
    for (myObject *o : s->scene) {
        if (o->kind == OBJ_POLYLINE) {
            QVERIFY(o->points.isEmpty());
            QCOMPARE(o->pen_width, 2200.0);    // absent word
        } else if (o->kind == OBJ_RECTANGLE) {
            QCOMPARE(o->pen_width, 2200.0);    // unknown word
            QCOMPARE(o->layer_to, o->layer);
        } else if (o->kind == OBJ_TEXT) {
            QCOMPARE(o->text, QString());
            QCOMPARE(int(o->text_height), 0);
            QVERIFY(o->bold == false && o->text_mirror == false);
        }
    }
}

void tst_file_format::general_defaults_for_library_files()
{
    const QString ini = path(QStringLiteral("defaults.ini"));
    {
        QSettings store(ini, QSettings::IniFormat);
        store.setValue(QStringLiteral("PCB_pad_drill"), 1234);
        store.setValue(QStringLiteral("SCH_pen_width_wire"), 1600);
    }
    QSettings store(ini, QSettings::IniFormat);
    read_options options;
    options.general_defaults = &store;
    myProject sym;
    io_fixtures::build_symbol(sym);
    const QString file = path(QStringLiteral("s.ssf"));
    QVERIFY(write_file(file, sym, FILE_SYMBOL));
    myProject p;
    int type = FILE_NONE;
    QVERIFY(read_file(file, p, type, options));
    QCOMPARE(type, int(FILE_SYMBOL));
    QCOMPARE(globals().settings.live.PCB_pad_drill, 1234);
    // Wires of a schematic take the live wire width, whatever the file says.
    for (myObject *o : p.entries[0].doc->scene)
        if (o->kind == OBJ_WIRE)
            QCOMPARE(o->pen_width, 1600.0);
    QCOMPARE(p.entries[0].doc->name, QStringLiteral("U***"));
    QCOMPARE(p.entries[0].doc->edited_component->part, 1);

    // A project ignores the general defaults: absent keys take factory values.
    myProject q;
    QVERIFY(open_xml(QString::fromLatin1(board_header) + QStringLiteral("</molvexproject>\n"), q, type));
    QCOMPARE(globals().settings.live.PCB_pad_drill, 3149);
}

void tst_file_format::reading_errors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");   // the parse-error detail; empty: a syntax error
    QTest::addColumn<int>("line");

    // A project whose root opens on line 3 and closes after the body.
    auto project = [](const QString &body) {
        return QString::fromLatin1(board_header) + body + QStringLiteral("</molvexproject>\n");
    };
    const QString board = QStringLiteral("  <document name=\"B\" type=\"pcb\">\n    <node index=\"0\" point=\"0,0\" />\n");
    const QString sch = QStringLiteral("  <document name=\"S\" type=\"sch\">\n    <node index=\"0\" point=\"0,0\" />\n");
    QTest::newRow("board text without textmirror")
        << project(board + QStringLiteral("    <text layer=\"SilkTop\" point1=\"0,0\" text=\"x\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" />\n"))
        << QStringLiteral("Wrong attribute value ().") << 6;
    QTest::newRow("pad layer not a key")
        << project(board + QStringLiteral("    <pad layerfrom=\"CopperMiddle\" layerto=\"CopperTop\" node1=\"0\" shape=\"E\" />\n"))
        << QStringLiteral("Wrong attribute value (layer=CopperMiddle).") << 6;
    QTest::newRow("unknown element") << project(board + QStringLiteral("    <arc layer=\"Help\" />\n"))
                                     << QStringLiteral("Unexpected arc") << 6;
    QTest::newRow("document type") << project(QStringLiteral("  <document name=\"X\" type=\"pdf\">\n"))
                                   << QStringLiteral("Wrong attribute value (type=pdf).") << 4;
    QTest::newRow("second board") << project(board + QStringLiteral("  </document>\n  <document name=\"C\" type=\"pcb\">\n"))
                                  << QStringLiteral("Wrong attribute value (type=pcb).") << 7;
    QTest::newRow("boolean") << project(sch + QStringLiteral("    <rectangle layer=\"Normal\" fillpolygon=\"yes\" />\n"))
                             << QStringLiteral("Wrong attribute value (yes).") << 6;
    QTest::newRow("text position") << project(sch + QStringLiteral("    <port layer=\"Wire\" node1=\"0\" textposition=\"X\" shape=\"G\" />\n"))
                                   << QStringLiteral("Wrong attribute value (position=X).") << 6;
    QTest::newRow("pin shape letter") << project(sch + QStringLiteral("    <pin layer=\"Wire\" node1=\"0\" textposition=\"R\" shape=\"G\" />\n"))
                                      << QStringLiteral("Wrong attribute value (shape=G).") << 6;
    QTest::newRow("power shape letter") << project(sch + QStringLiteral("    <power layer=\"Wire\" node1=\"0\" textposition=\"R\" shape=\"N\" showname=\"N\" />\n"))
                                        << QStringLiteral("Wrong attribute value (shape=N).") << 6;
    QTest::newRow("node index past the list") << project(board + QStringLiteral("    <wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" />\n"))
                                              << QStringLiteral("Wrong attribute value (1).") << 6;
    QTest::newRow("negative node index") << project(board + QStringLiteral("    <via layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"-1\" />\n"))
                                         << QStringLiteral("Wrong attribute value (-1).") << 6;
    QTest::newRow("missing node reference") << project(board + QStringLiteral("    <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" shape=\"E\" />\n"))
                                            << QStringLiteral("Wrong attribute value ().") << 6;
    QTest::newRow("missing layer") << project(sch + QStringLiteral("    <polyline points=\"1,2\" />\n"))
                                   << QStringLiteral("Wrong attribute value (layer=).") << 6;
    QTest::newRow("component flag") << project(sch + QStringLiteral("    <symbol idstamp=\"1\" pinnumbervisible=\"Y\" pinnamevisible=\"maybe\">\n"))
                                    << QStringLiteral("Wrong attribute value (maybe).") << 6;
    // Gate counts: 0 to 16 (what the new-symbol dialog gives), parts 0 to the count.
    const QString symbol_file = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexschsymbol>\n<molvexschsymbol version=\"1\">\n"
        "  <symbol name=\"a\" partcount=\"%1\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" />\n</molvexschsymbol>\n");
    QTest::newRow("symbol file gate count") << symbol_file.arg(100000000)
                                            << QStringLiteral("Wrong attribute value (partcount=100000000).") << 4;
    QTest::newRow("gate count past int") << symbol_file.arg(QStringLiteral("99999999999"))
                                         << QStringLiteral("Wrong attribute value (partcount=99999999999).") << 4;
    const QString placed = QStringLiteral("    <symbol partcount=\"%1\" part=\"%2\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" />\n");
    QTest::newRow("gate count 17") << project(sch + placed.arg(17).arg(1))
                                   << QStringLiteral("Wrong attribute value (partcount=17).") << 6;
    QTest::newRow("negative gate count") << project(sch + placed.arg(-1).arg(0))
                                         << QStringLiteral("Wrong attribute value (partcount=-1).") << 6;
    QTest::newRow("part past the gate count") << project(sch + placed.arg(2).arg(3))
                                              << QStringLiteral("Wrong attribute value (part=3).") << 6;
    QTest::newRow("negative part") << project(sch + placed.arg(2).arg(-1))
                                   << QStringLiteral("Wrong attribute value (part=-1).") << 6;
    QTest::newRow("symbol file without its symbol")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexschsymbol>\n<molvexschsymbol version=\"1\"/>\n")
        << QStringLiteral("Missing symbol") << 3;
    QTest::newRow("footprint file with nothing in it")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexpcbsymbol>\n<molvexpcbsymbol version=\"1\">\n"
                          "</molvexpcbsymbol>\n")
        << QStringLiteral("Missing footprint") << 4;
    QTest::newRow("object outside a document") << project(QStringLiteral("  <wire layer=\"Wire\" />\n"))
                                               << QStringLiteral("Unexpected wire") << 4;
    QTest::newRow("nested component") << project(board + QStringLiteral("    <footprint>\n      <footprint>\n"))
                                      << QStringLiteral("Unexpected footprint") << 7;
    QString many;
    for (int i = 1; i <= 3000; ++i)
        many += QStringLiteral("    <node index=\"%1\" point=\"%1,0\" />\n").arg(i);
    QTest::newRow("error far down a long file") << project(board + many + QStringLiteral("    <arc />\n"))
                                                << QStringLiteral("Unexpected arc") << 3006;
    QTest::newRow("unknown root") << QStringLiteral("<?xml version=\"1.0\"?>\n<project>\n</project>\n")
                                  << QStringLiteral("Unexpected project") << 2;
    QTest::newRow("setting layer key")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexproject>\n"
                          "<molvexproject version=\"1.4.3\" PCB_via_layer_to=\"Copper\">\n</molvexproject>\n")
        << QStringLiteral("Wrong attribute value (layer=Copper).") << 3;
    QTest::newRow("broken XML") << project(board + QStringLiteral("    <node index=\"1\" point=\"0,0\" <\n  </document>\n"))
                                << QString() << 6;
    QTest::newRow("file ends early") << QString::fromLatin1(board_header) + board << QString() << 5;
}

void tst_file_format::reading_errors()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    QFETCH(int, line);
    myProject p;
    int type = 99;
    QVERIFY(!open_xml(xml, p, type));
    QCOMPARE(state_->reporter.messages.size(), 1);
    const report_message &m = state_->reporter.messages.first();
    QCOMPARE(m.title, QStringLiteral("Error"));
    const QString prefix = QStringLiteral("File %1\nParse error at line %2 in XML data:\n")
                               .arg(path(QStringLiteral("t.mvx")))
                               .arg(line);
    if (!message.isEmpty())
        QCOMPARE(m.text, prefix + message);
    else
        QVERIFY2(m.text.startsWith(prefix) && m.text.size() > prefix.size(), qPrintable(m.text));
    // Nothing half-read stays.
    QVERIFY(p.entries.isEmpty());
    QVERIFY(p.board == nullptr && p.schematics.isEmpty() && p.views.isEmpty());
    QCOMPARE(type, int(FILE_NONE));
}

void tst_file_format::quick_and_full_readers_agree_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Sound files of every kind, as the writer makes them.
    for (int type : {int(FILE_PROJECT), int(FILE_SYMBOL), int(FILE_FOOTPRINT)}) {
        myProject p;
        build_fixture(p, type);
        QTest::newRow(qPrintable(QStringLiteral("written, type %1").arg(type))) << build_xml(p, type);
    }
    const QByteArray head = board_header;
    const QByteArray doc = "  <document name=\"B\" type=\"pcb\">\n    <node index=\"0\" point=\"10,-20\" />\n";
    const QByteArray sch = "  <document name=\"S\" type=\"sch\">\n    <node index=\"0\" point=\"0,0\" />\n";
    const QByteArray fp_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexpcbsymbol>\n"
                               "<molvexpcbsymbol version=\"1\">\n  <footprint alias=\"R\" name=\"R\">\n"
                               "    <node index=\"0\" point=\"1,2\" />\n";
    const QByteArray fp_tail = "  </footprint>\n</molvexpcbsymbol>\n";
    const QByteArray pad = "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" number=\"1\" shape=\"E\" "
                           "width=\"600\" height=\"600\" drill=\"300\" />\n";
    auto project = [&](const QByteArray &body) { return head + doc + body + "  </document>\n</molvexproject>\n"; };
    auto footprint = [&](const QByteArray &body) { return fp_head + body + fp_tail; };
    auto text = [](const QByteArray &value) {
        return "    <text layer=\"SilkTop\" point1=\"0,0\" text=\"" + value +
               "\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" textmirror=\"N\" />\n";
    };
    QTest::newRow("plain footprint") << footprint(pad + text("R1"));
    // Forms of XML the writer does not use.
    QTest::newRow("single quotes") << footprint(text("a'b").replace("text=\"a'b\"", "text='a\"b'"));
    QTest::newRow("attributes over lines") << footprint(pad).replace(" shape=", "\n      shape=");
    QTest::newRow("space before the end of a tag") << project(pad).replace("</document>", "</document \n >");
    QTest::newRow("tag with children, empty") << footprint("    <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"0\" shape=\"E\"></pad>\n");
    QTest::newRow("named entities") << footprint(text("&lt;&gt;&amp;&quot;&apos;"));
    QTest::newRow("character references") << footprint(text("&#65;&#x42;&#10;&#13;&#9;&#x3A9;&#xFFFD;"));
    QTest::newRow("reference outside the basic plane") << footprint(text("&#x1F600;"));
    QTest::newRow("reference to a control character") << footprint(text("&#1;x"));
    QTest::newRow("reference to a surrogate") << footprint(text("&#xD800;x"));
    QTest::newRow("reference not ended") << footprint(text("&amp"));
    QTest::newRow("unknown entity") << footprint(text("&nbsp;"));
    QTest::newRow("raw tab and line break in a value") << footprint(text("a\tb\nc\r\nd"));
    QTest::newRow("raw control character") << footprint(text(QByteArray("a\x01" "b")));
    QTest::newRow("greater-than in a value") << footprint(text("a>b"));
    QTest::newRow("non-ASCII text") << footprint(text("10 k\xce\xa9 \xc2\xb5" "F \xe2\x82\xac"));
    QTest::newRow("damaged UTF-8") << footprint(text("a\xc3(b\xff"));
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + footprint(pad);
    QTest::newRow("comment") << footprint("    <!-- a pad -->\n" + pad);
    QTest::newRow("processing instruction") << footprint("    <?keep this?>\n" + pad);
    QTest::newRow("CDATA") << footprint("    <![CDATA[x]]>\n" + pad);
    QTest::newRow("text between elements") << footprint("    words\n" + pad);
    QTest::newRow("no declaration") << footprint(pad).mid(39);
    QTest::newRow("other declaration") << footprint(pad).replace("encoding=\"UTF-8\"", "encoding='UTF-8' standalone='yes'");
    QTest::newRow("document type with a subset")
        << footprint(pad).replace("<!DOCTYPE molvexpcbsymbol>", "<!DOCTYPE molvexpcbsymbol [<!ENTITY r \"R7\">]>").replace("alias=\"R\"", "alias=\"&r;\"");
    QTest::newRow("namespace declaration") << footprint(pad).replace("version=\"1\"", "version=\"1\" xmlns=\"urn:x\"");
    QTest::newRow("prefixed attribute") << footprint(pad).replace("version=\"1\"", "version=\"1\" a:b=\"c\"");
    QTest::newRow("repeated attribute") << footprint(pad).replace("number=\"1\"", "number=\"1\" number=\"2\"");
    QTest::newRow("attributes without space") << footprint(pad).replace("number=\"1\" ", "number=\"1\"");
    QTest::newRow("number forms") << footprint(pad).replace("width=\"600\"", "width=\" +600 \"").replace("height=\"600\"", "height=\"0x10\"").replace("point=\"1,2\"", "point=\"-0,2,3\"");
    QTest::newRow("number too large") << footprint(pad).replace("width=\"600\"", "width=\"99999999999\"");
    QTest::newRow("points with odd count") << project("    <polyline layer=\"Help\" points=\"1,2,3,4,5\" penwidth=\"10\" />\n    <polyline layer=\"Help\" points=\"1,,3,4,\" penwidth=\"x\" />\n");
    QTest::newRow("mismatched end tag") << footprint(pad).replace("</footprint>", "</footprints>");
    QTest::newRow("second root") << footprint(pad) + "<molvexpcbsymbol/>\n";
    QTest::newRow("text after the root") << footprint(pad) + "x";
    QTest::newRow("cut short") << footprint(pad).left(200);
    QTest::newRow("cut inside a value") << footprint(pad).left(fp_head.size() + 40);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only a declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Faults the reader reports, in the quick form.
    QTest::newRow("unknown element") << project("    <arc layer=\"Help\" />\n");
    QTest::newRow("bad layer") << footprint(pad).replace("CopperBottom", "Copper9");
    QTest::newRow("bad node") << footprint(pad).replace("node1=\"0\"", "node1=\"3\"");
    QTest::newRow("board text without mirror") << project(text("x").replace(" textmirror=\"N\"", ""));
    QTest::newRow("schematic flags") << head + sch + "    <symbol partcount=\"2\" part=\"1\" pinnumbervisible=\"Y\" pinnamevisible=\"no\" />\n  </document>\n</molvexproject>\n";
    QTest::newRow("settings") << QByteArray(board_header).replace("version=\"1.4.3\"", "version=\"1.4.3\" PCB_pad_drill=\"4000\" PCB_grid_snap=\"71\" SCH_artistic_grid=\"12,5\" PCB_colour_help=\"nonsense\"") + "</molvexproject>\n";
    QTest::newRow("bad setting") << QByteArray(board_header).replace("version=\"1.4.3\"", "version=\"1.4.3\" PCB_via_layer_to=\"x\"") + "</molvexproject>\n";
    QTest::newRow("footprint file without footprint") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<molvexpcbsymbol version=\"1\"/>\n");
    QTest::newRow("error after many elements") << footprint(pad.repeated(50) + "    <arc />\n");
    // Tags cut by the quick reader's pieces of about 64 KB: a long file of
    // plain lines, and one with a tag spread over lines across the cut.
    QByteArray nodes;
    for (int i = 1; nodes.size() < 200000; ++i)
        nodes += "    <node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(i) + ",0\" />\n";
    QTest::newRow("long file") << footprint(nodes + pad);
    QByteArray spread;
    for (int i = 1; spread.size() < 140000; ++i)
        spread += "    <node\n  index=\"" + QByteArray::number(i) + "\"\n point=\"" + QByteArray::number(i) + ",0\"\n />\n";
    QTest::newRow("tags over lines, long file") << footprint(spread + pad);
    QByteArray long_points = "0,0";
    for (int i = 1; long_points.size() < 150000; ++i)
        long_points += "," + QByteArray::number(i) + "," + QByteArray::number(-i);
    QTest::newRow("one tag longer than a piece")
        << project(nodes.left(70000) + "    <polyline layer=\"Help\" points=\"" + long_points + "\" penwidth=\"10\" />\n");
    QTest::newRow("error in the second piece") << footprint(nodes + "    <arc />\n");
}

void tst_file_format::quick_and_full_readers_agree()
{
    QFETCH(QByteArray, xml);
    const xml_parser full_only = xml_parser::full_only;
    const xml_parser quick_first = xml_parser::quick_first;
    const QStringList full = read_with(&full_only, xml);
    const QStringList quick = read_with(&quick_first, xml);
    const QStringList from_file = read_with(nullptr, xml);
    QCOMPARE(quick.size(), full.size());
    for (int i = 0; i < quick.size(); ++i)
        QCOMPARE(quick[i], full[i]);
    QByteArray unpacked;
    if (!decode_container(encode_container(xml), unpacked))
        return;   // no container of this text (an empty one)
    QCOMPARE(from_file.size(), full.size());
    for (int i = 0; i < from_file.size(); ++i)
        QCOMPARE(from_file[i], full[i]);
}

void tst_file_format::quick_reader_reads_the_boards()
{
    // The small benchmark board beside the source tree (the big one holds
    // the same design ten times): the same model either way.
    for (const char *name : {"small.mvx"}) {
        QString file = source_path(QStringLiteral("../shared/boards/") + QLatin1String(name));
        if (!QFile::exists(file))
            file = QStringLiteral("/work/shared/boards/") + QLatin1String(name);
        if (!QFile::exists(file))
            QSKIP("benchmark boards not present");
        QByteArray xml;
        QVERIFY(read_container(file, xml));
        myProject quick, full;
        int qt = 0, ft = 0;
        QVERIFY(read_xml_using(xml_parser::quick_first, xml, file, read_mode::open, &quick, nullptr, qt));
        QVERIFY(read_xml_using(xml_parser::full_only, xml, file, read_mode::open, &full, nullptr, ft));
        QCOMPARE(qt, ft);
        QCOMPARE(describe(quick, false), describe(full, false));
        QVERIFY(state_->reporter.messages.isEmpty());
    }
}

void tst_file_format::number_forms_data()
{
    QTest::addColumn<QString>("number");
    for (const char *n : {"600", "-600", "0", "-0", "007", "+600", " 600", "600 ", "6 00", "", "-", "x", "0x10", "1e3",
                          "999999999", "-999999999", "2147483647", "-2147483648", "2147483648", "99999999999", "60.5",
                          "\xd9\xa3"})
        QTest::newRow(n[0] ? n : "empty") << QString::fromUtf8(n);
}

void tst_file_format::number_forms()
{
    // Numbers, points and point lists read as the model's own text
    // conversions read them, whatever their form.
    QFETCH(QString, number);
    const QString point = number + QStringLiteral(",") + number;
    const QString points = QStringLiteral("1,%1,%1,2,%1").arg(number);
    const QString xml = QString::fromLatin1(board_header) +
                        QStringLiteral("  <document name=\"B\" type=\"pcb\" origin=\"%1\">\n"
                                       "    <polyline layer=\"Help\" points=\"%2\" penwidth=\"%3\" />\n"
                                       "  </document>\n</molvexproject>\n")
                            .arg(point, points, number);
    myProject p;
    int type = 0;
    QVERIFY(open_xml(xml, p, type));
    QCOMPARE(p.board->origin, text_to_point(point));
    QCOMPARE(p.board->scene.size(), 1);
    const myObject *o = *p.board->scene.begin();
    QCOMPARE(o->points, text_to_points(points));
    QCOMPARE(o->pen_width, double(number.toInt()));
}

void tst_file_format::failed_open_keeps_settings()
{
    globals().settings.live.PCB_pad_drill = 777;
    globals().settings.collect();
    myProject p;
    int type = FILE_NONE;
    const QString xml = QString::fromLatin1(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexproject>\n"
        "<molvexproject version=\"1.4.3\" PCB_pad_drill=\"5000\">\n  <bogus />\n</molvexproject>\n");
    QVERIFY(!open_xml(xml, p, type));
    QCOMPARE(globals().settings.live.PCB_pad_drill, 777);
    QCOMPARE(globals().settings.table[globals().settings.index_of(QStringLiteral("PCB_pad_drill"))].current.toInt(), 777);
}

void tst_file_format::container_errors()
{
    // Not compressed: refused.
    const QString plain = path(QStringLiteral("plain.mvx"));
    QVERIFY(write_raw(plain, QByteArray(board_header) + "</molvexproject>\n"));
    myProject p;
    int type = FILE_NONE;
    QVERIFY(!read_file(plain, p, type));
    QCOMPARE(state_->reporter.last_text(), QStringLiteral("The file %1 is not an Molvex file.").arg(plain));
    QCOMPARE(state_->reporter.messages.last().title, QStringLiteral("Error"));

    const QString missing = path(QStringLiteral("missing.mvx"));
    QVERIFY(!read_file(missing, p, type));
    QVERIFY(state_->reporter.last_text().startsWith(QStringLiteral("Cannot read file %1:\n").arg(missing)));
    QVERIFY(state_->reporter.last_text().endsWith(QLatin1Char('.')));

    // A signature with damaged data behind it, and a header that claims
    // far more data than the stream can hold.
    QByteArray packed = qCompress(QByteArray(board_header) + "</molvexproject>\n");
    QByteArray damaged = packed;
    damaged.truncate(12);
    QByteArray huge = packed;
    huge[0] = char(0x7f);
    for (const QByteArray &bytes : {damaged, huge}) {
        const QString file = path(QStringLiteral("damaged.mvx"));
        QVERIFY(write_raw(file, QString::fromLatin1(bytes.constData(), bytes.size()).toUtf8()));
        state_->reporter.clear();
        QVERIFY(!read_file(file, p, type));
        QCOMPARE(state_->reporter.last_text(),
                 QStringLiteral("Cannot read file %1:\nthe compressed data is damaged.").arg(file));
        QVERIFY(p.entries.isEmpty());
    }

    // Nothing packed has no signature; a container holding no root element
    // is a parse error.
    {
        const QString file = path(QStringLiteral("e.mvx"));
        QVERIFY(write_raw(file, encode_container(QByteArray())));
        QVERIFY(!read_file(file, p, type));
        QCOMPARE(state_->reporter.last_text(), QStringLiteral("The file %1 is not an Molvex file.").arg(file));
    }
    for (const QByteArray &xml : {QByteArray("\n"), QByteArray("<?xml version=\"1.0\"?>\n")}) {
        state_->reporter.clear();
        const QString file = path(QStringLiteral("e.mvx"));
        QVERIFY(write_raw(file, encode_container(xml)));
        QVERIFY(!read_file(file, p, type));
        QVERIFY2(state_->reporter.last_text().contains(QStringLiteral("Parse error")), qPrintable(state_->reporter.last_text()));
    }
}

void tst_file_format::container_size_limit_data()
{
    // A text of `size` bytes with `declared` in the header; an empty
    // expectation means it unpacks.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<quint32>("declared");
    QTest::addColumn<QString>("why");
    const qint64 max = max_design_size;
    const QString too_large = QStringLiteral("the file is too large to be a design");
    QTest::newRow("largest text") << max << quint32(max) << QString();
    QTest::newRow("largest text, header too small") << max << quint32(1000) << QString();
    QTest::newRow("one byte more") << max + 1 << quint32(max + 1) << too_large;
    QTest::newRow("one byte more, header too small") << max + 1 << quint32(1000) << too_large;
}

void tst_file_format::container_size_limit()
{
    QFETCH(qint64, size);
    QFETCH(quint32, declared);
    QFETCH(QString, why);
    const QByteArray head("<?xml version=\"1.0\"?>\n<molvexproject version=\"1\"");
    const QByteArray tail("/>\n");
    const QByteArray raw = io_fixtures::packed_spaces(head, size - head.size() - tail.size(), tail, declared);
    QVERIFY(raw.size() < 2 * 1024 * 1024);
    QByteArray xml;
    QString error = QStringLiteral("unset");
    const bool ok = decode_container(raw, xml, &error);
    QCOMPARE(error, why);
    QCOMPARE(ok, why.isEmpty());
    if (ok) {
        QCOMPARE(qint64(xml.size()), size);
        QVERIFY(xml.startsWith(head) && xml.endsWith(tail));
    } else {
        QVERIFY(xml.isEmpty());
    }
}

void tst_file_format::import_mode()
{
    myProject fp;
    io_fixtures::build_footprint(fp);
    const QString file = path(QStringLiteral("R0805.pff"));
    QVERIFY(write_file(file, fp, FILE_FOOTPRINT));

    // A scratch board that already holds something keeps it.
    myProject host;
    myDocument *scratch = host.add_document(DOC_BOARD, QStringLiteral("scratch"))->doc;
    io_fixtures::node(*scratch, 1, 1);
    const int before = globals().settings.live.PCB_pad_drill;
    myComponent *c = nullptr;
    QVERIFY(import_file(file, *scratch, &c));
    QVERIFY(c);
    QCOMPARE(scratch->components, QList<myComponent *>({c}));
    QCOMPARE(c->ident, QStringLiteral("R***"));
    QCOMPARE(c->value, QStringLiteral("R0805"));       // the file's base name
    QCOMPARE(c->alias, QStringLiteral("R"));
    QCOMPARE(c->part, 1);
    QCOMPARE(c->footprint_link, QStringLiteral("R0805"));
    QCOMPARE(scratch->nodes.size(), 4);
    // Node references count from the file's own first node.
    QCOMPARE(c->find_pad(1)->node1, scratch->nodes[1]);
    QCOMPARE(c->objects.size(), scratch->scene.size());
    for (myObject *o : scratch->scene)
        QCOMPARE(o->component, c);
    QVERIFY(!c->bounding_rect.isNull());
    QCOMPARE(globals().settings.live.PCB_pad_drill, before);   // the root is not read
    QVERIFY(state_->reporter.messages.isEmpty());

    // A symbol imported for a project reads the footprint link, not devices.
    myProject sym;
    io_fixtures::build_symbol(sym);
    const QString sfile = path(QStringLiteral("opamp.ssf"));
    QVERIFY(write_file(sfile, sym, FILE_SYMBOL));
    myProject host2;
    myDocument *sheet = host2.add_document(DOC_SCHEMATIC, QStringLiteral("scratch"))->doc;
    int done = 0;
    read_options options;
    options.component_done = [&](myComponent *comp, myDocument *doc) {
        ++done;
        QCOMPARE(doc, sheet);
        // Into a project every object of the file belongs to the component.
        QCOMPARE(comp->objects.size(), 12);
        QCOMPARE(comp->objects.size(), doc->scene.size());
    };
    QVERIFY(import_file(sfile, *sheet, &c, options));
    QCOMPARE(done, 1);
    QCOMPARE(c->part_count, 2);
    QCOMPARE(c->value, QStringLiteral("opamp"));
    QCOMPARE(c->devices, QString());
    QCOMPARE(c->ungated_pins, QStringLiteral("4;GND;8;VCC"));
    QVERIFY(!c->pin_name_visible);
}

void tst_file_format::import_failure()
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexpcbsymbol>\n<molvexpcbsymbol version=\"1.4.3\">\n"
        "  <footprint idstamp=\"0\" alias=\"R\" name=\"R***\" value=\"Value\" footprintlink=\"\">\n"
        "    <node index=\"0\" point=\"0,0\" />\n"
        "    <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"0\" number=\"1\" shape=\"E\" width=\"1\" height=\"1\" drill=\"0\" />\n"
        "    <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"4\" number=\"2\" shape=\"E\" width=\"1\" height=\"1\" drill=\"0\" />\n"
        "  </footprint>\n</molvexpcbsymbol>\n");
    const QString file = path(QStringLiteral("bad.pff"));
    QVERIFY(write_raw(file, pack(xml)));

    myProject host;
    myDocument *scratch = host.add_document(DOC_BOARD, QStringLiteral("scratch"))->doc;
    node_data *kept = io_fixtures::node(*scratch, 1, 1);
    myObject *w = scratch->create_object(OBJ_POLYLINE);
    w->layer = LAYER_HELP;
    io_fixtures::place(*scratch, w);
    myComponent *c = reinterpret_cast<myComponent *>(1);
    QVERIFY(!import_file(file, *scratch, &c));
    QCOMPARE(c, nullptr);
    QCOMPARE(state_->reporter.last_text(),
             QStringLiteral("File %1\nParse error at line 7 in XML data:\nWrong attribute value (4).").arg(file));
    // Only what this read added is taken out again; the host project stays.
    QCOMPARE(host.entries.size(), 1);
    QCOMPARE(scratch->nodes, QList<node_data *>({kept}));
    QCOMPARE(scratch->components.size(), 0);
    QCOMPARE(scratch->scene.to_list(), QList<myObject *>({w}));

    // A preview keeps what was read before the fault.
    read_options preview;
    preview.preview = true;
    QVERIFY(!import_file(file, *scratch, &c, preview));
    QVERIFY(c);
    QCOMPARE(c->objects.size(), 1);
    QCOMPARE(scratch->scene.size(), 2);

    // Symbol files: the gate count is checked on import too, and a whole
    // range of counts still loads, opened and imported.
    const QString symbol = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexschsymbol>\n<molvexschsymbol version=\"1\">\n"
        "  <symbol name=\"a\" partcount=\"%1\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" />\n</molvexschsymbol>\n");
    myDocument *sheet = host.add_document(DOC_SCHEMATIC, QStringLiteral("sheet"))->doc;
    const QString sfile = path(QStringLiteral("gates.ssf"));
    for (const int gates : {0, 1, 16}) {
        QVERIFY(write_raw(sfile, pack(symbol.arg(gates))));
        QVERIFY(import_file(sfile, *sheet, &c));
        QCOMPARE(c->part_count, gates);
        QCOMPARE(c->part, 1);
        myProject opened;
        int type = FILE_NONE;
        QVERIFY(read_file(sfile, opened, type));
        QCOMPARE(opened.entries[0].doc->edited_component->part_count, gates);
        QCOMPARE(opened.entries[0].doc->edited_component->part, 1);
    }
    state_->reporter.clear();
    QVERIFY(write_raw(sfile, pack(symbol.arg(17))));
    QVERIFY(!import_file(sfile, *sheet, &c));
    QCOMPARE(state_->reporter.last_text(),
             QStringLiteral("File %1\nParse error at line 4 in XML data:\nWrong attribute value (partcount=17).").arg(sfile));
    QCOMPARE(sheet->components.size(), 3);

    // A library file without its component imports nothing, with a message.
    for (const QString &root : {QStringLiteral("molvexschsymbol"), QStringLiteral("molvexpcbsymbol")}) {
        state_->reporter.clear();
        QVERIFY(write_raw(sfile, pack(QStringLiteral("<?xml version=\"1.0\"?>\n<%1 version=\"1\">\n</%1>\n").arg(root))));
        c = reinterpret_cast<myComponent *>(1);
        QVERIFY(!import_file(sfile, *sheet, &c));
        QCOMPARE(c, nullptr);
        QCOMPARE(state_->reporter.last_text(),
                 QStringLiteral("File %1\nParse error at line 3 in XML data:\nMissing %2")
                     .arg(sfile, root == QLatin1String("molvexschsymbol") ? QStringLiteral("symbol") : QStringLiteral("footprint")));
        QCOMPARE(sheet->components.size(), 3);
    }
}

void tst_file_format::save_keeps_old_file_on_failure()
{
    myProject p;
    io_fixtures::build_project(p);
    // A folder that does not exist: nothing can be written there.
    const QString nowhere = path(QStringLiteral("no/such/dir/x.mvx"));
    QVERIFY(!write_file(nowhere, p, FILE_PROJECT));
    QCOMPARE(state_->reporter.messages.size(), 1);
    QCOMPARE(state_->reporter.messages[0].title, QStringLiteral("Molvex"));
    QVERIFY(state_->reporter.last_text().startsWith(QStringLiteral("Cannot write file %1:\n").arg(nowhere)));
    QVERIFY(!QFile::exists(nowhere));

    // A save that cannot complete (here: the file size limit is reached,
    // as on a full disk) keeps the old file as it was.
    const QString old = path(QStringLiteral("keep.mvx"));
    QVERIFY(write_file(old, p, FILE_PROJECT));
    const QByteArray before = read_raw(old);
    QVERIFY(before.size() > 400);
    myProject bigger;
    io_fixtures::build_project(bigger);
    bigger.add_document(DOC_INFO, QStringLiteral("More"))->info->html = QString(4000, QLatin1Char('z'));
    state_->reporter.clear();
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    low.rlim_cur = 200;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
    const bool written = write_file(old, bigger, FILE_PROJECT);
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!written);
    QCOMPARE(state_->reporter.messages.size(), 1);
    QVERIFY(state_->reporter.last_text().startsWith(QStringLiteral("Cannot write file %1:\n").arg(old)));
    QCOMPARE(read_raw(old), before);
    QCOMPARE(QDir(dir_.path()).entryList(QStringList() << QStringLiteral("keep.mvx*"), QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("keep.mvx")}));   // no temporary file left behind
}

void tst_file_format::save_onto_other_than_a_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("pipe") << QStringLiteral("fifo") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("link to a pipe") << QStringLiteral("link-fifo") << false;
    QTest::newRow("link to a file") << QStringLiteral("link-file") << true;
}

void tst_file_format::save_onto_other_than_a_file()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    const QString target = path(QStringLiteral("onto-") + kind);
    const QString behind = target + QStringLiteral(".real");
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    else if (kind == QLatin1String("link-fifo"))
        QVERIFY(mkfifo(QFile::encodeName(behind).constData(), 0600) == 0 && QFile::link(behind, target));
    else
        QVERIFY(write_raw(behind, "old") && QFile::link(behind, target));
    const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    myProject p;
    io_fixtures::build_project(p);
    QCOMPARE(write_file(target, p, FILE_PROJECT), written);
    // Nothing is replaced and no temporary file stays behind.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    struct stat st;
    QCOMPARE(lstat(QFile::encodeName(target).constData(), &st), 0);
    if (kind == QLatin1String("fifo"))
        QVERIFY(S_ISFIFO(st.st_mode));
    else if (kind == QLatin1String("folder"))
        QVERIFY(S_ISDIR(st.st_mode));
    else
        QVERIFY(S_ISLNK(st.st_mode));   // links stay links
    if (written) {
        QVERIFY(state_->reporter.messages.isEmpty());
        QByteArray xml;
        QVERIFY(read_container(target, xml));
        QCOMPARE(xml, build_xml(p, FILE_PROJECT));
    } else {
        QCOMPARE(state_->reporter.messages.size(), 1);
        QCOMPARE(state_->reporter.messages[0].title, QStringLiteral("Molvex"));
        QCOMPARE(state_->reporter.last_text(), QStringLiteral("Cannot write file %1:\nit is not a regular file.").arg(target));
    }
}

void tst_file_format::devices_data()
{
    QTest::addColumn<QString>("devices");
    QTest::addColumn<QStringList>("children");   // name|footprint|link
    QTest::addColumn<bool>("sets_parent");
    QTest::addColumn<QString>("parent_footprint");
    QTest::newRow("two devices") << QStringLiteral("DIP;/Library/PCB/dip8.pff;SO;/Library/PCB/so8.pff")
                                 << QStringList({QStringLiteral("DIP|dip8|/Library/PCB/dip8.pff"),
                                                 QStringLiteral("SO|so8|/Library/PCB/so8.pff")})
                                 << false << QString();
    QTest::newRow("one device") << QStringLiteral("DIP;/Library/PCB/dip8.pff") << QStringList() << true
                                << QStringLiteral("dip8");
    QTest::newRow("empty items dropped") << QStringLiteral(";DIP;;/Library/PCB/dip8.pff;") << QStringList() << true
                                         << QStringLiteral("dip8");
    QTest::newRow("lone name") << QStringLiteral("DIP") << QStringList() << true << QString();
    QTest::newRow("none") << QString() << QStringList() << false << QString();
    QTest::newRow("odd count") << QStringLiteral("A;x/a.pff;B") << QStringList({QStringLiteral("A|a|x/a.pff"), QStringLiteral("B||")})
                               << false << QString();
}

void tst_file_format::devices()
{
    QFETCH(QString, devices);
    QFETCH(QStringList, children);
    QFETCH(bool, sets_parent);
    QFETCH(QString, parent_footprint);
    const device_list d = parse_devices(devices);
    QStringList got;
    for (const device_row &r : d.children)
        got << QStringLiteral("%1|%2|%3").arg(r.name, r.footprint, r.link);
    QCOMPARE(got, children);
    QCOMPARE(d.sets_parent, sets_parent);
    QCOMPARE(d.parent_footprint, parent_footprint);
}

void tst_file_format::read_devices_from_file()
{
    myProject sym;
    io_fixtures::build_symbol(sym);
    const QString file = path(QStringLiteral("opamp.ssf"));
    QVERIFY(write_file(file, sym, FILE_SYMBOL));
    device_list d;
    QVERIFY(read_devices(file, d));
    QCOMPARE(d.children.size(), 2);
    QCOMPARE(d.children[1].footprint, QStringLiteral("so8"));

    // Broken files are skipped without a message; a missing one is reported.
    const QString plain = path(QStringLiteral("plain.ssf"));
    QVERIFY(write_raw(plain, "<molvexschsymbol/>"));
    QVERIFY(!read_devices(plain, d));
    const QString broken = path(QStringLiteral("broken.ssf"));
    QVERIFY(write_raw(broken, pack(QStringLiteral("<molvexschsymbol><symbol devices=\"A;b.pff\">"))));
    QVERIFY(!read_devices(broken, d));
    QVERIFY(state_->reporter.messages.isEmpty());
    QVERIFY(!read_devices(path(QStringLiteral("none.ssf")), d));
    QCOMPARE(state_->reporter.messages.size(), 1);
}

QTEST_GUILESS_MAIN(tst_file_format)
#include "tst_file_format.moc"
