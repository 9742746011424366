/*
 * Builds the parts list of a project's schematics as rows of four texts, sorts them and writes
 * them as tab-separated text or CSV. bill_of_materials makes the rows, the sort functions reorder
 * them in place, and the export functions write them in the order given. The grouped flag decides
 * what each column means, so headers, rows and natural sorting must all be given the same value.
 */
#include "output/bill_of_materials.h"
#include "model/document.h"
#include "output/csv_text.h"
#include "output/pick_place.h"
#include <QFileInfo>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("win_bill_of_materials", text); }
} // namespace

QStringList bom_headers(bool grouped)
{
    if (grouped)
        return {tr("Quantity"), tr("Ident"), tr("Value"), tr("Footprint")};
    return {tr("Ident"), tr("Value"), tr("Document"), tr("Footprint")};
}

QVector<bom_row> bill_of_materials(const myProject &project, bool grouped)
{
    // Rows are appended and turned round at the end: the same as putting
    // each new row on top, without moving every row each time.
    QVector<bom_row> rows;
    QVector<int> counts;                 // grouped: quantity of each row
    QHash<QPair<QString, QString>, int> row_of_value;    // grouped: value and footprint -> row
    QSet<QPair<int, QString>> parts_seen;   // multi-gate parts already counted
    for (const project_entry &e : project.entries) {
        if (e.type != DOC_SCHEMATIC || !e.doc)
            continue;
        for (const myComponent *c : e.doc->components) {
            // Single-gate parts skip this test, so two of them with the same ident both count. The
            // set outlives the sheet loop: gates spread over several sheets count once, and an
            // ungrouped row names the sheet where the first was met.
            if (c->part_count > 1) {
                const QPair<int, QString> part(c->idstamp, c->ident);
                if (parts_seen.contains(part))
                    continue;
                parts_seen.insert(part);
            }
            // completeBaseName drops only the last suffix, so a dot inside a footprint name
            // survives: "a.b.pff" gives "a.b". Directories are dropped too, so equal file names in
            // different folders share a group.
            const QString footprint =
                c->footprint_link.isEmpty() ? QString() : QFileInfo(c->footprint_link).completeBaseName();
            if (!grouped) {
                rows.append(bom_row{{c->ident, c->value, e.doc->name, footprint}});
                continue;
            }
            const QPair<QString, QString> key(c->value, footprint);
            auto it = row_of_value.constFind(key);
            if (it != row_of_value.constEnd()) {
                bom_row &r = rows[it.value()];
                ++counts[it.value()];
                r.cells[1] += QLatin1String(", ") + c->ident;
            } else {
                row_of_value.insert(key, rows.size());
                // The quantity cell stays empty until the visit is over. rows and counts grow
                // together here, which keeps one index valid for both.
                rows.append(bom_row{{QString(), c->ident, c->value, footprint}});
                counts.append(1);
            }
        }
    }
    // This must run before the reversal, while counts[i] still belongs to rows[i]. Ungrouped,
    // counts is empty and nothing is written.
    for (int i = 0; i < counts.size(); ++i)
        rows[i].cells[0] = QString::number(counts[i]);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

bool bom_text_less(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void sort_bom_rows(QVector<bom_row> &rows, int column, bool descending)
{
    if (column < 0 || column >= bom_columns)
        return;
    std::stable_sort(rows.begin(), rows.end(), [&](const bom_row &a, const bom_row &b) {
        // Descending swaps the operands instead of negating the result. A negated comparison would
        // call equal texts less than each other, which breaks the ordering std::stable_sort
        // requires.
        return descending ? bom_text_less(b.cells[column], a.cells[column])
                          : bom_text_less(a.cells[column], b.cells[column]);
    });
}

void sort_bom_natural(QVector<bom_row> &rows, bool grouped)
{
    const int column = grouped ? 1 : 0;
    // The idents inside each row are ordered first, since the row sort below looks only at the
    // first one: "R10, R2" becomes "R2, R10" and sorts as R2. The separator must match the one
    // bill_of_materials joins with.
    if (grouped)
        for (bom_row &r : rows) {
            QStringList idents = r.cells[1].split(QLatin1String(", "));
            std::stable_sort(idents.begin(), idents.end(), natural_less);
            r.cells[1] = idents.join(QLatin1String(", "));
        }
    std::stable_sort(rows.begin(), rows.end(), [&](const bom_row &a, const bom_row &b) {
        return natural_less(a.cells[column].section(QLatin1String(", "), 0, 0),
                            b.cells[column].section(QLatin1String(", "), 0, 0));
    });
}

QByteArray bom_export_text(const QVector<bom_row> &rows, const QStringList &headers)
{
    QString text;
    // Without headers no line is written at all, so the text starts with the first row.
    if (!headers.isEmpty())
        text += headers.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    for (const bom_row &r : rows) {
        for (int i = 0; i < bom_columns; ++i) {
            if (i)
                text += QLatin1Char('\t');
            text += r.cells[i];
        }
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QByteArray bom_csv_text(const QVector<bom_row> &rows, const QStringList &headers)
{
    // The header line is written unconditionally here; an empty list would leave a blank first
    // line.
    QString text = csv_line(headers);
    for (const bom_row &r : rows)
        text += csv_line(QStringList(r.cells, r.cells + bom_columns));
    return text.toUtf8();
}
