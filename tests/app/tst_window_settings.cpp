// What the main window keeps in the settings store: geometry and tool-bar
// state across starts, and the preferences it reads, with defaults for
// values that are missing, of the wrong type or unreadable.
#include "app/win_main.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
QSettings store() { return QSettings(QStringLiteral("Varno"), QStringLiteral("Molvex")); }

// Writes one key through a short-lived QSettings and syncs it, so the value is in the store before
// the caller builds the win_main that should read it. An existing value under the key is replaced.
void put(const QString &key, const QVariant &value)
{
    QSettings s(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    s.setValue(key, value);
    s.sync();
}

// A missing key gives an invalid QVariant, whose toSize() is QSize(-1, -1). A comparison with
// QSize(0, 0) therefore also proves that the key was written.
QVariant stored(const QString &key)
{
    QSettings s(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    return s.value(key);
}

// Worked out from the folder of the running test program, so it needs the application object,
// which QTEST_MAIN creates before any slot runs.
QString default_projects()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Projects"));
}
}

// The round-trip tests let a win_main live inside a block and read the store once the block has
// destroyed it. The end of the block matters: the checks behind it look at what the window left in
// the store, and the next window starts from that.
class tst_window_settings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void first_start_is_maximized_and_stays_so();
    void size_and_position_round_trip();
    void tool_bar_state_round_trip();
    void window_lost_off_screen_comes_back();
    void preferences_data();
    void preferences();
    void unreadable_store_gives_defaults();

private:
    // Built once in initTestCase() and kept until the test object is destroyed, so all tests share
    // one sandbox.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_window_settings::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    // A failed check here makes Qt Test skip all the test functions, so none of them writes to a
    // store outside the sandbox.
    QVERIFY(sandbox_->ok());
    // The store is the sandbox's, never the user's.
    QVERIFY(sandbox_->store_file().startsWith(sandbox_->path()));
}

void tst_window_settings::init()
{
    // Qt Test calls init() before each test function and before each data row. The rows that store
    // nothing need this, since a key left by an earlier row would hide the default.
    settings_sandbox::clear();
}

void tst_window_settings::first_start_is_maximized_and_stays_so()
{
    // Declared ahead of the windows, so it outlives them and whatever they do while being
    // destroyed.
    test_state state;
    {
        win_main w;
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isMaximized());
    }
    // A maximized window leaves 0x0, not its real size on the screen. The second window reads that
    // 0x0, opens maximized again and, though it is never shown, leaves the same value behind.
    QCOMPARE(stored(QStringLiteral("win_size")).toSize(), QSize(0, 0));
    QVERIFY(stored(QStringLiteral("win_state")).toByteArray().size() > 0);
    {
        win_main w;
        QVERIFY(w.windowState() & Qt::WindowMaximized);
    }
    QCOMPARE(stored(QStringLiteral("win_size")).toSize(), QSize(0, 0));
}

void tst_window_settings::size_and_position_round_trip()
{
    test_state state;
    // Both sides lie above the 400x400 minimum checked at the end, so the size comes back
    // unchanged. The window is not shown, so no window manager can alter its size or position
    // before they are compared.
    put(QStringLiteral("win_size"), QSize(640, 480));
    put(QStringLiteral("win_pos"), QPoint(30, 40));
    {
        win_main w;
        QVERIFY(!(w.windowState() & Qt::WindowMaximized));
        QCOMPARE(w.size(), QSize(640, 480));
        QCOMPARE(w.pos(), QPoint(30, 40));
        // The user makes it a little bigger and moves it.
        w.resize(700, 500);
        w.move(12, 24);
    }
    QCOMPARE(stored(QStringLiteral("win_size")).toSize(), QSize(700, 500));
    QCOMPARE(stored(QStringLiteral("win_pos")).toPoint(), QPoint(12, 24));
    {
        win_main w;
        QCOMPARE(w.size(), QSize(700, 500));
        QCOMPARE(w.pos(), QPoint(12, 24));
        // Maximizing stores an empty size: the next start is maximized.
        w.setWindowState(Qt::WindowMaximized);
    }
    QCOMPARE(stored(QStringLiteral("win_size")).toSize(), QSize(0, 0));

    // A stored size below the minimum opens at the minimum.
    put(QStringLiteral("win_size"), QSize(100, 50));
    // Both sides are raised: 100 and 50 each become 400. This window lives to the end of the
    // function, so whatever it writes comes after the last check.
    win_main small;
    QCOMPARE(small.size(), QSize(400, 400));
}

