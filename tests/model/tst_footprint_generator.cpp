// The footprint generator: IPC-7351 nominal lands for a table of packages
// (figures worked out by hand from the package dimensions of each row), the
// IPC names, footprints that read back, pass the library check and keep
// their pads apart at the default clearances with silk off the copper, the
// values it refuses, and molvex-cli make-footprint.
#include "io/file_format.h"
#include "io/library_tree.h"
#include "model/component.h"
#include "model/document.h"
#include "model/footprint_generator.h"
#include "model/globals.h"
#include "rules/clearance.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "key=value key=value" to generator values.
generator_values parse(const QString &text)
{
    generator_values v;
    for (const QString &pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split(QLatin1Char('='));
        v.insert(kv[0], kv[1].toDouble());
    }
    return v;
}

int units(double mm) { return qRound(mm * 3937.0); }

QList<myObject *> objects_of(const myDocument &d, int kind, int layer = -1)
{
    QList<myObject *> out;
    for (myObject *o : d.scene)
        if (o->kind == kind && (layer < 0 || o->layer == layer))
            out.append(o);
    return out;
}

myObject *pad_numbered(const myDocument &d, int number)
{
    for (myObject *o : objects_of(d, OBJ_PAD))
        if (o->number == number)
            return o;
    return nullptr;
}

// Every family with its defaults, and a few other sizes of each.
QList<QPair<QString, QString>> variants()
{
    QList<QPair<QString, QString>> v;
    for (const footprint_family &f : footprint_families())
        v.append({f.key, QString()});
    v << qMakePair(QStringLiteral("chip-resistor"), QStringLiteral("body-length=1.0 body-length-tol=0.05 body-width=0.5 body-width-tol=0.05 terminal=0.25 terminal-tol=0.1"))
      << qMakePair(QStringLiteral("soic"), QStringLiteral("pins=14 body-length=8.65"))
      << qMakePair(QStringLiteral("sot23"), QStringLiteral("pins=3"))
      << qMakePair(QStringLiteral("sot23"), QStringLiteral("pins=6"))
      << qMakePair(QStringLiteral("qfp"), QStringLiteral("pins=64 pitch=0.5 lead-width=0.22 lead-width-tol=0.05"))
      << qMakePair(QStringLiteral("qfn"), QStringLiteral("pins=24 pitch=0.5 lead-width=0.25 exposed-pad=0"))
      << qMakePair(QStringLiteral("dip"), QStringLiteral("pins=28 row-span=15.24 body-width=13.5 body-length=35"))
      << qMakePair(QStringLiteral("header"), QStringLiteral("rows=2 pins=20"))
      << qMakePair(QStringLiteral("radial"), QStringLiteral("polarised=1 body-diameter=8 pitch=3.5"))
      << qMakePair(QStringLiteral("axial"), QStringLiteral("polarised=1"));
    return v;
}

} // namespace

class tst_footprint_generator : public QObject {
    Q_OBJECT
private slots:
    void land_patterns_data();
    void land_patterns();
    void names_data();
    void names();
    void footprints_are_sound_data();
    void footprints_are_sound();
    void refused_values_data();
    void refused_values();
    void cli_writes_the_footprint();
    void cli_refuses_a_bad_option_data();
    void cli_refuses_a_bad_option();
    void cli_help_lists_the_options();
};

