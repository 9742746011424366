// The XML editor driven with scripted dialogs and answers: opening the three
// file kinds, the highlighter, the row and column labels, saving (and
// failing to save), the save question, closing, Escape, and random damage
// to a real file's XML saved by the editor and opened by the program.
#include "app/settings_sandbox.h"
#include "io/file_format.h"
#include "model/document.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"
#include "utilities/editor_fixture.h"
#include "utilities/win_find_text.h"
#include "utilities/win_xml_editor.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <memory>

namespace {

const QString question = QStringLiteral("The file %1 has been modified. Do you want to save it now?");

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray example_xml()
{
    QByteArray xml;
    read_container(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), xml);
    return xml;
}

// An editor on a fresh process state with scripted file dialogs (paths
// handed out in order; none left = cancelled).
struct fixture {
    test_state state;
    QTemporaryDir dir;
    std::unique_ptr<win_xml_editor> editor;
    dialog_script dialogs;
    QList<dialog_script::request> &requests = dialogs.requests;
    QStringList &paths = dialogs.paths;

    fixture()
    {
        set_directories(source_path(QStringLiteral("data")));
        globals().directory_prj = dir.path();
        editor = std::make_unique<win_xml_editor>();
        editor->file_dialog = dialogs.hook();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // A container file holding xml.
    QString packed(const QString &name, const QByteArray &xml) const
    {
        write_bytes(path(name), encode_container(xml));
        return path(name);
    }
    QString text() const { return editor->text_widget()->toPlainText(); }
    void type(const QString &s)
    {
        QPlainTextEdit *t = editor->text_widget();
        t->moveCursor(QTextCursor::End);
        t->insertPlainText(s);
    }
    bool close() { return close_window(editor.get()); }
};

// The rule index per character of a line as a compact string: '.' for
// none, 'k' for a keyword, 'q' for a quoted value.
QString classes(const QString &line)
{
    const QVector<int> r = Highlighter::line_rules(line);
    const int quoted = Highlighter::rules().size() - 1;
    QString out;
    for (int v : r)
        out += v < 0 ? QLatin1Char('.') : v == quoted ? QLatin1Char('q') : QLatin1Char('k');
    return out;
}

} // namespace

class tst_xml_editor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void starts_empty();
    void open_each_kind_data();
    void open_each_kind();
    void cancelled_or_failed_open_changes_nothing_data();
    void cancelled_or_failed_open_changes_nothing();
    void highlight_rules_data();
    void highlight_rules();
    void highlights_only_shown_lines();
    void labels_count_from_one();
    void edit_menu_follows_the_text();
    void save_round_trips_and_clears_history();
    void save_as_appends_the_extension();
    void failed_save_keeps_everything();
    void save_question_data();
    void save_question();
    void escape_does_not_close();
    void saved_texts_open_or_are_refused();

private:
    settings_sandbox sandbox_;
};

void tst_xml_editor::initTestCase()
{
    QVERIFY(sandbox_.ok());
    QVERIFY(!example_xml().isEmpty());
}

void tst_xml_editor::starts_empty()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    QCOMPARE(e.windowTitle(), QStringLiteral("XML Editor"));
    QVERIFY(!e.text_widget()->isEnabled());
    QVERIFY(!e.a_save->isEnabled());
    QVERIFY(!e.a_save_as->isEnabled());
    QCOMPARE(e.file_kind(), 0);
    QVERIFY(e.row_label()->text().isEmpty());
    e.menu_edit_open();
    QVERIFY(!e.a_paste->isEnabled());
    QVERIFY(!e.a_find->isEnabled());
    QCOMPARE(e.text_widget()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(e.text_widget()->font().pointSize(), 12);
}

void tst_xml_editor::open_each_kind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("save_title");
    QTest::newRow("project") << int(FILE_PROJECT) << "a.mvx" << "Open Project" << "Molvex Project (*.mvx)"
                             << "Save Project";
    QTest::newRow("symbol") << int(FILE_SYMBOL) << "b.ssf" << "Open Schematic Symbol File"
                            << "Molvex Schematic Symbol File (*.ssf)" << "Save Schematic Symbol File";
    QTest::newRow("footprint") << int(FILE_FOOTPRINT) << "c.pff" << "Open PCB footprint File"
                               << "Molvex PCB Footprint File (*.pff)" << "Save PCB Footprint File";
}

