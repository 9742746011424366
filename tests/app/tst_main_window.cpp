// The main window: every action against the table of actions, the groups,
// menus, tool bars and status bar, the status-bar slots, the dynamic menus and
// the close sequence.
#include "app/win_help_about.h"
#include "app/win_main.h"
#include "model/document.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// A window on a fresh process state and an empty settings store.
struct fixture {
    // Declared before the window, so it is built first and destroyed last; the window then lives
    // wholly within one test's state.
    test_state state;
    // Held by pointer so that a test can end the window early.
    // unit_box_changes_and_stores_the_unit does so, and the reset in the destructor then finds
    // null and does nothing.
    std::unique_ptr<win_main> w;
    fixture()
    {
        // Must come before the window is built: its constructor reads stored settings such as the
        // measure unit, and a value left by an earlier test would change the start state.
        settings_sandbox::clear();
        w = std::make_unique<win_main>();
    }
    ~fixture()
    {
        // Tests point this at a myDocument declared after the fixture, and C++ destroys locals in
        // reverse order, so that document is already gone here. Clearing the pointer first keeps
        // the window's teardown from following it.
        globals().current_document = nullptr;
        w.reset();
    }
};

QAction *action_named(win_main &w, const QString &id)
{
    // The search stops at direct children because menus and tool bars own actions too, for
    // instance the one that stands for a submenu. An unknown id gives null, so the caller has to
    // check the result before using it.
    return w.findChild<QAction *>(id, Qt::FindDirectChildrenOnly);
}

// A menu's entries: object names of actions, "-" for separators, ">" and the
// title for submenus.
QStringList entries(const QMenu *m)
{
    QStringList out;
    for (QAction *a : m->actions()) {
        // The separator is tested first, and a submenu before a plain action, because a submenu's
        // own action is shown by its title and not by an id. The title keeps its ampersand, so the
        // New submenu is listed as ">&New".
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << QStringLiteral(">") + a->menu()->title();
        else
            out << a->objectName();
    }
    return out;
}

// The order of the list is kept, so callers comparing with a literal list check the order as well.
// A separator without an object name would appear as an empty string, which is why the tool bar
// lists also show that no separators stand in them.
QStringList names(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        out << a->objectName();
    return out;
}
}

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the rows for the slot of the same name, which then runs once per row.
class tst_main_window : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void action_table_data();
    void action_table();
    void every_action_comes_from_the_table();
    void groups();
    void start_state();
    void static_menus();
    void tool_bars();
    void status_bar();
    void unit_box_changes_and_stores_the_unit();
    void tooltips_data();
    void tooltips();
    void board_layer_box_and_tools();
    void document_menu_data();
    void document_menu();
    void file_menu_hides_empty_recent_files();
    void part_menu();
    void project_menu();
    void sketch_mode_and_spice();
    void close_sequence_data();
    void close_sequence();
    void about_box_from_the_menu_has_buttons();

private:
    // Made once in initTestCase and kept until the test object goes, so it spans all the tests;
    // each fixture only empties the store.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_main_window::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    // When initTestCase fails, Qt Test runs none of the other tests, so no window is ever built
    // without a working sandbox.
    QVERIFY(sandbox_->ok());
}

