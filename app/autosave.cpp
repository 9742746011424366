#include "app/autosave.h"
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "io/file_format.h"
#include "io/recovery.h"
#include "model/globals.h"
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <utility>

namespace {
// How often the window looks whether it is time to write.
constexpr int tick_ms = 1000;
}

autosaver::autosaver(win_main &window) : QObject(&window), w_(window)
{
    idle = [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton || globals().tools.operation_in_progress
            || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        for (QWidget *d : w_.document_widgets())
            if (auto *view = qobject_cast<myGraphicsView *>(d); view && view->move_macro_open())
                return false;
        return true;
    };
    timer_.setInterval(tick_ms);
    connect(&timer_, &QTimer::timeout, this, &autosaver::tick);
    timer_.start();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &autosaver::application_state);
}

int autosaver::interval_minutes() const
{
    bool ok = false;
    const int m = w_.store().value(QStringLiteral("autosave_minutes"), default_interval()).toInt(&ok);
    return ok ? qBound(0, m, 999) : default_interval();
}

QString autosaver::recovery_folder() const
{
    if (!folder_.isEmpty())
        return folder_;
    // The same organisation and program names as the settings store.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Varno/Molvex/recovery"));
}

QString autosaver::current_recovery() const
{
    const app_state &g = globals();
    if (g.open_file_type == FILE_NONE)
        return QString();
    const QString design = w_.untitled ? QString() : QDir::fromNativeSeparators(g.file_name);
    return recovery_path(design, w_.current_file_name, recovery_folder());
}

void autosaver::note_change()
{
    if (!since_change_.isValid() || changes_ == saved_changes_)
        since_change_.start();
    ++changes_;
}

bool autosaver::pending() const
{
    return changes_ != saved_changes_ && globals().open_file_type != FILE_NONE && globals().project
           && w_.isWindowModified();
}

autosaver::~autosaver()
{
    // A write in flight is finished before the program goes on ending.
    writer_.wait();
}

bool autosaver::save_now()
{
    if (writer_.busy() || !pending())
        return true;   // one write at a time: the next tick or focus loss tries again
    const QString target = current_recovery();
    if (target.isEmpty() || (!kept_.isEmpty() && QDir::cleanPath(target) == QDir::cleanPath(kept_)))
        return true;   // a recovery file the user kept is never written over
    QByteArray xml = w_.open_file_xml();
    since_change_.start();
    if (xml.isEmpty())
        return false;
    const QString design = w_.untitled ? QString() : QDir::fromNativeSeparators(globals().file_name);
    writing_stamp_ = changes_;
    writer_.start(target, design, std::move(xml), [this] {
        // On the writing thread: only the news goes back, as a queued call
        // (this outlives the thread: the destructor waits for it, and a call
        // still queued then is dropped with the object).
        QMetaObject::invokeMethod(this, [this] { take_outcome(); }, Qt::QueuedConnection);
    });
    return true;
}

bool autosaver::wait_for_write()
{
    take_outcome();
    return last_ok_;
}

void autosaver::take_outcome()
{
    if (!writer_.busy())
        return;   // taken in already (a wait came before the queued call)
    const recovery_write_result r = writer_.wait();
    last_ok_ = r.ok;
    if (!r.ok) {
        w_.statusBar()->showMessage(tr("Cannot write the recovery file %1: %2.")
                                        .arg(QDir::toNativeSeparators(r.recovery), r.error),
                                    10000);
        return;
    }
    if (!written_.isEmpty() && QDir::cleanPath(written_) != QDir::cleanPath(r.recovery))
        remove_recovery(written_);   // the file was renamed (Save As of an untitled file failed...)
    written_ = r.recovery;
    saved_changes_ = writing_stamp_;
}

void autosaver::file_done()
{
    take_outcome();   // a write in flight must not bring the file back after it is removed
    if (!written_.isEmpty())
        remove_recovery(written_);
    const QString here = current_recovery();
    if (!here.isEmpty() && (kept_.isEmpty() || QDir::cleanPath(here) != QDir::cleanPath(kept_)))
        remove_recovery(here);
    written_.clear();
    saved_changes_ = changes_;
    since_change_.invalidate();
}

void autosaver::file_opened(const QString &recovered_from)
{
    take_outcome();
    written_ = recovered_from;
    if (recovered_from.isEmpty())
        saved_changes_ = changes_;
    else
        note_change();   // the recovered design is unsaved work
    kept_.clear();
}

void autosaver::tick()
{
    const int minutes = interval_minutes();
    if (minutes <= 0 || !since_change_.isValid() || !pending())
        return;
    if (since_change_.elapsed() < qint64(minutes) * 60000)
        return;
    if (idle && !idle())
        return;   // a drag or a route is under way: the next tick tries again
    save_now();
}

void autosaver::application_state(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive || interval_minutes() <= 0 || !pending())
        return;
    if (idle && !idle())
        return;
    save_now();
}
