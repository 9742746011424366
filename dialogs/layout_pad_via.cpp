/*
 * Lays out the size, drill and layer inputs of a pad, or just diameter and drill for a via, and
 * turns them back into plain values. The setters only fill the widgets, apart from set_layers,
 * which also stores the layers; read() then copies the input into the fields. Checking is
 * separate: read() does not look at validity, and validate() does not change the fields. Shape,
 * height and type widgets exist for pads only, so a null pointer marks the via case.
 */
#include "dialogs/layout_pad_via.h"
#include "dialogs/layout_length.h"
#include "model/settings.h"
#include <QComboBox>
#include <QLabel>

namespace {
const int min_size = 1;
const int max_size = 100000;
} // namespace

layout_pad_via::layout_pad_via(bool is_pad, int shape, int width, int height, int layer_from, int layer_to,
                               int drill)
    : is_pad_(is_pad), shape_(shape), width_(width), height_(height), layer_from_(layer_from),
      layer_to_(layer_to), drill_(drill)
{
    width_input_ = new layout_length(QString(), width, min_size, max_size);
    // A drill of 0 from a one-sided pad is below min_size and starts out red; validate() passes
    // over it while the type is not Through.
    drill_input_ = new layout_length(QString(), drill, min_size, max_size);
    if (is_pad_) {
        add_label(tr("shape:"), 0, 0);
        shape_box_ = new QComboBox;
        shape_box_->addItems({tr("Round"), tr("Rectangle"), tr("Rounded Rectangle")});
        addWidget(shape_box_, 0, 1);
        add_label(tr("width:"), 0, 2);
        addLayout(width_input_, 0, 3);
        add_label(tr("height:"), 1, 2);
        height_input_ = new layout_length(QString(), height, min_size, max_size);
        addLayout(height_input_, 1, 3);
        add_label(tr("type:"), 2, 0);
        type_box_ = new QComboBox;
        // The entry order must match through, top_copper and bottom_copper, which are used as
        // indices of this box.
        type_box_->addItems({tr("Through"), tr("Top Copper"), tr("Bottom Copper")});
        addWidget(type_box_, 2, 1);
        add_label(tr("drill:"), 2, 2);
        addLayout(drill_input_, 2, 3);
        set_shape(shape);
        connect(type_box_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_pad_via::change_type);
        set_layers(layer_from, layer_to);
        // Called directly because a filled box already stands on its first entry: selecting
        // Through in set_layers changes nothing and sends no signal.
        change_type(type_box_->currentIndex());
    } else {
        add_label(tr("diameter:"), 0, 0);
        addLayout(width_input_, 0, 1);
        add_label(tr("drill:"), 1, 0);
        addLayout(drill_input_, 1, 1);
    }
}

void layout_pad_via::add_label(const QString &text, int row, int column)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addWidget(label, row, column);
}

void layout_pad_via::set_layers(int from, int to)
{
    layer_from_ = from;
    layer_to_ = to;
    if (!type_box_)
        return;
    // Two different layers count as Through, whatever they are, and a single layer other than the
    // top shows as Bottom Copper. The box is thus coarser than the stored layers, which keep the
    // exact span.
    if (from != to)
        type_box_->setCurrentIndex(through);
    else if (from == LAYER_COPPER_TOP)
        type_box_->setCurrentIndex(top_copper);
    else
        type_box_->setCurrentIndex(bottom_copper);
    // The entry shown for the stored layers; read() compares with it to tell whether the user
    // picked another type.
    start_type_ = type_box_->currentIndex();
}

void layout_pad_via::set_shape(int shape)
{
    // A code the box does not list shows no entry; read() then keeps it.
    if (shape_box_)
        shape_box_->setCurrentIndex(shape >= 0 && shape < shape_box_->count() ? shape : -1);
}

void layout_pad_via::set_width(int width) { width_input_->set_value(width); }

void layout_pad_via::set_height(int height)
{
    if (height_input_)
        height_input_->set_value(height);
}

void layout_pad_via::set_drill(int drill) { drill_input_->set_value(drill); }

void layout_pad_via::change_type(int new_index)
{
    // Greying leaves the drill's value alone, so switching to Top Copper and back brings the same
    // number again.
    drill_input_->set_enabled(new_index == through);
}

void layout_pad_via::read()
{
    if (!is_pad_) {
        shape_ = 0;
        // A via is round with one diameter, so the single input fills both sizes. Its layers stay
        // as they were set.
        width_ = height_ = width_input_->value();
        drill_ = drill_input_->value();
        return;
    }
    if (shape_box_->currentIndex() >= 0)
        shape_ = shape_box_->currentIndex();
    width_ = width_input_->value();
    height_ = height_input_->value();
    // The type the pad had is kept with its own layers: a span the box
    // cannot show (inner layers, a one-sided pad on an inner layer) stays.
    const bool same_type = type_box_->currentIndex() == start_type_;
    switch (type_box_->currentIndex()) {
    case through:
        // Equal layers with an unchanged type occur when a through pad was read as one-sided and
        // then switched back: start_type_ is still Through, but the earlier read() left one layer,
        // so the full span is set again.
        if (!same_type || layer_from_ == layer_to_) {
            layer_from_ = LAYER_COPPER_TOP;
            layer_to_ = LAYER_COPPER_BOTTOM;
        }
        drill_ = drill_input_->value();
        drill_input_->set_enabled(true);
        break;
    case top_copper:
        if (!same_type)
            layer_from_ = layer_to_ = LAYER_COPPER_TOP;
        // The stored drill is left as it was, since a one-sided pad does not use the input.
        drill_input_->set_enabled(false);
        break;
    default:
        if (!same_type)
            layer_from_ = layer_to_ = LAYER_COPPER_BOTTOM;
        drill_input_->set_enabled(false);
        break;
    }
}

bool layout_pad_via::validate(const QString &width_name, const QString &height_name,
                              const QString &drill_name) const
{
    // Stops at the first bad input, so the user gets one warning at a time.
    if (!width_input_->validate(width_name))
        return false;
    if (height_input_ && !height_input_->validate(height_name))
        return false;
    // A one-sided pad has no hole: its greyed drill is neither read nor checked.
    const bool drilled = !type_box_ || type_box_->currentIndex() == through;
    return !drilled || drill_input_->validate(drill_name);
}
