#include "render/scene_painter.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QVector>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// No antialiasing anywhere (HighQualityAntialiasing is a no-op in Qt 5.15).
void hints_off(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// The painter's world matrix is off while the scene is drawn in device
// pixels, and comes back as it was.
class device_pixels {
public:
    explicit device_pixels(QPainter &p) : p_(p)
    {
        p_.save();
        p_.setWorldMatrixEnabled(false);
        hints_off(p_);
    }
    ~device_pixels() { p_.restore(); }
    device_pixels(const device_pixels &) = delete;
    device_pixels &operator=(const device_pixels &) = delete;
private:
    QPainter &p_;
};


const QColor &layer_colour(int layer) { return globals().settings.layers[layer].colour; }
const QColor &role_colour(int role) { return globals().settings.roles[role].colour; }

void set_colour(const QColor &c)
{
    shared_pen.setColor(c);
    shared_brush.setColor(c);
}

bool is_copper_layer(int layer) { return layer == LAYER_COPPER_TOP || layer == LAYER_COPPER_BOTTOM; }

// Everything one paint of the scene shares.
struct scene_pass {
    const myDocument &doc;
    QTransform m;
    QRect visible;
    paint_context ctx;
    bool skip_selected;     // screen: the selection is drawn last, on top
    bool highlight;         // board on screen with the highlight on
    bool gerber;
};

// Whether an object's rectangle (displaced while it moves) reaches the
// visible area. Inline: it runs for every object on every paint.
inline bool shown(const myObject *o, const QRect &visible)
{
    const QRect r = o->moving ? o->displayed_rect() : o->bounding_rect;
    return r.left() <= r.right() && r.top() <= r.bottom() && r.left() <= visible.right()
        && visible.left() <= r.right() && r.top() <= visible.bottom() && visible.top() <= r.bottom();
}

// The pads and vias whose rectangles reach the visible area, in the order of
// the document's nodes (the order they are painted in), found in one walk
// over the nodes and shared by every pass that paints them.
struct owned_node {
    const node_data *node;
    const myObject *owner;
};
QVector<owned_node> visible_owners;

// `reach`: how far from its node any pad or via of the document reaches
// (negative: unknown). A node farther than that from the visible area cannot
// have a visible owner, and its owner is not looked at.
void collect_owners(const myDocument &doc, const QRect &visible, qint64 reach = -1)
{
    visible_owners.clear();
    const bool near_only = reach >= 0;
    const qint64 left = qint64(visible.left()) - reach, right = qint64(visible.right()) + reach;
    const qint64 top = qint64(visible.top()) - reach, bottom = qint64(visible.bottom()) + reach;
    for (const node_data *n : doc.nodes) {
        const myObject *o = n->owner;
        if (!o || (near_only && (n->x < left || n->x > right || n->y < top || n->y > bottom)))
            continue;
        if (shown(o, visible))
            visible_owners.append({n, o});
    }
}

// Draws o in the current colour, lightened when it is highlighted.
void paint_marked(const scene_pass &s, QPainter &p, const myObject &o)
{
    if (s.highlight && o.marked) {
        const QColor keep = shared_pen.color();
        set_colour(keep.lighter(150));
        paint_object(o, p, s.m, s.ctx);
        set_colour(keep);
    } else {
        paint_object(o, p, s.m, s.ctx);
    }
}

// Pads and vias of copper layer `layer` in its colour (Gerber mode).
void paint_gerber_pads(const scene_pass &s, QPainter &p, int layer)
{
    set_colour(layer_colour(layer));
    for (const owned_node &n : visible_owners) {
        const myObject *o = n.owner;
        if ((s.skip_selected && o->selected) || !o->on_layers(layer, layer))
            continue;
        paint_marked(s, p, *o);
    }
}

// One layer: its pads and vias first in Gerber mode, then its objects.
void paint_layer_objects(const scene_pass &s, QPainter &p, int layer, const QVector<myObject *> &objects)
{
    if (s.gerber && is_copper_layer(layer) && !s.doc.is_schematic)
        paint_gerber_pads(s, p, layer);
    set_colour(layer_colour(layer));
    for (const myObject *o : objects)
        paint_marked(s, p, *o);
}

// Draft mode: every pad and via sketched in its role colour, whatever the
// visibility of its layers.
void paint_draft_pads(const scene_pass &s, QPainter &p)
{
    for (const owned_node &n : visible_owners) {
        const myObject *o = n.owner;
        if (s.skip_selected && o->selected)
            continue;
        int role = ROLE_VIA;
        if (o->kind == OBJ_PAD) {
            if (o->layer != o->layer_to)
                role = ROLE_PAD_THROUGH;
            else
                role = o->layer == LAYER_COPPER_BOTTOM ? ROLE_PAD_BOTTOM : ROLE_PAD_TOP;
        }
        set_colour(role_colour(role));
        paint_marked(s, p, *o);
    }
}

// Holes of through pads and vias, in the given colour.
void paint_drill_holes(const scene_pass &s, QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(colour, Qt::SolidPattern));
    const QPoint drag = globals().drag_offset;
    for (const owned_node &n : visible_owners) {
        const myObject *o = n.owner;
        if (o->layer == o->layer_to || o->drill <= 0)
            continue;
        QPoint c(n.node->x, n.node->y);
        if (o->moving)
            c += drag;
        c = s.m.map(c);
        const int r = pixel_length(s.m, o->drill * 0.5);
        p.drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r - 1, c.y() + r - 1)));
    }
}

