// Printing onto a paged device, checked through PDF files read back by the
// poppler tools: scale, centre, mirror, offset, colour modes, printable
// layers, banding and the failure of a too large image.
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/object.h"
#include "model/units.h"
#include "render/print_document.h"
#include "support/test_support.h"
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Relative to the source tree: source_path turns it into a full path when the file is read. The
// tests use two of the project's entries, 0 and board.
const QString example = QStringLiteral("data/Projects/Power_Indicator.mvx");

// The example loaded as the open file, its document `index` current.
myDocument *load_example(int index)
{
    // The vector font is loaded before the project. A failure here or below gives a null pointer,
    // which each caller checks with QVERIFY before it goes on.
    if (!load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))))
        return nullptr;
    auto project = std::make_unique<myProject>();
    int type = 0;
    // Only the upper end of index is checked, so it must not be negative.
    if (!read_file(source_path(example), *project, type) || index >= project->entries.size())
        return nullptr;
    // The raw pointer is taken before the project moves into the globals. Moving the unique_ptr
    // hands over ownership without moving the project itself, so doc stays good for as long as the
    // globals hold that project.
    myDocument *doc = project->entries[index].doc;
    app_state &g = globals();
    g.open_file_type = type;
    g.project = std::move(project);
    g.current_document = doc;
    return doc;
}

// A PDF of doc on paper entry `paper` at dpi.
QByteArray print_pdf(const myDocument &doc, const print_options &options, int paper = 3, bool landscape = false,
                     int dpi = 1200, bool *ok = nullptr)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    // Declared outside the inner block because the writer must be gone before the buffer is read:
    // the block's end destroys it, and only then are the bytes handed out.
    bool printed;
    {
        QPdfWriter writer(&bytes);
        writer.setResolution(dpi);
        // With no margins the drawing area is the whole sheet, so the middle of the rastered page
        // is also the middle of the paper, which the centre and mirror checks count on. The
        // default entry 3 is A4.
        writer.setPageLayout(QPageLayout(QPageSize(static_cast<QPageSize::PageSizeId>(paper_sizes[paper].page_size)),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        printed = print_document(doc, globals().open_file_type, writer, options);
    }
    if (ok)
        *ok = printed;
    return printed ? bytes.data() : QByteArray();
}

// Runs a poppler tool; its stderr must stay silent.
QByteArray run_tool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // waitForFinished is also false when the tool could not be started, so a missing tool, a run
    // of over 60 seconds and a non-zero exit code all end in an empty result.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    const QByteArray err = p.readAllStandardError();
    if (!err.trimmed().isEmpty())
        qWarning("%s: %s", qPrintable(tool), err.constData());
    return err.trimmed().isEmpty() ? p.readAllStandardOutput() : QByteArray();
}

// The first page of a PDF as pdftoppm rasters it at dpi, without smoothing.
QImage raster(const QByteArray &pdf, int dpi)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return QImage();
    // Closing flushes the file, so the separate pdftoppm process finds all the bytes.
    f.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    // The picture comes back as a file, not through the returned bytes. With -singlefile the name
    // gets no page number, hence out.png below. Smoothing is off so that edges get no blended
    // tones, which the exact colour tests would count as extra colours.
    run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                                          QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), in, out});
    // If the tool wrote nothing the load gives a null image, and converting that leaves it null,
    // so an empty PDF from a failed print ends up here as isNull(). The pixels are in memory
    // before dir removes the folder.
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The mask drops the alpha byte, so any colour other than pure white counts, however pale.
bool is_ink(QRgb c) { return (c & 0xffffff) != 0xffffff; }
// Ink of a picture stored lossily (images in a PDF file).
bool is_dark(QRgb c) { return qGray(c) < 160; }

QRect ink_box(const QImage &image, bool (*ink)(QRgb) = is_ink)
{
    // A default QRect is null and uniting it with a pixel gives just that pixel, so a picture
    // without ink returns a null rectangle.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Ink pixels of a with no ink of b within one pixel either way.
int strays(const QImage &a, const QImage &b, bool (*ink_a)(QRgb), bool (*ink_b)(QRgb))
{
    // The count goes one way only: ink that b has and a lacks is not seen, so a full comparison
    // needs a second call with the pictures swapped. For ink at 10,10 in a, any ink of b from 9,9
    // to 11,11 is enough; valid() keeps the search inside b at the borders.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!ink_a(a.pixel(x, y)))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && ink_b(b.pixel(x + dx, y + dy));
            n += !near;
        }
    return n;
}

