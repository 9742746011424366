/*
 * Checks the design settings in three respects: the fixed layer, role and value tables, the
 * copying between the table and the working fields, and the loading of general defaults from an
 * ini file. Edits to the table's current values reach live, layers and roles through apply(), and
 * collect() carries changes the other way. Loading general defaults is checked through the table,
 * or through the working fields after a further apply(). The tests that use the ini file share one
 * path, so they delete it before writing.
 */
#include "model/settings.h"
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class tst_settings : public QObject {
    Q_OBJECT
private slots:
    void tables();
    // Qt Test calls the function with the _data suffix first, then runs its partner once for each
    // row, so the two names must stay matched.
    void factory_values_data();
    void factory_values();
    void apply_and_collect();
    void general_defaults_round_trip();
    void general_defaults_fallbacks_data();
    void general_defaults_fallbacks();
    void start_up_ignores_general_defaults();
private:
    // One directory serves the whole run and is removed with the test object; files in it outlast
    // a single test or data row.
    QTemporaryDir dir_;
    QString store_path() const { return dir_.filePath("store.ini"); }
};

void tst_settings::tables()
{
    design_settings s;
    QCOMPARE(s.layers[7].key, QString("CopperTop"));
    QCOMPARE(s.layers[7].name, QString("1 Copper (Top)"));
    QVERIFY(s.layers[2].conductive && s.layers[2].schematic);
    QVERIFY(s.layers[8].conductive && !s.layers[8].schematic);
    QVERIFY(!s.layers[3].conductive);
    QCOMPARE(layer_index("Help"), 12);
    // A lookup needs the full text: "Copper" gives -1 although the key "CopperTop" starts with it.
    QCOMPARE(layer_index("Copper"), -1);
    QCOMPARE(s.roles[12].key, QString("Dynamic Ratsnest"));
    QCOMPARE(s.roles[10].name, QString("Buried Via"));
    // Top and bottom layers pair up; the others stay.
    const int pairs[][2] = {{4, 11}, {5, 10}, {6, 9}, {7, 8}, {3, 3}, {12, 12}, {0, 0}};
    // Swapped pairs add up to 15, as 4 and 11 do, but that is no general rule: 3 and 12 also add
    // up to 15 and each maps to itself. Checking both directions shows that flipping twice returns
    // to the start.
    for (auto &p : pairs) {
        QCOMPARE(opposite_layer(p[0]), p[1]);
        QCOMPARE(opposite_layer(p[1]), p[0]);
    }
    // Every layer and role colour key names an entry of the settings table.
    for (const auto &l : s.layers)
        QVERIFY2(s.index_of(l.colour_key) >= 0, l.colour_key);
    for (const auto &r : s.roles)
        QVERIFY2(s.index_of(r.colour_key) >= 0, r.colour_key);
}

void tst_settings::factory_values_data()
{
    QTest::addColumn<QString>("key");
    // The index pins each entry's position, so inserting or reordering table entries means
    // updating these rows.
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("first") << "SCH_colour_background" << 0 << QVariant(QColor(100, 100, 100));
    QTest::newRow("pad bottom colour") << "PCB_colour_pad_bottom" << 8 << QVariant(QColor(255, 0, 0));
    QTest::newRow("copper pen") << "PCB_pen_width_copper" << 34 << QVariant(1500);
    QTest::newRow("pad drill") << "PCB_pad_drill" << 49 << QVariant(3149);
    QTest::newRow("pad layer to") << "PCB_pad_layer_to" << 48 << QVariant(8);
    // The Help layer shows on the black board: values and courtyards read.
    QTest::newRow("help colour") << "PCB_colour_help" << 26 << QVariant(QColor(128, 128, 128));
    QTest::newRow("artistic grid") << "SCH_artistic_grid" << 54 << QVariant(2500.0);
    // The table holds the snap character as its integer code: 73 is 'I', which apply_and_collect()
    // expects in the live field.
    QTest::newRow("snap") << "PCB_grid_snap" << 58 << QVariant(73);
    QTest::newRow("last") << "PCB_pad_via_filled" << 59 << QVariant(false);
}

void tst_settings::factory_values()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(QVariant, value);
    design_settings s;
    QCOMPARE(s.index_of(key), index);
    QCOMPARE(s.table[index].factory, value);
    // A new object already has its current values at factory, with no call to reset_to_factory().
    QCOMPARE(s.table[index].current, value);
}