// Wire joints and pins of a schematic: a cross on a dangling wire end, a dot
// where three wires meet or two wires reach a pin. The colour is the one left
// by the last layer painted.
void paint_junctions(const scene_pass &s, QPainter &p)
{
    const int h = pixel_length(s.m, 500);
    const int dot = pixel_length(s.m, 4000);
    const QRect area = s.visible.adjusted(-2000, -2000, 2000, 2000);
    QVector<QLine> crosses;
    QPolygon dots;
    for (const node_data *n : s.doc.nodes) {
        if (n->moving_end || !area.contains(n->x, n->y))
            continue;
        const int k = n->connections.size();
        const QPoint c = s.m.map(QPoint(n->x, n->y));
        if (!n->owner) {
            if (k == 1) {
                crosses.append(QLine(c.x() - h, c.y() - h, c.x() + h, c.y() + h));
                crosses.append(QLine(c.x() + h, c.y() - h, c.x() - h, c.y() + h));
            } else if (k >= 3) {
                dots.append(c);
            }
        } else if (k >= 2) {
            dots.append(c);
        }
    }
    if (!crosses.isEmpty()) {
        shared_pen.setWidth(0);
        p.setPen(shared_pen);
        p.drawLines(crosses);
    }
    if (!dots.isEmpty()) {
        shared_pen.setWidth(dot);
        p.setPen(shared_pen);
        draw_points(p, dots.constData(), dots.size());
    }
}

