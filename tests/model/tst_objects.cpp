// Drawing objects and nodes: turning, mirroring, bounding rectangles, layer
// tests, shape letters and damaged values.
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "support/test_support.h"
#include <QtTest>
#include <climits>
#include <cmath>
#include <memory>

// Checks drawing objects, nodes and components against coordinates worked out by hand. A typical
// test fills the fields of an object, turns, mirrors or moves it, or calls refresh, and compares
// what came out. refresh is the step that reads the nodes, the owning component and the document
// and writes the bounding rectangle and text origins, so tests call it again after changing an
// input. Text sizes come from the shared font in globals(), which init replaces by a single glyph
// before each test so that they can be computed. Y grows downwards throughout.
Q_DECLARE_METATYPE(QPolygon)

namespace {

// Every character is drawn with the "?" glyph: advance 6 steps and one
// stroke from (0, 0) to (5, -10). At text height 10 (600 units a step) a
// string of n characters spans 0 ... 3600(n-1) + 3000 along its run and
// 6000 across it.
void install_tiny_font()
{
    // One text step is 60 units per unit of height. At height 8 a step is 480, so each character
    // advances 2880 and the stroke covers 2400 x 4800; the pin tests rely on these numbers.
    CharSymbol q;
    q.code = '?';
    q.width = 6;
    q.segments = {{0, 0, 5, -10}};
    // The font is emptied first, so that no character finds a glyph of its own and the widths
    // depend on the number of characters alone.
    globals().font.clear();
    globals().font.insert(q.code, q);
}

// Takes inclusive corners, unlike QRect's constructor with a width and height. box(0, 0, 999, 999)
// is 1000 units wide, which is why expected right and bottom edges often end in 999.
QRect box(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// The geometric state of an object, for comparing before and after turns.
struct shape_state {
    int x1, y1, x2, y2, width, height;
    QPolygon points, fill_lines;
    char pos;
    bool text_mirror;
    bool operator==(const shape_state &o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && width == o.width && height == o.height
               && points == o.points && fill_lines == o.fill_lines && pos == o.pos && text_mirror == o.text_mirror;
    }
};

shape_state state_of(const myObject &o)
{
    return {o.x1, o.y1, o.x2, o.y2, o.width, o.height, o.points, o.fill_lines, o.text_position, o.text_mirror};
}

// Builds the failure message for a comparison of two states. Points appear as a count only and
// fill lines not at all, which keeps the text short.
QString describe(const shape_state &s)
{
    return QStringLiteral("p1 %1,%2 p2 %3,%4 size %5x%6 pos %7 mirror %8 pts %9")
        .arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2).arg(s.width).arg(s.height)
        .arg(QChar(s.pos)).arg(s.text_mirror).arg(s.points.size());
}

// The numbers are uneven and differ in sign, so a swapped axis or a lost sign changes the state
// instead of cancelling out. Text height 10 makes the schematic text offset 7200. No nodes are
// attached, so kinds that are placed by a node have only their own fields to turn.
myObject sample_object(int kind, char pos)
{
    myObject o(static_cast<unsigned char>(kind));
    o.x1 = 1234;
    o.y1 = -567;
    o.x2 = 89;
    o.y2 = 432;
    o.width = 1000;
    o.height = 3000;
    o.points << QPoint(0, 0) << QPoint(5000, 100) << QPoint(-300, 7000);
    o.fill_lines << QPoint(10, 20) << QPoint(30, 40);
    o.text = QStringLiteral("AB");
    o.text_height = 10;
    o.text_position = pos;
    return o;
}

} // namespace

class tst_objects : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void creation_defaults();
    void kind_names();
    void shape_letters_data();
    void shape_letters();

    void rectangle_rotation();
    void turns_give_start_back_data();
    void turns_give_start_back();
    void text_letters_turn();
    void schematic_text_rotation_offsets_data();
    void schematic_text_rotation_offsets();
    void text_mirror_rules();
    void item_letters_mirror_data();
    void item_letters_mirror();
    void ellipse_and_pad_geometry();
    void partpin_turns_with_its_point();
    void translate_moves_points();

    void ellipse_outline_counts_data();
    void ellipse_outline_counts();
    void ellipse_outline_points();

    void wire_rect();
    void line_and_area_rects_data();
    void line_and_area_rects();
    void text_rects_data();
    void text_rects();
    void empty_text_has_null_rect();
    void ident_and_value_texts();
    void pad_via_rects_data();
    void pad_via_rects();
    void port_rects_data();
    void port_rects();
    void power_rects_data();
    void power_rects();
    void power_name_box();
    void pin_figures_data();
    void pin_figures();
    void pin_texts();
    void pin_text_origins_data();
    void pin_text_origins();
    void partpin_rect_only_in_symbol_file();
    void component_rect_follows_objects();
    void displayed_rect_follows_drag();

    void on_layers_data();
    void on_layers();
    void visible_in_document();
    void node_layer_range();
    void selection_lists();

    void damaged_values_data();
    void damaged_values();

private:
    std::unique_ptr<test_state> state_;
};

// Qt Test calls this before every test function and every data row. Each one therefore starts with
// a new test_state and the one-glyph font, even after a test that emptied the font or set the drag
// offset.
void tst_objects::init()
{
    state_ = std::make_unique<test_state>();
    install_tiny_font();
}

// Destroys the state right after the test, before init builds the next one, so two states never
// exist at once.
void tst_objects::cleanup()
{
    state_.reset();
}

void tst_objects::creation_defaults()
{
    myObject o(OBJ_POLYGON);
    QCOMPARE(int(o.kind), int(OBJ_POLYGON));
    QVERIFY(o.bounding_rect.isNull());
    QCOMPARE(o.bounding_rect, QRect(0, 0, 0, 0));
    QVERIFY(!o.component && !o.node1 && !o.node2);
    QVERIFY(o.points.isEmpty() && o.text.isEmpty());
    QCOMPARE(o.text_position, 'R');   // drawn and saved as the reader would give it

    // The object starts as a wire to show that set_text_defaults also changes the kind and both
    // layers, not just the text fields.
    myObject t(OBJ_WIRE);
    set_text_defaults(t);
    QCOMPARE(int(t.kind), int(OBJ_TEXT));
    QCOMPARE(int(t.layer), int(LAYER_FRAME));
    QCOMPARE(int(t.layer_to), int(LAYER_FRAME));
    QCOMPARE(int(t.text_height), 10);
    QCOMPARE(t.text_position, 'R');
    QVERIFY(!t.bold && !t.italic);
    QCOMPARE(QPoint(t.x1, t.y1), QPoint(0, 0));

    node_data n(12, -34);
    QCOMPARE(QPoint(n.x, n.y), QPoint(12, -34));
    QVERIFY(n.text.isEmpty() && !n.owner && n.connections.isEmpty() && n.net == 0);

    // A node's serial is its own: a copy draws a new one, and assigning
    // another node's values keeps it.
    node_data k(5, 6);
    // Only the serial differs between the copy and its source; the coordinates are copied. The
    // assignment further down is the opposite case: x becomes 7 while the serial drawn at
    // construction stays.
    node_data m(k);
    QCOMPARE(m.x, 5);
    QVERIFY(m.serial.value() != k.serial.value());
    const unsigned long long own = m.serial.value();
    m = node_data(7, 8);
    QCOMPARE(m.x, 7);
    QCOMPARE(m.serial.value(), own);
}

void tst_objects::kind_names()
{
    // The index is the kind's number, so the array needs one entry for each of the
    // object_kind_count kinds, in order. The null entry at 14 marks a number without a name, for
    // which kind_name returns an empty string.
    const char *names[] = {"wire", "polyline", "ellipse", "rectangle", "polygon", "text", "ident", "value",
                           "pin", "pad", "via", "port", "power", "groundplane", nullptr, "partpin"};
    for (int k = 0; k < object_kind_count; ++k) {
        if (!names[k]) {
            QVERIFY(kind_name(k).isEmpty());
            continue;
        }
        QCOMPARE(kind_name(k), QString::fromLatin1(names[k]));
        QCOMPARE(kind_from_name(QString::fromLatin1(names[k])), k);
    }
    // Numbers just outside the range on both sides give an empty name. In the other direction an
    // unknown name gives -1, and the lookup is case-sensitive: "wire" is found and "Wire" is not.
    QVERIFY(kind_name(-1).isEmpty());
    QVERIFY(kind_name(16).isEmpty());
    QCOMPARE(kind_from_name(QString()), -1);
    QCOMPARE(kind_from_name(QStringLiteral("Wire")), -1);
    QCOMPARE(kind_from_name(QStringLiteral("node")), -1);
}

