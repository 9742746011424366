#pragma once
// Printing a schematic or board onto a paged device (a printer, a PDF
// writer): the choices of the print dialog, the fit factor of a schematic
// page, the mapping from document units to printer dots and the painting
// itself. Widget-free; the editor and molvex-cli only gather the choices.
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QVector>
#include <functional>

class QImage;
class QPagedPaintDevice;
struct myDocument;

struct print_options {
    // Boards and footprint files: 1 real size, 2 double size, 0.5 half size.
    double scale = 1.0;
    // Boards and footprint files: added to every point before scaling (units).
    QPoint offset;
    // Boards and footprint files: mirror image about the objects' centre.
    bool mirror = false;
    // 'C' colour, 'G' grayscale, 'B' every colour black on white.
    char colour_mode = 'B';
    // Paint into white images first and draw those (a printer); otherwise
    // paint straight onto the device (a PDF file).
    bool through_image = false;
    // Largest image kept at once; taller pages are painted in bands.
    qint64 image_memory_bound = qint64(64) << 20;
};

// The colour mode a print of doc starts with: a board or footprint in
// colour (its layers in black on white merge into one dark slab), a
// schematic in black.
char initial_colour_mode(const myDocument &doc);
// The printable flags a print of a board in black starts with: the board
// outline and the copper of one side, the bottom when the current layer is
// a bottom layer, else the top. Every other layer is off.
QVector<bool> black_print_layers(const myDocument &doc);
// Sets the printable flag (second byte of layer_state) of every layer from
// flags (one per layer).
void set_printable_layers(myDocument &doc, const QVector<bool> &flags);
// The printable flags of doc, one per layer.
QVector<bool> printable_layers(const myDocument &doc);

// Index of the first paper entry whose sides equal width x height in either
// orientation; 30 when none does.
int paper_index(int width, int height);
int paper_index(const myDocument &doc);
// Name of a paper entry, "Custom (mm)" for an index outside the table.
QString paper_name(int index);
// The last paper entry whose printing-system page size equals page_size
// (a custom paper gives "Custom (inch)"); -1 when none matches.
int paper_entry_for_page_size(int page_size);

// How much a schematic page of page_width x page_height units must shrink to
// fit a paper of paper_dots at dpi.
double fit_factor(int page_width, int page_height, const QPointF &dpi, const QSizeF &paper_dots);
// "70%": 100 x factor, rounded by adding 0.05 and truncating.
QString fit_label(double factor);

// Centre of the union of the objects' bounding rectangles; (0, 0) when empty.
QPoint objects_centre(const myDocument &doc);

// Document units to printer dots for a paper of paper_dots at dpi. file_type
// is the open file's type (FILE_PROJECT, FILE_SYMBOL, FILE_FOOTPRINT).
QTransform print_transform(const myDocument &doc, int file_type, const print_options &options,
                           const QPointF &dpi, const QSizeF &paper_dots);

// Whether the page of doc is printed in landscape: a project's schematic
// when its page is at least as wide as high, a symbol file never, a board
// or footprint file as asked.
bool print_landscape(const myDocument &doc, int file_type, bool board_landscape);

// Paints `area` (device pixels) of the print of doc with transform into a
// white image; a null image when it cannot be allocated.
QImage print_band(const myDocument &doc, const QTransform &transform, const QRect &area);

// Paints the print of doc on a paper of paper_dots pixels in horizontal bands
// of at most memory_bound bytes each (at least one row), top to bottom,
// handing each to draw with its top-left corner. Stops when draw answers
// false; answers false when a band cannot be allocated ("Print error.") or
// the user cancels.
bool paint_in_bands(const myDocument &doc, const QTransform &transform, const QSize &paper_dots,
                    qint64 memory_bound, const std::function<bool(const QImage &, const QPoint &)> &draw);

// Prints doc on device (its page size, orientation, resolution and zero
// margins already set) with the options: colours switched for the colour
// mode and put back afterwards, whatever happens. Reports "Print error." and
// answers false when the device cannot be painted on or an image cannot be
// allocated.
bool print_document(const myDocument &doc, int file_type, QPagedPaintDevice &device, const print_options &options);
