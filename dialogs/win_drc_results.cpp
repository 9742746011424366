/*
 * Lists the violations of one run and reports the picked one as an index. show_results() keeps a
 * copy of the findings and builds the rows in the same order, so a row number is also an index
 * into results(); sorting the rows would break that. Clicks and activation emit chosen directly,
 * while Next and Previous go through step() and choose().
 */
#include "dialogs/win_drc_results.h"
#include "model/units.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

win_drc_results::win_drc_results(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowTitle(title_for(0, false));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(6);
    list = new QTreeWidget(this);
    list->setColumnCount(3);
    list->setHeaderLabels({tr("Kind"), tr("Objects"), tr("Position")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    box->addWidget(list);
    l_clean = new QLabel(tr("No violations."), this);
    l_clean->setAlignment(Qt::AlignCenter);
    l_clean->setMinimumHeight(60);
    box->addWidget(l_clean);
    auto *buttons = new QHBoxLayout;
    b_previous = new QPushButton(tr("Previous"), this);
    b_next = new QPushButton(tr("Next"), this);
    b_close = new QPushButton(tr("Close"), this);
    buttons->addWidget(b_previous);
    buttons->addWidget(b_next);
    buttons->addStretch(1);
    buttons->addWidget(b_close);
    box->addLayout(buttons);
    connect(b_previous, &QPushButton::clicked, this, &win_drc_results::previous);
    connect(b_next, &QPushButton::clicked, this, &win_drc_results::next);
    connect(b_close, &QPushButton::clicked, this, &QDialog::close);
    auto pick = [this](QTreeWidgetItem *item) {
        const int i = list->indexOfTopLevelItem(item);
        if (i >= 0)
            emit chosen(i);
    };
    // A double click can report the same row more than once, so receivers of chosen have to bear
    // repeats.
    connect(list, &QTreeWidget::itemClicked, this, pick);
    connect(list, &QTreeWidget::itemActivated, this, pick);
    resize(720, 320);
}

QString win_drc_results::title_for(int n, bool cancelled)
{
    // %n is replaced by n, and a translation may supply plural forms. With n = 3 and cancelled
    // set, the untranslated title is "Insulation Check: 3 Violation(s) (cancelled)".
    QString t = tr("Insulation Check: %n Violation(s)", nullptr, n);
    if (cancelled)
        t += tr(" (cancelled)");
    return t;
}

QString win_drc_results::kind_text(violation::kind_code kind)
{
    // There is no default label, so compilers that check enum switches can point out a kind added
    // later; the empty string after the switch covers values outside the list.
    switch (kind) {
    case violation::object_pair: return tr("Clearance");
    case violation::plane_overlap: return tr("Planes overlap");
    case violation::plane_spacing: return tr("Plane spacing");
    case violation::unrouted: return tr("Unrouted");
    case violation::missing_component: return tr("No schematic component");
    case violation::missing_footprint: return tr("No footprint");
    case violation::footprint_link: return tr("Footprint link");
    case violation::pad_connection: return tr("Pad connections");
    }
    return QString();
}

void win_drc_results::show_results(const std::vector<violation> &found, int unit, bool cancelled)
{
    found_ = found;
    list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(int(found_.size()));
    const QString unit_text = unit_name(unit);
    for (const violation &v : found_) {
        // A finding that has no place on the board gets an empty position cell.
        const QString where = v.on_board ? QStringLiteral("%1, %2 %3")
                                               .arg(length_to_text(v.position.x(), unit),
                                                    length_to_text(v.position.y(), unit), unit_text)
                                         : QString();
        rows << new QTreeWidgetItem(QStringList{kind_text(v.kind), violation_text(v), where});
    }
    list->addTopLevelItems(rows);
    const bool clean = found_.empty();
    list->setVisible(!clean);
    l_clean->setVisible(clean);
    b_previous->setEnabled(!clean);
    b_next->setEnabled(!clean);
    for (int c : {0, 2})
        list->resizeColumnToContents(c);
    list->setCurrentItem(nullptr);   // Next starts at the first row
    setWindowTitle(title_for(int(found_.size()), cancelled));
}

void win_drc_results::choose(int i)
{
    // topLevelItem() gives null for an index out of range, so such a call changes nothing and
    // emits nothing.
    QTreeWidgetItem *item = list->topLevelItem(i);
    if (!item)
        return;
    // Making a row current emits neither of the connected signals, so chosen has to be emitted
    // here, and goes out once.
    list->setCurrentItem(item);
    list->scrollToItem(item);
    emit chosen(i);
}

void win_drc_results::step(int by)
{
    const int n = list->topLevelItemCount();
    if (n == 0)
        return;
    // The position is looked up in the list each time, so it also follows clicks. The remainder
    // keeps the sign of a negative number, so n is added before the second one: with 5 rows,
    // Previous on row 0 gives -1, then 4, and Next on row 4 gives 0.
    const int at = list->indexOfTopLevelItem(list->currentItem());
    // Without a current row Next starts at the first, Previous at the last.
    const int i = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    choose(i);
}

void win_drc_results::next()
{
    step(1);
}

void win_drc_results::previous()
{
    step(-1);
}