void tst_xml_editor::open_each_kind()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, save_title);
    fixture f;
    const QByteArray xml("<?xml version=\"1.0\"?>\n<molvexproject version=\"1.4.3\">\n</molvexproject>\n");
    f.paths << f.packed(name, xml);
    win_xml_editor &e = *f.editor;
    if (kind == FILE_PROJECT)
        e.file_open_prj();
    else if (kind == FILE_SYMBOL)
        e.file_open_ssf();
    else
        e.file_open_pff();
    QCOMPARE(f.requests.size(), 1);
    QCOMPARE(f.requests[0].save, false);
    QCOMPARE(f.requests[0].title, title);
    QCOMPARE(f.requests[0].filter, filter);
    const QString start = kind == FILE_PROJECT ? f.dir.path()
                          : kind == FILE_SYMBOL ? globals().symbol_library_dir
                                                : globals().footprint_library_dir;
    QCOMPARE(f.requests[0].directory, start);

    QCOMPARE(f.text(), QString::fromUtf8(xml));
    QCOMPARE(e.current_path(), f.path(name));
    QCOMPARE(e.file_kind(), kind);
    QCOMPARE(e.windowTitle(), name + QStringLiteral("[*] - XML Editor"));
    QVERIFY(!e.isWindowModified());
    QVERIFY(e.text_widget()->isEnabled());
    QVERIFY(!e.a_save->isEnabled());
    QVERIFY(e.a_save_as->isEnabled());
    QVERIFY(!e.a_undo->isEnabled());
    QVERIFY(!e.text_widget()->document()->isUndoAvailable());

    // Save As offers the dialog of the loaded kind, starting at its path.
    e.file_save_as();
    QCOMPARE(f.requests.size(), 2);
    QCOMPARE(f.requests[1].save, true);
    QCOMPARE(f.requests[1].title, save_title);
    QCOMPARE(f.requests[1].directory, f.path(name));
    QCOMPARE(f.requests[1].filter, filter);
}

void tst_xml_editor::cancelled_or_failed_open_changes_nothing_data()
{
    QTest::addColumn<QString>("target");    // "" cancels the dialog
    QTest::addColumn<QByteArray>("bytes");  // written to the target first
    QTest::addColumn<QString>("message");   // %1: the target path
    QTest::newRow("dialog cancelled") << QString() << QByteArray() << QString();
    QTest::newRow("plain XML") << "plain.ssf" << QByteArray("<?xml version=\"1.0\"?>\n<molvexschsymbol/>\n")
                               << "The file %1 is not an Molvex file.";
    QTest::newRow("missing file") << "missing.ssf" << QByteArray() << "Cannot read file %1:\n";
}

void tst_xml_editor::cancelled_or_failed_open_changes_nothing()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    fixture f;
    win_xml_editor &e = *f.editor;
    const QString loaded = f.packed(QStringLiteral("first.pff"), "<molvexpcbsymbol/>\n");
    QVERIFY(e.open_path(loaded, FILE_FOOTPRINT));
    if (!target.isEmpty()) {
        target = f.path(target);
        if (!bytes.isEmpty())
            QVERIFY(write_bytes(target, bytes));
    }
    f.paths << target;
    e.file_open_ssf();
    QCOMPARE(f.text(), QStringLiteral("<molvexpcbsymbol/>\n"));
    QCOMPARE(e.current_path(), loaded);
    QCOMPARE(e.file_kind(), int(FILE_FOOTPRINT));
    QCOMPARE(e.windowTitle(), QStringLiteral("first.pff[*] - XML Editor"));
    if (message.isEmpty()) {
        QVERIFY(f.state.reporter.messages.isEmpty());
    } else {
        QCOMPARE(f.state.reporter.messages.size(), 1);
        QVERIFY2(f.state.reporter.last_text().startsWith(message.arg(target)), qPrintable(f.state.reporter.last_text()));
    }
    // Save As still offers the footprint dialog.
    e.file_save_as();
    QCOMPARE(f.requests.last().title, QStringLiteral("Save PCB Footprint File"));
}

void tst_xml_editor::highlight_rules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("marks");
    QTest::newRow("pad line")
        << "<pad layerfrom=\"CopperTop\" node1=\"3\" number=\"1\" shape=\"#\"/>"
        << ".kkk...........qqqqqqqqqqq.......qqq........qqq............";
    QTest::newRow("keyword inside a quoted value is green") << "<text text=\"text\" />"
                                                            << ".kkkk.kkkk.qqqqqq...";
    QTest::newRow("value with a slash is not coloured") << "<port link=\"/Library/PCB/x.pff\"/>"
                                                        << ".kkkk............................";
    QTest::newRow("value with spaces, commas, hyphens and points")
        << "<node point=\"-1.5, 2\"/>" << ".kkkk.......qqqqqqqqq..";
    QTest::newRow("partpin is its own word, not pin") << "<partpin/>" << ".kkkkkkk..";
    QTest::newRow("capitals are no keyword") << "<Pad/>" << "......";
    QTest::newRow("empty quotes") << "a=\"\"" << "..qq";
}

