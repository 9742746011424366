/*
 * Shows the board layers as table rows and turns left clicks into changes of the document's layer
 * flags. rebuild_rows records which layer each row stands for, and the mouse handler looks clicks
 * up in that record, so clicks do nothing before the first rebuild. The form decides the icon
 * columns and the flag in layer_state: 0 for shown, 1 for printed, 2 for Gerber output. The state
 * lives in the document and the icons only mirror it, so a click has to update both.
 */
#include "dialogs/my_layers.h"
#include "model/document.h"
#include "model/settings.h"
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace {
const char *icon_path(char form, int column)
{
    switch (form) {
    case 'V': return column == 1 ? ":/Resources/pen.png" : ":/Resources/eye.png";
    case 'P': return ":/Resources/printer.png";
    default: return ":/Resources/cog.png";
    }
}
}

My_Layers::My_Layers(myDocument *doc, const design_settings &settings, QWidget *parent)
    : QTableWidget(parent), doc_(doc), settings_(settings)
{
    setShowGrid(true);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(20, 20));
}

void My_Layers::set_icon(int row, int column, bool on)
{
    // The cell is made on first use and reused later; off is an empty icon in a cell that stays.
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    it->setIcon(on ? QIcon(QString::fromLatin1(icon_path(form, column))) : QIcon());
}

void My_Layers::rebuild_rows()
{
    clear();
    row_layer_.clear();
    setRowCount(10);
    setColumnCount(1 + icon_columns());
    const int swatch = iconSize().width() - 4;
    int r = 0;
    // Schematic layers are skipped, so row and layer numbers can differ: if layers 0 and 1 were
    // schematic, row 0 would show layer 2. At most ten rows are filled.
    for (int i = 0; i < layer_count && r < 10; ++i) {
        if (settings_.layers[i].schematic)
            continue;
        QPixmap colour(swatch, swatch);
        colour.fill(settings_.layers[i].colour);
        setItem(r, 0, new QTableWidgetItem(QIcon(colour), settings_.layers[i].key));
        if (form == 'V') {
            set_icon(r, 1, doc_->current_layer == i);
            set_icon(r, 2, doc_->layer_state[i][0] != 0);
        } else {
            set_icon(r, 1, doc_->layer_state[i][form == 'P' ? 1 : 2] != 0);
        }
        // Must be appended once per filled row, in row order, because layer_of_row uses the row as
        // the index.
        row_layer_.append(i);
        ++r;
    }
    set_widths();
    emit status_changed();
}

int My_Layers::preferred_height() const
{
    if (rowCount() == 0)
        return 4;
    return visualRect(model()->index(rowCount() - 1, 0)).bottom() + 4;
}

void My_Layers::fit_height()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A screen 1080 pixels high gives a limit of 720; without a screen 600 is used.
    const int limit = screen ? screen->geometry().height() * 2 / 3 : 600;
    const int h = preferred_height();
    setFixedHeight(h < limit ? h : limit);
}

int My_Layers::layer_of_row(int r) const
{
    // Also gives -1 for a row that was created but got no layer.
    return r >= 0 && r < row_layer_.size() ? row_layer_[r] : -1;
}

void My_Layers::set_widths()
{
    const int icons = icon_columns();
    // The name column takes what the icon columns leave: in form 'V' a viewport 200 wide gives 200
    // - 60 = 140.
    setColumnWidth(0, viewport()->width() - 30 * icons);
    for (int c = 1; c <= icons; ++c)
        setColumnWidth(c, 30);
}

void My_Layers::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    set_widths();
}

void My_Layers::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->localPos().toPoint();
    // The row count is tested before the last row's rectangle is asked for, so an empty table
    // needs no index. Clicks below the last row are ignored.
    if (event->button() != Qt::LeftButton || rowCount() == 0
        || pos.y() > visualRect(model()->index(rowCount() - 1, 0)).bottom())
        return;
    const int row = rowAt(pos.y()), column = columnAt(pos.x());
    const int L = layer_of_row(row);
    if (L < 0)
        return;
    if (form == 'V' && column == 1) {
        // Make L current; the current layer is always visible.
        for (int r = 0; r < row_layer_.size(); ++r)
            set_icon(r, 1, false);
        // The flags are written before the signals go out, so the receivers find the new state in
        // the document.
        doc_->layer_state[L][0] = 1;
        set_icon(row, 2, true);
        set_icon(row, 1, true);
        doc_->current_layer = static_cast<unsigned char>(L);
        viewport()->update();
        emit document_changed();
        emit status_changed();
    } else if (form == 'V' && column == 2) {
        // The current layer cannot be hidden.
        if (L == doc_->current_layer)
            return;
        doc_->layer_state[L][0] = doc_->layer_state[L][0] ? 0 : 1;
        set_icon(row, 2, doc_->layer_state[L][0] != 0);
        viewport()->update();
        // The current layer is unchanged here, so status_changed is not sent.
        emit document_changed();
    } else if ((form == 'P' || form == 'G') && (column == 0 || column == 1)) {
        // The whole row is the check box: a click on the name ticks too.
        unsigned char &flag = doc_->layer_state[L][form == 'P' ? 1 : 2];
        // Any nonzero flag counts as on and turns to 0. No signal follows, as neither visibility
        // nor the current layer changed.
        flag = flag ? 0 : 1;
        set_icon(row, 1, flag != 0);
        viewport()->update();
    }
}