void tst_settings::apply_and_collect()
{
    design_settings s;
    // The working fields are filled on construction too, before any apply().
    QCOMPARE(s.live.PCB_pad_drill, 3149);
    QCOMPARE(s.live.PCB_grid_snap, 'I');
    QCOMPARE(s.layers[5].colour, QColor(255, 255, 0));
    QCOMPARE(s.roles[0].colour, QColor(100, 100, 100));

    // These edits touch only the table, covering an integer, a colour, a real number and a font
    // height; the checks on the working fields come after apply().
    s.table[s.index_of("PCB_via_drill")].current = 2000;
    s.table[s.index_of("PCB_colour_silktop")].current = QColor(1, 2, 3);
    s.table[s.index_of("PCB_grid_size")].current = 0.5;
    s.table[s.index_of("PCB_font_height")].current = 25;
    s.apply();
    QCOMPARE(s.live.PCB_via_drill, 2000);
    QCOMPARE(s.layers[5].colour, QColor(1, 2, 3));
    QCOMPARE(s.live.PCB_grid_size, 0.5);
    QCOMPARE(int(s.live.PCB_font_height), 25);

    // Now the other direction: the working fields change, and collect() must bring them into the
    // table.
    s.live.SCH_pen_width_wire = 2200;
    s.live.PCB_grid_snap = 'G';
    s.roles[ROLE_RATSNEST].colour = QColor(9, 9, 9);
    s.collect();
    QCOMPARE(s.table[s.index_of("SCH_pen_width_wire")].current, QVariant(2200));
    QCOMPARE(s.table[s.index_of("PCB_grid_snap")].current, QVariant(int('G')));
    QCOMPARE(s.table[s.index_of("PCB_colour_ratsnest")].current.value<QColor>(), QColor(9, 9, 9));

    // The reset must discard both the direct table edits and the values just collected.
    s.reset_to_factory();
    for (const auto &e : s.table)
        QCOMPARE(e.current, e.factory);
}

void tst_settings::general_defaults_round_trip()
{
    QFile::remove(store_path());
    {
        // The inner block matters: QSettings writes pending changes when destroyed, so the file is
        // complete before the second store opens it.
        design_settings s;
        s.table[s.index_of("PCB_colour_pad_bottom")].current = QColor(10, 20, 30);
        s.table[s.index_of("SCH_artistic_grid")].current = 625.0;
        s.table[s.index_of("PCB_pad_via_filled")].current = true;
        QSettings store(store_path(), QSettings::IniFormat);
        s.save_general_defaults(store);
    }
    // A fresh object starts from factory values, so the edited values can only come from the file.
    design_settings s;
    QSettings store(store_path(), QSettings::IniFormat);
    s.load_general_defaults(store);
    s.apply();
    QCOMPARE(s.roles[ROLE_PAD_BOTTOM].colour, QColor(10, 20, 30));
    QCOMPARE(s.live.SCH_artistic_grid, 625.0);
    QVERIFY(s.live.PCB_pad_via_filled);
    // A value that was never edited comes through the round trip at its factory setting.
    QCOMPARE(s.live.PCB_pad_drill, 3149);
}

void tst_settings::general_defaults_fallbacks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    // Text that does not parse as a number leaves the factory value, while "4000" in the next row
    // is accepted as 4000.
    QTest::newRow("number as word") << "PCB_pad_drill" << QVariant("wide") << QVariant(3149);
    QTest::newRow("number as text") << "PCB_pad_drill" << QVariant("4000") << QVariant(4000);
    QTest::newRow("colour as garbage") << "PCB_colour_via" << QVariant("not a colour") << QVariant(QColor(0, 0, 255));
    // Hexadecimal 10, 20 and 30 are 16, 32 and 48.
    QTest::newRow("colour by name") << "PCB_colour_via" << QVariant("#102030") << QVariant(QColor(16, 32, 48));
    QTest::newRow("flag as word") << "PCB_grid_visible" << QVariant("maybe") << QVariant(true);
    QTest::newRow("flag as false") << "PCB_grid_visible" << QVariant("false") << QVariant(false);
    // Black is a valid stored colour and must replace the factory grey, not be taken for a missing
    // value.
    QTest::newRow("help colour stored black") << "PCB_colour_help" << QVariant("#000000") << QVariant(QColor(0, 0, 0));
    QTest::newRow("real as word") << "PCB_grid_size" << QVariant("fine") << QVariant(50.0);
}

void tst_settings::general_defaults_fallbacks()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    // Without this, a key stored by an earlier row would still be in the file.
    QFile::remove(store_path());
    {
        QSettings store(store_path(), QSettings::IniFormat);
        // The value is written under the bare table key, with no group, which is where loading
        // looks for it.
        store.setValue(key, stored);
    }
    design_settings s;
    QSettings store(store_path(), QSettings::IniFormat);
    s.load_general_defaults(store);
    QCOMPARE(s.table[s.index_of(key)].current, expected);
    // Missing keys take their factory values.
    QCOMPARE(s.table[s.index_of("PCB_pad_width")].current, QVariant(5511));
}

void tst_settings::start_up_ignores_general_defaults()
{
    // Start-up resets to factory and applies; stored general defaults only
    // matter once a file is created or opened.
    QFile::remove(store_path());
    {
        QSettings store(store_path(), QSettings::IniFormat);
        // 900 differs from the factory 1500, so the checks below can tell which source was used.
        store.setValue("PCB_pen_width_copper", 900);
    }
    design_settings s;
    s.reset_to_factory();
    s.apply();
    QCOMPARE(s.live.PCB_pen_width_copper, 1500);
    QSettings store(store_path(), QSettings::IniFormat);
    // Loading updates the table; the apply() after it takes 900 into the live field.
    s.load_general_defaults(store);
    s.apply();
    QCOMPARE(s.live.PCB_pen_width_copper, 900);
}

// Runs the tests under a QCoreApplication, with no display needed; QColor values work without a
// GUI application. The moc include is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