// The position in each list is the shape number. The same letter can mean different numbers: "C"
// is shape 2 for a pin but 3 for a power symbol, so a lookup needs the kind as well. "DC" and "RR"
// are two letters long, so matching the first letter alone would confuse them with "D" and "R".
void tst_objects::shape_letters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("letters");
    QTest::newRow("pin") << int(OBJ_PIN) << QStringList{"N", "L", "C", "D", "DC"};
    QTest::newRow("partpin") << int(OBJ_PARTPIN) << QStringList{"N", "L", "C", "D", "DC"};
    QTest::newRow("port") << int(OBJ_PORT) << QStringList{"G", "I", "O", "B"};
    QTest::newRow("power") << int(OBJ_POWER) << QStringList{"P", "S", "E", "C", "B"};
    QTest::newRow("pad") << int(OBJ_PAD) << QStringList{"E", "R", "RR"};
}

void tst_objects::shape_letters()
{
    QFETCH(int, kind);
    QFETCH(QStringList, letters);
    for (int i = 0; i < letters.size(); ++i) {
        QCOMPARE(shape_letter(kind, i), letters[i]);
        QCOMPARE(shape_from_letter(kind, letters[i]), i);
    }
    // The first index past the list, -1 and 255, the largest value the shape byte can hold, all
    // give an empty string.
    QVERIFY(shape_letter(kind, letters.size()).isEmpty());
    QVERIFY(shape_letter(kind, -1).isEmpty());
    QVERIFY(shape_letter(kind, 255).isEmpty());
    QCOMPARE(shape_from_letter(kind, QStringLiteral("X")), -1);
    QCOMPARE(shape_from_letter(kind, QString()), -1);
    // A text has no shape letters, so even a letter valid for the tested kind gives -1.
    QCOMPARE(shape_from_letter(OBJ_TEXT, letters[0]), -1);
}

// A rectangle is stored as its top left corner and size, so a turn has to pick a new corner and
// swap the sides. Clockwise takes (x, y) to (-y, x): the corner (1000, 3000) lands on (-3000,
// 1000), and the new top left is (-3000, 0). Counter-clockwise it lands on (3000, -1000), giving
// (0, -1000).
void tst_objects::rectangle_rotation()
{
    myObject r(OBJ_RECTANGLE);
    r.width = 1000;
    r.height = 3000;
    r.rotate(0, 0, true, true);
    QCOMPARE(QPoint(r.x1, r.y1), QPoint(-3000, 0));
    QCOMPARE(r.width, 3000);
    QCOMPARE(r.height, 1000);

    myObject c(OBJ_RECTANGLE);
    c.width = 1000;
    c.height = 3000;
    c.rotate(0, 0, false, true);
    QCOMPARE(QPoint(c.x1, c.y1), QPoint(0, -1000));
    QCOMPARE(c.width, 3000);
    QCOMPARE(c.height, 1000);

    // The turned rectangle covers the turned area: the corner (1000, 3000)
    // goes to (-3000, 1000) clockwise about the origin.
    r.pen_width = 0;
    // With pen width 0 nothing is added around the area, so the bounding rectangle is exactly 3000
    // x 1000 units from (-3000, 0), with inclusive edges -1 and 999.
    r.refresh(nullptr);
    QCOMPARE(r.bounding_rect, box(-3000, 0, -1, 999));
}

// Makes two rows for each kind, because texts turn and mirror by different rules in schematics and
// on boards. OBJ_SPECIAL is left out.
void tst_objects::turns_give_start_back_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("schematic");
    for (int k = 0; k < object_kind_count; ++k) {
        if (k == OBJ_SPECIAL)
            continue;
        QTest::addRow("%s schematic", qPrintable(kind_name(k))) << k << true;
        QTest::addRow("%s board", qPrintable(kind_name(k))) << k << false;
    }
}

// Round trips must be exact to the unit, as rounding or a one-sided offset would let objects creep
// with repeated turns. In a schematic, an 'R' text at (x, y) turned clockwise about the origin
// becomes 'B' at (-y + 7200, x). Turned back it gives (x, y - 7200), and the 7200 added when
// leaving 'B' restores (x, y).
void tst_objects::turns_give_start_back()
{
    QFETCH(int, kind);
    QFETCH(bool, schematic);
    // The centre lies off the origin and has different coordinates on the two axes, so exchanging
    // cx and cy or leaving one out shows up.
    const int cx = 300, cy = 700;
    for (char pos : {'R', 'B', 'L', 'T'}) {
        const myObject start = sample_object(kind, pos);
        const shape_state s0 = state_of(start);
        for (bool clockwise : {true, false}) {
            myObject o = start;
            for (int i = 0; i < 4; ++i)
                o.rotate(cx, cy, clockwise, schematic);
            // Four quarter turns also bring the letter round to its start. For an 'R' text the
            // offsets are added on the way to 'B' and to 'T', and the following half turn cancels
            // the first one.
            QVERIFY2(state_of(o) == s0, qPrintable(QStringLiteral("four turns from %1: %2").arg(pos).arg(describe(state_of(o)))));
        }
        {
            // A turn and its opposite (the undo of a turn) restore the start.
            myObject o = start;
            o.rotate(cx, cy, true, schematic);
            o.rotate(cx, cy, false, schematic);
            QVERIFY2(state_of(o) == s0, qPrintable(describe(state_of(o))));
        }
        // Mirroring twice about the same axis must restore the start as well, including the text's
        // letter, anchor and mirror flag.
        for (bool horizontal : {true, false}) {
            myObject o = start;
            o.mirror(cx, cy, horizontal, schematic);
            o.mirror(cx, cy, horizontal, schematic);
            QVERIFY2(state_of(o) == s0, qPrintable(describe(state_of(o))));
        }
    }
}

// Clockwise the letter runs R, B, L, T and back to R. The first loop walks cw forwards and the
// second walks it backwards from index 3, so both directions are checked at every letter.
void tst_objects::text_letters_turn()
{
    const char cw[] = {'R', 'B', 'L', 'T', 'R'};
    for (bool schematic : {true, false}) {
        myObject t = sample_object(OBJ_TEXT, 'R');
        for (int i = 1; i < 5; ++i) {
            t.rotate(0, 0, true, schematic);
            QCOMPARE(t.text_position, cw[i]);
        }
        for (int i = 3; i >= 0; --i) {
            t.rotate(0, 0, false, schematic);
            QCOMPARE(t.text_position, cw[i]);
        }
    }
    // Pins, ports and powers turn their letter without moving anything.
    for (int k : {int(OBJ_PIN), int(OBJ_PORT), int(OBJ_POWER)}) {
        // The position of these kinds is that of their node, so their own x1 and y1 must not be
        // touched. From 'B', two counter-clockwise turns pass 'R' and end at 'T'.
        myObject o = sample_object(k, 'R');
        o.rotate(0, 0, true, true);
        QCOMPARE(o.text_position, 'B');
        QCOMPARE(QPoint(o.x1, o.y1), QPoint(1234, -567));
        o.rotate(0, 0, false, true);
        o.rotate(0, 0, false, true);
        QCOMPARE(o.text_position, 'T');
    }
    // Wires and vias keep their geometry in their nodes.
    for (int k : {int(OBJ_WIRE), int(OBJ_VIA)}) {
        // The full state is compared, so the stored end points, the sizes and even the letter must
        // stay as they were.
        myObject o = sample_object(k, 'R');
        const shape_state s0 = state_of(o);
        o.rotate(10, 20, true, false);
        QVERIFY(state_of(o) == s0);
    }
}

// In a schematic the anchor is shifted by one cell when a clockwise turn ends at 'B' or 'T', and
// when a counter-clockwise turn starts from one of them. The two cases must pair up, or a turn
// followed by its opposite would leave the text displaced. Board texts turn about their anchor
// without a shift.
void tst_objects::schematic_text_rotation_offsets_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<char>("from");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<char>("to");
    // Text height 10: a cell is 7200 units high. Anchor (0, 0), centre (0, 0).
    QTest::newRow("R to B moves right") << true << true << 'R' << QPoint(7200, 0) << 'B';
    QTest::newRow("B to L stays") << true << true << 'B' << QPoint(0, 0) << 'L';
    QTest::newRow("L to T moves right") << true << true << 'L' << QPoint(7200, 0) << 'T';
    QTest::newRow("T to R stays") << true << true << 'T' << QPoint(0, 0) << 'R';
    QTest::newRow("B to R moves down") << true << false << 'B' << QPoint(0, 7200) << 'R';
    QTest::newRow("T to L moves down") << true << false << 'T' << QPoint(0, 7200) << 'L';
    QTest::newRow("R to T stays") << true << false << 'R' << QPoint(0, 0) << 'T';
    QTest::newRow("L to B stays") << true << false << 'L' << QPoint(0, 0) << 'B';
    QTest::newRow("board R to B stays") << false << true << 'R' << QPoint(0, 0) << 'B';
    QTest::newRow("board B to R stays") << false << false << 'B' << QPoint(0, 0) << 'R';
}

