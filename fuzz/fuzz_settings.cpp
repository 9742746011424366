// Fuzz target of the settings store's values: each input is the text of the
// store's file (INI). The user's general defaults are loaded from it and
// applied, the window's defensive readers read every key, and the defaults,
// saved into a fresh store and loaded again, give the same settings.
#include "app/stored_values.h"
#include "fuzz_support.h"
#include "model/settings.h"
#include "model/settings_values.h"
#include <QSettings>

namespace {
design_settings *factory = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start(false);
    factory = new design_settings;
    factory->fill_names();
    factory->reset_to_factory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::scratch().filePath(QStringLiteral("store.ini"));
    const QString copy = fuzz::scratch().filePath(QStringLiteral("copy.ini"));
    QFile::remove(copy);
    if (!fuzz::write_bytes(file, fuzz::bytes_of(data, size)))
        return 0;
    QSettings store(file, QSettings::IniFormat);

    design_settings loaded = *factory;
    loaded.load_general_defaults(store);
    loaded.apply();
    loaded.collect();
    const QStringList texts = setting_texts(loaded);

    // Stored and read again, the defaults stay as they were loaded.
    {
        QSettings fresh(copy, QSettings::IniFormat);
        loaded.save_general_defaults(fresh);
        fresh.sync();
    }
    QSettings fresh(copy, QSettings::IniFormat);
    design_settings again = *factory;
    again.load_general_defaults(fresh);
    again.apply();
    again.collect();
    fuzz::check(setting_texts(again) == texts);

    // What the window reads without a design setting behind it.
    for (const QString &key : store.allKeys()) {
        (void)stored_text(store, key, QStringLiteral("x"));
        (void)stored_bool(store, key, true);
        (void)stored_size(store, key, QSize(1, 1));
        (void)stored_point(store, key);
        (void)stored_bytes(store, key);
    }
    for (const char *key : {"win_state", "win_geometry", "recent_file_1", "y_axis_is_up", "measure_unit",
                            "autosave_minutes"}) {
        (void)stored_text(store, QString::fromLatin1(key), QString());
        (void)stored_bytes(store, QString::fromLatin1(key));
    }
    double grid = 0;
    for (const QString &key : store.childKeys())
        (void)read_grid_size(key, grid);
    return 0;
}
