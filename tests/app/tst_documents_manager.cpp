// Document tabs and the documents manager: what a tab change gives the rest
// of the window, adding, removing, renaming and reordering documents with
// their refusals and messages, and the links that must not outlive a
// removed document.
#include "app/win_main.h"
#include "edit/clipboard.h"
#include "dialogs/win_add_document.h"
#include "dialogs/win_doc_manager.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>
#include <memory>

namespace {

// A window on a fresh process state with a new project (Schematic 1,
// Board 1, Info 1) or a new symbol or footprint file.
struct fixture {
    // Declared first, so it is in place before the window is built and is destroyed after it. Its
    // reporter holds the queued answers to questions and collects the messages the tests read.
    test_state state;
    QTemporaryDir dir;
    // Built in the constructor body, not in an initializer, because settings and directories have
    // to be set before the window exists.
    std::unique_ptr<win_main> w;
    // Queue for the file dialog hook: each call takes the first path, and an empty queue gives an
    // empty string.
    QStringList paths;

    // Any argument other than "symbol" or "footprint" gives a project, so a misspelt kind does not
    // fail here but in the checks of the test that uses it.
    explicit fixture(const QString &file = QStringLiteral("project"))
    {
        // Clearing comes before the window is constructed, so that values stored during an earlier
        // test cannot reach this one.
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        // The lambda keeps this, so the fixture has to stay at its address. The unique_ptr member
        // rules out copying, and the declared destructor suppresses the implicit move.
        w->file_dialog = [this](bool, const QString &, const QString &, const QString &) {
            return paths.isEmpty() ? QString() : paths.takeFirst();
        };
        w->ask_part_count = [] { return 1; };
        if (file == QLatin1String("symbol"))
            w->file_new_ssf();
        else if (file == QLatin1String("footprint"))
            w->file_new_pff();
        else
            w->file_new_prj();
    }
    // Members are destroyed in reverse order, so paths would go before the window whose file
    // dialog hook reads it. Resetting here ends the window while the other members still exist.
    ~fixture() { w.reset(); }

    // Captions as displayed, including the asterisk of a document with history. Use tab_named or
    // document_name where the plain name matters.
    QStringList tab_texts() const
    {
        QStringList out;
        for (int i = 0; i < w->tabs->count(); ++i)
            out << w->tabs->tabText(i);
        return out;
    }
    // The manager's rows from top to bottom. Unlike tab captions these are plain names, so after
    // an edit the two lists can differ by an asterisk.
    QStringList list_texts(const win_doc_manager &m) const
    {
        QStringList out;
        for (int i = 0; i < m.list->count(); ++i)
            out << m.list->item(i)->text();
        return out;
    }
    // The order and names held by the project itself. Compared with the tabs and the manager's
    // list, it shows that model and window stay in step.
    QStringList entry_names() const
    {
        QStringList out;
        for (const project_entry &e : globals().project->entries)
            out << e.name();
        return out;
    }
    // Finds the first tab whose plain name matches exactly, case included, or gives -1. It asks
    // document_name instead of reading the caption, so a modified marker does not spoil the match.
    int tab_named(const QString &name) const
    {
        for (int i = 0; i < w->tabs->count(); ++i)
            if (w->document_name(w->tabs->widget(i)) == name)
                return i;
        return -1;
    }
    // Null for an information page, whose widget is a QTextEdit, and for an index without a tab.
    // In a new project doc(0) and doc(1) are documents and doc(2) is null.
    myDocument *doc(int tab) const
    {
        auto *v = qobject_cast<myGraphicsView *>(w->tabs->widget(tab));
        return v ? v->document() : nullptr;
    }
    QTextEdit *page(int tab) const { return qobject_cast<QTextEdit *>(w->tabs->widget(tab)); }
    // A reference to the live list: later reports show through it, and clearing the reporter
    // empties it. Copy a message that has to outlast either.
    const QList<report_message> &messages() const { return state.reporter.messages; }
};

// Titles in bar order with their ampersands. Visibility is not looked at, so a menu that was
// merely hidden would still be listed.
QStringList menu_titles(const QMenuBar *bar)
{
    QStringList out;
    for (QAction *a : bar->actions())
        out << a->text();
    return out;
}

// Compares rendered pixels, since QIcon has no equality operator. Both sides must be drawn at the
// same size for the images to be comparable.
bool shows_icon(const QAction *a, const QString &path)
{
    return a->icon().pixmap(24, 22).toImage() == QIcon(path).pixmap(24, 22).toImage();
}

const QString taken = QStringLiteral("This name is already used in another document");

} // namespace

// Qt Test runs the private slots and pairs each one with the slot of the same name ending in
// _data, which supplies its rows. The tests build their own fixture, so none depends on what
// another left behind.
class tst_documents_manager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void switching_documents_data();
    void switching_documents();
    void each_kind_gets_its_tool_back();
    void node_edit_button_follows_the_document();
    void text_commands_act_on_the_shown_page();
    void default_names_data();
    void default_names();
    void add_dialog();
    void rename_data();
    void rename();
    void remove_refusals();
    void remove_current_and_board();
    void remove_clears_links_into_the_document_data();
    void remove_clears_links_into_the_document();
    void remove_chosen_information_page();
    void move_up_and_down();
    void changes_mark_the_project_modified_data();
    void changes_mark_the_project_modified();

