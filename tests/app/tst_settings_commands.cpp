// The settings commands of the window: which page each command and status-bar
// button opens, what Ok on the open file's pages sets in motion (tooltips,
// repaint, the modified mark and the save question, no undo step), the
// general defaults reaching the next new project, Options, and the Style
// window of information pages.
#include "app/win_main.h"
#include "dialogs/win_options.h"
#include "dialogs/win_settings.h"
#include "dialogs/win_style.h"
#include "dialogs/layout_length.h"
#include "edit/my_graphics_view.h"
#include "example_window.h"
#include "model/document.h"
#include "settings_sandbox.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// The colour table of the board starts with ROLE_PCB_BACKGROUND in row 0, so a role's row is its
// distance from that one.
const int via_row = ROLE_VIA - ROLE_PCB_BACKGROUND;

// Answers the next settings dialog with what act does to it, and records
// its page; act returning false cancels.
void script(win_main &w, int &page, const std::function<bool(win_settings &)> &act)
{
    // The handler keeps a reference to page but its own copy of act, so page has to outlive its
    // use while act may be a temporary. It stays installed until run_dialog is set again.
    w.run_dialog = [&page, act](QDialog &d) {
        auto *s = qobject_cast<win_settings *>(&d);
        // A dialog of another kind is turned down without touching page, so a test that compares
        // page sees its old value, -1 at first.
        if (!s)
            return int(QDialog::Rejected);
        page = s->settings_page();
        if (act(*s))
            s->accept();
        else
            s->reject();
        return s->result();
    };
}

// Makes the edit through the dialog's own change_color. The constant true lets a test return the
// call straight from its act as "press Ok"; negating it gives "edit, then cancel".
bool change_via(win_settings &s, const QColor &c)
{
    // Stands in for the colour picker, so it has to be set before change_color runs. The colour is
    // captured by value because the hook stays in the dialog after this function returns.
    s.choose_colour = [c](const QColor &) { return c; };
    s.change_color(s.pcb_roles->item(via_row, 1));
    return true;
}

// Pending events delivered, so that repaints asked for are done.
void settle() { QApplication::processEvents(); }
}

// Each test builds its own window, but globals() and the stored settings are shared by the whole
// process, so a test has to set up or clear what it relies on.
class tst_settings_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<settings_sandbox>();
        QVERIFY(sandbox_->ok());
    }
    void commands_open_their_page_data();
    void commands_open_their_page();
    void colours_mark_the_project();
    void unchanged_or_cancelled_marks_nothing();
    void symbol_file_is_not_marked();
    void workspace_bold_wires();
    void default_settings_start_next_project();
    void options_y_axis_survives_restart();
    void style_window();

private:
    // Held by the test object rather than by initTestCase, so that it lasts through all the tests.
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_settings_commands::commands_open_their_page_data()
{
    // Page 0 holds the general defaults, 1 to 4 belong to schematics and 5 to 8 to the board. A
    // command that serves both adds 4 for the board: style is 1 or 5, colours 3 or 7.
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("page");
    QTest::newRow("style sch") << true << "documents_style" << 1;
    QTest::newRow("style pcb") << false << "documents_style" << 5;
    QTest::newRow("artistic grid") << true << "documents_artistic_grid" << 2;
    QTest::newRow("colours sch") << true << "documents_colours" << 3;
    QTest::newRow("colours pcb") << false << "documents_colours" << 7;
    QTest::newRow("workspace sch") << true << "documents_workspace" << 4;
    QTest::newRow("workspace pcb") << false << "documents_workspace" << 8;
    QTest::newRow("grid") << false << "documents_grid" << 6;
    QTest::newRow("grid button sch") << true << "sb_grid_pressed" << 2;
    QTest::newRow("grid button pcb") << false << "sb_grid_pressed" << 6;
    QTest::newRow("style button sch") << true << "sb_style_pressed" << 1;
    QTest::newRow("style button pcb") << false << "sb_style_pressed" << 5;
    QTest::newRow("default settings") << true << "tools_general_default_settings" << 0;
}

void tst_settings_commands::commands_open_their_page()
{
    QFETCH(bool, schematic);
    QFETCH(QString, command);
    QFETCH(int, page);
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(schematic);
    QVERIFY(view);
    // The operation under way ends first.
    globals().tools.operation_in_progress = true;
    // No page has the number -1, so a command that opens no settings dialog fails the comparison
    // below.
    int seen = -1;
    bool in_progress = true;
    f.w->run_dialog = [&](QDialog &d) {
        // Read while the dialog is up, because the operation has to be over before the dialog
        // appears, not merely by the time the command returns.
        in_progress = globals().tools.operation_in_progress;
        if (auto *s = qobject_cast<win_settings *>(&d))
            seen = s->settings_page();
        return int(QDialog::Rejected);
    };
    // The command is called by name, so it has to be known to the meta-object system; a misspelt
    // name in the table makes invokeMethod return false.
    QVERIFY(QMetaObject::invokeMethod(f.w.get(), command.toLatin1().constData()));
    QCOMPARE(seen, page);
    QVERIFY(!in_progress);
}

