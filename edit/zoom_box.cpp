/*
 * Turns an entry picked or typed in the zoom box into a fit or a scale change of the current view,
 * and writes the scale reached back as a percentage. A choice arrives at zoom_change, which acts
 * on the entry's code or hands a typed text to typed_zoom. The view then comes back to refresh
 * through refresh_zoom_text, so the box shows what the view did, not what was asked for. One table
 * supplies both the list and the fixed percentages, and each mouse press rebuilds the list for the
 * document then current.
 */
#include "edit/zoom_box.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/units.h"
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegExpValidator>
#include <QScreen>

namespace {

// A QPointer turns null by itself when its widget is destroyed, so a dead box is never handed out.
QPointer<Zoom> &current_box()
{
    static QPointer<Zoom> box;
    return box;
}


struct zoom_row {
    int code;
    const char *text;
    enum shown_when { always, schematic_page, board } when;
    double percent;   // fixed steps; 0 for the fits
};

// QT_TRANSLATE_NOOP only marks the names for translators; the translation happens when the list is
// filled.
const zoom_row rows[] = {
    {Zoom::all_objects, QT_TRANSLATE_NOOP("Zoom", "All Objects"), zoom_row::always, 0},
    {Zoom::selected_objects, QT_TRANSLATE_NOOP("Zoom", "Selected Objects"), zoom_row::always, 0},
    {Zoom::page, QT_TRANSLATE_NOOP("Zoom", "Page"), zoom_row::schematic_page, 0},
    {Zoom::page_width, QT_TRANSLATE_NOOP("Zoom", "Page Width"), zoom_row::schematic_page, 0},
    {Zoom::page_height, QT_TRANSLATE_NOOP("Zoom", "Page Height"), zoom_row::schematic_page, 0},
    {Zoom::board, QT_TRANSLATE_NOOP("Zoom", "Board"), zoom_row::board, 0},
    {Zoom::board_width, QT_TRANSLATE_NOOP("Zoom", "Board Width"), zoom_row::board, 0},
    {Zoom::board_height, QT_TRANSLATE_NOOP("Zoom", "Board Height"), zoom_row::board, 0},
    {Zoom::percent_10, "10%", zoom_row::always, 0.10},
    {Zoom::percent_25, "25%", zoom_row::always, 0.25},
    {Zoom::percent_50, "50%", zoom_row::always, 0.50},
    {Zoom::percent_75, "75%", zoom_row::always, 0.75},
    {Zoom::percent_100, "100%", zoom_row::always, 1.0},
    {Zoom::percent_200, "200%", zoom_row::always, 2.0},
    {Zoom::percent_400, "400%", zoom_row::always, 4.0},
};

} // namespace

double zoom_base_scale()
{
    if (Zoom *box = Zoom::instance())
        return box->base();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return Zoom::base_for_dpi(screen ? screen->physicalDotsPerInchX() : 0.0);
}

Zoom::Zoom(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // A confirmed text that is not in the list becomes an item without data, so zoom_change reads
    // its code as 0.
    setInsertPolicy(QComboBox::InsertAtBottom);
    setMaxVisibleItems(20);
    setCompleter(nullptr);
    setValidator(new QRegExpValidator(validators::zoom_percent(), this));
    base_ = base_for_dpi(physicalDpiX());
    rebuild_items(nullptr);
    setEditText(QString());
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &Zoom::zoom_change);
    current_box() = this;
}

// An older box that goes away must leave a newer one registered.
Zoom::~Zoom()
{
    if (current_box() == this)
        current_box() = nullptr;
}

Zoom *Zoom::instance()
{
    return current_box().data();
}

double Zoom::base_for_dpi(double dpi)
{
    // Virtual screens report no resolution (0): a common screen's is used.
    if (!(dpi >= 1.0 && dpi < 100000.0))
        dpi = 96.0;
    // At 96 dpi this is about 0.00378 pixels per document unit, with 25400 units to the inch.
    return dpi / 25400.0;
}

QString Zoom::percent_text(double scale, double base)
{
    return QString::number(scale * 100.0 / base, 'f', 0) + QLatin1Char('%');
}

void Zoom::refresh(myGraphicsView *view)
{
    if (!view)
        return;
    // Only the view the box serves writes into it.
    if (current_view && current_view() != view)
        return;
    const QString text = percent_text(view->scale(), base_);
    if (currentText() != text)
        setEditText(text);
    view->setFocus(Qt::OtherFocusReason);
}

void Zoom::rebuild_items(const myDocument *doc)
{
    const QString text = currentText();
    const bool project = globals().open_file_type == FILE_PROJECT;
    const bool sch_page = project && doc && doc->is_schematic;
    const bool board_doc = project && doc && !doc->is_schematic;
    {
        const QSignalBlocker block(this);
        clear();
        for (const zoom_row &r : rows) {
            if ((r.when == zoom_row::schematic_page && !sch_page) || (r.when == zoom_row::board && !board_doc))
                continue;
            addItem(r.percent > 0 ? QString::fromLatin1(r.text) : tr(r.text), r.code);
        }
        // The first item added to an empty box becomes current and puts its text in the edit
        // field, so the saved text goes back last.
        setEditText(text);
    }
}

// The rebuild has to come first, because the base class opens the list.
void Zoom::mousePressEvent(QMouseEvent *event)
{
    myGraphicsView *view = current_view ? current_view() : nullptr;
    rebuild_items(view ? view->document() : globals().current_document);
    QComboBox::mousePressEvent(event);
}

void Zoom::typed_zoom(myGraphicsView *view)
{
    QString text = currentText();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    // toInt accepts more than plain numbers: 050 parses as 50, but 50 written back differs from
    // the text, so the entry is rejected.
    const int n = text.toInt(&ok);
    // Only a plain positive decimal number is a percentage.
    if (ok && n > 0 && QString::number(n) == text)
        view->set_scale_by_factor(n / 100.0 * base_ / view->scale());
    // An entry that is not a percentage shows the current one again.
    setEditText(QString());
    view->refresh_zoom_text();
}

void Zoom::zoom_change(int index)
{
    myGraphicsView *view = current_view ? current_view() : nullptr;
    if (!view)
        return;
    const int code = index >= 0 && index < count() ? itemData(index).toInt() : 0;
    switch (code) {
    case all_objects: view->zoom_to_all(); break;
    case selected_objects: view->zoom_to_selection(); break;
    // Page and board codes share calls, as the fit takes the size from the view's own document.
    case page:
    case board: view->fit_page(); break;
    case page_width:
    case board_width: view->fit_page_width(); break;
    case page_height:
    case board_height: view->fit_page_height(); break;
    case 0: typed_zoom(view); break;
    default:
        for (const zoom_row &r : rows)
            if (r.code == code && r.percent > 0) {
                // The factor is relative: going from 50% to 200% passes 4. Unlike the fits, this
                // call does not update the box itself.
                view->set_scale_by_factor(base_ * r.percent / view->scale());
                // The box shows the scale reached, which the limits may
                // have kept below the entry chosen.
                view->refresh_zoom_text();
            }
        break;
    }
}
