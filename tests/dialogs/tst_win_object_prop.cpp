/*
 * Drives the object properties dialog the way a user would, for one fixture object at a time, and
 * checks what it shows, what it refuses and what it hands back. Test tables name an input and a
 * value as text; apply() turns such a pair into key strokes, box choices or button states, and
 * check_results() reads the outcome back by name through result(). The path is the same in most
 * tests: build a prop_fixture, add an object, set its fields, construct the dialog, edit, click
 * Ok. Object fields must be set before construction, because the expected inputs and the
 * comparison in changed() start from them. The dialog writes to its own values, so the object
 * stays usable for a second dialog.
 */
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_unicode_input.h"
#include "object_prop_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The inputs a page shows, by name, in a fixed order.
QStringList inputs_of(const win_object_prop &d)
{
    QStringList names;
    // The dialog leaves the pointer of an input that its page lacks null, so a non-null pointer is
    // the sign that the input exists. The calls below fix the order in which the tables must list
    // the names.
    auto has = [&](const void *p, const char *name) {
        if (p)
            names << QString::fromLatin1(name);
    };
    has(d.pen_width_input, "pen");
    has(d.fill_check, "fill");
    has(d.font_input, "font");
    has(d.text_edit, "text");
    has(d.keyboard_button, "keyboard");
    has(d.mirror_check, "mirror");
    has(d.number_edit, "number");
    has(d.shape_box, "shape");
    has(d.show_name_check, "show name");
    // Pads and vias share one input widget, and is_pad() tells which form it took. With no such
    // widget the name falls to "via", but has() then drops it because the pointer is null.
    has(d.pad_via_input, d.pad_via_input && d.pad_via_input->is_pad() ? "pad" : "via");
    has(d.grid_box, "grid");
    has(d.orientation_picture, "orientation");
    has(d.ok_button, "buttons");
    return names;
}

// Returns the row of the dialog's top grid whose nested layout holds the Ok button, or -1 when
// there is none. Only layouts placed directly in the grid are looked at, so a button row nested
// one level deeper would also give -1.
int button_row(win_object_prop &d)
{
    auto *grid = qobject_cast<QGridLayout *>(d.layout());
    for (int i = 0; i < grid->count(); ++i) {
        QLayout *l = grid->itemAt(i)->layout();
        // A page without buttons has a null ok_button and must end at -1, the row the tables give
        // for kinds without a page.
        if (l && d.ok_button && l->indexOf(d.ok_button) >= 0) {
            int row, column, rows, columns;
            // The spans are filled in only because getItemPosition() demands all four; the row
            // alone matters here.
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            return row;
        }
    }
    return -1;
}

// Replaces the content by key events, so the edit's validator and its editing signals take part as
// they do for a user. The explicit Delete makes an empty text work too: keyClicks() would then
// send nothing, and the old content would otherwise stay.
void type_into(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Makes one edit of the page as a user would; value is the typed text, the
// entry text of a box, or "1"/"0" for a check box.
void apply(win_object_prop &d, const QString &field, const QString &value)
{
    // Picks an entry by its visible text, so renaming an entry breaks the tables that use it. A
    // failed check in here returns from the lambda only, but QtTest still records the failure for
    // the running row.
    auto choose = [&](QComboBox *box) {
        QVERIFY(box);
        const int i = box->findText(value);
        QVERIFY2(i >= 0, qPrintable(value));
        box->setCurrentIndex(i);
    };
    // Names are those of the data tables, not of the members: "pen" types a length while "pen
    // entry" picks from the combo of the same input. An orientation letter becomes a button index
    // through its place in "TBLR", so "B" checks button 1. An empty field is accepted and does
    // nothing; an unknown one fails the test, which catches a misspelt table row.
    if (field == "text") type_into(d.text_edit, value);
    else if (field == "number") type_into(d.number_edit, value);
    else if (field == "pen") type_into(d.pen_width_input->edit(), value);
    else if (field == "pen entry") choose(d.pen_width_input->combo());
    else if (field == "shape") choose(d.shape_box);
    else if (field == "grid") choose(d.grid_box);
    else if (field == "size") choose(d.font_input->size_box());
    else if (field == "bold") d.font_input->bold_button()->setChecked(value == "1");
    else if (field == "fill") d.fill_check->setChecked(value == "1");
    else if (field == "mirror") d.mirror_check->setChecked(value == "1");
    else if (field == "show name") d.show_name_check->setChecked(value == "1");
    else if (field == "orientation") d.orientation_buttons[QString("TBLR").indexOf(value)]->setChecked(true);
    else if (field == "pad shape") choose(d.pad_via_input->shape_box());
    else if (field == "type") choose(d.pad_via_input->type_box());
    else if (field == "width") type_into(d.pad_via_input->width_input()->edit(), value);
    else if (field == "height") type_into(d.pad_via_input->height_input()->edit(), value);
    else if (field == "drill") type_into(d.pad_via_input->drill_input()->edit(), value);
    else if (!field.isEmpty()) QFAIL(qPrintable("unknown field " + field));
}

// Looks up one result field by its table name and wraps it in a variant that check_results() can
// compare as text. A new name needs a line here before a table can use it.
QVariant result(const object_properties &v, const QString &name)
{
    if (name == "pen_width") return v.pen_width;
    if (name == "fill") return v.fill;
    if (name == "text") return v.text;
    // The int conversion makes the variant hold a number, so that its text is "10" and not a
    // character.
    if (name == "text_height") return int(v.text_height);
    if (name == "bold") return v.bold;
    if (name == "italic") return v.italic;
    // A zero position becomes an empty string; converted directly it would be a string of one null
    // character, which no table text would match.
    if (name == "text_position") return v.text_position ? QString(QChar(v.text_position)) : QString();
    if (name == "number") return v.number;
    if (name == "shape") return int(v.shape);
    if (name == "width") return v.width;
    if (name == "height") return v.height;
    if (name == "drill") return v.drill;
    // Both layers are joined into one text, so a through pad reads "7-8" and a pad on top copper
    // "7-7".
    if (name == "layers") return QString("%1-%2").arg(v.layer).arg(v.layer_to);
    if (name == "text_mirror") return v.text_mirror;
    // The invalid variant marks an unknown name, which check_results() reports instead of
    // comparing.
    return QVariant();
}

// Compares "name=value" pairs with the result values.
void check_results(const object_properties &v, const QStringList &expected)
{
    for (const QString &pair : expected) {
        // Only the first '=' splits the pair, so the wanted value may itself contain one. For
        // "pen_width=1250" the name is pen_width and the wanted text 1250.
        const QString name = pair.section('=', 0, 0);
        const QString want = pair.section('=', 1);
        const QVariant got = result(v, name);
        QVERIFY2(got.isValid(), qPrintable(name));
        // Numbers are compared as text, and a whole pen width prints without decimals. A boolean
        // variant prints as true or false while the tables write 1 or 0, so the wanted text is
        // translated first; anything but "1" counts as false.
        QCOMPARE(got.toString(), got.type() == QVariant::Bool ? (want == "1" ? QString("true") : QString("false"))
                                                              : want);
    }
}

} // namespace

