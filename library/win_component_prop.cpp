/*
 * Shows the properties of one component in a dialog and collects the edited values in results_
 * instead of writing them to the component. The constructor builds the fields that fit the mode
 * (alias or ident, schematic or not, in a project or not); later code tests several field pointers
 * to learn which were built. The add, edit and remove slots change the table rows, accept() checks
 * the fields and fills results_, and changed() then compares results_ with the component. The
 * shown_ strings remember what a field first displayed, so that untouched text goes back exactly
 * as stored.
 */
#include "library/win_component_prop.h"
#include "dialogs/win_unicode_input.h"
#include "model/component.h"
#include "model/component_lists.h"
#include "model/document.h"
#include "model/object.h"
#include "model/report.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int row_height = 20;
const QString molvex_title = QStringLiteral("Molvex");

QToolButton *icon_button(QWidget *parent, const char *icon)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setAutoRaise(true);
    return b;
}

// Inserts a pair as a new row at the top and sorts by column 0.
void insert_row(QTableWidget *t, const QString &first, const QString &second)
{
    t->insertRow(0);
    t->setItem(0, 0, new QTableWidgetItem(first));
    t->setItem(0, 1, new QTableWidgetItem(second));
    t->setRowHeight(0, row_height);
    // The cells hold text, so pin 10 sorts before pin 2. Row numbers obtained before this call may
    // now point at another pair.
    t->sortItems(0, Qt::AscendingOrder);
}

void replace_row(QTableWidget *t, int row, const QString &first, const QString &second)
{
    // Both cells must exist, as insert_row() and pair_table() make sure. They are set before the
    // sort because the sort may move the row away from this number.
    t->item(row, 0)->setText(first);
    t->item(row, 1)->setText(second);
    t->sortItems(0, Qt::AscendingOrder);
}

QString cell(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *i = t->item(row, column);
    return i ? i->text() : QString();
}

} // namespace

const QStringList &win_component_prop::alias_table()
{
    // Built on the first call and shared afterwards. The part before the first blank is the alias
    // that alias_cut() keeps; the rest explains it to the user.
    static const QStringList table = {
        QStringLiteral("C   (Capacitor)"), QStringLiteral("D   (Diode)"),      QStringLiteral("F   (Fuse)"),
        QStringLiteral("H   (Header)"),    QStringLiteral("L   (Inductor)"),   QStringLiteral("Q   (Fet)"),
        QStringLiteral("R   (Resistor)"),  QStringLiteral("S   (Switch)"),     QStringLiteral("T   (Transistor)"),
        QStringLiteral("U   (IC)"),        QStringLiteral("V   (Battery)"),    QStringLiteral("X   (Crystal)"),
        QStringLiteral("K   (Relay)")};
    return table;
}

QString win_component_prop::alias_cut(const QString &text)
{
    // C   (Capacitor) becomes C. Trimming comes first, since a leading blank would make the first
    // section empty; text of blanks alone gives an empty result, which accept() can refuse.
    return text.trimmed().section(QLatin1Char(' '), 0, 0);
}

