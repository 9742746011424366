// The File menu of the main window driven with scripted answers: new files,
// the save question, saving (and failing to save), the recent files, the
// anchor question, the example projects and damaged files.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/undo_commands.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "settings_sandbox.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// One request the window made for a file dialog.
struct dialog_request {
    bool save;
    QString title;
    QString directory;
    QString filter;
};

// A step of the undo history that changes nothing: enough to make a
// document count as modified.
class touch : public QUndoCommand {
public:
    touch() : QUndoCommand(QStringLiteral("Touch")) {}
    void undo() override {}
    void redo() override {}
};

// A window on a fresh process state and an empty settings store, with
// scripted file dialogs (paths handed out in order; none left = cancelled).
struct fixture {
    test_state state;
    QTemporaryDir dir;
    std::unique_ptr<win_main> w;
    QList<dialog_request> requests;
    QStringList paths;
    int part_count = 1;

    fixture()
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        w->file_dialog = [this](bool save, const QString &title, const QString &directory, const QString &filter) {
            requests.append({save, title, directory, filter});
            return paths.isEmpty() ? QString() : paths.takeFirst();
        };
        w->ask_part_count = [this] { return part_count; };
    }
    ~fixture()
    {
        w.reset();
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    myGraphicsView *view(int tab) const { return qobject_cast<myGraphicsView *>(w->tabs->widget(tab)); }
    QTextEdit *page(int tab) const { return qobject_cast<QTextEdit *>(w->tabs->widget(tab)); }
    myGraphicsView *single_view() const { return qobject_cast<myGraphicsView *>(w->centralWidget()); }

    // A new project saved under name; true when it was written.
    bool saved_project(const QString &name)
    {
        w->file_new_prj();
        paths << path(name);
        w->file_save_as();
        return QFileInfo::exists(path(name)) && w->current_path() == path(name);
    }
    QStringList questions() const
    {
        QStringList out;
        for (const report_message &m : state.reporter.messages)
            if (!m.buttons.isEmpty())
                out << m.text;
        return out;
    }
    QStringList errors() const
    {
        QStringList out;
        for (const report_message &m : state.reporter.messages)
            if (m.buttons.isEmpty())
                out << m.text;
        return out;
    }
};

