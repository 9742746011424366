// molvex-cli render, run as a user runs it: from the data folder (where the
// font is), on the example project, with its options and its failures.
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct run_result {
    int code = -1;
    QString out;
    QString err;
};

QString cli_path()
{
    QString bin = qEnvironmentVariable("MOLVEX_BIN_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return QDir(bin).filePath(QStringLiteral("molvex-cli"));
}

run_result run(const QStringList &args, const QString &cwd = source_path(QStringLiteral("data")))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd);
    p.start(cli_path(), QStringList{QStringLiteral("render")} + args);
    run_result r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    QStringList lines;
    for (const QString &l : QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (!l.startsWith(QStringLiteral("QStandardPaths:")))
            lines << l;
    r.err = lines.join(QLatin1Char('\n')).trimmed();
    return r;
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

} // namespace

class tst_cli_render : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void schematic_and_board();
    void options();
    void failures_data();
    void failures();

private:
    QTemporaryDir dir_;
    QString path(const QString &n) const { return dir_.filePath(n); }
};

void tst_cli_render::initTestCase()
{
    if (!QFile::exists(cli_path()))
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
    // Grey around a white page, black drawing, blue wires.
    QCOMPARE(sch.pixel(2, 2) & 0xffffff, qRgb(100, 100, 100) & 0xffffff);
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
    QTest::newRow("bad mode") << QStringList{example, out, "--mode", "pretty"} << "--mode is gerber or draft" << false;
    QTest::newRow("bad area") << QStringList{example, out, "--area", "1,2,0,4"} << "--area wants X,Y,W,H" << false;
    QTest::newRow("unknown document") << QStringList{example, out, "--document", "Nope"} << "No document \"Nope\"" << false;
    QTest::newRow("index past the end") << QStringList{example, out, "--document", "9"} << "No document \"9\"" << false;
    QTest::newRow("information page") << QStringList{example, out, "--document", "Info 1"} << "is an information page" << false;
    QTest::newRow("missing file") << QStringList{"no/such.mvx", out} << "Cannot read file" << false;
    QTest::newRow("unwritable output") << QStringList{example, "/no/such/dir/out.png"} << "Cannot write file /no/such/dir/out.png" << false;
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
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/molvex-render-never.png")));
}

QTEST_MAIN(tst_cli_render)
#include "tst_cli_render.moc"
