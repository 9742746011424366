/*
 * Checks a length input that turns text in a chosen unit into whole internal units, 100 to the
 * thou or about 3937 to the millimetre. Typed text goes through the field's validator and is then
 * converted and limited to the range; a value that had to be limited is marked red and makes
 * validate() report a warning. Values given by code follow other rules: they are kept exactly,
 * even where the text shown is rounded. The unit comes from the globals when the input is built,
 * so a test that needs a certain unit sets it before making the host. A second mode replaces the
 * text field with a list of three pen widths.
 */
#include "dialogs/layout_length.h"
#include "model/units.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QtTest>
#include <memory>

namespace {
// A widget holding one input, as a dialog would.
struct host {
    // The widget takes ownership of the layout in setLayout(), so the input pointer is valid only
    // as long as the host.
    QWidget widget;
    layout_length *input;
    host(const QString &label, int value, int minimum, int maximum,
         layout_length::mode m = layout_length::length_mode)
        : input(new layout_length(label, value, minimum, maximum, m))
    {
        widget.setLayout(input);
    }
};

bool is_red(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

// Sends real key events, so the validator judges each character by itself and a refused one is
// dropped while the rest go in. Deleting first also lets an empty text stand for a cleared field.
void type_into(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
}

class tst_layout_length : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void clamped_input_fails_validation();
    void unreadable_text_takes_the_minimum();
    void shows_value_in_unit_taken_at_construction();
    void set_value_keeps_the_exact_value();
    void starting_value_out_of_range_data();
    void starting_value_out_of_range();
    void set_unit_reformats();
    void pen_width_mode_data();
    void pen_width_mode();
    void layout_and_enabling();
};

void tst_layout_length::typing_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");

    // 1.5 mm is 5905.5 units and the fraction is cut off, giving 5905. Comma and point are both
    // read as the decimal sign, and the text stays as typed.
    QTest::newRow("comma decimal in mm") << 0 << 0 << 100000 << "1,5" << "1,5" << 5905 << true;
    QTest::newRow("point decimal in mm") << 0 << 0 << 100000 << "1.5" << "1.5" << 5905 << true;
    QTest::newRow("thou") << 2 << 0 << 100000 << "10" << "10" << 1000 << true;
    QTest::newRow("inch") << 1 << 0 << 100000 << "0.25" << "0.25" << 25000 << true;
    // 30 mm is 118110 units, so the value stops at 39370, which is 10 mm, while the field still
    // shows 30.
    QTest::newRow("above maximum clamps") << 0 << 0 << 39370 << "30" << "30" << 39370 << false;
    QTest::newRow("below minimum clamps") << 0 << 1000 << 39370 << "0.1" << "0.1" << 1000 << false;
    // The cut is towards zero: -5905.5 becomes -5905, not -5906.
    QTest::newRow("negative coordinate") << 0 << -2000000 << 2000000 << "-1,5" << "-1,5" << -5905 << true;
    // With a minimum of 0 the minus key has no effect, so the field holds 2, which is 7874 units
    // and valid.
    QTest::newRow("minus refused where only positives are allowed") << 0 << 0 << 100000 << "-2" << "2" << 7874 << true;
    QTest::newRow("letters refused") << 0 << 0 << 100000 << "1x2" << "12" << 47244 << true;
    QTest::newRow("empty is zero, below the minimum") << 0 << 100 << 100000 << "" << "" << 100 << false;
}

void tst_layout_length::typing()
{
    QFETCH(int, unit);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, value);
    QFETCH(bool, valid);

    test_state state;
    globals().current_unit = unit;
    // The start value must lie in the range so that the input begins valid: 0 where the minimum is
    // negative, otherwise the minimum itself. In the rows that end at the minimum the value does
    // not move, so there the valid flag is what shows that the text was judged.
    host h(QStringLiteral("Width"), minimum < 0 ? 0 : minimum, minimum, maximum);
    type_into(h.input->edit(), typed);
    QCOMPARE(h.input->edit()->text(), shown);
    QCOMPARE(h.input->value(), value);
    QCOMPARE(h.input->is_valid(), valid);
    QCOMPARE(is_red(h.input->edit()), !valid);
    QCOMPARE(h.input->validate(QStringLiteral("Width")), valid);
    // Typing reports nothing; the one message of an invalid row comes from the single validate()
    // call above.
    QCOMPARE(state.reporter.messages.size(), valid ? 0 : 1);
}

