// The one "Find Text" window: searching forwards, backwards and with letter
// case, the window shared by the information pages and the XML editor, and
// its guarded pointers when the window or the searched widget goes away.
// Also the Tools menu slots that open the stand-alone windows, and the
// length unit converter window.
#include "app/settings_sandbox.h"
#include "app/win_main.h"
#include "model/units.h"
#include "support/test_support.h"
#include "utilities/win_converter.h"
#include "utilities/win_find_text.h"
#include "utilities/win_xml_editor.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Runs slot; while its modal window is up, look(window) inspects it, then
// the window is closed. Returns the window's title ("" when none came up).
template <typename Look>
QString run_modal(const std::function<void()> &slot, Look look)
{
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        title = m->windowTitle();
        look(m);
        m->close();
    });
    slot();
    return title;
}

QStringList shown_rows(const win_converter &c)
{
    QStringList out;
    for (int i = 0; i < 9; ++i)
        out << c.value_labels[i]->text() + QLatin1Char(' ') + c.unit_labels[i]->text();
    return out;
}

} // namespace

class tst_find_text : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void find_data();
    void find();
    void keeps_text_and_options_while_it_exists();
    void guarded_window_and_target();
    void shared_by_pages_and_the_xml_editor();
    void tools_menu_opens_the_windows();
    void converter_window_data();
    void converter_window();

private:
    settings_sandbox sandbox_;
};

void tst_find_text::initTestCase()
{
    QVERIFY(sandbox_.ok());
}

void tst_find_text::find_data()
{
    // Text "alpha beta Alpha beta"; cursor placed at `from`.
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("case_sensitive");
    QTest::addColumn<int>("start");   // selection start, -1: nothing selected
    QTest::newRow("down from the start") << "beta" << 0 << false << false << 6;
    QTest::newRow("down from the middle") << "beta" << 8 << false << false << 17;
    QTest::newRow("up finds the one before the cursor") << "beta" << 16 << true << false << 6;
    QTest::newRow("up from the end") << "beta" << 21 << true << false << 17;
    QTest::newRow("case ignored") << "ALPHA" << 1 << false << false << 11;
    QTest::newRow("case sensitive") << "Alpha" << 0 << false << true << 11;
    QTest::newRow("case sensitive, no match") << "ALPHA" << 0 << false << true << -1;
    QTest::newRow("nothing below the cursor") << "alpha" << 12 << false << false << -1;
}

