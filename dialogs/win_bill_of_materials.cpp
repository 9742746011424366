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
        setFlags(Qt::ItemIsEnabled);
    }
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
    table->setFixedSize(screen_width / 2, 600);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Inserting the columns would move the header's sort column off the
    // table: the first column, descending, is set once here.
    table->setColumnCount(3);
    table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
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

    connect(c_group, &QCheckBox::stateChanged, this, &win_bill_of_materials::load_bom);
    connect(save, &QPushButton::clicked, this, &win_bill_of_materials::save_as_csv);
    connect(copy, &QPushButton::clicked, this, &win_bill_of_materials::copy_to_clipboard);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load_bom();
}

void win_bill_of_materials::load_bom()
{
    const bool grouped = c_group->isChecked();
    table->setSortingEnabled(false);
    table->clear();
    table->setColumnCount(3);
    table->setRowCount(0);
    const int w = table->width();
    table->setColumnWidth(0, grouped ? w / 8 : w / 4);
    table->setColumnWidth(1, grouped ? w / 4 : 7 * w / 16);
    table->setHorizontalHeaderLabels(bom_headers(grouped));
    if (project_) {
        const QVector<bom_row> rows = bill_of_materials(*project_, grouped);
        table->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                table->setItem(r, c, new bom_item(rows[r].cells[c]));
    }
    // Sorted by the header's column and direction: at first the first column
    // descending, afterwards the user's last choice.
    table->setSortingEnabled(true);
}

QByteArray win_bill_of_materials::export_text() const
{
    QVector<bom_row> rows(table->rowCount());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem *item = table->item(r, c))
                rows[r].cells[c] = item->text();
    return bom_export_text(rows);
}

bool win_bill_of_materials::save_to(const QString &path)
{
    QString why;
    if (write_file_safely(path, export_text(), &why)) {
        emit saved(path);
        return true;
    }
    report_warning(tr("Cannot write file %1:\n%2").arg(path, why), QStringLiteral("Molvex"));
    return false;
}

void win_bill_of_materials::save_as_csv()
{
    QFileDialog chooser(this, tr("Save As CSV file"), directory_ + QStringLiteral("/bom.txt"),
                        tr("CSV file (*.txt)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(QStringLiteral("txt"));
    const bool chosen = run_chooser ? run_chooser(chooser) : chooser.exec() == QDialog::Accepted;
    if (!chosen || chooser.selectedFiles().isEmpty())
        return;
    save_to(chooser.selectedFiles().first());
}

void win_bill_of_materials::copy_to_clipboard()
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(export_text()));
}