// Idents and values share the text rules, so each row runs for all three kinds. With anchor and
// centre both at the origin, whatever the anchor shows afterwards is the offset alone.
void tst_objects::schematic_text_rotation_offsets()
{
    QFETCH(bool, schematic);
    QFETCH(bool, clockwise);
    QFETCH(char, from);
    QFETCH(QPoint, anchor);
    QFETCH(char, to);
    for (int kind : {int(OBJ_TEXT), int(OBJ_IDENT), int(OBJ_VALUE)}) {
        myObject t(static_cast<unsigned char>(kind));
        t.text_height = 10;
        t.text_position = from;
        t.rotate(0, 0, clockwise, schematic);
        QCOMPARE(t.text_position, to);
        QCOMPARE(QPoint(t.x1, t.y1), anchor);
    }
    // The offset scales with the text height.
    myObject t(OBJ_TEXT);
    // The offset is 720 units per unit of text height, so height 25 gives 18000. The clockwise
    // turn takes (100, 0) to (0, 100), and adding the offset to x gives (18000, 100).
    t.text_height = 25;
    t.text_position = 'R';
    t.x1 = 100;
    t.rotate(0, 0, true, true);
    QCOMPARE(QPoint(t.x1, t.y1), QPoint(18000, 100));
}

// A schematic text stays readable when mirrored: its letter or anchor changes and text_mirror
// remains false. A board text is really reversed, so it toggles text_mirror and keeps its letter.
// The last argument of mirror chooses between the two.
void tst_objects::text_mirror_rules()
{
    // Schematic: 'R' mirrored horizontally becomes 'L' at the mirrored anchor.
    myObject t(OBJ_TEXT);
    t.text_height = 10;
    t.text_position = 'R';
    t.x1 = 1000;
    t.y1 = 500;
    t.mirror(0, 0, true, true);
    QCOMPARE(t.text_position, 'L');
    QCOMPARE(QPoint(t.x1, t.y1), QPoint(-1000, 500));
    QVERIFY(!t.text_mirror);

    // Vertically it stays 'R' and moves down by a cell.
    myObject v(OBJ_TEXT);
    v.text_height = 10;
    v.text_position = 'R';
    v.x1 = 1000;
    v.y1 = 500;
    v.mirror(0, 0, false, true);
    QCOMPARE(v.text_position, 'R');
    // Mirroring about y = 0 takes 500 to -500. The text still extends upwards from its anchor
    // afterwards, so the cell of 7200 is added, giving 6700.
    QCOMPARE(QPoint(v.x1, v.y1), QPoint(1000, -500 + 7200));

    // 'B' and 'T' texts keep their letter across a horizontal mirror and move right.
    myObject b(OBJ_VALUE);
    b.text_height = 10;
    b.text_position = 'B';
    b.x1 = 1000;
    b.mirror(0, 0, true, true);
    QCOMPARE(b.text_position, 'B');
    QCOMPARE(b.x1, -1000 + 7200);
    // Vertically a 'B' text changes its letter to 'T', whereas an 'R' text keeps its letter and
    // moves.
    b.mirror(0, 0, false, true);
    QCOMPARE(b.text_position, 'T');

    // Board texts toggle their mirror flag and keep their letter.
    myObject p(OBJ_TEXT);
    p.text_height = 10;
    p.text_position = 'B';
    p.x1 = 1000;
    p.y1 = 500;
    // The mirror axis is x = 200, so x becomes 2 * 200 - 1000 = -600. The second mirror undoes
    // both the position and the flag.
    p.mirror(200, 0, true, false);
    QVERIFY(p.text_mirror);
    QCOMPARE(p.text_position, 'B');
    QCOMPARE(QPoint(p.x1, p.y1), QPoint(-600, 500));
    p.mirror(200, 0, true, false);
    QVERIFY(!p.text_mirror);
    QCOMPARE(QPoint(p.x1, p.y1), QPoint(1000, 500));
    // About y = 100 the anchor goes from 500 to 2 * 100 - 500 = -300. The flag toggles for a
    // vertical mirror too, not only for a horizontal one.
    p.mirror(0, 100, false, false);
    QVERIFY(p.text_mirror);
    QCOMPARE(QPoint(p.x1, p.y1), QPoint(1000, -300));
}

// Only letters along the mirrored direction change: a horizontal mirror swaps 'R' and 'L', a
// vertical one swaps 'B' and 'T', and the others stay.
void tst_objects::item_letters_mirror_data()
{
    QTest::addColumn<char>("from");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<char>("to");
    QTest::newRow("R horizontal") << 'R' << true << 'L';
    QTest::newRow("L horizontal") << 'L' << true << 'R';
    QTest::newRow("B horizontal") << 'B' << true << 'B';
    QTest::newRow("T horizontal") << 'T' << true << 'T';
    QTest::newRow("B vertical") << 'B' << false << 'T';
    QTest::newRow("T vertical") << 'T' << false << 'B';
    QTest::newRow("R vertical") << 'R' << false << 'R';
    QTest::newRow("L vertical") << 'L' << false << 'L';
}

// Unlike texts, these kinds follow the same letter rule in schematics and on boards, so every row
// runs with both settings.
void tst_objects::item_letters_mirror()
{
    QFETCH(char, from);
    QFETCH(bool, horizontal);
    QFETCH(char, to);
    for (int k : {int(OBJ_PIN), int(OBJ_PARTPIN), int(OBJ_PORT), int(OBJ_POWER)}) {
        for (bool schematic : {true, false}) {
            myObject o(static_cast<unsigned char>(k));
            o.text_position = from;
            o.mirror(0, 0, horizontal, schematic);
            QCOMPARE(o.text_position, to);
        }
    }
}

// An ellipse is stored by its top left corner, so mirroring must take the far edge: x becomes
// -(100 + 1000) = -1100, and then y becomes -(200 + 3000) = -3200. A pad is centred on its node,
// so a turn only swaps its sides and a mirror leaves them alone.
void tst_objects::ellipse_and_pad_geometry()
{
    myObject e(OBJ_ELLIPSE);
    e.x1 = 100;
    e.y1 = 200;
    e.width = 1000;
    e.height = 3000;
    e.mirror(0, 0, true, false);
    QCOMPARE(QPoint(e.x1, e.y1), QPoint(-1100, 200));
    e.mirror(0, 0, false, false);
    QCOMPARE(QPoint(e.x1, e.y1), QPoint(-1100, -3200));

    myObject pad(OBJ_PAD);
    pad.width = 6000;
    pad.height = 3000;
    pad.rotate(50, 50, true, false);
    QCOMPARE(pad.width, 3000);
    QCOMPARE(pad.height, 6000);
    pad.mirror(0, 0, true, false);
    QCOMPARE(pad.width, 3000);

    myObject poly(OBJ_POLYGON);
    poly.points << QPoint(10, 0) << QPoint(20, 5);
    // Each point turns by itself: (20, 5) goes to (-5, 20). The mirror about y = 100 then takes y
    // = 20 to 180 and leaves x unchanged.
    poly.rotate(0, 0, true, false);
    QCOMPARE(poly.points, QPolygon() << QPoint(0, 10) << QPoint(-5, 20));
    poly.mirror(0, 100, false, false);
    QCOMPARE(poly.points, QPolygon() << QPoint(0, 190) << QPoint(-5, 180));
}

void tst_objects::partpin_turns_with_its_point()
{
    // A partpin has no node, so its own point is its anchor and turns with it.
    myObject pp(OBJ_PARTPIN);
    pp.x1 = 10000;
    pp.y1 = 0;
    pp.text_position = 'R';
    // The clockwise turn takes (10000, 0) to (0, 10000). Here both the point and the letter must
    // change, while a pin's turn changes only the letter.
    pp.rotate(0, 0, true, true);
    QCOMPARE(QPoint(pp.x1, pp.y1), QPoint(0, 10000));
    QCOMPARE(pp.text_position, 'B');
    pp.mirror(0, 0, false, true);
    QCOMPARE(QPoint(pp.x1, pp.y1), QPoint(0, -10000));
    QCOMPARE(pp.text_position, 'T');
}

