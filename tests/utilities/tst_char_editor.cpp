// The char editor driven with the mouse, scripted file dialogs and scripted
// answers: strokes from two presses, erasing and its undo, the width as an
// undo step, the painting order, opening and saving (and failing to), the
// save question, the background list, and a saved glyph reaching the
// running font and the open documents.
#include "app/settings_sandbox.h"
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "model/document.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"
#include "utilities/editor_fixture.h"
#include "utilities/win_char_editor.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <memory>

namespace {

// Drives a glyph editor from the outside and checks what it draws, remembers, asks and writes. A
// fixture gives each case its own font folder and editor, mouse events go straight to the drawing
// area, and file paths and message answers are queued before the command that uses them. The
// checks then read the glyph, the undo actions, the window state, the recorded requests and the
// bytes on disk. The later cases compare random gestures with a plain reference model and follow a
// save into the running font and an open document. A path or answer queued too late is not seen by
// the dialog or question it was meant for.
const QString question = QStringLiteral("The char has been modified. Do you want to save it now?");

// An editor on a fresh process state with its own font folder (copies of
// A, B and ? plus two files that are no background entries) and scripted
// file dialogs.
struct fixture {
    // Declared before the editor, so it is destroyed after it; the editor is built with a pointer
    // to globals().font.
    test_state state;
    QTemporaryDir dir;
    QString font_dir;
    std::unique_ptr<win_char_editor> editor;
    dialog_script dialogs;
    // An alias of the queue inside dialogs, so f.paths << x feeds the next file dialog. The hook
    // and the font_changed callback both keep a pointer into the fixture, so it has to stay where
    // it was built.
    QStringList &paths = dialogs.paths;
    // Counts font_changed calls, which lets a test tell a save that touched the running font from
    // one that did not.
    int font_changes = 0;

