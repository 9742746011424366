#pragma once
// Library Info: the symbol, footprint and vector font directories the program
// uses, each with a button that hands the folder's URL to the desktop
// services (the system's file browser shows it).
#include <QDialog>
#include <QString>

class QLineEdit;
class QToolButton;

struct library_directories {
    QString symbols;
    QString footprints;
    QString vector_font;
};

class win_library_info : public QDialog {
    Q_OBJECT
public:
    win_library_info(QWidget *parent, Qt::WindowFlags flags, const library_directories &dirs);

    QLineEdit *fields[3] = {nullptr, nullptr, nullptr};
    QToolButton *buttons[3] = {nullptr, nullptr, nullptr};

public slots:
    void change_ssf_directory();
    void change_pff_directory();
    void change_ivf_directory();

private:
    library_directories dirs_;
};
