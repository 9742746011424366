// molvex-cli check, dump, pack and resave, run as a user runs them.
#include "io/file_format.h"
#include "io_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using run_result = cli_result;

run_result run(const QStringList &args)
{
    return run_molvex_cli(args, QString(), -1, 60000);
}

} // namespace

class tst_cli_files : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void check_lists_documents();
    void check_library_files();
    void dump_pack_resave();
    void failures_data();
    void failures();

private:
    QTemporaryDir dir_;
    QString project_;
    QString path(const QString &n) const { return dir_.filePath(n); }
};

void tst_cli_files::initTestCase()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    test_state state;
    myProject p;
    io_fixtures::build_project(p);
    project_ = path(QStringLiteral("demo.mvx"));
    QVERIFY(write_file(project_, p, FILE_PROJECT));

    // Files that must not fill memory: a text just over the size limit with
    // its true length in the header and with a header that understates it,
    // and a device that never ends.
    const QByteArray head("<?xml version=\"1.0\"?>\n<molvexproject version=\"1\"");
    const QByteArray tail("/>\n");
    const qint64 spaces = qint64(max_design_size) + 1024 * 1024;
    const quint32 size = quint32(head.size() + spaces + tail.size());
    for (const quint32 declared : {size, quint32(100)}) {
        QFile f(path(declared == size ? QStringLiteral("huge.mvx") : QStringLiteral("understated.mvx")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(io_fixtures::packed_spaces(head, spaces, tail, declared));
    }
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.mvx"))));
    // A stream damaged in its middle.
    QByteArray packed = qCompress(QByteArray(200, 'x') + QByteArray(200, 'y'));
    packed[12] = char(packed[12] ^ 0x5a);
    packed[13] = char(packed[13] ^ 0xa5);
    QFile d(path(QStringLiteral("damaged.mvx")));
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(QString::fromLatin1(packed.constData(), packed.size()).toUtf8());
}

void tst_cli_files::check_lists_documents()
{
    const run_result r = run({QStringLiteral("check"), project_});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    const QStringList lines = QString::fromUtf8(r.out).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines, QStringList({QStringLiteral("project %1").arg(project_),
                                 QStringLiteral("\"Sheet \"1\"\" sch nodes=5 objects=11 components=2"),
                                 QStringLiteral("\"Empty sheet\" sch nodes=0 objects=0 components=0"),
                                 QStringLiteral("\"Board\" pcb nodes=3 objects=13 components=1"),
                                 QStringLiteral("\"Notes\" txt")}));
}

void tst_cli_files::check_library_files()
{
    test_state state;
    myProject sym, fp;
    io_fixtures::build_symbol(sym);
    io_fixtures::build_footprint(fp);
    const QString s = path(QStringLiteral("opamp.ssf"));
    const QString f = path(QStringLiteral("r.pff"));
    QVERIFY(write_file(s, sym, FILE_SYMBOL));
    QVERIFY(write_file(f, fp, FILE_FOOTPRINT));
    run_result r = run({QStringLiteral("check"), s});
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("symbol %1\n\"U***\" sch nodes=5 objects=12 components=0\n").arg(s));
    r = run({QStringLiteral("check"), f});
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("footprint %1\n\"R***\" pcb nodes=3 objects=13 components=0\n").arg(f));
}

