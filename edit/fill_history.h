#pragma once
// Undo and redo bring the ground-plane fill back with the geometry. Edits
// only mark the fill out of date (and keep the lines as they are); the
// history remembers the fill of every state of the undo stack at which the
// board's planes were filled, and puts it back when undo or redo returns to
// that state. A state is known by the command that leads to it, so the
// states a new command discards are forgotten.
#include "rules/fill_state.h"
#include <QObject>
#include <map>

class QUndoCommand;
class QUndoStack;
struct myDocument;

class fill_history : public QObject {
public:
    // Follows the stack (and is its child); the document's present fill is
    // the fill of the present state.
    fill_history(QUndoStack *stack, myDocument *doc);

private:
    void index_changed(int index);
    struct state {
        const QUndoCommand *command = nullptr;   // the command leading to the state; nullptr at index 0
        fill_snapshot fill;
    };
    QUndoStack *stack_;
    myDocument *doc_;
    std::map<int, state> states_;
};
