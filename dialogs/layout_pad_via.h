#pragma once
// The pad and via input shared by the settings and object-properties
// dialogs. Pad form: shape box, width, height, a type box (Through, Top
// Copper, Bottom Copper) and the drill, enabled for Through only. Via form:
// the diameter and the drill. It holds the values given at construction;
// read() takes them from the widgets once the user accepts.
#include <QGridLayout>

class QComboBox;
class QLabel;
class layout_length;

class layout_pad_via : public QGridLayout {
    Q_OBJECT
public:
    enum pad_type { through = 0, top_copper = 1, bottom_copper = 2 };

    layout_pad_via(bool is_pad, int shape, int width, int height, int layer_from, int layer_to, int drill);

    // Selects Through when from != to, else Top Copper for CopperTop, else
    // Bottom Copper (pad form). Sets the held layers in both forms.
    void set_layers(int from, int to);
    // These set the inputs only; read() takes them over.
    void set_shape(int shape);
    void set_width(int width);
    void set_height(int height);
    void set_drill(int drill);

    // Fills the held values from the widgets. Pad: shape, width, height and
    // the layers of the type (a type left as it was keeps the layers given,
    // whatever span they are); the drill only for Through (a one-sided pad
    // keeps the drill it held). Via: shape 0, width = height = diameter, the
    // drill; the layers stay as given.
    void read();

    // Validates the inputs read() takes, in order (width, height of a pad,
    // drill while enabled), each under its name; stops at the first failure.
    bool validate(const QString &width_name, const QString &height_name, const QString &drill_name) const;

    bool is_pad() const { return is_pad_; }
    int shape() const { return shape_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int layer_from() const { return layer_from_; }
    int layer_to() const { return layer_to_; }
    int drill() const { return drill_; }

    QComboBox *shape_box() const { return shape_box_; }
    QComboBox *type_box() const { return type_box_; }
    layout_length *width_input() const { return width_input_; }
    layout_length *height_input() const { return height_input_; }
    layout_length *drill_input() const { return drill_input_; }

public slots:
    // Type chosen: the drill input is enabled for Through only.
    void change_type(int new_index);

private:
    void add_label(const QString &text, int row, int column);

    bool is_pad_;
    int shape_;
    int width_;
    int height_;
    int layer_from_;
    int layer_to_;
    int drill_;
    int start_type_ = -1;   // the type box's entry for the layers given
    QComboBox *shape_box_ = nullptr;
    QComboBox *type_box_ = nullptr;
    layout_length *width_input_ = nullptr;
    layout_length *height_input_ = nullptr;
    layout_length *drill_input_ = nullptr;
};
