/*
 * Builds the list of folders to search and picks from it the places of the font, the libraries and
 * the example projects. data_search_folders yields the candidates, which find_data_directories
 * turns into paths in the shared state from globals(). examples_folder only returns its choice;
 * current_examples_folder later reads examples_dir from that state.
 */
#include "model/data_dirs.h"
#include "model/globals.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString font_sub = QStringLiteral("/Internal_Vector_Font");
const QString symbol_sub = QStringLiteral("/Library/SDT");
const QString footprint_sub = QStringLiteral("/Library/PCB");

// The first folder that holds sub as a folder, else the first folder.
QString first_holding(const QStringList &folders, const QString &sub)
{
    // Existence is tested on the full path with sub, so a folder lacking this part is passed over
    // even if it holds others.
    for (const QString &f : folders)
        if (QFileInfo(f + sub).isDir())
            return f + sub;
    return (folders.isEmpty() ? QString() : folders.first()) + sub;
}
}

QString installed_data_folder()
{
#ifdef MOLVEX_INSTALLED_DATA_DIR
    return QStringLiteral(MOLVEX_INSTALLED_DATA_DIR);
#else
    return QString();
#endif
}

QStringList data_search_folders(const QString &current, const QString &executable_dir)
{
    QStringList candidates{current, installed_data_folder()};
    if (!executable_dir.isEmpty())
        candidates << executable_dir + QStringLiteral("/../share/molvex");
    QStringList folders;
    for (const QString &c : candidates) {
        if (c.isEmpty())
            continue;
        // Cleaning first lets "/opt/bin/../share/molvex" and "/opt/share/molvex" count as one
        // folder. It works on the text alone and does not resolve symbolic links.
        const QString clean = QDir::cleanPath(c);
        if (!folders.contains(clean))
            folders << clean;
    }
    return folders;
}

bool find_data_directories(const QStringList &folders)
{
    app_state &g = globals();
    // Each path is searched separately, so the font may come from one folder and a library from
    // another. All three are set even when the answer is false.
    g.vector_font_dir = first_holding(folders, font_sub);
    g.symbol_library_dir = first_holding(folders, symbol_sub);
    g.footprint_library_dir = first_holding(folders, footprint_sub);
    return QFileInfo(g.vector_font_dir).isDir();
}

QString examples_folder(const QStringList &folders, const QString &executable_dir)
{
    const QString beside = executable_dir + QStringLiteral("/Projects");
    // An empty executable folder would turn beside into "/Projects" at the root, so it is not
    // tested then.
    if (!executable_dir.isEmpty() && QFileInfo(beside).isDir())
        return beside;
    for (const QString &f : folders)
        if (QFileInfo(f + QStringLiteral("/Projects")).isDir())
            return f + QStringLiteral("/Projects");
    return beside;
}

QString font_folders_text(const QStringList &folders)
{
    QStringList lines;
    for (const QString &f : folders)
        lines << f + font_sub;
    return lines.join(QLatin1Char('\n'));
}

QString current_examples_folder()
{
    const QString found = globals().examples_dir;
    return found.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Projects") : found;
}
