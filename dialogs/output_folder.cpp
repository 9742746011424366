/*
 * Makes sure a folder exists before output is written, and reports the reason when it cannot.
 */
#include "dialogs/output_folder.h"
#include "model/report.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool make_output_folder(const QString &dir)
{
    const QFileInfo info(dir);
    if (info.isDir())
        return true;
    const QString shown = QDir::toNativeSeparators(dir);
    // mkpath also makes missing parent folders. It is skipped when something that is no folder
    // already has the name, which gets its own message below.
    if (!info.exists() && QDir().mkpath(dir))
        return true;
    const QString text = info.exists()
                             ? QCoreApplication::translate("output_folder", "Cannot create the folder %1: a file of that name is in the way.")
                             : QCoreApplication::translate("output_folder", "Cannot create the folder %1.");
    report_warning(text.arg(shown), QStringLiteral("Molvex"));
    return false;
}