// A ground plane has outline points and fill lines, and both must move with it, or the filling
// would stay behind when the outline is dragged. The translation applies to x1, y1 and x2, y2 as
// well; the size is not involved.
void tst_objects::translate_moves_points()
{
    myObject o = sample_object(OBJ_GROUNDPLANE, 'R');
    o.translate(100, -200);
    QCOMPARE(QPoint(o.x1, o.y1), QPoint(1334, -767));
    QCOMPARE(QPoint(o.x2, o.y2), QPoint(189, 232));
    QCOMPARE(o.points, QPolygon() << QPoint(100, -200) << QPoint(5100, -100) << QPoint(-200, 6800));
    QCOMPARE(o.fill_lines, QPolygon() << QPoint(110, -180) << QPoint(130, -160));
}

// The number of outline points depends on the larger side without its sign: 36 up to 20000, 72 up
// to 40000 and 144 above. The limits belong to the lower class, so 20000 gives 36 and 20001 gives
// 72 even when the other side is only 100. An empty ellipse still yields 36 points.
void tst_objects::ellipse_outline_counts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    QTest::newRow("30000 x 10000") << 30000 << 10000 << 72;
    QTest::newRow("10000 circle") << 10000 << 10000 << 36;
    QTest::newRow("20000 circle") << 20000 << 20000 << 36;
    QTest::newRow("just above 20000") << 20001 << 100 << 72;
    QTest::newRow("40000 circle") << 40000 << 40000 << 72;
    QTest::newRow("just above 40000") << 10 << 40001 << 144;
    QTest::newRow("large") << 500000 << 500000 << 144;
    QTest::newRow("empty") << 0 << 0 << 36;
    QTest::newRow("negative width counts by size") << -30000 << 10000 << 72;
}

void tst_objects::ellipse_outline_counts()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, count);
    QCOMPARE(ellipse_outline(0, 0, width, height).size(), count);
}

// The first two arguments are the centre, not a corner as in an ellipse object. With 36 points a
// step is 10 degrees, so index 9 is 90 degrees. Radii are half the sizes: 5000 across gives x =
// 6000 at index 0, and 2000 down gives y = 4000 at index 9.
void tst_objects::ellipse_outline_points()
{
    const QPolygon p = ellipse_outline(1000, 2000, 10000, 4000);
    QCOMPARE(p.size(), 36);
    QCOMPARE(p[0], QPoint(6000, 2000));     // 0 degrees
    QCOMPARE(p[9], QPoint(1000, 4000));     // 90 degrees: y grows downwards
    QCOMPARE(p[18], QPoint(-4000, 2000));   // 180 degrees
    QCOMPARE(p[27], QPoint(1000, 0));       // 270 degrees
    // Near the int limits the points stay representable.
    const QPolygon big = ellipse_outline(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    QCOMPARE(big.size(), 144);
    // The centre plus half the width would exceed INT_MAX. The coordinate has to stop at the
    // limit, since wrapping round would throw the point to the opposite side.
    QCOMPARE(big[0].x(), INT_MAX);
}

// A wire takes its ends from its nodes on refresh and then adds half the pen width on every side.
// With a pen of 1000 the span 0 to 10000 becomes -500 to 10500. Passing no document is allowed
// here.
void tst_objects::wire_rect()
{
    node_data a(0, 0), b(10000, 5000);
    myObject w(OBJ_WIRE);
    w.node1 = &a;
    w.node2 = &b;
    w.pen_width = 1000;
    w.refresh(nullptr);
    QCOMPARE(QPoint(w.x1, w.y1), QPoint(0, 0));
    QCOMPARE(QPoint(w.x2, w.y2), QPoint(10000, 5000));
    QCOMPARE(w.bounding_rect, box(-500, -500, 10500, 5500));

    // The points follow the nodes at every refresh.
    b.x = -2000;
    w.refresh(nullptr);
    QCOMPARE(w.x2, -2000);
    QCOMPARE(w.bounding_rect, box(-2500, -500, 500, 5500));

    // A wire that lost a node keeps the last known point.
    w.node2 = nullptr;
    w.refresh(nullptr);
    QCOMPARE(QPoint(w.x2, w.y2), QPoint(-2000, 5000));
    QCOMPARE(w.bounding_rect, box(-2500, -500, 500, 5500));
    w.node1 = nullptr;
    // The detached node moves far away to prove that the wire no longer reads it: x1 stays 0.
    a.x = 99999;
    w.refresh(nullptr);
    QCOMPARE(w.x1, 0);
}

// An outline is widened by half its pen, here 10. The points span x -50 to 100 and y 0 to 200, so
// the rectangle is -60 to 110 and -10 to 210. A filled polygon is not widened, while a filled
// ellipse still is. For the box, the inclusive edge 100 + 100 - 1 = 199 becomes 209.
void tst_objects::line_and_area_rects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QRect>("rect");
    // Points (0,0), (100,200), (-50,30); pen 20; box 100 x 300 at (100, 200).
    QTest::newRow("polyline") << int(OBJ_POLYLINE) << false << box(-60, -10, 110, 210);
    QTest::newRow("polyline ignores fill") << int(OBJ_POLYLINE) << true << box(-60, -10, 110, 210);
    QTest::newRow("polygon") << int(OBJ_POLYGON) << false << box(-60, -10, 110, 210);
    QTest::newRow("filled polygon") << int(OBJ_POLYGON) << true << box(-50, 0, 100, 200);
    QTest::newRow("groundplane") << int(OBJ_GROUNDPLANE) << false << box(-60, -10, 110, 210);
    QTest::newRow("rectangle") << int(OBJ_RECTANGLE) << false << box(90, 190, 209, 509);
    QTest::newRow("filled ellipse") << int(OBJ_ELLIPSE) << true << box(90, 190, 209, 509);
}

// All fields are set for every kind, so a kind that reads the wrong ones, such as a polyline using
// x1 and width, gives a wrong rectangle.
void tst_objects::line_and_area_rects()
{
    QFETCH(int, kind);
    QFETCH(bool, fill);
    QFETCH(QRect, rect);
    myObject o(static_cast<unsigned char>(kind));
    o.points << QPoint(0, 0) << QPoint(100, 200) << QPoint(-50, 30);
    o.x1 = 100;
    o.y1 = 200;
    o.width = 100;
    o.height = 300;
    o.pen_width = 20;
    o.fill = fill;
    o.refresh(nullptr);
    QCOMPARE(o.bounding_rect, rect);

    // Without points a line or area has no rectangle.
    if (kind != OBJ_RECTANGLE && kind != OBJ_ELLIPSE) {
        o.points.clear();
        o.refresh(nullptr);
        QVERIFY(o.bounding_rect.isNull());
    }
}

// The upright case: x runs from 1000 to 7600 and y from -4000 to 2000, and a margin of 540 all
// round gives 460 to 8140 and -4540 to 2540. The other rows turn or mirror this box about the
// anchor.
void tst_objects::text_rects_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<char>("pos");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("rect");
    // "AB" at (1000, 2000), height 10: run 6600, height 6000, margin 540 (bold 780).
    QTest::newRow("schematic R") << true << 'R' << false << false << QPoint(1000, 2000) << box(460, -4540, 8140, 2540);
    QTest::newRow("schematic R bold") << true << 'R' << true << false << QPoint(1000, 2000) << box(220, -4780, 8380, 2780);
    // Here the text must end at its anchor and still read from left to right. Its origin is
    // therefore moved back by the run plus one, 1000 - 6601 = -5601. The last unit of the run is
    // then at 999, and the margin takes the right edge to 1539.
    QTest::newRow("schematic L ends at its anchor")
        << true << 'L' << false << false << QPoint(-5601, 2000) << box(-6141, -4540, 1539, 2540);
    // The same shift applies along y: the origin is 2000 + 6601 = 8601 and the text runs upwards
    // from there. Its upper end is 2001, which the margin takes to 1461.
    QTest::newRow("schematic B hangs below") << true << 'B' << false << false << QPoint(1000, 8601) << box(-5540, 1461, 1540, 9141);
    QTest::newRow("schematic T") << true << 'T' << false << false << QPoint(1000, 2000) << box(-5540, -5140, 1540, 2540);
    QTest::newRow("board R") << false << 'R' << false << false << QPoint(1000, 2000) << box(460, -4540, 8140, 2540);
    // On a board the letter really turns the text, so the origin stays at the anchor. The run goes
    // left to -5600 and the height goes down to 8000, before the margin is added.
    QTest::newRow("board L upside down") << false << 'L' << false << false << QPoint(1000, 2000) << box(-6140, 1460, 1540, 8540);
    QTest::newRow("board B") << false << 'B' << false << false << QPoint(1000, 2000) << box(460, 1460, 7540, 9140);
    QTest::newRow("board R mirrored") << false << 'R' << false << true << QPoint(1000, 2000) << box(-6140, -4540, 1540, 2540);
}