QStringList menu_titles(const QMenuBar *bar)
{
    QStringList out;
    for (QAction *a : bar->actions())
        out << a->text();
    return out;
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList stored_recent_files()
{
    QSettings s(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    QStringList out;
    for (int i = 1; i <= 4; ++i)
        out << s.value(QStringLiteral("recent_file_%1").arg(i)).toString();
    return out;
}

const QString project_question = QStringLiteral("The project %1 has been modified. Do you want to save it now?");
const QString anchor_text = QStringLiteral(
    "Anchor point is outside of the bounding rectangle including all objects. Proceed anyway?");
}

class tst_file_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void new_project_shows_three_documents();
    void tabs_choose_the_current_document_and_menus();
    void new_symbol_and_footprint();
    void modified_state_follows_the_documents();
    void save_as_appends_the_extension_data();
    void save_as_appends_the_extension();
    void save_keeps_the_history_and_round_trips();
    void undo_after_save_finds_its_nodes();
    void save_question_data();
    void save_question();
    void failed_save_changes_nothing_data();
    void failed_save_changes_nothing();
    void recent_files();
    void closing_looks_like_start_up_data();
    void closing_looks_like_start_up();
    void anchor_question_data();
    void anchor_question();
    void open_example();
    void open_symbol_rebuilds_the_part_menu();
    void damaged_file_leaves_no_file_open_data();
    void damaged_file_leaves_no_file_open();
    void partners_and_highest_idstamp();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_file_commands::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_file_commands::new_project_shows_three_documents()
{
    fixture f;
    win_main &w = *f.w;
    w.a_file_new_prj->trigger();

    QCOMPARE(globals().open_file_type, int(FILE_PROJECT));
    QVERIFY(w.tabs);
    QCOMPARE(w.centralWidget(), static_cast<QWidget *>(w.tabs));
    QCOMPARE(w.tabs->count(), 3);
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1"));
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1"));
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1"));
    QCOMPARE(w.tabs->iconSize(), QSize(24, 22));
    for (int i = 0; i < 3; ++i)
        QVERIFY(!w.tabs->tabIcon(i).isNull());
    QCOMPARE(w.tabs->currentIndex(), 0);

    myGraphicsView *sch = f.view(0);
    myGraphicsView *board = f.view(1);
    QTextEdit *info = f.page(2);
    QVERIFY(sch && board && info);
    QVERIFY(sch->document()->is_schematic);
    QVERIFY(!board->document()->is_schematic);
    QCOMPARE(globals().project->board, board->document());
    QCOMPARE(globals().current_document, sch->document());
    QCOMPARE(sch->scene()->sceneRect(), QRectF(-2000000, -2000000, 4000000, 4000000));
    QCOMPARE(sch->scene()->itemIndexMethod(), QGraphicsScene::NoIndex);
    QCOMPARE(info->objectName(), QStringLiteral("Info 1"));
    QCOMPARE(info->font().family(), QStringLiteral("Arial"));
    QCOMPARE(info->font().pointSize(), 12);
    QCOMPARE(info->contextMenuPolicy(), Qt::CustomContextMenu);

    // The title carries the modified placeholder; a new project is untitled.
    QCOMPARE(w.windowTitle(), QStringLiteral("New Project.mvx[*] - Molvex"));
    QVERIFY(!w.isWindowModified());
    QVERIFY(w.untitled);
    QVERIFY(w.current_path().isEmpty());
    QVERIFY(!w.a_file_save->isEnabled());
    QVERIFY(w.a_file_save_as->isEnabled());
    QVERIFY(w.a_file_close->isEnabled());
    QCOMPARE(globals().highest_idstamp, 0);
    QCOMPARE(menu_titles(w.menuBar()),
             QStringList({"&File", "&Edit", "&Insert", "&Project", "&Document", "&Output", "&Tools", "&Help"}));
    QVERIFY(f.state.reporter.messages.isEmpty());

    // A second new project replaces the first without a question (nothing changed).
    w.file_new_prj();
    QCOMPARE(w.tabs->count(), 3);
    QVERIFY(f.questions().isEmpty());

    // Closing returns to no file.
    w.a_file_close->trigger();
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    QVERIFY(!w.centralWidget());
    QVERIFY(!w.tabs);
    QVERIFY(!globals().current_document);
    QCOMPARE(w.windowTitle(), QStringLiteral("Molvex"));
    QCOMPARE(menu_titles(w.menuBar()), QStringList({"&File", "&Tools", "&Help"}));
    QVERIFY(!w.a_file_save_as->isEnabled());
}

void tst_file_commands::tabs_choose_the_current_document_and_menus()
{
    fixture f;
    win_main &w = *f.w;
    w.file_new_prj();
    myDocument *sch = f.view(0)->document();
    myDocument *board = f.view(1)->document();

    w.tabs->setCurrentIndex(1);
    QCOMPARE(globals().current_document, board);
    QVERIFY(w.a_output_gerber->isEnabled());
    QVERIFY(!w.a_output_bom->isEnabled());
    QVERIFY(w.a_documents_update_netlist->isEnabled());
    QVERIFY(w.a_actions_padvia->isEnabled());
    QVERIFY(!w.a_actions_port->isEnabled());
    QVERIFY(!w.sb_layer_box->isHidden());

    // An information page keeps the current drawing document, shows its
    // own text menu and hides the drawing tool bars.
    w.tabs->setCurrentIndex(2);
    QCOMPARE(globals().current_document, board);
    QCOMPARE(w.current_info_page.data(), f.page(2));
    QCOMPARE(menu_titles(w.menuBar()), QStringList({"&File", "&Edit", "&Project", "&Tools", "&Help"}));
    QCOMPARE(w.menuBar()->actions().at(1)->menu(), w.menu_text_context);
    QVERIFY(w.toolbar_drawing->isHidden());
    QVERIFY(w.toolbar_zoom->isHidden());
    QVERIFY(w.sb_layer_box->isHidden());
    QVERIFY(w.sb_unit_box->isHidden());
    QVERIFY(!w.a_documents_realtime_drc->isEnabled());

    w.tabs->setCurrentIndex(0);
    QCOMPARE(globals().current_document, sch);
    QVERIFY(!w.toolbar_drawing->isHidden());
    QVERIFY(w.a_output_bom->isEnabled());
    QVERIFY(!w.a_output_gerber->isEnabled());
    QVERIFY(w.a_actions_port->isEnabled());
    QVERIFY(!w.a_actions_pin->isEnabled());
    QVERIFY(!w.a_documents_update_netlist->isEnabled());

    // Undo and Redo follow the current document's history.
    QVERIFY(!w.a_edit_undo->isEnabled());
    f.view(1)->undo_stack()->push(new touch);
    QVERIFY(!w.a_edit_undo->isEnabled());   // the board is not current
    w.tabs->setCurrentIndex(1);
    QVERIFY(w.a_edit_undo->isEnabled());
    QCOMPARE(w.a_edit_undo->text(), QStringLiteral("Undo Touch"));
    w.a_edit_undo->trigger();
    QVERIFY(!w.a_edit_undo->isEnabled());
    QVERIFY(w.a_edit_redo->isEnabled());
}

void tst_file_commands::new_symbol_and_footprint()
{
    fixture f;
    win_main &w = *f.w;
    f.part_count = 3;
    w.a_file_new_ssf->trigger();
    QCOMPARE(globals().open_file_type, int(FILE_SYMBOL));
    QCOMPARE(w.windowTitle(), QStringLiteral("New SCH Symbol.ssf[*] - Molvex"));
    myGraphicsView *v = f.single_view();
    QVERIFY(v);
    QVERIFY(!w.tabs);
    myDocument *doc = v->document();
    QCOMPARE(globals().current_document, doc);
    QCOMPARE(doc->name, QStringLiteral("Schematic Symbol"));
    QVERIFY(doc->is_schematic);
    QVERIFY(doc->edited_component);
    QCOMPARE(doc->edited_component->part_count, 3);
    QCOMPARE(w.menu_part->actions().size(), 3);
    QVERIFY(w.menu_part->isEnabled());
    QCOMPARE(menu_titles(w.menuBar()), QStringList({"&File", "&Edit", "&Insert", "&Symbol", "Part", "&Tools", "&Help"}));
    QVERIFY(w.a_actions_pin->isEnabled());
    QVERIFY(!w.a_actions_add->isEnabled());
    QList<myObject *> objects = doc->scene.to_list();
    QCOMPARE(objects.size(), 2);
    int idents = 0, values = 0;
    for (myObject *o : objects) {
        QCOMPARE(int(o->layer), int(LAYER_NORMAL));
        QCOMPARE(int(o->text_height), 8);
        QCOMPARE(o->text_position, 'R');
        QVERIFY(!o->bold && !o->italic);
        QCOMPARE(o->x1, 0);
        if (o->kind == OBJ_IDENT) {
            ++idents;
            QCOMPARE(o->y1, 0);
        } else if (o->kind == OBJ_VALUE) {
            ++values;
            QCOMPARE(o->y1, 10000);
        }
    }
    QCOMPARE(idents, 1);
    QCOMPARE(values, 1);

    w.file_new_pff();
    QCOMPARE(globals().open_file_type, int(FILE_FOOTPRINT));
    QCOMPARE(w.windowTitle(), QStringLiteral("New PCB Footprint.pff[*] - Molvex"));
    doc = f.single_view()->document();
    QCOMPARE(doc->name, QStringLiteral("PCB Footprint"));
    QVERIFY(!doc->is_schematic);
    objects = doc->scene.to_list();
    QCOMPARE(objects.size(), 1);
    QCOMPARE(int(objects[0]->kind), int(OBJ_IDENT));
    QCOMPARE(int(objects[0]->layer), int(LAYER_SILK_TOP));
    QCOMPARE(menu_titles(w.menuBar()), QStringList({"&File", "&Edit", "&Insert", "&Footprint", "&Tools", "&Help"}));
    QVERIFY(w.menu_part->actions().isEmpty());

    // A closed part question gives a symbol without gates, still usable.
    f.part_count = 0;
    w.file_new_ssf();
    QCOMPARE(globals().open_file_type, int(FILE_SYMBOL));
    QVERIFY(w.menu_part->actions().isEmpty());
}

void tst_file_commands::modified_state_follows_the_documents()
{
    fixture f;
    win_main &w = *f.w;
    w.file_new_prj();
    QUndoStack *board = f.view(1)->undo_stack();
    QTextEdit *info = f.page(2);

    board->push(new touch);
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1"));
    QVERIFY(w.isWindowModified());
    QVERIFY(globals().project->board->has_undo());
    // A route being drawn is an open step of the history: the mark stays
    // while it is open, and after it.
    board->beginMacro(QStringLiteral("Route"));
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    QVERIFY(w.isWindowModified());
    board->push(new touch);
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    board->endMacro();
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    board->undo();
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));

    info->insertPlainText(QStringLiteral("Notes"));
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1*"));

    // Undoing the board leaves the information page modified.
    board->undo();
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1"));
    QVERIFY(w.isWindowModified());
    info->undo();
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1"));
    QVERIFY(!w.isWindowModified());

    // A tab text that lost its marker (a tab moved or renamed) does not
    // make a modified document count as saved.
    board->redo();
    info->insertPlainText(QStringLiteral("More"));
    w.tabs->setTabText(1, QStringLiteral("Board 1"));
    info->undo();
    QVERIFY(w.isWindowModified());
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    // So the question still comes when the file is dropped.
    f.state.reporter.answers << QStringLiteral("&Cancel");
    w.file_close();
    QCOMPARE(f.questions(), QStringList({project_question.arg("New Project.mvx")}));
    QCOMPARE(globals().open_file_type, int(FILE_PROJECT));

    // In a symbol file the window follows its one document.
    f.state.reporter.answers << QStringLiteral("&No");
    w.file_new_ssf();
    QVERIFY(!w.isWindowModified());
    f.single_view()->undo_stack()->push(new touch);
    QVERIFY(w.isWindowModified());
    f.single_view()->undo_stack()->undo();
    QVERIFY(!w.isWindowModified());
}

