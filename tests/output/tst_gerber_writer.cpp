// The Gerber format writer on its own: the number form, the aperture table
// and its D codes, the blocks of moves, draws, flashes and regions, the
// frame of a file, and values beyond the format.
#include "output/gerber_writer.h"
#include <QtTest>

// Checks the text that gerber_number and gerber_writer produce, mostly against exact strings.
// Values go in at 100000 to the inch and come out in ten-thousandths, the last digit being cut
// off, not rounded. A writer hands out D codes from 10 upwards, collects blocks as it is called,
// and finish() returns header, aperture table and blocks as one text. The tests share no state:
// each makes its own writer, and numbers() runs once per row of numbers_data().
class tst_gerber_writer : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void empty_file_has_six_lines();
    void apertures_share_codes_by_definition();
    void blocks();
    void value_beyond_the_format_fails();
};

void tst_gerber_writer::numbers_data()
{
    // The casts in the rows matter: Qt Test checks each streamed value against its column type at
    // run time, and QFETCH must name the same type.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("with_point");
    QTest::addColumn<QString>("expected");   // empty: no form
    QTest::newRow("size 0.055 in") << qint64(5500) << true << "0.0550";
    QTest::newRow("size 1.4 mm") << qint64(5511) << true << "0.0551";
    QTest::newRow("size truncated") << qint64(3149) << true << "0.0314";
    QTest::newRow("size zero is the floor") << qint64(0) << true << "0.0001";
    QTest::newRow("size below a digit is the floor") << qint64(9) << true << "0.0001";
    QTest::newRow("size has no sign") << qint64(-5500) << true << "0.0550";
    QTest::newRow("size five digits") << qint64(123456) << true << "1.2345";
    QTest::newRow("size six digits") << qint64(1234567) << true << "12.3456";
    QTest::newRow("size 100 in") << qint64(10000000) << true << "";
    QTest::newRow("coordinate six digits") << qint64(123456) << false << "012345";
    // Short results are padded to five digits: -200 becomes -20, then -00020. The half inch below
    // gives 5000 and is written with six, -005000.
    QTest::newRow("coordinate negative") << qint64(-200) << false << "-00020";
    QTest::newRow("coordinate zero") << qint64(0) << false << "00000";
    // The sign is decided after truncation, so -9 does not give -00000.
    QTest::newRow("coordinate truncating to zero is unsigned") << qint64(-9) << false << "00000";
    QTest::newRow("coordinate one inch") << qint64(100000) << false << "010000";
    QTest::newRow("coordinate half inch negated") << qint64(-50000) << false << "-005000";
    QTest::newRow("coordinate largest") << qint64(9999999) << false << "999999";
    QTest::newRow("coordinate 100 in") << qint64(10000000) << false << "";
    QTest::newRow("coordinate -100 in") << qint64(-10000000) << false << "";
}

void tst_gerber_writer::numbers()
{
    QFETCH(qint64, value);
    QFETCH(bool, with_point);
    QFETCH(QString, expected);
    // The leading mark shows that the number is appended, and that a refused value leaves the
    // buffer as it was.
    QByteArray out("<");
    const bool ok = gerber_number(value, with_point, out);
    QCOMPARE(ok, !expected.isEmpty());
    QCOMPARE(QString::fromLatin1(out), QStringLiteral("<") + expected);
}

void tst_gerber_writer::empty_file_has_six_lines()
{
    const gerber_writer w(QStringLiteral("Gerber R-274X file produced by Molvex 1.4.3"));
    // With no aperture defined, the table still gets a 0.0550 circle as D10.
    QCOMPARE(QString::fromLatin1(w.finish()),
             QStringLiteral("G04 Gerber R-274X file produced by Molvex 1.4.3*\n"
                            "%FSLAX24Y24*%\n"
                            "%MOIN*%\n"
                            "%ADD10C,0.0550*%\n"
                            "G01*\n"
                            "M02*\n"));
}