void tst_objects::text_rects()
{
    QFETCH(bool, schematic);
    QFETCH(char, pos);
    QFETCH(bool, bold);
    QFETCH(bool, mirror);
    QFETCH(QPoint, origin);
    QFETCH(QRect, rect);
    myDocument doc(schematic);
    // Measuring follows the document refreshed, not the current one.
    myDocument other(!schematic);
    // The current document is deliberately of the opposite type. A schematic 'L' row measured by
    // board rules would leave the origin at the anchor and fail. The global must also hold the
    // same pointer after refresh.
    globals().current_document = &other;
    myObject t(OBJ_TEXT);
    t.text = QStringLiteral("AB");
    t.text_height = 10;
    t.x1 = 1000;
    t.y1 = 2000;
    t.text_position = pos;
    t.bold = bold;
    t.text_mirror = mirror;
    t.refresh(&doc);
    QCOMPARE(t.text_origin, origin);
    QCOMPARE(t.bounding_rect, rect);
    QCOMPARE(globals().current_document, &other);
}

// The letter is 'L', which normally moves the origin back by the length of the text. Without text
// there is nothing to move by, so the origin equals the anchor.
void tst_objects::empty_text_has_null_rect()
{
    myDocument doc(true);
    myObject t(OBJ_TEXT);
    t.text_height = 10;
    t.text_position = 'L';
    t.x1 = 5;
    t.y1 = 6;
    t.refresh(&doc);
    QVERIFY(t.bounding_rect.isNull());
    QCOMPARE(t.text_origin, QPoint(5, 6));

    // A font without any glyph measures nothing either.
    globals().font.clear();
    t.text = QStringLiteral("X");
    t.refresh(&doc);
    QVERIFY(!t.bounding_rect.isValid());
}

// refresh writes the component's current ident or value into the object's text before measuring
// it. A gate letter is appended only if the component has more than one part: part 2 of 2 gives
// "U1B".
void tst_objects::ident_and_value_texts()
{
    myDocument doc(true);
    myComponent c;
    c.ident = QStringLiteral("U1");
    c.value = QStringLiteral("10k");
    c.part_count = 2;
    c.part = 2;
    myObject ident(OBJ_IDENT), value(OBJ_VALUE);
    ident.text_height = value.text_height = 10;
    ident.text_position = value.text_position = 'R';
    c.add_object(&ident);
    c.add_object(&value);
    ident.refresh(&doc);
    value.refresh(&doc);
    QCOMPARE(ident.text, QStringLiteral("U1B"));
    QCOMPARE(value.text, QStringLiteral("10k"));
    // Three characters: run 3600 * 2 + 3000.
    QCOMPARE(ident.bounding_rect, box(-540, -6540, 10740, 540));

    // part is still 2, but with a single part the number is ignored and no letter is appended.
    c.part_count = 1;
    ident.refresh(&doc);
    QCOMPARE(ident.text, QStringLiteral("U1"));

    // In a symbol file a free ident shows the edited component.
    myProject project;
    myDocument *sym = project.add_library_document(true, QStringLiteral("sym"));
    QVERIFY(sym);
    myObject free_ident(OBJ_IDENT), free_value(OBJ_VALUE);
    free_ident.text_height = free_value.text_height = 10;
    free_ident.refresh(sym);
    free_value.refresh(sym);
    QCOMPARE(free_ident.text, QStringLiteral("U***"));
    QCOMPARE(free_value.text, QStringLiteral("Value"));
    QVERIFY(!free_ident.bounding_rect.isNull());
}

// Sizes are centred on the node, and the far edges are inclusive. In the second row the pad itself
// covers x 0 to 1999 and y -2000 to 3999, while its drill covers -1000 to 2999 both ways; the
// rectangle is the union of the two.
void tst_objects::pad_via_rects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("drill");
    QTest::addColumn<int>("layer_to");
    QTest::addColumn<QRect>("rect");
    // Node at (1000, 1000), first layer 7.
    QTest::newRow("via is its width square") << int(OBJ_VIA) << 5000 << 0 << 3000 << 8 << QRect(-1500, -1500, 5000, 5000);
    QTest::newRow("through pad covers its drill") << int(OBJ_PAD) << 2000 << 6000 << 4000 << 8 << box(-1000, -2000, 2999, 3999);
    // Equal layers mean that the pad does not go through the board, so the drill of 4000 adds
    // nothing and the width stays 2000.
    QTest::newRow("surface pad ignores drill") << int(OBJ_PAD) << 2000 << 6000 << 4000 << 7 << QRect(0, -2000, 2000, 6000);
    // Half of an odd size is rounded down: 5511 / 2 = 2755 on the left and top, and the full 5511
    // is kept as the size.
    QTest::newRow("odd size") << int(OBJ_PAD) << 5511 << 5511 << 0 << 8 << QRect(1000 - 2755, 1000 - 2755, 5511, 5511);
    QTest::newRow("zero size through pad is its drill") << int(OBJ_PAD) << 0 << 0 << 3000 << 8 << QRect(-500, -500, 3000, 3000);
    // A negative side without a drill gives a null rectangle and not a reversed one.
    QTest::newRow("negative size") << int(OBJ_PAD) << -4000 << 3000 << 0 << 7 << QRect();
}

void tst_objects::pad_via_rects()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, drill);
    QFETCH(int, layer_to);
    QFETCH(QRect, rect);
    myDocument doc(false);
    node_data n(1000, 1000);
    myObject o(static_cast<unsigned char>(kind));
    o.node1 = &n;
    o.layer = LAYER_COPPER_TOP;
    o.layer_to = static_cast<unsigned char>(layer_to);
    o.width = width;
    o.height = height;
    o.drill = drill;
    o.refresh(&doc);
    QCOMPARE(o.bounding_rect, rect);
}

// A port reaches 12500 plus the length of its name away from the node, 19700 for "AB", and 5000 to
// either side. Behind the node it ends with the node's own square, -1000 to 999, which explains
// the different near edges for 'R' and 'L'.
void tst_objects::port_rects_data()
{
    QTest::addColumn<char>("pos");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("origin");
    // Node (0, 0); "AB" at height 10 is 7200 long.
    QTest::newRow("R generic") << 'R' << 0 << "AB" << box(-1000, -5000, 19700, 5000) << QPoint(7500, 2500);
    // The name reads from left to right for 'L' too, so its origin lies at its far end: -7500 -
    // 7200 = -14700. For 'B' the length is added in the same way, giving 14700.
    QTest::newRow("L generic") << 'L' << 0 << "AB" << box(-19700, -5000, 999, 5000) << QPoint(-14700, 2500);
    QTest::newRow("T generic") << 'T' << 0 << "AB" << box(-5000, -19700, 5000, 999) << QPoint(2500, -7500);
    QTest::newRow("B generic") << 'B' << 0 << "AB" << box(-5000, -1000, 5000, 19700) << QPoint(2500, 14700);
    QTest::newRow("R output") << 'R' << 2 << "AB" << box(-1000, -5000, 19700, 5000) << QPoint(7500, 2500);
    QTest::newRow("L bidirectional") << 'L' << 3 << "AB" << box(-19700, -5000, 999, 5000) << QPoint(-14700, 2500);
    QTest::newRow("R input without name") << 'R' << 1 << "" << box(-1000, -5000, 12500, 5000) << QPoint(7500, 2500);
}

void tst_objects::port_rects()
{
    QFETCH(char, pos);
    QFETCH(int, shape);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QPoint, origin);
    myDocument doc(true);
    node_data n(0, 0);
    myObject p(OBJ_PORT);
    p.node1 = &n;
    p.layer = LAYER_WIRE;
    p.text = name;
    p.text_height = 10;
    p.text_position = pos;
    p.shape = static_cast<unsigned char>(shape);
    p.refresh(&doc);
    QCOMPARE(p.bounding_rect, rect);
    QCOMPARE(p.text_origin, origin);

    // The rectangle moves with the node.
    n.x = 100000;
    n.y = -50000;
    p.refresh(&doc);
    QCOMPARE(p.bounding_rect, rect.translated(100000, -50000));
}

