// The Options dialog: the language box, the y direction and what Ok keeps.
#include "app/settings_sandbox.h"
#include "dialogs/win_options.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QRadioButton>
#include <QtTest>

// Checks the options dialog through the globals it edits and the QSettings store handed to it. A
// test makes a test_state, clears the sandboxed settings, opens the store, and only then builds
// the dialog, which opens on the globals as they stand. The ok rows set a language and direction,
// optionally change them in the widgets, and accept. The cancel test rejects after a change and
// expects neither globals nor store to be touched.
class tst_win_options : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(sandbox_.ok()); }
    void ok_data();
    void ok();
    void cancel_keeps_everything();

private:
    settings_sandbox sandbox_;
};

void tst_win_options::ok_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("choose_down");
    QTest::addColumn<QString>("language_after");
    QTest::addColumn<bool>("choose_english");
    QTest::newRow("down") << "English" << true << true << "English" << false;
    // Starts with y down and changes nothing, yet the key must still be in the store afterwards,
    // so Ok writes the direction even when it is the same.
    QTest::newRow("unchanged, written again") << "English" << false << false << "English" << false;
    // The box offers one entry, so "Deutsch" leaves it at index -1, and Ok must not replace the
    // language with an empty one.
    QTest::newRow("language not offered, left alone") << "Deutsch" << true << false << "Deutsch" << false;
    QTest::newRow("language not offered, English chosen") << "Deutsch" << true << false << "English" << true;
}

void tst_win_options::ok()
{
    QFETCH(QString, language);
    QFETCH(bool, up);
    QFETCH(bool, choose_down);
    QFETCH(QString, language_after);
    QFETCH(bool, choose_english);
    test_state state;
    settings_sandbox::clear();
    QSettings store(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    globals().environment_language = language;
    globals().y_axis_is_up = up;
    win_options d(nullptr, Qt::Dialog, &store);
    QCOMPARE(d.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(d.language_box->count(), 1);
    QCOMPARE(d.language_box->currentIndex(), language == QLatin1String("English") ? 0 : -1);
    QCOMPARE(d.up_button->isChecked(), up);
    QCOMPARE(d.down_button->isChecked(), !up);
    if (choose_down)
        d.down_button->setChecked(true);
    if (choose_english)
        d.language_box->setCurrentIndex(0);
    d.accept();
    // Row "down" gives true && !true = false, and the "Deutsch" rows give true && !false = true.
    const bool expect_up = up && !choose_down;
    QCOMPARE(globals().y_axis_is_up, expect_up);
    QCOMPARE(globals().environment_language, language_after);
    // Checked before the value, because a missing key also reads as false and would pass in the
    // rows that expect down.
    QVERIFY(store.contains(QStringLiteral("y_axis_is_up")));
    QCOMPARE(store.value(QStringLiteral("y_axis_is_up")).toBool(), expect_up);
    // The language is not stored.
    QVERIFY(!store.contains(QStringLiteral("environment_language")));
}

void tst_win_options::cancel_keeps_everything()
{
    test_state state;
    settings_sandbox::clear();
    QSettings store(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    win_options d(nullptr, Qt::Dialog, &store);
    d.down_button->setChecked(true);
    d.reject();
    QVERIFY(globals().y_axis_is_up);
    QVERIFY(!store.contains(QStringLiteral("y_axis_is_up")));
}

QTEST_MAIN(tst_win_options)
#include "tst_win_options.moc"
