/*
 * Converts a typed length into a row for each unit, going through microns as the common measure.
 */
#include "model/length_converter.h"
#include "model/units.h"
#include <QRegExpValidator>

int converter_unit_index(const QString &name)
{
    for (int i = 0; i < converter_unit_count; ++i)
        if (name == QLatin1String(converter_units[i].name))
            return i;
    return -1;
}

bool converter_text_allowed(const QString &text)
{
    QRegExpValidator validator(validators::converter_value());
    QString copy = text;
    int pos = 0;
    // Intermediate input passes too, so a half-typed number is not refused.
    return validator.validate(copy, pos) != QValidator::Invalid;
}

float converter_text_value(const QString &text)
{
    QString t = text;
    // A decimal comma works like a point: "2,5" gives 2.5, and unparsable text gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const float v = t.toFloat(&ok);
    return ok ? v : 0.0f;
}

QVector<converter_row> converter_rows(float value, int unit)
{
    // Display order, separate from the table's; each name must exist in converter_units, as the
    // lookup result is used unchecked as an index.
    static const char *const order[converter_unit_count] = {"cm",   "dm",   "metre", "micron", "mm",
                                                            "feet", "inch", "thou",  "yards"};
    QVector<converter_row> rows;
    if (unit < 0 || unit >= converter_unit_count)
        return rows;
    const float microns = value * converter_units[unit].microns;
    for (const char *name : order) {
        const int row = converter_unit_index(QLatin1String(name));
        const float shown = microns / converter_units[row].microns;
        rows.append({row, QStringLiteral("%1").arg(double(shown), 0, 'g', 6)});
    }
    return rows;
}
