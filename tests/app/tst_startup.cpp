// Start-up: the program refuses to start without its font folder, and with
// it shows the About box as a splash before the main window.
#include "app/startup.h"
#include "app/win_help_about.h"
#include "app/win_main.h"
#include "model/data_dirs.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Runs in the current directory and comes back to it.
class current_dir {
public:
    // The old folder is stored by the initialiser, before the body changes it.
    explicit current_dir(const QString &path) : previous_(QDir::currentPath()) { QDir::setCurrent(path); }
    // Runs on an early return from a failed QVERIFY too. Declared after the QTemporaryDir, the
    // object is destroyed first, so the process has left the folder before it is removed.
    ~current_dir() { QDir::setCurrent(previous_); }
private:
    QString previous_;
};

// Searches Qt's own list of top-level widgets, so it would also find a window that main_window()
// does not report.
bool any_main_window()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<win_main *>(w))
            return true;
    return false;
}
}

class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refuses_without_font_folder();
    void font_folder_is_enough_to_start();
    void splash_then_main_window();
    void file_on_command_line_data();
    void file_on_command_line();

private:
    // Lives as long as the test object, so it covers all the tests and not just initTestCase.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_startup::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_startup::refuses_without_font_folder()
{
    test_state state;
    QTemporaryDir elsewhere;   // has the font folder, but is not where we start
    QTemporaryDir here;
    QVERIFY(elsewhere.isValid() && here.isValid());
    QVERIFY(QDir(elsewhere.path()).mkpath(QStringLiteral("Internal_Vector_Font")));
    // Only the symbol folder is made. The footprint path checked below is set all the same, so it
    // does not depend on the folder being there.
    QVERIFY(QDir(here.path()).mkpath(QStringLiteral("Library/SDT")));

    current_dir cd(here.path());
    // Asked for after the change of folder, because the system may report the temporary folder
    // under another spelling, such as with links resolved.
    const QString base = QDir::currentPath();
    // A refusal returns 0, just like a normal run, so the message and the absence of a window are
    // what tell the two apart.
    QCOMPARE(start_program(*qApp), 0);

    QCOMPARE(state.reporter.messages.size(), 1);
    const report_message &m = state.reporter.messages.first();
    QCOMPARE(m.kind, report_kind::critical);
    QCOMPARE(m.title, QStringLiteral("Molvex"));
    // Every folder looked in is named, the starting folder first.
    QStringList lines = m.text.split(QLatin1Char('\n'));
    // Taking the heading off makes the indices below match the search order. value() gives an
    // empty string past the end, so a list that is too short fails the comparison instead of
    // asserting.
    QCOMPARE(lines.takeFirst(), QStringLiteral("Can't load internal vector font in:"));
    QCOMPARE(lines.value(0), base + QStringLiteral("/Internal_Vector_Font"));
    QCOMPARE(lines.value(1), installed_data_folder() + QStringLiteral("/Internal_Vector_Font"));
    // cleanPath removes the "..": a program in /opt/x/bin gives
    // /opt/x/share/molvex/Internal_Vector_Font.
    QCOMPARE(lines.value(2), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../share/molvex/Internal_Vector_Font")));
    QVERIFY(!main_window());
    QVERIFY(!any_main_window());
    QCOMPARE(globals().symbol_library_dir, base + QStringLiteral("/Library/SDT"));
    QCOMPARE(globals().footprint_library_dir, base + QStringLiteral("/Library/PCB"));

    // A plain file of that name is no folder either.
    QFile fake(here.path() + QStringLiteral("/Internal_Vector_Font"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.close();
    // Calls the check directly, without the rest of the start; the second message shows that this
    // refusal was reported as well.
    QVERIFY(!startup_check(base));
    QCOMPARE(state.reporter.messages.size(), 2);
}

void tst_startup::font_folder_is_enough_to_start()
{
    test_state state;
    QTemporaryDir here;
    QVERIFY(QDir(here.path()).mkpath(QStringLiteral("Internal_Vector_Font")));
    // The folder is empty and there is no library beside it, yet the check passes without a
    // message: only the folder's existence counts.
    QVERIFY(startup_check(here.path()));
    QVERIFY(state.reporter.messages.isEmpty());
    QCOMPARE(globals().vector_font_dir, here.path() + QStringLiteral("/Internal_Vector_Font"));
}

void tst_startup::splash_then_main_window()
{
    test_state state;
    settings_sandbox::clear();
    QTemporaryDir here;
    const QString font_dir = here.path() + QStringLiteral("/Internal_Vector_Font");
    QVERIFY(QDir(here.path()).mkpath(QStringLiteral("Internal_Vector_Font")));
    // One glyph of the shipped font, so the window's font loading is seen.
    QVERIFY(QFile::copy(source_path(QStringLiteral("data/Internal_Vector_Font/0041.chr")),
                        font_dir + QStringLiteral("/0041.chr")));

    // What the user sees, step by step: the splash (closed by the user),
    // then the main window (closed by the user).
    bool saw_splash = false, splash_had_buttons = true, splash_before_window = false;
    QSize splash_picture;
    QString splash_title;
    bool saw_window = false, window_visible = false, font_loaded = false;
    QString window_title;
    QTimer user;
    user.setInterval(10);
    // start_program blocks until the window is closed, so the user's part is played from timer
    // ticks inside its event loops. One tick deals with the splash, a later one with the main
    // window.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto *about = qobject_cast<win_help_about *>(QApplication::activeModalWidget())) {
            saw_splash = true;
            splash_before_window = !main_window();
            splash_had_buttons = about->has_buttons();
            splash_picture = about->picture()->size();
            splash_title = about->windowTitle();
            // Everything is read before this, because dismissing the splash lets the start go on
            // to the main window.
            about->reject();
        } else if (win_main *w = main_window()) {
            saw_window = true;
            window_visible = w->isVisible();
            window_title = w->windowTitle();
            font_loaded = globals().font.contains(0x41);
            // Closing ends the event loop, and the window is gone once start_program returns, so
            // its state is copied out first.
            w->close();
        }
    });
    user.start();
    int code = -1;
    {
        current_dir cd(here.path());
        code = start_program(*qApp);
    }
    // Stopped before the checks; the handler refers to local variables of this function.
    user.stop();

    QCOMPARE(code, 0);
    QVERIFY(saw_splash);
    QVERIFY(splash_before_window);
    QVERIFY(!splash_had_buttons);
    QCOMPARE(splash_picture, QSize(400, 470));
    QCOMPARE(splash_title, QStringLiteral("About"));
    QVERIFY(saw_window);
    QVERIFY(window_visible);
    QCOMPARE(window_title, QStringLiteral("Molvex"));
    QVERIFY(font_loaded);
    QVERIFY(!main_window());   // destroyed when the loop ended
    QVERIFY(!QApplication::windowIcon().isNull());
    // Closing stored the geometry.
    QVERIFY(QSettings(QStringLiteral("Varno"), QStringLiteral("Molvex")).contains(QStringLiteral("win_size")));
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_startup::file_on_command_line_data()
{
    // The relative names are resolved in the temporary folder the test starts from, where only
    // damaged.mvx exists. The example row leaves message_start empty because it is not compared
    // when the file opens.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message_start");
    QTest::newRow("example") << source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")) << true << QString();
    QTest::newRow("missing") << QStringLiteral("no_such_design.mvx") << false << QStringLiteral("Cannot read file ");
    QTest::newRow("damaged") << QStringLiteral("damaged.mvx") << false << QStringLiteral("The file ");
}

// A file named on the command line opens in the window; a missing or damaged
// one gets the reader's message and the window stays open.
void tst_startup::file_on_command_line()
{
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(QString, message_start);
    test_state state;
    settings_sandbox::clear();
    QTemporaryDir here;
    QVERIFY(QDir(here.path()).mkpath(QStringLiteral("Internal_Vector_Font")));
    QFile damaged(here.path() + QStringLiteral("/damaged.mvx"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a design");
    damaged.close();

    bool saw_window = false, window_visible = false;
    QString title;
    // Starts at -1 because 0 is a valid result, expected when the file opens.
    int messages_when_seen = -1;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto *about = qobject_cast<win_help_about *>(QApplication::activeModalWidget())) {
            about->reject();
        } else if (win_main *w = main_window()) {
            saw_window = true;
            window_visible = w->isVisible();
            // An open file's title carries Qt's modified placeholder; without it the text can be
            // compared as the user sees it, "Power_Indicator.mvx - Molvex".
            title = w->windowTitle().remove(QStringLiteral("[*]"));
            // Counted while the window is still up, which shows that the message had come by then
            // and did not keep the window from opening.
            messages_when_seen = state.reporter.messages.size();
            w->close();
        }
    });
    user.start();
    int code = -1;
    {
        current_dir cd(here.path());
        code = start_program(*qApp, file);
    }
    user.stop();

    QCOMPARE(code, 0);
    QVERIFY(saw_window);
    QVERIFY(window_visible);
    if (opens) {
        QCOMPARE(title, QStringLiteral("Power_Indicator.mvx - Molvex"));
        QCOMPARE(messages_when_seen, 0);
    } else {
        QCOMPARE(title, QStringLiteral("Molvex"));
        QCOMPARE(messages_when_seen, 1);
        // The message itself is printed on failure, since its start alone tells an unreadable file
        // from a damaged one.
        QVERIFY2(state.reporter.messages.first().text.startsWith(message_start),
                 qPrintable(state.reporter.messages.first().text));
        QVERIFY(state.reporter.messages.first().text.contains(QFileInfo(file).fileName()));
    }
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
