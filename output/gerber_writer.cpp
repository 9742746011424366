/*
 * Builds the text of one photoplot file in memory. Strokes, regions and operations go straight
 * into the body as they are called, while aperture requests fill a table that hands out D codes.
 * Because the table is complete only after the last request, finish() assembles the header and
 * table and puts the body behind them. Values pass through one number formatter. One that doesn't
 * fit leaves a placeholder and sets a lasting error, so a caller checks ok() before using the
 * result.
 */
#include "output/gerber_writer.h"
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("gerber_writer", text); }

// Largest n (units of 0.0001 inch) the 2.4 format holds: six digits.
constexpr qint64 largest = 999999;
}

bool gerber_number(qint64 v, bool with_point, QByteArray &out)
{
    const bool negative = v < 0;
    // Dividing before negating keeps even the smallest qint64 from overflowing. The division
    // truncates toward zero, so -7 gives 0 and 5509 gives 550.
    const quint64 n = quint64(negative ? -(v / 10) : v / 10);
    if (n > quint64(largest))
        return false;
    // Digits are collected lowest first and read backwards below. The range check above limits
    // them to six.
    char digits[8];
    int count = 0;
    quint64 rest = n;
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    // The text is put together here and appended once.
    char text[16];
    int t = 0;
    if (with_point) {
        // Sizes: at least one ten-thousandth of an inch, four decimals, no
        // sign (an aperture has no negative size).
        if (n == 0)
            digits[0] = '1';
        // 5500 gives n = 550, three digits, so one zero is padded after the point: "0.0550".
        if (count <= 4) {
            text[t++] = '0';
            text[t++] = '.';
            for (int i = count; i < 4; ++i)
                text[t++] = '0';
            for (int i = count - 1; i >= 0; --i)
                text[t++] = digits[i];
        } else {
            for (int i = count - 1; i >= 0; --i) {
                text[t++] = digits[i];
                // Index 4 is the units digit, with four decimals below it: n = 12345 becomes
                // "1.2345".
                if (i == 4)
                    text[t++] = '.';
            }
        }
    } else {
        // Coordinates: leading zeros carry no meaning in the declared
        // format; one to three digits are padded to five, four and five
        // digits to six. A zero has no sign.
        if (negative && n != 0)
            text[t++] = '-';
        // Indexed by digit count. Entry 0 is never used, because the loop above yields a digit
        // even for zero. For v = -200, n is 20 and three zeros make "-00020".
        static const int padded[7] = {0, 5, 5, 5, 6, 6, 6};
        for (int i = count; i < padded[count]; ++i)
            text[t++] = '0';
        for (int i = count - 1; i >= 0; --i)
            text[t++] = digits[i];
    }
    out.append(text, t);
    return true;
}

QByteArray gerber_attribute_field(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '*' || c == '%' || c == ',' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(c));
            out.append(escaped);
        } else {
            out.append(ch);
        }
    }
    return out;
}

gerber_writer::gerber_writer(const QString &comment, gerber_attribute_form form)
    : form_(form), comment_(comment.toUtf8())
{
    body_.reserve(1 << 16);
    line_.reserve(32);   // kept when emptied for the next line
}

void gerber_writer::number(qint64 v, bool with_point, QByteArray &out)
{
    if (gerber_number(v, with_point, out))
        return;
    // Keeps the first failure only; later ones don't replace it. The "0" appended below merely
    // keeps the line well formed.
    if (error_.isEmpty())
        error_ = tr("%1 inches is beyond the number format of the file (less than 100 inches)")
                     .arg(QString::number(double(v) / 100000.0, 'f', 4));
    out.append('0');
}

// Anything but the extended form comes out as a comment, so callers must not get here when the
// form is none. They either test the form or find nothing stored to write.
void gerber_writer::attribute_line(QByteArray &out, const QByteArray &text) const
{
    if (form_ == gerber_attribute_form::extended)
        out.append('%').append(text).append("*%\n");
    else
        out.append("G04 #@! ").append(text).append("*\n");
}

void gerber_writer::file_attribute(const QByteArray &text)
{
    if (form_ != gerber_attribute_form::none)
        file_attributes_.append(text);
}

