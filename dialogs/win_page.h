#pragma once
// Document > Page Format and Labelling: the page size of a schematic sheet
// and the four typed texts of its title block, changed as one undo step.
#include <QDialog>

class QLineEdit;
class QToolButton;
class QUndoStack;
class layout_size;
struct myDocument;

class win_page : public QDialog {
    Q_OBJECT
public:
    // doc is the current document; changes are pushed on stack.
    win_page(myDocument *doc, QUndoStack *stack, QWidget *parent, Qt::WindowFlags flags);

    layout_size *size_input() const { return size_; }
    // Organization, title, document number, revision.
    QLineEdit *text_edit(int i) const { return edits_[i]; }
    // The character button beside each text (same order): it opens the
    // character input dialog on that text.
    QToolButton *keyboard_button(int i) const { return keyboards_[i]; }

public slots:
    void accept() override;
    void unicode_input_organization_pressed();
    void unicode_input_title_pressed();
    void unicode_input_doc_num_pressed();
    void unicode_input_rev_pressed();

private:
    myDocument *doc_;
    QUndoStack *stack_;
    layout_size *size_ = nullptr;
    QLineEdit *edits_[4] = {nullptr, nullptr, nullptr, nullptr};
    QToolButton *keyboards_[4] = {nullptr, nullptr, nullptr, nullptr};
};
