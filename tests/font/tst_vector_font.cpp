// The stroke font: char files, file names, loading, text strokes with their
// placement rules, measurements, port outlines and the shipped glyph set.
#include "font/vector_font.h"
#include "model/document.h"
#include "model/object.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

// Follows a glyph from its .chr file to strokes on the page: reading and writing its text, loading
// a folder into globals().font, and laying out a string as dots and segment ends, with the
// measurements and port outlines that depend on the same glyphs. Most layout tests fill the global
// font with a few tiny glyphs, so that expected coordinates can be worked out by hand. The closing
// tests load the shipped folder instead and check the glyphs themselves. The font is shared state,
// so each test installs or loads its own before measuring. Declaring QPolygon a metatype lets it
// serve as a table column.
Q_DECLARE_METATYPE(QPolygon)

namespace {

using seg = QVector<signed char>;

// A small font whose strokes are easy to follow by hand. At text height 10 a
// step is 600 units.
//   'A' advance 8: dot (3, -1), segment (0, 0)-(2, -10)
//   'B' advance 5: dot (1, -2)
//   'N' advance 10, no strokes        'I' advance 2: dot (0, -10)
//   ' ' advance 20, no strokes        '?' advance 6: segment (0, 0)-(5, -10)
void install_test_font(bool with_question_mark = true)
{
    // The font is global, so it is emptied first; a second call without the question mark then
    // really leaves none behind. Rows count downwards, which is why a stroke that rises ten steps
    // ends at -10. The step of 600 is 60 units for each unit of text height, and the other heights
    // used in the tests follow the same factor: 8 gives 480 and 127 gives 7620.
    vector_font &f = globals().font;
    f.clear();
    auto add = [&](int code, int width, QVector<seg> points, QVector<seg> segments) {
        CharSymbol c;
        c.code = code;
        c.width = static_cast<signed char>(width);
        c.points = points;
        c.segments = segments;
        f.insert(code, c);
    };
    add('A', 8, {{3, -1}}, {{0, 0, 2, -10}});
    add('B', 5, {{1, -2}}, {});
    add('N', 10, {}, {});
    add('I', 2, {{0, -10}}, {});
    add(' ', 20, {}, {});
    if (with_question_mark)
        add('?', 6, {}, {{0, 0, 5, -10}});
}

myObject text_object(char pos, bool mirror = false, bool italic = false, int height = 10)
{
    myObject o(OBJ_TEXT);
    o.text_height = static_cast<signed char>(height);
    o.text_position = pos;
    o.text_mirror = mirror;
    o.italic = italic;
    return o;
}

QPolygon poly(std::initializer_list<QPoint> pts) { return QPolygon(QVector<QPoint>(pts)); }

// Reads raw bytes without the text flag, so line ends are compared as they stand on disk. An
// unreadable file and an empty one both give an empty array.
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write_all(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QString font_dir() { return source_path(QStringLiteral("data/Internal_Vector_Font")); }

} // namespace

// Each test that touches the global font or looks at reported messages makes its own test_state
// first and finds the messages in state.reporter. A slot ending in _data gives the rows for the
// slot of the same name, which then runs once for each row. A slot that shares its name with the
// function under test, such as port_outline, has to call that function with leading colons.
class tst_vector_font : public QObject {
    Q_OBJECT

private slots:
    void read_char_text_data();
    void read_char_text();
    void read_and_write_files();
    void unreadable_and_unwritable_files();
    void code_from_file_name_data();
    void code_from_file_name();
    void load_font_directory();
    void strokes_placement_data();
    void strokes_placement();
    void strokes_follow_current_document();
    void strokes_reuse_output_lists();
    void missing_glyphs();
    void extent_data();
    void extent();
    void width();
    void port_outline_data();
    void port_outline();
    void extreme_strokes_data();
    void extreme_strokes();
    void extreme_widths_and_outlines();
    void shipped_font_is_complete();
    void shipped_files_are_canonical();
    void shipped_font_spacing();
    void shipped_glyphs_are_distinct();
    void shipped_accents_clear_of_letters();
};

// ---------------------------------------------------------------- char files

void tst_vector_font::read_char_text_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QVector<seg>>("points");
    QTest::addColumn<QVector<seg>>("segments");

    // The first line is the width, the others are x1;y1;x2;y2 with y counted upwards, so y changes
    // sign on reading: 0;0;0;9 becomes (0, 0, 0, -9). Equal ends make a dot, which is kept as two
    // values: 3;1;3;1 becomes (3, -1).
    QTest::newRow("example") << QByteArray("8\n3;1;3;1\n0;0;0;9\n") << 8
                             << QVector<seg>{{3, -1}} << QVector<seg>{{0, 0, 0, -9}};
    QTest::newRow("dot and segment lines") << QByteArray("6\n3;5;3;5\n0;0;4;0\n") << 6
                                           << QVector<seg>{{3, -5}} << QVector<seg>{{0, 0, 4, 0}};
    QTest::newRow("segments before dots") << QByteArray("6\n0;0;4;0\n3;5;3;5\n") << 6
                                          << QVector<seg>{{3, -5}} << QVector<seg>{{0, 0, 4, 0}};
    QTest::newRow("crlf") << QByteArray("7\r\n1;2;1;2\r\n1;2;3;4\r\n") << 7
                          << QVector<seg>{{1, -2}} << QVector<seg>{{1, -2, 3, -4}};
    QTest::newRow("no final line end") << QByteArray("7\n1;2;3;4") << 7 << QVector<seg>{}
                                       << QVector<seg>{{1, -2, 3, -4}};
    // Two characters are taken for the width, so 105 reads as 10, and -5 in the next row still
    // fits with its sign.
    QTest::newRow("width cut to two characters") << QByteArray("105\n") << 10 << QVector<seg>{} << QVector<seg>{};
    QTest::newRow("negative width") << QByteArray("-5\n") << -5 << QVector<seg>{} << QVector<seg>{};
    QTest::newRow("width not a number") << QByteArray("x9\n1;1;1;1\n") << 0 << QVector<seg>{{1, -1}}
                                        << QVector<seg>{};
    QTest::newRow("empty file") << QByteArray() << 0 << QVector<seg>{} << QVector<seg>{};
    // Missing fields count as 0: 1;2 is read as 1;2;0;0, whose ends differ, so it is a segment.
    // The single 0 of the next row has equal ends and becomes a dot at the origin.
    QTest::newRow("short line") << QByteArray("4\n1;2\n") << 4 << QVector<seg>{} << QVector<seg>{{1, -2, 0, 0}};
    QTest::newRow("one field of zero") << QByteArray("4\n0\n") << 4 << QVector<seg>{{0, 0}} << QVector<seg>{};
    QTest::newRow("long line") << QByteArray("4\n1;2;3;4;5;6\n") << 4 << QVector<seg>{}
                               << QVector<seg>{{1, -2, 3, -4}};
    QTest::newRow("fields not numbers") << QByteArray("4\na;2;b;c\n") << 4 << QVector<seg>{}
                                        << QVector<seg>{{0, -2, 0, 0}};
    QTest::newRow("blanks around fields") << QByteArray("4\n 3 ; 4 ;3;4\n") << 4 << QVector<seg>{{3, -4}}
                                          << QVector<seg>{};
    // Values are kept modulo 256 in a signed char: 200 - 256 = -56, -129 changes sign to 129 and
    // wraps to -127, 300 - 256 = 44, and 128 ends at -128 whether it is negated before or after
    // wrapping.
    QTest::newRow("values wrap into 8 bits") << QByteArray("4\n200;-129;300;128\n") << 4 << QVector<seg>{}
                                             << QVector<seg>{{-56, -127, 44, -128}};
    // A number too large to parse counts as 0 and does not stop the read; with x 0 and y 5 at both
    // ends the line is a dot.
    QTest::newRow("value beyond 64 bits reads 0") << QByteArray("4\n99999999999999999999;5;0;5\n") << 4
                                                  << QVector<seg>{{0, -5}} << QVector<seg>{};
    QTest::newRow("blank lines skipped") << QByteArray("4\n\n1;1;2;2\n\r\n   \n") << 4 << QVector<seg>{}
                                         << QVector<seg>{{1, -1, 2, -2}};
}

