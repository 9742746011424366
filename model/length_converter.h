#pragma once
// The length unit converter: one typed length shown in the nine converter
// units, worked out in microns with single-precision floats, as the
// converter window and `molvex-cli convert` show it.
#include <QString>
#include <QVector>

// Index of a converter unit by its name ("cm" ... "yards"), -1 when unknown.
int converter_unit_index(const QString &name);

// Whether the converter's value field takes this text as typed: the field's
// pattern accepts it or could still accept it with more typing ("1", "2,",
// the empty text); false for anything else ("-1", "1e3", "1.2.3").
bool converter_text_allowed(const QString &text);

// The field's text as a number: "," and "." both mark the decimals; a text
// that is no number (empty, ".") reads as 0.
float converter_text_value(const QString &text);

struct converter_row {
    int unit;         // index into converter_units
    QString value;    // the shown number ("0.1", "39.3701")
};

// The rows in the window's order (metric: cm, dm, metre, micron, mm, then
// imperial: feet, inch, thou, yards) for a value in the given unit: each is
// value x factor(unit) / factor(row), in single precision, shown in the 'g'
// format with six significant digits.
QVector<converter_row> converter_rows(float value, int unit);
// The metric rows come first; this many of them.
constexpr int converter_metric_rows = 5;
