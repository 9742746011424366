/*
 * Turns, mirrors, shifts and measures drawing objects, and translates kind and shape codes to and
 * from their file names. The geometry calls change stored points, sizes and position letters but
 * leave bounding_rect alone, so a refresh has to follow them. Refresh takes positions from the
 * nodes where an object has them, gathers the parts of the drawing into a 64-bit box, stores it
 * clamped and then informs the owning component. Wires and node-anchored symbols therefore move
 * when their nodes move, and the nodes must be up to date before the refresh. Each refresh also
 * raises a shared geometry stamp by which holders of copied positions notice that they are stale.
 */
#include "model/object.h"
#include "font/vector_font.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include <QtMath>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace {

// Coordinates are computed in 64 bits and stored back clamped, so that
// values near the int limits from a damaged file never overflow.
// Rectangles are kept within +-1e9 so that QRect's width and height
// (right - left + 1) stay representable.
constexpr qint64 rect_limit = 1000000000;

// With both edges at the limits the width is 1000000000 + 1000000000 + 1 = 2000000001, still below
// the int maximum of 2147483647.
qint64 clamp_rect(qint64 v)
{
    return v > rect_limit ? rect_limit : v < -rect_limit ? -rect_limit : v;
}

// Half a pen width as a whole number; bad widths (negative, NaN, huge) count as 0
// or as the largest sensible width.
qint64 half_pen(double pw)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(pw > 0))
        return 0;
    // Must come before the cast, because converting a double beyond the qint64 range is undefined.
    if (pw > 2.0 * rect_limit)
        return rect_limit;
    // The fraction is dropped before halving and again after it: 5.9 becomes 5, then 2.
    return qint64(pw) / 2;
}

// A growing box of inclusive bounds.
struct bounds {
    // Both ends belong to the box, so one point has l == r. The flag below, not these numbers,
    // tells whether anything has been added.
    qint64 l = 0, t = 0, r = -1, b = -1;
    bool valid = false;

    void add(qint64 x, qint64 y) { add(x, y, x, y); }
    void add(qint64 left, qint64 top, qint64 right, qint64 bottom)
    {
        // An inverted box counts as empty and is ignored, so an object with a negative width adds
        // nothing here.
        if (left > right || top > bottom)
            return;
        // The first box replaces the initial values instead of being merged with them; otherwise
        // every result would be stretched to include the origin.
        if (!valid) {
            l = left; t = top; r = right; b = bottom;
            valid = true;
            return;
        }
        l = std::min(l, left);
        t = std::min(t, top);
        r = std::max(r, right);
        b = std::max(b, bottom);
    }
    void grow(qint64 d)
    {
        // An empty box stays empty: a margin alone must not create an area.
        if (!valid)
            return;
        l -= d; t -= d; r += d; b += d;
        // A negative d can shrink the box past nothing. It then counts as empty, and the next add
        // starts afresh.
        if (l > r || t > b)
            valid = false;
    }
    QRect rect() const
    {
        // The null rectangle means that the object takes no room; displayed_rect tests for it.
        if (!valid)
            return QRect();
        // Built from two corners because QRect's corners are inclusive like these bounds: 0..999
        // gives a width of 1000.
        return QRect(QPoint(int(clamp_rect(l)), int(clamp_rect(t))),
                     QPoint(int(clamp_rect(r)), int(clamp_rect(b))));
    }
};

// ---------------------------------------------------------------------------
// Text measurements: the only calls into the vector font. 'L' and 'B' texts
// lay out by the kind of the document being refreshed (a schematic when there
// is none).

QRect measure_extent(const myObject &o, const QString &s, const myDocument *doc)
{
    return text_extent(o, s, doc ? doc->is_schematic : true);
}

qint64 measure_width(const myObject &o, const QString &s, const myDocument *)
{
    return text_width(o, s);
}

QPolygon measure_port(const myObject &o, int x, int y, const myDocument *)
{
    return port_outline(o, x, y);
}
// ---------------------------------------------------------------------------

// Text margin: 1.3 steps for bold text, 0.9 otherwise.
qint64 text_margin(const myObject &o)
{
    // A step is 60 units per unit of text height: height 10 gives 600, so the margin is 540, or
    // 780 when bold.
    const double h = double(o.text_height) * 60.0;
    return qint64(o.bold ? h * 1.3 : h * 0.9);
}

