/*
 * Edits one integer length, either as text in a display unit or as a choice of three pen widths.
 * The internal value is the master: the text is formatted from it, and user input comes back
 * through T_changed or C_changed, which set value and validity together. Widgets of the mode not
 * chosen stay null, so the shared methods test for them. A rejected text still leaves a value
 * within the limits, so the value alone does not show that the input was refused.
 */
#include "dialogs/layout_length.h"
#include "model/globals.h"
#include "model/report.h"
#include "model/units.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QSignalBlocker>

namespace {
const int pen_widths[3] = {1000, 1600, 2200};

// Rounds up to the next listed width, with everything above 1600 on the last entry: 1200 shows as
// SemiBold. The value stays 1200 until a different entry is chosen.
int pen_width_entry(int value)
{
    if (value <= 1000) return 0;
    if (value <= 1600) return 1;
    return 2;
}
}

layout_length::layout_length(const QString &label, int value, int minimum, int maximum, mode m)
    : mode_(m), value_(value), minimum_(minimum), maximum_(maximum), unit_(globals().current_unit)
{
    if (unit_ < 0 || unit_ >= length_unit_count)
        unit_ = 0;
    if (!label.isEmpty()) {
        label_ = new QLabel(label);
        addWidget(label_);
    }
    if (mode_ == pen_width_mode) {
        combo_ = new QComboBox;
        combo_->addItems({tr("Normal"), tr("SemiBold"), tr("Bold")});
        combo_->setCurrentIndex(pen_width_entry(value_));
        connect(combo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_length::C_changed);
        addWidget(combo_);
    } else {
        edit_ = new QLineEdit;
        edit_->setAlignment(Qt::AlignRight);
        validator_ = new QRegExpValidator(minimum_ < 0 ? validators::signed_length() : validators::unsigned_length(), edit_);
        edit_->setValidator(validator_);
        // Copied before mark_below_minimum can turn the text red, because set_red restores the
        // normal colours from this copy.
        normal_palette_ = edit_->palette();
        unit_label_ = new QLabel(unit_name(unit_));
        show_value();
        connect(edit_, &QLineEdit::textChanged, this, &layout_length::T_changed);
        addWidget(edit_);
        addWidget(unit_label_);
        mark_below_minimum();
    }
    addStretch();
}

void layout_length::mark_below_minimum()
{
    // A value below the minimum (a hole of 0 from an SMD pad, say) is not a
    // valid answer just because it was there first; one above the maximum
    // that came from a file is kept as it is.
    valid_ = !edit_ || value_ >= minimum_;
    set_red(!valid_);
}

void layout_length::show_value()
{
    if (edit_) {
        // Unblocked, the new text would run through T_changed, which replaces the value by the
        // parsed text and clamps one above the maximum.
        const QSignalBlocker block(edit_);
        edit_->setText(length_to_text(value_, unit_));
    }
    if (combo_) {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(pen_width_entry(value_));
    }
    if (unit_label_)
        unit_label_->setText(unit_name(unit_));
}

void layout_length::set_red(bool red)
{
    if (!edit_)
        return;
    if (red) {
        QPalette p = edit_->palette();
        p.setColor(QPalette::Text, QColor(255, 0, 0));
        edit_->setPalette(p);
    } else {
        edit_->setPalette(normal_palette_);
    }
}

void layout_length::set_value(int v)
{
    value_ = v;
    mark_below_minimum();
    show_value();
}

void layout_length::set_unit(int unit)
{
    if (unit < 0 || unit >= length_unit_count)
        unit = 0;
    unit_ = unit;
    show_value();
}

void layout_length::set_enabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{label_, edit_, combo_, unit_label_})
        if (w)
            w->setEnabled(enabled);
}

bool layout_length::validate(const QString &name)
{
    if (valid_)
        return true;
    report_warning(tr("%1 parameter is not valid.").arg(name), tr("Warning"));
    return false;
}

void layout_length::T_changed(const QString &stringa)
{
    // QValidator::validate takes a reference it may modify, so it gets a copy.
    QString text = stringa;
    int pos = 0;
    // The validator restrains typing but not setText(), so unacceptable text can still arrive
    // here.
    if (validator_ && validator_->validate(text, pos) == QValidator::Invalid) {
        value_ = minimum_;
        valid_ = false;
        set_red(true);
        return;
    }
    const int v = text_to_length(stringa, unit_);
    // With limits 1 and 100000, a text worth 250000 leaves 100000 and one worth 0 leaves 1, both
    // red and invalid.
    if (v > maximum_ || v < minimum_) {
        value_ = v > maximum_ ? maximum_ : minimum_;
        valid_ = false;
        set_red(true);
    } else {
        value_ = v;
        valid_ = true;
        set_red(false);
    }
}

void layout_length::C_changed(int index)
{
    if (index < 0 || index > 2)
        return;
    value_ = pen_widths[index];
    valid_ = true;
}
