#pragma once
// The char editor: one glyph of the program's stroke font drawn with the
// mouse on the 20 x 20 grid, with its advance width, another glyph shown
// underneath as a guide, and the char files it is read from and written to.
// The grid, the hit test and the editing steps are plain code in
// font/glyph_edit.h; here are the widgets and the undo commands around them.
#include "dialogs/file_dialogs.h"
#include "font/glyph_edit.h"
#include <QDialog>
#include <QLabel>
#include <QUndoCommand>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QUndoStack;
class char_editor;

// The undo commands of the drawing area: each performs its step when pushed
// and repaints the area after acting.
class char_glyph_command : public QUndoCommand {
public:
    char_glyph_command(char_editor *area, const glyph_step &step, const QString &text);
    void redo() override;
    void undo() override;
private:
    char_editor *area_;
    glyph_step step_;
};
class char_draw_line : public char_glyph_command {
public:
    char_draw_line(char_editor *area, const QPoint &a, const QPoint &b);
};
class char_draw_point : public char_glyph_command {
public:
    char_draw_point(char_editor *area, const QPoint &p);
};
class char_erase_line : public char_glyph_command {
public:
    char_erase_line(char_editor *area, int index);
};
class char_erase_point : public char_glyph_command {
public:
    char_erase_point(char_editor *area, int index);
};
// A change of the advance width, one step like the strokes.
class char_change_width : public char_glyph_command {
public:
    char_change_width(char_editor *area, int from, int to);
};

// The drawing area: 601 x 601 pixels, the grid, the glyph, the background
// glyph and the feedback of the mouse.
class char_editor : public QLabel {
    Q_OBJECT
public:
    explicit char_editor(QWidget *parent = nullptr);

    QUndoStack *undo_stack() const { return stack_; }
    CharSymbol glyph;          // the edited glyph
    CharSymbol background;     // shown in grey underneath; empty when off
    char mode = 'D';           // 'D' draw, 'E' erase
    bool has_first = false;    // a stroke's first point is pending
    QPoint first;              // grid point of the pending first point
    QPoint under_mouse;        // grid point under the mouse
    int highlighted_segment = -1;
    int highlighted_dot = -1;

    // Drops the pending first point and the highlights.
    void cancel_gesture();
    // Paints the area (grid, base line, background, glyph, feedback, width shading).
    void paint_on(QPainter &p) const;

signals:
    // The glyph's width changed through an undo command.
    void width_changed(int width);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class char_glyph_command;
    QUndoStack *stack_;
};

class win_char_editor : public QDialog {
    Q_OBJECT
public:
    // font_dir: the folder the program loads its font from; font: the
    // running font table a saved glyph of that folder goes into.
    win_char_editor(QWidget *parent, const QString &font_dir, vector_font *font,
                    Qt::WindowFlags flags = Qt::WindowFlags());
    ~win_char_editor() override;

    // The seam through which tests answer the file dialogs.
    file_dialog_fn file_dialog;
    // Called after a saved glyph went into the running font.
    std::function<void()> font_changed;

    char_editor *area() const { return area_; }
    QString current_path() const { return path_; }
    bool is_new() const { return new_; }
    QComboBox *width_box() const { return width_box_; }
    QComboBox *background_box() const { return background_box_; }
    QCheckBox *background_check() const { return background_check_; }
    QRadioButton *draw_button() const { return draw_button_; }
    QRadioButton *erase_button() const { return erase_button_; }
    QLabel *mode_picture() const { return mode_picture_; }

    // Reads the char file at path; false (the message shown) changes nothing.
    bool open_path(const QString &path);
    // Writes the glyph to path; false (the message shown) changes nothing.
    bool save_to(const QString &path);
    // The save question when modified: true when the caller may go on.
    bool maybe_save();

    QAction *a_new = nullptr, *a_open = nullptr, *a_save = nullptr, *a_save_as = nullptr, *a_exit = nullptr,
            *a_undo = nullptr, *a_redo = nullptr, *a_escape = nullptr;

public slots:
    void file_new();
    void file_open();
    bool file_save();
    bool file_save_as();
    void edit_undo();
    void edit_redo();
    void menu_file_open();
    void edit_can_undo_changed(bool can);
    void edit_can_redo_changed(bool can);
    void set_tool_draw(bool on);
    void set_tool_erase(bool on);
    void char_width_changed(int index);
    void background_on_off(int state);
    void background_changed(int index);
    void actions_escape();
    // Escape does not close the editor.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void set_path(const QString &path, bool is_new);
    // Shows width in the width list without making an undo step.
    void show_width(int width);
    void rebuild_background_list();

    char_editor *area_ = nullptr;
    QString font_dir_;
    vector_font *font_ = nullptr;
    QString path_;
    bool new_ = true;
    bool showing_width_ = false;
    QLabel *mode_picture_ = nullptr;
    QRadioButton *draw_button_ = nullptr;
    QRadioButton *erase_button_ = nullptr;
    QComboBox *width_box_ = nullptr;
    QCheckBox *background_check_ = nullptr;
    QComboBox *background_box_ = nullptr;
};
