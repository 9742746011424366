#pragma once
// File > Print... and Print to PDF for a schematic, board, symbol file or
// footprint file: paper, orientation, scale, offset, mirror, colour mode and
// the printable layers, then the print itself (render/print_document.h).
// "PDF Page Setup" chooses the paper of the PDF printer.
#include "dialogs/file_dialogs.h"
#include <QDialog>
#include <QVector>

class QCheckBox;
class QLabel;
class QPrinter;
class QRadioButton;
class layout_length;
class layout_size;
class My_Layers;
struct myDocument;

// The name of a new PDF file, asked with a save dialog that adds ".pdf"
// itself; where ".pdf" still has to be added and that file exists, the user
// is asked "File already exists. Overwrite?" and No gives no name. hook
// (tests) answers instead of the dialog.
// The dialog starts in directory, or in the project folder when it is empty.
QString ask_pdf_file_name(QWidget *parent, const file_dialog_fn &hook = file_dialog_fn(),
                          const QString &directory = QString());

class win_pdf_print_dialog : public QDialog {
    Q_OBJECT
public:
    win_pdf_print_dialog(QPrinter *printer, QWidget *parent, Qt::WindowFlags flags);
    layout_size *size_input() const { return size_; }
public slots:
    void accept() override;
private:
    QPrinter *printer_;
    layout_size *size_ = nullptr;
};

class win_print : public QDialog {
    Q_OBJECT
public:
    // printer: the PDF printer or the print printer, kept by the caller.
    win_print(myDocument *doc, int file_type, QPrinter *printer, bool pdf, QWidget *parent, Qt::WindowFlags flags);
    ~win_print() override;

    double scale_factor() const { return scale_; }
    char colour_mode() const { return colour_mode_; }
    QLabel *fit_label_widget() const { return fit_; }
    QLabel *destination_label() const { return destination_; }
    QLabel *original_label() const { return original_; }
    My_Layers *layers() const { return layers_; }
    layout_length *offset_x() const { return offset_x_; }
    layout_length *offset_y() const { return offset_y_; }
    QCheckBox *mirror_box() const { return mirror_; }
    // Tests: answers the PDF file dialog; and where the PDF is written.
    file_dialog_fn file_hook;
    // Where the PDF file dialog starts (empty: the project folder), and the
    // PDF the last Ok wrote.
    QString pdf_folder;
    QString written_file;

public slots:
    void printer_dialog();
    void change_page_orientation(bool checked);
    void change_pcb_scale(bool checked);
    void change_colormode(bool checked);
    void accept() override;
    void done(int result) override;

private:
    void refresh_destination();
    void put_back_layers();
    bool run_print(const QString &file);

    myDocument *doc_;
    int file_type_;
    QPrinter *printer_;
    bool pdf_;
    bool board_;
    double scale_ = 1.0;
    bool landscape_ = false;
    char colour_mode_ = 'B';
    QLabel *printer_name_ = nullptr;
    QLabel *original_ = nullptr;
    QLabel *destination_ = nullptr;
    QLabel *fit_ = nullptr;
    QLabel *orientation_picture_ = nullptr;
    QRadioButton *portrait_ = nullptr, *landscape_button_ = nullptr;
    QRadioButton *scale_1_ = nullptr, *scale_2_ = nullptr, *scale_half_ = nullptr;
    QRadioButton *colour_ = nullptr, *gray_ = nullptr, *black_ = nullptr;
    layout_length *offset_x_ = nullptr;
    layout_length *offset_y_ = nullptr;
    QCheckBox *mirror_ = nullptr;
    My_Layers *layers_ = nullptr;
    // The printable flags before "All colors as black" chose its own, and
    // the ones it chose.
    QVector<bool> layers_before_black_, layers_for_black_;
};
