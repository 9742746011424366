#pragma once
// Realtime DRC settings and Insulation Check: the same dialog in two modes.
// Settings mode edits whether routing checks new segments, whether it also
// checks low insulation, and the three clearances; check mode shows the
// clearances Insulation Check will use, with Check and Cancel.
#include "model/clearances.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class layout_length;

class win_drc : public QDialog {
    Q_OBJECT
public:
    enum mode { settings_mode, check_mode };

    win_drc(mode m, const drc_settings &values, QWidget *parent = nullptr);

    // What the dialog holds now: in settings mode the flags and the
    // realtime clearances (copied into the check values as well), in check
    // mode the check values.
    drc_settings values() const;

    QCheckBox *c_enable = nullptr;   // settings mode only
    QCheckBox *c_low = nullptr;      // settings mode only
    layout_length *l_line_line = nullptr;
    layout_length *l_line_via = nullptr;
    layout_length *l_via_via = nullptr;
    QPushButton *b_ok = nullptr;     // "Ok" or "Check"
    QPushButton *b_cancel = nullptr;

public slots:
    // The low-insulation box only while checking is on; the lengths only
    // while both are on.
    void enable_disable(int);
    // Accepts when the three lengths are valid.
    void accept() override;

private:
    QLabel *labels_[3] = {nullptr, nullptr, nullptr};
    mode mode_;
    drc_settings start_;
};
