#pragma once
// The length unit converter: one typed length shown in nine units at once
// (model/length_converter.h does the arithmetic). It changes no document.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class win_converter : public QDialog {
    Q_OBJECT
public:
    explicit win_converter(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QLineEdit *value_field = nullptr;
    QComboBox *unit_box = nullptr;
    // Per row in the window's order (cm, dm, metre, micron, mm, feet, inch,
    // thou, yards): the value label and the unit-name label.
    QLabel *value_labels[9] = {};
    QLabel *unit_labels[9] = {};

public slots:
    void T_edited(const QString &stringa);
    void U_change(int inutile);

private:
    void compute();
};
