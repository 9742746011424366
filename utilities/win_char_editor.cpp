/*
 * Edits one stroke glyph with the mouse and moves it between char files, the window and the
 * running font. Clicks in the drawing area and choices in the width list become commands on the
 * area's undo stack; pushing one runs its redo(), which changes the glyph and repaints. Width
 * commands also signal the window so that its list follows. The stack doubles as the modified
 * state: while something can be undone the title is marked and leaving the glyph asks about
 * saving, so New, Open and a successful save all clear it.
 */
#include "utilities/win_char_editor.h"
#include "model/report.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QUndoStack>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// Undo commands

char_glyph_command::char_glyph_command(char_editor *area, const glyph_step &step, const QString &text)
    : QUndoCommand(text), area_(area), step_(step)
{
}

// QUndoStack calls this from push() as well, so the first run and every later redo take the same
// path. Code that pushes a command must not change the glyph itself.
void char_glyph_command::redo()
{
    step_.perform(area_->glyph);
    if (step_.kind == glyph_step::change_width)
        emit area_->width_changed(step_.new_width);
    area_->update();
}

// Mirrors redo() and reports the old width, so the width list goes back together with the glyph.
void char_glyph_command::undo()
{
    step_.undo(area_->glyph);
    if (step_.kind == glyph_step::change_width)
        emit area_->width_changed(step_.old_width);
    area_->update();
}

char_draw_line::char_draw_line(char_editor *area, const QPoint &a, const QPoint &b)
    : char_glyph_command(area, glyph_step::draw(a, b), QObject::tr("Draw Line"))
{
}

// A dot is the draw step with both ends on the same grid point.
char_draw_point::char_draw_point(char_editor *area, const QPoint &p)
    : char_glyph_command(area, glyph_step::draw(p, p), QObject::tr("Draw Point"))
{
}

// The step is built from the glyph as it stands now, so index must be valid at this moment, before
// the command is pushed.
char_erase_line::char_erase_line(char_editor *area, int index)
    : char_glyph_command(area, glyph_step::erase_segment(area->glyph, index), QObject::tr("Erase Line"))
{
}

char_erase_point::char_erase_point(char_editor *area, int index)
    : char_glyph_command(area, glyph_step::erase_dot(area->glyph, index), QObject::tr("Erase Point"))
{
}

// Both widths are kept because redo() signals the new one and undo() the old one.
char_change_width::char_change_width(char_editor *area, int from, int to)
    : char_glyph_command(area, glyph_step::width(from, to), QObject::tr("Char Width"))
{
}

// ---------------------------------------------------------------------------
// The drawing area

