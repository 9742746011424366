/*
 * Keeps the design settings in one indexed table and copies them between that table, the colours
 * of layers and roles, and the live values. The index decides the meaning: entries 0 to 13 are
 * role colours, 14 to 26 layer colours and 27 to 59 scalars, so the definition tables, the factory
 * list and the scalar bindings must keep the same order. Loading and resetting change only the
 * table; apply then carries it to the colours and live values. collect goes the other way and has
 * to run before a save that should include changes made there.
 */
#include "model/settings.h"
#include <QCoreApplication>
#include <QSettings>
#include <cstring>

namespace {
struct layer_def { const char *key; const char *name; bool schematic; bool conductive; const char *colour_key; };
// A layer's number is its row here, and row i takes its colour from entry role_count + i of the
// settings: CopperTop is row 7, so 14 + 7 = 21, which is PCB_colour_copper1. Moving a row also
// changes what saved layer numbers mean, such as the 7 and 8 in the pad and via defaults.
// QT_TRANSLATE_NOOP only marks a name for the translation tools; fill_names does the lookup.
const layer_def layer_defs[layer_count] = {
    {"Normal", QT_TRANSLATE_NOOP("layers", "Normal"), true, false, "SCH_colour_normal"},
    {"Frame", QT_TRANSLATE_NOOP("layers", "Frame"), true, false, "SCH_colour_frame"},
    {"Wire", QT_TRANSLATE_NOOP("layers", "Wire"), true, true, "SCH_colour_wire"},
    {"Board", QT_TRANSLATE_NOOP("layers", "Board"), false, false, "PCB_colour_board"},
    {"PasteTop", QT_TRANSLATE_NOOP("layers", "Top Paste"), false, false, "PCB_colour_pastetop"},
    {"SilkTop", QT_TRANSLATE_NOOP("layers", "Top Silk"), false, false, "PCB_colour_silktop"},
    {"MaskTop", QT_TRANSLATE_NOOP("layers", "Top Mask"), false, false, "PCB_colour_masktop"},
    {"CopperTop", QT_TRANSLATE_NOOP("layers", "1 Copper (Top)"), false, true, "PCB_colour_copper1"},
    {"CopperBottom", QT_TRANSLATE_NOOP("layers", "16 Copper (Bottom)"), false, true, "PCB_colour_copper16"},
    {"MaskBottom", QT_TRANSLATE_NOOP("layers", "Bottom Mask"), false, false, "PCB_colour_maskbottom"},
    {"SilkBottom", QT_TRANSLATE_NOOP("layers", "Bottom Silk"), false, false, "PCB_colour_silkbottom"},
    {"PasteBottom", QT_TRANSLATE_NOOP("layers", "Bottom Paste"), false, false, "PCB_colour_pastebottom"},
    {"Help", QT_TRANSLATE_NOOP("layers", "Help"), false, false, "PCB_colour_help"},
};

struct role_def { const char *key; const char *name; bool schematic; const char *colour_key; };
// Row i takes its colour from settings entry i. Background, Grid and Selection occur once for
// schematics and once for boards, so a role's key identifies it only together with the schematic
// flag, while colour_key is unique.
const role_def role_defs[role_count] = {
    {"Background", QT_TRANSLATE_NOOP("roles", "Background"), true, "SCH_colour_background"},
    {"Page", QT_TRANSLATE_NOOP("roles", "Page"), true, "SCH_colour_page"},
    {"Grid", QT_TRANSLATE_NOOP("roles", "Grid"), true, "SCH_colour_grid"},
    {"Selection", QT_TRANSLATE_NOOP("roles", "Selection"), true, "SCH_colour_selection"},
    {"Background", QT_TRANSLATE_NOOP("roles", "Background"), false, "PCB_colour_background"},
    {"Grid", QT_TRANSLATE_NOOP("roles", "Grid"), false, "PCB_colour_grid"},
    {"PadThrough", QT_TRANSLATE_NOOP("roles", "Pad Through"), false, "PCB_colour_pad_through"},
    {"PadTop", QT_TRANSLATE_NOOP("roles", "Pad Top"), false, "PCB_colour_pad_top"},
    {"PadBottom", QT_TRANSLATE_NOOP("roles", "Pad Bottom"), false, "PCB_colour_pad_bottom"},
    {"Via", QT_TRANSLATE_NOOP("roles", "Via"), false, "PCB_colour_via"},
    {"ViaBuried", QT_TRANSLATE_NOOP("roles", "Buried Via"), false, "PCB_colour_buried_via"},
    {"Ratsnest", QT_TRANSLATE_NOOP("roles", "Ratsnest"), false, "PCB_colour_ratsnest"},
    {"Dynamic Ratsnest", QT_TRANSLATE_NOOP("roles", "Dynamic Ratsnest"), false, "PCB_colour_dynamic_ratsnest"},
    {"Selection", QT_TRANSLATE_NOOP("roles", "Selection"), false, "PCB_colour_selection"},
};

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// Scalar entries 27..59 and the live value each one drives.
struct scalar_binding {
    // k tells which one of the five member pointers is set; the other four stay null. Code must
    // switch on k before it follows a pointer, as apply and collect do. The helpers below set both
    // together, so the two cannot disagree.
    enum kind { i, b, d, byte, ch } k;
    int live_values::*pi = nullptr;
    bool live_values::*pb = nullptr;
    double live_values::*pd = nullptr;
    signed char live_values::*pbyte = nullptr;
    char live_values::*pch = nullptr;
};
scalar_binding I(int live_values::*p) { scalar_binding s{scalar_binding::i}; s.pi = p; return s; }
scalar_binding B(bool live_values::*p) { scalar_binding s{scalar_binding::b}; s.pb = p; return s; }
scalar_binding D(double live_values::*p) { scalar_binding s{scalar_binding::d}; s.pd = p; return s; }
scalar_binding Y(signed char live_values::*p) { scalar_binding s{scalar_binding::byte}; s.pbyte = p; return s; }
scalar_binding C(char live_values::*p) { scalar_binding s{scalar_binding::ch}; s.pch = p; return s; }

const scalar_binding &binding(int index)
{
    using L = live_values;
    // Built on the first call and shared from then on. Row n belongs to setting 27 + n, so the
    // rows repeat the order of the constructor's list from SCH_pen_width_normal onwards:
    // PCB_font_height is row 14 here and entry 41 there. Callers must pass an index from 27 up to
    // setting_count - 1.
    static const scalar_binding table[setting_count - 27] = {
        I(&L::SCH_pen_width_normal), I(&L::SCH_pen_width_frame), I(&L::SCH_pen_width_wire),
        B(&L::SCH_fill_polygon), I(&L::SCH_font_height), B(&L::SCH_font_bold), B(&L::SCH_font_italic),
        I(&L::PCB_pen_width_copper), I(&L::PCB_pen_width_silk), I(&L::PCB_pen_width_paste),
        I(&L::PCB_pen_width_mask), I(&L::PCB_pen_width_board), I(&L::PCB_pen_width_help),
        B(&L::PCB_fill_polygon), Y(&L::PCB_font_height), B(&L::PCB_font_bold), B(&L::PCB_font_italic),
        I(&L::PCB_pad_shape), I(&L::PCB_pad_width), I(&L::PCB_pad_height), I(&L::PCB_pad_layer_from),
        I(&L::PCB_pad_layer_to), I(&L::PCB_pad_drill), I(&L::PCB_via_width), I(&L::PCB_via_layer_from),
        I(&L::PCB_via_layer_to), I(&L::PCB_via_drill), D(&L::SCH_artistic_grid), B(&L::PCB_grid_visible),
        D(&L::PCB_grid_size), B(&L::PCB_grid_thou), C(&L::PCB_grid_snap), B(&L::PCB_pad_via_filled),
    };
    return table[index - 27];
}
} // namespace

