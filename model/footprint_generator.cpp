/*
 * Turns a family key and option values into a finished library footprint. A table of families
 * gives the options with their defaults and limits. generate_footprint completes and checks the
 * values, then lets the family's layout function place pads and silk in millimetres. From that
 * layout it derives the courtyard and writes everything into a new document in integer units. The
 * order matters: layout functions rely on values already checked against one another, and silk is
 * clipped only once the pads are final. A failure comes back as text in the result's error field.
 */
#include "model/footprint_generator.h"
#include "model/component.h"
#include "model/document.h"
#include "model/settings.h"
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------- families

generator_option len(const char *key, const char *label, double value, double min, double max)
{
    // The third field marks a length in millimetres: complete() picks the error wording by it and
    // skips the whole-number test. Labels need fromUtf8 because some hold the ± sign.
    return {QLatin1String(key), QString::fromUtf8(label), true, value, min, max};
}
// Tolerances share the range 0 to 5 mm whatever their default. reader::t finds one by adding -tol
// to the key of its length, so a tolerance for body-width has to be named body-width-tol; under
// another name it would read as zero.
generator_option tol(const char *key, const char *label, double value)
{
    return {QLatin1String(key), QString::fromUtf8(label), true, value, 0.0, 5.0};
}
// Value and limits are stored as doubles like the lengths. The false flag is what makes complete()
// turn down a fraction such as 7.5 pins.
generator_option count(const char *key, const char *label, int value, int min, int max)
{
    return {QLatin1String(key), QString::fromUtf8(label), false, double(value), double(min), double(max)};
}

// The two chip families differ only in the default height, 0.7 against 1.25 mm. Height has no
// effect on the lands or silk; it goes into the name.
QVector<generator_option> chip_options(double height)
{
    return {len("body-length", "Body length", 2.0, 0.2, 20), tol("body-length-tol", "Body length ±", 0.1),
            len("body-width", "Body width", 1.25, 0.1, 20),  tol("body-width-tol", "Body width ±", 0.1),
            len("terminal", "Terminal length", 0.5, 0.05, 5), tol("terminal-tol", "Terminal length ±", 0.2),
            len("height", "Height", height, 0.05, 20)};
}

// The options of the gull-wing and no-lead packages with rows of leads.
QVector<generator_option> row_options(int pins, int min_pins, int max_pins, double pitch, double span, double span_tol,
                                      double foot, double foot_tol, double width, double width_tol)
{
    // Pins and pitch carry no tolerance: the land calculation takes span, lead length and lead
    // width as toleranced values, while the pitch sets where pads go and how wide they may be.
    // Callers append body, height and pad-gap options of their own.
    return {count("pins", "Pins", pins, min_pins, max_pins),
            len("pitch", "Pitch", pitch, 0.3, 5),
            len("lead-span", "Lead span", span, 0.5, 60),      tol("lead-span-tol", "Lead span ±", span_tol),
            len("lead-length", "Lead length", foot, 0.1, 5),   tol("lead-length-tol", "Lead length ±", foot_tol),
            len("lead-width", "Lead width", width, 0.1, 5),    tol("lead-width-tol", "Lead width ±", width_tol)};
}

// Shared by soic, sot23, qfp and qfn. It is constructed at run time during static initialisation
// and read by make_families, so footprint_families() must not be called from another file's static
// initialiser, which could run first.
const generator_option pad_gap = len("pad-gap", "Least pad gap", 0.26, 0.1, 1);

