/*
 * Shows an undo stack as a clickable list and clears the current document's selection whenever the
 * stack's index moves. Choosing an entry makes QUndoView set the index, the stack emits
 * indexChanged, and change_index does the clearing; Ok clears once more before closing. The
 * document is looked up in the globals at each call, so the handlers act on whichever document is
 * current then, with no tie to the stack passed in.
 */
#include "dialogs/win_undo_redo_history.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/tool_window.h"
#include "model/globals.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QUndoStack>

namespace {

// The widget that shows the current document, when the window has one.
QWidget *current_document_widget()
{
    myDocument *doc = globals().current_document;
    if (!doc)
        return nullptr;
    return current_tool_window().view_of(doc);
}

void deselect_current_document()
{
    myDocument *doc = globals().current_document;
    if (!doc)
        return;
    if (myGraphicsView *v = current_tool_window().view_of(doc)) {
        deselect_all(v);
        return;
    }
    deselect_all(doc);
}

} // namespace

myUndoView::myUndoView(QUndoStack *stack, QWidget *parent) : QUndoView(stack, parent) {}

void myUndoView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QUndoView::currentChanged(current, previous);
    if (QWidget *doc = current_document_widget()) {
        // Turning updates back on makes Qt call update() on the widget, so this pair asks for a
        // full repaint.
        doc->setUpdatesEnabled(false);
        doc->setUpdatesEnabled(true);
    }
}

win_undo_redo_history::win_undo_redo_history(QUndoStack *stack, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Undo/Redo History"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    view_ = new myUndoView(stack, this);
    grid->addWidget(view_, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ok_ = new QPushButton(tr("Ok"), this);
    ok_->setAutoDefault(true);
    row->addWidget(ok_);
    grid->addLayout(row, 1, 0);
    view_->scrollToTop();
    connect(ok_, &QPushButton::clicked, this, &win_undo_redo_history::accept);
    // The stack may be null: the list is then empty and there is no sender to connect.
    if (stack)
        connect(stack, &QUndoStack::indexChanged, this, &win_undo_redo_history::change_index);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void win_undo_redo_history::change_index(int)
{
    deselect_current_document();
}

void win_undo_redo_history::accept()
{
    deselect_current_document();
    QDialog::accept();
}