void tst_main_window::action_table_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("icon");
    // The bare slot name, without parentheses; action_table adds what Qt's string-based
    // connections need around it.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("group");
    // True when the action is added to the window itself, and not just to a menu or tool bar.
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("checked");

    const QKeySequence none;
    // The defaults describe the common case: no group, not added to the window, not checked. A row
    // therefore spells out only what departs from that, and a null icon means that the action must
    // have none.
    auto row = [](const char *id, const char *text, const QKeySequence &sc, const char *icon, const char *slot,
                  const char *group = "", bool window = false, bool checked = false) {
        // The id doubles as the row name, so a failure names the action at once. A null icon
        // becomes an empty string, which action_table takes as the order to check that the icon is
        // null.
        QTest::newRow(id) << QString::fromLatin1(id) << QString::fromLatin1(text) << sc
                          << (icon ? QStringLiteral(":/Resources/") + QLatin1String(icon) : QString())
                          << QByteArray(slot) << QString::fromLatin1(group) << window << checked;
    };
    auto ks = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };

    // Two actions share the slot file_new_prj: this one stands in the standard tool bar,
    // file_new_prj in the File menu. Only the menu's has the shortcut, since two enabled actions
    // with the same key would make it ambiguous in Qt. Open Project is split in the same way.
    row("new_project", "New Project", none, "page_white.png", "file_new_prj");
    row("file_new_prj", "Project", ks("Ctrl+N"), "page_white.png", "file_new_prj");
    row("file_new_ssf", "Schematic Symbol", none, nullptr, "file_new_ssf");
    row("file_new_pff", "PCB Footprint", none, nullptr, "file_new_pff");
    row("open_project", "Open Project", none, "folder_page_white.png", "file_open_prj");
    row("file_open_prj", "Project", ks("Ctrl+O"), "folder_page_white.png", "file_open_prj");
    row("file_open_ssf", "Schematic Symbol", none, nullptr, "file_open_ssf");
    row("file_open_pff", "PCB Footprint", none, nullptr, "file_open_pff");
    row("file_open_examples", "Examples", none, nullptr, "file_open_examples");
    row("file_close", "&Close", none, nullptr, "file_close");
    row("file_save", "&Save", ks("Ctrl+S"), "disk.png", "file_save");
    // Ctrl+A belongs to Save As in this table, so edit_select_all further down has no shortcut.
    // Giving it the same key would make both ambiguous.
    row("file_save_as", "Save &As...", ks("Ctrl+A"), nullptr, "file_save_as");
    row("file_print", "&Print...", ks("Ctrl+P"), "printer.png", "file_print");
    row("file_print_to_pdf", "Print to PDF", none, nullptr, "file_print_to_pdf");
    // The empty text of the four recent-file rows is never compared; action_table skips the text
    // for ids that begin with file_recent_.
    row("file_recent_1", "", none, nullptr, "file_recent_1");
    row("file_recent_2", "", none, nullptr, "file_recent_2");
    row("file_recent_3", "", none, nullptr, "file_recent_3");
    row("file_recent_4", "", none, nullptr, "file_recent_4");
    // The one row whose slot is the standard QWidget::close, so leaving by the menu takes the same
    // path as closing the window, with the question about unsaved changes.
    row("file_exit", "E&xit", ks("Ctrl+Q"), nullptr, "close");
    row("edit_undo", "&Undo", ks("Ctrl+Z"), "arrow_undo.png", "edit_undo");
    row("edit_redo", "&Redo", ks("Ctrl+Y"), "arrow_redo.png", "edit_redo");
    row("edit_undo_redo_history", "&Undo/Redo history", none, nullptr, "edit_undo_redo_history");
    row("edit_cut", "Cu&t", ks("Ctrl+X"), "cut.png", "edit_cut");
    row("edit_copy", "&Copy", ks("Ctrl+C"), "page_copy.png", "edit_copy");
    row("edit_paste", "&Paste", ks("Ctrl+V"), "page_paste.png", "edit_paste");
    row("edit_delete", "&Delete", QKeySequence(Qt::Key_Delete), nullptr, "edit_delete");
    row("edit_duplicate", "Duplicate", ks("Ctrl+D"), nullptr, "edit_duplicate");
    row("edit_select_t", "Select Track", none, nullptr, "edit_select_t");
    row("edit_select_c", "Select Connected Tracks", none, nullptr, "edit_select_c");
    row("edit_select_n", "Select Net", none, nullptr, "edit_select_n");
    row("edit_select_all", "Select All", none, nullptr, "edit_select_all");
    row("edit_properties", "Properties", none, nullptr, "edit_properties");
    row("edit_change_side", "Change Footprint Side", none, nullptr, "edit_change_side");
    row("edit_ground_planes_sketch_mode_on", "Ground Planes Sketch Mode On", none, nullptr,
        "edit_ground_planes_sketch_mode_on");
    row("edit_find", "&Find Component", ks("Ctrl+F"), "find.png", "edit_find");
    row("editor_find", "&Find", none, "find.png", "editor_find");
    row("editor_style", "Style", none, "style.png", "editor_style");
    row("project_documents_manager", "Documents Manager", none, nullptr, "project_documents_manager");
    row("documents_layers", "Layers", none, nullptr, "documents_layers");
    row("documents_grid", "Grid", none, "grid.png", "documents_grid");
    row("documents_artistic_grid", "Artistic Grid", none, "grid.png", "documents_artistic_grid");
    row("documents_style", "Style", none, "style_edit.png", "documents_style");
    row("documents_page", "Page Format and Labelling", none, nullptr, "documents_page");
    row("documents_realtime_drc", "Realtime DRC", none, nullptr, "documents_realtime_drc");
    row("documents_insulation_check", "Insulation Check", none, "drc.png", "documents_insulation_check");
    row("documents_clean_up", "Clean Up", none, nullptr, "documents_clean_up");
    row("documents_update_netlist", "Update Netlist", none, "lightning.png", "documents_update_netlist");
    row("documents_component_properties", "Properties", none, nullptr, "documents_component_properties");
    row("documents_report", "Report NC", none, nullptr, "documents_report");
    // The Mode and Node groups each have one action checked from the start, here Drag Mode and
    // below All layers. These are the only two rows that expect a checked action.
    row("actions_mode_drag", "Drag Mode", none, nullptr, "actions_mode_drag", "Mode", true, true);
    row("actions_mode_move", "Move Mode", none, nullptr, "actions_mode_move", "Mode", true, false);
    row("actions_edit_node_all_layers", "All layers", none, nullptr, "actions_edit_node_all_layers", "Node", true, true);
    row("actions_edit_node_active_layer", "Active layer", none, nullptr, "actions_edit_node_active_layer", "Node", true);
    // Key-only actions, here and from mainwindow_select_tab to mainwindow_zoom_out, have no text
    // and stand in none of the menus or tool bars checked below. A QAction's shortcut works only
    // while the action belongs to a widget, so they must be added to the window.
    row("actions_escape", "", QKeySequence(Qt::Key_Escape), nullptr, "actions_escape", "", true);
    row("actions_polyline", "Insert Polyline", none, "draw_polyline.png", "actions_polyline", "Tools");
    row("actions_ground_plane", "Ground Plane", none, "ground_plane.png", "actions_ground_plane", "Tools");
    row("actions_polygon", "Insert Polygon", none, "draw_polygon.png", "actions_polygon", "Tools");
    row("actions_circle", "Insert Circle", none, "draw_circle.png", "actions_circle", "Tools");
    row("actions_rectangle", "Insert Rectangle", none, "draw_rect.png", "actions_rectangle", "Tools");
    row("actions_hand", "Hand", none, "hand.png", "actions_hand", "Tools");
    row("actions_add", "Insert Component", none, "chip.png", "actions_add", "Tools");
    row("actions_connection", "Insert Wire", none, "wire.png", "actions_connection", "Tools");
    row("mainwindow_select_tab", "", ks("Tab"), nullptr, "mainwindow_select_tab", "", true);
    row("mainwindow_select_spacebar", "", QKeySequence(Qt::Key_Space), nullptr, "mainwindow_select_spacebar", "", true);
    row("mainwindow_panUp", "", QKeySequence(Qt::Key_Up), nullptr, "mainwindow_panUp", "", true);
    row("mainwindow_panDown", "", QKeySequence(Qt::Key_Down), nullptr, "mainwindow_panDown", "", true);
    row("mainwindow_panLeft", "", QKeySequence(Qt::Key_Left), nullptr, "mainwindow_panLeft", "", true);
    row("mainwindow_panRight", "", QKeySequence(Qt::Key_Right), nullptr, "mainwindow_panRight", "", true);
    row("mainwindow_zoom_in", "", QKeySequence(Qt::Key_PageUp), nullptr, "mainwindow_zoom_in", "", true);
    row("mainwindow_zoom_out", "", QKeySequence(Qt::Key_PageDown), nullptr, "mainwindow_zoom_out", "", true);
    row("actions_select", "Select", none, "cursor_blue.png", "actions_select", "Tools");
    row("actions_edit_node", "Node Edit", none, "chart_line.png", "actions_edit_node", "Tools");
    row("actions_text", "Insert Text", none, "font.png", "actions_text", "Tools");
    row("actions_pin", "Insert Pin", none, "flag_blue.png", "actions_pin", "Tools");
    row("actions_padvia", "Insert Pad/Via", none, "pad.png", "actions_padvia", "Tools");
    row("actions_port", "Insert Module Port", none, "tag_blue.png", "actions_port", "Tools");
    row("actions_set_origin", "Set Origin", none, "set_origin.png", "actions_set_origin", "Tools");
    row("actions_ruler", "Ruler", none, "ruler.png", "actions_ruler", "Tools");
    row("actions_add_power", "Insert Power", none, "power.png", "actions_add_power", "Tools");
    row("actions_edit_component", "Component Edit", none, "wand.png", "actions_edit_component", "Tools");
    row("actions_zoom", "Zoom", ks("Ctrl+H"), "magnifier.png", "actions_zoom", "Tools");
    // Unlike actions_zoom this one is in no group: it acts once and leaves the chosen tool as it
    // was, so it must not be checkable.
    row("actions_zoom_to_all", "Zoom to All", none, "magnifier_all.png", "actions_zoom_to_all");
    row("edit_position", "Edit Position", none, nullptr, "edit_position");
    row("actions_rotate_r", "Rotate Right", ks("Ctrl+R"), "shape_rotate_clockwise.png", "actions_rotate_r");
    row("actions_rotate_l", "Rotate Left", ks("Ctrl+L"), "shape_rotate_anticlockwise.png", "actions_rotate_l");
    row("actions_mirror_h", "Mirror Horizontal", none, "shape_flip_horizontal.png", "actions_mirror_h");
    row("actions_mirror_v", "Mirror Vertical", none, "shape_flip_vertical.png", "actions_mirror_v");
    row("actions_wire_width", "Wire Width", none, nullptr, "actions_wire_width");
    row("output_spice", "Spice Netlist File", none, nullptr, "output_spice");
    row("output_bom", "Bill of Materials", none, nullptr, "output_bom");
    row("output_gerber", "Gerber", none, nullptr, "output_gerber");
    row("output_drill", "Drill", none, nullptr, "output_drill");
    row("output_board_and_drills", "Board and Drills", none, nullptr, "output_board_and_drills");
    row("output_fab_package", "Fabrication Package...", none, nullptr, "output_fab_package");
    row("documents_colours", "Colours", none, "color_swatch.png", "documents_colours");
    row("documents_workspace", "Workspace", none, nullptr, "documents_workspace");
    row("tools_options", "Options", none, "wrench.png", "tools_options");
    row("tools_library_info", "Library Info", none, nullptr, "tools_library_info");
    row("tools_import_library", "Import Library...", none, nullptr, "tools_import_library");
    row("tools_footprint_generator", "Footprint Generator...", none, nullptr, "tools_footprint_generator");
    row("tools_general_default_settings", "Default settings", none, nullptr, "tools_general_default_settings");
    row("tools_xml_editor", "XML editor", none, nullptr, "tools_xml_editor");
    row("tools_char_editor", "Char editor", none, nullptr, "tools_char_editor");
    row("tools_length_unit_converter", "Length unit converter", none, nullptr, "tools_length_unit_converter");
    row("help_user_manual", "User Manual", ks("F1"), "manual.png", "help_user_manual");
    row("help_web", "Molvex on the web", none, "house.png", "help_web");
    row("help_email", "E-Mail to us", none, "email.png", "help_email");
    row("help_about", "&About", none, "information.png", "help_about");
    row("connection_finish_here", "Finish here", none, nullptr, "connection_finish_here");
    row("connection_finish_on_via", "Finish on via", none, nullptr, "connection_finish_on_via");
    row("connection_exit", "Exit", none, nullptr, "connection_exit");
    row("edit_node_delete", "Delete Node", none, nullptr, "edit_node_delete");
    // Same caption as actions_rotate_r, but a separate action with its own slot and no shortcut.
    // Captions are not unique in this table; only the ids are.
    row("edit_component_rotate_r", "Rotate Right", none, nullptr, "edit_component_rotate_r");
    row("edit_component_rotate_l", "Rotate Left", none, nullptr, "edit_component_rotate_l");
    row("edit_component_pad", "Properties", none, nullptr, "edit_component_pad");
    row("edit_node_insert", "Insert Node", none, nullptr, "edit_node_insert");
}