// The text box of s drawn for o at (ox, oy): its extent grown by the margin.
void add_text_box(bounds &r, const myObject &o, const QString &s, qint64 ox, qint64 oy, const QRect &e)
{
    // Without this an empty text could still gain a box made of nothing but its margin.
    if (s.isEmpty())
        return;
    // The margin is applied in a box of its own, so that parts already gathered in r do not grow
    // with it.
    bounds box;
    box.add(ox + e.left(), oy + e.top(), ox + e.right(), oy + e.bottom());
    box.grow(text_margin(o));
    if (box.valid)
        r.add(box.l, box.t, box.r, box.b);
}

// Anchor of an item: its node, or its own point when it has none.
void anchor_of(const myObject &o, qint64 &x, qint64 &y)
{
    // A partpin uses its own point even if a node is set, in step with rotate and mirror, which
    // move that point for partpins.
    if (o.kind != OBJ_PARTPIN && o.node1) {
        x = o.node1->x;
        y = o.node1->y;
    } else {
        x = o.x1;
        y = o.y1;
    }
}

// The 2000 x 2000 box around a node.
void add_node_box(bounds &r, qint64 x, qint64 y)
{
    // The far side is 999 rather than 1000 because the bounds are inclusive, which makes exactly
    // 2000 units.
    r.add(x - 1000, y - 1000, x + 999, y + 999);
}

// Adds the box spanning a0..a1 along an axis and b0..b1 across it. (ax, ay)
// is the unit vector of the axis and (bx, by) the one across.
void add_axis_box(bounds &r, qint64 x, qint64 y, int ax, int ay, int bx, int by,
                  qint64 a0, qint64 a1, qint64 b0, qint64 b1)
{
    // Adding all four corners lets the box sort out the directions, since an axis may point
    // towards smaller coordinates. With 'L' at x = 50000 and a range of 0..20000 the corners fall
    // at 50000 and 30000, giving 30000..50000. Equal b0 and b1 give a strip one unit thick.
    bounds box;
    const qint64 as[2] = {a0, a1};
    const qint64 bs[2] = {b0, b1};
    for (qint64 a : as)
        for (qint64 b : bs)
            box.add(x + a * ax + b * bx, y + a * ay + b * by);
    r.add(box.l, box.t, box.r, box.b);
}

// Axis of pins and ports by position letter; false for unknown letters.
bool pin_axis(char pos, int &ax, int &ay, int &bx, int &by)
{
    // y grows downwards, so 'T' points to negative y. For an unknown letter the outputs stay unset
    // and the caller must not read them.
    switch (pos) {
    case 'R': ax = 1; ay = 0; bx = 0; by = 1; return true;
    case 'L': ax = -1; ay = 0; bx = 0; by = 1; return true;
    case 'T': ax = 0; ay = -1; bx = 1; by = 0; return true;
    case 'B': ax = 0; ay = 1; bx = 1; by = 0; return true;
    default: return false;
    }
}

// Axis of power symbols by position letter.
bool power_axis(char pos, int &ax, int &ay, int &bx, int &by)
{
    // The letters are a quarter turn away from those of pins: 'B' extends to the right here, where
    // a pin uses 'R'. Clockwise turns still run R, B, L, T, so turn_letter serves both. The
    // outputs stay unset for an unknown letter.
    switch (pos) {
    case 'B': ax = 1; ay = 0; bx = 0; by = 1; return true;
    case 'T': ax = -1; ay = 0; bx = 0; by = 1; return true;
    case 'L': ax = 0; ay = 1; bx = 1; by = 0; return true;
    case 'R': ax = 0; ay = -1; bx = 1; by = 0; return true;
    default: return false;
    }
}

// Takes sums already made in 64 bits; adding in int before the call would defeat the clamping.
QPoint make_point(qint64 x, qint64 y)
{
    return QPoint(clamp_int(x), clamp_int(y));
}