// component must not be null and has to outlive the dialog, which keeps the pointer and reads it
// again in accept() and changed(). Without a document the component is taken as a schematic one.
win_component_prop::win_component_prop(QWidget *parent, Qt::WindowFlags flags, myComponent *component,
                                       bool alias_mode, const component_dialog_context &context)
    : QDialog(parent, flags), component_(component), alias_mode_(alias_mode), context_(context),
      schematic_(context.doc ? context.doc->is_schematic : true)
{
    setModal(true);
    setWindowTitle(tr("Properties"));
    results_ = component_properties::of(component);

    auto *top = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setUsesScrollButtons(false);
    top->addWidget(tabs);

    // ---- "General"
    auto *general = new QWidget(tabs);
    auto *general_layout = new QVBoxLayout(general);
    component_group = new QGroupBox(tr("Component"), general);
    auto *grid = new QGridLayout(component_group);
    if (alias_mode_) {
        grid->addWidget(new QLabel(tr("Alias"), component_group), 0, 0);
        alias_combo = new QComboBox(component_group);
        alias_combo->setEditable(true);
        alias_combo->addItems(alias_table());
        // Has to follow addItems(): filling an empty combo box selects its first entry and would
        // put that entry's text in the field.
        alias_combo->setEditText(component->alias);
        grid->addWidget(alias_combo, 0, 1);
        connect(alias_combo, qOverload<int>(&QComboBox::activated), this, &win_component_prop::alias_index_changed);
    } else {
        grid->addWidget(new QLabel(tr("Ident"), component_group), 0, 0);
        ident_edit = new QLineEdit(component->ident, component_group);
        grid->addWidget(ident_edit, 0, 1);
        ident_keyboard = icon_button(component_group, ":/Resources/keyboard.png");
        grid->addWidget(ident_keyboard, 0, 2);
        connect(ident_keyboard, &QToolButton::clicked, this, &win_component_prop::unicode_input_ident_pressed);
        if (context_.in_project) {
            grid->addWidget(new QLabel(tr("Value"), component_group), 1, 0);
            value_edit = new QLineEdit(component->value, component_group);
            grid->addWidget(value_edit, 1, 1);
            value_keyboard = icon_button(component_group, ":/Resources/keyboard.png");
            grid->addWidget(value_keyboard, 1, 2);
            connect(value_keyboard, &QToolButton::clicked, this, &win_component_prop::unicode_input_value_pressed);
        }
    }
    general_layout->addWidget(component_group);

    // A schematic component in a project has one footprint link; outside a project it has a table
    // of devices instead. So at most one of footprint_edit and devices_table exists, and neither
    // does when the document is not a schematic.
    if (schematic_) {
        auto *show = new QGroupBox(tr("Show"), general);
        auto *show_layout = new QVBoxLayout(show);
        pin_number_box = new QCheckBox(tr("Pin numbers are visible"), show);
        pin_number_box->setChecked(component->pin_number_visible);
        pin_name_box = new QCheckBox(tr("Pin names are visible (IC style)"), show);
        pin_name_box->setChecked(component->pin_name_visible);
        show_layout->addWidget(pin_number_box);
        show_layout->addWidget(pin_name_box);
        general_layout->addWidget(show);
        if (context_.in_project) {
            auto *fp = new QGroupBox(tr("Footprint"), general);
            auto *fp_layout = new QHBoxLayout(fp);
            footprint_edit = new QLineEdit(component->footprint_link, fp);
            footprint_edit->setMinimumWidth(250);
            browse_button = icon_button(fp, ":/Resources/folder_explore.png");
            fp_layout->addWidget(footprint_edit);
            fp_layout->addWidget(browse_button);
            general_layout->addWidget(fp);
            connect(browse_button, &QToolButton::clicked, this, &win_component_prop::browse);
        } else {
            auto *dev = new QGroupBox(tr("Devices"), general);
            auto *dev_layout = new QVBoxLayout(dev);
            devices_table = pair_table(tr("Device"), tr("Footprint"), component->devices);
            devices_table->setParent(dev);
            dev_layout->addWidget(devices_table);
            dev_layout->addLayout(table_buttons(&win_component_prop::devices_add, &win_component_prop::devices_remove,
                                                &win_component_prop::devices_edit));
            general_layout->addWidget(dev);
        }
    } else if (context_.in_project && component->idstamp > 0) {
        // A footprint made from a schematic component: ident and value change there.
        component_group->setEnabled(false);
    }
    general_layout->addStretch();
    tabs->addTab(general, tr("General"));
    // These copies are taken from the widgets rather than the component, because the two can
    // differ: a QLineEdit cuts text longer than its maximum length. Comparing with the copy later
    // tells an edit from such a difference.
    if (alias_combo)
        shown_alias_ = alias_combo->currentText();
    if (ident_edit)
        shown_ident_ = ident_edit->text();
    if (value_edit)
        shown_value_ = value_edit->text();
    if (footprint_edit)
        shown_footprint_ = footprint_edit->text();

    // ---- "Ungated pins"
    if (schematic_) {
        auto *ungated = new QWidget(tabs);
        auto *ungated_layout = new QVBoxLayout(ungated);
        ungated_table = pair_table(tr("Pin"), tr("Net"), component->ungated_pins);
        ungated_table->setParent(ungated);
        ungated_layout->addWidget(ungated_table);
        ungated_layout->addLayout(table_buttons(&win_component_prop::ungated_pins_add,
                                                &win_component_prop::ungated_pins_remove,
                                                &win_component_prop::ungated_pins_edit));
        tabs->addTab(ungated, tr("Ungated pins"));
    }

    // ---- Ok, Cancel
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(ok_button, &QPushButton::clicked, this, &win_component_prop::accept);
    connect(cancel, &QPushButton::clicked, this, &win_component_prop::reject);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QTableWidget *win_component_prop::pair_table(const QString &first, const QString &second, const QString &text)
{
    auto *t = new QTableWidget(0, 2, this);
    t->setHorizontalHeaderLabels({first, second});
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Automatic sorting would move a new row as soon as its first cell is set, and the second cell
    // would then land in another row. Rows are therefore sorted by an explicit call once both
    // cells are filled.
    t->setSortingEnabled(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(row_height);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setMinimumWidth(460);
    for (const text_pair &p : text_pairs(text)) {
        t->insertRow(0);
        t->setItem(0, 0, new QTableWidgetItem(p.first));
        t->setItem(0, 1, new QTableWidgetItem(p.second));
    }
    t->sortItems(0, Qt::AscendingOrder);
    return t;
}

// Takes the three slots as member pointers, in the order add, remove, edit, so both tables share
// one piece of button code. The returned layout has no parent until the caller adds it to another
// layout.
QHBoxLayout *win_component_prop::table_buttons(void (win_component_prop::*add)(),
                                               void (win_component_prop::*remove)(),
                                               void (win_component_prop::*edit)())
{
    auto *row = new QHBoxLayout;
    auto *a = new QPushButton(QIcon(QStringLiteral(":/Resources/add.png")), tr("Add"), this);
    auto *r = new QPushButton(QIcon(QStringLiteral(":/Resources/delete.png")), tr("Remove"), this);
    auto *e = new QPushButton(QIcon(QStringLiteral(":/Resources/textfield_rename.png")), tr("Edit"), this);
    for (QPushButton *b : {a, r, e}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    connect(a, &QPushButton::clicked, this, add);
    connect(r, &QPushButton::clicked, this, remove);
    connect(e, &QPushButton::clicked, this, edit);
    return row;
}

QList<text_pair> win_component_prop::table_pairs(const QTableWidget *table)
{
    QList<text_pair> out;
    if (!table)
        return out;
    for (int r = 0; r < table->rowCount(); ++r)
        out.append({cell(table, r, 0), cell(table, r, 1)});
    return out;
}

QString win_component_prop::table_text(const QTableWidget *table, const QString &stored)
{
    const QList<text_pair> rows = table_pairs(table);
    // The table shows the pairs sorted, so joining its rows could give other text than was stored
    // even with nothing edited. When same_pairs() finds no difference the stored text is returned,
    // and changed() does not report an edit nobody made.
    return same_pairs(rows, text_pairs(stored)) ? stored : join_pairs(rows);
}

void win_component_prop::alias_index_changed(int index)
{
    // Picking Q   (Fet) leaves Q in the field; an index below 0 stands for no entry and is
    // ignored.
    if (alias_combo && index >= 0)
        alias_combo->setEditText(alias_cut(alias_combo->itemText(index)));
}

void win_component_prop::browse()
{
    QString path;
    // component_ goes along so that a footprint that does not fit it is refused; the field then
    // keeps its old text, as it does on Cancel.
    if (choose_footprint(this, context_.folders, footprint_edit->text(), component_, context_.run_dialog, path))
        footprint_edit->setText(path);
}

void win_component_prop::unicode_input(QLineEdit *target)
{
    run_unicode_input(this, target, context_.run_dialog);
}

void win_component_prop::unicode_input_ident_pressed() { unicode_input(ident_edit); }
void win_component_prop::unicode_input_value_pressed() { unicode_input(value_edit); }

// True means the caller must stop. One device with a footprint is enough, since its pads would no
// longer agree with the changed pins; in a project, or without a devices table, nothing blocks.
bool win_component_prop::footprint_devices_block()
{
    if (context_.in_project || !devices_table)
        return false;
    for (int r = 0; r < devices_table->rowCount(); ++r)
        if (!cell(devices_table, r, 1).isEmpty()) {
            report_warning(tr("Please remove footprint devices.\n"
                              "If you add new ungated pins then the pad numbers will be incompatible."),
                           tr("Warning"));
            return true;
        }
    return false;
}

QList<int> win_component_prop::taken_pins() const
{
    QList<int> out;
    auto take = [&out](const myObject *o) {
        if (o && o->kind == OBJ_PIN)
            out.append(o->number);
    };
    // The pins of a component in a project are in its own objects; outside one they are read from
    // the document's scene. With neither source the list stays empty, and the pin editor finds no
    // duplicates.
    if (context_.in_project) {
        for (const myObject *o : component_->objects)
            take(o);
    } else if (context_.doc) {
        for (const myObject *o : context_.doc->scene)
            take(o);
    }
    return out;
}

void win_component_prop::ungated_pins_add()
{
    if (footprint_devices_block())
        return;
    win_ungated_pins_edit editor(this, windowFlags(), -1, QString(), QString(), taken_pins());
    if (run_modal(context_.run_dialog, editor) == QDialog::Accepted)
        insert_row(ungated_table, editor.pin(), editor.net());
}

void win_component_prop::ungated_pins_edit()
{
    const int row = ungated_table->currentRow();
    if (row < 0)
        return;
    win_ungated_pins_edit editor(this, windowFlags(), row, cell(ungated_table, row, 0), cell(ungated_table, row, 1),
                                 taken_pins());
    // In a project the net may change but the pin number is fixed. The disabled field is still
    // read and checked by the editor's accept().
    if (context_.in_project)
        editor.pin_edit->setEnabled(false);
    if (run_modal(context_.run_dialog, editor) == QDialog::Accepted)
        replace_row(ungated_table, row, editor.pin(), editor.net());
}

void win_component_prop::ungated_pins_remove()
{
    const int row = ungated_table->currentRow();
    if (row < 0 || footprint_devices_block())
        return;
    const QString text =
        tr("Do you want to remove pin=%1 net=%2 ?").arg(cell(ungated_table, row, 0), cell(ungated_table, row, 1));
    if (report_ask(text, {tr("&Yes"), tr("&No")}, 0, 1, molvex_title, report_kind::warning) == 0)
        ungated_table->removeRow(row);
}

void win_component_prop::run_devices_editor(int row)
{
    // The fit is tested on a scratch copy holding the document's objects and
    // the table's ungated pins; the edited component stays as it is.
    myComponent scratch;
    scratch.part_count = component_->part_count;
    if (context_.doc)
        scratch.objects = context_.doc->scene.to_list();
    // Uses the rows as they stand in the table, including edits not yet accepted, so a footprint
    // is checked against the pins the user now sees.
    scratch.ungated_pins = join_pairs(table_pairs(ungated_table));
    // scratch is declared before the editor and so outlives it, which matters because the editor
    // keeps a pointer to it. A row of -1 opens with empty fields and stands for a new device.
    win_devices_edit editor(this, windowFlags(), row, row < 0 ? QString() : cell(devices_table, row, 0),
                            row < 0 ? QString() : cell(devices_table, row, 1), context_.folders, &scratch);
    editor.run_dialog = context_.run_dialog;
    if (run_modal(context_.run_dialog, editor) != QDialog::Accepted)
        return;
    if (row < 0)
        insert_row(devices_table, editor.device(), editor.footprint());
    else
        replace_row(devices_table, row, editor.device(), editor.footprint());
}

void win_component_prop::devices_add()
{
    if (devices_table)
        run_devices_editor(-1);
}

void win_component_prop::devices_edit()
{
    if (devices_table && devices_table->currentRow() >= 0)
        run_devices_editor(devices_table->currentRow());
}

void win_component_prop::devices_remove()
{
    // A missing table is treated like a table with no current row.
    const int row = devices_table ? devices_table->currentRow() : -1;
    if (row < 0)
        return;
    // Both values go into one arg() call, so a device name that itself contains %2 is not replaced
    // by the footprint.
    const QString text = tr("Do you want to remove device=%1 footprint=%2 ?")
                             .arg(cell(devices_table, row, 0), cell(devices_table, row, 1));
    if (report_ask(text, {tr("&Yes"), tr("&No")}, 0, 1, molvex_title, report_kind::warning) == 0)
        devices_table->removeRow(row);
}

QString win_component_prop::field_text(const QString &now, const QString &shown, const QString &stored)
{
    // With 10k stored and shown, typing 22k returns 22k; leaving the field alone returns stored,
    // even where the field showed it differently.
    return now == shown ? stored : now;
}

void win_component_prop::accept()
{
    // Starting from the component's values keeps the fields that have no widget in this mode. The
    // checks below return before results_ is set, so a refused Ok leaves the earlier results
    // whole.
    component_properties r = component_properties::of(component_);
    if (alias_mode_) {
        // An alias left alone stays as stored, blanks and all; one chosen or
        // typed is cut to its first word.
        const QString text = alias_combo->currentText();
        const QString alias = text == shown_alias_ ? component_->alias : alias_cut(text);
        // Refuses an alias that was emptied, but lets one that was already empty pass untouched.
        if (alias != component_->alias && alias.isEmpty()) {
            report_warning(tr("Alias can't be empty"), tr("Warning"));
            return;
        }
        r.alias = alias;
    } else {
        const QString ident = field_text(ident_edit->text(), shown_ident_, component_->ident);
        // An ident left alone is not checked again: Ok keeps it as it is.
        const bool typed = ident != component_->ident;
        if (typed && ident.isEmpty()) {
            report_warning(tr("Name can't be empty"), tr("Warning"));
            return;
        }
        if (typed && context_.project && ident_taken(*context_.project, component_, ident)) {
            report_warning(tr("Duplicated Ident. Change it."), tr("Warning"));
            return;
        }
        r.ident = ident;
        if (value_edit)
            r.value = field_text(value_edit->text(), shown_value_, component_->value);
    }
    if (schematic_) {
        r.pin_number_visible = pin_number_box->isChecked();
        r.pin_name_visible = pin_name_box->isChecked();
        r.ungated_pins = table_text(ungated_table, component_->ungated_pins);
        if (footprint_edit)
            r.footprint_link = field_text(footprint_edit->text(), shown_footprint_, component_->footprint_link);
        if (devices_table)
            r.devices = table_text(devices_table, component_->devices);
    }
    results_ = r;
    QDialog::accept();
}

bool win_component_prop::changed() const
{
    const myComponent *c = component_;
    const component_properties &r = results_;
    // value is compared even when it has no field: accept() then leaves it at the component's own
    // value, so it counts as equal.
    if (alias_mode_ ? r.alias != c->alias : (r.ident != c->ident || r.value != c->value))
        return true;
    if (!schematic_)
        return false;
    return r.pin_number_visible != c->pin_number_visible || r.pin_name_visible != c->pin_name_visible
           || r.ungated_pins != c->ungated_pins
           || (context_.in_project ? r.footprint_link != c->footprint_link : r.devices != c->devices);
}
