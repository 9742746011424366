// The walk over a board that feeds the Gerber writer: which objects go into
// which layer's file, the aperture and blocks of each kind and pad shape,
// whole files of one small board, the file names of a run and its checked
// writing. Every file written here is read back by the plot reader.
#include "font/vector_font.h"
#include "gerber_fixtures.h"
#include "model/globals.h"
#include "output/gerber_plot.h"
#include "output/gerber_writer.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace gerber_fixtures;

// One object of a kind on a layer of a scratch board.
struct scratch {
    // Declared before doc because members are constructed in declaration order, and doc's
    // initialiser already calls add_document on project.
    myProject project;
    myDocument *doc;
    scratch() : doc(project.add_document(DOC_BOARD, QStringLiteral("Board"))->doc) {}
};

// Empty parts are dropped, so the newline at the end of a file adds no line and the size checks
// below count real lines. Only "\n" splits: a carriage return would stay on its line and break the
// exact comparisons.
QStringList lines_of(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The body of one object's blocks (what follows "G01*" and precedes "M02*").
QStringList blocks_of(const myObject &o, bool board_and_drills = false)
{
    // Each call starts a fresh writer, so the object's aperture, if it has one, gets the first
    // number, D10, whatever was written before. The expected lists below depend on that.
    gerber_writer w(QStringLiteral("c"));
    write_gerber_object(w, o, false, board_and_drills);
    QStringList l = lines_of(w.finish());
    // If "G01*" were missing, indexOf would give -1 and the whole header would stay in the result,
    // so a comparison would show it. An object without blocks leaves just the last line here, and
    // removeLast then makes the list empty.
    l = l.mid(l.indexOf(QStringLiteral("G01*")) + 1);
    l.removeLast();
    return l;
}

// A failed plot is only warned about, and whatever is in out is returned. The caller's comparison
// of lines or bytes is what makes the test fail.
QByteArray layer_file(const myDocument &doc, int layer, const gerber_options &options = gerber_options())
{
    QByteArray out;
    QString error;
    if (!write_gerber_layer(doc, layer, options, out, &error))
        qWarning("%s", qPrintable(error));
    return out;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in declaration order, taking the rows of a
// slot from the one with the same name plus "_data", so the two must be renamed together. Most
// slots build their own board; the font and dir_ are what they share.
class tst_gerber_plot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void selection_rule_data();
    void selection_rule();
    void apertures_data();
    void apertures();
    void pad_blocks_data();
    void pad_blocks();
    void shape_blocks();
    void texts_and_planes();
    void files_of_one_board();
    void only_selected();
    void board_and_drills();
    void file_names();
    void layers_in_use_start_ticked_data();
    void layers_in_use_start_ticked();
    void writing_files();
    void cancel_writes_nothing();
    void beyond_the_format_keeps_the_old_file();

private:
    test_state state_;
    // Removed with its contents when the test object goes. The slots that write use separate names
    // in it (run, cancelled, far_CopperTop.gbr); cancel_writes_nothing needs a folder of its own
    // because it checks that no file is there.
    QTemporaryDir dir_;
};

void tst_gerber_plot::initTestCase()
{
    // Loaded once for all slots, since text strokes come from the font. A failure here stops the
    // run before any other slot starts.
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
    QVERIFY(dir_.isValid());
}

// Each row gives the kind and layer pair of one object and the complete set of files that take it.
// Any layer missing from the list must refuse the object, and the order within the list does not
// matter.
void tst_gerber_plot::selection_rule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("board_and_drills");
    QTest::addColumn<QList<int>>("layers");   // the files it goes into
    // Plain ints, because a value streamed into a row must have exactly the type of its column.
    // The other constants are cast to int for the same reason.
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    // Two different layers make a through hole: it goes into both copper files and opens both
    // masks, but gets no paste.
    QTest::newRow("through pad") << int(OBJ_PAD) << T << B << false
                                 << QList<int>{LAYER_MASK_TOP, T, B, LAYER_MASK_BOTTOM};
    // Surface pads open the mask and the stencil of their side.
    QTest::newRow("top pad") << int(OBJ_PAD) << T << T << false << QList<int>{LAYER_PASTE_TOP, LAYER_MASK_TOP, T};
    QTest::newRow("bottom pad") << int(OBJ_PAD) << B << B << false
                                << QList<int>{B, LAYER_MASK_BOTTOM, LAYER_PASTE_BOTTOM};
    // A via on one side is no pad to solder: no paste.
    QTest::newRow("top via") << int(OBJ_VIA) << T << T << false << QList<int>{LAYER_MASK_TOP, T};
    // Board-and-drills mode takes a through hole whatever the layer (it plots the Board layer).
    QTest::newRow("through via, board and drills") << int(OBJ_VIA) << T << B << true << gerber_layers();
    // The mode changes nothing for a pad with equal layers: the list is the same as for the top
    // pad above.
    QTest::newRow("top pad, board and drills") << int(OBJ_PAD) << T << T << true
                                               << QList<int>{LAYER_PASTE_TOP, LAYER_MASK_TOP, T};
    // From here on the layer files are those of the object's own layer alone. Unlike a pad, a
    // track or plane on copper opens no mask.
    QTest::newRow("track") << int(OBJ_WIRE) << T << T << false << QList<int>{T};
    QTest::newRow("paste polygon") << int(OBJ_POLYGON) << int(LAYER_PASTE_TOP) << int(LAYER_PASTE_TOP) << false
                                   << QList<int>{LAYER_PASTE_TOP};
    QTest::newRow("silk text") << int(OBJ_TEXT) << int(LAYER_SILK_TOP) << int(LAYER_SILK_TOP) << false
                               << QList<int>{LAYER_SILK_TOP};
    QTest::newRow("ident") << int(OBJ_IDENT) << int(LAYER_SILK_BOTTOM) << int(LAYER_SILK_BOTTOM) << false
                           << QList<int>{LAYER_SILK_BOTTOM};
    QTest::newRow("plane") << int(OBJ_GROUNDPLANE) << B << B << false << QList<int>{B};
    QTest::newRow("help ellipse") << int(OBJ_ELLIPSE) << int(LAYER_HELP) << int(LAYER_HELP) << false
                                  << QList<int>{LAYER_HELP};
    // Placed on top copper, where a track would be taken, so that the refusal can come from the
    // kind alone.
    for (int kind : {int(OBJ_VALUE), int(OBJ_PIN), int(OBJ_PORT), int(OBJ_POWER), int(OBJ_PARTPIN)})
        QTest::newRow(qPrintable(kind_name(kind) + QStringLiteral(" never"))) << kind << T << T << false << QList<int>{};
}

