#pragma once
// Find Component: the idents of the placed components, one list for the
// schematic sheets and one for the board, in natural order; a find button
// brings every component with the chosen ident into view in turn (the last
// one stays) and closes the dialog.
#include "model/component_lists.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QToolButton;
class myProject;

class win_find_comp : public QDialog {
    Q_OBJECT
public:
    // show: makes the tab holding the entry's document current and fits its
    // view to the component (the window does it).
    win_find_comp(QWidget *parent, Qt::WindowFlags flags, const myProject &project,
                  std::function<void(const find_entry &)> show);

    QComboBox *schematic_list = nullptr;
    QComboBox *board_list = nullptr;
    QToolButton *schematic_button = nullptr;
    QToolButton *board_button = nullptr;

public slots:
    void find_sch_comp();
    void find_pcb_comp();

private:
    void find(const QComboBox *list, bool schematic);
    const myProject &project_;
    std::function<void(const find_entry &)> show_;
};

// The rectangle a found component is fitted to: its bounding rectangle
// grown by half its size on every side (w = (x2 - x1 + 1) / 2, h likewise,
// truncated), so it fills the middle half of the view.
QRect find_view_rect(const QRect &bounds);
