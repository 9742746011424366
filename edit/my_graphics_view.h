#pragma once
// The view of one schematic or board document and its scene. The document
// record (myDocument) belongs to the open project; the view shows it, keeps
// its undo stack, paints it and lets the user move around in it.
#include <QCursor>
#include <QList>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPoint>
#include <QRect>
#include <memory>
#include "model/tool_codes.h"
#include "rules/ratsnest.h"

class QUndoStack;
class mouse_tool;
struct tool_event;
struct myComponent;
struct myDocument;
struct myObject;
struct node_data;
struct scene_options;

// The scene of a document: no graphics items, so no item index; it spans the
// whole coordinate range of a document.
class myGraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr int extent = 2000000;
    explicit myGraphicsScene(myDocument *doc, QObject *parent = nullptr);
    myDocument *document() const { return doc_; }

private:
    myDocument *doc_;
};

class myGraphicsView : public QGraphicsView, public tool_codes {
    Q_OBJECT
public:
    // The tool codes (tool_select ...) come from model/tool_codes.h.

    // The closest a view may come, in pixels per document unit.
    static constexpr double schematic_max_scale = 0.02;
    static constexpr double board_max_scale = 1.0;
    // Scale of a document with nothing in it (other than a project's page).
    static constexpr double empty_scale = 0.05;

    // doc is not owned; it must outlive the view's use of it (the project
    // destroys its documents after the window has destroyed their views).
    explicit myGraphicsView(myDocument *doc, QWidget *parent = nullptr);
    ~myGraphicsView() override;

    myDocument *document() const { return doc_; }
    myGraphicsScene *graphics_scene() const { return scene_; }
    // The document's own undo stack (owned by the view).
    QUndoStack *undo_stack() const { return undo_stack_; }

    // The library preview of the add-component dialog: page colour and
    // objects only, and it does not report its scale to the zoom box.
    bool is_preview = false;
    // The current mouse tool (0 select, 2 zoom, 3 hand, ...).
    int current_tool = tool_select;
    // The ratsnest of a project's board: set by Update Netlist, recomputed by
    // the next paint that finds the document's ratsnest_stale flag set.
    ratsnest ratsnest_lines;
    // On a project's board: recomputes the ratsnest when it is stale, then
    // draws its lines in device pixels (m maps the scene to the device; the
    // painter's world matrix is off), ends of moving nodes displaced by the
    // drag offset.
    void paint_ratsnest(QPainter &painter, const QTransform &m);

    // ---- editing state of this view ----
    // Modifiers of the last press, each true only when it is the one key
    // held (Control is also updated on every move).
    bool shift_alone = false;
    bool control_alone = false;
    bool alt_alone = false;
    // Node-edit targets: a wire with optionally one of its end nodes, or a
    // polyline / polygon / ground plane with a vertex index; vertex_targeted
    // tells whether the vertex itself (not the segment ending at it) is meant.
    myObject *edited_wire = nullptr;
    node_data *edited_node = nullptr;
    myObject *edited_polygon = nullptr;
    int edited_vertex = 0;
    bool vertex_targeted = false;
    // Component-edit targets.
    myObject *edited_ident = nullptr;
    myObject *edited_value = nullptr;
    myObject *edited_pad = nullptr;
    // Where the node-edit menu popped up (global screen point).
    QPoint node_menu_position;
    // Placement of a library component's gates.
    bool gate_placement = false;
    bool keep_idstamp = false;
    // Click selection: candidates under the last click (cleared before each).
    QList<myObject *> candidate_objects;
    QList<myComponent *> candidate_components;
    // The cached union rectangle of the selection (document units).
    QRect selection_cache;
    // Forgets every node-edit and component-edit target.
    void clear_targets()
    {
        edited_wire = edited_polygon = edited_ident = edited_value = edited_pad = nullptr;
        edited_node = nullptr;
        vertex_targeted = false;
    }
    // Makes t the current tool (see set_tool in edit/mouse_tools.h).
    void set_tool(int t);
    // Remembers the tool for the document's kind; drag mode and cursor follow.
    void apply_tool();
    // The tool remembered for the document's kind becomes current, its
    // action checked.
    void restore_tool();
    // Ends the operation under way of the current tool.
    void finish_operation();
    // A select drag in Move Mode has begun its "Move" (macro open on the stack).
    bool move_macro_open() const;
    // The object of the current tool (edit/mouse_tool_base.h), made afresh
    // by the installed factory when current_tool has changed; nullptr when
    // the factory knows no such tool (or none is installed).
    mouse_tool *tool();
    // Paste and Duplicate: the select tool becomes current (and remembered),
    // then the placing tool takes over with an operation in progress; the
    // floating set has been put with its reference point at `reference`.
    void start_placing(const QPoint &reference);

