/*
 * Builds the application's main window and keeps its frame in step with whatever is open. One
 * static table describes the actions; the constructor turns it into QAction objects, and menus,
 * tool bars and context menus then share those objects, so enabling an action once changes it
 * everywhere it appears. State is shared through globals(), above all open_file_type and
 * current_document, which most slots check before acting. Actions must exist before menus, and
 * menus before tool bars. Switching between no file, project, symbol and footprint goes through
 * one method, while window geometry, units and recent files are kept in the settings store.
 */
#include "app/autosave.h"
#include "app/win_main.h"
#include "app/stored_values.h"
#include "app/win_help_about.h"
#include "edit/zoom_box.h"
#include "font/vector_font.h"
#include "model/data_dirs.h"
#include "model/globals.h"
#include "model/report.h"
#include "model/units.h"
#include "edit/tool_window.h"
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegExpValidator>
#include <QScreen>
#include <QAbstractItemView>
#include <QSettings>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// Addresses opened by the Help menu; a build may set its own.
#ifndef MOLVEX_WEB_URL
#define MOLVEX_WEB_URL "https://molvex.example.org/"
#endif
#ifndef MOLVEX_SUPPORT_MAIL
// Holds the bare address, because help_email() joins "mailto:" in front of it. A build that
// overrides it must supply a plain string literal, or the joining of adjacent literals will not
// compile.
#define MOLVEX_SUPPORT_MAIL "support@molvex.example.org"
#endif

