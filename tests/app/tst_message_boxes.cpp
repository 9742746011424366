// The program's reporter: messages and questions become modal message boxes
// with the given title, text and buttons, and the button the user presses is
// the answer.
#include "app/message_box_reporter.h"
#include "support/test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Drives real modal message boxes from inside the test. A report call blocks in the box's own
// event loop, so each test first creates a user_at_box, whose timer keeps firing in that loop. The
// timer callback copies what the box shows into a seen_box and then presses a button, which lets
// the report call return. The test then compares the recorded values, and for questions also the
// returned index.
struct seen_box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString default_button, escape_button;
};

// Acts as the user on the next message box: records it, then presses the
// button with the given text, or Escape when the text is empty.
class user_at_box {
public:
    explicit user_at_box(const QString &press)
    {
        timer_.setInterval(5);
        // The callback captures this, so the object has to stay in place and outlive the blocking
        // call.
        QObject::connect(&timer_, &QTimer::timeout, [this, press] {
            // Null while no modal widget is active or when it is not a message box; the timer then
            // simply tries again 5 ms later.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the press, so that one object answers one box and a later tick cannot
            // record a second time.
            timer_.stop();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                seen.buttons << b->text();
            if (box->defaultButton())
                seen.default_button = box->defaultButton()->text();
            if (box->escapeButton())
                seen.escape_button = box->escapeButton()->text();
            if (press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The text must match exactly, including the "&" of the mnemonic.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == press) {
                    b->click();
                    return;
                }
            // No button matched: closing the box anyway lets the blocked call return, so the test
            // can go on instead of hanging.
            box->reject();
        });
        timer_.start();
    }
    seen_box seen;

private:
    QTimer timer_;
};
}

class tst_message_boxes : public QObject {
    Q_OBJECT
private slots:
    void messages_data();
    void messages();
    void questions_data();
    void questions();
};

void tst_message_boxes::messages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("error") << 0 << int(QMessageBox::Critical);
    QTest::newRow("warning") << 1 << int(QMessageBox::Warning);
    QTest::newRow("information") << 2 << int(QMessageBox::Information);
}

void tst_message_boxes::messages()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    message_box_reporter boxes;
    // Declared after boxes, so it is destroyed first and never outlives the reporter it points to.
    reporter_guard guard(&boxes);
    user_at_box user(QStringLiteral("OK"));
    const QString text = QStringLiteral("Cannot read file a.mvx:\nno such file.");
    if (kind == 0)
        report_error(text);
    else if (kind == 1)
        report_warning(text);
    else
        report_info(text);
    QCOMPARE(user.seen.text, text);
    QCOMPARE(user.seen.title, kind == 0 ? QStringLiteral("Error") : kind == 1 ? QStringLiteral("Warning")
                                                                              : QStringLiteral("Molvex"));
    QCOMPARE(int(user.seen.icon), icon);
    QCOMPARE(user.seen.buttons.size(), 1);
}

void tst_message_boxes::questions_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << "&Yes" << 0;
    QTest::newRow("No") << "&No" << 1;
    QTest::newRow("Cancel") << "&Cancel" << 2;
    // An empty press sends Escape, which must give 1, the index of "&No", and not 2 for "&Cancel".
    QTest::newRow("Escape is No") << QString() << 1;
}

void tst_message_boxes::questions()
{
    QFETCH(QString, press);
    QFETCH(int, answer);
    message_box_reporter boxes;
    reporter_guard guard(&boxes);
    user_at_box user(press);
    const QStringList buttons = {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")};
    // The 0 and 1 are indexes into buttons: "&Yes" is expected as default button and "&No" as
    // escape button, as checked below.
    const int got = report_ask(QStringLiteral("The project a.mvx has been modified. Do you want to save it now?"),
                               buttons, 0, 1, QStringLiteral("Molvex"), report_kind::warning);
    QCOMPARE(got, answer);
    QCOMPARE(user.seen.title, QStringLiteral("Molvex"));
    QCOMPARE(int(user.seen.icon), int(QMessageBox::Warning));
    QStringList shown = user.seen.buttons;
    // QMessageBox arranges buttons by role and platform style, so both lists are sorted and only
    // their contents are compared.
    shown.sort();
    QStringList wanted = buttons;
    wanted.sort();
    QCOMPARE(shown, wanted);
    QCOMPARE(user.seen.default_button, QStringLiteral("&Yes"));
    QCOMPARE(user.seen.escape_button, QStringLiteral("&No"));
}

QTEST_MAIN(tst_message_boxes)
#include "tst_message_boxes.moc"
