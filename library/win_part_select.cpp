/*
 * Builds one of two dialogs around the same combo box, as add_mode decides: a choice between an
 * available part and a new component, or a list of part counts. Results are read from the row
 * index, so the order in which rows are added matters. part_count() is filled in by accept() and
 * cleared by reject(), so it is to be read after the dialog has closed.
 */
#include "library/win_part_select.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

win_part_select::win_part_select(QWidget *parent, Qt::WindowFlags flags, bool add_mode,
                                 const QList<available_part> &available)
    : QDialog(parent, flags), add_mode_(add_mode)
{
    setModal(true);
    auto *top = new QVBoxLayout(this);
    combo = new QComboBox(this);
    combo->setEditable(false);
    if (add_mode) {
        setWindowTitle(tr("Add"));
        auto *group = new QGroupBox(tr("Add"), this);
        auto *grid = new QGridLayout(group);
        available_button = new QRadioButton(tr("Available part of used component"), group);
        new_button = new QRadioButton(tr("New component"), group);
        // Checked before the signal is connected, so change_add_type() does not run here; the
        // combo box is enabled from the start, which fits this choice.
        available_button->setChecked(true);
        for (const available_part &a : available)
            combo->addItem(a.text());
        grid->addWidget(available_button, 0, 0);
        grid->addWidget(combo, 0, 1);
        grid->addWidget(new_button, 1, 0);
        top->addWidget(group);
        connect(available_button, &QRadioButton::toggled, this, &win_part_select::change_add_type);
    } else {
        setWindowTitle(tr("New SSF"));
        auto *group = new QGroupBox(tr("Number of parts"), this);
        auto *row = new QHBoxLayout(group);
        row->addWidget(new QLabel(tr("Number of parts:"), group));
        combo->addItem(tr("Single Body"));
        // Row n - 1 stands for n parts, which accept() relies on. For n = 4 the last letter is 'A'
        // + 3, giving "4 part (A-D)"; n = 16 ends at P.
        for (int n = 2; n <= 16; ++n)
            combo->addItem(tr("%1 part (A-%2)").arg(n).arg(QChar(ushort('A' + n - 1))));
        row->addWidget(combo);
        top->addWidget(group);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &win_part_select::accept);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool win_part_select::available_chosen() const
{
    // With no available parts the index is -1 and the answer is false even though the button is
    // checked, so a caller should ask this before using available_index().
    return add_mode_ && available_button && available_button->isChecked() && combo->currentIndex() >= 0;
}

int win_part_select::available_index() const { return combo->currentIndex(); }

void win_part_select::change_add_type(bool available) { combo->setEnabled(available); }

void win_part_select::accept()
{
    part_count_ = add_mode_ ? 0 : combo->currentIndex() + 1;
    QDialog::accept();
}

void win_part_select::reject()
{
    // Escape and the window's close button also end here, so a count from an earlier acceptance
    // does not survive.
    part_count_ = 0;
    QDialog::reject();
}
