// Editing a glyph without a widget: the drawing area's grid, the hit test of
// dots and segments, the editing steps and their undo (checked against a
// plain reference glyph with random gestures), the background list of the
// font folder, and which saved files belong to the running font.
#include "font/glyph_edit.h"
#include "model/document.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Runs the glyph editing functions on bare CharSymbol values. Pixels become grid cells through
// pixel_to_grid, dot_at and segment_at turn a pixel into a list index, and glyph_step turns cells
// or an index into a change that can be performed and undone. The random test chains all of these
// and keeps a second glyph, changed by hand, beside the real one. The last three tests leave the
// drawing area and look at file lists, paths and the stored rectangle of a text object.
class tst_glyph_edit : public QObject {
    Q_OBJECT
private slots:
    void pixel_to_grid_data();
    void pixel_to_grid();
    void grid_centres_map_back();
    void hit_test_data();
    void hit_test();
    void erase_undo_keeps_order();
    void erase_out_of_range_changes_nothing();
    void random_gestures_match_reference();
    void background_list();
    void font_folder();
    void refreshed_rectangles_follow_the_font();
};

void tst_glyph_edit::pixel_to_grid_data()
{
    // A cell is 30 pixels square and the top row is -14, so the column is x / 30 and the row y /
    // 30 - 14, both held inside the grid. Pixel (45, 420) gives 45 / 30 = 1 and 420 / 30 - 14 = 0,
    // while 600 / 30 = 20 is one too many and is held at 19.
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("grid");
    QTest::newRow("top left corner") << QPoint(0, 0) << QPoint(0, -14);
    QTest::newRow("last pixel of the first cell") << QPoint(29, 29) << QPoint(0, -14);
    QTest::newRow("band just above the base line") << QPoint(45, 420) << QPoint(1, 0);
    QTest::newRow("base line pixel row") << QPoint(45, 450) << QPoint(1, 1);
    QTest::newRow("last cell") << QPoint(599, 599) << QPoint(19, 5);
    QTest::newRow("right and bottom border pixel 600") << QPoint(600, 600) << QPoint(19, 5);
    QTest::newRow("dragged beyond the area") << QPoint(900, -200) << QPoint(19, -14);
    QTest::newRow("dragged left of the area") << QPoint(-45, 300) << QPoint(0, -4);
}

void tst_glyph_edit::pixel_to_grid()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, grid);
    // The leading colons pick the free function; without them the name finds this test slot first.
    QCOMPARE(::pixel_to_grid(pixel), grid);
}

void tst_glyph_edit::grid_centres_map_back()
{
    for (int x = 0; x < glyph_grid::columns; ++x)
        for (int y = glyph_grid::top_row; y <= glyph_grid::bottom_row; ++y)
            QCOMPARE(::pixel_to_grid(grid_to_pixel(QPoint(x, y))), QPoint(x, y));
    // A centre is x * 30 + 15 and (y + 14) * 30 + 15, which for cell (0, 0) gives (15, 435).
    QCOMPARE(grid_to_pixel(QPoint(0, 0)), QPoint(15, 435));
    QCOMPARE(grid_to_pixel(QPoint(19, -14)), QPoint(585, 15));
}

void tst_glyph_edit::hit_test_data()
{
    // Glyph: a dot at (2, -5) (pixel 75, 285) and a horizontal segment
    // (0, 0)-(10, 0) (pixels 15..315 at y 435), a second dot on top of the
    // segment at (5, 0) (pixel 165, 435).
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("dot");
    QTest::addColumn<int>("segment");
    QTest::newRow("centre of the dot") << QPoint(75, 285) << 0 << -1;
    QTest::newRow("21 pixels from the dot") << QPoint(96, 285) << 0 << -1;
    QTest::newRow("22 pixels from the dot") << QPoint(97, 285) << -1 << -1;
    QTest::newRow("on the segment") << QPoint(250, 440) << -1 << 0;
    QTest::newRow("round end reaches beyond the last point") << QPoint(330, 435) << -1 << 0;
    // 15 pixels right of the end point and 17 below it is about 22.7 away, past the round end,
    // although neither offset alone is that large.
    QTest::newRow("corner outside the round end") << QPoint(330, 452) << -1 << -1;
    // dot_at finds the dot and segment_at still finds the segment below it. Giving the dot
    // precedence is left to the caller, as the random test does.
    QTest::newRow("dot drawn over the segment") << QPoint(165, 435) << 1 << 0;
    QTest::newRow("empty part of the grid") << QPoint(500, 100) << -1 << -1;
}

void tst_glyph_edit::hit_test()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, dot);
    QFETCH(int, segment);
    CharSymbol c;
    c.points = {{2, -5}, {5, 0}};
    c.segments = {{0, 0, 10, 0}};
    QCOMPARE(dot_at(c, pixel), dot);
    QCOMPARE(segment_at(c, pixel), segment);
}

