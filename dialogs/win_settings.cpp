/*
 * Edits the shared settings table, either on one page for the open document or on eight tabs for
 * the defaults of new documents. The constructor loads the table, builds the pages, fills them
 * with fill_from_table() and keeps what the inputs then show in shown_. Ok checks the inputs,
 * reads them again and writes only the values that differ from shown_, then applies or saves the
 * table. Inputs of pages that are not built stay null, which is how the common methods tell what
 * to handle. On pages with colours a timer highlights the row under the mouse.
 */
#include "dialogs/win_settings.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "model/globals.h"
#include "model/report.h"
#include "model/settings_values.h"
#include "model/units.h"
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The titles of a page: tab carries SCH or PCB because the tabs of both stand side by side, alone
// is the window title when a single page is open. Page numbers start at 1, so page n uses
// page_titles[n - 1].
struct page_title {
    const char *tab;
    const char *alone;
};
const page_title page_titles[8] = {
    {QT_TRANSLATE_NOOP("win_settings", "SCH Drawing Style"), QT_TRANSLATE_NOOP("win_settings", "Drawing Style")},
    {QT_TRANSLATE_NOOP("win_settings", "SCH Artistic Grid"), QT_TRANSLATE_NOOP("win_settings", "Artistic Grid")},
    {QT_TRANSLATE_NOOP("win_settings", "SCH Colours"), QT_TRANSLATE_NOOP("win_settings", "Colours")},
    {QT_TRANSLATE_NOOP("win_settings", "SCH Workspace"), QT_TRANSLATE_NOOP("win_settings", "Workspace")},
    {QT_TRANSLATE_NOOP("win_settings", "PCB Drawing Style"), QT_TRANSLATE_NOOP("win_settings", "Drawing Style")},
    {QT_TRANSLATE_NOOP("win_settings", "PCB Grid"), QT_TRANSLATE_NOOP("win_settings", "Grid")},
    {QT_TRANSLATE_NOOP("win_settings", "PCB Colours"), QT_TRANSLATE_NOOP("win_settings", "Colours")},
    {QT_TRANSLATE_NOOP("win_settings", "PCB Workspace"), QT_TRANSLATE_NOOP("win_settings", "Workspace")},
};

// The board pen widths: key, row label and the name its warning gives.
struct pen_row {
    const char *key;
    const char *label;
    const char *name;
};
// The position in this array is also the index in pcb_pen and the row in the grid of the board
// style page. The loops over it use the literal 6, so a new pen needs those loops and the size of
// pcb_pen changed as well.
const pen_row pcb_pen_rows[6] = {
    {"PCB_pen_width_copper", QT_TRANSLATE_NOOP("win_settings", "Copper Pen Width:"), QT_TRANSLATE_NOOP("win_settings", "Copper Pen width")},
    {"PCB_pen_width_silk", QT_TRANSLATE_NOOP("win_settings", "Silk Pen Width:"), QT_TRANSLATE_NOOP("win_settings", "Silk Pen width")},
    {"PCB_pen_width_paste", QT_TRANSLATE_NOOP("win_settings", "Paste Pen Width:"), QT_TRANSLATE_NOOP("win_settings", "Paste Pen width")},
    {"PCB_pen_width_mask", QT_TRANSLATE_NOOP("win_settings", "Mask Pen Width:"), QT_TRANSLATE_NOOP("win_settings", "Mask Pen width")},
    {"PCB_pen_width_board", QT_TRANSLATE_NOOP("win_settings", "Board Pen Width:"), QT_TRANSLATE_NOOP("win_settings", "Board Pen width")},
    {"PCB_pen_width_help", QT_TRANSLATE_NOOP("win_settings", "Help Pen Width:"), QT_TRANSLATE_NOOP("win_settings", "Help Pen width")},
};

// QT_TRANSLATE_NOOP only marks a text for translation; the lookup happens here, at run time. The
// context must be the "win_settings" given in those macros, or the text stays untranslated.
QString translated(const char *text) { return QCoreApplication::translate("win_settings", text); }

design_settings &table() { return globals().settings; }

