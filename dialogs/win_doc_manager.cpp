/*
 * Shows the window's documents as rows and turns the commands into calls on the window, which
 * holds the order, the names and the current tab; the list is only a copy of that state. A
 * completed add, remove or move ends in fill_document_list(), which rereads everything, while a
 * rename changes one row's text. Choosing a row goes the other way, through changed_row() to the
 * window. Rows are passed to the window as document indexes, so the two numberings must stay
 * equal.
 */
#include "dialogs/win_doc_manager.h"
#include "edit/tool_window.h"
#include "dialogs/win_add_document.h"
#include "model/document.h"
#include "model/report.h"
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>

namespace {
// Indexed by document_kind(). A negative kind never reaches this table, because
// fill_document_list() then leaves the row without an icon.
const char *const kind_icons[3] = {":/Resources/schematic.png", ":/Resources/board.png", ":/Resources/script.png"};

QPushButton *make_button(const QString &text, const char *icon, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setIcon(QIcon(QLatin1String(icon)));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press one of
    // these; turning it off leaves Enter to Ok.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The window pointer serves as a parent and as a sign that there are documents; the documents are
// reached through current_tool_window(). Without a window, window_ is null and has to be tested
// before use.
win_doc_manager::win_doc_manager(QWidget *window, QWidget *parent)
    : QDialog(parent ? parent : window), window_(window ? &current_tool_window() : nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Documents Manager"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto *box = new QGroupBox(tr("Documents"), this);
    auto *box_grid = new QGridLayout(box);
    list = new QListWidget(box);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(24, 22));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    box_grid->addWidget(list, 0, 0, 8, 1);
    b_add = make_button(tr("Add"), ":/Resources/add.png", box);
    b_remove = make_button(tr("Remove"), ":/Resources/delete.png", box);
    b_rename = make_button(tr("Rename"), ":/Resources/textfield_rename.png", box);
    box_grid->addWidget(b_add, 0, 1);
    box_grid->addWidget(b_remove, 2, 1);
    box_grid->addWidget(b_rename, 4, 1);
    auto *moves = new QHBoxLayout;
    b_up = make_button(QString(), ":/Resources/arrow_up.png", box);
    b_down = make_button(QString(), ":/Resources/arrow_down.png", box);
    b_up->setToolTip(tr("Move Up"));
    b_down->setToolTip(tr("Move Down"));
    moves->addWidget(b_up);
    moves->addWidget(b_down);
    box_grid->addLayout(moves, 6, 1);
    box_grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 1);
    grid->addWidget(box, 0, 0);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    b_ok = new QPushButton(tr("Ok"), this);
    b_ok->setAutoDefault(true);
    row->addWidget(b_ok);
    grid->addLayout(row, 1, 0);

    context_menu = new QMenu(this);
    m_add = context_menu->addAction(tr("Add"));
    context_menu->addSeparator();
    m_remove = context_menu->addAction(tr("Remove"));
    context_menu->addSeparator();
    m_rename = context_menu->addAction(tr("Rename"));
    context_menu->addSeparator();
    m_up = context_menu->addAction(tr("Move Up"));
    m_down = context_menu->addAction(tr("Move Down"));

    connect(b_add, &QPushButton::clicked, this, &win_doc_manager::add);
    connect(b_remove, &QPushButton::clicked, this, &win_doc_manager::remove_doc);
    connect(b_rename, &QPushButton::clicked, this, &win_doc_manager::rename_doc);
    connect(b_up, &QPushButton::clicked, this, &win_doc_manager::up_doc);
    connect(b_down, &QPushButton::clicked, this, &win_doc_manager::down_doc);
    connect(m_add, &QAction::triggered, this, &win_doc_manager::add);
    connect(m_remove, &QAction::triggered, this, &win_doc_manager::remove_doc);
    connect(m_rename, &QAction::triggered, this, &win_doc_manager::rename_doc);
    connect(m_up, &QAction::triggered, this, &win_doc_manager::up_doc);
    connect(m_down, &QAction::triggered, this, &win_doc_manager::down_doc);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(list, &QListWidget::currentRowChanged, this, &win_doc_manager::changed_row);
    connect(list, &QWidget::customContextMenuRequested, this, &win_doc_manager::popup_menu);

