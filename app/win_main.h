#pragma once
// The program's one main window: every action with its text, shortcut and
// icon, the menus, the tool bars, the status bar, and the slots all commands
// arrive at. The window also keeps the settings store of the process.
#include "edit/zoom_box.h"
#include "model/gates.h"
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QSettings;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QUndoStack;
class myGraphicsView;
struct info_page;
struct myComponent;
struct myDocument;
struct node_data;
struct project_entry;
struct find_entry;
class win_main;
class tool_window;
class autosaver;
struct recovery_entry;

// One row of the action table: what the window builds every action from.
struct action_def {
    enum group_kind { no_group, tools_group, mode_group, node_group };
    enum flag : unsigned {
        untranslated = 1,   // text shown as it is, not through tr()
        checked = 2,        // checked at start
        window = 4,         // also added to the window, so its shortcut works without a menu
        disabled = 8,       // created disabled
    };
    const char *id;         // object name of the action
    const char *text;
    const char *shortcut;   // shortcut text, or nullptr
    int key;                // shortcut as a Qt key code when there is no text, else 0
    const char *icon;       // resource path, or nullptr
    const char *slot;       // slot of the window the action triggers
    group_kind group;
    unsigned flags;
    QAction *win_main::*member;
};

// The main window of the process, nullptr while none exists.
win_main *main_window();

class win_main : public QMainWindow {
    Q_OBJECT
public:
    explicit win_main(QWidget *parent = nullptr);
    ~win_main() override;

    static const QVector<action_def> &action_table();
    // The settings store (organisation "Varno", application "Molvex").
    QSettings &store() { return *settings_; }

    // The widget of the current document: the current tab of a project, the
    // single view of a symbol or footprint file, nullptr with no file open.
    QWidget *current_view() const;
    // Puts these menus, in this order, into the menu bar.
    void set_menu_bar(const QList<QMenu *> &menus);
    // May the open file be dropped? Asks about a modified file.
    bool maybe_save();
    // Texts of the four recent-file entries from the recent files.
    void update_recent_actions();
    // Enables the tools that fit the current document and its layer.
    void update_tool_actions();