// Compares the fixed key, not the translated name, and is case sensitive: "CopperTop" gives 7,
// while "coppertop" or "Top Silk" gives -1.
int layer_index(const QString &key)
{
    for (int i = 0; i < layer_count; ++i)
        if (key == QLatin1String(layer_defs[i].key))
            return i;
    return -1;
}

QString layer_key(int layer)
{
    // The range check lets a -1 from layer_index pass through as a null string instead of reading
    // outside the table.
    return layer >= 0 && layer < layer_count ? QString::fromLatin1(layer_defs[layer].key) : QString();
}

int opposite_layer(int layer)
{
    // The layers from top paste to bottom paste lie in mirror order, so subtracting from the sum
    // of both ends swaps sides. With the ends at rows 4 and 11 the sum is 15: copper 7 becomes 8
    // and silk 5 becomes 10. Doing it twice gives the first layer back. Layers outside the range,
    // such as Board and Help, have no other side and are returned as they are.
    if (layer >= LAYER_PASTE_TOP && layer <= LAYER_PASTE_BOTTOM)
        return LAYER_PASTE_TOP + LAYER_PASTE_BOTTOM - layer;
    return layer;
}

design_settings::design_settings()
{
    using T = setting_type;
    struct def { const char *key; T type; QVariant value; };
    // The position in this list is the setting's index everywhere else. A new entry has to go in
    // at the matching place in role_defs, layer_defs or the binding table too, and a new colour
    // also moves the literal 27 where the scalars begin.
    const def defs[setting_count] = {
        {"SCH_colour_background", T::colour, rgb(100, 100, 100)},
        {"SCH_colour_page", T::colour, rgb(255, 255, 255)},
        {"SCH_colour_grid", T::colour, rgb(0, 0, 0)},
        {"SCH_colour_selection", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_background", T::colour, rgb(0, 0, 0)},
        {"PCB_colour_grid", T::colour, rgb(255, 255, 255)},
        {"PCB_colour_pad_through", T::colour, rgb(0, 255, 0)},
        {"PCB_colour_pad_top", T::colour, rgb(0, 255, 0)},
        {"PCB_colour_pad_bottom", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_via", T::colour, rgb(0, 0, 255)},
        {"PCB_colour_buried_via", T::colour, rgb(0, 0, 255)},
        {"PCB_colour_ratsnest", T::colour, rgb(255, 255, 255)},
        {"PCB_colour_dynamic_ratsnest", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_selection", T::colour, rgb(255, 255, 255)},
        {"SCH_colour_normal", T::colour, rgb(0, 0, 0)},
        {"SCH_colour_frame", T::colour, rgb(0, 0, 0)},
        {"SCH_colour_wire", T::colour, rgb(0, 0, 255)},
        {"PCB_colour_board", T::colour, rgb(0, 0, 255)},
        {"PCB_colour_pastetop", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_silktop", T::colour, rgb(255, 255, 0)},
        {"PCB_colour_masktop", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_copper1", T::colour, rgb(0, 255, 0)},
        {"PCB_colour_copper16", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_maskbottom", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_silkbottom", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_pastebottom", T::colour, rgb(255, 0, 0)},
        {"PCB_colour_help", T::colour, rgb(128, 128, 128)},
        {"SCH_pen_width_normal", T::integer, 1000},
        {"SCH_pen_width_frame", T::integer, 1000},
        {"SCH_pen_width_wire", T::integer, 1000},
        {"SCH_fill_polygon", T::boolean, false},
        {"SCH_font_height", T::integer, 10},
        {"SCH_font_bold", T::boolean, false},
        {"SCH_font_italic", T::boolean, false},
        {"PCB_pen_width_copper", T::integer, 1500},
        {"PCB_pen_width_silk", T::integer, 500},
        {"PCB_pen_width_paste", T::integer, 500},
        {"PCB_pen_width_mask", T::integer, 500},
        {"PCB_pen_width_board", T::integer, 500},
        {"PCB_pen_width_help", T::integer, 500},
        {"PCB_fill_polygon", T::boolean, false},
        {"PCB_font_height", T::byte, 10},
        {"PCB_font_bold", T::boolean, false},
        {"PCB_font_italic", T::boolean, false},
        {"PCB_pad_shape", T::integer, 0},
        {"PCB_pad_width", T::integer, 5511},
        {"PCB_pad_height", T::integer, 5511},
        {"PCB_pad_layer_from", T::layer, 7},
        {"PCB_pad_layer_to", T::layer, 8},
        {"PCB_pad_drill", T::integer, 3149},
        {"PCB_via_width", T::integer, 5511},
        {"PCB_via_layer_from", T::layer, 7},
        {"PCB_via_layer_to", T::layer, 8},
        {"PCB_via_drill", T::integer, 3149},
        {"SCH_artistic_grid", T::real, 2500.0},
        {"PCB_grid_visible", T::boolean, true},
        {"PCB_grid_size", T::real, 50.0},
        {"PCB_grid_thou", T::boolean, true},
        {"PCB_grid_snap", T::byte, 73},
        {"PCB_pad_via_filled", T::boolean, false},
    };
    // The default goes in twice, as the factory and as the current value, so a new object starts
    // at factory settings before any store is read.
    for (int i = 0; i < setting_count; ++i)
        table[i] = {defs[i].key, defs[i].type, defs[i].value, defs[i].value};
    for (int i = 0; i < layer_count; ++i) {
        layers[i].key = QString::fromLatin1(layer_defs[i].key);
        layers[i].schematic = layer_defs[i].schematic;
        layers[i].conductive = layer_defs[i].conductive;
        layers[i].colour_key = layer_defs[i].colour_key;
    }
    for (int i = 0; i < role_count; ++i) {
        roles[i].key = QString::fromLatin1(role_defs[i].key);
        roles[i].schematic = role_defs[i].schematic;
        roles[i].colour_key = role_defs[i].colour_key;
    }
    fill_names();
    // Runs last because it reads the finished table. It sets the layer and role colours, which the
    // loops above leave out, and the live values.
    apply();
}

// Looks the names up in the translation loaded at the time of the call, so they keep their old
// language until this runs again. The contexts "layers" and "roles" must match those in the
// QT_TRANSLATE_NOOP marks, or the lookup finds nothing and the English text stays.
void design_settings::fill_names()
{
    for (int i = 0; i < layer_count; ++i)
        layers[i].name = QCoreApplication::translate("layers", layer_defs[i].name);
    for (int i = 0; i < role_count; ++i)
        roles[i].name = QCoreApplication::translate("roles", role_defs[i].name);
}

void design_settings::reset_to_factory()
{
    for (auto &e : table)
        e.current = e.factory;
}

void design_settings::apply()
{
    // The colour entries must hold something that converts to QColor; any other value would give
    // an invalid colour here. load_general_defaults sees to this by converting each stored value
    // first.
    for (int i = 0; i < role_count; ++i)
        roles[i].colour = table[i].current.value<QColor>();
    for (int i = 0; i < layer_count; ++i)
        layers[i].colour = table[role_count + i].current.value<QColor>();
    for (int i = 27; i < setting_count; ++i) {
        const scalar_binding &b = binding(i);
        const QVariant &v = table[i].current;
        // The kind of the binding picks the conversion, not the entry's setting_type:
        // PCB_grid_snap is listed as a byte but lands in a plain char through the ch case, and
        // layer numbers go through the int case.
        switch (b.k) {
        case scalar_binding::i: live.*b.pi = v.toInt(); break;
        case scalar_binding::b: live.*b.pb = v.toBool(); break;
        case scalar_binding::d: live.*b.pd = v.toDouble(); break;
        case scalar_binding::byte: live.*b.pbyte = static_cast<signed char>(v.toInt()); break;
        case scalar_binding::ch: live.*b.pch = static_cast<char>(v.toInt()); break;
        }
    }
}

// The reverse of apply, with the same index ranges. It overwrites only the current values; the
// factory values stay, so reset_to_factory still works afterwards.
void design_settings::collect()
{
    for (int i = 0; i < role_count; ++i)
        table[i].current = roles[i].colour;
    for (int i = 0; i < layer_count; ++i)
        table[role_count + i].current = layers[i].colour;
    for (int i = 27; i < setting_count; ++i) {
        const scalar_binding &b = binding(i);
        switch (b.k) {
        case scalar_binding::i: table[i].current = live.*b.pi; break;
        case scalar_binding::b: table[i].current = live.*b.pb; break;
        case scalar_binding::d: table[i].current = live.*b.pd; break;
        // Widened to int so that the entry holds a number, like its factory value, and not a
        // character.
        case scalar_binding::byte: table[i].current = int(live.*b.pbyte); break;
        case scalar_binding::ch: table[i].current = int(live.*b.pch); break;
        }
    }
}

// Reads value as the given type and tells through ok, which may be null, whether that worked.
// Something is returned even on failure, such as 0 for a word where a number belongs, so a caller
// has to look at ok before using the result.
QVariant convert_setting(setting_type type, const QVariant &value, bool *ok)
{
    bool good = true;
    QVariant out;
    switch (type) {
    case setting_type::colour: {
        QColor c;
        // A colour stored by value in a damaged store can carry a colour
        // spec outside the enumeration (the stream reader casts whatever
        // number it finds); such a value is not touched as a colour at all.
        bool spec_ok = true;
        if (value.userType() == QMetaType::QColor) {
            int spec = 0;
            // Qt keeps the spec as the first member of QColor. Copying it out as a plain int
            // allows the range check without first handling the value as a colour.
            std::memcpy(&spec, value.constData(), sizeof spec);
            spec_ok = spec >= int(QColor::Invalid) && spec <= int(QColor::ExtendedRgb);
        }
        if (spec_ok && value.canConvert<QColor>())
            c = value.value<QColor>();
        // A second try for text that the conversion above did not turn into a valid colour: the
        // QColor constructor reads names and forms like "#ff0000". If that fails too, c stays
        // invalid and good becomes false.
        if (!c.isValid() && value.type() == QVariant::String)
            c = QColor(value.toString());
        good = c.isValid();
        out = c;
        break;
    }
    case setting_type::boolean:
        // Text gets its own stricter test because QVariant::toBool takes nearly every non-empty
        // string for true. Here "TRUE" and "1" give true, "0" gives false, and "yes" is refused.
        // Stores in INI format hand booleans back as text, so this is a normal path.
        if (value.type() == QVariant::String) {
            const QString s = value.toString().toLower();
            good = s == QLatin1String("true") || s == QLatin1String("false") || s == QLatin1String("1") || s == QLatin1String("0");
            out = (s == QLatin1String("true") || s == QLatin1String("1"));
        } else {
            good = value.canConvert<bool>();
            out = value.toBool();
        }
        break;
    case setting_type::real:
        out = value.toDouble(&good);
        break;
    // Integer, byte and layer entries all end here as an int: "7" gives 7, while "top" gives 0
    // with good set to false.
    default:
        out = value.toInt(&good);
        break;
    }
    if (ok)
        *ok = good;
    return out;
}

void design_settings::load_general_defaults(QSettings &store)
{
    // Each entry is assigned anew, so a key the store lacks goes back to its factory value instead
    // of keeping the current one.
    for (auto &e : table) {
        const QVariant stored = store.value(QString::fromLatin1(e.key), e.factory);
        bool ok = false;
        QVariant v = convert_setting(e.type, stored, &ok);
        // A stored value that cannot be read as the entry's type (a colour
        // that is no colour, a word where a number belongs) falls back to the
        // factory value rather than drawing with an invalid colour.
        if (!ok)
            v = e.factory;
        e.current = v;
    }
}

void design_settings::save_general_defaults(QSettings &store) const
{
    // Writes every entry, even those still at their factory value. A later change to a factory
    // default therefore does not reach a store that has already been saved.
    for (const auto &e : table)
        store.setValue(QString::fromLatin1(e.key), e.current);
}

// The result is the index that apply and collect use, so 27 and above means a scalar. The match is
// exact, and an unknown key gives -1, which must be checked before it is used on the table.
int design_settings::index_of(const QString &key) const
{
    for (int i = 0; i < setting_count; ++i)
        if (key == QLatin1String(table[i].key))
            return i;
    return -1;
}
