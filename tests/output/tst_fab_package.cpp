// The fabrication package: Gerber attributes per layer and object, paste for
// the stencil, the plated and unplated drill files, the turn of each part in
// the pick-and-place file, the test netlist record by record, the assembly
// bill of materials, the job file and the zip, read back by a reader of
// their own here.
#include "font/vector_font.h"
#include "gerber_fixtures.h"
#include "model/globals.h"
#include "model/report.h"
#include "output/assembly_bom.h"
#include "output/csv_text.h"
#include "output/fab_drills.h"
#include "output/fab_package.h"
#include "output/gerber_job.h"
#include "output/gerber_plot.h"
#include "output/ipc356.h"
#include "output/net_names.h"
#include "output/pick_place.h"
#include "io/file_format.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

namespace {

using namespace gerber_fixtures;

// A board in a project of its own, so that tests share no objects. The document comes from the
// project, so project has to be declared before doc: members are initialised in declaration order,
// whatever order the constructor lists them in.
struct scratch {
    myProject project;
    myDocument *doc;
    scratch() : doc(project.add_document(DOC_BOARD, QStringLiteral("Board"))->doc) {}
};

// Blank lines are dropped, so the line positions used in the tests count lines with text only. A
// carriage return would stay at the end of its line and make an exact comparison fail.
QStringList lines_of(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A failed write only prints a warning here and does not fail the test by itself. The caller gets
// whatever is in out and has to notice the failure through its own checks on the content.
QByteArray layer_file(const myDocument &doc, int layer, const gerber_options &options)
{
    QByteArray out;
    QString error;
    if (!write_gerber_layer(doc, layer, options, out, &error))
        qWarning("%s", qPrintable(error));
    return out;
}

// Version, project name and time are fixed so that the header lines can be compared as literal
// text. The offset of 3600 seconds is what appears as +01:00 in 2026-12-18T05:00:00+01:00.
gerber_options with_attributes(gerber_attribute_form form = gerber_attribute_form::comment)
{
    gerber_options o;
    o.program_version = QStringLiteral("1.4.3");
    o.attributes = form;
    o.project_name = QStringLiteral("demo");
    o.created = QDateTime(QDate(2026, 12, 18), QTime(5, 0), Qt::OffsetFromUTC, 3600);
    return o;
}

// Adds a component without pads to the document's list; the tests attach pads by passing the
// returned pointer to pad(). An empty link stands for a part without a library footprint.
myComponent *part(myDocument &d, const QString &ident, const QString &value, const QString &link)
{
    myComponent *c = d.create_component();
    c->ident = ident;
    c->value = value;
    c->footprint_link = link;
    d.components.append(c);
    return c;
}

// The files of a zip archive, read from its central directory and inflated
// with zlib; the CRC of each is checked. Empty on any fault.
QMap<QString, QByteArray> unzip(const QByteArray &zip)
{
    QMap<QString, QByteArray> out;
    // Zip numbers are little-endian: the bytes 34 12 read as 0x1234. The cast to uchar matters
    // because a plain char above 0x7F may be negative and would spread its sign into the upper
    // bits. Neither reader checks bounds, so the record sizes are tested before the fixed fields
    // are read.
    auto u16 = [&](int at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The end record is searched from the back because it closes the archive, and its signature
    // could also turn up by chance in packed data. Its fixed part is 22 bytes long. The length 4
    // is given explicitly for the signature with its control bytes.
    const int end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return {};
    // In the end record the total number of entries is at offset 10 and the start of the central
    // directory at offset 16.
    const int count = u16(end + 10);
    int at = int(u32(end + 16));
    for (int i = 0; i < count; ++i) {
        // A central entry has 46 fixed bytes and starts with PK 01 02, which reads as 0x02014b50
        // in little-endian order. The size test comes first, so the signature is not read past the
        // end.
        if (at + 46 > zip.size() || u32(at) != 0x02014b50)
            return {};
        const int method = u16(at + 10);
        const quint32 crc = u32(at + 16);
        const int packed = int(u32(at + 20)), size = int(u32(at + 24));
        const int name_length = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const int local = int(u32(at + 42));
        const QString name = QString::fromUtf8(zip.mid(at + 46, name_length));
        // Name, extra field and comment have variable lengths and follow the fixed 46 bytes. The
        // step to the next entry can be taken here because everything needed from this one has
        // already been copied out.
        at += 46 + name_length + extra + comment;
        if (local + 30 > zip.size() || u32(local) != 0x04034b50)
            return {};
        // The data start is worked out from the lengths in the local header, not from those in the
        // central entry, because the extra field may differ between the two. With an 11-character
        // name and no extra field the data begins 41 bytes after the local header.
        const int data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray bytes;
        // Method 0 is stored, so the packed bytes are the content itself. Method 8 is deflate.
        // Another method ends in an empty result, which the caller sees as missing files.
        if (method == 0) {
            bytes = zip.mid(data, packed);
        } else if (method == 8) {
            bytes.resize(size);
            // The braces zero the stream, which selects zlib's default allocator. The negative
            // window size asks for raw deflate data, since zip entries carry no zlib header or
            // checksum.
            z_stream s{};
            if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
                return {};
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
            s.avail_in = uInt(packed);
            s.next_out = reinterpret_cast<Bytef *>(bytes.data());
            s.avail_out = uInt(size);
            // The output buffer has exactly the size named in the directory, so a single call with
            // Z_FINISH must reach the end of the stream. Both the return code and the total are
            // checked: a shorter stream could end properly and still leave part of the buffer
            // unfilled.
            const int r = inflate(&s, Z_FINISH);
            inflateEnd(&s);
            if (r != Z_STREAM_END || int(s.total_out) != size)
                return {};
        } else {
            return {};
        }
        // The CRC of a zip entry covers the unpacked bytes, so it is checked after inflating and
        // applies to stored entries as well.
        if (quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()))) != crc)
            return {};
        // The map keeps its keys sorted, which is why whole_package() sorts its expected names
        // before comparing. A name occurring twice would leave one entry, the later one.
        out.insert(name, bytes);
    }
    return out;
}

} // namespace

