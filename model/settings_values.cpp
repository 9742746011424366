/*
 * Turns design settings into the choices and texts used elsewhere, and pushes a new wire width
 * into the schematics. Grid values come from fixed tables, and a setting's text follows from the
 * type of its entry. No call leaves state behind for the next; only set_schematic_wire_widths
 * changes the objects it is given.
 */
#include "model/settings_values.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include <QColor>
#include <cmath>

namespace {
const int artistic_grid_values[artistic_grid_count] = {10000, 5000, 2500, 1250, 625};
}

int artistic_grid_value(int index)
{
    return index >= 0 && index < artistic_grid_count ? artistic_grid_values[index] : artistic_grid_values[0];
}

int artistic_grid_index(double value)
{
    // The comparison is exact: 2500 gives 2, while 2500.5 gives -1.
    for (int i = 0; i < artistic_grid_count; ++i)
        if (value == artistic_grid_values[i])
            return i;
    return -1;
}

QStringList grid_size_list(bool thou)
{
    static const double thou_sizes[] = {100, 50, 25, 12.5, 10, 5, 2.5, 1.25};
    static const double mm_sizes[] = {5, 2.5, 2, 1, 0.5, 0.25, 0.1, 0.05};
    QStringList list;
    for (double v : thou ? thou_sizes : mm_sizes)
        list << grid_size_text(v);
    return list;
}

QString grid_size_text(double size)
{
    return QString::number(size, 'g', 6);
}

bool read_grid_size(const QString &text, double &size)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || !(v > 0))
        return false;
    size = v;
    return true;
}

QString setting_text(const setting_entry &e)
{
    switch (e.type) {
    case setting_type::colour: return e.current.value<QColor>().name();
    case setting_type::boolean: return bool_to_text(e.current.toBool());
    case setting_type::real: return real_to_text(e.current.toDouble());
    case setting_type::layer: return layer_key(e.current.toInt());
    default: return QString::number(e.current.toInt());
    }
}

QStringList setting_texts(const design_settings &settings)
{
    QStringList texts;
    for (const setting_entry &e : settings.table)
        texts << setting_text(e);
    return texts;
}

int set_schematic_wire_widths(myProject &project, double width)
{
    int changed = 0;
    for (myDocument *doc : project.schematics) {
        if (!doc || !doc->is_schematic)
            continue;
        for (myObject *o : doc->scene) {
            // Wires that already have the width are skipped, so the result counts real changes and
            // a second call with the same width returns 0.
            if (o->kind != OBJ_WIRE || o->pen_width == width)
                continue;
            o->pen_width = width;
            o->refresh(doc);
            ++changed;
        }
    }
    return changed;
}