private:
    // A member rather than a local of initTestCase, so that the sandbox lasts as long as the test
    // object and covers every fixture.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_documents_manager::initTestCase()
{
    // If a check fails in initTestCase, Qt Test runs none of the test functions, so no window is
    // opened without a working sandbox.
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

// What becomes available when a document is shown: every action the window
// switches by the kind of document, the menus and the tool bars.
void tst_documents_manager::switching_documents_data()
{
    // The file column is the fixture's argument. The on and off columns hold object names for
    // findChild, not captions, and each row must stream its values in the order of these columns.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<bool>("node_menu");

    const QStringList project_menus{"&File", "&Edit", "&Insert", "&Project", "&Document", "&Output", "&Tools", "&Help"};
    QTest::newRow("schematic in a project")
        << "project" << 0 << project_menus
        << QStringList{"actions_port", "actions_add_power", "actions_edit_component", "output_bom", "actions_ruler"}
        << QStringList{"actions_pin", "actions_set_origin", "actions_padvia", "documents_clean_up",
                       "documents_update_netlist", "documents_realtime_drc", "documents_insulation_check",
                       "output_gerber", "output_drill", "output_board_and_drills", "output_fab_package"}
        << false;
    QTest::newRow("board in a project")
        << "project" << 1 << project_menus
        << QStringList{"actions_edit_component", "actions_set_origin", "actions_padvia", "documents_clean_up",
                       "documents_update_netlist", "documents_realtime_drc", "documents_insulation_check",
                       "output_gerber", "output_drill", "output_board_and_drills", "output_fab_package",
                       "actions_ruler"}
        << QStringList{"actions_pin", "actions_port", "actions_add_power", "output_bom"}
        << true;
    // Menu titles are compared literally, so Part stands here without an ampersand. The row makes
    // no statement about output_fab_package.
    QTest::newRow("symbol file")
        << "symbol" << 0 << QStringList{"&File", "&Edit", "&Insert", "&Symbol", "Part", "&Tools", "&Help"}
        << QStringList{"actions_pin", "output_bom", "actions_ruler"}
        << QStringList{"actions_port", "actions_add_power", "actions_edit_component", "actions_set_origin",
                       "actions_padvia", "documents_clean_up", "documents_update_netlist",
                       "documents_realtime_drc", "documents_insulation_check", "output_gerber", "output_drill",
                       "output_board_and_drills"}
        << false;
    // A footprint shares the origin, pad and drill commands with a board, but the netlist, rule
    // check and clean up commands stay off, as does the fabrication package.
    QTest::newRow("footprint file")
        << "footprint" << 0 << QStringList{"&File", "&Edit", "&Insert", "&Footprint", "&Tools", "&Help"}
        << QStringList{"actions_set_origin", "actions_padvia", "output_gerber", "output_drill",
                       "output_board_and_drills", "actions_ruler"}
        << QStringList{"actions_pin", "actions_port", "actions_add_power", "actions_edit_component",
                       "documents_clean_up", "documents_update_netlist", "documents_realtime_drc",
                       "documents_insulation_check", "output_bom", "output_fab_package"}
        << true;
}

void tst_documents_manager::switching_documents()
{
    QFETCH(QString, file);
    QFETCH(int, tab);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, on);
    QFETCH(QStringList, off);
    QFETCH(bool, node_menu);

    fixture f(file);
    win_main &w = *f.w;
    myDocument *expected = nullptr;
    if (file == QLatin1String("project")) {
        // Arrive from the information page, which takes the tool bars away
        // and switches the board checks off.
        w.tabs->setCurrentIndex(2);
        QVERIFY(w.toolbar_drawing->isHidden());
        // QTabWidget signals a change only when the index really changes. Coming from tab 2 makes
        // this a true switch for row 0 as well as row 1.
        w.tabs->setCurrentIndex(tab);
        QCOMPARE(w.tabs->currentIndex(), tab);
        expected = f.doc(tab);
    } else {
        // Either there is no tab widget or it is not the central one; both count as a window
        // without tabs.
        QVERIFY(!w.tabs || w.centralWidget() != w.tabs);   // one document, no tabs
        auto *view = qobject_cast<myGraphicsView *>(w.centralWidget());
        QVERIFY(view);
        expected = view->document();
        // Without tabs there is no index to change, so the routine behind a tab change is called
        // directly.
        w.change_document(0);
    }
    QVERIFY(expected);
    QCOMPARE(globals().current_document, expected);
    QCOMPARE(menu_titles(w.menuBar()), menus);
    for (const QString &name : on) {
        // The pointer is checked before use, so a renamed or missing action fails with its name in
        // the message instead of crashing the run.
        auto *a = w.findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(a->isEnabled(), qPrintable(name + QStringLiteral(" should be on")));
    }
    for (const QString &name : off) {
        auto *a = w.findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(!a->isEnabled(), qPrintable(name + QStringLiteral(" should be off")));
    }
    QVERIFY(!w.toolbar_drawing->isHidden() && w.toolbar_drawing->isEnabled());
    QVERIFY(!w.toolbar_zoom->isHidden() && w.toolbar_zoom->isEnabled());
    auto *node_button = qobject_cast<QToolButton *>(w.toolbar_drawing->widgetForAction(w.a_actions_edit_node));
    QVERIFY(node_button);
    // Compares the equality itself with the expected flag, so one line covers both cases. Where
    // false is expected, having no menu and having another menu both pass.
    QCOMPARE(node_button->menu() == w.menu_node, node_menu);
    QVERIFY(w.project_menu_dirty);
    QVERIFY(expected->selection_changed);

    // Net highlighting does not survive a change of document.
    globals().highlight_active = true;
    // In the project rows this tab is already current, so setCurrentIndex would signal nothing.
    // The direct call shows that even a repeated change to the same document drops the highlight.
    w.change_document(tab);
    QVERIFY(!globals().highlight_active);
}