// The union of the objects' rectangles in pixels at dpi and scale.
QSizeF objects_size(const myDocument &doc, int dpi, double scale)
{
    QRect r;
    for (const myObject *o : doc.scene)
        r |= o->bounding_rect;
    // There are 100000 document units to the inch. A width of 200000 at 100 dpi and scale 0.5
    // gives 200000 * 100 * 0.5 / 100000 = 100 pixels.
    return QSizeF(r.width(), r.height()) * (dpi * scale / 100000.0);
}

constexpr int board = 1;   // the example's board
// The tests pass this to raster, while print_pdf keeps its own default of 1200 for the writer.
// Pixel distances in the checks are therefore in hundredths of an inch.
constexpr int dpi = 100;   // of the rasters read back

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. Most checks print with print_pdf, read the page back
// with raster and measure the pixels. Those that need the example create a test_state first, then
// call load_example, which replaces the project in the globals.
class tst_print_document : public QObject {
    Q_OBJECT
private slots:
    void fit_labels_data();
    void fit_labels();
    void paper_entries();
    void board_scales_keep_the_centre_data();
    void board_scales_keep_the_centre();
    void mirror_and_offset_data();
    void mirror_and_offset();
    void colour_modes_data();
    void colour_modes();
    void printable_layers();
    void banded_equals_whole();
    void unopened_printer_is_a_print_error();
};

void tst_print_document::fit_labels_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("label");
    // These two rows pin down the rounding: 70.71 must show as 70%, not 71%, yet 99.96 must show
    // as 100%, not 99%.
    QTest::newRow("0.7071") << 0.7071 << "70%";
    QTest::newRow("0.9996") << 0.9996 << "100%";
    // An A4 page on A4 paper turned the other way, and A3 on A4.
    QTest::newRow("A4 on A4") << fit_factor(1169289, 826770, QPointF(1200, 1200), QSizeF(9921, 14031)) << "100%";
    // The pages are landscape and the paper is portrait, so the factor must compare long side with
    // long side. For A4 that is 14031 / 14031.5, nearly 1; unturned it would be 9921 / 14031.5,
    // about 0.71. For A3 it is 14031 / 19842.5, about 0.707, shown as 70%.
    QTest::newRow("A3 on A4") << fit_factor(1653540, 1169289, QPointF(1200, 1200), QSizeF(9921, 14031)) << "70%";
}

void tst_print_document::fit_labels()
{
    QFETCH(double, factor);
    QFETCH(QString, label);
    QCOMPARE(fit_label(factor), label);
}

void tst_print_document::paper_entries()
{
    QCOMPARE(paper_index(1169289, 826770), 3);                     // A4 landscape
    QCOMPARE(paper_index(826770, 1169289), 3);                     // A4 portrait
    // 3937 units make a millimetre, so this page is 1181100 x 787400, near A4 but not equal to it,
    // and falls to entry 30.
    QCOMPARE(paper_index(300 * 3937, 200 * 3937), 30);             // 300 x 200 mm matches nothing
    QCOMPARE(paper_name(30), QStringLiteral("Custom (mm)"));
    // Here 30 is a page size id, not an entry index as in the line above, and it leads to a
    // different custom entry.
    QCOMPARE(paper_name(paper_entry_for_page_size(30)), QStringLiteral("Custom (inch)"));
    QCOMPARE(paper_name(paper_entry_for_page_size(QPageSize::A3)), QStringLiteral("A3"));
    // A page size without an entry gives -1, so the result must be checked before it is used as an
    // index.
    QCOMPARE(paper_entry_for_page_size(QPageSize::A0), -1);
}

void tst_print_document::board_scales_keep_the_centre_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("1:1") << 1.0;
    QTest::newRow("2:1") << 2.0;
    QTest::newRow("1:2") << 0.5;
}

void tst_print_document::board_scales_keep_the_centre()
{
    QFETCH(double, scale);
    test_state state;
    myDocument *doc = load_example(board);
    QVERIFY(doc);
    print_options options;
    options.scale = scale;
    const QImage image = raster(print_pdf(*doc, options), dpi);
    QVERIFY(!image.isNull());
    const QRect ink = ink_box(image);
    // The dpi is that of the raster, not of the writer, because the ink box is measured in raster
    // pixels.
    const QSizeF expected = objects_size(*doc, dpi, scale);
    // Real size times the scale, to a pixel or so of pen edges.
    QVERIFY2(qAbs(ink.width() - expected.width()) <= 2 && qAbs(ink.height() - expected.height()) <= 2,
             qPrintable(QStringLiteral("%1x%2 for %3x%4").arg(ink.width()).arg(ink.height())
                            .arg(expected.width()).arg(expected.height())));
    // Centred on the paper.
    const QPointF centre = QRectF(ink).center(), paper(image.width() / 2.0, image.height() / 2.0);
    // The box becomes a QRectF before its centre is taken, since QRect::center() works in whole
    // pixels: left 0 and width 10 give 5.0 here, but 4 there.
    QVERIFY(qAbs(centre.x() - paper.x()) <= 1.5 && qAbs(centre.y() - paper.y()) <= 1.5);
}