// QtTest pairs each slot with the slot of the same name plus "_data", runs that one first and then
// calls the test once per row. Every row builds its own fixture and dialog, so rows do not depend
// on each other.
class tst_win_object_prop : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void labels_and_entries();
    void validation_data();
    void validation();
    void results_and_changed_data();
    void results_and_changed();
    void kept_and_forced_data();
    void kept_and_forced();
    void cancel_keeps_the_object_values();
    void fill_greys_the_pen_width();
    void pad_number_locked_in_a_project();
    void orientation_pictures();
    void keyboard_button_inserts_characters();
    void smd_pad_made_through_needs_a_drill();
};

// One row per object kind, plus a second one for text, whose page differs between schematic and
// board. The groups and inputs are complete lists in order, so an extra input on a page fails as
// surely as a missing one. The last column is the grid row that button_row() must find.
void tst_win_object_prop::pages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("board");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("row");

    QTest::newRow("wire") << 0 << true << "Wire Properties" << QStringList{"Track"} << QStringList{"pen", "buttons"} << 1;
    QTest::newRow("polyline") << 1 << false << "Polyline Properties" << QStringList{"Polyline"}
                              << QStringList{"pen", "buttons"} << 1;
    QTest::newRow("ellipse") << 2 << false << "Circle Properties" << QStringList{"Circle"}
                             << QStringList{"pen", "fill", "buttons"} << 1;
    QTest::newRow("rectangle") << 3 << true << "Rectangle Properties" << QStringList{"Rect"}
                               << QStringList{"pen", "fill", "buttons"} << 1;
    QTest::newRow("polygon") << 4 << true << "Polygon Properties" << QStringList{"Polygon"}
                             << QStringList{"pen", "fill", "buttons"} << 1;
    QTest::newRow("text, schematic") << 5 << false << "Text Properties" << QStringList{"Font Properties", "Text"}
                                     << QStringList{"font", "text", "keyboard", "buttons"} << 2;
    // The mirror box is the only difference from the schematic row: it is offered for a text on a
    // board only.
    QTest::newRow("text, board") << 5 << true << "Text Properties" << QStringList{"Font Properties", "Text"}
                                 << QStringList{"font", "text", "keyboard", "mirror", "buttons"} << 2;
    // An empty title, empty lists and row -1 describe a kind that has no page. pages() takes the
    // empty input list as the sign for that and then also expects Ok to be refused.
    QTest::newRow("ident") << 6 << false << "" << QStringList{} << QStringList{} << -1;
    QTest::newRow("value") << 7 << false << "" << QStringList{} << QStringList{} << -1;
    QTest::newRow("pin") << 8 << false << "Pin Properties" << QStringList{"General", "Orientation"}
                         << QStringList{"text", "number", "shape", "orientation", "buttons"} << 3;
    QTest::newRow("pad") << 9 << true << "Pad Properties" << QStringList{"General", "Shape and drill options"}
                         << QStringList{"number", "pad", "buttons"} << 1;
    QTest::newRow("via") << 10 << true << "Via Properties" << QStringList{"Shape and drill options"}
                         << QStringList{"via", "buttons"} << 1;
    QTest::newRow("port") << 11 << false << "Module Port Properties" << QStringList{"General", "Orientation"}
                          << QStringList{"text", "shape", "orientation", "buttons"} << 3;
    QTest::newRow("power") << 12 << false << "Power Port Properties" << QStringList{"General"}
                           << QStringList{"text", "shape", "show name", "buttons"} << 3;
    QTest::newRow("ground plane") << 13 << true << "Ground Properties" << QStringList{"Ground Plane"}
                                  << QStringList{"pen", "text", "shape", "grid", "buttons"} << 1;
    QTest::newRow("special") << 14 << true << "" << QStringList{} << QStringList{} << -1;
    // A partpin gets the same page as a pin, title included.
    QTest::newRow("partpin") << 15 << false << "Pin Properties" << QStringList{"General", "Orientation"}
                             << QStringList{"text", "number", "shape", "orientation", "buttons"} << 3;
}

