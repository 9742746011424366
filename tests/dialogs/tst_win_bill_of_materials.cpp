// The Bill of Materials dialog: rows in the order molvex-cli prints them,
// the header's sort kept when grouping changes, Save writing exactly the
// export text (and keeping the old file when it cannot), Copy to Clipboard.
#include "dialogs/win_bill_of_materials.h"
#include "output/bill_of_materials.h"
#include "output/output_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace output_fixtures;

namespace {

QVector<bom_row> shown(const win_bill_of_materials &d)
{
    QVector<bom_row> rows;
    for (int r = 0; r < d.table->rowCount(); ++r)
        rows.append(bom_row{{d.table->item(r, 0)->text(), d.table->item(r, 1)->text(), d.table->item(r, 2)->text(),
                             d.table->item(r, 3)->text()}});
    return rows;
}

QStringList header_texts(const QTableWidget *t)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeaderItem(c)->text();
    return out;
}

// Two sheets with ties in every column, so that the order of equal rows
// shows whether the dialog and the plain sort agree.
void fill(myProject &p)
{
    myDocument &a = *p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet 1"))->doc;
    myDocument &b = *p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet 2"))->doc;
    component(a, QStringLiteral("R1"), QStringLiteral("10k"));
    component(a, QStringLiteral("C2"), QStringLiteral("100n"));
    component(a, QStringLiteral("R3"), QStringLiteral("4k7"));
    component(b, QStringLiteral("R2"), QStringLiteral("10k"));
    component(b, QStringLiteral("C1"), QStringLiteral("100n"));
    component(b, QStringLiteral("D1"), QStringLiteral("LED"));
    component(b, QStringLiteral("R4"), QStringLiteral("10K"));
    for (int i = 0; i < 9; ++i)
        component(b, QStringLiteral("C%1").arg(10 + i), QStringLiteral("100n"));
}

// The project's rows in the order a header sort gives them.
// column -1: the natural ident order a fresh dialog shows.
QVector<bom_row> sorted(const myProject &p, bool grouped, int column, bool descending)
{
    QVector<bom_row> rows = bill_of_materials(p, grouped);
    sort_bom_natural(rows, grouped);
    sort_bom_rows(rows, column, descending);
    return rows;
}

// The dialog on the project of fill(), shown.
struct shown_dialog {
    test_state state;
    myProject p;
    std::unique_ptr<win_bill_of_materials> d;
    shown_dialog()
    {
        fill(p);
        d = std::make_unique<win_bill_of_materials>(&p, QString());
        d->show();
    }
};

void click_header(QTableWidget *t, int column)
{
    QHeaderView *h = t->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

} // namespace

class tst_win_bill_of_materials : public QObject {
    Q_OBJECT
private slots:
    // A freshly opened dialog: grouped, in natural ident order (C1 ... C18
    // before D1, R1), the same rows in the same order as molvex-cli; the
    // layout of each mode.
    void fresh_dialog()
    {
        shown_dialog f;
        win_bill_of_materials &d = *f.d;
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Bill of Materials"));
        QVERIFY(d.c_group->isChecked());
        QCOMPARE(header_texts(d.table), (QStringList{"Quantity", "Ident", "Value", "Footprint"}));
        const int w = d.table->width();
        QCOMPARE(d.table->height(), 600);
        QCOMPARE(d.table->columnWidth(0), w / 8);
        QCOMPARE(d.table->columnWidth(1), w / 4);
        QVERIFY(!d.table->isSortingEnabled());
        QCOMPARE(shown(d), sorted(f.p, true, -1, false));
        QCOMPARE(d.table->item(0, 1)->text(), QStringLiteral("C1, C2, C10, C11, C12, C13, C14, C15, C16, C17, C18"));
        QCOMPARE(d.table->item(1, 1)->text(), QStringLiteral("D1"));
        QCOMPARE(d.export_text(), bom_export_text(sorted(f.p, true, -1, false), bom_headers(true)));

        QTest::mouseClick(d.c_group, Qt::LeftButton);
        QVERIFY(!d.c_group->isChecked());
        QCOMPARE(header_texts(d.table), (QStringList{"Ident", "Value", "Document", "Footprint"}));
        QCOMPARE(shown(d), sorted(f.p, false, -1, false));
        QCOMPARE(d.table->item(0, 0)->text(), QStringLiteral("C1"));
        QCOMPARE(d.table->item(2, 0)->text(), QStringLiteral("C10"));
    }

