// Tools > Import Library...: KiCad footprint folders (.pretty) or symbol
// libraries (.kicad_sym) into the program's library (Library/PCB/NAME,
// Library/SDT/NAME) or a folder the user chooses. The work runs in
// io/library_import; this slot asks, shows the progress with Cancel, asks
// before replacing a file and ends with the report.
#include "app/win_main.h"
#include "dialogs/file_dialogs.h"
#include "io/library_import.h"
#include "model/globals.h"
#include "model/report.h"
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The .pretty folders a chosen folder stands for: itself, or those inside it.
QStringList pretty_folders(const QString &folder)
{
    if (folder.endsWith(QLatin1String(".pretty"), Qt::CaseInsensitive))
        return {folder};
    QStringList out;
    for (const QString &d : QDir(folder).entryList({QStringLiteral("*.pretty")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out << QDir(folder).filePath(d);
    return out;
}

// Symbol library files, or a folder (folder set), chosen by the user; through
// the window's file seam when a test has set it (one path, "" when cancelled).
QStringList choose_sources(QWidget *parent, const file_dialog_fn &hook, bool folder, const QString &filter)
{
    const QString title = QCoreApplication::translate("win_main", "Import Library");
    if (hook) {
        const QString path = hook(false, title, QString(), folder ? QString() : filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    if (folder) {
        const QString path = QFileDialog::getExistingDirectory(parent, title);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

} // namespace

void win_main::tools_import_library()
{
    end_tool_operation();
    const app_state &g = globals();
    const int kind = report_ask(tr("Import footprints (a .pretty folder, or a folder holding several) or symbol "
                                   "libraries (.kicad_sym files)?"),
                                {tr("Footprints"), tr("Symbols"), tr("Cancel")}, 0, 2, tr("Import Library"));
    if (kind != 0 && kind != 1)
        return;
    const bool symbols = kind == 1;
    QStringList sources;
    if (symbols) {
        sources = choose_sources(this, file_dialog, false, tr("Symbol libraries (*.kicad_sym)"));
    } else {
        const QStringList chosen = choose_sources(this, file_dialog, true, QString());
        if (chosen.isEmpty())
            return;
        const QString folder = chosen.first();
        sources = pretty_folders(folder);
        if (sources.isEmpty()) {
            report_warning(tr("%1 holds no .pretty folder.").arg(folder));
            return;
        }
    }
    if (sources.isEmpty())
        return;

    const QString library = symbols ? g.symbol_library_dir : g.footprint_library_dir;
    QString out_dir = library;
    const int where = report_ask(tr("Import into the library folder %1 (one folder per library) or into a folder "
                                    "you choose?").arg(QDir::toNativeSeparators(library)),
                                 {tr("Library"), tr("Choose Folder..."), tr("Cancel")}, 0, 2, tr("Import Library"));
    if (where == 1) {
        const QStringList chosen = choose_sources(this, file_dialog, true, QString());
        if (chosen.isEmpty())
            return;
        out_dir = chosen.first();
    } else if (where != 0) {
        return;
    }

    import_options options;
    options.footprint_folder = g.footprint_library_dir;
    int replace_all = -1;   // -1 ask, 0 keep all, 1 replace all
    QRect place;
    const QString label = tr("Importing library...");
    std::unique_ptr<progress> bar = report_progress(label);
    options.overwrite = [&](const QString &path) {
        if (replace_all >= 0)
            return replace_all == 1;
        // The progress window goes while the question stands, so the
        // question is on top and its buttons answer; it comes back after.
        bar.reset();
        const int a = current_reporter().ask_placed(
            report_kind::question, tr("Import Library"), tr("%1 exists. Replace it?").arg(QDir::toNativeSeparators(path)),
            {tr("Replace"), tr("Replace All"), tr("Keep"), tr("Keep All")}, 2, 2, place);
        if (a == 1 || a == 3)
            replace_all = a == 1 ? 1 : 0;
        bar = report_progress(label);
        return a == 0 || a == 1;
    };
    options.progress = [&](int done, int total) { return bar->advance(done, total); };
    const import_result r = symbols ? import_symbols(sources, out_dir, options)
                                    : import_footprints(sources, out_dir, options);
    bar.reset();

    // The report: totals on top, one line per item below.
    QStringList lines;
    for (const import_line &l : r.lines)
        lines << l.text();
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Import Library"));
    auto *layout = new QVBoxLayout(&dialog);
    QString head = r.totals();
    if (r.cancelled)
        head += tr(" (cancelled)");
    if (!r.folders.isEmpty())
        head += QLatin1Char('\n') + tr("Written into %1.").arg(QDir::toNativeSeparators(out_dir));
    layout->addWidget(new QLabel(head, &dialog));
    auto *text = new QPlainTextEdit(lines.join(QLatin1Char('\n')), &dialog);
    text->setObjectName(QStringLiteral("import_report"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMinimumSize(720, 360);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (run_dialog)
        run_dialog(dialog);
    else
        dialog.exec();
}
