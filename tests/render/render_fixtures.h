#pragma once
// Small images and documents for the painting tests: a board or schematic
// seen at 100 units (one thou) a pixel, with the scene origin in the middle.
#include "font/vector_font.h"
#include "model/document.h"
#include "model/globals.h"
#include "render/scene_painter.h"
#include "support/test_support.h"
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace fixture {

constexpr int image_size = 400;
constexpr double scale = 0.01;   // pixels per unit

inline view_geometry view(double s = scale, int size = image_size)
{
    return view_geometry::centred(QPointF(0, 0), s, QSize(size, size));
}

inline QImage blank(QRgb colour = qRgb(255, 255, 255), int size = image_size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) == (colour & 0xffffff))
                ++n;
    }
    return n;
}

// The box around every pixel of a colour (null when there is none).
inline QRect box_of(const QImage &image, QRgb colour)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) == (colour & 0xffffff))
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

// Pixels that are not the background, anywhere.
inline QRect box_of_all_but(const QImage &image, QRgb background)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) != (background & 0xffffff))
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

inline QRgb pixel(const QImage &image, QPoint p) { return image.pixel(p) & 0xffffff; }

// A scene rectangle on the image, in pixels.
inline QRect device_rect(const view_geometry &v, const QRect &scene)
{
    return v.transform.mapRect(QRectF(scene)).toAlignedRect();
}

inline bool load_font()
{
    return load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font")));
}

// Adds an object to the document's scene and refreshes it.
inline myObject *add(myDocument &doc, unsigned char kind, int layer)
{
    myObject *o = doc.create_object(kind);
    o->layer = o->layer_to = static_cast<unsigned char>(layer);
    doc.scene.add(o);
    return o;
}

inline node_data *node(myDocument &doc, int x, int y)
{
    node_data *n = doc.create_node(x, y);
    doc.nodes.append(n);
    return n;
}

inline myObject *wire(myDocument &doc, node_data *a, node_data *b, int layer, double pen)
{
    myObject *w = add(doc, OBJ_WIRE, layer);
    w->node1 = a;
    w->node2 = b;
    w->pen_width = pen;
    a->connections.append(w);
    b->connections.append(w);
    w->refresh(&doc);
    return w;
}

inline myObject *anchored(myDocument &doc, unsigned char kind, int layer, int x, int y)
{
    node_data *n = node(doc, x, y);
    myObject *o = add(doc, kind, layer);
    o->node1 = n;
    n->owner = o;
    return o;
}

inline myObject *pad(myDocument &doc, int x, int y, int w, int h, int from, int to, int drill, int shape = 0)
{
    myObject *o = anchored(doc, OBJ_PAD, from, x, y);
    o->layer_to = static_cast<unsigned char>(to);
    o->width = w;
    o->height = h;
    o->drill = drill;
    o->shape = static_cast<unsigned char>(shape);
    o->refresh(&doc);
    return o;
}

// Paints the whole document onto a fresh image of the default size.
inline QImage render(const myDocument &doc, const view_geometry &v = view(),
                     const scene_options &options = scene_options())
{
    QImage image = blank(qRgb(1, 2, 3), v.viewport.width());
    QPainter p(&image);
    paint_document(p, doc, v, options);
    p.end();
    return image;
}

} // namespace fixture
