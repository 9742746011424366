// molvex-cli settings: the 60 design settings in table order and file form,
// from a project, or the general defaults of the settings store (without a
// file, and for a symbol or footprint file, which opens with them).
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings_values.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QColor>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList lines(const QByteArray &out)
{
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList keys_and(const QStringList &values)
{
    const design_settings s;
    QStringList out;
    for (int i = 0; i < setting_count; ++i)
        out << QStringLiteral("%1 %2").arg(QLatin1String(s.table[i].key), values.value(i));
    return out;
}
}

class tst_cli_settings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void general_defaults();
    void project_values();
    void failures_data();
    void failures();

private:
    QTemporaryDir dir_;
    // The store the child reads: XDG_CONFIG_HOME/Varno/Molvex.conf.
    QString store_file() const { return dir_.filePath(QStringLiteral("config/Varno/Molvex.conf")); }
};

void tst_cli_settings::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toLocal8Bit());
}

void tst_cli_settings::general_defaults()
{
    QFile::remove(store_file());
    // An empty store: the factory values.
    cli_result r = run_molvex_cli({QStringLiteral("settings")});
    QCOMPARE(r.code, 0);
    const design_settings factory;
    QCOMPARE(lines(r.out), keys_and(setting_texts(factory)));
    QVERIFY(lines(r.out).contains(QStringLiteral("PCB_pad_layer_from CopperTop")));

    {
        QSettings store(store_file(), QSettings::IniFormat);
        store.setValue(QStringLiteral("PCB_colour_pad_bottom"), QColor(1, 2, 3));
        store.setValue(QStringLiteral("PCB_grid_size"), 0.5);
        store.setValue(QStringLiteral("PCB_grid_thou"), false);
        store.setValue(QStringLiteral("PCB_via_layer_to"), 7);
    }
    design_settings expected;
    expected.table[expected.index_of("PCB_colour_pad_bottom")].current = QColor(1, 2, 3);
    expected.table[expected.index_of("PCB_grid_size")].current = 0.5;
    expected.table[expected.index_of("PCB_grid_thou")].current = false;
    expected.table[expected.index_of("PCB_via_layer_to")].current = 7;
    r = run_molvex_cli({QStringLiteral("settings")});
    QCOMPARE(r.code, 0);
    QCOMPARE(lines(r.out), keys_and(setting_texts(expected)));
    QVERIFY(lines(r.out).contains(QStringLiteral("PCB_colour_pad_bottom #010203")));
    QVERIFY(lines(r.out).contains(QStringLiteral("PCB_grid_thou N")));

    // A symbol file opens with the general defaults.
    r = run_molvex_cli({QStringLiteral("settings"), source_path(QStringLiteral("data/Library/SDT/Switch/Push_Button.ssf"))});
    QCOMPARE(r.code, 0);
    QCOMPARE(lines(r.out), keys_and(setting_texts(expected)));
    QFile::remove(store_file());
}

void tst_cli_settings::project_values()
{
    // A project carries its own values, whatever the store says.
    {
        QSettings store(store_file(), QSettings::IniFormat);
        store.setValue(QStringLiteral("PCB_colour_via"), QColor(9, 9, 9));
    }
    test_state state;
    design_settings &s = globals().settings;
    s.table[s.index_of("PCB_colour_via")].current = QColor(18, 52, 86);
    s.table[s.index_of("SCH_artistic_grid")].current = 1250.0;
    s.table[s.index_of("PCB_grid_size")].current = 12.5;
    s.apply();
    myProject project;
    project.add_document(DOC_BOARD, QStringLiteral("Board"));
    const QString path = dir_.filePath(QStringLiteral("values.mvx"));
    QVERIFY(write_file(path, project, FILE_PROJECT));
    const cli_result r = run_molvex_cli({QStringLiteral("settings"), path});
    QCOMPARE(r.code, 0);
    QCOMPARE(lines(r.out), keys_and(setting_texts(s)));
    QVERIFY(lines(r.out).contains(QStringLiteral("PCB_colour_via #123456")));
    QVERIFY(lines(r.out).contains(QStringLiteral("SCH_artistic_grid 1250")));
    QVERIFY(lines(r.out).contains(QStringLiteral("PCB_grid_size 12.5")));
    QFile::remove(store_file());
}

void tst_cli_settings::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("two files") << QStringList{"settings", "a.mvx", "b.mvx"} << "Usage: molvex-cli settings [FILE]";
    QTest::newRow("missing file") << QStringList{"settings", "/nonexistent/x.mvx"} << "Cannot read file";
}

void tst_cli_settings::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const cli_result r = run_molvex_cli(args);
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_MAIN(tst_cli_settings)
#include "tst_cli_settings.moc"
