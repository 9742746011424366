#include "io/safe_write.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("safe_write", text); }
}

bool write_file_safely(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(tr("the file name is empty"));
    // The temporary file would be renamed over a device or a pipe (and a
    // folder refused later with a vaguer reason): only a regular file, or a
    // link to one (which stays a link), is replaced.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return fail(tr("it is not a regular file"));

    QSaveFile file(path);
    auto cancel = [&](const QString &why) {
        file.cancelWriting();
        return fail(why);
    };
    // Unbuffered: every write reaches the file system here, so a short
    // write (full disk, size limit) is seen before the old file is replaced;
    // a buffered file can lose the tail of its data at commit unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cancel(file.errorString());
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return cancel(file.error() != QFileDevice::NoError ? file.errorString() : tr("the disk is full"));
        done += n;
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
