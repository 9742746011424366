/*
 * Checks how lengths, points, booleans, reals and pen widths turn into text and back, along with
 * the paper table, the input patterns and rectangle normalising. Lengths are held in units of
 * 1/100000 inch, so a thou is 100 units and a millimetre 3937. Table-driven slots take their rows
 * from the matching _data slot, and several also convert the result back to catch a loss on the
 * way. Much of the coverage is about the edges: which way fractions are cut, and what unknown,
 * empty or oversized input yields.
 */
#include "model/units.h"
#include <QRegExpValidator>
#include <QtTest>

class tst_units : public QObject {
    Q_OBJECT
private slots:
    void length_to_text_data();
    void length_to_text();
    void text_to_length_data();
    void text_to_length();
    void unit_names();
    void points();
    void point_lists_data();
    void point_lists();
    void booleans();
    void reals_data();
    void reals();
    void pen_width_words();
    void paper_table();
    void validators_data();
    void validators();
    void rect();
};

void tst_units::length_to_text_data()
{
    QTest::addColumn<double>("value");
    // Units are passed by index: 0 mm, 1 inch, 2 thou, 3 metre, 4 cm, 5 micron.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("A4 long side in mm") << 1169289.0 << 0 << "297";
    QTest::newRow("ten thou") << 1000.0 << 2 << "10";
    // 1.4 mm is 5511.8 units, stored as 5511. Dividing by 3937 gives 1.3998, which must be rounded
    // to show the 1.4 that was meant.
    QTest::newRow("pad width 1.4 mm") << 5511.0 << 0 << "1.4";
    QTest::newRow("drill 0.8 mm") << 3149.0 << 0 << "0.8";
    QTest::newRow("25.4 micron truncates") << 100.0 << 5 << "25";
    // Microns are cut to whole numbers, unlike millimetres: 12.94 gives 12, where rounding would
    // give 13.
    QTest::newRow("12.94 micron reads 12") << 12.94 * 3.937 << 5 << "12";
    // 123456700 / 100 is 1234567 thou, more than the six significant digits the text keeps.
    QTest::newRow("million thou in exponent form") << 123456700.0 << 2 << "1.23457e+06";
    QTest::newRow("negative mm rounds away from zero") << -5511.0 << 0 << "-1.4";
    QTest::newRow("one inch") << 100000.0 << 1 << "1";
    QTest::newRow("zero") << 0.0 << 0 << "0";
    QTest::newRow("cm") << 39370.0 << 4 << "1";
    QTest::newRow("unknown unit index means mm") << 3937.0 << 42 << "1";
}

void tst_units::length_to_text()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(QString, text);
    // The :: reaches the function under test; without it the name would mean this slot.
    QCOMPARE(::length_to_text(value, unit), text);
}

void tst_units::text_to_length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("value");
    // 1.5 x 3937 = 5905.5, and the half unit is dropped.
    QTest::newRow("comma decimal") << "1,5" << 0 << 5905;
    QTest::newRow("point decimal") << "1.5" << 0 << 5905;
    QTest::newRow("thou") << "10" << 2 << 1000;
    // -5905.5 becomes -5905; rounding down would give -5906.
    QTest::newRow("negative truncates toward zero") << "-1.5" << 0 << -5905;
    QTest::newRow("inch") << "0.25" << 1 << 25000;
    QTest::newRow("empty") << "" << 0 << 0;
    // Unreadable text gives 0 just like an empty one, so the returned value alone does not tell it
    // from a typed 0.
    QTest::newRow("not a number") << "abc" << 0 << 0;
    // In metres this is about 3.9e15 units, far beyond an int, so the result stops at the largest
    // int instead of overflowing.
    QTest::newRow("huge clamps") << "999999999" << 3 << 2147483647;
}

void tst_units::text_to_length()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(int, value);
    QCOMPARE(::text_to_length(text, unit), value);
}

void tst_units::unit_names()
{
    QCOMPARE(unit_index("thou"), 2);
    QCOMPARE(unit_index("micron"), 5);
    // An unknown name falls back to index 0, which is mm, just as an index out of range gives the
    // name mm below.
    QCOMPARE(unit_index("furlong"), 0);
    QCOMPARE(unit_index(""), 0);
    QCOMPARE(unit_name(3), QString("metre"));
    QCOMPARE(unit_name(-1), QString("mm"));
}

void tst_units::points()
{
    bool ok = false;
    QCOMPARE(point_to_text(-1200, 350), QString("-1200,350"));
    QCOMPARE(text_to_point("-1200,350", &ok), QPoint(-1200, 350));
    QVERIFY(ok);
    // A missing y is read as 0 and the x is kept, so the point looks usable and only ok reports
    // the failure. ok is true from the call before, so this also shows that it gets cleared.
    QCOMPARE(text_to_point("17", &ok), QPoint(17, 0));
    QVERIFY(!ok);
    QCOMPARE(text_to_point("x,5", &ok), QPoint(0, 5));
    QVERIFY(!ok);
}

void tst_units::point_lists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPolygon>("points");
    QTest::newRow("trailing unpaired number ignored") << "1,2,3" << QPolygon(QVector<QPoint>{QPoint(1, 2)});
    QTest::newRow("two points") << "0,0,-5,7" << QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(-5, 7)});
    QTest::newRow("single number gives none") << "4" << QPolygon();
    QTest::newRow("empty gives none") << "" << QPolygon();
}

