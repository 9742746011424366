#pragma once
// Undo commands on whole components: adding one, bringing a footprint onto a
// board, moving, turning and mirroring, and turning a footprint over.
//
// Every command takes the document it changes (see edit/commands/objects.h).
#include "edit/commands/transform_step.h"
#include "model/document.h"
#include <QList>
#include <QUndoCommand>
#include <QVector>

struct myComponent;
struct node_data;

class add_component : public QUndoCommand {
public:
    add_component(myDocument &doc, myComponent *component);
    void undo() override;
    void redo() override;
private:
    myDocument *doc_;
    myComponent *comp_;
};

// Brings the first component of a loaded footprint document onto the board
// as the footprint of a schematic component. The footprint's records are
// copied into the board's own records, so the scratch document may be
// emptied or destroyed afterwards; it is emptied by the constructor.
class add_footprint : public QUndoCommand {
public:
    add_footprint(myDocument &board, myComponent *schematic_component, myDocument *scratch);
    void undo() override;
    void redo() override;
    // The footprint placed on the board (nullptr when the scratch document
    // held no component).
    myComponent *footprint() const { return comp_; }
private:
    myDocument *doc_;
    myComponent *comp_ = nullptr;
    QList<node_data *> nodes_;
};

// Moves, turns or mirrors a component with its anchor and objects and selects
// it. A turn or a mirror marks the ratsnest stale.
class component_transform : public QUndoCommand {
public:
    component_transform(myDocument &doc, myComponent *component, const transform_step &step);
    void undo() override;
    void redo() override;
private:
    void apply(const transform_step &step);
    myDocument *doc_;
    myComponent *comp_;
    transform_step step_;
};

class move_comp : public component_transform {
public:
    move_comp(myDocument &doc, int dx, int dy, myComponent *component)
        : component_transform(doc, component, transform_step::moved(dx, dy)) {}
};

class rotate_comp : public component_transform {
public:
    rotate_comp(myDocument &doc, int cx, int cy, myComponent *component, bool clockwise)
        : component_transform(doc, component, transform_step::turned(cx, cy, clockwise)) {}
};

class mirror_comp : public component_transform {
public:
    mirror_comp(myDocument &doc, int cx, int cy, myComponent *component, bool horizontal)
        : component_transform(doc, component, transform_step::mirrored(cx, cy, horizontal)) {}
};

class change_footprint_side : public QUndoCommand {
public:
    change_footprint_side(myDocument &doc, myComponent *component);
    void undo() override;
    void redo() override;
private:
    // Turns the footprint over; back: undo, which puts its objects back
    // where they stood in the scene.
    void turn(bool back);
    myDocument *doc_;
    myComponent *comp_;
    QVector<object_list::place> places_;
};
