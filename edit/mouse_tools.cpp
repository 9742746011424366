// Tools becoming current, the operation in progress and its end, and the
// moving marks of a view's document.
#include "edit/mouse_tools.h"
#include "edit/mouse_tool_base.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/snapping.h"
#include "edit/tool_window.h"
#include "model/document.h"
#include "model/globals.h"
#include <QAbstractScrollArea>
#include <cmath>

namespace {

using V = myGraphicsView;

// Index into remembered_tool: 1 for a board, 0 for a schematic and also for a view without a
// document. apply_tool writes the slot and restore_tool reads it, so each kind keeps its own last
// tool.
int kind_index(const myGraphicsView *view)
{
    return view->document() && !view->document()->is_schematic ? 1 : 0;
}

bool is_edit_tool(int t)
{
    return t == V::tool_node_edit || t == V::tool_component_edit;
}

} // namespace

// ---------------------------------------------------------------------------

namespace {

// A static inside the function is constructed on first use, so the factory can be installed even
// during static initialisation elsewhere.
mouse_tool_factory &installed_factory()
{
    static mouse_tool_factory f;
    return f;
}

} // namespace

void install_mouse_tool_factory(mouse_tool_factory f)
{
    installed_factory() = std::move(f);
}

std::unique_ptr<mouse_tool> make_tool(int t, myGraphicsView &view)
{
    const mouse_tool_factory &f = installed_factory();
    return f ? f(t, view) : nullptr;
}

// The gesture is copied from the global tool state, so snapping must have updated that state
// before the call; later changes to it don't reach the event.
tool_event gesture_event(const QPoint &device, const QPoint &point, QMouseEvent *mouse)
{
    const tool_state &t = globals().tools;
    tool_event e;
    e.device = device;
    e.point = point;
    e.press = t.press;
    e.press_node = t.press_node;
    e.cursor = t.cursor;
    e.cursor_node = t.cursor_node;
    e.release = t.release;
    e.release_node = t.release_node;
    e.click_count = t.click_count;
    e.mouse = mouse;
    return e;
}

void mouse_tool::activate()
{
    view_.setDragMode(QGraphicsView::NoDrag);
    view_.viewport()->setCursor(Qt::CrossCursor);
}

void set_tool(myGraphicsView *view, int t)
{
    if (view)
        view->set_tool(t);
}

void apply_tool(myGraphicsView *view)
{
    if (view)
        view->apply_tool();
}

void restore_tool(myGraphicsView *view)
{
    if (view)
        view->restore_tool();
}

void finish_operation(myGraphicsView *view)
{
    if (view)
        view->finish_operation();
}

void set_moving_marks(myGraphicsView *view, moving_marks mode)
{
    if (view && view->document())
        set_moving_marks(*view->document(), mode);
}

// ---------------------------------------------------------------------------
// The view's side

myGraphicsView::updates_paused::updates_paused(QWidget *w) : w_(w), toggled_(w->updatesEnabled())
{
    if (toggled_)
        w_->setUpdatesEnabled(false);
}

myGraphicsView::updates_paused::~updates_paused()
{
    // Updates come back on before the repaint is requested, because QWidget::update() does nothing
    // while they are off.
    if (toggled_)
        w_->setUpdatesEnabled(true);
    // What a view shows is painted in its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w_))
        area->viewport()->update();
}

void myGraphicsView::set_tool(int t)
{
    if (t == current_tool)
        return;
    const int old = current_tool;
    const double g = grid_spacing(this);
    // A fractional grid spacing such as 2.5, or the origin tool on either side of the change,
    // calls for a repaint; a spacing of 5 between two other tools does not.
    if (g != std::floor(g) || old == tool_set_origin || t == tool_set_origin)
        viewport()->update();
    if ((is_edit_tool(t) || is_edit_tool(old)) && (edited_wire || edited_polygon || edited_ident || edited_value)) {
        updates_paused pause(this);
        clear_targets();
        deselect_all(this);
    }
    // Must run while current_tool still names the old tool, since tool() would otherwise build the
    // new one and send finish() to it. The assignment below also overrides any tool that finish()
    // made current.
    finish_operation();
    globals().tools.click_count = 0;
    current_tool = t;
    apply_tool();
}

void myGraphicsView::apply_tool()
{
    globals().tools.remembered_tool[kind_index(this)] = static_cast<unsigned char>(current_tool);
    if (mouse_tool *m = tool()) {
        m->activate();
    } else {
        setDragMode(QGraphicsView::NoDrag);
        viewport()->setCursor(Qt::CrossCursor);
    }
}

bool myGraphicsView::move_macro_open() const
{
    // Until tool() has run after a change, tool_ still belongs to the previous code, hence the
    // comparison.
    return tool_ && tool_code_ == current_tool && tool_->step_open();
}

mouse_tool *myGraphicsView::tool()
{
    if (tool_code_ != current_tool) {
        // The replaced object is kept until the next replacement, because the change may come from
        // inside one of its own methods, such as a finish() that switches tools.
        retired_tool_ = std::move(tool_);
        tool_ = make_tool(current_tool, *this);
        tool_code_ = current_tool;
    }
    return tool_.get();
}

void myGraphicsView::start_placing(const QPoint &reference)
{
    set_tool(tool_select);
    // Set directly rather than through set_tool, so apply_tool doesn't record the placing tool as
    // the remembered one.
    current_tool = tool_placing;
    if (mouse_tool *t = tool())
        t->start_at(reference);
    // Without this flag finish_operation would skip the placing tool's finish().
    globals().tools.operation_in_progress = true;
    globals().tools.click_count = 0;
    viewport()->setCursor(Qt::SizeAllCursor);
    viewport()->update();
}

void myGraphicsView::restore_tool()
{
    set_tool(globals().tools.remembered_tool[kind_index(this)]);
    current_tool_window().check_tool_action(current_tool);
}

void myGraphicsView::finish_operation()
{
    tool_state &tools = globals().tools;
    if (tools.operation_in_progress) {
        // Cleared before finish() is called, so a finish() that goes through set_tool re-enters
        // here without being called a second time.
        tools.operation_in_progress = false;
        tools.click_count = 0;
        updates_paused pause(this);
        // The tool ends what it has under way (and may make another tool
        // current).
        if (mouse_tool *t = tool())
            t->finish();
    }
    // Reached even when no operation was under way, so every call resets the gate and the status.
    gate_placement = false;
    current_tool_window().clear_status();
}