void tst_win_object_prop::pages()
{
    QFETCH(int, kind);
    QFETCH(bool, board);
    QFETCH(QString, title);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, inputs);
    QFETCH(int, row);
    // The fixture's flag means schematic, hence the negation of the board column.
    prop_fixture f(!board);
    myObject *o = f.add(kind);
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    // The static answer must agree with the page that is really built, since a caller can ask it
    // before making a dialog.
    QCOMPARE(win_object_prop::has_page(kind), !inputs.isEmpty());
    QCOMPARE(d.windowTitle(), title);
    QVERIFY(d.isModal());
    QStringList shown;
    // findChildren() follows the order in which children were added, so the titles are checked for
    // sequence as well as for presence.
    for (QGroupBox *g : d.findChildren<QGroupBox *>())
        shown << g->title();
    QCOMPARE(shown, groups);
    QCOMPARE(inputs_of(d), inputs);
    QCOMPARE(button_row(d), row);
    // The layout and its margins are checked for the kinds without a page too, so the dialog must
    // install its grid even when it has nothing to put in it.
    auto *grid = qobject_cast<QGridLayout *>(d.layout());
    QCOMPARE(grid->spacing(), 6);
    QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
    if (d.ok_button) {
        QCOMPARE(d.ok_button->text(), QStringLiteral("Ok"));
        QVERIFY(d.ok_button->autoDefault());
        QCOMPARE(d.cancel_button->text(), QStringLiteral("Cancel"));
        QVERIFY(!d.cancel_button->autoDefault());
    }
    // Pen widths: pen-width mode on a schematic, except a wire's.
    if (d.pen_width_input) {
        // For example a polyline on a schematic gives true and the same polyline on a board gives
        // false. Wires and ground planes give false on both.
        const bool by_width = kind != OBJ_WIRE && kind != OBJ_GROUNDPLANE && !board;
        QCOMPARE(d.pen_width_input->input_mode() == layout_length::pen_width_mode, by_width);
        // The limits are in file units, 100 to a thou: 1000000 is 10000 thou, which is why the
        // validation rows can use 10001 as a width just above the limit.
        QCOMPARE(d.pen_width_input->minimum(), 0);
        QCOMPARE(d.pen_width_input->maximum(), 1000000);
    }
    // With no page, Ok cannot be had, and nothing is ever a change.
    if (inputs.isEmpty()) {
        // A QDialog's result starts at 0, which is also Rejected, so an accept() that simply
        // returns passes here.
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.changed());
    }
}

// Compares the visible wording of pages: the labels in order with their alignment, the entries of
// the shape box, and the extra boxes of a ground plane. The entry order matters beyond looks,
// because the results tables expect an entry's index as the stored shape.
void tst_win_object_prop::labels_and_entries()
{
    prop_fixture f(false);
    struct row { int kind; QStringList labels; QStringList entries; };
    const row rows[] = {
        {OBJ_PIN, {"Number:", "Name:", "Shape:"}, {"None", "Line", "Clock", "Dot", "Dot Clock"}},
        {OBJ_PORT, {"Name:", "Shape:"}, {"Generic", "Input", "Output", "Bidirectional"}},
        {OBJ_POWER, {"Name:", "Shape:"}, {"Power Ground", "Signal Ground", "Earth Ground", "Circle Power", "Bar Power"}},
        {OBJ_GROUNDPLANE, {"Net:", "Spacing:", "Grid:", "Style:", "Pads:"}, {"Full", "Medium", "Thin"}},
        {OBJ_RECTANGLE, {"Pen Width:"}, {}},
    };
    for (const row &r : rows) {
        win_object_prop d(nullptr, Qt::WindowFlags(), f.add(r.kind));
        QStringList labels;
        // The colon separates field captions from other labels on the page, such as a unit name or
        // a picture.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->text().endsWith(':')) {
                labels << l->text();
                QCOMPARE(l->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            }
        QCOMPARE(labels, r.labels);
        QStringList entries;
        // A page without a shape box leaves the list empty, which is what the rectangle row
        // expects.
        if (d.shape_box)
            for (int i = 0; i < d.shape_box->count(); ++i)
                entries << d.shape_box->itemText(i);
        QCOMPARE(entries, r.entries);
    }
    win_object_prop g(nullptr, Qt::WindowFlags(), f.add(OBJ_GROUNDPLANE));
    QCOMPARE(g.grid_box->count(), 3);
    QCOMPARE(g.grid_box->itemText(0), QStringLiteral("10 thou"));
    QCOMPARE(g.grid_box->itemText(2), QStringLiteral("50 thou"));
    // An entry of 50 thou is stored as a width of 5000, so 25 thou corresponds to 2500.
    QCOMPARE(g.grid_box->currentText(), QStringLiteral("25 thou"));
    // Pads: Solid (a plane read without the attribute) or Thermal; the
    // choice is the plane's, and changing it is a change.
    QCOMPARE(g.pads_box->count(), 2);
    QCOMPARE(g.pads_box->itemText(0), QStringLiteral("Solid"));
    QCOMPARE(g.pads_box->itemText(1), QStringLiteral("Thermal"));
    QCOMPARE(g.pads_box->currentIndex(), 0);
    // The pads choice has no field of its own: it is returned in fill, where index 1, Thermal,
    // means true. The fixture's plane starts at Solid, so this single step must count as a change.
    g.pads_box->setCurrentIndex(1);
    g.accept();
    QVERIFY(g.values.fill);
    QVERIFY(g.changed());
    QCOMPARE(f.add(OBJ_TEXT) != nullptr, true);
    win_object_prop t(nullptr, Qt::WindowFlags(), f.add(OBJ_TEXT));
    QVERIFY(!t.keyboard_button->isCheckable());
    QVERIFY(t.keyboard_button->autoRaise());
    QVERIFY(!t.keyboard_button->icon().availableSizes().isEmpty());
    QCOMPARE(t.font_input->height(), 10);
    // There is no focus widget until the window is active, so the wait has to come before the
    // focus check.
    t.show();
    QVERIFY(QTest::qWaitForWindowActive(&t));
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.text_edit));
}

