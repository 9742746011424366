// molvex-cli pdf, run as a user runs it: the paper chosen, the PDF read back
// by the poppler tools, the picture against molvex-cli render, and failures.
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "render/print_document.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString example = QStringLiteral("Projects/Power_Indicator.mvx");

cli_result run_cli(const QStringList &args)
{
    return run_molvex_cli(args, source_path(QStringLiteral("data")), -1, 60000);
}

// A poppler tool's output; its stderr must stay silent.
QString run_tool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<failed>");
    const QByteArray err = p.readAllStandardError().trimmed();
    if (!err.isEmpty())
        return QStringLiteral("<stderr> ") + QString::fromUtf8(err);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString page_size(const QString &pdf)
{
    const QString info = run_tool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).simplified();
    return info;
}

QImage raster(const QString &pdf, int dpi)
{
    const QString out = pdf + QStringLiteral(".raster");
    run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                                          QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, out});
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Ink pixels of a with no ink of b within `reach` pixels either way.
int strays(const QImage &a, const QImage &b, bool (*ink_a)(QRgb), bool (*ink_b)(QRgb), int reach = 1)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!ink_a(a.pixel(x, y)))
                continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && ink_b(b.pixel(x + dx, y + dy));
            n += !near;
        }
    return n;
}

} // namespace

class tst_cli_pdf : public QObject {
    Q_OBJECT
private slots:
    void paper_data();
    void paper();
    void same_picture_as_render();
    void board_colour_and_black_data();
    void board_colour_and_black();
    void failures_data();
    void failures();
    void failed_write_keeps_the_old_file();
};

void tst_cli_pdf::paper_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("size");
    // The schematic's own page (A4 landscape); a board on A4 portrait.
    QTest::newRow("schematic") << QStringList{} << "842 x 595 pts (A4)";
    QTest::newRow("board") << QStringList{"--document", "2"} << "595 x 842 pts (A4)";
    QTest::newRow("board A3 landscape") << QStringList{"--document", "2", "--paper", "A3", "--landscape"}
                                        << "1191 x 842 pts (A3)";
    QTest::newRow("schematic on letter, turned to its page")
        << QStringList{"--paper", "Letter", "--landscape", "--colour", "gray"} << "792 x 612 pts (letter)";
    QTest::newRow("board 2:1 mirrored")
        << QStringList{"--document", "Board 1", "--scale", "2", "--mirror", "--colour", "color"} << "595 x 842 pts (A4)";
}

void tst_cli_pdf::paper()
{
    QFETCH(QStringList, options);
    QFETCH(QString, size);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    const cli_result r = run_cli(QStringList{QStringLiteral("pdf"), example, out} + options);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(page_size(out), size);
}

void tst_cli_pdf::same_picture_as_render()
{
    // The board at 1:1 on A4 portrait, in colour, rastered at 50 dpi against
    // the Gerber-mode picture of the same area at the same scale.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("board.pdf"));
    const cli_result r = run_cli({QStringLiteral("pdf"), example, pdf, QStringLiteral("--document"), QStringLiteral("2"),
                                  QStringLiteral("--colour"), QStringLiteral("color")});
    QCOMPARE(r.code, 0);
    const QImage printed = raster(pdf, 50);
    QVERIFY(!printed.isNull());

    // The same area drawn by render: the paper around the objects' centre,
    // 2000 units a pixel.
    test_state state;
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
    myProject project;
    int type = 0;
    QVERIFY(read_file(source_path(QStringLiteral("data/") + example), project, type));
    const myDocument &board = *project.entries[1].doc;
    const QPoint m = objects_centre(board);
    // The layers printed are the printable ones, which may differ from those shown.
    QStringList printable;
    for (int l = 0; l < layer_count; ++l)
        if (board.layer_state[l][1])
            printable.append(layer_key(l));
    const QString png = dir.filePath(QStringLiteral("board.png"));
    const int w = printed.width(), h = printed.height();
    const cli_result drawn = run_cli({QStringLiteral("render"), example, png, QStringLiteral("--document"),
                                      QStringLiteral("2"), QStringLiteral("--mode"), QStringLiteral("gerber"),
                                      QStringLiteral("--size"), QStringLiteral("%1x%2").arg(w).arg(h),
                                      QStringLiteral("--area"), QStringLiteral("%1,%2,%3,%4")
                                                                     .arg(m.x() - w * 1000).arg(m.y() - h * 1000)
                                                                     .arg(w * 2000).arg(h * 2000),
                                      QStringLiteral("--layers"), printable.join(QLatin1Char(','))});
    QCOMPARE(drawn.code, 0);
    const QImage shown = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), printed.size());

    // Ink: whatever is not the background, the paper or the dot grid.
    static QRgb background, grid;
    background = globals().settings.roles[ROLE_PCB_BACKGROUND].colour.rgb() & 0xffffff;
    grid = globals().settings.roles[ROLE_PCB_GRID].colour.rgb() & 0xffffff;
    auto paper_ink = [](QRgb c) { return (c & 0xffffff) != 0xffffff; };
    // Printed in the background colour: invisible on the screen.
    auto visible_paper_ink = [](QRgb c) { return (c & 0xffffff) != 0xffffff && (c & 0xffffff) != background; };
    auto screen_ink = [](QRgb c) { return (c & 0xffffff) != background && (c & 0xffffff) != grid; };
    int ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink += paper_ink(printed.pixel(x, y));
    QVERIFY(ink > 500);
    // Everything on the screen is on paper within a pixel. Pens on paper keep
    // their width from 1200 dpi where the screen truncates it to whole
    // pixels, so the edges of slanted tracks may reach one pixel further.
    QCOMPARE(strays(shown, printed, screen_ink, paper_ink), 0);
    QCOMPARE(strays(printed, shown, visible_paper_ink, screen_ink, 2), 0);
}