void tst_vector_font::read_char_text()
{
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QVector<seg>, points);
    QFETCH(QVector<seg>, segments);
    test_state state;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("0041.chr"));
    QVERIFY(write_all(path, text));
    CharSymbol c;
    c.code = 0x41;
    c.points = {{9, 9}};          // replaced by the read
    c.segments = {{9, 9, 1, 1}};
    // Malformed text is no failure: for each row the read returns true, keeps the code the caller
    // had set and reports nothing.
    QVERIFY(read_char_file(path, c, true));
    QCOMPARE(int(c.width), width);
    QCOMPARE(c.points, points);
    QCOMPARE(c.segments, segments);
    QCOMPARE(c.code, 0x41);
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_vector_font::read_and_write_files()
{
    test_state state;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The example glyph is written as three lines.
    CharSymbol c;
    c.width = 8;
    c.points = {{3, -1}};
    c.segments = {{0, 0, 0, -9}};
    const QString path = dir.filePath(QStringLiteral("0041.chr"));
    QVERIFY(write_char_file(path, c));
    // The second pair of a dot line repeats the first, which is how the reader tells a dot from a
    // segment, and the y values are written with their sign turned back.
    QCOMPARE(read_all(path), QByteArray("8\n3;1;3;1\n0;0;0;9\n"));

    // A file with segments first, a CRLF line and a dot among segments is
    // written back with its dots first, segments in their order, "\n" ends.
    QVERIFY(write_all(path, "9\r\n0;0;4;0\n2;2;2;2\n-1;-3;5;7\n0;12;0;12\n"));
    CharSymbol d;
    // Dots and segments are held in separate lists, so the way they were mixed in the file is lost
    // on reading. The two dots move ahead in their own order, and -1;-3;5;7 comes back unchanged
    // because y is negated twice.
    QVERIFY(read_char_file(path, d, true));
    QVERIFY(write_char_file(path, d));
    QCOMPARE(read_all(path), QByteArray("9\n2;2;2;2\n0;12;0;12\n0;0;4;0\n-1;-3;5;7\n"));

    // Writing truncates a longer file; reading it back gives the same glyph.
    CharSymbol small;
    small.width = 3;
    small.segments = {{1, 2, 3, 4}};
    // The file on disk has more lines than the new glyph needs. Without truncation the leftover
    // lines would come back as extra strokes in the read that follows.
    QVERIFY(write_char_file(path, small));
    CharSymbol back;
    QVERIFY(read_char_file(path, back, true));
    QCOMPARE(int(back.width), 3);
    QCOMPARE(back.segments, small.segments);
    QVERIFY(back.points.isEmpty());
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_vector_font::unreadable_and_unwritable_files()
{
    test_state state;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("0041.chr"));
    CharSymbol c;
    c.points = {{1, 1}};
    // The last argument decides whether a failure is reported; the return value is false either
    // way. A caller that carries on regardless holds a glyph without dots, not the dots of the
    // glyph read before.
    QVERIFY(!read_char_file(missing, c, false));
    QVERIFY(state.reporter.messages.isEmpty());
    QVERIFY(c.points.isEmpty());   // cleared even when the file is missing

    QVERIFY(!read_char_file(missing, c, true));
    QCOMPARE(state.reporter.messages.size(), 1);
    QCOMPARE(state.reporter.messages[0].kind, report_kind::warning);
    QCOMPARE(state.reporter.messages[0].title, QStringLiteral("Molvex"));
    // The start and the closing full stop are compared, which leaves the reason between them free
    // to vary by platform.
    QVERIFY(state.reporter.last_text().startsWith(QStringLiteral("Cannot open file %1:\n").arg(QDir::toNativeSeparators(missing))));
    QVERIFY(state.reporter.last_text().endsWith(QLatin1Char('.')));

    // A directory in place of the file, and a folder that does not exist.
    state.reporter.clear();
    QVERIFY(!write_char_file(dir.path(), c));
    const QString nowhere = dir.filePath(QStringLiteral("no/such/0041.chr"));
    QVERIFY(!write_char_file(nowhere, c));
    QCOMPARE(state.reporter.messages.size(), 2);
    QCOMPARE(state.reporter.messages[1].kind, report_kind::warning);
    QCOMPARE(state.reporter.messages[1].title, QStringLiteral("Molvex"));
    QVERIFY(state.reporter.last_text().startsWith(QStringLiteral("Cannot write file %1:\n").arg(QDir::toNativeSeparators(nowhere))));
    // The writer does not create missing folders, so nothing may exist at the path afterwards.
    QVERIFY(!QFile::exists(nowhere));
}

