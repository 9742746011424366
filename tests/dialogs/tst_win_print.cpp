// The page dialog, the PDF page setup and the print dialog: what they open
// on, the undo step of the page dialog, the fit label, the printable flags
// kept for the next print, the PDF written and the colours put back.
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_page.h"
#include "dialogs/win_print.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/object.h"
#include "model/units.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

const Qt::WindowFlags flags = Qt::Dialog;

// A schematic sheet of a project with its title block, as the current document.
struct sheet {
    myDocument doc{true};
    QUndoStack stack;
    // Sizes are in 1/100000 inch, so a millimetre counts as 3937: A4 landscape is 297 * 3937 =
    // 1169289 by 210 * 3937 = 826770.
    sheet(int width, int height)
    {
        doc.page_width = width;
        doc.page_height = height;
        doc.create_labelling();
        doc.labelling[1]->text = QStringLiteral("Old title");
        globals().open_file_type = FILE_PROJECT;
        // The global points into this struct, so the sheet must stay in place and alive while a
        // dialog uses the current document.
        globals().current_document = &doc;
    }
};

// Picks an entry as a user would. Setting the index from code does not make QComboBox emit
// activated, which Qt keeps for user choices, so the signal is emitted by hand after the index is
// in place.
void choose(layout_size *s, int index)
{
    s->combo()->setCurrentIndex(index);
    emit s->combo()->activated(index);
}

// Runs the external pdfinfo tool and returns the text after "Page size:", which is 10 characters
// long, with its blanks collapsed, such as "595 x 842 pts (A4)". A tool that does not start, a
// timeout of 30 s, a non-zero exit code, any error output or a missing line gives an empty string,
// so the comparison in the caller fails.
QString pdfinfo_page_size(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0 || !p.readAllStandardError().trimmed().isEmpty())
        return QString();
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).simplified();
    return QString();
}

} // namespace

// The tests make a test_state first and then set up a document, a printer or both before building
// a dialog, since the dialogs open on what these hold. Most then work the dialog's widgets
// directly, and call accept or reject in place of its buttons. Slots ending in _data supply the
// rows for the slot of the same name.
class tst_win_print : public QObject {
    Q_OBJECT
private slots:
    void page_dialog_opens_on_the_page_data();
    void page_dialog_opens_on_the_page();
    void custom_sizes_and_orientation();
    void page_dialog_undo_step();
    void pdf_page_setup();
    void schematic_fit_label();
    void board_print_to_pdf();
    void board_print_colour_and_black_layers_data();
    void board_print_colour_and_black_layers();
    void pdf_name_gets_its_suffix();
};

void tst_win_print::page_dialog_opens_on_the_page_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("entry");      // -1: none shown
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("A4 landscape") << 1169289 << 826770 << 3 << true << false;
    QTest::newRow("Letter portrait") << 850000 << 1100000 << 20 << false << false;
    // 1181100 by 787400 matches no entry of the list, so the box shows none and the width input
    // stays open for editing.
    QTest::newRow("300 x 200 mm") << 300 * 3937 << 200 * 3937 << -1 << true << true;
}

void tst_win_print::page_dialog_opens_on_the_page()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, entry);
    QFETCH(bool, landscape);
    QFETCH(bool, enabled);
    test_state state;
    sheet s(width, height);
    win_page d(&s.doc, &s.stack, nullptr, flags);
    layout_size *size = d.size_input();
    QCOMPARE(size->combo()->currentIndex(), entry);
    QCOMPARE(size->landscape_button()->isChecked(), landscape);
    QCOMPARE(size->width_value(), width);
    QCOMPARE(size->height_value(), height);
    QCOMPARE(size->width_input()->edit()->isEnabled(), enabled);
    // entry indexes paper_sizes as well as the box, so both must share one order. The test for -1
    // keeps the row without an entry from reading before the table.
    QCOMPARE(size->width_input()->unit(), entry >= 0 ? paper_sizes[entry].edit_unit : 0);
    QCOMPARE(d.text_edit(1)->text(), QStringLiteral("Old title"));
}

