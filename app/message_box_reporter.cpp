#include "app/message_box_reporter.h"
#include "app/win_main.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

void message_box_reporter::show(report_kind kind, const QString &title, const QString &text)
{
    QMessageBox box(icon_of(kind), title, text, QMessageBox::Ok, box_parent());
    box.exec();
}

int message_box_reporter::ask(report_kind kind, const QString &title, const QString &text,
                              const QStringList &buttons, int default_button, int escape_button)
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
    box.exec();
    const int chosen = made.indexOf(box.clickedButton());
    if (chosen >= 0 && chosen < buttons.size())
        return chosen;
    return escape_button;
}