// A family is key, title, folder and options. Keys are matched as text in relation_error, name_of,
// alias_of and generate_footprint, so a new family needs its branches there. Defaults have to lie
// within their own ranges and pass relation_error too, because complete() starts from them and
// checks the finished set.
QVector<footprint_family> make_families()
{
    QVector<footprint_family> f;
    f.append({QStringLiteral("chip-resistor"), QStringLiteral("Chip resistor"), QStringLiteral("Chip"), chip_options(0.7)});
    f.append({QStringLiteral("chip-capacitor"), QStringLiteral("Chip capacitor"), QStringLiteral("Chip"), chip_options(1.25)});

    // The list o is reused from family to family. append stores its own copy, so assigning to o
    // later leaves the earlier families as they were.
    QVector<generator_option> o = row_options(8, 4, 64, 1.27, 6.0, 0.2, 0.835, 0.435, 0.41, 0.1);
    o << len("body-length", "Body length", 4.9, 1, 60) << len("body-width", "Body width", 3.9, 0.5, 60)
      << len("height", "Height", 1.75, 0.1, 20) << pad_gap;
    f.append({QStringLiteral("soic"), QStringLiteral("SOIC"), QStringLiteral("SOIC"), o});

    o = row_options(5, 3, 6, 0.95, 2.8, 0.2, 0.45, 0.15, 0.4, 0.1);
    o << len("body-length", "Body length", 2.9, 1, 10) << len("body-width", "Body width", 1.6, 0.5, 10)
      << len("height", "Height", 1.45, 0.1, 10) << pad_gap;
    f.append({QStringLiteral("sot23"), QStringLiteral("SOT-23 (3, 5, 6 pins)"), QStringLiteral("SOT"), o});

    // There is no pins option because sot223() places three leads and a tab whatever the values.
    // There is no pad-gap either, so gull_lands leaves the width of these lands as calculated.
    o = {len("pitch", "Pitch", 2.3, 0.5, 5),
         len("lead-span", "Lead span", 7.0, 2, 20),     tol("lead-span-tol", "Lead span ±", 0.3),
         len("lead-length", "Lead length", 0.9, 0.1, 5), tol("lead-length-tol", "Lead length ±", 0.2),
         len("lead-width", "Lead width", 0.7, 0.1, 5),  tol("lead-width-tol", "Lead width ±", 0.1),
         len("tab-width", "Tab width", 3.0, 0.5, 10),   tol("tab-width-tol", "Tab width ±", 0.1),
         len("body-length", "Body length", 6.5, 1, 20), len("body-width", "Body width", 3.5, 0.5, 20),
         len("height", "Height", 1.8, 0.1, 10)};
    f.append({QStringLiteral("sot223"), QStringLiteral("SOT-223"), QStringLiteral("SOT"), o});

    o = row_options(44, 8, 256, 0.8, 12.0, 0.25, 0.6, 0.15, 0.37, 0.08);
    o << len("body", "Body size", 10.0, 1, 60) << len("height", "Height", 1.6, 0.1, 10) << pad_gap;
    f.append({QStringLiteral("qfp"), QStringLiteral("QFP"), QStringLiteral("QFP"), o});

    // A no-lead package has no separate lead span: qfn() passes the body size in its place, which
    // is why the body has a tolerance here but not in qfp.
    o = {count("pins", "Pins", 16, 4, 256),
         len("pitch", "Pitch", 0.65, 0.3, 3),
         len("body", "Body size", 4.0, 1, 20),          tol("body-tol", "Body size ±", 0.1),
         len("lead-length", "Lead length", 0.4, 0.1, 3), tol("lead-length-tol", "Lead length ±", 0.1),
         len("lead-width", "Lead width", 0.3, 0.1, 3),  tol("lead-width-tol", "Lead width ±", 0.05),
         len("exposed-pad", "Exposed pad (0: none)", 2.1, 0, 20),
         len("height", "Height", 1.0, 0.1, 5), pad_gap};
    f.append({QStringLiteral("qfn"), QStringLiteral("QFN"), QStringLiteral("QFN"), o});

    // Row spacing is used at its nominal value to place the holes. Of the toleranced sizes only
    // the largest lead width counts, as it sets hole and land.
    o = {count("pins", "Pins", 8, 4, 64),
         len("pitch", "Pitch", 2.54, 1, 5),
         len("row-span", "Row spacing", 7.62, 2, 30),
         len("lead-width", "Lead width", 0.52, 0.1, 3), tol("lead-width-tol", "Lead width ±", 0.06),
         len("body-length", "Body length", 9.59, 2, 80), len("body-width", "Body width", 6.35, 1, 30),
         len("height", "Height", 5.08, 0.5, 20)};
    f.append({QStringLiteral("dip"), QStringLiteral("DIP"), QStringLiteral("DIP"), o});

    // Pins counts one row, so a header has rows times pins pads, at most 100.
    o = {count("rows", "Rows", 1, 1, 2),
         count("pins", "Pins per row", 6, 1, 50),
         len("pitch", "Pitch", 2.54, 1, 5),
         len("lead-width", "Lead width (square)", 0.64, 0.1, 2), tol("lead-width-tol", "Lead width ±", 0.03)};
    f.append({QStringLiteral("header"), QStringLiteral("Pin header"), QStringLiteral("Header"), o});

    o = {len("pitch", "Pitch", 2.54, 1, 5),
         len("lead-width", "Lead width", 0.45, 0.1, 2), tol("lead-width-tol", "Lead width ±", 0.05),
         len("body-width", "Body width", 4.8, 1, 20),  len("body-depth", "Body depth", 3.8, 1, 20)};
    f.append({QStringLiteral("to92"), QStringLiteral("TO-92"), QStringLiteral("TO"), o});

    o = {len("pitch", "Pitch", 2.54, 1, 5),
         len("lead-width", "Lead width", 0.9, 0.1, 3), tol("lead-width-tol", "Lead width ±", 0.1),
         len("body-width", "Body width", 10.16, 2, 30), len("body-depth", "Body depth", 4.6, 1, 20),
         len("tab", "Tab thickness", 1.3, 0, 5)};
    f.append({QStringLiteral("to220"), QStringLiteral("TO-220"), QStringLiteral("TO"), o});

    // Options are either lengths or whole numbers, so a yes or no such as polarity is a count
    // limited to 0 and 1.
    o = {len("pitch", "Pitch", 2.54, 1, 20),
         len("lead-width", "Lead diameter", 0.5, 0.1, 3), tol("lead-width-tol", "Lead diameter ±", 0.05),
         len("body-diameter", "Body diameter", 5.0, 1, 50), len("height", "Height", 7.0, 1, 100),
         count("polarised", "Polarised (0 or 1)", 0, 0, 1)};
    f.append({QStringLiteral("radial"), QStringLiteral("Radial"), QStringLiteral("Radial"), o});

    o = {len("pitch", "Pitch", 10.16, 2, 50),
         len("lead-width", "Lead diameter", 0.6, 0.1, 3), tol("lead-width-tol", "Lead diameter ±", 0.05),
         len("body-length", "Body length", 6.3, 1, 50), len("body-diameter", "Body diameter", 2.5, 0.5, 30),
         count("polarised", "Polarised (0 or 1)", 0, 0, 1)};
    f.append({QStringLiteral("axial"), QStringLiteral("Axial"), QStringLiteral("Axial"), o});
    return f;
}

// ---------------------------------------------------------------- geometry

constexpr double silk_clearance = 0.2;   // silk line edge to copper
// The silk_pen width in millimetres, for the clearance sums: 600 / 3937 = 0.1524. Change both
// together, or silk would be clipped for a different line width from the one drawn.
constexpr double silk_pen_mm = 600 / 3937.0;   // 0.15 mm
constexpr double silk_pen = 600;
constexpr double yard_pen = 200;         // 0.05 mm
constexpr double shortest_silk = 0.2;    // silk pieces shorter than this are dropped

// There are 3937 units to a millimetre, or 100 to a thou, so a 2.54 mm pitch gives 9999.98 and
// rounds to exactly 10000. Sums are done in millimetres and converted once at the end, so rounding
// errors do not add up along a row.
int units(double mm) { return qRound(mm * 3937.0); }

// x and y are the pad's centre, w and h its full size along the axes. y grows downwards, so the
// top of a row has negative y.
struct pad_mm {
    double x, y, w, h;
    int number;
    unsigned char shape;
    double drill;   // 0: surface-mount
};

using polyline_mm = QVector<QPointF>;

// A footprint being laid out, in millimetres.
struct layout {
    QVector<pad_mm> pads;
    QVector<polyline_mm> silk;            // clipped around the pads when built
    QVector<QPair<QPointF, double>> dots; // filled silk dots: centre, radius
    QRectF extent;                        // pads and body: the courtyard's base (marks stay outside it)