void tst_win_print::custom_sizes_and_orientation()
{
    test_state state;
    sheet s(1169289, 826770);
    win_page d(&s.doc, &s.stack, nullptr, flags);
    layout_size *size = d.size_input();
    // The sheet was A4, so the values checked next show that this entry brings its own size and
    // does not keep the one before it.
    choose(size, 23);   // Custom (inch), landscape: 11 x 8.5 in
    QCOMPARE(size->width_value(), 1100000);
    QCOMPARE(size->height_value(), 850000);
    QVERIFY(size->width_input()->edit()->isEnabled());
    QCOMPARE(size->width_input()->unit(), 1);
    // Portrait exchanges the sides; Landscape again exchanges them back.
    size->portrait_button()->setChecked(true);
    QCOMPARE(size->width_value(), 850000);
    QCOMPARE(size->height_value(), 1100000);
    size->landscape_button()->setChecked(true);
    QCOMPARE(size->width_value(), 1100000);
    // A standard entry disables the inputs again.
    choose(size, 2);
    QVERIFY(!size->width_input()->edit()->isEnabled());
    // Landscape is still set, so the width is the long side of entry 2: 420 * 3937 = 1653540.
    QCOMPARE(size->width_value(), 1653540);
}

void tst_win_print::page_dialog_undo_step()
{
    test_state state;
    sheet s(1169289, 826770);
    {
        win_page d(&s.doc, &s.stack, nullptr, flags);
        d.accept();
        QCOMPARE(s.stack.count(), 0);   // nothing changed, nothing recorded
    }
    {
        // A3 portrait and a new title: one step.
        win_page d(&s.doc, &s.stack, nullptr, flags);
        // The orientation is set before the size is chosen, and the new entry must follow it:
        // width 297 * 3937 = 1169289, height 420 * 3937 = 1653540.
        d.size_input()->portrait_button()->setChecked(true);
        choose(d.size_input(), 2);
        d.text_edit(1)->setText(QStringLiteral("New title"));
        d.accept();
    }
    // Size and title changed together but count as one command, so the single undo below has to
    // bring back both sides and the old title.
    QCOMPARE(s.stack.count(), 1);
    QCOMPARE(s.stack.undoText(), QStringLiteral("Change Page and Labelling Properties"));
    QCOMPARE(s.doc.page_width, 1169289);
    QCOMPARE(s.doc.page_height, 1653540);
    QCOMPARE(s.doc.labelling[1]->text, QStringLiteral("New title"));
    s.stack.undo();
    QCOMPARE(s.doc.page_width, 1169289);
    QCOMPARE(s.doc.page_height, 826770);
    QCOMPARE(s.doc.labelling[1]->text, QStringLiteral("Old title"));
}

void tst_win_print::pdf_page_setup()
{
    test_state state;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    {
        win_pdf_print_dialog d(&printer, nullptr, flags);
        QCOMPARE(d.size_input()->combo()->currentText(), QStringLiteral("A4"));
        QVERIFY(d.size_input()->landscape_button()->isChecked());
        // The printer's A4 landscape page comes back in the document's units, 297 * 3937 by 210 *
        // 3937.
        QCOMPARE(d.size_input()->width_value(), 1169289);
        QCOMPARE(d.size_input()->height_value(), 826770);
    }
    // A typed custom size is what the printer gets.
    {
        win_pdf_print_dialog d(&printer, nullptr, flags);
        // The custom entry is chosen before the values are set, because a standard entry would
        // keep its own size and disable the inputs.
        choose(d.size_input(), 22);
        d.size_input()->width_input()->set_value(300 * 3937);
        d.size_input()->height_input()->set_value(200 * 3937);
        d.accept();
    }
    const QRectF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // Sizes pass from 1/100000 inch to the printer's layout and back to millimetres, so they are
    // compared within 0.1 mm and not for equality.
    QVERIFY2(qAbs(mm.width() - 300) < 0.1 && qAbs(mm.height() - 200) < 0.1,
             qPrintable(QStringLiteral("%1 x %2").arg(mm.width()).arg(mm.height())));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // A custom paper opens on "Custom (inch)".
    {
        // The printer holds a size but not the entry it was typed under, so the dialog shows
        // "Custom (inch)" although entry 22 was used above and that name belongs to entry 23.
        win_pdf_print_dialog d(&printer, nullptr, flags);
        QCOMPARE(d.size_input()->combo()->currentText(), QStringLiteral("Custom (inch)"));
    }
}

