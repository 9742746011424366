#pragma once
// Undo commands that swap values: an object's properties, a wire's width, a
// component's ident, value and properties, a page's size and labelling; and
// the values records the property dialogs fill.
//
// Every command takes the document it changes (see edit/commands/objects.h).
#include "model/document.h"
#include <QString>
#include <QUndoCommand>
#include <QVector>

struct myComponent;
struct myObject;

// The values of the object-properties dialog that change_obj_prop swaps with
// the object's own.
struct object_properties {
    double pen_width = 0;
    bool fill = false;
    QString text;
    signed char text_height = 0;
    bool bold = false;
    bool italic = false;
    char text_position = 0;
    int number = 0;
    unsigned char shape = 0;
    int width = 0;
    int height = 0;
    int drill = 0;
    unsigned char layer = 0;
    unsigned char layer_to = 0;
    bool text_mirror = false;

    // The object's present values (what a dialog starts from).
    static object_properties of(const myObject &o);
};

// The values of the component-properties dialog.
struct component_properties {
    myComponent *component = nullptr;   // the component being edited
    QString alias;
    QString ident;
    QString value;
    bool pin_number_visible = true;
    bool pin_name_visible = true;
    QString ungated_pins;
    QString devices;
    QString footprint_link;

    static component_properties of(myComponent *c);
};

// The values of the page dialog: page size and the four title-block texts.
struct page_properties {
    int page_width = 0;
    int page_height = 0;
    QString organization;
    QString title;
    QString document_number;
    QString revision;

    static page_properties of(const myDocument &d);
};

class change_obj_prop : public QUndoCommand {
public:
    change_obj_prop(myDocument &doc, myObject *object, const object_properties &values);
    void undo() override;
    void redo() override;
private:
    void swap(bool back);
    myDocument *doc_;
    myObject *obj_;
    object_properties values_;
    QVector<object_list::place> place_;
};

class change_wire_width : public QUndoCommand {
public:
    change_wire_width(myDocument &doc, myObject *object, double width);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    myObject *obj_;
    double width_;
};

class change_component_ident_and_value : public QUndoCommand {
public:
    change_component_ident_and_value(myDocument &doc, myComponent *component, const QString &ident,
                                     const QString &value);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    myComponent *comp_;
    QString ident_;
    QString value_;
};

// Text "Change Component Properties".
class change_component_prop : public QUndoCommand {
public:
    change_component_prop(myDocument &doc, const component_properties &values);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    component_properties values_;
};

// Text "Change Page and Labelling Properties".
class change_page_and_labelling : public QUndoCommand {
public:
    change_page_and_labelling(myDocument &doc, const page_properties &values);
    void undo() override;
    void redo() override;
private:
    void swap();
    myDocument *doc_;
    page_properties values_;
};
