#pragma once
// Undo commands that select and delete: selecting one object, deleting the
// selection, deleting the marked wires of a clean-up.
//
// Every command takes the document it changes (see edit/commands/objects.h).
#include "model/document.h"
#include <QList>
#include <QUndoCommand>
#include <QVector>

struct myComponent;
struct myObject;
struct node_data;

class select_obj : public QUndoCommand {
public:
    select_obj(myDocument &doc, myObject *object);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
};

// Deletes what is selected in the document when it is made.
class delete_selection : public QUndoCommand {
public:
    explicit delete_selection(myDocument &doc);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    QList<myObject *> objects_;
    QList<myComponent *> components_;
    QList<node_data *> nodes_;
    // Where redo took things from, so that undo puts them back there.
    QList<myObject *> taken_;
    QVector<object_list::place> taken_places_;
    QVector<int> component_places_;
    QList<node_data *> dropped_;
    QVector<int> dropped_places_;
};

// Deletes the marked wires of the document (a board's rip-up).
class delete_clean_up : public QUndoCommand {
public:
    explicit delete_clean_up(myDocument &doc);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    QList<myObject *> wires_;
    QVector<object_list::place> wire_places_;
    QList<node_data *> dropped_;
    QVector<int> dropped_places_;
};
