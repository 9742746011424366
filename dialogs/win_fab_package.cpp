/*
 * Gathers the choices for a set of fabrication files into one fab_request and has
 * write_fab_package() produce them. accept() takes the request once, checks folder and name, asks
 * about files already there, writes, and shows a summary. A refusal or cancellation on the way
 * returns early with the dialog still open, so the entries can be corrected. The outcome of the
 * latest run stays in last.
 */
#include "dialogs/win_fab_package.h"
#include "dialogs/ok_cancel_row.h"
#include "model/document.h"
#include "model/report.h"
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
#include <QToolButton>
#include <QVBoxLayout>

// The project is not copied and must outlive the dialog; the version and the footprint folder only
// pass through into the request.
win_fab_package::win_fab_package(myProject *project, const QString &file_name, const QString &program_version,
                                 const QString &footprint_folder, QWidget *parent)
    : QDialog(parent), project_(project), program_version_(program_version), footprint_folder_(footprint_folder)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Fabrication Package"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    const QFileInfo file(file_name);
    auto *box = new QGroupBox(tr("Options"), this);
    auto *column = new QVBoxLayout(box);
    column->addWidget(new QLabel(tr("Enter Root Filename:"), box));
    e_name = new QLineEdit(file.completeBaseName(), box);
    column->addWidget(e_name);
    column->addWidget(new QLabel(tr("Enter Directory Path:"), box));
    auto *dir_row = new QHBoxLayout;
    // An unnamed project leaves the folder blank, and accept() refuses until one is entered.
    e_directory = new QLineEdit(file_name.isEmpty() ? QString() : file.absolutePath(), box);
    e_directory->setMinimumWidth(360);
    b_directory = new QToolButton(box);
    b_directory->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    b_directory->setAutoRaise(true);
    dir_row->addWidget(e_directory);
    dir_row->addWidget(b_directory);
    column->addLayout(dir_row);
    grid->addWidget(box, 0, 0);

    auto *parts = new QGroupBox(tr("Files"), this);
    auto *list = new QVBoxLayout(parts);
    // Adds each box to the layout as it is made, so the order of the calls below is the order on
    // screen.
    auto check = [&](const QString &text, bool on) {
        auto *c = new QCheckBox(text, parts);
        c->setChecked(on);
        list->addWidget(c);
        return c;
    };
    c_gerber = check(tr("Gerber files of every layer and the job file (.gbr, .gbrjob)"), true);
    c_drills = check(tr("Drill files, plated and unplated (-PTH.drl, -NPTH.drl)"), true);
    c_placement = check(tr("Pick and place (-cpl.csv)"), true);
    c_bom = check(tr("Bill of materials for assembly (-bom.csv)"), true);
    c_netlist = check(tr("Bare-board test netlist, IPC-D-356A (.ipc)"), true);
    c_zip = check(tr("Zip of all files (-fab.zip)"), false);
    c_x2 = check(tr("Gerber attributes as X2 commands (for newer readers only)"), false);
    grid->addWidget(parts, 1, 0);

    grid->addLayout(ok_cancel_row(this), 2, 0);

    connect(b_directory, &QToolButton::clicked, this, &win_fab_package::change_directory);
}

fab_request win_fab_package::request() const
{
    fab_request r;
    // change_directory() shows the path with native separators, and this turns them back. Trimming
    // makes a folder of blanks count as empty in accept().
    r.directory = QDir::fromNativeSeparators(e_directory->text().trimmed());
    r.name = e_name->text().trimmed();
    r.gerber = c_gerber->isChecked();
    r.drills = c_drills->isChecked();
    r.placement = c_placement->isChecked();
    r.bom = c_bom->isChecked();
    r.netlist = c_netlist->isChecked();
    r.zip = c_zip->isChecked();
    // The box picks between two ways of writing the attributes; unticked, they are requested in
    // the comment form rather than left out.
    r.attributes = c_x2->isChecked() ? gerber_attribute_form::extended : gerber_attribute_form::comment;
    r.program_version = program_version_;
    r.footprint_folder = footprint_folder_;
    return r;
}

QString win_fab_package::summary(const fab_result &r, const QString &directory)
{
    QStringList lines;
    lines << tr("Wrote %n file(s) to %1:", nullptr, r.written.size()).arg(QDir::toNativeSeparators(directory));
    for (const fab_file &f : r.written)
        lines << QStringLiteral("  %1  (%2)").arg(QFileInfo(f.path).fileName(), f.what);
    // The empty string makes a blank line before the section. Three files written, one failed and
    // no warnings give 1 + 3 + 3 = 7 lines.
    if (!r.failed.isEmpty())
        lines << QString() << tr("Not written:") << r.failed;
    if (!r.warnings.isEmpty())
        lines << QString() << tr("Warnings:") << r.warnings;
    return lines.join(QLatin1Char('\n'));
}

void win_fab_package::change_directory()
{
    const QString start = e_directory->text();
    // When choose_directory is set it replaces the system chooser; an empty answer from either one
    // keeps the present text.
    const QString dir = choose_directory
                            ? choose_directory(start)
                            : QFileDialog::getExistingDirectory(this, tr("Choose Directory Path"), start,
                                                                QFileDialog::ShowDirsOnly);
    if (!dir.isEmpty())
        e_directory->setText(QDir::toNativeSeparators(dir));
}

void win_fab_package::accept()
{
    // Without a board there is nothing to make, and Ok has no effect.
    if (!project_ || !project_->board)
        return;
    const fab_request r = request();
    if (r.directory.isEmpty()) {
        report_warning(tr("No directory selected."), QStringLiteral("Molvex"));
        return;
    }
    if (r.name.isEmpty()) {
        report_warning(tr("No file name given."), QStringLiteral("Molvex"));
        return;
    }
    // mkpath() also succeeds when the folder exists. It runs before the overwrite question, so a
    // new folder remains even if a later step is cancelled.
    if (!QDir().mkpath(r.directory)) {
        report_warning(tr("Cannot create the folder %1.").arg(r.directory), QStringLiteral("Molvex"));
        return;
    }
    // One question for the whole package when a file of its names is there.
    const QDir dir(r.directory);
    // The patterns cover the whole package, whichever boxes are ticked. With the name amp, the
    // files amp_top.gbr, amp.gbrjob and amp-cpl.csv match, while amp2.ipc does not.
    const QStringList existing =
        dir.entryList({r.name + QStringLiteral("_*.gbr"), r.name + QStringLiteral(".gbrjob"),
                       r.name + QStringLiteral("-*.drl"), r.name + QStringLiteral("-*.csv"),
                       r.name + QStringLiteral(".ipc"), r.name + QStringLiteral("-fab.zip")},
                      QDir::Files);
    if (!existing.isEmpty()
        && report_ask(tr("File already exists. Overwrite?"), {tr("&Yes"), tr("&No")}, 0, 1, QStringLiteral("Molvex"),
                      report_kind::warning) != 0)
        return;
    last = write_fab_package(*project_, r, current_reporter());
    if (last.cancelled)
        return;
    // Files that could not be written are listed in this summary, and the dialog still closes as
    // accepted.
    report_info(summary(last, r.directory), tr("Fabrication Package"));
    QDialog::accept();
}
