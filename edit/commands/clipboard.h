#pragma once
// The undo command of the internal clipboard (globals().clipboard), which
// belongs to no document.
#include <QUndoCommand>

// Undoing it empties the internal clipboard while the clipboard still holds
// what was put there when the command was made (a later Copy or Cut
// survives); redo does nothing.
class clipboard_clear : public QUndoCommand {
public:
    clipboard_clear();
    void undo() override;
    void redo() override;
private:
    unsigned long long serial_;
};
