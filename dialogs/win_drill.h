#pragma once
// Output > Drill: the root name and folder of the drill files, "Only
// selected?", and Ok, which writes one Excellon file per layer span of the
// board (output/drill_files.h).
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QToolButton;
struct design_settings;
struct myDocument;

class win_drill : public QDialog {
    Q_OBJECT
public:
    // doc is the board whose holes are written, settings name its layers;
    // file_name is the open project file, whose base name and folder preset
    // the two line edits.
    win_drill(const myDocument *doc, const design_settings &settings, const QString &file_name,
              QWidget *parent = nullptr);

    QLineEdit *e_root = nullptr;
    QLineEdit *e_directory = nullptr;
    QToolButton *b_directory = nullptr;
    QCheckBox *c_only_selected = nullptr;
    // After Ok: the files written and those that could not be.
    QStringList written, failed;

public slots:
    // A folder chooser; a chosen folder replaces the directory line edit.
    void change_directory();
    // Writes the files and closes. With nothing to drill, or when the user
    // keeps the old file, the dialog stays open.
    void accept() override;

private:
    const myDocument *doc_;
    const design_settings &settings_;
};
