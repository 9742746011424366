#pragma once
// What the benchmarks on the shared boards pick to work on.
#include "model/component.h"
#include "model/document.h"
#include <QRect>
#include <cmath>

// The component whose anchor lies nearest the middle of the anchors of all
// (nullptr on a board without components).
inline myComponent *middle_component(const myDocument &doc)
{
    QRect extent;
    for (const myComponent *c : doc.components)
        extent = extent.united(QRect(c->anchor, QSize(1, 1)));
    myComponent *middle = nullptr;
    double best = 1e300;
    for (myComponent *c : doc.components) {
        const double d = std::hypot(double(c->anchor.x()) - extent.center().x(),
                                    double(c->anchor.y()) - extent.center().y());
        if (d < best) {
            best = d;
            middle = c;
        }
    }
    return middle;
}
