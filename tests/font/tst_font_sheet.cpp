// molvex-cli font-sheet: draws the font of the current directory into a PNG.
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

struct run_result {
    int code = -1;
    QString out, err;
};

run_result run_cli(const QString &cwd, const QStringList &args, qint64 file_limit = -1)
{
    limited_process p(file_limit);
    p.setWorkingDirectory(cwd);
    // Under the leak checker, Qt's offscreen platform reports its screen
    // objects as leaked at exit in every molvex-cli run (before any command
    // runs); that is not what this test is about.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(molvex_cli_path(), QStringList{QStringLiteral("font-sheet")} + args);
    run_result r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Share of dark pixels in a rectangle of the image.
double ink_share(const QImage &img, const QRect &r)
{
    int dark = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            if (qGray(img.pixel(x, y)) < 100)
                ++dark;
    return all ? double(dark) / all : 0;
}

} // namespace

class tst_font_sheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFile::exists(molvex_cli_path()))
            QFAIL(qPrintable(QStringLiteral("molvex-cli not built at %1").arg(molvex_cli_path())));
    }

    void draws_the_shipped_font()
    {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString png = out.filePath(QStringLiteral("sheet.png"));
        const run_result r = run_cli(source_path(QStringLiteral("data")), {png, QStringLiteral("--height"), QStringLiteral("12")});
        QCOMPARE(r.code, 0);
        const int glyphs = QDir(source_path(QStringLiteral("data/Internal_Vector_Font"))).entryList(QDir::Files).size();
        QVERIFY2(r.out.contains(QStringLiteral("%1 glyphs").arg(glyphs)), qPrintable(r.out));
        QImage img(png);
        QVERIFY(!img.isNull());
        QVERIFY(img.width() > 500 && img.height() > 500);
        // Strokes were drawn, and the sheet is not one dark block.
        const double share = ink_share(img, img.rect());
        QVERIFY2(share > 0.01 && share < 0.5, qPrintable(QString::number(share)));
    }

    void bad_arguments_and_missing_font()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QString png = empty.filePath(QStringLiteral("sheet.png"));
        run_result r = run_cli(empty.path(), {png});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Can't load internal vector font in:")), qPrintable(r.err));
        QVERIFY(!QFile::exists(png));

        const QString data = source_path(QStringLiteral("data"));
        r = run_cli(data, {});
        QCOMPARE(r.code, 1);
        r = run_cli(data, {png, QStringLiteral("--height"), QStringLiteral("x")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("--height")));
        r = run_cli(data, {png, QStringLiteral("--height"), QStringLiteral("0")});
        QCOMPARE(r.code, 1);
        r = run_cli(data, {png, QStringLiteral("--bogus")});
        QCOMPARE(r.code, 1);
        // A folder that cannot take the file.
        r = run_cli(data, {empty.filePath(QStringLiteral("no/such/dir/sheet.png"))});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Cannot write file")));
        r = run_cli(data, {QString()});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("The output file name is empty."));
    }

    void sheet_size_is_capped()
    {
        // The tallest heights would make a sheet of over 20000 pixels a side
        // (1.5 GB of memory): refused before anything is drawn, with the
        // largest height that fits.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("sheet.png"));
        const QString data = source_path(QStringLiteral("data"));
        const run_result r = run_cli(data, {png, QStringLiteral("--height"), QStringLiteral("127")});
        QCOMPARE(r.code, 1);
        const QRegularExpression why(QStringLiteral("^--height 127 gives a sheet of (\\d+)x(\\d+) pixels; at most "
                                                    "16384 pixels a side are drawn. The largest height that fits is (\\d+).$"));
        const QRegularExpressionMatch m = why.match(r.err.trimmed());
        QVERIFY2(m.hasMatch(), qPrintable(r.err));
        QVERIFY(m.captured(1).toInt() > 16384 || m.captured(2).toInt() > 16384);
        const int fits = m.captured(3).toInt();
        QVERIFY2(fits >= 40 && fits < 127, qPrintable(r.err));
        QVERIFY(!QFile::exists(png));
        // One above the largest is refused too, with the same advice.
        const run_result above = run_cli(data, {png, QStringLiteral("--height"), QString::number(fits + 1)});
        QCOMPARE(above.code, 1);
        QVERIFY2(above.err.contains(QStringLiteral("The largest height that fits is %1.").arg(fits)), qPrintable(above.err));
    }

    void failed_write_keeps_the_old_file()
    {
        // A full disk (here: a file size limit far below the sheet) fails
        // with the system's reason and leaves the old sheet as it was.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("old.png"));
        QFile f(png);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray before(5000, 'x');
        QCOMPARE(f.write(before), before.size());
        f.close();
        const run_result r = run_cli(source_path(QStringLiteral("data")), {png}, 2000);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Cannot write file %1:\nFile too large.").arg(png));
        QCOMPARE(read_file_bytes(png), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.png")});
    }
};

QTEST_GUILESS_MAIN(tst_font_sheet)
#include "tst_font_sheet.moc"
