#pragma once
// Undo commands on single objects: adding one, moving, turning and mirroring
// it, and the vertices of polylines, polygons and ground planes.
//
// Every command takes the document it changes and always acts on it,
// whichever tab is current when it is undone or redone. It holds pointers to
// the records it touches and never frees them: the document owns every record
// for its whole life.
#include "edit/commands/transform_step.h"
#include <QPoint>
#include <QUndoCommand>

struct myDocument;
struct myObject;

class add_object : public QUndoCommand {
public:
    add_object(myDocument &doc, myObject *object);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
};

// Moves, turns or mirrors one object and selects it. A move also selects the
// object's component; a turn or a mirror marks the ratsnest stale.
class object_transform : public QUndoCommand {
public:
    object_transform(myDocument &doc, myObject *object, const transform_step &step);
    void undo() override;
    void redo() override;
private:
    void apply(const transform_step &step);
    myDocument *doc_;
    myObject *obj_;
    transform_step step_;
};

class move_obj : public object_transform {
public:
    move_obj(myDocument &doc, int dx, int dy, myObject *object)
        : object_transform(doc, object, transform_step::moved(dx, dy)) {}
};

class rotate_obj : public object_transform {
public:
    rotate_obj(myDocument &doc, int cx, int cy, myObject *object, bool clockwise)
        : object_transform(doc, object, transform_step::turned(cx, cy, clockwise)) {}
};

class mirror_obj : public object_transform {
public:
    mirror_obj(myDocument &doc, int cx, int cy, myObject *object, bool horizontal)
        : object_transform(doc, object, transform_step::mirrored(cx, cy, horizontal)) {}
};

class pol_move_node : public QUndoCommand {
public:
    pol_move_node(myDocument &doc, int dx, int dy, myObject *polygon, int index);
    void undo() override;
    void redo() override;
private:
    void apply(int dx, int dy);
    myDocument *doc_;
    int dx_, dy_;
    myObject *obj_;
    int index_;
};

class pol_insert_node : public QUndoCommand {
public:
    pol_insert_node(myDocument &doc, myObject *polygon, int index, int x, int y);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
    int index_;
    QPoint point_;
};

class pol_del_node : public QUndoCommand {
public:
    pol_del_node(myDocument &doc, myObject *polygon, int index);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myObject *obj_;
    int index_;
    QPoint saved_;
};
