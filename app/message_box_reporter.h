#pragma once
// Shows the program's messages and questions as modal message boxes.
#include "model/report.h"

class message_box_reporter : public reporter {
public:
    void show(report_kind kind, const QString &title, const QString &text) override;
    int ask(report_kind kind, const QString &title, const QString &text,
            const QStringList &buttons, int default_button, int escape_button) override;
    int ask_placed(report_kind kind, const QString &title, const QString &text, const QStringList &buttons,
                   int default_button, int escape_button, QRect &place) override;
    // A progress dialog with Cancel that appears once the work has run for
    // half a second; quick work shows nothing.
    std::unique_ptr<progress> start_progress(const QString &label) override;
};