    // ---- actions (one per row of the action table) ----
    QAction *a_new_project = nullptr, *a_file_new_prj = nullptr, *a_file_new_ssf = nullptr,
            *a_file_new_pff = nullptr, *a_open_project = nullptr, *a_file_open_prj = nullptr,
            *a_file_open_ssf = nullptr, *a_file_open_pff = nullptr, *a_file_open_examples = nullptr,
            *a_file_close = nullptr, *a_file_save = nullptr, *a_file_save_as = nullptr,
            *a_file_print = nullptr, *a_file_print_to_pdf = nullptr, *a_file_recent_1 = nullptr,
            *a_file_recent_2 = nullptr, *a_file_recent_3 = nullptr, *a_file_recent_4 = nullptr,
            *a_file_exit = nullptr;
    QAction *a_edit_undo = nullptr, *a_edit_redo = nullptr, *a_edit_undo_redo_history = nullptr,
            *a_edit_cut = nullptr, *a_edit_copy = nullptr, *a_edit_paste = nullptr,
            *a_edit_delete = nullptr, *a_edit_duplicate = nullptr, *a_edit_select_t = nullptr,
            *a_edit_select_c = nullptr, *a_edit_select_n = nullptr, *a_edit_select_all = nullptr,
            *a_edit_properties = nullptr, *a_edit_change_side = nullptr,
            *a_edit_ground_planes_sketch_mode_on = nullptr, *a_edit_find = nullptr,
            *a_editor_find = nullptr, *a_editor_style = nullptr, *a_edit_position = nullptr;
    QAction *a_project_documents_manager = nullptr, *a_documents_layers = nullptr,
            *a_documents_grid = nullptr, *a_documents_artistic_grid = nullptr,
            *a_documents_style = nullptr, *a_documents_page = nullptr,
            *a_documents_realtime_drc = nullptr, *a_documents_insulation_check = nullptr,
            *a_documents_clean_up = nullptr, *a_documents_update_netlist = nullptr,
            *a_documents_fill_ground_planes = nullptr,
            *a_documents_component_properties = nullptr, *a_documents_report = nullptr,
            *a_documents_colours = nullptr, *a_documents_workspace = nullptr;
    QAction *a_actions_mode_drag = nullptr, *a_actions_mode_move = nullptr,
            *a_actions_edit_node_all_layers = nullptr, *a_actions_edit_node_active_layer = nullptr,
            *a_actions_escape = nullptr;
    QAction *a_actions_polyline = nullptr, *a_actions_ground_plane = nullptr,
            *a_actions_polygon = nullptr, *a_actions_circle = nullptr, *a_actions_rectangle = nullptr,
            *a_actions_hand = nullptr, *a_actions_add = nullptr, *a_actions_connection = nullptr,
            *a_actions_select = nullptr, *a_actions_edit_node = nullptr, *a_actions_text = nullptr,
            *a_actions_pin = nullptr, *a_actions_padvia = nullptr, *a_actions_port = nullptr,
            *a_actions_set_origin = nullptr, *a_actions_ruler = nullptr, *a_actions_add_power = nullptr,
            *a_actions_edit_component = nullptr, *a_actions_zoom = nullptr;
    QAction *a_mainwindow_select_tab = nullptr, *a_mainwindow_select_spacebar = nullptr,
            *a_mainwindow_panUp = nullptr, *a_mainwindow_panDown = nullptr,
            *a_mainwindow_panLeft = nullptr, *a_mainwindow_panRight = nullptr,
            *a_mainwindow_zoom_in = nullptr, *a_mainwindow_zoom_out = nullptr;
    QAction *a_actions_zoom_to_all = nullptr, *a_actions_rotate_r = nullptr,
            *a_actions_rotate_l = nullptr, *a_actions_mirror_h = nullptr, *a_actions_mirror_v = nullptr,
            *a_actions_wire_width = nullptr;
    QAction *a_output_spice = nullptr, *a_output_bom = nullptr, *a_output_gerber = nullptr,
            *a_output_drill = nullptr, *a_output_board_and_drills = nullptr, *a_output_fab_package = nullptr;
    QAction *a_tools_options = nullptr, *a_tools_library_info = nullptr,
            *a_tools_general_default_settings = nullptr, *a_tools_xml_editor = nullptr,
            *a_tools_char_editor = nullptr, *a_tools_length_unit_converter = nullptr,
            *a_tools_import_library = nullptr, *a_tools_footprint_generator = nullptr;
    QAction *a_help_user_manual = nullptr, *a_help_web = nullptr, *a_help_email = nullptr,
            *a_help_about = nullptr;
    QAction *a_connection_finish_here = nullptr, *a_connection_finish_on_via = nullptr,
            *a_connection_exit = nullptr, *a_edit_node_delete = nullptr,
            *a_edit_component_rotate_r = nullptr, *a_edit_component_rotate_l = nullptr,
            *a_edit_component_pad = nullptr, *a_edit_node_insert = nullptr;

    QActionGroup *tools_group = nullptr;   // the 19 tools, exclusive
    QActionGroup *mode_group = nullptr;    // Drag Mode, Move Mode
    QActionGroup *node_group = nullptr;    // All layers, Active layer
    QActionGroup *part_group = nullptr;    // gates of the edited symbol
    QAction *recent_separator = nullptr;   // separator before the recent files

    // ---- menus ----
    QMenu *menu_file = nullptr, *menu_new = nullptr, *menu_open = nullptr, *menu_edit = nullptr,
          *menu_transform = nullptr, *menu_project = nullptr, *menu_document = nullptr,
          *menu_part = nullptr, *menu_output = nullptr, *menu_tools = nullptr, *menu_help = nullptr;
    // Insert: the tools that add something to a drawing, as in the Drawing tool bar.
    QMenu *menu_insert = nullptr;
    QMenu *menu_sch_context = nullptr, *menu_pcb_context = nullptr, *menu_text_context = nullptr,
          *menu_sch_wire = nullptr, *menu_pcb_wire = nullptr, *menu_node_edit = nullptr,
          *menu_component_edit = nullptr, *menu_mode = nullptr, *menu_node = nullptr;

    // ---- tool bars ----
    QToolBar *toolbar_standard = nullptr, *toolbar_zoom = nullptr, *toolbar_drawing = nullptr;

