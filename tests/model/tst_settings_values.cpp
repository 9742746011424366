// The settings' value forms outside the dialog: artistic-grid entries, board
// grid sizes and how a typed size is read, the file form of every setting,
// and the rewrite of the schematic wires to a new pen width.
#include "model/document.h"
#include "model/settings.h"
#include "model/settings_values.h"
#include <QtTest>

// Qt Test runs each private slot as a test, except that a slot named after another with _data
// added fills that test's table of rows. The two names of such a pair must be changed together, or
// the test finds no rows to fetch.
class tst_settings_values : public QObject {
    Q_OBJECT
private slots:
    void artistic_grid_data();
    void artistic_grid();
    void grid_size_lists();
    void read_grid_size_data();
    void read_grid_size();
    void setting_texts_in_file_form();
    void wire_rewrite();
};

void tst_settings_values::artistic_grid_data()
{
    // The column names and types here must match the QFETCH calls in artistic_grid(), so the
    // values are written as doubles, such as 10000.0, and not as int literals.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("index");
    // The value halves with each index: 10000 at 0, and 10000 / 8 = 1250 at 3.
    QTest::newRow("1/1") << 10000.0 << 0;
    QTest::newRow("1/2") << 5000.0 << 1;
    QTest::newRow("1/4") << 2500.0 << 2;
    QTest::newRow("1/8") << 1250.0 << 3;
    QTest::newRow("1/16") << 625.0 << 4;
    // 3000 lies between the entries 5000 and 2500, and the expected -1 shows that the lookup does
    // not snap to the nearest one.
    QTest::newRow("3000 is none") << 3000.0 << -1;
    QTest::newRow("zero is none") << 0.0 << -1;
}

void tst_settings_values::artistic_grid()
{
    QFETCH(double, value);
    QFETCH(int, index);
    QCOMPARE(artistic_grid_index(value), index);
    // The way back is checked for listed values alone, because index -1 gives 10000 and not the
    // 3000 or 0 it came from.
    if (index >= 0)
        QCOMPARE(double(artistic_grid_value(index)), value);
    // An entry outside the list is the 1/1 grid.
    QCOMPARE(artistic_grid_value(-1), 10000);
    // The last entry has index 4, so 5 is the first index past the end.
    QCOMPARE(artistic_grid_value(5), 10000);
}

void tst_settings_values::grid_size_lists()
{
    // The lists are compared element by element, so the order from large to small counts as well
    // as the texts.
    QCOMPARE(grid_size_list(true), QStringList({"100", "50", "25", "12.5", "10", "5", "2.5", "1.25"}));
    QCOMPARE(grid_size_list(false), QStringList({"5", "2.5", "2", "1", "0.5", "0.25", "0.1", "0.05"}));
    QCOMPARE(grid_size_text(50), QStringLiteral("50"));
    QCOMPARE(grid_size_text(0.127), QStringLiteral("0.127"));
    // The text holds six significant digits, so large sizes lose precision: 1234567 would read
    // back as 1234570.
    QCOMPARE(grid_size_text(1234567.0), QStringLiteral("1.23457e+06"));
}

void tst_settings_values::read_grid_size_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("size");
    QTest::newRow("comma") << "2,5" << true << 2.5;
    QTest::newRow("point") << "2.5" << true << 2.5;
    QTest::newRow("whole") << "50" << true << 50.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("zero") << "0" << false << 0.0;
    // The comma is a decimal mark here, so this is zero with three decimals and is refused like a
    // plain 0.
    QTest::newRow("zero with decimals") << "0,000" << false << 0.0;
    QTest::newRow("negative") << "-1" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("infinite") << "inf" << false << 0.0;
}

void tst_settings_values::read_grid_size()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, size);
    // No row expects -7, so a refused text that still wrote a size, even 0, would show up.
    double got = -7;
    // The leading :: is needed because the plain name would find this slot, which takes no
    // arguments.
    QCOMPARE(::read_grid_size(text, got), ok);
    // A refused text leaves the size as it was.
    QCOMPARE(got, ok ? size : -7.0);
}