void tst_xml_editor::highlight_rules()
{
    QFETCH(QString, line);
    QFETCH(QString, marks);
    QCOMPARE(classes(line), marks);
    QCOMPARE(Highlighter::rules().size(), 23);
    const QTextCharFormat keyword = Highlighter::rules().first().format;
    QCOMPARE(keyword.foreground().color(), QColor(0, 0, 128));
    QCOMPARE(keyword.fontWeight(), int(QFont::Bold));
    const QTextCharFormat quoted = Highlighter::rules().last().format;
    QCOMPARE(quoted.foreground().color(), QColor(0, 128, 0));
    QCOMPARE(quoted.fontWeight(), int(QFont::Normal));
}

void tst_xml_editor::highlights_only_shown_lines()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    QByteArray xml;
    for (int i = 0; i < 5000; ++i)
        xml += "<pad layerfrom=\"CopperTop\"/>\n";
    QVERIFY(e.open_path(f.packed(QStringLiteral("many.pff"), xml), FILE_FOOTPRINT));
    e.resize(800, 600);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QApplication::processEvents();
    QTextDocument *doc = e.text_widget()->document();
    auto formats_of = [&](int line) { return doc->findBlockByNumber(line).layout()->formats(); };
    // The first line is shown: "pad" bold dark blue, the value dark green.
    const QVector<QTextLayout::FormatRange> first = formats_of(0);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[0].start, 1);
    QCOMPARE(first[0].length, 3);
    QCOMPARE(first[0].format.foreground().color(), QColor(0, 0, 128));
    QCOMPARE(first[1].format.foreground().color(), QColor(0, 128, 0));
    // A line far below is left plain until it is scrolled into view.
    QVERIFY(formats_of(4000).isEmpty());
    e.text_widget()->verticalScrollBar()->setValue(3990);
    e.text_widget()->viewport()->repaint();
    QCOMPARE(formats_of(4000).size(), 2);
    // A changed line is highlighted again when shown.
    QTextCursor c(doc->findBlockByNumber(3995));
    c.insertText(QStringLiteral("<via/>"));
    e.text_widget()->viewport()->repaint();
    QCOMPARE(formats_of(3995).first().length, 3);   // "via"
    QCOMPARE(formats_of(3995).first().start, 1);
}

void tst_xml_editor::labels_count_from_one()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    QVERIFY(e.open_path(f.packed(QStringLiteral("l.ssf"), "first\nsecond\nthird line\n"), FILE_SYMBOL));
    QCOMPARE(e.row_label()->text(), QStringLiteral("Row 1"));
    QCOMPARE(e.column_label()->text(), QStringLiteral("Column 1"));
    QTextCursor c(e.text_widget()->document()->findBlockByNumber(2));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    e.text_widget()->setTextCursor(c);
    QCOMPARE(e.row_label()->text(), QStringLiteral("Row 3"));
    QCOMPARE(e.column_label()->text(), QStringLiteral("Column 5"));
}

void tst_xml_editor::edit_menu_follows_the_text()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    QVERIFY(e.open_path(f.packed(QStringLiteral("m.mvx"), "abc\n"), FILE_PROJECT));
    e.menu_edit_open();
    QVERIFY(e.a_find->isEnabled());
    QVERIFY(!e.a_cut->isEnabled());
    e.text_widget()->selectAll();
    QVERIFY(e.a_cut->isEnabled());
    QVERIFY(e.a_copy->isEnabled());
    f.type(QStringLiteral("x"));
    QVERIFY(e.a_undo->isEnabled());
    QVERIFY(e.a_save->isEnabled());
    QVERIFY(e.isWindowModified());
    e.a_undo->trigger();
    QCOMPARE(f.text(), QStringLiteral("abc\n"));
    QVERIFY(e.a_redo->isEnabled());
    QVERIFY(!e.isWindowModified());
}

