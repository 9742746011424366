// The documents of a project as the documents manager changes them: adding,
// removing, renaming and reordering the documents shown as tabs. Every such
// change counts as a change of the project, so closing asks before it is lost.
#include "app/win_main.h"
#include "dialogs/win_doc_manager.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QTabWidget>
#include <QTextEdit>
#include <QUndoStack>

namespace {

// Index of the project entry shown by widget w, -1 when there is none.
int entry_of(const myProject &p, QWidget *w, const QHash<QTextEdit *, info_page *> &pages)
{
    const myGraphicsView *view = qobject_cast<myGraphicsView *>(w);
    auto *te = qobject_cast<QTextEdit *>(w);
    const info_page *page = te ? pages.value(te) : nullptr;
    for (int i = 0; i < p.entries.size(); ++i) {
        const project_entry &e = p.entries[i];
        if ((view && e.doc && e.doc == view->document()) || (page && e.info == page))
            return i;
    }
    return -1;
}

} // namespace

void win_main::project_documents_manager()
{
    end_tool_operation();
    if (globals().open_file_type != FILE_PROJECT || !tabs)
        return;
    win_doc_manager manager(this);
    manager.exec();
}

int win_main::document_kind(int index) const
{
    const app_state &g = globals();
    if (!tabs || !g.project || index < 0 || index >= tabs->count())
        return -1;
    QWidget *w = tabs->widget(index);
    if (auto *view = qobject_cast<myGraphicsView *>(w)) {
        const myDocument *doc = view->document();
        if (g.project->schematics.contains(const_cast<myDocument *>(doc)))
            return DOC_SCHEMATIC;
        if (doc && doc == g.project->board)
            return DOC_BOARD;
        return -1;
    }
    if (auto *te = qobject_cast<QTextEdit *>(w))
        return info_records_.contains(te) ? DOC_INFO : -1;
    return -1;
}

bool win_main::document_name_is_free(const QString &name, QWidget *skipped)
{
    for (QWidget *w : document_widgets()) {
        if (w == skipped)
            continue;
        if (document_name(w) == name) {
            report_warning(tr("This name is already used in another document"), tr("Error"));
            return false;
        }
    }
    return true;
}

bool win_main::add_project_document(int kind, const QString &name)
{
    app_state &g = globals();
    if (g.open_file_type != FILE_PROJECT || !g.project)
        return false;
    if (kind == DOC_BOARD && g.project->board)
        return false;   // a project has one board at most
    if (!document_name_is_free(name, nullptr))
        return false;
    end_tool_operation();
    if (!add_document(kind, name))
        return false;
    g.project->documents_changed = true;
    project_menu_dirty = 1;
    refresh_modified();
    return true;
}

void win_main::remove_document(int index)
{
    app_state &g = globals();
    if (g.open_file_type != FILE_PROJECT || !g.project || !tabs || index < 0 || index >= tabs->count())
        return;
    if (tabs->count() == 1)
        return;   // a project keeps at least one document
    end_tool_operation();
    myProject &p = *g.project;
    QWidget *w = tabs->widget(index);
    const int entry = entry_of(p, w, info_records_);
    auto *view = qobject_cast<myGraphicsView *>(w);
    auto *te = qobject_cast<QTextEdit *>(w);
    myDocument *doc = view ? view->document() : nullptr;

    tabs->setUpdatesEnabled(false);
    building_ = true;   // the tab widget's own choice of a new tab waits
    if (view) {
        disconnect(view->undo_stack(), nullptr, this, nullptr);
        view->clear_targets();
        view->candidate_objects.clear();
        view->candidate_components.clear();
    }
    disconnect(w, nullptr, this, nullptr);
    if (te)
        info_records_.remove(te);   // current_info_page follows by itself
    tabs->removeTab(index);
    delete w;

    if (doc) {
        // Nothing may go on pointing into the records about to be freed.
        if (g.current_document == doc)
            g.current_document = nullptr;
        g.tools.forget_nodes();
    }
    if (entry >= 0)
        p.remove_entry(entry);   // partners in the other documents forget it
    if (!g.current_document) {
        // The current schematic or board is the first one left, even while
        // an information page is shown.
        for (QWidget *other : document_widgets())
            if (auto *v = qobject_cast<myGraphicsView *>(other)) {
                g.current_document = v->document();
                break;
            }
    }
    p.documents_changed = true;

    tabs->setCurrentIndex(0);
    building_ = false;
    change_document(0);
    tabs->setUpdatesEnabled(true);
}

bool win_main::rename_document(int index, const QString &name)
{
    app_state &g = globals();
    if (g.open_file_type != FILE_PROJECT || !g.project || !tabs || index < 0 || index >= tabs->count())
        return false;
    if (name.isEmpty())
        return false;   // nothing typed: nothing changes
    if (name.trimmed().isEmpty()) {
        // A name of blanks would leave a tab that shows nothing.
        report_warning(tr("The document needs a name"), tr("Error"));
        return false;
    }
    QWidget *w = tabs->widget(index);
    if (!document_name_is_free(name, w))
        return false;
    if (document_name(w) == name)
        return true;   // its own name: accepted, nothing changes
    if (auto *view = qobject_cast<myGraphicsView *>(w)) {
        view->document()->name = name;
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        te->setObjectName(name);
        if (info_page *page = info_records_.value(te))
            page->name = name;
    }
    g.project->documents_changed = true;
    project_menu_dirty = 1;
    refresh_modified();   // the tab text, with its marker
    return true;
}

bool win_main::move_document(int from, int to)
{
    app_state &g = globals();
    if (g.open_file_type != FILE_PROJECT || !g.project || !tabs)
        return false;
    const int n = tabs->count();
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    if (from == to)
        return true;
    end_tool_operation();
    myProject &p = *g.project;
    QWidget *w = tabs->widget(from);
    const int entry = entry_of(p, w, info_records_);

    tabs->setUpdatesEnabled(false);
    building_ = true;
    const QIcon icon = tabs->tabIcon(from);
    const QString text = tabs->tabText(from);
    tabs->removeTab(from);
    tabs->insertTab(to, w, icon, text);
    // The project's order is the tab order: saving keeps the new order.
    if (entry >= 0)
        p.move_entry(entry, to);
    tabs->setCurrentIndex(to);
    building_ = false;
    p.documents_changed = true;
    change_document(to);
    tabs->setUpdatesEnabled(true);
    return true;
}
