/*
 * Applies a step to a point or to an object according to its kind, and builds the step that undoes
 * it. A mirror is its own inverse, so inverse() returns it unchanged.
 */
#include "edit/commands/transform_step.h"
#include "model/object.h"

transform_step transform_step::inverse() const
{
    switch (kind) {
    case move:
        return moved(-a, -b);
    case turn:
        return turned(a, b, !flag);
    case mirror:
        break;
    }
    return *this;
}

void transform_step::apply(int &x, int &y) const
{
    switch (kind) {
    case move:
        // The sum is formed in 64 bits, because adding to an x near the int limit would overflow
        // before clamp_int could bound it.
        x = clamp_int(qint64(x) + a);
        y = clamp_int(qint64(y) + b);
        break;
    case turn:
        turn_point(x, y, a, b, flag);
        break;
    case mirror:
        mirror_point(x, y, a, b, flag);
        break;
    }
}

QPoint transform_step::applied(const QPoint &p) const
{
    int x = p.x(), y = p.y();
    apply(x, y);
    return QPoint(x, y);
}

void transform_step::apply(myObject &o, bool in_schematic) const
{
    switch (kind) {
    case move:
        o.translate(a, b);
        break;
    case turn:
        o.rotate(a, b, flag, in_schematic);
        break;
    case mirror:
        o.mirror(a, b, flag, in_schematic);
        break;
    }
}
