/*
 * Two small dialogs that edit one pair of values each, plus the footprint choice that opens the
 * library browser. The text fields limit what can be typed, and accept() checks the values again
 * before it closes the dialog; a refused Ok shows a warning and keeps it open. Nothing is written
 * back to a component or file here: the caller reads the getters after Accepted and takes the
 * values over. A dialog_runner, when set, stands in for exec().
 */
#include "library/win_component_editors.h"
#include "dialogs/ok_cancel_row.h"
#include "model/component.h"
#include "model/report.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString molvex_title = QStringLiteral("Molvex");

QLineEdit *line_edit(QWidget *parent, const QString &text, const QString &pattern)
{
    auto *e = new QLineEdit(text, parent);
    // The validator belongs to the field and goes with it. It limits typing but not text given to
    // the constructor or to setText(), and it lets an empty field stand, which is why accept()
    // tests again.
    e->setValidator(new QRegExpValidator(QRegExp(pattern), e));
    return e;
}

} // namespace

int run_modal(const dialog_runner &run, QDialog &d)
{
    return run ? run(d) : d.exec();
}

bool choose_footprint(QWidget *parent, const library_folders &folders, const QString &current,
                      const myComponent *symbol, const dialog_runner &run, QString &path)
{
    win_add_component browser(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, true, false,
                              folders);
    browser.select_footprint(current);
    if (run_modal(run, browser) != QDialog::Accepted)
        return false;
    const QString chosen = browser.selected_path();
    // A custom runner can report Accepted while a folder row or no row is current, which leaves
    // the path empty.
    if (chosen.isEmpty())
        return false;
    // The browser has read the chosen file into its preview already.
    const library_picture &read = browser.chosen();
    // An unreadable footprint skips the check, and read.component is dereferenced behind
    // read.ok(). path is still untouched at this point, so a refusal leaves the caller's value as
    // it was.
    if (read.ok() && symbol && !symbol->fits(*read.component)) {
        report_warning(QObject::tr("Wrong footprint: pad numbers incompatible."), QObject::tr("Warning"));
        return false;
    }
    path = chosen;
    return true;
}

// ---------------------------------------------------------------- ungated pin

win_ungated_pins_edit::win_ungated_pins_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &pin,
                                             const QString &net, const QList<int> &taken_pins)
    : QDialog(parent, flags), row_(row), taken_(taken_pins)
{
    setModal(true);
    setWindowTitle(tr("Ungated Pin"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(tr("Pin"), this));
    // No leading zero and at most four digits: 1 and 9999 pass, 0 and 10000 cannot be typed.
    pin_edit = line_edit(this, pin, QStringLiteral("[1-9]\\d{0,3}"));
    top->addWidget(pin_edit);
    top->addWidget(new QLabel(tr("Net"), this));
    net_edit = line_edit(this, net, QStringLiteral("[^;]+"));
    top->addWidget(net_edit);
    top->addLayout(ok_cancel_row(this));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString win_ungated_pins_edit::pin() const { return pin_edit->text(); }
QString win_ungated_pins_edit::net() const { return net_edit->text(); }

void win_ungated_pins_edit::accept()
{
    // toInt() gives 0 for an empty or non-numeric text, so the test below 1 refuses those as well.
    const int number = pin_edit->text().toInt();
    if (number < 1) {
        report_warning(tr("Invalid Pin. Change it."), molvex_title);
        return;
    }
    // Blanks alone satisfy the field's pattern, hence the trimmed test; the text itself keeps its
    // blanks.
    if (net_edit->text().trimmed().isEmpty()) {
        report_warning(tr("Invalid Net. Change it."), molvex_title);
        return;
    }
    if (taken_.contains(number)) {
        report_warning(tr("Duplicated Pin. Change it."), molvex_title);
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- device

win_devices_edit::win_devices_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &device,
                                   const QString &footprint, const library_folders &folders,
                                   const myComponent *symbol)
    : QDialog(parent, flags), row_(row), folders_(folders), symbol_(symbol)
{
    setModal(true);
    setWindowTitle(tr("Device"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(tr("Device"), this));
    device_edit = line_edit(this, device, QStringLiteral("[^;]+"));
    top->addWidget(device_edit);
    top->addWidget(new QLabel(tr("Footprint"), this));
    auto *row_layout = new QHBoxLayout;
    footprint_edit = line_edit(this, footprint, QStringLiteral("[^;]+"));
    footprint_edit->setMinimumWidth(300);
    folder_button = new QToolButton(this);
    folder_button->setIcon(QIcon(QStringLiteral(":/Resources/folder_explore.png")));
    folder_button->setAutoRaise(true);
    row_layout->addWidget(footprint_edit);
    row_layout->addWidget(folder_button);
    top->addLayout(row_layout);
    top->addLayout(ok_cancel_row(this));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(folder_button, &QToolButton::clicked, this, &win_devices_edit::change_footprint);
}

QString win_devices_edit::device() const { return device_edit->text(); }
QString win_devices_edit::footprint() const { return footprint_edit->text(); }

void win_devices_edit::change_footprint()
{
    QString path;
    // symbol_ is read here, while the dialog is open, so the caller has to keep that component
    // alive until the dialog has closed.
    if (choose_footprint(this, folders_, footprint_edit->text(), symbol_, run_dialog, path))
        footprint_edit->setText(path);
}

void win_devices_edit::accept()
{
    if (device_edit->text().trimmed().isEmpty()) {
        report_warning(tr("Invalid Device. Change it."), molvex_title);
        return;
    }
    const QString f = footprint_edit->text();
    // The semicolon is tested again because change_footprint() fills the field with setText(),
    // which the validator does not restrain.
    if (f.trimmed().isEmpty() || f.contains(QLatin1Char(';'))) {
        report_warning(tr("Invalid Footprint. Change it."), molvex_title);
        return;
    }
    QDialog::accept();
}