// Tests of the fabrication output, from single layer files up to the complete package. Qt Test
// pairs a slot with the slot of the same name ending in _data and runs it once per row. Apart from
// the two members at the end the tests share nothing: each builds its own board, so their order
// does not matter.
class tst_fab_package : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the test functions. If a check fails here, Qt Test runs none of them, so a
    // missing font file or an unusable temporary folder shows up as one clear failure.
    void initTestCase()
    {
        QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
        QVERIFY(dir_.isValid());
    }

    void file_attributes_data();
    void file_attributes();
    void aperture_functions_data();
    void aperture_functions();
    void object_attributes();
    void paste_for_stencil();
    void plated_split();
    void placement_turns_data();
    void placement_turns();
    void placement_from_library();
    void ipc356_fields();
    void assembly_bom_and_csv();
    void whole_package();

private:
    test_state state_;
    // Receives the files of whole_package(), which reads them back from here. The folder is
    // removed when the test object is destroyed.
    QTemporaryDir dir_;
};

// One row for each layer file. The two mask layers are the only negative ones, because a solder
// mask file draws the openings and not the material. Copper layers are counted from the top: L1 is
// the top and L2 the bottom.
void tst_fab_package::file_attributes_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("polarity");
    QTest::newRow("outline") << int(LAYER_BOARD) << "Profile,NP" << "Positive";
    QTest::newRow("paste top") << int(LAYER_PASTE_TOP) << "Paste,Top" << "Positive";
    QTest::newRow("silk top") << int(LAYER_SILK_TOP) << "Legend,Top" << "Positive";
    QTest::newRow("mask top") << int(LAYER_MASK_TOP) << "Soldermask,Top" << "Negative";
    QTest::newRow("copper top") << int(LAYER_COPPER_TOP) << "Copper,L1,Top" << "Positive";
    QTest::newRow("copper bottom") << int(LAYER_COPPER_BOTTOM) << "Copper,L2,Bot" << "Positive";
    QTest::newRow("mask bottom") << int(LAYER_MASK_BOTTOM) << "Soldermask,Bot" << "Negative";
    QTest::newRow("silk bottom") << int(LAYER_SILK_BOTTOM) << "Legend,Bot" << "Positive";
    QTest::newRow("paste bottom") << int(LAYER_PASTE_BOTTOM) << "Paste,Bot" << "Positive";
    QTest::newRow("help") << int(LAYER_HELP) << "Other,Help" << "Positive";
}

void tst_fab_package::file_attributes()
{
    QFETCH(int, layer);
    QFETCH(QString, function);
    QFETCH(QString, polarity);
    scratch s;
    // The identifier must depend on the project name alone: equal for two calls with the same
    // name, different for another name. The length 36 is 32 hexadecimal digits and 4 hyphens.
    const QString guid = QString::fromLatin1(gerber_project_guid(QStringLiteral("demo")));
    QCOMPARE(guid.size(), 36);
    QCOMPARE(gerber_project_guid(QStringLiteral("demo")), gerber_project_guid(QStringLiteral("demo")));
    QVERIFY(gerber_project_guid(QStringLiteral("demo")) != gerber_project_guid(QStringLiteral("demo2")));
    // The comment form: every attribute a G04 line right after the opening comment.
    const QStringList comment = lines_of(layer_file(*s.doc, layer, with_attributes()));
    // The first nine lines are compared as a block, so this also fixes the order of the attributes
    // and their place ahead of the format and unit commands.
    QCOMPARE(comment.mid(0, 9),
             (QStringList{"G04 Gerber R-274X file produced by Molvex 1.4.3*",
                          "G04 #@! TF.GenerationSoftware,Molvex,Molvex,1.4.3*",
                          "G04 #@! TF.CreationDate,2026-12-18T05:00:00+01:00*",
                          "G04 #@! TF.ProjectId,demo," + guid + ",1*", "G04 #@! TF.SameCoordinates*",
                          "G04 #@! TF.FileFunction," + function + "*", "G04 #@! TF.FilePolarity," + polarity + "*",
                          "%FSLAX24Y24*%", "%MOIN*%"}));
    // The extended form: the same text as commands.
    const QStringList extended = lines_of(layer_file(*s.doc, layer, with_attributes(gerber_attribute_form::extended)));
    // Here the attributes are looked up one by one without regard to position. The filter then
    // makes sure that no line of the comment form is mixed into the extended form.
    QVERIFY(extended.contains("%TF.FileFunction," + function + "*%"));
    QVERIFY(extended.contains("%TF.FilePolarity," + polarity + "*%"));
    QVERIFY(extended.filter(QStringLiteral("#@!")).isEmpty());
    // Without a form the file is the plain plot.
    QCOMPARE(lines_of(layer_file(*s.doc, layer, with_attributes(gerber_attribute_form::none))),
             (QStringList{"G04 Gerber R-274X file produced by Molvex 1.4.3*", "%FSLAX24Y24*%", "%MOIN*%",
                          "%ADD10C,0.0550*%", "G01*", "M02*"}));
}