void tst_gerber_plot::selection_rule()
{
    QFETCH(int, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, board_and_drills);
    QFETCH(QList<int>, layers);
    // A bare object without document or nodes: kind, the two layers, the selection and the options
    // have to be enough to decide.
    myObject o(static_cast<unsigned char>(kind));
    o.layer = static_cast<unsigned char>(from);
    o.layer_to = static_cast<unsigned char>(to);
    gerber_options options;
    options.board_and_drills = board_and_drills;
    for (int l : gerber_layers())
        QVERIFY2(gerber_takes(o, l, options) == layers.contains(l), qPrintable(layer_key(l)));
    // "Only selected?" leaves out what is not selected, and keeps what is.
    options.only_selected = true;
    // The row's board_and_drills is still set, so the selection must outweigh that mode too: the
    // through via that all ten files took a moment ago is now refused by all ten.
    for (int l : gerber_layers())
        QVERIFY(!gerber_takes(o, l, options));
    o.selected = true;
    for (int l : gerber_layers())
        QCOMPARE(gerber_takes(o, l, options), layers.contains(l));
}

// The expected text is the aperture's shape letter and its size in inches, where 100000 units make
// an inch. The fifth decimal is cut, not rounded: 3937 gives 0.0393. An empty text means that the
// object defines no aperture.
void tst_gerber_plot::apertures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<bool>("board_and_drills");
    QTest::addColumn<QString>("expected");
    // pen widths are given as width for the pen-drawn kinds
    QTest::newRow("track") << int(OBJ_WIRE) << 0 << 1500 << 0 << false << false << "C,0.0150";
    // Filled or not, a rectangle or ellipse needs its pen, because its outline is stroked after
    // the filled region (see shape_blocks). A filled polygon is a region alone and needs none.
    QTest::newRow("filled rectangle keeps its pen") << int(OBJ_RECTANGLE) << 0 << 500 << 0 << true << false << "C,0.0050";
    QTest::newRow("filled ellipse keeps its pen") << int(OBJ_ELLIPSE) << 0 << 1000 << 0 << true << false << "C,0.0100";
    QTest::newRow("open polygon") << int(OBJ_POLYGON) << 0 << 700 << 0 << false << false << "C,0.0070";
    QTest::newRow("filled polygon is a region") << int(OBJ_POLYGON) << 0 << 700 << 0 << true << false << "";
    // The pen follows from the text height of 12 that apertures() sets, not from the row's width,
    // which is 0.
    QTest::newRow("text of height 12") << int(OBJ_TEXT) << 0 << 0 << 0 << false << false << "C,0.0060";
    // For a plane the shape column holds its style, which divides the line width by 1, 2 or 4:
    // 2500 gives 2500, 1250 and 625, and the last is cut to 0.0062.
    QTest::newRow("plane style 0") << int(OBJ_GROUNDPLANE) << 0 << 2500 << 0 << false << false << "C,0.0250";
    QTest::newRow("plane style 1") << int(OBJ_GROUNDPLANE) << 1 << 2500 << 0 << false << false << "C,0.0125";
    QTest::newRow("plane style 2") << int(OBJ_GROUNDPLANE) << 2 << 2500 << 0 << false << false << "C,0.0062";
    QTest::newRow("round pad 1.4 mm") << int(OBJ_PAD) << int(PAD_ROUND) << 5511 << 5511 << false << false << "C,0.0551";
    // With unequal sides a round pad is no longer a circle and becomes a region, so it has no
    // aperture.
    QTest::newRow("oval pad is a region") << int(OBJ_PAD) << int(PAD_ROUND) << 5511 << 3937 << false << false << "";
    QTest::newRow("rectangular pad") << int(OBJ_PAD) << int(PAD_RECTANGLE) << 5511 << 3937 << false << false << "R,0.0551X0.0393";
    // The circle has the diameter of the shorter side, 4000; moving it along the longer side makes
    // the pad (see pad_blocks_data).
    QTest::newRow("rounded pad") << int(OBJ_PAD) << int(PAD_ROUNDED_RECTANGLE) << 6000 << 4000 << false << false << "C,0.0400";
    QTest::newRow("unknown pad shape") << int(OBJ_PAD) << 7 << 6000 << 4000 << false << false << "";
    QTest::newRow("via ignores its height") << int(OBJ_VIA) << 0 << 5000 << 3000 << false << false << "C,0.0500";
    // In this mode the hole counts, not the copper: the drill of 3149 set in apertures() replaces
    // the width of 5000.
    QTest::newRow("via drilled 0.8 mm") << int(OBJ_VIA) << 0 << 5000 << 5000 << false << true << "C,0.0314";
    QTest::newRow("value") << int(OBJ_VALUE) << 0 << 0 << 0 << false << false << "";
}