// The images the two copper layers are painted into in Draft mode (0 top,
// 1 bottom); kept between paints and made again when the viewport changes
// size.
QImage &draft_image(const QSize &size, int which)
{
    static QImage images[2];
    QImage &image = images[which];
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Candidates of one paint, reused between paints.
QVector<myObject *> layer_objects[layer_count];
QVector<myObject *> selected_objects;

// One pass over the scene list: the visible objects of each layer (pads and
// vias are drawn from the nodes) and the selected ones; and one pass over the
// nodes for the pads and vias.
void collect(const scene_pass &s)
{
    for (QVector<myObject *> &l : layer_objects)
        l.clear();
    selected_objects.clear();
    // A pad or via lies around its node: its rectangle holds the node (or,
    // while it moves, holds it displaced by the drag).
    qint64 reach = 0;
    for (myObject *o : s.doc.scene) {
        if ((o->kind == OBJ_PAD || o->kind == OBJ_VIA) && !o->bounding_rect.isNull())
            reach = std::max(reach, std::max(qint64(o->bounding_rect.width()), qint64(o->bounding_rect.height())));
        if (!shown(o, s.visible))
            continue;
        if (s.skip_selected && o->selected) {
            selected_objects.append(o);
            // A selected plane keeps its fill in its layer's colour; only
            // its outline is drawn in the selection's.
            if (o->kind != OBJ_GROUNDPLANE || o->layer >= layer_count)
                continue;
        }
        if (o->kind == OBJ_PAD || o->kind == OBJ_VIA || o->layer >= layer_count)
            continue;
        layer_objects[o->layer].append(o);
    }
    // Pads, vias and holes are painted from the nodes, on boards only.
    visible_owners.clear();
    if (!s.doc.is_schematic) {
        const QPoint drag = globals().drag_offset;
        collect_owners(s.doc, s.visible, reach + std::abs(qint64(drag.x())) + std::abs(qint64(drag.y())));
    }
}

// Draft mode lays the top copper over the bottom copper instead of mixing
// their colours by arithmetic (which turned green over red into the silk's
// yellow): each layer alone shows its own colour; where top copper lies over
// bottom copper it covers it at this strength, so its tracks keep their own
// hue over a filled bottom plane while the plane still shows through. The
// bottom shows through more while it is the current layer.
qreal top_copper_cover(const myDocument &doc)
{
    return doc.current_layer == LAYER_COPPER_BOTTOM ? 0.7 : 0.8;
}

bool layer_flag(const myDocument &doc, int layer, bool print)
{
    return doc.layer_state[layer][print ? 1 : 0] != 0;
}

void paint_layers(const scene_pass &s, QPainter &p, const view_geometry &view, bool print)
{
    if (s.doc.is_schematic) {
        for (int l = LAYER_WIRE; l >= LAYER_NORMAL; --l)
            if (layer_flag(s.doc, l, print))
                paint_layer_objects(s, p, l, layer_objects[l]);
        return;
    }
    // Where this paint put bottom copper into its image (nothing yet).
    QRect bottom_dirty;
    for (int l = LAYER_HELP; l >= LAYER_BOARD; --l) {
        if (!layer_flag(s.doc, l, print))
            continue;
        if (s.gerber || !is_copper_layer(l) || view.viewport.isEmpty()) {
            paint_layer_objects(s, p, l, layer_objects[l]);
            continue;
        }
        // Draft mode: copper is painted apart and laid over the layers below
        // it, so that top and bottom copper show through each other. Only
        // the part of the image the layer's objects reach is cleared and
        // laid: the rest would be transparent and change nothing.
        const QVector<myObject *> &objects = layer_objects[l];
        const QRect device(QPoint(0, 0), view.viewport);
        QRect dirty;
        for (const myObject *o : objects) {
            if (o->kind == OBJ_GROUNDPLANE && s.doc.groundplanes_unfilled && !o->moving && !o->points.isEmpty()) {
                // An unfilled plane is only its outline: its edges count, not
                // the area inside (a plane under the whole board would
                // otherwise make every paint mix the full viewport).
                const int n = o->points.size();
                for (int i = 0; i < n; ++i) {
                    const QRect edge = QRect(o->points[i], o->points[(i + 1) % n]).normalized();
                    dirty |= (s.m.mapRect(QRectF(edge)).toAlignedRect().adjusted(-3, -3, 3, 3) & device);
                }
                continue;
            }
            dirty |= s.m.mapRect(QRectF(o->displayed_rect())).toAlignedRect().adjusted(-3, -3, 3, 3);
        }
        dirty &= device;
        if (dirty.isEmpty())
            continue;
        const bool top = l == LAYER_COPPER_TOP;
        QImage &image = draft_image(view.viewport, top ? 0 : 1);
        {
            QPainter ip(&image);
            hints_off(ip);
            ip.setCompositionMode(QPainter::CompositionMode_Source);
            ip.fillRect(dirty, Qt::transparent);
            ip.setCompositionMode(QPainter::CompositionMode_SourceOver);
            ip.setClipRect(dirty);
            paint_layer_objects(s, ip, l, objects);
            // Over bottom copper the top copper lets some of it through: its
            // image is thinned there, by the bottom image as a mask.
            const QRect both = top ? dirty & bottom_dirty : QRect();
            if (!both.isEmpty()) {
                ip.setClipRect(both);
                ip.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                ip.setOpacity(1.0 - top_copper_cover(s.doc));
                ip.drawImage(both.topLeft(), draft_image(view.viewport, 1), both);
            }
        }
        if (!top)
            bottom_dirty = dirty;
        p.drawImage(dirty.topLeft(), image, dirty);
    }
}

scene_pass make_pass(const myDocument &doc, const view_geometry &view, const paint_context &tool, bool screen)
{
    paint_context ctx = tool;
    ctx.doc = &doc;
    return scene_pass{doc, view.transform, view.visible_rect(), ctx, screen,
                      screen && !doc.is_schematic && globals().highlight_active, gerber_mode()};
}

// Axes through the document origin, within the visible area.
void paint_axes(QPainter &p, const view_geometry &view)
{
    const QRect v = view.visible_rect().adjusted(-1, -1, 1, 1);
    const int top = std::max(v.top(), -2000000), bottom = std::min(v.bottom(), 2000000);
    const int left = std::max(v.left(), -2000000), right = std::min(v.right(), 2000000);
    if (left <= 0 && right >= 0 && top <= bottom)
        p.drawLine(view.transform.map(QPoint(0, top)), view.transform.map(QPoint(0, bottom)));
    if (top <= 0 && bottom >= 0 && left <= right)
        p.drawLine(view.transform.map(QPoint(left, 0)), view.transform.map(QPoint(right, 0)));
}

void paint_dot_grid(QPainter &p, const view_geometry &view, double spacing)
{
    const double scale = std::fabs(view.transform.m11());
    // Dots closer than about 10 pixels are left out.
    if (!(scale > 0) || !(spacing > std::trunc(10 / scale)))
        return;
    const QTransform inv = view.transform.inverted();
    const QPointF a = inv.map(QPointF(0, 0));
    const QPointF b = inv.map(QPointF(view.viewport.width(), view.viewport.height()));
    // Whole numbers held far outside any scene, so that an absurd spacing
    // from a damaged file neither overflows nor loops.
    auto whole = [](double v) -> qint64 {
        constexpr double limit = 4e9;
        if (!(v == v))
            return 0;
        return v >= limit ? qint64(limit) : v <= -limit ? -qint64(limit) : qint64(std::trunc(v));
    };
    auto to_int = [](qint64 v) { return int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, v))); };
    auto rounded = [](double v) { return qRound64(std::max(-4e9, std::min(4e9, v))); };
    const qint64 x0 = rounded(std::min(a.x(), b.x())), y0 = rounded(std::min(a.y(), b.y()));
    const qint64 x1 = rounded(std::max(a.x(), b.x())), y1 = rounded(std::max(a.y(), b.y()));
    QPolygon dots;
    for (qint64 c = whole(x0 / spacing) - 1;; ++c) {
        const qint64 x = whole(c * spacing);
        for (qint64 r = whole(y0 / spacing) - 1;; ++r) {
            const qint64 y = whole(r * spacing);
            dots.append(view.transform.map(QPoint(to_int(x), to_int(y))));
            if (y >= y1)
                break;
        }
        if (x >= x1)
            break;
    }
    p.drawPoints(dots);
}

} // namespace

