/*
 * Asks for a name, a folder and, in Gerber mode, the layers, then writes the plot files. The
 * ticked layers live as flags in the document: the constructor sets them from the layers in use,
 * the layer table shows them, and accepting reads them back. Accepting checks the input, makes the
 * folder, asks about overwriting and only then writes. The outcome stays in public members for the
 * caller to read after the dialog closes.
 */
#include "dialogs/win_gerber.h"
#include "dialogs/output_folder.h"
#include "dialogs/my_layers.h"
#include "model/document.h"
#include "model/report.h"
#include "output/gerber_plot.h"
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

win_gerber::win_gerber(myDocument *doc, const design_settings &settings, const QString &project_path,
                       bool board_and_drills_mode, const QString &program_version, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      board_and_drills(board_and_drills_mode), doc_(doc), program_version_(program_version)
{
    setModal(true);
    setWindowTitle(board_and_drills ? tr("Board and Drills") : tr("Gerber"));
    auto *main = new QVBoxLayout(this);
    if (!board_and_drills) {
        // The flags are set before the table is built, and the form before its rows are rebuilt,
        // so that the rows show the right layers in the right form.
        flag_gerber_layers_in_use(*doc);
        layers = new My_Layers(doc, settings, this);
        layers->form = 'G';
        layers->rebuild_rows();
        layers->fit_height();
        main->addWidget(layers);
    }

    auto *box = new QGroupBox(tr("Options"), this);
    auto *options = new QVBoxLayout(box);
    const QFileInfo project(project_path);
    options->addWidget(new QLabel(board_and_drills ? tr("Enter Filename:") : tr("Enter Root Filename:"), box));
    e_name = new QLineEdit(box);
    // Only the last suffix is dropped: a project "main.v2.ext" presets "main.v2", with
    // "_board_and_drills" added in that mode.
    e_name->setText(project.completeBaseName() + (board_and_drills ? QStringLiteral("_board_and_drills") : QString()));
    options->addWidget(e_name);
    options->addWidget(new QLabel(tr("Enter Directory Path:"), box));
    auto *folder = new QHBoxLayout;
    e_directory = new QLineEdit(box);
    // With no project path the field stays empty, which makes accept() ask for a folder.
    e_directory->setText(project_path.isEmpty() ? QString() : project.absolutePath());
    folder->addWidget(e_directory);
    b_directory = new QToolButton(box);
    b_directory->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    b_directory->setAutoRaise(true);
    folder->addWidget(b_directory);
    options->addLayout(folder);
    c_only_selected = new QCheckBox(tr("Only selected?"), box);
    options->addWidget(c_only_selected);
    main->addWidget(box);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    b_ok = new QPushButton(tr("Ok"), this);
    b_ok->setDefault(true);
    b_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    choose_directory = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, tr("Choose Directory Path"), start);
    };
    connect(b_directory, &QToolButton::clicked, this, &win_gerber::change_directory);
    connect(b_ok, &QPushButton::clicked, this, &win_gerber::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void win_gerber::change_directory()
{
    // An empty chooser counts as cancelled, and a cancelled choice leaves the folder as it was.
    const QString chosen = choose_directory ? choose_directory(e_directory->text()) : QString();
    if (!chosen.isEmpty())
        e_directory->setText(chosen);
}

void win_gerber::accept()
{
    // Stays empty in board-and-drills mode, where no layer is picked.
    QList<int> chosen;
    if (!board_and_drills) {
        chosen = gerber_flagged_layers(*doc_);
        if (chosen.isEmpty()) {
            report_warning(tr("No layer selected."), QStringLiteral("Molvex"));
            return;
        }
    }
    // A project never saved has no folder: the files would land in the root
    // folder or wherever the program was started.
    if (e_directory->text().trimmed().isEmpty()) {
        report_warning(tr("No directory selected."), QStringLiteral("Molvex"));
        return;
    }
    // A folder typed in that does not exist yet is made, once for all files.
    if (!make_output_folder(e_directory->text().trimmed()))
        return;
    const QList<gerber_file> files = gerber_file_list(chosen, e_directory->text(), e_name->text(), board_and_drills);
    // One question covers the whole set: the first file found to exist asks, and Yes ends the
    // loop. With five files of which three exist, the user answers once. Any other answer returns
    // before a file is written.
    for (const gerber_file &f : files) {
        if (!QFileInfo::exists(f.path))
            continue;
        if (report_ask(tr("File already exists. Overwrite?"), {tr("&Yes"), tr("&No")}, 0, 1, QStringLiteral("Molvex"),
                       report_kind::warning) != 0)
            return;
        break;
    }
    gerber_options options;
    options.board_and_drills = board_and_drills;
    options.only_selected = c_only_selected->isChecked();
    options.program_version = program_version_;
    // Attributes as comments: readers that know them take them, older
    // readers skip them.
    options.attributes = gerber_attribute_form::comment;
    options.project_name = e_name->text();
    options.nets = net_names;
    bool cancelled = false;
    // These members change only once all checks have passed; after an earlier return they still
    // describe the run before. The old list of written files is cleared so that it holds this run
    // alone.
    files_wanted = files.size();
    files_written.clear();
    all_written = write_gerber_files(*doc_, files, options, current_reporter(), &files_written, &cancelled);
    // A cancelled run wrote nothing: the dialog stays for another try.
    if (cancelled)
        return;
    // Only a cancelled run keeps the dialog open. After a run in which a file failed it closes
    // too, and the caller learns of it from all_written, or by comparing files_wanted with
    // files_written.
    QDialog::accept();
}
