#pragma once
// The file dialogs of projects, symbol files and footprint files, shared by
// the main window and the XML editor: their titles, filters, extensions and
// start folders, the dialog itself (Qt's own, not resolving links, the
// result in native separators) and the seam through which tests answer it.
#include <QString>
#include <functional>

class QWidget;

// A file dialog: save or open, with its title, start directory and filter;
// returns the chosen path or an empty text when cancelled.
using file_dialog_fn = std::function<QString(bool save, const QString &title, const QString &directory,
                                             const QString &filter)>;

// Texts of the dialogs of one file type (FILE_PROJECT, FILE_SYMBOL,
// FILE_FOOTPRINT); untranslated, pass the titles through file_dialog_text.
struct file_kind_texts {
    const char *open_title;
    const char *save_title;
    const char *filter;
    const char *extension;   // with its dot: ".mvx"
};
// nullptr for any other file type.
const file_kind_texts *file_kind(int file_type);
QString file_dialog_text(const char *text);

// path with the extension of the file type appended when its last four
// characters are not that extension; other types and empty paths as they are.
QString path_with_extension(const QString &path, int file_type);

// The folder the open dialog of the file type starts in: the remembered
// project folder, the symbol library or the footprint library.
QString open_directory(int file_type);

// Runs hook when it is set, otherwise the dialog with parent.
QString run_file_dialog(QWidget *parent, const file_dialog_fn &hook, bool save, const QString &title,
                        const QString &directory, const QString &filter);