// Returns a reference into the shared table, so assigning to the result changes the setting
// itself. The key must be one the table knows, because the index found is used without a check.
QVariant &current(const char *key)
{
    design_settings &s = table();
    return s.table[s.index_of(QLatin1String(key))].current;
}

// Entry index a colour-table row stands for.
constexpr int entry_role = Qt::UserRole;

QColor as_colour(const QVariant &v)
{
    return convert_setting(setting_type::colour, v).value<QColor>();
}

QGroupBox *group(const QString &title, QWidget *parent)
{
    return new QGroupBox(title, parent);
}

} // namespace

// A page number outside 0 to 8 becomes 0, so both -1 and 9 open the eight tabs. A store passed in
// stays the caller's and must outlive the dialog; without one the dialog opens its own and
// own_store_ deletes it.
win_settings::win_settings(QWidget *parent, Qt::WindowFlags flags, int settings_page, QSettings *store)
    : QDialog(parent, flags), settings_page_(settings_page >= 0 && settings_page <= 8 ? settings_page : 0),
      store_(store)
{
    if (!store_) {
        own_store_ = std::make_unique<QSettings>(QStringLiteral("Varno"), QStringLiteral("Molvex"));
        store_ = own_store_.get();
    }
    // The table has to be ready before any page is built, as the builders and fill_from_table()
    // read from it. The defaults for new documents come from the store, while a single page starts
    // from collect().
    if (settings_page_ == 0) {
        table().load_general_defaults(*store_);
        setWindowTitle(tr("New Document Default Settings"));
    } else {
        table().collect();
    }
    setModal(true);
    auto *grid = new QGridLayout(this);
    if (settings_page_ == 0) {
        tabs = new QTabWidget(this);
        tabs->setUsesScrollButtons(false);
        for (int page = 1; page <= 8; ++page)
            tabs->addTab(build_page(page), translated(page_titles[page - 1].tab));
        grid->addWidget(tabs, 1, 0);
    } else {
        QWidget *page = build_page(settings_page_);
        page->layout()->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(page, 1, 0);
        setWindowTitle(translated(page_titles[settings_page_ - 1].alone));
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (settings_page_ == 0) {
        factory_button = new QPushButton(tr("Load Factory Settings"), this);
        factory_button->setAutoDefault(false);
        connect(factory_button, &QPushButton::clicked, this, &win_settings::load_factory_settings);
        buttons->addWidget(factory_button);
    }
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_settings::accept);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_settings::reject);
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    grid->addLayout(buttons, 2, 0);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The builders took many starting values from live, but the dialog edits the table, so the
    // table's values replace them here. shown_ is then read from the inputs and not from the
    // table, so a value that an input shows in rounded form does not count as a change by the
    // user.
    fill_from_table();
    shown_ = read_inputs();

    // Pages 3 and 7 hold the colour tables and page 0 contains both of them; the other pages have
    // no rows to highlight.
    if (settings_page_ == 0 || settings_page_ == 3 || settings_page_ == 7) {
        hover_timer = new QTimer(this);
        connect(hover_timer, &QTimer::timeout, this, &win_settings::timeout);
        hover_timer->start(200);
    }
}

// Defined where QSettings is a complete type, which the unique_ptr needs to delete own_store_.
win_settings::~win_settings() = default;

// ---------------------------------------------------------------------------
// Pages

QWidget *win_settings::build_page(int page)
{
    // Each builder stores its inputs in members and returns the page. In single page mode one
    // builder runs, and the members of the other pages stay null. Page 8 is handled by default, so
    // callers must pass 1 to 8.
    switch (page) {
    case 1: return sch_style_page();
    case 2: return artistic_grid_page();
    case 3: return colours_page(true);
    case 4: return sch_workspace_page();
    case 5: return pcb_style_page();
    case 6: return grid_page();
    case 7: return colours_page(false);
    default: return pcb_workspace_page();
    }
}

