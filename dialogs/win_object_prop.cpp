/*
 * Shows a page of properties for one drawing object and collects the edited values. The
 * constructor picks the page by the kind of the object, and each page makes just the inputs it
 * needs, so shared code tests the others for null. Accepting starts from a fresh copy of the
 * object's properties, overwrites what the page covers and stores the copy in the values member
 * once every check has passed. The object itself is not written here: the caller can ask whether
 * anything changed and take the values from there.
 */
#include "dialogs/win_object_prop.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/ok_cancel_row.h"
#include "dialogs/win_unicode_input.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/report.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QToolButton>
#include <climits>
#include <cmath>

namespace {

// A width as the length input holds it (whole units within the int range).
int whole_units(double v)
{
    // Converting a double outside the int range is undefined, so such values are caught first: NaN
    // and infinities give 0, and large ones stop at the limits. The rest lose their fraction, 2.7
    // becoming 2.
    if (!std::isfinite(v))
        return 0;
    return v >= double(INT_MAX) ? INT_MAX : v <= double(INT_MIN) ? INT_MIN : int(v);
}

// The index in this table is also the index in orientation_buttons and in the picture tables of
// change_orientation(); their orders must stay the same.
const char orientations[4] = {'T', 'B', 'L', 'R'};
// Ground plane grids in document units, in the order of the entries of grid_box: 1000 units are 10
// thou.
const int grids[3] = {1000, 2500, 5000};
// Pins, ports and power symbols always carry this text height.
const int label_height = 8;

QLabel *row_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Returns the box for the caller to place and hands back its grid through inner for the caller to
// fill.
QGroupBox *group_with_grid(const QString &title, QWidget *parent, QGridLayout *&inner)
{
    auto *box = new QGroupBox(title, parent);
    inner = new QGridLayout(box);
    return box;
}

QComboBox *combo_of(const QStringList &entries, int index, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItems(entries);
    // A code the box does not list shows no entry and is kept.
    box->setCurrentIndex(index >= 0 && index < entries.size() ? index : -1);
    return box;
}

// Typing is limited to 1 to 9999 without a leading zero, but the field can still be emptied, which
// number_is_valid() catches. The first text is not held to the pattern: a stored 0 is shown as it
// is.
QLineEdit *number_line(int number, QWidget *parent)
{
    auto *edit = new QLineEdit(QString::number(number), parent);
    edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[1-9]\\d{0,3}")), edit));
    return edit;
}

void warn(const QString &text)
{
    report_warning(text, QObject::tr("Warning"));
}

} // namespace

