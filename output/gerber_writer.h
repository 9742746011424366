#pragma once
// One RS-274X photoplot file in inches, number format 2.4 with leading zeros
// omitted: its aperture table with D codes, moves, draws, flashes and filled
// regions. The writer knows no document: the caller gives it points and
// sizes in internal units (1/100000 inch, y growing downward) and the writer
// writes y negated, so the document origin is the plot's origin.
//
// The body is kept in memory until finish(), which puts the header and the
// aperture table (in the order the apertures were first asked for) before it.
//
// Attributes (what a file, an aperture or an object is for) are written in
// one of two forms: the extended commands "%TF.FileFunction,...*%" that
// current readers take, or the same text in a comment, "G04 #@! TF...*",
// that readers without attributes skip. Without a form, nothing of them is
// written and an aperture's function does not part it from its twin.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QString>

// Appends v (internal units) in the plot's number form to out: n = |v| / 10
// truncated (units of 0.0001 inch). Sizes (with_point) read "0.0550", have
// no sign and never fall below 0.0001. Coordinates get leading zeros to five
// or six digits ("012345", "-00020", "005000"); one that truncates to 0 is
// "00000", unsigned. A value whose n has seven or more digits (100 inches
// and beyond) has no form: false, and nothing is appended.
bool gerber_number(qint64 v, bool with_point, QByteArray &out);

enum class gerber_attribute_form { none, comment, extended };

// A field of an attribute with the characters that end or part fields
// ("*", "%", ",", "\\") and control characters written as \uXXXX escapes.
QByteArray gerber_attribute_field(const QString &text);

class gerber_writer {
public:
    // comment: the text of the G04 comment that opens the file.
    explicit gerber_writer(const QString &comment, gerber_attribute_form form = gerber_attribute_form::none);

    gerber_attribute_form attribute_form() const { return form_; }
    // A file attribute ("FileFunction,Copper,L1,Top", without the leading
    // "TF."), written after the opening comment in the order given.
    void file_attribute(const QByteArray &text);

    // D code (10, 11, ...) of an aperture definition such as "C,0.0550"
    // with its function ("Conductor", "SMDPad,CuDef"; may be empty), added
    // to the table when it is not there yet. The table states each function
    // before the apertures it describes.
    int aperture(const QByteArray &definition, const QByteArray &function = QByteArray());
    // A circle of the given diameter and a rectangle of the given sides.
    int circle(qint64 diameter, const QByteArray &function = QByteArray());
    int rectangle(qint64 width, qint64 height, const QByteArray &function = QByteArray());

    // The object attributes of what follows: net name (.N), pad as
    // "IDENT,PAD" (.P) and component ident (.C); an empty text has none.
    // Only changes are written; a removed one is deleted on its own.
    void object_attributes(const QByteArray &net, const QByteArray &pad, const QByteArray &component);

    // Makes an aperture current: the line "D10*". Every object selects its
    // aperture again, also when it is current already.
    void select(int dcode);
    // One operation at a point: D02 move, D01 draw, D03 flash.
    void move(const QPoint &p) { operation(p, "D02*\n"); }
    void draw(const QPoint &p) { operation(p, "D01*\n"); }
    void flash(const QPoint &p) { operation(p, "D03*\n"); }
    // A move to the first point and draws through the others; closed draws
    // back to the first point as well.
    void stroke(const QPolygon &points, bool closed);
    // A filled area bounded by the closed outline (G36 ... G37). Outlines of
    // fewer than three points enclose nothing and write nothing.
    void region(const QPolygon &outline);

    // False once a value had no number form; error() names the first one.
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // The complete file: comment, format, units, the aperture table (a
    // circle of 0.0550 inch when nothing asked for one), "G01*", the body
    // and "M02*".
    QByteArray finish() const;

private:
    void operation(const QPoint &p, const char *code);
    void number(qint64 v, bool with_point, QByteArray &out);
    // One attribute command: "%" + text + "*%" or "G04 #@! " + text + "*".
    void attribute_line(QByteArray &out, const QByteArray &text) const;

    gerber_attribute_form form_;
    QByteArray comment_;
    QList<QByteArray> file_attributes_;
    QList<QByteArray> functions_;        // parallel to definitions_
    QByteArray objects_[3];              // .N, .P, .C in force
    QByteArray body_;
    QByteArray line_;
    QList<QByteArray> definitions_;
    QHash<QByteArray, int> codes_;
    QString error_;
};