// Each row makes one edit and names the warning that Ok must give. The file type is a column
// because the rule for pad numbers depends on it, and the neighbours that validation() adds supply
// the numbers already in use.
void tst_win_object_prop::validation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("file_type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");   // empty: accepted

    // Each document also holds a pin, a partpin and a pad numbered 2 (and 3).
    const int project = FILE_PROJECT, symbol = FILE_SYMBOL, footprint = FILE_FOOTPRINT;
    QTest::newRow("wire width too large") << 0 << project << "pen" << "20000" << "Pen width parameter is not valid.";
    // 10001 thou is 1000100 units, just above the maximum of 1000000.
    QTest::newRow("rectangle width") << 3 << project << "pen" << "10001" << "Pen width parameter is not valid.";
    QTest::newRow("empty text") << 5 << project << "text" << "" << "Text can't be empty";
    // Blanks count as content for a text, while ports and power ports below refuse them. The
    // difference matches their results: those two are trimmed and a text is not.
    QTest::newRow("blank text is text") << 5 << project << "text" << "   " << "";
    QTest::newRow("pin without number") << 8 << symbol << "number" << "" << "Number can't be empty";
    QTest::newRow("pin number of another pin") << 8 << symbol << "number" << "2" << "Duplicated Number. Change it.";
    // Pins and partpins share one set of numbers, so each is refused a number held by the other.
    QTest::newRow("pin number of a partpin") << 8 << symbol << "number" << "3" << "Duplicated Number. Change it.";
    QTest::newRow("partpin number of a pin") << 15 << project << "number" << "2" << "Duplicated Number. Change it.";
    // The object under edit has number 1 and must be left out of the search for duplicates, or an
    // untouched dialog could never be accepted.
    QTest::newRow("pin keeps its own number") << 8 << symbol << "number" << "1" << "";
    QTest::newRow("pin, empty name") << 8 << symbol << "text" << "" << "";
    QTest::newRow("pad without number, footprint") << 9 << footprint << "number" << "" << "Number can't be empty";
    QTest::newRow("pad number taken, footprint") << 9 << footprint << "number" << "2" << "Duplicated Number. Change it.";
    // Number 3 belongs to the partpin alone, and pads compete only with other pads.
    QTest::newRow("pad number of a pin is free") << 9 << footprint << "number" << "3" << "";
    // The same clash that is refused in a footprint is accepted in a project, where number 2 may
    // occur on several pads.
    QTest::newRow("pad number taken, project") << 9 << project << "number" << "2" << "";
    QTest::newRow("pad width 0") << 9 << footprint << "width" << "0" << "Pad width parameter is not valid.";
    // 1001 thou is 100100 units; the limit for a pad's size is lower than the one for a pen width.
    QTest::newRow("pad height too large") << 9 << footprint << "height" << "1001" << "Pad height parameter is not valid.";
    QTest::newRow("pad drill 0") << 9 << project << "drill" << "0" << "Drill diameter parameter is not valid.";
    QTest::newRow("via diameter 0") << 10 << project << "width" << "0" << "Via Diameter parameter is not valid.";
    QTest::newRow("via drill 0") << 10 << project << "drill" << "0" << "Drill parameter is not valid.";
    QTest::newRow("blank port") << 11 << project << "text" << "  " << "Text can't be empty";
    QTest::newRow("blank power") << 12 << project << "text" << " \t" << "Text can't be empty";
    // The spacing of a ground plane is entered through the pen width input, so its warning speaks
    // of the pen width.
    QTest::newRow("ground plane spacing") << 13 << project << "pen" << "10001" << "Pen width parameter is not valid.";
}

void tst_win_object_prop::validation()
{
    QFETCH(int, kind);
    QFETCH(int, file_type);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Puts the object in the sort of document that suits its kind; the rest of the kinds in the
    // table go on a board.
    const bool schematic = kind == OBJ_PIN || kind == OBJ_PARTPIN || kind == OBJ_PORT || kind == OBJ_POWER
                           || kind == OBJ_TEXT;
    prop_fixture f(schematic, file_type);
    // These must exist before the dialog checks for duplicates. The object under test is added
    // last and keeps number 1, so it clashes with nothing until the row's edit is made.
    f.add(OBJ_PIN)->number = 2;
    f.add(OBJ_PARTPIN)->number = 3;
    f.add(OBJ_PAD)->number = 2;
    myObject *o = f.add(kind);
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    // Typed as keys, the tab in the blank power row would move the focus instead of entering a
    // character, so texts are set directly.
    if (field == "text")
        d.text_edit->setText(typed);   // the line edit takes any text
    else
        apply(d, field, typed);
    QTest::mouseClick(d.ok_button, Qt::LeftButton);
    // An accepted row ends here; the checks further down are for refusals only.
    if (message.isEmpty()) {
        QCOMPARE(f.state.reporter.messages.size(), 0);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        return;
    }
    // Exactly one message: validation must stop at its first complaint and not list several.
    QCOMPARE(f.state.reporter.messages.size(), 1);
    const report_message &m = f.state.reporter.messages.first();
    QCOMPARE(m.kind, report_kind::warning);
    QCOMPARE(m.title, QStringLiteral("Warning"));
    QCOMPARE(m.text, message);
    // Refused: still open, inputs as they were, nothing filled in.
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    if (field == "text")
        QCOMPARE(d.text_edit->text(), typed);
    // The results must still equal the object's fields, so the dialog may copy its inputs to
    // values only after all of its checks have passed.
    QCOMPARE(d.values.text, o->text);
    QCOMPARE(d.values.number, o->number);
    QCOMPARE(d.values.width, o->width);
    QCOMPARE(d.values.drill, o->drill);
}