// The document is the one current when the dialog opens. Without one, board_ is false and the
// pages take their schematic form.
win_object_prop::win_object_prop(QWidget *parent, Qt::WindowFlags flags, myObject *object)
    : QDialog(parent, flags), object_(object), doc_(globals().current_document),
      board_(doc_ && !doc_->is_schematic)
{
    setModal(true);
    // Filled at once, so that changed() finds no difference when the dialog is cancelled.
    if (object_)
        values = object_properties::of(*object_);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // Without an object or a page the dialog stays empty, and accept() does nothing.
    if (!object_ || !has_page(object_->kind))
        return;
    switch (object_->kind) {
    case OBJ_WIRE:
        build_line_page(grid, tr("Wire Properties"), tr("Track"), false);
        break;
    case OBJ_POLYLINE:
        build_line_page(grid, tr("Polyline Properties"), tr("Polyline"), true);
        break;
    case OBJ_ELLIPSE:
        build_box_page(grid, tr("Circle Properties"), tr("Circle"));
        break;
    case OBJ_RECTANGLE:
        build_box_page(grid, tr("Rectangle Properties"), tr("Rect"));
        break;
    case OBJ_POLYGON:
        build_box_page(grid, tr("Polygon Properties"), tr("Polygon"));
        break;
    case OBJ_TEXT:
        build_text_page(grid);
        break;
    case OBJ_PIN:
    case OBJ_PARTPIN:
        build_pin_page(grid);
        break;
    case OBJ_PAD:
        build_pad_page(grid);
        break;
    case OBJ_VIA:
        build_via_page(grid);
        break;
    case OBJ_PORT:
        build_port_page(grid);
        break;
    case OBJ_POWER:
        build_power_page(grid);
        break;
    case OBJ_GROUNDPLANE:
        build_ground_plane_page(grid);
        break;
    default:
        break;
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The kinds listed here must match the cases in the constructor and in accept(). One listed only
// here would open a dialog without inputs or buttons.
bool win_object_prop::has_page(int kind)
{
    switch (kind) {
    case OBJ_WIRE: case OBJ_POLYLINE: case OBJ_ELLIPSE: case OBJ_RECTANGLE: case OBJ_POLYGON:
    case OBJ_TEXT: case OBJ_PIN: case OBJ_PAD: case OBJ_VIA: case OBJ_PORT: case OBJ_POWER:
    case OBJ_GROUNDPLANE: case OBJ_PARTPIN:
        return true;
    default:
        return false;
    }
}

// ---- Pages ----

layout_length *win_object_prop::pen_width_for(bool by_document) const
{
    // The pen width mode is used only off a board and only where the page asks for it; wires ask
    // for plain lengths everywhere.
    const auto mode = by_document && !board_ ? layout_length::pen_width_mode : layout_length::length_mode;
    // The input drops the fraction of the width; kept_width() restores it if the number is left
    // alone.
    return new layout_length(QString(), whole_units(object_->pen_width), 0, 1000000, mode);
}

// Makes no fill box, so accept() keeps the stored fill of wires and polylines.
void win_object_prop::build_line_page(QGridLayout *grid, const QString &title, const QString &group,
                                      bool by_document)
{
    setWindowTitle(title);
    QGridLayout *inner = nullptr;
    grid->addWidget(group_with_grid(group, this, inner), 0, 0);
    inner->addWidget(row_label(tr("Pen Width:"), this), 0, 0);
    pen_width_input = pen_width_for(by_document);
    inner->addLayout(pen_width_input, 0, 1);
    add_buttons(grid, 1);
}

void win_object_prop::build_box_page(QGridLayout *grid, const QString &title, const QString &group)
{
    setWindowTitle(title);
    QGridLayout *inner = nullptr;
    grid->addWidget(group_with_grid(group, this, inner), 0, 0);
    inner->addWidget(row_label(tr("Pen Width:"), this), 0, 0);
    pen_width_input = pen_width_for(true);
    inner->addLayout(pen_width_input, 0, 1);
    fill_check = new QCheckBox(tr("Fill Polygon?"), this);
    fill_check->setChecked(object_->fill);
    inner->addWidget(fill_check, 1, 0, 1, 2);
    connect(fill_check, &QCheckBox::stateChanged, this, &win_object_prop::change_fill_polygon);
    // The box was set before its signal was connected, so the first state of the pen width input
    // is set by hand. That input must exist by now.
    change_fill_polygon(fill_check->checkState());
    add_buttons(grid, 1);
}

void win_object_prop::build_text_page(QGridLayout *grid)
{
    setWindowTitle(tr("Text Properties"));
    auto *font_group = new QGroupBox(tr("Font Properties"), this);
    font_input = new layout_font(object_->text_height, object_->bold, object_->italic);
    font_group->setLayout(font_input);
    grid->addWidget(font_group, 0, 0);

    QGridLayout *inner = nullptr;
    grid->addWidget(group_with_grid(tr("Text"), this, inner), 1, 0);
    text_edit = new QLineEdit(object_->text, this);
    inner->addWidget(text_edit, 0, 0);
    keyboard_button = new QToolButton(this);
    keyboard_button->setIcon(QIcon(QStringLiteral(":/Resources/keyboard.png")));
    keyboard_button->setAutoRaise(true);
    keyboard_button->setCheckable(false);
    inner->addWidget(keyboard_button, 0, 1);
    connect(keyboard_button, &QToolButton::clicked, this, &win_object_prop::unicode_input_pressed);
    // Mirroring is offered on boards only. Elsewhere the box stays null, accept() keeps the stored
    // flag and changed() leaves it out.
    if (board_) {
        mirror_check = new QCheckBox(tr("Mirror?"), this);
        mirror_check->setChecked(object_->text_mirror);
        inner->addWidget(mirror_check, 1, 0);
    }
    text_edit->setFocus();
    add_buttons(grid, 2);
}

void win_object_prop::build_pin_page(QGridLayout *grid)
{
    setWindowTitle(tr("Pin Properties"));
    QGridLayout *inner = nullptr;
    grid->addWidget(group_with_grid(tr("General"), this, inner), 0, 0);
    inner->addWidget(row_label(tr("Number:"), this), 0, 0);
    number_edit = number_line(object_->number, this);
    inner->addWidget(number_edit, 0, 1);
    inner->addWidget(row_label(tr("Name:"), this), 1, 0);
    text_edit = new QLineEdit(object_->text, this);
    inner->addWidget(text_edit, 1, 1);
    inner->addWidget(row_label(tr("Shape:"), this), 2, 0);
    auto *shape_row = new QHBoxLayout;
    // The index of an entry is the stored shape code, so the order of the entries is part of the
    // data: reordering them would give existing pins another shape.
    shape_box = combo_of({tr("None"), tr("Line"), tr("Clock"), tr("Dot"), tr("Dot Clock")}, object_->shape, this);
    shape_row->addWidget(shape_box);
    shape_row->addStretch();
    inner->addLayout(shape_row, 2, 1);
    grid->addWidget(build_orientation_group(true), 1, 0);
    add_buttons(grid, 3);
}

void win_object_prop::build_pad_page(QGridLayout *grid)
{
    setWindowTitle(tr("Pad Properties"));
    // Both groups share the first row, one above the other, so that the
    // button row is the second row as for the other one-group pages.
    auto *column = new QVBoxLayout;
    QGridLayout *inner = nullptr;
    column->addWidget(group_with_grid(tr("General"), this, inner));
    inner->addWidget(row_label(tr("Number:"), this), 0, 0);
    number_edit = number_line(object_->number, this);
    // In a project, the pad of a component cannot be renumbered. The disabled field also makes
    // number_changed() false, so accept() leaves the number alone.
    number_edit->setEnabled(!(globals().open_file_type == FILE_PROJECT && object_->component));
    inner->addWidget(number_edit, 0, 1);
    column->addWidget(build_pad_via_group(true));
    grid->addLayout(column, 0, 0);
    add_buttons(grid, 1);
}

QWidget *win_object_prop::build_pad_via_group(bool is_pad)
{
    auto *group = new QGroupBox(tr("Shape and drill options"), this);
    pad_via_input = new layout_pad_via(is_pad, object_->shape, object_->width, object_->height, object_->layer,
                                       object_->layer_to, object_->drill);
    group->setLayout(pad_via_input);
    return group;
}

void win_object_prop::build_via_page(QGridLayout *grid)
{
    setWindowTitle(tr("Via Properties"));
    grid->addWidget(build_pad_via_group(false), 0, 0);
    add_buttons(grid, 1);
}

// Builds the part that ports and power symbols share, and returns the inner grid, whose rows 0 and
// 1 are taken, so that a page can add rows of its own.
QGridLayout *win_object_prop::build_name_and_shape(QGridLayout *grid, const QString &title, const QStringList &shapes)
{
    setWindowTitle(title);
    QGridLayout *inner = nullptr;
    grid->addWidget(group_with_grid(tr("General"), this, inner), 0, 0);
    inner->addWidget(row_label(tr("Name:"), this), 0, 0);
    text_edit = new QLineEdit(object_->text, this);
    inner->addWidget(text_edit, 0, 1);
    inner->addWidget(row_label(tr("Shape:"), this), 1, 0);
    shape_box = combo_of(shapes, object_->shape, this);
    inner->addWidget(shape_box, 1, 1);
    return inner;
}

void win_object_prop::build_port_page(QGridLayout *grid)
{
    build_name_and_shape(grid, tr("Module Port Properties"),
                         {tr("Generic"), tr("Input"), tr("Output"), tr("Bidirectional")});
    grid->addWidget(build_orientation_group(false), 1, 0);
    add_buttons(grid, 3);
}

void win_object_prop::build_power_page(QGridLayout *grid)
{
    // The entry order gives the shape codes here too, and accept() compares them with POWER_CIRCLE
    // and POWER_BAR to tell supplies from grounds.
    QGridLayout *inner = build_name_and_shape(
        grid, tr("Power Port Properties"),
        {tr("Power Ground"), tr("Signal Ground"), tr("Earth Ground"), tr("Circle Power"), tr("Bar Power")});
    show_name_check = new QCheckBox(tr("Show Name?"), this);
    // For a power symbol the fill flag holds whether the name is shown.
    show_name_check->setChecked(object_->fill);
    inner->addWidget(show_name_check, 2, 0, 1, 2);
    add_buttons(grid, 3);
}

// A ground plane reuses the common fields: text is the net, pen_width the spacing, width the grid,
// shape the style, and fill tells thermal pads from solid ones.
void win_object_prop::build_ground_plane_page(QGridLayout *grid)
{
    setWindowTitle(tr("Ground Properties"));
    QGridLayout *inner = nullptr;
    grid->addWidget(group_with_grid(tr("Ground Plane"), this, inner), 0, 0);
    inner->addWidget(row_label(tr("Net:"), this), 0, 0);
    text_edit = new QLineEdit(object_->text, this);
    inner->addWidget(text_edit, 0, 1);
    inner->addWidget(row_label(tr("Spacing:"), this), 1, 0);
    pen_width_input = new layout_length(QString(), whole_units(object_->pen_width), 0, 1000000);
    inner->addLayout(pen_width_input, 1, 1);
    inner->addWidget(row_label(tr("Grid:"), this), 2, 0);
    // A width of 2500 selects entry 1. One that is not in the table, such as 3000, leaves -1: the
    // box shows no entry and accept() keeps the width.
    int grid_entry = -1;
    for (int i = 0; i < 3; ++i)
        if (object_->width == grids[i])
            grid_entry = i;
    grid_box = combo_of({tr("10 thou"), tr("25 thou"), tr("50 thou")}, grid_entry, this);
    inner->addWidget(grid_box, 2, 1);
    inner->addWidget(row_label(tr("Style:"), this), 3, 0);
    shape_box = combo_of({tr("Full"), tr("Medium"), tr("Thin")}, object_->shape, this);
    inner->addWidget(shape_box, 3, 1);
    inner->addWidget(row_label(tr("Pads:"), this), 4, 0);
    pads_box = combo_of({tr("Solid"), tr("Thermal")}, object_->fill ? 1 : 0, this);
    inner->addWidget(pads_box, 4, 1);
    add_buttons(grid, 1);
}

// Lays the four buttons out as a cross around the picture, each on the side it stands for. pin
// chooses between the pin and the port pictures and is kept for later changes.
QWidget *win_object_prop::build_orientation_group(bool pin)
{
    pin_pictures_ = pin;
    auto *box = new QGroupBox(tr("Orientation"), this);
    auto *g = new QGridLayout(box);
    g->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    g->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
    // The buttons share one parent, which makes them exclude each other.
    for (auto *&b : orientation_buttons)
        b = new QRadioButton(box);
    orientation_picture = new QLabel(box);
    orientation_picture->setAlignment(Qt::AlignCenter);
    g->addWidget(orientation_buttons[0], 0, 2, Qt::AlignHCenter);
    g->addWidget(orientation_buttons[2], 1, 1);
    g->addWidget(orientation_picture, 1, 2);
    g->addWidget(orientation_buttons[3], 1, 3);
    g->addWidget(orientation_buttons[1], 2, 2, Qt::AlignHCenter);
    for (int i = 0; i < 4; ++i) {
        // A text position that is none of the four letters checks no button; checked_orientation()
        // then returns the stored one.
        orientation_buttons[i]->setChecked(object_->text_position == orientations[i]);
        connect(orientation_buttons[i], &QRadioButton::toggled, this, &win_object_prop::change_orientation);
    }
    // Shows the first picture, since the button was checked before its signal was connected.
    change_orientation(true);
    return box;
}

void win_object_prop::add_buttons(QGridLayout *grid, int row)
{
    QHBoxLayout *buttons = ok_cancel_row(this);
    // Relies on the item order of ok_cancel_row(): Ok is item 1 and Cancel item 2. A change there
    // would leave these pointers wrong or null.
    ok_button = qobject_cast<QPushButton *>(buttons->itemAt(1)->widget());
    cancel_button = qobject_cast<QPushButton *>(buttons->itemAt(2)->widget());
    // Spans every column in use, so the page has to fill the grid before it adds the buttons.
    grid->addLayout(buttons, row, 0, 1, grid->columnCount() > 0 ? grid->columnCount() : 1);
}

// ---- Slots ----

void win_object_prop::change_orientation(bool)
{
    if (!orientation_picture)
        return;
    static const char *const pin_pictures[4] = {":/Resources/pin_t.png", ":/Resources/pin_b.png",
                                                ":/Resources/pin_l.png", ":/Resources/pin_r.png"};
    static const char *const port_pictures[4] = {":/Resources/port_t.png", ":/Resources/port_b.png",
                                                 ":/Resources/port_l.png", ":/Resources/port_r.png"};
    // A change of direction sends toggled twice, for the button going off and for the one going
    // on. The slot therefore looks at the buttons and not at its argument, and the last call
    // leaves the right picture.
    for (int i = 0; i < 4; ++i)
        if (orientation_buttons[i]->isChecked()) {
            orientation_picture->setPixmap(QPixmap(QString::fromLatin1(pin_pictures_ ? pin_pictures[i] : port_pictures[i])));
            return;
        }
    orientation_picture->clear();
}

void win_object_prop::change_fill_polygon(int state)
{
    // A filled shape has its pen width input disabled; the input still holds its value, which
    // accept() reads as usual.
    if (pen_width_input)
        pen_width_input->set_enabled(state == Qt::Unchecked);
}

void win_object_prop::unicode_input_pressed()
{
    run_unicode_input(this, text_edit);
}

// ---- Accept ----

int win_object_prop::chosen(const QComboBox *box, int keep)
{
    // An index of -1 means that the stored code is not in the list. A style of 7 in a box of three
    // entries shows nothing and stays 7 unless the user picks an entry.
    return box && box->currentIndex() >= 0 ? box->currentIndex() : keep;
}

// Compares texts, so an untouched number counts as unchanged even if the field would not accept it
// when typed, such as 0 or 12345. An emptied field counts as changed and goes on to the check for
// empty input.
bool win_object_prop::number_changed() const
{
    return number_edit && number_edit->isEnabled() && number_edit->text() != QString::number(object_->number);
}

// A held width of 150.5 is shown as 150. If 150 comes back, 150.5 is returned; if 151 was typed,
// the result is 151. Since the held value returns exactly, changed() can compare widths with a
// plain inequality.
double win_object_prop::kept_width(int shown, double held)
{
    // The input shows whole units: a fraction left alone is kept.
    return shown == whole_units(held) ? held : double(shown);
}

char win_object_prop::checked_orientation() const
{
    // The buttons are null on pages without an orientation group; the stored position is the
    // answer then, as it is when none is checked.
    for (int i = 0; i < 4; ++i)
        if (orientation_buttons[i] && orientation_buttons[i]->isChecked())
            return orientations[i];
    return object_->text_position;
}

// Searches the whole scene for another object with this number. Pads compete only with pads, while
// the two kinds of pin compete with each other. Without a document no number is taken.
bool win_object_prop::number_is_taken(int number, bool pads) const
{
    if (!doc_)
        return false;
    for (const myObject *o : doc_->scene) {
        if (o == object_ || o->number != number)
            continue;
        if (pads ? o->kind == OBJ_PAD : (o->kind == OBJ_PIN || o->kind == OBJ_PARTPIN))
            return true;
    }
    return false;
}

// Needs a page with a number field. It shows the reason itself, so a caller only has to return and
// leave the dialog open.
bool win_object_prop::number_is_valid(bool pads)
{
    if (number_edit->text().isEmpty()) {
        warn(tr("Number can't be empty"));
        return false;
    }
    if (number_is_taken(number_edit->text().toInt(), pads)) {
        warn(tr("Duplicated Number. Change it."));
        return false;
    }
    return true;
}

void win_object_prop::accept()
{
    if (!object_ || !has_page(object_->kind))
        return;
    // All edits go to this local copy. A failed check returns before values is touched, and fields
    // the page does not show keep what the object holds.
    object_properties v = object_properties::of(*object_);
    switch (object_->kind) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
        if (!pen_width_input->validate(tr("Pen width")))
            return;
        v.pen_width = kept_width(pen_width_input->value(), object_->pen_width);
        if (fill_check)
            v.fill = fill_check->isChecked();
        break;
    case OBJ_TEXT:
        // Text that was empty before may stay empty, so the other properties of such an object can
        // still be changed.
        if (text_edit->text().isEmpty() && text_edit->text() != object_->text) {
            warn(tr("Text can't be empty"));
            return;
        }
        v.text_height = static_cast<signed char>(font_input->height());
        v.bold = font_input->bold();
        v.italic = font_input->italic();
        v.text = text_edit->text();
        if (mirror_check)
            v.text_mirror = mirror_check->isChecked();
        break;
    case OBJ_PIN:
    case OBJ_PARTPIN:
        // A number left alone is not checked, so a duplicate that is already in the document does
        // not block edits of the other fields.
        if (number_changed() && !number_is_valid(false))
            return;
        if (number_changed())
            v.number = number_edit->text().toInt();
        v.text = text_edit->text();
        v.text_position = checked_orientation();
        // Height, style and mirroring are brought to the fixed label form whatever the object
        // held. changed() does not compare them for pins, ports and power symbols, so this alone
        // does not count as an edit.
        v.text_height = label_height;
        v.bold = v.italic = false;
        v.shape = static_cast<unsigned char>(chosen(shape_box, object_->shape));
        v.text_mirror = false;
        break;
    case OBJ_PAD:
        // Pad numbers name the pins of the footprint: they are checked only
        // where the footprint is edited.
        if (globals().open_file_type == FILE_FOOTPRINT && number_changed() && !number_is_valid(true))
            return;
        // The inputs are read before they are validated, and the getters below are used only after
        // validation has passed.
        pad_via_input->read();
        if (!pad_via_input->validate(tr("Pad width"), tr("Pad height"), tr("Drill diameter")))
            return;
        // A number left alone (or not editable here) stays what it was,
        // even one the field cannot show.
        if (number_changed())
            v.number = number_edit->text().toInt();
        v.shape = static_cast<unsigned char>(pad_via_input->shape());
        v.width = pad_via_input->width();
        v.height = pad_via_input->height();
        v.layer = static_cast<unsigned char>(pad_via_input->layer_from());
        v.layer_to = static_cast<unsigned char>(pad_via_input->layer_to());
        v.drill = pad_via_input->drill();
        break;
    case OBJ_VIA:
        pad_via_input->read();
        // A via has a single diameter, so no name is given for a height; the width is stored as
        // both width and height.
        if (!pad_via_input->validate(tr("Via Diameter"), QString(), tr("Drill")))
            return;
        // Vias get shape 0 whatever was stored, and changed() leaves the shape out for them.
        v.shape = 0;
        v.width = v.height = pad_via_input->width();
        v.layer = static_cast<unsigned char>(pad_via_input->layer_from());
        v.layer_to = static_cast<unsigned char>(pad_via_input->layer_to());
        v.drill = pad_via_input->drill();
        break;
    case OBJ_PORT:
    case OBJ_POWER:
        // A name left alone is kept as it is, blanks and all; a typed one
        // comes trimmed and must not be empty.
        if (text_edit->text() != object_->text) {
            if (text_edit->text().trimmed().isEmpty()) {
                warn(tr("Text can't be empty"));
                return;
            }
            v.text = text_edit->text().trimmed();
        }
        // A power symbol keeps its own text position: its page does not show
        // it, and Ok must not turn a rotated symbol back.
        if (object_->kind == OBJ_PORT)
            v.text_position = checked_orientation();
        v.text_height = label_height;
        v.bold = v.italic = false;
        v.shape = static_cast<unsigned char>(chosen(shape_box, object_->shape));
        // A port has no such box and gets false; changed() compares this flag for power symbols
        // but not for ports.
        v.fill = show_name_check ? show_name_check->isChecked() : false;
        if (object_->kind == OBJ_POWER) {
            // A ground hangs down from its wire ('L'), a supply stands up
            // ('R'). A symbol changed from one to the other turns round on
            // its node; one turned on its side flips to the other side.
            auto supply = [](int shape) { return shape == POWER_CIRCLE || shape == POWER_BAR; };
            // Turns the symbol only when the shape crosses between ground and supply. A signal
            // ground at 'L' made a bar goes to 'R', while a circle made a bar stays where it is.
            if (supply(v.shape) != supply(object_->shape)) {
                switch (object_->text_position) {
                case 'L':
                // The upright positions are set from the new shape and not flipped: a ground that
                // already stands at 'R' stays at 'R' when it becomes a supply.
                case 'R': v.text_position = supply(v.shape) ? 'R' : 'L'; break;
                case 'T': v.text_position = 'B'; break;
                case 'B': v.text_position = 'T'; break;
                default: break;
                }
            }
        }
        v.text_mirror = false;
        break;
    case OBJ_GROUNDPLANE:
        if (!pen_width_input->validate(tr("Pen width")))
            return;
        v.pen_width = kept_width(pen_width_input->value(), object_->pen_width);
        // A grid the box does not list (from a file) is kept; one of 0 or
        // less is the fill's own concern.
        if (grid_box->currentIndex() >= 0)
            v.width = grids[grid_box->currentIndex()];
        // The net name is taken as typed and, unlike the name of a port, may be empty.
        v.text = text_edit->text();
        v.shape = static_cast<unsigned char>(chosen(shape_box, object_->shape));
        // This box has no unlisted state: the page always selects entry 0 or 1, and 1 is Thermal.
        v.fill = pads_box->currentIndex() == 1;
        break;
    default:
        return;
    }
    // Reached only when every check for the kind has passed; values are stored before the dialog
    // closes with an accepted result.
    values = v;
    QDialog::accept();
}

// Compares values with the object as it is now, so it has to be asked before the values are
// written to the object. Each kind compares only the fields that matter for it.
bool win_object_prop::changed() const
{
    if (!object_)
        return false;
    const myObject &o = *object_;
    const object_properties &v = values;
    switch (o.kind) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
        return v.pen_width != o.pen_width;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
        // Width and height have no input on this page. After accept() they equal the object's own,
        // since the copy started from it.
        return v.pen_width != o.pen_width || v.width != o.width || v.height != o.height || v.fill != o.fill;
    case OBJ_TEXT:
        return v.text_height != o.text_height || v.bold != o.bold || v.italic != o.italic || v.text != o.text
               || v.text_position != o.text_position || (board_ && v.text_mirror != o.text_mirror);
    case OBJ_PIN:
    case OBJ_PARTPIN:
        return v.number != o.number || v.text != o.text || v.text_position != o.text_position || v.shape != o.shape;
    case OBJ_PORT:
        return v.text != o.text || v.text_position != o.text_position || v.shape != o.shape;
    case OBJ_POWER:
        return v.text != o.text || v.text_position != o.text_position || v.shape != o.shape || v.fill != o.fill;
    case OBJ_PAD:
        return v.number != o.number || v.shape != o.shape || v.width != o.width || v.height != o.height
               || v.layer != o.layer || v.layer_to != o.layer_to || v.drill != o.drill;
    case OBJ_VIA:
        // The height is left out because accept() sets it to the width, so a new diameter already
        // shows in the width.
        return v.width != o.width || v.layer != o.layer || v.layer_to != o.layer_to || v.drill != o.drill;
    case OBJ_GROUNDPLANE:
        return v.text != o.text || v.pen_width != o.pen_width || v.width != o.width || v.shape != o.shape
            || v.fill != o.fill;
    default:
        return false;
    }
}
