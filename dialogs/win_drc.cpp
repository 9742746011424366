/*
 * Edits a copy of the clearance settings in one of two forms picked at construction: with the
 * on/off boxes, or with the three lengths alone. The settings passed in are kept unchanged in
 * start_, and values() lays what the fields hold over a copy of them, for the caller to read once
 * the dialog was accepted. accept() lets the dialog close only when all three lengths validate.
 */
#include "dialogs/win_drc.h"
#include "dialogs/layout_length.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <tuple>

namespace {
constexpr int max_clearance = 1000000;
}

win_drc::win_drc(mode m, const drc_settings &values, QWidget *parent) : QDialog(parent), mode_(m), start_(values)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m == settings_mode ? tr("Realtime DRC") : tr("Insulation Check"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;
    if (m == settings_mode) {
        auto *general = new QGroupBox(tr("General"), this);
        auto *general_grid = new QGridLayout(general);
        c_enable = new QCheckBox(tr("Enable Realtime Design Rule Checking (DRC)"), general);
        c_enable->setChecked(values.realtime_on);
        general_grid->addWidget(c_enable, 0, 0);
        grid->addWidget(general, row++, 0);
    }
    auto *insulation = new QGroupBox(tr("Insulation"), this);
    auto *box = new QGridLayout(insulation);
    int line = 0;
    if (m == settings_mode) {
        c_low = new QCheckBox(tr("Check low insulation"), insulation);
        c_low->setChecked(values.low_insulation_on);
        box->addWidget(c_low, line++, 0, 1, 2);
    }
    // Settings mode starts from the realtime clearances, check mode from the check ones.
    // add_length below shares line by reference, so the lengths take rows 1 to 3 under the
    // low-insulation box, or 0 to 2 without it.
    const clearance_values &shown = m == settings_mode ? values.realtime : values.check;
    auto add_length = [&](const QString &text, int value) {
        auto *l = new layout_length(QString(), value, 0, max_clearance);
        auto *label = new QLabel(text, insulation);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->addWidget(label, line, 0);
        box->addLayout(l, line, 1);
        ++line;
        return std::make_pair(l, label);
    };
    std::tie(l_line_line, labels_[0]) = add_length(tr("Line to Line:"), shown.line_line);
    std::tie(l_line_via, labels_[1]) = add_length(tr("Line to Via:"), shown.line_via);
    std::tie(l_via_via, labels_[2]) = add_length(tr("Via to Via:"), shown.via_via);
    grid->addWidget(insulation, row++, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    b_ok = new QPushButton(m == settings_mode ? tr("Ok") : tr("Check"), this);
    b_ok->setDefault(true);
    b_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    grid->addLayout(buttons, row, 0);
    connect(b_ok, &QPushButton::clicked, this, &win_drc::accept);
    connect(b_cancel, &QPushButton::clicked, this, &win_drc::reject);

    if (m == settings_mode) {
        connect(c_enable, &QCheckBox::stateChanged, this, &win_drc::enable_disable);
        connect(c_low, &QCheckBox::stateChanged, this, &win_drc::enable_disable);
        // The signals fire only on a change, so the first state has to be set by hand; the
        // argument is ignored.
        enable_disable(0);
    }
}

void win_drc::enable_disable(int)
{
    if (!c_enable || !c_low)
        return;
    // Greying a box keeps its tick, so switching checking off and on again brings back the earlier
    // low-insulation choice.
    c_low->setEnabled(c_enable->isChecked());
    const bool lengths = c_enable->isChecked() && c_low->isChecked();
    l_line_line->set_enabled(lengths);
    l_line_via->set_enabled(lengths);
    l_via_via->set_enabled(lengths);
    for (QLabel *label : labels_)
        label->setEnabled(lengths);
}

drc_settings win_drc::values() const
{
    // Starting from the original settings keeps what this mode doesn't edit: in check mode the
    // flags and the realtime clearances come back as given.
    drc_settings s = start_;
    const clearance_values typed{l_line_line->value(), l_line_via->value(), l_via_via->value()};
    if (mode_ == settings_mode) {
        s.realtime_on = c_enable->isChecked();
        s.low_insulation_on = c_low->isChecked();
        s.realtime = typed;
    }
    s.check = typed;
    return s;
}

void win_drc::accept()
{
    // The tests run in this order and stop at the first length that fails, so at most one field is
    // refused per press of the button.
    if (!l_line_line->validate(tr("Line to Line")) || !l_line_via->validate(tr("Line to Via"))
        || !l_via_via->validate(tr("Via to Via")))
        return;
    QDialog::accept();
}