// Each row lists the edits, the result fields worth checking and whether changed() must be true.
// Results not named in a row are not compared, so fields that should survive an edit are listed on
// purpose, such as the layers in "wire width".
void tst_win_object_prop::results_and_changed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("board");
    QTest::addColumn<QStringList>("edits");     // "field=value"
    QTest::addColumn<QStringList>("results");   // "name=value"
    QTest::addColumn<bool>("changed");

    // Objects start as prop_fixture::add makes them: pen 1000, text "A1",
    // height 10, 'R', number 1, shape 1, 6000 x 5000, drill 3000, layers
    // 7-8 on a board and 2-2 on a schematic. Lengths are typed in thou.
    // Ok keeps what the page does not show: a wire's text and text position.
    QTest::newRow("wire unchanged") << 0 << true << QStringList{} << QStringList{"pen_width=1000", "text=A1", "text_position=R"} << false;
    // 12.5 thou times 100 units gives 1250; fractions of a thou are kept.
    QTest::newRow("wire width") << 0 << true << QStringList{"pen=12.5"} << QStringList{"pen_width=1250", "layers=7-8"} << true;
    // On a schematic the pen width is picked by name, and the entry Bold stands for 2200.
    QTest::newRow("polyline pen entry") << 1 << false << QStringList{"pen entry=Bold"} << QStringList{"pen_width=2200"} << true;
    QTest::newRow("polyline on a board") << 1 << true << QStringList{"pen=20"} << QStringList{"pen_width=2000"} << true;
    QTest::newRow("rectangle fill") << 3 << false << QStringList{"fill=1"} << QStringList{"fill=1", "pen_width=1000", "width=6000", "height=5000"} << true;
    QTest::newRow("ellipse width") << 2 << true << QStringList{"pen=5"} << QStringList{"pen_width=500", "fill=0"} << true;
    QTest::newRow("polygon unchanged") << 4 << true << QStringList{} << QStringList{"pen_width=1000"} << false;
    QTest::newRow("text") << 5 << false << QStringList{"text=R5"} << QStringList{"text=R5", "text_height=10", "text_position=R"} << true;
    QTest::newRow("text size 100") << 5 << false << QStringList{"size=100"} << QStringList{"text_height=100"} << true;
    QTest::newRow("text size 8") << 5 << false << QStringList{"size=8"} << QStringList{"text_height=8"} << true;
    QTest::newRow("text bold") << 5 << true << QStringList{"bold=1"} << QStringList{"bold=1", "italic=0"} << true;
    QTest::newRow("text mirror on a board") << 5 << true << QStringList{"mirror=1"} << QStringList{"text_mirror=1"} << true;
    // Dot Clock is the fifth entry, hence shape 4. The height goes from the fixture's 10 to 8
    // although no edit asked for it, because a pin's name has a fixed height.
    QTest::newRow("pin name and shape") << 8 << false << QStringList{"text=CLK", "shape=Dot Clock"}
                                        << QStringList{"text=CLK", "shape=4", "text_height=8", "bold=0"} << true;
    // The blanks around a pin name are kept, in contrast to the port name below, which is trimmed.
    QTest::newRow("pin name as typed") << 8 << false << QStringList{"text= EN "} << QStringList{"text= EN "} << true;
    QTest::newRow("pin number") << 8 << false << QStringList{"number=12"} << QStringList{"number=12"} << true;
    QTest::newRow("pin orientation") << 8 << false << QStringList{"orientation=T"} << QStringList{"text_position=T"} << true;
    QTest::newRow("partpin keeps its gate") << 15 << false << QStringList{"number=7"} << QStringList{"number=7", "drill=3000"} << true;
    // A one-sided pad has the same layer at both ends. The drill stays at 3000, so switching the
    // type back later does not lose the hole size.
    QTest::newRow("pad to top copper") << 9 << true << QStringList{"type=Top Copper"} << QStringList{"layers=7-7", "drill=3000"} << true;
    QTest::newRow("pad shape and size") << 9 << true << QStringList{"pad shape=Round", "width=70", "height=40"}
                                        << QStringList{"shape=0", "width=7000", "height=4000"} << true;
    QTest::newRow("pad drill") << 9 << true << QStringList{"drill=35"} << QStringList{"drill=3500", "layers=7-8"} << true;
    QTest::newRow("pad number") << 9 << true << QStringList{"number=4"} << QStringList{"number=4"} << true;
    // A via has one diameter: 55 thou sets width and height to 5500 alike, and the shape is forced
    // from the fixture's 1 to 0.
    QTest::newRow("via diameter") << 10 << true << QStringList{"width=55"} << QStringList{"width=5500", "height=5500", "shape=0", "layers=7-8"} << true;
    QTest::newRow("via drill") << 10 << true << QStringList{"drill=20"} << QStringList{"drill=2000"} << true;
    QTest::newRow("port trimmed") << 11 << false << QStringList{"text=  IN1 "} << QStringList{"text=IN1", "fill=0"} << true;
    QTest::newRow("port orientation and shape") << 11 << false << QStringList{"orientation=B", "shape=Input"}
                                                << QStringList{"text_position=B", "shape=1"} << true;
    // A power port stores its "show name" choice in fill, and the text position must not move with
    // it.
    QTest::newRow("power show name") << 12 << false << QStringList{"show name=1"} << QStringList{"fill=1", "text_position=R"} << true;
    QTest::newRow("power shape") << 12 << false << QStringList{"shape=Bar Power"} << QStringList{"shape=4", "text_position=R"} << true;
    QTest::newRow("ground to ground keeps its side") << 12 << false << QStringList{"shape=Earth Ground"}
                                                     << QStringList{"shape=2", "text_position=R"} << true;
    // A ground plane stores its grid in width and, as the next row shows, its spacing in
    // pen_width.
    QTest::newRow("ground plane grid") << 13 << true << QStringList{"grid=50 thou"} << QStringList{"width=5000"} << true;
    QTest::newRow("ground plane spacing") << 13 << true << QStringList{"pen=10"} << QStringList{"pen_width=1000"} << true;
    QTest::newRow("ground plane net and style") << 13 << true << QStringList{"text=GND", "shape=Thin"}
                                                << QStringList{"text=GND", "shape=2"} << true;
}

