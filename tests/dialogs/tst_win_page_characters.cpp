// The four character buttons of the page dialog: each opens the character
// input dialog just below its own title-block text, highlights that text
// while it is open, inserts there, and the page dialog takes the result.
#include "dialogs/win_page.h"
#include "dialogs/win_unicode_input.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/object.h"
#include "support/test_support.h"
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

// Drives the character buttons of the page dialog, one title-block text per data row. The click on
// a button opens a second, modal dialog, so the checks inside it run from a timer queued before
// the click. They look at position and highlight, insert one character and close the inner dialog,
// after which the click returns. The page dialog is then accepted, and the document and undo stack
// are checked for the result.
class tst_win_page_characters : public QObject {
    Q_OBJECT
private slots:
    void buttons_insert_into_their_own_text_data();
    void buttons_insert_into_their_own_text();
};

void tst_win_page_characters::buttons_insert_into_their_own_text_data()
{
    // The same number picks the button, the line edit and the entry of texts at the end, so all
    // three must keep this order.
    QTest::addColumn<int>("field");
    QTest::newRow("Organization") << 0;
    QTest::newRow("Title") << 1;
    QTest::newRow("Document Number") << 2;
    QTest::newRow("Revision") << 3;
}

void tst_win_page_characters::buttons_insert_into_their_own_text()
{
    QFETCH(int, field);
    test_state state;
    myDocument doc(true);
    doc.create_labelling();
    globals().open_file_type = FILE_PROJECT;
    globals().current_document = &doc;
    QUndoStack stack;
    {
        win_page d(&doc, &stack, nullptr, Qt::Dialog);
        d.show();
        // The window must be on screen before mapToGlobal gives the position the inner dialog is
        // compared with.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (int i = 0; i < 4; ++i) {
            QToolButton *b = d.keyboard_button(i);
            QVERIFY(b && b->autoRaise());
            QVERIFY(!b->icon().availableSizes().isEmpty());
            // Beside its own text.
            auto *rows = qobject_cast<QGridLayout *>(d.text_edit(i)->parentWidget()->layout());
            QCOMPARE(rows->itemAtPosition(i, 2)->widget(), static_cast<QWidget *>(b));
            QCOMPARE(rows->itemAtPosition(i, 1)->widget(), static_cast<QWidget *>(d.text_edit(i)));
        }
        QLineEdit *edit = d.text_edit(field);
        edit->setText(QStringLiteral("1k"));
        // Taken before the click, so the colour after closing can be compared with the one before
        // the yellow highlight.
        const QColor base = edit->palette().color(QPalette::Base);
        bool opened = false;
        // The modal dialog runs its own event loop inside the click, and the zero timer fires
        // there. Code placed after the click would run only once that dialog had closed.
        QTimer::singleShot(0, [&] {
            auto *u = qobject_cast<win_unicode_input *>(QApplication::activeModalWidget());
            QVERIFY(u);
            opened = true;
            QCOMPARE(u->parentWidget(), static_cast<QWidget *>(&d));
            QCOMPARE(u->pos(), edit->mapToGlobal(QPoint(0, edit->height())));
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
            const int s = CharacterWidget::square_size;
            QTest::mouseDClick(u->character_widget(), Qt::LeftButton, Qt::NoModifier, QPoint(s / 2, s / 2));
            u->reject();
        });
        QTest::mouseClick(d.keyboard_button(field), Qt::LeftButton);
        // A failed QVERIFY in the lambda leaves only the lambda, so this flag shows that the inner
        // dialog was really found.
        QVERIFY(opened);
        QCOMPARE(edit->text(), QStringLiteral("1k\u03A9"));
        QCOMPARE(edit->palette().color(QPalette::Base), base);
        for (int i = 0; i < 4; ++i)
            if (i != field)
                QVERIFY(!d.text_edit(i)->text().contains(QChar(0x03A9)));
        d.accept();
    }
    QCOMPARE(stack.count(), 1);
    const page_properties now = page_properties::of(doc);
    const QString texts[4] = {now.organization, now.title, now.document_number, now.revision};
    QCOMPARE(texts[field], QStringLiteral("1k\u03A9"));
    // doc is a local while the global outlives it, so the pointer is cleared before doc is
    // destroyed.
    globals().current_document = nullptr;
}

QTEST_MAIN(tst_win_page_characters)
#include "tst_win_page_characters.moc"