void tst_main_window::action_table()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, icon);
    QFETCH(QByteArray, slot);
    QFETCH(QString, group);
    QFETCH(bool, window);
    QFETCH(bool, checked);

    fixture f;
    win_main &w = *f.w;
    QAction *a = action_named(w, id);
    // QVERIFY2 leaves the test on failure, so a missing action is reported by its id and the null
    // pointer is not used below.
    QVERIFY2(a, qPrintable(id));
    if (!id.startsWith(QLatin1String("file_recent_")))   // those show recent file names
        QCOMPARE(a->text(), text);
    QCOMPARE(a->shortcut(), shortcut);

    if (icon.isEmpty()) {
        // An empty path means that the action must have no icon at all, not that the icon goes
        // unchecked.
        QVERIFY(a->icon().isNull());
    } else {
        // The path lies in Qt's resource system. Checked first because a misspelt path would load
        // as an empty picture on both sides of the comparison below, and two empty pictures are
        // equal.
        QVERIFY2(QFile::exists(icon), qPrintable(icon));
        QVERIFY(!a->icon().isNull());
        // QIcon has no comparison operator, so both icons are drawn at 16 by 16 and the pixels are
        // compared.
        QCOMPARE(a->icon().pixmap(16, 16).toImage(), QIcon(icon).pixmap(16, 16).toImage());
    }

    // Turns the group's name from the row into the window's group. An empty name falls through to
    // null, which then demands that the action is in no group.
    QActionGroup *expected_group = group == QLatin1String("Tools") ? w.tools_group
                                 : group == QLatin1String("Mode")  ? w.mode_group
                                 : group == QLatin1String("Node")  ? w.node_group
                                                                   : nullptr;
    QCOMPARE(a->actionGroup(), expected_group);
    // Being checkable and being in a group go together: an action outside the three groups must
    // not be checkable, and one inside has to be, or the group could not show the choice.
    QCOMPARE(a->isCheckable(), expected_group != nullptr);
    QCOMPARE(a->isChecked(), checked);
    QCOMPARE(w.actions().contains(a), window);

    // The action reaches exactly this slot of the window: the connection can
    // be taken away once, and then none to the window is left.
    const QByteArray method = QByteArray("1") + slot + "()";
    // The leading "1" is what Qt's SLOT macro puts before a signature, so the row for file_exit
    // gives "1close()". The string form of disconnect returns true only if it found such a
    // connection to remove.
    QVERIFY2(QObject::disconnect(a, SIGNAL(triggered()), &w, method.constData()), slot.constData());
    // A null method matches any slot of the window, so true here would mean that the action also
    // reaches a second, different slot. It has to come after the exact disconnect, because on its
    // own it would remove the right connection too and prove nothing.
    QVERIFY(!QObject::disconnect(a, SIGNAL(triggered()), &w, nullptr));
}

void tst_main_window::every_action_comes_from_the_table()
{
    fixture f;
    // An empty name matches every action. Taking only direct children leaves out the actions that
    // menus and tool bars create for themselves, which are not in the table.
    QStringList built = names(f.w->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly));
    // Both lists are sorted because the order of creation does not matter here, only that the two
    // hold the same ids.
    built.sort();
    QStringList table;
    for (const action_def &d : win_main::action_table())
        table << QString::fromLatin1(d.id);
    table.sort();
    QCOMPARE(built, table);
    // The count is pinned on purpose: comparing the window with its own table would still pass if
    // an entry vanished from both. Adding or removing an action means changing this number.
    QCOMPARE(table.size(), 117);
    // removeDuplicates returns how many entries it took out, so 0 means that each id is unique. It
    // changes the list, hence its place after the other checks.
    QCOMPARE(table.removeDuplicates(), 0);
}

void tst_main_window::groups()
{
    fixture f;
    win_main &w = *f.w;
    // In the order in which the actions were added to the group, which differs from the order of
    // the rows in action_table_data. The comparison below is sensitive to it.
    const QStringList tools = {"actions_select", "actions_edit_node", "actions_hand", "actions_zoom",
                               "actions_connection", "actions_polyline", "actions_ground_plane",
                               "actions_circle", "actions_rectangle", "actions_polygon", "actions_text",
                               "actions_pin", "actions_padvia", "actions_add", "actions_port",
                               "actions_set_origin", "actions_ruler", "actions_add_power",
                               "actions_edit_component"};
    QCOMPARE(names(w.tools_group->actions()), tools);
    QCOMPARE(names(w.mode_group->actions()), QStringList({"actions_mode_drag", "actions_mode_move"}));
    QCOMPARE(names(w.node_group->actions()),
             QStringList({"actions_edit_node_all_layers", "actions_edit_node_active_layer"}));
    for (QActionGroup *g : {w.tools_group, w.mode_group, w.node_group})
        QVERIFY(g->isExclusive());

    // Exclusive: checking Ruler unchecks Select.
    w.change_file_type(FILE_PROJECT);
    // With no file open the tools are disabled, as start_state checks, so the project type is set
    // first and the tools are triggered as a user could trigger them. Select is made the checked
    // tool so that Ruler has something to take over from.
    w.a_actions_select->trigger();
    QVERIFY(w.a_actions_select->isChecked());
    w.a_actions_ruler->trigger();
    QVERIFY(w.a_actions_ruler->isChecked());
    QVERIFY(!w.a_actions_select->isChecked());
    QCOMPARE(w.tools_group->checkedAction(), w.a_actions_ruler);

    // Drag Mode and All layers are checked at the start, so triggering the other member of each
    // group is enough to show the exclusion there too.
    w.a_actions_mode_move->trigger();
    QVERIFY(!w.a_actions_mode_drag->isChecked());
    w.a_actions_edit_node_active_layer->trigger();
    QVERIFY(!w.a_actions_edit_node_all_layers->isChecked());
}

