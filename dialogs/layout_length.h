#pragma once
// The input every dialog uses for a length or a pen width: a line edit in the
// current display unit with the unit's name beside it, or a box of the three
// schematic pen widths. Values are internal units.
#include <QHBoxLayout>
#include <QPalette>

class QComboBox;
class QLabel;
class QLineEdit;
class QRegExpValidator;

class layout_length : public QHBoxLayout {
    Q_OBJECT
public:
    enum mode { length_mode, pen_width_mode };

    // label may be empty. The current display unit is taken now and kept.
    layout_length(const QString &label, int value, int minimum, int maximum, mode m = length_mode);

    int value() const { return value_; }
    bool is_valid() const { return valid_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int unit() const { return unit_; }
    mode input_mode() const { return mode_; }

    // Shows v (the text is formatted, not read back, so v is kept exactly).
    // In length mode a value below the minimum is shown red and invalid, as
    // it is at construction; one above the maximum is kept and valid.
    void set_value(int v);
    // Shows the value and the unit label in another display unit.
    void set_unit(int unit);
    // Label, input and unit label together.
    void set_enabled(bool enabled);
    // false, after a warning naming the parameter, while the input is not valid.
    bool validate(const QString &name);

    QLabel *label() const { return label_; }
    QLineEdit *edit() const { return edit_; }
    QComboBox *combo() const { return combo_; }
    QLabel *unit_label() const { return unit_label_; }

public slots:
    void T_changed(const QString &stringa);
    void C_changed(int index);

private:
    void show_value();
    void mark_below_minimum();
    void set_red(bool red);

    mode mode_;
    int value_;
    int minimum_;
    int maximum_;
    int unit_;
    bool valid_ = true;
    QLabel *label_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QComboBox *combo_ = nullptr;
    QLabel *unit_label_ = nullptr;
    QRegExpValidator *validator_ = nullptr;
    QPalette normal_palette_;
};