void tst_win_object_prop::results_and_changed()
{
    QFETCH(int, kind);
    QFETCH(bool, board);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, results);
    QFETCH(bool, changed);
    prop_fixture f(!board);
    myObject *o = f.add(kind);
    // A copy taken before the dialog exists, for the check at the end that the object itself was
    // left alone.
    const object_properties before = object_properties::of(*o);
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    // Edits are made in the order the row lists them, and only the first '=' separates the field,
    // so a typed value may contain more.
    for (const QString &e : edits)
        apply(d, e.section('=', 0, 0), e.section('=', 1));
    QTest::mouseClick(d.ok_button, Qt::LeftButton);
    QVERIFY2(f.state.reporter.messages.isEmpty(), qPrintable(f.state.reporter.last_text()));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    check_results(d.values, results);
    QCOMPARE(d.changed(), changed);
    // The dialog never changes the object.
    QCOMPARE(object_properties::of(*o).text, before.text);
    QCOMPARE(o->pen_width, before.pen_width);
    QCOMPARE(o->width, before.width);
    QCOMPARE(int(o->layer_to), int(before.layer_to));
}

// Covers objects whose fields no input can represent, or whose fields the page overrides. Ok is
// clicked without an edit in each row, and changed() must be false throughout: neither kept nor
// forced values may count as a change by the user.
void tst_win_object_prop::kept_and_forced_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("board");
    QTest::addColumn<QStringList>("object");    // "field=value" set on the object first
    QTest::addColumn<QString>("no_entry");      // a box that must show no entry
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("changed");

    // 3000 would be 30 thou, which lies between the entries 25 and 50. The box shows no entry, and
    // Ok must return 3000 rather than 0 or the nearest entry.
    QTest::newRow("unlisted grid kept") << 13 << true << QStringList{"width=3000"} << "grid"
                                        << QStringList{"width=3000"} << false;
    QTest::newRow("grid 0 left to the fill") << 13 << true << QStringList{"width=0"} << "grid"
                                             << QStringList{"width=0"} << false;
    // Only 0 to 2 have an entry, so 9 is shown as no choice and handed back as it was.
    QTest::newRow("unlisted style kept") << 13 << true << QStringList{"shape=9"} << "shape"
                                         << QStringList{"shape=9"} << false;
    QTest::newRow("text height above the list") << 5 << false << QStringList{"text_height=120"} << "size"
                                                << QStringList{"text_height=120"} << false;
    QTest::newRow("text height below the list") << 5 << true << QStringList{"text_height=5"} << "size"
                                                << QStringList{"text_height=5"} << false;
    // All three font fields differ from the object's, yet the row expects no change: just opening
    // a pin and clicking Ok must not count as an edit.
    QTest::newRow("pin gets height 8, plain") << 8 << false << QStringList{"text_height=12", "bold=1", "italic=1"} << ""
                                              << QStringList{"text_height=8", "bold=0", "italic=0", "text_mirror=0"} << false;
    QTest::newRow("port gets height 8, plain") << 11 << false << QStringList{"text_height=20", "italic=1", "fill=1"} << ""
                                               << QStringList{"text_height=8", "italic=0", "fill=0"} << false;
    QTest::newRow("rotated power keeps its position") << 12 << false << QStringList{"text_position=T"} << ""
                                                      << QStringList{"text_position=T", "text_height=8"} << false;
    QTest::newRow("power at L stays") << 12 << false << QStringList{"text_position=L"} << ""
                                      << QStringList{"text_position=L"} << false;
    // The limit applies to what the user types. A size of 200000 that is already there passes
    // while it is left alone, although the validation table refuses a typed 100100.
    QTest::newRow("pad size above the maximum from a file") << 9 << true << QStringList{"width=200000"} << ""
                                                            << QStringList{"width=200000"} << false;
    QTest::newRow("unlisted pad shape kept") << 9 << true << QStringList{"shape=7"} << ""
                                             << QStringList{"shape=7"} << false;
    // The page has no mirror box on a schematic, so the flag has to come from the object.
    QTest::newRow("text mirror kept on a schematic") << 5 << false << QStringList{"text_mirror=1"} << ""
                                                     << QStringList{"text_mirror=1"} << false;
    // The height 4000 becomes the fixture's width of 6000 and the shape becomes 0, again without
    // counting as a change.
    QTest::newRow("via height follows its diameter") << 10 << true << QStringList{"height=4000", "shape=2"} << ""
                                                     << QStringList{"height=6000", "shape=0"} << false;
}