    fixture()
    {
        font_dir = dir.filePath(QStringLiteral("Internal_Vector_Font"));
        QDir().mkpath(font_dir);
        const QString source = source_path(QStringLiteral("data/Internal_Vector_Font"));
        for (const char *name : {"0041.chr", "0042.chr", "003F.chr"})
            QFile::copy(source + QLatin1Char('/') + QLatin1String(name), font_dir + QLatin1Char('/') + QLatin1String(name));
        // Two names that must stay out of the background list: one with too few digits, one with
        // an extra part before the suffix. With the three glyphs above they make five files, the
        // number failed_save_keeps_the_old_file expects.
        QFile::copy(source + QStringLiteral("/0041.chr"), font_dir + QStringLiteral("/41.chr"));
        QFile::copy(source + QStringLiteral("/0041.chr"), font_dir + QStringLiteral("/0041.bak.chr"));
        load_vector_font(font_dir);
        editor = std::make_unique<win_char_editor>(nullptr, font_dir, &globals().font);
        editor->file_dialog = dialogs.hook();
        editor->font_changed = [this] { ++font_changes; };
    }
    char_editor &area() const { return *editor->area(); }
    QString font_file(const QString &name) const { return font_dir + QLatin1Char('/') + name; }
    // Hovers without any button held. sendEvent runs the handler before it returns, so a test can
    // check the highlight on the next line.
    void move(const QPoint &pixel)
    {
        QMouseEvent e(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area(), &e);
    }
    void press(const QPoint &pixel)
    {
        // The area sees the pointer arrive before the button goes down, as with a real mouse, so
        // the hover state belongs to the pressed place.
        move(pixel);
        QMouseEvent e(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area(), &e);
    }
    // Two presses on the centres of grid points a and b.
    void stroke(const QPoint &a, const QPoint &b)
    {
        press(grid_to_pixel(a));
        press(grid_to_pixel(b));
    }
    bool close() { return close_window(editor.get()); }
    // The action is read only after menu_file_open has run, so the result is the state the user
    // would find on opening the File menu.
    bool save_enabled()
    {
        editor->menu_file_open();
        return editor->a_save->isEnabled();
    }
};

// Paints through paint_on into an image, so no window has to be shown. The image is not filled
// first, which means even the white of an empty cell has to come from paint_on.
QColor pixel_colour(const char_editor &area, const QPoint &p)
{
    QImage image(glyph_grid::area, glyph_grid::area, QImage::Format_RGB32);
    QPainter painter(&image);
    area.paint_on(painter);
    // The painter has to finish before the image is read.
    painter.end();
    return image.pixelColor(p);
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. Each test builds its own fixture, so the order carries
// no editor state from one to the next.
class tst_char_editor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void starts_with_a_new_glyph();
    void two_presses_data();
    void two_presses();
    void erase_and_undo_keep_the_order();
    void width_is_an_undo_step();
    void painting_order_data();
    void painting_order();
    void stroke_beyond_the_width_is_saved();
    void failed_open_changes_nothing();
    void failed_save_keeps_the_old_file();
    void save_question_data();
    void save_question();
    void new_resets_the_glyph();
    void background_list_and_glyph();
    void random_gestures_match_reference();
    void saving_reaches_the_running_font();
    void saved_glyph_shows_in_open_documents();

private:
    // Made together with the test object, so it is already in place when initTestCase runs and
    // lasts until the last test has finished.
    settings_sandbox sandbox_;
};

// A failure here makes Qt Test skip the test functions, so none of them runs without a working
// sandbox.
void tst_char_editor::initTestCase()
{
    QVERIFY(sandbox_.ok());
}

void tst_char_editor::starts_with_a_new_glyph()
{
    fixture f;
    win_char_editor &e = *f.editor;
    QCOMPARE(e.windowTitle(), QStringLiteral("New[*] - Char Editor"));
    QVERIFY(e.is_new());
    QCOMPARE(e.width_box()->currentText(), QStringLiteral("11"));
    QCOMPARE(int(f.area().glyph.width), 11);
    QVERIFY(!f.save_enabled());
    QVERIFY(!e.a_undo->isEnabled());
    QVERIFY(e.draw_button()->isChecked());
    QVERIFY(!e.background_box()->isEnabled());
    QCOMPARE(f.area().size(), QSize(601, 601));
    // Without tracking, Qt reports moves only while a button is held, and hovering would highlight
    // nothing. The other tests send their move events directly and would not notice it missing.
    QVERIFY(f.area().hasMouseTracking());
    // Escape does not close it; unmodified, closing asks nothing.
    QVERIFY(escape_keeps_open(&e));
    QVERIFY(f.close());
    // No answer was queued either; an empty message list shows that the close went through without
    // a question.
    QVERIFY(f.state.reporter.messages.isEmpty());
}

// The last two columns are the dots and segments expected after both presses. Their sum also tells
// whether an undo step should exist.
void tst_char_editor::two_presses_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<bool>("escape_between");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("segments");
    QTest::newRow("same point: a dot") << QPoint(3, -5) << QPoint(3, -5) << false << 1 << 0;
    QTest::newRow("two points: a segment") << QPoint(0, 0) << QPoint(4, -10) << false << 0 << 1;
    QTest::newRow("escape between: nothing") << QPoint(0, 0) << QPoint(4, -10) << true << 0 << 0;
}

void tst_char_editor::two_presses()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(bool, escape_between);
    QFETCH(int, dots);
    QFETCH(int, segments);
    fixture f;
    f.press(grid_to_pixel(a));
    // The first press only stores a starting point; the glyph changes with the second.
    QVERIFY(f.area().has_first);
    if (escape_between)
        f.editor->a_escape->trigger();
    f.press(grid_to_pixel(b));
    QCOMPARE(f.area().glyph.points.size(), dots);
    QCOMPARE(f.area().glyph.segments.size(), segments);
    // A segment is four numbers, both ends in the order pressed: the second row gives {0, 0, 4,
    // -10}.
    if (segments)
        QCOMPARE(f.area().glyph.segments[0], (QVector<signed char>{char(a.x()), char(a.y()), char(b.x()), char(b.y())}));
    // After Escape the second press starts a new stroke.
    QCOMPARE(f.area().has_first, escape_between);
    // A pending first press is not an edit. In the Escape row two presses were made, yet the
    // window must stay unmodified with nothing to undo.
    QCOMPARE(f.editor->isWindowModified(), dots + segments > 0);
    QCOMPARE(f.editor->a_undo->isEnabled(), dots + segments > 0);
    if (dots + segments > 0) {
        f.editor->edit_undo();
        QVERIFY(f.area().glyph.points.isEmpty() && f.area().glyph.segments.isEmpty());
        QVERIFY(f.editor->a_redo->isEnabled());
        // Undoing the only step returns the stack to its clean state, so the modified mark goes
        // away as well.
        QVERIFY(!f.editor->isWindowModified());
    }
}

