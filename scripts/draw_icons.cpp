// Draws the icons of Molvex that the silk icon set has no picture for, and the
// application icon.
//
//   draw_icons <resources-dir>                 writes <dir>/icons/<name>.png, <dir>/Molvex.ico and
//                                              the desktop pictures <dir>/desktop/<size>/<name>.png
//   draw_icons --sheet <out.png> <png|ico>...  contact sheet: each picture at 1x and 4x
//
// Every picture is drawn with QPainter onto a transparent 16 x 16 image in the
// look of the silk set: a darker outline of the fill colour, a soft top-to-bottom
// gradient and a light inner edge. Built and run by scripts/draw_icons.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using draw_fn = std::function<void(QPainter &)>;

// Colour families: light fill, dark fill, outline.
struct tone {
    // shape() runs its fill from light to dark and outlines with line. conductor() uses line for
    // the edge, dark for the body and light for the core.
    QColor light, dark, line;
};
const tone blue{QColor(0xdb, 0xe9, 0xfc), QColor(0x7d, 0xa5, 0xe3), QColor(0x2f, 0x5f, 0xb0)};
const tone red{QColor(0xff, 0xb4, 0xa8), QColor(0xdc, 0x3c, 0x2c), QColor(0x9a, 0x1c, 0x12)};
const tone copper{QColor(0xff, 0xee, 0xa8), QColor(0xe6, 0xa8, 0x30), QColor(0x9c, 0x62, 0x0c)};
const tone pcb{QColor(0x8e, 0xd8, 0x78), QColor(0x2f, 0x93, 0x3c), QColor(0x1b, 0x5a, 0x22)};
const tone paper{QColor(0xff, 0xff, 0xff), QColor(0xe4, 0xe4, 0xe4), QColor(0x86, 0x86, 0x86)};
const tone skin{QColor(0xff, 0xeb, 0xcf), QColor(0xf0, 0xbf, 0x88), QColor(0x9a, 0x66, 0x34)};
const tone yellow{QColor(0xff, 0xf6, 0xb8), QColor(0xf0, 0xc4, 0x3c), QColor(0x9a, 0x74, 0x10)};
const tone dark{QColor(0x80, 0x80, 0x80), QColor(0x26, 0x26, 0x26), QColor(0x10, 0x10, 0x10)};
const tone silver{QColor(0xff, 0xff, 0xff), QColor(0xb8, 0xb8, 0xb8), QColor(0x6e, 0x6e, 0x6e)};
const tone green{QColor(0xd8, 0xf5, 0xc8), QColor(0x74, 0xc0, 0x5c), QColor(0x2e, 0x7a, 0x22)};
const QColor ink(0x1e, 0x3c, 0x78);

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Fills a shape with the tone's gradient and draws its outline.
void shape(QPainter &p, const QPainterPath &path, const tone &t, qreal line = 1.0)
{
    // The gradient is fitted to the bounds of the path, so a small shape shows the same range of
    // colour as a large one.
    QRectF r = path.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r, t.light, t.dark));
    p.drawPath(path);
    // The outline goes over the finished fill. On return the brush is empty and the pen is the
    // outline's, so a caller that fills something next has to set its own brush.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.line, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath rect_path(const QRectF &r, qreal radius = 0)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

