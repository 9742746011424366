/*
 * Builds the report dialog of a netlist update and fills it. show_report() passes each message to
 * the add_ method for its kind, which appends a row with an icon and, for warnings and errors,
 * raises a counter. The line with the counts therefore has to follow the loop. Rows and counters
 * are not reset, so a second report would be added to the first.
 */
#include "dialogs/win_report.h"
#include "rules/update_netlist.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>

win_report::win_report(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Report"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    list = new QListWidget(this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(24, 22));
    list->setFocusPolicy(Qt::NoFocus);
    list->setFixedHeight(300);
    grid->addWidget(list, 0, 0);
    summary = new QLabel(this);
    grid->addWidget(summary, 2, 0);
    ratsnest_label = new QLabel(this);
    grid->addWidget(ratsnest_label, 3, 0);
    auto *row = new QHBoxLayout();
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    grid->addLayout(row, 4, 0);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void win_report::add_warning(const QString &text)
{
    list->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/Resources/warning.png")), text));
    ++warnings_;
}

void win_report::add_information(const QString &text)
{
    list->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/Resources/information.png")), text));
}

void win_report::add_error(const QString &text)
{
    list->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/Resources/error.png")), text));
    ++errors_;
}

// Any kind other than critical or information counts as a warning. The success line depends on the
// list being empty, not on the report, so a row added beforehand through an add_ method keeps it
// out. Two warnings without an error end, untranslated, in "2 Warning(s), 0 Error(s)". Scrolling
// down brings that line into view when the messages overflow the fixed height.
void win_report::show_report(const netlist_report &report)
{
    for (const netlist_message &m : report.messages) {
        if (m.kind == report_kind::critical)
            add_error(m.text);
        else if (m.kind == report_kind::information)
            add_information(m.text);
        else
            add_warning(m.text);
    }
    if (list->count() == 0)
        list->insertItem(0, new QListWidgetItem(QIcon(QStringLiteral(":/Resources/information.png")),
                                                netlist_success_text()));
    list->addItem(netlist_separator_text());
    list->addItem(tr("%n Warning(s)", nullptr, warnings_) + QStringLiteral(", ") + tr("%n Error(s)", nullptr, errors_));
    list->scrollToBottom();
    summary->setText(report.summary_text());
    ratsnest_label->setText(report.ratsnest_text());
}
