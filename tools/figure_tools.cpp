/*
 * Builds polylines, polygons and ground planes click by click in a private figure that reaches the
 * document only at the end. A press starts the figure or fixes a vertex, moves and releases carry
 * its last point along with the cursor, and finish() removes that point and hands the rest to
 * add_construction. Positions and the operation_in_progress flag are shared through
 * globals().tools, while building_ says whether figure_ is live. The derived tools supply the
 * kind, the style, the least number of points and the step name.
 */
#include "tools/figure_tools.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "tools/drawing_defaults.h"
#include <QUndoStack>

void figure_tool::press(const tool_event &e)
{
    app_state &g = globals();
    tool_state &t = g.tools;
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    if (!doc)
        return;
    if (doc->is_schematic)
        doc->current_layer = LAYER_NORMAL;
    // Either flag being off starts over, so a figure whose operation has already ended is not
    // extended by the next click.
    if (!building_ || !t.operation_in_progress) {
        // A new figure: its first vertex and the rubber vertex on P.
        fresh_press(v, e);
        figure_ = myObject();
        figure_.layer = figure_.layer_to = doc->current_layer;
        start_figure(figure_, *doc);
        // Two equal points from the start let move() overwrite the last one without touching the
        // first vertex.
        figure_.points = QPolygon(QVector<QPoint>{t.press, t.press});
        building_ = true;
        shown_ = false;
        g.highlight_active = false;
        deselect_all(&v);
        t.operation_in_progress = true;
        return;
    }
    // A second click on the same spot adds no vertex.
    if (t.press == t.previous_press)
        return;
    myGraphicsView::updates_paused pause(&v);
    // P is C here: the vertex goes where the rubber vertex was shown.
    figure_.points.last() = t.cursor;
    // The appended point becomes the new rubber vertex: a figure A, R clicked at C turns into A,
    // C, C.
    figure_.points.append(t.cursor);
    doc->selection_changed = true;
}

void figure_tool::move(const tool_event &e)
{
    if (!building_ || !globals().tools.operation_in_progress)
        return;
    shown_ = true;
    figure_.points.last() = e.cursor;
    view().viewport()->update();
}

void figure_tool::release(const tool_event &e)
{
    if (building_ && globals().tools.operation_in_progress)
        figure_.points.last() = e.cursor;
}

void figure_tool::right_press(const tool_event &)
{
    if (globals().tools.operation_in_progress)
        finish_operation(&view());
}

void figure_tool::finish()
{
    if (!building_)
        return;
    // Cleared before the size check, so a figure that is too short is abandoned as well and a
    // second finish() returns at once.
    building_ = false;
    shown_ = false;
    myGraphicsView &v = view();
    myDocument *doc = v.document();
    // Too few vertices: the figure is dropped.
    if (!doc || figure_.points.size() < least_points())
        return;
    // A polyline of two clicks holds three points here, just its least of 3, and is stored with
    // two.
    figure_.points.removeLast();   // the rubber vertex
    add_construction(v, figure_, macro_text());
}

void figure_tool::paint_feedback(QPainter &painter, const QTransform &m)
{
    const myDocument *doc = view().document();
    if (!doc || !building_ || !shown_ || !globals().tools.operation_in_progress)
        return;
    paint_construction(painter, m, figure_, *doc, code());
}

// ---------------------------------------------------------------------------

int polyline_tool::code() const
{
    return myGraphicsView::tool_polyline;
}

void polyline_tool::start_figure(myObject &o, const myDocument &doc) const
{
    const live_values &live = globals().settings.live;
    o.kind = OBJ_POLYLINE;
    o.fill = fill_setting(live, doc);
    o.pen_width = layer_pen_width(live, o.layer);
}

QString polyline_tool::macro_text() const
{
    return tool_action_text(myGraphicsView::tool_polyline);
}

int polygon_tool::code() const
{
    return myGraphicsView::tool_polygon;
}

void polygon_tool::start_figure(myObject &o, const myDocument &doc) const
{
    const live_values &live = globals().settings.live;
    o.kind = OBJ_POLYGON;
    o.fill = fill_setting(live, doc);
    // Reads o.layer, which press() has to set before it calls start_figure. A filled polygon gets
    // pen width 0 instead.
    o.pen_width = o.fill ? 0.0 : layer_pen_width(live, o.layer);
}

QString polygon_tool::macro_text() const
{
    // Ground planes too.
    return tool_action_text(myGraphicsView::tool_polygon);
}

int groundplane_tool::code() const
{
    return myGraphicsView::tool_groundplane;
}

void groundplane_tool::start_figure(myObject &o, const myDocument &) const
{
    o.kind = OBJ_GROUNDPLANE;
    o.text = QStringLiteral("GND");   // the net
    o.width = 2500;                   // fill grid
    o.pen_width = 1000.0;             // fill spacing
    o.shape = 0;                      // fill style Full
    o.fill = true;                    // pads: thermal relief
}
