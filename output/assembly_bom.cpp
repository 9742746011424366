/*
 * Groups placements that share value and package, then writes the groups as CSV. assembly_bom_rows
 * does all the ordering; assembly_bom_csv keeps the order it is given.
 */
#include "output/assembly_bom.h"
#include "output/csv_text.h"
#include <QHash>
#include <algorithm>

QVector<assembly_bom_row> assembly_bom_rows(const QVector<placement_row> &placements)
{
    QVector<assembly_bom_row> rows;
    // Holds row numbers rather than pointers, since appending to rows may move its elements.
    QHash<QPair<QString, QString>, int> row_of;
    for (const placement_row &p : placements) {
        const QPair<QString, QString> key(p.value, p.package);
        const auto it = row_of.constFind(key);
        if (it == row_of.constEnd()) {
            row_of.insert(key, rows.size());
            rows.append(assembly_bom_row{p.value, {p.designator}, p.package});
        } else {
            rows[*it].designators.append(p.designator);
        }
    }
    // Designators are sorted before the rows, because the row order compares each group's first
    // one. R10, R2 becomes R2, R10, and the group sorts as R2. No group is empty: each starts with
    // one designator.
    for (assembly_bom_row &r : rows)
        std::stable_sort(r.designators.begin(), r.designators.end(), natural_less);
    std::stable_sort(rows.begin(), rows.end(), [](const assembly_bom_row &a, const assembly_bom_row &b) {
        return natural_less(a.designators.first(), b.designators.first());
    });
    return rows;
}

QByteArray assembly_bom_csv(const QVector<assembly_bom_row> &rows)
{
    QString out = csv_line({QStringLiteral("Comment"), QStringLiteral("Designator"), QStringLiteral("Footprint"),
                            QStringLiteral("Quantity")});
    for (const assembly_bom_row &r : rows)
        out += csv_line({r.comment, r.designators.join(QLatin1String(", ")), r.footprint,
                         QString::number(r.designators.size())});
    return out.toUtf8();
}