void tst_vector_font::code_from_file_name_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // One extension is dropped, and all that remains must be hexadecimal digits. 0 means no code:
    // 0041.chr.bak leaves 0041.chr, which is not a number. The prefix 0x and the minus sign are
    // refused as well, although strtol with base 16 would accept both.
    QTest::newRow("0041.chr") << "0041.chr" << 0x41;
    QTest::newRow("lower case hex") << "004a.chr" << 0x4A;
    QTest::newRow("upper case hex") << "004A.chr" << 0x4A;
    QTest::newRow("with a folder") << "/some/dir/00C4.chr" << 0xC4;
    QTest::newRow("other extension") << "20AC.txt" << 0x20AC;
    QTest::newRow("no extension") << "3A9" << 0x3A9;
    QTest::newRow("two extensions") << "0041.chr.bak" << 0;
    QTest::newRow("not hexadecimal") << "README.txt" << 0;
    QTest::newRow("prefix") << "0x41.chr" << 0;
    QTest::newRow("sign") << "-41.chr" << 0;
    QTest::newRow("empty base") << ".chr" << 0;
    // Nine digits need more than 32 bits, and the result is 0 and not the low part of the number.
    // The next row, 7FFFFFFF, is INT_MAX and is still taken.
    QTest::newRow("beyond 32 bits") << "123456789.chr" << 0;
    QTest::newRow("largest") << "7FFFFFFF.chr" << 0x7FFFFFFF;
}

void tst_vector_font::code_from_file_name()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(char_code_from_file_name(name), code);
    // The way back is checked for plain .chr names with a code up to FFFF, which is three of the
    // rows. Both sides are put in upper case, because 004a and 004A share a code while one file
    // name is made from it.
    if (code > 0 && code <= 0xFFFF && name.endsWith(QLatin1String(".chr")) && !name.contains(QLatin1Char('/')))
        QCOMPARE(char_file_name(code).toUpper(), name.toUpper());
}

void tst_vector_font::load_font_directory()
{
    test_state state;
    QVERIFY(!load_vector_font(QStringLiteral("/no/such/font/dir")));
    QVERIFY(globals().font.isEmpty());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(write_all(dir.filePath("0041.chr"), "8\n0;0;0;9\n"));
    QVERIFY(write_all(dir.filePath("41.chr"), "5\n1;1;1;1\n"));      // same code, later in name order: wins
    QVERIFY(write_all(dir.filePath("004a.chr"), "6\n0;0;5;0\n"));
    QVERIFY(write_all(dir.filePath("garbage.chr"), "zz\n\x01\x02;;;\n"));   // not hexadecimal: code 0
    QVERIFY(QDir(dir.path()).mkdir("0042.chr"));                      // a folder is not a glyph
    globals().vector_font_dir = dir.path();
    QVERIFY(load_vector_font());
    const vector_font &f = globals().font;
    // Five names give three glyphs: 0041.chr and 41.chr share one code, the folder is passed over,
    // and garbage.chr lands under code 0. The glyph kept for 0x41 has the width 5 and the dot of
    // 41.chr, with no segment left over from the first file.
    QCOMPARE(f.size(), 3);
    QCOMPARE(f[0x41].code, 0x41);
    QCOMPARE(int(f[0x41].width), 5);
    QCOMPARE(f[0x41].points, QVector<seg>({{1, -1}}));
    QVERIFY(f[0x41].segments.isEmpty());
    QCOMPARE(int(f[0x4A].width), 6);
    QVERIFY(f.contains(0));
    QVERIFY(!f.contains(0x42));
    QVERIFY(state.reporter.messages.isEmpty());
}

// ---------------------------------------------------------------- strokes

void tst_vector_font::strokes_placement_data()
{
    QTest::addColumn<char>("pos");
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QPolygon>("segments");

    // Text "AB" at (10000, 20000), height 10. Glyph space (X, Y) of the two
    // dots: A (1800, -600), B (600, -1200) after an advance of 4800; the
    // segment of A runs (0, 0)-(1200, -6000). Italic moves X by -Y/4.
    const QPolygon r_pts = poly({{11800, 19400}, {15400, 18800}});
    // R adds (X, Y) to the origin, and T turns it a quarter, giving (x + Y, y - X). Mirror negates
    // X in both. The first dot (1800, -600) is therefore at (11800, 19400) for R, (8200, 19400)
    // mirrored, (9400, 18200) for T and (9400, 21800) for T mirrored.
    const QPolygon r_seg = poly({{10000, 20000}, {11200, 14000}});
    const QPolygon rm_pts = poly({{8200, 19400}, {4600, 18800}});
    const QPolygon rm_seg = poly({{10000, 20000}, {8800, 14000}});
    const QPolygon t_pts = poly({{9400, 18200}, {8800, 14600}});
    const QPolygon t_seg = poly({{10000, 20000}, {4000, 18800}});
    const QPolygon tm_pts = poly({{9400, 21800}, {8800, 25400}});
    const QPolygon tm_seg = poly({{10000, 20000}, {4000, 21200}});
    // R and T are placed alike in both kinds of document, so each of these rows is entered twice
    // with the same expected points.
    for (bool sch : {true, false}) {
        const char *d = sch ? "schematic" : "board";
        QTest::addRow("R %s", d) << 'R' << sch << false << false << r_pts << r_seg;
        QTest::addRow("R %s mirror", d) << 'R' << sch << true << false << rm_pts << rm_seg;
        QTest::addRow("T %s", d) << 'T' << sch << false << false << t_pts << t_seg;
        QTest::addRow("T %s mirror", d) << 'T' << sch << true << false << tm_pts << tm_seg;
        // The lean is added before the turn: the segment end (1200, -6000) shifts by 1500 to 2700,
        // which R puts at x 12700 and T at y 20000 - 2700 = 17300.
        QTest::addRow("R %s italic", d) << 'R' << sch << false << true << poly({{11950, 19400}, {15700, 18800}})
                                        << poly({{10000, 20000}, {12700, 14000}});
        QTest::addRow("T %s italic", d) << 'T' << sch << false << true << poly({{9400, 18050}, {8800, 14300}})
                                        << poly({{10000, 20000}, {4000, 17300}});
        // An unknown letter does not drop the strokes; each end falls on the origin, so the lists
        // keep their length.
        QTest::addRow("unknown letter %s", d) << 'X' << sch << false << false
                                              << poly({{10000, 20000}, {10000, 20000}})
                                              << poly({{10000, 20000}, {10000, 20000}});
    }
    // In a schematic "L" and "B" draw exactly like "R" and "T".
    QTest::newRow("L schematic") << 'L' << true << false << false << r_pts << r_seg;
    QTest::newRow("L schematic mirror") << 'L' << true << true << false << rm_pts << rm_seg;
    QTest::newRow("B schematic") << 'B' << true << false << false << t_pts << t_seg;
    QTest::newRow("B schematic mirror") << 'B' << true << true << false << tm_pts << tm_seg;
    QTest::newRow("L schematic italic") << 'L' << true << false << true << poly({{11950, 19400}, {15700, 18800}})
                                        << poly({{10000, 20000}, {12700, 14000}});
    // On a board they are "R" and "T" turned half a turn about the origin.
    QTest::newRow("L board") << 'L' << false << false << false << poly({{8200, 20600}, {4600, 21200}})
                             << poly({{10000, 20000}, {8800, 26000}});
    // Half a turn negates both coordinates, so L gives (x - X, y - Y) and B gives (x - Y, y + X),
    // and mirror changes the sign of X once more. The dot (1800, -600) is at (8200, 20600) for
    // plain L and here at (11800, 20600).
    QTest::newRow("L board mirror") << 'L' << false << true << false << poly({{11800, 20600}, {15400, 21200}})
                                    << poly({{10000, 20000}, {11200, 26000}});
    // Lean comes first, then mirror: X grows from 1800 to 1950, and the mirror cancels the
    // negation that L brings, hence x 11950.
    QTest::newRow("L board italic mirror") << 'L' << false << true << true << poly({{11950, 20600}, {15700, 21200}})
                                           << poly({{10000, 20000}, {12700, 26000}});
    QTest::newRow("B board") << 'B' << false << false << false << poly({{10600, 21800}, {11200, 25400}})
                             << poly({{10000, 20000}, {16000, 21200}});
    QTest::newRow("B board mirror") << 'B' << false << true << false << poly({{10600, 18200}, {11200, 14600}})
                                    << poly({{10000, 20000}, {16000, 18800}});
    QTest::newRow("B board italic") << 'B' << false << false << true << poly({{10600, 21950}, {11200, 25700}})
                                    << poly({{10000, 20000}, {16000, 22700}});
}

