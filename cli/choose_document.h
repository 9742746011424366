#pragma once
// The schematic or board a molvex-cli command works on.
#include <QString>

struct myDocument;
class myProject;

// The document named by `which`: its exact name, else its position (from 1)
// in the file's document list; by default the first schematic or board that
// holds something. nullptr with error set when there is none.
myDocument *choose_document(myProject &project, const QString &which, QString &error);

// Reads `file` with the font loaded and makes the document named by `which`
// the current one of the open file, as in the program (pages numbered).
// On failure prints the program's message and answers nullptr.
myDocument *open_document(const QString &file, const QString &which);
