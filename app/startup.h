#pragma once
// The program from launch to the end of its event loop.
#include <QString>

class QApplication;

// Finds the font, the libraries and the examples, looking in base (the
// current directory at start-up) first, then in the installed data folders.
// Without a font directory the user is told where it was looked for and the
// answer is false: the program must end without a window.
bool startup_check(const QString &base);
// Runs the program in an existing application object and returns its exit
// code: directories, the About box as splash, the main window (opening file
// when one is named), the event loop.
int start_program(QApplication &app, const QString &file = QString());
// The whole program from the process arguments: Qt's own, then at most one
// design file to open.
int run_program(int argc, char **argv);
