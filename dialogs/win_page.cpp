/*
 * Edits the page size and four labelling texts of a document through its undo stack. The
 * constructor fills the inputs from the document, and accept() collects them into a second set of
 * properties, compares it with the document's current one and pushes a single command if anything
 * differs. The document and the stack are only borrowed and must outlive the dialog.
 */
#include "dialogs/win_page.h"
#include "dialogs/layout_size.h"
#include "dialogs/ok_cancel_row.h"
#include "dialogs/win_unicode_input.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/object.h"
#include "render/print_document.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUndoStack>

win_page::win_page(myDocument *doc, QUndoStack *stack, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), doc_(doc), stack_(stack)
{
    setWindowTitle(tr("Page Format and Labelling"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    size_ = new layout_size(paper_index(*doc), doc->page_width, doc->page_height, true);
    grid->addLayout(size_, 0, 0);

    auto *labelling = new QGroupBox(tr("Labelling"));
    auto *rows = new QGridLayout(labelling);
    // The index ties a row together: names, texts, edits_, keyboards_, the slots connected below
    // and the reads in accept() must keep the same order. Index 2, for example, is the document
    // number in all of them.
    const QString names[4] = {tr("Organization"), tr("Title"), tr("Document Number"), tr("Revision")};
    const page_properties now = page_properties::of(*doc);
    const QString texts[4] = {now.organization, now.title, now.document_number, now.revision};
    for (int i = 0; i < 4; ++i) {
        rows->addWidget(new QLabel(names[i]), i, 0);
        edits_[i] = new QLineEdit(texts[i]);
        rows->addWidget(edits_[i], i, 1);
        keyboards_[i] = new QToolButton;
        keyboards_[i]->setIcon(QIcon(QStringLiteral(":/Resources/keyboard.png")));
        keyboards_[i]->setAutoRaise(true);
        rows->addWidget(keyboards_[i], i, 2);
    }
    connect(keyboards_[0], &QToolButton::clicked, this, &win_page::unicode_input_organization_pressed);
    connect(keyboards_[1], &QToolButton::clicked, this, &win_page::unicode_input_title_pressed);
    connect(keyboards_[2], &QToolButton::clicked, this, &win_page::unicode_input_doc_num_pressed);
    connect(keyboards_[3], &QToolButton::clicked, this, &win_page::unicode_input_rev_pressed);
    // The empty row below the four inputs takes the spare height, so they stay together at the top
    // when the size part is taller.
    rows->setRowStretch(4, 1);
    grid->addWidget(labelling, 0, 1);
    grid->addLayout(ok_cancel_row(this), 1, 0, 1, 2);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void win_page::accept()
{
    // Read again on OK, so the comparison is with the document as it is now, not as it was when
    // the dialog opened.
    const page_properties before = page_properties::of(*doc_);
    page_properties after;
    after.page_width = size_->width_value();
    after.page_height = size_->height_value();
    after.organization = edits_[0]->text();
    after.title = edits_[1]->text();
    after.document_number = edits_[2]->text();
    after.revision = edits_[3]->text();
    const bool changed = after.page_width != before.page_width || after.page_height != before.page_height
                         || after.organization != before.organization || after.title != before.title
                         || after.document_number != before.document_number || after.revision != before.revision;
    // Unchanged values push nothing, so OK alone adds no undo step. Without a stack the edits are
    // dropped, yet the dialog still closes as accepted.
    if (changed && stack_) {
        QWidget *view = parentWidget();
        // The earlier state is kept so that a parent whose updates were already off stays that way
        // afterwards.
        const bool updates = view && view->updatesEnabled();
        if (view)
            view->setUpdatesEnabled(false);
        // push() takes ownership of the command and runs its redo() at once, so the change happens
        // while the parent's repainting is held back.
        stack_->push(new change_page_and_labelling(*doc_, after));
        if (view)
            view->setUpdatesEnabled(updates);
    }
    QDialog::accept();
}

void win_page::unicode_input_organization_pressed() { run_unicode_input(this, edits_[0]); }
void win_page::unicode_input_title_pressed() { run_unicode_input(this, edits_[1]); }
void win_page::unicode_input_doc_num_pressed() { run_unicode_input(this, edits_[2]); }
void win_page::unicode_input_rev_pressed() { run_unicode_input(this, edits_[3]); }