void tst_print_document::mirror_and_offset_data()
{
    QTest::addColumn<double>("scale");
    // The expected shift on paper for an offset of one inch, which grows with the scale.
    QTest::addColumn<int>("inches");
    QTest::newRow("1:1") << 1.0 << 1;
    QTest::newRow("2:1") << 2.0 << 2;
}

void tst_print_document::mirror_and_offset()
{
    QFETCH(double, scale);
    QFETCH(int, inches);
    test_state state;
    myDocument *doc = load_example(board);
    QVERIFY(doc);
    print_options options;
    options.scale = scale;
    options.colour_mode = 'C';
    const QImage plain = raster(print_pdf(*doc, options), dpi);
    options.mirror = true;
    const QImage mirrored = raster(print_pdf(*doc, options), dpi);
    // Switched back off so that the next print differs from plain by the offset alone.
    options.mirror = false;
    // One inch in document units, before the scale is applied.
    options.offset = QPoint(100000, 0);
    const QImage moved = raster(print_pdf(*doc, options), dpi);
    QVERIFY(!plain.isNull() && !mirrored.isNull() && !moved.isNull());

    // The mirror image about the board's centre, which stays on the paper's centre.
    const QImage flipped = plain.mirrored(true, false);
    // Both directions are needed: the first finds ink the mirrored print has too much, the second
    // ink it lacks. The one pixel tolerance in strays takes up rounding between the two rasters.
    QCOMPARE(strays(mirrored, flipped, is_ink, is_ink), 0);
    QCOMPARE(strays(flipped, mirrored, is_ink, is_ink), 0);

    // The offset moves the print by itself times the scale.
    const QRect a = ink_box(plain), b = ink_box(moved);
    // At 2:1 the shift must be 2 * 100 = 200 pixels.
    QVERIFY2(qAbs(b.left() - a.left() - inches * dpi) <= 1,
             qPrintable(QStringLiteral("moved %1 pixels").arg(b.left() - a.left())));
    QVERIFY(qAbs(b.top() - a.top()) <= 1);
    // An equal width also shows that the moved board was not cut off at the paper's edge.
    QVERIFY(qAbs(b.width() - a.width()) <= 1);
}

void tst_print_document::colour_modes_data()
{
    QTest::addColumn<char>("mode");
    QTest::newRow("colour") << 'C';
    QTest::newRow("gray") << 'G';
    QTest::newRow("black") << 'B';
}

void tst_print_document::colour_modes()
{
    QFETCH(char, mode);
    test_state state;
    myDocument *doc = load_example(board);
    QVERIFY(doc);
    // A copy by value, so that the live settings can be compared with it after the print.
    const design_settings before = globals().settings;
    print_options options;
    options.colour_mode = mode;
    const QImage image = raster(print_pdf(*doc, options), dpi);
    QVERIFY(!image.isNull());
    int coloured = 0, gray = 0, other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Pure white and pure black fit all three modes, so only the tones between them are
            // counted; other is the sum of gray and coloured.
            if ((c & 0xffffff) == 0xffffff || (c & 0xffffff) == 0)
                continue;
            if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))
                ++gray;
            else
                ++coloured;
            ++other;
        }
    if (mode == 'B')
        QCOMPARE(other, 0);            // black on white only
    else if (mode == 'G')
        QVERIFY(gray > 0 && coloured == 0);
    else
        QVERIFY(coloured > 0);
    // The screen colours are back.
    for (int i = 0; i < layer_count; ++i)
        QCOMPARE(globals().settings.layers[i].colour, before.layers[i].colour);
    for (int i = 0; i < role_count; ++i)
        QCOMPARE(globals().settings.roles[i].colour, before.roles[i].colour);
}

void tst_print_document::printable_layers()
{
    test_state state;
    myDocument *doc = load_example(board);
    QVERIFY(doc);
    const int bottom = layer_index(QStringLiteral("SilkTop"));
    // Pixels are matched against this colour exactly, which needs colour mode 'C' below and a
    // raster without smoothing.
    const QRgb colour = globals().settings.layers[bottom].colour.rgb();
    print_options options;
    options.colour_mode = 'C';
    auto count = [&](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
        return n;
    };
    // Proves that the layer does print in this colour; without it the zero count below would mean
    // nothing.
    QVERIFY(count(raster(print_pdf(*doc, options), dpi)) > 0);
    // Of the two flags per layer, index 1 governs printing and index 0 the screen. Only the first
    // is cleared, and the last check makes sure printing left the other alone.
    doc->layer_state[bottom][1] = 0;
    QCOMPARE(count(raster(print_pdf(*doc, options), dpi)), 0);
    QCOMPARE(doc->layer_state[bottom][0], (unsigned char)1);   // still shown on screen
}

