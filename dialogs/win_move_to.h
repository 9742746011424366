#pragma once
// Edit Position: moves the selection of a board by a typed displacement, or
// to a typed position of its reference point, or places a copy there. The
// reference point is the anchor of a lone selected component, or the node
// of a lone selected pad or via; without one the values are always a
// displacement. Shown y values grow upwards when the y axis is up. The
// dialog stays open after Drag and Duplicate; Cancel closes it.
#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class layout_length;
class myGraphicsView;

class win_move_to : public QDialog {
    Q_OBJECT
public:
    win_move_to(myGraphicsView *view, const QString &title, QWidget *parent = nullptr);

    // The reference point of the view's selection; false when there is none.
    static bool reference_point(const myGraphicsView *view, QPoint &point);
    // The displacement the inputs stand for, in document units.
    QPoint displacement() const;

    QCheckBox *relative = nullptr;      // "Relative Position"; nullptr without a reference point
    layout_length *x_input = nullptr;
    layout_length *y_input = nullptr;
    QPushButton *drag_button = nullptr;
    QPushButton *duplicate_button = nullptr;
    QPushButton *cancel_button = nullptr;

public slots:
    void drag_pressed();
    void duplicate_pressed();
    void relative_toggled(bool checked);

private:
    // Reads the reference point again and shows the inputs for the mode.
    void reread_reference();
    bool relative_mode() const;

    myGraphicsView *view_;
    bool has_reference_ = false;
    QPoint reference_;
};