void tst_glyph_edit::erase_undo_keeps_order()
{
    CharSymbol c;
    c.segments = {{0, 0, 1, 1}, {2, 2, 3, 3}, {4, 4, 5, 5}};
    c.points = {{1, 1}, {2, 2}, {3, 3}};
    const QByteArray before = char_file_text(c);
    // An erase step is built while its item is still in the glyph, because undo has to put back
    // both the values and the place. The middle segment is taken here: an undo that appended it
    // would leave the order 0, 2, 1 and the text comparison would fail.
    const glyph_step a = glyph_step::erase_segment(c, 1);
    a.perform(c);
    const glyph_step b = glyph_step::erase_dot(c, 0);
    b.perform(c);
    QCOMPARE(c.segments, (QVector<QVector<signed char>>{{0, 0, 1, 1}, {4, 4, 5, 5}}));
    QCOMPARE(c.points, (QVector<QVector<signed char>>{{2, 2}, {3, 3}}));
    b.undo(c);
    a.undo(c);
    // Written in the same order as before the erases.
    QCOMPARE(char_file_text(c), before);
}

void tst_glyph_edit::erase_out_of_range_changes_nothing()
{
    CharSymbol c;
    c.segments = {{0, 0, 1, 1}};
    c.points = {{4, 4}};
    // One past the end, below zero and far past the end. Perform must remove nothing, and undo
    // must then insert nothing either, or a list would grow to two entries.
    for (const glyph_step &s : {glyph_step::erase_segment(c, 1), glyph_step::erase_segment(c, -1),
                                glyph_step::erase_dot(c, 5)}) {
        s.perform(c);
        s.undo(c);
        QCOMPARE(c.segments.size(), 1);
        QCOMPARE(c.points.size(), 1);
    }
}

namespace {
// The glyph as plain lists, changed by hand the way each gesture should.
struct reference_glyph {
    QList<QVector<int>> segments, dots;
    int width = 11;
    bool operator==(const CharSymbol &c) const
    {
        // Sizes come first, so that the loops index both glyphs within range. The stored signed
        // chars widen to int in the comparison, so a value that wrapped on its way into the glyph
        // shows up as a difference.
        if (c.width != width || c.segments.size() != segments.size() || c.points.size() != dots.size())
            return false;
        for (int i = 0; i < segments.size(); ++i)
            for (int k = 0; k < 4; ++k)
                if (c.segments[i][k] != segments[i][k])
                    return false;
        for (int i = 0; i < dots.size(); ++i)
            for (int k = 0; k < 2; ++k)
                if (c.points[i][k] != dots[i][k])
                    return false;
        return true;
    }
};
}

void tst_glyph_edit::random_gestures_match_reference()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    test_state state;
    // Fixed seeds repeat the same gestures on each run, so the seed and move printed on a failure
    // are enough to find it again.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator rng(seed);
        CharSymbol glyph;
        glyph.width = 11;
        reference_glyph ref;
        // history has one entry more than done, its last being the present state, and future is as
        // long as undone. Each branch below must keep both pairs in step, and a new change empties
        // the redo pair.
        QList<glyph_step> done;          // the undo stack
        QList<reference_glyph> history{ref};
        QList<glyph_step> undone;        // the redo stack
        QList<reference_glyph> future;
        auto random_pixel = [&] { return QPoint(rng.bounded(-20, 640), rng.bounded(-20, 640)); };
        for (int move = 0; move < 60; ++move) {
            const int what = rng.bounded(6);
            if (what <= 1) {   // two presses: a dot or a segment
                const QPoint a = ::pixel_to_grid(random_pixel());
                // About one draw in four reuses the first cell, since two random cells seldom
                // coincide and dots would be rare.
                const QPoint b = rng.bounded(4) == 0 ? a : ::pixel_to_grid(random_pixel());
                const glyph_step s = glyph_step::draw(a, b);
                s.perform(glyph);
                if (a == b)
                    ref.dots.append({a.x(), a.y()});
                else
                    ref.segments.append({a.x(), a.y(), b.x(), b.y()});
                done << s;
                history << ref;
                undone.clear();
                future.clear();
            } else if (what == 2) {   // erase what is under the mouse, dots first
                const QPoint p = random_pixel();
                const int dot = dot_at(glyph, p);
                const int seg = dot >= 0 ? -1 : segment_at(glyph, p);
                if (dot < 0 && seg < 0)
                    continue;
                const glyph_step s = dot >= 0 ? glyph_step::erase_dot(glyph, dot) : glyph_step::erase_segment(glyph, seg);
                s.perform(glyph);
                // The reference uses the index found in the real glyph, so this checks the removal
                // and not the choice of item.
                if (dot >= 0)
                    ref.dots.removeAt(dot);
                else
                    ref.segments.removeAt(seg);
                done << s;
                history << ref;
                undone.clear();
                future.clear();
            } else if (what == 3) {   // another width
                const int w = rng.bounded(1, glyph_grid::max_width + 1);
                if (w == glyph.width)
                    continue;
                const glyph_step s = glyph_step::width(glyph.width, w);
                s.perform(glyph);
                ref.width = w;
                done << s;
                history << ref;
                undone.clear();
                future.clear();
            } else if (what == 4 && !done.isEmpty()) {   // undo
                const glyph_step s = done.takeLast();
                s.undo(glyph);
                // The state being left goes to future for a later redo, and what is then last in
                // history is the state to return to. After two steps history holds three entries;
                // one undo leaves two, and the second is current again.
                future << history.takeLast();
                ref = history.last();
                undone << s;
            } else if (what == 5 && !undone.isEmpty()) {   // redo
                const glyph_step s = undone.takeLast();
                s.perform(glyph);
                ref = future.takeLast();
                history << ref;
                done << s;
            }
            QVERIFY2(ref == glyph, qPrintable(QStringLiteral("seed %1 move %2").arg(seed).arg(move)));
        }
        // Saved and read again: the same glyph.
        const QString path = dir.filePath(QStringLiteral("%1.chr").arg(seed));
        QVERIFY(write_char_file(path, glyph));
        CharSymbol back;
        QVERIFY(read_char_file(path, back, true));
        QCOMPARE(back.width, glyph.width);
        // Dots are compared as a set, which leaves their order and repeats out of account;
        // segments must match in order and number.
        QCOMPARE(QSet<QVector<signed char>>(back.points.begin(), back.points.end()),
                 QSet<QVector<signed char>>(glyph.points.begin(), glyph.points.end()));
        QCOMPARE(back.segments, glyph.segments);
        // Undone to the start: the empty glyph of width 11.
        while (!done.isEmpty())
            done.takeLast().undo(glyph);
        QVERIFY(glyph.segments.isEmpty());
        QVERIFY(glyph.points.isEmpty());
        QCOMPARE(int(glyph.width), 11);
    }
}

