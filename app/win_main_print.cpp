// File > Print... and Print to PDF. The two printers live as long as the
// window, so their paper and orientation carry over from one print to the
// next; information pages print their own text.
#include "app/win_main.h"
#include "app/output_folders.h"
#include "dialogs/win_print.h"
#include "model/document.h"
#include "model/globals.h"
#include <QFileInfo>
#include <QPrintDialog>
#include <QStatusBar>
#include <QPrinter>
#include <QTextEdit>

namespace {

// The printers of one window: made on first use, dropped with the window.
class window_printers : public QObject {
public:
    explicit window_printers(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("window_printers")); }
    QPrinter *get(bool pdf)
    {
        std::unique_ptr<QPrinter> &p = pdf ? pdf_ : print_;
        if (!p) {
            p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (pdf)
                p->setOutputFormat(QPrinter::PdfFormat);
        }
        return p.get();
    }

private:
    std::unique_ptr<QPrinter> print_, pdf_;
};

QPrinter *printer_of(QObject *window, bool pdf)
{
    auto *printers = window->findChild<window_printers *>(QStringLiteral("window_printers"), Qt::FindDirectChildrenOnly);
    if (!printers)
        printers = new window_printers(window);
    return printers->get(pdf);
}

} // namespace

void win_main::run_print_dialog(bool pdf)
{
    end_tool_operation();
    app_state &g = globals();
    if (!g.current_document)
        return;
    // A board prints its planes filled as they stand now.
    if (!refill_planes_for_output())
        return;
    win_print dialog(g.current_document, g.open_file_type, printer_of(this, pdf), pdf, this,
                     Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint);
    dialog.file_hook = file_dialog;
    const QString project = current_path();
    // The PDF goes where this project's last PDF went, else beside the project.
    if (pdf)
        dialog.pdf_folder = remembered_output_folder(
            store(), project, output_kind::pdf, project.isEmpty() ? QString() : QFileInfo(project).absolutePath());
    const int result = run_dialog ? run_dialog(dialog) : dialog.exec();
    if (pdf && result == QDialog::Accepted && !dialog.written_file.isEmpty()) {
        remember_output_folder(store(), project, output_kind::pdf, QFileInfo(dialog.written_file).absolutePath());
        statusBar()->showMessage(output_written_message(output_kind::pdf, 1, 1, dialog.written_file));
    }
}

void win_main::file_print()
{
    if (QTextEdit *page = current_info_page) {
        if (!tabs || tabs->currentWidget() == page) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setFullPage(true);
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() == QDialog::Accepted)
                page->document()->print(&printer);
            return;
        }
    }
    run_print_dialog(false);
}

void win_main::file_print_to_pdf()
{
    if (QTextEdit *page = current_info_page) {
        if (!tabs || tabs->currentWidget() == page) {
            const QString name = ask_pdf_file_name(this, file_dialog);
            if (name.isEmpty())
                return;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(name);
            page->document()->print(&printer);
            return;
        }
    }
    run_print_dialog(true);
}
