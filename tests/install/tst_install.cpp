// Installing Molvex: the install target puts the programs, their data and the
// desktop files under a prefix; the installed molvex-cli finds its font and
// examples from any folder; the uninstall script takes it all away again.
#include "support/cli_runner.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The default code of -1 stands for a program that did not start, ran too long or crashed, and
// output is then empty.
struct run_result {
    int code = -1;
    QString output;
};

// Blocks until the program ends and returns its exit code with everything it printed. Only a
// normal exit fills the result, so a caller's test for code 0 also catches a missing program.
run_result run(const QString &program, const QStringList &args, const QString &cwd = QString())
{
    QProcess p;
    // Error text is merged into the output, so a failed check can show it and a test for empty
    // output covers both channels.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Without a cwd the program starts in the test's own working directory.
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    run_result r;
    // The limit is four minutes. The wait also returns false when the program could not be
    // started, and a crash is caught by the exit status.
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// The parent of the folder in MOLVEX_BIN_DIR: a value of /b/bin becomes /b/bin/.. and is cleaned
// to /b.
QString build_dir() { return QDir::cleanPath(qEnvironmentVariable("MOLVEX_BIN_DIR") + QStringLiteral("/..")); }
}

// Qt Test runs the slots in the order they are declared, and they share one installed tree.
// initTestCase fills it, and if that fails the other tests do not run; the uninstall test must
// stay last because it empties the tree.
class tst_install : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installs_programs_data_and_desktop_files();
    void installed_cli_works_from_any_folder();
    void desktop_files_pass_the_desktop_tools();
    void uninstall_removes_everything();

private:
    // The folder is deleted with the test object, including files that tests add to it after the
    // install.
    QTemporaryDir prefix_;
    QTemporaryDir elsewhere_;   // an unrelated folder to start programs in
};

void tst_install::initTestCase()
{
    // A folder that could not be created has an empty path, which would turn "/board.png" below
    // into a file at the root of the file system.
    QVERIFY(prefix_.isValid() && elsewhere_.isValid());
    // This runs the install rules of an existing build tree and compiles nothing, so the build
    // must be complete. The prefix given here overrides the configured one.
    const run_result r = run(QStringLiteral("cmake"), {QStringLiteral("--install"), build_dir(),
                                                       QStringLiteral("--prefix"), prefix_.path()});
    QVERIFY2(r.code == 0, qPrintable(r.output));
}

void tst_install::installs_programs_data_and_desktop_files()
{
    const QDir p(prefix_.path());
    for (const char *f : {"bin/molvex", "bin/molvex-cli"}) {
        QFileInfo exe(p.filePath(QLatin1String(f)));
        QVERIFY2(exe.isFile() && exe.isExecutable(), f);
    }
    for (const char *f : {"share/molvex/Internal_Vector_Font/0041.chr", "share/molvex/Projects/Power_Indicator.mvx",
                          "share/molvex/FONT-SOURCES.txt", "share/applications/molvex.desktop",
                          "share/mime/packages/molvex.xml", "share/doc/Molvex/README.md"})
        QVERIFY2(QFileInfo(p.filePath(QLatin1String(f))).isFile(), f);
    QVERIFY(QFileInfo(p.filePath(QStringLiteral("share/molvex/Library/SDT"))).isDir());
    QVERIFY(QFileInfo(p.filePath(QStringLiteral("share/molvex/Library/PCB"))).isDir());
    // Every glyph of the font, not just a sample.
    QCOMPARE(QDir(p.filePath(QStringLiteral("share/molvex/Internal_Vector_Font"))).entryList(QDir::Files).size(),
             QDir(qEnvironmentVariable("MOLVEX_SOURCE_DIR") + QStringLiteral("/data/Internal_Vector_Font"))
                 .entryList(QDir::Files).size());
    // The icon theme has the program and its three file types at every size, at that size.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // One arg() call replaces both %1 marks, so 16 gives share/icons/hicolor/16x16/.
        const QString folder = QStringLiteral("share/icons/hicolor/%1x%1/").arg(size);
        const QStringList pictures{QStringLiteral("apps/molvex.png"),
                                   QStringLiteral("mimetypes/application-x-molvex-project.png"),
                                   QStringLiteral("mimetypes/application-x-molvex-symbol.png"),
                                   QStringLiteral("mimetypes/application-x-molvex-footprint.png")};
        for (const QString &picture : pictures) {
            // A missing or unreadable picture loads as a null image of size 0x0, so the size check
            // also proves that the file is there.
            const QImage image(p.filePath(folder + picture));
            QVERIFY2(image.size() == QSize(size, size), qPrintable(folder + picture));
        }
    }
}