void tst_print_document::banded_equals_whole()
{
    test_state state;
    myDocument *doc = load_example(0);
    QVERIFY(doc);
    print_options options;
    const QSize paper(1169, 827);   // A4 landscape at 100 dpi
    // The transform is worked out for a 100 dpi device directly, with no PDF involved, so whole
    // and the bands can be compared pixel by pixel.
    const QTransform t = print_transform(*doc, FILE_PROJECT, options, QPointF(dpi, dpi), QSizeF(paper));
    const QImage whole = print_band(*doc, t, QRect(QPoint(0, 0), paper));
    // Guards against a nearly empty picture, for which the comparison below would pass too easily.
    QVERIFY(ink_box(whole).width() > paper.width() / 2);
    // Bands of 37 rows put together give the same pixels.
    QImage joined(paper, QImage::Format_ARGB32_Premultiplied);
    // Rows that no band covers stay black and so differ from whole wherever that is not black.
    joined.fill(Qt::black);
    int bands = 0;
    // The memory bound is exactly 37 rows of 1169 pixels at four bytes each, 173012 bytes. The
    // callback refuses a higher band and otherwise draws it at the position it is given.
    QVERIFY(paint_in_bands(*doc, t, paper, qint64(paper.width()) * 4 * 37, [&](const QImage &band, const QPoint &at) {
        if (band.height() > 37)
            return false;
        QPainter p(&joined);
        p.drawImage(at, band);
        ++bands;
        return true;
    }));
    // Rounded up: 22 full bands cover 814 rows and a last one takes the remaining 13, which makes
    // 23.
    QCOMPARE(bands, (827 + 36) / 37);
    // QImage equality also asks for the same size and format, so joined has to be created in the
    // format print_band returns.
    QCOMPARE(joined, whole);

    // Printed through images (all black), the page shows what the direct print shows.
    options.through_image = true;
    // 4 MiB is far less than the page needs: A4 at 300 dpi is about 3508 x 2480 pixels, some 35
    // million bytes at four bytes each.
    options.image_memory_bound = qint64(4) << 20;
    const QRect through = ink_box(raster(print_pdf(*doc, options, 3, true, 300), dpi), is_dark);
    options.through_image = false;
    // Printed at 1200 dpi against 300 above, but both are rastered at 100 dpi and measured with
    // is_dark, so the boxes are comparable to a pixel.
    const QRect direct = ink_box(raster(print_pdf(*doc, options, 3, true), dpi), is_dark);
    QVERIFY(!direct.isNull());
    QVERIFY2(qAbs(through.left() - direct.left()) <= 1 && qAbs(through.right() - direct.right()) <= 1
                 && qAbs(through.top() - direct.top()) <= 1 && qAbs(through.bottom() - direct.bottom()) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(through.x()).arg(through.y()).arg(through.width()).arg(through.height())));
}

void tst_print_document::unopened_printer_is_a_print_error()
{
    test_state state;
    myDocument *doc = load_example(board);
    QVERIFY(doc);
    const design_settings before = globals().settings;
    QTemporaryDir dir;
    // The temporary folder is new and has no such subfolder, so the output file cannot be created
    // and painting cannot begin.
    QPdfWriter writer(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    print_options options;   // all colours black
    QVERIFY(!print_document(*doc, FILE_PROJECT, writer, options));
    QCOMPARE(state.reporter.last_text(), QStringLiteral("Print error."));
    // A failed QCOMPARE leaves the slot, so last() is reached only after the text check above has
    // found the expected message.
    QCOMPARE(state.reporter.messages.last().title, QStringLiteral("Error"));
    QCOMPARE(state.reporter.messages.last().kind, report_kind::warning);
    // The colours must be restored on the failure path as well, not only after a finished print.
    for (int i = 0; i < layer_count; ++i)
        QCOMPARE(globals().settings.layers[i].colour, before.layers[i].colour);
    for (int i = 0; i < role_count; ++i)
        QCOMPARE(globals().settings.roles[i].colour, before.roles[i].colour);
}

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included here, after
// the class, for its meta-object to be compiled.
QTEST_MAIN(tst_print_document)
#include "tst_print_document.moc"
