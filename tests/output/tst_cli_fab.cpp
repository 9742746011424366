// molvex-cli fab, run as a user runs it from the data folder on the example
// project: the files written and the lines printed, each Gerber and drill
// file read by the plot reader exactly as the same file without its
// attributes, the job file as JSON and the zip.
#include "gerber_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString example = QStringLiteral("Projects/Power_Indicator.mvx");

cli_result run(const QStringList &args)
{
    return run_molvex_cli(args, source_path(QStringLiteral("data")), -1, 120000);
}

QStringList out_lines(const cli_result &r)
{
    return QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The file without its attribute lines (comment or command form).
QByteArray without_attributes(const QByteArray &bytes)
{
    QByteArray out;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("G04 #@! ") || line.startsWith("; #@! ") || line.startsWith("%TF") || line.startsWith("%TA")
            || line.startsWith("%TO") || line.startsWith("%TD"))
            continue;
        out += line + '\n';
    }
    out.chop(1);
    return out;
}

} // namespace

class tst_cli_fab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFile::exists(molvex_cli_path()))
            QSKIP("molvex-cli is not built");
        QVERIFY(dir_.isValid());
    }

    void package_of_the_example()
    {
        const QString out = dir_.filePath(QStringLiteral("made/here"));   // a folder that is not there yet
        const cli_result r = run({QStringLiteral("fab"), example, out, QStringLiteral("--zip")});
        QCOMPARE(r.code, 0);
        const QStringList keys{"Board", "PasteTop", "SilkTop", "MaskTop", "CopperTop",
                               "CopperBottom", "MaskBottom", "SilkBottom", "PasteBottom", "Help"};
        QStringList files;
        for (const QString &k : keys)
            files << QStringLiteral("Power_Indicator_%1.gbr").arg(k);
        files << "Power_Indicator.gbrjob" << "Power_Indicator-PTH.drl" << "Power_Indicator-cpl.csv"
              << "Power_Indicator-bom.csv" << "Power_Indicator.ipc" << "Power_Indicator-fab.zip";
        const QStringList lines = out_lines(r);
        QCOMPARE(lines.size(), files.size());
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(lines[i].endsWith(QStringLiteral(" -> %1/%2").arg(out, files[i])), qPrintable(lines[i]));
        QCOMPARE(lines[4], QStringLiteral("Copper,L1,Top -> %1/Power_Indicator_CopperTop.gbr").arg(out));
        // No hole without copper in the example: no unplated file.
        QVERIFY(!QFile::exists(out + QStringLiteral("/Power_Indicator-NPTH.drl")));
        // The example's footprints link to the shipped library: every part is
        // matched against its footprint file, and nothing is left to warn about.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        // The job file names every Gerber file.
        QJsonParseError error;
        const QJsonObject job =
            QJsonDocument::fromJson(read_file_bytes(out + QStringLiteral("/Power_Indicator.gbrjob")), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList named;
        for (const QJsonValue &v : job[QStringLiteral("FilesAttributes")].toArray())
            named << v.toObject()[QStringLiteral("Path")].toString();
        QCOMPARE(named, files.mid(0, 10));

        // Every Gerber file says what it is; the plot reader reads each file as
        // it reads the same file without attributes, with no complaint.
        if (gerber_fixtures::plot_reader_path().isEmpty())
            QSKIP("gerbv is not installed");
        for (const QString &f : files) {
            if (!f.endsWith(QLatin1String(".gbr")) && !f.endsWith(QLatin1String(".drl")))
                continue;
            const QString path = out + QLatin1Char('/') + f;
            const QByteArray bytes = read_file_bytes(path);
            QVERIFY2(bytes.contains(f.endsWith(QLatin1String(".gbr")) ? "\nG04 #@! TF.FileFunction," : "\n; #@! TF.FileFunction,"),
                     qPrintable(f));
            const QString plain = dir_.filePath(QStringLiteral("plain_") + f);
            QFile w(plain);
            QVERIFY(w.open(QIODevice::WriteOnly));
            w.write(without_attributes(bytes));
            w.close();
            const gerber_fixtures::reader_result a = gerber_fixtures::plot_reader_png(path, path + QStringLiteral(".png"));
            const gerber_fixtures::reader_result b = gerber_fixtures::plot_reader_png(plain, plain + QStringLiteral(".png"));
            QCOMPARE(a.code, 0);
            QCOMPARE(b.code, 0);
            QVERIFY2(a.err.isEmpty(), qPrintable(f + QStringLiteral(": ") + a.err));
            const QImage with(path + QStringLiteral(".png")), bare(plain + QStringLiteral(".png"));
            QVERIFY(!with.isNull());
            QVERIFY2(with == bare, qPrintable(f));
        }
    }

    void refusals()
    {
        QCOMPARE(run({QStringLiteral("fab"), example}).code, 1);
        QCOMPARE(run({QStringLiteral("fab"), example, dir_.filePath(QStringLiteral("x")), QStringLiteral("--zap")}).code, 1);
        const cli_result r = run({QStringLiteral("fab"), QStringLiteral("Library/PCB/SOT/SOT95P237X112-3N.pff"),
                                  dir_.filePath(QStringLiteral("y"))});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QLatin1String("holds no board")));
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(tst_cli_fab)
#include "tst_cli_fab.moc"
