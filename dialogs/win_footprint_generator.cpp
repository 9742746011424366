/*
 * Lets the user pick a package family, edit its values and save the footprint they make as a
 * library file. A new row in the list rebuilds the form for that family, and an edit in the form
 * then generates the footprint again. The current result is the shared state: the preview paints
 * its document, the label shows its name or error, and saving writes its project. The family has
 * to be set before the form is built, and the form has to be built before its values are read.
 */
#include "dialogs/win_footprint_generator.h"
#include "dialogs/layout_length.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "render/scene_painter.h"
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr double units_per_mm = 3937.0;

// Rounds to the nearest unit. 0.5 mm gives 1968.5 and so 1969 units; to_mm() turns 1969 into
// 500.127 micrometres, rounds that to 500 and returns 0.5 again.
int to_units(double mm) { return qRound(mm * units_per_mm); }
// Back to millimetres to the micrometre: a value typed in millimetres comes
// back as typed (the internal unit is a quarter of a micrometre).
double to_mm(int units) { return qRound(units / units_per_mm * 1000.0) / 1000.0; }

} // namespace

footprint_preview::footprint_preview(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(260, 240);
}

// Only the pointer is kept and the painting comes later, so the document must stay alive until
// another one, or null, is set here.
void footprint_preview::set_document(const myDocument *doc)
{
    doc_ = doc;
    update();
}

void footprint_preview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Without a document the widget stays a black field.
    if (!doc_)
        return;
    scene_options options;
    options.is_preview = true;
    paint_document(painter, *doc_, view_geometry::all_objects(*doc_, size(), true), options);
}

win_footprint_generator::win_footprint_generator(const QString &library, QWidget *parent)
    : QDialog(parent), library_(library)
{
    setWindowTitle(tr("Footprint Generator"));
    list_ = new QListWidget;
    for (const footprint_family &f : footprint_families())
        list_->addItem(f.title);
    list_->setMaximumWidth(190);

    form_ = new QWidget;
    form_layout_ = new QVBoxLayout(form_);
    form_layout_->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidget(form_);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(330);

    preview_ = new footprint_preview;
    name_ = new QLabel;
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    name_->setWordWrap(true);

    folder_ = new QLineEdit(QStringLiteral("Mine"));
    auto *save = new QPushButton(tr("Save"));
    auto *close = new QPushButton(tr("Close"));
    auto *where = new QHBoxLayout;
    where->addWidget(new QLabel(tr("Library folder")));
    where->addWidget(folder_);
    where->addWidget(save);
    where->addWidget(close);

    auto *right = new QVBoxLayout;
    right->addWidget(name_);
    right->addWidget(preview_, 1);
    right->addLayout(where);

    auto *top = new QHBoxLayout(this);
    top->addWidget(list_);
    top->addWidget(scroll);
    top->addLayout(right, 1);

    // Connected before the first row is chosen below, so that this choice builds the first form
    // and footprint through family_chosen(). The label, the preview and the form layout used there
    // must exist by then.
    connect(list_, &QListWidget::currentRowChanged, this, &win_footprint_generator::family_chosen);
    connect(save, &QPushButton::clicked, this, [this]() { this->save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    list_->setCurrentRow(0);
    resize(1000, 560);
}

win_footprint_generator::~win_footprint_generator() = default;

// Goes through the list, so that its signal does the work. The rows were added in the order of
// footprint_families(), which makes an index there a row here. Choosing the family already shown
// sends no signal and keeps the typed values.
bool win_footprint_generator::set_family(const QString &key)
{
    const QVector<footprint_family> &all = footprint_families();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].key == key) {
            list_->setCurrentRow(i);
            return true;
        }
    return false;
}

void win_footprint_generator::family_chosen(int row)
{
    const QVector<footprint_family> &all = footprint_families();
    // The list reports row -1 when it has no current item; the old family and form then stay.
    if (row < 0 || row >= all.size())
        return;
    family_ = &all[row];
    build_form();
    regenerate();
}