void tst_win_print::schematic_fit_label()
{
    test_state state;
    sheet s(1653540, 1169289);   // A3 landscape
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    win_print d(&s.doc, FILE_PROJECT, &printer, true, nullptr, flags);
    // A3 on A4 with long side along long side is 297 / 420 = 0.707, shown as 70% and not rounded
    // up. The printer was left in its default portrait, where the landscape sheet would only reach
    // 210 / 420 = 50%, so the fit has to allow for turning the page.
    QCOMPARE(d.fit_label_widget()->text(), QStringLiteral("70%"));
    QCOMPARE(d.original_label()->text(), QStringLiteral("Original format: A3"));
    QCOMPARE(d.destination_label()->text(), QStringLiteral("Destination format: A4"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Print to PDF"));
    QCOMPARE(d.colour_mode(), 'B');   // a sheet is line art: black on white
}

void tst_win_print::board_print_to_pdf()
{
    test_state state;
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
    auto project = std::make_unique<myProject>();
    int type = 0;
    QVERIFY(read_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), *project, type));
    // Taken before the project moves into the globals. Moving the unique_ptr hands over ownership
    // but leaves the project where it is, so this pointer stays good.
    myDocument *board = project->entries[1].doc;
    globals().open_file_type = type;
    globals().project = std::move(project);
    globals().current_document = board;
    const int silk = layer_index(QStringLiteral("SilkTop"));
    // Index 1 of a layer's state is its printer flag. It has to start at 1, or the click below
    // would turn it on instead of off.
    QCOMPARE(board->layer_state[silk][1], (unsigned char)1);
    const QColor silk_colour = globals().settings.layers[silk].colour;

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("board.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    {
        win_print d(board, type, &printer, true, nullptr, flags);
        // The hook answers in place of the file chooser, so accept can run to the end without
        // waiting for a user.
        d.file_hook = [&](bool, const QString &, const QString &, const QString &) { return out; };
        QCOMPARE(d.destination_label()->text(), QStringLiteral("Destination format: "));
        // A click on the silk layer's printer column turns its flag off.
        My_Layers *table = d.layers();
        d.show();
        // Table rows need not follow layer numbers, so the row is looked up. It stays -1 when the
        // layer is not in the table, and the check after the loop stops the test there.
        int row = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->layer_of_row(r) == silk)
                row = r;
        QVERIFY(row >= 0);
        // An item view takes its mouse events on the viewport, and visualRect gives coordinates in
        // that viewport. Column 1 is the printer column.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(row, 1)).center());
        QCOMPARE(board->layer_state[silk][1], (unsigned char)0);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QVERIFY(state.reporter.messages.isEmpty());
    // A4 in points of 1/72 inch: 210 / 25.4 * 72 is about 595, and 297 / 25.4 * 72 about 842.
    QCOMPARE(pdfinfo_page_size(out), QStringLiteral("595 x 842 pts (A4)"));
    // Kept off for the next print; screen colours as they were.
    QCOMPARE(board->layer_state[silk][1], (unsigned char)0);
    QCOMPARE(globals().settings.layers[silk].colour, silk_colour);

    // An invalid offset prints nothing and keeps the dialog open.
    QFile::remove(out);
    win_print d(board, type, &printer, true, nullptr, flags);
    d.file_hook = [&](bool, const QString &, const QString &, const QString &) { return out; };
    d.offset_x()->edit()->setText(QStringLiteral("abc"));
    d.accept();
    QVERIFY(d.result() != int(QDialog::Accepted));
    // The list was still empty after the first print, so a message here comes from the refused
    // offset.
    QVERIFY(!state.reporter.messages.isEmpty());   // the offset field's own message
    QVERIFY(!QFile::exists(out));
}

void tst_win_print::board_print_colour_and_black_layers_data()
{
    QTest::addColumn<QString>("current");   // the board's current layer
    QTest::addColumn<QString>("copper");    // the copper a black print keeps
    QTest::newRow("top side") << "CopperTop" << "CopperTop";
    // The current layer need not be copper: silk or mask only tells the side, and the copper of
    // that side is what stays on.
    QTest::newRow("silk top") << "SilkTop" << "CopperTop";
    QTest::newRow("bottom side") << "CopperBottom" << "CopperBottom";
    QTest::newRow("mask bottom") << "MaskBottom" << "CopperBottom";
}