void tst_char_editor::erase_and_undo_keep_the_order()
{
    fixture f;
    win_char_editor &e = *f.editor;
    const QString a = f.font_file(QStringLiteral("0041.chr"));
    const QByteArray before = file_bytes(a);
    QVERIFY(e.open_path(a));
    QCOMPARE(e.windowTitle(), QStringLiteral("0041[*] - Char Editor"));
    QCOMPARE(e.width_box()->currentText(), QStringLiteral("10"));
    QCOMPARE(f.area().glyph.segments.size(), 3);
    e.erase_button()->setChecked(true);
    // Checking the button has to switch the area's mode too, since the mode decides what the next
    // press does.
    QCOMPARE(f.area().mode, 'E');
    // The middle stroke of "A": from (3, -10) to (6, 0); hover its lower half.
    const QPoint over = grid_to_pixel(QPoint(5, -3));
    // At y = -3 the stroke is at x = 3 + 3 * 7 / 10 = 5.1, so the grid point (5, -3) lies a tenth
    // of a column beside it, close enough to be hit.
    f.move(over);
    QCOMPARE(f.area().highlighted_segment, 1);
    QCOMPARE(f.area().highlighted_dot, -1);
    f.press(over);
    QCOMPARE(f.area().glyph.segments.size(), 2);
    // The index must be dropped with the stroke: after the removal, index 1 would name the stroke
    // that used to be third.
    QCOMPARE(f.area().highlighted_segment, -1);
    // Moving away from every stroke clears the highlight.
    f.move(QPoint(590, 590));
    QCOMPARE(f.area().highlighted_segment, -1);
    QVERIFY(e.isWindowModified());
    e.edit_undo();
    // Undo puts the stroke back at its old index instead of appending it. The byte comparison
    // below depends on that, because strokes are written in list order.
    QCOMPARE(f.area().glyph.segments[1], (QVector<signed char>{3, -10, 6, 0}));
    // Saved after the undo: the file as it was, strokes in their old order.
    const QString copy = f.dir.filePath(QStringLiteral("copy.chr"));
    // The name is given without a suffix; current_path must come back with .chr added.
    f.paths << f.dir.filePath(QStringLiteral("copy"));
    QVERIFY(e.file_save_as());
    QCOMPARE(e.current_path(), copy);
    QCOMPARE(file_bytes(copy), before);
    QVERIFY(!e.isWindowModified());
    QVERIFY(!e.a_undo->isEnabled());
}

void tst_char_editor::width_is_an_undo_step()
{
    fixture f;
    win_char_editor &e = *f.editor;
    QVERIFY(e.open_path(f.font_file(QStringLiteral("0042.chr"))));
    const int opened = f.area().glyph.width;
    QVERIFY(!e.isWindowModified());   // showing the file's width is no step
    QVERIFY(!e.a_undo->isEnabled());
    // The list starts at width 1, so index 14 selects width 15.
    e.width_box()->setCurrentIndex(14);
    QCOMPARE(int(f.area().glyph.width), 15);
    QVERIFY(e.isWindowModified());
    QVERIFY(e.a_undo->isEnabled());
    QVERIFY(f.save_enabled());
    e.edit_undo();
    QCOMPARE(int(f.area().glyph.width), opened);
    // Undo has to set the box back as well as the glyph, and doing so must not record a new width
    // step, or the window would still be modified and the redo below would be lost.
    QCOMPARE(e.width_box()->currentText(), QString::number(opened));
    QVERIFY(!e.isWindowModified());
    e.edit_redo();
    QCOMPARE(e.width_box()->currentText(), QStringLiteral("15"));
    // Closing asks; Cancel keeps the editor open and the width.
    f.state.reporter.answers << QStringLiteral("&Cancel");
    // Cancel makes the editor refuse the close event, which close_window reports as false.
    QVERIFY(!f.close());
    QCOMPARE(f.state.reporter.last_text(), question);
    QCOMPARE(int(f.area().glyph.width), 15);
    // Save writes the new width.
    QVERIFY(e.file_save());
    // The width is the first line of a glyph file.
    QVERIFY(file_bytes(f.font_file(QStringLiteral("0042.chr"))).startsWith("15\n"));
}