// The last tool is remembered per kind of document, not per view. The hand is chosen on a
// schematic and zoom on the board, and each has to return with its kind.
void tst_documents_manager::each_kind_gets_its_tool_back()
{
    fixture f;
    win_main &w = *f.w;
    // Looks the view up by index on each call, since a tab added later gets its own view. For an
    // information page the result is null.
    auto view = [&](int tab) { return qobject_cast<myGraphicsView *>(w.tabs->widget(tab)); };
    w.a_actions_hand->trigger();
    QCOMPARE(view(0)->current_tool, myGraphicsView::tool_hand);
    w.tabs->setCurrentIndex(1);
    QVERIFY(w.a_actions_select->isChecked());   // the board starts with Select
    w.a_actions_zoom->trigger();
    QCOMPARE(view(1)->current_tool, myGraphicsView::tool_zoom);

    // The detour over the information page matters: it has no drawing tool and must not overwrite
    // the one remembered for schematics.
    w.tabs->setCurrentIndex(2);
    w.tabs->setCurrentIndex(0);
    QCOMPARE(view(0)->current_tool, myGraphicsView::tool_hand);
    QVERIFY(w.a_actions_hand->isChecked());
    w.tabs->setCurrentIndex(1);
    QCOMPARE(view(1)->current_tool, myGraphicsView::tool_zoom);
    QVERIFY(w.a_actions_zoom->isChecked());

    // A new schematic starts its kind afresh with Select.
    QVERIFY(w.add_project_document(DOC_SCHEMATIC, QStringLiteral("Power")));
    // The new document is tab 3 and is shown at once, so its tool can be read without switching to
    // it.
    QCOMPARE(view(3)->current_tool, myGraphicsView::tool_select);
    QVERIFY(w.a_actions_select->isChecked());
    w.tabs->setCurrentIndex(0);
    // The older schematic had the hand before. It now shows Select too, because both schematics
    // share one remembered tool, while the board below keeps zoom.
    QCOMPARE(view(0)->current_tool, myGraphicsView::tool_select);
    w.tabs->setCurrentIndex(1);
    QCOMPARE(view(1)->current_tool, myGraphicsView::tool_zoom);
}

void tst_documents_manager::node_edit_button_follows_the_document()
{
    fixture f;
    win_main &w = *f.w;
    const QString all = QStringLiteral(":/Resources/chart_line.png");
    const QString active = QStringLiteral(":/Resources/chart_line2.png");
    // Guards the checks that follow: if both pictures rendered alike, for instance because neither
    // loaded, comparing icons would prove nothing.
    QVERIFY(!shows_icon(w.a_actions_edit_node, active));   // the two pictures differ
    auto *button = qobject_cast<QToolButton *>(w.toolbar_drawing->widgetForAction(w.a_actions_edit_node));
    QVERIFY(button);

    w.tabs->setCurrentIndex(1);
    // The layer choice is made on the board and has to survive the visit to the schematic, where
    // button and icon temporarily fall back to the plain form.
    w.a_actions_edit_node_active_layer->trigger();
    QVERIFY(shows_icon(w.a_actions_edit_node, active));
    // A schematic has no layer choice.
    w.tabs->setCurrentIndex(0);
    QVERIFY(!button->menu());
    QVERIFY(shows_icon(w.a_actions_edit_node, all));
    w.tabs->setCurrentIndex(1);
    QCOMPARE(button->menu(), w.menu_node);
    QVERIFY(shows_icon(w.a_actions_edit_node, active));
    // The opposite choice makes the same round trip. Without it, code that set the active layer
    // icon whenever a board is shown would pass as well.
    w.a_actions_edit_node_all_layers->trigger();
    w.tabs->setCurrentIndex(0);
    w.tabs->setCurrentIndex(1);
    QVERIFY(shows_icon(w.a_actions_edit_node, all));
}