// The columns from and to give the layers the object spans; layer is the file in which its
// aperture is looked up. A pad with from equal to to is a surface pad. It keeps SMDPad,CuDef in
// the paste and mask files too, since the function describes the pad and not the layer.
void tst_fab_package::aperture_functions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("layer");      // the file looked at
    QTest::addColumn<QString>("function");
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    QTest::newRow("surface pad on copper") << int(OBJ_PAD) << T << T << T << "SMDPad,CuDef";
    QTest::newRow("surface pad on paste") << int(OBJ_PAD) << T << T << int(LAYER_PASTE_TOP) << "SMDPad,CuDef";
    QTest::newRow("bottom surface pad on mask") << int(OBJ_PAD) << B << B << int(LAYER_MASK_BOTTOM) << "SMDPad,CuDef";
    QTest::newRow("through pad") << int(OBJ_PAD) << T << B << B << "ComponentPad";
    QTest::newRow("via") << int(OBJ_VIA) << T << B << T << "ViaPad";
    QTest::newRow("track") << int(OBJ_WIRE) << T << T << T << "Conductor";
    QTest::newRow("copper text") << int(OBJ_TEXT) << B << B << B << "NonConductor";
    QTest::newRow("outline") << int(OBJ_WIRE) << int(LAYER_BOARD) << int(LAYER_BOARD) << int(LAYER_BOARD) << "Profile";
    QTest::newRow("silk line") << int(OBJ_WIRE) << int(LAYER_SILK_TOP) << int(LAYER_SILK_TOP) << int(LAYER_SILK_TOP)
                               << "Other,Drawing";
}

void tst_fab_package::aperture_functions()
{
    QFETCH(int, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, layer);
    QFETCH(QString, function);
    scratch s;
    // The board gets exactly one object, so the aperture to examine is the one numbered D10. Pads
    // within one layer are made without a hole and those spanning both sides with one of 3000.
    if (kind == OBJ_PAD || kind == OBJ_VIA) {
        pad(*s.doc, nullptr, kind, 10000, 10000, from, to, PAD_RECTANGLE, 6000, 4000, from == to ? 0 : 3000);
    } else if (kind == OBJ_WIRE) {
        track(*s.doc, from, io_fixtures::node(*s.doc, 0, 0), io_fixtures::node(*s.doc, 20000, 0), 2500);
    } else {
        myObject *t = io_fixtures::text(*s.doc, from, 0, 0, QStringLiteral("A"), 'R', true);
        io_fixtures::place(*s.doc, t);
    }
    const QStringList lines = lines_of(layer_file(*s.doc, layer, with_attributes()));
    // The function stands right before the aperture it describes, and is
    // taken back after the table.
    const int ad = lines.indexOf(QRegularExpression(QStringLiteral("%ADD10.*")));
    // A missing aperture gives -1, and 0 would leave no line in front of it, so this check also
    // protects the access to lines[ad - 1] below.
    QVERIFY(ad > 0);
    QCOMPARE(lines[ad - 1], "G04 #@! TA.AperFunction," + function + "*");
    QCOMPARE(lines[ad + 1], QStringLiteral("G04 #@! TD.AperFunction*"));
    // Asks the function for the same object directly, so that a wrong result can be told apart
    // from a fault in how the file places it. The scene holds a single object, hence first().
    QCOMPARE(gerber_aperture_function(*s.doc->scene.to_list().first(), layer, false).constData(), function);
}

// Two pads of one part on different nets, then a free track on the second net. This sequence shows
// which attributes are written again, which are kept and which are dropped from one object to the
// next.
void tst_fab_package::object_attributes()
{
    scratch s;
    myComponent *r1 = part(*s.doc, QStringLiteral("R1"), QStringLiteral("10k"), QString());
    myObject *p1 = pad(*s.doc, r1, OBJ_PAD, 10000, 10000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE, 4000, 5000, 0);
    myObject *p2 = pad(*s.doc, r1, OBJ_PAD, 20000, 10000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE, 4000, 5000, 0);
    p1->number = 1;
    p2->number = 2;
    p1->node1->net = 4;
    p2->node1->net = 9;
    myObject *t = track(*s.doc, LAYER_COPPER_TOP, p2->node1, io_fixtures::node(*s.doc, 40000, 10000), 2500);
    t->net_key = 9;
    board_net_names names;
    names.names.insert(4, QStringLiteral("VCC,5*V"));   // characters that end fields are escaped
    gerber_options o = with_attributes(gerber_attribute_form::extended);
    o.nets = &names;
    const QStringList top = lines_of(layer_file(*s.doc, LAYER_COPPER_TOP, o));
    const int first = top.indexOf(QStringLiteral("%TO.N,VCC\\u002C5\\u002AV*%"));
    QVERIFY2(first > 0, qPrintable(top.join('\n')));
    // Net, pad and component have to stand before the D10 that selects the aperture, so that they
    // are in force when the pad is drawn.
    QCOMPARE(top.mid(first, 4), (QStringList{"%TO.N,VCC\\u002C5\\u002AV*%", "%TO.P,R1,1*%", "%TO.C,R1*%", "D10*"}));
    // The next pad changes the net and the pad, not the component.
    const int second = top.indexOf(QStringLiteral("%TO.N,N$9*%"));
    // Both pads have the same size and so share D10, which is selected again after the attributes
    // change. A repeated component line would break this three-line block.
    QCOMPARE(top.mid(second, 3), (QStringList{"%TO.N,N$9*%", "%TO.P,R1,2*%", "D10*"}));
    // The free track on the same net drops pad and component.
    QVERIFY(top.mid(second).contains(QStringLiteral("%TD.P*%")));
    QVERIFY(top.mid(second).contains(QStringLiteral("%TD.C*%")));
    // The line before the closing M02* clears whatever attributes are still set.
    QCOMPARE(top.at(top.size() - 2), QStringLiteral("%TD*%"));
    // Off copper no object attributes.
    QVERIFY(lines_of(layer_file(*s.doc, LAYER_MASK_TOP, o)).filter(QStringLiteral("%TO")).isEmpty());
}