void tst_cli_files::dump_pack_resave()
{
    const run_result dump = run({QStringLiteral("dump"), project_});
    QCOMPARE(dump.code, 0);
    QVERIFY(dump.out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE molvexproject>\n"));
    QByteArray xml;
    {
        test_state state;
        QVERIFY(read_container(project_, xml));
    }
    QCOMPARE(dump.out, xml);

    // A repaired text packed again loads; packing the dump gives the same file.
    const QString text = path(QStringLiteral("demo.xml"));
    QFile t(text);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write(QByteArray(dump.out).replace("name=\"Board\"", "name=\"Main board\""));
    t.close();
    const QString packed = path(QStringLiteral("packed.mvx"));
    QCOMPARE(run({QStringLiteral("pack"), text, packed}).code, 0);
    const run_result check = run({QStringLiteral("check"), packed});
    QCOMPARE(check.code, 0);
    QVERIFY(check.out.contains("\"Main board\" pcb nodes=3"));

    const QString again = path(QStringLiteral("again.mvx"));
    QCOMPARE(run({QStringLiteral("resave"), project_, again}).code, 0);
    QCOMPARE(read_file_bytes(again), read_file_bytes(project_));
}

void tst_cli_files::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");   // %1 = the temporary folder
    QTest::newRow("missing file") << QStringList({QStringLiteral("check"), QStringLiteral("%1/none.mvx")})
                                  << QStringLiteral("Cannot read file %1/none.mvx:\nNo such file or directory.");
    QTest::newRow("not compressed") << QStringList({QStringLiteral("check"), QStringLiteral("%1/demo.xml")})
                                    << QStringLiteral("The file %1/demo.xml is not an Molvex file.");
    QTest::newRow("dump of plain text") << QStringList({QStringLiteral("dump"), QStringLiteral("%1/demo.xml")})
                                        << QStringLiteral("The file %1/demo.xml is not an Molvex file.");
    QTest::newRow("bad content") << QStringList({QStringLiteral("check"), QStringLiteral("%1/bad.mvx")})
                                 << QStringLiteral("File %1/bad.mvx\nParse error at line 3 in XML data:\nUnexpected arc");
    QTest::newRow("resave into a missing folder")
        << QStringList({QStringLiteral("resave"), QStringLiteral("%1/demo.mvx"), QStringLiteral("%1/no/x.mvx")})
        << QStringLiteral("Cannot write file %1/no/x.mvx:\n");
    QTest::newRow("pack of a missing text") << QStringList({QStringLiteral("pack"), QStringLiteral("%1/none.xml"), QStringLiteral("%1/x.mvx")})
                                            << QStringLiteral("Cannot read file %1/none.xml:\nNo such file or directory.");
    QTest::newRow("damaged data") << QStringList({QStringLiteral("check"), QStringLiteral("%1/damaged.mvx")})
                                  << QStringLiteral("Cannot read file %1/damaged.mvx:\nthe compressed data is damaged.");
    QTest::newRow("text too large") << QStringList({QStringLiteral("check"), QStringLiteral("%1/huge.mvx")})
                                    << QStringLiteral("Cannot read file %1/huge.mvx:\nthe file is too large to be a design.");
    QTest::newRow("text too large, header understates it")
        << QStringList({QStringLiteral("dump"), QStringLiteral("%1/understated.mvx")})
        << QStringLiteral("Cannot read file %1/understated.mvx:\nthe file is too large to be a design.");
    QTest::newRow("endless device") << QStringList({QStringLiteral("check"), QStringLiteral("%1/zero.mvx")})
                                    << QStringLiteral("Cannot read file %1/zero.mvx:\nthe file is too large to be a design.");
    QTest::newRow("usage") << QStringList({QStringLiteral("resave"), QStringLiteral("%1/demo.mvx")})
                           << QStringLiteral("Usage: molvex-cli resave IN OUT");
}

void tst_cli_files::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    {
        QFile t(path(QStringLiteral("demo.xml")));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("<molvexproject/>\n");
        QFile b(path(QStringLiteral("bad.mvx")));
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write(encode_container("<?xml version=\"1.0\"?>\n<molvexschsymbol>\n<arc/>\n</molvexschsymbol>\n"));
    }
    for (QString &a : args)
        a = a.arg(dir_.path());
    const run_result r = run(args);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith(message.arg(dir_.path())), qPrintable(r.err));
    // A whole message is all that is printed (no library warning before it).
    if (message.endsWith(QLatin1Char('.')))
        QCOMPARE(r.err, message.arg(dir_.path()));
}

QTEST_GUILESS_MAIN(tst_cli_files)
#include "tst_cli_files.moc"
