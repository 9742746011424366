#pragma once
// The main() of benchmarks that load boards: a headless application, quiet
// messages, and the program's own font so texts measure as when it runs.
#include "font/vector_font.h"
#include "model/report.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <functional>

// The folder of the two benchmark boards: $MOLVEX_BOARDS, else the shared
// folder beside the source tree.
inline QString boards_dir()
{
    const QString env = qEnvironmentVariable("MOLVEX_BOARDS");
    if (!env.isEmpty())
        return env;
    const QString beside = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../shared/boards"));
    return QFile::exists(beside + QStringLiteral("/small.mvx")) ? beside : QStringLiteral("/work/shared/boards");
}

// Resident and peak resident memory of the process, in MiB
// (key "VmRSS:" or "VmHWM:").
inline double status_mib(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// App is QGuiApplication, or QApplication for benchmarks that make views.
// before_exit drops what the benchmarks kept (views, documents) while the
// application still exists.
template <class App = QGuiApplication>
inline int run_board_benchmarks(int argc, char **argv, const std::function<void()> &before_exit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    stderr_reporter quiet;
    reporter_guard guard(&quiet);
    load_vector_font(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../data/Internal_Vector_Font")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (before_exit)
        before_exit();
    return 0;
}