void tst_footprint_generator::land_patterns_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("pad_length");   // along the span
    QTest::addColumn<double>("pad_width");    // across it
    QTest::addColumn<double>("centres");      // land centre to land centre across the package
    QTest::addColumn<double>("yard_w");
    QTest::addColumn<double>("yard_h");
    QTest::addColumn<double>("exposed");      // exposed pad's side, 0 without
    // Chips: toe 0.35, heel -0.05, side 0 (0.10, 0, 0 and a 0.15 courtyard
    // below 1.6 mm long).
    QTest::newRow("chip 0402") << "chip-resistor"
        << "body-length=1.0 body-length-tol=0.05 body-width=0.5 body-width-tol=0.05 terminal=0.25 terminal-tol=0.1 height=0.4"
        << "RESC1005X40N" << 0.5 << 0.6 << 0.8 << 1.6 << 0.9 << 0.0;
    QTest::newRow("chip 0603") << "chip-resistor"
        << "body-length=1.6 body-length-tol=0.1 body-width=0.8 body-width-tol=0.1 terminal=0.35 terminal-tol=0.15 height=0.55"
        << "RESC1608X55N" << 0.85 << 0.95 << 1.6 << 3.0 << 1.5 << 0.0;
    // The figures of the nominal 0805 resistor: 1.025 x 1.4 at +-0.9125.
    QTest::newRow("chip 0805") << "chip-resistor" << "" << "RESC2012X70N" << 1.025 << 1.4 << 1.825 << 3.4 << 1.9 << 0.0;
    QTest::newRow("chip 1206") << "chip-capacitor"
        << "body-length=3.2 body-length-tol=0.2 body-width=1.6 body-width-tol=0.15 terminal=0.5 terminal-tol=0.25 height=1.6"
        << "CAPC3216X160N" << 1.1 << 1.8 << 3.0 << 4.6 << 2.3 << 0.0;
    // Gull wings: toe 0.35, heel 0.35, side 0.03.
    QTest::newRow("SOIC-8") << "soic" << "" << "SOIC127P600X175-8N" << 1.95 << 0.6 << 4.95 << 7.4 << 5.4 << 0.0;
    QTest::newRow("SOT-23-5") << "sot23" << "" << "SOT95P280X145-5N" << 1.4 << 0.6 << 2.3 << 4.2 << 3.4 << 0.0;
    // 0.56 mm wide lands would leave 0.24 mm between them at 0.8 mm: narrowed
    // to keep the least gap of 0.26 mm.
    QTest::newRow("QFP-44") << "qfp" << "" << "QFP80P1200X1200X160-44N" << 1.6 << 0.54 << 11.35 << 13.5 << 13.5 << 0.0;
    // No lead: toe 0.30, heel 0, side -0.04.
    QTest::newRow("QFN-16 with exposed pad") << "qfn" << "" << "QFN65P400X400X100-17N" << 0.875 << 0.35 << 3.875
                                             << 5.3 << 5.3 << 2.1;
}

void tst_footprint_generator::land_patterns()
{
    QFETCH(QString, family);
    QFETCH(QString, values);
    QFETCH(QString, name);
    QFETCH(double, pad_length);
    QFETCH(double, pad_width);
    QFETCH(double, centres);
    QFETCH(double, yard_w);
    QFETCH(double, yard_h);
    QFETCH(double, exposed);
    test_state state;
    const footprint_family *f = find_footprint_family(family);
    QVERIFY(f);
    const generated_footprint g = generate_footprint(*f, parse(values));
    QVERIFY2(g.ok(), qPrintable(g.error));
    QCOMPARE(g.name, name);
    QVERIFY(std::abs(g.lands.length() - pad_length) < 1e-6);
    QVERIFY(std::abs(g.lands.x - pad_width) < 1e-6);
    QVERIFY(std::abs(g.lands.centre() - centres) < 1e-6);
    QVERIFY(std::abs(g.courtyard.width() - yard_w) < 1e-6);
    QVERIFY(std::abs(g.courtyard.height() - yard_h) < 1e-6);

    // The document holds the same figures: pad 1 on the left, its partner
    // on the right at the same height, the courtyard on Help.
    const myObject *p1 = pad_numbered(*g.doc, 1);
    QVERIFY(p1);
    QCOMPARE(p1->width, units(pad_length));
    QCOMPARE(p1->height, units(pad_width));
    QCOMPARE(p1->drill, 0);
    QCOMPARE(int(p1->layer_to), int(LAYER_COPPER_TOP));
    const myObject *partner = nullptr;
    for (myObject *o : objects_of(*g.doc, OBJ_PAD))
        if (o->y1 == p1->y1 && o->x1 > 0 && (!partner || o->x1 > partner->x1))
            partner = o;
    QVERIFY(partner);
    QVERIFY(std::abs(partner->x1 - p1->x1 - units(centres)) <= 1);
    const QList<myObject *> yards = objects_of(*g.doc, OBJ_RECTANGLE, LAYER_HELP);
    QCOMPARE(yards.size(), 1);
    QVERIFY(std::abs(yards[0]->width - units(yard_w)) <= 1);
    QVERIFY(std::abs(yards[0]->height - units(yard_h)) <= 1);
    const int pads = objects_of(*g.doc, OBJ_PAD).size();
    const myObject *ep = exposed > 0 ? pad_numbered(*g.doc, pads) : nullptr;
    if (exposed > 0) {
        QVERIFY(ep);
        QCOMPARE(QPoint(ep->x1, ep->y1), QPoint(0, 0));
        QCOMPARE(ep->width, units(exposed));
        QCOMPARE(ep->height, units(exposed));
        QCOMPARE(int(ep->shape), int(PAD_RECTANGLE));
    }
}

