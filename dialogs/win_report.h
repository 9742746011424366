#pragma once
// The report of Update Netlist: a list of changes, warnings and errors (or
// the success line), a separator and their counts, the pad, via and net counts, the
// active and wired ratsnest lines, and an "Ok" button.
#include <QDialog>

class QLabel;
class QListWidget;
struct netlist_report;

class win_report : public QDialog {
    Q_OBJECT
public:
    explicit win_report(QWidget *parent = nullptr);

    // A message with the warning or the error icon; the dialog counts each kind.
    // A change made as asked (a footprint added) has the information icon
    // and is not counted.
    void add_information(const QString &text);
    void add_warning(const QString &text);
    void add_error(const QString &text);
    // Fills the dialog from a report: its messages, then the success line when
    // there is none, the separator, the counts, both labels; scrolled to the end.
    void show_report(const netlist_report &report);

    int warnings() const { return warnings_; }
    int errors() const { return errors_; }

    QListWidget *list = nullptr;
    QLabel *summary = nullptr;
    QLabel *ratsnest_label = nullptr;

private:
    int warnings_ = 0;
    int errors_ = 0;
};