    // ---- status bar ----
    QComboBox *sb_layer_box = nullptr;
    QToolButton *sb_grid_button = nullptr;
    QToolButton *sb_style_button = nullptr;
    Zoom *zoom_box = nullptr;
    QLabel *sb_labels[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *sb_fill_label = nullptr;   // shown while the board's ground planes are out of date
    QComboBox *sb_unit_box = nullptr;

    // The project's tabs; created with the first document of a project.
    QTabWidget *tabs = nullptr;
    unsigned char project_menu_dirty = 1;
    // The Zoom and Drawing tool bars are hidden because an information page is current.
    bool tool_bars_away_for_page = false;
    // File-name part of the open file, shown in the title and the save question.
    QString current_file_name;
    // The open file has no path yet: Save is disabled, saving goes through Save As.
    bool untitled = false;
    // The information page the text commands act on.
    QPointer<QTextEdit> current_info_page;

    // ---- seams: what asks the user for a path or a number ----
    // A file dialog: save or open, with its title, start directory and
    // filter; returns the chosen path or an empty text when cancelled.
    using file_dialog_fn = std::function<QString(bool save, const QString &title, const QString &directory,
                                                 const QString &filter)>;
    file_dialog_fn file_dialog;
    // The number of parts of a new symbol: 1 ... 16, 0 when the question is closed.
    std::function<int()> ask_part_count;
    // Runs a modal dialog of a component command (part selection, library
    // browser) and gives its result; unset: the dialog's exec(). Tests drive
    // the dialog through it.
    std::function<int(QDialog &)> run_dialog;

    // Runs the component dialog on c (alias mode: the component of a symbol
    // or footprint file) and pushes "Change Component Properties" when an
    // accepted result differs.
    void run_component_properties(myComponent *c, bool alias_mode);
    // Find Component: the tab holding the entry's document becomes current
    // and its view is fitted to the component.
    void show_component(const find_entry &e);

    // Gates of placed components that no schematic holds (part_available).
    QList<available_part> available_parts_list;
    // The library browser's item when it last closed, as the names from the
    // top of its tree down ([0] symbols, [1] footprints): the next browser of
    // the session opens there.
    QStringList last_library_item[2];

    // Before an output of the current board: refills its ground planes when
    // they are out of date (one undo step, progress with Cancel on a big
    // board). False when the user cancelled: the output writes nothing.
    // Warns "Ground Planes are only sketched." where a plane stays unfilled.
    bool refill_planes_for_output();
    // Shows or hides the status-bar note of out-of-date ground planes.
    void sb_fill_refresh();

    // ---- the open file ----
    // Full path of the open file, empty while it has never been saved.
    QString current_path() const;
    // Creates a document of the open file (type 0 schematic, 1 board, 2
    // information page) with its tab (a project) or as the central widget (a
    // symbol or footprint file, where type 0 or 1 gives the one document).
    // nullptr when the project refuses it (a second board).
    QWidget *add_document(int type, const QString &name);
    // Destroys every document and returns to "no file open".
    void close_all_documents();
    // Reads a file into the window; on failure no file is open.
    bool open_file(const QString &path);
    // Writes the open file to path; on failure nothing changes.
    bool save_to(const QString &path);

    // ---- autosave and recovery ----
    // Writes the open file's recovery file now and then (app/autosave.h).
    autosaver *autosave = nullptr;
    // The XML text of the open file as a save would write it, without
    // touching the window (for the recovery file). Empty with no file open.
    QByteArray open_file_xml();
    // Reads a recovery file into the window: the design opens modified,
    // under its own name (or untitled when it was never saved), so Save
    // writes it where it belongs. An unreadable recovery file is reported
    // and kept. False when nothing was opened.
    bool open_recovered(const recovery_entry &e);
    // Offers, one by one, the recovery files that hold work their design
    // lacks: Open Recovered, Discard or Keep for Later. Stops once one is
    // opened (the rest are offered at the next start).
    void offer_recoveries();
    // The question about one recovery file: 0 Open Recovered, 1 Discard,
    // 2 Keep for Later.
    int ask_recovery(const recovery_entry &e);
    // Symbol and footprint files: does the anchor (0, 0) lie inside the
    // objects, or does the user accept that it does not?
    bool anchor_check();
    // Puts path at the head of the recent files and stores them.
    void add_recent_file(const QString &path);
    // path with the extension of the file type when it lacks it.
    static QString with_extension(const QString &path, int file_type);

    // ---- documents and their modified state ----
    // Widgets of the open file's documents in tab order (views and text pages).
    QList<QWidget *> document_widgets() const;
    myGraphicsView *view_of(const myDocument *doc) const;
    // The tool-bar action of tool code t (nullptr for the placing tool or an
    // unknown code).
    QAction *tool_action(int t) const;
    QTextEdit *editor_of(const info_page *page) const;
    // The undo stack of the current schematic or board, nullptr otherwise.
    QUndoStack *current_undo_stack() const;
    // Document name of a document widget (without the modified marker).
    QString document_name(QWidget *w) const;
    // Whether a document has something to undo.
    static bool document_modified(QWidget *w);
    // Tab markers and the window's modified flag from the documents' own state.
    void refresh_modified();
    // Undo and Redo of the current document: enabled state and texts.
    void refresh_undo_actions();
    // First free name "Schematic n", "Board n" or "Info n" (kind 0, 1, 2).
    QString default_document_name(int kind) const;

    // ---- the documents of a project (tabs and the documents manager) ----
    // Kind of the document of tab index: 0 schematic, 1 board, 2 information
    // page; -1 when there is no such tab.
    int document_kind(int index) const;
    // Whether no document other than skipped (nullptr: none) is named name;
    // shows the error itself when the name is taken.
    bool document_name_is_free(const QString &name, QWidget *skipped);
    // Adds a document of the given kind to the project as the documents
    // manager does: the name must be free; the project counts as modified.
    bool add_project_document(int kind, const QString &name);
    // Removes the document of tab index: its records and every link into
    // them go; tab 0 becomes current.
    void remove_document(int index);
    // Renames the document of tab index when the name is free; false when
    // it is taken (the error is shown) or empty.
    bool rename_document(int index, const QString &name);
    // Moves the document of tab from to tab to; it stays current.
    bool move_document(int from, int to);

public slots:
    // File
    void file_new_prj();
    void file_new_ssf();
    void file_new_pff();
    void file_open_prj();
    void file_open_ssf();
    void file_open_pff();
    void file_open_examples();
    void file_close();
    void file_save();
    void file_save_as();
    void file_print();
    void file_print_to_pdf();
    void file_recent_1();
    void file_recent_2();
    void file_recent_3();
    void file_recent_4();
    // Edit
    void edit_undo();
    void edit_redo();
    void edit_undo_redo_history();
    void edit_cut();
    void edit_copy();
    void edit_paste();
    void edit_delete();
    void edit_duplicate();
    void edit_select_t();
    void edit_select_c();
    void edit_select_n();
    void edit_select_all();
    void edit_properties();
    void edit_change_side();
    void edit_ground_planes_sketch_mode_on();
    void edit_find();
    void edit_position();
    void edit_node_delete();
    void edit_node_insert();
    void edit_component_rotate_r();
    void edit_component_rotate_l();
    void edit_component_pad();
    void edit_can_undo_changed(bool can);
    void edit_can_redo_changed(bool can);
    void editor_find();
    void editor_style();
    // Project and document
    void project_documents_manager();
    void documents_layers();
    void documents_grid();
    void documents_artistic_grid();
    void documents_style();
    void documents_page();
    void documents_realtime_drc();
    void documents_insulation_check();
    void documents_clean_up();
    void documents_update_netlist();
    void documents_fill_ground_planes();
    void documents_component_properties();
    void documents_report();
    void documents_colours();
    void documents_workspace();
    // Tools of the view and their options
    void actions_mode_drag();
    void actions_mode_move();
    void actions_edit_node_all_layers();
    void actions_edit_node_active_layer();
    void actions_escape();
    void actions_polyline();
    void actions_ground_plane();
    void actions_polygon();
    void actions_circle();
    void actions_rectangle();
    void actions_hand();
    void actions_add();
    void actions_connection();
    void actions_select();
    void actions_edit_node();
    void actions_text();
    void actions_pin();
    void actions_padvia();
    void actions_port();
    void actions_set_origin();
    void actions_ruler();
    void actions_add_power();
    void actions_edit_component();
    void actions_zoom();
    void actions_zoom_to_all();
    void actions_rotate_r();
    void actions_rotate_l();
    void actions_mirror_h();
    void actions_mirror_v();
    void actions_wire_width();
    void actions_edit_component_rotate_r();
    void actions_edit_component_rotate_l();
    void mainwindow_select_tab();
    void mainwindow_select_spacebar();
    void mainwindow_panUp();
    void mainwindow_panDown();
    void mainwindow_panLeft();
    void mainwindow_panRight();
    void mainwindow_zoom_in();
    void mainwindow_zoom_out();
    // Output
    void output_spice();
    void output_bom();
    void output_gerber();
    void output_drill();
    void output_board_and_drills();
    void output_fab_package();
    // Tools menu
    void tools_options();
    void tools_library_info();
    void tools_import_library();
    void tools_footprint_generator();
    void tools_general_default_settings();
    void tools_xml_editor();
    void tools_char_editor();
    void tools_length_unit_converter();
    // Help
    void help_user_manual();
    void help_web();
    void help_email();
    void help_about();
    // Routing and drawing
    void connection_finish_here();
    void connection_finish_on_via();
    void connection_exit();
    void connection_add_segment();
    void connection_check_junction(node_data *node);
    void line_exit();
    // Status bar
    void sb_refresh();
    void sb_layer_changed(int index);
    void sb_grid_pressed();
    void sb_grid_tooltip();
    void sb_style_pressed();
    void sb_style_tooltip();
    void sb_um_change(int indice);
    // Dynamic menus
    void menu_file_open();
    void menu_project_open();
    void menu_project_esegui_voce();
    void menu_document_open();
    void menu_part_update(int part_count);
    void menu_part_esegui_voce();
    void menu_edit_node_open();
    void menu_edit_component_open();
    void TE_popup_menu(const QPoint &pos);
    // Open file, documents, selection, components
    void change_file_type(int new_file_type);
    void change_document(int index);
    void change_selection();
    void part_update_all(myComponent *comp);
    void part_available();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Reads path into the window as the open file, shown as design (empty:
    // untitled, named untitled_name).
    bool load_file(const QString &path, const QString &design, const QString &untitled_name);
    void read_geometry();
    void write_geometry();
    void read_preferences();
    void create_actions();
    void create_menus();
    void create_tool_bars();
    void create_status_bar();
    void load_font();
    // Ends the operation in progress of the current document's tool.
    void end_tool_operation();
    // Runs the print dialog on the current schematic or board (PDF or printer).
    void run_print_dialog(bool pdf);
    // Repaints the current document.
    void repaint_document();
    // Clears the selection of the current document.
    void deselect_everything();
    // Saves the open file when the save question is answered Yes; false
    // keeps the file open.
    bool save_before_drop();
    // The save dialog of the open file's type; empty when cancelled. A
    // project's chosen directory is remembered when remember_dir is set.
    QString ask_save_path();
    void remember_project_dir(const QString &path);
    QString run_file_dialog(bool save, const QString &title, const QString &directory, const QString &filter);
    void set_title();
    // After the open file was closed: an untitled file of the given type,
    // named name, with an empty document list.
    void start_untitled(const QString &name, int file_type);
    // Builds the document widgets of a file just read.
    void build_documents();
    // Drops the nodes that nothing uses from every document.
    void drop_free_nodes();
    // Writes the text pages' contents back into their records.
    void collect_info_pages();
    // After opening a project: idstamps and schematic/board partners.
    void link_partners();
    void open_with_dialog(const QString &title, const QString &directory, const QString &filter,
                          bool remember_dir);
    void open_recent(int index);
    // Takes the document widgets down without touching the window's menus.
    void destroy_document_widgets();
    myGraphicsView *create_view(myDocument *doc);
    QTextEdit *create_text_page(info_page *page);
    // The current schematic or board view; nullptr with no file open or an
    // information page current (navigation does nothing then).
    myGraphicsView *current_graphics_view() const;
    // Refills the current board's planes as one history entry (only_stale:
    // only when they are out of date); the output_fill code (rules/fill_state.h).
    int fill_current_board(bool only_stale);
    // Gives the current view the mouse tool t.
    void set_view_tool(int t);
    // Rotations and mirrors: ends the operation in progress, then runs op on
    // the current view's selection (nothing without one).
    void transform_selection(const std::function<void(myGraphicsView &)> &op);
    // Checks the tool action of the view's current tool.
    void show_view_tool(const myGraphicsView *view);

    friend class main_tool_window;
    // Makes this window the one the mouse tools talk to.
    void install_main_tool_window();
    // What the mouse tools may ask of this window (installed while it lives).
    std::unique_ptr<tool_window> tool_window_;

    QSettings *settings_ = nullptr;
    QHash<QTextEdit *, info_page *> info_records_;
    bool building_ = false;   // documents are being created: tab changes wait
};