void tst_file_commands::save_as_appends_the_extension_data()
{
    QTest::addColumn<int>("file_type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    const QString footprint = QStringLiteral("Molvex PCB Footprint File (*.pff)");
    const QString project = QStringLiteral("Molvex Project (*.mvx)");
    const QString symbol = QStringLiteral("Molvex Schematic Symbol File (*.ssf)");
    QTest::newRow("footprint board") << int(FILE_FOOTPRINT) << "board" << "board.pff" << "Save PCB Footprint File" << footprint;
    QTest::newRow("footprint board.pff") << int(FILE_FOOTPRINT) << "board.pff" << "board.pff" << "Save PCB Footprint File" << footprint;
    QTest::newRow("project amp") << int(FILE_PROJECT) << "amp" << "amp.mvx" << "Save Project" << project;
    QTest::newRow("project amp.mvx") << int(FILE_PROJECT) << "amp.mvx" << "amp.mvx" << "Save Project" << project;
    QTest::newRow("project amp.v2") << int(FILE_PROJECT) << "amp.v2" << "amp.v2.mvx" << "Save Project" << project;
    QTest::newRow("symbol opamp") << int(FILE_SYMBOL) << "opamp" << "opamp.ssf" << "Save Schematic Symbol File" << symbol;
}

void tst_file_commands::save_as_appends_the_extension()
{
    QFETCH(int, file_type);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, title);
    QFETCH(QString, filter);

    fixture f;
    win_main &w = *f.w;
    const QString before_dir = globals().directory_prj;
    if (file_type == FILE_PROJECT)
        w.file_new_prj();
    else if (file_type == FILE_SYMBOL)
        w.file_new_ssf();
    else
        w.file_new_pff();
    // A new symbol or footprint holds its ident at the anchor: saving it
    // asks nothing about the anchor.
    f.paths << f.path(typed);
    w.a_file_save_as->trigger();

    QCOMPARE(f.requests.size(), 1);
    QVERIFY(f.requests[0].save);
    QCOMPARE(f.requests[0].title, title);
    QCOMPARE(f.requests[0].filter, filter);
    const QString start = file_type == FILE_PROJECT ? before_dir
                          : file_type == FILE_SYMBOL ? globals().symbol_library_dir
                                                     : globals().footprint_library_dir;
    QCOMPARE(f.requests[0].directory, start);

    const QString target = f.path(saved);
    QVERIFY2(QFileInfo::exists(target), qPrintable(target));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList({saved}));
    QCOMPARE(w.current_path(), QDir::toNativeSeparators(target));
    QCOMPARE(w.windowTitle(), saved + QStringLiteral("[*] - Molvex"));
    QVERIFY(!w.untitled);
    QVERIFY(w.a_file_save->isEnabled());
    QCOMPARE(globals().recent_files.value(0), QDir::toNativeSeparators(target));
    QCOMPARE(stored_recent_files().value(0), QDir::toNativeSeparators(target));
    QCOMPARE(w.a_file_recent_1->text(), saved);
    // Only a project moves the project directory.
    QSettings store(QStringLiteral("Varno"), QStringLiteral("Molvex"));
    if (file_type == FILE_PROJECT) {
        QCOMPARE(globals().directory_prj, QDir::toNativeSeparators(f.dir.path()));
        QCOMPARE(store.value(QStringLiteral("directory_prj")).toString(), QDir::toNativeSeparators(f.dir.path()));
    } else {
        QCOMPARE(globals().directory_prj, before_dir);
    }

    // The saved file reads back as the same kind of file.
    myProject back;
    int type = FILE_NONE;
    QVERIFY(read_file(target, back, type));
    QCOMPARE(type, file_type);

    // A second Save As starts where the file is.
    f.paths << f.path(typed);
    w.file_save_as();
    QCOMPARE(f.requests.size(), 2);
    QCOMPARE(f.requests[1].directory, QDir::toNativeSeparators(target));
    QVERIFY(f.errors().isEmpty());
    QVERIFY(f.questions().isEmpty());
}