void tst_fab_package::paste_for_stencil()
{
    // An SOT-23-5 and two 0805 capacitors on top, one pad on the bottom, a
    // through pad and a via that must stay out of the stencil.
    scratch s;
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    QVector<myObject *> top_pads;
    // Five equal pads, three in a row at y 20000 and two at y 8000, with x at 10000, 13740 and
    // 17480. Being plain rectangles, they are flashed with one shared aperture.
    for (int i = 0; i < 5; ++i)
        top_pads << pad(*s.doc, nullptr, OBJ_PAD, 10000 + 3740 * (i % 3), i < 3 ? 20000 : 8000, T, T, PAD_RECTANGLE,
                        2362, 3937, 0);
    // The four rounded pads are drawn as strokes. The pattern below counts lines ending in D01* or
    // D03* but not the moves ending in D02*, so five flashes and four draws give the expected 9.
    for (int i = 0; i < 4; ++i)
        top_pads << pad(*s.doc, nullptr, OBJ_PAD, 40000 + 7500 * (i % 2), 10000 + 20000 * (i / 2), T, T,
                        PAD_ROUNDED_RECTANGLE, 4035, 5512, 0);
    pad(*s.doc, nullptr, OBJ_PAD, 70000, 10000, B, B, PAD_RECTANGLE, 3000, 3000, 0);
    pad(*s.doc, nullptr, OBJ_PAD, 80000, 10000, T, B, PAD_ROUND, 6000, 6000, 3000);
    pad(*s.doc, nullptr, OBJ_VIA, 90000, 10000, T, B, PAD_ROUND, 2400, 2400, 1200);
    gerber_options plain;
    const QByteArray paste = layer_file(*s.doc, LAYER_PASTE_TOP, plain);
    const QByteArray mask = layer_file(*s.doc, LAYER_MASK_TOP, plain);
    // Every top surface pad is in the stencil with its copper size and blocks.
    QCOMPARE(lines_of(paste).filter(QRegularExpression(QStringLiteral("D0[13]\\*$"))).size(),
             9 - 4 + 4 * 2 - 4);   // five flashes, four strokes of a move and a draw
    // Sizes are cut to four decimals, not rounded: 2362 and 3937 units of 1/100000 inch become
    // 0.0236 and 0.0393.
    QVERIFY(paste.contains("%ADD10R,0.0236X0.0393*%"));
    // Coordinates are in 1/10000 inch with six digits and Y pointing up: the pad at 10000, 20000
    // becomes X001000Y-002000.
    QVERIFY(paste.contains("X001000Y-002000D03*"));
    QVERIFY(!paste.contains("X008000Y-001000D03*"));   // not the through pad
    QVERIFY(!paste.contains("X009000Y"));              // not the via
    // The through pad is missing from the paste but present in the mask file, which proves that it
    // was drawn at all and that its absence above is a decision about paste.
    QVERIFY(mask.contains("X008000Y-001000D03*"));
    const QByteArray bottom = layer_file(*s.doc, LAYER_PASTE_BOTTOM, plain);
    // The through pad and the via reach the bottom copper as well, so a single flash shows that
    // they are kept out of the bottom stencil too.
    QCOMPARE(lines_of(bottom).filter(QRegularExpression(QStringLiteral("D03\\*$"))),
             QStringList{QStringLiteral("X007000Y-001000D03*")});
    // The copper file draws the same pads the same way.
    const QByteArray copper = layer_file(*s.doc, LAYER_COPPER_TOP, plain);
    // Looks for each coordinate line of the paste file in the copper file. This direction only:
    // the copper file also holds objects that have no paste.
    for (const QString &l : lines_of(paste).filter(QRegularExpression(QStringLiteral("^X.*D0[123]\\*$"))))
        QVERIFY2(copper.contains(l.toLatin1()), qPrintable(l));
}

// Covers the rule that sorts the holes: a pad hole is unplated when it leaves no copper around it,
// while a via is plated even without a ring.
void tst_fab_package::plated_split()
{
    scratch s;
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    pad(*s.doc, nullptr, OBJ_PAD, 10000, 10000, T, B, PAD_ROUND, 6000, 6000, 3000);           // plated
    pad(*s.doc, nullptr, OBJ_PAD, 20000, 10000, T, B, PAD_ROUND, 12598, 12598, 12598);       // mounting hole
    // The hole is as wide as the pad, but the height of 3200 leaves copper above and below the
    // 3000 hole, so comparing the width alone would sort it wrongly.
    pad(*s.doc, nullptr, OBJ_PAD, 30000, 10000, T, B, PAD_RECTANGLE, 3000, 3200, 3000);      // copper above and below
    pad(*s.doc, nullptr, OBJ_VIA, 40000, 10000, T, B, PAD_ROUND, 2400, 2400, 1200);           // plated via
    pad(*s.doc, nullptr, OBJ_VIA, 50000, 10000, T, B, PAD_ROUND, 1200, 1200, 1200);           // vias are plated
    pad(*s.doc, nullptr, OBJ_PAD, 60000, 10000, T, T, PAD_ROUND, 6000, 6000, 0);              // no hole
    const fab_hole_sets holes = collect_fab_holes(*s.doc);
    // The four plated holes are the round pad, the rectangle and both vias. The mounting hole is
    // the one unplated, and the surface pad without a hole is in neither set.
    QCOMPARE(holes.plated.size(), 4);
    QCOMPARE(holes.unplated.size(), 1);
    QCOMPARE(holes.unplated.first().x, 20000);
    const QStringList plated = lines_of(write_fab_drill_file(holes.plated, true, QStringLiteral("1.4.3"),
                                                             QStringLiteral("2026-12-18T05:00:00Z")));
    QCOMPARE(plated.mid(0, 5), (QStringList{"M48", "; #@! TF.GenerationSoftware,Molvex,Molvex,1.4.3",
                                            "; #@! TF.CreationDate,2026-12-18T05:00:00Z",
                                            "; #@! TF.FileFunction,Plated,1,2,PTH", "; #@! TF.FilePolarity,Positive"}));
    // Component holes and via holes are tools of their own, each named.
    const int c = plated.indexOf(QStringLiteral("; #@! TA.AperFunction,Plated,PTH,ComponentDrill"));
    const int v = plated.indexOf(QStringLiteral("; #@! TA.AperFunction,Plated,PTH,ViaDrill"));
    QVERIFY(c > 0 && v > c);
    // Both plated pads have a hole of 3000 and share T1 at 0.0300 inch. The two vias with 1200
    // share T2 at 0.0120.
    QCOMPARE(plated.mid(c + 1, 1), QStringList{QStringLiteral("T1C0.0300")});
    QCOMPARE(plated.mid(v + 1, 1), QStringList{QStringLiteral("T2C0.0120")});
    QVERIFY(plated.contains(QStringLiteral("X1000Y-1000")));
    // The mounting hole at x 20000 must be missing here and present in the unplated file below, so
    // a hole cannot end up in both or in neither.
    QVERIFY(!plated.contains(QStringLiteral("X2000Y-1000")));
    const QStringList unplated = lines_of(write_fab_drill_file(holes.unplated, false, QStringLiteral("1.4.3"),
                                                               QStringLiteral("2026-12-18T05:00:00Z")));
    QVERIFY(unplated.contains(QStringLiteral("; #@! TF.FileFunction,NonPlated,1,2,NPTH")));
    QVERIFY(unplated.contains(QStringLiteral("; #@! TA.AperFunction,NonPlated,NPTH,ComponentDrill")));
    QVERIFY(unplated.contains(QStringLiteral("X2000Y-1000")));
}