// The scene is a set of words that painting_order looks for, and the expected colour tells which
// layer ended on top at that pixel.
void tst_char_editor::painting_order_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    const QPoint dot = grid_to_pixel(QPoint(2, -5));
    QTest::newRow("empty cell is white") << "" << QPoint(45, 45) << QColor(Qt::white);
    QTest::newRow("grid line") << "" << QPoint(30, 45) << QColor(200, 200, 200);
    QTest::newRow("base line") << "" << QPoint(45, 450) << QColor(140, 140, 140);
    QTest::newRow("background alone is light grey") << "background" << dot << QColor(200, 200, 200);
    QTest::newRow("glyph over background is black") << "background glyph" << dot << QColor(Qt::black);
    QTest::newRow("erase highlight over glyph is red") << "glyph highlight" << dot << QColor(255, 0, 0);
    // The pending stroke runs from (0, -5) to (2, -5); the pixel is taken halfway, away from both
    // ends, so it tests the line itself.
    QTest::newRow("pending stroke is red") << "pending" << grid_to_pixel(QPoint(1, -5)) << QColor(255, 0, 0);
    // The dot sits in column 2, the first one shaded at width 2, so grey here means the shading
    // was painted after the glyph.
    QTest::newRow("width shading covers the glyph") << "glyph narrow" << dot << QColor(140, 140, 140);
}

// Sets the area's fields directly instead of using the mouse, so a wrong colour points to paint_on
// and not to the gesture handling.
void tst_char_editor::painting_order()
{
    QFETCH(QString, scene);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    fixture f;
    char_editor &area = f.area();
    if (scene.contains(QLatin1String("background")))
        area.background.points = {{2, -5}};
    if (scene.contains(QLatin1String("glyph")))
        area.glyph.points = {{2, -5}};
    if (scene.contains(QLatin1String("highlight"))) {
        area.mode = 'E';
        area.highlighted_dot = 0;
    }
    if (scene.contains(QLatin1String("pending"))) {
        area.has_first = true;
        area.first = QPoint(0, -5);
        area.under_mouse = QPoint(2, -5);
    }
    if (scene.contains(QLatin1String("narrow")))
        area.glyph.width = 2;   // columns 2 and beyond are shaded
    QCOMPARE(pixel_colour(area, pixel), colour);
}

void tst_char_editor::stroke_beyond_the_width_is_saved()
{
    fixture f;
    f.stroke(QPoint(15, -2), QPoint(18, -2));   // in the grey columns of width 11
    QCOMPARE(f.area().glyph.segments.size(), 1);
    // The stroke exists but its pixel shows the shading, so the saved file is the proof that it
    // was kept.
    QCOMPARE(pixel_colour(f.area(), grid_to_pixel(QPoint(16, -2))), QColor(140, 140, 140));
    f.paths << f.dir.filePath(QStringLiteral("wide.chr"));
    QVERIFY(f.editor->file_save_as());
    // After the width line comes one line per stroke, with y written with its sign reversed: (15,
    // -2) to (18, -2) becomes 15;2;18;2.
    QCOMPARE(file_bytes(f.dir.filePath(QStringLiteral("wide.chr"))), QByteArray("11\n15;2;18;2\n"));
}

void tst_char_editor::failed_open_changes_nothing()
{
    fixture f;
    win_char_editor &e = *f.editor;
    QVERIFY(e.open_path(f.font_file(QStringLiteral("0041.chr"))));
    f.stroke(QPoint(1, 1), QPoint(2, 2));
    const CharSymbol before = f.area().glyph;
    f.paths << f.dir.filePath(QStringLiteral("missing.chr"));
    // The stroke above left the glyph modified, so opening asks first. No lets it go on to the
    // missing file, which adds the second message.
    f.state.reporter.answers << QStringLiteral("&No");
    e.file_open();
    QCOMPARE(f.state.reporter.messages.size(), 2);
    QVERIFY(f.state.reporter.last_text().startsWith(QStringLiteral("Cannot open file ")));
    QCOMPARE(f.area().glyph.segments, before.segments);
    QCOMPARE(f.area().glyph.points, before.points);
    QCOMPARE(e.current_path(), f.font_file(QStringLiteral("0041.chr")));
    QVERIFY(e.isWindowModified());
    // The history still acts on the strokes that are there.
    e.edit_undo();
    // Undo removes the drawn stroke and leaves the three of the opened file, so the failed open
    // neither cleared nor replaced the history.
    QCOMPARE(f.area().glyph.segments.size(), 3);
}