QWidget *win_settings::sch_style_page()
{
    const live_values &live = table().live;
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *pen = group(tr("Pen"), page);
    auto *pen_layout = new QVBoxLayout(pen);
    sch_pen_normal = new layout_length(tr("Width:"), live.SCH_pen_width_normal, 0, 100000, layout_length::pen_width_mode);
    pen_layout->addLayout(sch_pen_normal);
    column->addWidget(pen);
    auto *polygon = group(tr("Polygon"), page);
    auto *polygon_layout = new QVBoxLayout(polygon);
    sch_fill = new QCheckBox(tr("Fill polygon?"), polygon);
    sch_fill->setChecked(live.SCH_fill_polygon);
    polygon_layout->addWidget(sch_fill);
    column->addWidget(polygon);
    auto *text = group(tr("Text"), page);
    auto *text_layout = new QVBoxLayout(text);
    sch_font = new layout_font(live.SCH_font_height, live.SCH_font_bold, live.SCH_font_italic);
    text_layout->addLayout(sch_font);
    column->addWidget(text);
    column->addStretch();
    return page;
}

QWidget *win_settings::artistic_grid_page()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *box = group(tr("Artistic Grid"), page);
    auto *box_layout = new QVBoxLayout(box);
    artistic_box = new QComboBox(box);
    artistic_box->setEditable(false);
    artistic_box->addItems({QStringLiteral("1/1   pin grid (100 thou)"), QStringLiteral("1/2   pin grid (50 thou) "),
                            QStringLiteral("1/4   pin grid (25 thou)"), QStringLiteral("1/8   pin grid (12.5 thou)"),
                            QStringLiteral("1/16  pin grid (6.25 thou)")});
    box_layout->addWidget(artistic_box);
    box_layout->addWidget(new QLabel(tr("Pin grid is fixed at 100 thou (0.1\")."), box));
    column->addWidget(box);
    column->addStretch();
    return page;
}

QTableWidget *win_settings::colour_table(bool schematic, bool roles, QWidget *parent)
{
    const design_settings &s = table();
    auto *t = new QTableWidget(parent);
    t->setColumnCount(2);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setFocusPolicy(Qt::NoFocus);
    // NoSelection keeps clicks from selecting rows, which leaves the selection free for
    // set_hover() to use as its highlight. For that reason the name item is selectable and the
    // swatch is not.
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto add_row = [&](int entry, const QColor &colour, const QString &name) {
        const int row = t->rowCount();
        t->insertRow(row);
        auto *swatch = new QTableWidgetItem(QStringLiteral("  "));
        swatch->setData(Qt::BackgroundRole, colour);
        // The swatch carries the index of its setting in the design table, where the roles come
        // first and the layers follow: role 2 is entry 2, layer 2 is entry role_count + 2.
        // fill_from_table() and write_to_table() find the colour by this index, so the order of
        // the rows is free.
        swatch->setData(entry_role, entry);
        swatch->setFlags(Qt::ItemIsEnabled);
        auto *label = new QTableWidgetItem(name);
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        t->setItem(row, 0, swatch);
        t->setItem(row, 1, label);
    };
    if (roles) {
        for (int i = 0; i < role_count; ++i)
            if (s.roles[i].schematic == schematic)
                add_row(i, s.roles[i].colour, s.roles[i].name);
    } else {
        for (int i = 0; i < layer_count; ++i)
            if (s.layers[i].schematic == schematic)
                add_row(role_count + i, s.layers[i].colour, s.layers[i].name);
    }
    t->setColumnWidth(0, 24);
    t->resizeColumnToContents(1);
    t->horizontalHeader()->setStretchLastSection(true);
    t->resizeRowsToContents();
    // Every row shows without scrolling.
    int rows_height = 0;
    for (int row = 0; row < t->rowCount(); ++row)
        rows_height += t->rowHeight(row);
    t->setMinimumHeight(rows_height + 2 * t->frameWidth());
    t->setMinimumWidth(t->columnWidth(0) + t->columnWidth(1) + 2 * t->frameWidth() + 16);
    // A click on either column will do, since change_color() works on the swatch of the clicked
    // row.
    connect(t, &QTableWidget::itemClicked, this, &win_settings::change_color);
    return t;
}

