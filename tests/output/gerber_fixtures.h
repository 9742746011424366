#pragma once
// A board with every kind the plot knows, every pad shape and every filled
// shape, and the plot reader run as a user runs it: the PNG export of the
// Debian package gerbv.
#include "io/io_fixtures.h"
#include "model/document.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>

namespace gerber_fixtures {

inline QString plot_reader_path() { return QStandardPaths::findExecutable(QStringLiteral("gerbv")); }

struct reader_result {
    int code = -1;
    QString err;
};

// The plot reader's PNG export of a plot file. With a non-empty window: the scene
// rectangle `area` (document units, y down) onto an image of `size` pixels,
// white ink on black, no border and no smoothing.
inline reader_result plot_reader_png(const QString &plot, const QString &png, const QRect &area = QRect(),
                               const QSize &size = QSize())
{
    QStringList args{QStringLiteral("-x"), QStringLiteral("png"), QStringLiteral("-o"), png};
    if (area.isValid()) {
        const double dpi = size.width() * 100000.0 / area.width();
        args << QStringLiteral("-B") << QStringLiteral("0") << QStringLiteral("-D") << QString::number(dpi, 'f', 6)
             << QStringLiteral("-O")
             << QStringLiteral("%1x%2").arg(area.left() / 100000.0, 0, 'f', 5).arg(-(area.top() + area.height()) / 100000.0, 0, 'f', 5)
             << QStringLiteral("-w") << QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
             << QStringLiteral("-b") << QStringLiteral("#000000") << QStringLiteral("-f") << QStringLiteral("#ffffffff");
    }
    args << plot;
    QProcess p;
    p.start(plot_reader_path(), args);
    reader_result r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

// Reads a plot file with the plot reader, into a scratch image next to it.
inline reader_result plot_reader_reads(const QString &plot) { return plot_reader_png(plot, plot + QStringLiteral(".png")); }

inline myObject *shape(myDocument &d, int kind, int layer, int x, int y, int w, int h, double pen, bool fill)
{
    myObject *o = d.create_object(static_cast<unsigned char>(kind));
    o->layer = static_cast<unsigned char>(layer);
    o->x1 = x;
    o->y1 = y;
    o->width = w;
    o->height = h;
    o->pen_width = pen;
    o->fill = fill;
    return io_fixtures::place(d, o);
}

inline myObject *polygon(myDocument &d, int kind, int layer, const QPolygon &points, double pen, bool fill)
{
    myObject *o = d.create_object(static_cast<unsigned char>(kind));
    o->layer = static_cast<unsigned char>(layer);
    o->points = points;
    o->pen_width = pen;
    o->fill = fill;
    return io_fixtures::place(d, o);
}

inline myObject *pad(myDocument &d, myComponent *c, int kind, int x, int y, int from, int to, int shape_code,
                     int w, int h, int drill)
{
    myObject *o = d.create_object(static_cast<unsigned char>(kind));
    o->layer = static_cast<unsigned char>(from);
    o->layer_to = static_cast<unsigned char>(to);
    o->node1 = io_fixtures::node(d, x, y);
    o->shape = static_cast<unsigned char>(shape_code);
    o->width = w;
    o->height = h;
    o->drill = drill;
    return io_fixtures::place(d, o, c);
}

inline myObject *track(myDocument &d, int layer, node_data *a, node_data *b, double pen)
{
    myObject *w = d.create_object(OBJ_WIRE);
    w->layer = static_cast<unsigned char>(layer);
    w->node1 = a;
    w->node2 = b;
    w->pen_width = pen;
    return io_fixtures::place(d, w);
}

// The board of the image test, 300000 x 200000 units from the origin (pen
// widths are whole even numbers of pixels at 250 units a pixel, so that the
// screen's truncated pens are the plotted ones):
// every pad shape (through and surface), a via, tracks, open and filled
// ellipses, rectangles and polygons, texts (one mirrored), an ident and a
// value, a sketched ground plane.
inline myDocument *build_board(myProject &p)
{
    using namespace io_fixtures;
    myDocument *d = p.add_document(DOC_BOARD, QStringLiteral("Board"))->doc;
    myComponent *u = d->create_component();
    d->components.append(u);
    u->alias = QStringLiteral("U");
    u->ident = QStringLiteral("U7");
    u->value = QStringLiteral("74HC00");
    u->anchor = QPoint(20000, 30000);
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    myObject *round = pad(*d, u, OBJ_PAD, 20000, 30000, T, B, PAD_ROUND, 6000, 6000, 3000);
    myObject *oval = pad(*d, u, OBJ_PAD, 45000, 30000, T, T, PAD_ROUND, 9000, 4000, 0);
    pad(*d, u, OBJ_PAD, 70000, 30000, B, B, PAD_RECTANGLE, 6000, 4000, 0);
    myObject *long_rr = pad(*d, u, OBJ_PAD, 95000, 30000, T, B, PAD_ROUNDED_RECTANGLE, 10000, 4000, 2000);
    pad(*d, u, OBJ_PAD, 120000, 30000, T, T, PAD_ROUNDED_RECTANGLE, 4000, 10000, 0);
    pad(*d, u, OBJ_PAD, 145000, 30000, T, T, PAD_ROUNDED_RECTANGLE, 6000, 6000, 0);
    pad(*d, u, OBJ_PAD, 170000, 30000, T, B, PAD_ROUND, 5000, 9000, 2500);
    pad(*d, u, OBJ_PAD, 195000, 30000, T, B, PAD_RECTANGLE, 7000, 7000, 3500);
    myObject *via = pad(*d, nullptr, OBJ_VIA, 220000, 60000, T, B, PAD_ROUND, 5000, 5000, 2500);
    track(*d, T, round->node1, oval->node1, 1500);
    track(*d, B, long_rr->node1, via->node1, 2500);

    const int S = LAYER_SILK_TOP;
    polygon(*d, OBJ_POLYLINE, S, QPolygon({QPoint(10000, 80000), QPoint(40000, 95000), QPoint(60000, 80000)}), 1000, false);
    shape(*d, OBJ_ELLIPSE, S, 70000, 75000, 30000, 16000, 1000, false);
    shape(*d, OBJ_ELLIPSE, S, 110000, 70000, 20000, 20000, 500, true);
    shape(*d, OBJ_ELLIPSE, S, 140000, 65000, 45000, 25000, 1000, true);
    shape(*d, OBJ_RECTANGLE, S, 10000, 105000, 25000, 15000, 1500, false);
    shape(*d, OBJ_RECTANGLE, S, 45000, 105000, 20000, 12000, 500, true);
    polygon(*d, OBJ_POLYGON, S, QPolygon({QPoint(75000, 105000), QPoint(100000, 108000), QPoint(85000, 125000)}), 500, false);
    polygon(*d, OBJ_POLYGON, S, QPolygon({QPoint(110000, 105000), QPoint(140000, 105000), QPoint(140000, 125000),
                                          QPoint(125000, 115000), QPoint(110000, 125000)}), 1000, true);
    place(*d, text(*d, S, 10000, 150000, QStringLiteral("Molvex 42"), 'R', false))->bold = false;
    myObject *ident = d->create_object(OBJ_IDENT);
    ident->layer = static_cast<unsigned char>(S);
    ident->x1 = 20000;
    ident->y1 = 45000;
    ident->text_height = 8;
    ident->text_position = 'R';
    place(*d, ident, u);
    myObject *value = d->create_object(OBJ_VALUE);
    value->layer = LAYER_HELP;
    value->x1 = 60000;
    value->y1 = 45000;
    value->text_height = 8;
    value->text_position = 'R';
    place(*d, value, u);
    myObject *mirrored = text(*d, LAYER_SILK_BOTTOM, 200000, 150000, QStringLiteral("BOTTOM"), 'R', true);
    mirrored->bold = false;
    place(*d, mirrored);
    shape(*d, OBJ_ELLIPSE, LAYER_HELP, 200000, 90000, 30000, 30000, 500, false);
    shape(*d, OBJ_RECTANGLE, LAYER_MASK_TOP, 230000, 20000, 20000, 20000, 0, true);
    polygon(*d, OBJ_POLYGON, LAYER_PASTE_TOP, QPolygon({QPoint(240000, 100000), QPoint(270000, 100000), QPoint(255000, 130000)}), 0, true);
    shape(*d, OBJ_RECTANGLE, LAYER_BOARD, 0, 0, 300000, 200000, 500, false);
    myObject *plane = polygon(*d, OBJ_GROUNDPLANE, B, QPolygon({QPoint(200000, 140000), QPoint(290000, 140000),
                                                                QPoint(290000, 190000), QPoint(200000, 190000)}), 1000, false);
    plane->width = 2000;
    plane->text = QStringLiteral("GND");
    return d;
}

} // namespace gerber_fixtures