// Library pads of a three-pad part that no turn maps onto itself (pad 1
// alone on one side, pads 2 and 3 apart on the other, pads of one size).
static QVector<library_pad> three_pads()
{
    // Number, centre, width and height. The box around the pads is centred on 0, 0 in both
    // directions, so a part built around a point has exactly that point as its centre, which the
    // position check in placement_turns() relies on.
    return {{1, QPoint(-3740, 4331), 2362, 3937}, {2, QPoint(3740, 4331), 2362, 3937}, {3, QPoint(0, -4331), 2362, 3937}};
}

// The expected angle is the same for both sides: a part flipped to the bottom still counts its
// turns counter-clockwise as seen on the screen from above, so three quarter turns mean 270 on
// either side.
void tst_fab_package::placement_turns_data()
{
    QTest::addColumn<int>("quarters");   // counter-clockwise on screen
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<int>("rotation");
    for (int q = 0; q < 4; ++q) {
        QTest::addRow("top, %d quarter turns", q) << q << false << 90 * q;
        QTest::addRow("bottom, %d quarter turns", q) << q << true << 90 * q;
    }
}

void tst_fab_package::placement_turns()
{
    QFETCH(int, quarters);
    QFETCH(bool, bottom);
    QFETCH(int, rotation);
    scratch s;
    // An origin away from 0, 0 shows that it is subtracted and that Y is reversed: the part at
    // 100000, 100000 must come out at 100000 - 10000 = 90000 and 200000 - 100000 = 100000.
    s.doc->origin = QPoint(10000, 200000);
    myComponent *q1 = part(*s.doc, QStringLiteral("Q1"), QStringLiteral("BC817"), QStringLiteral("SOT/three.pff"));
    const QPoint at(100000, 100000);
    const int side = bottom ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
    for (const library_pad &l : three_pads()) {
        // Flipped to the bottom as the editor does it (mirrored left to
        // right), then turned counter-clockwise as seen on screen.
        int x = at.x() + (bottom ? -l.at.x() : l.at.x()), y = at.y() + l.at.y();
        for (int i = 0; i < quarters; ++i)
            turn_point(x, y, at.x(), at.y(), false);
        // The pads are stored as upright rectangles, so an odd number of quarter turns has to
        // exchange width and height. Without this the board pads would not match the turned
        // library pads in size.
        const bool swapped = quarters % 2;
        myObject *p = pad(*s.doc, q1, OBJ_PAD, x, y, side, side, PAD_RECTANGLE, swapped ? l.height : l.width,
                          swapped ? l.width : l.height, 0);
        p->number = l.number;
    }
    QStringList warnings;
    QStringList asked;
    // The callback takes the place of the library on disk: it records the link it is asked for and
    // reports success with the three known pads. The test therefore depends on no footprint file.
    const QVector<placement_row> rows = placement_rows(
        *s.doc,
        [&](const QString &link, QVector<library_pad> &pads) {
            asked << link;
            pads = three_pads();
            return true;
        },
        &warnings);
    QCOMPARE(asked, QStringList{QStringLiteral("SOT/three.pff")});
    QVERIFY(warnings.isEmpty());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].rotation, rotation);
    QCOMPARE(rows[0].bottom, bottom);
    // The package is the bare file name, without the folder SOT and the ending .pff.
    QCOMPARE(rows[0].package, QStringLiteral("three"));
    // The centre of the pads (the box around them), from the origin, Y up,
    // at 3937 units a millimetre.
    QCOMPARE(qRound(rows[0].x * 3937), 90000);
    // Converted back to board units and rounded, so that small floating-point errors do not
    // matter. In the CSV, 90000 / 3937 is written as 22.8600 and 100000 / 3937 = 25.40005 as
    // 25.4001.
    QCOMPARE(qRound(rows[0].y * 3937), 100000);
    const QStringList csv = QString::fromUtf8(placement_csv(rows)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(csv, (QStringList{"Designator,Value,Package,Mid X,Mid Y,Rotation,Layer",
                               QStringLiteral("Q1,BC817,three,22.8600,25.4001,%1,%2")
                                   .arg(rotation)
                                   .arg(bottom ? "Bottom" : "Top")}));
}