QRect view_geometry::visible_rect() const
{
    bool ok = false;
    const QTransform inv = transform.inverted(&ok);
    if (!ok)
        return QRect();
    const QRectF r = inv.mapRect(QRectF(0, 0, viewport.width(), viewport.height()));
    // Held inside what an int rectangle can hold.
    const double lim = 1e9;
    return QRect(QPoint(int(std::floor(std::max(r.left(), -lim))), int(std::floor(std::max(r.top(), -lim)))),
                 QPoint(int(std::ceil(std::min(r.right(), lim))), int(std::ceil(std::min(r.bottom(), lim)))));
}

view_geometry view_geometry::fit(const QRect &scene, const QSize &viewport, int margin)
{
    const double w = std::max(1, viewport.width() - 2 * margin);
    const double h = std::max(1, viewport.height() - 2 * margin);
    const QRect r = scene.isValid() ? scene : QRect(-50000, -50000, 100000, 100000);
    const double scale = std::min(w / std::max(1, r.width()), h / std::max(1, r.height()));
    const QPointF centre(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0);
    return centred(centre, scale, viewport);
}

view_geometry view_geometry::centred(const QPointF &centre, double scale, const QSize &viewport)
{
    view_geometry g;
    g.viewport = viewport;
    g.transform.translate(viewport.width() / 2.0, viewport.height() / 2.0);
    g.transform.scale(scale, scale);
    g.transform.translate(-centre.x(), -centre.y());
    return g;
}

