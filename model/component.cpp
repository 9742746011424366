/*
 * Treats a symbol or footprint as a group of objects: it moves and selects them together, counts
 * pins and pads, and decides whether a symbol fits a footprint. fits() only asks whether
 * fit_refusal() returns an empty text, which in turn rests on the counting methods. Ungated pins
 * are counted apart from the objects, from pairs in one string that is parsed anew on each call.
 * The loops over objects skip null entries. bounding_rect is stored, and only refresh_bounds()
 * updates it here, so call that after adding or moving objects.
 */
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include <QSet>
#include <climits>

void myComponent::add_object(myObject *o)
{
    if (!o)
        return;
    objects.append(o);
    o->component = this;
}

void myComponent::refresh_bounds()
{
    // Uniting with a null rectangle returns the other one, so the first object sets the start;
    // without objects the result is null.
    QRect r;
    for (const myObject *o : objects)
        if (o)
            r = r.united(o->bounding_rect);
    bounding_rect = r;
}

void myComponent::translate(int dx, int dy)
{
    // Summed in 64 bits and clamped, so an anchor near the int limits stops there instead of
    // overflowing.
    const qint64 ax = qint64(anchor.x()) + dx, ay = qint64(anchor.y()) + dy;
    anchor = QPoint(int(qBound<qint64>(INT_MIN, ax, INT_MAX)), int(qBound<qint64>(INT_MIN, ay, INT_MAX)));
    for (myObject *o : objects)
        if (o)
            o->translate(dx, dy);
}

QString myComponent::ident_text() const
{
    // Part 1 gives character 65, 'A', so ident U1 with part 2 reads U1B. The upper limit keeps 64
    // + part within 16 bits; a single-part component or part 0 shows the bare ident.
    if (part_count > 1 && part >= 1 && part <= 0xFFFF - 64)
        return ident + QChar(ushort(64 + part));
    return ident;
}

int myComponent::pin_count() const
{
    const int kind = part_count < 2 ? OBJ_PIN : OBJ_PARTPIN;
    int n = 0;
    for (const myObject *o : objects)
        if (o && o->kind == kind)
            ++n;
    int items = 0;
    for (const QString &s : ungated_pins.split(QLatin1Char(';')))
        if (!s.isEmpty())
            ++items;
    // Two items make one pin: "7;GND;14;VCC" has four and adds 2. A trailing semicolon adds
    // nothing, as empty items are not counted.
    return n + items / 2;
}

QList<int> myComponent::ungated_pin_numbers() const
{
    QList<int> out;
    if (ungated_pins.isEmpty())
        return out;
    const QStringList items = ungated_pins.split(QLatin1Char(';'));
    // Even items are the numbers, so "7;GND;14;VCC" gives 7 and 14; an item that is not an
    // integer, such as the empty one after a trailing semicolon, is left out.
    for (int i = 0; i < items.size(); i += 2) {
        bool ok = false;
        const int n = items[i].trimmed().toInt(&ok);
        if (ok)
            out.append(n);
    }
    return out;
}

int myComponent::highest_pin_number() const
{
    // Starting at 0 makes 0 the answer when there are no pins.
    int best = 0;
    for (const myObject *o : objects)
        if (o && (o->kind == OBJ_PIN || o->kind == OBJ_PARTPIN) && o->number > best)
            best = o->number;
    for (int n : ungated_pin_numbers())
        if (n > best)
            best = n;
    return best;
}

int myComponent::pad_count() const
{
    int n = 0;
    for (const myObject *o : objects)
        if (o && o->kind == OBJ_PAD)
            ++n;
    return n;
}

int myComponent::highest_pad_number() const
{
    int best = 0;
    for (const myObject *o : objects)
        if (o && o->kind == OBJ_PAD && o->number > best)
            best = o->number;
    return best;
}

myObject *myComponent::find_pin(int n) const
{
    for (myObject *o : objects)
        if (o && (o->kind == OBJ_PIN || o->kind == OBJ_PARTPIN) && o->number == n)
            return o;
    return nullptr;
}

myObject *myComponent::find_pad(int n) const
{
    for (myObject *o : objects)
        if (o && o->kind == OBJ_PAD && o->number == n)
            return o;
    return nullptr;
}

bool myComponent::fits(const myComponent &footprint) const
{
    return fit_refusal(footprint).isEmpty();
}

QString myComponent::fit_refusal(const myComponent &footprint) const
{
    const int pins = pin_count(), pads = footprint.pad_count();
    if (pins != pads)
        return QStringLiteral("%1 pins, %2 pads").arg(pins).arg(pads);
    // Equal counts are not enough: pins 1, 2, 4 against pads 1, 2, 3 are refused here, 4 against
    // 3.
    const int highest = highest_pin_number(), highest_pad = footprint.highest_pad_number();
    if (highest != highest_pad)
        return QStringLiteral("highest pin number %1, highest pad number %2").arg(highest).arg(highest_pad);
    QSet<int> pad_numbers;
    for (const myObject *o : footprint.objects)
        if (o && o->kind == OBJ_PAD)
            pad_numbers.insert(o->number);
    // Catches gaps the two tests above let through: pins 1, 2, 4 and pads 1, 3, 4 agree in count
    // and highest number, but pin 2 has no pad. Negative pin numbers are passed over.
    for (const myObject *o : objects)
        if (o && (o->kind == OBJ_PIN || o->kind == OBJ_PARTPIN) && o->number >= 0 && o->number <= highest
            && !pad_numbers.contains(o->number))
            return QStringLiteral("pin %1 has no pad").arg(o->number);
    for (int n : ungated_pin_numbers())
        if (!pad_numbers.contains(n))
            return QStringLiteral("ungated pin %1 has no pad").arg(n);
    return QString();
}

bool myComponent::visible_in(const myDocument *doc) const
{
    for (const myObject *o : objects)
        if (o && o->visible_in(doc))
            return true;
    return false;
}

void myComponent::set_selected(bool flag, myDocument *doc)
{
    // With the flag unchanged, neither the document's list nor the objects' own flags are touched.
    if (selected == flag)
        return;
    selected = flag;
    // Without a document only the flags change. The contains() test below keeps the component from
    // being listed twice.
    if (doc) {
        if (flag) {
            if (!doc->selected_components.contains(this))
                doc->selected_components.append(this);
        } else {
            doc->selected_components.removeAll(this);
        }
    }
    for (myObject *o : objects)
        if (o)
            o->selected = flag;
}