void tst_documents_manager::text_commands_act_on_the_shown_page()
{
    fixture f;
    win_main &w = *f.w;
    QVERIFY(w.add_project_document(DOC_INFO, QStringLiteral("Notes")));
    QTextEdit *first = f.page(2);
    QTextEdit *second = f.page(3);
    QVERIFY(first && second);
    // Adding a page also shows it, so the second page is already the current one before any tab is
    // switched.
    QCOMPARE(w.current_info_page.data(), second);

    w.tabs->setCurrentIndex(2);
    QCOMPARE(w.current_info_page.data(), first);
    first->insertPlainText(QStringLiteral("first page"));
    QVERIFY(w.a_edit_undo->isEnabled());
    // The bare caption is expected, without a description of the edit that would be undone.
    QCOMPARE(w.a_edit_undo->text(), QStringLiteral("Undo"));

    w.tabs->setCurrentIndex(3);
    QCOMPARE(w.current_info_page.data(), second);
    QVERIFY(!w.a_edit_undo->isEnabled());   // nothing typed on the page shown
    second->insertPlainText(QStringLiteral("second page"));
    // The same action was enabled for the first page a moment ago. That only the second page loses
    // its text shows the command is redirected on each tab change.
    w.a_edit_undo->trigger();
    QCOMPARE(second->toPlainText(), QString());
    QCOMPARE(first->toPlainText(), QStringLiteral("first page"));
}

// Proposals of the add dialog: the first free number, whatever kind of
// document holds the taken names.
void tst_documents_manager::default_names_data()
{
    QTest::addColumn<QStringList>("renames");   // old name, new name, ...
    QTest::addColumn<QStringList>("added");     // schematics added by name
    QTest::addColumn<QStringList>("expected");  // proposal for kind 0, 1, 2

    // Schematic 1 and Schematic 3 are taken, so the proposal is 2. Counting the schematics or
    // going on from the highest number would give 3 or 4.
    QTest::newRow("gap in the schematics")
        << QStringList{} << QStringList{"Schematic 3"}
        << QStringList{"Schematic 2", "Board 2", "Info 2"};
    // Renaming frees the number: nothing is called Board 1 or Info 1 any more, so both are
    // proposed again, while Schematic 1 still exists and pushes its kind to 2.
    QTest::newRow("board and page renamed")
        << QStringList{"Board 1", "Main board", "Info 1", "Readme"} << QStringList{}
        << QStringList{"Schematic 2", "Board 1", "Info 1"};
    // The page now holds the name Board 2. With Board 1 taken by the board itself the next free
    // one is Board 3, and Info 1 has become free.
    QTest::newRow("name taken by another kind")
        << QStringList{"Info 1", "Board 2"} << QStringList{}
        << QStringList{"Schematic 2", "Board 3", "Info 1"};
    QTest::newRow("case matters")
        << QStringList{"Schematic 1", "schematic 1"} << QStringList{}
        << QStringList{"Schematic 1", "Board 2", "Info 2"};
}

void tst_documents_manager::default_names()
{
    QFETCH(QStringList, renames);
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    fixture f;
    win_main &w = *f.w;
    // The list is read in pairs, old name then new name. Each lookup uses the names as they stand
    // after the earlier renames.
    for (int i = 0; i + 1 < renames.size(); i += 2) {
        const int tab = f.tab_named(renames[i]);
        QVERIFY(tab >= 0);
        QVERIFY(w.rename_document(tab, renames[i + 1]));
    }
    for (const QString &name : added)
        QVERIFY(w.add_project_document(DOC_SCHEMATIC, name));
    // A refused rename or addition would have left a message, and the proposals below would then
    // be measured on the wrong set of names.
    QVERIFY(f.messages().isEmpty());
    for (int kind = 0; kind < 3; ++kind)
        QCOMPARE(w.default_document_name(kind), expected[kind]);

    // The add dialog proposes the same names.
    win_add_document dialog(&w);
    // The dialog is created after the renames, so its fields reflect them. The board field is
    // filled even while a board exists and a second one cannot be chosen.
    for (int kind = 0; kind < 3; ++kind)
        QCOMPARE(dialog.e_name[kind]->text(), expected[kind]);
}

