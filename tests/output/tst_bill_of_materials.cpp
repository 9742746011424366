// The bill of materials of a project: rows from the schematic sheets,
// grouped by value or one per component, multi-gate parts counted once, the
// text order of the rows and the exact export bytes.
#include "output/bill_of_materials.h"
#include "output/output_fixtures.h"
#include <QtTest>

using namespace output_fixtures;

namespace {

using rows_t = QVector<bom_row>;

bom_row row(const QString &a, const QString &b, const QString &c)
{
    return bom_row{{a, b, c}};
}

// The rows as a freshly opened dialog shows them.
rows_t sorted(const myProject &p, bool grouped)
{
    rows_t rows = bill_of_materials(p, grouped);
    sort_bom_rows(rows, 0, true);
    return rows;
}

// Sheet 1: R1 10k; sheet 2: R2 10k, C1 100n; a board and an information
// page in between.
void two_sheets(myProject &p)
{
    component(*p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet 1"))->doc, QStringLiteral("R1"), QStringLiteral("10k"), 1);
    myDocument &board = *p.add_document(DOC_BOARD, QStringLiteral("Board"))->doc;
    board.components.append(board.create_component());
    board.components.last()->ident = QStringLiteral("R9");
    board.components.last()->value = QStringLiteral("10k");
    p.add_document(DOC_INFO, QStringLiteral("Notes"));
    myDocument &second = *p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet 2"))->doc;
    component(second, QStringLiteral("R2"), QStringLiteral("10k"), 2);
    component(second, QStringLiteral("C1"), QStringLiteral("100n"), 3);
}

} // namespace

Q_DECLARE_METATYPE(bom_row)

class tst_bill_of_materials : public QObject {
    Q_OBJECT
private slots:
    void headers()
    {
        QCOMPARE(bom_headers(true), (QStringList{"Quantity", "Ident", "Value", "Footprint"}));
        QCOMPARE(bom_headers(false), (QStringList{"Ident", "Value", "Document", "Footprint"}));
    }

    // Only schematic sheets count; grouped, one row per value; not grouped,
    // one row per component with its sheet's name. New rows go on top.
    void two_sheets_grouped_and_not()
    {
        myProject p;
        two_sheets(p);
        QCOMPARE(bill_of_materials(p, true), (rows_t{row("1", "C1", "100n"), row("2", "R1, R2", "10k")}));
        QCOMPARE(sorted(p, true), (rows_t{row("2", "R1, R2", "10k"), row("1", "C1", "100n")}));
        QCOMPARE(bill_of_materials(p, false),
                 (rows_t{row("C1", "100n", "Sheet 2"), row("R2", "10k", "Sheet 2"), row("R1", "10k", "Sheet 1")}));
        QCOMPARE(sorted(p, false),
                 (rows_t{row("R2", "10k", "Sheet 2"), row("R1", "10k", "Sheet 1"), row("C1", "100n", "Sheet 2")}));
    }

    // Values are compared as exact text.
    void value_case_matters()
    {
        myProject p;
        myDocument &s = *p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
        component(s, QStringLiteral("R1"), QStringLiteral("10k"));
        component(s, QStringLiteral("R2"), QStringLiteral("10K"));
        component(s, QStringLiteral("R3"), QStringLiteral("10k"));
        QCOMPARE(bill_of_materials(p, true), (rows_t{row("1", "R2", "10K"), row("2", "R1, R3", "10k")}));
    }

    // The gates of one multi-gate part count once, on the sheet of the first
    // gate visited; single-gate components count per instance, and parts
    // that only share an ident or an idstamp stay apart.
    void gates_count_once()
    {
        myProject p;
        myDocument &s1 = *p.add_document(DOC_SCHEMATIC, QStringLiteral("S1"))->doc;
        myDocument &s2 = *p.add_document(DOC_SCHEMATIC, QStringLiteral("S2"))->doc;
        component(s1, QStringLiteral("U1"), QStringLiteral("LM324"), 7, 4, 2);
        component(s1, QStringLiteral("U1"), QStringLiteral("LM324"), 7, 4, 1);
        component(s2, QStringLiteral("U1"), QStringLiteral("LM324"), 7, 4, 3);
        component(s2, QStringLiteral("U1"), QStringLiteral("LM324"), 7, 4, 4);
        component(s2, QStringLiteral("U2"), QStringLiteral("LM324"), 8, 4, 1);
        component(s2, QStringLiteral("U2"), QStringLiteral("LM324"), 8, 4, 2);
        component(s2, QStringLiteral("R1"), QStringLiteral("1k"), 9);
        component(s2, QStringLiteral("R1"), QStringLiteral("1k"), 9);
        QCOMPARE(bill_of_materials(p, true), (rows_t{row("2", "R1, R1", "1k"), row("2", "U1, U2", "LM324")}));
        QCOMPARE(bill_of_materials(p, false), (rows_t{row("R1", "1k", "S2"), row("R1", "1k", "S2"),
                                                      row("U2", "LM324", "S2"), row("U1", "LM324", "S1")}));
    }

