// The main window as the window of the mouse tools.
#include "app/win_main.h"
#include "dialogs/win_object_prop.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "edit/tool_window.h"
#include "tools/mouse_tool.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>

// Gives the mouse tools access to the main window through the tool_window interface: status bar,
// dialogs, context menus, actions and the tabs that hold the documents. Many calls go straight on
// to win_main, while others first check that the project, view, menu or tab they need exists.
// install_main_tool_window creates the adapter, registers it and then installs the mouse tools.
// tool_action maps a tool number to the action that stands for it, so that a tool change can check
// the right one.
class main_tool_window : public tool_window {
public:
    explicit main_tool_window(win_main &w) : w_(w) {}

    void show_status(const QString &text) override { w_.statusBar()->showMessage(text); }
    void clear_status() override { w_.statusBar()->clearMessage(); }
    void repaint_views() override { w_.repaint_document(); }
    void file_changed() override
    {
        // Without a project there is no flag to set, and the call does nothing. Otherwise the flag
        // is set before the modified state is refreshed.
        if (globals().project) {
            globals().project->documents_changed = true;
            w_.refresh_modified();
        }
    }

    std::optional<object_properties> edit_new_object(myObject &object, const QString &title) override
    {
        // A modal fixed-size dialog with title bar, system menu and close button.
        const Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        win_object_prop dialog(&w_, flags, &object);
        dialog.setWindowTitle(title);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The values go back to the caller and no undo command is pushed here. Cancel gives
        // nullopt instead, which the caller can tell from Ok with unchanged values.
        return dialog.values;
    }

    void popup_route_menu(bool board, const QPoint &global) override
    {
        (board ? w_.menu_pcb_wire : w_.menu_sch_wire)->popup(global);
    }

    void forget_targets(myDocument *doc) override
    {
        // With edited_wire null, menu_edit_node_open no longer takes its wire branch for this
        // view.
        if (myGraphicsView *v = w_.view_of(doc)) {
            v->edited_wire = nullptr;
            v->edited_node = nullptr;
        }
    }

    void show_position(const QString &x, const QString &y) override
    {
        // Labels 0 and 1 show the position, labels 2 and 3 the distance.
        w_.sb_labels[0]->setText(x);
        w_.sb_labels[1]->setText(y);
    }
    void show_distance(const QString &dx, const QString &dy) override
    {
        w_.sb_labels[2]->setText(dx);
        w_.sb_labels[3]->setText(dy);
    }

    myGraphicsView *view_of(const myDocument *doc) const override { return w_.view_of(doc); }
    void selection_changed() override { w_.change_selection(); }

    void popup_menu(const QString &name, const QPoint &global) override
    {
        // Names must match exactly, including case. Any other name leaves the pointer null and
        // nothing pops up.
        QMenu *menu = nullptr;
        if (name == QLatin1String("schematic"))
            menu = w_.menu_sch_context;
        else if (name == QLatin1String("board"))
            menu = w_.menu_pcb_context;
        else if (name == QLatin1String("node edit"))
            menu = w_.menu_node_edit;
        else if (name == QLatin1String("component edit"))
            menu = w_.menu_component_edit;
        if (menu)
            menu->popup(global);
    }
    void check_tool_action(int t) override
    {
        // setChecked emits toggled but not triggered, so a slot connected to triggered does not
        // run again from here.
        if (QAction *a = w_.tool_action(t))
            a->setChecked(true);
    }
    void open_properties() override
    {
        // Going through the action keeps the rules that change_selection sets: with two objects
        // selected it disables the action, and nothing opens here.
        if (w_.a_edit_properties && w_.a_edit_properties->isEnabled())
            w_.a_edit_properties->trigger();
    }

    int document_count() const override { return w_.tabs ? w_.tabs->count() : 0; }
    // QTabWidget also gives -1 when it has no tabs, so both cases look the same to the caller.
    int current_document() const override { return w_.tabs ? w_.tabs->currentIndex() : -1; }
    void show_document(int index) override
    {
        // With three tabs, 0 to 2 are accepted, while -1 and 3 are ignored.
        if (w_.tabs && index >= 0 && index < w_.tabs->count())
            w_.tabs->setCurrentIndex(index);
    }
    int document_kind(int index) const override { return w_.document_kind(index); }
    QString document_name(int index) const override
    {
        // widget() returns null for an index out of range, which ends in an empty name.
        QWidget *page = w_.tabs ? w_.tabs->widget(index) : nullptr;
        return page ? w_.document_name(page) : QString();
    }
    QString default_document_name(int kind) const override { return w_.default_document_name(kind); }
    bool document_name_is_free(const QString &name) override { return w_.document_name_is_free(name, nullptr); }
    bool add_document(int kind, const QString &name) override { return w_.add_project_document(kind, name); }
    void remove_document(int index) override { w_.remove_document(index); }
    bool rename_document(int index, const QString &name) override { return w_.rename_document(index, name); }
    void move_document(int from, int to) override { w_.move_document(from, to); }

private:
    // Not owned. The window stores this adapter in its own tool_window_, and the adapter must not
    // be used once the window is gone.
    win_main &w_;
};

void win_main::install_main_tool_window()
{
    tool_window_ = std::make_unique<main_tool_window>(*this);
    // Only the raw pointer is handed over. Ownership stays with tool_window_, so the adapter must
    // live as long as the tools use it.
    install_tool_window(tool_window_.get());
    install_mouse_tools();
}

// Gives null for a number without an action; check_tool_action and show_view_tool both test for
// that.
QAction *win_main::tool_action(int t) const
{
    using V = myGraphicsView;
    switch (t) {
    case V::tool_select: return a_actions_select;
    case V::tool_node_edit: return a_actions_edit_node;
    case V::tool_zoom: return a_actions_zoom;
    case V::tool_hand: return a_actions_hand;
    case V::tool_wire: return a_actions_connection;
    case V::tool_polyline: return a_actions_polyline;
    case V::tool_polygon: return a_actions_polygon;
    // The ground plane is drawn like a polygon; its own action stays unchecked.
    case V::tool_groundplane: return a_actions_polygon;
    case V::tool_circle: return a_actions_circle;
    case V::tool_rectangle: return a_actions_rectangle;
    case V::tool_text: return a_actions_text;
    case V::tool_pin: return a_actions_pin;
    case V::tool_padvia: return a_actions_padvia;
    case V::tool_port: return a_actions_port;
    case V::tool_set_origin: return a_actions_set_origin;
    case V::tool_ruler: return a_actions_ruler;
    case V::tool_power: return a_actions_add_power;
    case V::tool_component_edit: return a_actions_edit_component;
    default: return nullptr;
    }
}