void tst_documents_manager::add_dialog()
{
    fixture f;
    win_main &w = *f.w;
    {
        win_add_document dialog(&w);
        // With a board present there is no second one.
        QVERIFY(!dialog.r_type[DOC_BOARD]->isEnabled());
        QVERIFY(dialog.r_type[DOC_SCHEMATIC]->isChecked());
        // The dialog is never shown, so isVisible would be false for every field. isHidden tells
        // which of them were hidden explicitly.
        QVERIFY(!dialog.e_name[DOC_SCHEMATIC]->isHidden());
        QVERIFY(dialog.e_name[DOC_INFO]->isHidden());
        dialog.r_type[DOC_INFO]->setChecked(true);
        QVERIFY(dialog.e_name[DOC_SCHEMATIC]->isHidden());
        QVERIFY(!dialog.e_name[DOC_INFO]->isHidden());

        // A name another document has keeps the dialog open and adds nothing.
        dialog.e_name[DOC_INFO]->setText(QStringLiteral("Board 1"));
        dialog.accept();
        // A dialog's result starts out as Rejected, and accept is called without exec. The
        // unchanged value therefore means that accept returned before closing the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().last().title, QStringLiteral("Error"));
        QCOMPARE(f.messages().last().text, taken);
        QCOMPARE(f.messages().last().kind, report_kind::warning);
        QCOMPARE(w.tabs->count(), 3);

        // An empty name is refused as well.
        dialog.e_name[DOC_INFO]->setText(QStringLiteral("  "));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The reporter adds up over the test: this is the second message, after the one about the
        // taken name.
        QCOMPARE(f.messages().size(), 2);
        QCOMPARE(w.tabs->count(), 3);

        dialog.e_name[DOC_INFO]->setText(QStringLiteral("Notes"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(f.tab_texts(), QStringList({"Schematic 1", "Board 1", "Info 1", "Notes"}));
    QCOMPARE(w.tabs->currentIndex(), 3);
    QCOMPARE(w.current_info_page.data(), f.page(3));
    QCOMPARE(globals().project->infos.size(), 2);

    // Through the manager: the list follows with the new document selected.
    win_doc_manager manager(&w);
    // Stands in for the modal dialog and returns whether a document was added, so that add can run
    // without a user.
    manager.run_add_dialog = [&w] { return w.add_project_document(DOC_SCHEMATIC, QStringLiteral("Power")); };
    manager.add();
    QCOMPARE(f.list_texts(manager), QStringList({"Schematic 1", "Board 1", "Info 1", "Notes", "Power"}));
    QCOMPARE(manager.list->currentRow(), 4);
    QCOMPARE(globals().current_document, f.doc(4));
    QCOMPARE(globals().project->schematics.size(), 2);
}

void tst_documents_manager::rename_data()
{
    // The tabs column holds the plain names expected afterwards, and an empty message means that
    // nothing may be reported.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("message");

    const QStringList unchanged{"Schematic 1", "Board 1", "Info 1"};
    QTest::newRow("schematic") << 0 << "Power" << true << QStringList{"Power", "Board 1", "Info 1"} << QString();
    QTest::newRow("board") << 1 << "Main" << true << QStringList{"Schematic 1", "Main", "Info 1"} << QString();
    QTest::newRow("information page") << 2 << "Readme" << true << QStringList{"Schematic 1", "Board 1", "Readme"}
                                      << QString();
    // A document does not collide with itself: keeping the name is neither refused nor counted as
    // a change.
    QTest::newRow("its own name") << 1 << "Board 1" << true << unchanged << QString();
    QTest::newRow("a schematic's name") << 1 << "Schematic 1" << true << unchanged << taken;
    QTest::newRow("an information page's name") << 0 << "Info 1" << true << unchanged << taken;
    // An empty name leaves everything as it was without a word, whereas blanks in the next row are
    // refused with a message.
    QTest::newRow("empty") << 0 << "" << true << unchanged << QString();
    QTest::newRow("blanks") << 0 << "   " << true << unchanged << "The document needs a name";
    // The name is still handed over by the hook, so this row fails if the manager looks at the
    // text and ignores the returned false.
    QTest::newRow("cancelled") << 0 << "Power" << false << unchanged << QString();
}

void tst_documents_manager::rename()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, tabs);
    QFETCH(QString, message);

    fixture f;
    win_main &w = *f.w;
    // A schematic with history keeps its marker through any rename.
    qobject_cast<myGraphicsView *>(w.tabs->widget(0))->undo_stack()->push(new QUndoCommand(QStringLiteral("Touch")));
    win_doc_manager manager(&w);
    manager.list->setCurrentRow(row);
    QString offered;
    // Replaces the name prompt, recording the proposed text and answering from the row. For row 0
    // the tab reads "Schematic 1*", yet the proposal has to be "Schematic 1".
    manager.ask_name = [&](const QString &initial, QString &out) {
        offered = initial;
        out = name;
        return confirmed;
    };
    manager.rename_doc();

    const QStringList before{"Schematic 1", "Board 1", "Info 1"};
    QCOMPARE(offered, before.at(row));
    QCOMPARE(f.list_texts(manager), tabs);
    // List, project entries and window are checked separately, because a rename has to reach all
    // three and a refusal has to leave all three alone.
    QCOMPARE(f.entry_names(), tabs);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w.document_name(w.tabs->widget(i)), tabs[i]);
    if (message.isEmpty()) {
        QVERIFY(f.messages().isEmpty());
    } else {
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().last().text, message);
        QCOMPARE(f.messages().last().title, QStringLiteral("Error"));
    }
    const bool changed = tabs != before;
    QVERIFY(w.isWindowModified());   // the schematic's history
    // The window counts as modified in every row because of the pushed command, so only this flag
    // tells a real rename from a refused or cancelled one.
    QCOMPARE(globals().project->documents_changed, changed);
    if (row == 2 && changed)
        QCOMPARE(f.page(2)->objectName(), name);
    // The asterisk is added to the new name as well: renaming row 0 to Power gives "Power*".
    QCOMPARE(w.tabs->tabText(0), tabs[0] + QStringLiteral("*"));
}

