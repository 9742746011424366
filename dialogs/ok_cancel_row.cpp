/*
 * Builds the button row and connects it to the given dialog, which owns the buttons; the caller
 * has to add the returned layout to a layout of its own.
 */
#include "dialogs/ok_cancel_row.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

QHBoxLayout *ok_cancel_row(QDialog *dialog)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(QDialog::tr("Ok"), dialog);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QDialog::tr("Cancel"), dialog);
    // Without auto-default, Enter still goes to Ok while Cancel has the focus.
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    // accept() is virtual: a dialog's own accept runs.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}