void tst_file_commands::save_keeps_the_history_and_round_trips()
{
    fixture f;
    win_main &w = *f.w;
    QVERIFY(f.saved_project(QStringLiteral("notes.mvx")));
    QUndoStack *sheet = f.view(0)->undo_stack();
    sheet->push(new touch);
    f.page(2)->setHtml(QStringLiteral("<p>Power <b>first</b></p>"));
    f.page(2)->insertPlainText(QStringLiteral("!"));
    QVERIFY(w.isWindowModified());
    QVERIFY(w.a_edit_undo->isEnabled());

    w.a_file_save->trigger();
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1"));
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1"));
    // The history stays: the step added just before saving can be undone.
    QCOMPARE(sheet->count(), 1);
    QVERIFY(f.page(2)->document()->isUndoAvailable());
    w.tabs->setCurrentIndex(0);
    QVERIFY(w.a_edit_undo->isEnabled());
    // A modified schematic gets today's date when it is written.
    QCOMPARE(f.view(0)->document()->labelling[4]->text, labelling_date());

    // Undo away from the saved step marks the tab; Redo back to it clears
    // the mark; a new step after an Undo leaves it for good.
    w.a_edit_undo->trigger();
    QCOMPARE(sheet->index(), 0);
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1*"));
    QVERIFY(w.isWindowModified());
    w.a_edit_redo->trigger();
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1"));
    QVERIFY(!w.isWindowModified());
    sheet->push(new touch);
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1*"));
    w.a_edit_undo->trigger();
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1"));
    QVERIFY(!w.isWindowModified());
    // The same for the text page.
    f.page(2)->undo();
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1*"));
    f.page(2)->redo();
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1"));
    QVERIFY(!w.isWindowModified());

    // Reopened, the text page shows what was typed.
    w.file_close();
    QVERIFY(f.questions().isEmpty());
    QVERIFY(w.open_file(f.path(QStringLiteral("notes.mvx"))));
    QCOMPARE(w.tabs->count(), 3);
    QVERIFY(f.page(2)->toPlainText().contains(QStringLiteral("Power first")));
    QVERIFY(!f.page(2)->document()->isUndoAvailable());
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.windowTitle(), QStringLiteral("notes.mvx[*] - Molvex"));
}

// A node left holding nothing is not written, but the history that stays
// after Save may hang wires on it again.
void tst_file_commands::undo_after_save_finds_its_nodes()
{
    fixture f;
    win_main &w = *f.w;
    QVERIFY(f.saved_project(QStringLiteral("split.mvx")));
    myGraphicsView *view = f.view(0);
    myDocument *sheet = view->document();
    globals().current_document = sheet;
    QUndoStack *stack = view->undo_stack();
    node_data *a = sheet->create_node(0, 0), *b = sheet->create_node(20000, 0);
    myObject *wire = sheet->create_object(OBJ_WIRE);
    wire->layer = wire->layer_to = LAYER_WIRE;
    wire->pen_width = 1000;
    wire->node1 = a;
    wire->node2 = b;
    stack->beginMacro(QStringLiteral("Insert Wire"));
    stack->push(new add_node(*sheet, a));
    stack->push(new add_node(*sheet, b));
    stack->push(new add_object(*sheet, wire));
    stack->endMacro();
    // The wire's end moves to a node of its own: `a` holds nothing now.
    auto *split = new split_node(*sheet, a);
    stack->push(split);
    QVERIFY(a->connections.isEmpty() && !a->owner);
    w.a_file_save->trigger();
    QVERIFY(!w.isWindowModified());
    // The file has no free node; the sheet still knows `a` for the Undo.
    QVERIFY(sheet->nodes.contains(a));
    stack->undo();
    QCOMPARE(wire->node1, a);
    QVERIFY(sheet->nodes.contains(a));
    QVERIFY(!sheet->nodes.contains(split->new_node()));
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1*"));
    // Written again and read back: one wire between two nodes.
    w.a_file_save->trigger();
    myProject back;
    int type = 0;
    QVERIFY(read_file(f.path(QStringLiteral("split.mvx")), back, type));
    int wires = 0;
    for (const myObject *o : back.schematics.first()->scene)
        wires += o->kind == OBJ_WIRE;
    QCOMPARE(wires, 1);
    QCOMPARE(back.schematics.first()->nodes.size(), 2);
}

