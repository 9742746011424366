// Autosave and recovery in the window: the open, modified file is written to
// its recovery file when the program loses focus at an idle moment; a clean
// save or close removes it; a window that ends without closing (a crash)
// leaves it, and opening the design then offers Open Recovered, Discard or
// Keep for Later; an unreadable recovery file is reported and kept.
#include "app/autosave.h"
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "io/file_format.h"
#include "io/recovery.h"
#include "model/document.h"
#include "model/globals.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <memory>

namespace {

void age(const QString &path, int seconds)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

struct fixture {
    test_state state;
    QTemporaryDir dir;
    std::unique_ptr<win_main> w;
    bool idle = true;

    fixture()
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        QFile::copy(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), design());
        QFile(design()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        age(design(), 600);
        make_window();
    }
    ~fixture()
    {
        globals().current_document = nullptr;
        w.reset();
    }
    // A new window, as a new run of the program would make.
    void make_window()
    {
        globals().current_document = nullptr;
        w.reset();
        w = std::make_unique<win_main>();
        w->autosave->set_recovery_folder(folder());
        w->autosave->idle = [this] { return idle; };
        w->file_dialog = [this](bool, const QString &, const QString &, const QString &) { return design(); };
    }
    QString design() const { return dir.filePath(QStringLiteral("board.mvx")); }
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QString beside() const { return dir.filePath(QStringLiteral(".board.mvx~autosave")); }

    myGraphicsView *board_view() const
    {
        for (QWidget *d : w->document_widgets())
            if (auto *v = qobject_cast<myGraphicsView *>(d); v && !v->document()->is_schematic)
                return v;
        return nullptr;
    }
    int board_objects() const { return board_view() ? board_view()->document()->scene.size() : -1; }
    // Deletes every object of the board: a change anyone can see.
    void clear_board()
    {
        w->tabs->setCurrentWidget(board_view());
        QApplication::processEvents();
        w->edit_select_all();
        w->edit_delete();
    }
    // Loses focus, and waits for the write that started, if any, to end.
    void lose_focus()
    {
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        w->autosave->wait_for_write();
    }
    // Writes the recovery file now and waits for the write to end.
    bool autosave() { return w->autosave->save_now() && w->autosave->wait_for_write(); }
    QByteArray read(const QString &path) const
    {
        QFile r(path);
        return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
    }
};

} // namespace

class tst_autosave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void focus_loss_writes_when_idle();
    void clean_save_and_close_remove();
    void recovery_offered_on_open_data();
    void recovery_offered_on_open();
    void unreadable_recovery_kept();
    void untitled_offered_at_start();
    void options_interval();
    void outcome_comes_back_queued();
    void write_in_flight_at_close_and_quit_data();
    void write_in_flight_at_close_and_quit();
    void failed_write_on_status_bar();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_autosave::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_autosave::focus_loss_writes_when_idle()
{
    fixture f;
    QVERIFY(f.w->open_file(f.design()));
    f.lose_focus();
    QVERIFY2(!QFileInfo::exists(f.beside()), "an unmodified file has nothing to recover");

    f.clear_board();
    QCOMPARE(f.board_objects(), 0);
    QVERIFY(f.w->isWindowModified());
    f.idle = false;   // a drag or a route is under way
    f.lose_focus();
    QVERIFY(!QFileInfo::exists(f.beside()));

    f.idle = true;
    f.lose_focus();
    QVERIFY(QFileInfo::exists(f.beside()));
    QVERIFY(!f.w->autosave->pending());

    // Autosave off: nothing is written, though there is work to write.
    f.w->store().setValue(QStringLiteral("autosave_minutes"), 0);
    QVERIFY(QFile::remove(f.beside()));
    f.w->edit_undo();
    f.w->edit_redo();
    QVERIFY(f.w->autosave->pending());
    f.lose_focus();
    QVERIFY(!QFileInfo::exists(f.beside()));
    f.w->store().setValue(QStringLiteral("autosave_minutes"), 3);
    f.lose_focus();
    QVERIFY(QFileInfo::exists(f.beside()));
    QVERIFY(f.state.reporter.messages.isEmpty());
}

void tst_autosave::clean_save_and_close_remove()
{
    fixture f;
    QVERIFY(f.w->open_file(f.design()));
    f.clear_board();
    QVERIFY(f.autosave());
    QVERIFY(QFileInfo::exists(f.beside()));
    f.w->file_save();
    QVERIFY(!QFileInfo::exists(f.beside()));

    // Changed again, written, then closed giving the changes up.
    QVERIFY(f.w->add_project_document(0, QStringLiteral("Extra Sheet")));
    QVERIFY(f.w->isWindowModified());
    QVERIFY(f.autosave());
    QVERIFY(QFileInfo::exists(f.beside()));
    f.state.reporter.answers << QStringLiteral("&No");
    f.w->file_close();
    QVERIFY(!QFileInfo::exists(f.beside()));
    QVERIFY(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("board.mvx")});
}