void tst_win_print::board_print_colour_and_black_layers()
{
    QFETCH(QString, current);
    QFETCH(QString, copper);
    test_state state;
    auto project = std::make_unique<myProject>();
    int type = 0;
    QVERIFY(read_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), *project, type));
    myDocument *board = project->entries[1].doc;
    globals().open_file_type = type;
    globals().project = std::move(project);
    globals().current_document = board;
    board->current_layer = static_cast<unsigned char>(layer_index(current));
    // Lists the keys of the layers from LAYER_BOARD up whose printer flag is set, in layer order.
    // It reads the board anew on each call, so a later call shows what the dialog has changed
    // since.
    const auto printable = [&] {
        QStringList on;
        for (int l = LAYER_BOARD; l < layer_count; ++l)
            if (board->layer_state[l][1])
                on << globals().settings.layers[l].key;
        return on;
    };
    // The flags before any dialog exists, kept as the reference for the gray, cancelled and closed
    // states below.
    const QStringList all = printable();
    QCOMPARE(all.size(), 10);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    {
        win_print d(board, type, &printer, true, nullptr, flags);
        // A board starts in colour with the layers it had.
        QCOMPARE(d.colour_mode(), 'C');
        QCOMPARE(printable(), all);
        // Finds a radio button by its visible text and gives null when none has it. The cast on
        // that null is needed because all returns of the lambda must deduce the same type.
        const auto button = [&](const QString &text) {
            for (QRadioButton *b : d.findChildren<QRadioButton *>())
                if (b->text() == text)
                    return b;
            return static_cast<QRadioButton *>(nullptr);
        };
        QVERIFY(button(QStringLiteral("Color"))->isChecked());
        // In black: the outline and the copper of one side, also in the table.
        button(QStringLiteral("All colors as black"))->setChecked(true);
        QCOMPARE(d.colour_mode(), 'B');
        // Lists are compared in order, and the outline comes first because printable walks the
        // layers upwards.
        QCOMPARE(printable(), (QStringList{QStringLiteral("Board"), copper}));
        int shown = 0;
        // Adds 1 for a row whose printer column shows an icon. The item is tested first, as a cell
        // without one returns null. The result must match the two flags left on, so the table has
        // been refreshed too.
        for (int r = 0; r < d.layers()->rowCount(); ++r)
            shown += d.layers()->item(r, 1) && !d.layers()->item(r, 1)->icon().isNull();
        QCOMPARE(shown, 2);
        // Back in gray: the layers it had.
        button(QStringLiteral("Grayscale"))->setChecked(true);
        QCOMPARE(d.colour_mode(), 'G');
        QCOMPARE(printable(), all);
        // Black again, then Cancel: the next print starts as this one did.
        button(QStringLiteral("All colors as black"))->setChecked(true);
        // Rejecting while only two flags are on makes the check below meaningful: Cancel has to
        // put back all ten, whereas accept keeps a flag changed by hand.
        QCOMPARE(printable().size(), 2);
        d.reject();
        QCOMPARE(printable(), all);
    }
    QCOMPARE(printable(), all);
}

void tst_win_print::pdf_name_gets_its_suffix()
{
    test_state state;
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("x"));
    QString title, filter;
    // Stands in for the file chooser: it records the title and filter it is asked with and returns
    // a name without a suffix, so ".pdf" has to be added by ask_pdf_file_name.
    auto hook = [&](bool, const QString &t, const QString &, const QString &f) {
        title = t;
        filter = f;
        return stem;
    };
    QCOMPARE(ask_pdf_file_name(nullptr, hook), stem + QStringLiteral(".pdf"));
    // x.pdf does not exist yet, so the first call must not ask anything.
    QVERIFY(state.reporter.messages.isEmpty());
    QCOMPARE(title, QStringLiteral("Print to PDF"));
    QCOMPARE(filter, QStringLiteral("PDF document (*.pdf)"));
    // An empty file is enough to bring up the question. It carries the suffix, while the hook
    // still returns plain "x", so the existence test must look at the completed name.
    QFile f(stem + QStringLiteral(".pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    state.reporter.answers = QStringList{QStringLiteral("No")};
    // Answering "No" gives an empty name, which the caller can tell from a chosen file.
    QCOMPARE(ask_pdf_file_name(nullptr, hook), QString());
    QCOMPARE(state.reporter.last_text(), QStringLiteral("File already exists. Overwrite?"));
    state.reporter.answers = QStringList{QStringLiteral("Yes")};
    QCOMPARE(ask_pdf_file_name(nullptr, hook), stem + QStringLiteral(".pdf"));
}

QTEST_MAIN(tst_win_print)
#include "tst_win_print.moc"
