#pragma once
// The footprint generator: a footprint file's document built from a package's
// dimensions, for the families the starter library is made of (chip
// resistors and capacitors, SOIC, SOT-23, SOT-223, QFP, QFN, DIP, pin headers,
// TO-92, TO-220, radial and axial parts).
//
// Surface-mount lands are the IPC-7351 nominal ones (model/land_pattern.h);
// through-hole parts get a hole 0.2 mm over the largest lead and a land
// 0.6 mm over the hole. Every footprint is laid out as the shipped ones are:
// origin at the package centre, pin 1 top left (a square or rectangular
// pad), pads on CopperTop (holes through to CopperBottom), silk outline on
// SilkTop kept 0.2 mm off the copper, pin-1 mark, courtyard rectangle on
// Help around pads and body, ident on SilkTop above the courtyard and value
// on Help below it. The name is the IPC-7351 name of the package.
//
// The generator lives in the core because the window's dialog, the
// command line and the tests all build the same document with it.
#include "model/land_pattern.h"
#include <QMap>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class myProject;
struct myDocument;

// One value of a family.
struct generator_option {
    QString key;          // command-line name without "--" ("body-length")
    QString label;        // the dialog's label ("Body length")
    bool length = true;   // a length in millimetres; false: a whole number
    double value = 0;     // default
    double min = 0, max = 0;   // accepted range, inclusive
};

struct footprint_family {
    QString key;          // command-line name ("soic")
    QString title;        // the dialog's list entry ("SOIC")
    QString folder;       // library folder under Library/PCB ("SOIC")
    QVector<generator_option> options;
    // The option of this key, nullptr when the family has none.
    const generator_option *option(const QString &option_key) const;
};

// Option key -> value (millimetres for lengths).
using generator_values = QMap<QString, double>;

// Every family, in the order the dialog lists them.
const QVector<footprint_family> &footprint_families();
// The family of this key; nullptr when there is none.
const footprint_family *find_footprint_family(const QString &key);
// The family's defaults.
generator_values default_values(const footprint_family &family);

// The footprint made from a family and its values.
struct generated_footprint {
    QString error;        // one line when the values cannot make a footprint; empty when fine
    QString name;         // IPC-7351 name ("SOIC127P600X175-8N"), the file's base name
    QString folder;       // the family's library folder
    std::unique_ptr<myProject> project;   // holds the footprint file's one document
    myDocument *doc = nullptr;
    // The figures the lands were made from (millimetres): the lands of the
    // main rows (for through-hole parts x is the land diameter, z and g
    // the outer and inner edge spans of the outer pads) and the courtyard.
    land_result lands;
    double drill = 0;
    QRectF courtyard;
    bool ok() const { return error.isEmpty() && doc; }

    generated_footprint();
    generated_footprint(generated_footprint &&) noexcept;
    generated_footprint &operator=(generated_footprint &&) noexcept;
    ~generated_footprint();
};

// Checks the values (missing keys take the family's defaults) and builds the
// footprint. A value out of its option's range, or values that contradict
// each other (a lead span inside the body, more leads than fit), give an
// error line and no document.
generated_footprint generate_footprint(const footprint_family &family, const generator_values &values);

// The IPC-7351 name the values give (empty when the values are wrong).
QString footprint_name(const footprint_family &family, const generator_values &values);
