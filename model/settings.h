#pragma once
// The layer table, the colour-role table and the design settings table with
// the flows between factory defaults, general defaults (settings store), the
// project file and the live values the program draws and edits with.
#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>

class QSettings;

constexpr int layer_count = 13;
constexpr int role_count = 14;
constexpr int setting_count = 60;

enum layer_code : unsigned char {
    LAYER_NORMAL = 0, LAYER_FRAME, LAYER_WIRE, LAYER_BOARD, LAYER_PASTE_TOP, LAYER_SILK_TOP,
    LAYER_MASK_TOP, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, LAYER_MASK_BOTTOM, LAYER_SILK_BOTTOM,
    LAYER_PASTE_BOTTOM, LAYER_HELP
};

enum role_code {
    ROLE_SCH_BACKGROUND = 0, ROLE_SCH_PAGE, ROLE_SCH_GRID, ROLE_SCH_SELECTION, ROLE_PCB_BACKGROUND,
    ROLE_PCB_GRID, ROLE_PAD_THROUGH, ROLE_PAD_TOP, ROLE_PAD_BOTTOM, ROLE_VIA, ROLE_VIA_BURIED,
    ROLE_RATSNEST, ROLE_DYNAMIC_RATSNEST, ROLE_PCB_SELECTION
};

struct layer_record {
    QColor colour;
    QString name;        // display name (translated)
    QString key;         // file key
    bool schematic;
    bool conductive;
    const char *colour_key;
};

struct role_record {
    QColor colour;
    QString name;
    QString key;
    bool schematic;
    const char *colour_key;
};

enum class setting_type { boolean, integer, real, colour, layer, byte };

struct setting_entry {
    const char *key;
    setting_type type;
    QVariant factory;
    QVariant current;
};

// Index of a layer by its file key, -1 when unknown.
int layer_index(const QString &key);
// File key of a layer ("CopperTop"), empty for an index out of the table.
QString layer_key(int layer);
// Top and bottom layers pair up when a footprint changes side.
int opposite_layer(int layer);

// Every scalar setting the program reads, named after its key.
struct live_values {
    int SCH_pen_width_normal = 1000;
    int SCH_pen_width_frame = 1000;
    int SCH_pen_width_wire = 1000;
    bool SCH_fill_polygon = false;
    int SCH_font_height = 10;
    bool SCH_font_bold = false;
    bool SCH_font_italic = false;
    int PCB_pen_width_copper = 1500;
    int PCB_pen_width_silk = 500;
    int PCB_pen_width_paste = 500;
    int PCB_pen_width_mask = 500;
    int PCB_pen_width_board = 500;
    int PCB_pen_width_help = 500;
    bool PCB_fill_polygon = false;
    signed char PCB_font_height = 10;
    bool PCB_font_bold = false;
    bool PCB_font_italic = false;
    int PCB_pad_shape = 0;
    int PCB_pad_width = 5511;
    int PCB_pad_height = 5511;
    int PCB_pad_layer_from = 7;
    int PCB_pad_layer_to = 8;
    int PCB_pad_drill = 3149;
    int PCB_via_width = 5511;
    int PCB_via_layer_from = 7;
    int PCB_via_layer_to = 8;
    int PCB_via_drill = 3149;
    double SCH_artistic_grid = 2500;
    bool PCB_grid_visible = true;
    double PCB_grid_size = 50;
    bool PCB_grid_thou = true;
    char PCB_grid_snap = 'I';
    bool PCB_pad_via_filled = false;
};

struct design_settings {
    layer_record layers[layer_count];
    role_record roles[role_count];
    setting_entry table[setting_count];
    live_values live;

    design_settings();          // tables filled, everything at factory values
    void fill_names();          // (re)translate the display names
    void reset_to_factory();
    void apply();               // table -> live values and colours
    void collect();             // live values and colours -> table
    void load_general_defaults(QSettings &store);
    void save_general_defaults(QSettings &store) const;
    int index_of(const QString &key) const;   // -1 when unknown
};

// Converts a stored or read value to the type of an entry. ok is false when
// the value cannot be read as that type.
QVariant convert_setting(setting_type type, const QVariant &value, bool *ok = nullptr);
