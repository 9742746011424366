#pragma once
// The folder an output dialog writes into: made when it does not exist yet,
// as molvex-cli does, so a folder typed into the dialog needs no other step.
#include <QString>

// True when dir is a folder now. Otherwise one message says why it could not
// be made, and nothing is written.
bool make_output_folder(const QString &dir);
