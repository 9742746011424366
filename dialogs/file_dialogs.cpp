/*
 * Maps a file type to its dialog texts, extension and start folder, and runs the dialog. The type
 * selects a row of one constant table or a folder kept in globals(). The dialog itself works on
 * plain texts and does not know the type, so it appends no extension to the answer;
 * path_with_extension does that as a separate step.
 */
#include "dialogs/file_dialogs.h"
#include "model/globals.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

const file_kind_texts *file_kind(int file_type)
{
    // The row index is file_type - 1, so the order here must follow the FILE_ constants.
    static const file_kind_texts kinds[3] = {
        {QT_TRANSLATE_NOOP("win_main", "Open Project"), QT_TRANSLATE_NOOP("win_main", "Save Project"),
         "Molvex Project (*.mvx)", ".mvx"},
        {QT_TRANSLATE_NOOP("win_main", "Open Schematic Symbol File"),
         QT_TRANSLATE_NOOP("win_main", "Save Schematic Symbol File"), "Molvex Schematic Symbol File (*.ssf)", ".ssf"},
        {QT_TRANSLATE_NOOP("win_main", "Open PCB footprint File"), QT_TRANSLATE_NOOP("win_main", "Save PCB Footprint File"),
         "Molvex PCB Footprint File (*.pff)", ".pff"},
    };
    if (file_type < FILE_PROJECT || file_type > FILE_FOOTPRINT)
        return nullptr;
    return &kinds[file_type - 1];
}

// The context has to be the one given to QT_TRANSLATE_NOOP in the table, or the lookup returns the
// untranslated text.
QString file_dialog_text(const char *text) { return QCoreApplication::translate("win_main", text); }

QString path_with_extension(const QString &path, int file_type)
{
    const file_kind_texts *k = file_kind(file_type);
    if (!k || path.isEmpty())
        return path;
    const QString ext = QLatin1String(k->extension);
    // Each extension in the table has four characters: "amp" becomes "amp.mvx", while "amp.mvx"
    // stays.
    return path.right(4) == ext ? path : path + ext;
}

QString open_directory(int file_type)
{
    const app_state &g = globals();
    switch (file_type) {
    case FILE_PROJECT: return g.directory_prj;
    case FILE_SYMBOL: return g.symbol_library_dir;
    case FILE_FOOTPRINT: return g.footprint_library_dir;
    default: return QString();
    }
}

QString run_file_dialog(QWidget *parent, const file_dialog_fn &hook, bool save, const QString &title,
                        const QString &directory, const QString &filter)
{
    // The hook's answer goes back untouched, without the separator conversion below.
    if (hook)
        return hook(save, title, directory, filter);
    const QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks;
    const QString path = save ? QFileDialog::getSaveFileName(parent, title, directory, filter, nullptr, options)
                              : QFileDialog::getOpenFileName(parent, title, directory, filter, nullptr, options);
    return QDir::toNativeSeparators(path);
}
