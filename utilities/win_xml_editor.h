#pragma once
// The XML editor: the XML text inside a project, symbol or footprint file,
// shown and changed by hand, highlighted, and saved back into the
// compressed container. The text is not checked: whatever is saved is what
// the file then holds, and the program reports a broken file when it opens it.
#include "dialogs/file_dialogs.h"
#include <QDialog>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QStatusBar;

// Marks the file format's element words (dark blue, bold) and short quoted
// values (dark green) line by line; a later rule's format replaces an
// earlier one's. Only lines asked for are highlighted: a line that changes
// (or arrives with a loaded text) turns plain, and the editor highlights the
// lines it is about to show just before it paints them, so a text of any
// size opens and scrolls at the same speed.
class Highlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    struct rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    // The 22 keyword rules (whole words, letter case kept), then the quoted values.
    static const QVector<rule> &rules();
    // Which rule gives each character of a line its format: -1 for none,
    // else the index into rules().
    static QVector<int> line_rules(const QString &line);

    explicit Highlighter(QTextDocument *document);
    // Highlights the lines from first to last (block numbers) that have
    // not been highlighted since they last changed.
    void highlight_lines(int first, int last);

protected:
    void highlightBlock(const QString &text) override;

private:
    bool active_ = false;   // set only while highlight_lines works
};

class win_xml_editor : public QDialog {
    Q_OBJECT
public:
    explicit win_xml_editor(QWidget *parent = nullptr);
    ~win_xml_editor() override;

    // The seam through which tests answer the file dialogs.
    file_dialog_fn file_dialog;

    QPlainTextEdit *text_widget() const { return text_; }
    Highlighter *highlighter() const { return highlighter_; }
    QString current_path() const { return path_; }
    int file_kind() const { return kind_; }   // 0 none, FILE_PROJECT, FILE_SYMBOL, FILE_FOOTPRINT
    QLabel *row_label() const { return row_label_; }
    QLabel *column_label() const { return column_label_; }

    // Loads the XML text of the file at path as the given kind. False (the
    // reader's message shown) leaves the editor as it was.
    bool open_path(const QString &path, int kind);
    // Writes the text into a container file at path; on success path is the
    // file from now on and the text counts as saved. False when it failed
    // (the message shown, the old file, path, title and mark unchanged).
    bool save_to(const QString &path);
    // The save question when modified: true when the caller may go on.
    bool maybe_save();

    QAction *a_open_prj = nullptr, *a_open_ssf = nullptr, *a_open_pff = nullptr, *a_save = nullptr,
            *a_save_as = nullptr, *a_exit = nullptr, *a_undo = nullptr, *a_redo = nullptr, *a_cut = nullptr,
            *a_copy = nullptr, *a_paste = nullptr, *a_find = nullptr;

public slots:
    void file_open_prj();
    void file_open_ssf();
    void file_open_pff();
    bool file_save();
    bool file_save_as();
    void edit_find();
    void menu_edit_open();
    void changed_cursor_pos();
    // Escape does not close the editor.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;
    // Highlights the lines in view before the text area paints them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open_kind(int kind);
    void highlight_shown_lines();

    QPlainTextEdit *text_ = nullptr;
    Highlighter *highlighter_ = nullptr;
    QStatusBar *status_ = nullptr;
    QLabel *row_label_ = nullptr;
    QLabel *column_label_ = nullptr;
    QString path_;
    int kind_ = 0;
    bool highlighting_ = false;
};