view_geometry view_geometry::all_objects(const myDocument &doc, const QSize &viewport, bool is_preview)
{
    QRect r;
    for (const myObject *o : doc.scene)
        r |= o->displayed_rect();
    if (r.isEmpty()) {
        if (!(doc.is_schematic && globals().open_file_type == FILE_PROJECT && !is_preview))
            return centred(QPointF(0, 0), 0.05, viewport);
        const int w = doc.page_width, h = doc.page_height;
        r = QRect(QPoint(-w / 2, -h / 2), QPoint(w - w / 2 - 1, h - h / 2 - 1));
        if (r.isEmpty())
            return centred(QPointF(0, 0), 0.05, viewport);
    }
    // In doubles: a damaged file's objects may span more than an int holds.
    double left = r.left(), top = r.top();
    double width = double(r.right()) - left + 1, height = double(r.bottom()) - top + 1;
    const double e = std::trunc(0.05 * width), f = std::trunc(0.05 * height);
    left -= e;
    top -= f;
    width += 2 * e;
    height += 2 * f;
    const double w = std::max(1, viewport.width() - 4);
    const double h = std::max(1, viewport.height() - 4);
    const double largest = doc.is_schematic ? 0.02 : 1.0;
    double scale = std::min(w / width, h / height);
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 0.05;
    return centred(QPointF(left + width / 2.0, top + height / 2.0), std::min(scale, largest), viewport);
}

QColor selection_colour(const myDocument &doc)
{
    return role_colour(doc.is_schematic ? ROLE_SCH_SELECTION : ROLE_PCB_SELECTION);
}

QColor selection_inverse(const myDocument &doc)
{
    const QColor s = selection_colour(doc);
    return QColor(255 - s.red(), 255 - s.green(), 255 - s.blue());
}

QColor selection_half(const myDocument &doc)
{
    QColor s = selection_colour(doc);
    s.setAlpha(128);
    return s;
}

bool paint_background(QPainter &p, const myDocument &doc, const view_geometry &view, const scene_options &options)
{
    device_pixels guard(p);
    const int file_type = globals().open_file_type;
    const QRect device(QPoint(0, 0), view.viewport);
    if (!doc.is_schematic) {
        p.fillRect(device, role_colour(ROLE_PCB_BACKGROUND));
    } else if (file_type == FILE_PROJECT && !options.is_preview) {
        p.fillRect(device, role_colour(ROLE_SCH_BACKGROUND));
        const int W = doc.page_width, H = doc.page_height;
        const QRect page(view.transform.map(QPoint(-W / 2, -H / 2)),
                         view.transform.map(QPoint(W - W / 2 - 1, H - H / 2 - 1)));
        p.fillRect(page.normalized(), role_colour(ROLE_SCH_PAGE));
    } else {
        p.fillRect(device, role_colour(ROLE_SCH_PAGE));
    }
    if (options.is_preview)
        return false;

    QPen grid(role_colour(doc.is_schematic ? ROLE_SCH_GRID : ROLE_PCB_GRID), 0, Qt::DashLine, Qt::SquareCap,
              Qt::BevelJoin);
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    if (doc.is_schematic) {
        if (file_type != FILE_SYMBOL)
            return false;
        paint_axes(p, view);
        paint_dot_grid(p, view, 10000);
        return true;
    }
    if (file_type == FILE_FOOTPRINT || options.tool.current_tool == paint_context::tool_set_origin)
        paint_axes(p, view);
    const live_values &live = globals().settings.live;
    if (!live.PCB_grid_visible)
        return false;
    const double spacing = live.PCB_grid_size * (live.PCB_grid_thou ? 100.0 : 3937.007874);
    if (!(spacing > 0))
        return false;
    paint_dot_grid(p, view, spacing);
    return true;
}