void tst_documents_manager::remove_refusals()
{
    fixture f;
    win_main &w = *f.w;
    win_doc_manager manager(&w);

    // No keeps the document.
    manager.list->setCurrentRow(1);
    f.state.reporter.answers << QStringLiteral("No");
    manager.remove_doc();
    QCOMPARE(f.messages().size(), 1);
    // Taken as a copy, because the reporter's list goes on changing below.
    const report_message question = f.messages().last();
    QCOMPARE(question.title, QStringLiteral("Molvex"));
    QCOMPARE(question.text, QStringLiteral("Do you want to definitively remove Board 1?"));
    QCOMPARE(question.buttons, QStringList({"&Yes", "&No"}));
    QCOMPARE(question.kind, report_kind::warning);
    QCOMPARE(f.tab_texts(), QStringList({"Schematic 1", "Board 1", "Info 1"}));
    QVERIFY(!w.isWindowModified());

    // The last document stays.
    f.state.reporter.answers << QStringLiteral("Yes") << QStringLiteral("Yes");
    // The higher row goes first, so row 1 still means the board when it is selected next.
    manager.list->setCurrentRow(2);
    manager.remove_doc();
    manager.list->setCurrentRow(1);
    manager.remove_doc();
    QCOMPARE(f.list_texts(manager), QStringList({"Schematic 1"}));
    f.state.reporter.clear();
    // No answer is queued here. The refusal has to come before any question, which is why exactly
    // one message without buttons is expected.
    manager.remove_doc();
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().last().text, QStringLiteral("Can't erase all documents"));
    QCOMPARE(f.messages().last().title, QStringLiteral("Error"));
    QVERIFY(f.messages().last().buttons.isEmpty());
    QCOMPARE(w.tabs->count(), 1);
    QCOMPARE(globals().project->entries.size(), 1);
    QCOMPARE(globals().current_document, f.doc(0));
}

void tst_documents_manager::remove_current_and_board()
{
    fixture f;
    win_main &w = *f.w;
    QVERIFY(w.add_project_document(DOC_SCHEMATIC, QStringLiteral("Power")));
    // Held by pointer, since tab numbers shift with each removal and move while the document stays
    // the same.
    myDocument *first = f.doc(0);
    win_doc_manager manager(&w);

    // The board, shown: tab 0 follows, the project has no board any more.
    manager.list->setCurrentRow(1);
    // Selecting a row in the manager switches the window too, so the board really is the shown
    // document when it is removed.
    QCOMPARE(globals().current_document, f.doc(1));
    f.state.reporter.answers << QStringLiteral("Yes");
    manager.remove_doc();
    QCOMPARE(f.tab_texts(), QStringList({"Schematic 1", "Info 1", "Power"}));
    QCOMPARE(w.tabs->currentIndex(), 0);
    QCOMPARE(manager.list->currentRow(), 0);
    QCOMPARE(globals().current_document, first);
    QVERIFY(!globals().project->board);
    // The views list holds drawing documents only. Power has moved from tab 3 to tab 2, and the
    // information page between the two is not part of the list.
    QCOMPARE(globals().project->views, QList<myDocument *>({first, f.doc(2)}));
    QVERIFY(!w.a_output_gerber->isEnabled());
    {
        win_add_document dialog(&w);
        QVERIFY(dialog.r_type[DOC_BOARD]->isEnabled());   // a board may come back
        QCOMPARE(dialog.e_name[DOC_BOARD]->text(), QStringLiteral("Board 1"));
    }

    // An information page first, then the current schematic goes: the page
    // is shown and the current drawing document is the one left.
    manager.list->setCurrentRow(1);
    // Row 1 is now the information page, and moving it up puts it at tab 0, which is the tab shown
    // after the current document is removed.
    manager.up_doc();
    QCOMPARE(f.tab_texts(), QStringList({"Info 1", "Schematic 1", "Power"}));
    manager.list->setCurrentRow(1);
    QCOMPARE(globals().current_document, first);
    f.state.reporter.answers << QStringLiteral("Yes");
    manager.remove_doc();
    QCOMPARE(f.tab_texts(), QStringList({"Info 1", "Power"}));
    QCOMPARE(w.tabs->currentIndex(), 0);
    QCOMPARE(manager.list->currentRow(), 0);
    // The shown tab is a page and has no drawing document, yet the global must not be null or
    // point at the removed schematic. It falls to Power, now tab 1.
    QCOMPARE(globals().current_document, f.doc(1));
    QCOMPARE(w.current_info_page.data(), f.page(0));
    QCOMPARE(menu_titles(w.menuBar()), QStringList({"&File", "&Edit", "&Project", "&Tools", "&Help"}));
    QVERIFY(w.toolbar_drawing->isHidden());
    QCOMPARE(globals().project->schematics, QList<myDocument *>({f.doc(1)}));
}

// Components name their partner in the other document; positions of the
// tools name nodes. None of them may outlive the document removed.
void tst_documents_manager::remove_clears_links_into_the_document_data()
{
    QTest::addColumn<int>("removed");   // tab of the removed document
    QTest::newRow("board") << 1;
    QTest::newRow("schematic") << 0;
}

