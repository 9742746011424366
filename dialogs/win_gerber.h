#pragma once
// Output ▸ Gerber and Output ▸ Board and Drills: the layers to write (Gerber
// mode, the layer table in its Gerber form), the root file name, the folder
// and "Only selected?". Ok writes one file per ticked layer, or the one
// board-and-drills file, through the board walk of output/gerber_plot.h.
#include <QDialog>
#include <QStringList>
#include <functional>

class My_Layers;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
struct design_settings;
struct myDocument;

struct board_net_names;

class win_gerber : public QDialog {
    Q_OBJECT
public:
    // project_path: the open file, whose base name and folder preset the
    // name and folder. doc and settings must outlive the dialog.
    win_gerber(myDocument *doc, const design_settings &settings, const QString &project_path,
               bool board_and_drills, const QString &program_version, QWidget *parent = nullptr);

    const bool board_and_drills;
    My_Layers *layers = nullptr;           // Gerber mode only
    QLineEdit *e_name = nullptr;
    QLineEdit *e_directory = nullptr;
    QToolButton *b_directory = nullptr;
    QCheckBox *c_only_selected = nullptr;
    QPushButton *b_ok = nullptr;
    QPushButton *b_cancel = nullptr;
    // The directory chooser: the start folder in, the chosen one out (empty
    // when cancelled). Tests replace it.
    std::function<QString(const QString &start)> choose_directory;
    // Whether the last Ok wrote every file it meant to write.
    bool all_written = false;
    // The files the last Ok meant to write and those it wrote.
    int files_wanted = 0;
    QStringList files_written;
    // The schematic's net names for the attributes the files carry (not
    // owned); none: nets are named "N$" and their number.
    const board_net_names *net_names = nullptr;

public slots:
    void change_directory();
    // Writes the files; stays open when no layer is ticked or when an
    // existing file may not be overwritten.
    void accept() override;

private:
    myDocument *doc_;
    QString program_version_;
};
