#pragma once
// The main() of benchmarks that load boards: a headless application, quiet
// messages, and the program's own font so texts measure as when it runs.
#include "font/vector_font.h"
#include "model/report.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

inline int run_board_benchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    stderr_reporter quiet;
    reporter_guard guard(&quiet);
    load_vector_font(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../data/Internal_Vector_Font")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
