#pragma once
// The schematic or board a molvex-cli command works on.
#include <QString>
#include <functional>

struct myDocument;
class myProject;

// The document named by `which`: its exact name, else its position (from 1)
// in the file's document list; by default the first schematic or board that
// holds something. nullptr with error set when there is none.
myDocument *choose_document(myProject &project, const QString &which, QString &error);

// Picks the document a command works on from a file just read; nullptr with
// error set when the file holds none that fits.
using document_chooser = std::function<myDocument *(myProject &project, QString &error)>;

// Reads `file` with the font loaded and makes the document `choose` picks the
// current one of the open file, as in the program (pages numbered). On
// failure prints the program's message (or the chooser's error) and answers
// nullptr. Every command that paints or plots one document opens it here.
myDocument *open_document(const QString &file, const document_chooser &choose);
// The same with the document named by `which` (choose_document).
myDocument *open_document(const QString &file, const QString &which);
// The first board of the file; "The file holds no board." when it has none.
myDocument *first_board(myProject &project, QString &error);

// Reads a project with the program's font (texts on copper count stroke by
// stroke), finds its board and pairs its footprints with their schematic
// components; nullptr after a message when the file cannot be read or holds
// no board.
myDocument *read_project_board(const QString &path, myProject &project);

// Before an output of a board: refills its ground planes when they are out
// of date, with progress. Where a plane stays unfilled and warn_sketched is
// set, warns "Ground Planes are only sketched.". False when the refill was
// cancelled (nothing is to be written).
bool refill_before_output(myDocument &board, bool warn_sketched);