void tst_window_settings::tool_bar_state_round_trip()
{
    test_state state;
    put(QStringLiteral("win_size"), QSize(700, 500));
    {
        win_main w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.toolbar_zoom->hide();
        // removeToolBar() also hides the bar and addToolBar() does not show it again, hence the
        // show() that follows.
        w.removeToolBar(w.toolbar_drawing);
        w.addToolBar(Qt::LeftToolBarArea, w.toolbar_drawing);
        w.toolbar_drawing->show();
    }
    const QByteArray state_bytes = stored(QStringLiteral("win_state")).toByteArray();
    QVERIFY(!state_bytes.isEmpty());
    {
        win_main w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.toolbar_zoom->isHidden());
        QVERIFY(!w.toolbar_standard->isHidden());
        QCOMPARE(w.toolBarArea(w.toolbar_drawing), Qt::LeftToolBarArea);
        QCOMPARE(w.toolBarArea(w.toolbar_standard), Qt::TopToolBarArea);
    }

    // A state saved under another version is not applied.
    QByteArray foreign;
    {
        win_main w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.toolbar_standard->hide();
        // saveState() puts the version, here 142, into the bytes, and restoreState() refuses bytes
        // whose version is not the one it is given. The bar is hidden first, so that applying
        // these bytes would show up in the last check.
        foreign = w.saveState(142);
    }
    put(QStringLiteral("win_state"), foreign);   // over what the close wrote
    {
        win_main w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.toolbar_standard->isHidden());
    }
}

void tst_window_settings::window_lost_off_screen_comes_back()
{
    test_state state;
    put(QStringLiteral("win_size"), QSize(640, 480));
    // Far outside the screen. Only the position is given up and set to the origin; the stored size
    // still counts.
    put(QStringLiteral("win_pos"), QPoint(90000, 90000));
    win_main w;
    QCOMPARE(w.pos(), QPoint(0, 0));
    QCOMPARE(w.size(), QSize(640, 480));
}

void tst_window_settings::preferences_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");   // invalid: nothing stored
    QTest::addColumn<QString>("check");    // what to look at
    QTest::addColumn<QVariant>("expected");

    const QVariant none;
    // The expected number is the index of the unit, the same in the settings and in the unit box:
    // "thou" is 2, "micron" is 5, and a missing or unknown name falls back to 0.
    QTest::newRow("unit missing") << "measure_unit" << none << "unit" << QVariant(0);
    QTest::newRow("unit thou") << "measure_unit" << QVariant("thou") << "unit" << QVariant(2);
    QTest::newRow("unit micron") << "measure_unit" << QVariant("micron") << "unit" << QVariant(5);
    QTest::newRow("unit not in the table") << "measure_unit" << QVariant("furlong") << "unit" << QVariant(0);
    QTest::newRow("unit of the wrong type") << "measure_unit" << QVariant(QSize(2, 2)) << "unit" << QVariant(0);
    QTest::newRow("y up missing") << "y_axis_is_up" << none << "y_up" << QVariant(true);
    QTest::newRow("y up false") << "y_axis_is_up" << QVariant(false) << "y_up" << QVariant(false);
    QTest::newRow("y up unreadable text") << "y_axis_is_up" << QVariant("maybe") << "y_up" << QVariant(true);
    // Converting a QPoint with toBool() would give false, so the expected true shows that the
    // default is taken instead.
    QTest::newRow("y up of the wrong type") << "y_axis_is_up" << QVariant(QPoint(0, 0)) << "y_up" << QVariant(true);
    QTest::newRow("projects missing") << "directory_prj" << none << "projects" << QVariant(default_projects());
    QTest::newRow("projects stored") << "directory_prj" << QVariant("/home/ann/boards") << "projects"
                                     << QVariant("/home/ann/boards");
    QTest::newRow("projects of the wrong type") << "directory_prj" << QVariant(QSize(1, 1)) << "projects"
                                                << QVariant(default_projects());
    QTest::newRow("language missing") << "environment_language" << none << "language" << QVariant("English");
    QTest::newRow("language stored") << "environment_language" << QVariant("Italiano") << "language"
                                     << QVariant("Italiano");
    // The key counts from 1 and the list from 0, so recent_file_2 must land at index 1.
    QTest::newRow("recent file stored") << "recent_file_2" << QVariant("/p/amp.mvx") << "recent" << QVariant("/p/amp.mvx");
    QTest::newRow("recent file of the wrong type") << "recent_file_2" << QVariant(QPoint(1, 2)) << "recent"
                                                   << QVariant(QString());
    // Text that looks like a size is not a QSize, so it counts as missing and the window opens
    // maximized.
    QTest::newRow("size of the wrong type") << "win_size" << QVariant("800x600") << "maximized" << QVariant(true);
    QTest::newRow("size stored") << "win_size" << QVariant(QSize(800, 600)) << "maximized" << QVariant(false);
    // The length 9 is two control bytes and the seven letters of "garbage".
    QTest::newRow("state garbage") << "win_state" << QVariant(QByteArray("\x01\x02garbage", 9)) << "toolbars"
                                   << QVariant(true);
    QTest::newRow("state of the wrong type") << "win_state" << QVariant(QSize(3, 3)) << "toolbars" << QVariant(true);
}

