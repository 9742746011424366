#pragma once
// The bill of materials of a project: plain rows built from the components of
// its schematic sheets, their order, and the export text. No widgets; the
// dialog and molvex-cli show and save what these functions return.
#include <QString>
#include <QStringList>
#include <QVector>

class myProject;

constexpr int bom_columns = 4;

// One table row of four texts. Grouped: quantity, idents, value, footprint.
// Not grouped: ident, value, document name, footprint. The footprint is the
// base name of the component's footprint link ("Chip/RESC2012X70N.pff"
// gives RESC2012X70N).
struct bom_row {
    QString cells[bom_columns];
    bool operator==(const bom_row &o) const
    {
        for (int i = 0; i < bom_columns; ++i)
            if (cells[i] != o.cells[i])
                return false;
        return true;
    }
};

// Column titles: "Quantity", "Ident", "Value", "Footprint" grouped;
// "Ident", "Value", "Document", "Footprint" not grouped.
QStringList bom_headers(bool grouped);

// The rows of every schematic sheet of project, sheets in project (tab) order
// and components in each sheet's list order, each new row put on top: the
// last component visited is the first row. Grouped, components of equal value
// and footprint (exact, case-sensitive text) share one row, their idents
// joined by ", " in visiting order. The gates of one multi-gate part (same idstamp and
// ident, more than one part) are one component: they count once, where the
// first of them is visited.
QVector<bom_row> bill_of_materials(const myProject &project, bool grouped);

// Cell order: plain text comparison, character by character (so "10" comes
// before "9", and "10K" before "10k").
bool bom_text_less(const QString &a, const QString &b);
// Sorts rows by one column as the dialog's header does: stably, so rows of
// equal text keep their order.
void sort_bom_rows(QVector<bom_row> &rows, int column, bool descending);
// The order a fresh dialog and molvex-cli show: natural ident order (C1, C2,
// R1, R10); grouped, the idents of each row in that order and the rows by
// their first ident. Stable.
void sort_bom_natural(QVector<bom_row> &rows, bool grouped);

// For every row: the cells joined by TAB, CR LF; no quoting. With headers,
// they are the first line. UTF-8.
QByteArray bom_export_text(const QVector<bom_row> &rows, const QStringList &headers = QStringList());
// The same as CSV: a header line, then the rows, comma separated, quoted
// where a field needs it, CR LF, UTF-8.
QByteArray bom_csv_text(const QVector<bom_row> &rows, const QStringList &headers);
