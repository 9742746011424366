#pragma once
// The design settings dialog. Page 0 ("Default settings") shows all eight
// pages in tabs and edits the general defaults that new files start with;
// pages 1-8 show one page each and edit the open file's own values, which
// take effect on Ok. The dialog works on the settings table's current
// values: it fills its inputs from the table and writes them back on Ok.
//
//   page  shown alone as                 keys
//   1     Drawing Style (schematic)      SCH_pen_width_normal, SCH_fill_polygon, SCH_font_*
//   2     Artistic Grid                  SCH_artistic_grid
//   3     Colours (schematic)            SCH_colour_* (roles and layers)
//   4     Workspace (schematic)          SCH_pen_width_wire, SCH_pen_width_frame
//   5     Drawing Style (board)          PCB_pen_width_*, PCB_pad_*, PCB_via_*, PCB_fill_polygon, PCB_font_*
//   6     Grid                           PCB_grid_visible, PCB_grid_size, PCB_grid_thou, PCB_grid_snap
//   7     Colours (board)                PCB_colour_* (roles and layers)
//   8     Workspace (board)              PCB_pad_via_filled
#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSettings;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class layout_font;
class layout_length;
class layout_pad_via;

class win_settings : public QDialog {
    Q_OBJECT
public:
    // store: the settings store of the general defaults (page 0); nullptr:
    // the program's store. Page 0 loads the general defaults into the
    // table, the other pages collect the live values into it.
    win_settings(QWidget *parent, Qt::WindowFlags flags, int settings_page, QSettings *store = nullptr);
    ~win_settings() override;

    int settings_page() const { return settings_page_; }

    // A row of a colour table; none has no table.
    struct hover_target {
        QTableWidget *table = nullptr;
        int row = -1;
        bool operator==(const hover_target &o) const { return table == o.table && row == o.row; }
        bool operator!=(const hover_target &o) const { return !(*this == o); }
    };
    // The colour-table row under the screen position global, none when no
    // colour table of this dialog is there or no row is at that place.
    hover_target target_at(const QPoint &global) const;
    // The row highlighted now.
    hover_target hover() const { return hover_; }
    // Highlights the name of target's row instead of the one highlighted so far.
    void set_hover(const hover_target &target);

    // Asks for a colour, starting from the given one; an invalid answer
    // keeps the colour. Unset: the colour dialog. Tests script it.
    std::function<QColor(const QColor &)> choose_colour;
    // Wires whose width the last Ok of page 4 changed.
    int wires_changed = 0;

    // ---- inputs (nullptr when their page is not shown) ----
    QTabWidget *tabs = nullptr;
    QTableWidget *sch_roles = nullptr, *sch_layers = nullptr, *pcb_roles = nullptr, *pcb_layers = nullptr;
    layout_length *sch_pen_normal = nullptr, *sch_pen_wire = nullptr, *sch_pen_frame = nullptr;
    layout_length *pcb_pen[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};   // copper, silk, paste, mask, board, help
    QCheckBox *sch_fill = nullptr, *pcb_fill = nullptr;
    layout_font *sch_font = nullptr, *pcb_font = nullptr;
    layout_pad_via *pad = nullptr, *via = nullptr;
    QComboBox *artistic_box = nullptr;
    QCheckBox *grid_visible = nullptr;
    QComboBox *grid_size_box = nullptr, *grid_unit_box = nullptr;
    QRadioButton *snap_none = nullptr, *snap_grid = nullptr, *snap_objects = nullptr;
    QRadioButton *gerber_mode = nullptr, *draft_mode = nullptr;
    QTimer *hover_timer = nullptr;
    QPushButton *factory_button = nullptr, *ok_button = nullptr, *cancel_button = nullptr;

    // The colour a table row stands for now, invalid when its swatch holds none.
    static QColor swatch_colour(const QTableWidget *table, int row);

public slots:
    // After the question, every shown input shows the factory values.
    void load_factory_settings();
    // Edits the colour of the item's row.
    void change_color(QTableWidgetItem *item);
    // The hover highlight follows the mouse.
    void timeout();
    // The size list follows the unit; the chosen entry keeps its place.
    void grid_UM_changed(int inutile);
    // Checks the inputs, writes them into the table, then saves the general
    // defaults (page 0) or applies the table (pages 1-8).
    void accept() override;

private:
    // A pen-width input with its key and the name its warning gives.
    struct pen_input {
        layout_length *input;
        const char *key;
        const char *name;
    };
    // The pen-width inputs of the shown pages, in the order Ok checks them.
    QVector<pen_input> pen_inputs() const;
    QWidget *build_page(int page);
    QWidget *sch_style_page();
    QWidget *artistic_grid_page();
    QWidget *colours_page(bool schematic);
    QWidget *sch_workspace_page();
    QWidget *pcb_style_page();
    QWidget *grid_page();
    QWidget *pcb_workspace_page();
    QTableWidget *colour_table(bool schematic, bool roles, QWidget *parent);
    bool shows(int page) const { return settings_page_ == 0 || settings_page_ == page; }
    void fill_from_table();
    bool inputs_valid();
    // The values the inputs stand for now: by settings key, and the colours
    // by table entry. Taken once the inputs are filled (what they showed)
    // and again on Ok; only what differs is written, so a value an input
    // cannot show as it is (a fraction, a size beyond its range, a grid not
    // in the list) stays as it was unless the user changes it.
    struct input_values {
        QHash<QByteArray, QVariant> values;
        QHash<int, QColor> colours;
    };
    input_values read_inputs();
    void write_to_table();
    input_values shown_;

    int settings_page_;
    std::unique_ptr<QSettings> own_store_;
    QSettings *store_;
    hover_target hover_;
};
