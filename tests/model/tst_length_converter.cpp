// The length unit converter's arithmetic and `molvex-cli convert`: the nine
// rows for a value in a unit, the texts the value field takes, and the
// command's failures.
#include "model/length_converter.h"
#include "model/units.h"
#include "support/cli_runner.h"
#include <QFile>
#include <QtTest>

// Checks the length converter twice: by calling its functions directly, and by running the
// command-line program on the same kind of input. A value's text is parsed to a number, the unit
// name is looked up as an index, and both go to converter_rows, whose result is compared as
// strings. The field filter is tested apart from the conversion. The command tests compare exit
// code, output and error text, and need the built program.
class tst_length_converter : public QObject {
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void field_texts_data();
    void field_texts();
    void cli_convert_data();
    void cli_convert();
};

// The expected strings show six significant digits without trailing zeros. For 2,5 inch the length
// is 63.5 mm, so yards are 63.5 / 914.4 = 0.0694444. Comma and point must give identical rows.
void tst_length_converter::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("1 mm") << "1" << "mm"
                          << QStringList{"0.1", "0.01", "0.001", "1000", "1", "0.00328084", "0.0393701", "39.3701",
                                         "0.00109361"};
    QTest::newRow("2,5 inch") << "2,5" << "inch"
                              << QStringList{"6.35", "0.635", "0.0635", "63500", "63.5", "0.208333", "2.5", "2500",
                                             "0.0694444"};
    QTest::newRow("2.5 inch, point") << "2.5" << "inch"
                                     << QStringList{"6.35", "0.635", "0.0635", "63500", "63.5", "0.208333", "2.5",
                                                    "2500", "0.0694444"};
    // Empty text and a lone point both count as the value 0, so the rows are plain zeros instead
    // of an error.
    QTest::newRow("empty field") << "" << "feet"
                                 << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    QTest::newRow("a lone point") << "." << "mm" << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    // Values from 1e+06 up switch to exponent form, while 63500 in the inch rows stays plain.
    QTest::newRow("a million metres, exponent form")
        << "1000000" << "metre"
        << QStringList{"1e+08", "1e+07", "1e+06", "1e+12", "1e+09", "3.28084e+06", "3.93701e+07", "3.93701e+10",
                       "1.09361e+06"};
}

// Each row carries a unit index, not a name, so the name is looked up in converter_units. Names
// are compared before values: a changed row order then fails as such and not as a wrong number.
void tst_length_converter::rows()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(QStringList, shown);
    const QVector<converter_row> rows = converter_rows(converter_text_value(text), converter_unit_index(unit));
    QStringList values, names;
    for (const converter_row &r : rows) {
        values << r.value;
        names << QLatin1String(converter_units[r.unit].name);
    }
    QCOMPARE(names, (QStringList{"cm", "dm", "metre", "micron", "mm", "feet", "inch", "thou", "yards"}));
    QCOMPARE(values, shown);
}

void tst_length_converter::field_texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("whole number while typing") << "12" << true;
    QTest::newRow("decimal comma") << "2,5" << true;
    QTest::newRow("empty") << "" << true;
    // Ten digits on either side of the separator is the limit; the next row has one digit more and
    // is refused.
    QTest::newRow("ten digits each side") << "1234567890.1234567890" << true;
    QTest::newRow("eleven digits") << "12345678901" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("exponent") << "1e3" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("letters") << "ten" << false;
}

void tst_length_converter::field_texts()
{
    QFETCH(QString, text);
    QFETCH(bool, allowed);
    QCOMPARE(converter_text_allowed(text), allowed);
}

// Failures expect code 1, nothing on standard output and the start of a message; successes expect
// code 0 and the exact output bytes, including the last newline.
void tst_length_converter::cli_convert_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("1 mm") << QStringList{"convert", "1", "mm"} << 0
                          << QByteArray("0.1 cm\n0.01 dm\n0.001 metre\n1000 micron\n1 mm\n0.00328084 feet\n"
                                        "0.0393701 inch\n39.3701 thou\n0.00109361 yards\n")
                          << QString();
    QTest::newRow("2,5 inch") << QStringList{"convert", "2,5", "inch"} << 0
                              << QByteArray("6.35 cm\n0.635 dm\n0.0635 metre\n63500 micron\n63.5 mm\n0.208333 feet\n"
                                            "2.5 inch\n2500 thou\n0.0694444 yards\n")
                              << QString();
    QTest::newRow("empty value") << QStringList{"convert", "", "thou"} << 0
                                 << QByteArray("0 cm\n0 dm\n0 metre\n0 micron\n0 mm\n0 feet\n0 inch\n0 thou\n0 yards\n")
                                 << QString();
    QTest::newRow("unknown unit") << QStringList{"convert", "1", "furlong"} << 1 << QByteArray()
                                  << QStringLiteral("Unknown unit \"furlong\"");
    // Unit names are case-sensitive here: "mm" converts, "MM" does not.
    QTest::newRow("display unit that is no converter unit") << QStringList{"convert", "1", "MM"} << 1 << QByteArray()
                                                            << QStringLiteral("Unknown unit \"MM\"");
    QTest::newRow("value the field refuses") << QStringList{"convert", "-3", "mm"} << 1 << QByteArray()
                                             << QStringLiteral("The value \"-3\" is not a length");
    QTest::newRow("missing unit") << QStringList{"convert", "1"} << 1 << QByteArray()
                                  << QStringLiteral("Usage: molvex-cli convert VALUE UNIT");
}

void tst_length_converter::cli_convert()
{
    // Without the program the rows are skipped, not failed, so a build without the tool still
    // passes.
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    const cli_result r = run_molvex_cli(args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    // An expected empty error must match exactly. Otherwise only the beginning is compared, so the
    // program may print more after it.
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(tst_length_converter)
#include "tst_length_converter.moc"
