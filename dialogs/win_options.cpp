/*
 * Builds the options dialog from two sources and writes it back on OK. The language and the y
 * direction are taken from the shared application state, while the autosave interval is read from
 * the settings store. The constructor remembers the language entry and the minutes it first
 * showed, and accept() compares against them so that untouched values are left alone. Cancelling
 * changes neither the state nor the store.
 */
#include "dialogs/win_options.h"
#include "dialogs/ok_cancel_row.h"
#include "model/globals.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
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
    // For an unlisted language findText gives -1, so -1 is remembered here and accept() sees no
    // change until the user picks an entry.
    start_language_ = language_box->currentIndex();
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

    auto *recovery = new QGroupBox(tr("Autosave"), this);
    auto *recovery_grid = new QGridLayout(recovery);
    recovery_grid->addWidget(new QLabel(tr("Write a recovery file every:"), recovery), 0, 0);
    autosave_box = new QSpinBox(recovery);
    autosave_box->setRange(0, 999);
    autosave_box->setSuffix(tr(" min"));
    // The special text replaces the number at the range's minimum, so 0 is shown as "Off".
    autosave_box->setSpecialValueText(tr("Off"));
    autosave_box->setToolTip(tr("Minutes of work after which the open file is written to its recovery file; 0 = off"));
    {
        QSettings fallback(QStringLiteral("Varno"), QStringLiteral("Molvex"));
        const QSettings &s = store_ ? *store_ : fallback;
        bool ok = false;
        const int m = s.value(QStringLiteral("autosave_minutes"), 3).toInt(&ok);
        autosave_box->setValue(ok ? m : 3);
        // Taken from the box, not from m, because setValue clamps to 0..999. A stored 5000 shows
        // as 999 and is remembered as 999, so OK without an edit leaves the 5000 in the store.
        start_minutes_ = autosave_box->value();
    }
    recovery_grid->addWidget(autosave_box, 0, 1);
    recovery_grid->setColumnStretch(2, 1);
    grid->addWidget(recovery, 3, 0);

    grid->addLayout(ok_cancel_row(this), 4, 0);
}

void win_options::accept()
{
    app_state &g = globals();
    // A language left alone stays, also one the box does not offer.
    if (language_box->currentIndex() != start_language_)
        g.environment_language = language_box->currentText();
    // Radio buttons with the same parent exclude each other, so reading one is enough.
    g.y_axis_is_up = up_button->isChecked();
    QSettings fallback(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    QSettings &store = store_ ? *store_ : fallback;
    store.setValue(QStringLiteral("y_axis_is_up"), g.y_axis_is_up);
    if (autosave_box->value() != start_minutes_)
        store.setValue(QStringLiteral("autosave_minutes"), autosave_box->value());
    QDialog::accept();
}
