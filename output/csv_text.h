#pragma once
// Comma-separated text as spreadsheets and board houses read it: fields
// joined by ",", a field holding a comma, a double quote, a line break or
// a leading or trailing space put in double quotes (its quotes doubled),
// lines ended with CR LF, UTF-8.
#include <QByteArray>
#include <QString>
#include <QStringList>

// One field as written.
QString csv_field(const QString &text);
// One line with its CR LF.
QString csv_line(const QStringList &fields);
