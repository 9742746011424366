#pragma once
// Autosave of the open file and the offer to recover after a crash.
//
// While the open file has changes that no save holds, it is written to its
// recovery file (io/recovery.h) once the interval ("autosave_minutes" in the
// settings store, Tools > Options; 0 = off; 3 by default) has passed since
// the first of those changes, and whenever the program loses focus; always
// at an idle moment: never while a mouse button is down, a tool operation
// (a drag, a route, a drawing) is under way or a dialog is open. A clean
// save or close of the file removes its recovery file.
//
// Only the XML text is made on the interface thread (it reads the live
// design); packing and writing run on a thread of their own (io/
// recovery_writer.h), and the outcome comes back to the interface thread as
// a queued call. One write at a time; saving, closing and quitting wait for
// a write in flight first.
#include "io/recovery_writer.h"
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class win_main;
struct recovery_entry;

class autosaver : public QObject {
    Q_OBJECT
public:
    explicit autosaver(win_main &window);

    // The interval in minutes from the settings store (0: autosave is off).
    int interval_minutes() const;
    static int default_interval() { return 3; }

    // The folder for recovery files that cannot live beside their design.
    // By default "recovery" under the user's data folder.
    QString recovery_folder() const;
    void set_recovery_folder(const QString &folder) { folder_ = folder; }

    // Where the open file's recovery file goes now.
    QString current_recovery() const;
    // The last recovery file written (or adopted) for the open file.
    QString written() const { return written_; }

    // The open file has changed.
    void note_change();
    // Is there a change no save or recovery file holds?
    bool pending() const;
    // May the file be written now (no drag, route, dialog or mouse button)?
    // A seam: tests replace it.
    std::function<bool()> idle;
    // Starts writing the recovery file now if there is something to write
    // and no write is in flight. True unless the file cannot be written at
    // all (no text could be made); the outcome of the write itself comes
    // later (wait_for_write).
    bool save_now();
    // Is a write in flight (started, its outcome not yet taken in)?
    bool writing() const { return writer_.busy(); }
    // Waits for a write in flight and takes its outcome in. False when the
    // last write failed (the reason is on the status bar; the older recovery
    // file is intact); true when it succeeded or there was none.
    bool wait_for_write();

    // The open file was saved (clean) or closed: its recovery file goes.
    void file_done();
    // A file was opened (recovered_from: the recovery file it came from,
    // which stays until the file is saved or closed).
    void file_opened(const QString &recovered_from = QString());
    // The user kept this recovery file for later: it is never written over.
    void keep(const QString &recovery) { kept_ = recovery; }
    QString kept() const { return kept_; }

    ~autosaver() override;

private:
    void tick();
    // Takes the outcome of the finished write in (interface thread).
    void take_outcome();
    void application_state(Qt::ApplicationState state);

    win_main &w_;
    QTimer timer_;
    QElapsedTimer since_change_;
    quint64 changes_ = 0;
    quint64 saved_changes_ = 0;
    QString written_;
    QString kept_;
    QString folder_;
    recovery_writer writer_;
    quint64 writing_stamp_ = 0;   // changes_ when the write in flight was started
    bool last_ok_ = true;
};
