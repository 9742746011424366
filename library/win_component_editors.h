#pragma once
// The two small editors of the component dialog: one ungated pin (pin number
// and net) and one device (device name and footprint file), and the footprint
// choice they and the dialog share.
#include "library/win_add_component.h"
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QToolButton;
struct myComponent;

// Runs a modal sub-dialog and gives its result; unset: the dialog's exec().
using dialog_runner = std::function<int(QDialog &)>;
int run_modal(const dialog_runner &run, QDialog &d);

// The library browser in "Choose a footprint" mode with current pre-selected.
// When a footprint is chosen: if it reads and symbol (when given) does not fit
// it, the warning "Wrong footprint: pad numbers incompatible." is shown and
// false returned; otherwise path takes the chosen path (relative to the
// footprint folder) and true is returned. A footprint that cannot be read is
// accepted unchecked.
bool choose_footprint(QWidget *parent, const library_folders &folders, const QString &current,
                      const myComponent *symbol, const dialog_runner &run, QString &path);

// One ungated pin: "Pin" (1 to 9999) and "Net" (no ";"). Ok checks, in this
// order, a pin below 1 ("Invalid Pin. Change it."), an empty net ("Invalid
// Net. Change it.") and a pin number among taken_pins ("Duplicated Pin.
// Change it."); a refusal keeps the dialog open.
class win_ungated_pins_edit : public QDialog {
    Q_OBJECT
public:
    // row: the table row edited, -1 for a new pin. taken_pins: numbers of the
    // pins (kind 8) an ungated pin may not take.
    win_ungated_pins_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &pin, const QString &net,
                          const QList<int> &taken_pins = QList<int>());

    QString pin() const;
    QString net() const;
    int row() const { return row_; }

    QLineEdit *pin_edit = nullptr;
    QLineEdit *net_edit = nullptr;

public slots:
    void accept() override;

private:
    int row_;
    QList<int> taken_;
};

// One device of a symbol file: "Device" and "Footprint" (no ";") with a
// folder button. Ok refuses an empty device ("Invalid Device. Change it.")
// and an empty footprint or one holding ";" ("Invalid Footprint. Change
// it."): such a device could not be read back from the devices text.
class win_devices_edit : public QDialog {
    Q_OBJECT
public:
    // symbol: what the chosen footprint must fit (a scratch copy of the
    // edited component; nullptr: no check).
    win_devices_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &device,
                     const QString &footprint, const library_folders &folders = library_folders(),
                     const myComponent *symbol = nullptr);

    QString device() const;
    QString footprint() const;
    int row() const { return row_; }

    QLineEdit *device_edit = nullptr;
    QLineEdit *footprint_edit = nullptr;
    QToolButton *folder_button = nullptr;
    // Runs the library browser; unset: exec().
    dialog_runner run_dialog;

public slots:
    void change_footprint();
    void accept() override;

private:
    int row_;
    library_folders folders_;
    const myComponent *symbol_;
};
