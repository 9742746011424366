// The Style window of information pages: formats land on the word under
// the cursor or the selection, the controls follow the cursor, alignment
// buttons act as a group, and a window whose page is gone does nothing.
#include "dialogs/win_style.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QFontComboBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {
// Reads the character at the position itself. A cursor reports the format of the character before
// it, so one character is selected forward: for position 6 the cursor ends at 7 and answers for
// character 6.
QTextCharFormat format_at(QTextEdit &page, int position)
{
    QTextCursor c(page.document());
    c.setPosition(position);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return c.charFormat();
}

// textCursor() hands out a copy, so nothing moves on the page until setTextCursor(). With an
// anchor the text between the two is selected and the cursor ends at position; a negative anchor
// means no selection.
void put_cursor(QTextEdit &page, int position, int anchor = -1)
{
    QTextCursor c = page.textCursor();
    c.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0)
        c.setPosition(position, QTextCursor::KeepAnchor);
    page.setTextCursor(c);
}
}

class tst_win_style : public QObject {
    Q_OBJECT
private slots:
    void formats_word_or_selection();
    void controls_follow_cursor();
    void alignment();
    void one_window_until_page_goes();
};

void tst_win_style::formats_word_or_selection()
{
    test_state state;
    QTextEdit page;
    page.setPlainText(QStringLiteral("alpha beta gamma"));
    win_style style(nullptr, &page, Qt::Tool);
    put_cursor(page, 8);   // inside "beta", nothing selected
    style.bold_button->click();
    // The word fills positions 6 to 9; 5 is the space before it and 11 the first letter of the
    // next word.
    for (int i = 6; i < 10; ++i)
        QCOMPARE(format_at(page, i).fontWeight(), int(QFont::Bold));
    QVERIFY(format_at(page, 5).fontWeight() != int(QFont::Bold));
    QVERIFY(format_at(page, 11).fontWeight() != int(QFont::Bold));

    // A selection takes the format as it stands, across words.
    put_cursor(page, 13, 3);
    // Characters 3 to 12 are selected, from inside the first word into the last, so 2 and 13 are
    // the nearest ones that must stay as they were.
    style.italic_button->click();
    style.underline_button->click();
    style.change_size(QStringLiteral("18"));
    for (int i : {3, 7, 12}) {
        QVERIFY(format_at(page, i).fontItalic());
        QVERIFY(format_at(page, i).fontUnderline());
        QCOMPARE(format_at(page, i).fontPointSize(), 18.0);
    }
    QVERIFY(!format_at(page, 2).fontItalic());
    QVERIFY(!format_at(page, 13).fontItalic());
    // A size that is no number changes nothing.
    style.change_size(QStringLiteral("x"));
    QCOMPARE(format_at(page, 3).fontPointSize(), 18.0);
}

void tst_win_style::controls_follow_cursor()
{
    test_state state;
    QTextEdit page;
    page.setHtml(QStringLiteral("<p>plain <b><i>strong</i></b> <span style=\"font-size:24pt\">big</span></p>"));
    win_style style(nullptr, &page, Qt::Tool);
    // In the page's text "strong" fills 6 to 11 and "big" 13 to 15. No control is touched here:
    // moving the cursor alone has to update them.
    put_cursor(page, 9);   // inside "strong"
    QVERIFY(style.bold_button->isChecked());
    QVERIFY(style.italic_button->isChecked());
    QVERIFY(!style.underline_button->isChecked());
    put_cursor(page, 2);
    QVERIFY(!style.bold_button->isChecked());
    QVERIFY(!style.italic_button->isChecked());
    put_cursor(page, 15);   // inside "big"
    QCOMPARE(style.size_box->currentText(), QStringLiteral("24"));
    // The markup names no family, so QFontInfo resolves the current font to the family really in
    // use.
    QCOMPARE(style.font_box->currentText(), QFontInfo(page.currentFont()).family());
}

void tst_win_style::alignment()
{
    test_state state;
    QTextEdit page;
    page.setHtml(QStringLiteral("<p>left one</p><p align=\"center\">middle</p><p align=\"right\">right</p>"));
    win_style style(nullptr, &page, Qt::Tool);
    QToolButton *buttons[] = {style.left_button, style.center_button, style.right_button, style.justify_button};
    // Reads all four buttons, so each comparison also shows that the others are off.
    auto checked = [&] {
        QList<bool> out;
        for (QToolButton *b : buttons)
            out << b->isChecked();
        return out;
    };
    // No cursor has moved yet, so this state comes from building the window.
    QCOMPARE(checked(), QList<bool>({true, false, false, false}));
    // The separator between blocks counts as a position: "left one" fills 0 to 7, block 1 starts
    // at 9 and this is 11.
    const int middle = page.document()->findBlockByNumber(1).position() + 2;
    put_cursor(page, middle);
    QCOMPARE(checked(), QList<bool>({false, true, false, false}));
    put_cursor(page, page.document()->findBlockByNumber(2).position() + 1);
    QCOMPARE(checked(), QList<bool>({false, false, true, false}));

    style.justify_button->click();
    QCOMPARE(page.alignment(), Qt::AlignJustify);
    QCOMPARE(checked(), QList<bool>({false, false, false, true}));
    put_cursor(page, 1);
    style.center_button->click();
    QCOMPARE(page.document()->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(checked(), QList<bool>({false, true, false, false}));
}

void tst_win_style::one_window_until_page_goes()
{
    test_state state;
    QWidget parent;
    auto *page = new QTextEdit(&parent);
    page->setPlainText(QStringLiteral("word"));
    win_style *first = win_style::show_for(&parent, page);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Style"));
    QVERIFY(!first->isModal());
    QCOMPARE(win_style::show_for(&parent, page), first);
    // Its close button only hides it.
    first->close();
    QCOMPARE(win_style::instance(), first);
    QCOMPARE(win_style::show_for(&parent, page), first);
    QVERIFY(first->isVisible());

    // The page goes: the window hides, and until it is gone its controls
    // do nothing.
    QPointer<win_style> guard(first);
    // The window must drop its instance and page at once but stay allocated for now, or the calls
    // through first below would reach a destroyed object.
    delete page;
    QVERIFY(!win_style::instance());
    QVERIFY(!first->isVisible());
    QVERIFY(!first->page());
    first->bold_button->click();
    first->center_button->click();
    first->change_family(QStringLiteral("Serif"));
    QApplication::processEvents();
    // processEvents() alone need not carry out a deferred delete, so those events are sent
    // explicitly before the guard is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

QTEST_MAIN(tst_win_style)
#include "tst_win_style.moc"
