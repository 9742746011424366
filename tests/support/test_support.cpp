/*
 * Resets the globals around each test and finds source files, where MOLVEX_SOURCE_DIR overrides
 * the compiled-in root.
 */
#include "support/test_support.h"
#include <QDir>

test_state::test_state() : guard_(&reporter)
{
    reset_globals();
}

test_state::~test_state()
{
    reset_globals();
}

QString source_path(const QString &relative)
{
    QString root = qEnvironmentVariable("MOLVEX_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(MOLVEX_SOURCE_DIR_FALLBACK);
    return QDir(root).filePath(relative);
}