void tst_autosave::recovery_offered_on_open_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("recovered");      // the recovered design is open
    QTest::addColumn<bool>("recovery_left");  // the recovery file is still there
    QTest::newRow("Open Recovered") << "Open Recovered" << true << true;
    QTest::newRow("Discard") << "Discard" << false << false;
    QTest::newRow("Keep for Later") << "Keep for Later" << false << true;
}

void tst_autosave::recovery_offered_on_open()
{
    QFETCH(QString, answer);
    QFETCH(bool, recovered);
    QFETCH(bool, recovery_left);
    fixture f;
    QVERIFY(f.w->open_file(f.design()));
    const int objects = f.board_objects();
    QVERIFY(objects > 0);
    f.clear_board();
    QVERIFY(f.autosave());
    const QByteArray written = [&] { QFile r(f.beside()); r.open(QIODevice::ReadOnly); return r.readAll(); }();
    f.make_window();   // the program ended without closing the file

    f.state.reporter.answers << answer;
    QVERIFY(f.w->open_file(f.design()));
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QCOMPARE(f.state.reporter.messages[0].buttons,
             (QStringList{QStringLiteral("Open Recovered"), QStringLiteral("Discard"), QStringLiteral("Keep for Later")}));
    QCOMPARE(f.board_objects(), recovered ? 0 : objects);
    QCOMPARE(f.w->isWindowModified(), recovered);
    QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(f.w->current_path())), QDir::cleanPath(f.design()));
    QCOMPARE(f.w->current_file_name, QStringLiteral("board.mvx"));
    QCOMPARE(QFileInfo::exists(f.beside()), recovery_left);

    if (answer == QLatin1String("Keep for Later")) {
        // Work of this session never goes over the kept recovery file.
        f.clear_board();
        QVERIFY(f.autosave());
        QFile r(f.beside());
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), written);
    }
    if (recovered) {
        // Save writes the design where it belongs and the recovery file goes.
        f.w->file_save();
        QVERIFY(!QFileInfo::exists(f.beside()));
        QVERIFY(!f.w->isWindowModified());
        f.make_window();
        QVERIFY(f.w->open_file(f.design()));
        QCOMPARE(f.board_objects(), 0);
        QCOMPARE(f.state.reporter.messages.size(), 1);   // no question this time
    }
}

void tst_autosave::unreadable_recovery_kept()
{
    fixture f;
    {
        QFile r(f.beside());
        QVERIFY(r.open(QIODevice::WriteOnly));
        r.write("not a design at all");
    }
    f.state.reporter.answers << QStringLiteral("Open Recovered");
    QVERIFY(f.w->open_file(f.design()));   // the design itself opens
    QVERIFY(f.board_objects() > 0);
    QVERIFY(f.state.reporter.messages.size() >= 3);   // the question, the reader's message, ours
    QVERIFY2(f.state.reporter.last_text().contains(QStringLiteral("It is kept")),
             qPrintable(f.state.reporter.last_text()));
    QVERIFY(QFileInfo::exists(f.beside()));
    // Changing and closing the design leaves the unreadable file alone.
    f.clear_board();
    QVERIFY(f.autosave());
    f.state.reporter.answers << QStringLiteral("&No");
    f.w->file_close();
    QFile r(f.beside());
    QVERIFY(r.open(QIODevice::ReadOnly));
    QCOMPARE(r.readAll(), QByteArray("not a design at all"));
}

void tst_autosave::untitled_offered_at_start()
{
    fixture f;
    f.w->file_new_prj();
    QVERIFY(f.w->untitled);
    f.w->add_project_document(0, QStringLiteral("Second Sheet"));
    QVERIFY(f.w->isWindowModified());
    QVERIFY(f.autosave());
    const QString rec = QDir(f.folder()).filePath(QStringLiteral("untitled-New Project.mvx~autosave"));
    QVERIFY(QFileInfo::exists(rec));
    f.make_window();

    f.state.reporter.answers << QStringLiteral("Open Recovered");
    f.w->offer_recoveries();
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QVERIFY(f.w->untitled);
    QCOMPARE(f.w->current_file_name, QStringLiteral("New Project.mvx"));
    QVERIFY(f.w->isWindowModified());
    QCOMPARE(f.w->tabs->count(), 4);
    // Save As gives it a home; the recovery file goes.
    f.w->file_save_as();
    QVERIFY(!QFileInfo::exists(rec));
    QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(f.w->current_path())), QDir::cleanPath(f.design()));
}

