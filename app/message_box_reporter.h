#pragma once
// Shows the program's messages and questions as modal message boxes.
#include "model/report.h"

class message_box_reporter : public reporter {
public:
    void show(report_kind kind, const QString &title, const QString &text) override;
    int ask(report_kind kind, const QString &title, const QString &text,
            const QStringList &buttons, int default_button, int escape_button) override;
};
