/*
 * Checks the form for a pad or a via, which nests length inputs in a grid and holds a set of
 * values apart from what its inputs show. The constructor fills both, the user or the setters
 * change the inputs, and read() copies them into the held values; set_layers() is different and
 * changes the held layers at once. For a pad, the type box stands for a pair of layers and decides
 * whether the drill counts. The via form has only a diameter and a drill, so read() derives the
 * shape and height and leaves the layers alone. validate() checks the inputs and reports through
 * the reporter in test_state.
 */
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "model/settings.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
struct host {
    QWidget widget;
    layout_pad_via *pv;
    // is_pad selects the form. A via gets no shape box, type box or height input, and their
    // accessors return null.
    host(bool is_pad, int shape, int width, int height, int from, int to, int drill)
        : pv(new layout_pad_via(is_pad, shape, width, height, from, to, drill))
    {
        widget.setLayout(pv);
    }
};

// Gives an empty string for an empty cell and for one that holds something other than a label, so
// a misplaced item fails a comparison instead of crashing the test.
QString label_at(QGridLayout *g, int row, int column)
{
    QLayoutItem *item = g->itemAtPosition(row, column);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// The keys reach the field only while it is enabled, so a one-sided pad must be switched to
// Through before its drill can be typed.
void type_into(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
}

class tst_layout_pad_via : public QObject {
    Q_OBJECT
private slots:
    void layers_select_the_type_data();
    void layers_select_the_type();
    void type_gives_layers_and_drill_data();
    void type_gives_layers_and_drill();
    void pad_form();
    void via_form_keeps_its_layers();
    void setters_change_inputs_only();
    void unlisted_shape_is_kept();
    void smd_pad_made_through_needs_a_drill();
    void one_sided_pad_does_not_check_its_drill();
};

void tst_layout_pad_via::layers_select_the_type_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("drill_enabled");
    QTest::newRow("7 to 8 is Through") << 7 << 8 << "Through" << true;
    QTest::newRow("7 to 7 is Top Copper") << 7 << 7 << "Top Copper" << false;
    QTest::newRow("8 to 8 is Bottom Copper") << 8 << 8 << "Bottom Copper" << false;
    // Only 7 to 7 and 8 to 8 count as one-sided. A span such as 2 to 9 shows as Through, yet
    // set_layers() keeps the exact layers.
    QTest::newRow("any other span is Through") << 2 << 9 << "Through" << true;
}

void tst_layout_pad_via::layers_select_the_type()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, type);
    QFETCH(bool, drill_enabled);
    test_state state;
    host h(true, 0, 6000, 6000, from, to, 3000);
    QCOMPARE(h.pv->type_box()->currentText(), type);
    QCOMPARE(h.pv->drill_input()->edit()->isEnabled(), drill_enabled);
    // set_layers on another form gives the same choice.
    host other(true, 0, 6000, 6000, 7, 8, 3000);
    // Starts from 7 to 8, so the one-sided rows also show that the type box and the drill field
    // follow a change after construction.
    other.pv->set_layers(from, to);
    QCOMPARE(other.pv->type_box()->currentText(), type);
    QCOMPARE(other.pv->layer_from(), from);
    QCOMPARE(other.pv->layer_to(), to);
}

void tst_layout_pad_via::type_gives_layers_and_drill_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("drill");
    QTest::addColumn<bool>("drill_enabled");
    // The drill input holds 4000; the pad held 3000.
    QTest::newRow("Through") << 0 << 7 << 8 << 4000 << true;
    // On one copper layer the drill field is disabled, so read() ignores its 4000 and the pad's
    // own 3000 stays.
    QTest::newRow("Top Copper keeps the drill held") << 1 << 7 << 7 << 3000 << false;
    QTest::newRow("Bottom Copper keeps the drill held") << 2 << 8 << 8 << 3000 << false;
}

void tst_layout_pad_via::type_gives_layers_and_drill()
{
    QFETCH(int, type);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, drill);
    QFETCH(bool, drill_enabled);
    test_state state;
    host h(true, 0, 6000, 5000, 8, 8, 3000);
    // Changes the input only. The two different numbers show which source read() used for the
    // drill.
    h.pv->set_drill(4000);
    h.pv->type_box()->setCurrentIndex(type);
    QCOMPARE(h.pv->drill_input()->edit()->isEnabled(), drill_enabled);
    h.pv->read();
    QCOMPARE(h.pv->layer_from(), from);
    QCOMPARE(h.pv->layer_to(), to);
    QCOMPARE(h.pv->drill(), drill);
    QCOMPARE(h.pv->drill_input()->edit()->isEnabled(), drill_enabled);
    QCOMPARE(h.pv->width(), 6000);
    QCOMPARE(h.pv->height(), 5000);
}