// Turns as seen on a screen with y growing downwards. About (100, 100), the point (130, 100) goes
// to (100, 130) clockwise and to (100, 70) the other way.
void rotate_point(int &x, int &y, int cx, int cy, bool clockwise)
{
    // Both old values are kept because x is overwritten before y is worked out from it.
    const qint64 px = x, py = y;
    if (clockwise) {
        x = clamp_int(qint64(cx) + cy - py);
        y = clamp_int(qint64(cy) + px - cx);
    } else {
        x = clamp_int(qint64(cx) - cy + py);
        y = clamp_int(qint64(cy) + cx - px);
    }
}

void rotate_polygon(QPolygon &p, int cx, int cy, bool clockwise)
{
    for (QPoint &pt : p) {
        int x = pt.x(), y = pt.y();
        rotate_point(x, y, cx, cy, clockwise);
        pt = QPoint(x, y);
    }
}

// Reflects v to the same distance on the other side of c: 130 about 100 gives 70. Doing it twice
// restores v unless a result was clamped.
int mirror_coord(int v, int c)
{
    return clamp_int(2 * qint64(c) - v);
}

void mirror_polygon(QPolygon &p, int cx, int cy, bool horizontal)
{
    for (QPoint &pt : p) {
        if (horizontal)
            pt.setX(mirror_coord(pt.x(), cx));
        else
            pt.setY(mirror_coord(pt.y(), cy));
    }
}

void translate_polygon(QPolygon &p, int dx, int dy)
{
    for (QPoint &pt : p)
        pt = make_point(qint64(pt.x()) + dx, qint64(pt.y()) + dy);
}

// Must turn the same way as rotate_point: clockwise goes R, B, L, T and back to R. An unknown
// letter is returned unchanged, so a turn does not replace it with a valid one.
char turn_letter(char pos, bool clockwise)
{
    switch (pos) {
    case 'R': return clockwise ? 'B' : 'T';
    case 'B': return clockwise ? 'L' : 'R';
    case 'L': return clockwise ? 'T' : 'B';
    case 'T': return clockwise ? 'R' : 'L';
    default: return pos;
    }
}

// Height of a text cell in units.
qint64 cell_height(const myObject &o)
{
    // Text height 10 gives 7200 units, the shift rotate and mirror apply to schematic texts.
    return qint64(o.text_height) * 720;
}

bool is_text_kind(int k)
{
    return k == OBJ_TEXT || k == OBJ_IDENT || k == OBJ_VALUE;
}

bool is_pinlike_kind(int k)
{
    return k == OBJ_PIN || k == OBJ_PARTPIN || k == OBJ_PORT || k == OBJ_POWER;
}

// The component that decides whether pin numbers and names show.
const myComponent *text_owner(const myObject &o, const myDocument *doc)
{
    // The object's own component wins over the one being edited in the document. With neither,
    // refresh shows both number and name.
    if (o.component)
        return o.component;
    if (doc && doc->edited_component)
        return doc->edited_component;
    return nullptr;
}

// Indexed by kind code, so the order must follow object_kind. The null entry keeps code 14 without
// a name, and both lookups test for it before using an entry.
const char *const kind_names[object_kind_count] = {
    "wire", "polyline", "ellipse", "rectangle", "polygon", "text", "ident", "value",
    "pin", "pad", "via", "port", "power", "groundplane", nullptr, "partpin"};

// In this and the next three tables the position of a letter is the shape code, so reordering
// entries would change how files are read and written.
const char *const pin_letters[] = {"N", "L", "C", "D", "DC"};
const char *const port_letters[] = {"G", "I", "O", "B"};
const char *const power_letters[] = {"P", "S", "E", "C", "B"};
const char *const pad_letters[] = {"E", "R", "RR"};

// The counts are written by hand and must match the table lengths, since callers use them as the
// only upper limit. On false neither output is set.
bool letters_of(int kind, const char *const *&table, int &count)
{
    switch (kind) {
    case OBJ_PIN:
    case OBJ_PARTPIN: table = pin_letters; count = 5; return true;
    case OBJ_PORT: table = port_letters; count = 4; return true;
    case OBJ_POWER: table = power_letters; count = 5; return true;
    case OBJ_PAD: table = pad_letters; count = 3; return true;
    default: return false;
    }
}

} // namespace

void turn_point(int &x, int &y, int cx, int cy, bool clockwise)
{
    rotate_point(x, y, cx, cy, clockwise);
}

void mirror_point(int &x, int &y, int cx, int cy, bool horizontal)
{
    if (horizontal)
        x = mirror_coord(x, cx);
    else
        y = mirror_coord(y, cy);
}