void tst_file_commands::save_question_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("dialog");   // path the save dialog returns: "" cancelled, "bad" unwritable
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<bool>("written");

    QTest::newRow("saved file, Yes saves and closes") << true << "&Yes" << "" << true << true;
    QTest::newRow("saved file, No closes without saving") << true << "&No" << "" << true << false;
    QTest::newRow("saved file, Cancel keeps it") << true << "&Cancel" << "" << false << false;
    QTest::newRow("saved file, Escape keeps it as Cancel does") << true << "" << "" << false << false;
    QTest::newRow("untitled, Escape keeps it") << false << "" << "" << false << false;
    QTest::newRow("untitled, Yes asks for a path") << false << "&Yes" << "first.mvx" << true << true;
    QTest::newRow("untitled, Yes, dialog cancelled") << false << "&Yes" << "" << false << false;
    QTest::newRow("untitled, Yes, path cannot be written") << false << "&Yes" << "bad" << false << false;
    QTest::newRow("untitled, No") << false << "&No" << "" << true << false;
}

void tst_file_commands::save_question()
{
    QFETCH(bool, titled);
    QFETCH(QString, answer);
    QFETCH(QString, dialog);
    QFETCH(bool, dropped);
    QFETCH(bool, written);

    // Each command that drops the file asks the same way.
    const QList<QPair<const char *, std::function<void(win_main &)>>> commands = {
        {"close", [](win_main &w) { w.file_close(); }},
        {"new project", [](win_main &w) { w.file_new_prj(); }},
        {"open", [](win_main &w) { w.file_open_prj(); }},
        {"window close", [](win_main &w) { w.close(); }},
    };
    for (const auto &command : commands) {
        fixture f;
        win_main &w = *f.w;
        QString file = QStringLiteral("New Project.mvx");
        QString target;
        if (titled) {
            QVERIFY(f.saved_project(QStringLiteral("amp.mvx")));
            file = QStringLiteral("amp.mvx");
            target = f.path(file);
        } else {
            w.file_new_prj();
            if (dialog == QLatin1String("bad")) {
                QFile plain(f.path(QStringLiteral("plain")));
                QVERIFY(plain.open(QIODevice::WriteOnly));
                plain.close();
                f.paths << f.path(QStringLiteral("plain/first.mvx"));   // the parent is a file
            } else if (!dialog.isEmpty()) {
                target = f.path(dialog);
                f.paths << target;
            }
        }
        const QByteArray before = titled ? file_bytes(target) : QByteArray();
        myDocument *board = f.view(1)->document();
        f.view(1)->undo_stack()->push(new touch);
        f.view(0)->undo_stack()->push(new touch);   // a modified sheet is written with today's date
        f.requests.clear();
        f.state.reporter.clear();
        if (!answer.isEmpty())
            f.state.reporter.answers << answer;
        // What the open command opens once the question lets it.
        const QString other = source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"));
        const bool opens = QByteArray(command.first) == "open";

        if (opens && dropped)
            f.paths << other;
        command.second(w);

        QCOMPARE(f.questions(), QStringList({project_question.arg(file)}));
        const report_message &q = f.state.reporter.messages.first();
        QCOMPARE(q.kind, report_kind::warning);
        QCOMPARE(q.title, QStringLiteral("Molvex"));
        QCOMPARE(q.buttons, QStringList({"&Yes", "&No", "&Cancel"}));

        const QByteArray name = QByteArray(command.first) + ": " + QTest::currentDataTag();
        if (!dropped) {
            // The file stays open and modified; the command did nothing else.
            QVERIFY2(globals().open_file_type == FILE_PROJECT, name.constData());
            QVERIFY2(globals().project && globals().project->board == board, name.constData());
            QVERIFY2(w.isWindowModified(), name.constData());
            QVERIFY2(w.untitled == !titled, name.constData());
            QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
            if (dialog == QLatin1String("bad"))
                QVERIFY2(f.errors().value(0).startsWith(QStringLiteral("Cannot write file")), name.constData());
        }
        if (written) {
            QVERIFY2(QFileInfo::exists(target), name.constData());
            if (titled)
                QVERIFY2(file_bytes(target) != before, name.constData());
        } else if (titled) {
            QVERIFY2(file_bytes(target) == before, name.constData());
        } else if (!dialog.isEmpty() && dialog != QLatin1String("bad")) {
            QVERIFY2(!QFileInfo::exists(f.path(dialog)), name.constData());
        }
        if (dropped && opens) {
            QCOMPARE(w.current_path(), QDir::toNativeSeparators(other));
        } else if (dropped && QByteArray(command.first) == "new project") {
            QVERIFY(w.untitled);
            QVERIFY(!w.isWindowModified());
        } else if (dropped && QByteArray(command.first) == "close") {
            QCOMPARE(globals().open_file_type, int(FILE_NONE));
        }
    }
}

void tst_file_commands::failed_save_changes_nothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("save, the disk takes no more") << "limit";
    QTest::newRow("save as, the parent is a file") << "parent file";
    QTest::newRow("save as, the target is a folder") << "folder";
    QTest::newRow("save, a folder without write permission") << "read-only";
}