void tst_main_window::start_state()
{
    fixture f;
    win_main &w = *f.w;
    // Constructing the window is enough to make it the one that main_window() returns; it need not
    // be shown.
    QVERIFY(main_window() == &w);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Molvex"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.minimumSize(), QSize(400, 400));
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    // The cast gives both sides of QCOMPARE the same pointer type, which its template needs in
    // order to match.
    QCOMPARE(globals().current_document, static_cast<myDocument *>(nullptr));

    QStringList bar;
    for (QAction *a : w.menuBar()->actions())
        bar << a->menu()->title();
    // Only three menus stand in the bar while no file is open. Edit, Insert, Project, Document and
    // the others exist already, and static_menus checks them, but they are not in the bar yet.
    QCOMPARE(bar, QStringList({"&File", "&Tools", "&Help"}));

    // Actions that need an open file, along with the user manual. They are tested by enabled state
    // and not by visibility, so they remain in their menus, greyed out.
    const QList<QAction *> off = {w.a_file_close, w.a_file_save, w.a_file_save_as, w.a_file_print,
                                  w.a_file_print_to_pdf, w.a_documents_update_netlist,
                                  w.a_documents_realtime_drc, w.a_documents_insulation_check,
                                  w.a_actions_zoom, w.a_actions_zoom_to_all, w.a_help_user_manual};
    for (QAction *a : off)
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    for (QAction *a : w.tools_group->actions())
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // What a user can do without a file: start or open a project, change the options, read the
    // About box or leave.
    for (QAction *a : {w.a_file_new_prj, w.a_file_open_prj, w.a_new_project, w.a_open_project, w.a_file_exit,
                       w.a_help_about, w.a_tools_options})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // The mode and node choices stand from the start even though no tool can be used yet, so an
    // editor opened later finds one valid choice in each group.
    QVERIFY(w.a_actions_mode_drag->isChecked());
    QVERIFY(w.a_actions_edit_node_all_layers->isChecked());

    // Design settings are at their factory values, the font is loaded from
    // the font folder (none in a test: an empty table, no crash).
    QCOMPARE(globals().settings.live.PCB_pad_drill, 3149);
    QCOMPARE(globals().settings.layers[LAYER_COPPER_TOP].colour, QColor(0, 255, 0));
    QCOMPARE(globals().settings.layers[LAYER_BOARD].name, QStringLiteral("Board"));
}

void tst_main_window::static_menus()
{
    fixture f;
    win_main &w = *f.w;
    QCOMPARE(entries(w.menu_file),
             QStringList({">&New", ">&Open", "-", "file_open_examples", "-", "file_close", "-", "file_save",
                          "file_save_as", "-", "file_print", "file_print_to_pdf", "-", "file_recent_1",
                          "file_recent_2", "file_recent_3", "file_recent_4", "-", "file_exit"}));
    // Entry 12, counted from 0, is the separator between file_print_to_pdf (11) and file_recent_1
    // (13). The window keeps a pointer to it, so inserting an entry higher up in the File menu
    // moves this index.
    QCOMPARE(w.menu_file->actions().at(12), w.recent_separator);
    QCOMPARE(entries(w.menu_new), QStringList({"file_new_prj", "file_new_ssf", "file_new_pff"}));
    QCOMPARE(entries(w.menu_open), QStringList({"file_open_prj", "file_open_ssf", "file_open_pff"}));
    QCOMPARE(entries(w.menu_edit),
             QStringList({"edit_undo", "edit_redo", "edit_undo_redo_history", "-", "edit_cut", "edit_copy",
                          "edit_paste", "-", "actions_mode_drag", "actions_mode_move", "-", "edit_select_t",
                          "edit_select_c", "edit_select_n", "edit_select_all", "-", "edit_delete",
                          "edit_duplicate", "edit_position", "-", "edit_find", "-", ">Transform", "-",
                          "edit_change_side", "-", "edit_ground_planes_sketch_mode_on", "-", "edit_properties"}));
    QCOMPARE(entries(w.menu_transform),
             QStringList({"actions_rotate_r", "actions_rotate_l", "-", "actions_mirror_h", "actions_mirror_v"}));
    // Insert Component is reached from a menu too, with the other insertion tools.
    QCOMPARE(w.menu_insert->title(), QStringLiteral("&Insert"));
    QCOMPARE(entries(w.menu_insert),
             QStringList({"actions_add", "actions_add_power", "actions_port", "-", "actions_connection",
                          "actions_text", "actions_polyline", "actions_circle", "actions_rectangle",
                          "actions_polygon", "actions_ground_plane", "-", "actions_pin", "actions_padvia"}));
    QCOMPARE(w.menu_project->title(), QStringLiteral("&Project"));
    // The title is still empty because it depends on the kind of file; document_menu checks what
    // it becomes once a type is set.
    QCOMPARE(w.menu_document->title(), QString());
    QCOMPARE(w.menu_part->title(), QStringLiteral("Part"));
    // Filled only by menu_part_update, which part_menu tests.
    QVERIFY(w.menu_part->actions().isEmpty());
    // The list begins with a separator. entries() reads the menu's actions and not what is drawn;
    // on screen QMenu hides a leading separator by default.
    QCOMPARE(entries(w.menu_output),
             QStringList({"-", "output_bom", "-", "output_gerber", "output_drill", "output_board_and_drills", "-",
                          "output_fab_package"}));
    QCOMPARE(entries(w.menu_tools),
             QStringList({"tools_options", "tools_general_default_settings", "-", "tools_xml_editor",
                          "tools_char_editor", "tools_library_info", "tools_import_library",
                          "tools_footprint_generator", "-",
                          "tools_length_unit_converter"}));
    QCOMPARE(entries(w.menu_help),
             QStringList({"help_user_manual", "-", "help_web", "help_email", "-", "help_about"}));

    // The shared head of the schematic and board context menus. It ends in a separator, so the
    // extra entries that each menu appends begin a new section.
    const QStringList select = {"edit_select_t", "edit_select_c", "edit_select_n", "edit_select_all", "-",
                                "edit_delete", "edit_duplicate", "edit_position", "-", ">Transform", "-"};
    QCOMPARE(w.menu_sch_context->title(), QStringLiteral("&Edit"));
    QCOMPARE(entries(w.menu_sch_context), select + QStringList({"edit_properties"}));
    QCOMPARE(w.menu_pcb_context->title(), QStringLiteral("&Edit"));
    QCOMPARE(entries(w.menu_pcb_context),
             select + QStringList({"actions_wire_width", "-", "edit_change_side", "-",
                                   "documents_fill_ground_planes", "edit_ground_planes_sketch_mode_on", "-",
                                   "edit_properties"}));
    QCOMPARE(w.menu_text_context->title(), QStringLiteral("&Edit"));
    QCOMPARE(entries(w.menu_text_context),
             QStringList({"edit_undo", "edit_redo", "-", "edit_cut", "edit_copy", "edit_paste", "-", "editor_find",
                          "-", "editor_style"}));
    QCOMPARE(entries(w.menu_sch_wire), QStringList({"connection_finish_here", "-", "connection_exit"}));
    QCOMPARE(entries(w.menu_pcb_wire),
             QStringList({"connection_finish_here", "connection_finish_on_via", "-", "actions_wire_width", "-",
                          "connection_exit"}));
    QCOMPARE(entries(w.menu_mode), QStringList({"actions_mode_drag", "actions_mode_move"}));
    QCOMPARE(entries(w.menu_node), QStringList({"actions_edit_node_all_layers", "actions_edit_node_active_layer"}));
    // These two are checked only for having no title; their entries are not compared here.
    QVERIFY(w.menu_node_edit->title().isEmpty());
    QVERIFY(w.menu_component_edit->title().isEmpty());

    // "Spice Netlist File" stands nowhere.
    QVERIFY(w.a_output_spice->associatedWidgets().isEmpty());
}

