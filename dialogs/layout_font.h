#pragma once
// The text-font input shared by the settings and object-properties dialogs:
// a size box with the entries "8" ... "100" and two auto-raised buttons for
// bold and italic. It holds the values itself; the dialog reads them after
// the user accepts.
#include <QHBoxLayout>

class QComboBox;
class QToolButton;

class layout_font : public QHBoxLayout {
    Q_OBJECT
public:
    // The smallest and largest height the size box lists.
    static constexpr int min_height = 8;
    static constexpr int max_height = 100;

    // A height outside 8..100 (from a file) selects no entry and is kept
    // until the user chooses one.
    layout_font(int height, bool bold, bool italic);

    int height() const { return height_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }

    // Value and widget together.
    void set_height(int height);
    void set_bold(bool bold);
    void set_italic(bool italic);

    QComboBox *size_box() const { return size_; }
    QToolButton *bold_button() const { return bold_button_; }
    QToolButton *italic_button() const { return italic_button_; }

public slots:
    // Size entry chosen: height := index + 8 (no entry keeps the height).
    void height_changed(int index);
    void bold_changed(bool checked);
    void italic_changed(bool checked);

private:
    int height_;
    bool bold_;
    bool italic_;
    QComboBox *size_ = nullptr;
    QToolButton *bold_button_ = nullptr;
    QToolButton *italic_button_ = nullptr;
};
