// molvex-cli gerber and drill with an output folder that does not exist yet:
// the folder is made with its parents; a folder that cannot be made is one
// line on stderr and nothing written. And --help: the commands under their
// group headings in a fixed order, each summary in one column.
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString example = QStringLiteral("Projects/Power_Indicator.mvx");

cli_result run(const QStringList &args)
{
    return run_molvex_cli(args, source_path(QStringLiteral("data")));
}

} // namespace

class tst_cli_output_folder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void missing_folder_is_made_data();
    void missing_folder_is_made();
    void folder_that_cannot_be_made_data();
    void folder_that_cannot_be_made();
    void help_is_grouped();

private:
    QTemporaryDir dir_;
};

void tst_cli_output_folder::initTestCase()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QVERIFY(dir_.isValid());
}

void tst_cli_output_folder::missing_folder_is_made_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("written");   // one file the command writes
    QTest::newRow("gerber") << "gerber" << "Power_Indicator_CopperTop.gbr";
    QTest::newRow("drill") << "drill" << "Power_Indicator_from_Top_to_Bottom.drl";
}

void tst_cli_output_folder::missing_folder_is_made()
{
    QFETCH(QString, command);
    QFETCH(QString, written);
    const QString out = dir_.filePath(command + QStringLiteral("/fab/rev A"));
    QVERIFY(!QFileInfo::exists(dir_.filePath(command)));
    const cli_result r = run({command, example, out});
    QCOMPARE(r.code, 0);
    QVERIFY2(QFileInfo(out).isDir(), qPrintable(r.err));
    QVERIFY(QFile::exists(out + QLatin1Char('/') + written));
    QVERIFY2(!r.err.contains(QLatin1String("Cannot")), qPrintable(r.err));
    // A second run into the folder that now exists works the same.
    QCOMPARE(run({command, example, out}).code, 0);
}

void tst_cli_output_folder::folder_that_cannot_be_made_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("gerber") << "gerber" << QStringList();
    QTest::newRow("gerber, chosen layers") << "gerber" << QStringList{"--layers", "CopperTop,SilkTop,Board"};
    QTest::newRow("drill") << "drill" << QStringList();
}

void tst_cli_output_folder::folder_that_cannot_be_made()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    // A file stands where a parent folder would have to be.
    static int row = 0;
    const QString file = dir_.filePath(QStringLiteral("in_the_way_%1").arg(++row));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    for (const QString &out : {file, file + QStringLiteral("/fab/out")}) {
        const cli_result r = run(QStringList{command, example, out} + options);
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        // One line, naming the folder, not one per file.
        QVERIFY2(r.err.startsWith(QStringLiteral("Cannot make the output folder %1: ").arg(out)), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1Char('\n')), qPrintable(r.err));
    }
    QVERIFY(QFileInfo(file).isFile());
}

void tst_cli_output_folder::help_is_grouped()
{
    const cli_result r = run({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
    // The headings, in their fixed order.
    QStringList headings;
    for (const QString &l : lines)
        if (QRegularExpression(QStringLiteral("^[A-Z][a-z]+:$")).match(l).hasMatch())
            headings << l;
    QCOMPARE(headings, (QStringList{"Files:", "Checks:", "Outputs:", "Library:", "Tools:"}));

    // Each command under its heading, by name; no command names itself twice.
    QMap<QString, QStringList> groups;
    QString heading;
    int column = -1;
    const QRegularExpression entry(QStringLiteral("^  (\\S+)"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (headings.contains(l)) {
            heading = l;
            continue;
        }
        const QRegularExpressionMatch m = entry.match(l);
        if (heading.isEmpty() || !m.hasMatch())
            continue;
        const QString name = m.captured(1);
        groups[heading] << name;
        const QStringList words = l.simplified().split(QLatin1Char(' '));
        QVERIFY2(words.value(1) != name, qPrintable(l));
        // The summary starts in the one column: on the usage line, or on the
        // next line when the usage is too long to share it.
        const int gap = l.indexOf(QLatin1String("  "), 2);
        const QString summary_line = gap > 0 ? l : lines.value(i + 1);
        const int at = summary_line.indexOf(QRegularExpression(QStringLiteral("\\S")), gap > 0 ? gap : 0);
        QVERIFY2(at > 0, qPrintable(l));
        if (column < 0)
            column = at;
        QVERIFY2(at == column, qPrintable(summary_line));
        if (summary_line != l)
            ++i;
    }
    QCOMPARE(groups.value("Files:"), (QStringList{"check", "dump", "make-example", "pack", "resave", "settings"}));
    QVERIFY(groups.value("Checks:").contains("drc"));
    QVERIFY(groups.value("Checks:").contains("nets"));
    QVERIFY(groups.value("Checks:").contains("report-nc"));
    QVERIFY(groups.value("Outputs:").contains("gerber"));
    QVERIFY(groups.value("Outputs:").contains("drill"));
    QVERIFY(groups.value("Outputs:").contains("pdf"));
    QVERIFY(groups.value("Library:").contains("library-check"));
    QVERIFY(groups.value("Tools:").contains("convert"));
    for (const QStringList &names : groups) {
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
    }
    // The lines that name no command keep their place around the groups.
    QVERIFY(r.out.contains("\n  --help "));
    QVERIFY(r.out.contains("--progress"));
}

QTEST_GUILESS_MAIN(tst_cli_output_folder)
#include "tst_cli_output_folder.moc"