QWidget *win_settings::colours_page(bool schematic)
{
    auto *page = new QWidget(this);
    auto *row = new QHBoxLayout(page);
    auto *roles = group(schematic ? tr("SCH workspace") : tr("PCB workspace"), page);
    auto *roles_layout = new QVBoxLayout(roles);
    auto *layers = group(schematic ? tr("SCH layers") : tr("PCB layers"), page);
    auto *layers_layout = new QVBoxLayout(layers);
    QTableWidget *r = colour_table(schematic, true, roles);
    QTableWidget *l = colour_table(schematic, false, layers);
    roles_layout->addWidget(r);
    layers_layout->addWidget(l);
    row->addWidget(roles);
    row->addWidget(layers);
    (schematic ? sch_roles : pcb_roles) = r;
    (schematic ? sch_layers : pcb_layers) = l;
    return page;
}

QWidget *win_settings::sch_workspace_page()
{
    const live_values &live = table().live;
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *general = group(tr("General"), page);
    auto *general_layout = new QVBoxLayout(general);
    sch_pen_wire = new layout_length(tr("Wire Pen Width:"), live.SCH_pen_width_wire, 0, 100000, layout_length::pen_width_mode);
    sch_pen_frame = new layout_length(tr("Frame Pen Width:"), live.SCH_pen_width_frame, 0, 100000, layout_length::pen_width_mode);
    general_layout->addLayout(sch_pen_wire);
    general_layout->addLayout(sch_pen_frame);
    column->addWidget(general);
    column->addStretch();
    return page;
}

QWidget *win_settings::pcb_style_page()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *pens = group(tr("Pen Width"), page);
    auto *pens_grid = new QGridLayout(pens);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(translated(pcb_pen_rows[i].label), pens);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label of the input stays empty because the text stands in its own grid column, which
        // lines up the six rows.
        pcb_pen[i] = new layout_length(QString(), current(pcb_pen_rows[i].key).toInt(), 0, 100000);
        pens_grid->addWidget(label, i, 0);
        pens_grid->addLayout(pcb_pen[i], i, 1);
    }
    column->addWidget(pens);
    const live_values &live = table().live;
    auto *pad_box = group(tr("Pad"), page);
    pad = new layout_pad_via(true, live.PCB_pad_shape, live.PCB_pad_width, live.PCB_pad_height,
                             live.PCB_pad_layer_from, live.PCB_pad_layer_to, live.PCB_pad_drill);
    pad_box->setLayout(pad);
    column->addWidget(pad_box);
    auto *via_box = group(tr("Via"), page);
    // A via has a single width, so it is passed for both sides, and the shape is fixed at 0.
    // Neither a shape nor a height is read back for it.
    via = new layout_pad_via(false, 0, live.PCB_via_width, live.PCB_via_width, live.PCB_via_layer_from,
                             live.PCB_via_layer_to, live.PCB_via_drill);
    via_box->setLayout(via);
    column->addWidget(via_box);
    auto *polygon = group(tr("Polygon"), page);
    auto *polygon_layout = new QVBoxLayout(polygon);
    pcb_fill = new QCheckBox(tr("Fill polygon?"), polygon);
    pcb_fill->setChecked(live.PCB_fill_polygon);
    polygon_layout->addWidget(pcb_fill);
    column->addWidget(polygon);
    auto *text = group(tr("Text"), page);
    auto *text_layout = new QVBoxLayout(text);
    pcb_font = new layout_font(live.PCB_font_height, live.PCB_font_bold, live.PCB_font_italic);
    text_layout->addLayout(pcb_font);
    column->addWidget(text);
    column->addStretch();
    return page;
}

