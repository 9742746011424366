#pragma once
// Writing a whole file so that a failure never damages the file already there.
#include <QByteArray>
#include <QString>

// Writes bytes to path through a temporary file in the same folder that
// replaces the old file only once every byte has reached the disk. A target
// that exists and is not a regular file (a folder, a device, a pipe) is
// refused and left alone. On failure the old file is intact, no temporary
// file is left behind, false is returned and *error (when given) receives
// the reason, fit for "Cannot write file %1:\n%2.".
bool write_file_safely(const QString &path, const QByteArray &bytes, QString *error = nullptr);