void tst_main_window::tool_bars()
{
    fixture f;
    win_main &w = *f.w;
    const QList<QToolBar *> bars = w.findChildren<QToolBar *>();
    QCOMPARE(bars.size(), 3);
    // QMainWindow tells tool bars apart by object name when it saves and restores a layout.
    // Renaming one of these would lose its place in any layout saved under the old name.
    QCOMPARE(w.toolbar_standard->objectName(), QStringLiteral("S"));
    QCOMPARE(w.toolbar_standard->windowTitle(), QStringLiteral("Standard"));
    QCOMPARE(w.toolbar_zoom->objectName(), QStringLiteral("Z"));
    QCOMPARE(w.toolbar_zoom->windowTitle(), QStringLiteral("Zoom"));
    QCOMPARE(w.toolbar_drawing->objectName(), QStringLiteral("D"));
    QCOMPARE(w.toolbar_drawing->windowTitle(), QStringLiteral("Drawing"));
    // Uses new_project and open_project, the actions without a shortcut, where the File menu's
    // submenus hold file_new_prj and file_open_prj.
    QCOMPARE(names(w.toolbar_standard->actions()),
             QStringList({"new_project", "open_project", "file_save", "file_print"}));
    // Zoom, Hand, Set Origin and Ruler are in the tools group like the drawing tools, so choosing
    // one here unchecks a tool in the Drawing bar.
    QCOMPARE(names(w.toolbar_zoom->actions()),
             QStringList({"actions_zoom", "actions_zoom_to_all", "actions_hand", "actions_set_origin",
                          "actions_ruler"}));
    QCOMPARE(names(w.toolbar_drawing->actions()),
             QStringList({"actions_select", "actions_edit_node", "actions_connection", "actions_text",
                          "actions_polyline", "actions_circle", "actions_rectangle", "actions_polygon",
                          "actions_ground_plane", "actions_pin", "actions_padvia", "actions_add", "actions_port",
                          "actions_add_power", "actions_edit_component", "documents_update_netlist"}));
    // A tool bar makes a QToolButton for each plain action, and widgetForAction returns it. The
    // cast gives null for any other widget, so both results are checked before their menus are
    // read.
    auto *select = qobject_cast<QToolButton *>(w.toolbar_drawing->widgetForAction(w.a_actions_select));
    auto *node = qobject_cast<QToolButton *>(w.toolbar_drawing->widgetForAction(w.a_actions_edit_node));
    QVERIFY(select && node);
    QCOMPARE(select->menu(), w.menu_mode);
    // With DelayedPopup a short click picks the tool and holding the button down opens the menu,
    // so the mode can be reached without losing the plain click.
    QCOMPARE(select->popupMode(), QToolButton::DelayedPopup);
    QCOMPARE(node->menu(), w.menu_node);
    QCOMPARE(node->popupMode(), QToolButton::DelayedPopup);
}

void tst_main_window::status_bar()
{
    fixture f;
    win_main &w = *f.w;
    // The bar is held at this height by an equal minimum and maximum, so the layout cannot stretch
    // or shrink it whatever widgets it contains.
    QCOMPARE(w.statusBar()->height(), 25);
    QCOMPARE(w.statusBar()->minimumHeight(), 25);
    QCOMPARE(w.statusBar()->maximumHeight(), 25);

    // isHidden() asks whether the widget itself was hidden. isVisible() would be false for every
    // child here, since the window has not been shown yet.
    QVERIFY(w.sb_layer_box->isHidden());
    // Without focus the box does not take the keyboard after a layer is chosen, so keys such as
    // the arrows and Page Up remain with the window's actions.
    QCOMPARE(w.sb_layer_box->focusPolicy(), Qt::NoFocus);
    for (QToolButton *b : {w.sb_grid_button, w.sb_style_button}) {
        QVERIFY(!b->isEnabled());
        QVERIFY(b->autoRaise());
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!b->icon().isNull());
    }
    QCOMPARE(w.sb_grid_button->icon().pixmap(16, 16).toImage(),
             QIcon(QStringLiteral(":/Resources/grid.png")).pixmap(16, 16).toImage());
    QCOMPARE(w.sb_style_button->icon().pixmap(16, 16).toImage(),
             QIcon(QStringLiteral(":/Resources/style_edit.png")).pixmap(16, 16).toImage());
    QVERIFY(!w.zoom_box->isEnabled());
    for (QLabel *l : w.sb_labels) {
        QCOMPARE(l->width(), 125);
        QCOMPARE(l->minimumWidth(), 125);
        QCOMPARE(l->maximumWidth(), 125);
        QCOMPARE(l->frameShape(), QFrame::StyledPanel);
        QCOMPARE(l->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(l->margin(), 0);
        QVERIFY(l->text().isEmpty());
    }
    QVERIFY(!w.sb_unit_box->isEnabled());
    QCOMPARE(w.sb_unit_box->count(), 6);
    QStringList units;
    for (int i = 0; i < w.sb_unit_box->count(); ++i)
        units << w.sb_unit_box->itemText(i);
    // The order matters: the index in this box is the value kept in current_unit, so index 2 is
    // thou and index 5 is micron.
    QCOMPARE(units, QStringList({"mm", "inch", "thou", "metre", "cm", "micron"}));
    QCOMPARE(w.sb_unit_box->currentIndex(), 0);

    // Left to right, as the window lays them out.
    w.show();
    // The layer box is hidden until a board is current. It is shown by hand here so that the
    // layout gives it a place to compare.
    w.sb_layer_box->show();
    // Positions mean something only after the window has been laid out, so the test waits until it
    // is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *order[] = {w.sb_layer_box, w.sb_grid_button, w.sb_style_button, w.zoom_box, w.sb_labels[0],
                        w.sb_labels[1], w.sb_labels[2], w.sb_labels[3], w.sb_unit_box};
    // Nine widgets give eight neighbouring pairs. If each one lies left of the next, the whole row
    // is in order.
    for (int i = 1; i < 9; ++i)
        QVERIFY2(order[i - 1]->x() < order[i]->x(), qPrintable(order[i]->objectName()));
}

void tst_main_window::unit_box_changes_and_stores_the_unit()
{
    fixture f;
    win_main &w = *f.w;
    // Stands for a user picking the third entry. QComboBox sends activated only for a user's
    // choice, so setCurrentIndex(2) would not send it.
    emit w.sb_unit_box->activated(2);
    QCOMPARE(globals().current_unit, 2);
    // The store keeps the unit's name and not its index: choosing entry 2 writes "thou".
    QCOMPARE(w.store().value(QStringLiteral("measure_unit")).toString(), QStringLiteral("thou"));
    w.sb_um_change(5);
    QCOMPARE(globals().current_unit, 5);
    // A second QSettings for the same organisation and application sees the change at once,
    // because Qt shares the data between such objects within a process. This shows that the value
    // went to the application's own settings and not just to the object the window holds.
    QCOMPARE(QSettings(QStringLiteral("Varno"), QStringLiteral("Molvex")).value(QStringLiteral("measure_unit")).toString(),
             QStringLiteral("micron"));
    // A stray index changes nothing.
    w.sb_um_change(6);
    QCOMPARE(globals().current_unit, 5);
    // The first window is ended before the next is made, so that two main windows never exist
    // together. The store is not cleared in between; only a fixture does that.
    f.w.reset();

    // The next window starts in the stored unit.
    win_main again;
    QCOMPARE(globals().current_unit, 5);
    // The box must follow the stored name back to its index: "micron" is the sixth entry, so 5.
    QCOMPARE(again.sb_unit_box->currentIndex(), 5);
}