QWidget *win_settings::grid_page()
{
    const live_values &live = table().live;
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *box = group(tr("Grid"), page);
    auto *box_grid = new QGridLayout(box);
    grid_visible = new QCheckBox(tr("Visible"), box);
    grid_visible->setChecked(live.PCB_grid_visible);
    box_grid->addWidget(grid_visible, 0, 0, 1, 2);
    grid_size_box = new QComboBox(box);
    grid_size_box->setEditable(true);
    // Text typed by the user stays in the edit field and is not added to the list, so the list
    // keeps just the sizes of the chosen unit.
    grid_size_box->setInsertPolicy(QComboBox::NoInsert);
    // Only sizes of zero or more can be typed; Ok refuses zero.
    grid_size_box->setValidator(new QRegExpValidator(validators::unsigned_length(), grid_size_box));
    grid_unit_box = new QComboBox(box);
    box_grid->addWidget(grid_size_box, 1, 0);
    box_grid->addWidget(grid_unit_box, 1, 1);
    column->addWidget(box);

    auto *snap = group(tr("Snap"), page);
    auto *snap_layout = new QVBoxLayout(snap);
    snap_none = new QRadioButton(tr("None"), snap);
    snap_grid = new QRadioButton(tr("Grid"), snap);
    snap_objects = new QRadioButton(tr("Objects or Grid"), snap);
    for (QRadioButton *b : {snap_none, snap_grid, snap_objects})
        snap_layout->addWidget(b);
    column->addWidget(snap);
    column->addStretch();

    grid_size_box->setEditText(grid_size_text(live.PCB_grid_size));
    grid_unit_box->addItems({QStringLiteral("thou"), QStringLiteral("mm")});
    grid_unit_box->setCurrentIndex(live.PCB_grid_thou ? 0 : 1);
    // Called directly because the signal is connected further down. It fills the list for the unit
    // and picks the first entry, replacing the text set above; the loop then picks the entry equal
    // to the stored size. A size that is not in the list gets its text back from
    // fill_from_table().
    grid_UM_changed(grid_unit_box->currentIndex());
    for (int i = 0; i < grid_size_box->count(); ++i) {
        double v = 0;
        if (read_grid_size(grid_size_box->itemText(i), v) && v == live.PCB_grid_size) {
            grid_size_box->setCurrentIndex(i);
            break;
        }
    }
    connect(grid_unit_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_settings::grid_UM_changed);
    return page;
}

QWidget *win_settings::pcb_workspace_page()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *mode = group(tr("Draw Mode"), page);
    auto *mode_layout = new QVBoxLayout(mode);
    gerber_mode = new QRadioButton(tr("Gerber Mode:\n- Like Gerber View"), mode);
    draft_mode = new QRadioButton(tr("Draft Mode:\n- Transparency in copper layers\n- Pads and Vias are sketched\n"
                                     "- Requires more graphics resources"), mode);
    mode_layout->addWidget(gerber_mode);
    mode_layout->addWidget(draft_mode);
    column->addWidget(mode);
    column->addStretch();
    return page;
}

// ---------------------------------------------------------------------------
// Table and inputs

QVector<win_settings::pen_input> win_settings::pen_inputs() const
{
    // In the order Ok checks them.
    QVector<pen_input> pens{{sch_pen_normal, "SCH_pen_width_normal", QT_TR_NOOP("Normal Pen width")},
                            {sch_pen_wire, "SCH_pen_width_wire", QT_TR_NOOP("Wire Pen width")},
                            {sch_pen_frame, "SCH_pen_width_frame", QT_TR_NOOP("Frame Pen width")}};
    for (int i = 0; i < 6; ++i)
        pens.append({pcb_pen[i], pcb_pen_rows[i].key, pcb_pen_rows[i].name});
    // Leaves out the pens of pages that were not built, so callers can use input without a null
    // check. Page 1 yields one pen, page 4 two, page 5 six and the tabs all nine. Filling,
    // checking and reading go through this one list, so a pen added here takes part in all three.
    QVector<pen_input> shown;
    for (const pen_input &p : pens)
        if (p.input)
            shown.append(p);
    return shown;
}

// Gives an invalid QColor for a missing table, a missing swatch or a background that is not stored
// as a colour.
QColor win_settings::swatch_colour(const QTableWidget *t, int row)
{
    const QTableWidgetItem *swatch = t ? t->item(row, 0) : nullptr;
    if (!swatch)
        return QColor();
    const QVariant v = swatch->data(Qt::BackgroundRole);
    return v.userType() == QMetaType::QColor ? v.value<QColor>() : QColor();
}

