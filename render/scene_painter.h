#pragma once
// Painting a whole schematic or board document onto any QPainter (a view's
// viewport, an image, a printer): background, page frame and labelling box,
// axes and dot grid, the layers in their order, colours and visibility,
// junctions, pads and vias, drill holes and the selection.
//
// Everything is drawn in device pixels through the object painter; the
// functions switch the painter's world matrix off while they draw and put it
// back when they return. Antialiasing is switched off.
//
// Tool feedback that needs the editor's state (ratsnest and dynamic ratsnest,
// rubber wires, the ruler) is the view's own: it draws it after paint_scene,
// or through scene_options::overlay; selection handles and node-edit rings
// are drawn here for it.
#include "render/object_painter.h"
#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <functional>

class QPainter;
struct myComponent;
struct myDocument;
struct myObject;

// Where the scene lands on the device: the scene-to-device transform (a
// scale and a translation) and the size of the device area painted.
struct view_geometry {
    QTransform transform;
    QSize viewport;

    // The scene rectangle seen through the viewport (document units).
    QRect visible_rect() const;
    // The scene rectangle `scene` fitted into the viewport with a margin of
    // `margin` pixels on every side, centred, y growing downward.
    static view_geometry fit(const QRect &scene, const QSize &viewport, int margin = 10);
    // The viewport centred on `centre` at `scale` pixels per unit.
    static view_geometry centred(const QPointF &centre, double scale, const QSize &viewport);
    // What "All Objects" shows in a viewport of this size: the union of the
    // displayed objects with 5 % of its size added on each side, as large as
    // fits with two pixels free on each side, never closer than the largest
    // zoom (0.02 pixels a unit for schematics, 1 for boards). Without objects:
    // the page of a project's schematic (fitted the same way), anything else
    // centred on the origin at 0.05 pixels a unit.
    static view_geometry all_objects(const myDocument &doc, const QSize &viewport, bool is_preview = false);
};

struct scene_options {
    // Editing state that changes how objects look (tool, edited vertex).
    // Its doc is ignored: the document painted is the one passed.
    paint_context tool;
    // The preview of the add-component dialog: page colour and objects only.
    bool is_preview = false;
    // Objects and components being placed; painted in the selection colour
    // on top while the placement tool has an operation in progress.
    QList<myComponent *> floating_components;
    QList<myObject *> floating_objects;
    // Drawn last by paint_document, in device pixels with the world matrix
    // off (ratsnest, tool feedback, selection handles of the view).
    std::function<void(QPainter &, const view_geometry &)> overlay;
};

// Colour of the selection of a schematic or a board (S), its opposite (S'),
// and S at half opacity (S 1/2).
QColor selection_colour(const myDocument &doc);
QColor selection_inverse(const myDocument &doc);
QColor selection_half(const myDocument &doc);

// Background, page, axes and dot grid. Returns true when the dot-grid step was
// reached (a symbol file always; a board or footprint file with a visible grid
// of positive spacing): the view then rebuilds its stale selected-node list.
bool paint_background(QPainter &painter, const myDocument &doc, const view_geometry &view,
                      const scene_options &options = scene_options());

// Every object of the document for the screen: the page frame of a project
// schematic, the visible layers from the highest to the lowest (board copper
// mixed by exclusion in Draft mode), junctions and dangling ends, pads and
// vias, drill holes, then the selection and the floating set in the
// selection colour. Objects are culled against the visible rectangle.
void paint_scene(QPainter &painter, const myDocument &doc, const view_geometry &view,
                 const scene_options &options = scene_options());

// The same for a printer or a PDF file: Gerber mode, printable layers instead
// of visible ones, no selection, white drill holes.
void paint_scene_for_print(QPainter &painter, const myDocument &doc, const view_geometry &view);

// One layer's objects (without pads and vias; in Gerber mode the copper
// layers first paint their pads and vias), culled against `visible`.
void paint_layer(QPainter &painter, const myDocument &doc, const view_geometry &view, const QRect &visible,
                 bool skip_selected, int layer, const paint_context &tool = paint_context());

// Frame and labelling box of a schematic page of a project. Numbers the pages
// of the open project first ("Page i/n", today's date in empty date fields).
void paint_page_frame(QPainter &painter, const myDocument &doc, const view_geometry &view);

// Tool feedback of the view, in device pixels (the caller has switched the
// world matrix off).
// The eight handles around a selection whose box on the viewport is `box`
// (its centre is the selection's centre, each side at least 7 pixels from
// it): 5 x 5 pixel squares, black edge on white, at the corners and the
// middles of the sides, all outside the box. The box itself is not drawn.
void paint_selection_handles(QPainter &painter, const QRect &box);
// A ring around the device point `at` (the ellipse inscribed in
// (x - 5, y - 5) ... (x + 3, y + 3)) with a 2-pixel pen of the colour given.
void paint_ring(QPainter &painter, const QPoint &at, const QColor &colour);

// paint_background, paint_scene, then options.overlay.
void paint_document(QPainter &painter, const myDocument &doc, const view_geometry &view,
                    const scene_options &options = scene_options());

// The scene rectangle worth showing of a document: the union of the
// displayed objects, with the page of a project schematic and the origin of a
// symbol or footprint file; a null rectangle when there is nothing.
QRect document_extent(const myDocument &doc);