void tst_layout_length::clamped_input_fails_validation()
{
    test_state state;
    host h(QStringLiteral("Track"), 1500, 100, 39370);
    QLineEdit *edit = h.input->edit();
    // Taken before any typing, because the normal text colour depends on the palette in use and
    // cannot be written as a constant.
    const QColor normal = edit->palette().color(QPalette::Text);

    type_into(edit, QStringLiteral("12,5"));
    QCOMPARE(h.input->value(), 39370);
    QVERIFY(is_red(edit));
    // The warning names the parameter by the text passed here, not by the input's label, which is
    // only "Track".
    QVERIFY(!h.input->validate(QStringLiteral("Track width")));
    QCOMPARE(state.reporter.messages.size(), 1);
    const report_message &m = state.reporter.messages.first();
    QCOMPARE(m.kind, report_kind::warning);
    QCOMPARE(m.title, QStringLiteral("Warning"));
    QCOMPARE(m.text, QStringLiteral("Track width parameter is not valid."));

    // Correcting the text makes it valid again and restores the colour.
    type_into(edit, QStringLiteral("0.5"));
    QCOMPARE(h.input->value(), 1968);
    QVERIFY(h.input->is_valid());
    QCOMPARE(edit->palette().color(QPalette::Text), normal);
    QVERIFY(h.input->validate(QStringLiteral("Track width")));
    QCOMPARE(state.reporter.messages.size(), 1);
}

void tst_layout_length::unreadable_text_takes_the_minimum()
{
    // Text the pattern refuses cannot be typed, but can be set.
    test_state state;
    // The start of 5000 is well away from the minimum, so a result of 250 can only come from the
    // fallback and not from the old value being kept.
    host h(QString(), 5000, 250, 39370);
    h.input->edit()->setText(QStringLiteral("abc"));
    QCOMPARE(h.input->value(), 250);
    QVERIFY(!h.input->is_valid());
    QVERIFY(!h.input->validate(QStringLiteral("Clearance")));
    QCOMPARE(state.reporter.last_text(), QStringLiteral("Clearance parameter is not valid."));
}

void tst_layout_length::shows_value_in_unit_taken_at_construction()
{
    test_state state;
    globals().current_unit = 0;
    // 5511 units are 1.399794 mm and 3149 are 0.799846 mm; rounded to three decimals without
    // trailing zeros they show as 1.4 and 0.8.
    host pos(QStringLiteral("X"), 5511, -2000000, 2000000);
    host size(QStringLiteral("Drill"), 3149, 0, 100000);
    QCOMPARE(pos.input->edit()->text(), QStringLiteral("1.4"));
    QCOMPARE(pos.input->unit_label()->text(), QStringLiteral("mm"));
    QCOMPARE(size.input->edit()->text(), QStringLiteral("0.8"));
    QCOMPARE(pos.input->edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Negative minimum: the pattern that takes a sign.
    auto *signed_validator = qobject_cast<const QRegExpValidator *>(pos.input->edit()->validator());
    auto *plain_validator = qobject_cast<const QRegExpValidator *>(size.input->edit()->validator());
    // A failed cast gives null, and QVERIFY leaves the function then, before the patterns are read
    // through these pointers.
    QVERIFY(signed_validator && plain_validator);
    QCOMPARE(signed_validator->regExp().pattern(), validators::signed_length().pattern());
    QCOMPARE(plain_validator->regExp().pattern(), validators::unsigned_length().pattern());

    // The unit is the one current at construction, not a later one.
    globals().current_unit = 2;
    type_into(size.input->edit(), QStringLiteral("1"));
    // 1 read as millimetres is 3937 units; read as thou, the unit now current, it would be 100.
    QCOMPARE(size.input->value(), 3937);
    QCOMPARE(size.input->unit_label()->text(), QStringLiteral("mm"));
}

void tst_layout_length::set_value_keeps_the_exact_value()
{
    test_state state;
    host h(QStringLiteral("Width"), 0, 0, 100000);
    // 1001 units are 0.254254 mm, shown as 0.254, which reads back as 1000:
    // showing a value must not change it.
    h.input->set_value(1001);
    QCOMPARE(h.input->edit()->text(), QStringLiteral("0.254"));
    QCOMPARE(h.input->value(), 1001);
    QVERIFY(h.input->is_valid());

    // Setting a value also ends an invalid state.
    type_into(h.input->edit(), QStringLiteral("99"));
    // 99 mm is about 389763 units, far above the maximum of 100000.
    QVERIFY(!h.input->is_valid());
    h.input->set_value(5905);
    QVERIFY(h.input->is_valid());
    QVERIFY(!is_red(h.input->edit()));
    QCOMPARE(h.input->edit()->text(), QStringLiteral("1.5"));
}

// The two ends are treated differently when the value comes from code: below the minimum is
// invalid, above the maximum is accepted.
void tst_layout_length::starting_value_out_of_range_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<bool>("valid");
    // minimum 1, maximum 100000
    QTest::newRow("drill 0 of an SMD pad is below the minimum") << 0 << false;
    QTest::newRow("negative from a damaged file") << -5 << false;
    QTest::newRow("the minimum itself") << 1 << true;
    // Typing such a length would limit it to 100000 and mark it invalid; given by code it stays
    // 250000 and passes, so opening a form does not alter the object.
    QTest::newRow("above the maximum from a file is kept") << 250000 << true;
}

