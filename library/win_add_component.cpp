/*
 * Fills a tree from one library folder and lets the user pick a row, with a name filter and up to
 * two preview pictures. Rows that are not folders are also listed in items, which the filter and
 * select_footprint() search. A new current row goes to component_changed(), which reads the row's
 * file, redraws the previews and enables the accept button when the read succeeded; accept() does
 * nothing while that button is disabled. After the dialog closes, the caller takes the result from
 * the current row and from upper_.
 */
#include "library/win_add_component.h"
#include "io/library_tree.h"
#include "model/document.h"
#include "model/report.h"
#include <QApplication>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegExp>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int preview_side = 300;
}

// Choosing a footprint overrides schematic: with both flags true, schematic_ is false and browsed_
// is the footprint folder. browsed_ is initialised from schematic_, so schematic_ has to stay
// declared before it in the class.
win_add_component::win_add_component(QWidget *parent, Qt::WindowFlags flags, bool choose_footprint, bool schematic,
                                      const library_folders &folders, const QString &title)
    : QDialog(parent, flags), choose_(choose_footprint), schematic_(schematic && !choose_footprint),
      folders_(folders), browsed_(schematic_ ? folders.symbols : folders.footprints)
{
    setModal(true);
    setWindowTitle(choose_ ? tr("Choose a footprint") : title.isEmpty() ? tr("Insert Component") : title);

    auto *top = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    top->addLayout(middle);

    auto *part = new QGroupBox(tr("Part"), this);
    auto *part_layout = new QVBoxLayout(part);
    tree = new QTreeWidget(part);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFixedWidth(500);
    const QScreen *screen = QGuiApplication::primaryScreen();
    tree->setMinimumHeight(screen ? screen->geometry().height() / 2 : 300);
    tree->setColumnCount(4);
    if (schematic_) {
        tree->setHeaderLabels({tr("Symbol"), tr("Footprint"), QString(), QString()});
        tree->setColumnWidth(col_name, 300);
    } else {
        tree->setHeaderLabels({tr("Footprint"), QString(), QString(), QString()});
        tree->setColumnHidden(col_footprint, true);
    }
    // The hidden columns carry data: component_changed(), selected_path() and
    // chosen_footprint_link() read the path and link back from the row's text.
    tree->setColumnHidden(col_path, true);
    tree->setColumnHidden(col_link, true);
    part_layout->addWidget(tree);
    auto *filter_row = new QHBoxLayout;
    filter_box = new QCheckBox(tr("Filter components whose names contain"), part);
    filter_edit = new QLineEdit(QStringLiteral("*"), part);
    filter_edit->setEnabled(false);
    filter_row->addWidget(filter_box);
    filter_row->addWidget(filter_edit);
    part_layout->addLayout(filter_row);
    middle->addWidget(part);

    auto *preview = new QGroupBox(tr("Preview"), this);
    auto *preview_layout = new QVBoxLayout(preview);
    symbol_label = new QLabel(preview);
    footprint_label = new QLabel(preview);
    for (QLabel *l : {symbol_label, footprint_label}) {
        l->setFixedSize(preview_side, preview_side);
        preview_layout->addWidget(l);
    }
    middle->addWidget(preview);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    accept_button = new QPushButton(choose_ ? tr("Ok") : tr("Add"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    for (QPushButton *b : {accept_button, cancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in the
        // filter would then press one.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(accept_button, &QPushButton::clicked, this, &win_add_component::accept);
    connect(cancel, &QPushButton::clicked, this, &win_add_component::reject);
    // textEdited reports typing but not setText(), so code that sets the filter text must call
    // apply_filter() itself.
    connect(filter_edit, &QLineEdit::textEdited, this, qOverload<>(&win_add_component::apply_filter));
    connect(filter_box, &QCheckBox::stateChanged, this, qOverload<int>(&win_add_component::apply_filter));
    connect(tree, &QTreeWidget::currentItemChanged, this, &win_add_component::component_changed);

    component_changed(nullptr);
    fill_tree();
    // One sort after filling orders the children of folders and files too. items holds pointers
    // rather than positions, so it stays valid, in the order of the walk.
    tree->sortItems(col_name, Qt::AscendingOrder);
}

void win_add_component::fill_tree()
{
    library_walk_options o;
    o.symbols = schematic_;
    add_rows(walk_library(browsed_, o), nullptr);
}

// Recurses through children, so a row is created before the rows below it. The tree owns the rows;
// items just points at them, and a row deleted from the tree would have to leave items as well.
void win_add_component::add_rows(const QList<library_item> &rows, QTreeWidgetItem *parent)
{
    for (const library_item &r : rows) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(col_name, r.name);
        // Folder rows get no path and stay out of items, so the filter does not test their names
        // and selected_path() is empty on them.
        if (r.kind != library_item::folder) {
            item->setText(col_footprint, r.footprint);
            item->setText(col_path, r.path);
            item->setText(col_link, r.link);
            items.append(item);
        }
        add_rows(r.children, item);
    }
}

namespace {
void show_with_descendants(QTreeWidgetItem *item)
{
    item->setHidden(false);
    for (int i = 0; i < item->childCount(); ++i)
        show_with_descendants(item->child(i));
}
} // namespace

void win_add_component::apply_filter()
{
    if (filter_box->isChecked()) {
        // Hides first and reveals afterwards, because a match also shows rows whose own names do
        // not match: those below it and those above it.
        for (QTreeWidgetItem *i : items)
            i->setHidden(true);
        // exactMatch() needs the wildcard to cover the whole name, ignoring case: lm* accepts
        // LM358 but not ALM1, and a lone * accepts everything.
        const QRegExp pattern(filter_edit->text(), Qt::CaseInsensitive, QRegExp::Wildcard);
        for (QTreeWidgetItem *i : items) {
            if (!pattern.exactMatch(i->text(col_name)))
                continue;
            show_with_descendants(i);
            // A matching device would stay out of sight under a hidden symbol row, so its
            // ancestors are shown up to the top.
            for (QTreeWidgetItem *a = i->parent(); a; a = a->parent())
                a->setHidden(false);
        }
    } else {
        for (QTreeWidgetItem *i : items)
            i->setHidden(false);
    }
    component_changed(tree->currentItem());
}

void win_add_component::apply_filter(int state)
{
    filter_edit->setEnabled(state == Qt::Checked);
    apply_filter();
}

bool win_add_component::picture(const QString &path, bool schematic, QLabel *label, library_picture &into)
{
    // into is replaced on failure too, so chosen() cannot hand out the picture of an earlier row.
    into = picture_library_file(path, schematic, QSize(preview_side, preview_side));
    label->setPixmap(into.ok() ? QPixmap::fromImage(into.image) : QPixmap());
    return into.ok();
}

void win_add_component::component_changed(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (!current) {
        symbol_label->setPixmap(QPixmap());
        footprint_label->setPixmap(QPixmap());
        upper_ = library_picture();
        lower_ = library_picture();
        accept_button->setEnabled(false);
        return;
    }
    const QString rel = current->text(col_path);
    bool ok = false;
    // A footprint takes the upper label and upper_, the same place as a symbol, so chosen() works
    // in both modes; the lower preview stays empty.
    if (!schematic_) {
        ok = picture(rel.isEmpty() ? QString() : browsed_ + QLatin1Char('/') + rel, false, symbol_label, upper_);
    } else {
        if (current->text(col_footprint).isEmpty()) {
            footprint_label->setPixmap(QPixmap());
            lower_ = library_picture();
        } else {
            // The link comes from the symbol file: followed only inside the footprint folder.
            const resolved_link link = resolve_library_link(folders_.footprints, current->text(col_link));
            // The result is not used: a symbol whose footprint cannot be pictured can still be
            // accepted, as ok comes from the symbol alone.
            picture(link.path, false, footprint_label, lower_);
        }
        ok = picture(rel.isEmpty() ? QString() : browsed_ + QLatin1Char('/') + rel, true, symbol_label, upper_);
    }
    accept_button->setEnabled(ok);
}

void win_add_component::select_footprint(const QString &path)
{
    if (path.isEmpty())
        return;
    // Two conditions: the path must resolve inside the footprint folder and a row must hold
    // exactly the same path text. Failing either leaves the current row alone and ends in the
    // warning.
    if (resolve_library_link(folders_.footprints, path).ok()) {
        for (QTreeWidgetItem *i : items)
            if (i->text(col_path) == path) {
                tree->setCurrentItem(i);
                return;
            }
    }
    report_warning(tr("%1\nnot found in PCB footprints directory.").arg(path), tr("Warning"));
}

QStringList win_add_component::current_trail() const
{
    QStringList trail;
    for (const QTreeWidgetItem *i = tree->currentItem(); i; i = i->parent())
        trail.prepend(i->text(col_name));
    return trail;
}

void win_add_component::open_at(const QStringList &trail)
{
    QTreeWidgetItem *found = nullptr;
    for (const QString &name : trail) {
        const int count = found ? found->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *c = found ? found->child(i) : tree->topLevelItem(i);
            if (c->text(col_name) == name)
                next = c;
        }
        // Stops at the first name that is gone and keeps the last match: for ic, old, 7400 with
        // old removed, ic becomes current.
        if (!next)
            break;
        found = next;
    }
    if (!found)
        return;
    for (QTreeWidgetItem *a = found->parent(); a; a = a->parent())
        a->setExpanded(true);
    tree->setCurrentItem(found);
    tree->scrollToItem(found);
}

QString win_add_component::selected_path() const
{
    const QTreeWidgetItem *i = tree->currentItem();
    return i ? i->text(col_path) : QString();
}

bool win_add_component::chosen_has_footprint() const
{
    const QTreeWidgetItem *i = tree->currentItem();
    return schematic_ && i && !i->text(col_footprint).isEmpty();
}

QString win_add_component::chosen_value() const
{
    const QTreeWidgetItem *i = tree->currentItem();
    return i ? i->text(col_name) : QString();
}

QString win_add_component::chosen_footprint_link() const
{
    const QTreeWidgetItem *i = tree->currentItem();
    return i ? i->text(col_link) : QString();
}

void win_add_component::accept()
{
    if (!accept_button->isEnabled())
        return;
    QDialog::accept();
}

void win_add_component::reject() { QDialog::reject(); }
