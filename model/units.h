#pragma once
// The internal length unit (1/100000 inch), the display units, number forms
// used in files, the paper table and the shared input validators.
#include <QString>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegExp>

namespace units {
constexpr int per_thou = 100;
constexpr int per_inch = 100000;
constexpr int per_mm = 3937;
constexpr int scene_limit = 2000000;   // every scene spans -limit .. +limit in x and y
}

struct length_unit {
    const char *name;
    float factor;     // internal units per display unit
    int decimals;
};

constexpr int length_unit_count = 6;
extern const length_unit length_units[length_unit_count];

// Index of the named unit; a name not in the table gives 0 ("mm").
int unit_index(const QString &name);
QString unit_name(int unit);

QString length_to_text(double value, int unit);
int text_to_length(const QString &text, int unit);

// File number forms (always internal units).
QString point_to_text(int x, int y);
QString point_to_text(const QPoint &p);
// Splits at ","; a missing or non-numeric coordinate reads as 0. ok is false
// when the text is not two integers.
QPoint text_to_point(const QString &text, bool *ok = nullptr);
QString points_to_text(const QPolygon &points);
QPolygon text_to_points(const QString &text, bool *ok = nullptr);
inline QString bool_to_text(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
// "Y" or "N"; anything else sets ok to false and gives false.
bool text_to_bool(const QString &text, bool *ok);
QString real_to_text(double v);
double text_to_real(const QString &text, bool *ok = nullptr);
// Schematic pen widths are stored as words.
QString pen_width_to_word(double width);
double word_to_pen_width(const QString &word);

// Normalised rectangle of two corner points.
QRect normalised_rect(int x1, int y1, int x2, int y2);

struct paper_size {
    const char *name;
    int long_side;
    int short_side;
    int page_size;   // QPagedPaintDevice::PageSize value
    int edit_unit;   // index into the unit table: 0 mm, 1 inch
};
constexpr int paper_size_count = 24;
extern const paper_size paper_sizes[paper_size_count];

struct converter_unit {
    const char *name;
    float microns;
};
constexpr int converter_unit_count = 9;
extern const converter_unit converter_units[converter_unit_count];

// The input patterns, built once and shared.
namespace validators {
const QRegExp &signed_length();      // coordinates
const QRegExp &unsigned_length();    // values >= 0
const QRegExp &zoom_percent();
const QRegExp &converter_value();
const QRegExp &small_positive();     // 1..9999
const QRegExp &list_name();          // names kept in ";"-joined lists
}