void tst_find_text::find()
{
    QFETCH(QString, needle);
    QFETCH(int, from);
    QFETCH(bool, up);
    QFETCH(bool, case_sensitive);
    QFETCH(int, start);
    test_state state;
    for (int kind = 0; kind < 2; ++kind) {   // the XML editor's text, an information page
        std::unique_ptr<QWidget> target;
        auto set_cursor = [&](QTextCursor c) {
            if (auto *p = qobject_cast<QPlainTextEdit *>(target.get()))
                p->setTextCursor(c);
            else
                static_cast<QTextEdit *>(target.get())->setTextCursor(c);
        };
        auto cursor = [&] {
            if (auto *p = qobject_cast<QPlainTextEdit *>(target.get()))
                return p->textCursor();
            return static_cast<QTextEdit *>(target.get())->textCursor();
        };
        if (kind == 0)
            target = std::make_unique<QPlainTextEdit>(QStringLiteral("alpha beta Alpha beta"));
        else
            target = std::make_unique<QTextEdit>(QStringLiteral("alpha beta Alpha beta"));
        QTextCursor c = cursor();
        c.setPosition(from);
        set_cursor(c);
        win_find_text w(nullptr, target.get());
        QCOMPARE(w.windowTitle(), QStringLiteral("Find Text"));
        QVERIFY(w.down_button->isChecked());
        w.text_edit->setText(needle);
        w.up_button->setChecked(up);
        w.case_box->setChecked(case_sensitive);
        w.find();
        if (start < 0) {
            QVERIFY(!cursor().hasSelection());
            QCOMPARE(cursor().position(), from);
        } else {
            QCOMPARE(cursor().selectionStart(), start);
            QCOMPARE(cursor().selectedText().toLower(), needle.toLower());
        }
    }
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_find_text::keeps_text_and_options_while_it_exists()
{
    QWidget parent;
    QPlainTextEdit text(QStringLiteral("one two one"));
    win_find_text *w = win_find_text::show_for(&parent, &text);
    w->text_edit->setText(QStringLiteral("one"));
    w->up_button->setChecked(true);
    w->hide();   // Cancel hides it
    QCOMPARE(win_find_text::show_for(&parent, &text), w);
    QCOMPARE(w->text_edit->text(), QStringLiteral("one"));
    QVERIFY(w->up_button->isChecked());
    QVERIFY(w->isVisible());
    win_find_text::destroy_instance();
    QVERIFY(!win_find_text::instance());
}

void tst_find_text::guarded_window_and_target()
{
    auto parent = std::make_unique<QWidget>();
    auto text = std::make_unique<QPlainTextEdit>(QStringLiteral("abc"));
    win_find_text *w = win_find_text::show_for(parent.get(), text.get());
    w->text_edit->setText(QStringLiteral("b"));
    text.reset();
    QVERIFY(!w->target());
    w->find();   // without a target: nothing happens
    parent.reset();   // the window goes with its parent
    QVERIFY(!win_find_text::instance());
    QWidget other;
    QPlainTextEdit again(QStringLiteral("abc"));
    win_find_text *fresh = win_find_text::show_for(&other, &again);
    QVERIFY(fresh);
    QVERIFY(fresh->text_edit->text().isEmpty());
    win_find_text::destroy_instance();
}

void tst_find_text::shared_by_pages_and_the_xml_editor()
{
    test_state state;
    set_directories(source_path(QStringLiteral("data")));
    win_main w;
    w.file_new_prj();
    const int info_tab = 2;
    w.tabs->setCurrentIndex(info_tab);
    auto *page = qobject_cast<QTextEdit *>(w.tabs->widget(info_tab));
    QVERIFY(page);
    QCOMPARE(w.current_info_page.data(), page);
    w.editor_find();
    QPointer<win_find_text> for_page = win_find_text::instance();
    QVERIFY(for_page);
    QCOMPARE(for_page->target(), page);
    QCOMPARE(for_page->parentWidget(), &w);

    {
        // The XML editor's Find searches the editor's own text, in a window
        // of its own (the page's window would sit behind the modal editor).
        win_xml_editor editor(&w);
        editor.edit_find();
        win_find_text *for_editor = win_find_text::instance();
        QVERIFY(for_editor);
        QVERIFY(!for_page);
        QCOMPARE(for_editor->target(), editor.text_widget());
        QCOMPARE(for_editor->parentWidget(), &editor);
    }
    QVERIFY(!win_find_text::instance());   // destroyed with the editor

    // Another tab becoming current closes the page's find window.
    w.editor_find();
    QVERIFY(win_find_text::instance());
    w.tabs->setCurrentIndex(0);
    QVERIFY(!win_find_text::instance());
}

void tst_find_text::tools_menu_opens_the_windows()
{
    test_state state;
    set_directories(source_path(QStringLiteral("data")));
    win_main w;
    QWidget *parent = nullptr;
    auto note_parent = [&](QWidget *m) { parent = m->parentWidget(); };
    QCOMPARE(run_modal([&] { w.a_tools_xml_editor->trigger(); }, note_parent), QStringLiteral("XML Editor"));
    QCOMPARE(parent, &w);
    QCOMPARE(run_modal([&] { w.a_tools_char_editor->trigger(); }, note_parent),
             QStringLiteral("New[*] - Char Editor"));
    QCOMPARE(parent, &w);
    QStringList rows;
    const QString title = run_modal([&] { w.a_tools_length_unit_converter->trigger(); }, [&](QWidget *m) {
        parent = m->parentWidget();
        rows = shown_rows(*qobject_cast<win_converter *>(m));
    });
    QCOMPARE(title, QStringLiteral("Length Unit Converter"));
    QCOMPARE(parent, &w);
    QCOMPARE(rows.first(), QStringLiteral("0.1 cm"));
    QVERIFY(state.reporter.messages.isEmpty());
}

void tst_find_text::converter_window_data()
{
    QTest::addColumn<QString>("display_unit");
    QTest::addColumn<QString>("typed");   // "-" types nothing
    QTest::addColumn<QString>("unit");    // chosen in the box; "" keeps the display unit
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("opens with 1 in the display unit mm")
        << "mm" << "-" << ""
        << QStringList{"0.1 cm", "0.01 dm", "0.001 metre", "1000 micron", "1 mm", "0.00328084 feet",
                       "0.0393701 inch", "39.3701 thou", "0.00109361 yards"};
    QTest::newRow("display unit thou") << "thou" << "-" << ""
                                       << QStringList{"0.00254 cm", "0.000254 dm", "2.54e-05 metre",
                                                      "25.4 micron", "0.0254 mm", "8.33333e-05 feet",
                                                      "0.001 inch", "1 thou", "2.77778e-05 yards"};
    QTest::newRow("2,5 typed, then inch chosen")
        << "mm" << "2,5" << "inch"
        << QStringList{"6.35 cm", "0.635 dm", "0.0635 metre", "63500 micron", "63.5 mm", "0.208333 feet",
                       "2.5 inch", "2500 thou", "0.0694444 yards"};
    QTest::newRow("empty field") << "mm" << "" << ""
                                 << QStringList{"0 cm", "0 dm", "0 metre", "0 micron", "0 mm", "0 feet", "0 inch",
                                                "0 thou", "0 yards"};
    QTest::newRow("refused characters leave the value") << "mm" << "-x" << ""
                                                        << QStringList{"0 cm", "0 dm", "0 metre", "0 micron", "0 mm",
                                                                       "0 feet", "0 inch", "0 thou", "0 yards"};
}

void tst_find_text::converter_window()
{
    QFETCH(QString, display_unit);
    QFETCH(QString, typed);
    QFETCH(QString, unit);
    QFETCH(QStringList, rows);
    test_state state;
    globals().current_unit = unit_index(display_unit);
    win_converter c;
    QCOMPARE(c.unit_box->currentText(), display_unit);
    QCOMPARE(c.value_field->text(), QStringLiteral("1"));
    if (typed != QLatin1String("-")) {
        c.value_field->selectAll();
        QTest::keyClick(c.value_field, Qt::Key_Backspace);
        QTest::keyClicks(c.value_field, typed);
    }
    if (!unit.isEmpty()) {
        const int i = c.unit_box->findText(unit);
        c.unit_box->setCurrentIndex(i);
        emit c.unit_box->activated(i);
    }
    QCOMPARE(shown_rows(c), rows);
}

QTEST_MAIN(tst_find_text)
#include "tst_find_text.moc"