void win_footprint_generator::build_form()
{
    // The old inputs go with their rows.
    lengths_.clear();
    counts_.clear();
    // Taking an item out of a layout deletes neither the item nor its widget, and each row is a
    // layout with widgets of its own, so the clearing goes two levels deep. The closing stretch
    // has no widget and no layout: only the item is deleted.
    while (QLayoutItem *item = form_layout_->takeAt(0)) {
        if (QWidget *w = item->widget())
            delete w;
        if (QLayout *l = item->layout()) {
            while (QLayoutItem *inner = l->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
    for (const generator_option &o : family_->options) {
        if (o.length) {
            auto *input = new layout_length(o.label, to_units(o.value), to_units(o.min), to_units(o.max));
            input->label()->setMinimumWidth(150);
            connect(input->edit(), &QLineEdit::textChanged, this, &win_footprint_generator::regenerate);
            lengths_.insert(o.key, input);
            form_layout_->addLayout(input);
        } else {
            auto *row = new QHBoxLayout;
            auto *label = new QLabel(o.label);
            label->setMinimumWidth(150);
            auto *spin = new QSpinBox;
            // Counts are whole numbers, so a fraction in the option is cut off. The signal is
            // connected after the value is set, which leaves the first generation to
            // family_chosen(), once the form is complete.
            spin->setRange(int(o.min), int(o.max));
            spin->setValue(int(o.value));
            connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &win_footprint_generator::regenerate);
            counts_.insert(o.key, spin);
            row->addWidget(label);
            row->addWidget(spin);
            row->addStretch();
            form_layout_->addLayout(row);
        }
    }
    form_layout_->addStretch();
}

generator_values win_footprint_generator::values() const
{
    generator_values v;
    for (auto it = lengths_.begin(); it != lengths_.end(); ++it)
        v.insert(it.key(), to_mm(it.value()->value()));
    for (auto it = counts_.begin(); it != counts_.end(); ++it)
        v.insert(it.key(), it.value()->value());
    return v;
}

void win_footprint_generator::regenerate()
{
    if (!family_)
        return;
    // The first invalid length, in the order of the keys, ends the run. The old result is replaced
    // by an empty one with an error, so that the label and save() don't go on with a footprint
    // that no longer matches the form.
    for (auto it = lengths_.begin(); it != lengths_.end(); ++it)
        if (!it.value()->is_valid()) {
            preview_->set_document(nullptr);
            current_ = generated_footprint();
            current_.error = tr("%1: not a valid length.").arg(family_->option(it.key())->label);
            name_->setText(current_.error);
            return;
        }
    // The preview points at the document of the old result, so it lets go before current_ is
    // replaced.
    preview_->set_document(nullptr);
    current_ = generate_footprint(*family_, values());
    name_->setText(current_.ok() ? current_.name : current_.error);
    preview_->set_document(current_.doc);
}

QString win_footprint_generator::shown_name() const { return name_->text(); }

QString win_footprint_generator::save()
{
    if (!current_.ok()) {
        report_warning(current_.error);
        return QString();
    }
    // The folder stays inside the library: a relative path that does not climb out.
    const QString folder = QDir::cleanPath(folder_->text().trimmed());
    // The path is tested after cleaning, so hidden climbs show: "Mine/../../x" becomes "../x" and
    // is refused, while "a/../b" becomes "b" and passes.
    if (folder.isEmpty() || folder == QLatin1String(".") || QDir::isAbsolutePath(folder) ||
        folder == QLatin1String("..") || folder.startsWith(QLatin1String("../"))) {
        report_warning(tr("Name a folder inside the footprint library (for example Mine)."));
        return QString();
    }
    const QString dir = QDir(library_).filePath(folder);
    if (!QDir().mkpath(dir)) {
        report_error(tr("Cannot write file %1:\n%2.").arg(dir, tr("the folder cannot be made")));
        return QString();
    }
    const QString path = QDir(dir).filePath(current_.name + QStringLiteral(".pff"));
    // Only the first answer, index 0 for Yes, goes on to overwrite.
    if (QFileInfo::exists(path) &&
        report_ask(tr("File already exists. Overwrite?"), {tr("&Yes"), tr("&No")}, 0, 1, QStringLiteral("Molvex")) != 0)
        return QString();
    if (!write_file(path, *current_.project, FILE_FOOTPRINT))
        return QString();
    // The message takes the place of the name until the next regenerate(), and shown_name()
    // returns it meanwhile.
    name_->setText(tr("%1 saved to %2").arg(current_.name, QDir::toNativeSeparators(path)));
    emit saved(path);
    return path;
}
