#pragma once
// The program from launch to the end of its event loop.
#include <QString>

class QApplication;

// Fixes the library and font directories below base (the current directory
// at start-up). Without the font directory the user is told and the answer
// is false: the program must end without a window.
bool startup_check(const QString &base);
// Runs the program in an existing application object and returns its exit
// code: directories, the About box as splash, the main window, the event loop.
int start_program(QApplication &app);
// The whole program from the process arguments (which are Qt's only).
int run_program(int argc, char **argv);
