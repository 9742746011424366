#pragma once
// The editor surface: what the views, the mouse tools, the selection and the
// dialogs below the window may ask of the window they run in, and nothing
// more. A status line and the coordinate read-out, context menus by name,
// the check mark of the tool actions, "selection changed", repaints, the
// object properties dialog on a new object, the views of the documents and
// the documents (tabs) of the open project. Messages and questions go
// through the reporter (model/report.h), not through here.
//
// The program installs its main window's implementation (app/, in
// app/win_main_tool_window.cpp); without one (tests, headless use) a silent
// window answers: no status, dialogs rejected, no menu, no documents. A test
// installs its own stub to script the answers.
#include <QPoint>
#include <QString>
#include <optional>

class myGraphicsView;
struct myDocument;
struct myObject;
struct object_properties;

class tool_window {
public:
    virtual ~tool_window() = default;

    // ---- status bar ----
    // Shows text in the status bar until the next message or clear.
    virtual void show_status(const QString &text) = 0;
    virtual void clear_status() = 0;
    // The coordinate read-out: the pointer's position ("X = ...", "Y = ...")
    // and, while an operation is under way, its distance from the press
    // ("DX = ...", "DY = ..."). Empty texts clear the fields.
    virtual void show_position(const QString &x, const QString &y) { (void)x, (void)y; }
    virtual void show_distance(const QString &dx, const QString &dy) { (void)dx, (void)dy; }

    // ---- views ----
    // Repaints every view of the open file.
    virtual void repaint_views() = 0;
    // The view that shows doc, nullptr when none does.
    virtual myGraphicsView *view_of(const myDocument *doc) const { (void)doc; return nullptr; }
    // The selection of the current document has changed: the actions that
    // depend on it follow.
    virtual void selection_changed() {}
    // The open file has changed outside the undo history (Set Origin): it
    // counts as modified until it is saved.
    virtual void file_changed() {}
    // Forgets what the views of doc keep between gestures (the wire and node
    // under the cursor): an edit has just removed them or may have.
    virtual void forget_targets(myDocument *doc) { (void)doc; }

    // ---- menus and actions ----
    // Pops up the context menu of a route in progress at the global position:
    // "Finish here", "Finish on via", "Wire Width", "Exit" on a board,
    // "Finish here", "Exit" on a schematic.
    virtual void popup_route_menu(bool board, const QPoint &global) = 0;
    // Pops up the context menu named `name` at the global position:
    // "schematic" and "board" (the select tool's menus), "node edit",
    // "component edit". Unknown names show nothing.
    virtual void popup_menu(const QString &name, const QPoint &global) { (void)name, (void)global; }
    // Checks the tool-bar action of tool code t (model/tool_codes.h); codes
    // without an action (the placing tool) check nothing.
    virtual void check_tool_action(int t) { (void)t; }
    // Runs Edit > Properties on the selection when the action is enabled.
    virtual void open_properties() {}
    // Runs the object properties dialog modally on an object that is not yet
    // in the document, titled `title` (the tool's action text). Accepted: the
    // dialog's result values; rejected: nothing.
    virtual std::optional<object_properties> edit_new_object(myObject &object, const QString &title) = 0;

    // ---- the documents of the open project, in tab order ----
    virtual int document_count() const { return 0; }
    // The index of the document shown, -1 without one.
    virtual int current_document() const { return -1; }
    // Shows the document at index (out of range: nothing).
    virtual void show_document(int index) { (void)index; }
    // 0 schematic, 1 board, 2 information page; -1 out of range.
    virtual int document_kind(int index) const { (void)index; return -1; }
    virtual QString document_name(int index) const { (void)index; return QString(); }
    // A free name proposed for a new document of the kind.
    virtual QString default_document_name(int kind) const { (void)kind; return QString(); }
    // No document has the name yet (a warning says so otherwise).
    virtual bool document_name_is_free(const QString &name) { (void)name; return false; }
    // Adds a document of the kind and shows it: false when refused.
    virtual bool add_document(int kind, const QString &name) { (void)kind, (void)name; return false; }
    virtual void remove_document(int index) { (void)index; }
    // False when refused (the name is taken).
    virtual bool rename_document(int index, const QString &name) { (void)index, (void)name; return false; }
    virtual void move_document(int from, int to) { (void)from, (void)to; }
};

// The window the tools talk to: the installed one, else the silent one.
tool_window &current_tool_window();
// Installs w (nullptr: back to the silent window). The caller keeps ownership
// and uninstalls before w goes away.
void install_tool_window(tool_window *w);
