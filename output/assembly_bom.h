#pragma once
// The bill of materials for assembly: the placed parts grouped by value and
// package, as "Comment,Designator,Footprint,Quantity" CSV.
#include "output/pick_place.h"
#include <QByteArray>
#include <QVector>

struct assembly_bom_row {
    QString comment;        // the value
    QStringList designators;   // natural order
    QString footprint;
};

// Groups of equal value and package (exact text), in the natural order of
// each group's first designator.
QVector<assembly_bom_row> assembly_bom_rows(const QVector<placement_row> &placements);

// The CSV: header line, then one line per group, designators joined by ", ".
QByteArray assembly_bom_csv(const QVector<assembly_bom_row> &rows);