void tst_main_window::tooltips_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("unit");
    // Picks the set of changed settings that tooltips() applies: 0 leaves the factory values, 1
    // changes both schematic and board values, 2 only turns the board's snap off.
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("style");

    QTest::newRow("schematic, factory")
        << true << 0 << 0 << "Artistic Grid\n  25 thou" << "Pen Style:\n  Width = Normal\n\nText Style:\n  Height = 10";
    QTest::newRow("schematic, bold italic, half grid")
        << true << 0 << 1 << "Artistic Grid\n  12.5 thou"
        << "Pen Style:\n  Width = SemiBold\n\nText Style:\n  Height = 12, bold, italic";
    // The pen widths follow the chosen unit and the grid does not. Copper is 15 thou, shown as 15
    // x 0.0254 = 0.381 mm, and the others are 5 thou, or 0.127 mm, while the grid is still given
    // as 50 thou.
    QTest::newRow("board, factory, mm")
        << false << 0 << 0 << "Grid\n  Visible = Y\n  Size = 50 thou\n  Snap = Nodes and Grid"
        << "Lines Style:\n  Copper Pen Width = 0.381 mm\n  Silk Pen Width = 0.127 mm\n"
           "  Paste Pen Width = 0.127 mm\n  Mask Pen Width = 0.127 mm\n  Board Pen Width = 0.127 mm\n"
           "  Help Pen Width = 0.127 mm\n\nText Style:\n  Height = 10";
    // The opposite mix: widths in thou and the grid in mm. Only the copper and board pens are
    // changed by variant 1, so the other four keep their factory 5 thou.
    QTest::newRow("board, changed, thou")
        << false << 2 << 1 << "Grid\n  Visible = N\n  Size = 0.5 mm\n  Snap = Grid"
        << "Lines Style:\n  Copper Pen Width = 8 thou\n  Silk Pen Width = 5 thou\n"
           "  Paste Pen Width = 5 thou\n  Mask Pen Width = 5 thou\n  Board Pen Width = 10 thou\n"
           "  Help Pen Width = 5 thou\n\nText Style:\n  Height = 12, bold";
    // An empty style text tells tooltips() to leave the style tooltip unchecked; this row is only
    // about the snap.
    QTest::newRow("board, no snap") << false << 2 << 2 << "Grid\n  Visible = Y\n  Size = 50 thou\n  Snap = None"
                                    << QString();
}

void tst_main_window::tooltips()
{
    QFETCH(bool, schematic);
    QFETCH(int, unit);
    QFETCH(int, variant);
    QFETCH(QString, grid);
    QFETCH(QString, style);

    fixture f;
    win_main &w = *f.w;
    myDocument doc(schematic);
    live_values &l = globals().settings.live;
    if (variant == 1) {
        // These lengths are in hundredths of a thou: 1250 here is shown as 12.5 thou, and the
        // copper pen's 800 below as 8 thou. The board grid differs: 0.5 is taken in its own unit,
        // which PCB_grid_thou = false makes mm.
        l.SCH_artistic_grid = 1250;
        l.SCH_pen_width_wire = 1600;
        l.SCH_font_height = 12;
        l.SCH_font_bold = true;
        l.SCH_font_italic = true;
        l.PCB_grid_visible = false;
        l.PCB_grid_size = 0.5;
        l.PCB_grid_thou = false;
        // One letter per snap mode: 'G' is shown as "Grid" and 'N' as "None". The factory value is
        // shown as "Nodes and Grid".
        l.PCB_grid_snap = 'G';
        l.PCB_pen_width_copper = 800;
        l.PCB_pen_width_board = 1000;
        l.PCB_font_height = 12;
        // The italic flag is set for the schematic only, so the board's tooltip ends in "bold"
        // without "italic".
        l.PCB_font_bold = true;
    } else if (variant == 2) {
        l.PCB_grid_snap = 'N';
    }
    globals().current_unit = unit;
    // The tooltip texts depend on whether the current document is a schematic or a board, so it
    // has to be set before the two calls. The calls are made by hand because the settings were
    // written directly.
    globals().current_document = &doc;
    w.sb_grid_tooltip();
    w.sb_style_tooltip();
    QCOMPARE(w.sb_grid_button->toolTip(), grid);
    if (!style.isEmpty())
        QCOMPARE(w.sb_style_button->toolTip(), style);
}

void tst_main_window::board_layer_box_and_tools()
{
    fixture f;
    win_main &w = *f.w;
    myDocument board(false);
    board.current_layer = LAYER_SILK_TOP;
    // Copper top starts hidden, so that the 1 found later can only come from choosing that layer
    // in the box.
    board.layer_state[LAYER_COPPER_TOP][0] = 0;
    w.change_file_type(FILE_PROJECT);
    globals().current_document = &board;

    // Fills the layer box from the current document, which is why the document is set first.
    w.sb_refresh();
    QVERIFY(!w.sb_layer_box->isHidden());
    QVERIFY(!w.sb_style_button->isHidden());
    QStringList keys;
    for (int i = 0; i < w.sb_layer_box->count(); ++i) {
        keys << w.sb_layer_box->itemText(i);
        QVERIFY(!w.sb_layer_box->itemIcon(i).isNull());
    }
    QCOMPARE(keys, QStringList({"Board", "PasteTop", "SilkTop", "MaskTop", "CopperTop", "CopperBottom",
                                "MaskBottom", "SilkBottom", "PasteBottom", "Help"}));
    // The box starts at layer value 3, so an entry's index is the layer minus 3. SilkTop is the
    // third entry, index 2, which makes its layer value 5.
    QCOMPARE(w.sb_layer_box->currentIndex(), LAYER_SILK_TOP - 3);
    QCOMPARE(int(board.current_layer), int(LAYER_SILK_TOP));   // refilling the box changes nothing

    // Silk: no wires or ground planes, polylines instead.
    w.update_tool_actions();
    // Both tools belong to copper, so on silk they must be disabled and not merely unchecked.
    QVERIFY(!w.a_actions_connection->isEnabled());
    QVERIFY(!w.a_actions_ground_plane->isEnabled());
    QVERIFY(w.a_actions_polyline->isEnabled());
    // Polyline is made the current tool here so that the change of layer below has a tool to
    // replace.
    w.a_actions_polyline->trigger();
    QVERIFY(w.a_actions_polyline->isChecked());

    // Choosing entry 4 makes copper top current and visible; the polyline
    // tool gives way to the wire tool.
    w.sb_layer_box->setCurrentIndex(4);
    // setCurrentIndex sends currentIndexChanged but not activated, so this shows that the window
    // listens to the first. Filling the box sends that signal too, which is why sb_refresh must
    // not let it change the document's layer.
    QCOMPARE(int(board.current_layer), int(LAYER_COPPER_TOP));
    QCOMPARE(int(board.layer_state[LAYER_COPPER_TOP][0]), 1);
    QVERIFY(w.a_actions_connection->isEnabled());
    QVERIFY(w.a_actions_ground_plane->isEnabled());
    QVERIFY(!w.a_actions_polyline->isEnabled());
    // The checked tool must never be a disabled one. Polyline has just been disabled, so its
    // counterpart for copper takes the check mark without a click.
    QVERIFY(w.a_actions_connection->isChecked());

    // And back: a mask layer returns the polyline tool.
    w.sb_layer_box->setCurrentIndex(LAYER_MASK_BOTTOM - 3);
    QCOMPARE(int(board.current_layer), int(LAYER_MASK_BOTTOM));
    // The exchange works in the other direction too: Insert Wire was checked, is not allowed on a
    // mask layer, and hands over to Insert Polyline.
    QVERIFY(w.a_actions_polyline->isChecked());
    QVERIFY(!w.a_actions_connection->isEnabled());

    // In a footprint file copper gives no wires.
    w.change_file_type(FILE_FOOTPRINT);
    w.sb_layer_box->setCurrentIndex(LAYER_COPPER_BOTTOM - 3);
    // The choice of tools depends on the file type as well as the layer. Copper allows wires in a
    // project board, but in a footprint it is drawn with polylines, as the other layers are.
    QVERIFY(!w.a_actions_connection->isEnabled());
    QVERIFY(w.a_actions_polyline->isEnabled());

    // A schematic hides the layer box; an information page hides everything.
    myDocument sheet(true);
    globals().current_document = &sheet;
    w.change_file_type(FILE_PROJECT);
    w.sb_refresh();
    QVERIFY(w.sb_layer_box->isHidden());
    // Only the layer box goes away for a schematic; the unit box applies to both kinds of
    // document.
    QVERIFY(!w.sb_unit_box->isHidden());
    w.update_tool_actions();
    // A schematic has wires whatever layer the board was on before, but it has no ground planes.
    QVERIFY(w.a_actions_connection->isEnabled());
    QVERIFY(!w.a_actions_ground_plane->isEnabled());
    // A null document stands for the information page, which has nothing to measure, zoom or
    // style.
    globals().current_document = nullptr;
    w.sb_refresh();
    // The widgets have different classes, and a braced list in a range-for needs one common type,
    // hence the casts to QWidget.
    for (QWidget *wd : {static_cast<QWidget *>(w.sb_layer_box), static_cast<QWidget *>(w.sb_style_button),
                        static_cast<QWidget *>(w.sb_grid_button), static_cast<QWidget *>(w.zoom_box),
                        static_cast<QWidget *>(w.sb_labels[0]), static_cast<QWidget *>(w.sb_unit_box)})
        QVERIFY(wd->isHidden());
}

