/*
 * Reads one symbol or footprint file into a document of its own and paints it to an image, leaving
 * component and image empty when there is no path or the reading fails.
 */
#include "render/library_preview.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/gates.h"
#include "model/globals.h"
#include "render/scene_painter.h"
#include <QPainter>

library_picture picture_library_file(const QString &path, bool schematic, const QSize &size)
{
    library_picture p;
    p.doc = std::make_unique<myDocument>(schematic);
    if (path.isEmpty())
        return p;
    read_options o;
    o.host_file_type = FILE_PROJECT;
    o.component_done = [](myComponent *c, myDocument *d) { rebuild_gate_pins(*c, *d, d->nodes, true); };
    myComponent *c = nullptr;
    // A read that succeeds without yielding a component is treated as a failure too.
    if (!import_file(path, *p.doc, &c, o) || !c)
        return p;
    p.component = c;
    p.image = QImage(size, QImage::Format_RGB32);
    p.image.fill(Qt::black);
    QPainter painter(&p.image);
    scene_options options;
    options.is_preview = true;
    paint_document(painter, *p.doc, view_geometry::all_objects(*p.doc, size, true), options);
    return p;
}
