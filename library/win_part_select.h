#pragma once
// The part selection dialog. "Add" mode: place a gate still missing from the
// schematics or a new component. "New SSF" mode: the number of parts of a
// new schematic symbol.
#include "model/gates.h"
#include <QDialog>
#include <QList>

class QComboBox;
class QRadioButton;

class win_part_select : public QDialog {
    Q_OBJECT
public:
    // add_mode: the "Add" dialog over the available parts (ignored otherwise).
    win_part_select(QWidget *parent, Qt::WindowFlags flags, bool add_mode,
                    const QList<available_part> &available = QList<available_part>());

    // "Add": whether the available part was chosen, and which (index into the list).
    bool available_chosen() const;
    int available_index() const;
    // "New SSF": the number of parts chosen (1 ... 16), 0 when the dialog was closed.
    int part_count() const { return part_count_; }

    QRadioButton *available_button = nullptr;
    QRadioButton *new_button = nullptr;
    QComboBox *combo = nullptr;

public slots:
    void change_add_type(bool available);
    void accept() override;
    void reject() override;

private:
    bool add_mode_;
    int part_count_ = 0;
};
