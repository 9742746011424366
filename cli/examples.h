#pragma once
// The example projects shipped in data/Projects, built from code so that they
// can always be regenerated in the current file format (make-example).
#include <QString>

class myProject;

// The 78xx supply: symbols read from the symbol library folder, footprints
// brought in from their links by Update Netlist, routed, the GND plane
// filled. False with a message when a library file is missing or the board
// cannot be made.
bool build_regulator_example(myProject &project, QString &error);