void tst_gerber_writer::apertures_share_codes_by_definition()
{
    gerber_writer w(QStringLiteral("c"));
    QCOMPARE(w.circle(1500), 10);
    QCOMPARE(w.circle(1509), 10);   // the same after truncation
    QCOMPARE(w.rectangle(6000, 4000), 11);
    QCOMPARE(w.circle(2500), 12);
    // A ready-made definition is matched by its text, so it finds the circle made from 1500.
    QCOMPARE(w.aperture("C,0.0150"), 10);
    QCOMPARE(w.rectangle(4000, 6000), 13);
    const QByteArray f = w.finish();
    QVERIFY2(f.contains("%MOIN*%\n%ADD10C,0.0150*%\n%ADD11R,0.0600X0.0400*%\n%ADD12C,0.0250*%\n"
                        "%ADD13R,0.0400X0.0600*%\nG01*\nM02*\n"),
             f.constData());
    // The stand-by circle is gone once the table has an entry of its own.
    QVERIFY(!f.contains("0.0550"));
}

void tst_gerber_writer::blocks()
{
    gerber_writer w(QStringLiteral("c"));
    w.select(w.circle(1500));
    w.move(QPoint(100000, 50000));
    // Y changes sign on output while X does not: -200 becomes Y00020.
    w.draw(QPoint(0, -200));
    w.flash(QPoint(-9, 0));
    // Selecting the current aperture again still writes its D10 line.
    w.select(w.circle(1500));
    // The closed flag adds a fourth point, a draw back to the start.
    w.stroke(QPolygon({QPoint(0, 0), QPoint(1000, 0), QPoint(1000, 1000)}), true);
    // QVector is spelled out because two braced points could also be taken as the corners of a
    // QRect, which QPolygon accepts too.
    w.stroke(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(2000, 0)}), false);
    w.region(QPolygon({QPoint(0, 0), QPoint(1000, 0), QPoint(0, 1000)}));
    w.region(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(1000, 0)}));   // encloses nothing
    // An empty outline writes nothing and is no error.
    w.stroke(QPolygon(), true);
    QVERIFY(w.ok());
    const QByteArray expected =
        "G01*\n"
        "D10*\n"
        "X010000Y-005000D02*\n"
        "X00000Y00020D01*\n"
        "X00000Y00000D03*\n"
        "D10*\n"
        "X00000Y00000D02*\nX00100Y00000D01*\nX00100Y-00100D01*\nX00000Y00000D01*\n"
        "X00000Y00000D02*\nX00200Y00000D01*\n"
        "G36*\nX00000Y00000D02*\nX00100Y00000D01*\nX00000Y-00100D01*\nX00000Y00000D01*\nG37*\n"
        "M02*\n";
    const QByteArray f = w.finish();
    QVERIFY2(f.endsWith(expected), f.constData());
}

void tst_gerber_writer::value_beyond_the_format_fails()
{
    gerber_writer w(QStringLiteral("c"));
    w.select(w.circle(1000));
    // The largest value that fits: 9999999 is cut to 999999, six digits.
    w.move(QPoint(9999999, 0));
    QVERIFY(w.ok());
    w.draw(QPoint(10000000, -10000000));
    QVERIFY(!w.ok());
    QVERIFY2(w.error().contains(QStringLiteral("100.0000 inches")), qPrintable(w.error()));
    QVERIFY2(w.error().contains(QStringLiteral("less than 100 inches")), qPrintable(w.error()));
    // The first value beyond the format is named.
    w.flash(QPoint(20000000, 0));
    QVERIFY(w.error().contains(QStringLiteral("100.0000 inches")));

    gerber_writer big(QStringLiteral("c"));
    // An oversized aperture fails when it is defined, before any select or finish().
    big.circle(12345678);
    QVERIFY(!big.ok());
}

QTEST_APPLESS_MAIN(tst_gerber_writer)
#include "tst_gerber_writer.moc"
