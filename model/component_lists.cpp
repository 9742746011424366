/*
 * Orders component idents so that trailing numbers count as numbers, and answers questions about a
 * project's components by walking its documents. The find lists are gathered with collect and
 * sorted by ordered, which relies on natural_order_positions. That function splits the texts with
 * key_of, then either sorts whole prefix groups or falls back on literal_order; natural_insert
 * applies the same goes_before test to a single text. The ident rule and the updating of gates
 * both rest on a shared non-zero idstamp. The pair functions at the end work on plain values and
 * touch no project state.
 */
#include "model/component_lists.h"
#include "model/document.h"
#include "model/object.h"
#include <QHash>
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------- natural order

namespace {
// Works on the characters instead of converting to an integer, so a run of any length compares
// without overflow. An empty run and "000" both shrink to length 0 and are equal.
int compare_runs(QStringView a, QStringView b)
{
    int i = 0, j = 0;
    while (i < a.size() && a[i] == QLatin1Char('0'))
        ++i;
    while (j < b.size() && b[j] == QLatin1Char('0'))
        ++j;
    const int la = a.size() - i, lb = b.size() - j;
    // Without leading zeros the longer run is the larger number: "007" against "10" leaves lengths
    // 1 and 2, giving -1. Equal lengths also keep j within b in the loop below.
    if (la != lb)
        return la < lb ? -1 : 1;
    for (; i < a.size(); ++i, ++j)
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
    return 0;
}

// A text split into its prefix and its trailing digit run (views into the
// caller's text, which outlives the key).
struct natural_key {
    QStringView text;
    QStringView prefix;
    QStringView digits;
};

// Scans back from the end, so only trailing digits count: "R10" gives "R" and "10", while "U1A"
// keeps its whole text as prefix and has no digits. The views point into s, so a temporary string
// must not be passed if the key is kept.
natural_key key_of(const QString &s)
{
    int cut = s.size();
    while (cut > 0 && s[cut - 1] >= QLatin1Char('0') && s[cut - 1] <= QLatin1Char('9'))
        --cut;
    const QStringView v(s);
    return {v, v.left(cut), v.mid(cut)};
}

// Whether s goes before e in the literal walk.
bool goes_before(const natural_key &s, const natural_key &e)
{
    if (s.prefix == e.prefix)
        return compare_runs(s.digits, e.digits) < 0;
    // Mixing the two rules is not transitive: R2 goes before R10 by number, yet R10 goes before
    // R1A and R1A before R2 by text. A standard sort therefore cannot take this function for
    // arbitrary texts.
    return s.text.compare(e.text) < 0;
}
} // namespace

int compare_digit_runs(const QString &a, const QString &b)
{
    return compare_runs(a, b);
}

namespace {

// The literal walk: each text in turn inserted before the first entry it goes before.
QList<int> literal_order(const std::vector<natural_key> &keys)
{
    // Holds positions in keys, not texts. The scan for each key starts at the front and stops at
    // the first match, so the cost grows with the square of the count and the input order can
    // affect the result.
    QList<int> order;
    order.reserve(int(keys.size()));
    for (int i = 0; i < int(keys.size()); ++i) {
        int at = 0;
        while (at < order.size() && !goes_before(keys[size_t(i)], keys[size_t(order[at])]))
            ++at;
        order.insert(at, i);
    }
    return order;
}

} // namespace

void natural_insert(QStringList &list, const QString &s)
{
    const natural_key k = key_of(s);
    int at = 0;
    while (at < list.size() && !goes_before(k, key_of(list[at])))
        ++at;
    list.insert(at, s);
}

QList<int> natural_order_positions(const QStringList &texts)
{
    std::vector<natural_key> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        keys.push_back(key_of(t));

    // Group by prefix; each group's smallest and largest text.
    struct group {
        // Lowest and highest by plain text, not by number: for R2 and R10, low is R10 and high is
        // R2. The overlap test below needs the textual range because different prefixes are
        // compared as text.
        QStringView low, high;
        QList<int> members;
    };
    QHash<QStringView, int> group_of;
    std::vector<group> groups;
    for (int i = 0; i < int(keys.size()); ++i) {
        const natural_key &k = keys[size_t(i)];
        auto it = group_of.constFind(k.prefix);
        if (it == group_of.constEnd()) {
            it = group_of.insert(k.prefix, int(groups.size()));
            groups.push_back({k.text, k.text, {}});
        }
        // Taken only after the possible push_back, which may move the groups and would leave an
        // earlier reference dangling.
        group &g = groups[size_t(*it)];
        g.members.append(i);
        if (k.text.compare(g.low) < 0)
            g.low = k.text;
        if (g.high.compare(k.text) < 0)
            g.high = k.text;
    }
    // Once sorted by low, checking neighbours is enough to prove that no two groups overlap. R2,
    // R10 and R1A fail the check: the R group reaches up to R2, beyond R1A, so the literal walk
    // decides.
    std::sort(groups.begin(), groups.end(), [](const group &a, const group &b) { return a.low.compare(b.low) < 0; });
    // When every text of a group sorts before every text of the next group,
    // the walk's relation is a strict weak order (group, then number), and
    // the walk gives exactly the stable sort by it.
    for (size_t g = 1; g < groups.size(); ++g)
        if (groups[g - 1].high.compare(groups[g].low) >= 0)
            return literal_order(keys);

    QList<int> order;
    order.reserve(texts.size());
    for (group &g : groups) {
        // Members were appended in input order, and stability keeps it for equal numbers: R01 and
        // R1 stay as given, just as the walk puts a later equal after the earlier one.
        std::stable_sort(g.members.begin(), g.members.end(), [&keys](int a, int b) {
            return compare_runs(keys[size_t(a)].digits, keys[size_t(b)].digits) < 0;
        });
        order += g.members;
    }
    return order;
}

