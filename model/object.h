#pragma once
// Drawing objects and connection nodes: the plain records every document is made of.
#include <QList>
#include <climits>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

struct myComponent;
struct myDocument;
struct node_data;

enum object_kind : unsigned char {
    OBJ_WIRE = 0, OBJ_POLYLINE = 1, OBJ_ELLIPSE = 2, OBJ_RECTANGLE = 3, OBJ_POLYGON = 4,
    OBJ_TEXT = 5, OBJ_IDENT = 6, OBJ_VALUE = 7, OBJ_PIN = 8, OBJ_PAD = 9, OBJ_VIA = 10,
    OBJ_PORT = 11, OBJ_POWER = 12, OBJ_GROUNDPLANE = 13, OBJ_SPECIAL = 14, OBJ_PARTPIN = 15
};
constexpr int object_kind_count = 16;

// File name of a kind ("wire" ... "partpin"); empty for 14 and unknown codes.
QString kind_name(int kind);
// Kind code of a file name, -1 when unknown.
int kind_from_name(const QString &name);

// Shape codes.
enum pin_shape : unsigned char { PIN_NONE = 0, PIN_LINE, PIN_CLOCK, PIN_DOT, PIN_DOT_CLOCK };
enum port_shape : unsigned char { PORT_GENERIC = 0, PORT_INPUT, PORT_OUTPUT, PORT_BIDIRECTIONAL };
enum power_shape : unsigned char { POWER_GROUND = 0, POWER_SIGNAL_GROUND, POWER_EARTH, POWER_CIRCLE, POWER_BAR };
enum pad_shape : unsigned char { PAD_ROUND = 0, PAD_RECTANGLE, PAD_ROUNDED_RECTANGLE };

// File letters of shapes per kind ("N","L","C","D","DC" for pins, ...) and back;
// shape_from_letter gives -1 for an unknown letter.
QString shape_letter(int kind, int shape);
int shape_from_letter(int kind, const QString &letter);

// A 64-bit whole number held within the int range.
inline int clamp_int(qint64 v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// A quarter turn of (x, y) about (cx, cy), and a mirror about the vertical
// line x = cx (horizontal) or the horizontal line y = cy; results are held
// within the int range.
void turn_point(int &x, int &y, int cx, int cy, bool clockwise);
void mirror_point(int &x, int &y, int cx, int cy, bool horizontal);

struct myObject {
    unsigned char kind = 0;
    bool selected = false;
    myComponent *component = nullptr;
    int number = 0;
    int net_key = 0;
    unsigned char layer = 0;          // first layer of pads and vias (layer_from)
    unsigned char layer_to = 0;
    node_data *node1 = nullptr;
    node_data *node2 = nullptr;
    int x1 = 0, y1 = 0;
    int x2 = 0, y2 = 0;
    QPolygon points;
    QPolygon fill_lines;
    bool moving = false;
    signed char text_height = 0;
    bool bold = false;
    bool italic = false;
    double pen_width = 0;             // ground planes: fill spacing
    unsigned char shape = 0;          // ground planes: fill style
    int width = 0;                    // ground planes: grid
    int height = 0;
    int drill = 0;                    // partpins: gate number
    bool fill = false;                // power symbols: show the name
    QRect bounding_rect;
    QPoint text_origin;
    QPoint number_origin;
    QString text;
    char text_position = 'R';
    bool marked = false;
    int island = -1;                  // copper island (rules/board_nets.h); -1 off copper
    bool text_mirror = false;

    // Every object starts with the text position the reader gives a file
    // that names none, so one made in code is drawn and saved as read.
    myObject() = default;
    explicit myObject(unsigned char k) : kind(k) {}

    bool on_layers(int a, int b) const;
    void translate(int dx, int dy);
    // A quarter turn about (cx, cy); in_schematic decides the text offsets.
    void rotate(int cx, int cy, bool clockwise, bool in_schematic);
    void mirror(int cx, int cy, bool horizontal, bool in_schematic);
    // Recomputes bounding_rect (and the text origins); doc gives the context
    // (schematic or board, the edited component of symbol files).
    void refresh(const myDocument *doc);

    // Selection flag. A free object also enters (or leaves) doc's selection
    // list; objects of components are selected through their component.
    void set_selected(bool flag, myDocument *doc);
    // Layer range lo..hi of the object (pads and vias: layer..layer_to).
    void layer_span(int &lo, int &hi) const;
    // True when at least one layer of the object's range is visible in doc.
    bool visible_in(const myDocument *doc) const;
    // The bounding rectangle, displaced by the drag offset while moving.
    QRect displayed_rect() const;
};

// A number no other node of the run has: each node draws its own when it
// is made or copied, and keeps it when another node is assigned to it, so a
// holder of (position in a node list, number) finds out on use whether the
// node it named is still the one there.
class node_serial {
public:
    node_serial() : value_(next()) {}
    node_serial(const node_serial &) : value_(next()) {}
    node_serial &operator=(const node_serial &) { return *this; }
    unsigned long long value() const { return value_; }

private:
    static unsigned long long next();
    unsigned long long value_;
};

struct node_data {
    QString text;
    int net = 0;
    int x = 0, y = 0;
    myObject *owner = nullptr;
    QList<myObject *> connections;
    bool visited = false;
    bool moving_end = false;
    node_serial serial;

    node_data() = default;
    node_data(int px, int py) : x(px), y(py) {}
    // Layer range of the node: pins, ports and power symbols lie on Wire; pads
    // and vias on their owner's range; a free node on its first connection's layer.
    void layer_range(int &from, int &to) const;
};

// A number that changes whenever the geometry of an object may have changed:
// every refresh, every object entering or leaving a scene list, every
// document made or destroyed. Compact copies of positions (the editor's hit
// and snap caches) keep the value they were made at and are remade when it
// differs. It only grows, and is never reset.
unsigned long long geometry_stamp();
void bump_geometry_stamp();

// Standard text defaults for free texts and schematic labelling fields.
void set_text_defaults(myObject &o);

// Points of the ellipse outline around centre with the given box size.
QPolygon ellipse_outline(int cx, int cy, int width, int height);