void tst_autosave::options_interval()
{
    fixture f;
    QCOMPARE(f.w->autosave->interval_minutes(), 3);
    f.w->store().setValue(QStringLiteral("autosave_minutes"), 7);
    QCOMPARE(f.w->autosave->interval_minutes(), 7);
    f.w->store().setValue(QStringLiteral("autosave_minutes"), QStringLiteral("junk"));
    QCOMPARE(f.w->autosave->interval_minutes(), 3);
}

// The write runs on a thread of its own; its outcome reaches the window
// through the event loop. A change made while it is in flight is not
// counted as written.
void tst_autosave::outcome_comes_back_queued()
{
    fixture f;
    QVERIFY(f.w->open_file(f.design()));
    f.clear_board();
    QVERIFY(f.w->autosave->save_now());
    QVERIFY(f.w->autosave->writing());
    QVERIFY(f.w->add_project_document(0, QStringLiteral("Extra Sheet")));   // a change while it is written
    QVERIFY(f.w->autosave->save_now());   // no second write: it waits for its turn
    QTRY_VERIFY(!f.w->autosave->writing());
    QVERIFY(QFileInfo::exists(f.beside()));
    QCOMPARE(QDir::cleanPath(f.w->autosave->written()), QDir::cleanPath(f.beside()));
    QVERIFY2(f.w->autosave->pending(), "the new sheet is not in the recovery file");
    myProject p;
    int type = 0;
    QVERIFY(read_file(f.beside(), p, type));
    QVERIFY(p.board);
    QCOMPARE(p.board->scene.size(), 0);   // written as it was when the write began

    QVERIFY(f.autosave());
    QVERIFY(!f.w->autosave->pending());
    myProject q;
    QVERIFY(read_file(f.beside(), q, type));
    QCOMPARE(q.schematics.size(), p.schematics.size() + 1);
    QVERIFY(f.state.reporter.messages.isEmpty());
}

void tst_autosave::write_in_flight_at_close_and_quit_data()
{
    QTest::addColumn<bool>("close");   // the file closed (changes given up), or the program ends
    QTest::newRow("close") << true;
    QTest::newRow("quit") << false;
}

// Closing waits for the write in flight, so the recovery file it removes
// does not come back; ending the program waits for it too, so the recovery
// file is whole.
void tst_autosave::write_in_flight_at_close_and_quit()
{
    QFETCH(bool, close);
    fixture f;
    QVERIFY(f.w->open_file(f.design()));
    f.clear_board();
    QVERIFY(f.w->autosave->save_now());
    QVERIFY(f.w->autosave->writing());
    if (close) {
        f.state.reporter.answers << QStringLiteral("&No");
        f.w->file_close();
        QVERIFY(!f.w->autosave->writing());
        QTest::qWait(50);
        QVERIFY(!QFileInfo::exists(f.beside()));
        return;
    }
    f.w.reset();   // the window goes as the program ends
    QByteArray xml;
    QVERIFY(decode_container(f.read(f.beside()), xml));
    myProject p;
    int type = 0;
    QVERIFY(read_file(f.beside(), p, type));
    QCOMPARE(p.board->scene.size(), 0);
}

// A write that fails says so on the status bar once its outcome is back on
// the interface thread, and the work stays pending for the next try.
void tst_autosave::failed_write_on_status_bar()
{
    fixture f;
    QVERIFY(f.w->open_file(f.design()));
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral(".board.mvx~autosave")));   // in the way
    f.clear_board();
    QVERIFY(f.w->autosave->save_now());
    QTRY_VERIFY(!f.w->autosave->writing());
    QVERIFY2(f.w->statusBar()->currentMessage().startsWith(QStringLiteral("Cannot write the recovery file ")),
             qPrintable(f.w->statusBar()->currentMessage()));
    QVERIFY(f.w->statusBar()->currentMessage().contains(QDir::toNativeSeparators(f.beside())));
    QVERIFY(f.w->autosave->pending());
    QVERIFY(!f.w->autosave->wait_for_write());   // the last write failed
    QVERIFY(f.w->autosave->written().isEmpty());
    QVERIFY(QFileInfo(f.beside()).isDir());

    // Out of the way, the next try writes it.
    QVERIFY(QDir(f.dir.path()).rmdir(QStringLiteral(".board.mvx~autosave")));
    QVERIFY(f.autosave());
    QVERIFY(QFileInfo(f.beside()).isFile());
    QVERIFY(!f.w->autosave->pending());
}

QTEST_MAIN(tst_autosave)
#include "tst_autosave.moc"
