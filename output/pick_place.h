#pragma once
// Pick-and-place (component placement) rows of a board for assembly, and
// the CSV that holds them. The walker finds each footprint's turn by
// matching its placed pads with the pads of the library footprint it links
// to (the library's drawing is turn 0); the writer knows no document.
//
// Conventions: millimetres from the board origin with Y up; Rotation in
// degrees counter-clockwise seen from the top (0, 90, 180, 270). A part on
// the bottom is the library footprint mirrored left to right (about its
// vertical axis, seen from the top) and then turned by Rotation.
#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct myDocument;

// One pad of a library footprint: number, position (document units, y
// down) and size.
struct library_pad {
    int number = 0;
    QPoint at;
    int width = 0;
    int height = 0;
};

// Reads the pads of the footprint a link names; false when the link cannot
// be followed or read.
using footprint_pads_reader = std::function<bool(const QString &link, QVector<library_pad> &pads)>;

// The reader over a footprint library folder: links followed safely inside
// it, every file read once per reader.
footprint_pads_reader library_footprint_pads(const QString &footprint_folder);

struct placement_row {
    QString designator;
    QString value;
    QString package;      // the footprint link's base name
    double x = 0;         // mm, from the board origin, Y up
    double y = 0;
    int rotation = 0;     // 0, 90, 180, 270
    bool bottom = false;
};

// One row per footprint of board with pads on copper, in ident order
// (natural: C2 before C10). A footprint whose link cannot be read keeps
// the centre of its pads and turn 0; warnings get one line per such link
// naming its parts.
QVector<placement_row> placement_rows(const myDocument &board, const footprint_pads_reader &read,
                                      QStringList *warnings = nullptr);

// "Designator,Value,Package,Mid X,Mid Y,Rotation,Layer" and one line per
// row (positions with four decimals, Layer Top or Bottom), CSV, UTF-8.
QByteArray placement_csv(const QVector<placement_row> &rows);

// Natural order of idents: letters compared as text, runs of digits as
// numbers ("C2" < "C10" < "R1").
bool natural_less(const QString &a, const QString &b);