char_editor::char_editor(QWidget *parent) : QLabel(parent), stack_(new QUndoStack(this))
{
    setFixedSize(glyph_grid::area, glyph_grid::area);
    setFrameStyle(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and neither the preview line nor
    // the erase highlight would follow the pointer.
    setMouseTracking(true);
    glyph.width = glyph_grid::default_width;
}

// The highlights are indexes into the glyph's lists, so they have to go whenever the glyph is
// replaced or the mode changes.
void char_editor::cancel_gesture()
{
    has_first = false;
    highlighted_dot = highlighted_segment = -1;
    update();
}

namespace {
// A segment holds x1, y1, x2, y2 and a point x, y, all in grid units. Shorter entries are skipped,
// so they are never indexed past their end.
void draw_glyph(QPainter &p, const CharSymbol &c)
{
    for (const QVector<signed char> &s : c.segments)
        if (s.size() >= 4)
            p.drawLine(grid_to_pixel(QPoint(s[0], s[1])), grid_to_pixel(QPoint(s[2], s[3])));
    for (const QVector<signed char> &d : c.points)
        if (d.size() >= 2)
            p.drawPoint(grid_to_pixel(QPoint(d[0], d[1])));
}

// The round cap makes drawPoint() leave a round dot as wide as a stroke.
QPen stroke_pen(const QColor &colour)
{
    return QPen(colour, glyph_grid::pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
}

// Later layers cover earlier ones: grid, base line, grey background glyph, black glyph, red
// feedback, then the shading. Changing the order changes what stays visible.
void char_editor::paint_on(QPainter &p) const
{
    // The area is 601 pixels wide, so edge is 600, the last pixel inside it.
    const int edge = glyph_grid::area - 1;
    p.fillRect(0, 0, glyph_grid::area, glyph_grid::area, Qt::white);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int v = 0; v <= edge; v += glyph_grid::cell) {
        p.drawLine(v, 0, v, edge);
        p.drawLine(0, v, edge, v);
    }
    p.setPen(QPen(QColor(140, 140, 140), 1));
    p.drawLine(0, glyph_grid::base_line, edge, glyph_grid::base_line);

    p.setPen(stroke_pen(QColor(200, 200, 200)));
    draw_glyph(p, background);
    p.setPen(stroke_pen(Qt::black));
    draw_glyph(p, glyph);

    p.setPen(stroke_pen(QColor(255, 0, 0)));
    // The indexes are checked again here because an undo or redo may have shortened the lists
    // since the last mouse move.
    if (mode == 'E') {
        if (highlighted_dot >= 0 && highlighted_dot < glyph.points.size()) {
            const QVector<signed char> &d = glyph.points[highlighted_dot];
            p.drawPoint(grid_to_pixel(QPoint(d[0], d[1])));
        }
        if (highlighted_segment >= 0 && highlighted_segment < glyph.segments.size()) {
            const QVector<signed char> &s = glyph.segments[highlighted_segment];
            p.drawLine(grid_to_pixel(QPoint(s[0], s[1])), grid_to_pixel(QPoint(s[2], s[3])));
        }
    } else if (has_first) {
        // Previews what a second click here would add: a dot on the first point itself, a line
        // anywhere else.
        if (first == under_mouse)
            p.drawPoint(grid_to_pixel(first));
        else
            p.drawLine(grid_to_pixel(first), grid_to_pixel(under_mouse));
    }

    // Columns at and beyond the advance width are shaded over everything.
    const int shade = int(glyph.width) * glyph_grid::cell;
    // A width of 12 leaves columns 0 to 11 clear and shades from the grid line at 12 to the right
    // edge.
    p.setPen(QPen(QColor(140, 140, 140), 1));
    p.setBrush(QColor(140, 140, 140));
    p.drawRect(QRect(QPoint(shade, 0), QPoint(edge, edge)));
}

void char_editor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint_on(p);
}

// Draw mode repaints at each move for the preview; erase mode repaints only when the highlighted
// item changes.
void char_editor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = event->pos();
    if (mode == 'D') {
        under_mouse = pixel_to_grid(pixel);
        update();
        return;
    }
    int dot = dot_at(glyph, pixel);
    // A dot wins over a segment, so a move leaves at most one of the two highlighted and a press
    // erases just that one.
    int segment = dot >= 0 ? -1 : segment_at(glyph, pixel);
    if (dot != highlighted_dot || segment != highlighted_segment) {
        highlighted_dot = dot;
        highlighted_segment = segment;
        update();
    }
}

// Drawing takes two clicks, not a drag. Clicks at (3,4) and (7,4) push a line; two clicks at (3,4)
// push a dot. Erasing goes by the highlight left by the last move, so what goes is what was shown
// in red.
void char_editor::mousePressEvent(QMouseEvent *event)
{
    const QPoint g = pixel_to_grid(event->pos());
    if (mode == 'D') {
        under_mouse = g;
        if (!has_first) {
            has_first = true;
            first = g;
        } else {
            has_first = false;
            if (g == first)
                stack_->push(new char_draw_point(this, g));
            else
                stack_->push(new char_draw_line(this, first, g));
        }
    } else {
        if (highlighted_segment >= 0)
            stack_->push(new char_erase_line(this, highlighted_segment));
        else if (highlighted_dot >= 0)
            stack_->push(new char_erase_point(this, highlighted_dot));
        // After an erase the old index may name another item or none. The next press erases
        // nothing until a mouse move has found a new target.
        highlighted_dot = highlighted_segment = -1;
    }
    update();
}

// ---------------------------------------------------------------------------
// The window

