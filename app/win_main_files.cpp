// The commands of the File menu: new, open, examples, close, save, save as,
// the recent files, the save question's Yes, and what opening and saving do
// to the window (title, modified state, recent files).
#include "app/autosave.h"
#include "app/board_rules.h"
#include "app/win_main.h"
#include "dialogs/file_dialogs.h"
#include "edit/my_graphics_view.h"
#include "io/file_format.h"
#include "io/recovery.h"
#include "library/win_part_select.h"
#include "model/document.h"
#include "model/data_dirs.h"
#include "model/globals.h"
#include "model/report.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QUndoStack>
#include <QVector>

namespace {
// The number of parts of a new symbol, asked with the part selection dialog.
int default_part_count(QWidget *parent)
{
    win_part_select d(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                      false);
    d.exec();
    return d.part_count();
}

// Two paths name the same file: the same canonical file when both exist,
// otherwise the same absolute path.
bool same_file(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}
}

// ---------------------------------------------------------------------------
// Small parts

QString win_main::current_path() const
{
    return globals().file_name;
}

QString win_main::with_extension(const QString &path, int file_type)
{
    return path_with_extension(path, file_type);
}

void win_main::set_title()
{
    setWindowTitle(current_file_name + QStringLiteral("[*] - Molvex"));
}

QString win_main::run_file_dialog(bool save, const QString &title, const QString &directory, const QString &filter)
{
    return ::run_file_dialog(this, file_dialog, save, title, directory, filter);
}

QString win_main::ask_save_path()
{
    const app_state &g = globals();
    const file_kind_texts *k = file_kind(g.open_file_type);
    if (!k)
        return QString();
    QString start = current_path();
    if (start.isEmpty()) {
        start = g.open_file_type == FILE_PROJECT ? g.directory_prj
                : g.open_file_type == FILE_SYMBOL ? g.symbol_library_dir
                                                  : g.footprint_library_dir;
    }
    const QString path = run_file_dialog(true, file_dialog_text(k->save_title), start, QLatin1String(k->filter));
    return path.isEmpty() ? QString() : with_extension(path, g.open_file_type);
}

void win_main::remember_project_dir(const QString &path)
{
    app_state &g = globals();
    g.directory_prj = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    store().setValue(QStringLiteral("directory_prj"), g.directory_prj);
    store().sync();
}

void win_main::add_recent_file(const QString &path)
{
    app_state &g = globals();
    QStringList list{QDir::toNativeSeparators(path)};
    for (const QString &old : g.recent_files) {
        if (list.size() == 4)
            break;
        if (old.isEmpty() || !QFileInfo::exists(old))
            continue;
        bool known = false;
        for (const QString &p : list)
            known = known || same_file(p, old);
        if (!known)
            list << old;
    }
    while (list.size() < 4)
        list << QString();
    g.recent_files = list;
    for (int i = 0; i < 4; ++i)
        store().setValue(QStringLiteral("recent_file_%1").arg(i + 1), list[i]);
    store().sync();
    update_recent_actions();
}

void win_main::drop_free_nodes()
{
    app_state &g = globals();
    if (!g.project)
        return;
    for (myDocument *doc : g.project->views) {
        QList<node_data *> kept;
        kept.reserve(doc->nodes.size());
        for (node_data *n : doc->nodes) {
            if (n && (n->owner || !n->connections.isEmpty()))
                kept.append(n);
            else
                doc->selected_nodes.removeAll(n);
        }
        doc->nodes = kept;
    }
}

void win_main::collect_info_pages()
{
    for (auto it = info_records_.constBegin(); it != info_records_.constEnd(); ++it) {
        it.value()->html = it.key()->toHtml();
        it.value()->name = it.key()->objectName();
    }
}

void win_main::link_partners()
{
    app_state &g = globals();
    int highest = 0;
    if (!g.project) {
        g.highest_idstamp = 0;
        return;
    }
    myProject &p = *g.project;
    for (myDocument *doc : p.views)
        for (myComponent *c : doc->components) {
            highest = qMax(highest, c->idstamp);
            c->partner = nullptr;
        }
    g.highest_idstamp = highest;
    if (!p.board)
        return;
    QHash<int, myComponent *> footprints;
    for (myComponent *c : p.board->components)
        if (c->idstamp != 0)
            footprints.insert(c->idstamp, c);
    for (myDocument *doc : p.schematics)
        for (myComponent *c : doc->components) {
            myComponent *f = c->idstamp != 0 ? footprints.value(c->idstamp) : nullptr;
            if (f) {
                c->partner = f;
                f->partner = c;
            }
        }
}

// ---------------------------------------------------------------------------
// Opening and saving

bool win_main::open_file(const QString &path)
{
    // Work the recovery file holds and the file lacks is offered first.
    recovery_entry found;
    QString kept;
    if (autosave && newer_recovery(path, autosave->recovery_folder(), found)) {
        const int answer = ask_recovery(found);
        if (answer == 0 && open_recovered(found))
            return true;
        if (answer == 1)
            remove_recovery(found.recovery);
        else
            kept = found.recovery;   // never written over while it is kept
    }
    if (!load_file(path, path, QString()))
        return false;
    if (autosave) {
        autosave->file_opened();
        autosave->keep(kept);
    }
    return true;
}