    // Both questions to the user are replaceable members, so a caller can answer them without a
    // dialog. Only the returned flag tells whether name counts.
    ask_name = [this](const QString &initial, QString &name) {
        bool ok = false;
        name = QInputDialog::getText(this, QStringLiteral("Molvex"), tr("New name:"), QLineEdit::Normal, initial, &ok);
        return ok;
    };
    run_add_dialog = [this] {
        win_add_document dialog(window_ ? this : nullptr, this);
        return dialog.exec() == QDialog::Accepted;
    };

    fill_document_list();
}

void win_doc_manager::fill_document_list()
{
    {
        // Clearing and refilling could otherwise emit currentRowChanged for passing rows, and
        // changed_row() would switch the window's tab in the middle of the rebuild. The inner
        // block ends the blocking before the current row is set below.
        const QSignalBlocker block(list);
        list->clear();
        const int n = window_ ? window_->document_count() : 0;
        for (int i = 0; i < n; ++i) {
            const int kind = window_->document_kind(i);
            auto *item = new QListWidgetItem(window_->document_name(i), list);
            if (kind >= 0)
                item->setIcon(QIcon(QLatin1String(kind_icons[kind])));
        }
    }
    const int current = window_ ? window_->current_document() : -1;
    if (current >= 0 && current < list->count() && list->currentRow() != current)
        list->setCurrentRow(current);   // the window already shows that tab
    // Called here as well as from changed_row(), because no signal comes when the current row
    // stays the same or there is none.
    update_moves();
}

void win_doc_manager::update_moves()
{
    // currentRow() is -1 without a current row, which turns both moves off. With three rows, row 0
    // allows only down, row 1 both and row 2 only up; a single row allows neither.
    const int row = list->currentRow();
    const bool up = row > 0;
    const bool down = row >= 0 && row < list->count() - 1;
    b_up->setEnabled(up);
    m_up->setEnabled(up);
    b_down->setEnabled(down);
    m_down->setEnabled(down);
}

void win_doc_manager::changed_row(int row)
{
    if (window_ && row >= 0 && row < window_->document_count())
        window_->show_document(row);   // the window follows
    update_moves();
}

void win_doc_manager::popup_menu(const QPoint &)
{
    // The given point is relative to the list, so the global cursor position is used instead.
    // popup() returns at once, and the chosen action arrives later through its triggered signal.
    update_moves();
    context_menu->popup(QCursor::pos());
}

void win_doc_manager::add()
{
    if (run_add_dialog && run_add_dialog()) {
        fill_document_list();   // the new document's tab is current
        list->setFocus();
    }
}

void win_doc_manager::remove_doc()
{
    if (list->count() == 1) {
        report_warning(tr("Can't erase all documents"), tr("Error"));
        list->setFocus();
        return;
    }
    const int row = list->currentRow();
    QListWidgetItem *item = list->currentItem();
    if (row < 0 || !item)
        return;
    const int answer = report_ask(tr("Do you want to definitively remove %1?").arg(item->text()),
                                  {tr("&Yes"), tr("&No")}, 0, 1, QStringLiteral("Molvex"), report_kind::warning);
    if (answer == 0 && window_)
        window_->remove_document(row);
    fill_document_list();
    list->setFocus();
}

void win_doc_manager::rename_doc()
{
    const int row = list->currentRow();
    QListWidgetItem *item = list->currentItem();
    if (row < 0 || !item || !ask_name)
        return;
    QString name;
    if (!ask_name(item->text(), name) || name.isEmpty())
        return;
    // The row changes only if the window took the name, so the two can't disagree. Order and
    // current row are unaffected, so no refill is needed.
    if (window_ && window_->rename_document(row, name))
        item->setText(name);
    list->setFocus();
}

void win_doc_manager::up_doc()
{
    const int row = list->currentRow();
    if (row <= 0 || !window_)
        return;
    // Row 2 goes to index 1, for example. The window is changed first and the list reread, so the
    // row current afterwards is the tab the window reports.
    window_->move_document(row, row - 1);
    fill_document_list();
}

void win_doc_manager::down_doc()
{
    const int row = list->currentRow();
    // Repeats the limits of update_moves(), because the slot is public and can be called while the
    // button is disabled.
    if (row < 0 || row >= list->count() - 1 || !window_)
        return;
    window_->move_document(row, row + 1);
    fill_document_list();
}
