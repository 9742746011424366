#pragma once
// The bill of materials of a project: plain rows built from the components of
// its schematic sheets, their order, and the export text. No widgets; the
// dialog and molvex-cli show and save what these functions return.
#include <QString>
#include <QStringList>
#include <QVector>

class myProject;

// One table row of three texts. Grouped: quantity, idents, value.
// Not grouped: ident, value, document name.
struct bom_row {
    QString cells[3];
    bool operator==(const bom_row &o) const
    {
        return cells[0] == o.cells[0] && cells[1] == o.cells[1] && cells[2] == o.cells[2];
    }
};

// Column titles: "Quantity", "Ident", "Value" grouped; "Ident", "Value",
// "Document" not grouped.
QStringList bom_headers(bool grouped);

// The rows of every schematic sheet of project, sheets in project (tab) order
// and components in each sheet's list order, each new row put on top: the
// last component visited is the first row. Grouped, components of equal value
// (exact, case-sensitive text) share one row, their idents joined by ", "
// in visiting order. The gates of one multi-gate part (same idstamp and
// ident, more than one part) are one component: they count once, where the
// first of them is visited.
QVector<bom_row> bill_of_materials(const myProject &project, bool grouped);

// Cell order: plain text comparison, character by character (so "10" comes
// before "9", and "10K" before "10k").
bool bom_text_less(const QString &a, const QString &b);
// Sorts rows by one column as the dialog's header does: stably, so rows of
// equal text keep their order.
void sort_bom_rows(QVector<bom_row> &rows, int column, bool descending);

// For every row: cell 0 TAB cell 1 TAB cell 2 CR LF; no header, no quoting.
// UTF-8.
QByteArray bom_export_text(const QVector<bom_row> &rows);