void tst_gerber_plot::apertures()
{
    QFETCH(int, kind);
    QFETCH(int, shape);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, fill);
    QFETCH(bool, board_and_drills);
    QFETCH(QString, expected);
    myObject o(static_cast<unsigned char>(kind));
    o.shape = static_cast<unsigned char>(shape);
    o.fill = fill;
    o.text_height = 12;
    o.drill = 3149;
    // This relies on the order of the kind constants: those up to OBJ_POLYGON are drawn with a
    // pen. Their width gets a decoy of 99999, so an aperture taken from the wrong field would read
    // 0.9999.
    if (kind <= OBJ_POLYGON) {
        o.pen_width = width + 0.9;   // truncated
        o.width = 99999;
    } else {
        o.width = width;
        o.height = height;
    }
    QCOMPARE(QString::fromLatin1(aperture_definition(o, board_and_drills)), expected);
}

// The pad sits at (100000, 50000). Coordinates are written in ten-thousandths of an inch with Y
// negated, hence X010000Y-005000. D03 flashes the aperture, D02 moves without drawing and D01
// draws.
void tst_gerber_plot::pad_blocks_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("round") << int(PAD_ROUND) << 5511 << 5511 << QStringList{"D10*", "X010000Y-005000D03*"};
    QTest::newRow("rectangle") << int(PAD_RECTANGLE) << 5511 << 3937 << QStringList{"D10*", "X010000Y-005000D03*"};
    // Stroked between the end circles' centres, |w - h| / 2 from the centre.
    QTest::newRow("rounded, wide") << int(PAD_ROUNDED_RECTANGLE) << 10000 << 4000
                                   << QStringList{"D10*", "X009700Y-005000D02*", "X010300Y-005000D01*"};
    // The difference of 6001 halves to 3000 with the odd unit dropped, so the stroke runs from y
    // 53000 to y 47000, the larger screen y first.
    QTest::newRow("rounded, tall") << int(PAD_ROUNDED_RECTANGLE) << 4000 << 10001
                                   << QStringList{"D10*", "X010000Y-005300D02*", "X010000Y-004700D01*"};
    // With equal sides the stroke would have no length, so a single flash takes its place.
    QTest::newRow("rounded, square") << int(PAD_ROUNDED_RECTANGLE) << 6000 << 6000 << QStringList{"D10*", "X010000Y-005000D03*"};
    // An unknown shape yields nothing at all, not even the line that selects an aperture.
    QTest::newRow("unknown shape") << 5 << 6000 << 6000 << QStringList{};
}

void tst_gerber_plot::pad_blocks()
{
    QFETCH(int, shape);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, expected);
    scratch s;
    myObject *p = pad(*s.doc, nullptr, OBJ_PAD, 100000, 50000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, shape, width, height, 0);
    QCOMPARE(blocks_of(*p), expected);
}

