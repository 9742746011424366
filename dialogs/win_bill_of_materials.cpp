/*
 * Lists a project's components in a table and exports what the table shows. load_bom fills the
 * cells from the project, while rows() reads them back in their present order; saving and copying
 * both start from rows(), so the output follows a sort made by header click. The grouping check
 * box decides both the rows and the header texts, and a change reloads the table. header_sort_
 * remembers that a header was clicked, so a reload keeps that sort instead of the natural ident
 * order.
 */
#include "dialogs/win_bill_of_materials.h"
#include "io/safe_write.h"
#include "model/report.h"
#include "output/bill_of_materials.h"
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A cell that sorts as the bill of materials orders text, the same in the
// dialog as in molvex-cli.
class bom_item : public QTableWidgetItem {
public:
    explicit bom_item(const QString &text) : QTableWidgetItem(text)
    {
        // Enabled is the only flag, so a cell can be neither selected nor edited.
        setFlags(Qt::ItemIsEnabled);
    }
    // QTableWidget calls this when it sorts a column, in place of its own comparison.
    bool operator<(const QTableWidgetItem &other) const override { return bom_text_less(text(), other.text()); }
};
} // namespace

win_bill_of_materials::win_bill_of_materials(const myProject *project, const QString &directory, QWidget *parent)
    : QDialog(parent), project_(project), directory_(directory)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Bill of Materials"));
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    table = new QTableWidget(this);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screen_width = screen ? screen->geometry().width() : 1280;
    // The fixed width also gives load_bom a known width for its columns before the dialog is
    // shown.
    table->setFixedSize(screen_width / 2, 600);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The rows come in natural ident order; the first click on a header
    // sorts by that column, ascending, and later clicks turn the order over.
    table->setColumnCount(bom_columns);
    table->horizontalHeader()->setSectionsClickable(true);
    // Only the first click is handled here; after that the table's own sorting follows the header.
    // The indicator is set before sorting is enabled, because enabling sorts at once by the
    // indicator's column and direction.
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (header_sort_)
            return;
        header_sort_ = true;
        table->horizontalHeader()->setSortIndicator(section, Qt::AscendingOrder);
        table->setSortingEnabled(true);
    });
    column->addWidget(table);

    auto *row = new QHBoxLayout;
    c_group = new QCheckBox(tr("Group by Value"), this);
    c_group->setChecked(true);
    row->addWidget(c_group);
    row->addStretch();
    auto *save = new QPushButton(tr("Save"), this);
    save->setDefault(true);
    auto *copy = new QPushButton(tr("Copy to Clipboard"), this);
    copy->setAutoDefault(false);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    row->addWidget(save);
    row->addWidget(copy);
    row->addWidget(cancel);
    column->addLayout(row);

    // Connected after the box was checked above, so the first load is the explicit call below,
    // when table and check box both exist.
    connect(c_group, &QCheckBox::stateChanged, this, &win_bill_of_materials::load_bom);
    connect(save, &QPushButton::clicked, this, &win_bill_of_materials::save_as_csv);
    connect(copy, &QPushButton::clicked, this, &win_bill_of_materials::copy_to_clipboard);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load_bom();
}

void win_bill_of_materials::load_bom()
{
    const bool grouped = c_group->isChecked();
    // Sorting must be off while cells are set. Otherwise a row could move as soon as its cell in
    // the sort column is filled, and its remaining cells would land in another row.
    table->setSortingEnabled(false);
    table->clear();
    table->setColumnCount(bom_columns);
    table->setRowCount(0);
    const int w = table->width();
    // The same widths in both modes; the footprint takes the rest.
    table->setColumnWidth(0, w / 8);
    // For a table 960 wide the first three columns get 120, 240 and 240.
    table->setColumnWidth(1, w / 4);
    table->setColumnWidth(2, w / 4);
    // clear() removed the header labels too, so they are set anew on each load, even without a
    // project.
    table->setHorizontalHeaderLabels(bom_headers(grouped));
    if (project_) {
        QVector<bom_row> rows = bill_of_materials(*project_, grouped);
        sort_bom_natural(rows, grouped);
        table->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < bom_columns; ++c)
                table->setItem(r, c, new bom_item(rows[r].cells[c]));
    }
    // After a header click, sorted by the header's column and direction.
    if (header_sort_)
        table->setSortingEnabled(true);
}

QVector<bom_row> win_bill_of_materials::rows() const
{
    // Sorting moves the items themselves, so row r here is the row shown at r. A cell without an
    // item stays an empty text.
    QVector<bom_row> rows(table->rowCount());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < bom_columns; ++c)
            if (const QTableWidgetItem *item = table->item(r, c))
                rows[r].cells[c] = item->text();
    return rows;
}

QByteArray win_bill_of_materials::export_text() const
{
    // The check box still matches the rows, since each change of it reloads them.
    return bom_export_text(rows(), bom_headers(c_group->isChecked()));
}

QByteArray win_bill_of_materials::csv_text() const
{
    return bom_csv_text(rows(), bom_headers(c_group->isChecked()));
}

bool win_bill_of_materials::save_to(const QString &path)
{
    QString why;
    // The ending of the path alone picks the format, in either case of letters: parts.CSV is
    // written as CSV, parts.txt or a bare parts as tab-separated text.
    const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    if (write_file_safely(path, csv ? csv_text() : export_text(), &why)) {
        emit saved(path);
        return true;
    }
    report_warning(tr("Cannot write file %1:\n%2").arg(path, why), QStringLiteral("Molvex"));
    return false;
}

void win_bill_of_materials::save_as_csv()
{
    // The tab-separated text or real CSV, by the filter chosen.
    QFileDialog chooser(this, tr("Save As CSV file"), directory_ + QStringLiteral("/bom.txt"));
    const QString text_filter = tr("CSV file (*.txt)"), csv_filter = tr("CSV (*.csv)");
    chooser.setNameFilters({text_filter, csv_filter});
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(QStringLiteral("txt"));
    // The suffix added to a name typed without one must follow the filter, because save_to goes by
    // the ending: parts under the CSV filter becomes parts.csv. A name typed with .csv is written
    // as CSV under either filter.
    connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser, csv_filter](const QString &f) {
        chooser.setDefaultSuffix(f == csv_filter ? QStringLiteral("csv") : QStringLiteral("txt"));
    });
    const bool chosen = run_chooser ? run_chooser(chooser) : chooser.exec() == QDialog::Accepted;
    // The empty list is ruled out before first() is called on it below.
    if (!chosen || chooser.selectedFiles().isEmpty())
        return;
    save_to(chooser.selectedFiles().first());
}

void win_bill_of_materials::copy_to_clipboard()
{
    // The clipboard gets the tab-separated form whatever format was last saved. The bytes are read
    // back as UTF-8, so export_text has to stay in that encoding.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(export_text()));
}