win_char_editor::win_char_editor(QWidget *parent, const QString &font_dir, vector_font *font, Qt::WindowFlags flags)
    : QDialog(parent, flags), font_dir_(font_dir), font_(font)
{
    setModal(true);
    area_ = new char_editor;

    auto *bar = new QMenuBar;
    QMenu *file = bar->addMenu(tr("&File"));
    a_new = file->addAction(tr("New"));
    file->addSeparator();
    a_open = file->addAction(tr("Open"));
    file->addSeparator();
    a_save = file->addAction(tr("Save"));
    a_save->setEnabled(false);
    a_save_as = file->addAction(tr("Save &As..."));
    file->addSeparator();
    a_exit = file->addAction(tr("Exit"));
    QMenu *edit = bar->addMenu(tr("&Edit"));
    a_undo = edit->addAction(tr("Undo"));
    a_undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    a_undo->setEnabled(false);
    a_redo = edit->addAction(tr("Redo"));
    a_redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    a_redo->setEnabled(false);

    // Mode
    auto *mode_group = new QGroupBox(tr("Mode"));
    auto *mode_layout = new QHBoxLayout(mode_group);
    mode_picture_ = new QLabel;
    mode_picture_->setPixmap(QPixmap(QStringLiteral(":/Resources/mode_draw.png")));
    auto *mode_buttons = new QVBoxLayout;
    draw_button_ = new QRadioButton(tr("Draw mode"));
    erase_button_ = new QRadioButton(tr("Erase mode"));
    // This happens before the signals are connected, so set_tool_draw() does not run; the picture
    // set above and the area's initial mode 'D' already match.
    draw_button_->setChecked(true);
    mode_buttons->addWidget(draw_button_);
    mode_buttons->addWidget(erase_button_);
    mode_layout->addWidget(mode_picture_);
    mode_layout->addLayout(mode_buttons);

    // Properties
    auto *properties = new QGroupBox(tr("Properties"));
    auto *properties_layout = new QHBoxLayout(properties);
    properties_layout->addWidget(new QLabel(tr("Char width:")));
    width_box_ = new QComboBox;
    // Entry 0 stands for width 1, so index and width differ by one wherever the two are converted.
    for (int w = 1; w <= glyph_grid::max_width; ++w)
        width_box_->addItem(QString::number(w));
    properties_layout->addWidget(width_box_);

    // Background
    auto *background_group = new QGroupBox(tr("Background Char"));
    auto *background_layout = new QVBoxLayout(background_group);
    background_check_ = new QCheckBox(tr("Show this char in the background:"));
    background_box_ = new QComboBox;
    background_box_->setEnabled(false);
    background_layout->addWidget(background_check_);
    background_layout->addWidget(background_box_);

    auto *left = new QVBoxLayout;
    left->addWidget(mode_group);
    left->addWidget(properties);
    left->addWidget(background_group);
    left->addStretch();
    auto *character = new QGroupBox(tr("Character"));
    auto *character_layout = new QVBoxLayout(character);
    character_layout->addWidget(area_);

    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(character);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Escape is in no menu, so the action is added to the window itself for its shortcut to work.
    a_escape = new QAction(this);
    a_escape->setShortcut(Qt::Key_Escape);
    addAction(a_escape);

    QUndoStack *stack = area_->undo_stack();
    connect(a_new, &QAction::triggered, this, &win_char_editor::file_new);
    connect(a_open, &QAction::triggered, this, &win_char_editor::file_open);
    connect(a_save, &QAction::triggered, this, &win_char_editor::file_save);
    connect(a_save_as, &QAction::triggered, this, &win_char_editor::file_save_as);
    // Exit goes through close(), so closeEvent() asks about unsaved changes here too.
    connect(a_exit, &QAction::triggered, this, &QWidget::close);
    connect(a_undo, &QAction::triggered, this, &win_char_editor::edit_undo);
    connect(a_redo, &QAction::triggered, this, &win_char_editor::edit_redo);
    connect(a_escape, &QAction::triggered, this, &win_char_editor::actions_escape);
    connect(file, &QMenu::aboutToShow, this, &win_char_editor::menu_file_open);
    connect(stack, &QUndoStack::canUndoChanged, this, &win_char_editor::edit_can_undo_changed);
    connect(stack, &QUndoStack::canRedoChanged, this, &win_char_editor::edit_can_redo_changed);
    connect(erase_button_, &QRadioButton::toggled, this, &win_char_editor::set_tool_erase);
    connect(draw_button_, &QRadioButton::toggled, this, &win_char_editor::set_tool_draw);
    connect(width_box_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_char_editor::char_width_changed);
    connect(background_check_, &QCheckBox::stateChanged, this, &win_char_editor::background_on_off);
    connect(background_box_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_char_editor::background_changed);
    connect(area_, &char_editor::width_changed, this, &win_char_editor::show_width);

    // The first display comes after the connections; showing_width_ keeps it from becoming an undo
    // step.
    show_width(glyph_grid::default_width);
    rebuild_background_list();
    set_path(tr("New"), true);
}