void tst_file_commands::failed_save_changes_nothing()
{
    QFETCH(QString, how);
    fixture f;
    win_main &w = *f.w;
    QVERIFY(f.saved_project(QStringLiteral("amp.mvx")));
    const QString path = f.path(QStringLiteral("amp.mvx"));
    const QByteArray before = file_bytes(path);
    QVERIFY(!before.isEmpty());
    f.view(1)->undo_stack()->push(new touch);
    f.view(1)->undo_stack()->push(new touch);
    f.page(2)->insertPlainText(QStringLiteral("notes"));
    const QString title = w.windowTitle();
    const QStringList recent = globals().recent_files;
    f.state.reporter.clear();

    if (how == QLatin1String("limit")) {
        file_size_limit limit;
        QVERIFY(limit.ok());
        w.a_file_save->trigger();
    } else if (how == QLatin1String("parent file")) {
        f.paths << path + QStringLiteral("/copy.mvx");
        w.file_save_as();
    } else if (how == QLatin1String("folder")) {
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder.mvx")));
        f.paths << f.path(QStringLiteral("folder.mvx"));
        w.file_save_as();
    } else {
        if (geteuid() == 0)
            QSKIP("permissions do not stop the super-user; the other rows cover the failure");
        QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        w.file_save();
        QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QCOMPARE(f.errors().size(), 1);
    QVERIFY2(f.errors()[0].startsWith(QStringLiteral("Cannot write file ")), qPrintable(f.errors()[0]));
    QCOMPARE(file_bytes(path), before);
    QCOMPARE(w.current_path(), QDir::toNativeSeparators(path));
    QCOMPARE(w.windowTitle(), title);
    QVERIFY(w.isWindowModified());
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    QCOMPARE(w.tabs->tabText(2), QStringLiteral("Info 1*"));
    QCOMPARE(f.view(1)->undo_stack()->count(), 2);
    QVERIFY(f.page(2)->document()->isUndoAvailable());
    QCOMPARE(globals().recent_files, recent);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList({"amp.mvx"}));

    // Once the disk takes it again, Save works and clears the marks.
    if (how == QLatin1String("folder"))
        QVERIFY(QDir(f.path(QStringLiteral("folder.mvx"))).exists());
    w.file_save();
    QVERIFY(!w.isWindowModified());
    QVERIFY(file_bytes(path) != before);
}

void tst_file_commands::recent_files()
{
    fixture f;
    win_main &w = *f.w;
    QStringList names;
    for (int i = 1; i <= 5; ++i) {
        names << QStringLiteral("p%1.mvx").arg(i);
        QVERIFY(f.saved_project(names.last()));
    }
    auto native = [&](const QString &n) { return QDir::toNativeSeparators(f.path(n)); };
    // Most recent first, four at most: the first file dropped out.
    QCOMPARE(globals().recent_files, QStringList({native("p5.mvx"), native("p4.mvx"), native("p3.mvx"), native("p2.mvx")}));
    QCOMPARE(stored_recent_files(), globals().recent_files);
    QCOMPARE(w.a_file_recent_1->text(), QStringLiteral("p5.mvx"));
    QCOMPARE(w.a_file_recent_4->text(), QStringLiteral("p2.mvx"));

    // Reopening one moves it to the head, without a second entry; the same
    // file under another spelling counts as the same file.
    w.a_file_recent_3->trigger();
    QCOMPARE(w.current_path(), native("p3.mvx"));
    QCOMPARE(globals().recent_files, QStringList({native("p3.mvx"), native("p5.mvx"), native("p4.mvx"), native("p2.mvx")}));
    QVERIFY(w.open_file(f.dir.path() + QStringLiteral("/./p5.mvx")));
    QCOMPARE(globals().recent_files.size(), 4);
    QCOMPARE(globals().recent_files.mid(1), QStringList({native("p3.mvx"), native("p4.mvx"), native("p2.mvx")}));

    // A recent file deleted from disk disappears at the next open or save.
    QVERIFY(QFile::remove(f.path("p4.mvx")));
    QVERIFY(w.open_file(f.path("p2.mvx")));
    QCOMPARE(globals().recent_files, QStringList({native("p2.mvx"), f.dir.path() + "/./p5.mvx", native("p3.mvx"), QString()}));
    QCOMPARE(stored_recent_files(), globals().recent_files);
    emit w.menu_file->aboutToShow();
    QVERIFY(w.a_file_recent_3->isVisible());
    QVERIFY(!w.a_file_recent_4->isVisible());

    // A recent file that is gone reports it and leaves no file open.
    QVERIFY(QFile::remove(f.path("p3.mvx")));
    f.state.reporter.clear();
    w.a_file_recent_3->trigger();
    QCOMPARE(f.errors().size(), 1);
    QVERIFY(f.errors()[0].startsWith(QStringLiteral("Cannot read file")));
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    QCOMPARE(w.windowTitle(), QStringLiteral("Molvex"));
}

// What a window shows with nothing open: tool bars, checked tool, read-outs.
struct empty_window_look {
    bool zoom_bar, drawing_bar, labels_shown, zoom_box_shown;
    QString checked_tool, labels;
    static empty_window_look of(const win_main &w)
    {
        empty_window_look l;
        l.zoom_bar = !w.toolbar_zoom->isHidden() && w.toolbar_zoom->isEnabled();
        l.drawing_bar = !w.toolbar_drawing->isHidden() && w.toolbar_drawing->isEnabled();
        l.labels_shown = !w.sb_labels[0]->isHidden();
        l.zoom_box_shown = !w.zoom_box->isHidden();
        l.checked_tool = w.tools_group->checkedAction() ? w.tools_group->checkedAction()->text() : QString();
        for (const QLabel *label : w.sb_labels)
            l.labels += label->text();
        return l;
    }
};

