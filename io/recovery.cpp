/*
 * Names, writes, finds and deletes the recovery files of designs. recovery_path picks the file
 * name, write_recovery fills that file, and describe_recovery takes the name apart again to find
 * the design and compare ages. newer_recovery and pending_recoveries rely on that parsing, so the
 * name forms built here and the parsing must change together. No state is kept between calls:
 * names, companions and modification times on disk carry it all.
 */
#include "io/recovery.h"
#include "io/safe_write.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("recovery", text); }

const QString suffix = QString::fromLatin1(recovery_suffix());
const QString origin_suffix = QStringLiteral(".origin");
const QString untitled_prefix = QStringLiteral("untitled-");

QString clean_absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The key of a design in the recovery folder: designs of the same name in
// different folders get different files.
QString key_of(const QString &design)
{
    // The path is cleaned first, so "/a/../b/x.mvx" and "/b/x.mvx" share a key. Hex digits hold no
    // dash, which lets describe_recovery split key from name at the first one.
    const QByteArray hash =
        QCryptographicHash::hash(clean_absolute(design).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash.left(12));
}

// A folder the program may create files in (an existing one).
bool folder_writable(const QString &folder)
{
    const QFileInfo f(folder);
    return f.isDir() && f.isWritable();
}

// Canonical paths see through links, but Qt gives an empty one for a missing file, so two missing
// files would compare equal; cleaned absolute paths are compared in that case.
bool same_file(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return clean_absolute(a) == clean_absolute(b);
}

} // namespace

QString recovery_path(const QString &design, const QString &untitled_name, const QString &recovery_folder)
{
    if (design.isEmpty()) {
        const QString name = untitled_name.isEmpty() ? QStringLiteral("design") : untitled_name;
        // fileName() drops a folder part, so the file stays directly in the recovery folder:
        // "x/New.mvx" gives "untitled-New.mvx~autosave".
        return QDir(recovery_folder).filePath(untitled_prefix + QFileInfo(name).fileName() + suffix);
    }
    const QFileInfo info(clean_absolute(design));
    if (folder_writable(info.absolutePath()))
        return info.dir().filePath(QLatin1Char('.') + info.fileName() + suffix);
    return QDir(recovery_folder).filePath(key_of(design) + QLatin1Char('-') + info.fileName() + suffix);
}

bool write_recovery(const QString &recovery, const QString &design, const QByteArray &container, QString *error)
{
    if (!design.isEmpty() && same_file(recovery, design)) {
        if (error)
            *error = tr("it is the design itself");
        return false;
    }
    const QFileInfo target(recovery);
    if (!QDir().mkpath(target.absolutePath())) {
        if (error)
            *error = tr("the folder cannot be made");
        return false;
    }
    // A file in the recovery folder names its design in a companion, written
    // first: a recovery file never lacks it.
    const bool beside = !design.isEmpty() && QFileInfo(design).absolutePath() == target.absolutePath();
    if (!design.isEmpty() && !beside
        && !write_file_safely(recovery + origin_suffix, clean_absolute(design).toUtf8(), error))
        return false;
    return write_file_safely(recovery, container, error);
}

bool remove_recovery(const QString &recovery)
{
    // Without this test an empty path would go on to remove a file named just ".origin" in the
    // current folder.
    if (recovery.isEmpty())
        return true;
    QFile::remove(recovery + origin_suffix);
    if (QFileInfo::exists(recovery) && !QFile::remove(recovery))
        return false;
    return !QFileInfo::exists(recovery);
}

bool describe_recovery(const QString &recovery, recovery_entry &out)
{
    const QFileInfo info(recovery);
    QString name = info.fileName();
    // The suffix has 9 characters, so a name of 10 or fewer is refused: ".~autosave" would leave
    // nothing after its dot.
    if (!name.endsWith(suffix) || name.size() <= suffix.size() + 1)
        return false;
    name.chop(suffix.size());
    out = recovery_entry();
    out.recovery = clean_absolute(recovery);
    out.written = info.lastModified();
    if (name.startsWith(QLatin1Char('.'))) {
        // Beside its design.
        out.name = name.mid(1);
        out.design = info.dir().filePath(out.name);
    } else if (name.startsWith(untitled_prefix)) {
        out.name = name.mid(untitled_prefix.size());
    } else {
        // Split at the first dash, as the design's name may hold more: "0123456789ab-my-board.mvx"
        // gives "my-board.mvx".
        const int dash = name.indexOf(QLatin1Char('-'));
        if (dash <= 0)
            return false;
        out.name = name.mid(dash + 1);
        QFile origin(recovery + origin_suffix);
        if (origin.open(QIODevice::ReadOnly))
            out.design = QString::fromUtf8(origin.read(4096)).trimmed();
        // Without its companion the design is unknown: it opens unsaved.
    }
    // out is partly filled by now, so its content counts only when true is returned.
    if (out.name.isEmpty())
        return false;
    const QFileInfo design(out.design);
    // The comparison is strict: a recovery file with the same time as its design is not newer.
    out.newer = out.design.isEmpty() || !design.exists() || out.written > design.lastModified();
    return true;
}

bool newer_recovery(const QString &design, const QString &recovery_folder, recovery_entry &out)
{
    if (design.isEmpty())
        return false;
    const QFileInfo info(clean_absolute(design));
    // Both places are tried whatever the folder's permission is now, since it may have changed
    // after the file was written. The file beside the design wins when both are newer.
    const QString candidates[2] = {
        info.dir().filePath(QLatin1Char('.') + info.fileName() + suffix),
        QDir(recovery_folder).filePath(key_of(design) + QLatin1Char('-') + info.fileName() + suffix)};
    for (const QString &c : candidates) {
        recovery_entry e;
        if (QFileInfo(c).isFile() && describe_recovery(c, e) && e.newer) {
            out = e;
            return true;
        }
    }
    return false;
}

QList<recovery_entry> pending_recoveries(const QStringList &known_designs, const QString &recovery_folder)
{
    QList<recovery_entry> found;
    // Keyed by the cleaned recovery path: a known design whose file lies in the recovery folder is
    // met by both passes below but listed once.
    QSet<QString> seen;
    auto add = [&](const recovery_entry &e) {
        if (e.newer && !seen.contains(e.recovery)) {
            seen.insert(e.recovery);
            found << e;
        }
    };
    for (const QString &design : known_designs) {
        recovery_entry e;
        if (newer_recovery(design, recovery_folder, e))
            add(e);
    }
    if (!recovery_folder.isEmpty()) {
        const QDir folder(recovery_folder);
        // The pattern ends with the suffix, so ".origin" companions do not match. Hidden lets in
        // names that start with a dot.
        const QStringList files =
            folder.entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &f : files) {
            recovery_entry e;
            if (describe_recovery(folder.filePath(f), e))
                add(e);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const recovery_entry &a, const recovery_entry &b) { return a.written < b.written; });
    return found;
}
