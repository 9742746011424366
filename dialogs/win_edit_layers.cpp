/*
 * Wraps the layer table in a modal dialog with a single Ok button and runs layer_change on the way
 * out.
 */
#include "dialogs/win_edit_layers.h"
#include "dialogs/my_layers.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

win_edit_layers::win_edit_layers(myDocument *doc, const design_settings &settings, QWidget *parent,
                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setModal(true);
    setWindowTitle(tr("Layers"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    table = new My_Layers(doc, settings, this);
    // The form is chosen before the rows are built, and the height is fitted last, once there are
    // rows to measure.
    table->form = 'V';
    table->rebuild_rows();
    table->fit_height();
    grid->addWidget(table, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    b_ok = new QPushButton(tr("Ok"), this);
    b_ok->setAutoDefault(true);
    row->addWidget(b_ok);
    grid->addLayout(row, 1, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void win_edit_layers::done(int result)
{
    // Closed by Escape or the title bar as well: the wire tool must not stay
    // live on a layer that takes no tracks.
    if (layer_change)
        layer_change();
    // Comes after the callback, so the tools are up to date before finished is emitted and exec()
    // returns.
    QDialog::done(result);
}