// The area and its stack are children and outlive this body. Cutting the connections keeps the
// stack's last signals away from slots that would use actions already deleted.
win_char_editor::~win_char_editor()
{
    // The undo stack empties itself as it goes, after the actions are gone.
    area_->undo_stack()->disconnect(this);
}

// Qt shows the [*] in the title as an asterisk while the window is marked modified. A path ending
// in "65.chr" gives the title "65 - Char Editor".
void win_char_editor::set_path(const QString &path, bool is_new)
{
    path_ = path;
    new_ = is_new;
    setWindowTitle(QFileInfo(path).completeBaseName() + tr("[*] - Char Editor"));
}

// Also writes the width into the glyph, so New and Open set both through this one call. Width 12
// selects entry 11.
void win_char_editor::show_width(int width)
{
    showing_width_ = true;
    area_->glyph.width = static_cast<signed char>(width);
    // A width the list does not offer (read from a file) shows no entry;
    // the glyph keeps it until another is chosen.
    width_box_->setCurrentIndex(width >= 1 && width <= glyph_grid::max_width ? width - 1 : -1);
    showing_width_ = false;
    area_->update();
}

// The choice is kept by its text, since a newly saved file can shift the positions. If the entry
// is gone, the first one is taken.
void win_char_editor::rebuild_background_list()
{
    const QString before = background_box_->currentText();
    // With signals blocked the background glyph is not read again here; save_to() refreshes it
    // afterwards.
    const QSignalBlocker quiet(background_box_);
    background_box_->clear();
    background_box_->addItems(background_entries(font_dir_));
    const int again = background_box_->findText(before);
    background_box_->setCurrentIndex(again >= 0 ? again : 0);
}

// ---- mode, width, background ----

void win_char_editor::set_tool_draw(bool on)
{
    // Switching modes toggles both radio buttons, and only the one being switched on may act.
    if (!on)
        return;
    area_->mode = 'D';
    mode_picture_->setPixmap(QPixmap(QStringLiteral(":/Resources/mode_draw.png")));
    area_->cancel_gesture();
}

void win_char_editor::set_tool_erase(bool on)
{
    if (!on)
        return;
    area_->mode = 'E';
    mode_picture_->setPixmap(QPixmap(QStringLiteral(":/Resources/mode_erase.png")));
    area_->cancel_gesture();
}

// Entry 9 means width 10. The glyph is left to the command, whose redo() sets the width and
// signals show_width().
void win_char_editor::char_width_changed(int index)
{
    if (showing_width_ || index < 0)
        return;
    const int width = index + 1;
    // Choosing the width the glyph already has must not leave an empty undo step.
    if (width == area_->glyph.width)
        return;
    area_->undo_stack()->push(new char_change_width(area_, area_->glyph.width, width));
}

// Reads the check box instead of the argument, so save_to() can call it simply to refresh the
// background.
void win_char_editor::background_on_off(int)
{
    const bool on = background_check_->isChecked();
    background_box_->setEnabled(on);
    if (on) {
        background_changed(background_box_->currentIndex());
    } else {
        area_->background = CharSymbol();
        area_->update();
    }
}

void win_char_editor::background_changed(int)
{
    if (!background_check_->isChecked())
        return;
    const QString file = background_file(font_dir_, background_box_->currentText());
    // Emptied first, so an entry without a file shows nothing instead of the previous glyph.
    area_->background = CharSymbol();
    if (!file.isEmpty())
        read_char_file(file, area_->background, true);
    area_->update();
}

// Only the pending first point is dropped; the mode, the highlights and the undo steps stay.
void win_char_editor::actions_escape()
{
    area_->has_first = false;
    area_->update();
}

// ---- undo ----

void win_char_editor::edit_undo() { area_->undo_stack()->undo(); }
void win_char_editor::edit_redo() { area_->undo_stack()->redo(); }

// Undoing every step clears the modified mark again, because the glyph is then back to its last
// loaded, saved or new state.
void win_char_editor::edit_can_undo_changed(bool can)
{
    a_undo->setEnabled(can);
    setWindowModified(can);
}

void win_char_editor::edit_can_redo_changed(bool can) { a_redo->setEnabled(can); }

