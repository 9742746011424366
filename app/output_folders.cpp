/*
 * Keeps output folders in the settings store under a group named by a digest of the project's
 * path, and words the status line for a finished output. remember_output_folder writes the folder
 * under the kind's own key and under "last"; remembered_output_folder tries the two in that order
 * before the fallback. An output that has not run yet thus opens where another output of the
 * project last went.
 */
#include "app/output_folders.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// These names are part of the stored keys: change one and the folders kept under it are no longer
// found.
const char *kind_key(output_kind kind)
{
    switch (kind) {
    case output_kind::gerber: return "gerber";
    case output_kind::board_and_drills: return "board_and_drills";
    case output_kind::drill: return "drill";
    case output_kind::bill_of_materials: return "bill_of_materials";
    case output_kind::pdf: return "pdf";
    }
    return "other";
}

// Settings keys cannot hold a path (its slashes are groups): the project is
// named by a digest of its absolute path.
QString project_group(const QString &project_path)
{
    const QByteArray path = QFileInfo(project_path).absoluteFilePath().toUtf8();
    return QStringLiteral("output_folders/")
           + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex());
}

QString tr(const char *text) { return QCoreApplication::translate("output_folders", text); }

} // namespace

QString remembered_output_folder(const QSettings &store, const QString &project_path, output_kind kind,
                                 const QString &fallback)
{
    if (project_path.isEmpty())
        return fallback;
    const QString group = project_group(project_path);
    for (const QString &key : {group + QLatin1Char('/') + QLatin1String(kind_key(kind)), group + QStringLiteral("/last")}) {
        const QVariant v = store.value(key);
        // A missing key gives an invalid variant, which fails the type test and sends the loop on
        // to the next key.
        if (v.type() == QVariant::String && !v.toString().isEmpty())
            return v.toString();
    }
    return fallback;
}

void remember_output_folder(QSettings &store, const QString &project_path, output_kind kind, const QString &folder)
{
    if (project_path.isEmpty() || folder.trimmed().isEmpty())
        return;
    const QString group = project_group(project_path);
    // cleanPath answers with forward slashes, so the conversion to native separators has to come
    // after it.
    const QString f = QDir::toNativeSeparators(QDir::cleanPath(folder));
    store.setValue(group + QLatin1Char('/') + QLatin1String(kind_key(kind)), f);
    store.setValue(group + QStringLiteral("/last"), f);
}

QString output_written_message(output_kind kind, int written, int wanted, const QString &where)
{
    const QString place = QDir::toNativeSeparators(where);
    switch (kind) {
    case output_kind::gerber:
    case output_kind::board_and_drills:
        // The shortfall is tested before the singular, so 1 of 6 reads "Wrote 1 of 6 Gerber
        // files". The arg call with several texts fills them in one pass, so a "%2" inside the
        // folder name stays as it is.
        if (written < wanted)
            return tr("Wrote %1 of %2 Gerber files to %3").arg(QString::number(written), QString::number(wanted), place);
        if (written == 1)
            return tr("Wrote 1 Gerber file to %1").arg(place);
        return tr("Wrote %1 Gerber files to %2").arg(QString::number(written), place);
    case output_kind::drill:
        if (written < wanted)
            return tr("Wrote %1 of %2 drill files to %3").arg(QString::number(written), QString::number(wanted), place);
        if (written == 1)
            return tr("Wrote 1 drill file to %1").arg(place);
        return tr("Wrote %1 drill files to %2").arg(QString::number(written), place);
    case output_kind::bill_of_materials:
        return tr("Wrote the bill of materials to %1").arg(place);
    case output_kind::pdf:
        return tr("Wrote %1").arg(place);
    }
    return QString();
}