void tst_vector_font::strokes_placement()
{
    QFETCH(char, pos);
    QFETCH(bool, schematic);
    QFETCH(bool, mirror);
    QFETCH(bool, italic);
    QFETCH(QPolygon, points);
    QFETCH(QPolygon, segments);
    test_state state;
    install_test_font();
    const myObject o = text_object(pos, mirror, italic);
    QPolygon pts, segs;
    text_strokes(o, QStringLiteral("AB"), 10000, 20000, pts, segs, schematic);
    QCOMPARE(pts, points);
    QCOMPARE(segs, segments);
    // Bold plays no part in the strokes.
    myObject bold = o;
    bold.bold = true;
    QPolygon bpts, bsegs;
    text_strokes(bold, QStringLiteral("AB"), 10000, 20000, bpts, bsegs, schematic);
    QCOMPARE(bpts, points);
    QCOMPARE(bsegs, segments);
}

void tst_vector_font::strokes_follow_current_document()
{
    test_state state;
    install_test_font();
    // L is one of the letters that a schematic and a board place differently. With R or T the two
    // results would be equal, and the test could not tell which kind of document was used.
    const myObject o = text_object('L');
    QPolygon pts, segs, sch_pts, sch_segs, brd_pts, brd_segs;
    text_strokes(o, QStringLiteral("A"), 0, 0, sch_pts, sch_segs, true);
    text_strokes(o, QStringLiteral("A"), 0, 0, brd_pts, brd_segs, false);
    QVERIFY(sch_pts != brd_pts);

    // No current document: drawn as in a schematic.
    text_strokes(o, QStringLiteral("A"), 0, 0, pts, segs);
    QCOMPARE(pts, sch_pts);
    // The flag is false for a board and true for a schematic. With no last argument, text_strokes
    // and text_extent both have to take the kind from the current document.
    myDocument board(false);
    globals().current_document = &board;
    text_strokes(o, QStringLiteral("A"), 0, 0, pts, segs);
    QCOMPARE(pts, brd_pts);
    QCOMPARE(segs, brd_segs);
    QCOMPARE(text_extent(o, QStringLiteral("A")), text_extent(o, QStringLiteral("A"), false));
    myDocument sheet(true);
    globals().current_document = &sheet;
    text_strokes(o, QStringLiteral("A"), 0, 0, pts, segs);
    QCOMPARE(pts, sch_pts);
    QCOMPARE(text_extent(o, QStringLiteral("A")), text_extent(o, QStringLiteral("A"), true));
    // Both documents are locals and are destroyed before state is, so the global pointer is let go
    // here and does not outlive them.
    globals().current_document = nullptr;
}

void tst_vector_font::strokes_reuse_output_lists()
{
    test_state state;
    install_test_font();
    const myObject o = text_object('R', false, true);
    // The italic example: a dot at file (0, 10) maps to (1500, -6000).
    QPolygon pts = poly({{1, 1}, {2, 2}, {3, 3}});
    QPolygon segs = poly({{4, 4}, {5, 5}});
    text_strokes(o, QStringLiteral("I"), 0, 0, pts, segs, true);
    QCOMPARE(pts, poly({{1500, -6000}}));
    QVERIFY(segs.isEmpty());
    // An empty text empties both lists.
    text_strokes(o, QString(), 0, 0, pts, segs, true);
    QVERIFY(pts.isEmpty());
    QVERIFY(segs.isEmpty());
    // "NB": B starts 6000 right of the origin, "N B" 18000 further (advance
    // sums, never rounded steps).
    text_strokes(text_object('R'), QStringLiteral("NB"), 0, 0, pts, segs, true);
    // N advances 10 steps, which is 6000 units, and the dot of B lies 600 further. With a blank
    // between them its 20 steps add 12000, and the dot moves to 18600.
    QCOMPARE(pts, poly({{6600, -1200}}));
    text_strokes(text_object('R'), QStringLiteral("N B"), 0, 0, pts, segs, true);
    QCOMPARE(pts, poly({{18600, -1200}}));
}

