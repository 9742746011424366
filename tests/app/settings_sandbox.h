#pragma once
// Points the settings store at a temporary folder for the whole test program,
// so no test reads or writes the user's real settings. Create it in
// initTestCase, before any QSettings object exists.
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

class settings_sandbox {
public:
    settings_sandbox()
    {
        QStandardPaths::setTestModeEnabled(true);
        for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(f, QSettings::UserScope, dir_.path() + QStringLiteral("/user"));
            QSettings::setPath(f, QSettings::SystemScope, dir_.path() + QStringLiteral("/system"));
        }
    }
    bool ok() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // The file the program's store ("Varno", "Molvex") lives in.
    QString store_file() const { return QSettings(QStringLiteral("Varno"), QStringLiteral("Molvex")).fileName(); }
    // Empties the program's store.
    static void clear()
    {
        QSettings s(QStringLiteral("Varno"), QStringLiteral("Molvex"));
        s.clear();
        s.sync();
    }

private:
    QTemporaryDir dir_;
};
