#pragma once
// The properties of one drawing object. The dialog never changes the object:
// accepted, it holds the result values (starting as the object's own, so
// what a page does not edit comes back unchanged) and tells whether they
// differ from the object's. Its page depends on the object's kind; the wire
// page is built so far (Wire Width, and Properties of a track).
#include "edit/undo_commands.h"
#include <QDialog>

class QGridLayout;
class layout_length;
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
    layout_length *pen_width_input = nullptr;

public slots:
    // Validates the page; on a failure its message is shown and the dialog
    // stays open. Otherwise fills the result values and closes.
    void accept() override;

private:
    void build_wire_page(QGridLayout *grid);
    void add_buttons(QGridLayout *grid, int row);
    myObject *object_;
};