    // The extent can only grow. A pad moved after it was added leaves its old place inside the
    // extent and its new place possibly outside; generate_footprint allows for this by going over
    // the final pads again.
    void grow(const QRectF &r) { extent = extent.isNull() ? r : extent.united(r); }
    void body(double w, double h) { grow(QRectF(-w / 2, -h / 2, w, h)); }
    void pad(double x, double y, double w, double h, int number, bool first, double drill = 0)
    {
        // The rectangle singles out pin 1 among round or rounded pads. Callers decide what counts
        // as first: chip passes false for both ends, and radial and axial pass true only for a
        // polarised part.
        const unsigned char shape = drill > 0 ? (first ? PAD_RECTANGLE : PAD_ROUND)
                                              : (first ? PAD_RECTANGLE : PAD_ROUNDED_RECTANGLE);
        pads.append({x, y, w, h, number, shape, drill});
        grow(QRectF(x - w / 2, y - h / 2, w, h));
    }
    void line(const polyline_mm &p) { silk.append(p); }
    void rect(double x0, double y0, double x1, double y1)
    {
        // The first corner is repeated at the end because silk lines are open; without it the left
        // side would be missing.
        silk.append({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    }
    void dot(double x, double y, double r)
    {
        dots.append({{x, y}, r});
    }
};

// Points of an arc (degrees, y down) in steps of at most 10 degrees.
polyline_mm arc(double cx, double cy, double r, double a0, double a1)
{
    polyline_mm pts;
    // A half circle gets 18 steps and a full circle 36. At least two steps are used, so even a
    // very short arc keeps a point between its ends.
    const int steps = std::max(2, int(std::ceil(std::abs(a1 - a0) / 10.0)));
    for (int i = 0; i <= steps; ++i) {
        const double a = qDegreesToRadians(a0 + (a1 - a0) * i / steps);
        pts.append(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return pts;
}

// The parameter range [t0, t1] of segment a-b inside rectangle r (empty when
// t0 > t1), by clipping against each side in turn.
bool clip_range(QPointF a, QPointF b, const QRectF &r, double &t0, double &t1)
{
    // Example: a = (0, 0), b = (10, 0) and a rectangle from x = 2 to 4 around y = 0. The left side
    // raises t0 to 0.2, the right side lowers t1 to 0.4, and the part inside is [0.2, 0.4].
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so dividing by p would blow up. It is either
        // wholly outside, which settles the answer, or this side puts no limit on it.
        if (std::abs(p[i]) < 1e-12) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // Merely touching the rectangle counts as outside. The early return above leaves t0 and t1
    // half worked out, so callers may use them only after a true result.
    return t0 < t1;
}

// The silk lines with every part that comes within the silk clearance of a
// pad (measured from the line's edge) taken out; pieces too short to print
// are dropped.
QVector<polyline_mm> clip_silk(const QVector<polyline_mm> &lines, const QVector<pad_mm> &pads)
{
    // Lines are clipped by their centre line, so half the pen width is added to the clearance: 0.2
    // + 0.0762 = 0.2762 mm around the pad.
    const double grow = silk_clearance + silk_pen_mm / 2;
    // Pads are treated as their bounding rectangles whatever their shape, so silk stays a little
    // further than needed from the corners of round ones.
    QVector<QRectF> keep_out;
    for (const pad_mm &p : pads)
        keep_out.append(QRectF(p.x - p.w / 2 - grow, p.y - p.h / 2 - grow, p.w + 2 * grow, p.h + 2 * grow));
    QVector<polyline_mm> out;
    for (const polyline_mm &line : lines) {
        polyline_mm current;
        // Ends the current piece. Length is summed over the whole piece, so a short segment
        // survives as part of a longer line, while a lone scrap under 0.2 mm is lost.
        auto flush = [&]() {
            double length = 0;
            for (int i = 1; i < current.size(); ++i)
                length += std::hypot(current[i].x() - current[i - 1].x(), current[i].y() - current[i - 1].y());
            if (current.size() >= 2 && length >= shortest_silk)
                out.append(current);
            current.clear();
        };
        for (int i = 1; i < line.size(); ++i) {
            const QPointF a = line[i - 1], b = line[i];
            // The free parts of a-b: [0, 1] less every pad's range.
            QVector<QPair<double, double>> free{{0.0, 1.0}};
            // Each pad's range is cut out of what the earlier pads left. A range of 0.2 to 0.4
            // turns [0, 1] into [0, 0.2] and [0.4, 1]; overlapping pads simply remove more, and
            // the list stays in order along the segment.
            for (const QRectF &r : keep_out) {
                double t0, t1;
                if (!clip_range(a, b, r, t0, t1))
                    continue;
                QVector<QPair<double, double>> next;
                for (const auto &f : free) {
                    // No overlap with this free part, so it is kept whole.
                    if (t1 <= f.first || t0 >= f.second) {
                        next.append(f);
                        continue;
                    }
                    if (t0 > f.first)
                        next.append({f.first, t0});
                    if (t1 < f.second)
                        next.append({t1, f.second});
                }
                free = next;
            }
            auto at = [&](double t) { return QPointF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t); };
            for (const auto &f : free) {
                // A part starting at 0 carries on from the previous segment, whose end is already
                // the last point, so corners stay joined in one polyline. A part starting later,
                // or after a cut, opens a new piece with its own first point.
                if (f.first > 1e-9 || current.isEmpty()) {
                    flush();
                    current.append(at(f.first));
                }
                current.append(at(f.second));
                if (f.second < 1 - 1e-9)
                    flush();
            }
            // The whole segment is covered, so the next one must not be joined to what came
            // before.
            if (free.isEmpty())
                flush();
        }
        flush();
    }
    return out;
}

// ---------------------------------------------------------------- values

struct reader {
    // Only a reference is kept, so the values must outlive the reader. A key that is not in them
    // reads as 0 without warning.
    const generator_values &v;
    double operator()(const char *key) const { return v.value(QLatin1String(key)); }
    // Counts are stored as doubles. complete() accepts them within 1e-9 of a whole number, and
    // rounding here gives back the exact integer.
    int n(const char *key) const { return qRound(v.value(QLatin1String(key))); }
    toleranced t(const char *key) const
    {
        return {v.value(QLatin1String(key)), v.value(QLatin1String(key) + QLatin1String("-tol"))};
    }
};

// A length in hundredths of a millimetre for names ("254" for 2.54 mm).
QString hundredths(double v) { return QString::number(qRound(v * 100)); }
// Two digits of tenths, as chip names give their size ("20" for 2.0 mm,
// "12" for 1.25 mm, "05" for 0.5 mm).
QString tenths(double v) { return QStringLiteral("%1").arg(int(std::floor(v * 10 + 1e-6)), 2, 10, QLatin1Char('0')); }

// Through-hole lands keep this much copper-free board between them (a little
// over the board's default clearance of 10 thou).
constexpr double least_hole_gap = 0.26;

// The hole for a lead of this largest cross size, and its land.
double hole_for(double lead_max) { return round_out(lead_max + 0.2, land_grid); }
// Adds 0.6 mm to the hole, a ring of 0.3 mm on each side before rounding. hole_for likewise gives
// the largest lead 0.2 mm of play, so a 0.58 mm lead asks for a 0.78 mm hole before rounding.
double land_for(double hole) { return round_out(hole + 0.6, land_grid); }

// What is wrong with the values, or an empty text.
QString relation_error(const footprint_family &f, const reader &r)
{
    // Called once each option is known to lie in its own range, so only combinations are judged
    // here. The first problem found is the one reported. Messages name the command options to
    // change.
    const QString k = f.key;
    if (k.startsWith(QLatin1String("chip"))) {
        // Worst case against worst case: with the defaults, two terminals of up to 0.7 mm make 1.4
        // mm, below the shortest body of 1.9 mm.
        if (2 * r.t("terminal").max() >= r.t("body-length").min())
            return QStringLiteral("The terminals (2 x --terminal) must be shorter than the body (--body-length).");
    }
    if (k == QLatin1String("soic") || k == QLatin1String("qfp") || k == QLatin1String("sot23") ||
        k == QLatin1String("sot223")) {
        if (2 * r.t("lead-length").max() >= r.t("lead-span").min())
            return QStringLiteral("The leads (2 x --lead-length) must be shorter than the lead span (--lead-span).");
        const double body_across = k == QLatin1String("qfp") ? r("body") : r("body-width");
        if (body_across >= r.t("lead-span").nominal)
            return QStringLiteral("The lead span (--lead-span) must be wider than the body.");
    }
    if (k == QLatin1String("soic") && r.n("pins") % 2)
        return QStringLiteral("--pins must be even for a SOIC.");
    // The option's range of 3 to 6 lets 4 through, and sot23() has no arrangement for it.
    if (k == QLatin1String("sot23") && r.n("pins") == 4)
        return QStringLiteral("--pins must be 3, 5 or 6 for a SOT-23.");
    if ((k == QLatin1String("qfp") || k == QLatin1String("qfn")) && r.n("pins") % 4)
        return QStringLiteral("--pins must be a multiple of 4 for a %1.").arg(f.title);
    if (k == QLatin1String("dip") && r.n("pins") % 2)
        return QStringLiteral("--pins must be even for a DIP.");
    if (k == QLatin1String("qfn")) {
        if (2 * r.t("lead-length").max() >= r.t("body").min())
            return QStringLiteral("The leads (2 x --lead-length) must be shorter than the body (--body).");
        // The row runs from the outer edge of its first lead to that of its last. By default that
        // is 3 x 0.65 + 0.3 = 2.25 mm, against a smallest body of 3.9 mm.
        if ((r.n("pins") / 4 - 1) * r("pitch") + r("lead-width") >= r.t("body").min())
            return QStringLiteral("%1 pins at this pitch do not fit on the body.").arg(r.n("pins"));
    }
    if (k == QLatin1String("qfp") && (r.n("pins") / 4 - 1) * r("pitch") + r("lead-width") >= r("body"))
        return QStringLiteral("%1 pins at this pitch do not fit on the body.").arg(r.n("pins"));
    const bool rows = k == QLatin1String("soic") || k == QLatin1String("sot23") || k == QLatin1String("qfp") ||
                      k == QLatin1String("qfn");
    if (rows && r.t("lead-width").max() >= r("pitch"))
        return QStringLiteral("The leads (--lead-width) must be narrower than the pitch (--pitch).");
    if ((k == QLatin1String("radial") || k == QLatin1String("axial") || k == QLatin1String("to92") ||
         k == QLatin1String("to220") || k == QLatin1String("dip") || k == QLatin1String("header"))) {
        // A header's lead is square, so its hole must take the diagonal, sqrt(2) times the side.
        // header() applies the same factor; the two must agree, or this check would judge lands
        // other than those placed.
        const double land = land_for(hole_for(k == QLatin1String("header") ? r.t("lead-width").max() * M_SQRT2
                                                                            : r.t("lead-width").max()));
        // At a 2.54 mm pitch, lands up to 2.28 mm pass. The 1e-9 lets an exact fit through despite
        // floating-point error.
        if (land > r("pitch") - least_hole_gap + 1e-9)
            return QStringLiteral("The lands (%1 mm for these leads) leave less than %2 mm between them at this "
                                  "pitch (--pitch).").arg(land).arg(least_hole_gap);
    }
    // The check above covers neighbours along a row; this one covers the two rows facing each
    // other.
    if (k == QLatin1String("dip") && r("row-span") - land_for(hole_for(r.t("lead-width").max())) < least_hole_gap - 1e-9)
        return QStringLiteral("The rows (--row-span) are too close for the lands.");
    if (k == QLatin1String("axial") && r("body-length") >= r("pitch"))
        return QStringLiteral("The body (--body-length) must be shorter than the pitch (--pitch).");
    return QString();
}

QString name_of(const footprint_family &f, const reader &r)
{
    // Names are built from nominal values only, so footprints that differ just in tolerances or
    // pad gap get the same name. The calls to arg fill the lowest numbered places still open, so
    // their order has to follow the numbering.
    const QString k = f.key;
    // The defaults give RESC2012X70N: 2.0 and 1.25 mm cut to tenths as 20 and 12, height 0.7 mm as
    // 70 hundredths.
    if (k == QLatin1String("chip-resistor") || k == QLatin1String("chip-capacitor"))
        return QStringLiteral("%1%2%3X%4N")
            .arg(k == QLatin1String("chip-resistor") ? QStringLiteral("RESC") : QStringLiteral("CAPC"),
                 tenths(r("body-length")), tenths(r("body-width")), hundredths(r("height")));
    // The default SOIC becomes SOIC127P600X175-8N, from pitch, lead span, height and pins.
    if (k == QLatin1String("soic") || k == QLatin1String("sot23"))
        return QStringLiteral("%1%2P%3X%4-%5N")
            .arg(k == QLatin1String("soic") ? QStringLiteral("SOIC") : QStringLiteral("SOT"), hundredths(r("pitch")),
                 hundredths(r("lead-span")), hundredths(r("height")))
            .arg(r.n("pins"));
    if (k == QLatin1String("sot223"))
        return QStringLiteral("SOT%1P%2X%3-4N").arg(hundredths(r("pitch")), hundredths(r("lead-span")), hundredths(r("height")));
    if (k == QLatin1String("qfp"))
        return QStringLiteral("QFP%1P%2X%2X%3-%4N")
            .arg(hundredths(r("pitch")), hundredths(r("lead-span")), hundredths(r("height")))
            .arg(r.n("pins"));
    // An exposed pad counts as one more pin, matching the extra pad number qfn() gives it: 16 pins
    // with a pad end in -17N. The size is used twice because the body is square.
    if (k == QLatin1String("qfn"))
        return QStringLiteral("QFN%1P%2X%2X%3-%4N")
            .arg(hundredths(r("pitch")), hundredths(r("body")), hundredths(r("height")))
            .arg(r.n("pins") + (r("exposed-pad") > 0 ? 1 : 0));
    if (k == QLatin1String("dip"))
        return QStringLiteral("DIP%1W%2P%3L%4H%5Q%6")
            .arg(hundredths(r("row-span")), hundredths(r("lead-width")), hundredths(r("pitch")),
                 hundredths(r("body-length")), hundredths(r("height")))
            .arg(r.n("pins"));
    // The total pin count comes first and the arrangement last, so one row of six with the default
    // lead and pitch is HDRV6W64P254_1X6.
    if (k == QLatin1String("header"))
        return QStringLiteral("HDRV%1W%2P%3_%4X%5")
            .arg(r.n("rows") * r.n("pins"))
            .arg(hundredths(r("lead-width")), hundredths(r("pitch")))
            .arg(r.n("rows"))
            .arg(r.n("pins"));
    if (k == QLatin1String("to92") || k == QLatin1String("to220"))
        return QStringLiteral("TO%1P%2X%3-3").arg(hundredths(r("pitch")), hundredths(r("body-width")), hundredths(r("body-depth")));
    if (k == QLatin1String("radial"))
        return QStringLiteral("%1RD%2W%3D%4H%5")
            .arg(r.n("polarised") ? QStringLiteral("CAPP") : QStringLiteral("CAP"), hundredths(r("pitch")),
                 hundredths(r("lead-width")), hundredths(r("body-diameter")), hundredths(r("height")));
    if (k == QLatin1String("axial"))
        return QStringLiteral("%1AD%2W%3L%4D%5")
            .arg(r.n("polarised") ? QStringLiteral("DIO") : QStringLiteral("RES"), hundredths(r("pitch")),
                 hundredths(r("lead-width")), hundredths(r("body-length")), hundredths(r("body-diameter")));
    return QString();
}

// The alias becomes the prefix of the component's ident. Families not named here get U, and so
// does a SOT-23 with 5 or 6 pins; only its 3-pin form counts as Q.
QString alias_of(const QString &k, const reader &r)
{
    if (k == QLatin1String("chip-resistor"))
        return QStringLiteral("R");
    if (k == QLatin1String("chip-capacitor"))
        return QStringLiteral("C");
    if (k == QLatin1String("sot23") && r.n("pins") == 3)
        return QStringLiteral("Q");
    if (k == QLatin1String("to92") || k == QLatin1String("to220"))
        return QStringLiteral("Q");
    if (k == QLatin1String("header"))
        return QStringLiteral("J");
    if (k == QLatin1String("radial"))
        return QStringLiteral("C");
    if (k == QLatin1String("axial"))
        return r.n("polarised") ? QStringLiteral("D") : QStringLiteral("R");
    return QStringLiteral("U");
}

// ---------------------------------------------------------------- families' layouts

// The land width across a row, narrowed where the pitch leaves less than the
// least gap between neighbouring lands.
double row_land_width(double x, double pitch, double gap)
{
    // Lands that already leave the gap are kept. The 1e-9 stops one that fits exactly from being
    // narrowed for a rounding error.
    if (pitch - x >= gap - 1e-9)
        return x;
    // Rounded down to 0.01 mm so that the gap is not undercut. Pitch 0.5 and gap 0.26 give 0.24;
    // the 1e-6 keeps a quotient of 23.9999999 from dropping to 0.23.
    return std::floor((pitch - gap) / 0.01 + 1e-6) * 0.01;
}

void chip(layout &l, const reader &r, land_result &lands)
{
    // Bodies under 1.6 mm use the goals for small chips, and 1.6 itself counts as large.
    // generate_footprint repeats this test to choose the courtyard excess, so the limit must be
    // changed in both places.
    const bool small = r("body-length") < 1.6 - 1e-9;
    lands = nominal_lands({r.t("body-length"), r.t("terminal"), r.t("body-width")},
                          goals_of(small ? lead_family::chip_small : lead_family::chip));
    const double c = lands.centre() / 2;
    l.pad(-c, 0, lands.length(), lands.x, 1, false);
    l.pad(c, 0, lands.length(), lands.x, 2, false);
    const double bl = r("body-length") / 2, bw = r("body-width") / 2;
    l.body(2 * bl, 2 * bw);
    // Two lines run the body's full length just outside its long sides. clip_silk takes out
    // whatever comes too near the lands, which leaves the stretch between them if the lands reach
    // that far.
    const double y = bw + silk_clearance;
    l.line({{-bl, -y}, {bl, -y}});
    l.line({{-bl, y}, {bl, y}});
}

// Pins down the left side from the top, then up the right side; right may
// hold fewer pins (SOT-23-3 and -5), placed as its package places them.
void two_rows(layout &l, const land_result &lands, double pitch, int left, const QVector<double> &right_y)
{
    // Rows are centred on the origin: four pins at 1.27 mm start at y = -1.905. The right-hand
    // pads are numbered in the order of right_y, so the caller must list them from the bottom up
    // to carry the numbering round the package.
    const double c = lands.centre() / 2;
    const double top = -(left - 1) * pitch / 2;
    for (int i = 0; i < left; ++i)
        l.pad(-c, top + i * pitch, lands.length(), lands.x, i + 1, i == 0);
    for (int i = 0; i < right_y.size(); ++i)
        l.pad(c, right_y[i], lands.length(), lands.x, left + i + 1, false);
}

void pin1_dot(layout &l)
{
    // Relies on pin 1 being the first pad added. The dot sits left of that pad, far enough for its
    // radius, half its outline pen and the silk clearance. Dots do not pass through clip_silk, so
    // this distance has to be right here.
    const pad_mm &p = l.pads.first();
    const double r = 0.2;
    l.dot(p.x - p.w / 2 - silk_clearance - silk_pen_mm / 2 - r, p.y - p.h / 2 - r, r);
}

land_result gull_lands(const reader &r, double pitch)
{
    land_result lands = nominal_lands({r.t("lead-span"), r.t("lead-length"), r.t("lead-width")},
                                      goals_of(gull_wing_for(pitch)));
    // The test for the key matters: sot223 has no pad-gap option, and reading it anyway would give
    // a gap of 0.
    if (r.v.contains(QStringLiteral("pad-gap")))
        lands.x = row_land_width(lands.x, pitch, r("pad-gap"));
    return lands;
}

void soic(layout &l, const reader &r, land_result &lands)
{
    const double pitch = r("pitch");
    const int rows = r.n("pins") / 2;
    lands = gull_lands(r, pitch);
    QVector<double> right;
    const double top = -(rows - 1) * pitch / 2;
    // From the bottom up, so in an 8-pin package pin 5 faces pin 4 and pin 8 faces pin 1.
    for (int i = 0; i < rows; ++i)
        right.append(-top - i * pitch);
    two_rows(l, lands, pitch, rows, right);
    const double bl = r("body-length") / 2, bw = r("body-width") / 2;
    l.body(2 * bw, 2 * bl);
    l.rect(-bw, -bl, bw, bl);
    pin1_dot(l);
}

void sot23(layout &l, const reader &r, land_result &lands)
{
    const double pitch = r("pitch");
    const int pins = r.n("pins");
    lands = gull_lands(r, pitch);
    QVector<double> right;
    // Listed from the bottom up as two_rows expects: with five pins, pin 4 is at the bottom, pin 5
    // at the top, and the middle place stays empty.
    if (pins == 3)
        right = {0.0};
    else if (pins == 5)
        right = {pitch, -pitch};
    else
        right = {pitch, 0.0, -pitch};
    two_rows(l, lands, pitch, pins == 3 ? 2 : 3, right);
    if (pins == 3) {   // pins 1 and 2 one pitch either side of the middle
        // two_rows set these two half a pitch from the middle, one pitch apart; here they move out
        // to 0.95 mm on either side by default. This must come before pin1_dot, which reads the
        // position of pad 1.
        l.pads[0].y = -pitch;
        l.pads[1].y = pitch;
    }
    const double bl = r("body-length") / 2, bw = r("body-width") / 2;
    l.body(2 * bw, 2 * bl);
    l.rect(-bw, -bl, bw, bl);
    pin1_dot(l);
}

void sot223(layout &l, const reader &r, land_result &lands)
{
    const double pitch = r("pitch");
    lands = gull_lands(r, pitch);
    two_rows(l, lands, pitch, 3, {});
    // The tab: the same land length, as wide as its own lead asks.
    const land_result tab = nominal_lands({r.t("lead-span"), r.t("lead-length"), r.t("tab-width")},
                                          goals_of(gull_wing_for(pitch)));
    // Only the tab's width comes from the second calculation; its place and length are those of
    // the leads, so both sides line up. The lands reported in the result remain those of the
    // leads.
    l.pad(lands.centre() / 2, 0, lands.length(), tab.x, 4, false);
    const double bl = r("body-length") / 2, bw = r("body-width") / 2;
    l.body(2 * bw, 2 * bl);
    l.rect(-bw, -bl, bw, bl);
    pin1_dot(l);
}

// Four sides of k pads each: left from the top, bottom from the left, right
// from the bottom, top from the right.
void quad(layout &l, const land_result &lands, double pitch, int pins)
{
    // With 16 pins, k is 4: the left side holds 1 to 4, the bottom 5 to 8, the right 9 to 12 and
    // the top 13 to 16. Pads at top and bottom swap width and height so that they still point
    // outwards.
    const int k = pins / 4;
    const double c = lands.centre() / 2, first = -(k - 1) * pitch / 2;
    const double len = lands.length(), w = lands.x;
    for (int i = 0; i < k; ++i) {
        const double t = first + i * pitch;
        l.pad(-c, t, len, w, i + 1, i == 0);
        l.pad(t, c, w, len, k + i + 1, false);
        l.pad(c, -t, len, w, 2 * k + i + 1, false);
        l.pad(-t, -c, w, len, 3 * k + i + 1, false);
    }
}

// Where two sides meet, the last land of one and the first of the next face
// each other across the corner: their inner ends move out until the corners
// of the two lie the least gap apart.
void keep_corners_apart(land_result &lands, double pitch, int pins, double gap)
{
    // reach is how far a row extends from the middle. The facing corners differ by g/2 - reach in
    // both x and y, so their distance is sqrt(2) times that. For 16 pins at 0.65 mm with 0.3 mm
    // lands, reach is 1.125, and a gap of 0.26 asks for g of about 2.618. The outer span z is left
    // alone.
    const double reach = (pins / 4 - 1) * pitch / 2 + lands.x / 2;
    const double least_g = 2 * (reach + gap / M_SQRT2);
    if (lands.g < least_g - 1e-9)
        lands.g = round_out(least_g, land_grid);
}

void qfp(layout &l, const reader &r, land_result &lands)
{
    const double pitch = r("pitch");
    lands = gull_lands(r, pitch);
    // Comes after the lands are narrowed, because it uses their final width, and before quad,
    // which places pads by the adjusted span.
    keep_corners_apart(lands, pitch, r.n("pins"), r("pad-gap"));
    quad(l, lands, pitch, r.n("pins"));
    const double b = r("body") / 2;
    l.body(2 * b, 2 * b);
    l.rect(-b, -b, b, b);
    pin1_dot(l);
}

void qfn(layout &l, const reader &r, land_result &lands, QString &error)
{
    const double pitch = r("pitch");
    // The body takes the place of the lead span, since the leads end at the body's edge.
    lands = nominal_lands({r.t("body"), r.t("lead-length"), r.t("lead-width")}, goals_of(lead_family::no_lead));
    lands.x = row_land_width(lands.x, pitch, r("pad-gap"));
    keep_corners_apart(lands, pitch, r.n("pins"), r("pad-gap"));
    quad(l, lands, pitch, r.n("pins"));
    const double ep = r("exposed-pad");
    if (ep > 0) {
        // The gap is needed on both sides, so the pad may be at most g - 2 x pad-gap: a 2.1 mm pad
        // with a gap of 0.26 needs g of at least 2.62. This cannot be tested in relation_error, as
        // g is known only after the lands are worked out.
        if (ep / 2 > lands.g / 2 - r("pad-gap") + 1e-9) {
            error = QStringLiteral("The exposed pad (--exposed-pad) comes closer than --pad-gap to the lands; "
                                   "at most %1 mm fits.").arg(lands.g - 2 * r("pad-gap"));
            return;
        }
        l.pad(0, 0, ep, ep, r.n("pins") + 1, false);
        l.pads.last().shape = PAD_RECTANGLE;   // a square, not a disc
    }
    const double b = r("body") / 2;
    l.body(2 * b, 2 * b);
    l.rect(-b, -b, b, b);
    pin1_dot(l);
}

// The land and hole for a through-hole part's leads.
void th_lands(double lead_max, land_result &lands, double &drill)
{
    // The hole comes first because the land is sized from it. lands.z and lands.g are filled in
    // later by generate_footprint from the placed pads.
    drill = hole_for(lead_max);
    lands.x = land_for(drill);
}

void dip(layout &l, const reader &r, land_result &lands, double &drill)
{
    const int rows = r.n("pins") / 2;
    const double pitch = r("pitch"), c = r("row-span") / 2;
    th_lands(r.t("lead-width").max(), lands, drill);
    const double top = -(rows - 1) * pitch / 2;
    for (int i = 0; i < rows; ++i) {
        l.pad(-c, top + i * pitch, lands.x, lands.x, i + 1, i == 0, drill);
        // The right column runs upwards, so the numbering goes down one side and back up the
        // other.
        l.pad(c, -top - i * pitch, lands.x, lands.x, rows + i + 1, false, drill);
    }
    const double bl = r("body-length") / 2, bw = r("body-width") / 2;
    l.body(2 * bw, 2 * bl);
    // The outline with its notch at the pin-1 end.
    const double notch = std::min(1.0, bw / 2);
    polyline_mm outline{{-notch, -bl}, {-bw, -bl}, {-bw, bl}, {bw, bl}, {bw, -bl}, {notch, -bl}};
    l.line(outline);
    // With y down, 0 to 180 degrees bulges towards +y, into the body, and joins the two open ends
    // of the outline.
    l.line(arc(0, -bl, notch, 0, 180));
}

void header(layout &l, const reader &r, land_result &lands, double &drill)
{
    const int rows = r.n("rows"), n = r.n("pins");
    const double pitch = r("pitch");
    // The diagonal of the square lead, as in relation_error.
    th_lands(r.t("lead-width").max() * M_SQRT2, lands, drill);
    const double top = -(n - 1) * pitch / 2, left = -(rows - 1) * pitch / 2;
    // Numbers run across the rows before moving on, so with two rows pins 1 and 2 sit side by side
    // and 3 and 4 come next below.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < rows; ++j)
            l.pad(left + j * pitch, top + i * pitch, lands.x, lands.x, i * rows + j + 1, i == 0 && j == 0, drill);
    const double hw = rows * pitch / 2, hl = n * pitch / 2;
    l.body(2 * hw, 2 * hl);
    l.rect(-hw, -hl, hw, hl);
    // Pin 1's side: a line outside the body beside the first pin.
    const double x = -hw - 0.4;
    // Drawn without growing the extent, so this mark does not enlarge the courtyard.
    l.line({{x, top - pitch / 2}, {x, top + pitch / 2}});
}

void to_inline(layout &l, const reader &r, land_result &lands, double &drill, bool big)
{
    const double pitch = r("pitch");
    th_lands(r.t("lead-width").max(), lands, drill);
    for (int i = 0; i < 3; ++i)
        l.pad((i - 1) * pitch, 0, lands.x, lands.x, i + 1, i == 0, drill);
    const double hw = r("body-width") / 2, depth = r("body-depth");
    if (big) {
        // Body from the leads' line back, the tab along its back edge.
        const double front = std::min(depth / 2, 1.8), back = front - depth;
        // The body is not centred on the leads, so its rectangle is given outright instead of
        // through body(). The default depth of 4.6 mm puts the front at 1.8 and the back at -2.8.
        l.grow(QRectF(-hw, back, 2 * hw, depth));
        l.rect(-hw, back, hw, front);
        if (r("tab") > 0 && r("tab") < depth)
            l.line({{-hw, back + r("tab")}, {hw, back + r("tab")}});
    } else {
        // Round back and flat face towards +y.
        const double radius = hw, flat = std::max(depth - radius, 0.5);
        // The flat face lies at depth minus radius, but at least 0.5 mm from the leads' line. The
        // defaults give a radius of 2.4 and a flat at 1.4.
        l.grow(QRectF(-radius, -radius, 2 * radius, radius + flat));
        // The angle at which the circle meets the flat, about 35.7 degrees for 1.4 / 2.4. The arc
        // goes from 180 - a over the back to 360 + a, ending where the straight line at x = ±1.95
        // begins. The min keeps asin within its domain when the flat lies beyond the circle.
        const double a = qRadiansToDegrees(std::asin(std::min(1.0, flat / radius)));
        l.line(arc(0, 0, radius, 180 - a, 360 + a));
        const double x = radius * std::cos(qDegreesToRadians(a));
        l.line({{-x, flat}, {x, flat}});
    }
}

void radial(layout &l, const reader &r, land_result &lands, double &drill)
{
    const double pitch = r("pitch");
    const bool polarised = r.n("polarised");
    th_lands(r.t("lead-width").max(), lands, drill);
    // Pad 1 is rectangular only when polarity matters; otherwise both pads are round and the part
    // may go in either way.
    l.pad(-pitch / 2, 0, lands.x, lands.x, 1, polarised, drill);
    l.pad(pitch / 2, 0, lands.x, lands.x, 2, false, drill);
    const double radius = r("body-diameter") / 2;
    l.body(2 * radius, 2 * radius);
    polyline_mm circle = arc(0, 0, radius, 0, 360);
    l.line(circle);
    if (polarised) {   // a plus outside the body, by pin 1
        // For a 5 mm body the plus is centred at (-3.1, -1.9), clear of the circle. It does not
        // grow the extent, so the courtyard may run through it.
        const double x = -radius - 0.6, y = -radius + 0.6, a = 0.5;
        l.line({{x - a, y}, {x + a, y}});
        l.line({{x, y - a}, {x, y + a}});
    }
}

void axial(layout &l, const reader &r, land_result &lands, double &drill)
{
    const double half = r("pitch") / 2;
    const bool polarised = r.n("polarised");
    th_lands(r.t("lead-width").max(), lands, drill);
    l.pad(-half, 0, lands.x, lands.x, 1, polarised, drill);
    l.pad(half, 0, lands.x, lands.x, 2, false, drill);
    const double bl = r("body-length") / 2, bd = r("body-diameter") / 2;
    l.body(2 * bl, 2 * bd);
    l.rect(-bl, -bd, bl, bd);
    // Lead lines start at the pad centres, and clip_silk removes the part over the lands.
    // relation_error has made sure that the body is shorter than the pitch, so both lines run
    // outwards from the body.
    l.line({{-half, 0}, {-bl, 0}});
    l.line({{bl, 0}, {half, 0}});
    if (polarised)   // cathode band at pin 1's end
        l.line({{-bl + 0.9, -bd}, {-bl + 0.9, bd}});
}

// ---------------------------------------------------------------- document

myObject *add(myDocument *d, unsigned char kind, int layer)
{
    // Start and end layer are set alike, which suits objects on a single layer; build_document
    // widens the range for drilled pads afterwards.
    myObject *o = d->create_object(kind);
    o->layer = o->layer_to = static_cast<unsigned char>(layer);
    d->scene.add(o);
    return o;
}

void build_document(myDocument *d, const layout &l, const QRectF &yard)
{
    for (const pad_mm &p : l.pads) {
        myObject *o = add(d, OBJ_PAD, LAYER_COPPER_TOP);
        o->layer_to = p.drill > 0 ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
        o->x1 = units(p.x);
        o->y1 = units(p.y);
        // The node takes the pad's converted position, so x1 and y1 must be set first. Pad and
        // node point at each other through node1 and owner, and the node also goes into the
        // document's own list.
        node_data *n = d->create_node(o->x1, o->y1);
        d->nodes.append(n);
        n->owner = o;
        o->node1 = n;
        o->number = p.number;
        o->shape = p.shape;
        o->width = units(p.w);
        o->height = units(p.h);
        o->drill = p.drill > 0 ? units(p.drill) : 0;
    }
    for (const polyline_mm &s : clip_silk(l.silk, l.pads)) {
        myObject *o = add(d, OBJ_POLYLINE, LAYER_SILK_TOP);
        QPolygon pts;
        for (const QPointF &p : s)
            pts.append(QPoint(units(p.x()), units(p.y())));
        o->points = pts;
        o->pen_width = silk_pen;
    }
    for (const auto &dot : l.dots) {
        myObject *o = add(d, OBJ_ELLIPSE, LAYER_SILK_TOP);
        // An ellipse is stored by its top-left corner and size. The radius is rounded once and
        // used for both, which keeps the dot centred on its converted point.
        const int r = units(dot.second);
        o->x1 = units(dot.first.x()) - r;
        o->y1 = units(dot.first.y()) - r;
        o->width = o->height = 2 * r;
        o->pen_width = silk_pen;
        o->fill = true;
    }
    // The edges are converted first and subtracted afterwards, so the right and bottom edges fall
    // exactly on their own rounded positions.
    const int x0 = units(yard.left()), y0 = units(yard.top()), x1 = units(yard.right()), y1 = units(yard.bottom());
    myObject *c = add(d, OBJ_RECTANGLE, LAYER_HELP);
    c->x1 = x0;
    c->y1 = y0;
    c->width = x1 - x0;
    c->height = y1 - y0;
    c->pen_width = yard_pen;
    // Sets the same text attributes for both labels: the ident goes 0.4 mm above the courtyard on
    // silk, the value 1.5 mm below it on the help layer.
    auto text = [&](unsigned char kind, int layer, int x, int y) {
        myObject *o = add(d, kind, layer);
        o->x1 = x;
        o->y1 = y;
        o->text_height = 6;
        o->text_position = 'R';
        o->text_mirror = false;
    };
    text(OBJ_IDENT, LAYER_SILK_TOP, x0, y0 - units(0.4));
    text(OBJ_VALUE, LAYER_HELP, x0, y1 + units(1.5));
    // Left to the end, when the objects have their final fields. The loop covers the whole scene,
    // not just what was added here.
    for (myObject *o : d->scene)
        o->refresh(d);
}

} // namespace

// Returns null for an unknown key, which complete() turns into an error. The pointer goes into
// this family's own list and is good only while that list is unchanged.
const generator_option *footprint_family::option(const QString &option_key) const
{
    for (const generator_option &o : options)
        if (o.key == option_key)
            return &o;
    return nullptr;
}

const QVector<footprint_family> &footprint_families()
{
    // Built on the first call and constant from then on, so pointers and references to the
    // families stay valid until the program ends.
    static const QVector<footprint_family> families = make_families();
    return families;
}

// The comparison is exact and case-sensitive. Null means there is no such family, so callers must
// test before passing the result on.
const footprint_family *find_footprint_family(const QString &key)
{
    for (const footprint_family &f : footprint_families())
        if (f.key == key)
            return &f;
    return nullptr;
}

generator_values default_values(const footprint_family &family)
{
    generator_values v;
    for (const generator_option &o : family.options)
        v.insert(o.key, o.value);
    return v;
}

// Destroying the std::unique_ptr to a myProject needs the full type, which is known in this file.
// Keep these definitions out of any header that only declares the class.
generated_footprint::generated_footprint() = default;
generated_footprint::generated_footprint(generated_footprint &&) noexcept = default;
generated_footprint &generated_footprint::operator=(generated_footprint &&) noexcept = default;
generated_footprint::~generated_footprint() = default;

namespace {

// The values completed with the defaults, or an error line.
QString complete(const footprint_family &family, const generator_values &given, generator_values &out)
{
    // Starting from the defaults guarantees a value for every option of the family, so the layout
    // functions need not ask whether one was given.
    out = default_values(family);
    for (auto it = given.begin(); it != given.end(); ++it) {
        const generator_option *o = family.option(it.key());
        if (!o)
            return QStringLiteral("The %1 family has no option --%2.").arg(family.key, it.key());
        out[it.key()] = it.value();
    }
    for (const generator_option &o : family.options) {
        const double v = out.value(o.key);
        // The test for finite values is needed because comparisons with NaN are false and would
        // let it through. The 1e-9 admits a value that misses a limit only by rounding.
        if (!std::isfinite(v) || v < o.min - 1e-9 || v > o.max + 1e-9)
            return o.length ? QStringLiteral("--%1 wants a length from %2 to %3 mm.").arg(o.key).arg(o.min).arg(o.max)
                            : QStringLiteral("--%1 wants a whole number from %2 to %3.").arg(o.key).arg(o.min).arg(o.max);
        if (!o.length && std::abs(v - std::round(v)) > 1e-9)
            return QStringLiteral("--%1 wants a whole number from %2 to %3.").arg(o.key).arg(o.min).arg(o.max);
    }
    return relation_error(family, reader{out});
}

} // namespace

QString footprint_name(const footprint_family &family, const generator_values &values)
{
    // Builds the whole footprint and throws it away, so the call costs as much as generating one.
    // In return a name is given only for values that can really be built, including the
    // exposed-pad check made during layout.
    const generated_footprint g = generate_footprint(family, values);
    return g.ok() ? g.name : QString();
}

generated_footprint generate_footprint(const footprint_family &family, const generator_values &values)
{
    generated_footprint g;
    generator_values v;
    g.error = complete(family, values, v);
    if (!g.error.isEmpty())
        return g;
    // The reader refers to v, which lives until the end of this function.
    const reader r{v};
    layout l;
    const QString &k = family.key;
    if (k.startsWith(QLatin1String("chip")))
        chip(l, r, g.lands);
    else if (k == QLatin1String("soic"))
        soic(l, r, g.lands);
    else if (k == QLatin1String("sot23"))
        sot23(l, r, g.lands);
    else if (k == QLatin1String("sot223"))
        sot223(l, r, g.lands);
    else if (k == QLatin1String("qfp"))
        qfp(l, r, g.lands);
    else if (k == QLatin1String("qfn"))
        qfn(l, r, g.lands, g.error);
    else if (k == QLatin1String("dip"))
        dip(l, r, g.lands, g.drill);
    else if (k == QLatin1String("header"))
        header(l, r, g.lands, g.drill);
    else if (k == QLatin1String("to92") || k == QLatin1String("to220"))
        to_inline(l, r, g.lands, g.drill, k == QLatin1String("to220"));
    else if (k == QLatin1String("radial"))
        radial(l, r, g.lands, g.drill);
    else if (k == QLatin1String("axial"))
        axial(l, r, g.lands, g.drill);
    // Only qfn can set an error during layout. The result then has its lands filled in but no
    // name, project or document.
    if (!g.error.isEmpty())
        return g;
    if (g.drill > 0) {
        // Through-hole lands: z and g the outer and inner edge spans of the
        // outermost pads along x.
        double lo = 0, hi = 0;
        for (const pad_mm &p : l.pads) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        // For a DIP with rows 7.62 mm apart and lands of width x this gives 7.62 + x and 7.62 - x.
        // In a one-row header the pads share x = 0, so g comes out as -x.
        g.lands.z = hi - lo + g.lands.x;
        g.lands.g = hi - lo - g.lands.x;
    }
    // Families other than small chips take their excess from the ordinary chip goals, gull-wing
    // and through-hole parts included.
    const double excess = k.startsWith(QLatin1String("chip")) && r("body-length") < 1.6 - 1e-9
                              ? goals_of(lead_family::chip_small).courtyard
                              : goals_of(lead_family::chip).courtyard;
    // Measured afresh from the final pads because sot23 moves two of them after the extent has
    // been grown. The extent is still united in, as it holds the body.
    QRectF base;
    for (const pad_mm &p : l.pads)
        base = base.isNull() ? QRectF(p.x - p.w / 2, p.y - p.h / 2, p.w, p.h)
                             : base.united(QRectF(p.x - p.w / 2, p.y - p.h / 2, p.w, p.h));
    base = base.united(l.extent);
    // The same round_out serves negative left and top edges and positive right and bottom ones, so
    // the courtyard relies on it rounding away from zero.
    g.courtyard = QRectF(QPointF(round_out(base.left() - excess, land_grid), round_out(base.top() - excess, land_grid)),
                         QPointF(round_out(base.right() + excess, land_grid), round_out(base.bottom() + excess, land_grid)));
    g.name = name_of(family, r);
    g.folder = family.folder;
    // The project comes first, since it is what creates the library document; the result carries
    // both.
    g.project = std::make_unique<myProject>();
    g.doc = g.project->add_library_document(false, g.name);
    myComponent *c = g.doc->edited_component;
    c->alias = alias_of(k, r);
    c->ident = c->alias + QStringLiteral("***");
    c->value = g.name;
    // Comes last, after the component's alias, ident and value are set, because it ends by
    // refreshing the objects, the ident and value texts among them.
    build_document(g.doc, l, g.courtyard);
    return g;
}
