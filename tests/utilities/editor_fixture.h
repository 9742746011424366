#pragma once
// What the tests of the stand-alone editors share: scripted file dialogs,
// closing a window as its close button does, and a file's bytes.
#include "dialogs/file_dialogs.h"
#include "model/report.h"
#include "support/file_size_limit.h"
#include <functional>
#include <memory>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Answers file dialogs with the paths queued (none left = cancelled) and
// records every request.
struct dialog_script {
    struct request {
        bool save;
        QString title;
        QString directory;
        QString filter;
    };
    QList<request> requests;
    QStringList paths;

    file_dialog_fn hook()
    {
        return [this](bool save, const QString &title, const QString &directory, const QString &filter) {
            requests.append({save, title, directory, filter});
            return paths.isEmpty() ? QString() : paths.takeFirst();
        };
    }
};

// Closes w as the window's close button does; true when it closed.
inline bool close_window(QWidget *w)
{
    QCloseEvent e;
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// Shows w and presses Escape; true when it is still open afterwards.
inline bool escape_keeps_open(QWidget *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    QTest::keyClick(w, Qt::Key_Escape);
    return w->isVisible();
}

inline QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Queues answer for the save question, then runs command (closing the
// window, opening another file, New ...) on a disk that takes only a few
// bytes unless writable. Returns what command says: did it go on.
inline bool answering_save_question(scripted_reporter &r, const QString &answer, bool writable,
                                    const std::function<bool()> &command)
{
    r.answers << answer;
    std::unique_ptr<file_size_limit> limit;
    if (!writable)
        limit = std::make_unique<file_size_limit>();
    return command();
}