// G36 and G37 enclose a region, which is filled from its contour and uses no aperture. That is why
// "D10*" is missing where an object is a region alone, and comes after the region where an outline
// follows.
void tst_gerber_plot::shape_blocks()
{
    scratch s;
    // An oval pad is the filled ellipse of the screen and the clearance model.
    myObject *oval = pad(*s.doc, nullptr, OBJ_PAD, 100000, 50000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_ROUND, 5511, 3937, 0);
    QStringList b = blocks_of(*oval);
    QCOMPARE(b.first(), QStringLiteral("G36*"));
    QCOMPARE(b.last(), QStringLiteral("G37*"));
    // One move, 35 draws and the draw back to the start make 37 lines; G36 and G37 bring them to
    // 39.
    QCOMPARE(b.size(), 36 + 3);   // 36 vertices and the closing draw
    // Half of 5511 is 2755, so the right end lies at 102755, which is cut to 10275.
    QCOMPARE(b[1], QStringLiteral("X010275Y-005000D02*"));   // 0 degrees: the right end
    QVERIFY(!b.join(QString()).contains(QStringLiteral("D03")));

    // An open rectangle is its pen outline, corner by corner.
    myObject *rect = shape(*s.doc, OBJ_RECTANGLE, LAYER_SILK_TOP, 10000, 20000, 30000, 40000, 500, false);
    // The shape is given by left, top, width and height: the right side is 10000 + 30000 and the
    // bottom 20000 + 40000. Four corners take five lines, because the last draw returns to the
    // first corner.
    const QStringList outline{"X001000Y-002000D02*", "X004000Y-002000D01*", "X004000Y-006000D01*",
                              "X001000Y-006000D01*", "X001000Y-002000D01*"};
    QCOMPARE(blocks_of(*rect), QStringList{"D10*"} + outline);
    // A filled one is its region, then the same outline.
    rect->fill = true;
    QCOMPARE(blocks_of(*rect), (QStringList{"G36*"} + outline + QStringList{"G37*", "D10*"} + outline));
    // A filled polygon is its region alone; an open one its closed outline.
    const QPolygon tri({QPoint(0, 0), QPoint(10000, 0), QPoint(0, 10000)});
    myObject *poly = polygon(*s.doc, OBJ_POLYGON, LAYER_COPPER_TOP, tri, 700, true);
    // The first point is repeated to close the contour. A zero is expected as 00000, one digit
    // shorter than the other values here.
    const QStringList closed{"X00000Y00000D02*", "X001000Y00000D01*", "X00000Y-001000D01*", "X00000Y00000D01*"};
    QCOMPARE(blocks_of(*poly), QStringList{"G36*"} + closed + QStringList{"G37*"});
    poly->fill = false;
    QCOMPARE(blocks_of(*poly), QStringList{"D10*"} + closed);
    // A polyline of one point is a move alone.
    myObject *line = polygon(*s.doc, OBJ_POLYLINE, LAYER_SILK_TOP, QPolygon(QVector<QPoint>{QPoint(5, 5)}), 500, false);
    // 5 units are less than one step of the file's ten-unit grid, so both coordinates are cut to
    // zero, and Y carries no minus sign.
    QCOMPARE(blocks_of(*line), (QStringList{"D10*", "X00000Y00000D02*"}));

    // Ellipse outlines: a vertex every 10, 5 or 2 degrees by size, closed.
    auto vertices = [&](int w, int h, bool fill) {
        // Counting "D0" catches moves, draws and flashes but not the selection "D10*" or the
        // region codes. The ellipses pile up on the scratch board, which does no harm as blocks_of
        // writes just the one it is given.
        myObject *e = shape(*s.doc, OBJ_ELLIPSE, LAYER_SILK_TOP, 0, 0, w, h, 500, fill);
        return blocks_of(*e).filter(QStringLiteral("D0")).size();
    };
    // The limits are tested at their edges: 20000 still steps by 10 degrees (36 vertices), 20001
    // by 5 (72), and 40001 by 2 (180). The extra line is the closing draw.
    QCOMPARE(vertices(20000, 20000, false), 36 + 1);
    QCOMPARE(vertices(20001, 10000, false), 72 + 1);
    QCOMPARE(vertices(40001, 10000, false), 180 + 1);
    // Filled, the same 37 lines come twice: once as the region and once as the outline.
    QCOMPARE(vertices(20000, 10000, true), 2 * (36 + 1));
    // The box starts at (10000, 20000) and measures 20000 by 10000, so the centre is (30000 -
    // 10000, 25000) and the right end, where the outline starts and closes, is (30000, 25000).
    myObject *e = shape(*s.doc, OBJ_ELLIPSE, LAYER_SILK_TOP, 10000, 20000, 20000, 10000, 500, false);
    const QStringList eb = blocks_of(*e);
    QCOMPARE(eb[1], QStringLiteral("X003000Y-002500D02*"));   // (cx + rx, cy)
    QCOMPARE(eb.last(), QStringLiteral("X003000Y-002500D01*"));
}