void tst_win_object_prop::kept_and_forced()
{
    QFETCH(int, kind);
    QFETCH(bool, board);
    QFETCH(QStringList, object);
    QFETCH(QString, no_entry);
    QFETCH(QStringList, results);
    QFETCH(bool, changed);
    prop_fixture f(!board);
    myObject *o = f.add(kind);
    // Sets the fields before the dialog is built, since it reads them at construction. The number
    // is simply 0 for a value such as "T", which only text_position uses, as a character.
    for (const QString &pair : object) {
        const QString name = pair.section('=', 0, 0);
        const QString value = pair.section('=', 1);
        const int n = value.toInt();
        if (name == "width") o->width = n;
        else if (name == "height") o->height = n;
        else if (name == "shape") o->shape = static_cast<unsigned char>(n);
        else if (name == "text_height") o->text_height = static_cast<signed char>(n);
        else if (name == "bold") o->bold = n;
        else if (name == "italic") o->italic = n;
        else if (name == "fill") o->fill = n;
        else if (name == "text_mirror") o->text_mirror = n;
        else if (name == "text_position") o->text_position = value.at(0).toLatin1();
        else QFAIL(qPrintable(name));
    }
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    // An index of -1 is how a combo box shows that nothing is selected.
    if (no_entry == "grid") QCOMPARE(d.grid_box->currentIndex(), -1);
    if (no_entry == "shape") QCOMPARE(d.shape_box->currentIndex(), -1);
    if (no_entry == "size") QCOMPARE(d.font_input->size_box()->currentIndex(), -1);
    QTest::mouseClick(d.ok_button, Qt::LeftButton);
    QVERIFY2(f.state.reporter.messages.isEmpty(), qPrintable(f.state.reporter.last_text()));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    check_results(d.values, results);
    QCOMPARE(d.changed(), changed);
}

// After Cancel the typed number and text remain in the inputs only. Since values still holds the
// object's fields, changed() is false as well.
void tst_win_object_prop::cancel_keeps_the_object_values()
{
    prop_fixture f(false);
    myObject *o = f.add(OBJ_PIN);
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    apply(d, "number", "9");
    apply(d, "text", "X");
    QTest::mouseClick(d.cancel_button, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.values.number, 1);
    QCOMPARE(d.values.text, QStringLiteral("A1"));
    QVERIFY(!d.changed());
}

// Follows the pen width input as the fill box is switched on, off and on again: a filled polygon
// greys it but neither discards its value nor exempts it from the checks.
void tst_win_object_prop::fill_greys_the_pen_width()
{
    prop_fixture f(false);   // a board: the pen width is a length
    myObject *o = f.add(OBJ_POLYGON);
    o->fill = true;
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    QVERIFY(!d.pen_width_input->edit()->isEnabled());   // run once at construction
    apply(d, "fill", "0");
    QVERIFY(d.pen_width_input->edit()->isEnabled());
    apply(d, "pen", "30");
    apply(d, "fill", "1");
    QVERIFY(!d.pen_width_input->edit()->isEnabled());
    QTest::mouseClick(d.ok_button, Qt::LeftButton);
    // 30 thou is 3000 units. Fill ends as it began, so the pen width alone is what makes changed()
    // true below.
    QCOMPARE(d.values.pen_width, 3000.0);   // the greyed value still counts
    QVERIFY(d.values.fill);
    QVERIFY(d.changed());

    // Greyed, it is still validated.
    win_object_prop bad(nullptr, Qt::WindowFlags(), o);
    bad.show();
    QVERIFY(!bad.pen_width_input->edit()->isEnabled());
    // A disabled edit ignores key events, so the text has to be set directly. 99999 thou is far
    // above the limit of 10000.
    bad.pen_width_input->edit()->setText(QStringLiteral("99999"));
    QTest::mouseClick(bad.ok_button, Qt::LeftButton);
    QCOMPARE(f.state.reporter.last_text(), QStringLiteral("Pen width parameter is not valid."));
    QVERIFY(bad.isVisible());
}

// The number is locked only when both conditions hold: the file is a project and the pad belongs
// to a component. A loose pad in a project and any pad in a footprint file stay editable.
void tst_win_object_prop::pad_number_locked_in_a_project()
{
    struct row { int file_type; bool in_component; bool editable; };
    for (const row r : {row{FILE_PROJECT, true, false}, row{FILE_PROJECT, false, true}, row{FILE_FOOTPRINT, true, true}}) {
        prop_fixture f(false, r.file_type);
        myObject *o = f.add(OBJ_PAD);
        // Created in each round but assigned only where the row asks for it, and before the dialog
        // is built, which decides there whether to lock the number.
        myComponent *c = f.doc.create_component();
        if (r.in_component)
            o->component = c;
        win_object_prop d(nullptr, Qt::WindowFlags(), o);
        QCOMPARE(d.number_edit->isEnabled(), r.editable);
        QCOMPARE(d.number_edit->text(), QStringLiteral("1"));
    }
}

