// Report NC on a schematic sheet and Clean Up on the board: the window's
// side of two rules commands whose work lives in rules/.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/clean_up.h"
#include "rules/report_nc.h"
#include <QUndoStack>

void win_main::documents_report()
{
    app_state &g = globals();
    myDocument *doc = g.current_document;
    if (!current_graphics_view() || !doc || !doc->is_schematic || g.open_file_type != FILE_PROJECT || !g.project)
        return;
    end_tool_operation();
    const QString text = report_not_connected(*g.project, *doc);
    // Open pins are a warning; a sheet with every pin connected is news.
    if (text == not_connected_text(QStringList()))
        report_info(doc->name + QLatin1String("\n\n") + text, tr("Report NC"));
    else
        report_warning(doc->name + QLatin1String("\n\n") + text, tr("Report NC"));
}

namespace {

// Repainting of a view held back while the object lives, and given back
// however the command ends.
class repaint_off {
public:
    explicit repaint_off(QWidget *w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~repaint_off() { on(); }
    repaint_off(const repaint_off &) = delete;
    repaint_off &operator=(const repaint_off &) = delete;
    void on()
    {
        w_->setUpdatesEnabled(true);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w_))
            area->viewport()->update();
    }
    void off() { w_->setUpdatesEnabled(false); }

private:
    QWidget *w_;
};

// Zooms out by a factor of 10, or as far towards it as the scene allows.
void zoom_out_tenfold(myGraphicsView &view)
{
    if (!view.set_scale_by_factor(0.1)) {
        double total = 1;
        while (total * 0.8 >= 0.1 && view.set_scale_by_factor(0.8))
            total *= 0.8;
    }
    view.refresh_zoom_text();
}

} // namespace

void win_main::documents_clean_up()
{
    app_state &g = globals();
    myGraphicsView *view = current_graphics_view();
    myDocument *doc = g.current_document;
    if (!view || !doc || doc->is_schematic || g.open_file_type != FILE_PROJECT)
        return;
    end_tool_operation();
    repaint_off repaint(view);
    deselect_all(doc);
    const std::vector<myObject *> candidates = clean_up_candidates(*doc);
    const std::vector<std::vector<myObject *>> groups = clean_up_groups(*doc, candidates);
    static QRect place;   // where the last question box stood
    const QStringList buttons = {tr("&Delete"), tr("&Skip"), tr("&Exit")};
    for (const std::vector<myObject *> &group : groups) {
        for (myObject *o : group)
            set_selected(doc, o, true);
        selection_rectangle(view, true);   // rebuilds the selected nodes
        view->zoom_to_selection();
        zoom_out_tenfold(*view);
        repaint.on();
        const int answer = current_reporter().ask_placed(report_kind::warning, QStringLiteral("Molvex"),
                                                         tr("Clean Up?"), buttons, 0, 2, place);
        if (answer == 0) {
            QUndoStack *stack = view->undo_stack();
            stack->beginMacro(tr("Clean Up"));
            stack->push(new delete_selection(*doc));
            stack->endMacro();
        } else if (answer == 1) {
            deselect_all(doc);
        } else {
            break;
        }
        repaint.off();
    }
}