// Copies the table into whichever inputs exist and overwrites anything typed there. It does not
// touch shown_, so both callers follow it with read_inputs(); otherwise the values filled in would
// look like edits by the user.
void win_settings::fill_from_table()
{
    design_settings &s = table();
    for (QTableWidget *t : {sch_roles, sch_layers, pcb_roles, pcb_layers}) {
        if (!t)
            continue;
        for (int row = 0; row < t->rowCount(); ++row) {
            QTableWidgetItem *swatch = t->item(row, 0);
            swatch->setData(Qt::BackgroundRole, as_colour(s.table[swatch->data(entry_role).toInt()].current));
        }
    }
    for (const pen_input &p : pen_inputs())
        p.input->set_value(current(p.key).toInt());
    if (sch_fill)
        sch_fill->setChecked(current("SCH_fill_polygon").toBool());
    if (pcb_fill)
        pcb_fill->setChecked(current("PCB_fill_polygon").toBool());
    const struct {
        layout_font *input;
        const char *height, *bold, *italic;
    } fonts[] = {{sch_font, "SCH_font_height", "SCH_font_bold", "SCH_font_italic"},
                 {pcb_font, "PCB_font_height", "PCB_font_bold", "PCB_font_italic"}};
    for (const auto &f : fonts) {
        if (!f.input)
            continue;
        f.input->set_height(current(f.height).toInt());
        f.input->set_bold(current(f.bold).toBool());
        f.input->set_italic(current(f.italic).toBool());
    }
    if (pad) {
        pad->set_shape(current("PCB_pad_shape").toInt());
        pad->set_width(current("PCB_pad_width").toInt());
        pad->set_height(current("PCB_pad_height").toInt());
        pad->set_layers(current("PCB_pad_layer_from").toInt(), current("PCB_pad_layer_to").toInt());
        pad->set_drill(current("PCB_pad_drill").toInt());
        pad->read();
    }
    if (via) {
        via->set_width(current("PCB_via_width").toInt());
        via->set_layers(current("PCB_via_layer_from").toInt(), current("PCB_via_layer_to").toInt());
        via->set_drill(current("PCB_via_drill").toInt());
        via->read();
    }
    if (artistic_box) {
        // A grid not in the list shows none: any entry picked is a change.
        artistic_box->setCurrentIndex(artistic_grid_index(current("SCH_artistic_grid").toDouble()));
    }
    if (grid_unit_box) {
        grid_visible->setChecked(current("PCB_grid_visible").toBool());
        // The unit goes before the size: a change of unit runs grid_UM_changed(), which refills
        // the list and would overwrite a size text set earlier.
        grid_unit_box->setCurrentIndex(current("PCB_grid_thou").toBool() ? 0 : 1);
        grid_size_box->setEditText(grid_size_text(current("PCB_grid_size").toDouble()));
        const int snap = current("PCB_grid_snap").toInt();
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while all three are cleared. A stored value other than 'N', 'G' or 'I' leaves
        // none checked, and read_inputs() then reports no snap value.
        for (QRadioButton *b : {snap_none, snap_grid, snap_objects}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
        }
        if (snap == 'N')
            snap_none->setChecked(true);
        else if (snap == 'G')
            snap_grid->setChecked(true);
        else if (snap == 'I')
            snap_objects->setChecked(true);
        for (QRadioButton *b : {snap_none, snap_grid, snap_objects})
            b->setAutoExclusive(true);
    }
    if (gerber_mode)
        (current("PCB_pad_via_filled").toBool() ? gerber_mode : draft_mode)->setChecked(true);
}

// Stops at the first bad input, so one warning is shown at a time. It has to run before
// write_to_table(), because read_inputs() silently leaves out a grid size it cannot read and Ok
// would close with the old size still in place.
bool win_settings::inputs_valid()
{
    for (const pen_input &p : pen_inputs())
        if (!p.input->validate(translated(p.name)))
            return false;
    // A grid size of no usable value would be no grid at all.
    double size = 0;
    if (grid_size_box && !read_grid_size(grid_size_box->currentText(), size)) {
        report_warning(layout_length::tr("%1 parameter is not valid.").arg(tr("Grid size")), tr("Warning"));
        return false;
    }
    return true;
}

