#pragma once
// What the mouse tools may ask of the window they run in, and nothing more:
// a status line, a repaint of the views, the object properties dialog on a
// new object, and the wire context menu of a route. Messages and questions
// go through the reporter (model/report.h), not through here.
//
// The program installs its main window's implementation; without one (tests,
// headless use) a silent window answers: no status, dialogs rejected, no
// menu. A test installs its own stub to script the answers.
#include <QPoint>
#include <QString>
#include <optional>

struct myDocument;
struct myObject;
struct object_properties;

class tool_window {
public:
    virtual ~tool_window() = default;

    // Shows text in the status bar until the next message or clear.
    virtual void show_status(const QString &text) = 0;
    virtual void clear_status() = 0;
    // Repaints every view of the open file.
    virtual void repaint_views() = 0;
    // The open file has changed outside the undo history (Set Origin): it
    // counts as modified until it is saved.
    virtual void file_changed() {}
    // Runs the object properties dialog modally on an object that is not yet
    // in the document, titled `title` (the tool's action text). Accepted: the
    // dialog's result values; rejected: nothing.
    virtual std::optional<object_properties> edit_new_object(myObject &object, const QString &title) = 0;
    // Pops up the context menu of a route in progress at the global position:
    // "Finish here", "Finish on via", "Wire Width", "Exit" on a board,
    // "Finish here", "Exit" on a schematic.
    virtual void popup_route_menu(bool board, const QPoint &global) = 0;
    // Forgets what the views of doc keep between gestures (the wire and node
    // under the cursor): an edit has just removed them or may have.
    virtual void forget_targets(myDocument *doc) { (void)doc; }
};

// The window the tools talk to: the installed one, else the silent one.
tool_window &current_tool_window();
// Installs w (nullptr: back to the silent window). The caller keeps ownership
// and uninstalls before w goes away.
void install_tool_window(tool_window *w);