void tst_documents_manager::remove_clears_links_into_the_document()
{
    QFETCH(int, removed);
    fixture f;
    win_main &w = *f.w;
    QVERIFY(w.add_project_document(DOC_SCHEMATIC, QStringLiteral("Power")));
    myDocument *sch = f.doc(0);
    myDocument *board = f.doc(1);
    myDocument *other = f.doc(3);
    // A placed pair, and a schematic component deleted earlier whose record
    // the undo history keeps (not in the list, partner still set).
    myComponent *placed = sch->create_component();
    myComponent *kept = sch->create_component();
    myComponent *footprint = board->create_component();
    myComponent *second = board->create_component();
    myComponent *unrelated = other->create_component();
    // The record kept is not appended, so with the board removed, a sweep over the component lists
    // alone would miss its partner.
    sch->components << placed;
    board->components << footprint << second;
    other->components << unrelated;
    placed->partner = footprint;
    footprint->partner = placed;
    kept->partner = second;
    second->partner = kept;
    // The link runs one way, as footprint points back to placed. Clearing only the partners of the
    // board's own components would not find it.
    unrelated->partner = footprint;   // a stale link that must not survive either
    // One shared ident lets the loop further down read through any partner that is left and know
    // what to expect.
    placed->ident = footprint->ident = kept->ident = second->ident = QStringLiteral("U1");

    myDocument *gone = removed == 1 ? board : sch;
    w.tabs->setCurrentIndex(removed);
    node_data *node = gone->create_node(100, 200);
    gone->nodes << node;
    // All three tool positions get the same node of the doomed document, so forgetting to clear
    // any one of them shows up.
    globals().tools.press_node = node;
    globals().tools.cursor_node = node;
    globals().tools.release_node = node;
    // The internal clipboard holds copies of what was selected on the
    // removed document on one side, on a document that stays on the other.
    myDocument *clipped = removed == 1 ? board : other;
    myObject *text = clipped->create_object(OBJ_TEXT);
    text->text = QStringLiteral("clipped");
    clipped->scene.add(text);
    // clone_selection works on the selection, so the text is placed and selected just for the
    // copy, then taken out again to leave the scene as it was.
    text->set_selected(true, clipped);
    clone_selection(*clipped, globals().clipboard.records);
    text->set_selected(false, clipped);
    clipped->scene.remove(text);

    f.state.reporter.answers << QStringLiteral("Yes");
    win_doc_manager manager(&w);
    manager.list->setCurrentRow(removed);
    manager.remove_doc();
    QCOMPARE(w.tabs->count(), 3);

    QVERIFY(!globals().tools.press_node);
    QVERIFY(!globals().tools.cursor_node);
    QVERIFY(!globals().tools.release_node);
    QVERIFY(globals().current_document != gone);
    // The copies are the clipboard's own, whichever document went.
    QCOMPARE(globals().clipboard.records.objects.size(), 1);
    QCOMPARE(globals().clipboard.records.objects.first()->text, QStringLiteral("clipped"));
    // Only the address is compared. The original is not read, as its document may have been
    // removed.
    QVERIFY(globals().clipboard.records.objects.first() != text);
    QVERIFY(!globals().project->views.contains(gone));
    // Follow every link left: under the sanitizers a freed record would show.
    for (myDocument *d : globals().project->views) {
        for (myComponent *c : d->components)
            if (c->partner)
                QCOMPARE(c->partner->ident, QStringLiteral("U1"));
    }
    if (removed == 1) {
        // The schematic is still alive in this case, so its unlisted record can be read directly.
        QVERIFY(!placed->partner);
        QVERIFY(!kept->partner);
        QVERIFY(!unrelated->partner);
    } else {
        // Only the board's side is checked, since placed and kept belong to the removed schematic
        // and must not be touched any more.
        QVERIFY(!footprint->partner);
        QVERIFY(!second->partner);
        QCOMPARE(unrelated->partner, footprint);   // links between the documents left stay
    }
    // The window goes on working with what is left.
    for (int i = 0; i < w.tabs->count(); ++i)
        w.tabs->setCurrentIndex(i);
    w.change_document(0);
    QVERIFY(globals().current_document);
}

void tst_documents_manager::remove_chosen_information_page()
{
    fixture f;
    win_main &w = *f.w;
    QVERIFY(w.add_project_document(DOC_INFO, QStringLiteral("Notes")));
    f.page(2)->setPlainText(QStringLiteral("kept"));
    win_doc_manager manager(&w);

    manager.list->setCurrentRow(3);
    QCOMPARE(w.current_info_page.data(), f.page(3));
    f.state.reporter.answers << QStringLiteral("Yes");
    manager.remove_doc();
    QCOMPARE(f.tab_texts(), QStringList({"Schematic 1", "Board 1", "Info 1"}));
    QCOMPARE(globals().project->infos.size(), 1);
    QCOMPARE(globals().project->infos.first()->name, QStringLiteral("Info 1"));
    QCOMPARE(f.page(2)->toPlainText(), QStringLiteral("kept"));
    // The pointer has to be empty, not left on the deleted page, because the text commands go
    // through it.
    QVERIFY(!w.current_info_page);   // its page went; tab 0 is a schematic

    manager.list->setCurrentRow(2);
    QCOMPARE(w.current_info_page.data(), f.page(2));
    w.a_edit_undo->trigger();   // acts on the page left, without a crash
}