void tst_char_editor::failed_save_keeps_the_old_file()
{
    fixture f;
    win_char_editor &e = *f.editor;
    const QString a = f.font_file(QStringLiteral("0041.chr"));
    const QByteArray before = file_bytes(a);
    QVERIFY(e.open_path(a));
    for (int i = 0; i < 12; ++i)   // more text than the limit lets through
        f.stroke(QPoint(i, -10), QPoint(i + 1, 3));
    {
        // The limit applies only inside this block, so the checks after it read the folder under
        // normal conditions.
        file_size_limit limit;
        QVERIFY(limit.ok());
        QVERIFY(!e.file_save());
    }
    QCOMPARE(file_bytes(a), before);
    // The edits are still unsaved, so the window must stay modified and the undo steps must
    // survive.
    QVERIFY(e.isWindowModified());
    QVERIFY(e.a_undo->isEnabled());
    QCOMPARE(e.windowTitle(), QStringLiteral("0041[*] - Char Editor"));
    QCOMPARE(f.state.reporter.messages.size(), 1);
    QCOMPARE(f.state.reporter.messages[0].title, QStringLiteral("Molvex"));
    QVERIFY(f.state.reporter.last_text().startsWith(QStringLiteral("Cannot write file ")));
    QCOMPARE(f.font_changes, 0);
    QCOMPARE(QDir(f.font_dir).entryList(QDir::Files).size(), 5);   // no temporary file left
}

// goes_on says whether the close or New took place, saved whether the target file was written.
// They differ for No, which goes on without saving.
void tst_char_editor::save_question_data()
{
    QTest::addColumn<bool>("is_new");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("save_path");   // for Save As; "" cancels the dialog
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("goes_on");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves the opened file") << false << "&Yes" << "" << true << true << true;
    QTest::newRow("yes with a failed write stops") << false << "&Yes" << "" << false << false << false;
    QTest::newRow("yes on a new glyph saves as") << true << "&Yes" << "n.chr" << true << true << true;
    QTest::newRow("yes with Save As cancelled stops") << true << "&Yes" << "" << true << false << false;
    QTest::newRow("no goes on") << false << "&No" << "" << true << true << false;
    QTest::newRow("cancel stops") << false << "&Cancel" << "" << true << false << false;
}

void tst_char_editor::save_question()
{
    QFETCH(bool, is_new);
    QFETCH(QString, answer);
    QFETCH(QString, save_path);
    QFETCH(bool, writable);
    QFETCH(bool, goes_on);
    QFETCH(bool, saved);
    // Each command gets a fresh fixture, so the second run starts with no messages, answers or
    // files from the first.
    for (int command = 0; command < 2; ++command) {   // 0: close, 1: New
        fixture f;
        win_char_editor &e = *f.editor;
        const QString b = f.font_file(QStringLiteral("0042.chr"));
        const QByteArray before = file_bytes(b);
        if (!is_new)
            QVERIFY(e.open_path(b));
        // Twelve strokes make the glyph modified and also make the text too long for the limited
        // disk in the failed write row.
        for (int i = 0; i < 12; ++i)
            f.stroke(QPoint(i, -10), QPoint(i + 1, 3));
        if (!save_path.isEmpty())
            f.paths << f.dir.filePath(save_path);
        // Both commands are reduced to one yes or no: a close went on if the event was accepted,
        // New if the strokes are gone.
        const bool went_on = answering_save_question(f.state.reporter, answer, writable, [&] {
            if (command == 0)
                return f.close();
            e.file_new();
            return f.area().glyph.segments.isEmpty();
        });
        QCOMPARE(went_on, goes_on);
        // The first message, not the last, because a failed write reports an error after the
        // question.
        QCOMPARE(f.state.reporter.messages.first().text, question);
        QCOMPARE(f.state.reporter.messages.first().buttons, (QStringList{"&Yes", "&No", "&Cancel"}));
        const QString target = is_new ? f.dir.filePath(QStringLiteral("n.chr")) : b;
        // A new glyph saved with twelve strokes splits into 14 parts: the width line, 12 strokes
        // and the empty part after the final line break.
        if (saved)
            QVERIFY(file_bytes(target).split('\n').size() > 12);
        else if (!is_new)
            QCOMPARE(file_bytes(b), before);
        // value(0) yields an empty request if no dialog was opened, so the comparison fails
        // cleanly instead of reading past the list.
        if (is_new)
            QCOMPARE(f.dialogs.requests.value(0).title, QStringLiteral("Save Char Symbol File"));
    }
}

