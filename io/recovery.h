#pragma once
// Recovery files: the open design written now and then while it has unsaved
// changes, so a crash or a power cut costs minutes of work, not the session.
//
// Where they live:
//  - beside the design, as ".NAME~autosave" (NAME is the file name with its
//    extension: ".board.mvx~autosave"), when the design's folder is writable;
//  - otherwise in the recovery folder under the user's data folder, as
//    "<key>-NAME~autosave" (key: a hash of the design's full path) with a
//    companion "<key>-NAME~autosave.origin" that holds that path;
//  - a design that was never saved: "untitled-NAME~autosave" in the
//    recovery folder, with no companion.
// A recovery file is an ordinary container file (the same bytes a save
// writes), written through io/safe_write, so the reader opens it as it is.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The suffix every recovery file ends with.
inline const char *recovery_suffix() { return "~autosave"; }

// Where the recovery file of design lives. design: the full path of the
// design, or empty for a design never saved (then untitled_name names it,
// "New Project.mvx"). recovery_folder: the folder under the user's data
// folder used when the design's folder cannot be written. Never the design
// itself.
QString recovery_path(const QString &design, const QString &untitled_name, const QString &recovery_folder);

// Writes the container bytes of a design to its recovery file (and the
// companion naming the design when the file lives in the recovery folder).
// Refuses to write over the design itself. Fails with *error set (fit for
// "Cannot write file %1:\n%2.") and leaves any older recovery file intact.
bool write_recovery(const QString &recovery, const QString &design, const QByteArray &container,
                    QString *error = nullptr);

// Removes a recovery file and its companion. True when none is left.
bool remove_recovery(const QString &recovery);

// One recovery file found on disk.
struct recovery_entry {
    QString recovery;    // the recovery file
    QString design;      // the design it belongs to; empty: never saved
    QString name;        // the design's file name ("board.mvx", "New Project.mvx")
    QDateTime written;   // when the recovery file was last written
    // The recovery file was written after the design was last saved (or the
    // design is gone or was never saved): it holds work the design lacks.
    bool newer = false;
};

// What a recovery file path tells: the design it belongs to and its name
// (the companion is read for files in the recovery folder). False when path
// is not a recovery file's name.
bool describe_recovery(const QString &recovery, recovery_entry &out);

// The recovery file of design when there is one (beside it or in the
// recovery folder) and it is newer than the design; false otherwise.
bool newer_recovery(const QString &design, const QString &recovery_folder, recovery_entry &out);

// Every recovery file that holds work its design lacks: those of the known
// designs (the recent files) and every one in the recovery folder. Oldest
// first; no design twice.
QList<recovery_entry> pending_recoveries(const QStringList &known_designs, const QString &recovery_folder);
