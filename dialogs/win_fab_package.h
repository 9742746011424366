#pragma once
// Output > Fabrication Package: the folder and root name of the package,
// which of its parts to write, zip or not, and the attribute form of the
// Gerber files. Ok makes every file (progress with Cancel), writes them and
// sums up what was written and what was warned (output/fab_package.h).
#include "output/fab_package.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QToolButton;
class myProject;

class win_fab_package : public QDialog {
    Q_OBJECT
public:
    // project holds the board; file_name is the open project file, whose
    // base name and folder preset the name and folder; version and
    // footprint_folder go into the request.
    win_fab_package(myProject *project, const QString &file_name, const QString &program_version,
                    const QString &footprint_folder, QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;
    QLineEdit *e_directory = nullptr;
    QToolButton *b_directory = nullptr;
    QCheckBox *c_gerber = nullptr;
    QCheckBox *c_drills = nullptr;
    QCheckBox *c_placement = nullptr;
    QCheckBox *c_bom = nullptr;
    QCheckBox *c_netlist = nullptr;
    QCheckBox *c_zip = nullptr;
    QCheckBox *c_x2 = nullptr;
    // The directory chooser: the start folder in, the chosen one out (empty
    // when cancelled). Tests replace it.
    std::function<QString(const QString &start)> choose_directory;
    // What the last Ok wrote.
    fab_result last;

    // The request the controls describe.
    fab_request request() const;
    // The summary shown after writing: one line per file, then warnings.
    static QString summary(const fab_result &r, const QString &directory);

public slots:
    void change_directory();
    // Writes the package; stays open when cancelled, when no folder is given
    // or when existing files may not be overwritten.
    void accept() override;

private:
    myProject *project_;
    QString program_version_;
    QString footprint_folder_;
};