void tst_layout_length::starting_value_out_of_range()
{
    QFETCH(int, initial);
    QFETCH(bool, valid);
    test_state state;
    globals().current_unit = 2;
    host h(QStringLiteral("Drill"), initial, 1, 100000);
    QCOMPARE(h.input->is_valid(), valid);
    QCOMPARE(is_red(h.input->edit()), !valid);
    // Even an invalid start is returned as given: 0 stays 0 and is not raised to the minimum of 1.
    QCOMPARE(h.input->value(), initial);
    QCOMPARE(h.input->validate(QStringLiteral("Drill diameter")), valid);
    if (!valid)
        QCOMPARE(state.reporter.last_text(), QStringLiteral("Drill diameter parameter is not valid."));
    // Setting the value again judges it the same way.
    host other(QStringLiteral("Drill"), 500, 1, 100000);
    other.input->set_value(initial);
    QCOMPARE(other.input->is_valid(), valid);
    QCOMPARE(is_red(other.input->edit()), !valid);
}

void tst_layout_length::set_unit_reformats()
{
    test_state state;
    host h(QStringLiteral("Width"), 1000, 0, 100000);
    // Changing the unit rewrites the text and decides how later typing is read, but leaves the
    // value alone: 1000 units become 10 thou, and 25 typed afterwards is 2500.
    h.input->set_unit(2);
    QCOMPARE(h.input->edit()->text(), QStringLiteral("10"));
    QCOMPARE(h.input->unit_label()->text(), QStringLiteral("thou"));
    QCOMPARE(h.input->value(), 1000);
    type_into(h.input->edit(), QStringLiteral("25"));
    QCOMPARE(h.input->value(), 2500);
    // 2500 units are 25 thou, or 0.635 mm, which is 635 micron.
    h.input->set_unit(5);
    QCOMPARE(h.input->unit_label()->text(), QStringLiteral("micron"));
    QCOMPARE(h.input->edit()->text(), QStringLiteral("635"));
}

// The rows sit on both sides of each limit: up to 1000 is entry 0, up to 1600 is entry 1, and
// anything wider is entry 2.
void tst_layout_length::pen_width_mode_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("entry");
    QTest::newRow("thin is Normal") << 500 << 0;
    QTest::newRow("1000 is Normal") << 1000 << 0;
    QTest::newRow("1001 is SemiBold") << 1001 << 1;
    QTest::newRow("1600 is SemiBold") << 1600 << 1;
    QTest::newRow("1601 is Bold") << 1601 << 2;
    QTest::newRow("2200 is Bold") << 2200 << 2;
}

void tst_layout_length::pen_width_mode()
{
    QFETCH(int, initial);
    QFETCH(int, entry);
    test_state state;
    host h(QStringLiteral("Pen"), initial, 0, 100000, layout_length::pen_width_mode);
    QComboBox *combo = h.input->combo();
    QVERIFY(combo);
    // This mode builds no text field or unit label, so both accessors return null and callers must
    // check the mode before using them.
    QVERIFY(!h.input->edit());
    QVERIFY(!h.input->unit_label());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("Normal"));
    QCOMPARE(combo->itemText(1), QStringLiteral("SemiBold"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Bold"));
    QCOMPARE(combo->currentIndex(), entry);
    const int widths[3] = {1000, 1600, 2200};
    // Selecting the current entry again emits no change, so the value would stay as it started:
    // 1601 shows as Bold but is not 2200. Beginning with 2 means that only this first step can be
    // skipped.
    for (int i : {2, 0, 1}) {
        if (combo->currentIndex() == i)
            continue;
        combo->setCurrentIndex(i);
        QCOMPARE(h.input->value(), widths[i]);
        QVERIFY(h.input->validate(QStringLiteral("Pen")));
    }
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_layout_length::layout_and_enabling()
{
    test_state state;
    host labelled(QStringLiteral("Height"), 1000, 0, 100000);
    layout_length *l = labelled.input;
    QCOMPARE(l->count(), 4);   // label, edit, unit, stretch
    QCOMPARE(l->itemAt(0)->widget(), static_cast<QWidget *>(l->label()));
    QCOMPARE(l->itemAt(1)->widget(), static_cast<QWidget *>(l->edit()));
    QCOMPARE(l->itemAt(2)->widget(), static_cast<QWidget *>(l->unit_label()));
    QVERIFY(l->itemAt(3)->spacerItem());
    QCOMPARE(l->label()->text(), QStringLiteral("Height"));

    host bare(QString(), 1000, 0, 100000);
    // An empty label text creates no label at all, so the items move up by one and label() is
    // null.
    QVERIFY(!bare.input->label());
    QCOMPARE(bare.input->count(), 3);

    // A layout is not a widget, and QLayout::setEnabled() only switches the layout's own work, so
    // set_enabled() has to reach each widget it holds.
    l->set_enabled(false);
    QVERIFY(!l->label()->isEnabled());
    QVERIFY(!l->edit()->isEnabled());
    QVERIFY(!l->unit_label()->isEnabled());
    l->set_enabled(true);
    QVERIFY(l->label()->isEnabled() && l->edit()->isEnabled() && l->unit_label()->isEnabled());

    host pen(QStringLiteral("Pen"), 1000, 0, 100000, layout_length::pen_width_mode);
    pen.input->set_enabled(false);
    QVERIFY(!pen.input->combo()->isEnabled());
    QVERIFY(!pen.input->label()->isEnabled());
}

QTEST_MAIN(tst_layout_length)
#include "tst_layout_length.moc"