void tst_file_commands::closing_looks_like_start_up_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("closed from the schematic") << 0;
    QTest::newRow("closed from the board") << 1;
    QTest::newRow("closed from the information page") << 2;
}

void tst_file_commands::closing_looks_like_start_up()
{
    QFETCH(int, tab);
    fixture f;
    win_main &w = *f.w;
    const empty_window_look start = empty_window_look::of(w);
    w.file_new_prj();
    w.tabs->setCurrentIndex(tab);
    w.a_actions_hand->trigger();
    w.file_close();

    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    const empty_window_look closed = empty_window_look::of(w);
    QCOMPARE(closed.zoom_bar, start.zoom_bar);
    QCOMPARE(closed.drawing_bar, start.drawing_bar);
    QCOMPARE(closed.labels_shown, start.labels_shown);
    QCOMPARE(closed.zoom_box_shown, start.zoom_box_shown);
    QCOMPARE(closed.checked_tool, start.checked_tool);
    QCOMPARE(closed.labels, start.labels);
    QVERIFY(!w.zoom_box->isEnabled());
    for (QAction *a : w.tools_group->actions())
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
}

void tst_file_commands::anchor_question_data()
{
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("objects around the anchor: no question") << false << "" << true;
    QTest::newRow("objects right of the anchor, Yes") << true << "&Yes" << true;
    QTest::newRow("objects right of the anchor, No") << true << "&No" << false;
    QTest::newRow("objects right of the anchor, Cancel") << true << "&Cancel" << false;
}

void tst_file_commands::anchor_question()
{
    QFETCH(bool, outside);
    QFETCH(QString, answer);
    QFETCH(bool, saved);

    fixture f;
    win_main &w = *f.w;
    w.file_new_ssf();
    myDocument *doc = f.single_view()->document();
    myObject *body = doc->create_object(OBJ_RECTANGLE);
    body->x1 = 2000;
    body->y1 = -3000;
    body->width = 6000;
    body->height = 6000;
    body->pen_width = 1000;
    body->refresh(doc);
    doc->scene.add(body);
    if (outside) {
        for (myObject *o : doc->scene) {
            o->translate(o == body ? 0 : 5000, 0);
            o->refresh(doc);
        }
    } else {
        body->translate(-5000, 0);
        body->refresh(doc);
    }
    f.single_view()->undo_stack()->push(new touch);
    if (!answer.isEmpty())
        f.state.reporter.answers << answer;
    const QString target = f.path(QStringLiteral("gate.ssf"));
    f.paths << target;
    w.file_save_as();

    QCOMPARE(f.questions(), outside ? QStringList({anchor_text}) : QStringList());
    if (outside) {
        const report_message &q = f.state.reporter.messages.first();
        QCOMPARE(q.kind, report_kind::warning);
        QCOMPARE(q.title, QStringLiteral("Molvex"));
        QCOMPARE(q.buttons, QStringList({"&Yes", "&No", "&Cancel"}));
    }
    QCOMPARE(QFileInfo::exists(target), saved);
    QCOMPARE(w.isWindowModified(), !saved);
    QCOMPARE(w.untitled, !saved);
    // The dialog only comes after the anchor was accepted.
    QCOMPARE(f.requests.size(), saved ? 1 : 0);

    // The save question's Yes checks the anchor too: a refusal keeps the file open.
    if (outside && !saved) {
        f.state.reporter.clear();
        f.state.reporter.answers << QStringLiteral("&Yes") << answer;
        w.file_close();
        QCOMPARE(f.questions().size(), 2);
        QCOMPARE(f.questions()[1], anchor_text);
        QCOMPARE(globals().open_file_type, int(FILE_SYMBOL));
        QVERIFY(w.isWindowModified());
    }
}

void tst_file_commands::open_example()
{
    fixture f;
    win_main &w = *f.w;
    const QString example = source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"));
    f.paths << QDir::toNativeSeparators(example);
    w.a_file_open_examples->trigger();

    QCOMPARE(f.requests.size(), 1);
    QVERIFY(!f.requests[0].save);
    QCOMPARE(f.requests[0].title, QStringLiteral("Open Project"));
    QCOMPARE(f.requests[0].filter, QStringLiteral("Molvex Project (*.mvx)"));
    QCOMPARE(f.requests[0].directory,
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Projects")));

    QVERIFY2(f.state.reporter.messages.isEmpty(), qPrintable(f.state.reporter.last_text()));
    QCOMPARE(globals().open_file_type, int(FILE_PROJECT));
    QCOMPARE(w.windowTitle(), QStringLiteral("Power_Indicator.mvx[*] - Molvex"));
    QVERIFY(!w.isWindowModified());
    QVERIFY(!w.untitled);
    QVERIFY(w.a_file_save->isEnabled());
    QCOMPARE(w.tabs->count(), 3);
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("Schematic 1"));
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1"));
    QCOMPARE(w.tabs->currentIndex(), 0);
    QCOMPARE(globals().current_document, f.view(0)->document());
    QVERIFY(f.page(2)->toPlainText().contains(QStringLiteral("USB power indicator")));
    QCOMPARE(globals().directory_prj, QDir::toNativeSeparators(QFileInfo(example).absolutePath()));
    QCOMPARE(globals().recent_files.value(0), QDir::toNativeSeparators(example));
    QCOMPARE(menu_titles(w.menuBar()),
             QStringList({"&File", "&Edit", "&Insert", "&Project", "&Document", "&Output", "&Tools", "&Help"}));

    // Open Project starts in the project directory, which now is the examples' folder.
    w.file_open_prj();
    QCOMPARE(f.requests.size(), 2);
    QCOMPARE(f.requests[1].directory, QDir::toNativeSeparators(QFileInfo(example).absolutePath()));
    QCOMPARE(globals().open_file_type, int(FILE_PROJECT));   // cancelled: the file stays
}