bool win_main::load_file(const QString &path, const QString &design, const QString &untitled_name)
{
    app_state &g = globals();
    close_all_documents();
    g.project = std::make_unique<myProject>();
    int type = FILE_NONE;
    read_options options;
    options.general_defaults = &store();
    if (!read_file(path, *g.project, type, options)) {
        g.project.reset();
        change_file_type(FILE_NONE);
        return false;
    }
    building_ = true;
    change_file_type(type);
    build_documents();
    building_ = false;
    if (type == FILE_SYMBOL && g.current_document && g.current_document->edited_component)
        menu_part_update(g.current_document->edited_component->part_count);
    else
        menu_part_update(0);

    drop_free_nodes();
    if (design.isEmpty()) {
        g.file_name.clear();
        current_file_name = untitled_name;
        untitled = true;
        a_file_save->setEnabled(false);
    } else {
        g.file_name = QDir::toNativeSeparators(design);
        current_file_name = QFileInfo(design).fileName();
        untitled = false;
        a_file_save->setEnabled(true);
        add_recent_file(design);
    }
    set_title();
    if (type == FILE_PROJECT) {
        if (tabs)
            tabs->repaint();
        link_partners();
        board_arrived(g.project->board, true);
    }
    change_document(0);
    refresh_modified();
    return true;
}

bool win_main::save_to(const QString &path)
{
    app_state &g = globals();
    if (!g.project || g.open_file_type == FILE_NONE)
        return false;
    // Nodes that hold nothing are not written. The history outlives the
    // save and an Undo may hang wires on such a node again, so the
    // documents get them back once the file is written.
    QVector<QList<node_data *>> all_nodes;
    for (myDocument *doc : g.project->views)
        all_nodes.append(doc->nodes);
    drop_free_nodes();
    collect_info_pages();
    const bool written = write_file(path, *g.project, g.open_file_type);
    for (int i = 0; i < g.project->views.size() && i < all_nodes.size(); ++i)
        g.project->views[i]->nodes = all_nodes[i];
    if (!written)
        return false;   // the message is shown; the file stays as it was
    // The file holds everything now: the recovery file has served (the one
    // of the old name too, after Save As).
    if (autosave)
        autosave->file_done();
    g.file_name = QDir::toNativeSeparators(path);
    current_file_name = QFileInfo(path).fileName();
    untitled = false;
    a_file_save->setEnabled(true);
    set_title();
    add_recent_file(path);
    g.project->documents_changed = false;
    g.project->settings_changed = false;
    // The history stays: the step just written becomes the clean one, and
    // Undo back to it shows the documents unmodified again.
    for (QWidget *w : document_widgets()) {
        if (auto *view = qobject_cast<myGraphicsView *>(w))
            view->undo_stack()->setClean();
        else if (auto *te = qobject_cast<QTextEdit *>(w))
            te->document()->setModified(false);
    }
    refresh_undo_actions();
    refresh_modified();
    return true;
}

