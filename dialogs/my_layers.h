#pragma once
// The layer table: the ten board layers of a document, each with a swatch of
// its colour and its key name, and icon columns the user clicks to toggle
// one flag per layer. Three forms: 'V' chooses the current layer (pen) and
// shows or hides layers (eye), 'P' marks printable layers (printer), 'G'
// marks the layers written as Gerber files (cog). Every click acts at once
// on the document's layer_state and current_layer; nothing is undoable.
#include <QTableWidget>
#include <QVector>

struct design_settings;
struct myDocument;

class My_Layers : public QTableWidget {
    Q_OBJECT
public:
    // doc and settings (for the layer names and colours) are not owned and
    // must outlive the table.
    My_Layers(myDocument *doc, const design_settings &settings, QWidget *parent = nullptr);

    // 'V', 'P' or 'G'; set before the first rebuild_rows.
    char form = 'V';

    // (Re)builds the rows from the document; then asks the status bar to
    // follow (status_changed).
    void rebuild_rows();
    // The bottom edge of the last row plus 4 pixels: the height that shows
    // every row without scrolling.
    int preferred_height() const;
    // Fixes the table's height to preferred_height when it is less than two
    // thirds of the screen height, else to those two thirds.
    void fit_height();
    // The layer shown on row r, -1 for no such row.
    int layer_of_row(int r) const;

signals:
    // The current layer changed or the rows were rebuilt: the status bar's
    // layer box follows.
    void status_changed();
    // A layer was shown or hidden, or the current layer changed: the
    // document is repainted.
    void document_changed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void set_widths();
    void set_icon(int row, int column, bool on);
    int icon_columns() const { return form == 'V' ? 2 : 1; }

    myDocument *doc_;
    const design_settings &settings_;
    QVector<int> row_layer_;
};
