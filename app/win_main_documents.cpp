// The documents of the open file as widgets of the main window: the tabs of
// a project (schematic and board views, information pages), the single view
// of a symbol or footprint file, what happens when a document becomes
// current, and the modified state that follows the documents' undo histories.
#include "app/board_rules.h"
#include "app/autosave.h"
#include "app/win_main.h"
#include "utilities/win_find_text.h"
#include "dialogs/win_style.h"
#include "edit/mouse_tools.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "model/globals.h"
#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace {
const char *const tab_icons[3] = {":/Resources/schematic.png", ":/Resources/board.png", ":/Resources/script.png"};
}

// ---------------------------------------------------------------------------
// Creating and destroying document widgets

myGraphicsView *win_main::create_view(myDocument *doc)
{
    auto *view = new myGraphicsView(doc);
    QUndoStack *stack = view->undo_stack();
    connect(stack, &QUndoStack::canUndoChanged, this, &win_main::edit_can_undo_changed);
    connect(stack, &QUndoStack::canRedoChanged, this, &win_main::edit_can_redo_changed);
    // Every step may leave the planes out of date, or bring their fill back.
    connect(stack, &QUndoStack::indexChanged, this, [this] { sb_fill_refresh(); });
    // Undo or Redo onto the saved step clears the mark, away from it sets it.
    connect(stack, &QUndoStack::cleanChanged, this, [this] { refresh_modified(); });
    // The texts of Undo and Redo name the next step.
    connect(stack, &QUndoStack::undoTextChanged, this, [this] { refresh_undo_actions(); });
    connect(stack, &QUndoStack::redoTextChanged, this, [this] { refresh_undo_actions(); });
    // Every step done, undone or redone is work the recovery file lacks.
    connect(stack, &QUndoStack::indexChanged, this, [this] {
        if (autosave)
            autosave->note_change();
    });
    return view;
}

QTextEdit *win_main::create_text_page(info_page *page)
{
    auto *te = new QTextEdit;
    te->setFont(QFont(QStringLiteral("Arial"), 12));
    te->setContextMenuPolicy(Qt::CustomContextMenu);
    te->setObjectName(page->name);
    if (!page->html.isEmpty())
        te->setHtml(page->html);   // starts without undo history
    te->document()->setModified(false);
    connect(te, &QWidget::customContextMenuRequested, this, &win_main::TE_popup_menu);
    connect(te, &QTextEdit::undoAvailable, this, &win_main::edit_can_undo_changed);
    connect(te, &QTextEdit::redoAvailable, this, &win_main::edit_can_redo_changed);
    connect(te->document(), &QTextDocument::modificationChanged, this, [this] { refresh_modified(); });
    connect(te->document(), &QTextDocument::contentsChanged, this, [this] {
        if (autosave && !building_)
            autosave->note_change();
    });
    info_records_.insert(te, page);
    current_info_page = te;
    return te;
}

QWidget *win_main::add_document(int type, const QString &name)
{
    app_state &g = globals();
    if (!g.project)
        g.project = std::make_unique<myProject>();
    myProject &p = *g.project;

    if (g.open_file_type == FILE_SYMBOL || g.open_file_type == FILE_FOOTPRINT) {
        // A symbol or footprint file is exactly one document, shown without tabs.
        if (type == DOC_INFO || !p.entries.isEmpty())
            return nullptr;
        myDocument *doc = p.add_library_document(g.open_file_type == FILE_SYMBOL, name);
        if (!doc)
            return nullptr;
        myGraphicsView *view = create_view(doc);
        setCentralWidget(view);
        g.current_document = doc;
        return view;
    }

    project_entry *e = p.add_document(type, name);
    if (!e)
        return nullptr;
    // A new schematic or board starts the tools of its kind afresh.
    if (e->doc)
        g.tools.remembered_tool[e->doc->is_schematic ? 0 : 1] = myGraphicsView::tool_select;
    if (e->type == DOC_BOARD)
        board_arrived(e->doc, false);
    QWidget *w = e->doc ? static_cast<QWidget *>(create_view(e->doc)) : create_text_page(e->info);
    if (!tabs) {
        tabs = new QTabWidget;
        tabs->setIconSize(QSize(24, 22));
        connect(tabs, &QTabWidget::currentChanged, this, &win_main::change_document);
        setCentralWidget(tabs);
    }
    const int index = tabs->addTab(w, QIcon(QLatin1String(tab_icons[e->type])), name);
    tabs->setCurrentIndex(index);
    return w;
}

