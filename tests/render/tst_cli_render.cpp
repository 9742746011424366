// molvex-cli render, run as a user runs it: from the data folder (where the
// font is), on the example project, with its options and its failures.
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "render/scene_painter.h"
#include "rules/fill_state.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

struct run_result {
    int code = -1;
    QString out;
    QString err;
};

// molvex-cli with the given arguments; file_limit >= 0 caps the size of the
// files it may write.
run_result run_cli(const QStringList &args, const QString &cwd = source_path(QStringLiteral("data")),
                   qint64 file_limit = -1)
{
    const cli_result c = run_molvex_cli(args, cwd, file_limit, 60000);
    return {c.code, QString::fromUtf8(c.out).trimmed(), c.err};
}

run_result run(const QStringList &args, const QString &cwd = source_path(QStringLiteral("data")),
               qint64 file_limit = -1)
{
    return run_cli(QStringList{QStringLiteral("render")} + args, cwd, file_limit);
}

int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

const QString example = QStringLiteral("Projects/Power_Indicator.mvx");

// The example's document painted in this process as a view of `size` shows
// it after "All Objects", in the given draw mode.
QImage painted_here(int index, const QSize &size, bool gerber)
{
    test_state state;
    if (!load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))))
        return QImage();
    auto project = std::make_unique<myProject>();
    int type = 0;
    if (!read_file(source_path(QStringLiteral("data/") + example), *project, type) || index >= project->entries.size())
        return QImage();
    myDocument *doc = project->entries[index].doc;
    app_state &g = globals();
    g.open_file_type = type;
    g.project = std::move(project);
    g.current_document = doc;
    g.settings.live.PCB_pad_via_filled = gerber;
    // As the command does: out-of-date planes are filled before the picture.
    if (!doc->is_schematic && refill_for_output(g.project.get(), *doc, state.reporter) == output_fill::cancelled)
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    paint_document(p, *doc, view_geometry::all_objects(*doc, size));
    p.end();
    return image;
}

} // namespace

class tst_cli_render : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void schematic_and_board();
    void same_picture_as_the_view_data();
    void same_picture_as_the_view();
    void options();
    void failures_data();
    void failures();
    void failed_write_keeps_the_old_file();
    void refuses_targets_that_are_not_files();
    void no_command();
    void extreme_coordinates_data();
    void extreme_coordinates();

private:
    QTemporaryDir dir_;
    QString path(const QString &n) const { return dir_.filePath(n); }
};

void tst_cli_render::initTestCase()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QVERIFY(dir_.isValid());
}

void tst_cli_render::schematic_and_board()
{
    // By default the first schematic or board that holds something.
    run_result r = run({example, path(QStringLiteral("sch.png"))});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("\"Schematic 1\" sch 1600x1000")), qPrintable(r.out));
    QImage sch(path(QStringLiteral("sch.png")));
    QCOMPARE(sch.size(), QSize(1600, 1000));
    // The drawing fills a white page: black drawing, blue wires.
    QCOMPARE(sch.pixel(2, 2) & 0xffffff, qRgb(255, 255, 255) & 0xffffff);
    QVERIFY(count(sch, qRgb(255, 255, 255)) > 1600 * 1000 / 2);
    QVERIFY(count(sch, qRgb(0, 0, 255)) > 200);
    QVERIFY(count(sch, qRgb(0, 0, 0)) > 2000);

    r = run({example, path(QStringLiteral("pcb.png")), QStringLiteral("--document"), QStringLiteral("Board 1"),
             QStringLiteral("--mode"), QStringLiteral("gerber")});
    QCOMPARE(r.code, 0);
    QImage pcb(path(QStringLiteral("pcb.png")));
    QCOMPARE(pcb.pixel(800, 2) & 0xffffff, 0u);   // black board background
    const int top = count(pcb, qRgb(0, 255, 0));
    QVERIFY(top > 1000);                          // top copper and pads
    QVERIFY(count(pcb, qRgb(255, 0, 0)) > 1000);  // bottom copper
    QVERIFY(count(pcb, qRgb(255, 255, 0)) > 500); // top silk

    // Draft mode sketches the pads: less solid copper.
    r = run({example, path(QStringLiteral("draft.png")), QStringLiteral("--document"), QStringLiteral("2"),
             QStringLiteral("--mode"), QStringLiteral("draft")});
    QCOMPARE(r.code, 0);
    QVERIFY(count(QImage(path(QStringLiteral("draft.png"))), qRgb(0, 255, 0)) < top);
}

void tst_cli_render::same_picture_as_the_view_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("gerber");
    QTest::newRow("schematic, default size") << QStringList() << 0 << QSize(1600, 1000) << false;
    QTest::newRow("board gerber, --size") << QStringList{"--document", "Board 1", "--mode", "gerber", "--size", "640x480"}
                                          << 1 << QSize(640, 480) << true;
    QTest::newRow("board draft, tall") << QStringList{"--document", "2", "--mode", "draft", "--size", "300x700"}
                                       << 1 << QSize(300, 700) << false;
}

