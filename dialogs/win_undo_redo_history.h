#pragma once
// The Undo/Redo History dialog: the current document's undo stack as a list;
// clicking an entry takes the document back or forward to that point.
#include <QDialog>
#include <QUndoView>

class QUndoStack;
class QPushButton;

// The list of a document's history. Moving to another entry repaints the
// current document at once.
class myUndoView : public QUndoView {
    Q_OBJECT
public:
    explicit myUndoView(QUndoStack *stack, QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};

class win_undo_redo_history : public QDialog {
    Q_OBJECT
public:
    explicit win_undo_redo_history(QUndoStack *stack, QWidget *parent = nullptr);
    myUndoView *view() const { return view_; }
    QPushButton *ok_button() const { return ok_; }

public slots:
    // The history moved: nothing stays selected in the current document.
    void change_index(int index);
    void accept() override;

private:
    myUndoView *view_;
    QPushButton *ok_;
};