void paint_page_frame(QPainter &p, const myDocument &doc, const view_geometry &view)
{
    if (myProject *project = globals().project.get()) {
        if (project->schematics.contains(const_cast<myDocument *>(&doc)))
            project->number_pages(labelling_date());
    }
    device_pixels guard(p);
    const QTransform &m = view.transform;
    const qint64 W = doc.page_width, H = doc.page_height;
    const QColor frame = layer_colour(LAYER_FRAME);
    set_colour(frame);
    const int pen = pixel_length(m, globals().settings.live.SCH_pen_width_frame);
    auto apply_pen = [&]() {
        shared_pen.setColor(frame);
        shared_pen.setWidth(pen);
        p.setPen(shared_pen);
        p.setBrush(Qt::NoBrush);
    };
    apply_pen();
    const int X = int(W / 2 - 39370), Y = int(H / 2 - 39370);
    const QRect frame_rect(m.map(QPoint(int(39370 - W / 2), int(39370 - H / 2))), m.map(QPoint(X, Y)));
    p.drawRects(&frame_rect, 1);

    const myObject *org = doc.labelling[0], *title = doc.labelling[1], *num = doc.labelling[2];
    const myObject *rev = doc.labelling[3], *date = doc.labelling[4], *page = doc.page_label;
    if (!org)
        return;
    auto width_of = [](const myObject *o) { return o && !o->bounding_rect.isNull() ? qint64(o->bounding_rect.width()) : 0; };
    auto filled = [](const myObject *o) { return o && !o->text.isEmpty(); };
    const qint64 h = org->text_height;
    const qint64 u = 2400 * h, ix = 1200 * h, iy = 1500 * h;
    const qint64 right = u + std::max(width_of(rev), width_of(page));
    const qint64 D = std::max(u + std::max(width_of(title), width_of(org)),
                              u + std::max(width_of(num), width_of(date)) + right);
    paint_context ctx;
    ctx.doc = &doc;
    auto point = [&](qint64 x, qint64 y) { return m.map(QPoint(int(x), int(y))); };
    auto text_at = [&](const myObject *o, qint64 x, qint64 y) {
        if (!o)
            return;
        myObject placed = *o;
        placed.moving = false;
        placed.text_origin = QPoint(int(x), int(y));
        set_colour(frame);
        paint_object(placed, p, m, ctx);
    };
    int row = 0;
    auto draw_row = [&](const myObject *left, const myObject *right_text, bool split) {
        ++row;
        const qint64 top = Y - row * u, bottom = top + u;
        apply_pen();
        const QLine l[3] = {QLine(point(X - D, top), point(X, top)), QLine(point(X - D, top), point(X - D, bottom)),
                            QLine(point(X - right, top), point(X - right, bottom))};
        p.drawLines(l, split ? 3 : 2);
        text_at(left, X - D + ix, top + iy);
        if (split)
            text_at(right_text, X - right + ix, top + iy);
    };
    draw_row(date, page, true);
    if (filled(num) || filled(rev))
        draw_row(num, rev, true);
    if (filled(title))
        draw_row(title, nullptr, false);
    if (filled(org))
        draw_row(org, nullptr, false);
}

void paint_layer(QPainter &p, const myDocument &doc, const view_geometry &view, const QRect &visible,
                 bool skip_selected, int layer, const paint_context &tool)
{
    if (layer < 0 || layer >= layer_count)
        return;
    device_pixels guard(p);
    scene_pass s = make_pass(doc, view, tool, skip_selected);
    s.visible = visible;
    collect_owners(doc, visible);
    QVector<myObject *> objects;
    for (myObject *o : doc.scene)
        if (o->layer == layer && o->kind != OBJ_PAD && o->kind != OBJ_VIA
            && !(skip_selected && o->selected && o->kind != OBJ_GROUNDPLANE)
            && shown(o, visible))
            objects.append(o);
    paint_layer_objects(s, p, layer, objects);
}