void tst_cli_render::same_picture_as_the_view()
{
    // The image is the view's picture after "All Objects": the same painting
    // code, pixel for pixel.
    QFETCH(QStringList, args);
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(bool, gerber);
    const QString out = path(QStringLiteral("view.png"));
    const run_result r = run(QStringList{example, out} + args);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QImage cli = QImage(out).convertToFormat(QImage::Format_RGB32);
    const QImage here = painted_here(index, size, gerber);
    QVERIFY(!here.isNull());
    QCOMPARE(cli.size(), size);
    QVERIFY(cli == here);
}

void tst_cli_render::options()
{
    run_result r = run({example, path(QStringLiteral("small.png")), QStringLiteral("--width"), QStringLiteral("320"),
                        QStringLiteral("--height"), QStringLiteral("200")});
    QCOMPARE(r.code, 0);
    QCOMPARE(QImage(path(QStringLiteral("small.png"))).size(), QSize(320, 200));

    // An area of the scene instead of the whole document: the junction of the
    // example (-60000,-30000) fills the middle of the image.
    r = run({example, path(QStringLiteral("area.png")), QStringLiteral("--area"), QStringLiteral("-62000,-32000,4000,4000"),
             QStringLiteral("--width"), QStringLiteral("100"), QStringLiteral("--height"), QStringLiteral("100")});
    QCOMPARE(r.code, 0);
    QCOMPARE(QImage(path(QStringLiteral("area.png"))).pixel(50, 50) & 0xffffff, 0u);
}

void tst_cli_render::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("without_font");
    const QString out = QStringLiteral("/tmp/molvex-render-never.png");
    QTest::newRow("no arguments") << QStringList() << "Usage: molvex-cli render" << false;
    QTest::newRow("one file") << QStringList{example} << "Usage: molvex-cli render" << false;
    QTest::newRow("unknown option") << QStringList{example, out, "--zoom"} << "Usage: molvex-cli render" << false;
    QTest::newRow("option without value") << QStringList{example, out, "--width"} << "Usage: molvex-cli render" << false;
    QTest::newRow("bad width") << QStringList{example, out, "--width", "ten"} << "--width wants a whole number" << false;
    QTest::newRow("tiny height") << QStringList{example, out, "--height", "3"} << "--height wants a whole number" << false;
    QTest::newRow("size without x") << QStringList{example, out, "--size", "640"} << "--size wants WxH" << false;
    QTest::newRow("size too large") << QStringList{example, out, "--size", "640x20000"} << "--size wants WxH" << false;
    QTest::newRow("bad mode") << QStringList{example, out, "--mode", "pretty"} << "--mode is gerber or draft" << false;
    QTest::newRow("bad area") << QStringList{example, out, "--area", "1,2,0,4"} << "--area wants X,Y,W,H" << false;
    QTest::newRow("unknown document") << QStringList{example, out, "--document", "Nope"} << "No document \"Nope\"" << false;
    QTest::newRow("index past the end") << QStringList{example, out, "--document", "9"} << "No document \"9\"" << false;
    QTest::newRow("information page") << QStringList{example, out, "--document", "Info 1"} << "is an information page" << false;
    QTest::newRow("missing file") << QStringList{"no/such.mvx", out} << "Cannot read file" << false;
    QTest::newRow("unwritable output") << QStringList{example, "/no/such/dir/out.png"} << "Cannot write file /no/such/dir/out.png:\n" << false;
    QTest::newRow("empty output name") << QStringList{example, ""} << "The output file name is empty." << false;
    QTest::newRow("empty input name") << QStringList{"", out} << "The input file name is empty." << false;
    QTest::newRow("no font") << QStringList{source_path("data/Projects/Power_Indicator.mvx"), out} << "Can't load internal vector font in:" << true;
}

void tst_cli_render::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(bool, without_font);
    const run_result r = without_font ? run(args, dir_.path()) : run(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Only the program's own message: no warnings of Qt's file layer.
    QVERIFY2(!r.err.contains(QStringLiteral("QFile")), qPrintable(r.err));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/molvex-render-never.png")));
}