namespace {
// Null until a win_main is constructed and null again once that window is destroyed, so callers of
// main_window() have to allow for null at both ends of the program's life.
win_main *the_main_window = nullptr;

// Looks a text up in the "win_main" context, the same context that T() marks strings with. The two
// have to stay equal, or marked strings would be extracted under one context and searched for
// under another, and would show untranslated.
QString tr_text(const char *text) { return QCoreApplication::translate("win_main", text); }

// Only marks the literal for the translation tools and yields it unchanged. The table therefore
// holds source texts, and the translation happens in create_actions() through tr_text().
#define T(x) QT_TRANSLATE_NOOP("win_main", x)
// The id is used twice: as text for the object name and pasted onto a_ for the member pointer.
// ROW(file_save, ...) gives "file_save" and &win_main::a_file_save, so a row without a matching
// member does not compile. The slot is plain text, so a misspelt slot is noticed only at run time,
// when connect() fails.
#define ROW(id, text, shortcut, key, icon, slot, group, flags) \
    action_def{#id, text, shortcut, key, icon, slot, action_def::group, flags, &win_main::a_##id}
// A null icon makes create_actions() skip setIcon(), leaving the action with text alone.
#define NOICON nullptr
// The flags are bits and can be combined, as in UNTR | CHK | WIN. UNTR makes create_actions() take
// the text as it stands instead of looking it up, which also suits the rows whose text is empty or
// filled in later.
constexpr unsigned UNTR = action_def::untranslated;
// Has an effect only on a row that also names a group, because create_actions() makes just the
// grouped actions checkable.
constexpr unsigned CHK = action_def::checked;
// Adds the action to the window itself. A shortcut works only while its action belongs to some
// widget, so the rows for arrow keys, Space, Tab and Escape, which are in no menu or tool bar
// built here, need this flag to react at all.
constexpr unsigned WIN = action_def::window;
constexpr unsigned OFF = action_def::disabled;

// Tools group order (object names).
const char *const tool_order[] = {
    "actions_select", "actions_edit_node", "actions_hand", "actions_zoom", "actions_connection",
    "actions_polyline", "actions_ground_plane", "actions_circle", "actions_rectangle",
    "actions_polygon", "actions_text", "actions_pin", "actions_padvia", "actions_add",
    "actions_port", "actions_set_origin", "actions_ruler", "actions_add_power",
    "actions_edit_component",
};
}

win_main *main_window() { return the_main_window; }

// To add an action, add a row here, a member named a_ plus the id, and a slot without arguments.
// Row order fixes the order in which actions are created and join mode_group and node_group; the
// drawing tools take their order from tool_order instead. The table is built on the first call and
// shared afterwards.
const QVector<action_def> &win_main::action_table()
{
    // Several rows may lead to one slot: new_project and file_new_prj both run file_new_prj, one
    // for the tool bar with an icon, the other for the New submenu. Only one of such a pair
    // carries the shortcut, since Qt treats the same key on two active actions as ambiguous and
    // triggers neither.
    static const QVector<action_def> table = {
        ROW(new_project, T("New Project"), nullptr, 0, ":/Resources/page_white.png", "file_new_prj", no_group, 0),
        ROW(file_new_prj, T("Project"), T("Ctrl+N"), 0, ":/Resources/page_white.png", "file_new_prj", no_group, 0),
        ROW(file_new_ssf, T("Schematic Symbol"), nullptr, 0, NOICON, "file_new_ssf", no_group, 0),
        ROW(file_new_pff, T("PCB Footprint"), nullptr, 0, NOICON, "file_new_pff", no_group, 0),
        ROW(open_project, T("Open Project"), nullptr, 0, ":/Resources/folder_page_white.png", "file_open_prj", no_group, 0),
        ROW(file_open_prj, T("Project"), T("Ctrl+O"), 0, ":/Resources/folder_page_white.png", "file_open_prj", no_group, 0),
        ROW(file_open_ssf, T("Schematic Symbol"), nullptr, 0, NOICON, "file_open_ssf", no_group, 0),
        ROW(file_open_pff, T("PCB Footprint"), nullptr, 0, NOICON, "file_open_pff", no_group, 0),
        ROW(file_open_examples, T("Examples"), nullptr, 0, NOICON, "file_open_examples", no_group, 0),
        ROW(file_close, T("&Close"), nullptr, 0, NOICON, "file_close", no_group, 0),
        ROW(file_save, T("&Save"), T("Ctrl+S"), 0, ":/Resources/disk.png", "file_save", no_group, 0),
        ROW(file_save_as, T("Save &As..."), T("Ctrl+A"), 0, NOICON, "file_save_as", no_group, 0),
        ROW(file_print, T("&Print..."), T("Ctrl+P"), 0, ":/Resources/printer.png", "file_print", no_group, 0),
        ROW(file_print_to_pdf, T("Print to PDF"), nullptr, 0, NOICON, "file_print_to_pdf", no_group, 0),
        ROW(file_recent_1, "", nullptr, 0, NOICON, "file_recent_1", no_group, UNTR),
        ROW(file_recent_2, "", nullptr, 0, NOICON, "file_recent_2", no_group, UNTR),
        ROW(file_recent_3, "", nullptr, 0, NOICON, "file_recent_3", no_group, UNTR),
        ROW(file_recent_4, "", nullptr, 0, NOICON, "file_recent_4", no_group, UNTR),
        ROW(file_exit, T("E&xit"), T("Ctrl+Q"), 0, NOICON, "close", no_group, 0),
        ROW(edit_undo, T("&Undo"), T("Ctrl+Z"), 0, ":/Resources/arrow_undo.png", "edit_undo", no_group, 0),
        ROW(edit_redo, T("&Redo"), T("Ctrl+Y"), 0, ":/Resources/arrow_redo.png", "edit_redo", no_group, 0),
        ROW(edit_undo_redo_history, T("&Undo/Redo history"), nullptr, 0, NOICON, "edit_undo_redo_history", no_group, 0),
        ROW(edit_cut, T("Cu&t"), T("Ctrl+X"), 0, ":/Resources/cut.png", "edit_cut", no_group, 0),
        ROW(edit_copy, T("&Copy"), T("Ctrl+C"), 0, ":/Resources/page_copy.png", "edit_copy", no_group, 0),
        ROW(edit_paste, T("&Paste"), T("Ctrl+V"), 0, ":/Resources/page_paste.png", "edit_paste", no_group, 0),
        ROW(edit_delete, T("&Delete"), nullptr, Qt::Key_Delete, NOICON, "edit_delete", no_group, 0),
        ROW(edit_duplicate, T("Duplicate"), T("Ctrl+D"), 0, NOICON, "edit_duplicate", no_group, 0),
        ROW(edit_select_t, T("Select Track"), nullptr, 0, NOICON, "edit_select_t", no_group, 0),
        ROW(edit_select_c, T("Select Connected Tracks"), nullptr, 0, NOICON, "edit_select_c", no_group, 0),
        ROW(edit_select_n, T("Select Net"), nullptr, 0, NOICON, "edit_select_n", no_group, 0),
        ROW(edit_select_all, T("Select All"), nullptr, 0, NOICON, "edit_select_all", no_group, 0),
        ROW(edit_properties, T("Properties"), nullptr, 0, NOICON, "edit_properties", no_group, 0),
        ROW(edit_change_side, T("Change Footprint Side"), nullptr, 0, NOICON, "edit_change_side", no_group, 0),
        ROW(edit_ground_planes_sketch_mode_on, T("Ground Planes Sketch Mode On"), nullptr, 0, NOICON, "edit_ground_planes_sketch_mode_on", no_group, 0),
        ROW(edit_find, T("&Find Component"), T("Ctrl+F"), 0, ":/Resources/find.png", "edit_find", no_group, 0),
        ROW(editor_find, T("&Find"), nullptr, 0, ":/Resources/find.png", "editor_find", no_group, 0),
        ROW(editor_style, T("Style"), nullptr, 0, ":/Resources/style.png", "editor_style", no_group, 0),
        ROW(project_documents_manager, T("Documents Manager"), nullptr, 0, NOICON, "project_documents_manager", no_group, 0),
        ROW(documents_layers, T("Layers"), nullptr, 0, NOICON, "documents_layers", no_group, 0),
        ROW(documents_grid, T("Grid"), nullptr, 0, ":/Resources/grid.png", "documents_grid", no_group, 0),
        ROW(documents_artistic_grid, T("Artistic Grid"), nullptr, 0, ":/Resources/grid.png", "documents_artistic_grid", no_group, 0),
        ROW(documents_style, T("Style"), nullptr, 0, ":/Resources/style_edit.png", "documents_style", no_group, 0),
        ROW(documents_page, T("Page Format and Labelling"), nullptr, 0, NOICON, "documents_page", no_group, 0),
        ROW(documents_realtime_drc, T("Realtime DRC"), nullptr, 0, NOICON, "documents_realtime_drc", no_group, 0),
        ROW(documents_insulation_check, T("Insulation Check"), nullptr, 0, ":/Resources/drc.png", "documents_insulation_check", no_group, 0),
        ROW(documents_clean_up, T("Clean Up"), nullptr, 0, NOICON, "documents_clean_up", no_group, 0),
        ROW(documents_update_netlist, T("Update Netlist"), nullptr, 0, ":/Resources/lightning.png", "documents_update_netlist", no_group, 0),
        ROW(documents_fill_ground_planes, T("Fill Ground Planes"), T("B"), 0, NOICON, "documents_fill_ground_planes", no_group, WIN),
        ROW(documents_component_properties, T("Properties"), nullptr, 0, NOICON, "documents_component_properties", no_group, 0),
        ROW(documents_report, T("Report NC"), nullptr, 0, NOICON, "documents_report", no_group, 0),
        ROW(actions_mode_drag, "Drag Mode", nullptr, 0, NOICON, "actions_mode_drag", mode_group, UNTR | CHK | WIN),
        ROW(actions_mode_move, "Move Mode", nullptr, 0, NOICON, "actions_mode_move", mode_group, UNTR | WIN),
        ROW(actions_edit_node_all_layers, "All layers", nullptr, 0, NOICON, "actions_edit_node_all_layers", node_group, UNTR | CHK | WIN),
        ROW(actions_edit_node_active_layer, "Active layer", nullptr, 0, NOICON, "actions_edit_node_active_layer", node_group, UNTR | WIN),
        ROW(actions_escape, "", nullptr, Qt::Key_Escape, NOICON, "actions_escape", no_group, UNTR | WIN),
        ROW(actions_polyline, T("Insert Polyline"), nullptr, 0, ":/Resources/draw_polyline.png", "actions_polyline", tools_group, 0),
        ROW(actions_ground_plane, T("Ground Plane"), nullptr, 0, ":/Resources/ground_plane.png", "actions_ground_plane", tools_group, 0),
        ROW(actions_polygon, T("Insert Polygon"), nullptr, 0, ":/Resources/draw_polygon.png", "actions_polygon", tools_group, 0),
        ROW(actions_circle, T("Insert Circle"), nullptr, 0, ":/Resources/draw_circle.png", "actions_circle", tools_group, 0),
        ROW(actions_rectangle, T("Insert Rectangle"), nullptr, 0, ":/Resources/draw_rect.png", "actions_rectangle", tools_group, 0),
        ROW(actions_hand, T("Hand"), nullptr, 0, ":/Resources/hand.png", "actions_hand", tools_group, 0),
        ROW(actions_add, T("Insert Component"), nullptr, 0, ":/Resources/chip.png", "actions_add", tools_group, 0),
        ROW(actions_connection, "Insert Wire", nullptr, 0, ":/Resources/wire.png", "actions_connection", tools_group, UNTR),
        ROW(mainwindow_select_tab, "", T("Tab"), 0, NOICON, "mainwindow_select_tab", no_group, WIN),
        ROW(mainwindow_select_spacebar, "", nullptr, Qt::Key_Space, NOICON, "mainwindow_select_spacebar", no_group, WIN),
        ROW(mainwindow_panUp, "", nullptr, Qt::Key_Up, NOICON, "mainwindow_panUp", no_group, WIN),
        ROW(mainwindow_panDown, "", nullptr, Qt::Key_Down, NOICON, "mainwindow_panDown", no_group, WIN),
        ROW(mainwindow_panLeft, "", nullptr, Qt::Key_Left, NOICON, "mainwindow_panLeft", no_group, WIN),
        ROW(mainwindow_panRight, "", nullptr, Qt::Key_Right, NOICON, "mainwindow_panRight", no_group, WIN),
        ROW(mainwindow_zoom_in, "", nullptr, Qt::Key_PageUp, NOICON, "mainwindow_zoom_in", no_group, WIN),
        ROW(mainwindow_zoom_out, "", nullptr, Qt::Key_PageDown, NOICON, "mainwindow_zoom_out", no_group, WIN),
        ROW(actions_select, T("Select"), nullptr, 0, ":/Resources/cursor_blue.png", "actions_select", tools_group, 0),
        ROW(actions_edit_node, T("Node Edit"), nullptr, 0, ":/Resources/chart_line.png", "actions_edit_node", tools_group, 0),
        ROW(actions_text, T("Insert Text"), nullptr, 0, ":/Resources/font.png", "actions_text", tools_group, 0),
        ROW(actions_pin, T("Insert Pin"), nullptr, 0, ":/Resources/flag_blue.png", "actions_pin", tools_group, 0),
        ROW(actions_padvia, T("Insert Pad/Via"), nullptr, 0, ":/Resources/pad.png", "actions_padvia", tools_group, 0),
        ROW(actions_port, T("Insert Module Port"), nullptr, 0, ":/Resources/tag_blue.png", "actions_port", tools_group, 0),
        ROW(actions_set_origin, T("Set Origin"), nullptr, 0, ":/Resources/set_origin.png", "actions_set_origin", tools_group, 0),
        ROW(actions_ruler, T("Ruler"), nullptr, 0, ":/Resources/ruler.png", "actions_ruler", tools_group, 0),
        ROW(actions_add_power, T("Insert Power"), nullptr, 0, ":/Resources/power.png", "actions_add_power", tools_group, 0),
        ROW(actions_edit_component, T("Component Edit"), nullptr, 0, ":/Resources/wand.png", "actions_edit_component", tools_group, 0),
        ROW(actions_zoom, T("Zoom"), T("Ctrl+H"), 0, ":/Resources/magnifier.png", "actions_zoom", tools_group, 0),
        ROW(actions_zoom_to_all, T("Zoom to All"), nullptr, 0, ":/Resources/magnifier_all.png", "actions_zoom_to_all", no_group, 0),
        ROW(edit_position, T("Edit Position"), nullptr, 0, NOICON, "edit_position", no_group, 0),
        ROW(actions_rotate_r, T("Rotate Right"), T("Ctrl+R"), 0, ":/Resources/shape_rotate_clockwise.png", "actions_rotate_r", no_group, 0),
        ROW(actions_rotate_l, T("Rotate Left"), T("Ctrl+L"), 0, ":/Resources/shape_rotate_anticlockwise.png", "actions_rotate_l", no_group, 0),
        ROW(actions_mirror_h, T("Mirror Horizontal"), nullptr, 0, ":/Resources/shape_flip_horizontal.png", "actions_mirror_h", no_group, 0),
        ROW(actions_mirror_v, T("Mirror Vertical"), nullptr, 0, ":/Resources/shape_flip_vertical.png", "actions_mirror_v", no_group, 0),
        ROW(actions_wire_width, T("Wire Width"), nullptr, 0, NOICON, "actions_wire_width", no_group, 0),
        ROW(output_spice, T("Spice Netlist File"), nullptr, 0, NOICON, "output_spice", no_group, 0),
        ROW(output_bom, T("Bill of Materials"), nullptr, 0, NOICON, "output_bom", no_group, 0),
        ROW(output_gerber, T("Gerber"), nullptr, 0, NOICON, "output_gerber", no_group, 0),
        ROW(output_drill, T("Drill"), nullptr, 0, NOICON, "output_drill", no_group, 0),
        ROW(output_board_and_drills, T("Board and Drills"), nullptr, 0, NOICON, "output_board_and_drills", no_group, 0),
        ROW(output_fab_package, T("Fabrication Package..."), nullptr, 0, NOICON, "output_fab_package", no_group, 0),
        ROW(documents_colours, T("Colours"), nullptr, 0, ":/Resources/color_swatch.png", "documents_colours", no_group, 0),
        ROW(documents_workspace, T("Workspace"), nullptr, 0, NOICON, "documents_workspace", no_group, 0),
        ROW(tools_options, T("Options"), nullptr, 0, ":/Resources/wrench.png", "tools_options", no_group, 0),
        ROW(tools_library_info, T("Library Info"), nullptr, 0, NOICON, "tools_library_info", no_group, 0),
        ROW(tools_import_library, T("Import Library..."), nullptr, 0, NOICON, "tools_import_library", no_group, 0),
        ROW(tools_footprint_generator, T("Footprint Generator..."), nullptr, 0, NOICON, "tools_footprint_generator", no_group, 0),
        ROW(tools_general_default_settings, T("Default settings"), nullptr, 0, NOICON, "tools_general_default_settings", no_group, 0),
        ROW(tools_xml_editor, T("XML editor"), nullptr, 0, NOICON, "tools_xml_editor", no_group, 0),
        ROW(tools_char_editor, T("Char editor"), nullptr, 0, NOICON, "tools_char_editor", no_group, 0),
        ROW(tools_length_unit_converter, T("Length unit converter"), nullptr, 0, NOICON, "tools_length_unit_converter", no_group, 0),
        ROW(help_user_manual, T("User Manual"), T("F1"), 0, ":/Resources/manual.png", "help_user_manual", no_group, OFF),
        ROW(help_web, T("Molvex on the web"), nullptr, 0, ":/Resources/house.png", "help_web", no_group, 0),
        ROW(help_email, T("E-Mail to us"), nullptr, 0, ":/Resources/email.png", "help_email", no_group, 0),
        ROW(help_about, T("&About"), nullptr, 0, ":/Resources/information.png", "help_about", no_group, 0),
        ROW(connection_finish_here, T("Finish here"), nullptr, 0, NOICON, "connection_finish_here", no_group, 0),
        ROW(connection_finish_on_via, T("Finish on via"), nullptr, 0, NOICON, "connection_finish_on_via", no_group, 0),
        ROW(connection_exit, T("Exit"), nullptr, 0, NOICON, "connection_exit", no_group, 0),
        ROW(edit_node_delete, T("Delete Node"), nullptr, 0, NOICON, "edit_node_delete", no_group, 0),
        ROW(edit_component_rotate_r, T("Rotate Right"), nullptr, 0, NOICON, "edit_component_rotate_r", no_group, 0),
        ROW(edit_component_rotate_l, T("Rotate Left"), nullptr, 0, NOICON, "edit_component_rotate_l", no_group, 0),
        ROW(edit_component_pad, T("Properties"), nullptr, 0, NOICON, "edit_component_pad", no_group, 0),
        ROW(edit_node_insert, T("Insert Node"), nullptr, 0, NOICON, "edit_node_insert", no_group, 0),
    };
    return table;
}

#undef ROW
#undef NOICON

// The order of the steps matters. The settings object comes before the first read from the store,
// the unit before the status bar that displays it, the actions before the menus and tool bars that
// hold them, and the tool bars before restoreState(), which can only place bars that exist.
win_main::win_main(QWidget *parent) : QMainWindow(parent)
{
    // Set before anything else, so code that runs during construction already gets this window
    // from main_window(), although at that point most of its members are not built yet.
    the_main_window = this;
    hide();
    settings_ = new QSettings(QStringLiteral("Varno"), QStringLiteral("Molvex"), this);

    read_geometry();
    setWindowFlags(Qt::Window);
    setWindowTitle(tr("Molvex"));
    setMinimumSize(400, 400);

    // Has to precede create_status_bar(), which selects the entry of the unit box from
    // current_unit. The store keeps the unit's name, and a first start falls back to "mm".
    globals().current_unit = unit_index(stored_text(store(), QStringLiteral("measure_unit"), QStringLiteral("mm")));

    create_actions();
    create_menus();
    create_tool_bars();
    create_status_bar();

    // Qt matches saved tool bars by object name and compares the version number with the one given
    // to saveState(). If the version differs, nothing is restored and the layout just built stays,
    // so raising window_state_version discards old layouts.
    restoreState(stored_bytes(store(), QStringLiteral("win_state")), globals().window_state_version);
    // Comes after create_actions(), because it ends by writing the recent files into their four
    // actions.
    read_preferences();

    design_settings &s = globals().settings;
    s.fill_names();
    s.reset_to_factory();
    s.apply();

    // Puts the finished window into its state without a file and fills the menu bar for the first
    // time. It touches actions, menus and status-bar widgets, so all of them must have been
    // created by now.
    change_file_type(FILE_NONE);
    load_font();

    // setChecked() emits toggled() but not triggered(), and the slots are connected to
    // triggered(). The marks are therefore set here without running the mode slots.
    a_actions_mode_drag->setChecked(true);
    a_actions_edit_node_all_layers->setChecked(true);
    install_main_tool_window();
    autosave = new autosaver(*this);
}

// The body runs before QMainWindow deletes its children, so the tool bars, the settings object and
// the window's own geometry can still be used here. Saving them any later would find them gone.
win_main::~win_main()
{
    // The document widgets go first, while the window can still take their
    // last signals; the documents themselves stay with the process state.
    destroy_document_widgets();
    install_tool_window(nullptr);
    write_geometry();
    // Forces the values written just above out to permanent storage now, rather than leaving it to
    // the deletion of the settings object along with the window's other children.
    settings_->sync();
    // Clears the pointer only if it still names this window. Had a second window been constructed
    // meanwhile, the pointer would belong to that one and must survive.
    if (the_main_window == this)
        the_main_window = nullptr;
}

// ---------------------------------------------------------------------------
// Construction

void win_main::read_geometry()
{
    // Both tests are needed. write_geometry() stores 0 x 0 for a maximized window, and Qt calls a
    // size of 0 x 0 valid but empty, so isValid() alone would let it through and the window would
    // open with no size instead of maximized.
    const QSize size = stored_size(store(), QStringLiteral("win_size"));
    if (size.isValid() && !size.isEmpty()) {
        QPoint pos = stored_point(store(), QStringLiteral("win_pos"), QPoint(0, 0));
        // A window stored on a screen that is gone comes back at the origin
        // instead of opening where nobody can see it.
        const QRect stored(pos, size);
        // Any overlap with any screen counts. On a single 1920 x 1080 screen a window stored at x
        // = 1900 and y = 0 still shows 20 pixels and keeps its place, while one stored at x = 1920
        // has none and is moved to the origin.
        bool visible = false;
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->geometry().intersects(stored))
                visible = true;
        if (!visible && !QGuiApplication::screens().isEmpty())
            pos = QPoint(0, 0);
        resize(size);
        // pos() and move() both include the window frame and size() and resize() both leave it
        // out, so saving and restoring in turn does not make the window creep by the height of its
        // title bar.
        move(pos);
    } else {
        // Maximized; the normal geometry behind it is three quarters of the
        // screen, which is also what shows where nothing maximizes windows.
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            // Multiplying before dividing keeps the whole-number result exact. An available area
            // of 1920 x 1040 at the origin gives 1440 x 780, and centring it puts the top left
            // corner at (240, 130).
            QRect normal(0, 0, avail.width() * 3 / 4, avail.height() * 3 / 4);
            normal.moveCenter(avail.center());
            resize(normal.size());
            move(normal.topLeft());
        }
        // The existing state bits are kept and the maximized bit is added. The window is not
        // visible yet, so Qt applies the state when it is first shown, and the size and position
        // set above remain as the normal geometry.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

// Counterpart of read_geometry() and of the restoreState() call in the constructor; keys and
// version number have to agree with those readers. The destructor calls it while the tool bars
// still exist.
void win_main::write_geometry()
{
    store().setValue(QStringLiteral("win_pos"), pos());
    // The 0 x 0 is a marker, not a size: it makes the next start open maximized. The normal size
    // behind a maximized window is not kept, so the next start works it out afresh from the
    // screen.
    store().setValue(QStringLiteral("win_size"), isMaximized() ? QSize(0, 0) : size());
    store().setValue(QStringLiteral("win_state"), saveState(globals().window_state_version));
}

// Each value has a default that applies when the store has none, so a first start needs no
// preparation. The actions must exist already, because the recent files are shown through them at
// the end.
void win_main::read_preferences()
{
    app_state &g = globals();
    const QString projects = QDir::toNativeSeparators(current_examples_folder());
    g.directory_prj = stored_text(store(), QStringLiteral("directory_prj"), projects);
    g.environment_language = stored_text(store(), QStringLiteral("environment_language"), QStringLiteral("English"));
    g.y_axis_is_up = stored_bool(store(), QStringLiteral("y_axis_is_up"), true);
    g.recent_files.clear();
    // Keys run from recent_file_1 to recent_file_4, and an absent one adds an empty string. The
    // list therefore ends up with four entries in stored order, the unused ones empty and later
    // hidden.
    for (int i = 1; i <= 4; ++i)
        g.recent_files.append(stored_text(store(), QStringLiteral("recent_file_%1").arg(i), QString()));
    update_recent_actions();
}

// Turns each row of action_table() into a QAction owned by the window and stores it in the member
// the row names. Those members are unset before this runs, so menus, tool bars and enabling code
// all depend on it having been called.
void win_main::create_actions()
{
    tools_group = new QActionGroup(this);
    mode_group = new QActionGroup(this);
    node_group = new QActionGroup(this);
    for (const action_def &d : action_table()) {
        const QString text = (d.flags & action_def::untranslated) ? QString::fromLatin1(d.text) : tr_text(d.text);
        QAction *a = new QAction(text, this);
        a->setObjectName(QLatin1String(d.id));
        if (d.icon)
            a->setIcon(QIcon(QLatin1String(d.icon)));
        // A shortcut text takes precedence over a key code, and a row with neither gets no
        // shortcut. The text is translated as well, so a translation may assign other keys, while
        // key codes stay the same in every language.
        if (d.shortcut)
            a->setShortcut(QKeySequence(tr_text(d.shortcut)));
        else if (d.key)
            a->setShortcut(QKeySequence(d.key));
        // Has to come before setChecked() below, which needs a checkable action to have an effect.
        // Rows in no group stay plain commands.
        if (d.group != action_def::no_group)
            a->setCheckable(true);
        // Only the mode and node actions join their groups inside this loop. The drawing tools
        // wait for the loop over tool_order below, as their order in the group is not the order of
        // the table.
        if (d.group == action_def::mode_group)
            mode_group->addAction(a);
        if (d.group == action_def::node_group)
            node_group->addAction(a);
        if (d.flags & action_def::checked)
            a->setChecked(true);
        if (d.flags & action_def::disabled)
            a->setEnabled(false);
        if (d.flags & action_def::window)
            addAction(a);
        // The leading "1" is the code Qt's SLOT() macro puts in front of a signature. A row with
        // slot "file_save" becomes "1file_save()", and the Exit row becomes "1close()", the slot
        // inherited from QWidget, so Exit passes through closeEvent() like the window's close
        // button.
        const QByteArray slot = QByteArray("1") + d.slot + "()";   // as SLOT() writes it
        connect(a, SIGNAL(triggered()), this, slot.constData());
        this->*(d.member) = a;
    }
    // Finds the tools by object name among the window's direct children, so each name in
    // tool_order must equal the id of a row. A tool row missing from tool_order would be checkable
    // but outside the group, and would stay checked beside another tool.
    for (const char *name : tool_order)
        tools_group->addAction(findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    tools_group->setExclusive(true);
    mode_group->setExclusive(true);
    node_group->setExclusive(true);
    // Starts empty. menu_part_update() deletes this group and makes a new one whenever the parts
    // change, so nothing should keep a copy of the pointer.
    part_group = new QActionGroup(this);
}

// The menus only borrow the actions, which belong to the window; one action can therefore stand in
// several menus and look the same in each. Nothing is put into the menu bar here: set_menu_bar()
// does that with the selection that suits the open file.
void win_main::create_menus()
{
    menu_file = new QMenu(tr("&File"), this);
    menu_new = menu_file->addMenu(tr("&New"));
    menu_new->addActions({a_file_new_prj, a_file_new_ssf, a_file_new_pff});
    menu_open = menu_file->addMenu(tr("&Open"));
    menu_open->addActions({a_file_open_prj, a_file_open_ssf, a_file_open_pff});
    menu_file->addSeparator();
    menu_file->addAction(a_file_open_examples);
    menu_file->addSeparator();
    menu_file->addAction(a_file_close);
    menu_file->addSeparator();
    menu_file->addActions({a_file_save, a_file_save_as});
    menu_file->addSeparator();
    menu_file->addActions({a_file_print, a_file_print_to_pdf});
    recent_separator = menu_file->addSeparator();
    menu_file->addActions({a_file_recent_1, a_file_recent_2, a_file_recent_3, a_file_recent_4});
    menu_file->addSeparator();
    menu_file->addAction(a_file_exit);
    connect(menu_file, &QMenu::aboutToShow, this, &win_main::menu_file_open);

    menu_transform = new QMenu(tr("Transform"), this);
    menu_transform->addActions({a_actions_rotate_r, a_actions_rotate_l});
    menu_transform->addSeparator();
    menu_transform->addActions({a_actions_mirror_h, a_actions_mirror_v});

    menu_edit = new QMenu(tr("&Edit"), this);
    menu_edit->addActions({a_edit_undo, a_edit_redo, a_edit_undo_redo_history});
    menu_edit->addSeparator();
    menu_edit->addActions({a_edit_cut, a_edit_copy, a_edit_paste});
    menu_edit->addSeparator();
    menu_edit->addActions({a_actions_mode_drag, a_actions_mode_move});
    menu_edit->addSeparator();
    menu_edit->addActions({a_edit_select_t, a_edit_select_c, a_edit_select_n, a_edit_select_all});
    menu_edit->addSeparator();
    menu_edit->addActions({a_edit_delete, a_edit_duplicate, a_edit_position});
    menu_edit->addSeparator();
    menu_edit->addAction(a_edit_find);
    menu_edit->addSeparator();
    menu_edit->addMenu(menu_transform);
    menu_edit->addSeparator();
    menu_edit->addAction(a_edit_change_side);
    menu_edit->addSeparator();
    menu_edit->addAction(a_edit_ground_planes_sketch_mode_on);
    menu_edit->addSeparator();
    menu_edit->addAction(a_edit_properties);

    // The insertion tools in the order of the Drawing tool bar; each shows
    // enabled or not as its tool button does.
    menu_insert = new QMenu(tr("&Insert"), this);
    menu_insert->addActions({a_actions_add, a_actions_add_power, a_actions_port});
    menu_insert->addSeparator();
    menu_insert->addActions({a_actions_connection, a_actions_text, a_actions_polyline, a_actions_circle,
                             a_actions_rectangle, a_actions_polygon, a_actions_ground_plane});
    menu_insert->addSeparator();
    menu_insert->addActions({a_actions_pin, a_actions_padvia});

    menu_project = new QMenu(tr("&Project"), this);
    // The project menu is filled when it opens, and only if project_menu_dirty is set, because its
    // entries follow the tabs.
    connect(menu_project, &QMenu::aboutToShow, this, &win_main::menu_project_open);
    // Created without a title, since the title depends on the file: change_file_type() calls it
    // Document, Symbol or Footprint. Its entries are put in afresh on each opening by
    // menu_document_open().
    menu_document = new QMenu(QString(), this);
    connect(menu_document, &QMenu::aboutToShow, this, &win_main::menu_document_open);
    menu_part = new QMenu(tr("Part"), this);
    // Stays disabled until menu_part_update() finds more than one part to choose from.
    menu_part->setEnabled(false);

    menu_output = new QMenu(tr("&Output"), this);
    menu_output->addSeparator();
    menu_output->addAction(a_output_bom);
    menu_output->addSeparator();
    menu_output->addActions({a_output_gerber, a_output_drill, a_output_board_and_drills});
    menu_output->addSeparator();
    menu_output->addAction(a_output_fab_package);

    menu_tools = new QMenu(tr("&Tools"), this);
    menu_tools->addActions({a_tools_options, a_tools_general_default_settings});
    menu_tools->addSeparator();
    menu_tools->addActions({a_tools_xml_editor, a_tools_char_editor, a_tools_library_info, a_tools_import_library,
                             a_tools_footprint_generator});
    menu_tools->addSeparator();
    menu_tools->addAction(a_tools_length_unit_converter);

    menu_help = new QMenu(tr("&Help"), this);
    menu_help->addAction(a_help_user_manual);
    menu_help->addSeparator();
    menu_help->addActions({a_help_web, a_help_email});
    menu_help->addSeparator();
    menu_help->addAction(a_help_about);

    menu_sch_context = new QMenu(tr("&Edit"), this);
    menu_sch_context->addActions({a_edit_select_t, a_edit_select_c, a_edit_select_n, a_edit_select_all});
    menu_sch_context->addSeparator();
    menu_sch_context->addActions({a_edit_delete, a_edit_duplicate, a_edit_position});
    menu_sch_context->addSeparator();
    menu_sch_context->addMenu(menu_transform);
    menu_sch_context->addSeparator();
    menu_sch_context->addAction(a_edit_properties);

    menu_pcb_context = new QMenu(tr("&Edit"), this);
    menu_pcb_context->addActions({a_edit_select_t, a_edit_select_c, a_edit_select_n, a_edit_select_all});
    menu_pcb_context->addSeparator();
    menu_pcb_context->addActions({a_edit_delete, a_edit_duplicate, a_edit_position});
    menu_pcb_context->addSeparator();
    menu_pcb_context->addMenu(menu_transform);
    menu_pcb_context->addSeparator();
    menu_pcb_context->addAction(a_actions_wire_width);
    menu_pcb_context->addSeparator();
    menu_pcb_context->addAction(a_edit_change_side);
    menu_pcb_context->addSeparator();
    menu_pcb_context->addActions({a_documents_fill_ground_planes, a_edit_ground_planes_sketch_mode_on});
    menu_pcb_context->addSeparator();
    menu_pcb_context->addAction(a_edit_properties);

    menu_text_context = new QMenu(tr("&Edit"), this);
    menu_text_context->addActions({a_edit_undo, a_edit_redo});
    menu_text_context->addSeparator();
    menu_text_context->addActions({a_edit_cut, a_edit_copy, a_edit_paste});
    menu_text_context->addSeparator();
    menu_text_context->addAction(a_editor_find);
    menu_text_context->addSeparator();
    menu_text_context->addAction(a_editor_style);

    menu_sch_wire = new QMenu(this);
    menu_sch_wire->addAction(a_connection_finish_here);
    menu_sch_wire->addSeparator();
    menu_sch_wire->addAction(a_connection_exit);

    menu_pcb_wire = new QMenu(this);
    menu_pcb_wire->addActions({a_connection_finish_here, a_connection_finish_on_via});
    menu_pcb_wire->addSeparator();
    menu_pcb_wire->addAction(a_actions_wire_width);
    menu_pcb_wire->addSeparator();
    menu_pcb_wire->addAction(a_connection_exit);

    menu_node_edit = new QMenu(QString(), this);
    connect(menu_node_edit, &QMenu::aboutToShow, this, &win_main::menu_edit_node_open);
    menu_component_edit = new QMenu(QString(), this);
    connect(menu_component_edit, &QMenu::aboutToShow, this, &win_main::menu_edit_component_open);

    // This menu and menu_node go under the Select and Node Edit buttons in create_tool_bars(),
    // which is why the menus must be built before the tool bars.
    menu_mode = new QMenu(this);
    menu_mode->addActions({a_actions_mode_drag, a_actions_mode_move});
    menu_node = new QMenu(this);
    menu_node->addActions({a_actions_edit_node_all_layers, a_actions_edit_node_active_layer});
}

void win_main::create_tool_bars()
{
    toolbar_standard = addToolBar(tr("Standard"));
    // The object names "S", "Z" and "D" identify the bars in the saved window state. They must
    // stay unique and unchanged, or restoreState() no longer recognises a bar and the user's
    // placing of it is lost.
    toolbar_standard->setObjectName(QStringLiteral("S"));
    toolbar_standard->addActions({a_new_project, a_open_project, a_file_save, a_file_print});

    toolbar_zoom = addToolBar(tr("Zoom"));
    toolbar_zoom->setObjectName(QStringLiteral("Z"));
    toolbar_zoom->addActions({a_actions_zoom, a_actions_zoom_to_all, a_actions_hand, a_actions_set_origin,
                              a_actions_ruler});

    toolbar_drawing = addToolBar(tr("Drawing"));
    toolbar_drawing->setObjectName(QStringLiteral("D"));
    toolbar_drawing->addActions({a_actions_select, a_actions_edit_node, a_actions_connection, a_actions_text,
                                 a_actions_polyline, a_actions_circle, a_actions_rectangle, a_actions_polygon,
                                 a_actions_ground_plane, a_actions_pin, a_actions_padvia, a_actions_add,
                                 a_actions_port, a_actions_add_power, a_actions_edit_component,
                                 a_documents_update_netlist});
    const QPair<QAction *, QMenu *> buttons[] = {{a_actions_select, menu_mode}, {a_actions_edit_node, menu_node}};
    for (const auto &b : buttons) {
        // Qt creates the button for an action itself and hands it out as a plain widget. The cast
        // also covers the case that there is no button or one of another kind, and then no menu is
        // attached.
        if (auto *button = qobject_cast<QToolButton *>(toolbar_drawing->widgetForAction(b.first))) {
            button->setMenu(b.second);
            // A short click runs the tool as usual, and the menu opens only when the button is
            // held down. An instant popup would take the click away from the tool.
            button->setPopupMode(QToolButton::DelayedPopup);
        }
    }
}

void win_main::create_status_bar()
{
    QStatusBar *bar = statusBar();
    bar->setFixedHeight(25);

    sb_layer_box = new QComboBox(bar);
    sb_layer_box->setObjectName(QStringLiteral("sb_layer_box"));
    // Without focus the box cannot take the keyboard away from the drawing when the user picks a
    // layer.
    sb_layer_box->setFocusPolicy(Qt::NoFocus);
    // Wide enough for the longest layer name whenever it is refilled, so the
    // status bar never shows a name cut short.
    sb_layer_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Its list draws plain rows: drawn as menu entries they keep a column
    // for a tick and cut "CopperBottom" short in a list of the box's width.
    sb_layer_box->setItemDelegate(new QStyledItemDelegate(sb_layer_box));
    sb_layer_box->hide();
    // This signal also fires when code changes the index, not only when the user does.
    // sb_refresh() therefore has to silence it while refilling the box.
    connect(sb_layer_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_main::sb_layer_changed);
    bar->addPermanentWidget(sb_layer_box);

    sb_grid_button = new QToolButton(bar);
    sb_grid_button->setObjectName(QStringLiteral("sb_grid_button"));
    sb_grid_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    sb_grid_button->setIcon(QIcon(QStringLiteral(":/Resources/grid.png")));
    sb_grid_button->setAutoRaise(true);
    sb_grid_button->setEnabled(false);
    // Connected to pressed(), which comes while the mouse button is still down, so the slot itself
    // has to raise the button again with setDown(false). The style button works the same way.
    connect(sb_grid_button, &QToolButton::pressed, this, &win_main::sb_grid_pressed);
    bar->addPermanentWidget(sb_grid_button);

    sb_style_button = new QToolButton(bar);
    sb_style_button->setObjectName(QStringLiteral("sb_style_button"));
    sb_style_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    sb_style_button->setIcon(QIcon(QStringLiteral(":/Resources/style_edit.png")));
    sb_style_button->setAutoRaise(true);
    sb_style_button->setEnabled(false);
    connect(sb_style_button, &QToolButton::pressed, this, &win_main::sb_style_pressed);
    bar->addPermanentWidget(sb_style_button);

    zoom_box = new Zoom(bar);
    zoom_box->setObjectName(QStringLiteral("zoom_box"));
    // Passes a function rather than a view, so the zoom box asks for the current view each time
    // and follows changes of tab without being told.
    zoom_box->current_view = [this] { return current_graphics_view(); };
    zoom_box->setEnabled(false);
    bar->addPermanentWidget(zoom_box);

    for (int i = 0; i < 4; ++i) {
        QLabel *l = new QLabel(bar);
        l->setObjectName(QStringLiteral("sb_label_%1").arg(i + 1));
        // With a set width the widgets beside the read-outs keep their places while the texts
        // change.
        l->setFixedWidth(125);
        l->setFrameStyle(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setMargin(0);
        sb_labels[i] = l;
        bar->addPermanentWidget(l);
    }

    sb_fill_label = new QLabel(tr("Ground Planes out of date"), bar);
    sb_fill_label->setObjectName(QStringLiteral("sb_fill_label"));
    sb_fill_label->setToolTip(tr("Document > Fill Ground Planes (B) fills them anew; outputs fill them first."));
    sb_fill_label->setFrameStyle(QFrame::StyledPanel);
    sb_fill_label->hide();
    bar->addPermanentWidget(sb_fill_label);

    sb_unit_box = new QComboBox(bar);
    sb_unit_box->setObjectName(QStringLiteral("sb_unit_box"));
    // Entries are added in unit order, so the index in the box is the unit index. Both
    // setCurrentIndex() below and sb_um_change() use it without conversion.
    for (int i = 0; i < length_unit_count; ++i)
        sb_unit_box->addItem(unit_name(i));
    sb_unit_box->setCurrentIndex(globals().current_unit);
    sb_unit_box->setEnabled(false);
    // Uses activated(), which reports only a choice made by the user. Setting the index from code
    // therefore neither writes the setting nor moves the focus.
    connect(sb_unit_box, QOverload<int>::of(&QComboBox::activated), this, &win_main::sb_um_change);
    bar->addPermanentWidget(sb_unit_box);
}

void win_main::load_font()
{
    // Every file of the font directory is one glyph; unreadable ones are
    // reported and skipped by the loader.
    load_vector_font(globals().vector_font_dir);
}

// ---------------------------------------------------------------------------
// Helpers

QWidget *win_main::current_view() const
{
    // The central widget is either a tab widget, whose current page is the view, or the view
    // itself. The result is null when there is no central widget or no tab, so callers test it.
    QWidget *c = centralWidget();
    if (auto *t = qobject_cast<QTabWidget *>(c))
        return t->currentWidget();
    return c;
}

void win_main::repaint_document()
{
    QWidget *v = current_view();
    if (!v)
        return;
    // A scroll area paints its contents on its viewport, and updating the area alone would leave
    // the drawing as it was. update() only schedules the repaint, so several calls in a row merge
    // into one.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(v))
        area->viewport()->update();
    else
        v->update();
}

void win_main::set_menu_bar(const QList<QMenu *> &menus)
{
    QMenuBar *bar = menuBar();
    // Takes the menus out of the bar without deleting them: they belong to the window and can be
    // put back later in another selection. In the state without a file, for example, only File,
    // Tools and Help are shown.
    bar->clear();
    for (QMenu *m : menus)
        bar->addMenu(m);
}

void win_main::update_recent_actions()
{
    QAction *recent[4] = {a_file_recent_1, a_file_recent_2, a_file_recent_3, a_file_recent_4};
    const QStringList &files = globals().recent_files;
    for (int i = 0; i < 4; ++i) {
        // value() gives an empty string beyond the end of the list, so fewer than four recent
        // files need no special case and their actions are simply hidden.
        const QString path = files.value(i);
        // The menu shows the file name alone, while the full path travels in the action's data:
        // "boards/amp.prj" reads "amp.prj". Code that needs to open the file has to use the data,
        // not the text.
        recent[i]->setText(QFileInfo(path).fileName());
        recent[i]->setData(path);
        recent[i]->setVisible(!path.isEmpty());
    }
}

// Returns true when the caller may go on and drop the open file, and false when it must stay open.
// A tool in progress is ended and the modified flag brought up first, so that the question is
// decided on the state after that operation.
bool win_main::maybe_save()
{
    const app_state &g = globals();
    if (g.open_file_type != FILE_NONE)
        end_tool_operation();
    if (!document_widgets().isEmpty())
        refresh_modified();
    // Nothing to save means no question. With no file open this is also the way out, because
    // change_file_type(FILE_NONE) clears the modified flag.
    if (!isWindowModified())
        return true;
    const QString text = g.open_file_type == FILE_PROJECT
        ? tr("The project %1 has been modified. Do you want to save it now?")
        : tr("The symbol %1 has been modified. Do you want to save it now?");
    // Escape keeps the file open, as Cancel does: a key pressed to get rid of
    // the box must never throw the changes away.
    const int answer = report_ask(text.arg(current_file_name),
                                  {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 2,
                                  QStringLiteral("Molvex"), report_kind::warning);
    // Answers are positions in the button list: 0 is Yes, 1 is No, 2 is Cancel. No lets the caller
    // discard the changes, and whatever is neither Yes nor No falls through to false and keeps the
    // file open.
    if (answer == 1)
        return true;
    // The outcome of saving becomes the answer, so when save_before_drop() returns false the file
    // stays open instead of being lost.
    if (answer == 0)
        return save_before_drop();
    return false;
}

// Both the Exit action and the window's own close button arrive here. The autosaver is told that
// the file is done with only after maybe_save() has agreed, so a cancelled close leaves autosaving
// as it was.
void win_main::closeEvent(QCloseEvent *event)
{
    if (maybe_save()) {
        if (autosave)
            autosave->file_done();
        event->accept();
    } else
        event->ignore();
}

// Sets what the window offers for a kind of file; it neither loads nor frees documents. FILE_NONE
// resets the whole frame and returns early, an unknown value changes nothing, and the other three
// enable the common commands. What depends on the current layer is left to update_tool_actions().
void win_main::change_file_type(int new_file_type)
{
    app_state &g = globals();
    QAction *tools_always[] = {a_actions_select, a_actions_hand, a_actions_edit_node, a_actions_polyline,
                               a_actions_circle, a_actions_rectangle, a_actions_polygon, a_actions_text};
    if (new_file_type == FILE_NONE) {
        g.open_file_type = FILE_NONE;
        setWindowTitle(QStringLiteral("Molvex"));
        setWindowModified(false);
        for (QAction *a : {a_file_close, a_file_save, a_file_save_as, a_file_print, a_file_print_to_pdf,
                           a_documents_update_netlist, a_documents_fill_ground_planes, a_documents_realtime_drc,
                           a_documents_insulation_check,
                           a_actions_zoom, a_actions_zoom_to_all})
            a->setEnabled(false);
        for (QAction *a : tools_group->actions())
            a->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{sb_grid_button, sb_style_button, sb_unit_box, zoom_box})
            w->setEnabled(false);
        // With nothing open the window looks as it did at start-up, whichever
        // document was current when the file closed: both tool bars and the
        // status-bar controls shown but disabled, no tool checked, no read-outs.
        // The tool bars an information page put away come back; those the
        // user hid stay hidden.
        if (tool_bars_away_for_page) {
            for (QToolBar *t : {toolbar_zoom, toolbar_drawing}) {
                t->setEnabled(true);
                t->show();
            }
            tool_bars_away_for_page = false;
        }
        // No checked tool means there is nothing to undo. Otherwise the policy goes back to
        // exclusive straight after the tool is unchecked, as the next file needs one tool at a
        // time again.
        if (QAction *checked = tools_group->checkedAction()) {
            // An exclusive group cannot be emptied; an optional one can, and
            // it forgets its checked action when doing so.
            tools_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            checked->setChecked(false);
            tools_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
        sb_layer_box->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{zoom_box, sb_grid_button, sb_style_button, sb_labels[0],
                                                           sb_labels[1], sb_labels[2], sb_labels[3], sb_unit_box})
            w->show();
        for (QLabel *l : sb_labels)
            l->clear();
        zoom_box->setEditText(QString());
        set_menu_bar({menu_file, menu_tools, menu_help});
        // Only drops the reference and deletes nothing. Later calls to slots such as
        // sb_layer_changed() or menu_document_open() see null and skip their work on a document.
        g.current_document = nullptr;
        return;
    }
    // Tested before open_file_type is written, so an unknown value leaves both the globals and the
    // enabled commands as they were.
    if (new_file_type != FILE_PROJECT && new_file_type != FILE_SYMBOL && new_file_type != FILE_FOOTPRINT)
        return;
    g.open_file_type = new_file_type;
    for (QAction *a : {a_file_close, a_file_save_as, a_file_print, a_file_print_to_pdf, a_actions_zoom,
                       a_actions_zoom_to_all})
        a->setEnabled(true);
    // These tools are useful for each kind of file. The wire and ground-plane tools are absent
    // because they depend on the document and layer, and the polyline tool enabled here may be
    // disabled again by update_tool_actions().
    for (QAction *a : tools_always)
        a->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{sb_grid_button, sb_style_button, sb_unit_box, zoom_box})
        w->setEnabled(true);
    // Inserting and finding components makes sense only in a project, so opening a symbol or
    // footprint turns both off even if a project had them on before.
    const bool project = new_file_type == FILE_PROJECT;
    a_actions_add->setEnabled(project);
    a_edit_find->setEnabled(project);
    if (new_file_type == FILE_PROJECT)
        menu_document->setTitle(tr("&Document"));
    else if (new_file_type == FILE_SYMBOL)
        menu_document->setTitle(tr("&Symbol"));
    else
        menu_document->setTitle(tr("&Footprint"));
}

// Has to run whenever the current document or its layer changes, as sb_layer_changed() does,
// because which tools are allowed follows from both.
void win_main::update_tool_actions()
{
    const app_state &g = globals();
    myDocument *doc = g.current_document;
    if (!doc)
        return;
    const bool project = g.open_file_type == FILE_PROJECT;
    if (doc->is_schematic) {
        a_actions_connection->setEnabled(project);
        a_actions_ground_plane->setEnabled(false);
        a_actions_polyline->setEnabled(true);
    } else {
        // On a board in a project, a copper layer enables wires and ground planes and disables the
        // polyline; on any other layer it is the reverse. A footprint is not a project, so even on
        // copper it keeps the polyline. If the checked tool has just become unavailable its
        // counterpart is triggered, which also runs that tool's slot, where setChecked() would
        // only move the mark.
        const bool copper = doc->current_layer == LAYER_COPPER_TOP || doc->current_layer == LAYER_COPPER_BOTTOM;
        const bool wires = copper && project;
        a_actions_connection->setEnabled(wires);
        a_actions_ground_plane->setEnabled(wires);
        a_actions_polyline->setEnabled(!wires);
        // The polyline tool and the wire tool stand in for each other.
        if (wires && a_actions_polyline->isChecked())
            a_actions_connection->trigger();
        else if (!wires && a_actions_connection->isChecked())
            a_actions_polyline->trigger();
    }
    sb_style_tooltip();
}

// ---------------------------------------------------------------------------
// Slots of the window frame

void win_main::edit_ground_planes_sketch_mode_on()
{
    // Only marks the planes as unfilled and has the status label and the drawing follow. Without a
    // document it does nothing.
    if (myDocument *doc = globals().current_document) {
        doc->groundplanes_unfilled = true;
        sb_fill_refresh();
        repaint_document();
    }
}

void win_main::output_spice()
{
    // The entry exists and is not offered in any menu; it has no effect.
}

void win_main::actions_edit_component_rotate_r() {}
void win_main::actions_edit_component_rotate_l() {}

void win_main::help_web()
{
    // A tool is ended only if a file is open. The two other help commands below make the same test
    // before they leave the drawing.
    if (globals().open_file_type != FILE_NONE)
        end_tool_operation();
    QDesktopServices::openUrl(QUrl(QStringLiteral(MOLVEX_WEB_URL)));
}

void win_main::help_email()
{
    if (globals().open_file_type != FILE_NONE)
        end_tool_operation();
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:" MOLVEX_SUPPORT_MAIL)));
}

void win_main::help_about()
{
    if (globals().open_file_type != FILE_NONE)
        end_tool_operation();
    // The box lives on the stack, as exec() returns only when it is closed. It is destroyed on
    // leaving the method and built anew each time.
    win_help_about about(this);
    about.exec();
}

void win_main::TE_popup_menu(const QPoint &pos)
{
    // The position arrives in the coordinates of the widget that sent the signal and must be
    // mapped to the screen for the popup. Called directly rather than by a signal there is no
    // sender, and the menu opens at the mouse pointer.
    auto *w = qobject_cast<QWidget *>(sender());
    menu_text_context->exec(w ? w->mapToGlobal(pos) : QCursor::pos());
}

// ---------------------------------------------------------------------------
// Status bar

void win_main::sb_refresh()
{
    const app_state &g = globals();
    // With no file open, change_file_type() has already arranged the status bar, so this leaves it
    // alone.
    if (g.open_file_type == FILE_NONE)
        return;
    myDocument *doc = g.current_document;
    sb_fill_refresh();
    QWidget *items[] = {zoom_box, sb_grid_button, sb_labels[0], sb_labels[1], sb_labels[2], sb_labels[3], sb_unit_box};
    // Either no document or a text page as current view counts as an information page, where none
    // of the drawing controls applies. The layer box and style button are handled apart from the
    // items list, because the layer box is shown for boards only.
    if (!doc || qobject_cast<QTextEdit *>(current_view())) {   // an information page
        sb_layer_box->hide();
        sb_style_button->hide();
        for (QWidget *w : items)
            w->hide();
        return;
    }
    sb_style_button->show();
    if (doc->is_schematic) {
        sb_layer_box->hide();
    } else {
        sb_layer_box->show();
        // clear() and the first addItem() both change the current index. Left connected,
        // sb_layer_changed() would end the running tool and switch the document to the first
        // entry, although the user chose nothing.
        disconnect(sb_layer_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_main::sb_layer_changed);
        sb_layer_box->clear();
        const design_settings &s = g.settings;
        // Entries go in by layer order with the schematic layers left out, while the index is
        // converted to a layer by adding LAYER_BOARD. Both agree only as long as the board layers
        // form one unbroken run starting at LAYER_BOARD; a schematic layer placed among them would
        // shift every later entry.
        for (int i = 0; i < layer_count; ++i) {
            if (s.layers[i].schematic)
                continue;
            QPixmap swatch(12, 12);
            swatch.fill(s.layers[i].colour);
            QPainter p(&swatch);
            p.setPen(Qt::black);
            // An outline drawn with a thin pen covers one pixel more than its width and height, so
            // 11 by 11 from (0, 0) reaches pixels 0 to 11, exactly the edge of the 12 by 12
            // swatch.
            p.drawRect(0, 0, 11, 11);
            // The painter has to let go of the pixmap before it is copied into the icon.
            p.end();
            sb_layer_box->addItem(QIcon(swatch), s.layers[i].key);
        }
        // A crowded status bar squeezes its widgets: the box keeps the room
        // its longest name needs.
        sb_layer_box->setMinimumWidth(sb_layer_box->sizeHint().width());
        // Its list opens at least as wide as its longest entry.
        QAbstractItemView *list = sb_layer_box->view();
        // The column hint covers the contents only, so the frame is added once for the left and
        // once for the right side.
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
        connect(sb_layer_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_main::sb_layer_changed);
        {
            // The signal is connected again by now, so the blocker keeps this last index change
            // from being taken for a user's choice. The braces end the blocking right after it.
            const QSignalBlocker block(sb_layer_box);
            sb_layer_box->setCurrentIndex(int(doc->current_layer) - LAYER_BOARD);
        }
    }
    for (QWidget *w : items)
        w->show();
}

void win_main::sb_layer_changed(int index)
{
    myDocument *doc = globals().current_document;
    // An emptied box reports -1, and the upper test keeps the sum within the layer arrays.
    // Schematics have no choice of layer here, so the call is ignored for them.
    if (!doc || doc->is_schematic || index < 0 || index + LAYER_BOARD >= layer_count)
        return;
    // The running tool is ended while current_layer still holds the old layer, so whatever it
    // completes does not land on the new one.
    end_tool_operation();
    // Reverses the conversion in sb_refresh(): index 0 is LAYER_BOARD and index 3 is LAYER_BOARD +
    // 3. The range was tested above, so the sum is a valid layer.
    doc->current_layer = static_cast<unsigned char>(index + LAYER_BOARD);
    doc->layer_state[doc->current_layer][0] = 1;
    update_tool_actions();
    repaint_document();
}

void win_main::sb_grid_pressed()
{
    myDocument *doc = globals().current_document;
    // Ends the tool before the grid command can change the settings it works with. The document
    // then decides which of the two grid commands runs, and without one neither does.
    end_tool_operation();
    if (doc && doc->is_schematic)
        documents_artistic_grid();
    else if (doc)
        documents_grid();
    sb_grid_button->setDown(false);
    // Gives the keyboard back to the drawing, so that the user can go on there without clicking
    // into it first.
    if (QWidget *v = current_view())
        v->setFocus();
}

void win_main::sb_style_pressed()
{
    documents_style();
    sb_style_button->setDown(false);
    if (QWidget *v = current_view())
        v->setFocus();
}

void win_main::sb_um_change(int indice)
{
    // Refuses anything that is not a unit index, because the value is used directly as
    // current_unit and to look up the name.
    if (indice < 0 || indice >= length_unit_count)
        return;
    globals().current_unit = indice;
    sb_grid_tooltip();
    sb_style_tooltip();
    if (QWidget *v = current_view())
        v->setFocus();
    // Stores the name rather than the index, matching the constructor, which turns it back with
    // unit_index(). A saved choice thus survives a change in the order of the units.
    store().setValue(QStringLiteral("measure_unit"), unit_name(indice));
}

void win_main::sb_grid_tooltip()
{
    const app_state &g = globals();
    const myDocument *doc = g.current_document;
    if (!doc)
        return;
    const live_values &l = g.settings.live;
    QString tip;
    if (doc->is_schematic) {
        // The schematic grid is held in hundredths of a thou: a value of 2500 is shown as 25 thou.
        tip = QStringLiteral("Artistic Grid\n") + tr("  %1 thou").arg(l.SCH_artistic_grid / 100.0);
    } else {
        tip = tr("Grid\n  Visible = %1").arg(l.PCB_grid_visible ? QStringLiteral("Y") : QStringLiteral("N"));
        tip += tr("\n  Size = %1").arg(real_to_text(l.PCB_grid_size));
        // The board grid is shown in the unit it was set in, thou or mm, whatever current_unit
        // says; converting it could turn a round grid size into an odd-looking one.
        tip += l.PCB_grid_thou ? QStringLiteral(" thou") : QStringLiteral(" mm");
        // The setting is one letter. A value other than these three adds no Snap line, and the
        // rest of the tip still appears.
        if (l.PCB_grid_snap == 'I')
            tip += tr("\n  Snap = Nodes and Grid");
        else if (l.PCB_grid_snap == 'N')
            tip += tr("\n  Snap = None");
        else if (l.PCB_grid_snap == 'G')
            tip += tr("\n  Snap = Grid");
    }
    sb_grid_button->setToolTip(tip);
}

void win_main::sb_style_tooltip()
{
    const app_state &g = globals();
    const myDocument *doc = g.current_document;
    if (!doc)
        return;
    const live_values &l = g.settings.live;
    QString tip;
    if (doc->is_schematic) {
        tip = tr("Pen Style:\n  Width = ") + pen_width_to_word(l.SCH_pen_width_wire) + QStringLiteral("\n");
        tip += tr("\nText Style:\n  Height = %1").arg(l.SCH_font_height);
        if (l.SCH_font_bold)
            tip += tr(", bold");
        if (l.SCH_font_italic)
            tip += tr(", italic");
    } else {
        // Board widths are converted to the chosen unit only while the tip is built. That is why
        // sb_um_change() has to call this method again after each change of unit.
        const int unit = g.current_unit;
        const QString name = unit_name(unit);
        QStringList lines;
        // Passing number and unit name to arg() together replaces both markers in one pass, so
        // text inserted for the first can never be taken for the second marker.
        lines << tr("Lines Style:\n  Copper Pen Width = %1 %2").arg(length_to_text(l.PCB_pen_width_copper, unit), name)
              << tr("  Silk Pen Width = %1 %2").arg(length_to_text(l.PCB_pen_width_silk, unit), name)
              << tr("  Paste Pen Width = %1 %2").arg(length_to_text(l.PCB_pen_width_paste, unit), name)
              << tr("  Mask Pen Width = %1 %2").arg(length_to_text(l.PCB_pen_width_mask, unit), name)
              << tr("  Board Pen Width = %1 %2").arg(length_to_text(l.PCB_pen_width_board, unit), name)
              << tr("  Help Pen Width = %1 %2").arg(length_to_text(l.PCB_pen_width_help, unit), name);
        tip = lines.join(QLatin1Char('\n'));
        tip += tr("\n\nText Style:\n  Height = %1").arg(int(l.PCB_font_height));
        if (l.PCB_font_bold)
            tip += tr(", bold");
        if (l.PCB_font_italic)
            tip += tr(", italic");
    }
    sb_style_button->setToolTip(tip);
}

// ---------------------------------------------------------------------------
// Dynamic menus

void win_main::menu_file_open()
{
    // The visibility is taken from the path in the action's data, not from the text, and is worked
    // out at each opening so that it follows any change made since.
    for (QAction *a : {a_file_recent_1, a_file_recent_2, a_file_recent_3, a_file_recent_4})
        a->setVisible(!a->data().toString().isEmpty());
}

void win_main::menu_project_open()
{
    // Rebuilding is skipped while nothing has changed. Code that adds, removes, renames or
    // switches tabs must set project_menu_dirty, or the menu keeps showing old names and the wrong
    // tick.
    if (!project_menu_dirty)
        return;
    project_menu_dirty = 0;
    // Deletes the tab entries, which the menu created and owns, but not
    // a_project_documents_manager, which belongs to the window and is added again at the end.
    menu_project->clear();
    if (globals().open_file_type == FILE_PROJECT && tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            QAction *a = menu_project->addAction(tabs->tabText(i));
            // The tab's position is fixed in the entry when the menu is built and is used
            // unchanged by menu_project_esegui_voce(). After tabs have moved, an old entry would
            // lead to another page, which is one more reason for the dirty flag.
            a->setData(i);
            // With three tabs and the second current, entries 0 and 2 are connected and entry 1
            // only carries the tick, as choosing the current page has nothing to do.
            if (i == tabs->currentIndex()) {
                a->setCheckable(true);
                a->setChecked(true);
            } else {
                connect(a, &QAction::triggered, this, &win_main::menu_project_esegui_voce);
            }
        }
    }
    menu_project->addSeparator();
    menu_project->addAction(a_project_documents_manager);
}

void win_main::menu_project_esegui_voce()
{
    auto *a = qobject_cast<QAction *>(sender());
    if (!a)
        return;
    end_tool_operation();
    if (tabs)
        tabs->setCurrentIndex(a->data().toInt());
    // The tick now belongs to another entry, so the next opening has to build the menu again.
    project_menu_dirty = 1;
}

void win_main::menu_document_open()
{
    const app_state &g = globals();
    // The actions put in here belong to the window, so clearing only takes them out. The menu can
    // be refilled at each opening for a schematic, a board, or a symbol or footprint without a
    // dirty flag.
    menu_document->clear();
    const myDocument *doc = g.current_document;
    if (doc && doc->is_schematic) {
        menu_document->addAction(a_documents_artistic_grid);
    } else if (doc) {
        menu_document->addAction(a_documents_layers);
        menu_document->addSeparator();
        menu_document->addAction(a_documents_grid);
    }
    menu_document->addAction(a_documents_style);
    menu_document->addSeparator();
    menu_document->addActions({a_documents_colours, a_documents_workspace});
    if (g.open_file_type == FILE_PROJECT && doc && doc->is_schematic) {
        menu_document->addAction(a_documents_page);
        menu_document->addSeparator();
        menu_document->addAction(a_documents_report);
    } else if (g.open_file_type == FILE_PROJECT && doc) {
        menu_document->addSeparator();
        menu_document->addActions({a_documents_realtime_drc, a_documents_insulation_check});
        menu_document->addSeparator();
        menu_document->addActions({a_documents_clean_up, a_documents_update_netlist, a_documents_fill_ground_planes});
    } else if (g.open_file_type == FILE_SYMBOL || g.open_file_type == FILE_FOOTPRINT) {
        menu_document->addSeparator();
        menu_document->addAction(a_documents_component_properties);
    }
}

// Called with the number of parts of the edited component. It writes the count, goes back to part
// 1 and rebuilds the Part menu to match, so the tick and the component start out in agreement.
void win_main::menu_part_update(int part_count)
{
    const app_state &g = globals();
    myComponent *comp = g.current_document ? g.current_document->edited_component : nullptr;
    if (comp) {
        comp->part_count = part_count;
        comp->part = 1;
    }
    menu_part->clear();
    // The old entries went with clear(), so the group has none left to manage. It is replaced at
    // once, keeping part_group valid between calls.
    delete part_group;
    part_group = new QActionGroup(this);
    part_group->setExclusive(true);
    if (g.open_file_type == FILE_SYMBOL) {
        for (int i = 1; i <= part_count; ++i) {
            // Letters count from the character before 'A', which is 65: part 1 gives 'A', part 2
            // 'B' and part 26 'Z'.
            QAction *a = menu_part->addAction(QString(QChar(64 + i)));
            a->setCheckable(true);
            a->setData(i);
            a->setChecked(i == 1);
            part_group->addAction(a);
            connect(a, &QAction::triggered, this, &win_main::menu_part_esegui_voce);
        }
    }
    // A single part leaves nothing to choose, so the menu needs at least two entries. Files other
    // than symbols get none and end up disabled too.
    menu_part->setEnabled(menu_part->actions().size() > 1);
}

void win_main::menu_part_esegui_voce()
{
    auto *a = qobject_cast<QAction *>(sender());
    myDocument *doc = globals().current_document;
    // The menu may outlast the document it was built for, so document and component are looked up
    // again rather than assumed.
    if (!a || !doc || !doc->edited_component)
        return;
    // Ends the running tool while the old part is still selected, before the part number changes
    // under it.
    end_tool_operation();
    doc->edited_component->part = a->data().toInt();
    a->setChecked(true);
    QWidget *v = current_view();
    if (v)
        v->setUpdatesEnabled(false);
    // Painting is held back around this call so that the view does not redraw in between. Turning
    // updates on again makes Qt schedule a repaint, and that one shows the new part.
    deselect_everything();
    if (v)
        v->setUpdatesEnabled(true);
}
