#pragma once
// A small reader of S-expression text: lists in parentheses holding atoms
// (bare words and numbers) and strings in double quotes with backslash
// escapes. It knows nothing of any particular file: the library importers
// walk the tree it gives. Hard limits keep damaged or hostile input cheap:
// nesting depth, the number of items and the text size are bounded, and a
// failure names the line where it happened.
#include <QByteArray>
#include <QString>
#include <vector>

struct sx_node {
    bool is_list = false;
    bool quoted = false;         // an atom written as a "string"
    QByteArray atom;             // the atom's text (strings unescaped, UTF-8)
    std::vector<sx_node> items;  // a list's items
    int line = 0;                // line of the atom or of the opening parenthesis

    // The list's first atom ("pad", "fp_line" ...); empty for atoms and
    // lists that do not start with a bare word.
    QByteArray head() const;
    // The first item that is a list whose head is name, or nullptr.
    const sx_node *child(const char *name) const;
    // Every item that is a list with that head, in order.
    std::vector<const sx_node *> children(const char *name) const;
    // Item i as text (empty when missing or a list).
    QString text(size_t i) const;
    QByteArray raw(size_t i) const;
    // True when an item after the head is the bare word w ("hide", "locked").
    bool has_word(const char *w) const;
};

struct sx_limits {
    int max_depth = 64;
    qint64 max_items = 4000000;
    qint64 max_bytes = 64 * 1024 * 1024;
};

// Parses text that holds one top-level list (spaces and line breaks around
// it allowed). On failure returns false and sets error ("line 12: missing
// closing parenthesis" and the like); root is then unspecified.
bool sx_parse(const QByteArray &text, sx_node &root, QString *error = nullptr,
              const sx_limits &limits = sx_limits());

// A list directly inside the top-level list, located by sx_scan without
// building its tree: big libraries are read one item at a time this way.
struct sx_extent {
    int begin = 0;       // offset of its "(" in the text
    int end = 0;         // offset just after its ")"
    int line = 0;        // line of its "("
    QByteArray head;     // its first item when a bare word ("symbol"), else empty
    QByteArray name;     // its second item when an atom or string (unescaped)
    bool named = false;  // it has a second item and that item is not a list
};

// Walks text holding one top-level list as sx_parse does, with the same
// errors for broken nesting, strings, depth and size (the item count is
// left to each extent's own parse), and gives the head of the top-level
// list and the extent of every list directly inside it.
bool sx_scan(const QByteArray &text, QByteArray &root_head, std::vector<sx_extent> &items,
             QString *error = nullptr, const sx_limits &limits = sx_limits());

// Parses the list of one extent of text; lines are counted as in the whole
// text. The nesting depth counts from that list.
bool sx_parse_extent(const QByteArray &text, const sx_extent &extent, sx_node &root, QString *error = nullptr,
                     const sx_limits &limits = sx_limits());

// A number read from an atom: a plain decimal ("-1.27", "3", "1e-3" is
// refused), finite and within ±max. False for anything else.
bool sx_number(const QByteArray &atom, double &value, double max = 1.0e6);