void tst_vector_font::missing_glyphs()
{
    test_state state;
    install_test_font();
    const myObject o = text_object('R');
    const QString missing = QString::fromUtf8("A\u2603B");
    QPolygon p1, s1, p2, s2;
    // The character U+2603 has no glyph in the test font and is drawn as the question mark. Width
    // and extent must use the same substitute, or measured and drawn text would part: the width is
    // 8 + 6 + 5 = 19 steps.
    text_strokes(o, missing, 100, 200, p1, s1, false);
    text_strokes(o, QStringLiteral("A?B"), 100, 200, p2, s2, false);
    QCOMPARE(p1, p2);
    QCOMPARE(s1, s2);
    QCOMPARE(s1.size(), 4);   // A's segment and the "?" segment
    QCOMPARE(text_width(o, missing), (8 + 6 + 5) * 600);
    QCOMPARE(text_extent(o, missing, false), text_extent(o, QStringLiteral("A?B"), false));

    // Without "?" too, a missing character is an empty glyph of width 0.
    install_test_font(false);
    text_strokes(o, missing, 100, 200, p1, s1, false);
    text_strokes(o, QStringLiteral("AB"), 100, 200, p2, s2, false);
    QCOMPARE(p1, p2);
    QCOMPARE(s1, s2);
    QCOMPARE(text_width(o, QString(QChar(0x2603))), 0);
    // Nothing was drawn, so the extent is still the box it starts from, whose left edge at 10000
    // lies beyond its right edge at 0.
    QCOMPARE(text_extent(o, QString(QChar(0x2603)), false), QRect(QPoint(10000, 0), QPoint(0, 0)));
    globals().font.clear();
    QCOMPARE(text_width(o, QStringLiteral("AB")), 0);
    text_strokes(o, QStringLiteral("AB"), 100, 200, p1, s1, false);
    QVERIFY(p1.isEmpty() && s1.isEmpty());
}

// ---------------------------------------------------------------- measurements

void tst_vector_font::extent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("pos");
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QRect>("extent");
    // (left, top, right, bottom); the box always holds y = 0 and x = 0 on the
    // right, and its left edge starts at 10000.
    QTest::newRow("AB R") << "AB" << 'R' << true << false << QRect(QPoint(0, -6000), QPoint(5400, 0));
    // The left edge is the smaller of 10000 and the leftmost stroke, so B alone starts at 600,
    // while a blank before it puts the dot at 12600 and the edge stays at 10000. The right edge is
    // the larger of 0 and the rightmost stroke. For AB that is the dot of B at 4800 + 600 = 5400;
    // the advance after the last glyph plays no part.
    QTest::newRow("B R") << "B" << 'R' << true << false << QRect(QPoint(600, -1200), QPoint(600, 0));
    QTest::newRow("right of 10000") << " B" << 'R' << true << false << QRect(QPoint(10000, -1200), QPoint(12600, 0));
    QTest::newRow("AB R mirror") << "AB" << 'R' << false << true << QRect(QPoint(-5400, -6000), QPoint(0, 0));
    QTest::newRow("AB L board") << "AB" << 'L' << false << false << QRect(QPoint(-5400, 0), QPoint(0, 6000));
    QTest::newRow("AB L schematic") << "AB" << 'L' << true << false << QRect(QPoint(0, -6000), QPoint(5400, 0));
    // T exchanges the axes: the glyph height of 6000 lies to the left and the length of 5400 runs
    // upwards.
    QTest::newRow("AB T") << "AB" << 'T' << false << false << QRect(QPoint(-6000, -5400), QPoint(0, 0));
    QTest::newRow("AB B board") << "AB" << 'B' << false << false << QRect(QPoint(0, 0), QPoint(6000, 5400));
    QTest::newRow("empty") << "" << 'R' << false << false << QRect(QPoint(10000, 0), QPoint(0, 0));
}

void tst_vector_font::extent()
{
    QFETCH(QString, text);
    QFETCH(char, pos);
    QFETCH(bool, schematic);
    QFETCH(bool, mirror);
    QFETCH(QRect, extent);
    test_state state;
    install_test_font();
    const QRect e = text_extent(text_object(pos, mirror), text, schematic);
    QCOMPARE(e.left(), extent.left());
    QCOMPARE(e.top(), extent.top());
    QCOMPARE(e.right(), extent.right());
    QCOMPARE(e.bottom(), extent.bottom());
}

void tst_vector_font::width()
{
    test_state state;
    install_test_font();
    QCOMPARE(text_width(text_object('R'), QStringLiteral("AB")), 13 * 600);
    // Position, mirror and italic do not change it; the height does.
    QCOMPARE(text_width(text_object('B', true, true), QStringLiteral("AB")), 13 * 600);
    // A step is 480 at height 8, and at height 100 the 8 + 5 + 10 = 23 steps of ABN are 6000 each.
    QCOMPARE(text_width(text_object('L', false, false, 8), QStringLiteral("AB")), 13 * 480);
    QCOMPARE(text_width(text_object('R', false, false, 100), QStringLiteral("ABN")), 23 * 6000);
    QCOMPARE(text_width(text_object('R'), QString()), 0);
}

void tst_vector_font::port_outline_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<char>("pos");
    QTest::addColumn<QPoint>("anchor");
    // The six points come in three pairs, far end first: one edge, the other edge and the middle
    // line. Along the port the near tip is at 2500 and the far tip at 12500 plus the name length,
    // here 18500. The edges lie 5000 to either side.
    QTest::addColumn<QPolygon>("outline");
    // The name "N" at height 10 is 6000 long.
    QTest::newRow("generic R") << 0 << 'R' << QPoint(0, 0)
                               << poly({{18500, -5000}, {2500, -5000}, {18500, 5000}, {2500, 5000}, {18500, 0}, {2500, 0}});
    // An input has its near corners drawn in by 5000, from 2500 to 7500, which leaves a point
    // towards the anchor. An output does the same at the far end, from 18500 to 13500, and type 3
    // does it at both.
    QTest::newRow("input R") << 1 << 'R' << QPoint(0, 0)
                             << poly({{18500, -5000}, {7500, -5000}, {18500, 5000}, {7500, 5000}, {18500, 0}, {2500, 0}});
    QTest::newRow("output R") << 2 << 'R' << QPoint(0, 0)
                              << poly({{13500, -5000}, {2500, -5000}, {13500, 5000}, {2500, 5000}, {18500, 0}, {2500, 0}});
    QTest::newRow("bidirectional R") << 3 << 'R' << QPoint(0, 0)
                                     << poly({{13500, -5000}, {7500, -5000}, {13500, 5000}, {7500, 5000}, {18500, 0}, {2500, 0}});
    // The other directions use the same distances from the anchor (100, 200): L gives 100 - 18500
    // = -18400, and T and B exchange the axes, with 200 - 18500 = -18300 for T and 200 + 18500 =
    // 18700 for B.
    QTest::newRow("input L") << 1 << 'L' << QPoint(100, 200)
                             << poly({{-18400, -4800}, {-7400, -4800}, {-18400, 5200}, {-7400, 5200}, {-18400, 200}, {-2400, 200}});
    QTest::newRow("input T") << 1 << 'T' << QPoint(100, 200)
                             << poly({{-4900, -18300}, {-4900, -7300}, {5100, -18300}, {5100, -7300}, {100, -18300}, {100, -2300}});
    QTest::newRow("input B") << 1 << 'B' << QPoint(100, 200)
                             << poly({{-4900, 18700}, {-4900, 7700}, {5100, 18700}, {5100, 7700}, {100, 18700}, {100, 2700}});
    QTest::newRow("output T") << 2 << 'T' << QPoint(0, 0)
                              << poly({{-5000, -13500}, {-5000, -2500}, {5000, -13500}, {5000, -2500}, {0, -18500}, {0, -2500}});
    QTest::newRow("unknown type as generic") << 7 << 'R' << QPoint(0, 0)
                                             << poly({{18500, -5000}, {2500, -5000}, {18500, 5000}, {2500, 5000}, {18500, 0}, {2500, 0}});
}

