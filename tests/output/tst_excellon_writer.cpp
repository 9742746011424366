// The Excellon format on its own: numbers, tool sizes, the tool table in
// order of first appearance and the holes of each tool.
#include "output/excellon_writer.h"
#include <QtTest>

class tst_excellon_writer : public QObject {
    Q_OBJECT
private slots:
    void number_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0.8 mm") << qint64(3149) << QByteArray("314");
        QTest::newRow("large") << qint64(123456) << QByteArray("12345");
        QTest::newRow("negative") << qint64(-50000) << QByteArray("-5000");
        QTest::newRow("zero") << qint64(0) << QByteArray("0");
        QTest::newRow("below one step") << qint64(9) << QByteArray("0");
        QTest::newRow("truncated toward zero") << qint64(-12349) << QByteArray("-1234");
        QTest::newRow("one inch") << qint64(100000) << QByteArray("10000");
        QTest::newRow("turned int minimum") << -qint64(INT_MIN) << QByteArray("214748364");
        QTest::newRow("int minimum") << qint64(INT_MIN) << QByteArray("-214748364");
    }
    void number()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, text);
        QCOMPARE(excellon_writer::drill_number(value), text);
    }

    void tool_size_data()
    {
        QTest::addColumn<qint64>("drill");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0.8 mm") << qint64(3149) << QByteArray("0.0314");
        QTest::newRow("0.4 mm") << qint64(1574) << QByteArray("0.0157");
        QTest::newRow("1 mm") << qint64(3937) << QByteArray("0.0393");
        QTest::newRow("32 mm") << qint64(125984) << QByteArray("1.2598");
        QTest::newRow("exact tenth") << qint64(10000) << QByteArray("0.1000");
        QTest::newRow("zero") << qint64(0) << QByteArray("0.0000");
        QTest::newRow("below one step") << qint64(9) << QByteArray("0.0000");
    }
    void tool_size()
    {
        QFETCH(qint64, drill);
        QFETCH(QByteArray, text);
        QCOMPARE(excellon_writer::tool_size(drill), text);
    }

    // Tools in order of first appearance, not by size; each tool's holes in
    // the order added; the header states inches and the 2.4 format.
    void whole_file()
    {
        excellon_writer w("\n");
        w.add_hole(1574, 100000, -50000);
        w.add_hole(3149, 0, 0);
        w.add_hole(1574, 200000, -60000);
        w.add_hole(3149, -300, 400);
        QCOMPARE(w.tool_count(), 2);
        QCOMPARE(w.hole_count(), 4);
        QCOMPARE(w.text(), QByteArray("M48\nM72\n;FILE_FORMAT=2:4\nINCH,TZ\n"
                                      "T1C0.0157\nT2C0.0314\n%\nG05\n"
                                      "T1\nX10000Y-5000\nX20000Y-6000\n"
                                      "T2\nX0Y0\nX-30Y40\n"
                                      "T00\nM30\n"));
    }

    // Drills that write the same size share a tool: the table holds sizes as
    // written, and no two tools have the same line.
    void equal_written_sizes_share_a_tool()
    {
        excellon_writer w("\r\n");
        w.add_hole(3149, 0, 0);
        w.add_hole(3140, 10, 10);
        w.add_hole(3150, 20, 20);
        QCOMPARE(w.tool_count(), 2);
        const QByteArray text = w.text();
        QVERIFY(text.contains("T1C0.0314\r\nT2C0.0315\r\n"));
        QVERIFY(text.contains("T1\r\nX0Y0\r\nX1Y1\r\nT2\r\nX2Y2\r\n"));
        QVERIFY(!text.contains("\n\n"));
        w.clear();
        QCOMPARE(w.tool_count(), 0);
        QCOMPARE(w.hole_count(), 0);
    }

    // Ten and more tools are numbered in plain decimal.
    void tool_numbers_without_leading_zero()
    {
        excellon_writer w("\n");
        for (int i = 1; i <= 11; ++i)
            w.add_hole(i * 1000, i * 10, i * 10);
        const QByteArray text = w.text();
        QVERIFY(text.contains("\nT9C0.0900\nT10C0.1000\nT11C0.1100\n"));
        QVERIFY(text.contains("\nT10\nX10Y10\nT11\nX11Y11\nT00\n"));
    }
};

QTEST_GUILESS_MAIN(tst_excellon_writer)
#include "tst_excellon_writer.moc"
