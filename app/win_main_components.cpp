// Component properties (a placed component, reached from Properties, or the
// component of a symbol or footprint file), Find Component and Library Info.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "library/win_component_prop.h"
#include "library/win_find_comp.h"
#include "library/win_library_info.h"
#include "model/component_lists.h"
#include "model/globals.h"
#include <QTabWidget>
#include <QUndoStack>

namespace {
// CustomizeWindowHint turns off the default title bar decorations, so only the title and the close
// button named after it appear.
constexpr Qt::WindowFlags dialog_flags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

// A null component ends here quietly, so callers may pass one on unchecked. The document changes
// only through one undo step, pushed when the dialog was accepted with something changed.
void win_main::run_component_properties(myComponent *c, bool alias_mode)
{
    app_state &g = globals();
    myGraphicsView *view = current_graphics_view();
    QUndoStack *stack = current_undo_stack();
    if (!c || !view || !stack)
        return;
    component_dialog_context context;
    context.doc = view->document();
    context.project = g.project.get();
    context.in_project = g.open_file_type == FILE_PROJECT;
    context.folders = {g.symbol_library_dir, g.footprint_library_dir};
    context.run_dialog = run_dialog;
    win_component_prop dialog(this, dialog_flags, c, alias_mode, context);
    const int result = run_dialog ? run_dialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted || !dialog.changed())
        return;
    {
        // push() runs the command's redo at once, so the change itself happens while updates are
        // paused; the block ends the pause before repaint_document().
        myGraphicsView::updates_paused paused(view);
        stack->push(new change_component_prop(*view->document(), dialog.results()));
    }
    repaint_document();
}

void win_main::documents_component_properties()
{
    end_tool_operation();
    const app_state &g = globals();
    if (g.open_file_type != FILE_SYMBOL && g.open_file_type != FILE_FOOTPRINT)
        return;
    if (myDocument *doc = g.current_document)
        run_component_properties(doc->edited_component, true);
}

void win_main::part_update_all(myComponent *comp)
{
    // The leading :: is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    if (globals().project)
        ::part_update_all(*globals().project, comp);
}

void win_main::edit_find()
{
    end_tool_operation();
    const app_state &g = globals();
    if (g.open_file_type != FILE_PROJECT || !g.project)
        return;
    win_find_comp dialog(this, dialog_flags, *g.project, [this](const find_entry &e) { show_component(e); });
    if (run_dialog)
        run_dialog(dialog);
    else
        dialog.exec();
}

// An entry whose document has no view in the window, or that has no component, is ignored.
void win_main::show_component(const find_entry &e)
{
    myGraphicsView *view = view_of(e.doc);
    if (!view || !e.component)
        return;
    // The tab that holds the document, wherever it was moved.
    if (tabs) {
        // A change of tab runs change_document(), which finishes the previous document's operation
        // and makes this one current before its view is fitted below. A view outside the tabs
        // gives -1.
        const int index = tabs->indexOf(view);
        if (index >= 0)
            tabs->setCurrentIndex(index);
    }
    view->fit_rect_exact(find_view_rect(e.component->bounding_rect));
}

// Needs no open file, since the dialog gets only the three library folders.
void win_main::tools_library_info()
{
    const app_state &g = globals();
    win_library_info dialog(this, dialog_flags, {g.symbol_library_dir, g.footprint_library_dir, g.vector_font_dir});
    if (run_dialog)
        run_dialog(dialog);
    else
        dialog.exec();
}