void win_main::build_documents()
{
    app_state &g = globals();
    if (!g.project)
        return;
    myProject &p = *g.project;
    if (g.open_file_type == FILE_SYMBOL || g.open_file_type == FILE_FOOTPRINT) {
        for (const project_entry &e : p.entries) {
            if (!e.doc)
                continue;
            setCentralWidget(create_view(e.doc));
            g.current_document = e.doc;
            break;
        }
        return;
    }
    if (g.open_file_type != FILE_PROJECT || p.entries.isEmpty())
        return;
    tabs = new QTabWidget;
    tabs->setIconSize(QSize(24, 22));
    for (const project_entry &e : p.entries) {
        QWidget *w = e.doc ? static_cast<QWidget *>(create_view(e.doc)) : create_text_page(e.info);
        tabs->addTab(w, QIcon(QLatin1String(tab_icons[qBound(0, e.type, 2)])), e.name());
    }
    connect(tabs, &QTabWidget::currentChanged, this, &win_main::change_document);
    setCentralWidget(tabs);
}

void win_main::destroy_document_widgets()
{
    for (QWidget *w : document_widgets()) {
        if (auto *view = qobject_cast<myGraphicsView *>(w))
            disconnect(view->undo_stack(), nullptr, this, nullptr);
        disconnect(w, nullptr, this, nullptr);
    }
    QWidget *central = centralWidget();
    if (tabs && tabs == central)
        disconnect(tabs, nullptr, this, nullptr);
    if (central && (central == tabs || qobject_cast<myGraphicsView *>(central))) {
        central->hide();
        takeCentralWidget();
        delete central;   // the views and text pages with it
        if (tabs == central)
            tabs = nullptr;
    }
    info_records_.clear();
    current_info_page = nullptr;
}

void win_main::close_all_documents()
{
    // The file is dropped on purpose (saved, or its changes given up): its
    // recovery file has served.
    if (autosave)
        autosave->file_done();
    destroy_document_widgets();
    app_state &g = globals();
    g.current_document = nullptr;
    g.project.reset();
    g.file_name.clear();
    current_file_name.clear();
    untitled = false;
    change_file_type(FILE_NONE);
}

// ---------------------------------------------------------------------------
// Looking documents up

QList<QWidget *> win_main::document_widgets() const
{
    QList<QWidget *> out;
    QWidget *central = centralWidget();
    if (!central)
        return out;
    if (tabs && central == tabs) {
        for (int i = 0; i < tabs->count(); ++i)
            out.append(tabs->widget(i));
    } else if (qobject_cast<myGraphicsView *>(central)) {
        out.append(central);
    }
    return out;
}

myGraphicsView *win_main::view_of(const myDocument *doc) const
{
    for (QWidget *w : document_widgets())
        if (auto *view = qobject_cast<myGraphicsView *>(w))
            if (view->document() == doc)
                return view;
    return nullptr;
}

QTextEdit *win_main::editor_of(const info_page *page) const
{
    for (auto it = info_records_.constBegin(); it != info_records_.constEnd(); ++it)
        if (it.value() == page)
            return it.key();
    return nullptr;
}

QUndoStack *win_main::current_undo_stack() const
{
    auto *view = qobject_cast<myGraphicsView *>(current_view());
    return view ? view->undo_stack() : nullptr;
}

QString win_main::document_name(QWidget *w) const
{
    if (auto *view = qobject_cast<myGraphicsView *>(w))
        return view->document() ? view->document()->name : QString();
    return w ? w->objectName() : QString();
}

bool win_main::document_modified(QWidget *w)
{
    // Modified while the history is away from its clean (saved) step; an
    // open step (a route being drawn) is never clean.
    if (auto *view = qobject_cast<myGraphicsView *>(w))
        return !view->undo_stack()->isClean();
    if (auto *te = qobject_cast<QTextEdit *>(w))
        return te->document()->isModified();
    return false;
}