void tst_footprint_generator::names_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pads");
    QTest::newRow("0603 capacitor") << "chip-capacitor" << "body-length=1.6 body-width=0.8 terminal=0.35 terminal-tol=0.15 height=0.9"
                                    << "CAPC1608X90N" << 2;
    QTest::newRow("SOIC-14") << "soic" << "pins=14 body-length=8.65" << "SOIC127P600X175-14N" << 14;
    QTest::newRow("SOT-23-3") << "sot23" << "pins=3 lead-span=2.37 height=1.12" << "SOT95P237X112-3N" << 3;
    QTest::newRow("SOT-23-6") << "sot23" << "pins=6" << "SOT95P280X145-6N" << 6;
    QTest::newRow("SOT-223") << "sot223" << "" << "SOT230P700X180-4N" << 4;
    QTest::newRow("QFN-24 no exposed pad") << "qfn" << "pins=24 pitch=0.5 lead-width=0.25 exposed-pad=0"
                                           << "QFN50P400X400X100-24N" << 24;
    QTest::newRow("QFN-24 exposed pad") << "qfn" << "pins=24 pitch=0.5 lead-width=0.25 exposed-pad=2.5"
                                        << "QFN50P400X400X100-25N" << 25;
    QTest::newRow("DIP-14") << "dip" << "pins=14 body-length=19.05" << "DIP762W52P254L1905H508Q14" << 14;
    QTest::newRow("header 1 x 6") << "header" << "" << "HDRV6W64P254_1X6" << 6;
    QTest::newRow("header 2 x 5") << "header" << "rows=2 pins=5" << "HDRV10W64P254_2X5" << 10;
    QTest::newRow("TO-92") << "to92" << "" << "TO254P480X380-3" << 3;
    QTest::newRow("TO-220") << "to220" << "" << "TO254P1016X460-3" << 3;
    QTest::newRow("radial polarised") << "radial" << "polarised=1 height=11" << "CAPPRD254W50D500H1100" << 2;
    QTest::newRow("axial diode") << "axial" << "polarised=1 lead-width=0.8 body-length=5.2 body-diameter=2.7"
                                 << "DIOAD1016W80L520D270" << 2;
}

void tst_footprint_generator::names()
{
    QFETCH(QString, family);
    QFETCH(QString, values);
    QFETCH(QString, name);
    QFETCH(int, pads);
    test_state state;
    const footprint_family *f = find_footprint_family(family);
    QVERIFY(f);
    QCOMPARE(footprint_name(*f, parse(values)), name);
    const generated_footprint g = generate_footprint(*f, parse(values));
    QVERIFY2(g.ok(), qPrintable(g.error));
    QCOMPARE(g.name, name);
    QCOMPARE(g.doc->name, name);
    QCOMPARE(g.doc->edited_component->value, name);
    QCOMPARE(objects_of(*g.doc, OBJ_PAD).size(), pads);
}