void tst_main_window::document_menu_data()
{
    QTest::addColumn<int>("file_type");
    QTest::addColumn<int>("document");   // 0 schematic, 1 board
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("project schematic")
        << int(FILE_PROJECT) << 0 << "&Document"
        << QStringList({"documents_artistic_grid", "documents_style", "-", "documents_colours", "documents_workspace",
                        "documents_page", "-", "documents_report"});
    // The only row with the checks, the clean-up, the netlist update and the ground plane filling:
    // these need a board within a project.
    QTest::newRow("project board")
        << int(FILE_PROJECT) << 1 << "&Document"
        << QStringList({"documents_layers", "-", "documents_grid", "documents_style", "-", "documents_colours",
                        "documents_workspace", "-", "documents_realtime_drc", "documents_insulation_check", "-",
                        "documents_clean_up", "documents_update_netlist", "documents_fill_ground_planes"});
    // Symbol and footprint files both end in documents_component_properties, which the two project
    // menus do not have.
    QTest::newRow("symbol file")
        << int(FILE_SYMBOL) << 0 << "&Symbol"
        << QStringList({"documents_artistic_grid", "documents_style", "-", "documents_colours", "documents_workspace",
                        "-", "documents_component_properties"});
    QTest::newRow("footprint file")
        << int(FILE_FOOTPRINT) << 1 << "&Footprint"
        << QStringList({"documents_layers", "-", "documents_grid", "documents_style", "-", "documents_colours",
                        "documents_workspace", "-", "documents_component_properties"});
}

void tst_main_window::document_menu()
{
    QFETCH(int, file_type);
    QFETCH(int, document);
    QFETCH(QString, title);
    QFETCH(QStringList, menu);
    fixture f;
    win_main &w = *f.w;
    // The constructor takes true for a schematic, whereas the column uses 0 for one, hence the
    // comparison.
    myDocument doc(document == 0);
    w.change_file_type(file_type);
    globals().current_document = &doc;
    // Checked before the menu is opened: the title must not wait for aboutToShow, because it is
    // what the user sees in order to open the menu.
    QCOMPARE(w.menu_document->title(), title);
    // Sending the signal by hand stands for opening the menu, which is the moment its entries are
    // built from the current document.
    emit w.menu_document->aboutToShow();
    QCOMPARE(entries(w.menu_document), menu);
    // Rebuilt, not appended to.
    emit w.menu_document->aboutToShow();
    QCOMPARE(entries(w.menu_document), menu);
    const bool project = file_type == FILE_PROJECT;
    // Insert Component and Find Component work on a project only. In a symbol or footprint file
    // they stay disabled, although the other tools, such as Select, are enabled.
    QCOMPARE(w.a_actions_add->isEnabled(), project);
    QCOMPARE(w.a_edit_find->isEnabled(), project);
    QVERIFY(w.a_file_close->isEnabled());
    QVERIFY(w.a_actions_select->isEnabled());
    QVERIFY(w.sb_unit_box->isEnabled());

    // Back to no file.
    w.change_file_type(FILE_NONE);
    // Going back to FILE_NONE must undo what opening a file enabled, so the same three widgets are
    // checked again with the opposite result.
    QVERIFY(!w.a_file_close->isEnabled());
    QVERIFY(!w.a_actions_select->isEnabled());
    QVERIFY(!w.sb_unit_box->isEnabled());
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    // Any other value changes nothing.
    w.change_file_type(7);
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
}

void tst_main_window::file_menu_hides_empty_recent_files()
{
    fixture f;
    win_main &w = *f.w;
    // Four places, two of them empty. An empty one hides its own action and the later ones do not
    // move up, so psu.mvx stays in the third.
    globals().recent_files = QStringList({QStringLiteral("/projects/amp.mvx"), QString(),
                                          QStringLiteral("/tmp/b/psu.mvx"), QString()});
    w.update_recent_actions();
    emit w.menu_file->aboutToShow();
    // The menu shows the file name without its folder.
    QCOMPARE(w.a_file_recent_1->text(), QStringLiteral("amp.mvx"));
    QCOMPARE(w.a_file_recent_3->text(), QStringLiteral("psu.mvx"));
    // For a QAction, isVisible() is the action's own flag, so it can be read although the menu is
    // not open.
    QVERIFY(w.a_file_recent_1->isVisible());
    QVERIFY(!w.a_file_recent_2->isVisible());
    QVERIFY(w.a_file_recent_3->isVisible());
    QVERIFY(!w.a_file_recent_4->isVisible());
}

void tst_main_window::part_menu()
{
    fixture f;
    win_main &w = *f.w;
    myDocument doc(true);
    myComponent *symbol = doc.create_component();
    // The part menu works on the document's edited component, so it must be set before
    // menu_part_update is called.
    doc.edited_component = symbol;
    globals().current_document = &doc;
    w.change_file_type(FILE_SYMBOL);

    // Sets the number of gates on the component, makes the first one current and builds one entry
    // for each.
    w.menu_part_update(3);
    QCOMPARE(symbol->part_count, 3);
    QCOMPARE(symbol->part, 1);
    const QList<QAction *> gates = w.menu_part->actions();
    QCOMPARE(gates.size(), 3);
    QCOMPARE(gates[0]->text(), QStringLiteral("A"));
    QCOMPARE(gates[2]->text(), QStringLiteral("C"));
    // Gates are lettered for the user but stored as numbers from 1: entry 1, counted from 0, is
    // gate B and carries 2.
    QCOMPARE(gates[1]->data().toInt(), 2);
    QVERIFY(gates[0]->isChecked());
    QVERIFY(w.menu_part->isEnabled());

    gates[2]->trigger();
    QCOMPARE(symbol->part, 3);
    QVERIFY(gates[2]->isChecked());
    QVERIFY(!gates[0]->isChecked());

    // A single gate: one entry, the menu disabled; rebuilt, not appended.
    w.menu_part_update(1);
    // The entries are read from the menu again because gates still holds the pointers from before
    // the rebuild, which must no longer be used.
    QCOMPARE(w.menu_part->actions().size(), 1);
    QVERIFY(!w.menu_part->isEnabled());
    // Gate 3 was current before, and with a single gate it no longer exists, so the component goes
    // back to gate 1.
    QCOMPARE(symbol->part, 1);

    // Only a symbol file has gates.
    w.change_file_type(FILE_PROJECT);
    w.menu_part_update(4);
    // For any other file type the entries are removed, even though the call asks for four.
    QVERIFY(w.menu_part->actions().isEmpty());
    QVERIFY(!w.menu_part->isEnabled());
}

