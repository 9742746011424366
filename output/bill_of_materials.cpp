#include "output/bill_of_materials.h"
#include "model/document.h"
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
        return {tr("Quantity"), tr("Ident"), tr("Value")};
    return {tr("Ident"), tr("Value"), tr("Document")};
}

QVector<bom_row> bill_of_materials(const myProject &project, bool grouped)
{
    // Rows are appended and turned round at the end: the same as putting
    // each new row on top, without moving every row each time.
    QVector<bom_row> rows;
    QVector<int> counts;                 // grouped: quantity of each row
    QHash<QString, int> row_of_value;    // grouped: value -> row
    QSet<QPair<int, QString>> parts_seen;   // multi-gate parts already counted
    for (const project_entry &e : project.entries) {
        if (e.type != DOC_SCHEMATIC || !e.doc)
            continue;
        for (const myComponent *c : e.doc->components) {
            if (c->part_count > 1) {
                const QPair<int, QString> part(c->idstamp, c->ident);
                if (parts_seen.contains(part))
                    continue;
                parts_seen.insert(part);
            }
            if (!grouped) {
                rows.append(bom_row{{c->ident, c->value, e.doc->name}});
                continue;
            }
            auto it = row_of_value.constFind(c->value);
            if (it != row_of_value.constEnd()) {
                bom_row &r = rows[it.value()];
                ++counts[it.value()];
                r.cells[1] += QLatin1String(", ") + c->ident;
            } else {
                row_of_value.insert(c->value, rows.size());
                rows.append(bom_row{{QString(), c->ident, c->value}});
                counts.append(1);
            }
        }
    }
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
    if (column < 0 || column > 2)
        return;
    std::stable_sort(rows.begin(), rows.end(), [&](const bom_row &a, const bom_row &b) {
        return descending ? bom_text_less(b.cells[column], a.cells[column])
                          : bom_text_less(a.cells[column], b.cells[column]);
    });
}

QByteArray bom_export_text(const QVector<bom_row> &rows)
{
    QString text;
    for (const bom_row &r : rows) {
        text += r.cells[0];
        text += QLatin1Char('\t');
        text += r.cells[1];
        text += QLatin1Char('\t');
        text += r.cells[2];
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}
