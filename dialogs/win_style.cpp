/*
 * Formats the text of one QTextEdit from a small modeless window and mirrors the format at that
 * editor's cursor. User actions run from a control's signal through a change slot into
 * merge_format or set_alignment, which act on the page. The page's own signals run the other way
 * and set the controls without triggering the change slots. A single static pointer holds the
 * current window, and show_for, destroy_instance and the page's destruction all work through it.
 */
#include "dialogs/win_style.h"
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QIcon>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {
QPointer<win_style> &the_window()
{
    // QPointer turns null by itself when the window is deleted, even by its parent, so callers
    // never see a dangling window.
    static QPointer<win_style> w;
    return w;
}

QToolButton *style_button(QWidget *parent, const char *icon)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}
} // namespace

win_style::win_style(QWidget *parent, QTextEdit *page, Qt::WindowFlags flags)
    : QDialog(parent, flags), page_(page)
{
    setWindowTitle(tr("Style"));
    setModal(false);
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    font_box = new QFontComboBox(this);
    size_box = new QComboBox(this);
    for (int size : QFontDatabase::standardSizes())
        size_box->addItem(QString::number(size));
    bold_button = style_button(this, ":/Resources/textbold.png");
    italic_button = style_button(this, ":/Resources/textitalic.png");
    underline_button = style_button(this, ":/Resources/textunder.png");
    left_button = style_button(this, ":/Resources/textleft.png");
    center_button = style_button(this, ":/Resources/textcenter.png");
    right_button = style_button(this, ":/Resources/textright.png");
    justify_button = style_button(this, ":/Resources/textjustify.png");
    QWidget *row[] = {font_box, size_box, bold_button, italic_button, underline_button,
                      left_button, center_button, right_button, justify_button};
    // The bound has to match the nine entries of row; a control added there needs a higher count.
    for (int i = 0; i < 9; ++i)
        grid->addWidget(row[i], 0, i);

    // textActivated and clicked fire on user action only, not on setCurrentIndex or setChecked.
    // Signals such as currentTextChanged or toggled would send each cursor move back into the page
    // as a format change.
    connect(font_box, &QComboBox::textActivated, this, &win_style::change_family);
    connect(size_box, &QComboBox::textActivated, this, &win_style::change_size);
    connect(bold_button, &QToolButton::clicked, this, &win_style::change_bold);
    connect(italic_button, &QToolButton::clicked, this, &win_style::change_italic);
    connect(underline_button, &QToolButton::clicked, this, &win_style::change_underline);
    connect(left_button, &QToolButton::clicked, this, &win_style::change_left);
    connect(center_button, &QToolButton::clicked, this, &win_style::change_center);
    connect(right_button, &QToolButton::clicked, this, &win_style::change_right);
    connect(justify_button, &QToolButton::clicked, this, &win_style::change_justify);
    if (page) {
        connect(page, &QTextEdit::currentCharFormatChanged, this, &win_style::currentCharFormatChanged);
        connect(page, &QTextEdit::cursorPositionChanged, this, &win_style::cursorPositionChanged);
        // Closing the file destroys the page without a change of document:
        // the window goes with it.
        connect(page, &QObject::destroyed, this, [this] {
            // The pointer is cleared at once because deleteLater leaves this window alive until
            // the event loop runs; a show_for in between then makes a new window instead of
            // raising the dying one.
            if (the_window() == this)
                the_window() = nullptr;
            hide();
            deleteLater();
        });
        // The signals report only later changes, so the controls are filled once by hand here.
        currentCharFormatChanged(page->currentCharFormat());
        cursorPositionChanged();
    }
}

win_style *win_style::instance()
{
    return the_window();
}

win_style *win_style::show_for(QWidget *parent, QTextEdit *page)
{
    // w is a reference to the static pointer, so destroy_instance makes it null and the next test
    // creates the replacement. A window with a live page keeps that page, and the page argument is
    // then unused.
    QPointer<win_style> &w = the_window();
    if (w && !w->page())
        destroy_instance();
    if (!w)
        w = new win_style(parent, page, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void win_style::destroy_instance()
{
    delete the_window().data();
}

void win_style::merge_format(const QTextCharFormat &format)
{
    if (!page_)
        return;
    QTextCursor cursor = page_->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    // textCursor gave a copy, so selecting the word leaves the user's visible cursor alone. The
    // format carries just the property that was set, and merging keeps the others, such as italics
    // when the size changes.
    cursor.mergeCharFormat(format);
    page_->mergeCurrentCharFormat(format);
}

void win_style::change_family(const QString &f)
{
    QTextCharFormat format;
    format.setFontFamily(f);
    merge_format(format);
}

void win_style::change_size(const QString &p)
{
    bool ok = false;
    const double size = p.toDouble(&ok);
    // Written as !(size > 0) so that NaN is refused along with zero and negative sizes.
    if (!ok || !(size > 0))
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    merge_format(format);
}

void win_style::change_bold()
{
    QTextCharFormat format;
    // A checkable button toggles before clicked is emitted, so isChecked is already the wanted
    // state.
    format.setFontWeight(bold_button->isChecked() ? QFont::Bold : QFont::Normal);
    merge_format(format);
}

void win_style::change_italic()
{
    QTextCharFormat format;
    format.setFontItalic(italic_button->isChecked());
    merge_format(format);
}

void win_style::change_underline()
{
    QTextCharFormat format;
    format.setFontUnderline(underline_button->isChecked());
    merge_format(format);
}

void win_style::set_alignment(Qt::Alignment alignment)
{
    if (!page_)
        return;
    page_->setAlignment(alignment);
    // Changing the alignment does not move the cursor, so the buttons are updated here. This also
    // rechecks a button that a click on the active alignment has just switched off.
    show_alignment(alignment);
}

void win_style::show_alignment(Qt::Alignment alignment)
{
    const struct {
        Qt::Alignment a;
        QToolButton *b;
    } buttons[] = {{Qt::AlignLeft, left_button}, {Qt::AlignHCenter, center_button},
                   {Qt::AlignRight, right_button}, {Qt::AlignJustify, justify_button}};
    // Pages run left to right: an absolute side (as HTML gives it) is that side.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask & ~Qt::Alignment(Qt::AlignAbsolute);
    // An alignment that matches no button leaves the buttons as they were. AlignCenter does match:
    // the mask drops its vertical part and leaves AlignHCenter.
    bool known = false;
    for (const auto &x : buttons)
        known = known || horizontal == x.a;
    if (!known)
        return;
    for (const auto &x : buttons)
        x.b->setChecked(horizontal == x.a);
}

void win_style::change_left() { set_alignment(Qt::AlignLeft); }
void win_style::change_center() { set_alignment(Qt::AlignCenter); }
void win_style::change_right() { set_alignment(Qt::AlignRight); }
void win_style::change_justify() { set_alignment(Qt::AlignJustify); }

void win_style::currentCharFormatChanged(const QTextCharFormat &format)
{
    const QFont font = format.font();
    // QFontInfo gives the family really used, which may differ from the requested one. A family or
    // size missing from its list gives index -1, which leaves that box with no entry chosen.
    font_box->setCurrentIndex(font_box->findText(QFontInfo(font).family()));
    size_box->setCurrentIndex(size_box->findText(QString::number(font.pointSize())));
    bold_button->setChecked(font.bold());
    italic_button->setChecked(font.italic());
    underline_button->setChecked(font.underline());
}

void win_style::cursorPositionChanged()
{
    if (page_)
        show_alignment(page_->alignment());
}
