/*
 * Exercises the dialog that inserts special characters into a line edit, from its layout to its
 * modal run. Most tests build it with make_dialog(); those that need a target field hand it over
 * through set_lineedit(). Its grid is driven by mouse events aimed at cell_centre(), and the radio
 * buttons choose the set of characters that fills it. The dialog colours its target yellow and
 * gives the old colour back when it changes target or is destroyed, so the order in which dialog
 * and fields go matters.
 */
#include "dialogs/win_unicode_input.h"
#include "support/test_support.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {
// The centre of a cell of the grid.
QPoint cell_centre(int cell)
{
    // The remainder gives the column and the quotient the row: cell 0 is centred on (s / 2, s /
    // 2), the first cell of the second row on (s / 2, s + s / 2).
    const int s = CharacterWidget::square_size;
    return QPoint((cell % CharacterWidget::columns) * s + s / 2, (cell / CharacterWidget::columns) * s + s / 2);
}

// Qt drops a move with no button held unless the widget tracks the mouse, so this depends on the
// tracking that built_as_described() checks.
void hover(CharacterWidget *w, int cell)
{
    QMouseEvent move(QEvent::MouseMove, cell_centre(cell), w->mapToGlobal(cell_centre(cell)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

std::unique_ptr<win_unicode_input> make_dialog()
{
    return std::make_unique<win_unicode_input>(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint, QPoint(40, 60));
}
}

class tst_win_unicode_input : public QObject {
    Q_OBJECT
private slots:
    void built_as_described();
    void sets_data();
    void sets();
    void double_click_inserts_at_the_cursor();
    void tooltips_data();
    void tooltips();
    void field_highlighted_and_given_back();
    void field_destroyed_first();
    void keyboard_button_run_leaves_the_field_as_it_was();
};

void tst_win_unicode_input::built_as_described()
{
    test_state state;
    auto d = make_dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Insert Character"));
    QVERIFY(d->isModal());
    QCOMPARE(d->pos(), QPoint(40, 60));
    QVERIFY(d->electronic_button()->isChecked());
    QVERIFY(!d->others_button()->isChecked());
    QCOMPARE(d->electronic_button()->text(), QStringLiteral("Electronic"));
    QCOMPARE(d->others_button()->text(), QStringLiteral("Others"));
    QStringList groups;
    for (QGroupBox *g : d->findChildren<QGroupBox *>())
        groups << g->title();
    // Sorted so that the order in which the groups were built does not matter.
    groups.sort();
    QCOMPARE(groups, QStringList({"Group", "List"}));
    auto *scroll = d->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), static_cast<QWidget *>(d->character_widget()));
    QCOMPARE(d->character_widget()->current_set(), 'E');
    QCOMPARE(d->character_widget()->count(), 2);
    QVERIFY(d->character_widget()->hasMouseTracking());
    QVERIFY(d->findChildren<QPushButton *>().isEmpty());
}

void tst_win_unicode_input::sets_data()
{
    QTest::addColumn<bool>("others");
    QTest::addColumn<char>("set");
    QTest::addColumn<QString>("cells");
    // Listed in cell order. The empty cells chosen in tooltips_data() follow from these lengths,
    // two here and four in Others.
    QTest::newRow("Electronic") << false << 'E' << QStringLiteral("\u03A9\u03BC");
    QTest::newRow("Others") << true << 'A' << QStringLiteral("\u00A9\u00AE\u00B2\u00B3");
}

void tst_win_unicode_input::sets()
{
    QFETCH(bool, others);
    QFETCH(char, set);
    QFETCH(QString, cells);
    test_state state;
    auto d = make_dialog();
    d->show();
    // Through the buttons, and back, so that the last toggle wins either way.
    d->others_button()->setChecked(true);
    (others ? d->others_button() : d->electronic_button())->setChecked(true);
    CharacterWidget *w = d->character_widget();
    QCOMPARE(w->current_set(), set);
    QCOMPARE(w->count(), cells.size());
    QString shown;
    // Empty cells read as 0 and are skipped, so the text holds the filled cells of the first row
    // in order.
    for (int cell = 0; cell < CharacterWidget::columns; ++cell)
        if (uint c = w->character_at(cell))
            shown += QChar(c);
    QCOMPARE(shown, cells);
    QCOMPARE(w->sizeHint(), QSize(240, 24));
}

void tst_win_unicode_input::double_click_inserts_at_the_cursor()
{
    test_state state;
    QLineEdit field(QStringLiteral("10 k"));
    field.setCursorPosition(2);
    auto d = make_dialog();
    d->set_lineedit(&field);
    d->show();
    CharacterWidget *w = d->character_widget();
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, cell_centre(0));
    // Two equal characters cannot tell whether the cursor advanced. The last check of this test
    // does: a cursor left at 2 would put the superscript before both Omegas.
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, cell_centre(0));
    QCOMPARE(field.text(), QStringLiteral("10\u03A9\u03A9 k"));
    // An empty cell and the right button insert nothing; the dialog stays open.
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, cell_centre(5));
    // Cell 1 does hold a character, so only the button can be the reason that nothing is inserted.
    QTest::mouseDClick(w, Qt::RightButton, Qt::NoModifier, cell_centre(1));
    QCOMPARE(field.text(), QStringLiteral("10\u03A9\u03A9 k"));
    QVERIFY(d->isVisible());
    d->others_button()->setChecked(true);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, cell_centre(2));
    QCOMPARE(field.text(), QStringLiteral("10\u03A9\u03A9\u00B2 k"));
}

