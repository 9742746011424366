// Selection commands of the main window (Select Track, Select Connected
// Tracks, Select Net, Select All, Tab) and the enabled state of the actions
// that depend on the selection. They act on the current schematic or board.
#include "app/win_main.h"
#include "edit/clipboard.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include <QAction>
#include <QTextEdit>

void win_main::edit_select_t()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    select_track_from_selection(view, false);
}

void win_main::edit_select_c()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    select_track_from_selection(view, true);
}

// On a board the nets are first spread from the pads over the copper.
void win_main::edit_select_n()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    if (myDocument *doc = globals().current_document; doc && !doc->is_schematic)
        recompute_board_nets(*doc);
    select_net(view);
}

void win_main::edit_select_all()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    select_all(view);
}

void win_main::mainwindow_select_tab()
{
    myGraphicsView *view = current_graphics_view();
    if (!view)
        return;
    end_tool_operation();
    select_tab(view);
}

void win_main::deselect_everything()
{
    if (myGraphicsView *view = current_graphics_view())
        deselect_all(view);
}

void win_main::change_selection()
{
    myGraphicsView *view = current_graphics_view();
    myDocument *doc = view ? view->document() : nullptr;
    // Paste fits a document of the kind and file type the clipboard was
    // filled in; an information page pastes text.
    if (a_edit_paste)
        a_edit_paste->setEnabled(doc ? paste_allowed(*doc, globals().open_file_type)
                                     : qobject_cast<QTextEdit *>(current_view()) != nullptr);
    if (!doc)
        return;
    const int objects = doc->selection.size();
    const int components = doc->selected_components.size();
    const int n = objects + components;
    const bool board = !doc->is_schematic;
    const myObject *first = doc->selection.isEmpty() ? nullptr : doc->selection.first();
    const bool single_wire = objects == 1 && components == 0 && first && first->kind == OBJ_WIRE;

    // Symbol and footprint files keep their ident and value where they are.
    bool ident_or_value = false;
    if (globals().open_file_type == FILE_SYMBOL || globals().open_file_type == FILE_FOOTPRINT) {
        auto labelled = [](const myObject *o) { return o && (o->kind == OBJ_IDENT || o->kind == OBJ_VALUE); };
        for (const myObject *o : doc->selection)
            ident_or_value = ident_or_value || labelled(o);
        for (const myComponent *c : doc->selected_components)
            for (const myObject *o : c->objects)
                ident_or_value = ident_or_value || labelled(o);
    }
    bool only_wires = components == 0;
    for (const myObject *o : doc->selection)
        only_wires = only_wires && o && o->kind == OBJ_WIRE;

    auto enable = [](QAction *a, bool on) {
        if (a)
            a->setEnabled(on);
    };
    for (QAction *a : {a_edit_cut, a_edit_copy, a_edit_delete, a_edit_duplicate, a_actions_rotate_r,
                       a_actions_rotate_l})
        enable(a, n > 0);
    enable(a_edit_select_all, !doc->scene.isEmpty());
    enable(a_edit_properties, n == 1 && !ident_or_value && !(doc->is_schematic && single_wire));
    enable(a_edit_change_side, board && objects == 0 && components > 0);
    enable(a_edit_ground_planes_sketch_mode_on, board && !doc->groundplanes_unfilled);
    enable(a_edit_select_t, single_wire);
    enable(a_edit_select_c, board && single_wire);
    enable(a_edit_select_n, board && single_wire);
    enable(a_actions_wire_width, board && only_wires);
    enable(a_actions_mirror_h, n > 0 && doc->is_schematic);
    enable(a_actions_mirror_v, n > 0 && doc->is_schematic);
    enable(a_edit_position, n > 0 && board);
}
