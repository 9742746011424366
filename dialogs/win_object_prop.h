#pragma once
// The properties of one drawing object. The dialog never changes the object:
// accepted, it holds the result values (starting as the object's own, so
// what a page does not edit comes back unchanged) and tells whether they
// differ from the object's. Its page depends on the object's kind; idents,
// values and unknown kinds have none (no inputs and no buttons).
//
// The document it checks pin and pad numbers against, and whether it shows
// a schematic or a board page, is the current document when it is built.
#include "edit/undo_commands.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class layout_font;
class layout_length;
class layout_pad_via;
struct myDocument;
struct myObject;

class win_object_prop : public QDialog {
    Q_OBJECT
public:
    win_object_prop(QWidget *parent, Qt::WindowFlags flags, myObject *object);

    // Whether the object's kind has a page here.
    static bool has_page(int kind);
    // The result values; valid after the dialog was accepted.
    object_properties values;
    // Whether an accepted value the page edits differs from the object's.
    bool changed() const;

    // The inputs of the pages (nullptr where the page has none).
    layout_length *pen_width_input = nullptr;    // wire, polyline, box page; a ground plane's spacing
    QCheckBox *fill_check = nullptr;             // "Fill Polygon?"
    layout_font *font_input = nullptr;           // text
    QLineEdit *text_edit = nullptr;              // text; name of pins, ports, powers; net of a ground plane
    QToolButton *keyboard_button = nullptr;      // text
    QCheckBox *mirror_check = nullptr;           // text on a board
    QLineEdit *number_edit = nullptr;            // pin, partpin, pad
    QComboBox *shape_box = nullptr;              // pin, port, power shape; ground plane style
    QComboBox *pads_box = nullptr;               // ground plane: Solid or Thermal pads
    QCheckBox *show_name_check = nullptr;        // power
    layout_pad_via *pad_via_input = nullptr;     // pad, via
    QComboBox *grid_box = nullptr;               // ground plane
    // The orientation group of pins and ports: 'T', 'B', 'L', 'R' in this order.
    QRadioButton *orientation_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *orientation_picture = nullptr;
    QPushButton *ok_button = nullptr;
    QPushButton *cancel_button = nullptr;

public slots:
    // Validates the page; on a failure its message is shown and the dialog
    // stays open. Otherwise fills the result values and closes.
    void accept() override;
    // Shows the picture of the checked direction.
    void change_orientation(bool checked);
    // The pen width is greyed while "Fill Polygon?" is checked.
    void change_fill_polygon(int state);
    // Opens the character input dialog on the text field.
    void unicode_input_pressed();

private:
    void build_line_page(QGridLayout *grid, const QString &title, const QString &group, bool by_document);
    void build_box_page(QGridLayout *grid, const QString &title, const QString &group);
    void build_text_page(QGridLayout *grid);
    void build_pin_page(QGridLayout *grid);
    void build_pad_page(QGridLayout *grid);
    void build_via_page(QGridLayout *grid);
    void build_port_page(QGridLayout *grid);
    void build_power_page(QGridLayout *grid);
    // The "General" group of ports and powers: name and shape; returns its grid.
    QGridLayout *build_name_and_shape(QGridLayout *grid, const QString &title, const QStringList &shapes);
    QWidget *build_pad_via_group(bool is_pad);
    void build_ground_plane_page(QGridLayout *grid);
    QWidget *build_orientation_group(bool pin);
    layout_length *pen_width_for(bool by_document) const;
    void add_buttons(QGridLayout *grid, int row);

    // The number must be given and not be another pin's (or pad's).
    bool number_is_valid(bool pads);
    bool number_is_taken(int number, bool pads) const;
    // The number field is editable and holds another number than the object's.
    bool number_changed() const;
    // The width to keep: held when the input still shows it (in whole units).
    static double kept_width(int shown, double held);
    // The checked orientation, or the object's own when none is checked.
    char checked_orientation() const;
    // The chosen entry of a box, or keep when it shows none.
    static int chosen(const QComboBox *box, int keep);

    myObject *object_;
    myDocument *doc_;
    bool board_;
    bool pin_pictures_ = true;
};