void tst_main_window::project_menu()
{
    fixture f;
    win_main &w = *f.w;
    w.change_file_type(FILE_PROJECT);
    QTabWidget tabs;
    // addTab makes the tab widget the owner of each page, so the pages need no deleting here.
    for (const char *name : {"Schematic 1", "Board 1", "Info 1"})
        tabs.addTab(new QWidget, QString::fromLatin1(name));
    tabs.setCurrentIndex(1);
    // The window only borrows this widget; it is a local of the test and has to be handed back
    // before the end.
    w.tabs = &tabs;

    emit w.menu_project->aboutToShow();
    QList<QAction *> items = w.menu_project->actions();
    // Three tabs, one separator and the Documents Manager action make five.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0]->text(), QStringLiteral("Schematic 1"));
    QCOMPARE(items[2]->text(), QStringLiteral("Info 1"));
    QVERIFY(items[1]->isCheckable() && items[1]->isChecked());
    // Only the entry of the current tab can be checked; the others are plain entries, so a check
    // mark can never stand at two of them.
    QVERIFY(!items[0]->isCheckable());
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4], w.a_project_documents_manager);
    // Building the menu clears the flag, so opening it again costs nothing until something marks
    // it dirty.
    QCOMPARE(int(w.project_menu_dirty), 0);

    // Not dirty: the menu stays as it is even if the tabs changed.
    tabs.setCurrentIndex(0);
    emit w.menu_project->aboutToShow();
    // The same pointer as before proves that the entry was not made anew; comparing the text could
    // not tell the two cases apart.
    QCOMPARE(w.menu_project->actions().at(0), items[0]);

    // Choosing an entry makes its tab current and the menu dirty again.
    items[2]->trigger();
    QCOMPARE(tabs.currentIndex(), 2);
    QCOMPARE(int(w.project_menu_dirty), 1);
    emit w.menu_project->aboutToShow();
    // Fetched again because the rebuild replaces the tab entries, and the pointers in the old list
    // must not be followed.
    items = w.menu_project->actions();
    QVERIFY(items[2]->isChecked());
    QVERIFY(!items[1]->isCheckable());
    // The tab widget is declared after the fixture and so is destroyed before the window. Clearing
    // the pointer here keeps the window from holding a dead one while it is torn down.
    w.tabs = nullptr;
}

void tst_main_window::sketch_mode_and_spice()
{
    fixture f;
    win_main &w = *f.w;
    myDocument board(false);
    // Set to false first, so that the true found after the trigger can only come from the action.
    board.groundplanes_unfilled = false;
    globals().current_document = &board;
    w.a_edit_ground_planes_sketch_mode_on->trigger();
    QVERIFY(board.groundplanes_unfilled);

    // Spice: no effect on the window or the state.
    w.a_output_spice->trigger();
    QCOMPARE(w.windowTitle(), QStringLiteral("Molvex"));
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    // No message box either: the reporter was not asked for anything.
    QVERIFY(f.state.reporter.messages.isEmpty());
}

void tst_main_window::close_sequence_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("file_type");
    // The button to answer with. Empty means that no answer is queued: either no question is
    // expected, or the reporter is to act as if Escape had been pressed.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("question");
    QTest::newRow("unmodified closes without asking") << false << int(FILE_NONE) << QString() << true << QString();
    // The question names both the kind of file and its name: "project" here and "symbol" in the
    // last row, each followed by amp.mvx.
    QTest::newRow("modified project, No") << true << int(FILE_PROJECT) << "No" << true
                                          << "The project amp.mvx has been modified. Do you want to save it now?";
    QTest::newRow("modified project, Cancel") << true << int(FILE_PROJECT) << "Cancel" << false
                                              << "The project amp.mvx has been modified. Do you want to save it now?";
    // Escape keeps the window open, as Cancel does.
    QTest::newRow("modified symbol, Escape") << true << int(FILE_SYMBOL) << QString() << false
                                             << "The symbol amp.mvx has been modified. Do you want to save it now?";
}

void tst_main_window::close_sequence()
{
    QFETCH(bool, modified);
    QFETCH(int, file_type);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(QString, question);

    fixture f;
    win_main &w = *f.w;
    w.change_file_type(file_type);
    w.current_file_name = QStringLiteral("amp.mvx");
    // Qt shows the modified mark at the "[*]" in the title; setWindowModified(true) on a title
    // without it only brings a warning.
    w.setWindowTitle(QStringLiteral("amp.mvx[*] - Molvex"));
    w.setWindowModified(modified);
    // Answers are written without the ampersand that the button has, so "No" selects "&No".
    if (!answer.isEmpty())
        f.state.reporter.answers << answer;
    // The window has to be on screen first, or the isVisible() check after a refused close would
    // fail for a different reason.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // close() returns whether the close was accepted, so both its result and the window's
    // visibility must agree with the row.
    QCOMPARE(w.close(), closes);
    QCOMPARE(w.isVisible(), !closes);
    if (question.isEmpty()) {
        QVERIFY(f.state.reporter.messages.isEmpty());
    } else {
        // Exactly one question: a second one would mean that the close sequence asks about the
        // same changes twice.
        QCOMPARE(f.state.reporter.messages.size(), 1);
        const report_message &m = f.state.reporter.messages.first();
        QCOMPARE(m.text, question);
        QCOMPARE(m.title, QStringLiteral("Molvex"));
        QCOMPARE(m.kind, report_kind::warning);
        QCOMPARE(m.buttons, QStringList({"&Yes", "&No", "&Cancel"}));
    }
}

void tst_main_window::about_box_from_the_menu_has_buttons()
{
    fixture f;
    // The window is the parent, yet the box lives on the stack. That works because it is declared
    // after the fixture and so is destroyed first; otherwise the parent would delete it as well.
    win_help_about about(f.w.get());
    QVERIFY(about.has_buttons());
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.picture()->size(), QSize(400, 470));
    // The picture moves: two phases of the animation differ.
    QImage first(about.picture()->size(), QImage::Format_ARGB32);
    QImage second(about.picture()->size(), QImage::Format_ARGB32);
    // The phase is set by hand, so the test does not depend on a timer, and render() paints into
    // the image without the box being shown.
    about.picture()->set_phase(0.1);
    about.picture()->render(&first);
    about.picture()->set_phase(0.6);
    about.picture()->render(&second);
    QVERIFY(first != second);
}

// Supplies main() with a QApplication and runs the slots. The .moc include below it is needed
// because a class with Q_OBJECT is declared in a .cpp file, where its generated code has to be
// pulled in by hand.
QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
