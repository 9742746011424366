#pragma once
// The program's own stroke font: glyphs from char files, text strokes and
// measurements shared by painting, clearance checks and plotting.
#include <QHash>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QVector>

struct myObject;

struct CharSymbol {
    int code = 0;
    signed char width = 0;
    QVector<QVector<signed char>> segments;   // each: x1, y1, x2, y2 (grid, y down)
    QVector<QVector<signed char>> points;     // each: x, y
};

using vector_font = QHash<int, CharSymbol>;

// Strokes of s drawn for the text object o with its origin at (ox, oy).
void text_strokes(const myObject &o, const QString &s, int ox, int oy, QPolygon &points, QPolygon &segments);
// Box (left, top, right, bottom) around the strokes of s laid out at the origin.
QRect text_extent(const myObject &o, const QString &s);
int text_width(const myObject &o, const QString &s);
// The six outline points of a port anchored at (x, y).
QPolygon port_outline(const myObject &port, int x, int y);
