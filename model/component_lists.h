#pragma once
// The component world of a project seen as lists: the natural order of
// idents, the two lists of Find Component, the duplicate-ident rule, the
// bringing of all gates of a component in line, and the pair texts of
// ungated pins and devices.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct myComponent;
struct myDocument;
class myProject;

// ---- natural order ----

// Compares two digit runs by their value, whatever their length (leading
// zeros do not count): negative, zero or positive.
int compare_digit_runs(const QString &a, const QString &b);

// Inserts s into list, which is kept in natural order: s goes before the
// first entry e for which, with P the text without its trailing digits and N
// those digits read as a number (0 without any), either P(e) equals P(s) and
// N(s) < N(e), or P(e) differs and s sorts before e code unit by code unit;
// with no such entry s is appended. So R2 comes before R10, and a text
// already present goes after its twin. One step of the literal walk.
void natural_insert(QStringList &list, const QString &s);

// The texts inserted one after another with natural_insert, in their order.
// Idents whose prefix groups do not interleave (the usual case) are ordered by
// a stable sort in n log n; any other set is walked literally, so the result
// is always the one of the literal insertion.
QStringList natural_order(const QStringList &texts);
// The same order given as the positions of the texts in their list.
QList<int> natural_order_positions(const QStringList &texts);

// ---- Find Component ----

// One entry of a Find list: the ident and the document holding it.
struct find_entry {
    QString ident;
    myDocument *doc = nullptr;
    myComponent *component = nullptr;
};

struct find_lists {
    QVector<find_entry> schematic;   // every component of every sheet
    QVector<find_entry> board;       // every component of the board (empty without one)
};

// The two lists of Find Component: sheets in creation order and their
// components in list order (one entry per placed gate), the board's
// components in list order; each list then in natural order of the idents.
find_lists component_find_lists(const myProject &project);

// The components to show for ident, in the order the find buttons visit
// them: documents in the project's list of schematic and board documents
// (only sheets, or only the board), components in list order.
QVector<find_entry> components_with_ident(const myProject &project, const QString &ident, bool schematic);

// ---- idents and gates ----

// Whether two components are the same component for the ident rule: the
// same record, or sharing a non-zero idstamp (gates of one component and its
// board footprint). Idstamp 0 means "not yet placed" and links nothing.
bool same_component(const myComponent *a, const myComponent *b);

// Whether some component of a schematic or board of the project, other than
// edited and not linked to it (same_component), carries ident.
bool ident_taken(const myProject &project, const myComponent *edited, const QString &ident);

// Brings every other gate of c in line: each component of each schematic of
// the project sharing c's (non-zero) idstamp takes c's partner, alias, ident,
// value, the two visibility flags, ungated pins, devices and footprint link,
// and its objects and bounds are refreshed. Nothing happens for an idstamp 0.
void part_update_all(myProject &project, myComponent *c);

// ---- ungated pins and devices texts ----

using text_pair = QPair<QString, QString>;

// The pairs of a text of items joined by ";" (empty items dropped): pin and
// net, or device and footprint. A last item without its partner gives a pair
// with an empty second.
QList<text_pair> text_pairs(const QString &text);
// The pairs joined back: first;second;first;second...
QString join_pairs(const QList<text_pair> &pairs);
// Whether two lists hold the same pairs, in any order.
bool same_pairs(QList<text_pair> a, QList<text_pair> b);