void tst_documents_manager::move_up_and_down()
{
    fixture f;
    win_main &w = *f.w;
    QUndoStack *board_history = qobject_cast<myGraphicsView *>(w.tabs->widget(1))->undo_stack();
    // An empty command changes nothing in the drawing but makes the history unclean, which is what
    // puts the asterisk on the tab.
    board_history->push(new QUndoCommand(QStringLiteral("Touch")));
    QCOMPARE(w.tabs->tabText(1), QStringLiteral("Board 1*"));
    win_doc_manager manager(&w);

    // Moves are offered only where there is room, in buttons and menu alike.
    struct expectation { int row; bool up; bool down; };
    // In a list of three, row 0 can only go down, row 2 only up and row 1 both ways. The loop ends
    // on row 2, where the moves below begin.
    for (const expectation &e : {expectation{0, false, true}, expectation{1, true, true}, expectation{2, true, false}}) {
        manager.list->setCurrentRow(e.row);
        QCOMPARE(w.tabs->currentIndex(), e.row);
        QCOMPARE(manager.b_up->isEnabled(), e.up);
        QCOMPARE(manager.m_up->isEnabled(), e.up);
        QCOMPARE(manager.b_down->isEnabled(), e.down);
        QCOMPARE(manager.m_down->isEnabled(), e.down);
    }
    // Info 1 goes from row 2 to 1, then to 0. The third call has no room and must change nothing.
    manager.up_doc();   // not past the top and bottom
    manager.up_doc();
    manager.up_doc();
    QCOMPARE(f.list_texts(manager), QStringList({"Info 1", "Schematic 1", "Board 1"}));   // plain names
    QCOMPARE(manager.list->currentRow(), 0);
    QVERIFY(!manager.b_up->isEnabled());

    manager.list->setCurrentRow(2);
    manager.up_doc();
    QCOMPARE(f.tab_texts(), QStringList({"Info 1", "Board 1*", "Schematic 1"}));
    // Board 1 goes from row 1 back to row 2, and the second call is stopped at the bottom.
    manager.down_doc();
    manager.down_doc();
    QCOMPARE(f.tab_texts(), QStringList({"Info 1", "Schematic 1", "Board 1*"}));
    QCOMPARE(manager.list->currentRow(), 2);
    QCOMPARE(w.tabs->currentIndex(), 2);
    QCOMPARE(globals().current_document, globals().project->board);
    QCOMPARE(f.entry_names(), QStringList({"Info 1", "Schematic 1", "Board 1"}));
    // The project's own lists keep their order.
    QCOMPARE(globals().project->views.first(), globals().project->schematics.first());
    QVERIFY(w.isWindowModified());

    // Saving keeps the new order.
    const QString path = f.dir.filePath(QStringLiteral("moved.mvx"));
    QVERIFY(w.save_to(path));
    QVERIFY(!w.isWindowModified());
    // The file is opened in the same window, so the order compared next comes from the file and
    // not from the tabs moved above.
    QVERIFY(w.open_file(path));
    QCOMPARE(f.tab_texts(), QStringList({"Info 1", "Schematic 1", "Board 1"}));
}

void tst_documents_manager::changes_mark_the_project_modified_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("add") << "add";
    QTest::newRow("remove") << "remove";
    QTest::newRow("rename") << "rename";
    QTest::newRow("move") << "move";
}

void tst_documents_manager::changes_mark_the_project_modified()
{
    QFETCH(QString, change);
    fixture f;
    win_main &w = *f.w;
    const QString path = f.dir.filePath(QStringLiteral("changed.mvx"));
    // A new project is saved first to give a clean starting point, so the modified state below can
    // come only from the change under test.
    QVERIFY(w.save_to(path));
    QVERIFY(!w.isWindowModified());

    if (change == QLatin1String("add"))
        QVERIFY(w.add_project_document(DOC_INFO, QStringLiteral("Notes")));
    else if (change == QLatin1String("remove"))
        w.remove_document(2);
    else if (change == QLatin1String("rename"))
        QVERIFY(w.rename_document(1, QStringLiteral("Main")));
    else
        QVERIFY(w.move_document(0, 1));
    // Taken after the change, so the same comparison serves all four rows, both after Cancel and
    // after reopening.
    const QStringList changed = f.tab_texts();
    QVERIFY(w.isWindowModified());
    // The window is modified although no tab has an asterisk: changes to the set of documents are
    // tracked apart from the undo histories.
    QCOMPARE(w.tabs->tabText(0).contains(QLatin1Char('*')), false);   // no document's history changed

    // Closing asks; Cancel keeps everything, Yes saves the change.
    f.state.reporter.answers << QStringLiteral("Cancel");
    w.file_close();
    QCOMPARE(f.messages().size(), 1);
    // The question names the file alone, without its directory.
    QCOMPARE(f.messages().last().text,
             QStringLiteral("The project %1 has been modified. Do you want to save it now?").arg("changed.mvx"));
    QCOMPARE(globals().open_file_type, int(FILE_PROJECT));
    QCOMPARE(f.tab_texts(), changed);

    f.state.reporter.answers << QStringLiteral("Yes");
    w.file_close();
    // Answering Yes saves to the known path and then closes, so no file name is needed and no
    // project stays open.
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    QVERIFY(w.open_file(path));
    QCOMPARE(f.tab_texts(), changed);
    QVERIFY(!w.isWindowModified());
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_documents_manager)
#include "tst_documents_manager.moc"
