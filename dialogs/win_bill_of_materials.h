#pragma once
// Output > Bill of Materials: the components of every schematic sheet in a
// table with their footprints, one row each or grouped by value and
// footprint, in natural ident order until a header is clicked (then sorted
// by that column), saved as tab-separated text or as CSV, or copied to the
// clipboard (rows from output/bill_of_materials.h).
#include "output/bill_of_materials.h"
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QFileDialog;
class QTableWidget;
class myProject;

class win_bill_of_materials : public QDialog {
    Q_OBJECT
public:
    // project: the open project, or nullptr while a symbol or footprint file
    // is open (an empty table). directory: where Save starts.
    win_bill_of_materials(const myProject *project, const QString &directory, QWidget *parent = nullptr);

    // The header row and the table's rows in their shown order as text:
    // cells joined by TAB, every row ending CR LF.
    QByteArray export_text() const;
    // The same as CSV (comma separated, quoted where needed, UTF-8).
    QByteArray csv_text() const;
    // Writes the export text (the CSV when path ends in .csv) to path, byte
    // for byte, replacing an old file only when the whole text is written. A
    // failure shows "Cannot write file %1:\n%2" and returns false. The
    // dialog stays open either way.
    bool save_to(const QString &path);

    QTableWidget *table = nullptr;
    QCheckBox *c_group = nullptr;
    // Runs Save's file chooser, answering true when a file was chosen; unset,
    // the chooser runs modally. Tests answer the chooser here.
    std::function<bool(QFileDialog &)> run_chooser;

public slots:
    // Fills the table from the project in the mode of "Group by Value",
    // in natural ident order, or sorted as the header last asked.
    void load_bom();
    // Asks for a file name and saves the export text there.
    void save_as_csv();
    // Puts the export text on the system clipboard as plain text.
    void copy_to_clipboard();

signals:
    // A file was written by Save (its full path).
    void saved(const QString &path);

private:
    // The shown rows.
    QVector<bom_row> rows() const;

    const myProject *project_;
    bool header_sort_ = false;   // a header was clicked: the table sorts by it
    QString directory_;
};