    // Holds a widget's repainting back for its lifetime, unless something
    // else holds it back already; repaints it at the end.
    class updates_paused {
    public:
        explicit updates_paused(QWidget *w);
        ~updates_paused();
        updates_paused(const updates_paused &) = delete;
        updates_paused &operator=(const updates_paused &) = delete;
    private:
        QWidget *w_;
        bool toggled_;
    };

    // ---- scale ----
    // Pixels per document unit (the view is a pure uniform scale).
    double scale() const { return transform().m11(); }
    double max_scale() const;
    // Multiplies the scale by f around the viewport point anchor, never past
    // the maximum scale. A change that would show anything outside the
    // scene is undone: false.
    bool set_scale_by_factor(double f, const QPoint &anchor);
    bool set_scale_by_factor(double f) { return set_scale_by_factor(f, viewport_centre()); }
    // Zoom steps (factor 1.25 in, 0.8 out) around anchor; when the step is
    // kept the zoom box follows and the cursor feedback is refreshed.
    bool zoom_in(const QPoint &anchor);
    bool zoom_out(const QPoint &anchor);
    bool zoom_in() { return zoom_in(viewport_centre()); }
    bool zoom_out() { return zoom_out(viewport_centre()); }
    QPoint viewport_centre() const;

    // ---- fits ----
    // Shows the rectangle spanned by the two corners (inclusive) as large as
    // fits, within the maximum scale.
    void fit_rect_exact(const QRect &r);
    // The same with 5 % of the rectangle's size added on each side.
    void fit_rect_margin(const QRect &r);
    // Every object; a document without objects gets the empty-document zoom.
    void zoom_to_all();
    // The selection; with nothing selected, every object.
    void zoom_to_selection();
    void fit_page();
    void fit_page_width();
    void fit_page_height();
    // A project's schematic page shows the page; any other document is
    // centred on its origin at 0.05 pixels per unit.
    void empty_document_zoom();
    // The page rectangle, centred on the origin (inclusive corners).
    QRect page_rect() const;
    // Union of the displayed rectangles of every object of the scene.
    QRect objects_rect() const;
    // Union of the selected objects and components.
    QRect selection_rect() const;

    // Writes the current percentage into the zoom box.
    void refresh_zoom_text();

    // ---- scrolling ----
    // Moves the view by a tenth of a page: dx, dy in -1, 0, 1 (Left / Up
    // are negative).
    void pan_step(int dx, int dy);
    // The scene rectangle seen through the viewport.
    QRectF visible_scene_rect() const;

    // The bitmap cursor of the zoom tool (a magnifier, hot spot in the lens).
    static QCursor magnifier_cursor();

    // ---- for the mouse tools ----
    // The view's own handling of a mouse event: a band or a hand drag that
    // the tool has started (QGraphicsView), a move as the view takes it.
    void pass_press(QMouseEvent *event);
    void pass_release(QMouseEvent *event);
    void take_move(QMouseEvent *event) { mouseMoveEvent(event); }
    // The user has moved the view: no automatic fit any more.
    void navigated() { initial_zoom_pending_ = false; }
    // The document-units point under a viewport pixel, rounded.
    QPoint scene_point(const QPoint &viewport_pos) const;
    // Painting state of the editor handed to the scene painter.
    scene_options paint_options() const;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // With the select tool, a double click opens the properties of what the
    // first click selected (a component or one object), as Edit ▸ Properties.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void schedule_cache_warm_up();
    // The cursor-dependent feedback follows a change of the view.
    void synthesize_mouse_move();
    void apply_initial_zoom();

    myDocument *doc_;
    myGraphicsScene *scene_;
    QUndoStack *undo_stack_;
    // The first zoom (every object, or the empty-document zoom) waits until
    // the view has its size, and follows resizes until the user navigates.
    bool initial_zoom_pending_ = true;
    // A remake of the hit-test copies waits for the event loop.
    bool warm_up_pending_ = false;

    // Middle-button panning.
    bool panning_ = false;
    QPoint pan_press_;
    int pan_vertical_ = 0;
    int pan_horizontal_ = 0;
    // Events handed on to the current tool, with the gesture so far.
    tool_event gesture(const QPoint &device, const QPoint &point, QMouseEvent *event) const;
    void show_coordinates(const QPoint &point);
    // The current tool's object and its code; the one it replaced lives on
    // until the next change, so a tool may end itself from its own handler.
    std::unique_ptr<mouse_tool> tool_;
    std::unique_ptr<mouse_tool> retired_tool_;
    int tool_code_ = -1;
};