void tst_objects::power_rects_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<char>("pos");
    QTest::addColumn<QRect>("rect");
    // Node (0, 0), no name shown. Along / across: B +x / +y, T -x / +y,
    // L +y / +x, R -y / +x.
    struct sym { int shape, a, b1, b2; };
    const sym table[] = {{0, 6500, 6000, 6000}, {1, 7000, 4500, 4500}, {2, 6500, 8000, 6000},
                         {3, 7000, 2000, 2000}, {4, 5000, 5000, 5000}};
    // Indexed by the shape number of a table row, so both arrays need the same order.
    const char *names[] = {"power ground", "signal ground", "earth ground", "circle power", "bar power"};
    for (const sym &s : table) {
        QTest::addRow("%s B", names[s.shape]) << s.shape << 'B' << box(-1000, -s.b1, s.a, s.b2);
        QTest::addRow("%s T", names[s.shape]) << s.shape << 'T' << box(-s.a, -s.b1, 999, s.b2);
        QTest::addRow("%s L", names[s.shape]) << s.shape << 'L' << box(-s.b1, -1000, s.b2, s.a);
        QTest::addRow("%s R", names[s.shape]) << s.shape << 'R' << box(-s.b1, -s.a, s.b2, 999);
    }
    // An unknown shape number or letter draws no symbol, and what remains is the node's square of
    // 2000 units.
    QTest::newRow("unknown shape is its node") << 9 << 'B' << box(-1000, -1000, 999, 999);
    QTest::newRow("unknown letter is its node") << 0 << 'X' << box(-1000, -1000, 999, 999);
}

// The text is set but fill is not, so the name must not enlarge any of these rectangles.
void tst_objects::power_rects()
{
    QFETCH(int, shape);
    QFETCH(char, pos);
    QFETCH(QRect, rect);
    myDocument doc(true);
    node_data n(0, 0);
    myObject p(OBJ_POWER);
    p.node1 = &n;
    p.layer = LAYER_WIRE;
    p.text = QStringLiteral("GND");
    p.text_height = 10;
    p.text_position = pos;
    p.shape = static_cast<unsigned char>(shape);
    p.refresh(&doc);
    QCOMPARE(p.bounding_rect, rect);
}

// For a power symbol, fill decides whether its name is shown. The name is centred across the
// symbol's direction, with an offset of half its length, 10800 / 2 = 5400, and starts or ends
// 15000 from the node.
void tst_objects::power_name_box()
{
    myDocument doc(true);
    node_data n(0, 0);
    myObject p(OBJ_POWER);
    p.node1 = &n;
    p.text = QStringLiteral("GND");   // 10800 long at height 10
    p.text_height = 10;
    p.shape = POWER_GROUND;
    p.fill = true;

    p.text_position = 'B';
    p.refresh(&doc);
    QCOMPARE(p.text_origin, QPoint(15000, 5400));
    // Name box: run upwards 10200, 6000 to the left, margin 540.
    QCOMPARE(p.bounding_rect, box(-1000, -6000, 15540, 6000));

    // Where the name lies on the negative side, for 'R' and 'T', a cell height of 7200 is added to
    // -15000, because the text extends back from its origin. The result is -7800.
    const struct { char pos; QPoint origin; } origins[] = {
        {'L', QPoint(-5400, 15000)}, {'R', QPoint(-5400, 7200 - 15000)}, {'T', QPoint(7200 - 15000, 5400)}};
    for (const auto &o : origins) {
        p.text_position = o.pos;
        p.refresh(&doc);
        QCOMPARE(p.text_origin, o.origin);
    }
    p.text_position = 'L';
    p.refresh(&doc);
    // 'L' symbol: x -6000..6000, y -1000..6500; the name reads like an 'R'
    // text in a schematic: box x -5940..5340, y 8460..15540.
    QCOMPARE(p.bounding_rect, box(-6000, -1000, 6000, 15540));

    // Without "show name" the name takes no room.
    p.fill = false;
    p.refresh(&doc);
    QCOMPARE(p.bounding_rect, box(-6000, -1000, 6000, 6500));
}

// The figure is joined with the node's square. A line reaches 20000, a dot adds 2500 to each side
// of it, and a clock adds 4000 and extends the reach to 24000. The dot clock needs no more room
// than the clock.
void tst_objects::pin_figures_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<char>("pos");
    QTest::addColumn<QRect>("rect");
    const QRect node = box(-1000, -1000, 999, 999);
    QTest::newRow("none") << 0 << 'R' << node;
    QTest::newRow("line R") << 1 << 'R' << box(-1000, -1000, 20000, 999);
    QTest::newRow("line L") << 1 << 'L' << box(-20000, -1000, 999, 999);
    QTest::newRow("line T") << 1 << 'T' << box(-1000, -20000, 999, 999);
    QTest::newRow("line B") << 1 << 'B' << box(-1000, -1000, 999, 20000);
    QTest::newRow("dot R") << 3 << 'R' << box(-1000, -2500, 20000, 2500);
    QTest::newRow("dot L") << 3 << 'L' << box(-20000, -2500, 999, 2500);
    QTest::newRow("dot T") << 3 << 'T' << box(-2500, -20000, 2500, 999);
    QTest::newRow("dot B") << 3 << 'B' << box(-2500, -1000, 2500, 20000);
    QTest::newRow("clock R") << 2 << 'R' << box(-1000, -4000, 24000, 4000);
    QTest::newRow("clock L") << 2 << 'L' << box(-24000, -4000, 999, 4000);
    QTest::newRow("clock T") << 2 << 'T' << box(-4000, -24000, 4000, 999);
    QTest::newRow("clock B") << 2 << 'B' << box(-4000, -1000, 4000, 24000);
    QTest::newRow("dot clock R") << 4 << 'R' << box(-1000, -4000, 24000, 4000);
    QTest::newRow("dot clock B") << 4 << 'B' << box(-4000, -1000, 4000, 24000);
    QTest::newRow("unknown shape") << 200 << 'R' << node;
    QTest::newRow("unknown letter") << 1 << 'Q' << node;
}

// Number and name are hidden through the component, so the rectangle shows the figure alone
// although the pin has both texts set.
void tst_objects::pin_figures()
{
    QFETCH(int, shape);
    QFETCH(char, pos);
    QFETCH(QRect, rect);
    myDocument doc(true);
    myComponent c;
    c.pin_number_visible = false;
    c.pin_name_visible = false;
    node_data n(0, 0);
    myObject pin(OBJ_PIN);
    pin.node1 = &n;
    pin.shape = static_cast<unsigned char>(shape);
    pin.text_position = pos;
    pin.text = QStringLiteral("CLK");
    pin.number = 7;
    pin.text_height = 8;
    c.add_object(&pin);
    pin.refresh(&doc);
    QCOMPARE(pin.bounding_rect, rect);
}

// Checks how number, name and figure add up. The number sits above the line: its top is 48000 -
// 4800 - 432 = 42768. The name starts 25000 from the node, and its right edge is 125000 + 8160 +
// 432 = 133592. Hiding either one must take back exactly its share.
void tst_objects::pin_texts()
{
    myDocument doc(true);
    myComponent c;
    node_data n(100000, 50000);
    myObject pin(OBJ_PIN);
    pin.node1 = &n;
    pin.shape = PIN_LINE;
    pin.text_position = 'R';
    pin.text = QStringLiteral("CLK");
    pin.number = 7;
    pin.text_height = 8;   // 480 a step: "7" spans 2400 x 4800, margin 432
    c.add_object(&pin);

    pin.refresh(&doc);
    QCOMPARE(pin.number_origin, QPoint(100000, 48000));
    QCOMPARE(pin.text_origin, QPoint(125000, 52500));
    QCOMPARE(pin.bounding_rect, box(99000, 42768, 133592, 52932));

    // Only the name is hidden, so the right edge falls back to the end of the line at 120000,
    // while the number still sets the top.
    c.pin_name_visible = false;
    pin.refresh(&doc);
    QCOMPARE(pin.bounding_rect, box(99000, 42768, 120000, 50999));

    c.pin_number_visible = false;
    c.pin_name_visible = true;
    pin.refresh(&doc);
    QCOMPARE(pin.bounding_rect, box(99000, 47268, 133592, 52932));

    // An empty name takes no room even when names are shown.
    pin.text.clear();
    pin.refresh(&doc);
    QCOMPARE(pin.bounding_rect, box(99000, 49000, 120000, 50999));

    // In a symbol file a free pin follows the edited component.
    myProject project;
    myDocument *sym = project.add_library_document(true, QStringLiteral("sym"));
    QVERIFY(sym && sym->edited_component);
    // The copy keeps the pointer to the same node, so its place is unchanged. Clearing component
    // leaves the document's edited_component as the source of the two visibility flags.
    myObject free_pin = pin;
    free_pin.component = nullptr;
    free_pin.text = QStringLiteral("CLK");
    sym->edited_component->pin_number_visible = false;
    sym->edited_component->pin_name_visible = false;
    free_pin.refresh(sym);
    QCOMPARE(free_pin.bounding_rect, box(99000, 49000, 120000, 50999));
    sym->edited_component->pin_name_visible = true;
    free_pin.refresh(sym);
    QCOMPARE(free_pin.bounding_rect, box(99000, 47268, 133592, 52932));
}