void tst_gerber_plot::texts_and_planes()
{
    scratch s;
    myObject *t = io_fixtures::place(*s.doc, io_fixtures::text(*s.doc, LAYER_SILK_TOP, 10000, 20000, QStringLiteral("I."), 'R', false));
    const QStringList b = blocks_of(*t);
    // The aperture, then a dot flashed and segments stroked as the font gives them.
    QPolygon dots, segments;
    // The expected counts come from the font routine itself, so this checks how strokes turn into
    // blocks, not the form of the letters. The check for segments keeps the counts from agreeing
    // at zero.
    text_strokes(*t, t->text, t->text_origin.x(), t->text_origin.y(), dots, segments, false);
    QVERIFY(!segments.isEmpty());
    QCOMPARE(b.first(), QStringLiteral("D10*"));
    QCOMPARE(b.filter(QStringLiteral("D03")).size(), dots.size());
    // Segments are pairs of points, and each pair gets its own move and draw, even where one
    // stroke begins at the end of another.
    QCOMPARE(b.filter(QStringLiteral("D02")).size(), segments.size() / 2);
    QCOMPARE(b.filter(QStringLiteral("D01")).size(), segments.size() / 2);
    // A text without characters still selects its aperture and then draws nothing.
    t->text.clear();
    QCOMPARE(blocks_of(*t), QStringList{"D10*"});

    myObject *plane = polygon(*s.doc, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM,
                              QPolygon({QPoint(0, 0), QPoint(50000, 0), QPoint(0, 50000)}), 1000, false);
    plane->width = 2500;
    // The fill lines are pairs of points as well. The fifth point has no partner and must be left
    // out, and the plane's outline must not appear in the file.
    plane->fill_lines << QPoint(0, 10000) << QPoint(30000, 10000) << QPoint(0, 20000) << QPoint(20000, 20000) << QPoint(7, 7);
    QCOMPARE(blocks_of(*plane), (QStringList{"D10*", "X00000Y-001000D02*", "X003000Y-001000D01*", "X00000Y-002000D02*",
                                             "X002000Y-002000D01*"}));
    plane->fill_lines.clear();
    QCOMPARE(blocks_of(*plane), QStringList{"D10*"});
}

// Checks how objects share apertures in one file. The two tracks of 1500 use one definition, and
// the value on the copper layer must leave no trace, neither an aperture nor a block.
void tst_gerber_plot::files_of_one_board()
{
    scratch s;
    node_data *a = io_fixtures::node(*s.doc, 0, 0);
    node_data *b = io_fixtures::node(*s.doc, 10000, 0);
    node_data *c = io_fixtures::node(*s.doc, 10000, 10000);
    node_data *d = io_fixtures::node(*s.doc, 0, 10000);
    track(*s.doc, LAYER_COPPER_TOP, a, b, 1500);
    track(*s.doc, LAYER_COPPER_TOP, b, c, 1500);
    track(*s.doc, LAYER_COPPER_TOP, c, d, 2500);
    pad(*s.doc, nullptr, OBJ_PAD, 50000, 0, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_ROUND, 6000, 6000, 3000);
    myObject *value = s.doc->create_object(OBJ_VALUE);
    value->layer = LAYER_COPPER_TOP;
    value->text = QStringLiteral("10k");
    io_fixtures::place(*s.doc, value);

    gerber_options options;
    options.program_version = QStringLiteral("1.4.3");
    const QStringList top = lines_of(layer_file(*s.doc, LAYER_COPPER_TOP, options));
    // Numbers start at 10 and follow the order in which sizes are first met: tracks of 1500 and
    // 2500, then the pad of 6000.
    QCOMPARE(top.mid(0, 7), (QStringList{"G04 Gerber R-274X file produced by Molvex 1.4.3*", "%FSLAX24Y24*%", "%MOIN*%",
                                         "%ADD10C,0.0150*%", "%ADD11C,0.0250*%", "%ADD12C,0.0600*%", "G01*"}));
    // Both narrow tracks select D10, although it is already current for the second one. The
    // definition line does not match, since a "C" follows its number.
    QCOMPARE(top.filter(QStringLiteral("D10*")).size(), 2);
    QCOMPARE(top.filter(QStringLiteral("D03*")).size(), 1);
    QCOMPARE(top.last(), QStringLiteral("M02*"));
    // The mask opens over the pad with the pad's own size.
    const QStringList mask = lines_of(layer_file(*s.doc, LAYER_MASK_TOP, options));
    QCOMPARE(mask, (QStringList{"G04 Gerber R-274X file produced by Molvex 1.4.3*", "%FSLAX24Y24*%", "%MOIN*%",
                                "%ADD10C,0.0600*%", "G01*", "D10*", "X005000Y00000D03*", "M02*"}));
    // A layer without objects: six lines.
    const QStringList paste = lines_of(layer_file(*s.doc, LAYER_PASTE_TOP, options));
    // One aperture is defined even when no object needs it, so six lines is the mark of an empty
    // layer, which only_selected uses.
    QCOMPARE(paste, (QStringList{"G04 Gerber R-274X file produced by Molvex 1.4.3*", "%FSLAX24Y24*%", "%MOIN*%",
                                 "%ADD10C,0.0550*%", "G01*", "M02*"}));
}