void tst_fab_package::placement_from_library()
{
    // A part of the shipped library turned once, and one whose link leads nowhere.
    scratch s;
    // Q10 is created before Q2 so that the row order checked below must come from sorting and not
    // from the order in which the parts were added.
    myComponent *q = part(*s.doc, QStringLiteral("Q10"), QStringLiteral("BC817"), QStringLiteral("SOT/SOT95P237X112-3N.pff"));
    myComponent *u = part(*s.doc, QStringLiteral("Q2"), QStringLiteral("X"), QStringLiteral("SOT/missing.pff"));
    myDocument lib(false);
    myComponent *read = nullptr;
    read_options how;
    how.host_file_type = FILE_PROJECT;
    QVERIFY(import_file(source_path(QStringLiteral("data/Library/PCB/SOT/SOT95P237X112-3N.pff")), lib, &read, how));
    // Copies the pads of the imported footprint twice: turned and moved by 50000 for Q10, and
    // unchanged for Q2. Null entries and objects other than pads are passed over.
    for (const myObject *o : read->objects) {
        if (!o || o->kind != OBJ_PAD)
            continue;
        int x = o->node1->x, y = o->node1->y;
        turn_point(x, y, 0, 0, true);   // a quarter turn clockwise: 270 counter-clockwise
        // Height and width are passed in exchanged places because the pad has been turned by a
        // quarter.
        myObject *p = pad(*s.doc, q, OBJ_PAD, x + 50000, y + 50000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, o->shape,
                          o->height, o->width, 0);
        p->number = o->number;
        myObject *p2 = pad(*s.doc, u, OBJ_PAD, o->node1->x, o->node1->y, LAYER_COPPER_TOP, LAYER_COPPER_TOP, o->shape,
                           o->width, o->height, 0);
        p2->number = o->number;
    }
    QStringList warnings;
    const QVector<placement_row> rows =
        placement_rows(*s.doc, library_footprint_pads(source_path(QStringLiteral("data/Library/PCB"))), &warnings);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].designator, QStringLiteral("Q2"));   // natural order: Q2 before Q10
    QCOMPARE(rows[0].rotation, 0);
    QCOMPARE(rows[1].designator, QStringLiteral("Q10"));
    QCOMPARE(rows[1].rotation, 270);
    QCOMPARE(rows[1].package, QStringLiteral("SOT95P237X112-3N"));
    // The single warning belongs to Q2. Its link cannot be read, so there is nothing to compare
    // its pads with and its rotation of 0 is a fallback, whereas the 270 of Q10 is worked out from
    // the library pads.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0], QStringLiteral("Footprint SOT/missing.pff cannot be read for Q2: placed at the centre of the "
                                         "pads, rotation 0."));
}