win_settings::input_values win_settings::read_inputs()
{
    input_values in;
    // Hides the function of the same name on purpose of this method: the assignments below fill
    // the map in the result, not the shared table. A key appears once it is assigned, so the
    // inputs of pages that were not built leave no trace.
    auto current = [&in](const char *key) -> QVariant & { return in.values[QByteArray(key)]; };
    for (QTableWidget *t : {sch_roles, sch_layers, pcb_roles, pcb_layers}) {
        if (!t)
            continue;
        for (int row = 0; row < t->rowCount(); ++row)
            in.colours.insert(t->item(row, 0)->data(entry_role).toInt(), swatch_colour(t, row));
    }
    for (const pen_input &p : pen_inputs())
        current(p.key) = p.input->value();
    if (sch_fill)
        current("SCH_fill_polygon") = sch_fill->isChecked();
    if (pcb_fill)
        current("PCB_fill_polygon") = pcb_fill->isChecked();
    if (sch_font) {
        current("SCH_font_height") = sch_font->height();
        current("SCH_font_bold") = sch_font->bold();
        current("SCH_font_italic") = sch_font->italic();
    }
    if (pcb_font) {
        current("PCB_font_height") = pcb_font->height();
        current("PCB_font_bold") = pcb_font->bold();
        current("PCB_font_italic") = pcb_font->italic();
    }
    if (pad) {
        pad->read();
        current("PCB_pad_shape") = pad->shape();
        current("PCB_pad_width") = pad->width();
        current("PCB_pad_height") = pad->height();
        current("PCB_pad_layer_from") = pad->layer_from();
        current("PCB_pad_layer_to") = pad->layer_to();
        current("PCB_pad_drill") = pad->drill();
    }
    if (via) {
        via->read();
        current("PCB_via_width") = via->width();
        current("PCB_via_layer_from") = via->layer_from();
        current("PCB_via_layer_to") = via->layer_to();
        current("PCB_via_drill") = via->drill();
    }
    // With no entry picked the key is left out, which keeps a stored grid that is not in the list.
    // Once the user picks an entry, write_to_table() finds a key that shown_ lacks and writes it.
    if (artistic_box && artistic_box->currentIndex() >= 0)
        current("SCH_artistic_grid") = double(artistic_grid_value(artistic_box->currentIndex()));
    if (grid_unit_box) {
        current("PCB_grid_visible") = grid_visible->isChecked();
        double size = 0;
        if (read_grid_size(grid_size_box->currentText(), size))
            current("PCB_grid_size") = size;
        current("PCB_grid_thou") = grid_unit_box->currentIndex() == 0;
        if (snap_none->isChecked())
            current("PCB_grid_snap") = int('N');
        else if (snap_grid->isChecked())
            current("PCB_grid_snap") = int('G');
        else if (snap_objects->isChecked())
            current("PCB_grid_snap") = int('I');
    }
    // Both drawing modes share one flag, filled pads and vias for Gerber mode, so reading one
    // button is enough.
    if (gerber_mode)
        current("PCB_pad_via_filled") = gerber_mode->isChecked();
    return in;
}

// Writes what differs from shown_, and also what shown_ has no entry for. Untouched settings thus
// keep their exact stored value: if an input gave back 1230 for a stored 1234, both reads hold
// 1230 and the table keeps 1234. A width changed from 600 to 800 is written as 800.
void win_settings::write_to_table()
{
    design_settings &s = table();
    const input_values now = read_inputs();
    for (auto it = now.colours.constBegin(); it != now.colours.constEnd(); ++it) {
        const auto was = shown_.colours.constFind(it.key());
        if (was == shown_.colours.constEnd() || *was != *it)
            s.table[it.key()].current = *it;
    }
    for (auto it = now.values.constBegin(); it != now.values.constEnd(); ++it) {
        const auto was = shown_.values.constFind(it.key());
        // Here current() is the function of this source again, so the assignment goes into the
        // shared table.
        if (was == shown_.values.constEnd() || *was != *it)
            current(it.key().constData()) = *it;
    }
}

// ---------------------------------------------------------------------------
// Slots