QString kind_name(int kind)
{
    // The range test has to come first, as it protects the table access after it.
    if (kind < 0 || kind >= object_kind_count || !kind_names[kind])
        return QString();
    return QString::fromLatin1(kind_names[kind]);
}

int kind_from_name(const QString &name)
{
    for (int k = 0; k < object_kind_count; ++k)
        if (kind_names[k] && name == QLatin1String(kind_names[k]))
            return k;
    return -1;
}

QString shape_letter(int kind, int shape)
{
    const char *const *table = nullptr;
    int count = 0;
    // letters_of must run first in this condition, because it supplies the count that shape is
    // compared with.
    if (!letters_of(kind, table, count) || shape < 0 || shape >= count)
        return QString();
    return QString::fromLatin1(table[shape]);
}

int shape_from_letter(int kind, const QString &letter)
{
    const char *const *table = nullptr;
    int count = 0;
    if (!letters_of(kind, table, count))
        return -1;
    // The whole text is compared, so "D" and "DC" stay distinct whatever their order. Case matters
    // as well.
    for (int i = 0; i < count; ++i)
        if (letter == QLatin1String(table[i]))
            return i;
    return -1;
}

// Sets the kind and the position too, so a caller wanting another kind or place must assign it
// afterwards. The text itself is left as it is.
void set_text_defaults(myObject &o)
{
    o.kind = OBJ_TEXT;
    o.layer = LAYER_FRAME;
    o.layer_to = LAYER_FRAME;
    o.x1 = 0;
    o.y1 = 0;
    o.text_height = 10;
    o.bold = false;
    o.italic = false;
    o.text_position = 'R';
}

QPolygon ellipse_outline(int cx, int cy, int width, int height)
{
    // Widened before taking the absolute value, because the negation of INT_MIN does not fit an
    // int.
    const qint64 w = std::abs(qint64(width)), h = std::abs(qint64(height));
    // Both sides must fit a step, so the longer one decides: 20000 x 30000 gets 72 points, one
    // every 5 degrees, while 20000 x 20000 gets 36.
    const int n = (w <= 20000 && h <= 20000) ? 36 : (w <= 40000 && h <= 40000) ? 72 : 144;
    QPolygon p;
    p.reserve(n);
    // The sign is kept: a negative width gives the same ellipse, starting at the opposite side.
    const double rx = double(width) / 2.0, ry = double(height) / 2.0;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        // The offset is rounded before the centre is added, so equal sizes give the same outline
        // at every position within range. The sum is formed in double and clamped only when the
        // point is made.
        const double x = double(cx) + std::llround(std::cos(a) * rx);
        const double y = double(cy) + std::llround(std::sin(a) * ry);
        p.append(make_point(qint64(x), qint64(y)));
    }
    return p;
}

// ---------------------------------------------------------------------------
// Geometry stamp

namespace {
// Starts at 1, which leaves 0 free as a value that no stamp has until the counter wraps.
std::atomic<unsigned long long> geometry_counter{1};
} // namespace

unsigned long long geometry_stamp()
{
    // Relaxed order is enough for the number itself, but it does not make geometry written by
    // another thread visible to the reader.
    return geometry_counter.load(std::memory_order_relaxed);
}

void bump_geometry_stamp()
{
    geometry_counter.fetch_add(1, std::memory_order_relaxed);
}

