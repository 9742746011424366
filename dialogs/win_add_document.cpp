/*
 * Offers three kinds of document as radio buttons, each with its own name field, and shows only
 * the field of the checked kind. The kind number ties everything together: it indexes the buttons,
 * fields, texts and icons and is also what the window receives, so all of them must keep the same
 * order. On Ok the name is checked first, then the window adds the document, and the dialog closes
 * only if that worked.
 */
#include "dialogs/win_add_document.h"
#include "dialogs/ok_cancel_row.h"
#include "edit/tool_window.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

win_add_document::win_add_document(QWidget *window, QWidget *parent)
    : QDialog(parent ? parent : window), window_(window ? &current_tool_window() : nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Add"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // The dialog keeps the size its layout asks for, also when another name field is shown.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto *box = new QGroupBox(tr("Type"), this);
    auto *box_grid = new QGridLayout(box);
    const QString texts[3] = {tr("New Schematic"), tr("New Board"), tr("New Info")};
    const char *const icons[3] = {":/Resources/schematic.png", ":/Resources/board.png", ":/Resources/script.png"};
    const myProject *project = globals().project.get();
    for (int kind = 0; kind < 3; ++kind) {
        r_type[kind] = new QRadioButton(texts[kind], box);
        r_type[kind]->setIcon(QIcon(QLatin1String(icons[kind])));
        r_type[kind]->setIconSize(QSize(24, 22));
        e_name[kind] = new QLineEdit(window_ ? window_->default_document_name(kind) : QString(), box);
        e_name[kind]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box_grid->addWidget(r_type[kind], kind, 0);
        box_grid->addWidget(e_name[kind], kind, 1);
        connect(r_type[kind], &QRadioButton::toggled, this, &win_add_document::change_type);
    }
    // A project has one board at most.
    r_type[DOC_BOARD]->setEnabled(project && !project->board);
    // This fires change_type, which goes through all three buttons and fields, so it must come
    // after the loop that makes them.
    r_type[DOC_SCHEMATIC]->setChecked(true);
    e_name[DOC_BOARD]->hide();
    e_name[DOC_INFO]->hide();
    grid->addWidget(box, 0, 0);

    grid->addLayout(ok_cancel_row(this), 1, 0);
}

// Falls back to the schematic kind if no button is checked.
int win_add_document::checked_kind() const
{
    for (int kind = 0; kind < 3; ++kind)
        if (r_type[kind]->isChecked())
            return kind;
    return DOC_SCHEMATIC;
}

// A switch emits toggled from two buttons. Reading the state of all three each time, rather than
// the argument, gives the same result in both runs.
void win_add_document::change_type(bool)
{
    for (int kind = 0; kind < 3; ++kind)
        e_name[kind]->setVisible(r_type[kind]->isChecked());
}

void win_add_document::accept()
{
    const int kind = checked_kind();
    const QString name = e_name[kind]->text();
    // Trimming serves this test only; the name goes on as typed, with any spaces around it.
    if (name.trimmed().isEmpty()) {
        report_warning(tr("The document needs a name"), tr("Error"));
        e_name[kind]->setFocus();
        return;
    }
    // Without a window there is nothing to add to, so the dialog stays open, as it does for a name
    // that is taken.
    if (!window_ || !window_->document_name_is_free(name)) {
        e_name[kind]->setFocus();
        return;
    }
    // When adding fails the dialog stays open with the typed name still in place.
    if (!window_->add_document(kind, name))
        return;
    QDialog::accept();
}