void tst_layout_pad_via::pad_form()
{
    test_state state;
    // Must come before the host, since the length inputs take their unit when they are built.
    globals().current_unit = 2;   // thou
    host h(true, 2, 6000, 5000, 7, 8, 3000);
    QGridLayout *g = h.pv;
    QCOMPARE(label_at(g, 0, 0), QStringLiteral("shape:"));
    QCOMPARE(label_at(g, 0, 2), QStringLiteral("width:"));
    QCOMPARE(label_at(g, 1, 2), QStringLiteral("height:"));
    QCOMPARE(label_at(g, 2, 0), QStringLiteral("type:"));
    QCOMPARE(label_at(g, 2, 2), QStringLiteral("drill:"));
    QVERIFY(label_at(g, 1, 0).isEmpty());
    // Needs no null check: the comparison of this cell's text above has already left the function
    // if there is no label here.
    auto *label = qobject_cast<QLabel *>(g->itemAtPosition(0, 0)->widget());
    QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(g->itemAtPosition(0, 1)->widget(), static_cast<QWidget *>(h.pv->shape_box()));
    QCOMPARE(g->itemAtPosition(2, 1)->widget(), static_cast<QWidget *>(h.pv->type_box()));
    // The length inputs are layouts nested in the grid, so their cells are compared through
    // layout(); widget() would be null there.
    QCOMPARE(g->itemAtPosition(0, 3)->layout(), static_cast<QLayout *>(h.pv->width_input()));
    QCOMPARE(g->itemAtPosition(1, 3)->layout(), static_cast<QLayout *>(h.pv->height_input()));
    QCOMPARE(g->itemAtPosition(2, 3)->layout(), static_cast<QLayout *>(h.pv->drill_input()));
    QStringList shapes;
    for (int i = 0; i < h.pv->shape_box()->count(); ++i)
        shapes << h.pv->shape_box()->itemText(i);
    QCOMPARE(shapes, QStringList({"Round", "Rectangle", "Rounded Rectangle"}));
    QCOMPARE(h.pv->shape_box()->currentIndex(), 2);
    QCOMPARE(h.pv->width_input()->edit()->text(), QStringLiteral("60"));
    QCOMPARE(h.pv->width_input()->unit_label()->text(), QStringLiteral("thou"));
    for (layout_length *l : {h.pv->width_input(), h.pv->height_input(), h.pv->drill_input()}) {
        QCOMPARE(l->input_mode(), layout_length::length_mode);
        // The minimum of 1 is what makes a width, height or drill of 0 invalid.
        QCOMPARE(l->minimum(), 1);
        QCOMPARE(l->maximum(), 100000);
    }

    h.pv->shape_box()->setCurrentIndex(1);
    type_into(h.pv->width_input()->edit(), QStringLiteral("70"));
    type_into(h.pv->height_input()->edit(), QStringLiteral("40"));
    QCOMPARE(h.pv->shape(), 2);   // nothing is taken before read()
    h.pv->read();
    QCOMPARE(h.pv->shape(), 1);
    QCOMPARE(h.pv->width(), 7000);
    QCOMPARE(h.pv->height(), 4000);
    QVERIFY(h.pv->validate("Pad width", "Pad height", "Drill diameter"));
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_layout_pad_via::via_form_keeps_its_layers()
{
    test_state state;
    globals().current_unit = 2;
    // Shape 1 and a height unequal to the width are given on purpose, so the round shape and equal
    // height found later must come from read().
    host h(false, 1, 5000, 4000, 8, 8, 2500);
    QGridLayout *g = h.pv;
    QCOMPARE(label_at(g, 0, 0), QStringLiteral("diameter:"));
    QCOMPARE(label_at(g, 1, 0), QStringLiteral("drill:"));
    QCOMPARE(g->itemAtPosition(0, 1)->layout(), static_cast<QLayout *>(h.pv->width_input()));
    QCOMPARE(g->itemAtPosition(1, 1)->layout(), static_cast<QLayout *>(h.pv->drill_input()));
    QVERIFY(!h.pv->shape_box());
    QVERIFY(!h.pv->type_box());
    QVERIFY(!h.pv->height_input());
    QCOMPARE(g->rowCount(), 2);

    type_into(h.pv->width_input()->edit(), QStringLiteral("55"));
    type_into(h.pv->drill_input()->edit(), QStringLiteral("30"));
    h.pv->read();
    QCOMPARE(h.pv->shape(), 0);
    QCOMPARE(h.pv->width(), 5500);
    // A via has one diameter: 55 thou typed as the width gives 5500 for both width and height.
    QCOMPARE(h.pv->height(), 5500);
    // Both layers are 8, which on a pad would disable the drill; a via still takes it from the
    // input, 30 thou giving 3000.
    QCOMPARE(h.pv->drill(), 3000);
    QCOMPARE(h.pv->layer_from(), 8);
    QCOMPARE(h.pv->layer_to(), 8);
}

void tst_layout_pad_via::setters_change_inputs_only()
{
    test_state state;
    host h(true, 0, 6000, 6000, 7, 8, 3000);
    h.pv->set_shape(1);
    h.pv->set_width(8000);
    h.pv->set_height(9000);
    h.pv->set_drill(4500);
    // Until read() runs, the held values are still those given to the constructor.
    QCOMPARE(h.pv->shape(), 0);
    QCOMPARE(h.pv->width(), 6000);
    QCOMPARE(h.pv->drill(), 3000);
    QCOMPARE(h.pv->width_input()->value(), 8000);
    QCOMPARE(h.pv->height_input()->value(), 9000);
    QCOMPARE(h.pv->drill_input()->value(), 4500);
    h.pv->read();
    QCOMPARE(h.pv->shape(), 1);
    QCOMPARE(h.pv->width(), 8000);
    QCOMPARE(h.pv->height(), 9000);
    QCOMPARE(h.pv->drill(), 4500);
}

void tst_layout_pad_via::unlisted_shape_is_kept()
{
    test_state state;
    host h(true, 7, 6000, 6000, 7, 8, 3000);
    // Shape 7 has no entry, so the box has no selection. read() must then leave the held shape
    // alone, as storing the index would turn 7 into -1.
    QCOMPARE(h.pv->shape_box()->currentIndex(), -1);
    h.pv->read();
    QCOMPARE(h.pv->shape(), 7);
}

void tst_layout_pad_via::smd_pad_made_through_needs_a_drill()
{
    // An SMD pad has drill 0: switched to Through it must not pass as a
    // through pad without a hole.
    test_state state;
    host h(true, 1, 6000, 4000, 7, 7, 0);
    QLineEdit *drill = h.pv->drill_input()->edit();
    QVERIFY(!drill->isEnabled());
    // The layers follow from the type only in read(), but the drill field has to react at once so
    // that the user can fill it in.
    h.pv->type_box()->setCurrentIndex(layout_pad_via::through);
    QVERIFY(drill->isEnabled());
    // The 0 was in the field all along; now that the drill counts, it lies below the minimum of 1
    // and blocks validate().
    QCOMPARE(drill->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(!h.pv->validate("Pad width", "Pad height", "Drill diameter"));
    QCOMPARE(state.reporter.last_text(), QStringLiteral("Drill diameter parameter is not valid."));

    type_into(drill, QStringLiteral("0.8"));
    QVERIFY(h.pv->validate("Pad width", "Pad height", "Drill diameter"));
    h.pv->read();
    // 0.8 mm is 3149.6 units, cut to 3149.
    QCOMPARE(h.pv->drill(), 3149);
    QCOMPARE(h.pv->layer_from(), int(LAYER_COPPER_TOP));
    QCOMPARE(h.pv->layer_to(), int(LAYER_COPPER_BOTTOM));
}

void tst_layout_pad_via::one_sided_pad_does_not_check_its_drill()
{
    test_state state;
    host h(true, 1, 6000, 4000, 8, 8, 0);
    // The drill of 0 is below its input's minimum, but with the type Bottom Copper validate()
    // passes over it and read() keeps the 0.
    QVERIFY(h.pv->validate("Pad width", "Pad height", "Drill diameter"));
    h.pv->read();
    QCOMPARE(h.pv->drill(), 0);
    // Width and height are still checked, in order.
    type_into(h.pv->height_input()->edit(), QStringLiteral("0"));
    // Typed after the height, so the message about the width shows that validate() goes by its own
    // order and stops at the first failure.
    type_into(h.pv->width_input()->edit(), QStringLiteral("0"));
    QVERIFY(!h.pv->validate("Pad width", "Pad height", "Drill diameter"));
    QCOMPARE(state.reporter.messages.size(), 1);
    QCOMPARE(state.reporter.last_text(), QStringLiteral("Pad width parameter is not valid."));
}

QTEST_MAIN(tst_layout_pad_via)
#include "tst_layout_pad_via.moc"
