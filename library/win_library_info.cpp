/*
 * Shows three directory paths in disabled fields and opens the matching folder when the button
 * beside a field is clicked. One loop in the constructor builds the rows from parallel arrays, so
 * one index means the same directory in labels, paths, handlers, fields and buttons. The slots
 * read dirs_, the dialog's own copy, and not the field texts. No directory is changed here,
 * whatever the slot names say; Ok and Cancel differ only in the dialog's result.
 */
#include "library/win_library_info.h"
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The folder's URL: built from the local path, so a name with '#' or '%'
// stays part of the path.
void open_folder(const QString &dir)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}
} // namespace

win_library_info::win_library_info(QWidget *parent, Qt::WindowFlags flags, const library_directories &dirs)
    : QDialog(parent, flags), dirs_(dirs)
{
    setModal(true);
    setWindowTitle(tr("Library Info"));
    // There may be no primary screen, and the width then keeps its default; a screen 1920 wide
    // gives a minimum of 960.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        setMinimumWidth(s->geometry().width() / 2);

    auto *top = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Directories"), this);
    auto *column = new QVBoxLayout(group);
    const QString labels[3] = {tr("Schematic symbols directory:"), tr("PCB footprints directory:"),
                               tr("Internal Vector Font directory:")};
    const QString paths[3] = {dirs.symbols, dirs.footprints, dirs.vector_font};
    // Same order as labels and paths: a swapped entry would make a button open another row's
    // folder.
    void (win_library_info::*handlers[3])() = {&win_library_info::change_ssf_directory,
                                            &win_library_info::change_pff_directory,
                                            &win_library_info::change_ivf_directory};
    for (int i = 0; i < 3; ++i) {
        // Spacers go only between rows, so none stands above the first.
        if (i > 0)
            column->addItem(new QSpacerItem(20, 20));
        column->addWidget(new QLabel(labels[i], group));
        auto *row = new QHBoxLayout;
        row->addSpacing(30);
        // Native separators are for display only; the path kept in dirs_ is what open_folder()
        // receives.
        fields[i] = new QLineEdit(QDir::toNativeSeparators(paths[i]), group);
        fields[i]->setEnabled(false);
        buttons[i] = new QToolButton(group);
        buttons[i]->setIcon(QIcon(QStringLiteral(":/Resources/folder_explore.png")));
        buttons[i]->setAutoRaise(true);
        buttons[i]->setCheckable(false);
        row->addWidget(fields[i]);
        row->addWidget(buttons[i]);
        column->addLayout(row);
        connect(buttons[i], &QToolButton::clicked, this, handlers[i]);
    }
    top->addWidget(group);

    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setAutoDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    row->addWidget(ok);
    row->addWidget(cancel);
    top->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &win_library_info::accept);
    connect(cancel, &QPushButton::clicked, this, &win_library_info::reject);
}

void win_library_info::change_ssf_directory() { open_folder(dirs_.symbols); }
void win_library_info::change_pff_directory() { open_folder(dirs_.footprints); }
void win_library_info::change_ivf_directory() { open_folder(dirs_.vector_font); }