void tst_vector_font::port_outline()
{
    QFETCH(int, type);
    QFETCH(char, pos);
    QFETCH(QPoint, anchor);
    QFETCH(QPolygon, outline);
    test_state state;
    install_test_font();
    myObject port(OBJ_PORT);
    port.text = QStringLiteral("N");
    port.text_height = 10;
    port.text_position = pos;
    port.shape = static_cast<unsigned char>(type);
    QCOMPARE(::port_outline(port, anchor.x(), anchor.y()), outline);
    // An empty name: the far corners come 6000 closer.
    port.text.clear();
    const QPolygon empty = ::port_outline(port, anchor.x(), anchor.y());
    // Points 1 and 5 are a near corner and the near tip. They depend on the anchor, the direction
    // and the type but not on the name, so they must be the same as with the name N.
    QCOMPARE(empty.size(), 6);
    QCOMPARE(empty[5], outline[5]);
    QCOMPARE(empty[1], outline[1]);
}

// Origins near the int limits, heights from a wrapped byte and texts so long
// that their advance passes the int range (a damaged file gives all three):
// every stroke end is the exact value where it fits and is held at the int
// limit where it does not, never wrapped round.
void tst_vector_font::extreme_strokes_data()
{
    QTest::addColumn<char>("pos");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QPolygon>("segments");
    const int M = INT_MAX, m = INT_MIN;
    // Height 127: a step of 7620; 'A' has its dot at (22860, -7620) and its
    // segment from (0, 0) to (15240, -76200) in glyph space.
    QTest::newRow("R near the top right") << 'R' << false << false << 127 << QPoint(M - 20000, m + 50000) << "A"
                                          << poly({{M, m + 42380}})
                                          << poly({{M - 20000, m + 50000}, {M - 4760, m}});
    // Each axis is held by itself. The dot's x, m + 20000 - 22860, falls below the limit and is
    // held at it, while its y, M - 50000 - 7620 = M - 57620, is exact.
    QTest::newRow("R mirror near the left") << 'R' << true << false << 127 << QPoint(m + 20000, M - 50000) << "A"
                                            << poly({{m, M - 57620}})
                                            << poly({{m + 20000, M - 50000}, {m + 4760, M - 126200}});
    QTest::newRow("T at the corner") << 'T' << false << false << 127 << QPoint(m, M) << "A"
                                     << poly({{m, M - 22860}})
                                     << poly({{m, M}, {m, M - 15240}});
    // Height -128 (a wrapped byte): a step of -7680; italic leans by -Y/4.
    QTest::newRow("B board italic, negative height") << 'B' << false << true << -128 << QPoint(m + 1000, m + 1000) << "A"
                                                     << poly({{m, m}})
                                                     << poly({{m + 1000, m + 1000}, {m, m}});
    // 15000 spaces of advance 20 at step 7620: the 'A' after them starts
    // 2286000000 units along, past the int range.
    const QString far = QString(15000, QLatin1Char(' ')) + QLatin1Char('A');
    // The advance alone, 15000 * 20 * 7620 = 2286000000, is more than INT_MAX, which is
    // 2147483647, so summing it in an int would wrap. For R it goes into x, and y stays exact.
    QTest::newRow("R advance past the int range") << 'R' << false << false << 127 << QPoint(0, 0) << far
                                                  << poly({{M, -7620}}) << poly({{M, 0}, {M, -76200}});
    QTest::newRow("R mirror advance past the int range") << 'R' << true << false << 127 << QPoint(-1000000, 5) << far
                                                         << poly({{m, -7615}}) << poly({{m, 5}, {m, -76195}});
    // T runs upwards, so here the advance takes y to INT_MIN and x stays exact: 3 - 7620 = -7617.
    QTest::newRow("T board advance past the int range") << 'T' << false << false << 127 << QPoint(3, 4) << far
                                                        << poly({{-7617, m}}) << poly({{3, m}, {-76197, m}});
}

void tst_vector_font::extreme_strokes()
{
    QFETCH(char, pos);
    QFETCH(bool, mirror);
    QFETCH(bool, italic);
    QFETCH(int, height);
    QFETCH(QPoint, origin);
    QFETCH(QString, text);
    QFETCH(QPolygon, points);
    QFETCH(QPolygon, segments);
    test_state state;
    install_test_font();
    const myObject o = text_object(pos, mirror, italic, height);
    QPolygon pts, segs;
    text_strokes(o, text, origin.x(), origin.y(), pts, segs, false);
    QCOMPARE(pts, points);
    QCOMPARE(segs, segments);
    // The extent of the same text laid out at the origin holds every stroke
    // end of that layout.
    QPolygon at0, segs0;
    text_strokes(o, text, 0, 0, at0, segs0, false);
    const QRect e = text_extent(o, text, false);
    // The edges count as inside, since strokes held at a limit lie exactly on the box. They are
    // compared directly: for the mirrored long text the box reaches from INT_MIN to 0, and its
    // width would not fit an int.
    for (const QPoint &q : at0 + segs0)
        QVERIFY2(q.x() >= e.left() && q.x() <= e.right() && q.y() >= e.top() && q.y() <= e.bottom(),
                 qPrintable(QStringLiteral("%1,%2").arg(q.x()).arg(q.y())));
}

