/*
 * Reads settings by looking at the type the variant really holds before converting it. QVariant's
 * own conversions would turn a wrong type into an empty or zero value, which the caller could not
 * tell from a stored one. A missing key gives an invalid variant, which matches no accepted type
 * and so ends in the default too.
 */
#include "app/stored_values.h"
#include <QSettings>
#include <QVariant>

QString stored_text(const QSettings &store, const QString &key, const QString &fallback)
{
    const QVariant v = store.value(key);
    if (v.userType() == QMetaType::QString)
        return v.toString();
    return fallback;
}

bool stored_bool(const QSettings &store, const QString &key, bool fallback)
{
    const QVariant v = store.value(key);
    switch (v.userType()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // A number counts as a bool only when it is 0 or 1; a stored 2 gives the fallback.
        if (v.toLongLong() == 0) return false;
        if (v.toLongLong() == 1) return true;
        return fallback;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // An INI store hands a bool back as text. Case and outer spaces are ignored, so " True "
        // is true, while "yes" gives the fallback.
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
        if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
        return fallback;
    }
    default:
        return fallback;
    }
}

QSize stored_size(const QSettings &store, const QString &key, const QSize &fallback)
{
    const QVariant v = store.value(key);
    return v.userType() == QMetaType::QSize ? v.toSize() : fallback;
}

QPoint stored_point(const QSettings &store, const QString &key, const QPoint &fallback)
{
    const QVariant v = store.value(key);
    return v.userType() == QMetaType::QPoint ? v.toPoint() : fallback;
}

QByteArray stored_bytes(const QSettings &store, const QString &key)
{
    const QVariant v = store.value(key);
    return v.userType() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}