void tst_char_editor::new_resets_the_glyph()
{
    fixture f;
    win_char_editor &e = *f.editor;
    QVERIFY(e.open_path(f.font_file(QStringLiteral("0042.chr"))));
    e.background_check()->setChecked(true);
    // Taken before New, so the later check can show that resetting the glyph leaves the background
    // alone.
    const int background_strokes = f.area().background.segments.size();
    QVERIFY(background_strokes > 0);
    e.file_new();   // unmodified: no question
    QVERIFY(f.state.reporter.messages.isEmpty());
    QVERIFY(e.is_new());
    QCOMPARE(e.windowTitle(), QStringLiteral("New[*] - Char Editor"));
    QVERIFY(f.area().glyph.segments.isEmpty());
    QCOMPARE(int(f.area().glyph.width), 11);
    QCOMPARE(e.width_box()->currentText(), QStringLiteral("11"));
    QVERIFY(!e.a_undo->isEnabled());
    QVERIFY(!e.isWindowModified());
    QCOMPARE(f.area().background.segments.size(), background_strokes);   // the background stays
    // Open starts in the font folder, Save As of a new glyph too.
    e.file_open();
    QCOMPARE(f.dialogs.requests.last().title, QStringLiteral("Open Char Symbol File"));
    QCOMPARE(f.dialogs.requests.last().directory, f.font_dir);
    QCOMPARE(f.dialogs.requests.last().filter, QStringLiteral("Molvex Char Symbol File (*.chr)"));
    e.file_save_as();
    QCOMPARE(f.dialogs.requests.last().directory, f.font_dir);
    QCOMPARE(f.dialogs.requests.last().save, true);
}

void tst_char_editor::background_list_and_glyph()
{
    fixture f;
    win_char_editor &e = *f.editor;
    QStringList entries;
    for (int i = 0; i < e.background_box()->count(); ++i)
        entries << e.background_box()->itemText(i);
    // Entries come in order of their code, and the two stray files of the fixture are absent.
    QCOMPARE(entries, (QStringList{"?  003F", "A  0041", "B  0042"}));
    e.background_box()->setCurrentIndex(2);
    QVERIFY(f.area().background.segments.isEmpty());   // off until ticked
    e.background_check()->setChecked(true);
    QVERIFY(e.background_box()->isEnabled());
    CharSymbol b;
    // Reads the file separately, so the background is compared with the file's strokes and not
    // with the editor's own copy.
    QVERIFY(read_char_file(f.font_file(QStringLiteral("0042.chr")), b, false));
    QCOMPARE(f.area().background.segments, b.segments);
    // A save into the folder rebuilds the list and keeps the chosen entry.
    f.stroke(QPoint(1, 1), QPoint(1, 1));
    f.paths << f.font_file(QStringLiteral("0043"));
    QVERIFY(e.file_save_as());
    QCOMPARE(e.background_box()->count(), 4);
    // Found again after the rebuild, although the list now has a fourth entry.
    QCOMPARE(e.background_box()->currentText(), QStringLiteral("B  0042"));
    QCOMPARE(f.area().background.segments, b.segments);
    e.background_check()->setChecked(false);
    QVERIFY(f.area().background.segments.isEmpty());
    QVERIFY(!e.background_box()->isEnabled());
}

