/*
 * Keeps three things in step: the paper entry, the two lengths and the orientation. Choosing an
 * entry writes its sides into the length inputs, with the checked orientation button deciding
 * which side is the width; switching the buttons swaps the lengths when they lie the other way.
 * The constructor runs the same entry code once and then puts the caller's own lengths back, so
 * the order of its last steps matters.
 */
#include "dialogs/layout_size.h"
#include "dialogs/layout_length.h"
#include "model/units.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Guards each use of an index into paper_sizes. Both -1 and the 30 that stands for no entry fail
// here.
bool is_entry(int index) { return index >= 0 && index < paper_size_count; }
}

layout_size::layout_size(int index, int width, int height, bool show_orientation)
{
    combo_ = new QComboBox;
    for (int i = 0; i < paper_size_count; ++i)
        combo_->addItem(QString::fromLatin1(paper_sizes[i].name));
    width_ = new layout_length(QString(), width, 1000, 10000000);
    height_ = new layout_length(QString(), height, 1000, 10000000);

    auto *size_box = new QGroupBox(QStringLiteral("Size"));
    auto *size_grid = new QGridLayout(size_box);
    size_grid->addWidget(combo_, 0, 0, 1, 2);
    auto *w_label = new QLabel(tr("Width:"));
    auto *h_label = new QLabel(tr("Height:"));
    w_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size_grid->addWidget(w_label, 1, 0);
    size_grid->addLayout(width_, 1, 1);
    size_grid->addWidget(h_label, 2, 0);
    size_grid->addLayout(height_, 2, 1);
    addWidget(size_box, 0, 0);

    portrait_ = new QRadioButton(tr("Portrait"));
    landscape_button_ = new QRadioButton(tr("Landscape"));
    picture_ = new QLabel;
    if (show_orientation) {
        auto *orientation_box = new QGroupBox(QStringLiteral("Orientation"));
        auto *row = new QHBoxLayout(orientation_box);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(portrait_);
        buttons->addWidget(landscape_button_);
        row->addWidget(picture_);
        row->addLayout(buttons);
        addWidget(orientation_box, 1, 0);
    } else {
        // Kept for the values; not shown.
        portrait_->setParent(combo_);
        // Radio buttons exclude each other among siblings, so giving both the same parent keeps
        // checking one unchecking the other, even while hidden.
        landscape_button_->setParent(combo_);
        picture_->setParent(combo_);
        portrait_->hide();
        landscape_button_->hide();
        picture_->hide();
    }
    // The orientation of the given page, before the signals are connected.
    landscape_ = height < width;
    (landscape_ ? landscape_button_ : portrait_)->setChecked(true);

    // activated comes from a choice by the user only, so the setCurrentIndex calls in
    // change_page_size do not call the slot again.
    connect(combo_, QOverload<int>::of(&QComboBox::activated), this, &layout_size::change_page_size);
    connect(portrait_, &QRadioButton::toggled, this, &layout_size::change_page_orientation);
    connect(landscape_button_, &QRadioButton::toggled, this, &layout_size::change_page_orientation);

    // This overwrites both lengths with those of the entry, so the given width and height must be
    // set after it.
    change_page_size(index);
    width_->set_value(width);
    height_->set_value(height);
    set_unit(is_entry(index) ? paper_sizes[index].edit_unit : 0);
    picture_->setPixmap(QPixmap(landscape_ ? QStringLiteral(":/Resources/landscape.png")
                                           : QStringLiteral(":/Resources/portrait.png")));
}

int layout_size::width_value() const { return width_->value(); }
int layout_size::height_value() const { return height_->value(); }

void layout_size::set_unit(int unit)
{
    width_->set_unit(unit);
    height_->set_unit(unit);
}

void layout_size::change_page_size(int index)
{
    // Stored even when it matches no entry, so paper_index() then returns the index as given.
    index_ = index;
    if (!is_entry(index)) {
        // A page that matches no entry keeps its own size, typed in mm.
        combo_->setCurrentIndex(-1);
        set_unit(0);
        width_->set_enabled(true);
        height_->set_enabled(true);
        return;
    }
    combo_->setCurrentIndex(index);
    const paper_size &p = paper_sizes[index];
    set_unit(p.edit_unit);
    // An entry with sides 297 and 210 becomes 297 wide and 210 high in landscape, 210 by 297
    // otherwise.
    if (landscape_button_->isChecked()) {
        width_->set_value(p.long_side);
        height_->set_value(p.short_side);
    } else {
        width_->set_value(p.short_side);
        height_->set_value(p.long_side);
    }
    // The two custom entries are known by their position in paper_sizes; moving entries there
    // means changing these numbers too.
    const bool custom = index == 22 || index == 23;
    width_->set_enabled(custom);
    height_->set_enabled(custom);
}

// Switching buttons makes both emit toggled, so this runs twice. The length test makes the second
// run harmless: 100 by 200 becomes 200 by 100 for landscape, and then w < h no longer holds. A
// square page is not swapped.
void layout_size::change_page_orientation(bool)
{
    // Both lengths are read before either is written, or the swap would lose one.
    const int w = width_->value(), h = height_->value();
    if (landscape_button_->isChecked()) {
        landscape_ = true;
        picture_->setPixmap(QPixmap(QStringLiteral(":/Resources/landscape.png")));
        if (w < h) {
            width_->set_value(h);
            height_->set_value(w);
        }
    } else {
        landscape_ = false;
        picture_->setPixmap(QPixmap(QStringLiteral(":/Resources/portrait.png")));
        if (w > h) {
            width_->set_value(h);
            height_->set_value(w);
        }
    }
}
