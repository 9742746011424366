#pragma once
// Reading the settings store defensively: a value that is missing, of the
// wrong type or unreadable gives the default.
#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

class QSettings;

QString stored_text(const QSettings &store, const QString &key, const QString &fallback);
bool stored_bool(const QSettings &store, const QString &key, bool fallback);
QSize stored_size(const QSettings &store, const QString &key, const QSize &fallback = QSize());
QPoint stored_point(const QSettings &store, const QString &key, const QPoint &fallback = QPoint());
QByteArray stored_bytes(const QSettings &store, const QString &key);
