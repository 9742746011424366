/*
 * Collects a root name, a folder and a selection flag, then hands them to write_drill_files().
 * accept() goes through its steps in order: board present, folder entered, folder on disk,
 * writing. A step that fails returns early and leaves the dialog open for another try. The lists
 * of written and failed files are stored before the dialog closes, for the caller to read
 * afterwards.
 */
#include "dialogs/win_drill.h"
#include "dialogs/output_folder.h"
#include "dialogs/ok_cancel_row.h"
#include "model/report.h"
#include "output/drill_files.h"
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// Neither the board nor the settings are copied: doc_ is a plain pointer and settings_ a
// reference, so both must outlive the dialog.
win_drill::win_drill(const myDocument *doc, const design_settings &settings, const QString &file_name,
                     QWidget *parent)
    : QDialog(parent), doc_(doc), settings_(settings)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Drill"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    const QFileInfo file(file_name);
    auto *box = new QGroupBox(tr("Options"), this);
    auto *column = new QVBoxLayout(box);
    column->addWidget(new QLabel(tr("Enter Root Filename:"), box));
    // Only the last suffix is dropped: board.v2.xyz gives board.v2.
    e_root = new QLineEdit(file.completeBaseName(), box);
    column->addWidget(e_root);
    column->addWidget(new QLabel(tr("Enter Directory Path:"), box));
    auto *dir_row = new QHBoxLayout;
    e_directory = new QLineEdit(file_name.isEmpty() ? QString() : file.absolutePath(), box);
    e_directory->setMinimumWidth(320);
    b_directory = new QToolButton(box);
    b_directory->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    b_directory->setAutoRaise(true);
    dir_row->addWidget(e_directory);
    dir_row->addWidget(b_directory);
    column->addLayout(dir_row);
    c_only_selected = new QCheckBox(tr("Only selected?"), box);
    column->addWidget(c_only_selected);
    grid->addWidget(box, 0, 0);

    grid->addLayout(ok_cancel_row(this), 1, 0);

    connect(b_directory, &QToolButton::clicked, this, &win_drill::change_directory);
}

void win_drill::change_directory()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Choose Directory Path"), e_directory->text(),
                                                          QFileDialog::ShowDirsOnly);
    // An empty result means the chooser was cancelled, and the folder already entered stays.
    if (!dir.isEmpty())
        e_directory->setText(QDir::toNativeSeparators(dir));
}

void win_drill::accept()
{
    if (!doc_)
        return;
    // A project never saved has no folder: the files would land in the root
    // folder or wherever the program was started.
    if (e_directory->text().trimmed().isEmpty()) {
        report_warning(tr("No directory selected."), QStringLiteral("Molvex"));
        return;
    }
    // A folder typed in that does not exist yet is made, once for all files.
    if (!make_output_folder(e_directory->text().trimmed()))
        return;
    const drill_request request{e_directory->text(), e_root->text(), c_only_selected->isChecked()};
    const drill_result result = write_drill_files(*doc_, request, settings_, current_reporter());
    // Three outcomes keep the dialog open and leave written and failed untouched; only having no
    // holes brings a message here.
    if (result.status == drill_result::no_holes) {
        report_info(drill_no_holes_message());
        return;
    }
    if (result.status == drill_result::declined || result.status == drill_result::cancelled)
        return;
    // Any other status closes the dialog as accepted, even with entries in failed, so the caller
    // has to look at that list.
    written = result.written;
    failed = result.failed;
    QDialog::accept();
}