bool win_main::anchor_check()
{
    const app_state &g = globals();
    auto *view = qobject_cast<myGraphicsView *>(centralWidget());
    const myDocument *doc = view ? view->document() : g.current_document;
    if (!doc)
        return true;
    QRect all;
    for (const myObject *o : doc->scene)
        all |= o->displayed_rect();
    if (all.isNull() || all.contains(QPoint(0, 0)))
        return true;
    const int answer = report_ask(
        QStringLiteral("Anchor point is outside of the bounding rectangle including all objects. Proceed anyway?"),
        {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 1, QStringLiteral("Molvex"), report_kind::warning);
    return answer == 0;
}

// Yes to the save question. The file is dropped only when it was saved: a
// cancelled dialog, a refused anchor or a failed write keep it open.
bool win_main::save_before_drop()
{
    const int type = globals().open_file_type;
    if ((type == FILE_SYMBOL || type == FILE_FOOTPRINT) && !anchor_check())
        return false;
    if (untitled || current_path().isEmpty()) {
        const QString path = ask_save_path();
        if (path.isEmpty() || !save_to(path))
            return false;
        if (type == FILE_PROJECT)
            remember_project_dir(path);
        return true;
    }
    return save_to(current_path());
}

// ---------------------------------------------------------------------------
// File menu

void win_main::start_untitled(const QString &name, int file_type)
{
    current_file_name = name;
    globals().file_name.clear();
    untitled = true;
    a_file_save->setEnabled(false);
    change_file_type(file_type);
    set_title();
    globals().project = std::make_unique<myProject>();
}

void win_main::file_new_prj()
{
    if (!maybe_save())
        return;
    app_state &g = globals();
    close_all_documents();
    start_untitled(tr("New Project") + QStringLiteral(".mvx"), FILE_PROJECT);
    building_ = true;
    add_document(DOC_SCHEMATIC, default_document_name(DOC_SCHEMATIC));
    g.settings.load_general_defaults(store());
    g.settings.apply();
    add_document(DOC_BOARD, default_document_name(DOC_BOARD));
    g.settings.load_general_defaults(store());
    g.settings.apply();
    add_document(DOC_INFO, default_document_name(DOC_INFO));
    building_ = false;
    menu_part_update(0);
    if (tabs)
        tabs->setCurrentIndex(0);
    change_document(0);
    g.highest_idstamp = 0;
}

void win_main::file_new_ssf()
{
    if (!maybe_save())
        return;
    app_state &g = globals();
    close_all_documents();
    const int parts = ask_part_count ? ask_part_count() : default_part_count(this);
    start_untitled(tr("New SCH Symbol") + QStringLiteral(".ssf"), FILE_SYMBOL);
    building_ = true;
    add_document(DOC_SCHEMATIC, tr("Schematic Symbol"));
    building_ = false;
    menu_part_update(qBound(0, parts, 16));
    g.settings.load_general_defaults(store());
    g.settings.apply();
    change_document(0);
    myDocument *doc = g.current_document;
    if (!doc)
        return;
    const unsigned char kinds[2] = {OBJ_IDENT, OBJ_VALUE};
    for (int i = 0; i < 2; ++i) {
        myObject *o = doc->create_object(kinds[i]);
        o->layer = o->layer_to = LAYER_NORMAL;
        o->x1 = 0;
        o->y1 = i * 10000;
        o->text_height = 8;
        o->bold = false;
        o->italic = false;
        o->text_position = 'R';
        o->refresh(doc);
        doc->scene.add(o);
    }
}

void win_main::file_new_pff()
{
    if (!maybe_save())
        return;
    app_state &g = globals();
    close_all_documents();
    start_untitled(tr("New PCB Footprint") + QStringLiteral(".pff"), FILE_FOOTPRINT);
    building_ = true;
    add_document(DOC_BOARD, tr("PCB Footprint"));
    building_ = false;
    menu_part_update(0);
    g.settings.load_general_defaults(store());
    g.settings.apply();
    change_document(0);
    myDocument *doc = g.current_document;
    if (!doc)
        return;
    myObject *o = doc->create_object(OBJ_IDENT);
    o->layer = o->layer_to = LAYER_SILK_TOP;
    o->text_height = 8;
    o->text_position = 'R';
    o->refresh(doc);
    doc->scene.add(o);
}

void win_main::open_with_dialog(const QString &title, const QString &directory, const QString &filter,
                                bool remember_dir)
{
    if (!maybe_save())
        return;
    const QString path = run_file_dialog(false, title, directory, filter);
    if (path.isEmpty())
        return;
    open_file(path);
    if (remember_dir)
        remember_project_dir(path);
}

void win_main::file_open_prj()
{
    open_with_dialog(tr("Open Project"), globals().directory_prj, QStringLiteral("Molvex Project (*.mvx)"), true);
}

void win_main::file_open_examples()
{
    const QString examples = QDir::toNativeSeparators(current_examples_folder());
    open_with_dialog(tr("Open Project"), examples, QStringLiteral("Molvex Project (*.mvx)"), true);
}

void win_main::file_open_ssf()
{
    open_with_dialog(tr("Open Schematic Symbol File"), globals().symbol_library_dir,
                     QStringLiteral("Molvex Schematic Symbol File (*.ssf)"), false);
}

void win_main::file_open_pff()
{
    open_with_dialog(tr("Open PCB footprint File"), globals().footprint_library_dir,
                     QStringLiteral("Molvex PCB Footprint File (*.pff)"), false);
}

void win_main::file_close()
{
    if (maybe_save())
        close_all_documents();
}

void win_main::file_save()
{
    const int type = globals().open_file_type;
    if (type == FILE_NONE || untitled || current_path().isEmpty())
        return;   // a file without a path is saved through Save As
    end_tool_operation();
    if ((type == FILE_SYMBOL || type == FILE_FOOTPRINT) && !anchor_check())
        return;
    save_to(current_path());
}

void win_main::file_save_as()
{
    const int type = globals().open_file_type;
    if (type == FILE_NONE)
        return;
    end_tool_operation();
    if ((type == FILE_SYMBOL || type == FILE_FOOTPRINT) && !anchor_check())
        return;
    const QString path = ask_save_path();
    if (path.isEmpty())
        return;
    if (save_to(path) && type == FILE_PROJECT)
        remember_project_dir(path);
}

void win_main::open_recent(int index)
{
    if (!maybe_save())
        return;
    const QString path = globals().recent_files.value(index);
    if (!path.isEmpty())
        open_file(path);
}

void win_main::file_recent_1() { open_recent(0); }
void win_main::file_recent_2() { open_recent(1); }
void win_main::file_recent_3() { open_recent(2); }
void win_main::file_recent_4() { open_recent(3); }
