#pragma once
// The "Style" tool window of information pages: font family and size, bold,
// italic, underline and the paragraph alignment of the page it was made for,
// following that page's cursor. There is at most one; it goes away when
// another document becomes current or its page is destroyed (the file
// closed), and while it has no page its controls do nothing.
#include <QDialog>
#include <QPointer>

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
#include <QTextEdit>
class QToolButton;

class win_style : public QDialog {
    Q_OBJECT
public:
    win_style(QWidget *parent, QTextEdit *page, Qt::WindowFlags flags);

    // The page the window acts on; nullptr once it was destroyed.
    QTextEdit *page() const { return page_; }

    // The style window, nullptr while none exists.
    static win_style *instance();
    // Shows the style window for page (made with parent when none exists),
    // raised and active. A window whose page is gone is replaced.
    static win_style *show_for(QWidget *parent, QTextEdit *page);
    // Destroys the style window if there is one.
    static void destroy_instance();

    QFontComboBox *font_box = nullptr;
    QComboBox *size_box = nullptr;
    QToolButton *bold_button = nullptr, *italic_button = nullptr, *underline_button = nullptr;
    QToolButton *left_button = nullptr, *center_button = nullptr, *right_button = nullptr,
                *justify_button = nullptr;

public slots:
    void change_family(const QString &f);
    void change_size(const QString &p);
    void change_bold();
    void change_italic();
    void change_underline();
    void change_left();
    void change_center();
    void change_right();
    void change_justify();
    // The controls show the format at the page's cursor.
    void currentCharFormatChanged(const QTextCharFormat &format);
    // The alignment buttons show the alignment at the page's cursor.
    void cursorPositionChanged();

private:
    // Merges format into the selection, or the word under the cursor when
    // nothing is selected, and into the page's current format.
    void merge_format(const QTextCharFormat &format);
    void set_alignment(Qt::Alignment alignment);
    void show_alignment(Qt::Alignment alignment);

    QPointer<QTextEdit> page_;
};
