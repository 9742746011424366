#pragma once
// The process-wide values of the program, kept together in one place so that
// a test can see and reset them: the open file and current document, the
// current unit, the live design settings and colours, the font table, the
// start-up directories and the persisted preferences.
#include "font/vector_font.h"
#include "model/clearances.h"
#include "model/document.h"
#include "model/record_set.h"
#include "model/settings.h"
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

enum open_file_kind { FILE_NONE = 0, FILE_PROJECT = 1, FILE_SYMBOL = 2, FILE_FOOTPRINT = 3 };

// What the mouse tools and snapping share across events and views: the
// press, cursor and release positions of the gesture under way with the
// nodes they snapped to, and the editing modes of the window.
struct tool_state {
    bool drag_mode = true;                   // Drag Mode; false: Move Mode
    bool node_edit_all_layers = true;        // node edit works on all layers
    bool operation_in_progress = false;      // one flag for the whole window
    bool gesture_prepared = false;           // a Move has cut the selection loose already
    unsigned char remembered_tool[2] = {0, 0};   // last tool of a schematic [0] and a board [1]

    QPoint press;                            // P
    node_data *press_node = nullptr;
    QPoint previous_press;
    node_data *previous_press_node = nullptr;
    QPoint cursor;                           // C
    node_data *cursor_node = nullptr;
    QPoint release;                          // R
    node_data *release_node = nullptr;
    QPoint context_position;                 // last right press, not snapped
    int click_count = 0;
    QPoint routing_corner;                   // G of a schematic wire
    char routing_direction = '?';            // '?', 'T', 'B', 'L', 'R'
    unsigned char cycle_counter = 0;         // Alt-click cycling; only wraps

    // Forgets every node the positions refer to (a document went away).
    void forget_nodes()
    {
        press_node = previous_press_node = cursor_node = release_node = nullptr;
    }
};

struct app_state {
    const QString program_version = QStringLiteral("1.4.3");
    const int window_state_version = 143;

    // Fixed at start-up from the current directory.
    QString symbol_library_dir;
    QString footprint_library_dir;
    QString vector_font_dir;
    QString examples_dir;                    // the example projects; empty: Projects beside the executable

    int open_file_type = FILE_NONE;
    QString file_name;                       // the open file's path, empty for a new file
    std::unique_ptr<myProject> project;      // the open file's documents
    myDocument *current_document = nullptr;
    int highest_idstamp = 0;                 // largest component idstamp of the opened project; new ones go above

    int current_unit = 0;                    // index into the length-unit table
    design_settings settings;                // table, live values, layer and role colours
    vector_font font;

    QPoint drag_offset;                      // objects flagged moving are shown displaced by it
    bool gerber_mode_forced = false;         // printing and the raster hit test draw pads and vias filled, whatever PCB_pad_via_filled says
    bool highlight_active = false;           // marked objects of a board are drawn lightened
    drc_settings drc;                        // Realtime DRC and Insulation Check values
    tool_state tools;
    clipboard_state clipboard;
    // What Paste, Duplicate or a library placement puts down: copies that
    // follow the pointer while the placing tool is current.
    record_set floating;
    int placing_purpose = 0;                 // placing_purpose (edit/clipboard.h)

    // Preferences read from the settings store.
    QString directory_prj;
    QString environment_language = QStringLiteral("English");
    bool y_axis_is_up = true;
    QStringList recent_files;                // four entries, most recent first
};

app_state &globals();
// Drops the open file and returns every value to its start-up state (tests).
void reset_globals();
// Sets the three directories from a base directory (the current directory at start-up).
void set_directories(const QString &base);
