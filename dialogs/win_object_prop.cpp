#include "dialogs/win_object_prop.h"
#include "dialogs/layout_length.h"
#include "model/object.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <climits>
#include <cmath>

namespace {

// A width as the length input holds it (whole units within the int range).
int whole_units(double v)
{
    if (!std::isfinite(v))
        return 0;
    return v >= double(INT_MAX) ? INT_MAX : v <= double(INT_MIN) ? INT_MIN : int(v);
}

} // namespace

win_object_prop::win_object_prop(QWidget *parent, Qt::WindowFlags flags, myObject *object)
    : QDialog(parent, flags), object_(object)
{
    setModal(true);
    if (object_)
        values = object_properties::of(*object_);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    if (!object_ || !has_page(object_->kind))
        return;
    switch (object_->kind) {
    case OBJ_WIRE:
        build_wire_page(grid);
        add_buttons(grid, 1);
        break;
    default:
        break;
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool win_object_prop::has_page(int kind)
{
    return kind == OBJ_WIRE;
}

void win_object_prop::build_wire_page(QGridLayout *grid)
{
    setWindowTitle(tr("Wire Properties"));
    auto *box = new QGroupBox(tr("Track"), this);
    auto *inner = new QGridLayout(box);
    auto *label = new QLabel(tr("Pen Width:"), box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inner->addWidget(label, 0, 0);
    pen_width_input = new layout_length(QString(), whole_units(object_->pen_width), 0, 1000000);
    inner->addLayout(pen_width_input, 0, 1);
    grid->addWidget(box, 0, 0);
}

void win_object_prop::add_buttons(QGridLayout *grid, int row)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &win_object_prop::accept);
    connect(cancel, &QPushButton::clicked, this, &win_object_prop::reject);
    grid->addLayout(buttons, row, 0, 1, grid->columnCount() > 0 ? grid->columnCount() : 1);
}

void win_object_prop::accept()
{
    if (!object_)
        return;
    switch (object_->kind) {
    case OBJ_WIRE:
        if (!pen_width_input->validate(tr("Pen width")))
            return;
        values.pen_width = pen_width_input->value();
        values.text.clear();
        values.text_position = 0;
        values.layer = object_->layer;
        values.layer_to = object_->layer_to;
        break;
    default:
        return;
    }
    QDialog::accept();
}

bool win_object_prop::changed() const
{
    if (!object_)
        return false;
    switch (object_->kind) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
        return values.pen_width != object_->pen_width;
    default:
        return false;
    }
}
