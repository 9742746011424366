#pragma once
// Shared helpers for the tests: a fresh process state and a scripted reporter.
#include "model/globals.h"
#include "model/report.h"
#include <QString>

// Resets the process-wide state and installs a scripted reporter for the
// lifetime of the fixture.
class test_state {
public:
    test_state();
    ~test_state();
    scripted_reporter reporter;
private:
    reporter_guard guard_;
};

// Path of a file in the source tree.
QString source_path(const QString &relative);
