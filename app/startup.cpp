#include "app/startup.h"
#include "app/message_box_reporter.h"
#include "app/win_help_about.h"
#include "app/win_main.h"
#include "model/globals.h"
#include "model/report.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>

bool startup_check(const QString &base)
{
    set_directories(base);
    const QString font_dir = globals().vector_font_dir;
    if (QDir(font_dir).exists())
        return true;
    report_critical(QCoreApplication::translate("startup", "Can't load internal vector font in:\n%1").arg(font_dir),
                    QStringLiteral("Molvex"));
    return false;
}

int start_program(QApplication &app)
{
    if (!startup_check(QDir::currentPath()))
        return 0;
    {
        // The About box greets the user before the window exists.
        win_help_about splash;
        splash.exec();
    }
    auto *window = new win_main;
    window->show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit,
                     Qt::UniqueConnection);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Molvex.ico")));
    const int code = app.exec();
    delete window;
    return code;
}

int run_program(int argc, char **argv)
{
    QApplication app(argc, argv);
    message_box_reporter boxes;
    reporter_guard guard(&boxes);
    return start_program(app);
}
