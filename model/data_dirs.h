#pragma once
// Where the program finds its data: the vector font, the two libraries and
// the example projects. The folder the program is started in comes first, so
// a user's own font or library there wins; then the folder the data was
// installed to; then share/molvex beside the executable's folder, so an
// installed tree that was moved as a whole still finds its data.
#include <QString>
#include <QStringList>

// The folders searched, in order, without repeats: current, the installed
// data folder named at build time, then <executable folder>/../share/molvex.
// The executable folder is passed in so a headless caller or a test can name
// its own; an empty one is left out.
QStringList data_search_folders(const QString &current, const QString &executable_dir);

// The installed data folder named at build time (empty when none was named).
QString installed_data_folder();

// Sets the font and library directories of the process-wide state: each one
// from the first folder of the list that holds it. A directory found nowhere
// is named below the first folder, so messages point where the user starts.
// Answers whether the font directory was found.
bool find_data_directories(const QStringList &folders);

// The example projects: Projects beside the executable (a build tree), else
// Projects in the first data folder that holds them.
QString examples_folder(const QStringList &folders, const QString &executable_dir);

// The font folder's path within each of the folders, one per line: what the
// refusal to start without a font names.
QString font_folders_text(const QStringList &folders);

// The example projects as found at start-up, else Projects beside the executable.
QString current_examples_folder();
