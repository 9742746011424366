#include "app/startup.h"
#include "app/message_box_reporter.h"
#include "app/win_help_about.h"
#include "app/win_main.h"
#include "model/data_dirs.h"
#include "model/globals.h"
#include "model/report.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

bool startup_check(const QString &base)
{
    const QString executable_dir = QCoreApplication::applicationDirPath();
    const QStringList folders = data_search_folders(base, executable_dir);
    const bool found = find_data_directories(folders);
    globals().examples_dir = examples_folder(folders, executable_dir);
    if (found)
        return true;
    report_critical(QCoreApplication::translate("startup", "Can't load internal vector font in:\n%1")
                        .arg(font_folders_text(folders)),
                    QStringLiteral("Molvex"));
    return false;
}

int start_program(QApplication &app, const QString &file)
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
    // A file named on the command line opens like File > Open: a missing or
    // damaged one gets the reader's message and the window stays.
    // Without one, the recovery files of a session that ended without
    // saving are offered (opening a file offers its own).
    if (!file.isEmpty())
        window->open_file(QFileInfo(file).absoluteFilePath());
    else
        window->offer_recoveries();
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
    // Qt has taken its own options; what is left is at most one design file.
    const QStringList args = app.arguments().mid(1);
    return start_program(app, args.value(0));
}
