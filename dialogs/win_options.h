#pragma once
// Tools > Options: the interface language (kept for the rest of the run
// only), the direction of the y axis in shown coordinates (stored as
// "y_axis_is_up") and the autosave interval in minutes, 0 = off (stored as
// "autosave_minutes", 3 when never set).
#include <QDialog>

class QComboBox;
class QRadioButton;
class QSpinBox;
class QSettings;

class win_options : public QDialog {
    Q_OBJECT
public:
    // store: where "y_axis_is_up" is written; nullptr: the program's store.
    win_options(QWidget *parent, Qt::WindowFlags flags, QSettings *store = nullptr);

    QComboBox *language_box = nullptr;
    QRadioButton *up_button = nullptr;
    QRadioButton *down_button = nullptr;
    QSpinBox *autosave_box = nullptr;

public slots:
    // Language and y direction become current; the direction and the
    // autosave interval are stored (an untouched interval is not written).
    void accept() override;

private:
    QSettings *store_;
    int start_minutes_ = 3;
    int start_language_ = -1;   // the language entry shown at first
};
