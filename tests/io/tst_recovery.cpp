// The life of a recovery file: where it goes, written as a file the reader
// opens, replaced by the next write, never written over the design, removed
// with its companion, found again when it is newer than its design, and an
// unreadable one left where it is.
#include "io/file_format.h"
#include "io/recovery.h"
#include "io/recovery_writer.h"
#include "model/document.h"
#include "model/globals.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write_all(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void age(const QString &path, int seconds)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// The example project's container bytes, as a save writes them.
QByteArray example_container(QByteArray *xml_out = nullptr)
{
    const QByteArray raw = read_all(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")));
    QByteArray xml;
    if (!decode_container(raw, xml))
        return QByteArray();
    if (xml_out)
        *xml_out = xml;
    return encode_container(xml);
}

} // namespace

class tst_recovery : public QObject {
    Q_OBJECT
private slots:
    void places_data();
    void places();
    void replaced_not_over_design();
    void removed_with_companion();
    void newer_only();
    void unreadable_is_kept();
    void written_on_a_thread_of_its_own();
    void write_in_flight_finished_at_the_end();
    void failed_write_reported_data();
    void failed_write_reported();
};

void tst_recovery::places_data()
{
    QTest::addColumn<QString>("design");         // relative to the temporary folder; empty: untitled
    QTest::addColumn<bool>("in_recovery_folder");
    QTest::addColumn<QString>("expected_name");  // file name of the recovery file, "*" for the hash
    QTest::newRow("beside the design") << "work/board.mvx" << false << ".board.mvx~autosave";
    QTest::newRow("folder not writable (gone)") << "gone/board.mvx" << true << "*-board.mvx~autosave";
    QTest::newRow("never saved") << "" << true << "untitled-New Project.mvx~autosave";
}

void tst_recovery::places()
{
    QFETCH(QString, design);
    QFETCH(bool, in_recovery_folder);
    QFETCH(QString, expected_name);
    test_state state;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work")));
    const QString folder = dir.filePath(QStringLiteral("data/recovery"));
    const QString design_path = design.isEmpty() ? QString() : dir.filePath(design);
    const QString rec = recovery_path(design_path, QStringLiteral("New Project.mvx"), folder);

    QCOMPARE(QFileInfo(rec).absolutePath(),
             in_recovery_folder ? folder : QFileInfo(design_path).absolutePath());
    const QString name = QFileInfo(rec).fileName();
    if (expected_name.startsWith(QLatin1Char('*')))
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{12}") + QRegularExpression::escape(expected_name.mid(1))
                                    + QLatin1Char('$'))
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
    else
        QCOMPARE(name, expected_name);

    // Written, it is a file the reader opens as the design.
    QByteArray xml;
    const QByteArray bytes = example_container(&xml);
    QVERIFY(!bytes.isEmpty());
    QString why;
    QVERIFY2(write_recovery(rec, design_path, bytes, &why), qPrintable(why));
    myProject project;
    int type = FILE_NONE;
    QVERIFY(read_file(rec, project, type));
    QCOMPARE(type, int(FILE_PROJECT));
    QVERIFY(!project.views.isEmpty());
    QVERIFY(state.reporter.messages.isEmpty());

    // And it tells which design it belongs to.
    recovery_entry e;
    QVERIFY(describe_recovery(rec, e));
    QCOMPARE(e.name, design.isEmpty() ? QStringLiteral("New Project.mvx") : QFileInfo(design).fileName());
    QCOMPARE(QDir::cleanPath(e.design), design_path.isEmpty() ? QString() : QDir::cleanPath(design_path));
    QVERIFY(e.newer);   // the design does not exist: only the recovery file holds the work
    QCOMPARE(pending_recoveries({design_path}, folder).size(), 1);
}

void tst_recovery::replaced_not_over_design()
{
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("board.mvx"));
    const QByteArray original = example_container();
    QVERIFY(write_all(design, original));
    const QString rec = recovery_path(design, QString(), dir.filePath(QStringLiteral("recovery")));

    QVERIFY(write_recovery(rec, design, encode_container("<first/>")));
    QVERIFY(write_recovery(rec, design, encode_container("<second/>")));
    QByteArray xml;
    QVERIFY(decode_container(read_all(rec), xml));
    QCOMPARE(xml, QByteArray("<second/>"));
    // Nothing but the design and its one recovery file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // The design itself is never a recovery file's target.
    QString why;
    QVERIFY(!write_recovery(design, design, encode_container("<third/>"), &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(read_all(design), original);
}

void tst_recovery::removed_with_companion()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const QString design = dir.filePath(QStringLiteral("gone/board.mvx"));
    const QString rec = recovery_path(design, QString(), folder);
    QVERIFY(write_recovery(rec, design, encode_container("<x/>")));
    QVERIFY(QFileInfo::exists(rec + QStringLiteral(".origin")));
    QVERIFY(remove_recovery(rec));
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(remove_recovery(rec));   // nothing left to remove is not a failure
    QVERIFY(pending_recoveries({design}, folder).isEmpty());
}