// Texts keep reading from left to right or upwards. For 'L' and 'B' the origin is therefore moved
// by the length of the text, for example -8640 - 25000 = -33640 for the name at 'L'. The number
// stays 2000 away from the line in every direction.
void tst_objects::pin_text_origins_data()
{
    QTest::addColumn<char>("pos");
    QTest::addColumn<QPoint>("number_origin");
    QTest::addColumn<QPoint>("text_origin");
    // Node (0, 0), height 8: "7" is 2880 long, "CLK" 8640.
    QTest::newRow("R") << 'R' << QPoint(0, -2000) << QPoint(25000, 2500);
    QTest::newRow("T") << 'T' << QPoint(-2000, 0) << QPoint(2500, -25000);
    QTest::newRow("B") << 'B' << QPoint(-2000, 2880) << QPoint(2500, 8640 + 25000);
    QTest::newRow("L") << 'L' << QPoint(-2880, -2000) << QPoint(-8640 - 25000, 2500);
}

// The pin belongs to no component and the document is an ordinary schematic; the origins must be
// worked out even so.
void tst_objects::pin_text_origins()
{
    QFETCH(char, pos);
    QFETCH(QPoint, number_origin);
    QFETCH(QPoint, text_origin);
    myDocument doc(true);
    node_data n(0, 0);
    myObject pin(OBJ_PIN);
    pin.node1 = &n;
    pin.text_position = pos;
    pin.text = QStringLiteral("CLK");
    pin.number = 7;
    pin.text_height = 8;
    pin.refresh(&doc);
    QCOMPARE(pin.number_origin, number_origin);
    QCOMPARE(pin.text_origin, text_origin);
    QVERIFY(pin.bounding_rect.contains(QPoint(0, 0)));
}

// The partpin is measured at its own point, having no node: the line runs from 5000 - 20000 to the
// edge of the point's square at 5999. Refreshing it for a sheet or a board must also erase the
// rectangle left from the symbol file.
void tst_objects::partpin_rect_only_in_symbol_file()
{
    myProject project;
    myDocument *sym = project.add_library_document(true, QStringLiteral("sym"));
    QVERIFY(sym);
    sym->edited_component->pin_number_visible = false;
    sym->edited_component->pin_name_visible = false;
    myObject pp(OBJ_PARTPIN);
    pp.x1 = 5000;
    pp.y1 = 6000;
    pp.shape = PIN_LINE;
    pp.text_position = 'L';
    pp.refresh(sym);
    QCOMPARE(pp.bounding_rect, box(5000 - 20000, 5000, 5999, 6999));

    myDocument sheet(true);
    pp.refresh(&sheet);
    QVERIFY(pp.bounding_rect.isNull());
    myDocument board(false);
    pp.refresh(&board);
    QVERIFY(pp.bounding_rect.isNull());
}

// Refreshing an object also renews the rectangle of its component. After the first refresh the
// second pad still has a null rectangle, which must not count, so the component equals the first
// pad alone.
void tst_objects::component_rect_follows_objects()
{
    myDocument doc(false);
    myComponent c;
    node_data n1(0, 0), n2(10000, 0);
    myObject a(OBJ_PAD), b(OBJ_PAD);
    for (myObject *p : {&a, &b}) {
        p->layer = p->layer_to = LAYER_COPPER_TOP;
        p->width = p->height = 2000;
        c.add_object(p);
    }
    a.node1 = &n1;
    b.node1 = &n2;
    QCOMPARE(a.component, &c);
    a.refresh(&doc);
    QCOMPARE(c.bounding_rect, box(-1000, -1000, 999, 999));
    b.refresh(&doc);
    QCOMPARE(c.bounding_rect, box(-1000, -1000, 10999, 999));
    // Shrinks again when an object comes back.
    n2.x = 2000;
    b.refresh(&doc);
    QCOMPARE(c.bounding_rect, box(-1000, -1000, 2999, 999));

    myComponent empty;
    // A component without objects must lose a rectangle left from before.
    empty.bounding_rect = QRect(1, 2, 3, 4);
    empty.refresh_bounds();
    QVERIFY(empty.bounding_rect.isNull());
}

// The global drag offset applies only to objects marked as moving; the stored bounding rectangle
// is not changed by a drag.
void tst_objects::displayed_rect_follows_drag()
{
    myObject o(OBJ_RECTANGLE);
    o.width = 100;
    o.height = 100;
    o.refresh(nullptr);
    globals().drag_offset = QPoint(30, -40);
    QCOMPARE(o.displayed_rect(), QRect(0, 0, 100, 100));
    o.moving = true;
    QCOMPARE(o.displayed_rect(), QRect(30, -40, 100, 100));
    // Adding these limits to the edges would overflow an int, so the sum has to be limited and the
    // rectangle must remain valid.
    globals().drag_offset = QPoint(INT_MAX, INT_MIN);
    QVERIFY(o.displayed_rect().isValid());
}

// An object is on a range if its own span and the range share a layer. The ends of a query may
// come in either order: 9 to 3 is treated as 3 to 9 and contains layer 5.
void tst_objects::on_layers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("layer_to");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("on");
    QTest::newRow("pin is always on") << int(OBJ_PIN) << 2 << 2 << 7 << 8 << true;
    QTest::newRow("through pad on bottom") << int(OBJ_PAD) << 7 << 8 << 8 << 8 << true;
    QTest::newRow("through pad on top") << int(OBJ_PAD) << 7 << 8 << 0 << 7 << true;
    QTest::newRow("top pad not on bottom") << int(OBJ_PAD) << 7 << 7 << 8 << 12 << false;
    QTest::newRow("via range inside") << int(OBJ_VIA) << 7 << 8 << 3 << 12 << true;
    QTest::newRow("text on its layer") << int(OBJ_TEXT) << 5 << 5 << 5 << 5 << true;
    QTest::newRow("text off range") << int(OBJ_TEXT) << 5 << 5 << 6 << 9 << false;
    QTest::newRow("reversed query") << int(OBJ_TEXT) << 5 << 5 << 9 << 3 << true;
    QTest::newRow("wire without layer_to") << int(OBJ_WIRE) << 8 << 0 << 8 << 8 << true;
    // A layer_to of 0 means that the wire is on its single layer. Read literally, the span 0 to 8
    // would overlap 0 to 7 and the wire would wrongly match.
    QTest::newRow("wire without layer_to, lower query") << int(OBJ_WIRE) << 8 << 0 << 0 << 7 << false;
}

void tst_objects::on_layers()
{
    QFETCH(int, kind);
    QFETCH(int, layer);
    QFETCH(int, layer_to);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, on);
    myObject o(static_cast<unsigned char>(kind));
    o.layer = static_cast<unsigned char>(layer);
    o.layer_to = static_cast<unsigned char>(layer_to);
    QCOMPARE(o.on_layers(a, b), on);
}

// One visible layer out of its span is enough for an object, so the through pad disappears only
// when both copper layers are off. Without a document, or with a layer number beyond the table,
// the answer is false.
void tst_objects::visible_in_document()
{
    myDocument doc(false);
    myObject pad(OBJ_PAD);
    pad.layer = LAYER_COPPER_TOP;
    pad.layer_to = LAYER_COPPER_BOTTOM;
    QVERIFY(pad.visible_in(&doc));
    doc.layer_state[LAYER_COPPER_TOP][0] = 0;
    QVERIFY(pad.visible_in(&doc));
    doc.layer_state[LAYER_COPPER_BOTTOM][0] = 0;
    QVERIFY(!pad.visible_in(&doc));
    QVERIFY(!pad.visible_in(nullptr));

    myObject bad(OBJ_TEXT);
    bad.layer = 200;
    bad.layer_to = 200;
    QVERIFY(!bad.visible_in(&doc));

    myComponent c;
    myObject silk(OBJ_POLYLINE);
    silk.layer = silk.layer_to = LAYER_SILK_TOP;
    // Both copper layers are still off, so the component is hidden as long as the pad is all it
    // has. The silk line then makes it visible, since one visible object suffices.
    c.add_object(&pad);
    QVERIFY(!c.visible_in(&doc));
    c.add_object(&silk);
    QVERIFY(c.visible_in(&doc));
}