void tst_file_commands::open_symbol_rebuilds_the_part_menu()
{
    fixture f;
    win_main &w = *f.w;
    f.part_count = 4;
    w.file_new_ssf();
    f.paths << f.path(QStringLiteral("quad"));
    w.file_save_as();
    QVERIFY(QFileInfo::exists(f.path(QStringLiteral("quad.ssf"))));
    w.file_new_pff();
    QVERIFY(w.menu_part->actions().isEmpty());

    f.paths << f.path(QStringLiteral("quad.ssf"));
    w.file_open_ssf();
    QCOMPARE(f.requests.last().title, QStringLiteral("Open Schematic Symbol File"));
    QCOMPARE(f.requests.last().directory, globals().symbol_library_dir);
    QCOMPARE(f.requests.last().filter, QStringLiteral("Molvex Schematic Symbol File (*.ssf)"));
    QCOMPARE(globals().open_file_type, int(FILE_SYMBOL));
    QVERIFY(f.single_view());
    QCOMPARE(w.menu_part->actions().size(), 4);
    QCOMPARE(w.menu_part->actions().at(3)->text(), QStringLiteral("D"));
    QCOMPARE(globals().current_document->edited_component->part, 1);
    QCOMPARE(w.windowTitle(), QStringLiteral("quad.ssf[*] - Molvex"));

    w.file_open_pff();
    QCOMPARE(f.requests.last().title, QStringLiteral("Open PCB footprint File"));
    QCOMPARE(f.requests.last().directory, globals().footprint_library_dir);
    QCOMPARE(f.requests.last().filter, QStringLiteral("Molvex PCB Footprint File (*.pff)"));
}

void tst_file_commands::damaged_file_leaves_no_file_open_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain xml") << QByteArray("<?xml version=\"1.0\"?>\n<molvexproject/>\n")
                               << "The file %1 is not an Molvex file.";
    QByteArray packed = encode_container("<?xml version=\"1.0\"?>\n<molvexproject version=\"1.4.3\">\n"
                                         "<document name=\"S\" type=\"sch\">\n<arc/>\n</document>\n</molvexproject>\n");
    QTest::newRow("unknown element") << packed << "Parse error at line 4";
    QByteArray truncated = encode_container(QByteArray(2000, 'x'));
    truncated.chop(truncated.size() / 2);
    QTest::newRow("truncated") << truncated << "Cannot read file %1";
}

void tst_file_commands::damaged_file_leaves_no_file_open()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    fixture f;
    win_main &w = *f.w;
    QVERIFY(f.saved_project(QStringLiteral("good.mvx")));
    const QString bad = f.path(QStringLiteral("bad.mvx"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QStringList recent = globals().recent_files;
    f.state.reporter.clear();

    f.paths << bad;
    w.file_open_prj();
    QCOMPARE(f.errors().size(), 1);
    const QString expected = message.contains(QLatin1String("%1")) ? message.arg(bad) : message;
    QVERIFY2(f.errors()[0].contains(expected), qPrintable(f.errors()[0]));
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    QVERIFY(!globals().project || globals().project->entries.isEmpty());
    QVERIFY(!globals().current_document);
    QVERIFY(!w.centralWidget());
    QVERIFY(!w.tabs);
    QCOMPARE(w.windowTitle(), QStringLiteral("Molvex"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(menu_titles(w.menuBar()), QStringList({"&File", "&Tools", "&Help"}));
    QVERIFY(!w.a_file_save->isEnabled());
    QVERIFY(!w.a_file_close->isEnabled());
    QCOMPARE(globals().recent_files, recent);

    // The window is usable afterwards.
    w.file_new_prj();
    QCOMPARE(w.tabs->count(), 3);
}

void tst_file_commands::partners_and_highest_idstamp()
{
    fixture f;
    // A project whose schematic components 3 and 9 have footprints on the
    // board, and 12 has none yet.
    {
        myProject p;
        myDocument *sch = p.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 1"))->doc;
        myDocument *board = p.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc;
        for (int id : {3, 9, 12}) {
            myComponent *c = sch->create_component();
            c->idstamp = id;
            c->ident = QStringLiteral("U%1").arg(id);
            c->part_count = 1;
            c->part = 1;
            sch->components.append(c);
        }
        for (int id : {9, 3}) {
            myComponent *c = board->create_component();
            c->idstamp = id;
            c->ident = QStringLiteral("U%1").arg(id);
            board->components.append(c);
        }
        QVERIFY(write_file(f.path(QStringLiteral("linked.mvx")), p, FILE_PROJECT));
    }
    QVERIFY(f.w->open_file(f.path(QStringLiteral("linked.mvx"))));
    myProject &p = *globals().project;
    QCOMPARE(globals().highest_idstamp, 12);
    const QList<myComponent *> &sch = p.schematics[0]->components;
    const QList<myComponent *> &board = p.board->components;
    QCOMPARE(sch.size(), 3);
    QCOMPARE(board.size(), 2);
    QCOMPARE(sch[0]->partner, board[1]);
    QCOMPARE(board[1]->partner, sch[0]);
    QCOMPARE(sch[1]->partner, board[0]);
    QCOMPARE(board[0]->partner, sch[1]);
    QVERIFY(!sch[2]->partner);

    // A new project starts again from 0.
    f.w->file_new_prj();
    QCOMPARE(globals().highest_idstamp, 0);
}

QTEST_MAIN(tst_file_commands)
#include "tst_file_commands.moc"
