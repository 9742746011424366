#pragma once
// Small symbol and footprint files written by the tests with the program's
// writer, for fixture libraries.
#include <QList>
#include <QString>

namespace library_fixture {

// A symbol file: pins with the given numbers along a line (pin ends on the
// grid). With parts > 1 the pins become partpins, dealt to the gates in
// order (the first pins.size()/parts to gate 1, ...). Folders are made.
bool write_symbol(const QString &path, const QString &alias, const QList<int> &pins, const QString &devices,
                  int parts = 1, const QString &ungated = QString());

// A footprint file with pads of the given numbers, 2.54 mm apart.
bool write_footprint(const QString &path, const QString &alias, const QList<int> &pads);

// Pins or pads 1..n.
QList<int> numbers(int n);

} // namespace library_fixture
