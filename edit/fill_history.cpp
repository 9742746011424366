#include "edit/fill_history.h"
#include "model/document.h"
#include <QUndoStack>

fill_history::fill_history(QUndoStack *stack, myDocument *doc) : QObject(stack), stack_(stack), doc_(doc)
{
    if (doc_ && !doc_->is_schematic && !doc_->groundplanes_unfilled)
        states_[stack_->index()] = {stack_->index() > 0 ? stack_->command(stack_->index() - 1) : nullptr,
                                    fill_snapshot::of(*doc_)};
    connect(stack_, &QUndoStack::indexChanged, this, [this](int index) { index_changed(index); });
}

void fill_history::index_changed(int index)
{
    if (!doc_ || doc_->is_schematic)
        return;
    // States whose command is gone (discarded by a new command, or the
    // stack cleared) are forgotten: a command is checked while it lives,
    // so a new one at the same address is never taken for it.
    for (auto it = states_.begin(); it != states_.end();) {
        const int i = it->first;
        const bool alive = i <= stack_->count() && (i == 0 ? it->second.command == nullptr
                                                           : stack_->command(i - 1) == it->second.command);
        it = alive ? std::next(it) : states_.erase(it);
    }
    const QUndoCommand *leading = index > 0 ? stack_->command(index - 1) : nullptr;
    if (!doc_->groundplanes_unfilled) {
        states_[index] = {leading, fill_snapshot::of(*doc_)};
        return;
    }
    const auto it = states_.find(index);
    if (it == states_.end())
        return;
    it->second.fill.restore(*doc_);
    doc_->ratsnest_stale = true;
}
