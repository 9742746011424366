#pragma once
// The folder each output of a project last wrote to, kept in the window's
// settings store for the project file, so that its dialogs open there the
// next time (in this session or a later one); and the status line that says
// what an output wrote.
#include <QString>

class QSettings;

enum class output_kind { gerber, board_and_drills, drill, bill_of_materials, pdf };

// The folder the output last wrote to for the project file at project_path;
// else the folder any output of that project last wrote to; else fallback.
// A project without a path (never saved) has no memory: fallback.
QString remembered_output_folder(const QSettings &store, const QString &project_path, output_kind kind,
                                 const QString &fallback);
// Remembers folder for the output and as the project's last output folder.
// Nothing is kept for an empty project path or folder.
void remember_output_folder(QSettings &store, const QString &project_path, output_kind kind, const QString &folder);

// What the status bar says after an output: written of wanted files went to
// where (a folder for Gerber and drill files, the file itself for the bill of
// materials and the PDF), e.g. "Wrote 6 Gerber files to /home/me/fab".
QString output_written_message(output_kind kind, int written, int wanted, const QString &where);