void tst_install::installed_cli_works_from_any_folder()
{
    const QString cli = prefix_.path() + QStringLiteral("/bin/molvex-cli");
    const QString example = prefix_.path() + QStringLiteral("/share/molvex/Projects/Power_Indicator.mvx");
    const run_result check = run(cli, {QStringLiteral("check"), example}, elsewhere_.path());
    QVERIFY2(check.code == 0, qPrintable(check.output));
    // Rendering needs the vector font, found beside the installed program.
    const QString png = elsewhere_.path() + QStringLiteral("/board.png");
    // All paths are absolute and the working directory is unrelated, so the program gets no help
    // from where it is started.
    const run_result render = run(cli, {QStringLiteral("render"), example, png}, elsewhere_.path());
    QVERIFY2(render.code == 0, qPrintable(render.output));
    // Loading the picture back proves that it decodes, not just that a file was written.
    QVERIFY(!QImage(png).isNull());
    // With no font folder in the working directory, the rendering cannot have taken its glyphs
    // from there.
    QVERIFY(!QFileInfo::exists(elsewhere_.path() + QStringLiteral("/Internal_Vector_Font")));
}

// Both tools must be on the PATH: a missing one gives code -1 and fails the test instead of
// skipping it.
void tst_install::desktop_files_pass_the_desktop_tools()
{
    const run_result valid = run(QStringLiteral("desktop-file-validate"),
                                 {prefix_.path() + QStringLiteral("/share/applications/molvex.desktop")});
    // The output must be empty too, because the validator can print warnings and still exit with
    // 0.
    QVERIFY2(valid.code == 0 && valid.output.trimmed().isEmpty(), qPrintable(valid.output));
    // The MIME database built from the installed package knows the three types.
    const QString mime = prefix_.path() + QStringLiteral("/share/mime");
    // The tool takes the folder above packages, reads the package files there and writes its
    // database beside them, into the test prefix and not the system's.
    const run_result update = run(QStringLiteral("update-mime-database"), {mime});
    QVERIFY2(update.code == 0, qPrintable(update.output));
    for (const char *type : {"x-molvex-project", "x-molvex-symbol", "x-molvex-footprint"})
        QVERIFY2(QFileInfo(mime + QStringLiteral("/application/%1.xml").arg(QLatin1String(type))).isFile(), type);
    QFile globs(mime + QStringLiteral("/globs2"));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    const QByteArray g = globs.readAll();
    // A globs2 line starts with a weight, as in 50:application/x-molvex-project:*.mvx; searching
    // for the rest leaves the weight free.
    QVERIFY(g.contains("application/x-molvex-project:*.mvx"));
    QVERIFY(g.contains("application/x-molvex-symbol:*.ssf"));
    QVERIFY(g.contains("application/x-molvex-footprint:*.pff"));
}

void tst_install::uninstall_removes_everything()
{
    // The prefix is not passed on; the script gets only the build directory, as its working
    // directory.
    const run_result r = run(QStringLiteral("cmake"),
                             {QStringLiteral("-P"), qEnvironmentVariable("MOLVEX_SOURCE_DIR") +
                                                        QStringLiteral("/scripts/uninstall.cmake")},
                             build_dir());
    QVERIFY2(r.code == 0, qPrintable(r.output));
    QVERIFY(!QFileInfo::exists(prefix_.path() + QStringLiteral("/bin/molvex")));
    // exists() is true for an empty folder as well, so the data folder itself has to be gone, not
    // just its files.
    QVERIFY(!QFileInfo::exists(prefix_.path() + QStringLiteral("/share/molvex")));
    QVERIFY(!QFileInfo::exists(prefix_.path() + QStringLiteral("/share/applications/molvex.desktop")));
}

// This main creates no GUI application, so the test runs without a display; QImage does not need
// one.
QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"