void tst_settings_commands::colours_mark_the_project()
{
    example_window f;
    QVERIFY(f.ok);
    QTemporaryDir dir;
    myGraphicsView *board = f.show(false);
    QVERIFY(board && !f.w->isWindowModified());
    // In hexadecimal 18, 52, 86 is 12, 34, 56, which is the #123456 looked for in the saved file
    // below.
    const QColor chosen(18, 52, 86);
    int page = -1;
    script(*f.w, page, [&](win_settings &s) { return change_via(s, chosen); });
    f.w->documents_colours();
    QCOMPARE(page, 7);
    // Drawn in the new colour from the next repaint on; no undo step.
    QCOMPARE(globals().settings.roles[ROLE_VIA].colour, chosen);
    QVERIFY(!board->undo_stack()->canUndo());
    QVERIFY(f.w->isWindowModified());
    // windowTitle() gives back the raw text with Qt's placeholder; without "[*]" in it the
    // modified state could not show in the title bar.
    QVERIFY(f.w->windowTitle().contains(QStringLiteral("[*]")));

    // Closing asks; Cancel keeps the file open.
    f.state.reporter.answers = QStringList{QStringLiteral("Cancel")};
    f.w->file_close();
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QVERIFY(f.state.reporter.messages[0].text.contains(QStringLiteral("has been modified")));
    QCOMPARE(globals().open_file_type, int(FILE_PROJECT));

    // Saving clears the mark and writes the colour.
    const QString path = dir.filePath(QStringLiteral("saved.mvx"));
    QVERIFY(f.w->save_to(path));
    QVERIFY(!f.w->isWindowModified());
    const cli_result r = run_molvex_cli({QStringLiteral("settings"), path});
    QCOMPARE(r.code, 0);
    // The leading line break ties the match to the start of a line, so a longer key ending in the
    // same words does not count.
    QVERIFY(r.out.contains("\nPCB_colour_via #123456\n"));

    // The grid tooltip follows a changed grid at once.
    script(*f.w, page, [](win_settings &s) {
        s.grid_size_box->setEditText(QStringLiteral("25"));
        return true;
    });
    f.w->documents_grid();
    QVERIFY(f.w->sb_grid_button->toolTip().contains(QStringLiteral("Size = 25 thou")));
    // The save above cleared the mark, so it can only have come back through the grid change.
    QVERIFY(f.w->isWindowModified());
}

void tst_settings_commands::unchanged_or_cancelled_marks_nothing()
{
    example_window f;
    QVERIFY(f.ok);
    f.show(false);
    int page = -1;
    for (const char *command : {"documents_colours", "documents_style", "documents_grid", "documents_workspace"}) {
        script(*f.w, page, [](win_settings &) { return true; });
        QVERIFY(QMetaObject::invokeMethod(f.w.get(), command));
        QVERIFY2(!f.w->isWindowModified(), command);
    }
    // The colour is really changed in the dialog before the negated result cancels it, which shows
    // that edits stay in the dialog until Ok.
    script(*f.w, page, [](win_settings &s) { return !change_via(s, QColor(1, 1, 1)); });
    f.w->documents_colours();
    QVERIFY(!f.w->isWindowModified());
    QCOMPARE(globals().settings.roles[ROLE_VIA].colour, QColor(0, 0, 255));
}

void tst_settings_commands::symbol_file_is_not_marked()
{
    test_state state;
    settings_sandbox::clear();
    set_directories(source_path(QStringLiteral("data")));
    win_main w;
    // Replaces the question for the number of parts, which would otherwise wait for a user.
    w.ask_part_count = [] { return 1; };
    w.file_new_pff();
    QVERIFY(!w.isWindowModified());
    int page = -1;
    script(w, page, [](win_settings &s) { return change_via(s, QColor(7, 7, 7)); });
    w.documents_colours();
    // A symbol file gets the board's colours page, not the schematic one, and the colour takes
    // effect although the file is not marked.
    QCOMPARE(page, 7);
    QCOMPARE(globals().settings.roles[ROLE_VIA].colour, QColor(7, 7, 7));
    QVERIFY(!w.isWindowModified());
    globals().current_document = nullptr;
}

void tst_settings_commands::workspace_bold_wires()
{
    example_window f;
    QVERIFY(f.ok);
    f.show(true);
    int wires = 0;
    // Adds one for each wire on any sheet. Without a wire the width check further down would pass
    // having compared nothing.
    for (myDocument *doc : globals().project->schematics)
        for (myObject *o : doc->scene)
            wires += o->kind == OBJ_WIRE;
    QVERIFY(wires > 0);
    int page = -1;
    script(*f.w, page, [](win_settings &s) {
        // Entry 2 is Bold, which the checks below expect as a pen width of 2200 and as "Width =
        // Bold" in the tooltip.
        s.sch_pen_wire->combo()->setCurrentIndex(2);
        return true;
    });
    f.w->documents_workspace();
    QCOMPARE(page, 4);
    // Goes through all the sheets of the project, since the new width applies to more than the one
    // on show.
    for (myDocument *doc : globals().project->schematics)
        for (myObject *o : doc->scene)
            if (o->kind == OBJ_WIRE)
                QCOMPARE(o->pen_width, 2200.0);
    QVERIFY(f.w->isWindowModified());
    QVERIFY(f.w->sb_style_button->toolTip().contains(QStringLiteral("Width = Bold")));
    // The board's tracks are no schematic wires.
    for (myObject *o : globals().project->board->scene)
        QVERIFY(o->kind != OBJ_WIRE || o->pen_width != 2200.0);
}

