/*
 * Offers a grid of characters and inserts the double-clicked one into a line edit. Painting,
 * tooltips and double clicks share one lookup: a cell number becomes a code point, and 0 means the
 * cell holds nothing. The radio buttons switch the set, and set_lineedit gives the grid its target
 * and recolours that field. The field is held through QPointer, so one deleted in the meantime
 * reads as null and is skipped.
 */
#include "dialogs/win_unicode_input.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

CharacterWidget::CharacterWidget(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // tooltip.
    setMouseTracking(true);
}

QVector<uint> CharacterWidget::characters(char set)
{
    // Each code must fit in one 16-bit QChar, since painting, tooltip and insertion all convert it
    // that way.
    if (set == 'E')
        return {0x03A9, 0x03BC};
    if (set == 'A')
        return {0x00A9, 0x00AE, 0x00B2, 0x00B3};
    return {};
}

void CharacterWidget::set_set(char set)
{
    set_ = set;
    count_ = characters(set).size();
    // adjustSize reads sizeHint, which depends on count_, so the count has to be set first.
    adjustSize();
    update();
}

int CharacterWidget::cell_at(const QPoint &point) const
{
    // Negative points are refused first because -5 / 24 is 0 and would land in a real cell. An x
    // of 240 or more would run into the next row. Point (50, 30) gives 1 * 10 + 2 = 12.
    if (point.x() < 0 || point.y() < 0 || point.x() >= columns * square_size)
        return -1;
    return (point.y() / square_size) * columns + point.x() / square_size;
}

uint CharacterWidget::character_at(int cell) const
{
    const QVector<uint> chars = characters(set_);
    return cell >= 0 && cell < count_ && cell < chars.size() ? chars.at(cell) : 0;
}

QString CharacterWidget::tooltip_text(int cell) const
{
    const uint c = character_at(cell);
    if (!c)
        return QString();
    return QStringLiteral("<p>Character: <span style=\"font-size: 24pt; font-family: %1\">").arg(font_.family())
           + QString(QChar(c)) + QStringLiteral("</span><p>Unicode: 0x") + QString::number(c, 16);
}

QSize CharacterWidget::sizeHint() const
{
    // Two characters give 2 / 10 + 1 = 1 row, so 240 by 24. A count that is an exact multiple of
    // 10 gets one empty row more.
    return QSize(columns * square_size, square_size * (count_ / columns + 1));
}

void CharacterWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.setFont(font_);
    const QRect exposed = event->rect();
    const int first_row = exposed.top() / square_size;
    const int last_row = exposed.bottom() / square_size;
    const int first_column = exposed.left() / square_size;
    const int last_column = qMin(columns - 1, exposed.right() / square_size);
    painter.setPen(QPen(Qt::gray));
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column)
            painter.drawRect(column * square_size, row * square_size, square_size, square_size);

    const QFontMetrics metrics(font_);
    painter.setPen(QPen(Qt::black));
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column) {
            const int cell = row * columns + column;
            const uint c = character_at(cell);
            if (!c)
                continue;
            const QRect box(column * square_size, row * square_size, square_size, square_size);
            // Keeps a glyph larger than its cell from painting over the neighbours.
            painter.setClipRect(box);
            const QString text(QChar{c});
            // drawText takes the baseline, hence the ascent. A glyph 10 wide starts at 12 - 5 = 7
            // from the left edge of its cell.
            painter.drawText(box.left() + square_size / 2 - metrics.horizontalAdvance(text) / 2,
                             box.top() + metrics.ascent() + 4, text);
        }
}

void CharacterWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QString tip = tooltip_text(cell_at(event->pos()));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, this);
}

void CharacterWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const uint c = character_at(cell_at(event->pos()));
    // QLineEdit::insert replaces any selected text, otherwise it inserts at the cursor.
    if (c && target_)
        target_->insert(QString(QChar(c)));
}

win_unicode_input::win_unicode_input(QWidget *parent, Qt::WindowFlags flags, const QPoint &position)
    : QDialog(parent, flags)
{
    setWindowTitle(tr("Insert Character"));
    setModal(true);
    move(position);
    characters_ = new CharacterWidget(this);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    auto *group = new QGroupBox(tr("Group"), this);
    auto *group_layout = new QVBoxLayout(group);
    electronic_ = new QRadioButton(tr("Electronic"), group);
    others_ = new QRadioButton(tr("Others"), group);
    // Checked before the signals are connected, so no handler runs; the grid already starts with
    // set 'E' and count 2.
    electronic_->setChecked(true);
    group_layout->addWidget(electronic_);
    group_layout->addWidget(others_);
    group_layout->addStretch();
    grid->addWidget(group, 0, 0);

    auto *list = new QGroupBox(tr("List"), this);
    auto *list_layout = new QVBoxLayout(list);
    auto *scroll = new QScrollArea(list);
    scroll->setWidget(characters_);
    list_layout->addWidget(scroll);
    grid->addWidget(list, 0, 1);

    connect(electronic_, &QRadioButton::toggled, this, &win_unicode_input::set_electronic);
    connect(others_, &QRadioButton::toggled, this, &win_unicode_input::set_accented);
}

win_unicode_input::~win_unicode_input()
{
    restore_palette();
}

void win_unicode_input::restore_palette()
{
    if (target_)
        target_->setPalette(saved_palette_);
}

void win_unicode_input::set_electronic(bool)
{
    characters_->set_set('E');
}

void win_unicode_input::set_accented(bool)
{
    characters_->set_set('A');
}

void win_unicode_input::set_lineedit(QLineEdit *le)
{
    // Must come before target_ and saved_palette_ change, or the previous field would stay yellow.
    // It also matters when the same field is set twice: otherwise the yellow palette would be
    // saved as its own.
    restore_palette();
    target_ = le;
    characters_->set_target(le);
    if (!le)
        return;
    saved_palette_ = le->palette();
    QPalette yellow = saved_palette_;
    // All three groups are set so the field stays yellow while its window is inactive.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        yellow.setBrush(g, QPalette::Base, QColor(255, 255, 0));
    le->setPalette(yellow);
    le->setFocus();
}

void run_unicode_input(QWidget *parent, QLineEdit *field, const std::function<int(QDialog &)> &run)
{
    if (!field)
        return;
    const QPoint corner = field->mapToGlobal(QPoint(0, field->height()));
    auto dialog = std::make_unique<win_unicode_input>(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint, corner);
    dialog->raise();
    dialog->activateWindow();
    dialog->set_lineedit(field);
    if (run)
        run(*dialog);
    else
        dialog->exec();
}