void tst_win_unicode_input::tooltips_data()
{
    QTest::addColumn<bool>("others");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("ending");
    QTest::newRow("squared") << true << 2 << "</span><p>Unicode: 0xb2";
    QTest::newRow("Omega") << false << 0 << "\u03A9</span><p>Unicode: 0x3a9";
    // An empty ending stands for no tooltip. Others fills cells 0 to 3 and Electronic 0 and 1, so
    // 4 and 2 are the first empty cells; cell 2 does have a character in Others, as the first row
    // shows.
    QTest::newRow("after the last of Others") << true << 4 << QString();
    QTest::newRow("after the last of Electronic") << false << 2 << QString();
    QTest::newRow("second row") << false << 12 << QString();
}

void tst_win_unicode_input::tooltips()
{
    QFETCH(bool, others);
    QFETCH(int, cell);
    QFETCH(QString, ending);
    test_state state;
    auto d = make_dialog();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    if (others)
        d->others_button()->setChecked(true);
    CharacterWidget *w = d->character_widget();
    // A character first, so that a tooltip is up when an empty cell is hovered.
    hover(w, 1);
    QVERIFY(QToolTip::isVisible());
    hover(w, cell);
    const QString expected = ending.isEmpty() ? QString() : w->tooltip_text(cell);
    QCOMPARE(w->tooltip_text(cell).isEmpty(), ending.isEmpty());
    if (ending.isEmpty()) {
        // Qt takes a tooltip down after a short delay, so this has to wait.
        QTRY_VERIFY(!QToolTip::isVisible());
    } else {
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), expected);
        QVERIFY(expected.startsWith(QStringLiteral("<p>Character: <span style=\"font-size: 24pt; font-family: ")));
        QVERIFY2(expected.endsWith(ending), qPrintable(expected));
    }
    // The tooltip is shared by the whole application and could otherwise stay up into the next
    // row.
    QToolTip::hideText();
}

void tst_win_unicode_input::field_highlighted_and_given_back()
{
    test_state state;
    QWidget host;
    auto *field = new QLineEdit(&host);
    QPalette own = field->palette();
    // Without a colour group setColor() writes Active, Inactive and Disabled alike, so the
    // restored palette is checked in more than one group.
    own.setColor(QPalette::Base, QColor(10, 20, 30));
    field->setPalette(own);
    host.show();
    {
        auto d = make_dialog();
        d->set_lineedit(field);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(field->palette().color(g, QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(d->character_widget()->target(), field);
        // A second field: the first gets its colour back at once.
        QLineEdit other(&host);
        d->set_lineedit(&other);
        QCOMPARE(field->palette().color(QPalette::Base), QColor(10, 20, 30));
        QCOMPARE(other.palette().color(QPalette::Base), QColor(255, 255, 0));
        // The field declared last is destroyed before the dialog, so the dialog is aimed back at
        // the first one, which its destructor then restores.
        d->set_lineedit(field);
        QCOMPARE(other.palette().color(QPalette::Base), host.palette().color(QPalette::Base));
    }
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), QColor(10, 20, 30));
    QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Base),
             own.color(QPalette::Disabled, QPalette::Base));
}

void tst_win_unicode_input::field_destroyed_first()
{
    test_state state;
    auto d = make_dialog();
    auto field = std::make_unique<QLineEdit>();
    d->set_lineedit(field.get());
    // The dialog still has this field as its target when the field goes, so the double click must
    // find nothing to insert into.
    field.reset();
    QTest::mouseDClick(d->character_widget(), Qt::LeftButton, Qt::NoModifier, cell_centre(0));
    d.reset();   // nothing to give back, and nothing touched
    QVERIFY(!d);
}

void tst_win_unicode_input::keyboard_button_run_leaves_the_field_as_it_was()
{
    test_state state;
    QWidget host;
    auto *field = new QLineEdit(QStringLiteral("R"), &host);
    host.show();
    const QColor base = field->palette().color(QPalette::Base);
    bool seen_yellow = false;
    // run_unicode_input() returns only once the dialog is closed, so the checks on the open dialog
    // are queued first and run from its event loop. A failing check leaves just the lambda, hence
    // the flag tested afterwards.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<win_unicode_input *>(QApplication::activeModalWidget());
        QVERIFY(d);
        seen_yellow = field->palette().color(QPalette::Base) == QColor(255, 255, 0);
        QCOMPARE(d->pos(), field->mapToGlobal(QPoint(0, field->height())));
        QTest::mouseDClick(d->character_widget(), Qt::LeftButton, Qt::NoModifier, cell_centre(0));
        // Ends the modal run. The inserted character stays in the field; only the colour goes
        // back.
        d->reject();
    });
    run_unicode_input(&host, field);
    QVERIFY(seen_yellow);
    QCOMPARE(field->text(), QStringLiteral("R\u03A9"));
    QCOMPARE(field->palette().color(QPalette::Base), base);
    QVERIFY(!host.findChild<win_unicode_input *>());
}

QTEST_MAIN(tst_win_unicode_input)
#include "tst_win_unicode_input.moc"