void tst_gerber_plot::only_selected()
{
    myProject p;
    myDocument *doc = build_board(p);
    gerber_options options;
    options.only_selected = true;
    // build_board selects nothing, so each of the ten files must come down to the six lines of an
    // empty layer.
    for (int l : gerber_layers())
        QCOMPARE(lines_of(layer_file(*doc, l, options)).size(), 6);
    // The selected component brings its pads and ident, nothing else.
    for (myObject *o : doc->components.first()->objects)
        o->selected = true;
    const QByteArray silk = layer_file(*doc, LAYER_SILK_TOP, options);
    // The pattern matches whole selection lines, D10 to D19, and not the definitions. One line
    // means that one object was plotted.
    QCOMPARE(lines_of(silk).filter(QRegularExpression(QStringLiteral("^D1\\d\\*$"))).size(), 1);   // the ident only
    const QByteArray top = layer_file(*doc, LAYER_COPPER_TOP, options);
    // Pad and track start at the same point, so only the code behind the coordinates tells them
    // apart: D03 is the pad's flash, D02 would be the move that begins the track.
    QVERIFY(top.contains("X002000Y-003000D03*"));    // the round pad
    QVERIFY(!top.contains("X002000Y-003000D02*"));   // not the track from it
}

void tst_gerber_plot::board_and_drills()
{
    myProject p;
    myDocument *doc = build_board(p);
    gerber_options options;
    options.board_and_drills = true;
    const QStringList l = lines_of(layer_file(*doc, LAYER_BOARD, options));
    // Holes are counted by the same test as in the selection rule, two different layers, so the
    // figure follows build_board if that board gains or loses holes.
    int through = 0;
    for (const myObject *o : doc->scene)
        through += (o->kind == OBJ_PAD || o->kind == OBJ_VIA) && o->layer != o->layer_to;
    QCOMPARE(l.filter(QStringLiteral("D03*")).size(), through);
    // Every hole a flash of its drill; the outline stays.
    QCOMPARE(l.filter(QStringLiteral("C,0.0300*%")).size(), 1);   // 3000 drill of the round pad
    QVERIFY(l.contains(QStringLiteral("X022000Y-006000D03*")));   // the via
    QVERIFY(!l.join(QString()).contains(QStringLiteral("G36")));
    // The four sides of the outline. Any further draw would mean that something else was plotted
    // along with the holes.
    QCOMPARE(l.filter(QStringLiteral("D01*")).size(), 4);
}

void tst_gerber_plot::file_names()
{
    QCOMPARE(gerber_layers().size(), 10);
    // The result follows the order of the layers passed in, copper before silk here, although
    // gerber_layers() has silk first.
    const QList<gerber_file> g = gerber_file_list({LAYER_COPPER_TOP, LAYER_SILK_TOP}, QStringLiteral("/out"), QStringLiteral("demo"), false);
    QCOMPARE(g.size(), 2);
    QCOMPARE(g[0].path, QStringLiteral("/out/demo_CopperTop.gbr"));
    QCOMPARE(g[0].layer, int(LAYER_COPPER_TOP));
    QCOMPARE(g[1].path, QStringLiteral("/out/demo_SilkTop.gbr"));
    // In this mode the ten layers shrink to one file for the Board layer. The base name is used as
    // given, so the caller has to put "_board_and_drills" into it.
    const QList<gerber_file> b = gerber_file_list(gerber_layers(), QStringLiteral("/out"), QStringLiteral("demo_board_and_drills"), true);
    QCOMPARE(b.size(), 1);
    QCOMPARE(b[0].path, QStringLiteral("/out/demo_board_and_drills.gbr"));
    QCOMPARE(b[0].layer, int(LAYER_BOARD));

    scratch s;
    QVERIFY(gerber_flagged_layers(*s.doc).isEmpty());
    // Index 2 of a layer's state is the flag that gerber_flagged_layers reads.
    s.doc->layer_state[LAYER_SILK_TOP][2] = 1;
    s.doc->layer_state[LAYER_COPPER_TOP][2] = 1;
    s.doc->layer_state[LAYER_WIRE][2] = 1;   // not a board layer
    QCOMPARE(gerber_flagged_layers(*s.doc), (QList<int>{LAYER_SILK_TOP, LAYER_COPPER_TOP}));
}

