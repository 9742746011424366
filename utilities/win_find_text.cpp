/*
 * Keeps a single modeless find window and runs its searches on whichever text widget it was last
 * given. show_for() reuses, replaces or creates the window through one shared guarded pointer, and
 * find() turns the check box and radio buttons into search flags and hands the work to the
 * target's own find().
 */
#include "utilities/win_find_text.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Returns a reference, so callers both read and replace the one shared pointer. It empties itself
// when a parent deletes the window.
QPointer<win_find_text> &the_window()
{
    static QPointer<win_find_text> window;
    return window;
}
}

win_find_text::win_find_text(QWidget *parent, QWidget *target) : QDialog(parent, Qt::Tool), target_(target)
{
    setWindowTitle(tr("Find Text"));
    setModal(false);

    auto *text_row = new QHBoxLayout;
    text_row->addWidget(new QLabel(tr("Text")));
    text_edit = new QLineEdit;
    text_row->addWidget(text_edit);

    case_box = new QCheckBox(tr("Case sensitive"));

    auto *direction = new QGroupBox(tr("Direction"));
    auto *direction_row = new QHBoxLayout(direction);
    up_button = new QRadioButton(tr("Up"));
    down_button = new QRadioButton(tr("Down"));
    down_button->setChecked(true);
    direction_row->addWidget(up_button);
    direction_row->addWidget(down_button);

    auto *find_button = new QPushButton(tr("Find Next"));
    find_button->setDefault(true);
    auto *cancel_button = new QPushButton(tr("Cancel"));
    connect(find_button, &QPushButton::clicked, this, &win_find_text::find);
    // Cancel only hides the window, so the typed text and the options are still there at the next
    // show_for() with the same parent.
    connect(cancel_button, &QPushButton::clicked, this, &QWidget::hide);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(find_button);
    buttons->addWidget(cancel_button);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(text_row);
    left->addWidget(case_box);
    left->addWidget(direction);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

win_find_text *win_find_text::instance() { return the_window(); }

win_find_text *win_find_text::show_for(QWidget *parent, QWidget *target)
{
    QPointer<win_find_text> &w = the_window();
    // A window with another parent is deleted first. That empties w, which refers to the shared
    // pointer, so the next test creates the replacement.
    if (w && w->parentWidget() != parent)
        destroy_instance();
    if (!w)
        w = new win_find_text(parent, target);
    else
        w->set_target(target);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void win_find_text::destroy_instance()
{
    // Deleting a null pointer does nothing, so this may be called when no window exists.
    delete the_window().data();
}

void win_find_text::find()
{
    // With no flag set the search runs forwards and ignores case. It stops at the end of the text,
    // or at the start when going up, and does not wrap round.
    QTextDocument::FindFlags flags;
    if (case_box->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (up_button->isChecked())
        flags |= QTextDocument::FindBackward;
    const QString text = text_edit->text();
    // The two editor classes share no find() in a common base, so each is tried in turn. A
    // destroyed target is null, fails both casts and ends the call.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(target_.data()))
        plain->find(text, flags);
    else if (auto *rich = qobject_cast<QTextEdit *>(target_.data()))
        rich->find(text, flags);
}
