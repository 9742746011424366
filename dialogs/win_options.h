#pragma once
// Tools > Options: the interface language (kept for the rest of the run
// only) and the direction of the y axis in shown coordinates (stored as
// "y_axis_is_up").
#include <QDialog>

class QComboBox;
class QRadioButton;
class QSettings;

class win_options : public QDialog {
    Q_OBJECT
public:
    // store: where "y_axis_is_up" is written; nullptr: the program's store.
    win_options(QWidget *parent, Qt::WindowFlags flags, QSettings *store = nullptr);

    QComboBox *language_box = nullptr;
    QRadioButton *up_button = nullptr;
    QRadioButton *down_button = nullptr;

public slots:
    // Language and y direction become current; the direction is stored.
    void accept() override;

private:
    QSettings *store_;
};
