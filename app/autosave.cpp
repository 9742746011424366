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

bool autosaver::save_now()
{
    if (writing_ || !pending())
        return true;
    const QString target = current_recovery();
    if (target.isEmpty() || (!kept_.isEmpty() && QDir::cleanPath(target) == QDir::cleanPath(kept_)))
        return true;   // a recovery file the user kept is never written over
    writing_ = true;
    const quint64 stamp = changes_;
    const QByteArray xml = w_.open_file_xml();
    const QString design = w_.untitled ? QString() : QDir::fromNativeSeparators(globals().file_name);
    QString why;
    const bool ok = !xml.isEmpty() && write_recovery(target, design, encode_container(xml), &why);
    writing_ = false;
    since_change_.start();
    if (!ok) {
        w_.statusBar()->showMessage(tr("Cannot write the recovery file %1: %2.")
                                        .arg(QDir::toNativeSeparators(target), why),
                                    10000);
        return false;
    }
    if (!written_.isEmpty() && QDir::cleanPath(written_) != QDir::cleanPath(target))
        remove_recovery(written_);   // the file was renamed (Save As of an untitled file failed...)
    written_ = target;
    saved_changes_ = stamp;
    return true;
}

void autosaver::file_done()
{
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