// One object for each kind of record: a through pad, a bottom surface pad, a via and a bare hole.
// They differ in net, access side and plating, so that each field is seen with more than one
// value.
void tst_fab_package::ipc356_fields()
{
    scratch s;
    s.doc->origin = QPoint(0, 100000);
    myComponent *j1 = part(*s.doc, QStringLiteral("J1"), QStringLiteral("HDR"), QString());
    myComponent *u1 = part(*s.doc, QStringLiteral("U1"), QStringLiteral("LDO"), QString());
    myObject *th = pad(*s.doc, j1, OBJ_PAD, 10000, 60000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_RECTANGLE, 7087, 7087, 3937);
    th->number = 1;
    th->node1->net = 2;
    myObject *smd = pad(*s.doc, u1, OBJ_PAD, 50000, 90000, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM, PAD_RECTANGLE, 2362, 3937, 0);
    smd->number = 12;
    smd->node1->net = 7;
    myObject *v = pad(*s.doc, nullptr, OBJ_VIA, 30000, 100000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_ROUND, 2400, 2400, 1200);
    v->node1->net = 3;
    myObject *hole = pad(*s.doc, nullptr, OBJ_PAD, 200000, 120000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_ROUND, 12598, 12598, 12598);
    // Net 7 has no name and must appear as N$7. The name of net 3 has 20 characters, more than the
    // 14 columns of the net field, so the records use the alias NNAME1 and a P line gives the full
    // name.
    board_net_names names;
    names.names.insert(2, QStringLiteral("+5V"));
    names.names.insert(3, QStringLiteral("A_VERY_LONG_NET_NAME"));
    const QVector<ipc_record> records = ipc356_records(*s.doc, names);
    QCOMPARE(records.size(), 4);
    const QStringList lines = QString::fromLatin1(ipc356_text(records, QStringLiteral("demo"), QStringLiteral("1.4.3"),
                                                              QStringLiteral("2026-12-18T05:00:00Z")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^P  "))),
             (QStringList{"P  JOB   demo", "P  CODE  00", "P  UNITS CUST 1", "P  IMAGE PRIMARY",
                          "P  NNAME1           A_VERY_LONG_NET_NAME"}));
    // The record 999 ends the netlist, so nothing may follow it.
    QCOMPARE(lines.last(), QStringLiteral("999"));
    for (const QString &l : lines)
        QVERIFY2(l.size() <= 80, qPrintable(l));
    const QStringList rec = lines.filter(QRegularExpression(QStringLiteral("^3[12]7")));
    QCOMPARE(rec.size(), 4);
    // Columns (from 1): operation 1-3, net 4-17, ident 21-26, "-" 27, pin
    // 28-31, drill 33-38, access 39-41, X 42-49, Y 50-57, size 58-67,
    // rotation 68-71, mask 73-74.
    auto field = [](const QString &l, int from, int to) { return l.mid(from - 1, to - from + 1); };
    // The expected texts are padded with blanks to the full width of their field, so a value
    // shifted within its field also fails.
    struct expected { const char *op, *net, *ident, *dash, *pin, *drill, *access, *x, *y, *w, *h, *mask; };
    // Lengths are in thousandths of a millimetre, rounded: x 10000 is 0.1 inch or 2540, and y is
    // 100000 - 60000 = 40000 or 10160. The via's 2400 and 1200 become 610 and 305. Round pads give
    // their diameter as the X size and 0 as the Y size. P and U mark plated and unplated holes.
    const expected want[4] = {
        {"317", "+5V           ", "J1    ", "-", "1   ", "D1000P", "A00", "X+002540", "Y+010160", "X1800", "Y1800", "S3"},
        {"327", "N$7           ", "U1    ", "-", "12  ", "      ", "A02", "X+012700", "Y+002540", "X0600", "Y1000", "S2"},
        {"317", "NNAME1        ", "VIA   ", " ", "    ", "D0305P", "A00", "X+007620", "Y+000000", "X0610", "Y0000", "S3"},
        {"317", "N/C           ", "      ", "-", "0   ", "D3200U", "A00", "X+050800", "Y-005080", "X3200", "Y0000", "S3"},
    };
    // The records come in list order (highest layer first): find each by its X.
    for (const expected &e : want) {
        // Skips 41 characters so that the match starts at column 42, where X begins. The text is
        // escaped because the plus sign has a meaning of its own in a pattern. The four X values
        // differ, so exactly one record must match.
        const QStringList match = rec.filter(QRegularExpression(QStringLiteral("^.{41}") + QRegularExpression::escape(e.x)));
        QCOMPARE(match.size(), 1);
        const QString &l = match.first();
        QCOMPARE(field(l, 1, 3), QString(e.op));
        QCOMPARE(field(l, 4, 17), QString(e.net));
        QCOMPARE(field(l, 18, 20), QStringLiteral("   "));
        QCOMPARE(field(l, 21, 26), QString(e.ident));
        QCOMPARE(field(l, 27, 27), QString(e.dash));
        QCOMPARE(field(l, 28, 31), QString(e.pin));
        QCOMPARE(field(l, 32, 32), QStringLiteral(" "));
        QCOMPARE(field(l, 33, 38), QString(e.drill));
        QCOMPARE(field(l, 39, 41), QString(e.access));
        QCOMPARE(field(l, 42, 49), QString(e.x));
        QCOMPARE(field(l, 50, 57), QString(e.y));
        QCOMPARE(field(l, 58, 62), QString(e.w));
        QCOMPARE(field(l, 63, 67), QString(e.h));
        QCOMPARE(field(l, 68, 71), QStringLiteral("R000"));
        QCOMPARE(field(l, 73, 74), QString(e.mask));
    }
    Q_UNUSED(hole);
}

void tst_fab_package::assembly_bom_and_csv()
{
    // A field is quoted if it holds a comma or a quote or starts with a blank, and inner quotes
    // are doubled. The non-ASCII µF needs no quotes, and the line ends in CR LF.
    QCOMPARE(csv_line({QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("say \"hi\""), QStringLiteral(" x"),
                       QStringLiteral("µF")}),
             QStringLiteral("a,\"b,c\",\"say \"\"hi\"\"\",\" x\",µF\r\n"));
    // Digits are compared as numbers, so C2 comes before C10 although plain text order would
    // reverse them. In the last case 9 and 009 have the same value, and the extra letter puts
    // R009a second.
    QVERIFY(natural_less(QStringLiteral("C2"), QStringLiteral("C10")));
    QVERIFY(natural_less(QStringLiteral("C10"), QStringLiteral("R1")));
    QVERIFY(!natural_less(QStringLiteral("R10"), QStringLiteral("R9")));
    QVERIFY(natural_less(QStringLiteral("R9"), QStringLiteral("R009a")));
    QVector<placement_row> rows;
    // Fills in just the three fields that the bill of materials is checked for; position and
    // rotation keep the defaults of placement_row.
    auto row = [&](const char *d, const char *v, const char *p) {
        placement_row r;
        r.designator = QString::fromUtf8(d);
        r.value = QString::fromUtf8(v);
        r.package = QString::fromUtf8(p);
        rows << r;
    };
    row("R10", "10k", "RESC2012X70N");
    row("C1", "100n", "CAPC2012X125N");
    row("R2", "10k", "RESC2012X70N");
    row("R3", "10k", "RESC3216X70N");
    row("C2", "100n", "CAPC2012X125N");
    // Parts are grouped by value and package together: R3 has the same value as R2 and R10 but
    // another package, so it gets its own line. A cell with several designators is quoted because
    // of the comma in it.
    QCOMPARE(QString::fromUtf8(assembly_bom_csv(assembly_bom_rows(rows))),
             QStringLiteral("Comment,Designator,Footprint,Quantity\r\n"
                            "100n,\"C1, C2\",CAPC2012X125N,2\r\n"
                            "10k,\"R2, R10\",RESC2012X70N,2\r\n"
                            "10k,R3,RESC3216X70N,1\r\n"));
}

void tst_fab_package::whole_package()
{
    // A small project: a schematic naming one net, a board with an SMD part,
    // a header, a mounting hole, a via and an outline; the package in
    // memory, then written with its zip.
    myProject p;
    myDocument *board = p.add_document(DOC_BOARD, QStringLiteral("Board"))->doc;
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    myComponent *c1 = part(*board, QStringLiteral("C1"), QStringLiteral("100n"), QStringLiteral("Chip/CAPC2012X125N.pff"));
    // C1 is linked to a footprint in the shipped library and should resolve without a warning. H1
    // below has no link and gives the one warning expected.
    pad(*board, c1, OBJ_PAD, 20000, 20000, T, T, PAD_RECTANGLE, 4000, 5000, 0)->number = 1;
    pad(*board, c1, OBJ_PAD, 27000, 20000, T, T, PAD_RECTANGLE, 4000, 5000, 0)->number = 2;
    myComponent *h1 = part(*board, QStringLiteral("H1"), QStringLiteral("M3"), QString());
    pad(*board, h1, OBJ_PAD, 60000, 60000, T, B, PAD_ROUND, 12598, 12598, 12598)->number = 1;
    pad(*board, nullptr, OBJ_VIA, 40000, 40000, T, B, PAD_ROUND, 2400, 2400, 1200);
    // The outline is 100000 by 80000 units, that is 25.4 by 20.32 mm. Its line is 500 wide, about
    // 0.13 mm, which the tolerance of 0.2 in the size checks allows for.
    shape(*board, OBJ_RECTANGLE, LAYER_BOARD, 0, 0, 100000, 80000, 500, false);
    scripted_reporter rep;
    fab_request r;
    r.directory = dir_.path();
    r.name = QStringLiteral("demo");
    r.program_version = QStringLiteral("1.4.3");
    r.footprint_folder = source_path(QStringLiteral("data/Library/PCB"));
    r.zip = true;
    const fab_result made = write_fab_package(p, r, rep);
    QVERIFY(made.ok());
    QStringList names;
    for (const fab_file &f : made.written)
        names << QFileInfo(f.path).fileName();
    QStringList expected;
    // The order counts: the Gerber names come first so that the checks of the job file can use the
    // same index for expected, gerber_layers() and FilesAttributes, and the zip comes last so that
    // it can be cut off later.
    for (int l : gerber_layers())
        expected << "demo_" + layer_key(l) + ".gbr";
    expected << "demo.gbrjob" << "demo-PTH.drl" << "demo-NPTH.drl" << "demo-cpl.csv" << "demo-bom.csv" << "demo.ipc"
             << "demo-fab.zip";
    QCOMPARE(names, expected);
    // H1 has no link: one warning, and it still has a row.
    QCOMPARE(made.warnings.size(), 1);
    QCOMPARE(made.warnings[0], QStringLiteral("No footprint link for H1: placed at the centre of the pads, rotation 0."));
    // The job file is JSON and names every Gerber file with its function.
    QFile job(dir_.filePath(QStringLiteral("demo.gbrjob")));
    QVERIFY(job.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(job.readAll(), &error).object();
    // Text that is not valid JSON would give an empty object, so the parse error is checked before
    // any value is looked up.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root[QStringLiteral("Header")].toObject()[QStringLiteral("GenerationSoftware")].toObject()
                 [QStringLiteral("Vendor")].toString(), QStringLiteral("Molvex"));
    const QJsonObject specs = root[QStringLiteral("GeneralSpecs")].toObject();
    QCOMPARE(specs[QStringLiteral("LayerNumber")].toInt(), 2);
    QVERIFY(qAbs(specs[QStringLiteral("Size")].toObject()[QStringLiteral("X")].toDouble() - 25.4) < 0.2);
    QVERIFY(qAbs(specs[QStringLiteral("Size")].toObject()[QStringLiteral("Y")].toDouble() - 20.32) < 0.2);
    QCOMPARE(specs[QStringLiteral("ProjectId")].toObject()[QStringLiteral("GUID")].toString(),
             QString::fromLatin1(gerber_project_guid(QStringLiteral("demo"))));
    const QJsonArray files = root[QStringLiteral("FilesAttributes")].toArray();
    QCOMPARE(files.size(), 10);
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject f = files[i].toObject();
        QCOMPARE(f[QStringLiteral("Path")].toString(), expected[i]);
        const int layer = gerber_layers()[i];
        QCOMPARE(f[QStringLiteral("FileFunction")].toString(), QString::fromLatin1(gerber_file_function(layer, false)));
        QCOMPARE(f[QStringLiteral("FilePolarity")].toString(), QString::fromLatin1(gerber_file_polarity(layer)));
        // Compares the file on disk with the job entry, so the two cannot state different
        // functions for the same layer.
        QVERIFY(read_file_bytes(dir_.filePath(expected[i]))
                    .contains("G04 #@! TF.FileFunction," + gerber_file_function(layer, false) + "*\n"));
    }
    // The zip opens and holds every other file, byte for byte.
    const QMap<QString, QByteArray> zipped = unzip(read_file_bytes(dir_.filePath(QStringLiteral("demo-fab.zip"))));
    // The archive cannot contain itself, so the last name is removed. If unzip() meets a fault it
    // returns an empty map, and the comparison of the names fails.
    QStringList inside = expected.mid(0, expected.size() - 1);
    inside.sort();
    QCOMPARE(zipped.keys(), inside);
    for (auto it = zipped.begin(); it != zipped.end(); ++it)
        QCOMPARE(it.value(), read_file_bytes(dir_.filePath(it.key())));
    // Cancel before anything is written leaves the folder as it was.
    QTemporaryDir other;
    scripted_reporter stop;
    // The same request is run again with another reporter and an empty folder, so the cancellation
    // is the only reason for nothing being written.
    stop.cancel_after = 0;
    r.directory = other.path();
    const fab_result cancelled = write_fab_package(p, r, stop);
    QVERIFY(cancelled.cancelled);
    QVERIFY(QDir(other.path()).entryList(QDir::Files).isEmpty());
}

// The guiless form creates a QCoreApplication, so the test runs without a display. The moc file
// has to be included because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_fab_package)
#include "tst_fab_package.moc"
