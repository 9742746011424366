#pragma once
// The page-size input of the page dialog and the PDF page setup: a box of
// the paper entries, width and height inputs (enabled for the two custom
// entries only) and, when asked, the Portrait and Landscape buttons with a
// picture of the orientation. Values are internal units.
#include <QGridLayout>

class QComboBox;
class QLabel;
class QRadioButton;
class layout_length;

class layout_size : public QGridLayout {
    Q_OBJECT
public:
    // index: a paper entry, or 30 (no entry) for a page that matches none:
    // the box then shows no entry and the inputs are enabled, in mm.
    layout_size(int index, int width, int height, bool show_orientation);

    int paper_index() const { return index_; }
    int width_value() const;
    int height_value() const;
    bool landscape() const { return landscape_; }

    QComboBox *combo() const { return combo_; }
    layout_length *width_input() const { return width_; }
    layout_length *height_input() const { return height_; }
    QRadioButton *portrait_button() const { return portrait_; }
    QRadioButton *landscape_button() const { return landscape_button_; }
    QLabel *picture() const { return picture_; }

public slots:
    void change_page_size(int index);
    void change_page_orientation(bool checked);

private:
    void set_unit(int unit);
    int index_ = 30;
    bool landscape_ = false;
    QComboBox *combo_ = nullptr;
    layout_length *width_ = nullptr;
    layout_length *height_ = nullptr;
    QRadioButton *portrait_ = nullptr;
    QRadioButton *landscape_button_ = nullptr;
    QLabel *picture_ = nullptr;
};