// A node has no layer of its own. Without an owner it takes the layers of its connections, and
// with neither it reports 0 to 0.
void tst_objects::node_layer_range()
{
    int from = -1, to = -1;
    node_data free_node;
    free_node.layer_range(from, to);
    QCOMPARE(from, 0);
    QCOMPARE(to, 0);

    myObject w(OBJ_WIRE);
    w.layer = LAYER_COPPER_BOTTOM;
    free_node.connections.append(&w);
    free_node.layer_range(from, to);
    QCOMPARE(QPoint(from, to), QPoint(8, 8));

    for (int k : {int(OBJ_PIN), int(OBJ_PORT), int(OBJ_POWER)}) {
        myObject owner(static_cast<unsigned char>(k));
        // The owner's layer is set to 0 to show that it is not used: pins, ports and power symbols
        // always connect on the wire layer.
        owner.layer = 0;
        node_data n;
        n.owner = &owner;
        n.layer_range(from, to);
        QCOMPARE(QPoint(from, to), QPoint(LAYER_WIRE, LAYER_WIRE));
    }
    myObject via(OBJ_VIA);
    via.layer = 7;
    via.layer_to = 8;
    node_data vn;
    vn.owner = &via;
    // The attached wire is on layer 8 only. The node must still report the via's whole span of 7
    // to 8.
    vn.connections.append(&w);
    vn.layer_range(from, to);
    QCOMPARE(QPoint(from, to), QPoint(7, 8));
}

// set_selected keeps the object's flag and the document's lists in step. Repeating a call must
// neither add a second entry nor remove another object's, and the order is that of selecting.
void tst_objects::selection_lists()
{
    myDocument doc(true);
    myObject a(OBJ_TEXT), b(OBJ_TEXT);
    a.set_selected(true, &doc);
    a.set_selected(true, &doc);
    b.set_selected(true, &doc);
    QCOMPARE(doc.selection, (QList<myObject *>{&a, &b}));
    a.set_selected(false, &doc);
    QVERIFY(!a.selected);
    QCOMPARE(doc.selection, QList<myObject *>{&b});
    a.set_selected(false, &doc);
    QCOMPARE(doc.selection.size(), 1);

    // Objects of components never enter the object selection.
    myComponent c;
    myObject p(OBJ_PIN), v(OBJ_VALUE);
    c.add_object(&p);
    c.add_object(&v);
    // The flag changes, but the document's object list stays at one entry, because a component is
    // listed as a whole in selected_components.
    p.set_selected(true, &doc);
    QVERIFY(p.selected);
    QCOMPARE(doc.selection.size(), 1);
    p.set_selected(false, &doc);

    c.set_selected(true, &doc);
    QVERIFY(c.selected && p.selected && v.selected);
    QCOMPARE(doc.selected_components, QList<myComponent *>{&c});
    QCOMPARE(doc.selection, QList<myObject *>{&b});
    c.set_selected(true, &doc);
    QCOMPARE(doc.selected_components.size(), 1);
    c.set_selected(false, &doc);
    QVERIFY(!c.selected && !p.selected && !v.selected);
    QVERIFY(doc.selected_components.isEmpty());

    // Without a document only the flag changes.
    myObject lone(OBJ_TEXT);
    lone.set_selected(true, nullptr);
    QVERIFY(lone.selected);
}

// Covers every kind number, including the one without a name, and 200, which lies outside the
// table. Files can contain such values.
void tst_objects::damaged_values_data()
{
    QTest::addColumn<int>("kind");
    for (int k = 0; k < object_kind_count; ++k)
        QTest::addRow("kind %d %s", k, qPrintable(kind_name(k))) << k;
    QTest::newRow("kind 200") << 200;
}

// Feeds extreme values through all geometry functions. They must return without overflow trouble,
// and rectangles must stay within a thousand million units of the origin, far enough from the int
// limits to be added to later. Five pens, four heights and six letters make 120 variants a row.
void tst_objects::damaged_values()
{
    QFETCH(int, kind);
    myProject project;
    myDocument *sym = project.add_library_document(true, QStringLiteral("sym"));
    QVERIFY(sym);
    sym->edited_component->part_count = 3;
    // Even the edited component has a gate number far beyond its three parts, because free texts
    // and pins in the symbol file read it.
    sym->edited_component->part = INT_MAX;
    myDocument board(false);

    const double pens[] = {-5.0, 0.0, 1e300, std::nan(""), 4.0e9};
    const signed char heights[] = {-128, -1, 0, 127};
    const char letters[] = {'R', 'B', 'L', 'T', 'Z', 0};
    int variant = 0;
    for (double pw : pens) {
        for (signed char th : heights) {
            for (char pos : letters) {
                // The counter drives the remaining fields through different remainders (2, 3, 4, 5
                // and 7), so missing nodes, missing points, empty text and bad layers meet in
                // changing combinations without further loops.
                ++variant;
                node_data far1(INT_MAX, INT_MIN), far2(INT_MIN, INT_MAX);
                myComponent comp;
                comp.part_count = 2;
                comp.part = -7;
                comp.ident = QStringLiteral("U1");
                myObject o(static_cast<unsigned char>(kind));
                o.layer = static_cast<unsigned char>(variant % 3 == 0 ? 255 : 7);
                o.layer_to = static_cast<unsigned char>(variant % 2 ? 0 : 200);
                o.x1 = INT_MAX;
                o.y1 = INT_MIN;
                o.x2 = INT_MIN;
                o.y2 = INT_MAX;
                o.width = variant % 2 ? INT_MIN : INT_MAX;
                o.height = variant % 2 ? INT_MAX : -1;
                o.drill = variant % 2 ? INT_MAX : INT_MIN;
                o.pen_width = pw;
                o.text_height = th;
                o.text_position = pos;
                o.shape = static_cast<unsigned char>(variant % 2 ? 255 : 4);
                o.number = INT_MIN;
                o.fill = variant % 2;
                o.text = variant % 5 ? QStringLiteral("AB") : QString();
                if (variant % 4)
                    o.points << QPoint(INT_MAX, INT_MIN) << QPoint(INT_MIN, INT_MAX) << QPoint(0, 0);
                o.node1 = variant % 3 ? &far1 : nullptr;
                o.node2 = variant % 7 ? &far2 : nullptr;
                if (variant % 2)
                    comp.add_object(&o);

                // The same object is refreshed for a symbol file and then for a board, since the
                // two take different paths for texts and partpins.
                for (myDocument *d : {sym, &board}) {
                    o.refresh(d);
                    const QRect r = o.bounding_rect;
                    QVERIFY(r.isNull() || (r.left() >= -1000000000 && r.right() <= 1000000000 && r.top() >= -1000000000
                                           && r.bottom() <= 1000000000));
                    if (o.component)
                        QVERIFY(comp.bounding_rect.isNull() || comp.bounding_rect.isValid());
                }
                // The two moves are close to opposites but need not cancel, as coordinates stop at
                // the limits. No position is checked after them, only that the calls return and
                // that the next refresh copes with the result.
                o.translate(INT_MAX, INT_MIN);
                o.translate(INT_MIN, INT_MAX);
                o.rotate(INT_MIN, INT_MAX, true, true);
                o.rotate(INT_MAX, INT_MIN, false, false);
                o.mirror(INT_MAX, INT_MIN, true, true);
                o.mirror(INT_MIN, INT_MAX, false, false);
                o.refresh(&board);
                o.moving = true;
                globals().drag_offset = QPoint(INT_MAX, INT_MIN);
                const QRect shown = o.displayed_rect();
                // A right edge one below the left is accepted, as that is how QRect stores a width
                // of zero.
                QVERIFY(shown.isNull() || shown.left() <= shown.right() + 1);
                // The results of this call and the next are ignored, as there is no meaningful
                // answer for such layers; the calls only have to return.
                o.on_layers(INT_MIN, INT_MAX);
                o.visible_in(&board);
                int lo = 0, hi = 0;
                o.layer_span(lo, hi);
                // Holds for reversed and out-of-range layers too, such as 255 with a layer_to of 0
                // or 200.
                QVERIFY(lo <= hi);
                comp.translate(INT_MAX, INT_MAX);
                comp.ident_text();
                // The offset is global, so it is cleared before the next variant starts.
                globals().drag_offset = QPoint();
            }
        }
    }
}

// Runs without a GUI application: rectangles are computed from numbers and the installed font, so
// no display is needed.
QTEST_GUILESS_MAIN(tst_objects)
#include "tst_objects.moc"