void tst_glyph_edit::background_list()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"0042.chr", "0041.chr", "41.chr", "0041.bak.chr", "004a.chr", "00E9.chr"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("8\n");
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("0043")));   // a folder is no entry
    // An entry is the character, two blanks and the base name. 41.chr and 0041.bak.chr are left
    // out, the others come in code order, and 004a keeps its small letter.
    const QStringList entries = background_entries(dir.path());
    QCOMPARE(entries, (QStringList{QStringLiteral("A  0041"), QStringLiteral("B  0042"),
                                   QStringLiteral("J  004a"), QString(QChar(0xE9)) + QStringLiteral("  00E9")}));
    // The entry leads back to the name as it is spelled on disk, which matters where file names
    // are case sensitive.
    QCOMPARE(background_file(dir.path(), entries[2]), dir.path() + QStringLiteral("/004a.chr"));
    QVERIFY(background_file(dir.path(), QString()).isEmpty());
}

void tst_glyph_edit::font_folder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("font/sub")));
    const QString font = dir.filePath(QStringLiteral("font"));
    QVERIFY(in_font_folder(font + QStringLiteral("/003F.chr"), font));
    // The two dots are resolved before comparing, so this file lies directly in font, while one
    // that stays in sub does not count. The .chr files named here are not created, so the test
    // does not need them to exist.
    QVERIFY(in_font_folder(font + QStringLiteral("/sub/../0020.chr"), font));
    QVERIFY(!in_font_folder(font + QStringLiteral("/sub/003F.chr"), font));
    QVERIFY(!in_font_folder(dir.filePath(QStringLiteral("003F.chr")), font));
    QVERIFY(!in_font_folder(QStringLiteral("003F.chr"), QString()));
}

void tst_glyph_edit::refreshed_rectangles_follow_the_font()
{
    test_state state;
    CharSymbol a;
    a.code = 'A';
    a.width = 8;
    a.segments = {{0, 0, 4, -10}};
    // The glyph has to be in the font before the text is refreshed, because bounding_rect is
    // worked out from the strokes and then kept.
    globals().font.insert('A', a);

    myProject project;
    myDocument *doc = project.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
    myObject *text = doc->create_object(OBJ_TEXT);
    set_text_defaults(*text);
    text->text = QStringLiteral("A");
    doc->scene.add(text);
    text->refresh(doc);
    const QRect before = text->bounding_rect;

    a.segments = {{0, 0, 16, -10}};   // a much wider stroke
    a.width = 18;
    globals().font.insert('A', a);
    // The rectangle stored in the text object dates from the old stroke, which ended at column 4
    // instead of 16. The pass over the project must reach this text and refresh it, or the width
    // stays as it was.
    refresh_font_users(project);
    QVERIFY(text->bounding_rect.width() > before.width());
}

// Starts the tests with a core application and no GUI one, so they run without a display.
QTEST_GUILESS_MAIN(tst_glyph_edit)
#include "tst_glyph_edit.moc"