void paint_scene(QPainter &p, const myDocument &doc, const view_geometry &view, const scene_options &options)
{
    if (doc.is_schematic && globals().open_file_type == FILE_PROJECT && !options.is_preview)
        paint_page_frame(p, doc, view);
    device_pixels guard(p);
    const scene_pass s = make_pass(doc, view, options.tool, true);
    collect(s);
    paint_layers(s, p, view, false);
    if (doc.is_schematic) {
        paint_junctions(s, p);
    } else {
        if (!s.gerber)
            paint_draft_pads(s, p);
        else
            paint_drill_holes(s, p, role_colour(ROLE_PCB_BACKGROUND));
    }
    set_colour(selection_colour(doc));
    for (const myObject *o : selected_objects) {
        if (o->kind == OBJ_GROUNDPLANE) {
            myObject outline = *o;
            outline.fill_lines = QPolygon();
            paint_object(outline, p, s.m, s.ctx);
        } else {
            paint_object(*o, p, s.m, s.ctx);
        }
    }
    if (options.tool.current_tool == paint_context::tool_place_component && options.tool.operation_under_way()) {
        for (const myComponent *c : options.floating_components)
            for (const myObject *o : c->objects)
                paint_object(*o, p, s.m, s.ctx);
        for (const myObject *o : options.floating_objects)
            paint_object(*o, p, s.m, s.ctx);
    }
}

void paint_scene_for_print(QPainter &p, const myDocument &doc, const view_geometry &view)
{
    gerber_mode_guard gerber;
    if (doc.is_schematic && globals().open_file_type == FILE_PROJECT)
        paint_page_frame(p, doc, view);
    device_pixels guard(p);
    const scene_pass s = make_pass(doc, view, paint_context(), false);
    collect(s);
    paint_layers(s, p, view, true);
    if (doc.is_schematic)
        paint_junctions(s, p);
    else
        paint_drill_holes(s, p, QColor(255, 255, 255));
}

void paint_selection_handles(QPainter &p, const QRect &box)
{
    if (box.isNull())
        return;
    const int L = box.left(), T = box.top(), R = box.right(), B = box.bottom();
    const int cx = L + (R - L) / 2, cy = T + (B - T) / 2;
    // Top-left corners of the squares; each covers 5 x 5 pixels, its edge
    // on the outer pixels.
    const QPoint corners[8] = {{R, B}, {R, T - 5}, {L - 5, B}, {L - 5, T - 5},
                               {cx - 3, T - 5}, {cx - 3, B}, {R, cy - 3}, {L - 5, cy - 3}};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    for (const QPoint &c : corners)
        p.drawRect(QRect(c.x(), c.y(), 4, 4));
    p.restore();
}

void paint_ring(QPainter &p, const QPoint &at, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QBrush(colour), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(QPoint(at.x() - 5, at.y() - 5), QPoint(at.x() + 3, at.y() + 3)));
    p.restore();
}

void paint_document(QPainter &p, const myDocument &doc, const view_geometry &view, const scene_options &options)
{
    paint_background(p, doc, view, options);
    paint_scene(p, doc, view, options);
    if (options.overlay) {
        device_pixels guard(p);
        options.overlay(p, view);
    }
}

QRect document_extent(const myDocument &doc)
{
    QRect r;
    for (const myObject *o : doc.scene)
        r |= o->displayed_rect();
    if (doc.is_schematic && globals().open_file_type == FILE_PROJECT)
        r |= QRect(-doc.page_width / 2, -doc.page_height / 2, doc.page_width, doc.page_height);
    const int type = globals().open_file_type;
    if (type == FILE_SYMBOL || type == FILE_FOOTPRINT)
        r |= QRect(-1000, -1000, 2000, 2000);
    return r;
}