unsigned long long node_serial::next()
{
    static std::atomic<unsigned long long> counter{0};
    // fetch_add returns the value before the addition, so the first node gets 1 and two threads
    // cannot draw the same number.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// ---------------------------------------------------------------------------
// myObject

void myObject::layer_span(int &lo, int &hi) const
{
    // A pad or via may name its layers in either order. For other kinds a smaller layer_to is
    // ignored: layer 5 with layer_to 0 spans 5..5, where a pad would span 0..5.
    if (kind == OBJ_PAD || kind == OBJ_VIA) {
        lo = std::min(layer, layer_to);
        hi = std::max(layer, layer_to);
    } else {
        lo = layer;
        hi = std::max(layer, layer_to);
    }
}

bool myObject::on_layers(int a, int b) const
{
    // Pins match whatever range is asked for, even though layer_span still reports their stored
    // layer.
    if (kind == OBJ_PIN)
        return true;
    if (a > b)
        std::swap(a, b);
    int lo, hi;
    layer_span(lo, hi);
    // Two inclusive ranges overlap when each starts no later than the other ends: 2..4 and 4..7
    // share layer 4.
    return a <= hi && lo <= b;
}

bool myObject::visible_in(const myDocument *doc) const
{
    if (!doc)
        return false;
    int lo, hi;
    layer_span(lo, hi);
    for (int l = lo; l <= hi; ++l)
        if (doc->layer_visible(l))
            return true;
    return false;
}

QRect myObject::displayed_rect() const
{
    // The stored rectangle stays at the old place during a drag; only this result is displaced, so
    // the offset is not accumulated from call to call.
    if (!moving || bounding_rect.isNull())
        return bounding_rect;
    const QPoint d = globals().drag_offset;
    bounds b;
    b.add(qint64(bounding_rect.left()) + d.x(), qint64(bounding_rect.top()) + d.y(),
          qint64(bounding_rect.right()) + d.x(), qint64(bounding_rect.bottom()) + d.y());
    return b.rect();
}

void myObject::set_selected(bool flag, myDocument *doc)
{
    // The list is brought up to date only when the flag changes, so code that writes selected
    // directly must maintain the selection list itself.
    if (selected == flag)
        return;
    selected = flag;
    // The flag is already set at this point: for a component's object, or without a document, it
    // is the only thing that changes.
    if (component || !doc)
        return;
    // The search keeps an object from being listed twice if it was put in by other means. It walks
    // the list, so selecting many objects one by one costs quadratic time.
    if (flag) {
        if (!doc->selection.contains(this))
            doc->selection.append(this);
    } else {
        doc->selection.removeAll(this);
    }
}

// Shifts every stored point whatever the kind, but not the nodes. Wire ends and anchors that have
// a node are therefore still read from that node at the next refresh.
void myObject::translate(int dx, int dy)
{
    x1 = clamp_int(qint64(x1) + dx);
    y1 = clamp_int(qint64(y1) + dy);
    x2 = clamp_int(qint64(x2) + dx);
    y2 = clamp_int(qint64(y2) + dy);
    translate_polygon(points, dx, dy);
    translate_polygon(fill_lines, dx, dy);
}

void myObject::rotate(int cx, int cy, bool clockwise, bool in_schematic)
{
    switch (kind) {
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
    case OBJ_GROUNDPLANE:
        rotate_polygon(points, cx, cy, clockwise);
        rotate_polygon(fill_lines, cx, cy, clockwise);
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        // The turned top left corner is no longer the top left one. Turning a 300 x 100 box at (0,
        // 0) clockwise about that corner covers x from -100 to 0, so x1 moves back by the old
        // height, 100. The other way it covers y from -300 to 0, so y1 moves back by the old
        // width. The sizes must be swapped only after this.
        rotate_point(x1, y1, cx, cy, clockwise);
        if (clockwise)
            x1 = clamp_int(qint64(x1) - height);
        else
            y1 = clamp_int(qint64(y1) - width);
        std::swap(width, height);
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE: {
        rotate_point(x1, y1, cx, cy, clockwise);
        const char old = text_position;
        text_position = turn_letter(old, clockwise);
        // Schematic texts need a shift of one cell on some turns: in x when turning clockwise from
        // 'L' or 'R', in y when turning the other way from 'B' or 'T'. At text height 10 that is
        // 7200 units. Board texts turn only their point and letter.
        if (in_schematic) {
            if (clockwise && ((old == 'L' && text_position == 'T') || (old == 'R' && text_position == 'B')))
                x1 = clamp_int(qint64(x1) + cell_height(*this));
            if (!clockwise && ((old == 'B' && text_position == 'R') || (old == 'T' && text_position == 'L')))
                y1 = clamp_int(qint64(y1) + cell_height(*this));
        }
        break;
    }
    case OBJ_PARTPIN:
        // A partpin has no node: its anchor is its own point.
        rotate_point(x1, y1, cx, cy, clockwise);
        text_position = turn_letter(text_position, clockwise);
        break;
    // Only the direction turns here. The node, and x1 and y1 with it, are left for the caller to
    // turn.
    case OBJ_PIN:
    case OBJ_PORT:
    case OBJ_POWER:
        text_position = turn_letter(text_position, clockwise);
        break;
    // A quarter turn in either direction exchanges the two sizes; the position again belongs to
    // the node.
    case OBJ_PAD:
        std::swap(width, height);
        break;
    default:
        break;
    }
}

void myObject::mirror(int cx, int cy, bool horizontal, bool in_schematic)
{
    auto mirror_point1 = [&]() {
        if (horizontal)
            x1 = mirror_coord(x1, cx);
        else
            y1 = mirror_coord(y1, cy);
    };
    auto swap_letters = [&]() {
        if (horizontal) {
            if (text_position == 'L') text_position = 'R';
            else if (text_position == 'R') text_position = 'L';
        } else {
            if (text_position == 'B') text_position = 'T';
            else if (text_position == 'T') text_position = 'B';
        }
    };
    switch (kind) {
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
    case OBJ_GROUNDPLANE:
        mirror_polygon(points, cx, cy, horizontal);
        mirror_polygon(fill_lines, cx, cy, horizontal);
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        // The mirrored left edge is now the right edge, so the width is taken off: x1 = 10 with
        // width 30 about 100 gives 190, then 160. The vertical case does the same with the height.
        mirror_point1();
        if (horizontal)
            x1 = clamp_int(qint64(x1) - width);
        else
            y1 = clamp_int(qint64(y1) - height);
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE:
        mirror_point1();
        // On a board the text itself is flipped by a flag and its letter stays. In a schematic the
        // flag is untouched, and the letter or the position changes instead.
        if (!in_schematic) {
            text_mirror = !text_mirror;
        } else if (horizontal) {
            // 'B' and 'T' texts run across the mirrored direction, so swapping letters would not
            // help; they move by one cell. 'L' and 'R' are exchanged. The vertical case below has
            // the two pairs the other way round.
            if (text_position == 'B' || text_position == 'T')
                x1 = clamp_int(qint64(x1) + cell_height(*this));
            else
                swap_letters();
        } else {
            if (text_position == 'L' || text_position == 'R')
                y1 = clamp_int(qint64(y1) + cell_height(*this));
            else
                swap_letters();
        }
        break;
    case OBJ_PARTPIN:
        mirror_point1();
        swap_letters();
        break;
    // As in rotate, the node's position is not mirrored here, only the letter.
    case OBJ_PIN:
    case OBJ_PORT:
    case OBJ_POWER:
        swap_letters();
        break;
    default:
        break;
    }
}

void myObject::refresh(const myDocument *doc)
{
    // Raised on every call, even if the result turns out the same, so a copy made earlier is not
    // mistaken for a current one.
    bump_geometry_stamp();
    const bool schematic = doc ? doc->is_schematic : true;
    bounds r;
    switch (kind) {
    case OBJ_WIRE: {
        // The nodes are the authority for wire ends; x1..y2 are copies brought up to date here. An
        // end without a node keeps its stored point.
        if (node1) { x1 = node1->x; y1 = node1->y; }
        if (node2) { x2 = node2->x; y2 = node2->y; }
        r.add(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        r.grow(half_pen(pen_width));
        break;
    }
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
    case OBJ_GROUNDPLANE:
        for (const QPoint &p : points)
            r.add(p.x(), p.y());
        // A filled polygon keeps the bare extent of its points, without any pen allowance.
        if (kind == OBJ_POLYLINE || !fill)
            r.grow(half_pen(pen_width));
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE: {
        const qint64 pw = half_pen(pen_width);
        // The -1 turns a size into an inclusive edge: x1 = 0, width 100 and pen 10 give -5..104.
        r.add(qint64(x1) - pw, qint64(y1) - pw, qint64(x1) + width + pw - 1, qint64(y1) + height + pw - 1);
        break;
    }
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE: {
        // The text of these kinds is a copy, overwritten here from the component, so a change to
        // it lasts only until the next refresh unless the component is changed too. Without a
        // component of either sort the stored text stays.
        if (kind == OBJ_IDENT) {
            if (component)
                text = component->ident_text();
            else if (doc && doc->edited_component)
                text = doc->edited_component->ident;
        } else if (kind == OBJ_VALUE) {
            if (component)
                text = component->value;
            else if (doc && doc->edited_component)
                text = doc->edited_component->value;
        }
        // Set before the empty text leaves the case, so that the origin does not keep an old
        // position.
        text_origin = QPoint(x1, y1);
        if (text.isEmpty())
            break;
        const QRect e = measure_extent(*this, text, doc);
        qint64 ox = x1, oy = y1;
        // Moves the origin by the full extent: a box measured as 0..999 in x shifts an 'L' text
        // 1000 to the left. This applies to schematics only.
        if (schematic && text_position == 'B')
            oy += qint64(e.bottom()) - e.top() + 1;
        else if (schematic && text_position == 'L')
            ox += qint64(e.left()) - e.right() - 1;
        text_origin = make_point(ox, oy);
        // Uses the clamped origin just stored, so the box and the drawn position agree near the
        // int limits.
        add_text_box(r, *this, text, text_origin.x(), text_origin.y(), e);
        break;
    }
    case OBJ_PAD:
    case OBJ_VIA: {
        qint64 x, y;
        anchor_of(*this, x, y);
        const qint64 w = std::max(0, width);
        // A via is as high as it is wide, whatever its height field holds.
        const qint64 h = kind == OBJ_VIA ? w : std::max(0, height);
        // Halving first and adding the full size afterwards keeps odd sizes exact: 5 gives x -
        // 2..x + 2, and 4 gives x - 2..x + 1.
        if (w > 0 && h > 0)
            r.add(x - w / 2, y - h / 2, x - w / 2 + w - 1, y - h / 2 + h - 1);
        // The hole counts only when the object spans two different layers; a drill larger than the
        // pad then widens the box.
        if (layer != layer_to && drill > 0) {
            const qint64 d = drill;
            r.add(x - d / 2, y - d / 2, x - d / 2 + d - 1, y - d / 2 + d - 1);
        }
        break;
    }
    case OBJ_PORT: {
        qint64 x, y;
        anchor_of(*this, x, y);
        add_node_box(r, x, y);
        // The outline is measured at the origin and moved here, so that
        // anchors near the int limits cannot overflow.
        for (const QPoint &p : measure_port(*this, 0, 0, doc))
            r.add(x + p.x(), y + p.y());
        const qint64 len = measure_width(*this, text, doc);
        // For 'B' and 'L' the origin lies a text length further out, so that the text ends 7500
        // from the anchor: with a length of 4000, 'B' starts at y + 11500.
        switch (text_position) {
        case 'R': text_origin = make_point(x + 7500, y + 2500); break;
        case 'T': text_origin = make_point(x + 2500, y - 7500); break;
        case 'B': text_origin = make_point(x + 2500, y + len + 7500); break;
        case 'L': text_origin = make_point(x - len - 7500, y + 2500); break;
        default: text_origin = make_point(x, y); break;
        }
        break;
    }
    case OBJ_POWER: {
        qint64 x, y;
        anchor_of(*this, x, y);
        add_node_box(r, x, y);
        int ax, ay, bx, by;
        const bool axis = power_axis(text_position, ax, ay, bx, by);
        // One row per power_shape code: the reach along the axis, then the extent to either side.
        // Row 2 with 'B' covers x..x + 6500 and y - 8000..y + 6000.
        static const int symbol[5][3] = {
            {6500, 6000, 6000}, {7000, 4500, 4500}, {6500, 8000, 6000}, {7000, 2000, 2000}, {5000, 5000, 5000}};
        // The axis test guards the unset vectors and the shape test guards the table index;
        // failing either leaves just the node box.
        if (axis && shape < 5)
            add_axis_box(r, x, y, ax, ay, bx, by, 0, symbol[shape][0], -symbol[shape][1], symbol[shape][2]);
        text_origin = make_point(x, y);
        if (fill && axis && !text.isEmpty()) {
            const qint64 len = measure_width(*this, text, doc);
            const qint64 cell = cell_height(*this);
            // Half the text length centres the name across the axis, 15000 out from the anchor.
            // Unknown letters were excluded above, so no default is needed.
            switch (text_position) {
            case 'B': text_origin = make_point(x + 15000, y + len / 2); break;
            case 'L': text_origin = make_point(x - len / 2, y + 15000); break;
            case 'R': text_origin = make_point(x - len / 2, y + cell - 15000); break;
            case 'T': text_origin = make_point(x + cell - 15000, y + len / 2); break;
            }
            add_text_box(r, *this, text, text_origin.x(), text_origin.y(), measure_extent(*this, text, doc));
        }
        break;
    }
    case OBJ_PIN:
    case OBJ_PARTPIN: {
        // Leaving here gives a null bounding_rect and keeps the two text origins as they were.
        if (kind == OBJ_PARTPIN && !(doc && doc->is_schematic && doc->edited_component))
            break;   // partpins only take room in a symbol file
        qint64 x, y;
        anchor_of(*this, x, y);
        add_node_box(r, x, y);
        // Both origins start at the anchor, which is where they stay when the number or name is
        // hidden or the letter is unknown.
        number_origin = make_point(x, y);
        text_origin = make_point(x, y);
        int ax, ay, bx, by;
        if (!pin_axis(text_position, ax, ay, bx, by))
            break;
        switch (shape) {
        // Equal cross limits of 0 give the plain line a box one unit thick. PIN_NONE adds nothing
        // beyond the node box.
        case PIN_LINE: add_axis_box(r, x, y, ax, ay, bx, by, 0, 20000, 0, 0); break;
        case PIN_DOT: add_axis_box(r, x, y, ax, ay, bx, by, 0, 20000, -2500, 2500); break;
        case PIN_CLOCK:
        case PIN_DOT_CLOCK: add_axis_box(r, x, y, ax, ay, bx, by, 0, 24000, -4000, 4000); break;
        default: break;
        }
        const myComponent *owner = text_owner(*this, doc);
        const bool show_number = owner ? owner->pin_number_visible : true;
        const bool show_name = owner ? owner->pin_name_visible : true;
        if (show_number) {
            const QString num = QString::number(number);
            const qint64 len = measure_width(*this, num, doc);
            // Numbers start or end at the anchor, 2000 beside the pin line. For 'B' and 'L' the
            // origin is moved by the length, so that the text ends at the anchor.
            switch (text_position) {
            case 'R': number_origin = make_point(x, y - 2000); break;
            case 'T': number_origin = make_point(x - 2000, y); break;
            case 'B': number_origin = make_point(x - 2000, y + len); break;
            case 'L': number_origin = make_point(x - len, y - 2000); break;
            }
            add_text_box(r, *this, num, number_origin.x(), number_origin.y(), measure_extent(*this, num, doc));
        }
        if (show_name && !text.isEmpty()) {
            const qint64 len = measure_width(*this, text, doc);
            // Names stand 25000 from the anchor, beyond the longest symbol box of 24000.
            switch (text_position) {
            case 'R': text_origin = make_point(x + 25000, y + 2500); break;
            case 'T': text_origin = make_point(x + 2500, y - 25000); break;
            case 'B': text_origin = make_point(x + 2500, y + len + 25000); break;
            case 'L': text_origin = make_point(x - len - 25000, y + 2500); break;
            }
            add_text_box(r, *this, text, text_origin.x(), text_origin.y(), measure_extent(*this, text, doc));
        }
        break;
    }
    default:
        break;
    }
    // If nothing was added this is the null rectangle, which replaces any earlier extent.
    bounding_rect = r.rect();
    // Comes last, so the component is notified only once this object's rectangle holds its new
    // value.
    if (component)
        component->refresh_bounds();
}

// ---------------------------------------------------------------------------
// node_data

void node_data::layer_range(int &from, int &to) const
{
    // The owner decides before any connection does. For pads and vias the two layers are passed on
    // as stored, so from may be greater than to.
    if (owner) {
        switch (owner->kind) {
        case OBJ_PIN:
        case OBJ_PORT:
        case OBJ_POWER:
            from = to = LAYER_WIRE;
            return;
        case OBJ_PAD:
        case OBJ_VIA:
            from = owner->layer;
            to = owner->layer_to;
            return;
        default:
            from = to = owner->layer;
            return;
        }
    }
    // The first connection that is not null decides, so the order of the list matters when wires
    // on different layers meet.
    for (const myObject *w : connections) {
        if (w) {
            from = to = w->layer;
            return;
        }
    }
    // Reached only with no owner and no usable connection, so that both outputs are set on every
    // path.
    from = to = LAYER_NORMAL;
}
