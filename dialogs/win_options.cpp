#include "dialogs/win_options.h"
#include "dialogs/ok_cancel_row.h"
#include "model/globals.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

win_options::win_options(QWidget *parent, Qt::WindowFlags flags, QSettings *store)
    : QDialog(parent, flags), store_(store)
{
    const app_state &g = globals();
    setWindowTitle(tr("Options"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto *language = new QGroupBox(tr("Language"), this);
    auto *language_grid = new QGridLayout(language);
    language_grid->addWidget(new QLabel(tr("Change language:"), language), 0, 0);
    language_box = new QComboBox(language);
    language_box->addItem(QStringLiteral("English"));
    // A stored language that is not offered selects nothing.
    language_box->setCurrentIndex(language_box->findText(g.environment_language, Qt::MatchExactly | Qt::MatchCaseSensitive));
    language_grid->addWidget(language_box, 0, 1);
    language_grid->setColumnStretch(2, 1);
    grid->addWidget(language, 1, 0);

    auto *axis = new QGroupBox(tr("Y axis direction"), this);
    auto *axis_column = new QVBoxLayout(axis);
    up_button = new QRadioButton(tr("Up"), axis);
    down_button = new QRadioButton(tr("Down"), axis);
    axis_column->addWidget(up_button);
    axis_column->addWidget(down_button);
    (g.y_axis_is_up ? up_button : down_button)->setChecked(true);
    grid->addWidget(axis, 2, 0);

    grid->addLayout(ok_cancel_row(this), 3, 0);
}

void win_options::accept()
{
    app_state &g = globals();
    g.environment_language = language_box->currentText();
    g.y_axis_is_up = up_button->isChecked();
    if (store_) {
        store_->setValue(QStringLiteral("y_axis_is_up"), g.y_axis_is_up);
    } else {
        QSettings store(QStringLiteral("Varno"), QStringLiteral("Molvex"));
        store.setValue(QStringLiteral("y_axis_is_up"), g.y_axis_is_up);
    }
    QDialog::accept();
}
