#pragma once
// Runs molvex-cli as a user runs it, for the tests of its commands.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct cli_result {
    int code = -1;        // exit code; -1 when it did not finish, -2 when it crashed
    QByteArray out;       // standard output as written
    QString err;          // standard error without Qt's start-up notes, trimmed
};

// The molvex-cli built with the tests.
QString molvex_cli_path();

// A child whose files may grow to at most limit bytes (limit >= 0), as on a
// full disk: a write past it fails with "File too large" instead of killing it.
class limited_process : public QProcess {
public:
    explicit limited_process(qint64 limit) : limit_(limit) {}

protected:
    void setupChildProcess() override;

private:
    qint64 limit_;
};

// molvex-cli with args, started in cwd (empty: the current directory);
// file_limit >= 0 caps the size of the files it may write.
cli_result run_molvex_cli(const QStringList &args, const QString &cwd = QString(), qint64 file_limit = -1,
                          int timeout_ms = 120000);

// The whole content of a file, empty when it cannot be read.
QByteArray read_file_bytes(const QString &path);