// The seeds are fixed and a mismatch reports seed and step, so a failing sequence can be run
// again.
void tst_char_editor::random_gestures_match_reference()
{
    // The editor driven with seeded random mouse gestures, width choices,
    // Undo and Redo, compared after every step with plain lists changed by
    // hand; then undone to the start, saved and read back.
    struct reference {
        // The defaults equal a new glyph: no strokes, no dots, width 11. That makes reference()
        // the expected state at the start of the history.
        QVector<QVector<signed char>> segments, dots;
        int width = 11;
    };
    auto same = [](const reference &r, const CharSymbol &c) {
        return r.segments == c.segments && r.dots == c.points && r.width == c.width;
    };
    for (quint32 seed = 1; seed <= 25; ++seed) {
        fixture f;
        win_char_editor &e = *f.editor;
        QRandomGenerator rng(seed);
        // The last entry is the current state and the first is the untouched glyph, which is never
        // taken out. So history.size() - 1 is the number of steps that can be undone.
        QList<reference> history{reference()};   // states that Undo goes back to
        QList<reference> future;                  // states that Redo brings back
        // A new step makes the undone ones unreachable, as in QUndoStack, so the redo states go.
        auto did = [&](const reference &r) {
            history << r;
            future.clear();
        };
        auto pixel = [&] { return QPoint(rng.bounded(0, 601), rng.bounded(0, 601)); };
        for (int step = 0; step < 50; ++step) {
            reference r = history.last();
            switch (rng.bounded(6)) {
            case 0:
            case 1: {   // draw: two presses
                e.draw_button()->setChecked(true);
                const QPoint a = pixel();
                // One time in four the same pixel is pressed twice, since two independent pixels
                // would seldom give a dot.
                const QPoint b = rng.bounded(4) == 0 ? a : pixel();
                f.press(a);
                f.press(b);
                // Grid points are compared, not pixels: two different pixels can belong to the
                // same grid point, and that makes a dot.
                const QPoint ga = ::pixel_to_grid(a), gb = ::pixel_to_grid(b);
                if (ga == gb)
                    r.dots.append({char(ga.x()), char(ga.y())});
                else
                    r.segments.append({char(ga.x()), char(ga.y()), char(gb.x()), char(gb.y())});
                did(r);
                break;
            }
            case 2: {   // erase what lies under the pointer, dots first
                e.erase_button()->setChecked(true);
                const QPoint p = pixel();
                // Looked up before the press, because the press removes the stroke. The editor's
                // own hit functions are used, so this case checks what is done with a hit, not how
                // it is found.
                const int dot = dot_at(f.area().glyph, p);
                const int seg = dot >= 0 ? -1 : segment_at(f.area().glyph, p);
                f.press(p);
                if (dot >= 0)
                    r.dots.remove(dot);
                else if (seg >= 0)
                    r.segments.remove(seg);
                // A press that hits nothing is no step; recording one would wrongly clear the redo
                // states.
                if (dot >= 0 || seg >= 0)
                    did(r);
                break;
            }
            case 3: {   // another width from the list
                // The upper bound is exclusive, so widths run from 1 to 20 and the indexes from 0
                // to 19.
                const int w = rng.bounded(1, 21);
                e.width_box()->setCurrentIndex(w - 1);
                // Choosing the width already shown must not add an undo step.
                if (w != r.width) {
                    r.width = w;
                    did(r);
                }
                break;
            }
            case 4:
                e.a_undo->trigger();
                // With one state left there is nothing to undo, and the editor must stay as it is
                // too.
                if (history.size() > 1)
                    future << history.takeLast();
                break;
            case 5:
                e.a_redo->trigger();
                if (!future.isEmpty())
                    history << future.takeLast();
                break;
            }
            QVERIFY2(same(history.last(), f.area().glyph), qPrintable(QStringLiteral("seed %1 step %2").arg(seed).arg(step)));
            QCOMPARE(e.width_box()->currentText(), QString::number(history.last().width));
            // Nothing is saved during the loop, so the clean state stays at the start and modified
            // means that at least one step is in effect.
            QCOMPARE(e.isWindowModified(), history.size() > 1);
        }
        // Redo takes from the end of future, so its first entry is the furthest state. After
        // undoing s3 and then s2 it holds s3, s2, and redoing everything ends at s3.
        const reference furthest = future.isEmpty() ? history.last() : future.first();
        while (e.a_undo->isEnabled())
            e.a_undo->trigger();
        QVERIFY(same(reference(), f.area().glyph));
        while (e.a_redo->isEnabled())
            e.a_redo->trigger();
        QVERIFY(same(furthest, f.area().glyph));
        const CharSymbol end = f.area().glyph;
        f.paths << f.dir.filePath(QStringLiteral("random.chr"));
        QVERIFY(e.file_save_as());
        CharSymbol back;
        QVERIFY(read_char_file(f.dir.filePath(QStringLiteral("random.chr")), back, true));
        QCOMPARE(back.segments, end.segments);
        QCOMPARE(back.width, end.width);
        // Segments must come back in order, but dots are compared as sets, so neither their order
        // nor a repeated dot counts.
        QCOMPARE(QSet<QVector<signed char>>(back.points.begin(), back.points.end()),
                 QSet<QVector<signed char>>(end.points.begin(), end.points.end()));
    }
}