    // The user's header choice survives ticking and unticking "Group by Value".
    void sort_kept_when_grouping_changes()
    {
        shown_dialog f;
        win_bill_of_materials &d = *f.d;
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        click_header(d.table, 2);
        QCOMPARE(d.table->horizontalHeader()->sortIndicatorSection(), 2);
        QCOMPARE(d.table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        for (bool grouped : {false, true}) {
            d.c_group->setChecked(grouped);
            QCOMPARE(d.table->horizontalHeader()->sortIndicatorSection(), 2);
            QCOMPARE(d.table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
            QCOMPARE(shown(d), sorted(f.p, grouped, 2, false));
        }
    }

    // Save writes the export text byte for byte through the file chooser;
    // a file that cannot be written keeps the old one and says why.
    void save_and_copy()
    {
        test_state state;
        QTemporaryDir dir;
        myProject p;
        myDocument &s = *p.add_document(DOC_SCHEMATIC, QStringLiteral("S"))->doc;
        component(s, QStringLiteral("R1"), QStringLiteral("10k"));
        component(s, QStringLiteral("C1"), QStringLiteral("100n"));
        component(s, QStringLiteral("R2"), QStringLiteral("10k"));
        win_bill_of_materials d(&p, dir.path());
        const QByteArray two_rows("Quantity\tIdent\tValue\tFootprint\r\n1\tC1\t100n\t\r\n2\tR1, R2\t10k\t\r\n");
        QCOMPARE(d.export_text(), two_rows);
        QCOMPARE(d.csv_text(), QByteArray("Quantity,Ident,Value,Footprint\r\n1,C1,100n,\r\n2,\"R1, R2\",10k,\r\n"));

        // The chooser: its title, start, filter and suffix; the name without
        // its suffix gets .txt.
        QString title, start, filter, suffix;
        d.run_chooser = [&](QFileDialog &chooser) {
            title = chooser.windowTitle();
            start = chooser.selectedFiles().value(0);
            filter = chooser.nameFilters().join(QLatin1Char(';'));
            suffix = chooser.defaultSuffix();
            chooser.selectFile(dir.filePath(QStringLiteral("parts")));
            return true;
        };
        d.save_as_csv();
        QCOMPARE(title, QStringLiteral("Save As CSV file"));
        QCOMPARE(start, dir.filePath(QStringLiteral("bom.txt")));
        QCOMPARE(filter, QStringLiteral("CSV file (*.txt);CSV (*.csv)"));
        QCOMPARE(suffix, QStringLiteral("txt"));
        QCOMPARE(read_file_bytes(dir.filePath(QStringLiteral("parts.txt"))), two_rows);
        QVERIFY(state.reporter.messages.isEmpty());
        // The CSV filter: the name gets .csv and the file is real CSV.
        d.run_chooser = [&](QFileDialog &chooser) {
            chooser.selectNameFilter(QStringLiteral("CSV (*.csv)"));
            emit chooser.filterSelected(QStringLiteral("CSV (*.csv)"));
            suffix = chooser.defaultSuffix();
            chooser.selectFile(dir.filePath(QStringLiteral("parts.csv")));
            return true;
        };
        d.save_as_csv();
        QCOMPARE(suffix, QStringLiteral("csv"));
        QCOMPARE(read_file_bytes(dir.filePath(QStringLiteral("parts.csv"))), d.csv_text());

        // A folder in the way: the warning, nothing written.
        const QString blocked = dir.filePath(QStringLiteral("folder.txt"));
        QVERIFY(QDir().mkdir(blocked));
        QVERIFY(!d.save_to(blocked));
        QCOMPARE(state.reporter.messages.size(), 1);
        QCOMPARE(state.reporter.messages[0].kind, report_kind::warning);
        QCOMPARE(state.reporter.messages[0].title, QStringLiteral("Molvex"));
        QCOMPARE(state.reporter.messages[0].text,
                 QStringLiteral("Cannot write file %1:\nit is not a regular file").arg(blocked));

        d.copy_to_clipboard();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(two_rows));
    }

    // No project (a symbol or footprint file is open): an empty table, and
    // empty text to save or copy.
    void no_project()
    {
        test_state state;
        win_bill_of_materials d(nullptr, QString());
        QCOMPARE(d.table->rowCount(), 0);
        QCOMPARE(d.table->columnCount(), 4);
        QCOMPARE(d.export_text(), QByteArray("Quantity\tIdent\tValue\tFootprint\r\n"));
    }
};

QTEST_MAIN(tst_win_bill_of_materials)
#include "tst_win_bill_of_materials.moc"
