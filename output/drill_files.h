#pragma once
// Drill files of a board: the walk that collects the holes of pads and vias
// per layer span, the file names, and the command that writes one Excellon
// file per span (output/excellon_writer.h knows the format).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct design_settings;
struct myDocument;
class reporter;

// One hole in document coordinates (y grows downward).
struct drill_hole {
    int drill = 0;
    int x = 0;
    int y = 0;
};

// The holes of one layer span, lower layer first (from < to), in the
// document's list order.
struct drill_span {
    int from = 0;
    int to = 0;
    QVector<drill_hole> holes;
};

// The holes of doc: every pad and via whose first and last layers differ, at
// its anchor node, in list order (highest layer first, then insertion
// order). A hole recorded from the lower layer to the upper one (CopperBottom
// to CopperTop) belongs to the same span as one recorded the other way.
// Spans come in the order they first appear. only_selected skips objects
// whose selected flag is clear.
QVector<drill_span> collect_drill_spans(const myDocument &doc, bool only_selected);

// One complete Excellon file for a span, as bytes: holes grouped by size,
// y turned upward.
QByteArray write_drill_file(const drill_span &span);

// directory/root_from_<from>_to_<to>.drl, the layers named by their file keys
// without "Copper": span 7 to 8 of root demo gives demo_from_Top_to_Bottom.drl.
QString drill_file_name(const QString &directory, const QString &root, int from, int to,
                        const design_settings &settings);

struct drill_request {
    QString directory;
    QString root;
    bool only_selected = false;
};

struct drill_result {
    enum outcome {
        done,        // every span was tried; failed lists what could not be written
        no_holes,    // nothing to drill: nothing asked, nothing changed on disk
        declined,    // the user kept the old through-hole file: nothing changed
        cancelled    // the progress was cancelled before anything was written
    };
    outcome status = done;
    QStringList written;   // files written, in span order
    QStringList failed;    // files that could not be written (or the old file not removed)
};

// "No holes to drill.": what the program says when write_drill_files finds nothing.
QString drill_no_holes_message();

// Writes one file per span of doc. When the through-hole file (span
// CopperTop to CopperBottom) exists already, asks first ("All 1 previous
// drill file(s) will be deleted. Proceed?"); No changes nothing. Every file
// goes through the safe write, so a failure keeps the old file and is reported
// ("Cannot write file %1:\n%2") while the other spans are still written. An
// old through-hole file that no new span replaces is removed last, and only
// when every new file was written. Messages, the question and the progress
// of a long run go to rep; Cancel comes before anything is written.
drill_result write_drill_files(const myDocument &doc, const drill_request &request,
                               const design_settings &settings, reporter &rep);