void tst_char_editor::saving_reaches_the_running_font()
{
    fixture f;
    win_char_editor &e = *f.editor;
    f.stroke(QPoint(0, 0), QPoint(9, -9));
    // A "?" saved outside the font folder is not the running "?".
    const QVector<QVector<signed char>> question_mark = globals().font.value('?').segments;
    f.paths << f.dir.filePath(QStringLiteral("003F.chr"));
    QVERIFY(e.file_save_as());
    QCOMPARE(globals().font.value('?').segments, question_mark);
    QCOMPARE(f.font_changes, 0);
    // Saved into the folder: it replaces the running glyph at once.
    f.stroke(QPoint(1, 1), QPoint(1, 1));
    f.paths << f.font_file(QStringLiteral("003F.chr"));
    QVERIFY(e.file_save_as());
    // The glyph now holds both the earlier segment and the new dot, because saving does not clear
    // what is drawn.
    QCOMPARE(globals().font.value('?').segments, (QVector<QVector<signed char>>{{0, 0, 9, -9}}));
    QCOMPARE(globals().font.value('?').points, (QVector<QVector<signed char>>{{1, 1}}));
    QCOMPARE(globals().font.value('?').code, int('?'));
    // Two saves but one notification: only the save into the font folder counts.
    QCOMPARE(f.font_changes, 1);
}

void tst_char_editor::saved_glyph_shows_in_open_documents()
{
    // Through the Tools menu of the main window: open 0041.chr, draw, save;
    // a text "A" of the open project gets the new glyph's rectangle.
    fixture f;
    // Points the program at the fixture's directory, so that the editor opened by the main window
    // works with the copied glyphs.
    set_directories(f.dir.path());
    globals().font.clear();
    QVERIFY(load_vector_font(f.font_dir));
    win_main w;
    w.file_new_prj();
    myDocument *doc = globals().project->views.first();
    myObject *text = doc->create_object(OBJ_TEXT);
    set_text_defaults(*text);
    text->text = QStringLiteral("A");
    doc->scene.add(text);
    // Works out the rectangle with the old "A". The test does not refresh the text again, so
    // growth later on must come from the save.
    text->refresh(doc);
    const QRect before = text->bounding_rect;
    bool ran = false;
    // tools_char_editor blocks while the editor is open, so the steps are queued beforehand and
    // run from the editor's own event loop.
    QTimer::singleShot(0, [&] {
        auto *e = qobject_cast<win_char_editor *>(QApplication::activeModalWidget());
        // If no editor is active, ran stays false and the check after the modal run fails.
        if (!e)
            return;
        ran = true;
        // Closed however the checks below end, so the modal run returns.
        struct closer {
            QWidget *w;
            // A failing QVERIFY returns from the lambda at once, so the close has to sit in a
            // destructor to run on that path too.
            ~closer() { w->close(); }
        } close_later{e};
        QVERIFY(e->open_path(f.font_file(QStringLiteral("0041.chr"))));
        // A stroke reaching far to the right of the old "A".
        e->area()->undo_stack()->push(new char_draw_line(e->area(), QPoint(0, 0), QPoint(19, -14)));
        // Index 19 is width 20, wide enough for the stroke that ends in column 19.
        e->width_box()->setCurrentIndex(19);
        QVERIFY(e->file_save());
    });
    w.tools_char_editor();
    QVERIFY(ran);
    QCOMPARE(int(globals().font.value('A').width), 20);
    QVERIFY2(text->bounding_rect.width() > before.width(), "the text kept its old rectangle");
}

// Supplies main with a QApplication, which the widgets need. The moc include that follows is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_char_editor)
#include "tst_char_editor.moc"