void tst_footprint_generator::footprints_are_sound_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("values");
    for (const auto &v : variants())
        QTest::newRow(qPrintable(v.first + QLatin1Char(' ') + v.second)) << v.first << v.second;
}

void tst_footprint_generator::footprints_are_sound()
{
    QFETCH(QString, family);
    QFETCH(QString, values);
    test_state state;
    const footprint_family *f = find_footprint_family(family);
    QVERIFY(f);
    const generated_footprint g = generate_footprint(*f, parse(values));
    QVERIFY2(g.ok(), qPrintable(g.error));

    // Pads numbered 1..n once each; surface-mount pads without a hole on
    // CopperTop only, through-hole pads through the board.
    const QList<myObject *> pads = objects_of(*g.doc, OBJ_PAD);
    QVERIFY(!pads.isEmpty());
    QSet<int> numbers;
    for (const myObject *p : pads) {
        numbers.insert(p->number);
        QVERIFY(p->node1 && p->node1->owner == p);
        if (p->drill == 0)
            QCOMPARE(int(p->layer_to), int(LAYER_COPPER_TOP));
        else
            QCOMPARE(int(p->layer_to), int(LAYER_COPPER_BOTTOM));
    }
    QCOMPARE(numbers.size(), pads.size());
    QVERIFY(numbers.contains(1) && numbers.contains(pads.size()));
    // Pin 1 square where the part has a polarity.
    const bool unpolarised = family.startsWith(QLatin1String("chip")) ||
                             ((family == QLatin1String("radial") || family == QLatin1String("axial")) &&
                              !values.contains(QLatin1String("polarised=1")));
    QCOMPARE(int(pad_numbered(*g.doc, 1)->shape) == int(PAD_RECTANGLE), !unpolarised);

    // Each pair of pads clear at the board's default clearances (the pads
    // are different nets), and every silk line 0.2 mm off every pad (tested
    // as if it were copper, a hair under 0.2 mm for the rounding to units).
    for (int i = 0; i < pads.size(); ++i)
        for (int j = i + 1; j < pads.size(); ++j)
            QVERIFY2(clear(*pads[i], *pads[j], clearance_values()),
                     qPrintable(QStringLiteral("pads %1 and %2").arg(pads[i]->number).arg(pads[j]->number)));
    const QList<myObject *> silk = objects_of(*g.doc, OBJ_POLYLINE, LAYER_SILK_TOP);
    QVERIFY(!silk.isEmpty() || family == QLatin1String("chip-resistor"));
    const clearance_values silk_gap{units(0.19), units(0.19), units(0.19)};
    for (const myObject *s : silk) {
        myObject as_copper = *s;
        as_copper.layer = as_copper.layer_to = LAYER_COPPER_TOP;
        for (const myObject *p : pads)
            QVERIFY2(clear(as_copper, *p, silk_gap), qPrintable(QStringLiteral("silk by pad %1").arg(p->number)));
    }
    // A pin-1 mark on the silk beside the square pad where the pads alone do
    // not tell (every family but the two-terminal unpolarised ones).
    const int marks = objects_of(*g.doc, OBJ_ELLIPSE, LAYER_SILK_TOP).size();
    if (family == QLatin1String("soic") || family == QLatin1String("sot23") || family == QLatin1String("qfp") ||
        family == QLatin1String("qfn") || family == QLatin1String("sot223"))
        QCOMPARE(marks, 1);
    // Ident on the silk, value and courtyard on Help, as the shipped
    // footprints carry them; the courtyard holds every pad.
    QCOMPARE(objects_of(*g.doc, OBJ_IDENT, LAYER_SILK_TOP).size(), 1);
    QCOMPARE(objects_of(*g.doc, OBJ_VALUE, LAYER_HELP).size(), 1);
    const QList<myObject *> yard = objects_of(*g.doc, OBJ_RECTANGLE, LAYER_HELP);
    QCOMPARE(yard.size(), 1);
    const QRect yard_rect(yard[0]->x1, yard[0]->y1, yard[0]->width, yard[0]->height);
    for (const myObject *p : pads)
        QVERIFY(yard_rect.contains(QRect(p->x1 - p->width / 2, p->y1 - p->height / 2, p->width, p->height)));

    // Written into a library folder, it reads back with the same pads and
    // passes the library check.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("SDT")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("PCB/") + g.folder));
    const QString path = dir.filePath(QStringLiteral("PCB/%1/%2.pff").arg(g.folder, g.name));
    QVERIFY(write_file(path, *g.project, FILE_FOOTPRINT));
    myProject back;
    int type = 0;
    QVERIFY(read_file(path, back, type));
    QCOMPARE(type, int(FILE_FOOTPRINT));
    QCOMPARE(objects_of(*back.views.first(), OBJ_PAD).size(), pads.size());
    for (const library_check_line &l : check_library(dir.filePath(QStringLiteral("SDT")), dir.filePath(QStringLiteral("PCB"))))
        QVERIFY2(l.ok, qPrintable(l.text()));
    QVERIFY2(state.reporter.messages.isEmpty(), qPrintable(state.reporter.last_text()));
}