void tst_window_settings::preferences()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, check);
    QFETCH(QVariant, expected);

    test_state state;
    if (value.isValid())
        put(key, value);
    win_main w;
    // Looked at after the window is built, because building it loads the preferences into
    // globals().
    const app_state &g = globals();
    if (check == QLatin1String("unit")) {
        QCOMPARE(g.current_unit, expected.toInt());
        QCOMPARE(w.sb_unit_box->currentIndex(), expected.toInt());
    } else if (check == QLatin1String("y_up")) {
        QCOMPARE(g.y_axis_is_up, expected.toBool());
    } else if (check == QLatin1String("projects")) {
        QCOMPARE(g.directory_prj, expected.toString());
    } else if (check == QLatin1String("language")) {
        QCOMPARE(g.environment_language, expected.toString());
    } else if (check == QLatin1String("recent")) {
        // Entries do not move up: with only recent_file_2 stored, the list still has four entries
        // and the first is empty.
        QCOMPARE(g.recent_files.size(), 4);
        QCOMPARE(g.recent_files.at(1), expected.toString());
        QCOMPARE(g.recent_files.at(0), QString());
        QCOMPARE(w.a_file_recent_2->data().toString(), expected.toString());
    } else if (check == QLatin1String("maximized")) {
        QCOMPARE(bool(w.windowState() & Qt::WindowMaximized), expected.toBool());
    } else if (check == QLatin1String("toolbars")) {
        // A child widget is visible only while its window is, so isVisible() would be false for
        // each bar before show().
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QToolBar *t : {w.toolbar_standard, w.toolbar_zoom, w.toolbar_drawing})
            QCOMPARE(t->isVisible(), expected.toBool());
    } else {
        // Catches a row whose check name matches no branch and which would otherwise compare
        // nothing.
        QFAIL("unknown check");
    }
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_window_settings::unreadable_store_gives_defaults()
{
    test_state state;
    const QString file = sandbox_->store_file();
    // QFile::open() does not create folders, and the store's folder may not exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    {
        // f closes at the end of this block, so the bytes are in the file before win_main reads
        // it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\xff\xfe\x00[General\nwin_size=@Size(12\nmeasure_unit\n=\n\x00\x01y_axis_is_up=@Point(",
                           62));
    }
    win_main w;
    // The same defaults as for an empty store: a broken file neither stops the start nor causes a
    // message.
    QCOMPARE(globals().current_unit, 0);
    QCOMPARE(globals().y_axis_is_up, true);
    QCOMPARE(globals().environment_language, QStringLiteral("English"));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QVERIFY(state.reporter.messages.isEmpty());
}

// Creates the QApplication that widgets need and runs the slots. The .moc include goes with it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_window_settings)
#include "tst_window_settings.moc"
