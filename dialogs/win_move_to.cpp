/*
 * Turns two typed lengths into a displacement and moves or duplicates the selection of a view by
 * it. In relative mode the lengths are the displacement; otherwise they are a target position,
 * from which the reference point is subtracted. Because the dialog stays open, both actions end by
 * reading the reference point again and refilling the inputs, so that the next press starts from
 * the new state.
 */
#include "dialogs/win_move_to.h"
#include "dialogs/layout_length.h"
#include "edit/clipboard.h"
#include "edit/edit_steps.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "model/report.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Limit of both inputs in either direction, in document units.
constexpr int extent = 2000000;

// Shown y: upwards when the y axis is up.
int shown_y(int y)
{
    // The function is its own inverse, so it serves both for showing and for reading: 300 becomes
    // -300 and then 300 again. The negation is done in 64 bits because that of the smallest int
    // does not fit an int.
    return globals().y_axis_is_up ? clamp_int(-qint64(y)) : y;
}

QString axis_label(bool delta, char axis)
{
    QString t = QStringLiteral("      ");
    if (delta)
        t += QChar(0x0394);
    return t + QLatin1Char(axis);
}

} // namespace

win_move_to::win_move_to(myGraphicsView *view, const QString &title, QWidget *parent)
    : QDialog(parent), view_(view)
{
    setModal(true);
    setWindowTitle(title);
    has_reference_ = reference_point(view_, reference_);

    auto *row = new QHBoxLayout(this);
    auto *box = new QGroupBox(tr("Position"), this);
    auto *grid = new QGridLayout(box);
    int r = 0;
    if (has_reference_) {
        relative = new QCheckBox(tr("Relative Position"), box);
        // Checked before the signal is connected: the slot writes to the two inputs, which are
        // made further down.
        relative->setChecked(true);
        grid->addWidget(relative, r++, 0, 1, 2);
        connect(relative, &QCheckBox::toggled, this, &win_move_to::relative_toggled);
    }
    x_input = new layout_length(axis_label(true, 'X'), 0, -extent, extent);
    y_input = new layout_length(axis_label(true, 'Y'), 0, -extent, extent);
    for (layout_length *in : {x_input, y_input}) {
        in->label()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addLayout(in, r++, 0, 1, 2);
    }
    row->addWidget(box);

    auto *buttons = new QVBoxLayout;
    drag_button = new QPushButton(tr("Drag"), this);
    duplicate_button = new QPushButton(tr("Duplicate"), this);
    cancel_button = new QPushButton(tr("Cancel"), this);
    for (QPushButton *b : {drag_button, duplicate_button, cancel_button})
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    connect(drag_button, &QPushButton::clicked, this, &win_move_to::drag_pressed);
    connect(duplicate_button, &QPushButton::clicked, this, &win_move_to::duplicate_pressed);
    connect(cancel_button, &QPushButton::clicked, this, &win_move_to::reject);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Exactly one thing may be selected: a component together with a loose object gives no reference
// point. On false, point keeps its old value.
bool win_move_to::reference_point(const myGraphicsView *view, QPoint &point)
{
    const myDocument *doc = view ? view->document() : nullptr;
    if (!doc)
        return false;
    if (doc->selected_components.size() == 1 && doc->selection.isEmpty()) {
        point = doc->selected_components.first()->anchor;
        return true;
    }
    if (doc->selection.size() == 1 && doc->selected_components.isEmpty()) {
        const myObject *o = doc->selection.first();
        if ((o->kind == OBJ_PAD || o->kind == OBJ_VIA) && o->node1) {
            point = QPoint(o->node1->x, o->node1->y);
            return true;
        }
    }
    return false;
}

bool win_move_to::relative_mode() const
{
    // Without a reference point there is nothing to measure a position from, so the values are a
    // displacement even if the box is unchecked.
    return !has_reference_ || !relative || relative->isChecked();
}

QPoint win_move_to::displacement() const
{
    const int x = x_input->value();
    const int y = shown_y(y_input->value());
    if (relative_mode())
        return QPoint(x, y);
    // With the reference at (1000, 500) and the y axis up, typing X 1500 and Y -200 means the
    // point (1500, 200), so the displacement is (500, -300). The 64-bit difference cannot overflow
    // before it is clamped.
    return QPoint(clamp_int(qint64(x) - reference_.x()), clamp_int(qint64(y) - reference_.y()));
}

// Reads the mode instead of the argument, since the box may be unchecked while no reference point
// is left. The inputs are refilled because their numbers change meaning: zero for a displacement,
// the present position otherwise.
void win_move_to::relative_toggled(bool)
{
    const bool rel = relative_mode();
    x_input->label()->setText(axis_label(rel, 'X'));
    y_input->label()->setText(axis_label(rel, 'Y'));
    if (rel) {
        x_input->set_value(0);
        y_input->set_value(0);
    } else {
        x_input->set_value(reference_.x());
        y_input->set_value(shown_y(reference_.y()));
    }
}

void win_move_to::reread_reference()
{
    has_reference_ = reference_point(view_, reference_);
    if (relative)
        relative->setEnabled(has_reference_);
    relative_toggled(relative_mode());
}

void win_move_to::drag_pressed()
{
    if (!x_input->validate(tr("X")) || !y_input->validate(tr("Y")))
        return;
    const QPoint d = displacement();
    myDocument *doc = view_->document();
    // A zero displacement makes no edit. The nodes are rebuilt and the marks set before the
    // commit, and the marks are reset after it so that none stay on the document. The pause lasts
    // to the end of this block.
    if (!d.isNull() && doc) {
        const bool drag = globals().tools.drag_mode;
        myGraphicsView::updates_paused pause(view_);
        rebuild_selected_nodes(doc);
        set_moving_marks(*doc, drag ? moving_marks::drag : moving_marks::move);
        commit_drag_or_move(*view_, d.x(), d.y(), drag);
        set_moving_marks(*doc, moving_marks::reset);
    }
    reread_reference();
}

void win_move_to::duplicate_pressed()
{
    if (!x_input->validate(tr("X")) || !y_input->validate(tr("Y")))
        return;
    const QPoint d = displacement();
    duplicate_by(*view_, d.x(), d.y());
    // The displacement was taken before this call, which overwrites the inputs. A zero
    // displacement still duplicates, and the warning follows.
    reread_reference();
    if (d.isNull())
        report_warning(tr("Duplication at same position."), tr("Warning"));
}
