/*
 * Builds a modal dialog that converts one typed length into several units at once. The constructor
 * lays out the input row and two groups of result labels, then runs compute() once so that the
 * labels start filled. Afterwards an edit of the number or a choice of unit passes through a
 * one-line slot into compute(), which reads both inputs afresh and rewrites the value labels.
 */
#include "utilities/win_converter.h"
#include "model/globals.h"
#include "model/length_converter.h"
#include "model/units.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

win_converter::win_converter(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Length Unit Converter"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    value_field = new QLineEdit(QStringLiteral("1"));
    value_field->setValidator(new QRegExpValidator(validators::converter_value(), value_field));
    value_field->setAlignment(Qt::AlignRight);
    unit_box = new QComboBox;
    for (const converter_unit &u : converter_units)
        unit_box->addItem(QLatin1String(u.name));
    // findText() gives -1 for a name that is not in the list; the box then stays on its first
    // entry.
    const int current = unit_box->findText(unit_name(globals().current_unit));
    if (current >= 0)
        unit_box->setCurrentIndex(current);
    grid->addWidget(value_field, 0, 0);
    grid->addWidget(unit_box, 0, 1);

    // Only the unit of each row is used here, so the length passed in does not matter. compute()
    // later writes values by index alone, so converter_rows() has to return its rows in the same
    // order for any input.
    const QVector<converter_row> rows = converter_rows(1.0f, 0);
    auto *metric = new QGroupBox(tr("Metric System"));
    auto *imperial = new QGroupBox(tr("Imperial System"));
    auto *metric_grid = new QGridLayout(metric);
    auto *imperial_grid = new QGridLayout(imperial);
    for (int i = 0; i < rows.size() && i < 9; ++i) {
        QGridLayout *g = i < converter_metric_rows ? metric_grid : imperial_grid;
        // The imperial rows start again at 0 in their own grid: with five metric rows, i = 6 lands
        // in imperial row 1.
        const int r = i < converter_metric_rows ? i : i - converter_metric_rows;
        value_labels[i] = new QLabel;
        value_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        unit_labels[i] = new QLabel(QLatin1String(converter_units[rows[i].unit].name));
        unit_labels[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g->addWidget(value_labels[i], r, 0);
        g->addWidget(unit_labels[i], r, 1);
    }
    grid->addWidget(metric, 2, 0, 1, 2);
    grid->addWidget(imperial, 3, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    auto *ok = new QPushButton(tr("Ok"));
    ok->setAutoDefault(true);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // textEdited and activated fire for user input only. Code that changes either widget itself
    // has to call a slot to refresh the results.
    connect(value_field, &QLineEdit::textEdited, this, &win_converter::T_edited);
    connect(unit_box, QOverload<int>::of(&QComboBox::activated), this, &win_converter::U_change);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    compute();
}

void win_converter::T_edited(const QString &) { compute(); }
void win_converter::U_change(int) { compute(); }

void win_converter::compute()
{
    const int unit = converter_unit_index(unit_box->currentText());
    const QVector<converter_row> rows = converter_rows(converter_text_value(value_field->text()), unit);
    // The same bound of 9 as in the constructor keeps the index inside the label arrays.
    for (int i = 0; i < rows.size() && i < 9; ++i)
        value_labels[i]->setText(rows[i].value);
}
