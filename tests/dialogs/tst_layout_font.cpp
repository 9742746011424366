/*
 * Drives a font size and style input through its widgets and its setters, and checks that the held
 * height, bold and italic agree with the combo box and the two buttons. Each test builds its own
 * host, which puts a fresh layout on a widget, so no test depends on another. Qt Test runs a
 * function that has a _data partner once per row; those rows cover heights inside and outside the
 * listed 8 to 100. test_state is declared before the host, so it outlives the widgets.
 */
#include "dialogs/layout_font.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {
// setLayout() gives the layout to the widget, which deletes it. The plain pointer therefore needs
// no delete and is valid only while the host lives.
struct host {
    QWidget widget;
    layout_font *font;
    host(int height, bool bold, bool italic) : font(new layout_font(height, bold, italic))
    {
        widget.setLayout(font);
    }
};
}

class tst_layout_font : public QObject {
    Q_OBJECT
private slots:
    void built_from_values_data();
    void built_from_values();
    void choosing_an_entry_sets_the_height_data();
    void choosing_an_entry_sets_the_height();
    void style_buttons_follow_the_user();
    void setters_change_value_and_widget();
    void layout_order();
};

void tst_layout_font::built_from_values_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("entry");

    // The entry is the height minus 8: 12 gives 4, and 100 gives 92, the last of the 93 entries.
    QTest::newRow("smallest listed") << 8 << false << false << 0;
    QTest::newRow("largest listed") << 100 << true << false << 92;
    QTest::newRow("common") << 12 << false << true << 4;
    QTest::newRow("below the list: no entry") << 5 << true << true << -1;
    QTest::newRow("above the list: no entry") << 101 << false << false << -1;
}

void tst_layout_font::built_from_values()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, entry);
    test_state state;
    host h(height, bold, italic);
    QCOMPARE(h.font->size_box()->count(), 93);
    QCOMPARE(h.font->size_box()->itemText(0), QStringLiteral("8"));
    QCOMPARE(h.font->size_box()->itemText(92), QStringLiteral("100"));
    QCOMPARE(h.font->size_box()->currentIndex(), entry);
    if (entry >= 0)
        QCOMPARE(h.font->size_box()->currentText(), QString::number(height));
    // The held values are the given ones, listed or not.
    QCOMPARE(h.font->height(), height);
    QCOMPARE(h.font->bold(), bold);
    QCOMPARE(h.font->italic(), italic);
    QCOMPARE(h.font->bold_button()->isChecked(), bold);
    QCOMPARE(h.font->italic_button()->isChecked(), italic);
}

void tst_layout_font::choosing_an_entry_sets_the_height_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("height");
    QTest::newRow("8 to 100") << 8 << "100" << 100;
    QTest::newRow("100 to 8") << 100 << "8" << 8;
    QTest::newRow("unlisted to 20") << 150 << "20" << 20;
}

void tst_layout_font::choosing_an_entry_sets_the_height()
{
    QFETCH(int, start);
    QFETCH(QString, chosen);
    QFETCH(int, height);
    test_state state;
    host h(start, false, false);
    // setCurrentIndex() emits currentIndexChanged but not activated, so the height has to follow a
    // selection made in code as well as one made by the user.
    h.font->size_box()->setCurrentIndex(h.font->size_box()->findText(chosen));
    QCOMPARE(h.font->height(), height);
}

void tst_layout_font::style_buttons_follow_the_user()
{
    test_state state;
    host h(10, false, true);
    for (QToolButton *b : {h.font->bold_button(), h.font->italic_button()}) {
        QVERIFY(b->isCheckable());
        QVERIFY(b->autoRaise());
        QVERIFY(!b->icon().availableSizes().isEmpty());   // the picture is there
    }
    // Showing the widget runs the layout, so the buttons have their real geometry when
    // mouseClick() aims at their centres.
    h.widget.show();
    QTest::mouseClick(h.font->bold_button(), Qt::LeftButton);
    QTest::mouseClick(h.font->italic_button(), Qt::LeftButton);
    // Bold started off and italic on, so one click on each must leave them the other way round.
    QVERIFY(h.font->bold());
    QVERIFY(!h.font->italic());
    QTest::mouseClick(h.font->bold_button(), Qt::LeftButton);
    QVERIFY(!h.font->bold());
}

void tst_layout_font::setters_change_value_and_widget()
{
    test_state state;
    host h(8, false, false);
    h.font->set_height(36);
    h.font->set_bold(true);
    h.font->set_italic(true);
    QCOMPARE(h.font->height(), 36);
    QCOMPARE(h.font->size_box()->currentText(), QStringLiteral("36"));
    QVERIFY(h.font->bold_button()->isChecked());
    QVERIFY(h.font->italic_button()->isChecked());
    // 3 is not listed, so the box drops to no selection, and that index change must not overwrite
    // the held 3.
    h.font->set_height(3);
    QCOMPARE(h.font->height(), 3);
    QCOMPARE(h.font->size_box()->currentIndex(), -1);
    h.font->set_bold(false);
    QVERIFY(!h.font->bold());
    QVERIFY(!h.font->bold_button()->isChecked());
}

void tst_layout_font::layout_order()
{
    test_state state;
    host h(8, false, false);
    QCOMPARE(h.font->count(), 5);
    auto *label = qobject_cast<QLabel *>(h.font->itemAt(0)->widget());
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Size"));
    // QCOMPARE needs the same type on both sides, hence the casts to QWidget.
    QCOMPARE(h.font->itemAt(1)->widget(), static_cast<QWidget *>(h.font->size_box()));
    QCOMPARE(h.font->itemAt(2)->widget(), static_cast<QWidget *>(h.font->bold_button()));
    QCOMPARE(h.font->itemAt(3)->widget(), static_cast<QWidget *>(h.font->italic_button()));
    QVERIFY(h.font->itemAt(4)->spacerItem());
}

QTEST_MAIN(tst_layout_font)
#include "tst_layout_font.moc"