void tst_units::point_lists()
{
    QFETCH(QString, text);
    QFETCH(QPolygon, points);
    QCOMPARE(text_to_points(text), points);
    // Points are compared, not texts, because the text may change on the way: "1,2,3" would come
    // back as "1,2".
    if (!points.isEmpty())
        QCOMPARE(text_to_points(points_to_text(points)), points);
}

void tst_units::booleans()
{
    bool ok = false;
    // The && makes sure the call has finished and set ok before ok is read.
    QVERIFY(text_to_bool("Y", &ok) && ok);
    QVERIFY(!text_to_bool("N", &ok) && ok);
    text_to_bool("yes", &ok);
    QVERIFY(!ok);
    QCOMPARE(bool_to_text(true), QString("Y"));
    QCOMPARE(bool_to_text(false), QString("N"));
}

void tst_units::reals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2500.0 << "2500";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("three decimals") << 12.125 << "12.125";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("zero") << 0.0 << "0";
    // Trailing zeros may be dropped only after a decimal point; otherwise 100 would turn into 1.
    QTest::newRow("hundred keeps its zeros") << 100.0 << "100";
}

void tst_units::reals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(real_to_text(value), text);
    bool ok = false;
    QCOMPARE(text_to_real(text, &ok), value);
    QVERIFY(ok);
}

void tst_units::pen_width_words()
{
    QCOMPARE(pen_width_to_word(1000), QString("Normal"));
    QCOMPARE(pen_width_to_word(1600), QString("SemiBold"));
    QCOMPARE(pen_width_to_word(2200), QString("Bold"));
    // 1234 is closest to 1000 yet reads as Bold: a width outside the named ones is not matched to
    // its nearest, so converting to a word and back would not keep it.
    QCOMPARE(pen_width_to_word(1234), QString("Bold"));
    QCOMPARE(word_to_pen_width("Normal"), 1000.0);
    QCOMPARE(word_to_pen_width("SemiBold"), 1600.0);
    QCOMPARE(word_to_pen_width("Heavy"), 2200.0);
}

void tst_units::paper_table()
{
    // The checks address papers by position, so inserting or reordering entries before A4 or
    // Letter breaks them.
    QCOMPARE(QString(paper_sizes[3].name), QString("A4"));
    QCOMPARE(paper_sizes[3].long_side, 297 * units::per_mm);
    QCOMPARE(paper_sizes[3].short_side, 210 * units::per_mm);
    QCOMPARE(QString(paper_sizes[20].name), QString("Letter"));
    QCOMPARE(paper_sizes[20].edit_unit, 1);
    // Metric sizes are whole millimetres.
    for (const paper_size &p : paper_sizes)
        if (p.edit_unit == 0) {
            // The remainder exposes a side that is off by even one unit: 1169289 is exactly 297 x
            // 3937, while 1169290 would leave 1.
            QCOMPARE(p.long_side % units::per_mm, 0);
            QCOMPARE(p.short_side % units::per_mm, 0);
        }
}

void tst_units::validators_data()
{
    // This is an index into the patterns array in validators(), so the two must be kept in step.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const int A = QValidator::Acceptable, I = QValidator::Invalid, M = QValidator::Intermediate;
    QTest::newRow("signed accepts minus") << 0 << "-12.5" << A;
    QTest::newRow("unsigned refuses minus") << 1 << "-12.5" << I;
    QTest::newRow("unsigned comma") << 1 << "1,5" << A;
    // Intermediate means that more typing could still complete the text: "297" lacks the decimal
    // part this pattern asks for, whereas Invalid text cannot be completed at all.
    QTest::newRow("unsigned whole number is intermediate") << 1 << "297" << M;
    QTest::newRow("too many digits") << 1 << "1234567.0" << I;
    QTest::newRow("zoom") << 2 << "1500" << A;
    QTest::newRow("zoom letters") << 2 << "15x" << I;
    QTest::newRow("small positive") << 4 << "9999" << A;
    QTest::newRow("small positive zero") << 4 << "0" << I;
    QTest::newRow("list name") << 5 << "VCC" << A;
    QTest::newRow("list name semicolon") << 5 << "V;CC" << I;
}

void tst_units::validators()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(int, state);
    const QRegExp *patterns[] = {&validators::signed_length(), &validators::unsigned_length(),
                                 &validators::zoom_percent(), &validators::converter_value(),
                                 &validators::small_positive(), &validators::list_name()};
    QRegExpValidator v(*patterns[which]);
    // validate() takes the text and the position by non-const reference, so both have to be
    // variables.
    int pos = 0;
    QCOMPARE(int(v.validate(text, pos)), state);
}

void tst_units::rect()
{
    // The arguments are two opposite corners in either order. From (10, 20) and (0, 5) the smaller
    // values give the top left (0, 5), and the plain differences give width 10 and height 15,
    // without adding 1.
    QCOMPARE(normalised_rect(10, 20, 0, 5), QRect(0, 5, 10, 15));
}

QTEST_GUILESS_MAIN(tst_units)
#include "tst_units.moc"
