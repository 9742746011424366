/*
 * Builds a document in code and shows it in a real view, so that tests can compare document
 * coordinates with viewport pixels. The constructor sets the global file type, installs the mouse
 * tools, shows the view and then fixes its scale. The builder methods allocate through the
 * document and register what they make with it, and most finish with a refresh once the geometry
 * is set. The viewport can then be read back as pixels or as a set of selected objects.
 */
#pragma once
// A shown view of a small document built in code, for the tests of the
// editor's views: objects, wires, pads and components placed by coordinates.
#include "edit/my_graphics_view.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "tools/mouse_tool.h"
#include <QImage>
#include <QPolygon>
#include <QScrollBar>
#include <QSet>
#include <QtTest>
#include <memory>

// A shown 400 x 400 view of one schematic or board of a project, at 100
// units a pixel with the origin in the middle.
struct view_fixture {
    test_state state;
    myDocument doc;
    std::unique_ptr<myGraphicsView> view;
    // Stays false if the window is not exposed in time; a constructor cannot return a failure, so
    // a test has to look at this first.
    bool ok = false;

    explicit view_fixture(bool schematic, int file_type = FILE_PROJECT) : doc(schematic)
    {
        globals().open_file_type = file_type;
        for (int l = 0; l < layer_count; ++l)
            doc.layer_state[l][0] = 1;
        install_mouse_tools();
        view = std::make_unique<myGraphicsView>(&doc);
        // Scroll bars and frame are added on top, so that the viewport itself keeps 400 pixels a
        // side when both bars show.
        view->resize(400 + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth(),
                     400 + view->horizontalScrollBar()->sizeHint().height() + 2 * view->frameWidth());
        view->show();
        ok = QTest::qWaitForWindowExposed(view.get());
        place(0.01);
    }
    ~view_fixture()
    {
        // The view holds a pointer to doc, so it goes first, while the document and the global
        // file type are still in place.
        view.reset();
        globals().open_file_type = FILE_NONE;
    }

    void place(double s, QPointF centre = QPointF(0, 0))
    {
        // Replaces the old scale instead of multiplying it, and comes first because centerOn works
        // with the current transform.
        view->setTransform(QTransform::fromScale(s, s));
        view->centerOn(centre);
    }
    // Viewport pixel of a document point.
    QPoint device(const QPoint &p) const
    {
        const QPointF d = view->viewportTransform().map(QPointF(p));
        return QPoint(qRound(d.x()), qRound(d.y()));
    }

    node_data *node(int x, int y)
    {
        node_data *n = doc.create_node(x, y);
        doc.nodes.append(n);
        return n;
    }
    // Sets no geometry and does not refresh; the caller does both afterwards.
    myObject *add(unsigned char kind, int layer, myComponent *c = nullptr)
    {
        myObject *o = doc.create_object(kind);
        o->layer = o->layer_to = static_cast<unsigned char>(layer);
        if (c)
            c->add_object(o);
        doc.scene.add(o);
        return o;
    }
    int wire_layer() const { return doc.is_schematic ? LAYER_WIRE : LAYER_COPPER_TOP; }
    myObject *wire(node_data *a, node_data *b, double pen = 50)
    {
        myObject *w = add(OBJ_WIRE, wire_layer());
        w->node1 = a;
        w->node2 = b;
        w->pen_width = pen;
        a->connections.append(w);
        b->connections.append(w);
        w->refresh(&doc);
        return w;
    }
    // Makes two new nodes on each call, so wires that meet at a point share no node; to join them,
    // pass the same node to the overload above.
    myObject *wire(const QPoint &a, const QPoint &b, double pen = 50)
    {
        return wire(node(a.x(), a.y()), node(b.x(), b.y()), pen);
    }
    myObject *rectangle(const QRect &r, int layer, myComponent *c = nullptr, double pen = 50)
    {
        myObject *o = add(OBJ_RECTANGLE, layer, c);
        o->x1 = r.left();
        o->y1 = r.top();
        o->width = r.width();
        o->height = r.height();
        o->pen_width = pen;
        o->refresh(&doc);
        return o;
    }
    // Links node and object both ways but leaves the refresh to the caller, as pad() does after
    // setting its size.
    myObject *anchored(unsigned char kind, int layer, int x, int y, myComponent *c = nullptr)
    {
        node_data *n = node(x, y);
        myObject *o = add(kind, layer, c);
        o->node1 = n;
        n->owner = o;
        return o;
    }
    myObject *pad(int x, int y, int size, myComponent *c = nullptr, unsigned char kind = OBJ_PAD)
    {
        myObject *o = anchored(kind, LAYER_COPPER_TOP, x, y, c);
        o->layer_to = LAYER_COPPER_BOTTOM;
        o->width = o->height = size;
        // Integer division: a size of 1500 gives a drill of 750, and 5 gives 2.
        o->drill = size / 2;
        o->refresh(&doc);
        return o;
    }
    myObject *polyline(const QPolygon &points, unsigned char kind = OBJ_POLYLINE)
    {
        myObject *o = add(kind, doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
        o->points = points;
        o->pen_width = 50;
        o->refresh(&doc);
        return o;
    }
    myComponent *component(const QRect &outline)
    {
        myComponent *c = doc.create_component();
        doc.components.append(c);
        rectangle(outline, doc.is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP, c);
        // Has to follow the outline, which is the component's first object here.
        c->refresh_bounds();
        return c;
    }

    // What the viewport shows now.
    QImage picture() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QSet<myObject *> selected_objects() const
    {
        return QSet<myObject *>(doc.selection.begin(), doc.selection.end());
    }
};