QString win_main::default_document_name(int kind) const
{
    static const char *const bases[3] = {QT_TR_NOOP("Schematic"), QT_TR_NOOP("Board"), QT_TR_NOOP("Info")};
    const QString base = tr(bases[qBound(0, kind, 2)]);
    if (!tabs)
        return base + QStringLiteral(" 1");
    QStringList used;
    for (QWidget *w : document_widgets())
        used << document_name(w);
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!used.contains(candidate))
            return candidate;
    }
}

// ---------------------------------------------------------------------------
// Modified state and the Undo and Redo actions

void win_main::refresh_modified()
{
    bool any = false;
    const bool with_tabs = tabs && centralWidget() == tabs;
    const QList<QWidget *> docs = document_widgets();
    for (int i = 0; i < docs.size(); ++i) {
        const bool modified = document_modified(docs[i]);
        any = any || modified;
        if (with_tabs) {
            const QString text = document_name(docs[i]) + (modified ? QStringLiteral("*") : QString());
            if (tabs->tabText(i) != text) {
                tabs->setTabText(i, text);
                project_menu_dirty = 1;   // the Project menu lists the tab texts
            }
        }
    }
    // Documents added, removed, renamed or moved change the project too, and
    // so do its design settings.
    const app_state &g = globals();
    if (g.project && (g.project->documents_changed || g.project->settings_changed)) {
        any = true;
        if (autosave)
            autosave->note_change();
    }
    setWindowModified(any);
}

void win_main::refresh_undo_actions()
{
    QWidget *v = current_view();
    if (auto *te = qobject_cast<QTextEdit *>(v)) {
        a_edit_undo->setText(tr("Undo"));
        a_edit_undo->setEnabled(te->document()->isUndoAvailable());
        a_edit_redo->setText(tr("Redo"));
        a_edit_redo->setEnabled(te->document()->isRedoAvailable());
        return;
    }
    QUndoStack *stack = current_undo_stack();
    if (!stack) {
        a_edit_undo->setEnabled(false);
        a_edit_redo->setEnabled(false);
        return;
    }
    a_edit_undo->setEnabled(stack->canUndo());
    a_edit_undo->setText(tr("Undo") + QLatin1Char(' ') + stack->undoText());
    a_edit_redo->setEnabled(stack->canRedo());
    a_edit_redo->setText(tr("Redo") + QLatin1Char(' ') + stack->redoText());
}

// A document's history changed; the sender may be any document of the file,
// not only the current one: the markers are recomputed from every document.
void win_main::edit_can_undo_changed(bool)
{
    refresh_undo_actions();
    refresh_modified();
}

void win_main::edit_can_redo_changed(bool)
{
    refresh_undo_actions();
}

void win_main::edit_undo()
{
    QWidget *v = current_view();
    if (auto *te = qobject_cast<QTextEdit *>(v)) {
        te->undo();
        return;
    }
    // The operation in progress ends first: it may close an open macro
    // or push the step that is then undone.
    end_tool_operation();
    QUndoStack *stack = current_undo_stack();
    if (!stack || !stack->canUndo())
        return;
    v->setUpdatesEnabled(false);
    deselect_everything();
    stack->undo();
    v->setUpdatesEnabled(true);
}