    // Text order, stable: quantities sort as text (9 above 10 descending),
    // and rows of equal text keep their order.
    void rows_sort_as_text_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QVector<bom_row>>("expected");
        QTest::newRow("quantity descending") << 0 << true
            << rows_t{row("9", "a", "x"), row("10", "b", "y"), row("1", "c", "z"), row("1", "d", "y")};
        QTest::newRow("quantity ascending") << 0 << false
            << rows_t{row("1", "c", "z"), row("1", "d", "y"), row("10", "b", "y"), row("9", "a", "x")};
        QTest::newRow("third column ascending") << 2 << false
            << rows_t{row("9", "a", "x"), row("10", "b", "y"), row("1", "d", "y"), row("1", "c", "z")};
    }
    void rows_sort_as_text()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QVector<bom_row>, expected);
        rows_t rows{row("1", "c", "z"), row("10", "b", "y"), row("9", "a", "x"), row("1", "d", "y")};
        sort_bom_rows(rows, column, descending);
        QCOMPARE(rows, expected);
        QVERIFY(bom_text_less(QStringLiteral("10K"), QStringLiteral("10k")));
    }

    // The saved bytes of a two-row table: the header line, then a line per
    // row, TAB between the cells, CR LF after each, UTF-8; as CSV the same
    // with commas, fields quoted where they hold a comma or a quote.
    void export_bytes()
    {
        rows_t rows{row("2", "R1, R2", "10k"), row("1", "C1", QStringLiteral("100n \u00b5"))};
        rows[0].cells[3] = QStringLiteral("RESC2012X70N");
        QCOMPARE(bom_export_text(rows), QByteArray("2\tR1, R2\t10k\tRESC2012X70N\r\n1\tC1\t100n \xc2\xb5\t\r\n"));
        QCOMPARE(bom_export_text(rows, bom_headers(true)),
                 QByteArray("Quantity\tIdent\tValue\tFootprint\r\n"
                            "2\tR1, R2\t10k\tRESC2012X70N\r\n1\tC1\t100n \xc2\xb5\t\r\n"));
        QCOMPARE(bom_export_text(rows_t()), QByteArray());
        rows[1].cells[2] = QStringLiteral("LED \"red\"");
        QCOMPARE(bom_csv_text(rows, bom_headers(true)),
                 QByteArray("Quantity,Ident,Value,Footprint\r\n"
                            "2,\"R1, R2\",10k,RESC2012X70N\r\n1,C1,\"LED \"\"red\"\"\",\r\n"));
        QCOMPARE(bom_csv_text(rows_t(), bom_headers(false)), QByteArray("Ident,Value,Document,Footprint\r\n"));
        myProject empty;
        QVERIFY(bill_of_materials(empty, true).isEmpty());
    }

    // The footprint is the link's base name; grouped rows hold parts of one
    // value and one footprint; the natural order sorts idents as people do.
    void footprints_and_natural_order()
    {
        myProject p;
        myDocument &s = *p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
        component(s, QStringLiteral("R10"), QStringLiteral("10k"))->footprint_link = QStringLiteral("Chip/RESC2012X70N.pff");
        component(s, QStringLiteral("C2"), QStringLiteral("100n"))->footprint_link = QStringLiteral("Chip/CAPC1608X90N.pff");
        component(s, QStringLiteral("R1"), QStringLiteral("10k"))->footprint_link = QStringLiteral("Chip/RESC2012X70N.pff");
        component(s, QStringLiteral("R2"), QStringLiteral("10k"))->footprint_link = QStringLiteral("Chip/RESC3216X70N.pff");
        component(s, QStringLiteral("C1"), QStringLiteral("100n"))->footprint_link = QStringLiteral("Chip/CAPC1608X90N.pff");
        rows_t grouped = bill_of_materials(p, true);
        sort_bom_natural(grouped, true);
        QCOMPARE(grouped, (rows_t{bom_row{{"2", "C1, C2", "100n", "CAPC1608X90N"}},
                                  bom_row{{"2", "R1, R10", "10k", "RESC2012X70N"}},
                                  bom_row{{"1", "R2", "10k", "RESC3216X70N"}}}));
        rows_t single = bill_of_materials(p, false);
        sort_bom_natural(single, false);
        QStringList idents;
        for (const bom_row &r : single)
            idents << r.cells[0];
        QCOMPARE(idents, (QStringList{"C1", "C2", "R1", "R2", "R10"}));
        QCOMPARE(single[0], (bom_row{{"C1", "100n", "S", "CAPC1608X90N"}}));
    }
};

QTEST_GUILESS_MAIN(tst_bill_of_materials)
#include "tst_bill_of_materials.moc"
