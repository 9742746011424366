/*
 * Fills two lists of idents from component_find_lists(), one for the schematics and one for the
 * board, and pairs each with a find button. Both buttons end in find(), which looks the chosen
 * ident up in the project again on each click, passes every match to show_ and closes the dialog
 * if there was one. The lists are taken once in the constructor, while project_ is only a
 * reference, so the project must outlive the dialog.
 */
#include "library/win_find_comp.h"
#include "model/document.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace {

QLabel *picture(QWidget *parent, const char *icon)
{
    auto *l = new QLabel(parent);
    l->setPixmap(QIcon(QString::fromLatin1(icon)).pixmap(24, 22));
    return l;
}

QComboBox *ident_list(QWidget *parent, const QVector<find_entry> &entries)
{
    auto *c = new QComboBox(parent);
    c->setEditable(false);
    QStringList idents;
    idents.reserve(entries.size());
    for (const find_entry &e : entries)
        idents.append(e.ident);
    c->addItems(idents);
    if (c->count())
        c->setCurrentIndex(0);
    return c;
}

QToolButton *find_button(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QIcon(QStringLiteral(":/Resources/find.png")));
    b->setAutoRaise(true);
    return b;
}

} // namespace

QRect find_view_rect(const QRect &bounds)
{
    // Worked in 64 bits, since growing a rectangle near the int limits would overflow int. Left 0
    // and right 99 give w = 50 and a result from -50 to 149, twice the width. A null rectangle (0
    // to -1) gives w = 0 and stays null.
    const qint64 x1 = bounds.left(), y1 = bounds.top(), x2 = bounds.right(), y2 = bounds.bottom();
    const qint64 w = (x2 - x1 + 1) / 2, h = (y2 - y1 + 1) / 2;
    auto clamp = [](qint64 v) { return int(qBound<qint64>(INT_MIN, v, INT_MAX)); };
    return QRect(QPoint(clamp(x1 - w), clamp(y1 - h)), QPoint(clamp(x2 + w), clamp(y2 + h)));
}

win_find_comp::win_find_comp(QWidget *parent, Qt::WindowFlags flags, const myProject &project,
                             std::function<void(const find_entry &)> show)
    : QDialog(parent, flags), project_(project), show_(std::move(show))
{
    setModal(true);
    setWindowTitle(tr("Find Component"));
    const find_lists lists = component_find_lists(project);

    auto *top = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Find into"), this);
    auto *grid = new QGridLayout(group);
    // One row: picture, label, ident list, find button.
    auto add_row = [&](int row, const char *icon, const QString &label, const QVector<find_entry> &entries,
                       QComboBox *&list, QToolButton *&button) {
        grid->addWidget(picture(group, icon), row, 0);
        grid->addWidget(new QLabel(label, group), row, 1);
        list = ident_list(group, entries);
        grid->addWidget(list, row, 2);
        button = find_button(group);
        grid->addWidget(button, row, 3);
    };
    add_row(0, ":/Resources/schematic.png", tr("Schematic documents:"), lists.schematic, schematic_list,
            schematic_button);
    // The spacer takes row 1, which is why the board goes into row 2.
    grid->addItem(new QSpacerItem(20, 20), 1, 0);
    add_row(2, ":/Resources/board.png", tr("Board document:"), lists.board, board_list, board_button);
    grid->setColumnMinimumWidth(2, 100);
    top->addWidget(group);

    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(true);
    row->addWidget(cancel);
    top->addLayout(row);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The button members are set by add_row, so connecting has to come after both calls.
    connect(schematic_button, &QToolButton::clicked, this, &win_find_comp::find_sch_comp);
    connect(board_button, &QToolButton::clicked, this, &win_find_comp::find_pcb_comp);
    connect(cancel, &QPushButton::clicked, this, &win_find_comp::reject);
}

void win_find_comp::find(const QComboBox *list, bool schematic)
{
    const QString ident = list->currentText();
    // An empty list has no current text; the click then does nothing and the dialog stays open.
    if (ident.isEmpty())
        return;
    const QVector<find_entry> found = components_with_ident(project_, ident, schematic);
    for (const find_entry &e : found)
        if (show_)
            show_(e);
    // Accepted only after the loop, so all matches have been shown; without a match the dialog
    // stays open for another choice.
    if (!found.isEmpty())
        accept();
}

void win_find_comp::find_sch_comp() { find(schematic_list, true); }
void win_find_comp::find_pcb_comp() { find(board_list, false); }