void win_main::edit_redo()
{
    QWidget *v = current_view();
    if (auto *te = qobject_cast<QTextEdit *>(v)) {
        te->redo();
        return;
    }
    // The operation in progress ends first: it may close an open macro
    // or push the step that is then undone.
    end_tool_operation();
    QUndoStack *stack = current_undo_stack();
    if (!stack || !stack->canRedo())
        return;
    v->setUpdatesEnabled(false);
    deselect_everything();
    stack->redo();
    v->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// A document becomes current

void win_main::change_document(int index)
{
    if (building_)
        return;
    app_state &g = globals();
    g.highlight_active = false;
    // The operation under way belongs to the document that was current,
    // whichever tab the widget shows by now.
    if (myGraphicsView *previous = view_of(g.current_document))
        finish_operation(previous);
    // The find window searched the page that was current.
    win_find_text::destroy_instance();
    // So does the style window.
    win_style::destroy_instance();

    QList<QMenu *> bar{menu_file};
    QWidget *w = nullptr;
    if (g.open_file_type == FILE_PROJECT) {
        if (!tabs || centralWidget() != tabs || tabs->count() == 0) {
            set_menu_bar(bar);
            return;
        }
        if (index < 0 || index >= tabs->count())
            index = qMax(0, tabs->currentIndex());
        w = tabs->widget(index);
    } else if (g.open_file_type == FILE_SYMBOL || g.open_file_type == FILE_FOOTPRINT) {
        w = qobject_cast<myGraphicsView *>(centralWidget());
        if (!w) {
            set_menu_bar(bar);
            return;
        }
    } else {
        set_menu_bar({menu_file, menu_tools, menu_help});
        return;
    }

    if (auto *view = qobject_cast<myGraphicsView *>(w)) {
        myDocument *doc = view->document();
        for (QToolBar *t : {toolbar_zoom, toolbar_drawing}) {
            t->setEnabled(true);
            t->show();
        }
        tool_bars_away_for_page = false;
        a_actions_ruler->setEnabled(true);
        if (g.open_file_type == FILE_PROJECT && tabs->currentIndex() != index) {
            building_ = true;
            tabs->setCurrentIndex(index);
            building_ = false;
        }
        g.current_document = doc;

        const bool project = g.open_file_type == FILE_PROJECT;
        const bool symbol = g.open_file_type == FILE_SYMBOL;
        const bool sch = doc->is_schematic;
        a_actions_pin->setEnabled(symbol);
        a_actions_port->setEnabled(project && sch);
        a_actions_add_power->setEnabled(project && sch);
        a_actions_edit_component->setEnabled(project);
        a_actions_set_origin->setEnabled(!sch);
        a_actions_padvia->setEnabled(!sch);
        for (QAction *a : {a_documents_clean_up, a_documents_update_netlist, a_documents_fill_ground_planes,
                           a_documents_realtime_drc, a_documents_insulation_check})
            a->setEnabled(project && !sch);
        a_output_bom->setEnabled(sch);
        for (QAction *a : {a_output_gerber, a_output_drill, a_output_board_and_drills})
            a->setEnabled(!sch);
        a_output_fab_package->setEnabled(project && !sch);
        // Node editing on a board may keep to the active layer; its button
        // offers the choice and shows it.
        if (auto *button = qobject_cast<QToolButton *>(toolbar_drawing->widgetForAction(a_actions_edit_node)))
            button->setMenu(sch ? nullptr : menu_node);
        const bool active_only = !g.tools.node_edit_all_layers;
        a_actions_edit_node->setIcon(QIcon(!sch && active_only ? QStringLiteral(":/Resources/chart_line2.png")
                                                               : QStringLiteral(":/Resources/chart_line.png")));

        project_menu_dirty = 1;
        doc->selection_changed = true;
        sb_refresh();
        sb_grid_tooltip();
        sb_style_tooltip();
        // The zoom box shows the document's scale; the tool last used on a
        // document of this kind comes back.
        view->refresh_zoom_text();
        restore_tool(view);

        if (project)
            bar << menu_edit << menu_insert << menu_project << menu_document << menu_output << menu_tools;
        else if (symbol)
            bar << menu_edit << menu_insert << menu_document << menu_part << menu_tools;
        else
            bar << menu_edit << menu_insert << menu_document << menu_tools;
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        for (QToolBar *t : {toolbar_zoom, toolbar_drawing}) {
            t->setEnabled(false);
            t->hide();
        }
        tool_bars_away_for_page = true;
        a_documents_realtime_drc->setEnabled(false);
        a_documents_insulation_check->setEnabled(false);
        // The current schematic or board stays what it was.
        current_info_page = te;
        project_menu_dirty = 1;
        bar << menu_text_context << menu_project << menu_tools;
        sb_refresh();
    }
    bar << menu_help;
    set_menu_bar(bar);
    refresh_undo_actions();
    refresh_modified();
    update_tool_actions();
    // What the edit actions offer depends on the document (Paste on its kind).
    change_selection();
}
