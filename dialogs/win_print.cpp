/*
 * Asks how a document goes to a printer or into a PDF, and prints it on Ok. The radio buttons feed
 * scale_, landscape_ and colour_mode_ through slots, while the offsets and the mirror are read
 * from their inputs at the end. accept() checks the offsets, sets up the caller's QPrinter, asks
 * for a PDF name and calls run_print(); a failure there keeps the dialog open. The paper is held
 * by that QPrinter, so refresh_destination() follows an accepted setup dialog. Choosing black on a
 * board changes the document's own layer flags, which put_back_layers() undoes when the dialog
 * ends.
 */
#include "dialogs/win_print.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/my_layers.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "model/units.h"
#include "render/print_document.h"
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString ask_pdf_file_name(QWidget *parent, const file_dialog_fn &hook, const QString &start)
{
    const QString title = QFileDialog::tr("Print to PDF");
    const QString filter = QFileDialog::tr("PDF document (*.pdf)");
    const QString directory = start.isEmpty() ? globals().directory_prj : start;
    QString name;
    if (hook) {
        name = hook(true, title, directory, filter);
    } else {
        QFileDialog dialog(parent, title, directory, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The suffix is added before the overwrite question, so the question
        // names the file that is written.
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().constFirst();
    }
    if (name.isEmpty())
        return QString();
    name = QDir::toNativeSeparators(name);
    // The save dialog has already added the suffix and asked about overwriting, so this branch
    // serves a name that still lacks it, such as one from hook. "sheet" becomes "sheet.pdf", a
    // file the user was not asked about, hence the second question here. No gives an empty name,
    // which callers treat like a cancelled dialog.
    if (!name.endsWith(QLatin1String(".pdf"))) {
        name += QLatin1String(".pdf");
        if (QFile::exists(name)
            && !report_yes_no(QFileDialog::tr("File already exists. Overwrite?"), QStringLiteral("Molvex"), false))
            return QString();
    }
    return name;
}

// ---- PDF Page Setup ----

win_pdf_print_dialog::win_pdf_print_dialog(QPrinter *printer, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), printer_(printer)
{
    setWindowTitle(tr("PDF Page Setup"));
    setModal(true);
    // The result indexes paper_sizes below and must not be negative, so a page size the table does
    // not know is shown as entry 22.
    int entry = paper_entry_for_page_size(printer->pageLayout().pageSize().id());
    if (entry < 0)
        entry = 22;
    const QRectF mm = printer->pageLayout().fullRect(QPageLayout::Millimeter);
    // The sides are in 1/100000 inch: 210 mm gives 210 * 100000 / 25.4 = 826772 and 297 mm gives
    // 1169291. fullRect() already follows the orientation, so w >= h means landscape, and the
    // exact sides put in below keep that order.
    int w = qRound(mm.width() * 100000.0 / 25.4), h = qRound(mm.height() * 100000.0 / 25.4);
    if (paper_sizes[entry].page_size != 30) {
        // A standard paper shows its own sides, not their round trip through mm.
        const paper_size &p = paper_sizes[entry];
        w = w >= h ? p.long_side : p.short_side;
        h = w == p.long_side ? p.short_side : p.long_side;
    }
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    size_ = new layout_size(entry, w, h, true);
    grid->addLayout(size_, 0, 0);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    row->addWidget(ok);
    grid->addLayout(row, 1, 0);
    connect(ok, &QPushButton::clicked, this, &win_pdf_print_dialog::accept);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Splits the two sides into a page size and an orientation. The size is built with its short side
// first, because Landscape swaps the sides: 1100000 by 850000 becomes 215.9 x 279.4 mm plus
// Landscape. With the long side first, the swap would turn the page back to portrait. Equal sides
// count as landscape.
void win_pdf_print_dialog::accept()
{
    const int index = size_->paper_index();
    const int w = size_->width_value(), h = size_->height_value();
    QPageSize size;
    if (index >= 0 && index < paper_size_count && paper_sizes[index].page_size != 30) {
        size = QPageSize(static_cast<QPageSize::PageSizeId>(paper_sizes[index].page_size));
    } else {
        // A custom entry takes the typed size.
        const double a = std::min(w, h) * 25.4 / 100000.0, b = std::max(w, h) * 25.4 / 100000.0;
        size = QPageSize(QSizeF(a, b), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    printer_->setPageSize(size);
    printer_->setPageOrientation(w >= h ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}

// ---- Print and Print to PDF ----

namespace {
// The state is set before the caller connects the button, so building the dialog runs no slot. Qt
// makes radio buttons exclusive among children of one parent, so each set of choices needs its own
// group box.
QRadioButton *radio(const QString &text, QVBoxLayout *into, bool checked)
{
    auto *b = new QRadioButton(text);
    b->setChecked(checked);
    into->addWidget(b);
    return b;
}

QLabel *picture(const QString &path)
{
    auto *l = new QLabel;
    l->setPixmap(QPixmap(path));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}

win_print::win_print(myDocument *doc, int file_type, QPrinter *printer, bool pdf, QWidget *parent,
                     Qt::WindowFlags flags)
    : QDialog(parent, flags), doc_(doc), file_type_(file_type), printer_(printer), pdf_(pdf),
      board_(!doc->is_schematic)
{
    setWindowTitle(pdf ? tr("Print to PDF") : tr("Print"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *left = new QVBoxLayout;
    grid->addLayout(left, 0, 0);

    auto *printer_box = new QGroupBox(tr("Printer"));
    auto *printer_rows = new QVBoxLayout(printer_box);
    if (pdf) {
        printer_->setFullPage(true);
        printer_rows->addWidget(picture(QStringLiteral(":/Resources/pdf.png")));
    } else {
        printer_name_ = new QLabel(printer_->printerName());
        printer_rows->addWidget(printer_name_);
    }
    const int page_entry = paper_index(*doc);
    // Owned by the dialog: a board's print shows only the destination.
    original_ = new QLabel(tr("Original format: ") + paper_name(page_entry), this);
    destination_ = new QLabel(tr("Destination format: "), this);
    if (board_) {
        printer_rows->addWidget(destination_);
        original_->hide();
    }
    auto *setup = new QPushButton(tr("Print Setup"));
    setup->setAutoDefault(false);
    printer_rows->addWidget(setup);
    connect(setup, &QPushButton::clicked, this, &win_print::printer_dialog);
    left->addWidget(printer_box);

    if (!board_) {
        auto *scale_box = new QGroupBox(tr("Scale"));
        auto *rows = new QVBoxLayout(scale_box);
        fit_ = new QLabel;
        fit_->setAlignment(Qt::AlignCenter);
        original_->setAlignment(Qt::AlignCenter);
        destination_->setAlignment(Qt::AlignCenter);
        rows->addWidget(original_);
        rows->addWidget(picture(QStringLiteral(":/Resources/arrow_down.png")));
        rows->addWidget(fit_);
        rows->addWidget(picture(QStringLiteral(":/Resources/arrow_down.png")));
        rows->addWidget(destination_);
        left->addWidget(scale_box);
        // Has to come after fit_ is made: refresh_destination() skips a null fit_, and the label
        // between the arrows would stay empty.
        refresh_destination();
    } else {
        auto *orientation_box = new QGroupBox(tr("Orientation"));
        auto *o_row = new QHBoxLayout(orientation_box);
        auto *o_buttons = new QVBoxLayout;
        portrait_ = radio(tr("Portrait"), o_buttons, true);
        landscape_button_ = radio(tr("Landscape"), o_buttons, false);
        orientation_picture_ = picture(QStringLiteral(":/Resources/portrait.png"));
        o_row->addWidget(orientation_picture_);
        o_row->addLayout(o_buttons);
        left->addWidget(orientation_box);
        // One connection is enough: the two buttons exclude each other, so portrait_ toggles
        // whichever of them is picked. It is made after landscape_button_ and orientation_picture_
        // exist, as the slot uses both.
        connect(portrait_, &QRadioButton::toggled, this, &win_print::change_page_orientation);

        auto *scale_box = new QGroupBox(tr("Scale"));
        auto *s_rows = new QVBoxLayout(scale_box);
        scale_1_ = radio(tr("1:1 - Real size"), s_rows, true);
        scale_2_ = radio(tr("2:1 - Double size"), s_rows, false);
        scale_half_ = radio(tr("1:2 - Half size"), s_rows, false);
        for (QRadioButton *b : {scale_1_, scale_2_, scale_half_})
            connect(b, &QRadioButton::toggled, this, &win_print::change_pcb_scale);
        left->addWidget(scale_box);

        auto *offset_box = new QGroupBox(tr("Offset"));
        auto *f_rows = new QVBoxLayout(offset_box);
        offset_x_ = new layout_length(tr("x:"), 0, -1000000, 1000000);
        offset_y_ = new layout_length(tr("y:"), 0, -1000000, 1000000);
        // An index past the end of the paper table has no edit unit to look up and gets unit 0.
        // Once a print setup is accepted, refresh_destination() moves both offsets to the unit of
        // the chosen paper.
        const int unit = page_entry < paper_size_count ? paper_sizes[page_entry].edit_unit : 0;
        offset_x_->set_unit(unit);
        offset_y_->set_unit(unit);
        f_rows->addLayout(offset_x_);
        f_rows->addLayout(offset_y_);
        left->addWidget(offset_box);

        auto *options_box = new QGroupBox(tr("Options"));
        auto *p_rows = new QVBoxLayout(options_box);
        mirror_ = new QCheckBox(tr("X mirror?"));
        p_rows->addWidget(mirror_);
        left->addWidget(options_box);
    }

    auto *colour_box = new QGroupBox(tr("Color Mode"));
    auto *c_rows = new QVBoxLayout(colour_box);
    colour_mode_ = initial_colour_mode(*doc);
    colour_ = radio(tr("Color"), c_rows, colour_mode_ == 'C');
    gray_ = radio(tr("Grayscale"), c_rows, colour_mode_ == 'G');
    black_ = radio(tr("All colors as black"), c_rows, colour_mode_ == 'B');
    // Connected once all three buttons exist, since change_colormode() reads colour_ and gray_
    // whichever button sent the signal.
    for (QRadioButton *b : {colour_, gray_, black_})
        connect(b, &QRadioButton::toggled, this, &win_print::change_colormode);
    left->addWidget(colour_box);

    if (board_) {
        layers_ = new My_Layers(doc, globals().settings, this);
        layers_->form = 'P';
        layers_->rebuild_rows();
        layers_->fit_height();
        grid->addWidget(layers_, 0, 1);
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch();
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &win_print::accept);
    connect(cancel, &QPushButton::clicked, this, &win_print::reject);
    grid->addLayout(row, 1, 0, 1, board_ ? 2 : 1);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void win_print::refresh_destination()
{
    const int entry = paper_entry_for_page_size(printer_->pageLayout().pageSize().id());
    destination_->setText(tr("Destination format: ") + (entry >= 0 ? paper_name(entry) : QString()));
    // fit_ exists for a schematic and the offsets for a board, so the null checks pick the part
    // that applies. Paper size and dpi are both read at the printer's present resolution; mixing
    // resolutions would give a wrong factor.
    if (fit_) {
        const QSizeF paper = printer_->paperRect(QPrinter::DevicePixel).size();
        const QPointF dpi(printer_->logicalDpiX(), printer_->logicalDpiY());
        fit_->setText(fit_label(fit_factor(doc_->page_width, doc_->page_height, dpi, paper)));
    }
    if (offset_x_ && entry >= 0) {
        offset_x_->set_unit(paper_sizes[entry].edit_unit);
        offset_y_->set_unit(paper_sizes[entry].edit_unit);
    }
}

void win_print::printer_dialog()
{
    if (pdf_) {
        win_pdf_print_dialog setup(printer_, this,
                                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                       | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        if (setup.exec() != QDialog::Accepted)
            return;
    } else {
        QPrintDialog dialog(printer_, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        printer_name_->setText(printer_->printerName());
    }
    refresh_destination();
}

void win_print::change_page_orientation(bool)
{
    landscape_ = landscape_button_->isChecked();
    orientation_picture_->setPixmap(QPixmap(landscape_ ? QStringLiteral(":/Resources/landscape.png")
                                                       : QStringLiteral(":/Resources/portrait.png")));
}

void win_print::change_pcb_scale(bool)
{
    // A click toggles two buttons, the one let go and the one picked, so the slot runs twice. It
    // reads the buttons and ignores its argument, so the order of the signals does not matter.
    // With neither 2:1 nor 1:2 checked the scale is 1.0.
    scale_ = scale_2_->isChecked() ? 2.0 : scale_half_->isChecked() ? 0.5 : 1.0;
}

void win_print::change_colormode(bool)
{
    const char mode = colour_->isChecked() ? 'C' : gray_->isChecked() ? 'G' : 'B';
    // The second signal of the same click stops here. Without this check a second 'B' would save
    // the black choice as layers_before_black_, and the layers the board had before would be lost.
    if (mode == colour_mode_)
        return;
    colour_mode_ = mode;
    if (!layers_)
        return;
    // A board in black starts with its outline and the copper of one side;
    // back in colour or gray it gets the layers it had, unless the user
    // changed the black choice meanwhile.
    if (mode == 'B') {
        layers_before_black_ = printable_layers(*doc_);
        layers_for_black_ = black_print_layers(*doc_);
        set_printable_layers(*doc_, layers_for_black_);
        layers_->rebuild_rows();
    } else {
        put_back_layers();
    }
}

// An empty layers_before_black_ means that no black choice is pending, so a repeated call does
// nothing. The saved flags are dropped even when the user's own clicks are kept, so a later call
// cannot bring the old layers back over them.
void win_print::put_back_layers()
{
    if (layers_before_black_.isEmpty())
        return;
    if (printable_layers(*doc_) == layers_for_black_) {
        set_printable_layers(*doc_, layers_before_black_);
        layers_->rebuild_rows();
    }
    layers_before_black_.clear();
}

// QDialog::accept() and reject() both end here, so Ok and Cancel restore the layers alike. On Ok
// this comes after run_print(), which still needs the black choice in the document.
void win_print::done(int result)
{
    // The layers chosen for a black print belong to this print; the user's
    // own clicks stay for the next one.
    put_back_layers();
    QDialog::done(result);
}

// Covers a dialog deleted without passing through done(). layers_ is a child and is deleted later,
// by the base class, so its rows can still be rebuilt here. The document must outlive the dialog,
// since its flags are written.
win_print::~win_print()
{
    if (layers_)
        put_back_layers();
}

bool win_print::run_print(const QString &file)
{
    print_options options;
    options.scale = scale_;
    options.colour_mode = colour_mode_;
    // A schematic has no offset or mirror inputs, so these pointers are null and the defaults of
    // print_options stand. Its scale_ also stays at 1.0, as no scale buttons are made for it.
    if (board_) {
        options.offset = QPoint(offset_x_->value(), offset_y_->value());
        options.mirror = mirror_->isChecked();
    }
    if (!pdf_) {
        options.through_image = true;
        return print_document(*doc_, file_type_, *printer_, options);
    }
    // Painted into memory, then written so that a failed write keeps the old file.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool printed;
    {
        // The inner block ends the writer before bytes.data() is read below, and the buffer,
        // declared outside, outlives the writer that points to it. Paper and orientation come from
        // printer_, so accept() must have set them by now.
        QPdfWriter writer(&bytes);
        writer.setCreator(QStringLiteral("Molvex"));
        writer.setTitle(doc_->name);
        writer.setResolution(1200);
        QPageLayout layout = printer_->pageLayout();
        layout.setMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageLayout(layout);
        printed = print_document(*doc_, file_type_, writer, options);
    }
    if (!printed)
        return false;
    QString why;
    if (!write_file_safely(file, bytes.data(), &why)) {
        report_error(tr("Cannot write file %1:\n%2").arg(file, why));
        return false;
    }
    return true;
}

void win_print::accept()
{
    if (board_ && (!offset_x_->validate(tr("X")) || !offset_y_->validate(tr("Y"))))
        return;
    // Orientation is decided here from the document, the file type and the radio choice, and
    // replaces what a setup dialog left in the printer. An empty file name returns to the open
    // dialog with these printer settings already made.
    printer_->setFullPage(true);
    printer_->setPageOrientation(print_landscape(*doc_, file_type_, landscape_) ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    QString file;
    if (pdf_) {
        file = ask_pdf_file_name(this, file_hook, pdf_folder);
        if (file.isEmpty())
            return;
        printer_->setResolution(1200);
    } else {
        printer_->setResolution(300);
    }
    // Grayscale and black both make the printer gray; print_document() learns the difference from
    // options.colour_mode.
    printer_->setColorMode(colour_mode_ == 'C' ? QPrinter::Color : QPrinter::GrayScale);
    if (!run_print(file))
        return;
    // Reached only after a successful print, so a failed one leaves the former name. A paper print
    // has no file and sets it empty.
    written_file = file;
    QDialog::accept();
}