void tst_footprint_generator::refused_values_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("error");
    QTest::newRow("odd SOIC") << "soic" << "pins=9" << "--pins must be even for a SOIC.";
    QTest::newRow("QFP pins not by four") << "qfp" << "pins=45" << "--pins must be a multiple of 4 for a QFP.";
    QTest::newRow("SOT-23 of four") << "sot23" << "pins=4" << "--pins must be 3, 5 or 6 for a SOT-23.";
    QTest::newRow("pins out of range") << "sot23" << "pins=7" << "--pins wants a whole number from 3 to 6.";
    QTest::newRow("half a pin") << "dip" << "pins=8.5" << "--pins wants a whole number from 4 to 64.";
    QTest::newRow("negative length") << "chip-resistor" << "body-width=-1" << "--body-width wants a length from 0.1 to 20 mm.";
    QTest::newRow("unknown option") << "qfn" << "pinz=16" << "The qfn family has no option --pinz.";
    QTest::newRow("span inside the body") << "soic" << "lead-span=3.5"
                                          << "The lead span (--lead-span) must be wider than the body.";
    QTest::newRow("terminals meet") << "chip-capacitor" << "terminal=1.0"
                                    << "The terminals (2 x --terminal) must be shorter than the body (--body-length).";
    QTest::newRow("too many QFN pins") << "qfn" << "pins=32" << "32 pins at this pitch do not fit on the body.";
    QTest::newRow("exposed pad onto the lands") << "qfn" << "exposed-pad=2.9"
        << "The exposed pad (--exposed-pad) comes closer than --pad-gap to the lands; at most 2.48 mm fits.";
    QTest::newRow("lands wider than the pitch") << "header" << "pitch=1.27"
        << "The lands (1.75 mm for these leads) leave less than 0.26 mm between them at this pitch (--pitch).";
    QTest::newRow("lands a hair too close") << "radial" << "pitch=2.0 lead-width=0.95 lead-width-tol=0"
        << "The lands (1.75 mm for these leads) leave less than 0.26 mm between them at this pitch (--pitch).";
}

void tst_footprint_generator::refused_values()
{
    QFETCH(QString, family);
    QFETCH(QString, values);
    QFETCH(QString, error);
    test_state state;
    const footprint_family *f = find_footprint_family(family);
    QVERIFY(f);
    const generated_footprint g = generate_footprint(*f, parse(values));
    QCOMPARE(g.error, error);
    QVERIFY(!g.ok());
    QVERIFY(!g.doc);
    QVERIFY(footprint_name(*f, parse(values)).isEmpty());
}