void tst_vector_font::extreme_widths_and_outlines()
{
    test_state state;
    install_test_font();
    // 15000 spaces: 2286000000 units at height 127, -2304000000 at -128.
    const QString far = QString(15000, QLatin1Char(' '));
    // A negative height gives a negative step, so that width is held at the lower limit. 2000
    // blanks are 304800000 units and come out exact.
    QCOMPARE(text_width(text_object('R', false, false, 127), far), INT_MAX);
    QCOMPARE(text_width(text_object('R', false, false, -128), far), INT_MIN);
    QCOMPARE(text_width(text_object('R', false, false, 127), far.left(2000)), 2000 * 20 * 7620);

    // An input port with that name, turned up, anchored near the lowest y:
    // the near corners and the tip stay exact, the far ones stop at INT_MIN.
    myObject port(OBJ_PORT);
    port.text = far;
    port.text_height = 127;
    port.text_position = 'T';
    port.shape = 1;
    const int m = INT_MIN;
    // The name alone is 2286000000 long, past the int range before the anchor is added. The near
    // distances still count exactly: m + 10000 - 7500 = m + 2500 for the corners and m + 10000 -
    // 2500 = m + 7500 for the tip.
    QCOMPARE(::port_outline(port, 0, m + 10000),
             poly({{-5000, m}, {-5000, m + 2500}, {5000, m}, {5000, m + 2500}, {0, m}, {0, m + 7500}}));
    // Anchored at the far right, pointing right: every x is held at INT_MAX.
    port.text = QStringLiteral("N");
    port.text_position = 'R';
    port.shape = 0;
    const int M = INT_MAX;
    // Even the near distance of 2500 is more than the 100 units left, so x is held for all six
    // points, while y is 7 - 5000, 7 + 5000 and 7.
    QCOMPARE(::port_outline(port, M - 100, 7),
             poly({{M, -4993}, {M, -4993}, {M, 5007}, {M, 5007}, {M, 7}, {M, 7}}));
}

// ---------------------------------------------------------------- shipped glyph set

