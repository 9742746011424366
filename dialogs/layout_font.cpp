/*
 * Keeps a font height and two style flags in step with the widgets that show them. User input
 * arrives through the slots, which write the values; the setters write the value first and then
 * move the widget with its signals blocked. Box index and height differ by min_height, so the
 * order in which the box is filled and both conversions have to change together.
 */
#include "dialogs/layout_font.h"
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The size entry of a height, -1 (no entry) outside the listed range.
int size_entry(int height)
{
    // Height 12 gives entry 4, and 100 gives the last one, 92.
    return height >= layout_font::min_height && height <= layout_font::max_height
               ? height - layout_font::min_height
               : -1;
}

QToolButton *style_button(const QString &icon, bool checked)
{
    auto *b = new QToolButton;
    b->setIcon(QIcon(icon));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setChecked(checked);
    return b;
}

} // namespace

layout_font::layout_font(int height, bool bold, bool italic) : height_(height), bold_(bold), italic_(italic)
{
    addWidget(new QLabel(tr("Size")));
    size_ = new QComboBox;
    for (int h = min_height; h <= max_height; ++h)
        size_->addItem(QString::number(h));
    // Comes before the connect: adding the first item makes it current, and a connected
    // height_changed would turn a height of 150 from a file into 8.
    size_->setCurrentIndex(size_entry(height_));
    connect(size_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_font::height_changed);
    addWidget(size_);
    bold_button_ = style_button(QStringLiteral(":/Resources/textbold.png"), bold_);
    connect(bold_button_, &QToolButton::toggled, this, &layout_font::bold_changed);
    addWidget(bold_button_);
    italic_button_ = style_button(QStringLiteral(":/Resources/textitalic.png"), italic_);
    connect(italic_button_, &QToolButton::toggled, this, &layout_font::italic_changed);
    addWidget(italic_button_);
    addStretch();
}

void layout_font::set_height(int height)
{
    height_ = height;
    // Silences the whole box, so receivers connected from outside through size_box() do not hear
    // of a height set by code either.
    const QSignalBlocker block(size_);
    size_->setCurrentIndex(size_entry(height));
}

void layout_font::set_bold(bool bold)
{
    bold_ = bold;
    const QSignalBlocker block(bold_button_);
    bold_button_->setChecked(bold);
}

void layout_font::set_italic(bool italic)
{
    italic_ = italic;
    const QSignalBlocker block(italic_button_);
    italic_button_->setChecked(italic);
}

void layout_font::height_changed(int index)
{
    // Clearing the selection sends -1, which must not become height 7.
    if (index >= 0)
        height_ = index + min_height;
}

void layout_font::bold_changed(bool checked) { bold_ = checked; }

void layout_font::italic_changed(bool checked) { italic_ = checked; }