// The columns give words naming the objects to place, the layers flagged beforehand, those found
// in use and those flagged at the end. The lists are compared whole, so their order counts, unlike
// in selection_rule.
void tst_gerber_plot::layers_in_use_start_ticked_data()
{
    using L = QList<int>;
    QTest::addColumn<QString>("what");
    QTest::addColumn<L>("flagged_before");
    QTest::addColumn<L>("in_use");
    QTest::addColumn<L>("flagged_after");
    const L none;
    // An empty board: nothing to tick.
    QTest::newRow("empty board") << "" << none << none << none;
    // A surface pad opens the mask beside its copper and the stencil's paste.
    QTest::newRow("surface pad") << "smd" << none << L{LAYER_PASTE_TOP, LAYER_MASK_TOP, LAYER_COPPER_TOP}
                                 << L{LAYER_PASTE_TOP, LAYER_MASK_TOP, LAYER_COPPER_TOP};
    // The through pad alone accounts for four of the six layers: both coppers and both masks. No
    // paste layer appears, as the pad has a hole.
    QTest::newRow("outline, silk, through pad")
        << "outline silk through" << none
        << L{LAYER_BOARD, LAYER_SILK_TOP, LAYER_MASK_TOP, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, LAYER_MASK_BOTTOM}
        << L{LAYER_BOARD, LAYER_SILK_TOP, LAYER_MASK_TOP, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, LAYER_MASK_BOTTOM};
    // A value on Help is never plotted: Help holds nothing to write.
    QTest::newRow("value on help") << "value" << none << none << none;
    // The user's own ticks are kept, even on an empty layer.
    QTest::newRow("ticked by the user") << "outline silk" << L{LAYER_PASTE_BOTTOM}
                                        << L{LAYER_BOARD, LAYER_SILK_TOP} << L{LAYER_PASTE_BOTTOM};
}

void tst_gerber_plot::layers_in_use_start_ticked()
{
    QFETCH(QString, what);
    QFETCH(QList<int>, flagged_before);
    QFETCH(QList<int>, in_use);
    QFETCH(QList<int>, flagged_after);
    scratch s;
    myDocument &d = *s.doc;
    if (what.contains(QLatin1String("outline")))
        shape(d, OBJ_RECTANGLE, LAYER_BOARD, 0, 0, 100000, 80000, 500, false);
    if (what.contains(QLatin1String("silk")))
        shape(d, OBJ_RECTANGLE, LAYER_SILK_TOP, 1000, 1000, 5000, 5000, 500, false);
    if (what.contains(QLatin1String("through")))
        pad(d, nullptr, OBJ_PAD, 20000, 20000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_ROUND, 6000, 6000, 3000);
    if (what.contains(QLatin1String("smd")))
        pad(d, nullptr, OBJ_PAD, 20000, 20000, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE, 6000, 4000, 0);
    if (what.contains(QLatin1String("value"))) {
        myObject *v = d.create_object(OBJ_VALUE);
        v->layer = v->layer_to = LAYER_HELP;
        v->text = QStringLiteral("10k");
        io_fixtures::place(d, v);
    }
    for (int l : flagged_before)
        d.layer_state[l][2] = 1;
    // Use is judged by the objects and not by the flags: in the last row Paste Bottom is flagged
    // but holds nothing, so it is not listed here.
    QCOMPARE(gerber_layers_in_use(d), in_use);
    // One flag already set is enough to leave all of them alone. In the last row Board and Silk
    // Top are in use and still stay unflagged.
    flag_gerber_layers_in_use(d);
    QCOMPARE(gerber_flagged_layers(d), flagged_after);
}

