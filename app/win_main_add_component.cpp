// Insert Component: the gates still missing from the schematics, the part
// selection dialog, the library browser, and the hand-over of the chosen
// part to placing.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "library/insert_component.h"
#include "library/win_add_component.h"
#include "library/win_part_select.h"
#include "model/globals.h"
#include <QAction>

namespace {
constexpr Qt::WindowFlags dialog_flags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void win_main::part_available()
{
    const app_state &g = globals();
    available_parts_list = g.project ? available_parts(*g.project) : QList<available_part>();
}

void win_main::actions_add()
{
    app_state &g = globals();
    myGraphicsView *view = current_graphics_view();
    if (!view || g.open_file_type != FILE_PROJECT || !g.project || view->document() != g.current_document) {
        show_view_tool(view);
        return;
    }
    // Whatever the current tool was doing ends first.
    end_tool_operation();
    auto run = [this](QDialog &d) { return run_dialog ? run_dialog(d) : d.exec(); };
    myDocument *doc = view->document();

    part_available();
    if (!available_parts_list.isEmpty() && doc->is_schematic) {
        win_part_select select(this, dialog_flags, true, available_parts_list);
        if (run(select) == QDialog::Accepted && select.available_chosen()) {
            const available_part chosen = available_parts_list.value(select.available_index());
            if (!hand_to_placing(view, part_from_available(chosen, *doc, *g.project)))
                show_view_tool(view);
            return;
        }
    }

    const library_folders folders{g.symbol_library_dir, g.footprint_library_dir};
    win_add_component browser(this, dialog_flags, false, doc->is_schematic, folders, a_actions_add->text());
    // The browser opens where it was last left in this session.
    QStringList &last = last_library_item[doc->is_schematic ? 0 : 1];
    browser.open_at(last);
    const int result = run(browser);
    last = browser.current_trail();
    // Nothing to place: the tool bar shows again the tool still in effect.
    if (result != QDialog::Accepted || !hand_to_placing(view, part_from_browser(browser, *doc, *g.project, g.highest_idstamp)))
        show_view_tool(view);
}