QStringList natural_order(const QStringList &texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (int i : natural_order_positions(texts))
        out.append(texts[i]);
    return out;
}

// ---------------------------------------------------------------- Find Component

namespace {

// The idents are built parallel to entries, so each position returned selects the matching entry.
// Entries sharing an ident keep the order in which they were collected.
QVector<find_entry> ordered(const QVector<find_entry> &entries)
{
    QStringList idents;
    idents.reserve(entries.size());
    for (const find_entry &e : entries)
        idents.append(e.ident);
    QVector<find_entry> out;
    out.reserve(entries.size());
    for (int i : natural_order_positions(idents))
        out.append(entries[i]);
    return out;
}

void collect(const myDocument *doc, QVector<find_entry> &into)
{
    if (!doc)
        return;
    // The entry stores a non-const document pointer so that its user can act on the document; the
    // cast changes nothing here.
    for (myComponent *c : doc->components)
        if (c)
            into.append({c->ident, const_cast<myDocument *>(doc), c});
}

} // namespace

find_lists component_find_lists(const myProject &project)
{
    find_lists lists;
    for (const myDocument *d : project.schematics)
        collect(d, lists.schematic);
    collect(project.board, lists.board);
    lists.schematic = ordered(lists.schematic);
    lists.board = ordered(lists.board);
    return lists;
}

QVector<find_entry> components_with_ident(const myProject &project, const QString &ident, bool schematic)
{
    QVector<find_entry> out;
    if (ident.isEmpty())
        return out;
    // Walks views rather than schematics, because that list holds the order the find buttons
    // follow.
    for (myDocument *d : project.views) {
        if (!d || d->is_schematic != schematic)
            continue;
        for (myComponent *c : d->components)
            if (c && c->ident == ident)
                out.append({c->ident, d, c});
    }
    return out;
}

// ---------------------------------------------------------------- idents and gates

bool same_component(const myComponent *a, const myComponent *b)
{
    if (!a || !b)
        return false;
    // Without the zero test, any two components not yet placed would count as one.
    return a == b || (a->idstamp != 0 && a->idstamp == b->idstamp);
}

// With edited idstamp 7, another component named R1 with idstamp 7 does not block R1, but one with
// idstamp 9 does. A null edited matches nothing, so any component with the ident then counts.
bool ident_taken(const myProject &project, const myComponent *edited, const QString &ident)
{
    for (const myDocument *d : project.views) {
        if (!d)
            continue;
        for (const myComponent *c : d->components)
            if (c && c->ident == ident && !same_component(c, edited))
                return true;
    }
    return false;
}

void part_update_all(myProject &project, myComponent *c)
{
    if (!c || c->idstamp == 0)
        return;
    // Only sheets are visited, so a board footprint with the same idstamp keeps its own values.
    // The record c is the source and is not refreshed here.
    for (myDocument *d : project.schematics) {
        if (!d)
            continue;
        for (myComponent *o : d->components) {
            if (!o || o == c || o->idstamp != c->idstamp)
                continue;
            o->partner = c->partner;
            o->alias = c->alias;
            o->ident = c->ident;
            o->value = c->value;
            o->pin_number_visible = c->pin_number_visible;
            o->pin_name_visible = c->pin_name_visible;
            o->ungated_pins = c->ungated_pins;
            o->devices = c->devices;
            o->footprint_link = c->footprint_link;
            for (myObject *obj : o->objects)
                if (obj)
                    obj->refresh(d);
            o->refresh_bounds();
        }
    }
}

// ---------------------------------------------------------------- pair texts

QList<text_pair> text_pairs(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QList<text_pair> out;
    // Steps two items at a time; value() returns an empty string past the end, so "7;GND;8" gives
    // (7, GND) and (8, empty).
    for (int i = 0; i < items.size(); i += 2)
        out.append({items[i], items.value(i + 1)});
    return out;
}

QString join_pairs(const QList<text_pair> &pairs)
{
    QStringList items;
    for (const text_pair &p : pairs)
        items << p.first << p.second;
    return items.join(QLatin1Char(';'));
}

bool same_pairs(QList<text_pair> a, QList<text_pair> b)
{
    if (a.size() != b.size())
        return false;
    // The lists are passed by value, so sorting leaves the caller's order alone. Repeated pairs
    // count: each must occur equally often in both lists.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}