void tst_settings_values::setting_texts_in_file_form()
{
    design_settings s;
    QStringList texts = setting_texts(s);
    // A failed QCOMPARE returns from the slot, so a list of the wrong length ends the test before
    // it is indexed below.
    QCOMPARE(texts.size(), setting_count);
    QCOMPARE(texts[0], QStringLiteral("#646464"));
    QCOMPARE(texts[s.index_of("PCB_pad_layer_from")], QStringLiteral("CopperTop"));
    QCOMPARE(texts[s.index_of("PCB_via_layer_to")], QStringLiteral("CopperBottom"));
    QCOMPARE(texts[s.index_of("PCB_grid_visible")], QStringLiteral("Y"));
    QCOMPARE(texts[s.index_of("PCB_pad_via_filled")], QStringLiteral("N"));
    QCOMPARE(texts[s.index_of("SCH_artistic_grid")], QStringLiteral("2500"));
    QCOMPARE(texts[s.index_of("PCB_grid_snap")], QStringLiteral("73"));
    // This is 0.8 mm at 3937 units per mm: 3149.6 with the fraction cut off.
    QCOMPARE(texts[s.index_of("PCB_pad_drill")], QStringLiteral("3149"));

    // The texts are a snapshot, so setting_texts() has to run again after the table is changed.
    s.table[s.index_of("PCB_grid_size")].current = 2.5;
    // 18, 52 and 86 are hexadecimal 12, 34 and 56; three different channels would reveal a swapped
    // order.
    s.table[s.index_of("PCB_colour_via")].current = QColor(18, 52, 86);
    texts = setting_texts(s);
    QCOMPARE(texts[s.index_of("PCB_grid_size")], QStringLiteral("2.5"));
    QCOMPARE(texts[s.index_of("PCB_colour_via")], QStringLiteral("#123456"));
}

void tst_settings_values::wire_rewrite()
{
    myProject project;
    auto add_wire = [](myDocument *doc, int x1, int x2, double pen) {
        myObject *o = doc->create_object(OBJ_WIRE);
        // Board tracks have the same kind, OBJ_WIRE, as schematic wires, so the kind alone cannot
        // tell the rewrite which ones to change.
        o->layer = doc->is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP;
        o->x1 = x1;
        o->x2 = x2;
        o->pen_width = pen;
        doc->scene.add(o);
        o->refresh(doc);
        return o;
    };
    myDocument *sheet1 = project.add_document(DOC_SCHEMATIC, "Sheet 1")->doc;
    myDocument *sheet2 = project.add_document(DOC_SCHEMATIC, "Sheet 2")->doc;
    myDocument *board = project.add_document(DOC_BOARD, "Board")->doc;
    QList<myObject *> wires{add_wire(sheet1, 0, 10000, 1000), add_wire(sheet1, 0, 5000, 1600),
                            add_wire(sheet2, -3000, 3000, 1000)};
    // This line shares sheet and pen width 1000 with the first wire, so it stays unchanged only if
    // the rewrite selects by kind.
    myObject *line = sheet1->create_object(OBJ_POLYLINE);
    line->points << QPoint(0, 0) << QPoint(100, 100);
    line->pen_width = 1000;
    sheet1->scene.add(line);
    myObject *track = add_wire(board, 0, 10000, 1500);

    // Two wires on the first sheet and one on the second make 3. The result counts wires whose
    // width changed, not wires visited, as the repeated call at the end shows by returning 0.
    QCOMPARE(set_schematic_wire_widths(project, 2200), 3);
    for (const myObject *w : wires) {
        QCOMPARE(w->pen_width, 2200.0);
        // The rectangle grows by half the new pen on every side.
        QCOMPARE(w->bounding_rect.top(), -1100);
        // The smaller end is the left one, whatever the direction: for the wire from -3000 to 3000
        // the edge is -3000 - 1100 = -4100.
        QCOMPARE(w->bounding_rect.left(), qMin(w->x1, w->x2) - 1100);
    }
    // Other objects and the board's tracks keep their widths.
    QCOMPARE(line->pen_width, 1000.0);
    QCOMPARE(track->pen_width, 1500.0);
    // Nothing left to change.
    QCOMPARE(set_schematic_wire_widths(project, 2200), 0);
}

QTEST_GUILESS_MAIN(tst_settings_values)
#include "tst_settings_values.moc"
