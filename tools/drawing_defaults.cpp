/*
 * Gives the drawing tools their common start, preview and end. At the press, fresh_press resets P,
 * C and the click count in the global tool state, and the style functions read the live settings
 * for the new object. A repaint passes the unfinished object to paint_construction, which adds
 * nothing to the document. add_construction then copies it into a record made by the document and
 * pushes that on the undo stack, so the caller's draft stays its own.
 */
#include "tools/drawing_defaults.h"
#include "edit/my_graphics_view.h"
#include "edit/snapping.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/settings.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include "tools/mouse_tool.h"
#include <QCoreApplication>
#include <QUndoStack>

// Top and bottom layers of a pair share one setting, so LAYER_SILK_BOTTOM reads
// PCB_pen_width_silk. A layer not listed falls back to the schematic's normal width, also on a
// board.
double layer_pen_width(const live_values &live, int layer)
{
    switch (layer) {
    case LAYER_NORMAL: return live.SCH_pen_width_normal;
    case LAYER_FRAME: return live.SCH_pen_width_frame;
    case LAYER_WIRE: return live.SCH_pen_width_wire;
    case LAYER_BOARD: return live.PCB_pen_width_board;
    case LAYER_PASTE_TOP:
    case LAYER_PASTE_BOTTOM: return live.PCB_pen_width_paste;
    case LAYER_SILK_TOP:
    case LAYER_SILK_BOTTOM: return live.PCB_pen_width_silk;
    case LAYER_MASK_TOP:
    case LAYER_MASK_BOTTOM: return live.PCB_pen_width_mask;
    case LAYER_COPPER_TOP:
    case LAYER_COPPER_BOTTOM: return live.PCB_pen_width_copper;
    case LAYER_HELP: return live.PCB_pen_width_help;
    default: return live.SCH_pen_width_normal;
    }
}

bool fill_setting(const live_values &live, const myDocument &doc)
{
    return doc.is_schematic ? live.SCH_fill_polygon : live.PCB_fill_polygon;
}

void apply_text_style(myObject &o, const live_values &live, const myDocument &doc)
{
    if (doc.is_schematic) {
        o.text_height = static_cast<signed char>(live.SCH_font_height);
        o.bold = live.SCH_font_bold;
        o.italic = live.SCH_font_italic;
    } else {
        o.text_height = live.PCB_font_height;
        o.bold = live.PCB_font_bold;
        o.italic = live.PCB_font_italic;
    }
}

QString tool_action_text(int code)
{
    // The texts of the main window's actions (same translation context).
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("win_main", "Insert Polyline"),    // 5
        QT_TRANSLATE_NOOP("win_main", "Insert Polygon"),     // 6
        QT_TRANSLATE_NOOP("win_main", "Insert Circle"),      // 7
        QT_TRANSLATE_NOOP("win_main", "Insert Rectangle"),   // 8
        QT_TRANSLATE_NOOP("win_main", "Insert Text"),        // 9
        QT_TRANSLATE_NOOP("win_main", "Insert Pin"),         // 10
        QT_TRANSLATE_NOOP("win_main", "Insert Pad/Via"),     // 11
        QT_TRANSLATE_NOOP("win_main", "Insert Module Port"), // 12
        nullptr,                                             // 13 placing
        QT_TRANSLATE_NOOP("win_main", "Set Origin"),         // 14
        QT_TRANSLATE_NOOP("win_main", "Ruler"),              // 15
        QT_TRANSLATE_NOOP("win_main", "Insert Power"),       // 16
        nullptr,                                             // 17 component edit
        QT_TRANSLATE_NOOP("win_main", "Ground Plane"),       // 18
    };
    // The table starts at tool_polyline, code 5, so its order must follow the tool codes, and the
    // nullptr slots keep later entries in place. Code 8 gives index 3, Insert Rectangle; code 13
    // gives index 8, a nullptr, and so an empty string.
    const int i = code - myGraphicsView::tool_polyline;
    if (i < 0 || i >= int(sizeof texts / sizeof texts[0]) || !texts[i])
        return QString();
    return QCoreApplication::translate("win_main", texts[i]);
}

void fresh_press(myGraphicsView &view, const tool_event &e)
{
    tool_state &t = globals().tools;
    // A first click has been snapped where it is already; a later one took
    // the cursor of the last move.
    if (t.click_count != 1) {
        // Snaps the event's own point and takes the node from the same result, so P and its node
        // always belong together.
        const snap_result r = snap(&view, e.point.x(), e.point.y());
        t.press = r.point;
        t.press_node = r.node;
    }
    t.cursor = t.press;
    t.cursor_node = t.press_node;
    t.click_count = 1;
}

void paint_construction(QPainter &painter, const QTransform &m, const myObject &o, const myDocument &doc,
                        int tool_code)
{
    const QColor half = selection_half(doc);
    shared_pen.setColor(half);
    shared_brush.setColor(half);
    paint_context ctx;
    ctx.doc = &doc;
    ctx.current_tool = tool_code;
    ctx.operation_in_progress = true;
    paint_object(o, painter, m, ctx);
}

void add_construction(myGraphicsView &view, const myObject &o, const QString &macro_text)
{
    myDocument *doc = view.document();
    // The view must have a document here; box_tool::release checks that first. The record is
    // filled before the push because QUndoStack runs a command's redo at once.
    myObject *added = doc->create_object(o.kind);
    *added = o;   // add_object refreshes its bounding rectangle
    QUndoStack *stack = view.undo_stack();
    stack->beginMacro(macro_text);
    stack->push(new add_object(*doc, added));
    stack->endMacro();
}