void tst_settings_commands::default_settings_start_next_project()
{
    example_window f;
    QVERIFY(f.ok);
    const QColor chosen(200, 100, 50);
    int page = -1;
    // The same edit as for the open project, but the command opens page 0, so Ok changes the
    // defaults instead.
    script(*f.w, page, [&](win_settings &s) { return change_via(s, chosen); });
    f.w->tools_general_default_settings();
    QCOMPARE(page, 0);
    // The open project keeps its colours and is not changed.
    QCOMPARE(globals().settings.roles[ROLE_VIA].colour, QColor(0, 0, 255));
    QVERIFY(!f.w->isWindowModified());
    f.w->file_new_prj();
    QCOMPARE(globals().settings.roles[ROLE_VIA].colour, chosen);
}

void tst_settings_commands::options_y_axis_survives_restart()
{
    {
        example_window f;
        QVERIFY(f.ok);
        QVERIFY(globals().y_axis_is_up);
        f.w->run_dialog = [](QDialog &d) {
            auto *o = qobject_cast<win_options *>(&d);
            // QVERIFY cannot be used in a lambda that returns a value. An unexpected dialog or
            // state is rejected instead, which leaves the axis up and fails the check after
            // tools_options().
            if (!o)
                return int(QDialog::Rejected);
            // The one language offered is the current one.
            if (o->language_box->currentText() != QStringLiteral("English") || !o->up_button->isChecked())
                return int(QDialog::Rejected);
            o->down_button->setChecked(true);
            o->accept();
            return o->result();
        };
        f.w->tools_options();
        QVERIFY(!globals().y_axis_is_up);
        f.w.reset();
    }
    // A new start reads the stored choice.
    test_state state;
    // The fresh state has the axis up again, so the false seen after the window is made can only
    // come from the stored choice.
    QVERIFY(globals().y_axis_is_up);
    set_directories(source_path(QStringLiteral("data")));
    win_main again;
    QVERIFY(!globals().y_axis_is_up);
    settings_sandbox::clear();
}

void tst_settings_commands::style_window()
{
    example_window f;
    QVERIFY(f.ok);
    QVERIFY(f.w->add_project_document(DOC_INFO, QStringLiteral("Notes")));
    // The added page is the last tab; selecting it makes it current_info_page.
    f.w->tabs->setCurrentIndex(f.w->tabs->count() - 1);
    settle();
    QTextEdit *page = f.w->current_info_page;
    QVERIFY(page);
    page->setPlainText(QStringLiteral("alpha beta gamma"));
    QTextCursor c = page->textCursor();
    // Counting from 0, "beta" takes up characters 6 to 9, so 8 lies between "e" and "t". Nothing
    // is selected, so Bold has to find the word by itself.
    c.setPosition(8);   // inside "beta"
    page->setTextCursor(c);

    f.w->editor_style();
    win_style *style = win_style::instance();
    QVERIFY(style && style->isVisible());
    QCOMPARE(style->page(), page);
    // Choosing Style again keeps the one window.
    f.w->editor_style();
    QCOMPARE(win_style::instance(), style);

    style->bold_button->click();
    QTextCursor probe(page->document());
    probe.setPosition(7);   // just inside "beta"
    // charFormat() describes the character before the cursor. Moving from 7 to 8 tests the "e" of
    // "beta"; moving from 2 to 3 below tests the "p" of "alpha", which must stay as it was.
    probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    probe.setPosition(2);
    probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QVERIFY(probe.charFormat().fontWeight() != int(QFont::Bold));

    // Another document closes the window; a new one is made for the page.
    f.show(true);
    settle();
    QVERIFY(!win_style::instance());
    f.w->tabs->setCurrentIndex(f.w->tabs->count() - 1);
    settle();
    f.w->editor_style();
    style = win_style::instance();
    QVERIFY(style);

    // Closing the file closes the window too.
    QPointer<win_style> guard(style);
    f.state.reporter.answers = QStringList{QStringLiteral("No")};
    f.w->file_close();
    QCOMPARE(globals().open_file_type, int(FILE_NONE));
    QVERIFY(!win_style::instance());
    settle();
    // processEvents() does not carry out deleteLater() requests here, so they are delivered
    // explicitly before the guard is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

QTEST_MAIN(tst_settings_commands)
#include "tst_settings_commands.moc"