void tst_gerber_plot::writing_files()
{
    myProject p;
    myDocument *doc = build_board(p);
    const QString out = dir_.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(out));
    // One target is a folder: it fails with the program's message, the others are written.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/b_SilkTop.gbr")));
    const QList<gerber_file> files = gerber_file_list(gerber_layers(), out, QStringLiteral("b"), false);
    scripted_reporter rep;
    QStringList written;
    gerber_options options;
    options.program_version = QStringLiteral("1.4.3");
    // One failed file makes the whole run return false, yet the other nine are written and listed,
    // so the caller has to read the list to know what is on disk.
    QVERIFY(!write_gerber_files(*doc, files, options, rep, &written));
    QCOMPARE(written.size(), 9);
    QVERIFY(!written.contains(out + QStringLiteral("/b_SilkTop.gbr")));
    QCOMPARE(rep.messages.size(), 1);
    QCOMPARE(rep.messages[0].title, QStringLiteral("Molvex"));
    QVERIFY2(rep.messages[0].text.startsWith(QStringLiteral("Cannot write file %1/b_SilkTop.gbr:\n").arg(out)),
             qPrintable(rep.messages[0].text));
    // The reason after the line break ends without a full stop.
    QVERIFY(!rep.messages[0].text.endsWith(QLatin1Char('.')));
    for (const gerber_file &f : files) {
        if (!written.contains(f.path))
            continue;
        // The file must hold exactly the bytes that plotting the layer gives in memory. Both sides
        // use the same options, because the program version is part of the header.
        QCOMPARE(read_file_bytes(f.path), layer_file(*doc, f.layer, options));
        // The plot reader is optional: without it the bytes are still checked. With it, exit code
        // 0 is not enough, and its error output must be empty as well.
        if (!plot_reader_path().isEmpty()) {
            const reader_result r = plot_reader_reads(f.path);
            QCOMPARE(r.code, 0);
            QVERIFY2(r.err.isEmpty(), qPrintable(f.path + QStringLiteral(": ") + r.err));
        }
    }
    // Board and drills, read back too.
    options.board_and_drills = true;
    // The layer list may be empty in this mode, as the one file is for the Board layer anyway.
    const QList<gerber_file> bd = gerber_file_list({}, out, QStringLiteral("b_board_and_drills"), true);
    // Clears the message about the folder from the first run, so that the check for no messages
    // covers this run alone.
    rep.clear();
    QVERIFY(write_gerber_files(*doc, bd, options, rep));
    QVERIFY(rep.messages.isEmpty());
    if (!plot_reader_path().isEmpty()) {
        const reader_result r = plot_reader_reads(bd[0].path);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    }
}

void tst_gerber_plot::cancel_writes_nothing()
{
    myProject p;
    myDocument *doc = build_board(p);
    const QString out = dir_.filePath(QStringLiteral("cancelled"));
    QVERIFY(QDir().mkpath(out));
    const QList<gerber_file> files = gerber_file_list(gerber_layers(), out, QStringLiteral("b"), false);
    scripted_reporter rep;
    // Cancelled halfway through the plotting: not one file is on disk.
    rep.cancel_after = files.size() / 2;
    QStringList written;
    bool cancelled = false;
    QVERIFY(!write_gerber_files(*doc, files, gerber_options(), rep, &written, &cancelled));
    QVERIFY(cancelled);
    QVERIFY(written.isEmpty());
    QVERIFY(rep.messages.isEmpty());
    QCOMPARE(rep.progress_labels, QStringList{QStringLiteral("Writing Gerber files")});
    // Halfway means after 5 of 10 files. An empty folder then shows that nothing reaches the disk
    // before the plotting of all layers is done.
    QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    // Not cancelled: every file, and the flag stays clear.
    rep.clear();
    // cancelled is still true from the first run, so the call itself has to set it back to false.
    QVERIFY(write_gerber_files(*doc, files, gerber_options(), rep, &written, &cancelled));
    QVERIFY(!cancelled);
    QCOMPARE(written.size(), files.size());
}

// The format has two integer and four decimal digits, so 999999 is the largest coordinate.
// 10000000 units would need 1000000, one digit too many, and the plot must fail before the old
// file is touched.
void tst_gerber_plot::beyond_the_format_keeps_the_old_file()
{
    scratch s;
    node_data *a = io_fixtures::node(*s.doc, 0, 0);
    node_data *far = io_fixtures::node(*s.doc, 10000000, 0);   // 100 inches
    track(*s.doc, LAYER_COPPER_TOP, a, far, 1500);
    const QString path = dir_.filePath(QStringLiteral("far_CopperTop.gbr"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old plot\n");
    old.close();
    // Filled beforehand to show that a failed plot empties the buffer and leaves no earlier bytes
    // to be taken for a result.
    QByteArray bytes("stale");
    QString error;
    QVERIFY(!write_gerber_layer(*s.doc, LAYER_COPPER_TOP, gerber_options(), bytes, &error));
    QVERIFY(bytes.isEmpty());
    scripted_reporter rep;
    QVERIFY(!write_gerber_files(*s.doc, {gerber_file{LAYER_COPPER_TOP, path}}, gerber_options(), rep));
    QCOMPARE(read_file_bytes(path), QByteArray("old plot\n"));
    QCOMPARE(rep.messages.size(), 1);
    QCOMPARE(rep.last_text(), QStringLiteral("Cannot write file %1:\n%2").arg(path, error));
    QVERIFY(error.contains(QStringLiteral("100 inches")));
    // Just inside the format it is written.
    far->x = 9999999;
    QVERIFY(write_gerber_files(*s.doc, {gerber_file{LAYER_COPPER_TOP, path}}, gerber_options(), rep));
    QVERIFY(read_file_bytes(path).contains("X999999Y00000D01*"));
}

QTEST_MAIN(tst_gerber_plot)
#include "tst_gerber_plot.moc"