// Decided each time the File menu opens: Save needs steps to write and a file to write to, which a
// new glyph gets through Save As.
void win_char_editor::menu_file_open()
{
    a_save->setEnabled(area_->undo_stack()->canUndo() && !new_);
}

// ---- files ----

bool win_char_editor::maybe_save()
{
    // Nothing to undo means nothing to lose, so the caller goes on without a question.
    if (!area_->undo_stack()->canUndo())
        return true;
    const int answer = report_ask(tr("The char has been modified. Do you want to save it now?"),
                                  {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 1, QStringLiteral("Molvex"),
                                  report_kind::warning);
    if (answer == 0)
        return new_ ? file_save_as() : file_save();   // go on only once it is saved
    // The answer is the position of the button: 1, No, goes on and drops the changes; anything
    // else, such as Cancel, stops the caller.
    return answer == 1;
}

void win_char_editor::file_new()
{
    if (!maybe_save())
        return;
    area_->glyph.segments.clear();
    area_->glyph.points.clear();
    // The old steps belong to strokes that are gone and must not be undone into the empty glyph.
    area_->undo_stack()->clear();
    area_->cancel_gesture();
    set_path(tr("New"), true);
    setWindowModified(false);
    // Clearing the lists left the old width in the glyph; this resets it along with the list.
    show_width(glyph_grid::default_width);
    a_save->setEnabled(false);
}

// Does not ask about unsaved changes; file_open() does that before calling it.
bool win_char_editor::open_path(const QString &path)
{
    // Into a scratch glyph: a file that cannot be read changes nothing.
    CharSymbol read;
    if (!read_char_file(path, read, true))
        return false;
    // The code comes from the file's name, replacing whatever the scratch glyph held.
    read.code = char_code_from_file_name(path);
    area_->undo_stack()->clear();
    area_->glyph = read;
    area_->cancel_gesture();
    set_path(path, false);
    setWindowModified(false);
    show_width(read.width);
    return true;
}

void win_char_editor::file_open()
{
    if (!maybe_save())
        return;
    const QString path = run_file_dialog(this, file_dialog, false, tr("Open Char Symbol File"), font_dir_,
                                         tr("Molvex Char Symbol File (*.chr)"));
    if (path.isEmpty())
        return;
    open_path(path);
}

// The file is written first, so on failure the path, the undo steps and the running font stay as
// they were.
bool win_char_editor::save_to(const QString &path)
{
    if (!write_char_file(path, area_->glyph))
        return false;
    set_path(path, false);
    // This marks the glyph as unmodified through the stack's signal. Strokes made before a save
    // can no longer be undone.
    area_->undo_stack()->clear();
    rebuild_background_list();
    // The file just written may be the one shown as background, so it is read again.
    background_on_off(background_check_->checkState());
    // Only a glyph of the font folder belongs to the running font: the next
    // start loads it from there too.
    if (font_ && in_font_folder(path, font_dir_)) {
        // The code is set on a copy, so the edited glyph keeps its own.
        CharSymbol copy = area_->glyph;
        copy.code = char_code_from_file_name(path);
        font_->insert(copy.code, copy);
        // The callback is optional and runs after the insert, so it finds the new glyph in the
        // font.
        if (font_changed)
            font_changed();
    }
    return true;
}

// A new glyph has no file yet, so this refuses and maybe_save() calls file_save_as() for it
// instead.
bool win_char_editor::file_save()
{
    if (new_)
        return false;
    return save_to(path_);
}

bool win_char_editor::file_save_as()
{
    // A new glyph starts the dialog in the font folder, a loaded one at its own file.
    const QString start = new_ ? font_dir_ : path_;
    QString path = run_file_dialog(this, file_dialog, true, tr("Save Char Symbol File"), start,
                                   tr("Molvex Char Symbol File (*.chr)"));
    if (path.isEmpty())
        return false;
    // "65" becomes "65.chr", while "65.chr" stays as it is.
    if (path.right(4) != QLatin1String(".chr"))
        path += QStringLiteral(".chr");
    return save_to(path);
}

// Does not call QDialog::closeEvent(), which closes through reject(); reject() is empty here to
// disarm Escape, so the window would stay open.
void win_char_editor::closeEvent(QCloseEvent *event)
{
    if (maybe_save())
        event->accept();
    else
        event->ignore();
}