void tst_xml_editor::save_round_trips_and_clears_history()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    const QString file = f.packed(QStringLiteral("ex.mvx"), example_xml());
    QVERIFY(e.open_path(file, FILE_PROJECT));
    // Rename the first document by hand.
    QString t = f.text();
    QVERIFY(t.contains(QStringLiteral("name=\"Schematic 1\"")));
    QTextCursor c = e.text_widget()->document()->find(QStringLiteral("name=\"Schematic 1\""));
    QVERIFY(!c.isNull());
    c.insertText(QStringLiteral("name=\"Main sheet\""));
    QVERIFY(e.isWindowModified());
    QVERIFY(e.a_save->isEnabled());
    QVERIFY(e.file_save());
    QVERIFY(!e.isWindowModified());
    QVERIFY(!e.a_save->isEnabled());
    QVERIFY(!e.a_undo->isEnabled());
    QVERIFY(!e.text_widget()->document()->isUndoAvailable());
    QCOMPARE(e.windowTitle(), QStringLiteral("ex.mvx[*] - XML Editor"));
    // The program opens the saved file with the edit.
    myProject project;
    int type = 0;
    QVERIFY(read_file(file, project, type));
    QCOMPARE(type, int(FILE_PROJECT));
    QCOMPARE(project.entries.first().name(), QStringLiteral("Main sheet"));
    QByteArray xml;
    QVERIFY(read_container(file, xml));
    QCOMPARE(QString::fromUtf8(xml), f.text());
}

void tst_xml_editor::save_as_appends_the_extension()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    QVERIFY(e.open_path(f.packed(QStringLiteral("s.ssf"), "<molvexschsymbol/>\n"), FILE_SYMBOL));
    f.type(QStringLiteral("<!-- -->\n"));
    f.paths << f.path(QStringLiteral("copy"));
    QVERIFY(e.file_save_as());
    QCOMPARE(e.current_path(), f.path(QStringLiteral("copy.ssf")));
    QCOMPARE(e.windowTitle(), QStringLiteral("copy.ssf[*] - XML Editor"));
    QVERIFY(!e.isWindowModified());
    QByteArray xml;
    QVERIFY(read_container(f.path(QStringLiteral("copy.ssf")), xml));
    QCOMPARE(xml, QByteArray("<molvexschsymbol/>\n<!-- -->\n"));
    // Cancelled: nothing changes.
    f.type(QStringLiteral("x"));
    QVERIFY(!e.file_save_as());
    QVERIFY(e.isWindowModified());
    QCOMPARE(e.current_path(), f.path(QStringLiteral("copy.ssf")));
}

void tst_xml_editor::failed_save_keeps_everything()
{
    fixture f;
    win_xml_editor &e = *f.editor;
    const QString file = f.packed(QStringLiteral("keep.mvx"), example_xml());
    const QByteArray before = file_bytes(file);
    QVERIFY(e.open_path(file, FILE_PROJECT));
    f.type(QStringLiteral("<!-- a comment long enough to need more than the allowed bytes -->\n"));
    {
        file_size_limit limit;
        QVERIFY(limit.ok());
        QVERIFY(!e.file_save());
    }
    QCOMPARE(file_bytes(file), before);
    QVERIFY(e.isWindowModified());
    QVERIFY(e.a_save->isEnabled());
    QVERIFY(e.a_undo->isEnabled());
    QCOMPARE(e.current_path(), file);
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QCOMPARE(f.state.reporter.messages[0].title, QStringLiteral("Molvex"));
    QVERIFY(f.state.reporter.last_text().startsWith(QStringLiteral("Cannot write file %1:\n").arg(file)));
    QVERIFY(QFileInfo(file).dir().entryList(QDir::Files).size() == 1);   // no temporary file left

    // Save As onto a folder: refused, path and title stay.
    f.state.reporter.clear();
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder.mvx")));
    f.paths << f.path(QStringLiteral("folder.mvx"));
    QVERIFY(!e.file_save_as());
    QCOMPARE(e.current_path(), file);
    QCOMPARE(e.windowTitle(), QStringLiteral("keep.mvx[*] - XML Editor"));
    QVERIFY(e.isWindowModified());
    QCOMPARE(f.state.reporter.messages.size(), 1);
}

void tst_xml_editor::save_question_data()
{
    // What the question is answered, whether saving works, and what follows:
    // does the command go on (the close is accepted, the next file opens).
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("goes_on");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves and goes on") << "&Yes" << true << true << true;
    QTest::newRow("yes with a failed save stops") << "&Yes" << false << false << false;
    QTest::newRow("no goes on without saving") << "&No" << true << true << false;
    QTest::newRow("cancel stops") << "&Cancel" << true << false << false;
}