void win_settings::accept()
{
    // A failed check leaves the dialog open with nothing written. After the write, page 0 saves
    // the table to the store as defaults and does not apply it, while a single page applies it.
    if (!inputs_valid())
        return;
    write_to_table();
    design_settings &s = table();
    if (settings_page_ == 0) {
        s.save_general_defaults(*store_);
    } else {
        s.apply();
        // Holds the result of the wire update for the caller, and 0 for another single page or
        // without a project. The width is taken from live, so this must stay after apply().
        wires_changed = 0;
        if (settings_page_ == 4 && globals().project)
            wires_changed = set_schematic_wire_widths(*globals().project, s.live.SCH_pen_width_wire);
    }
    QDialog::accept();
}

void win_settings::load_factory_settings()
{
    const int answer = report_ask(tr("Attention: this operation will affect all tabs. Proceed?"),
                                  {tr("&Ok"), tr("&Cancel.")}, 0, 1, QStringLiteral("Molvex"), report_kind::warning);
    // The answer is the index of the button, so 0 is Ok and anything else leaves the table and the
    // inputs alone.
    if (answer != 0)
        return;
    table().reset_to_factory();
    fill_from_table();
    // The table already holds the factory values, so later edits must be compared with those. Say
    // a width was 800 and its factory value is 600: if the user types 800 again, the old snapshot
    // would call that unchanged and the table would keep 600.
    shown_ = read_inputs();
}

// Refills the size list for the chosen unit and keeps the position, so the third size in thou
// leads to the third in mm. A size typed by hand is replaced by the entry at that position, and no
// selection counts as the first. The combo box's signals are blocked, so the change between the
// two lists is not announced.
void win_settings::grid_UM_changed(int)
{
    int index = grid_size_box->currentIndex();
    if (index < 0)
        index = 0;
    const QSignalBlocker block(grid_size_box);
    grid_size_box->clear();
    grid_size_box->addItems(grid_size_list(grid_unit_box->currentIndex() == 0));
    grid_size_box->setCurrentIndex(index);
}

void win_settings::change_color(QTableWidgetItem *item)
{
    if (!item)
        return;
    // The colour dialog runs its own event loop, in which the timer would go on moving the
    // highlight. It is stopped until a colour is chosen, and the direct call of timeout() first
    // brings the highlight up to date.
    if (hover_timer)
        hover_timer->stop();
    timeout();
    QTableWidget *t = item->tableWidget();
    const int row = item->row();
    const QColor was = swatch_colour(t, row);
    const QColor chosen = choose_colour ? choose_colour(was) : QColorDialog::getColor(was, nullptr, QString());
    // A cancelled colour dialog returns an invalid colour and the swatch stays as it was. A chosen
    // one changes just the swatch; the settings table gets it on Ok, through read_inputs().
    if (chosen.isValid() && t && t->item(row, 0))
        t->item(row, 0)->setData(Qt::BackgroundRole, chosen);
    if (hover_timer)
        hover_timer->start(200);
}

// Finds the colour row at a screen position. widgetAt() returns the topmost widget, usually the
// viewport inside a table, hence the ancestor test; a table covered by another window is not hit.
// itemAt() expects viewport coordinates, so the position is converted first. An empty target means
// that no row is there.
win_settings::hover_target win_settings::target_at(const QPoint &global) const
{
    QWidget *under = QApplication::widgetAt(global);
    for (QTableWidget *t : {sch_roles, sch_layers, pcb_roles, pcb_layers}) {
        if (!t || !under || (under != t && !t->isAncestorOf(under)))
            continue;
        if (const QTableWidgetItem *item = t->itemAt(t->viewport()->mapFromGlobal(global)))
            return {t, item->row()};
        return {};
    }
    return {};
}

// Moves the highlight by selecting the name item of the row. hover_ remembers the row last marked,
// in whichever table it is, so at most one row is lit across the tables. An empty target just
// clears the old mark, and an unchanged one returns early, which is the usual case between two
// timer ticks.
void win_settings::set_hover(const hover_target &target)
{
    if (target == hover_)
        return;
    if (hover_.table)
        if (QTableWidgetItem *name = hover_.table->item(hover_.row, 1))
            name->setSelected(false);
    if (target.table)
        if (QTableWidgetItem *name = target.table->item(target.row, 1))
            name->setSelected(true);
    hover_ = target;
}

void win_settings::timeout()
{
    set_hover(target_at(QCursor::pos()));
}