void tst_cli_render::failed_write_keeps_the_old_file()
{
    // A full disk (here: a file size limit far below the image) fails the
    // write with the system's reason, and the old image stays as it was.
    const QString old = path(QStringLiteral("old.png"));
    QCOMPARE(run({example, old, QStringLiteral("--width"), QStringLiteral("64"), QStringLiteral("--height"),
                  QStringLiteral("64")}).code, 0);
    const QByteArray before = read_file_bytes(old);
    QVERIFY(before.size() > 100);
    const run_result r = run({example, old}, source_path(QStringLiteral("data")), 2000);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("Cannot write file %1:\nFile too large.").arg(old));
    QCOMPARE(read_file_bytes(old), before);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir_.path()).entryList(QStringList{QStringLiteral("old.png*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("old.png")});
    QCOMPARE(r.out, QString());
}

void tst_cli_render::refuses_targets_that_are_not_files()
{
    // A pipe would be replaced by a plain file: it is refused and stays.
    const QString fifo = path(QStringLiteral("pipe.png"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    run_result r = run({example, fifo});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("Cannot write file %1:\nit is not a regular file.").arg(fifo));
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));

    const QString folder = path(QStringLiteral("folder.png"));
    QVERIFY(QDir().mkpath(folder));
    r = run({example, folder});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("Cannot write file %1:\nit is not a regular file.").arg(folder));
    QVERIFY(QFileInfo(folder).isDir());

    // A link to a pipe is refused as well; a link to a file is written
    // through and stays a link.
    const QString to_fifo = path(QStringLiteral("to_pipe.png"));
    QVERIFY(QFile::link(fifo, to_fifo));
    r = run({example, to_fifo});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.endsWith(QStringLiteral("it is not a regular file.")), qPrintable(r.err));
    const QString real = path(QStringLiteral("real.png")), link = path(QStringLiteral("link.png"));
    QFile f(real);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    QVERIFY(QFile::link(real, link));
    r = run({example, link, QStringLiteral("--width"), QStringLiteral("64"), QStringLiteral("--height"), QStringLiteral("48")});
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QImage(real).size(), QSize(64, 48));
}

void tst_cli_render::no_command()
{
    // Called without a command: the usage goes to stderr with the failure.
    const run_result r = run_cli({});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(QStringLiteral("Usage: molvex-cli COMMAND")), qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("render FILE OUT.png")));
    // Asked for: on stdout, success.
    const run_result help = run_cli({QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.startsWith(QStringLiteral("Usage: molvex-cli COMMAND")));
}

void tst_cli_render::extreme_coordinates_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("find");      // a piece of the example's XML text ...
    QTest::addColumn<QString>("replace");   // ... and what a damaged file has there
    const QString top_right = QStringLiteral("point=\"2147483647,-2147483648\"");
    const QString bottom_left = QStringLiteral("point=\"-2147483648,2147483647\"");
    auto node = [](int index, const QString &point) { return QStringLiteral("index=\"%1\" %2").arg(index).arg(point); };
    // Nodes of pins, power symbols and pads at the int limits, so that their
    // figures and texts reach past them.
    QTest::newRow("pin node top right") << "Schematic 1" << "index=\"2\" point=\"-40000,-30000\"" << node(2, top_right);
    QTest::newRow("pin node bottom left") << "Schematic 1" << "index=\"0\" point=\"-100000,-30000\"" << node(0, bottom_left);
    QTest::newRow("power node top right") << "Schematic 1" << "index=\"8\" point=\"-60000,-50000\"" << node(8, top_right);
    QTest::newRow("power node bottom left") << "Schematic 1" << "index=\"9\" point=\"-60000,70000\"" << node(9, bottom_left);
    QTest::newRow("pad node top right") << "Board 1" << "index=\"0\" point=\"20000,40000\"" << node(0, top_right);
    QTest::newRow("pad node bottom left") << "Board 1" << "index=\"5\" point=\"110000,65000\"" << node(5, bottom_left);
    // A text at the limits, with a height that no byte holds and a long text.
    QTest::newRow("text at the limits") << "Schematic 1" << "point1=\"-140000,130000\" text=\"Lights D1 while 5 V is present on J1.\" height=\"10\""
                                        << QStringLiteral("point1=\"2147483647,2147483647\" text=\"%1\" height=\"2147483647\"")
                                               .arg(QString(3000, QLatin1Char('W')));
}

void tst_cli_render::extreme_coordinates()
{
    // A damaged file with coordinates at the int limits paints without
    // overflow (the sanitizer build stops the child on any).
    QFETCH(QString, document);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    const run_result dump = run_cli({QStringLiteral("dump"), example});
    QCOMPARE(dump.code, 0);
    QString xml = dump.out;
    QCOMPARE(xml.count(find), 1);
    xml.replace(find, replace);
    const QString xml_path = path(QStringLiteral("extreme.xml"));
    QFile f(xml_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    f.close();
    const QString mvx = path(QStringLiteral("extreme.mvx"));
    const run_result pack = run_cli({QStringLiteral("pack"), xml_path, mvx});
    QVERIFY2(pack.code == 0, qPrintable(pack.err));

    for (const QString &area : {QString(), QStringLiteral("-200000,-200000,400000,400000")}) {
        QStringList args{mvx, path(QStringLiteral("extreme.png")), QStringLiteral("--document"), document,
                         QStringLiteral("--width"), QStringLiteral("400"), QStringLiteral("--height"), QStringLiteral("300")};
        if (!area.isEmpty())
            args << QStringLiteral("--area") << area;
        const run_result r = run(args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("runtime error")), qPrintable(r.err));
        QCOMPARE(QImage(path(QStringLiteral("extreme.png"))).size(), QSize(400, 300));
    }
}

QTEST_MAIN(tst_cli_render)
#include "tst_cli_render.moc"