void tst_recovery::newer_only()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const QString design = dir.filePath(QStringLiteral("board.mvx"));
    QVERIFY(write_all(design, example_container()));
    const QString rec = recovery_path(design, QString(), folder);
    QVERIFY(write_recovery(rec, design, encode_container("<x/>")));
    age(design, 60);

    recovery_entry e;
    QVERIFY(newer_recovery(design, folder, e));
    QCOMPARE(QDir::cleanPath(e.recovery), QDir::cleanPath(rec));
    QCOMPARE(pending_recoveries({design, design}, folder).size(), 1);   // no design twice

    // Saved after the recovery file was written: the design holds the work.
    age(rec, 120);
    QVERIFY(!newer_recovery(design, folder, e));
    QVERIFY(pending_recoveries({design}, folder).isEmpty());
    QVERIFY(QFileInfo::exists(rec));   // stale, but never deleted by looking
}

void tst_recovery::unreadable_is_kept()
{
    test_state state;
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("board.mvx"));
    QVERIFY(write_all(design, example_container()));
    age(design, 60);
    const QString rec = recovery_path(design, QString(), dir.filePath(QStringLiteral("recovery")));
    QVERIFY(write_all(rec, QByteArray("MOLVEX damaged \x01\x02\x03", 18)));

    const QList<recovery_entry> found = pending_recoveries({design}, dir.filePath(QStringLiteral("recovery")));
    QCOMPARE(found.size(), 1);
    myProject project;
    int type = FILE_NONE;
    QVERIFY(!read_file(found[0].recovery, project, type));
    QCOMPARE(state.reporter.messages.size(), 1);
    QVERIFY(QFileInfo::exists(rec));
}

// The text is packed and written on another thread; the result is taken in
// by wait() on the caller's thread, and one write runs at a time.
void tst_recovery::written_on_a_thread_of_its_own()
{
    test_state state;
    QTemporaryDir dir;
    QByteArray xml;
    QVERIFY(!example_container(&xml).isEmpty());
    const QString design = dir.filePath(QStringLiteral("board.mvx"));
    const QString recovery = dir.filePath(QStringLiteral(".board.mvx~autosave"));
    recovery_writer writer;
    QVERIFY(!writer.busy());
    QCOMPARE(writer.wait().recovery, QString());   // nothing to wait for
    std::atomic<bool> finished{false};
    std::thread::id where;
    QVERIFY(writer.start(recovery, design, xml, [&] {
        where = std::this_thread::get_id();
        finished = true;
    }));
    QVERIFY(writer.busy());
    QVERIFY2(!writer.start(recovery, design, QByteArray("<other/>")), "a second write while one is in flight");
    const recovery_write_result r = writer.wait();
    QVERIFY(finished);
    QVERIFY(where != std::this_thread::get_id());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.recovery, recovery);
    QVERIFY(!writer.busy());
    QByteArray back;
    QVERIFY(decode_container(read_all(recovery), back));
    QCOMPARE(back, xml);   // the refused second text never reached the file

    // Collected, the writer takes the next one.
    QVERIFY(writer.start(recovery, design, xml + "\n"));
    QVERIFY(writer.wait().ok);
    QVERIFY(decode_container(read_all(recovery), back));
    QCOMPARE(back, xml + "\n");
}

// A writer that ends with a write in flight (the program quitting) finishes
// it: the file is whole and opens.
void tst_recovery::write_in_flight_finished_at_the_end()
{
    test_state state;
    QTemporaryDir dir;
    QByteArray xml;
    QVERIFY(!example_container(&xml).isEmpty());
    const QString design = dir.filePath(QStringLiteral("board.mvx"));
    const QString recovery = recovery_path(design, QString(), dir.filePath(QStringLiteral("recovery")));
    {
        auto writer = std::make_unique<recovery_writer>();
        QVERIFY(writer->start(recovery, design, xml));
        QVERIFY(writer->busy());
    }   // destroyed without wait()
    QByteArray back;
    QVERIFY(decode_container(read_all(recovery), back));
    QCOMPARE(back, xml);
    myProject p;
    int type = 0;
    QVERIFY(read_file(recovery, p, type));
    QVERIFY(state.reporter.messages.isEmpty());
}

// A write that fails says why and leaves the older recovery file as it was.
void tst_recovery::failed_write_reported_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("over the design") << 0;
    QTest::newRow("folder cannot be made") << 1;
    QTest::newRow("a folder where the file goes") << 2;
}

void tst_recovery::failed_write_reported()
{
    QFETCH(int, how);
    test_state state;
    QTemporaryDir dir;
    QByteArray xml;
    QVERIFY(!example_container(&xml).isEmpty());
    const QString design = dir.filePath(QStringLiteral("board.mvx"));
    QVERIFY(write_all(design, "the design"));
    QString recovery = dir.filePath(QStringLiteral(".board.mvx~autosave"));
    if (how == 0)
        recovery = design;
    else if (how == 1)
        recovery = dir.filePath(QStringLiteral("board.mvx/inside/.x~autosave"));   // below a plain file
    else
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".board.mvx~autosave")));
    recovery_writer writer;
    QVERIFY(writer.start(recovery, design, xml));
    const recovery_write_result r = writer.wait();
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(r.recovery, recovery);
    QCOMPARE(read_all(design), QByteArray("the design"));
    QVERIFY(state.reporter.messages.isEmpty());   // the caller reports, not the thread
}

QTEST_GUILESS_MAIN(tst_recovery)
#include "tst_recovery.moc"