int gerber_writer::aperture(const QByteArray &definition, const QByteArray &function)
{
    // Without attributes one aperture serves every function.
    const QByteArray f = form_ == gerber_attribute_form::none ? QByteArray() : function;
    // The function is part of the key, so the same circle used for two functions gets two D codes.
    const QByteArray key = f.isEmpty() ? definition : f + '|' + definition;
    const auto it = codes_.constFind(key);
    if (it != codes_.constEnd())
        return *it;
    // Codes follow list position: entry i is code 10 + i, which finish() relies on when it numbers
    // the table. Entries must never be removed or reordered.
    const int code = 10 + definitions_.size();
    definitions_.append(definition);
    functions_.append(f);
    codes_.insert(key, code);
    return code;
}

int gerber_writer::circle(qint64 diameter, const QByteArray &function)
{
    // Lookup goes by the formatted text, so diameters 5500 and 5509 both become "C,0.0550" and
    // share an aperture.
    QByteArray d("C,");
    number(diameter, true, d);
    return aperture(d, function);
}

int gerber_writer::rectangle(qint64 width, qint64 height, const QByteArray &function)
{
    QByteArray d("R,");
    number(width, true, d);
    d.append('X');
    number(height, true, d);
    return aperture(d, function);
}

void gerber_writer::object_attributes(const QByteArray &net, const QByteArray &pad, const QByteArray &component)
{
    if (form_ == gerber_attribute_form::none)
        return;
    // Same order as objects_, which remembers the values in force between calls. Changes go into
    // the body, so they must be set before the operations they describe.
    static const char *const names[3] = {".N", ".P", ".C"};
    const QByteArray *wanted[3] = {&net, &pad, &component};
    for (int i = 0; i < 3; ++i) {
        if (objects_[i] == *wanted[i])
            continue;
        objects_[i] = *wanted[i];
        if (wanted[i]->isEmpty())
            attribute_line(body_, QByteArray("TD") + names[i]);
        else
            attribute_line(body_, QByteArray("TO") + names[i] + ',' + *wanted[i]);
    }
}

void gerber_writer::select(int dcode)
{
    // Put together on the stack: every object selects its aperture.
    char text[24];
    const int n = std::snprintf(text, sizeof text, "D%d*\n", dcode);
    body_.append(text, n);
}

void gerber_writer::operation(const QPoint &p, const char *code)
{
    // One line is put together apart and appended once.
    line_.resize(0);
    line_.append('X');
    number(p.x(), false, line_);
    line_.append('Y');
    // Widened before negation, since the smallest int has no positive counterpart.
    number(-qint64(p.y()), false, line_);
    // The length is fixed, so each code passed in must be exactly five characters, such as
    // "D02*\n".
    line_.append(code, 5);
    body_.append(line_);
}

void gerber_writer::stroke(const QPolygon &points, bool closed)
{
    if (points.isEmpty())
        return;
    // A single open point leaves only this move and draws nothing.
    move(points.first());
    for (int i = 1; i < points.size(); ++i)
        draw(points[i]);
    if (closed)
        draw(points.first());
}

void gerber_writer::region(const QPolygon &outline)
{
    if (outline.size() < 3)
        return;
    body_.append("G36*\n");
    // Closing returns to the start: a triangle gives one move and three draws.
    stroke(outline, true);
    body_.append("G37*\n");
}

QByteArray gerber_writer::finish() const
{
    QByteArray out;
    out.reserve(body_.size() + 256 + 24 * definitions_.size());
    out.append("G04 ").append(comment_).append("*\n");
    for (const QByteArray &a : file_attributes_)
        attribute_line(out, "TF." + a);
    out.append("%FSLAX24Y24*%\n");
    out.append("%MOIN*%\n");
    // Keeps the table from being empty when the body asked for no aperture.
    if (definitions_.isEmpty())
        out.append("%ADD10C,0.0550*%\n");
    QByteArray function;   // the aperture function in force
    for (int i = 0; i < definitions_.size(); ++i) {
        // Functions are stated only where they change. As the table keeps request order, one may
        // be stated again after another has come between.
        if (functions_[i] != function) {
            function = functions_[i];
            attribute_line(out, function.isEmpty() ? QByteArray("TD.AperFunction") : "TA.AperFunction," + function);
        }
        out.append("%ADD").append(QByteArray::number(10 + i)).append(definitions_[i]).append("*%\n");
    }
    // Ends the last aperture function, so it doesn't carry over past the table.
    if (!function.isEmpty())
        attribute_line(out, "TD.AperFunction");
    out.append("G01*\n");
    out.append(body_);
    // A bare TD deletes all the attributes still in force at once.
    if (!objects_[0].isEmpty() || !objects_[1].isEmpty() || !objects_[2].isEmpty())
        attribute_line(out, "TD");
    out.append("M02*\n");
    return out;
}
