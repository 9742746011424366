/*
 * Starts molvex-cli as a child process and collects its exit code and output. The runner finds the
 * binary, starts it through the process class that can cap file sizes, waits, and hands back a
 * result that keeps its initial code of -1 on a timeout.
 */
#include "support/cli_runner.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <csignal>
#include <sys/resource.h>

QString molvex_cli_path()
{
    QString bin = qEnvironmentVariable("MOLVEX_BIN_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return QDir(bin).filePath(QStringLiteral("molvex-cli"));
}

void limited_process::setupChildProcess()
{
    if (limit_ < 0)
        return;
    // An ignored signal stays ignored across exec, so this also holds in the program started.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r;
    if (getrlimit(RLIMIT_FSIZE, &r) == 0) {
        // Lowers just the soft limit; rlim_max stays as inherited.
        r.rlim_cur = rlim_t(limit_);
        setrlimit(RLIMIT_FSIZE, &r);
    }
}

cli_result run_molvex_cli(const QStringList &args, const QString &cwd, qint64 file_limit, int timeout_ms)
{
    limited_process p(file_limit);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(molvex_cli_path(), args);
    cli_result r;
    // A child that fails to start ends up here too, with code -1 and no output.
    if (!p.waitForFinished(timeout_ms)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    QStringList lines;
    for (const QString &l : QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (!l.startsWith(QStringLiteral("QStandardPaths:")))
            lines << l;
    r.err = lines.join(QLatin1Char('\n')).trimmed();
    return r;
}

QByteArray read_file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