void tst_footprint_generator::cli_writes_the_footprint()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Into a library folder not made yet.
    const QString out = dir.filePath(QStringLiteral("Mine/REG.pff"));
    const cli_result r = run_molvex_cli({QStringLiteral("make-footprint"), QStringLiteral("sot23"), out,
                                         QStringLiteral("--pins"), QStringLiteral("6"), QStringLiteral("--pitch"),
                                         QStringLiteral("0.95")},
                                        source_path(QStringLiteral("data")));
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out).trimmed(), QStringLiteral("SOT95P280X145-6N -> %1").arg(out));
    // The file is the one the generator makes: the same XML, and it opens
    // as a footprint file with six pads.
    test_state state;
    QByteArray xml;
    QVERIFY(read_container(out, xml));
    generator_values v;
    v.insert(QStringLiteral("pins"), 6);
    const generated_footprint g = generate_footprint(*find_footprint_family(QStringLiteral("sot23")), v);
    QVERIFY(g.ok());
    QCOMPARE(xml, build_xml(*g.project, FILE_FOOTPRINT));
    myProject back;
    int type = 0;
    QVERIFY(read_file(out, back, type));
    QCOMPARE(type, int(FILE_FOOTPRINT));
    QCOMPARE(objects_of(*back.views.first(), OBJ_PAD).size(), 6);
}

void tst_footprint_generator::cli_refuses_a_bad_option_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown family") << QStringList{"soic9", "x.pff"}
                                    << "Unknown footprint family \"soic9\"; the families are chip-resistor, chip-capacitor, soic, sot23, sot223, qfp, qfn, dip, header, to92, to220, radial, axial.";
    QTest::newRow("unknown option") << QStringList{"qfp", "x.pff", "--pinz", "44"}
                                    << "The qfp family has no option --pinz (molvex-cli make-footprint qfp --help).";
    QTest::newRow("not a number") << QStringList{"qfp", "x.pff", "--pitch", "0,8"} << "--pitch: \"0,8\" is not a number.";
    QTest::newRow("no value") << QStringList{"qfp", "x.pff", "--pitch"} << "--pitch wants a value.";
    QTest::newRow("out of range") << QStringList{"qfp", "x.pff", "--pins", "4"} << "--pins wants a whole number from 8 to 256.";
    QTest::newRow("no file") << QStringList{"qfp"} << "Usage: molvex-cli make-footprint FAMILY OUT.pff [--OPTION VALUE...]";
}

void tst_footprint_generator::cli_refuses_a_bad_option()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const cli_result r = run_molvex_cli(QStringList{QStringLiteral("make-footprint")} + args, dir.path());
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, error);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.pff"))));
}

void tst_footprint_generator::cli_help_lists_the_options()
{
    const cli_result all = run_molvex_cli({QStringLiteral("make-footprint"), QStringLiteral("--help")});
    QCOMPARE(all.code, 0);
    const QString text = QString::fromUtf8(all.out);
    for (const footprint_family &f : footprint_families()) {
        QVERIFY2(text.contains(QLatin1String("\n") + f.key + QLatin1String("  (")), qPrintable(f.key));
        for (const generator_option &o : f.options)
            QVERIFY2(text.contains(QStringLiteral("--%1 ").arg(o.key)), qPrintable(o.key));
    }
    const cli_result one = run_molvex_cli({QStringLiteral("make-footprint"), QStringLiteral("qfn"), QStringLiteral("--help")});
    QCOMPARE(one.code, 0);
    const QString qfn = QString::fromUtf8(one.out);
    QVERIFY(qfn.startsWith(QLatin1String("qfn  (QFN, folder QFN)\n")));
    QVERIFY(qfn.contains(QRegularExpression(QStringLiteral("--exposed-pad MM +Exposed pad \\(0: none\\), default 2.1 mm\n"))));
    QVERIFY(qfn.contains(QRegularExpression(QStringLiteral("--pins N +Pins, default 16\n"))));
    QVERIFY(!qfn.contains(QLatin1String("soic")));
    // The command is listed under Library in the program's help.
    const cli_result top = run_molvex_cli({QStringLiteral("--help")});
    const QString help = QString::fromUtf8(top.out);
    QVERIFY(help.indexOf(QLatin1String("make-footprint")) > help.indexOf(QLatin1String("Library:")));
}

QTEST_GUILESS_MAIN(tst_footprint_generator)
#include "tst_footprint_generator.moc"
