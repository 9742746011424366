#include "app/message_box_reporter.h"
#include "app/win_main.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <limits>

namespace {
QMessageBox::Icon icon_of(report_kind kind)
{
    switch (kind) {
    case report_kind::information: return QMessageBox::Information;
    case report_kind::warning: return QMessageBox::Warning;
    case report_kind::critical: return QMessageBox::Critical;
    case report_kind::question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Boxes stand over the main window when there is one, over the active modal
// dialog when one is open.
QWidget *box_parent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return main_window();
}
}

namespace {
class dialog_progress : public progress {
public:
    explicit dialog_progress(const QString &label)
        : dialog_(label, QApplication::translate("progress", "Cancel"), 0, steps, box_parent())
    {
        dialog_.setWindowTitle(QStringLiteral("Molvex"));
        dialog_.setWindowModality(Qt::WindowModal);
        // Shown by advance() once the work has run for half a second, not on
        // the dialog's own guess of the time left.
        dialog_.setMinimumDuration(std::numeric_limits<int>::max());
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        clock_.start();
    }
    bool advance(qint64 done, qint64 total) override
    {
        // The dialog is touched at most every 40 ms, so a fast loop stays fast;
        // the events it lets through keep the window painted and Cancel alive.
        const qint64 now = clock_.elapsed();
        if (now - last_ >= 40 || done >= total) {
            last_ = now;
            dialog_.setValue(total > 0 ? int(qBound<qint64>(0, done * steps / total, steps - 1)) : 0);
            if (now >= 500 && !dialog_.isVisible())
                dialog_.show();
            QCoreApplication::processEvents();
        }
        return !dialog_.wasCanceled();
    }

private:
    static constexpr int steps = 1000;
    QProgressDialog dialog_;
    QElapsedTimer clock_;
    qint64 last_ = -1000;
};
}

std::unique_ptr<progress> message_box_reporter::start_progress(const QString &label)
{
    return std::make_unique<dialog_progress>(label);
}

void message_box_reporter::show(report_kind kind, const QString &title, const QString &text)
{
    QMessageBox box(icon_of(kind), title, text, QMessageBox::Ok, box_parent());
    box.exec();
}

int message_box_reporter::ask(report_kind kind, const QString &title, const QString &text,
                              const QStringList &buttons, int default_button, int escape_button)
{
    QRect unplaced;
    return ask_placed(kind, title, text, buttons, default_button, escape_button, unplaced);
}

int message_box_reporter::ask_placed(report_kind kind, const QString &title, const QString &text,
                                     const QStringList &buttons, int default_button, int escape_button, QRect &place)
{
    QMessageBox box(icon_of(kind), title, text, QMessageBox::NoButton, box_parent());
    QList<QAbstractButton *> made;
    for (int i = 0; i < buttons.size(); ++i) {
        const QMessageBox::ButtonRole role = i == escape_button ? QMessageBox::RejectRole
                                                                 : QMessageBox::AcceptRole;
        made.append(box.addButton(buttons[i], role));
    }
    if (made.isEmpty())
        made.append(box.addButton(QMessageBox::Ok));
    if (default_button >= 0 && default_button < made.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(made[default_button]));
    if (escape_button >= 0 && escape_button < made.size())
        box.setEscapeButton(made[escape_button]);
    if (!place.isNull())
        box.setGeometry(place);   // a placed box keeps its place when shown
    box.exec();
    place = box.geometry();
    const int chosen = made.indexOf(box.clickedButton());
    if (chosen >= 0 && chosen < buttons.size())
        return chosen;
    return escape_button;
}
