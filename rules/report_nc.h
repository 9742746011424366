#pragma once
// Report NC: the pins of a schematic sheet's components that nothing else is
// wired to, as the text of the report box.
#include "rules/netlist.h"
#include <QString>
#include <QStringList>

class myProject;
struct myComponent;
struct myDocument;

// The pin numbers a component is tested for, ascending, each once: its pins
// and partpins and the numbers of its ungated pins (an item that is not a
// number counts as 0; negative numbers are never tested). A gate instance of
// a component of two or more gates is tested for the pins of the gate it
// shows and the ungated pins only: the other gates' pins belong to the
// instances showing those gates.
QList<int> tested_pin_numbers(const myComponent &c);

// The line of every component of the sheet (its components list order) with
// an open pin: "ident (n1,n2,...)" without a gate letter, unsorted. A pin is
// connected when its net (the last entry of this component with that number)
// is also the net of an entry of another pin: another component, or another
// number of the same part. Entries of one part (gates sharing an idstamp)
// with the same number are one pin; entries of ports and power symbols never
// connect anything. The netlist is indexed once, so the cost grows with its
// size and the number of pins, not with their product.
QStringList not_connected_lines(const myDocument &sheet, const netlist &list);

// The report text of the lines: "All pins connected." or "Not connected
// pins:" followed by the lines sorted as strings, each ending in a newline.
QString not_connected_text(QStringList lines);

// The whole report for one sheet of the project: the netlist is rebuilt over
// every schematic (renumbering the nets of their nodes), then the text above.
QString report_not_connected(myProject &project, const myDocument &sheet);