void tst_xml_editor::save_question()
{
    QFETCH(QString, answer);
    QFETCH(bool, writable);
    QFETCH(bool, goes_on);
    QFETCH(bool, saved);
    for (int command = 0; command < 2; ++command) {   // 0: close, 1: open another file
        fixture f;
        win_xml_editor &e = *f.editor;
        const QString file = f.packed(QStringLiteral("q.mvx"), "one\n");
        const QString other = f.packed(QStringLiteral("other.mvx"), "two\n");
        QVERIFY(e.open_path(file, FILE_PROJECT));
        // Enough text that the compressed file cannot fit under the limit.
        QString more;
        for (int i = 0; i < 200; ++i)
            more += QString::number(i * 7919 % 1000) + QLatin1Char(' ');
        more += QLatin1Char('\n');
        f.type(more);
        const bool went_on = answering_save_question(f.state.reporter, answer, writable, [&] {
            if (command == 0)
                return f.close();
            f.paths << other;
            e.file_open_prj();
            return e.current_path() == other;
        });
        QCOMPARE(went_on, goes_on);
        QCOMPARE(f.state.reporter.messages.first().text, question.arg(QStringLiteral("q.mvx")));
        QCOMPARE(f.state.reporter.messages.first().buttons,
                 (QStringList{"&Yes", "&No", "&Cancel"}));
        QCOMPARE(f.state.reporter.messages.first().kind, report_kind::warning);
        QByteArray xml;
        QVERIFY(read_container(file, xml));
        QCOMPARE(xml, saved ? QByteArray("one\n") + more.toUtf8() : QByteArray("one\n"));
        if (!goes_on)
            QVERIFY(e.isWindowModified());
        // The dialog was not asked for when the command stopped.
        if (command == 1)
            QCOMPARE(f.requests.isEmpty(), !goes_on);
    }
}

void tst_xml_editor::escape_does_not_close()
{
    fixture f;
    QVERIFY(escape_keeps_open(f.editor.get()));
    // Unmodified: the close button closes without a question.
    QVERIFY(f.close());
    QVERIFY(f.state.reporter.messages.isEmpty());
}

void tst_xml_editor::saved_texts_open_or_are_refused()
{
    // Whatever a user makes of the XML, once the editor has saved it the
    // program opens it or refuses it with a message; it never crashes.
    // The hand-edited texts kept among the reader's fuzz seeds first.
    const QDir seeds(source_path(QStringLiteral("fuzz/seeds")));
    const QStringList seed_files = seeds.entryList({QStringLiteral("*.xml")}, QDir::Files);
    QVERIFY(seed_files.size() >= 6);
    for (const QString &name : seed_files) {
        fixture f;
        QFile in(seeds.filePath(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        win_xml_editor &e = *f.editor;
        const QString file = f.packed(QStringLiteral("seed.pff"), "<molvexpcbsymbol/>\n");
        QVERIFY(e.open_path(file, FILE_FOOTPRINT));
        e.text_widget()->setPlainText(QString::fromUtf8(in.readAll()));
        QVERIFY(e.file_save());
        f.state.reporter.clear();
        myProject project;
        int type = 0;
        if (!read_file(file, project, type))
            QVERIFY2(!f.state.reporter.messages.isEmpty(), qPrintable(name));
    }
    const QByteArray original = example_xml();
    static const char *const pieces[] = {"<", ">", "\"", "/>", "</document>", "<pad ", " node1=\"999\"", "&", "&amp;",
                                         "<wire layer=\"Wire\" node1=\"0\" node2=\"-1\" />", "=", "\n", "\xc3\xa9",
                                         " layer=\"Nowhere\"", "<document type=\"sch\" name=\"x\">", "]]>", "<!--"};
    for (quint32 seed = 1; seed <= 60; ++seed) {
        fixture f;
        QRandomGenerator rng(seed);
        QByteArray xml = original;
        const int damages = rng.bounded(1, 6);
        for (int d = 0; d < damages; ++d) {
            const int at = rng.bounded(xml.size());
            switch (rng.bounded(4)) {
            case 0: xml.remove(at, rng.bounded(1, 400)); break;
            case 1: xml.insert(at, pieces[rng.bounded(int(sizeof pieces / sizeof *pieces))]); break;
            case 2: xml.insert(at, xml.mid(rng.bounded(xml.size()), rng.bounded(1, 300))); break;
            case 3: xml.truncate(at); break;
            }
        }
        win_xml_editor &e = *f.editor;
        const QString file = f.packed(QStringLiteral("damaged.mvx"), "<molvexproject/>\n");
        QVERIFY(e.open_path(file, FILE_PROJECT));
        e.text_widget()->setPlainText(QString::fromUtf8(xml));
        QVERIFY(e.file_save());
        f.state.reporter.clear();
        myProject project;
        int type = 0;
        const bool ok = read_file(file, project, type);
        if (!ok)
            QVERIFY2(!f.state.reporter.messages.isEmpty(), qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

QTEST_MAIN(tst_xml_editor)
#include "tst_xml_editor.moc"
