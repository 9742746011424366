#pragma once
// Drawing one object. paint_object is the only place that knows what each
// object kind looks like; the scene painting, printing, the raster hit test and
// the tools' construction feedback all draw through it.
//
// Everything is drawn in device pixels: the caller switches the painter's own
// transformation off and hands the scene-to-device transform in. Points are
// mapped with QTransform::map on integer points (rounded to the nearest
// pixel); lengths become trunc(|m11| * length) pixels, and a width that
// truncates to 0 is Qt's one-pixel cosmetic pen.
//
// paint_object never chooses colours: the caller sets the colour of
// shared_pen and shared_brush before each call.
#include <QBrush>
#include <QPen>
#include <QTransform>
#include "model/tool_codes.h"

class QPainter;
struct myDocument;
struct myObject;

// The pen and brush every object is drawn with. The pen is solid, round
// capped and joined (a wide point is a disc: junction dots, glyph dots).
extern QPen shared_pen;
extern QBrush shared_brush;

// What of the editing state changes how an object looks. The view fills it
// from its own tool state; headless callers keep the defaults.
struct paint_context : tool_codes {
    // The document painted: schematic or board layout of texts, ground-plane
    // fill state, the edited component of a symbol file. nullptr: the current
    // document of the process.
    const myDocument *doc = nullptr;
    int current_tool = tool_select;
    // Node edit: the vertex being edited (polylines, polygons, ground planes).
    int edited_vertex = -1;
    // An operation of the current tool is under way. The window's own flag
    // (globals().tools.operation_in_progress) counts as well.
    bool operation_in_progress = false;

    const myDocument *document() const;
    bool operation_under_way() const;
};

// Gerber mode (pads and vias filled, copper opaque) or Draft mode (pads and
// vias sketched, copper layers mixed). The mode is the live design setting
// PCB_pad_via_filled, unless a caller forces Gerber mode for a while.
bool gerber_mode();

// Forces Gerber mode for its lifetime (printing, the raster hit test) and
// puts the previous state back afterwards.
class gerber_mode_guard {
public:
    gerber_mode_guard();
    ~gerber_mode_guard();
    gerber_mode_guard(const gerber_mode_guard &) = delete;
    gerber_mode_guard &operator=(const gerber_mode_guard &) = delete;
private:
    bool previous_;
};

// Draws o. Preconditions: the painter's world matrix is disabled and the
// colours of shared_pen and shared_brush are set. Sets the pen's width (and
// for ground planes briefly its style), installs it on the painter and sets or
// clears the painter's brush. Unknown kinds, shapes and position letters draw
// nothing for the figure concerned. Kind 14 draws the edited segment of a
// polyline, polygon or ground plane (the caller sets the kind for one call).
void paint_object(const myObject &o, QPainter &painter, const QTransform &m,
                  const paint_context &ctx = paint_context());

// Pixel length of a document length at the transform's scale: trunc(|m11| * len).
int pixel_length(const QTransform &m, double len);

// Lines and points in device pixels with the painter's current pen, as
// QPainter::drawLines and drawPoints draw them. On raster devices a solid,
// opaque, round-capped pen 2 to 64 pixels wide is drawn as flat-capped lines
// with ready-made discs at their ends: the same shapes (a line of no length
// draws nothing, a point is a disc), several times faster than stroking the
// round ends every time.
void draw_lines(QPainter &painter, const QLine *lines, int count);
void draw_points(QPainter &painter, const QPoint *points, int count);
