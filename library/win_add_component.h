#pragma once
// The library browser: a tree of the symbol or footprint files of a library
// folder (with the devices of each symbol), a name filter, and previews of
// the symbol and its footprint. In add mode it chooses what Insert Component
// places; in "Choose a footprint" mode it chooses a footprint path for the
// component dialogs.
#include "render/library_preview.h"
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct library_item;

// The two library folders the browser reads.
struct library_folders {
    QString symbols;      // schematic symbol files
    QString footprints;   // footprint files
};

class win_add_component : public QDialog {
    Q_OBJECT
public:
    // choose_footprint: the "Choose a footprint" mode. schematic: the current
    // document is a schematic (used in add mode only: symbols are browsed).
    win_add_component(QWidget *parent, Qt::WindowFlags flags, bool choose_footprint, bool schematic,
                      const library_folders &folders, const QString &title = QString());

    // Tree columns.
    enum { col_name = 0, col_footprint = 1, col_path = 2, col_link = 3 };

    // "Choose a footprint": makes the footprint file at path (relative to the
    // footprint folder) the current item; a missing one gives the warning
    // "%1\nnot found in PCB footprints directory.". Empty: nothing happens.
    void select_footprint(const QString &path);
    // Column 2 of the current item: the chosen file, relative to the browsed folder.
    QString selected_path() const;

    // After acceptance in add mode: the file pictured last (the symbol with
    // the schematic flag, otherwise the footprint) in its preview document,
    // and what the current item adds to it.
    library_picture &chosen() { return upper_; }
    // The current item has a footprint name: placing sets the value to the
    // item's name (symbol or device) and the footprint link to its link.
    bool chosen_has_footprint() const;
    QString chosen_value() const;
    QString chosen_footprint_link() const;

    bool schematic() const { return schematic_; }

    // The current item as the names from the top of the tree down to it
    // (folders, file, device); empty without a current item.
    QStringList current_trail() const;
    // Makes the item at the end of trail current, its folders open and the
    // item in view; where the tree has changed, the deepest item that still
    // matches. An empty trail changes nothing.
    void open_at(const QStringList &trail);

    // The widgets (tests look at them).
    QTreeWidget *tree = nullptr;
    QCheckBox *filter_box = nullptr;
    QLineEdit *filter_edit = nullptr;
    QLabel *symbol_label = nullptr;      // upper preview
    QLabel *footprint_label = nullptr;   // lower preview
    QPushButton *accept_button = nullptr;
    // Every file and device item of the tree.
    QList<QTreeWidgetItem *> items;

public slots:
    void apply_filter();
    void apply_filter(int state);
    void component_changed(QTreeWidgetItem *current, QTreeWidgetItem *previous = nullptr);
    void accept() override;
    void reject() override;

private:
    void fill_tree();
    void add_rows(const QList<library_item> &rows, QTreeWidgetItem *parent);
    // Reads and pictures a file into a label; false when it cannot be read.
    bool picture(const QString &path, bool schematic, QLabel *label, library_picture &into);

    bool choose_;
    bool schematic_;
    library_folders folders_;
    QString browsed_;
    library_picture upper_;
    library_picture lower_;
};