void tst_vector_font::shipped_font_is_complete()
{
    test_state state;
    QVERIFY2(load_vector_font(font_dir()), qPrintable(font_dir()));
    const vector_font &f = globals().font;
    QString wanted;
    for (int c = 0x20; c <= 0x7E; ++c)
        wanted += QChar(c);
    wanted += QString::fromUtf8("°µΩ±²³×÷€£§");
    for (int c = 0xC0; c <= 0xFF; ++c)
        wanted += QChar(c);
    for (QChar ch : wanted) {
        QVERIFY2(f.contains(ch.unicode()), qPrintable(QStringLiteral("no glyph for U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'))));
        const CharSymbol &g = f[ch.unicode()];
        QVERIFY2(g.width > 0 && g.width < 20, qPrintable(QStringLiteral("width of U+%1").arg(ch.unicode(), 4, 16)));
        if (ch != QLatin1Char(' '))
            QVERIFY2(!g.points.isEmpty() || !g.segments.isEmpty(),
                     qPrintable(QStringLiteral("U+%1 draws nothing").arg(ch.unicode(), 4, 16)));
    }
    // Every stroke lies on the glyph grid, and no file was skipped.
    QCOMPARE(f.size(), QDir(font_dir()).entryList(QDir::Files).size());
    for (const CharSymbol &g : f) {
        // Code 0 is what a file name without a usable number gives. Together with the size check
        // above, this means that each file in the folder brought a code of its own, since two
        // names with one code would leave the font a glyph short.
        QVERIFY(g.code != 0);
        for (const seg &p : g.points) {
            QVERIFY(p[0] >= 0 && p[0] <= 19 && p[1] >= -14 && p[1] <= 5);
        }
        for (const seg &s : g.segments) {
            // The reader turns a line with equal ends into a dot, so none may turn up among the
            // segments.
            QVERIFY(s[0] != s[2] || s[1] != s[3]);
            for (int i = 0; i < 4; i += 2)
                QVERIFY2(s[i] >= 0 && s[i] <= 19 && s[i + 1] >= -14 && s[i + 1] <= 5,
                         qPrintable(QStringLiteral("U+%1 leaves the grid").arg(g.code, 4, 16)));
        }
    }
    // Digits share one advance so that columns of values line up.
    for (int c = '1'; c <= '9'; ++c)
        QCOMPARE(int(f[c].width), int(f['0'].width));
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_vector_font::shipped_files_are_canonical()
{
    // Each shipped file is what the writer makes of the glyph it holds, so
    // that the char editor saves them unchanged.
    test_state state;
    const QFileInfoList files = QDir(font_dir()).entryInfoList(QDir::Files, QDir::Name);
    // Guards against an empty or wrong folder, for which the loop would pass without testing a
    // thing.
    QVERIFY(files.size() > 150);
    for (const QFileInfo &fi : files) {
        CharSymbol c;
        QVERIFY(read_char_file(fi.filePath(), c, true));
        // The comparison is byte for byte, so a file with dots after its segments, carriage
        // returns or no final line end fails even though it reads as the same glyph.
        QCOMPARE(char_file_text(c), read_all(fi.filePath()));
        // Going to the code and back must give the same name, which also settles the number of
        // digits and the case of the letters in it.
        QCOMPARE(char_file_name(char_code_from_file_name(fi.fileName())), fi.fileName());
    }
}

void tst_vector_font::shipped_font_spacing()
{
    // Letters keep the same gap between the ink of neighbours: the space
    // before a glyph's leftmost stroke plus the space after its rightmost
    // stroke is the same for every letter.
    test_state state;
    QVERIFY(load_vector_font(font_dir()));
    QString letters;
    for (int c = 'A'; c <= 'Z'; ++c)
        letters += QString(QChar(c)) + QChar(c + 32);
    letters += QString::fromUtf8("ÄÖÜäöüßéèçñÅØæ");
    int gap = -1;
    for (QChar ch : letters) {
        const CharSymbol &g = globals().font[ch.unicode()];
        // The start values lie far outside the grid on the wrong side, so the first stroke
        // replaces both.
        int lo = 100, hi = -100;
        for (const seg &p : g.points) { lo = qMin(lo, int(p[0])); hi = qMax(hi, int(p[0])); }
        for (const seg &s : g.segments) {
            lo = qMin(lo, int(qMin(s[0], s[2])));
            hi = qMax(hi, int(qMax(s[0], s[2])));
        }
        // With strokes from column 1 to 6 and a width of 8 the gap is 1 + (8 - 6) = 3. Moving the
        // strokes sideways within the same width does not change this sum, so the test fixes the
        // total and not its split between left and right.
        const int this_gap = lo + (g.width - hi);
        if (gap < 0)
            gap = this_gap;
        QVERIFY2(this_gap == gap, qPrintable(QStringLiteral("%1: gap %2, others %3").arg(ch).arg(this_gap).arg(gap)));
    }
    QVERIFY(gap >= 3);   // the round pen is 1.8 steps wide
}

void tst_vector_font::shipped_glyphs_are_distinct()
{
    // No two characters are drawn alike unless they are the same sign under
    // two codes; look-alikes such as O and 0 or I, l, 1 and | must differ.
    test_state state;
    QVERIFY(load_vector_font(font_dir()));
    const vector_font &f = globals().font;
    const QSet<QPair<int, int>> same_sign = {
        {0x20, 0xA0},       // space, no-break space
        {0x2D, 0xAD},       // hyphen, soft hyphen
        {0xB5, 0x3BC},      // micro sign, Greek mu
        {0x3A9, 0x2126},    // Omega, ohm sign
    };
    QHash<QByteArray, int> seen;
    QList<int> codes = f.keys();
    // Ascending order makes the code stored first for a drawing the lower one, so the pair built
    // below has the same order as those in same_sign. Unsorted keys could give (0xA0, 0x20), which
    // is not in the set.
    std::sort(codes.begin(), codes.end());
    for (int code : codes) {
        // The file text serves as the key of a drawing. It holds the width as well as the strokes
        // in their order, so two glyphs count as alike when all of these agree.
        const QByteArray drawing = char_file_text(f[code]);
        if (seen.contains(drawing)) {
            const QPair<int, int> pair(seen[drawing], code);
            QVERIFY2(same_sign.contains(pair), qPrintable(QStringLiteral("U+%1 and U+%2 are drawn alike")
                                                              .arg(pair.first, 4, 16, QLatin1Char('0'))
                                                              .arg(pair.second, 4, 16, QLatin1Char('0'))));
        } else {
            seen.insert(drawing, code);
        }
    }
}

void tst_vector_font::shipped_accents_clear_of_letters()
{
    // An accented letter is its base letter unchanged plus the accent, and the
    // accent keeps clear of the letter: marks above stand at least two rows
    // over its top (the round pen is 1.8 steps wide), the ring may sit on it,
    // the cedilla hangs from the base row.
    test_state state;
    QVERIFY(load_vector_font(font_dir()));
    const vector_font &f = globals().font;
    int checked = 0;
    for (int code = 0xC0; code <= 0xFF; ++code) {
        // Normal form D splits a letter such as U+00C9 into E and the combining acute U+0301.
        // Characters without such a split, for example U+00D7 and U+00C6, stay one character long
        // and are skipped.
        const QString nfd = QString(QChar(code)).normalized(QString::NormalizationForm_D);
        if (nfd.size() != 2 || !nfd[0].isLetter() || nfd[0].unicode() > 0x7F)
            continue;
        const ushort mark = nfd[1].unicode();
        const QString what = QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0'));
        const CharSymbol &g = f[code];
        CharSymbol base = f[nfd[0].unicode()];
        if (nfd[0] == QLatin1Char('i'))
            base.points.clear();   // the accent takes the place of the dot
        QVERIFY2(!base.segments.isEmpty(), qPrintable(what));
        // Rows above the base line are negative, so the top of the letter is its smallest row.
        int top = 0;
        for (const seg &s : base.segments)
            top = qMin(top, int(qMin(s[1], s[3])));
        // Find where the base letter sits in the accented glyph.
        QVector<seg> accent_points;
        bool found = false;
        // The accented glyph may have its letter shifted sideways to make room for the accent.
        // Shifts from -6 to 6 columns are tried until one fits. Rows must match exactly, so a
        // letter moved up or down is not found.
        for (int dx = -6; dx <= 6 && !found; ++dx) {
            // Each shift gets fresh copies, since a failed try may already have removed some
            // strokes. Matches are removed one at a time, so what is left after a successful try
            // is the accent.
            QVector<seg> rest_segments = g.segments, rest_points = g.points;
            found = true;
            for (const seg &s : base.segments) {
                const seg fwd{static_cast<signed char>(s[0] + dx), s[1], static_cast<signed char>(s[2] + dx), s[3]};
                // A stroke looks the same drawn from either end, so the reverse direction counts
                // as a match too.
                const seg back{fwd[2], fwd[3], fwd[0], fwd[1]};
                if (!rest_segments.removeOne(fwd) && !rest_segments.removeOne(back)) {
                    found = false;
                    break;
                }
            }
            for (const seg &p : base.points)
                if (found && !rest_points.removeOne(seg{static_cast<signed char>(p[0] + dx), p[1]}))
                    found = false;
            if (!found)
                continue;
            accent_points = rest_points;
            // Both ends of a remaining segment are enough for the row tests below, because the
            // highest and lowest rows of a straight stroke are at its ends.
            for (const seg &s : rest_segments) {
                accent_points.append(seg{s[0], s[1]});
                accent_points.append(seg{s[2], s[3]});
            }
        }
        QVERIFY2(found, qPrintable(what + QStringLiteral(" does not hold its base letter")));
        QVERIFY2(!accent_points.isEmpty(), qPrintable(what + QStringLiteral(" has no accent")));
        for (const seg &p : accent_points) {
            // The limit depends on the mark. For a letter whose top is row -10 the ring may come
            // down to -10 and other marks have to stop at -12, which leaves 0.2 of a step between
            // two strokes of a pen 1.8 steps wide. The cedilla is limited from the other side, to
            // row 0 and below.
            if (mark == 0x0327)         // cedilla
                QVERIFY2(p[1] >= 0, qPrintable(what));
            else if (mark == 0x030A)    // ring
                QVERIFY2(p[1] <= top, qPrintable(what));
            else
                QVERIFY2(p[1] <= top - 2, qPrintable(what + QStringLiteral(" accent touches the letter")));
        }
        ++checked;
    }
    // Fails if the filter at the top of the loop lets too few letters through, in which case the
    // checks above would have passed without being run.
    QVERIFY(checked >= 50);
}

QTEST_GUILESS_MAIN(tst_vector_font)
#include "tst_vector_font.moc"
