/*
 * Does the arithmetic and the data changes of editing one stroke glyph, and leaves the display to
 * the caller. Mouse pixels become grid points, while the hit tests turn stored strokes back into
 * pixels and measure against the width of the drawn pen. An edit is built as a glyph_step that
 * carries what perform and undo need, so neither looks at earlier steps. Steps must be undone in
 * reverse order, because list positions are only right then. The last functions list and locate
 * glyph files and refresh the objects that show text.
 */
#include "font/glyph_edit.h"
#include "model/document.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Row 0 is the cell just above the base line: grid (0, 0) gives pixel (15, 435), and its cell ends
// at pixel row 449.
QPoint grid_to_pixel(const QPoint &g)
{
    return QPoint(g.x() * glyph_grid::cell + glyph_grid::cell / 2,
                  g.y() * glyph_grid::cell + glyph_grid::base_line - glyph_grid::cell / 2);
}

QPoint pixel_to_grid(const QPoint &pixel)
{
    const int x = pixel.x() / glyph_grid::cell;
    const int y = pixel.y() / glyph_grid::cell + glyph_grid::top_row;
    return QPoint(std::clamp(x, 0, glyph_grid::columns - 1),
                  std::clamp(y, int(glyph_grid::top_row), int(glyph_grid::bottom_row)));
}

namespace {

// Half the pen, 21 pixels; the hit tests compare squared distances with 441 and need no square
// root.
constexpr double reach = glyph_grid::pen / 2.0;

QPoint stroke_point(const QVector<signed char> &v, int at)
{
    return grid_to_pixel(QPoint(v[at], v[at + 1]));
}

// Squared distance from p to the segment a-b.
double distance2(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a, ap = p - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A dot passes the same point twice, which would divide by zero.
    double t = len2 > 0 ? QPointF::dotProduct(ap, ab) / len2 : 0.0;
    // Holding t within the segment gives the round ends: with a (0, 0), b (30, 0) and p (45, 0), t
    // drops from 1.5 to 1 and the squared distance is 225, a hit.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = ap - t * ab;
    return QPointF::dotProduct(d, d);
}

} // namespace

// Neighbouring dots are 30 pixels apart but reach 21, so they overlap; the earlier one in the list
// wins.
int dot_at(const CharSymbol &c, const QPoint &pixel)
{
    for (int i = 0; i < c.points.size(); ++i) {
        if (c.points[i].size() < 2)
            continue;
        const QPointF centre = stroke_point(c.points[i], 0);
        if (distance2(pixel, centre, centre) <= reach * reach)
            return i;
    }
    return -1;
}

int segment_at(const CharSymbol &c, const QPoint &pixel)
{
    for (int i = 0; i < c.segments.size(); ++i) {
        if (c.segments[i].size() < 4)
            continue;
        if (distance2(pixel, stroke_point(c.segments[i], 0), stroke_point(c.segments[i], 2)) <= reach * reach)
            return i;
    }
    return -1;
}

glyph_step glyph_step::draw(const QPoint &a, const QPoint &b)
{
    glyph_step s;
    const auto v = [](int n) { return static_cast<signed char>(n); };
    if (a == b) {
        s.kind = draw_point;
        s.stroke = {v(a.x()), v(a.y())};
    } else {
        s.kind = draw_line;
        s.stroke = {v(a.x()), v(a.y()), v(b.x()), v(b.y())};
    }
    return s;
}

namespace {
// An index out of range leaves the stroke empty, and the empty stroke is what makes perform and
// undo do nothing.
glyph_step erase_from(glyph_step::kind_t kind, const QVector<QVector<signed char>> &list, int index)
{
    glyph_step s;
    s.kind = kind;
    s.index = index;
    if (index >= 0 && index < list.size())
        s.stroke = list[index];
    return s;
}
}

glyph_step glyph_step::erase_segment(const CharSymbol &c, int index)
{
    return erase_from(erase_line, c.segments, index);
}

glyph_step glyph_step::erase_dot(const CharSymbol &c, int index)
{
    return erase_from(erase_point, c.points, index);
}

glyph_step glyph_step::width(int from, int to)
{
    glyph_step s;
    s.kind = change_width;
    s.old_width = from;
    s.new_width = to;
    return s;
}

void glyph_step::perform(CharSymbol &c) const
{
    switch (kind) {
    case draw_line:
        // New strokes go to the end of the list; undo relies on this when it removes the last one.
        c.segments.append(stroke);
        break;
    case draw_point:
        c.points.append(stroke);
        break;
    case erase_line:
        // Only a stroke that was there when the step was made is removed.
        if (!stroke.isEmpty() && index >= 0 && index < c.segments.size())
            c.segments.remove(index);
        break;
    case erase_point:
        if (!stroke.isEmpty() && index >= 0 && index < c.points.size())
            c.points.remove(index);
        break;
    case change_width:
        c.width = static_cast<signed char>(new_width);
        break;
    }
}

void glyph_step::undo(CharSymbol &c) const
{
    switch (kind) {
    case draw_line:
        if (!c.segments.isEmpty())
            c.segments.removeLast();
        break;
    case draw_point:
        if (!c.points.isEmpty())
            c.points.removeLast();
        break;
    case erase_line:
        // The index may equal the size here: the stroke taken out may have been the last one.
        if (!stroke.isEmpty() && index >= 0 && index <= c.segments.size())
            c.segments.insert(index, stroke);
        break;
    case erase_point:
        if (!stroke.isEmpty() && index >= 0 && index <= c.points.size())
            c.points.insert(index, stroke);
        break;
    case change_width:
        c.width = static_cast<signed char>(old_width);
        break;
    }
}

QStringList background_entries(const QString &dir)
{
    QStringList out;
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : files) {
        const QString base = fi.completeBaseName();
        if (base.size() != 4)
            continue;
        out << QString(QChar(ushort(char_code_from_file_name(base)))) + QStringLiteral("  ") + base;
    }
    return out;
}

QString background_file(const QString &dir, const QString &entry)
{
    if (entry.size() <= 3)
        return QString();
    return dir + QLatin1Char('/') + entry.mid(3) + QStringLiteral(".chr");
}

bool in_font_folder(const QString &path, const QString &dir)
{
    if (path.isEmpty() || dir.isEmpty())
        return false;
    const QDir folder(dir);
    const QString wanted = folder.canonicalPath();
    const QString parent = QFileInfo(path).absoluteDir().canonicalPath();
    // canonicalPath resolves links and is empty for a folder that does not exist, so without the
    // first test two missing folders would count as the same.
    return !wanted.isEmpty() && wanted == parent;
}

void refresh_font_users(myProject &project)
{
    for (myDocument *doc : project.views) {
        for (myObject *o : doc->scene) {
            switch (o->kind) {
            case OBJ_TEXT:
            case OBJ_IDENT:
            case OBJ_VALUE:
            case OBJ_PIN:
            case OBJ_PORT:
            case OBJ_POWER:
            case OBJ_PARTPIN:
                // Each object gets the document that holds it, which need not be the current one.
                o->refresh(doc);
                break;
            default:
                break;
            }
        }
    }
}