// The four buttons stand around the picture in a cross, indexed top, bottom, left, right, the same
// order that apply() relies on. Checking one must swap the picture at once.
void tst_win_object_prop::orientation_pictures()
{
    prop_fixture f(true);
    struct row { int kind; const char *prefix; };
    for (const row r : {row{OBJ_PIN, ":/Resources/pin_"}, row{OBJ_PORT, ":/Resources/port_"}}) {
        myObject *o = f.add(r.kind);
        o->text_position = 'L';
        win_object_prop d(nullptr, Qt::WindowFlags(), o);
        // 'L' is the third letter of that order, hence index 2.
        QVERIFY(d.orientation_buttons[2]->isChecked());
        for (QRadioButton *b : d.orientation_buttons)
            QVERIFY(b->text().isEmpty());
        auto *g = qobject_cast<QGridLayout *>(d.orientation_picture->parentWidget()->layout());
        QCOMPARE(g->itemAtPosition(1, 2)->widget(), static_cast<QWidget *>(d.orientation_picture));
        QCOMPARE(g->itemAtPosition(0, 2)->widget(), static_cast<QWidget *>(d.orientation_buttons[0]));
        QCOMPARE(g->itemAtPosition(2, 2)->widget(), static_cast<QWidget *>(d.orientation_buttons[1]));
        QCOMPARE(g->itemAtPosition(1, 1)->widget(), static_cast<QWidget *>(d.orientation_buttons[2]));
        QCOMPARE(g->itemAtPosition(1, 3)->widget(), static_cast<QWidget *>(d.orientation_buttons[3]));
        const char letters[] = "tblr";
        // Starts away from the button already checked and returns to it last, so each step really
        // toggles a button and has to load a new picture.
        for (int i : {0, 3, 1, 2}) {
            d.orientation_buttons[i]->setChecked(true);
            // Index 0 of a pin, for example, loads ":/Resources/pin_t.png".
            const QImage want = QPixmap(QString::fromLatin1(r.prefix) + letters[i] + ".png").toImage();
            // A missing resource gives a null image, and two null images would compare equal, so
            // this has to be ruled out first.
            QVERIFY(!want.isNull());
            QCOMPARE(d.orientation_picture->pixmap()->toImage(), want);
        }
    }
}

// Opens the character picker from the text page, inserts two characters without closing it and
// checks that they reach the result.
void tst_win_object_prop::keyboard_button_inserts_characters()
{
    prop_fixture f(false);
    myObject *o = f.add(OBJ_TEXT);
    o->text = QStringLiteral("10 k");
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    // Position 4 is the end of "10 k", so the picked characters are appended.
    d.text_edit->setCursorPosition(4);
    int runs = 0;
    // The timer must be set before the click: the picker is modal and holds up the click until it
    // closes, so the code that operates it has to run from the picker's own event loop.
    QTimer::singleShot(0, [&] {
        auto *u = qobject_cast<win_unicode_input *>(QApplication::activeModalWidget());
        QVERIFY(u);
        ++runs;
        QCOMPARE(u->parentWidget(), static_cast<QWidget *>(&d));
        // The middle of the first square, which holds the omega expected below.
        const QPoint omega(CharacterWidget::square_size / 2, CharacterWidget::square_size / 2);
        QTest::mouseDClick(u->character_widget(), Qt::LeftButton, Qt::NoModifier, omega);
        QTest::mouseDClick(u->character_widget(), Qt::LeftButton, Qt::NoModifier, omega);
        // Without closing the picker the click on the keyboard button would not return.
        u->reject();
    });
    QTest::mouseClick(d.keyboard_button, Qt::LeftButton);
    // Shows that the timer's code found the picker and got past its check, exactly once.
    QCOMPARE(runs, 1);
    QCOMPARE(d.text_edit->text(), QStringLiteral("10 k\u03A9\u03A9"));
    // Pure yellow must not remain as the background of the edit once the picker is closed.
    QVERIFY(d.text_edit->palette().color(QPalette::Base) != QColor(255, 255, 0));
    QTest::mouseClick(d.ok_button, Qt::LeftButton);
    QCOMPARE(d.values.text, QStringLiteral("10 k\u03A9\u03A9"));
    QVERIFY(d.changed());
}

// The drill is checked only for a pad that goes through the board. An object without a hole is
// therefore accepted on either single side and refused as soon as its type becomes Through.
void tst_win_object_prop::smd_pad_made_through_needs_a_drill()
{
    prop_fixture f(false, FILE_FOOTPRINT);
    myObject *o = f.add(OBJ_PAD);
    // Equal layers make the pad one-sided, and a drill of 0 is normal for it.
    o->layer = o->layer_to = LAYER_COPPER_TOP;
    o->drill = 0;
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.show();
    // One-sided, the missing hole is no concern.
    apply(d, "type", "Bottom Copper");
    QTest::mouseClick(d.ok_button, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The missing hole must stay 0; no default may slip in while the type changes sides.
    QCOMPARE(d.values.drill, 0);
    QCOMPARE(d.values.layer, LAYER_COPPER_BOTTOM);

    // The object is still on top copper with no drill, so the second dialog starts from the same
    // state as the first.
    win_object_prop t(nullptr, Qt::WindowFlags(), o);
    t.show();
    apply(t, "type", "Through");
    QTest::mouseClick(t.ok_button, Qt::LeftButton);
    QCOMPARE(f.state.reporter.last_text(), QStringLiteral("Drill diameter parameter is not valid."));
    QVERIFY(t.isVisible());
    // The refused dialog stays open with its type at Through, so entering the drill is enough for
    // the next Ok: 32 thou gives 3200.
    apply(t, "drill", "32");
    QTest::mouseClick(t.ok_button, Qt::LeftButton);
    QCOMPARE(t.result(), int(QDialog::Accepted));
    QCOMPARE(t.values.drill, 3200);
    QCOMPARE(int(t.values.layer), int(LAYER_COPPER_TOP));
    QCOMPARE(int(t.values.layer_to), int(LAYER_COPPER_BOTTOM));
    QVERIFY(t.changed());
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_win_object_prop)
#include "tst_win_object_prop.moc"
