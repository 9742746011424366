#pragma once
// One step of the geometry commands: a move by (dx, dy), a quarter turn about
// (cx, cy), or a mirror about the vertical (horizontal mirror) or horizontal
// line through (cx, cy). The move, turn and mirror commands of objects,
// components and nodes each have one implementation that applies a step;
// undo applies the inverse step.
#include <QPoint>

struct myComponent;
struct myObject;

struct transform_step {
    enum kind_t : unsigned char { move, turn, mirror };

    kind_t kind = move;
    int a = 0;          // dx of a move; cx of a turn or mirror
    int b = 0;          // dy of a move; cy of a turn or mirror
    bool flag = false;  // a turn: clockwise; a mirror: horizontal

    static transform_step moved(int dx, int dy) { return {move, dx, dy, false}; }
    static transform_step turned(int cx, int cy, bool clockwise) { return {turn, cx, cy, clockwise}; }
    static transform_step mirrored(int cx, int cy, bool horizontal) { return {mirror, cx, cy, horizontal}; }

    // The step that takes the result back: a move the other way, a turn the
    // other way, the same mirror.
    transform_step inverse() const;
    // A point moved (clamped to int), turned or mirrored.
    void apply(int &x, int &y) const;
    QPoint applied(const QPoint &p) const;
    // The object's own geometry (translate, rotate or mirror of myObject).
    void apply(myObject &o, bool in_schematic) const;
};