void tst_cli_pdf::board_colour_and_black_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("coloured");   // some ink is neither black nor grey
    QTest::newRow("board at its defaults") << QStringList{} << true;
    QTest::newRow("board in colour") << QStringList{"--colour", "color"} << true;
    QTest::newRow("board in black") << QStringList{"--colour", "black"} << false;
}

// A board printed as it starts is in colour; in black it shows its outline
// and top copper only, not every layer merged into one dark slab.
void tst_cli_pdf::board_colour_and_black()
{
    QFETCH(QStringList, options);
    QFETCH(bool, coloured);
    QTemporaryDir dir;
    auto print = [&](const QString &name, const QStringList &more) {
        const QString pdf = dir.filePath(name);
        const cli_result r = run_cli(QStringList{QStringLiteral("pdf"), example, pdf, QStringLiteral("--document"),
                                                 QStringLiteral("2")} + more);
        return r.code == 0 ? raster(pdf, 50) : QImage();
    };
    const QImage image = print(QStringLiteral("board.pdf"), options);
    const QImage full = print(QStringLiteral("full.pdf"), {QStringLiteral("--colour"), QStringLiteral("gray")});
    QVERIFY(!image.isNull() && !full.isNull());
    int ink = 0, colour = 0, full_ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            ink += (c & 0xffffff) != 0xffffff;
            colour += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
            full_ink += (full.pixel(x, y) & 0xffffff) != 0xffffff;
        }
    QVERIFY(ink > 100);
    QCOMPARE(colour > 0, coloured);
    if (!coloured)
        QVERIFY2(ink * 2 < full_ink, qPrintable(QStringLiteral("%1 of %2").arg(ink).arg(full_ink)));
}

void tst_cli_pdf::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("scale") << QStringList{example, "x.pdf", "--scale", "3"} << "--scale is 1, 2 or 0.5, not \"3\".";
    QTest::newRow("colour") << QStringList{example, "x.pdf", "--colour", "red"}
                            << "--colour is color, gray or black, not \"red\".";
    QTest::newRow("paper") << QStringList{example, "x.pdf", "--paper", "A0"} << "--paper is one of";
    QTest::newRow("document") << QStringList{example, "x.pdf", "--document", "Nothing"}
                              << "No document \"Nothing\" in the file.";
    QTest::newRow("missing file") << QStringList{"Projects/none.mvx", "x.pdf"} << "Cannot read file";
    QTest::newRow("usage") << QStringList{example} << "Usage: molvex-cli pdf";
}

void tst_cli_pdf::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const cli_result r = run_cli(QStringList{QStringLiteral("pdf")} + args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(source_path(QStringLiteral("data/x.pdf"))));
}

void tst_cli_pdf::failed_write_keeps_the_old_file()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("old.pdf"));
    QFile f(out);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    const cli_result r = run_molvex_cli({QStringLiteral("pdf"), example, out}, source_path(QStringLiteral("data")), 1000);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("Cannot write file %1:\n").arg(out)), qPrintable(r.err));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

QTEST_MAIN(tst_cli_pdf)
#include "tst_cli_pdf.moc"