QPainterPath ellipse_path(const QPointF &c, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

QPainterPath poly_path(std::initializer_list<QPointF> pts, bool closed = true)
{
    QPainterPath path;
    bool first = true;
    // The first point starts the path and the others add lines to it. Tracks pass closed = false;
    // otherwise a stroke would run from the last point back to the first.
    for (const QPointF &pt : pts) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// A thick conductor: a dark edge with a lighter core.
void conductor(QPainter &p, const QPainterPath &path, const tone &t, qreal width)
{
    p.setBrush(Qt::NoBrush);
    // Three strokes of the same path, each narrower than the one before. A width of 1.8 gives an
    // edge of 3.0, a body of 1.8 and a core of 0.63, which leaves 0.6 of edge on either side.
    p.setPen(QPen(t.line, width + 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(t.dark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(t.light, width * 0.35, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The core is shifted up and left as if lit from there. The shift is undone by hand below,
    // since this function does not save the painter.
    p.translate(-0.3, -0.3);
    p.drawPath(path);
    p.translate(0.3, 0.3);
}

// A round copper land with its drill hole.
void land(QPainter &p, const QPointF &c, qreal r, qreal hole)
{
    // The light centre sits up and left of the middle. The farthest point of the rim is about 1.57
    // r away from it, so with a radius of 1.6 r the dark colour is nearly reached at the lower
    // right.
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.6);
    g.setColorAt(0, copper.light);
    g.setColorAt(1, copper.dark);
    p.setBrush(g);
    p.setPen(QPen(copper.line, 1.0));
    p.drawEllipse(c, r, r);
    // A hole of 0 gives a solid land, as the small one in draw_board.
    if (hole > 0) {
        p.setBrush(QColor(0x3a, 0x3a, 0x3a));
        p.setPen(QPen(QColor(0x70, 0x4a, 0x10), 0.6));
        p.drawEllipse(c, hole, hole);
    }
}

// The connection point of a pin, port or power symbol.
void anchor_dot(QPainter &p, const QPointF &c)
{
    // The figures that use this dot draw it last, so that it covers the end of their line.
    p.setPen(QPen(red.line, 0.8));
    p.setBrush(red.dark);
    p.drawEllipse(c, 1.6, 1.6);
}

// A white page with a folded corner, in the given rectangle.
QPainterPath page_path(const QRectF &r, qreal fold)
{
    // Five points: the top right corner is replaced by a cut running from fold units left of it to
    // fold units below it.
    return poly_path({r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
                      r.bottomRight(), r.bottomLeft()});
}

void page(QPainter &p, const QRectF &r, qreal fold = 3)
{
    shape(p, page_path(r, fold), paper);
    // The triangle fills the cut side of the page with a darker grey and looks like the paper
    // turned over.
    QPainterPath corner = poly_path({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                                     QPointF(r.right(), r.top() + fold)});
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.setPen(QPen(paper.line, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(corner);
}

// The magnifying glass of the zoom tools, glass centred at c.
void magnifier(QPainter &p, const QPointF &c, qreal r)
{
    // A unit vector at 45 degrees, pointing down and right because y grows downwards. For a glass
    // of radius 3.6 at (7, 7) the handle runs from about (10, 10) to (13.2, 13.2).
    QPointF dir(0.7071, 0.7071);
    QPointF a = c + dir * (r + 0.6), b = c + dir * (r + 5.2);
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(QColor(0xc0, 0x8a, 0x50), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a + dir * 0.3, b - dir * 0.3);
    // The glass is drawn after the handle and covers its rounded inner end. Both colours are
    // slightly transparent, so a little of what lies behind shows through.
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.5);
    g.setColorAt(0, QColor(0xff, 0xff, 0xff, 0xf0));
    g.setColorAt(1, QColor(0xa8, 0xc8, 0xf0, 0xe0));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.4));
    p.drawEllipse(c, r, r);
}

// ---------------------------------------------------------------- documents

void draw_board(QPainter &p)
{
    // Outlines here sit on half coordinates: at 16 pixels, a pen of width 1 centred on 1.5 covers
    // the column from 1 to 2 exactly and stays sharp.
    shape(p, rect_path(QRectF(1.5, 2.5, 13, 11), 1.5), pcb);
    QPainterPath t1 = poly_path({QPointF(4.5, 5.5), QPointF(8, 5.5), QPointF(11.5, 9), QPointF(11.5, 10.5)}, false);
    QPainterPath t2 = poly_path({QPointF(4.5, 10.5), QPointF(8.5, 10.5)}, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(copper.dark, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(t1);
    p.drawPath(t2);
    // The lands come after the tracks and hide their round ends.
    land(p, QPointF(4.5, 5.5), 1.8, 0.6);
    land(p, QPointF(4.5, 10.5), 1.8, 0.6);
    land(p, QPointF(11.5, 10.5), 1.8, 0.6);
    land(p, QPointF(11.5, 5), 1.3, 0);
}

void draw_schematic(QPainter &p)
{
    page(p, QRectF(1.5, 0.5, 13, 15), 3.5);
    // an amplifier with its input and output wires and a junction
    p.setBrush(Qt::NoBrush);
    // The wires run slightly into the triangle's place, to x = 6 where its edge is at 5.5, and the
    // triangle drawn afterwards covers their ends.
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawLine(QPointF(2.5, 6.5), QPointF(6, 6.5));
    p.drawLine(QPointF(2.5, 10.5), QPointF(6, 10.5));
    p.drawLine(QPointF(10.5, 8.5), QPointF(13.5, 8.5));
    // From the junction at the output, these three lines lead down, back to the left and up to the
    // lower input.
    p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 13.5));
    p.drawLine(QPointF(12.5, 13.5), QPointF(4.5, 13.5));
    p.drawLine(QPointF(4.5, 13.5), QPointF(4.5, 10.5));
    shape(p, poly_path({QPointF(5.5, 4), QPointF(11, 8.5), QPointF(5.5, 13)}), blue);
    p.setPen(Qt::NoPen);
    p.setBrush(red.dark);
    p.drawEllipse(QPointF(12.5, 8.5), 1.3, 1.3);
}

// ---------------------------------------------------------------- drawing tools

void draw_wire(QPainter &p)
{
    // a route with two 45 degree bends between two lands
    QPainterPath path = poly_path({QPointF(2.5, 12.5), QPointF(6.5, 12.5), QPointF(9.5, 9.5), QPointF(9.5, 6.5),
                                   QPointF(12.5, 3.5), QPointF(13.5, 3.5)}, false);
    conductor(p, path, copper, 1.8);
    land(p, QPointF(2.5, 12.5), 1.7, 0.6);
    land(p, QPointF(13.5, 3.5), 1.7, 0.6);
}

void draw_pad(QPainter &p)
{
    land(p, QPointF(8, 8), 6.2, 2.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // highlight runs from 100 to 180 degrees, which is the upper left.
    p.drawArc(QRectF(3.5, 3.5, 9, 9), 100 * 16, 80 * 16);
}

void draw_chip(QPainter &p)
{
    // Four legs on each side, at y = 3, 6.2, 9.4 and 12.6. They reach one unit under the body,
    // which is drawn later and hides their inner ends.
    for (int i = 0; i < 4; ++i) {
        qreal y = 3 + i * 3.2;
        shape(p, rect_path(QRectF(1.5, y, 3, 1.6)), silver, 0.8);
        shape(p, rect_path(QRectF(11.5, y, 3, 1.6)), silver, 0.8);
    }
    shape(p, rect_path(QRectF(3.5, 1.5, 9, 13), 1), dark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    // The lower half of an ellipse centred on the body's top edge at (8, 1.5), so the notch hangs
    // into the body down to y = 3.5.
    p.drawPie(QRectF(6.5, -0.5, 3, 4), 180 * 16, 180 * 16);
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawEllipse(QPointF(5.8, 5), 0.9, 0.9);
}

void draw_polyline(QPainter &p)
{
    QPolygonF pts({QPointF(2.5, 12.5), QPointF(5.5, 4.5), QPointF(10.5, 11.5), QPointF(13.5, 3.5)});
    p.setBrush(Qt::NoBrush);
    // A wide dark stroke with a narrow lighter one over it makes an outlined line. The square
    // handles come last and cover the corners.
    p.setPen(QPen(blue.line, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts);
    p.setPen(QPen(blue.dark, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts);
    p.setPen(QPen(blue.line, 1.0));
    p.setBrush(Qt::white);
    for (const QPointF &pt : pts)
        p.drawRect(QRectF(pt.x() - 1.25, pt.y() - 1.25, 2.5, 2.5));
}

void draw_polygon(QPainter &p)
{
    shape(p, poly_path({QPointF(3.5, 14.5), QPointF(1.5, 6.5), QPointF(8, 1.5), QPointF(14.5, 6.5),
                        QPointF(12.5, 14.5)}),
          blue);
}

void draw_circle(QPainter &p)
{
    shape(p, ellipse_path(QPointF(8, 8), 6.5, 6.5), blue);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
    p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 70 * 16);
}

void draw_rect(QPainter &p)
{
    shape(p, rect_path(QRectF(1.5, 3.5, 13, 9)), blue);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
    p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
}

// The ground symbol: a stem from the top point and three shrinking bars.
// A wider pen in white first gives it a halo over a busy background.
void ground_symbol(QPainter &p, const QPointF &top, qreal scale, const QColor &c, qreal extra = 0)
{
    // The callers go on drawing in icon coordinates, so the shift and the scale must not outlive
    // this function.
    p.save();
    p.translate(top);
    p.scale(scale, scale);
    // The pen is scaled with the figure. At scale 0.6 the stem is 0.96 wide, and with extra = 1.6
    // it is (1.6 + 2.4) * 0.6 = 2.4 wide, which leaves a rim of 0.72 on each side.
    p.setPen(QPen(c, 1.6 + extra * 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(0, 0), QPointF(0, 5));
    p.setPen(QPen(c, 1.8 + extra * 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-6, 5.5), QPointF(6, 5.5));
    p.drawLine(QPointF(-3.5, 8.5), QPointF(3.5, 8.5));
    p.drawLine(QPointF(-1.2, 11.5), QPointF(1.2, 11.5));
    p.restore();
}

void draw_ground_plane(QPainter &p)
{
    QPainterPath area = poly_path({QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(14.5, 6.5), QPointF(8.5, 14.5),
                                   QPointF(1.5, 14.5)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe8, 0xa0));
    p.drawPath(area);
    // The clip keeps the hatching inside the area. It has to be lifted again before the outline is
    // drawn, or the outer half of that line would be cut off.
    p.save();
    p.setClipPath(area);
    p.setPen(QPen(copper.dark, 1.0));
    // k starts at -16 because each diagonal moves 16 units sideways on its way down; starting at 0
    // would leave a corner without lines in one direction. Eleven values, up to 14, give two
    // diagonals each.
    for (int k = -16; k <= 16; k += 3) {
        p.drawLine(QPointF(k, 0), QPointF(k + 16, 16));
        p.drawLine(QPointF(k + 16, 0), QPointF(k, 16));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(copper.line, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(area);
    // the net it belongs to
    ground_symbol(p, QPointF(11.5, 7.5), 0.6, Qt::white, 1.6);
    // Drawn over the white one at the same place, so only the wider white rim stays visible around
    // it.
    ground_symbol(p, QPointF(11.5, 7.5), 0.6, QColor(0x20, 0x20, 0x20));
}

// ---------------------------------------------------------------- navigation

void draw_hand(QPainter &p)
{
    QPainterPath h;
    h.addRoundedRect(QRectF(3.6, 3.0, 2.4, 8), 1.2, 1.2);   // index
    h.addRoundedRect(QRectF(6.0, 1.5, 2.4, 9), 1.2, 1.2);   // middle
    h.addRoundedRect(QRectF(8.4, 2.3, 2.4, 8), 1.2, 1.2);   // ring
    h.addRoundedRect(QRectF(10.8, 4.2, 2.3, 7), 1.15, 1.15); // little
    QPainterPath palm;
    palm.moveTo(3.6, 8);
    palm.lineTo(13.1, 8);
    palm.lineTo(13.1, 10.5);
    palm.cubicTo(13.1, 13.5, 11.5, 15, 9, 15);
    palm.lineTo(7.5, 15);
    palm.cubicTo(5.8, 15, 5, 14.2, 4.2, 13.2);
    palm.lineTo(1.3, 9.3);
    palm.cubicTo(0.7, 8.4, 1.8, 7.3, 2.8, 8.1);
    palm.lineTo(3.6, 8.8);
    palm.closeSubpath();
    // The fingers and the palm are merged into one silhouette. Otherwise shape() would outline
    // every part and draw lines across the hand.
    QPainterPath hand = h.united(palm).simplified();
    shape(p, hand, skin);
    p.setPen(QPen(QColor(0x9a, 0x66, 0x34, 150), 0.8, Qt::SolidLine, Qt::RoundCap));
    // These lines put back the gaps between the fingers that the merging removed. They lie at x =
    // 6.0, 8.4 and 10.8, where neighbouring finger rectangles meet.
    p.drawLine(QPointF(6.0, 5), QPointF(6.0, 9.5));
    p.drawLine(QPointF(8.4, 4), QPointF(8.4, 9.5));
    p.drawLine(QPointF(10.8, 5.5), QPointF(10.8, 9.5));
}

void draw_cursor(QPainter &p, const tone &t)
{
    QPainterPath arrow = poly_path({QPointF(3.5, 1.5), QPointF(3.5, 13.5), QPointF(6.5, 10.5), QPointF(8.8, 15),
                                    QPointF(10.8, 14), QPointF(8.6, 9.6), QPointF(12.5, 9.6)});
    shape(p, arrow, t);
}

void draw_cursor_blue(QPainter &p) { draw_cursor(p, blue); }
void draw_cursor_red(QPainter &p) { draw_cursor(p, red); }

void draw_magnifier_all(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blue.line, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Each bracket is an open line of three points round one corner of a square from 1 to 15. The
    // magnifier is drawn afterwards and lies on top.
    p.drawPolyline(QPolygonF({QPointF(1, 4.5), QPointF(1, 1), QPointF(4.5, 1)}));
    p.drawPolyline(QPolygonF({QPointF(11.5, 1), QPointF(15, 1), QPointF(15, 4.5)}));
    p.drawPolyline(QPolygonF({QPointF(1, 11.5), QPointF(1, 15), QPointF(4.5, 15)}));
    p.drawPolyline(QPolygonF({QPointF(15, 11.5), QPointF(15, 15), QPointF(11.5, 15)}));
    magnifier(p, QPointF(7, 7), 3.6);
}

void draw_set_origin(QPainter &p)
{
    // Both axes start at this point. y grows downwards, so the green arrow with its tip at y = 0.5
    // points up.
    QPointF o(4.5, 11.5);
    p.setPen(QPen(red.line, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(o, QPointF(12.5, 11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(red.dark);
    p.drawPolygon(QPolygonF({QPointF(15.5, 11.5), QPointF(11.5, 8.5), QPointF(11.5, 14.5)}));
    p.setPen(QPen(green.line, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(o, QPointF(4.5, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xa0, 0x2c));
    p.drawPolygon(QPolygonF({QPointF(4.5, 0.5), QPointF(1.5, 4.5), QPointF(7.5, 4.5)}));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.0));
    p.setBrush(QColor(0xff, 0xf0, 0x60));
    // The dot is drawn last to cover the flat ends where the two axes meet.
    p.drawEllipse(o, 2.2, 2.2);
}

void draw_ruler(QPainter &p)
{
    p.save();
    // With the centre of the icon as origin, the ruler can be drawn lying flat and be turned as a
    // whole.
    p.translate(8, 8);
    p.rotate(-45);
    // The body is 20 units long, more than the icon is wide, but it lies along the diagonal of
    // about 22.6. The edge of the image trims the corners.
    shape(p, rect_path(QRectF(-10, -3.2, 20, 6.4), 0.8), yellow);
    p.setPen(QPen(QColor(0x50, 0x40, 0x10), 0.9));
    for (int i = 0; i < 9; ++i) {
        qreal x = -8 + i * 2;
        // Nine marks from x = -8 to 8. Those with an even index are long and the others short, so
        // both ends and the middle carry a long mark.
        qreal len = (i % 2 == 0) ? 3.2 : 1.8;
        p.drawLine(QPointF(x, -3.2), QPointF(x, -3.2 + len));
    }
    p.restore();
}

void draw_grid(QPainter &p)
{
    shape(p, rect_path(QRectF(1.5, 1.5, 13, 13)), paper);
    p.setPen(QPen(QColor(0x6a, 0x94, 0xd8), 1.0));
    for (qreal v : {4.5, 7.5, 10.5}) {
        p.drawLine(QPointF(v, 2), QPointF(v, 14));
        p.drawLine(QPointF(2, v), QPointF(14, v));
    }
    // The grid lines end at 2 and 14, but the default square cap of a QPen carries them half a
    // unit further onto the border. Drawing the border again covers those ends.
    p.setPen(QPen(paper.line, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

// ---------------------------------------------------------------- checks and modes

// A green tick in the lower right corner: "checked".
void tick_badge(QPainter &p)
{
    // The six points trace the tick as a filled outline, so that shape() can give it the gradient
    // and edge of the other figures.
    QPainterPath tick = poly_path({QPointF(8.6, 11.6), QPointF(10.4, 9.8), QPointF(11.8, 11.2), QPointF(14.6, 8.2),
                                   QPointF(16, 9.8), QPointF(11.8, 14.6)});
    shape(p, tick, green);
}

void draw_drc(QPainter &p)
{
    // two tracks of different nets, the clearance between them measured
    conductor(p, poly_path({QPointF(1.5, 2.5), QPointF(14.5, 2.5)}, false), copper, 2.0);
    // This track stops at x = 7. With an edge of half of 3.2 its round end reaches 8.6, which is
    // where the tick begins.
    conductor(p, poly_path({QPointF(1.5, 12), QPointF(7, 12)}, false), copper, 2.0);
    p.setPen(QPen(red.dark, 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8.5));
    p.setPen(Qt::NoPen);
    p.setBrush(red.dark);
    // The two tips, at y = 4.3 and 10.2, stop 0.2 short of the track edges at 4.1 and 10.4, so the
    // arrow seems to span the clearance.
    p.drawPolygon(QPolygonF({QPointF(4.5, 4.3), QPointF(2.3, 6.6), QPointF(6.7, 6.6)}));
    p.drawPolygon(QPolygonF({QPointF(4.5, 10.2), QPointF(2.3, 7.9), QPointF(6.7, 7.9)}));
    tick_badge(p);
}

void draw_chart_line2(QPainter &p)
{
    // the nodes of an outline on the active layer only: one coloured sheet under it
    shape(p, poly_path({QPointF(0.5, 14.5), QPointF(4.5, 8.5), QPointF(15.5, 8.5), QPointF(11.5, 14.5)}), green);
    QPolygonF pts({QPointF(2.5, 11.5), QPointF(5.5, 3.5), QPointF(9.5, 9.5), QPointF(13.5, 2.5)});
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(red.dark, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts);
    p.setPen(QPen(blue.line, 1.0));
    p.setBrush(Qt::white);
    for (const QPointF &pt : pts)
        p.drawRect(QRectF(pt.x() - 1.25, pt.y() - 1.25, 2.5, 2.5));
}

// The pixel glyph of the char editor: a few set cells.
void glyph_cells(QPainter &p, bool erased)
{
    const QPointF cells[] = {QPointF(1, 9), QPointF(1, 12), QPointF(4, 12), QPointF(7, 12), QPointF(4, 6)};
    for (int i = 0; i < 5; ++i) {
        // The order of the cells matters: the last two in the list are the ones shown as erased,
        // with a dotted frame instead of a fill.
        bool gone = erased && i >= 3;
        QRectF r(cells[i].x() + 0.5, cells[i].y() + 0.5, 2.5, 2.5);
        if (gone) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.8, Qt::DotLine));
        } else {
            p.setBrush(QColor(0x20, 0x20, 0x20));
            p.setPen(Qt::NoPen);
        }
        p.drawRect(r);
    }
}

void draw_mode_draw(QPainter &p)
{
    glyph_cells(p, false);
    p.save();
    p.translate(11, 5);
    // A positive angle turns clockwise on the screen. The pencil is drawn upright with its tip at
    // (0, 5.5), which lands at about (7.1, 8.9) among the cells.
    p.rotate(45);
    // pencil: body, wood and lead, pointing down-left after the turn
    shape(p, rect_path(QRectF(-1.8, -6, 3.6, 8)), yellow, 0.9);
    shape(p, poly_path({QPointF(-1.8, 2), QPointF(1.8, 2), QPointF(0, 5.5)}), skin, 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawPolygon(QPolygonF({QPointF(-0.7, 4.1), QPointF(0.7, 4.1), QPointF(0, 5.6)}));
    shape(p, rect_path(QRectF(-1.8, -7.5, 3.6, 1.6)), red, 0.9);
    p.restore();
}

void draw_mode_erase(QPainter &p)
{
    glyph_cells(p, true);
    p.save();
    p.translate(11.5, 6);
    p.rotate(45);
    // Two blocks that meet at y = 1: the blue sleeve, and the pink rubber at the end that points
    // down and left after the turn.
    shape(p, rect_path(QRectF(-2.6, -5.5, 5.2, 6.5), 0.8), blue, 0.9);
    shape(p, rect_path(QRectF(-2.6, 1, 5.2, 4), 0.8), tone{QColor(0xff, 0xe0, 0xe8), QColor(0xf0, 0x98, 0xb0),
                                                           QColor(0xa0, 0x40, 0x60)},
          0.9);
    p.restore();
}

// ---------------------------------------------------------------- pages

void page_lines(QPainter &p, qreal x0, qreal x1, qreal y0, qreal y1)
{
    p.setPen(QPen(QColor(0x9a, 0xb4, 0xdc), 1.0));
    // Both bounds are included, so equal values of y0 and y1 draw a single line, as draw_pdf does
    // for its last one. The pen stays set on return.
    for (qreal y = y0; y <= y1; y += 2)
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

void draw_portrait(QPainter &p)
{
    page(p, QRectF(3.5, 0.5, 9, 15), 3);
    page_lines(p, 5, 11, 5.5, 13.5);
}

// A page with a red band across it: a document to be printed as a file.
void draw_pdf(QPainter &p)
{
    page(p, QRectF(2.5, 0.5, 11, 15), 3);
    page_lines(p, 4.5, 11.5, 4.5, 6.5);
    page_lines(p, 4.5, 11.5, 13.5, 13.5);
    // The band is drawn over the page and is one unit wider on each side, so it looks wrapped
    // round it.
    shape(p, rect_path(QRectF(1.5, 8, 13, 4.5), 1), red, 0.9);
    p.setPen(QPen(Qt::white, 1.0));
    // Three dashes of length 3 on the middle line of the band, 8 + 4.5 / 2 = 10.25, stand in for
    // lettering that would be unreadable at this size.
    for (qreal x : {4.0, 8.0, 12.0})
        p.drawLine(QPointF(x - 1.5, 10.25), QPointF(x + 1.5, 10.25));
}

void draw_landscape(QPainter &p)
{
    page(p, QRectF(0.5, 3.5, 15, 9), 3);
    page_lines(p, 2, 14, 7.5, 10.5);
    // This shorter line uses the pen page_lines left behind. It ends at x = 11 to stay clear of
    // the folded corner, which begins at 12.5.
    p.drawLine(QPointF(2, 5.5), QPointF(11, 5.5));
}

// ---------------------------------------------------------------- pins, ports and power

// Draws a picture for the direction: the figure is drawn pointing right ('R')
// and turned about the centre.
void turned(QPainter &p, int quarter_turns, const draw_fn &fn)
{
    p.save();
    // The call made last acts first: a point is moved to the centre, turned and moved back. With
    // one quarter turn (2.5, 8) goes to (8, 2.5), so the connection point is at the top and the
    // figure points down.
    p.translate(8, 8);
    p.rotate(90.0 * quarter_turns);
    p.translate(-8, -8);
    fn(p);
    p.restore();
}

// A pin: the connection point at the left, its line to the body of the symbol.
void pin_right(QPainter &p)
{
    // The body runs to x = 18.5, beyond the icon. The image cuts it off, so that it reads as the
    // side of a larger symbol.
    shape(p, rect_path(QRectF(10.5, 1.5, 8, 13)), yellow);
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2.5, 8), QPointF(10.5, 8));
    anchor_dot(p, QPointF(2.5, 8));
}

// A module port: the connection point, a short stem and the outlined name box.
void port_right(QPainter &p)
{
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, 8), QPointF(5, 8));
    shape(p, poly_path({QPointF(5.5, 4.5), QPointF(11.5, 4.5), QPointF(15, 8), QPointF(11.5, 11.5),
                        QPointF(5.5, 11.5)}),
          blue);
    p.setPen(QPen(ink, 1.0));
    // A dash in place of the port's name.
    p.drawLine(QPointF(7.5, 8), QPointF(11, 8));
    anchor_dot(p, QPointF(2, 8));
}

// The icon table holds plain function pointers, which cannot carry the number of turns, so every
// direction gets a small function of its own.
void draw_pin_r(QPainter &p) { turned(p, 0, pin_right); }
void draw_pin_b(QPainter &p) { turned(p, 1, pin_right); }
void draw_pin_l(QPainter &p) { turned(p, 2, pin_right); }
void draw_pin_t(QPainter &p) { turned(p, 3, pin_right); }
void draw_port_r(QPainter &p) { turned(p, 0, port_right); }
void draw_port_b(QPainter &p) { turned(p, 1, port_right); }
void draw_port_l(QPainter &p) { turned(p, 2, port_right); }
void draw_port_t(QPainter &p) { turned(p, 3, port_right); }

void draw_power(QPainter &p)
{
    // The symbol reaches from y = 2.5 to its last bar at 2.5 + 11.5 = 14. The dot then covers the
    // top of the stem.
    ground_symbol(p, QPointF(8, 2.5), 1.0, QColor(0x30, 0x30, 0x30));
    anchor_dot(p, QPointF(8, 2.5));
}

// ---------------------------------------------------------------- application icon

// Drawn on a 48 x 48 design grid; scaled to each size of the icon file.
void draw_application(QPainter &p)
{
    shape(p, rect_path(QRectF(2, 2, 44, 44), 7), pcb, 2);
    // tracks leaving the chip
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(copper.dark, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tracks begin on the edge of the chip body, which spans 14 to 34. The pins and the body
    // are drawn later and hide those ends.
    p.drawPolyline(QPolygonF({QPointF(20, 14), QPointF(20, 10), QPointF(12, 6.5)}));
    p.drawLine(QPointF(28, 14), QPointF(28, 8));
    p.drawPolyline(QPolygonF({QPointF(34, 28), QPointF(40, 28), QPointF(40, 38)}));
    p.drawPolyline(QPolygonF({QPointF(14, 28), QPointF(9, 33), QPointF(9, 40)}));
    land(p, QPointF(12, 6.5), 3, 1.2);
    land(p, QPointF(28, 8), 3, 1.2);
    land(p, QPointF(40, 38), 3, 1.2);
    land(p, QPointF(9, 40), 3, 1.2);
    // a chip with pins on all four sides
    for (int i = 0; i < 3; ++i) {
        // The pin centres lie at 18, 24 and 30, evenly round the chip's middle at 24. Each pin
        // reaches one unit under the body, which is drawn after the pins.
        qreal c = 18 + i * 6;
        shape(p, rect_path(QRectF(c - 1.5, 11, 3, 4)), silver, 1);
        shape(p, rect_path(QRectF(c - 1.5, 33, 3, 4)), silver, 1);
        shape(p, rect_path(QRectF(11, c - 1.5, 4, 3)), silver, 1);
        shape(p, rect_path(QRectF(33, c - 1.5, 4, 3)), silver, 1);
    }
    shape(p, rect_path(QRectF(14, 14, 20, 20), 2), dark, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xc8, 0xc8));
    p.drawEllipse(QPointF(18.5, 18.5), 1.8, 1.8);
}

// ---------------------------------------------------------------- file type icons

// A sheet of paper with its top right corner folded, on the 48 x 48 grid.
void paper_sheet(QPainter &p)
{
    shape(p, poly_path({QPointF(8, 3), QPointF(31, 3), QPointF(40, 12), QPointF(40, 45), QPointF(8, 45)}), paper, 1.5);
    // The flap is a separate shape in another tone, laid over the cut that the first outline
    // leaves at the top right.
    shape(p, poly_path({QPointF(31, 3), QPointF(31, 12), QPointF(40, 12)}), silver, 1.2);
}

// A project: the sheet with the board picture of the program on it.
void draw_project_file(QPainter &p)
{
    paper_sheet(p);
    p.save();
    p.translate(11, 17);
    // The 48 unit picture shrinks to 26 units and fills (11, 17) to (37, 43), inside the sheet's 8
    // to 40 by 3 to 45. Its pen widths shrink with it.
    p.scale(26.0 / 48, 26.0 / 48);
    draw_application(p);
    p.restore();
}

// A schematic symbol: the sheet with a resistor between two wire ends.
void draw_symbol_file(QPainter &p)
{
    paper_sheet(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(24, 15), QPointF(24, 21));
    p.drawRect(QRectF(20, 21, 8, 14));
    p.drawLine(QPointF(24, 35), QPointF(24, 41));
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 15), 2.2, 2.2);
    p.drawEllipse(QPointF(24, 41), 2.2, 2.2);
}

// A footprint: the sheet with two rows of copper lands inside a silk outline.
void draw_footprint_file(QPainter &p)
{
    paper_sheet(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.4));
    p.drawRect(QRectF(17, 16, 14, 26));
    for (int i = 0; i < 3; ++i) {
        // The rows are centred at y = 20, 28.5 and 37. The lands lie across the outline at x = 17
        // and 31 and are drawn after it, so they interrupt it.
        const qreal y = 20 + i * 8.5;
        shape(p, rect_path(QRectF(12, y - 2.2, 8, 4.4), 1), copper, 1);
        shape(p, rect_path(QRectF(28, y - 2.2, 8, 4.4), 1), copper, 1);
    }
}

// The pictures a desktop shows for the program and its three file types,
// drawn at every size of the icon theme.
struct desktop_picture {
    const char *name;
    // Functions in this table must draw on the 48 x 48 grid, because write_all renders them with
    // design = 48.
    void (*draw)(QPainter &);
};
const desktop_picture desktop_pictures[] = {
    {"molvex", draw_application},
    {"application-x-molvex-project", draw_project_file},
    {"application-x-molvex-symbol", draw_symbol_file},
    {"application-x-molvex-footprint", draw_footprint_file},
};
const int desktop_sizes[] = {16, 24, 32, 48, 64, 128, 256};

struct icon {
    // Becomes the file name icons/<name>.png, so it has to be unique in the table; a second entry
    // of the same name would overwrite the first file.
    const char *name;
    // Drawn on the 16 x 16 grid, the default design of render().
    void (*draw)(QPainter &);
};

const icon icons[] = {
    {"board", draw_board},
    {"chart_line2", draw_chart_line2},
    {"chip", draw_chip},
    {"cursor_blue", draw_cursor_blue},
    {"cursor_red", draw_cursor_red},
    {"draw_circle", draw_circle},
    {"draw_polygon", draw_polygon},
    {"draw_polyline", draw_polyline},
    {"draw_rect", draw_rect},
    {"drc", draw_drc},
    {"grid", draw_grid},
    {"ground_plane", draw_ground_plane},
    {"hand", draw_hand},
    {"landscape", draw_landscape},
    {"magnifier_all", draw_magnifier_all},
    {"mode_draw", draw_mode_draw},
    {"mode_erase", draw_mode_erase},
    {"pad", draw_pad},
    {"pdf", draw_pdf},
    {"pin_b", draw_pin_b},
    {"pin_l", draw_pin_l},
    {"pin_r", draw_pin_r},
    {"pin_t", draw_pin_t},
    {"port_b", draw_port_b},
    {"port_l", draw_port_l},
    {"port_r", draw_port_r},
    {"port_t", draw_port_t},
    {"portrait", draw_portrait},
    {"power", draw_power},
    {"ruler", draw_ruler},
    {"schematic", draw_schematic},
    {"set_origin", draw_set_origin},
    {"wire", draw_wire},
};

QImage render(void (*draw)(QPainter &), int size, qreal design = 16)
{
    // QPainter works well on premultiplied pixels, so the drawing happens in this format. The
    // conversion at the end gives plain colour values with separate alpha, which dib() copies byte
    // by byte.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // design is a qreal, so the division keeps its fraction: 16 / 48 scales by a third. The
    // drawing is made anew at each size, not resampled from another one.
    p.scale(size / design, size / design);
    draw(p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// One image of an icon file: a 32-bit device-independent bitmap with its
// transparency mask, the form every reader of icon files understands.
QByteArray dib(const QImage &image)
{
    const int w = image.width(), h = image.height();
    // One mask bit for each pixel, with rows padded to 32 bits. A width of 16 needs 4 bytes a row,
    // a width of 48 needs 8.
    const int mask_row = ((w + 31) / 32) * 4;
    QByteArray out;
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    // From here to the four zeros it is the 40 byte header of a Windows bitmap. The values must be
    // written in this order and with these widths.
    put32(40);
    put32(quint32(w));
    put32(quint32(2 * h)); // colour rows and mask rows
    put16(1);
    put16(32);
    put32(0);
    // The bytes after the header. An image of 16 x 16 has 16 * 16 * 4 = 1024 for colour and 4 * 16
    // = 64 for the mask, 1088 in all.
    put32(quint32(w * h * 4 + mask_row * h));
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    // A bitmap with a positive height stores its bottom row first, so both loops run upwards.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = line[x];
            // The format wants blue, green, red, alpha. Appending single bytes gives that order on
            // any machine, whatever its byte order.
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(mask_row, '\0');
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // A set bit means transparent, and the leftmost pixel has the highest bit. Pixel 10 is bit
        // 0x80 >> 2 = 0x20 of byte 1. Only pixels with alpha 0 are masked; partly transparent ones
        // rely on their alpha.
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray ico(const std::vector<QImage> &images)
{
    // The directory entries and the image data grow side by side and are joined at the end, since
    // all entries must come before the first image.
    QByteArray header, body;
    auto put16 = [](QByteArray &a, quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        a.append(b, 2);
    };
    auto put32 = [](QByteArray &a, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        a.append(b, 4);
    };
    put16(header, 0);
    put16(header, 1); // icon
    put16(header, quint16(images.size()));
    // The images start after the 6 byte header and 16 bytes for each entry. Three images start at
    // 54; with a first image of 1128 bytes the second starts at 1182.
    quint32 offset = quint32(6 + 16 * images.size());
    for (const QImage &img : images) {
        QByteArray data = dib(img);
        // Width and height get one byte each. The mask turns 256 into 0, which is how the icon
        // format writes 256.
        header.append(char(img.width() & 0xff));
        header.append(char(img.height() & 0xff));
        header.append(char(0)); // no palette
        header.append(char(0));
        put16(header, 1);  // planes
        put16(header, 32); // bits per pixel
        // Size and offset have to match the data appended to body in the same turn, because a
        // reader finds the image by them alone.
        put32(header, quint32(data.size()));
        put32(header, offset);
        offset += quint32(data.size());
        body.append(data);
    }
    return header + body;
}

int write_all(const QString &dir)
{
    QDir out(dir);
    // The folder itself must exist already, so a mistyped path is reported and not created. Only
    // its subfolders are made here.
    if (!out.exists() || !out.mkpath("icons")) {
        std::fprintf(stderr, "draw_icons: cannot use the folder %s\n", qPrintable(dir));
        return 1;
    }
    for (const icon &i : icons) {
        QString path = out.filePath(QString("icons/%1.png").arg(i.name));
        // The first failure ends the run with 1. Files written before it stay where they are.
        if (!render(i.draw, 16).save(path, "PNG")) {
            std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QFile f(out.filePath("Molvex.ico"));
    // If the file does not open, the second half of the test is skipped and nothing is rendered
    // for it.
    if (!f.open(QIODevice::WriteOnly)
        || f.write(ico({render(draw_application, 16, 48), render(draw_application, 32, 48),
                        render(draw_application, 48, 48)}))
               < 0) {
        std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(f.fileName()));
        return 1;
    }
    for (int size : desktop_sizes) {
        // The folder is named after one number only, such as desktop/48 for the 48 x 48 pictures.
        const QString folder = QString("desktop/%1").arg(size);
        if (!out.mkpath(folder)) {
            std::fprintf(stderr, "draw_icons: cannot make %s\n", qPrintable(out.filePath(folder)));
            return 1;
        }
        for (const desktop_picture &d : desktop_pictures) {
            const QString path = out.filePath(QString("%1/%2.png").arg(folder, d.name));
            if (!render(d.draw, size, 48).save(path, "PNG")) {
                std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

// Every picture at its own size and enlarged to 64 pixels, with its name, on
// the grey of a tool bar. An argument "label=path" names the picture "label".
int contact_sheet(const QString &target, const QStringList &args)
{
    std::vector<std::pair<QString, QImage>> items;
    for (const QString &arg : args) {
        // The first equals sign splits the argument, so "old=a.png" shows a.png as "old". A path
        // that contains an equals sign itself needs a label in front: "x=a=b.png" reads "a=b.png".
        int eq = arg.indexOf('=');
        QString file = eq < 0 ? arg : arg.mid(eq + 1);
        QString label = eq < 0 ? QFileInfo(file).fileName() : arg.left(eq);
        QImageReader reader(file);
        // Qt may report 0 images for a format that holds just one, so at least one read is tried.
        int count = qMax(1, reader.imageCount());
        for (int n = 0; n < count; ++n) {
            reader.jumpToImage(n);
            QImage img = reader.read();
            if (img.isNull()) {
                std::fprintf(stderr, "draw_icons: cannot read %s\n", qPrintable(file));
                return 1;
            }
            // A file with several images, such as an icon file, gives one item for each. The width
            // is added to the label to tell them apart, as in "Molvex.ico 16".
            items.emplace_back(label + (count > 1 ? QString(" %1").arg(img.width()) : QString()), img);
        }
    }
    const int cols = 8, cw = 120, ch = 96;
    // Rounded up, so a last row that is not full still gets its space: 9 pictures give (9 + 7) / 8
    // = 2 rows and a sheet of 960 x 192.
    const int rows = int((items.size() + cols - 1) / cols);
    QImage sheet(cols * cw, rows * ch, QImage::Format_ARGB32);
    sheet.fill(QColor(0xec, 0xec, 0xec));
    QPainter p(&sheet);
    QFont font;
    font.setPixelSize(11);
    p.setFont(font);
    for (size_t i = 0; i < items.size(); ++i) {
        // Pictures fill the rows from left to right. Number 9, counted from 0, is in column 1 of
        // row 1, at (120, 96).
        int x = int(i % cols) * cw, y = int(i / cols) * ch;
        const QImage &img = items[i].second;
        // The fast mode repeats pixels without smoothing, which keeps each pixel of a 16 x 16 icon
        // visible as a 4 x 4 block.
        QImage big = img.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation);
        // The enlarged picture is centred in what is left beside a 30 pixel strip at the left: 64
        // pixels wide, it starts at 30 + (90 - 64) / 2 = 43.
        p.drawImage(x + 30 + (cw - 30 - big.width()) / 2, y + 6, big);
        p.drawImage(x + 6, y + 6, img);
        p.setPen(Qt::black);
        // The label takes the band from 72 to 92 of the cell, below the enlarged picture, which
        // ends at 70 at the latest.
        p.drawText(QRect(x, y + ch - 24, cw, 20), Qt::AlignCenter, items[i].first);
    }
    p.end();
    if (!sheet.save(target, "PNG")) {
        std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when it is constructed.
    // The offscreen platform needs no display; a value already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // Read from the application and not from argv, so options that Qt handles itself are already
    // gone. mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == "--sheet")
        return contact_sheet(args[1], args.mid(2));
    if (args.size() == 1 && !args[0].startsWith("-"))
        return write_all(args[0]);
    std::fprintf(stderr, "usage: draw_icons <resources-dir>\n"
                         "       draw_icons --sheet <out.png> <image>...\n");
    // 2 tells wrong usage apart from the 1 returned when a file cannot be read or written.
    return 2;
}
