/*
 * Writes CSV lines by quoting each field on its own before the separators go in.
 */
#include "output/csv_text.h"

QString csv_field(const QString &text)
{
    bool quote = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    if (!quote)
        return text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // as well: 5" becomes "5""".
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString csv_line(const QStringList &fields)
{
    QString out;
    for (int i = 0; i < fields.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += csv_field(fields[i]);
    }
    out += QLatin1String("\r\n");
    return out;
}
