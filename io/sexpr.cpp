/*
 * Turns S-expression text into a tree of sx_node, or only locates the lists directly inside the
 * top-level one. sx_parse and sx_scan both go through whole_file, which checks the surroundings
 * and lets a parser's list() or scan() do the walk; sx_parse_extent later builds the tree of one
 * list that sx_scan found. The parser carries a read position and a line number through its
 * methods, and the first failure sets its message. list() and scan() must agree on spaces, strings
 * and atoms, or extents and trees would differ.
 */
#include "io/sexpr.h"
#include <cmath>
#include <cstring>

// A quoted first item is not a head: ("pad" 1) gives an empty result, while (pad 1) gives "pad".
QByteArray sx_node::head() const
{
    if (!is_list || items.empty() || items[0].is_list || items[0].quoted)
        return QByteArray();
    return items[0].atom;
}

// Applies the same test as head() without copying the atom. The pointer leads into items, so it
// holds only while this node's items stay unchanged.
const sx_node *sx_node::child(const char *name) const
{
    for (const sx_node &i : items)
        if (i.is_list && !i.items.empty() && !i.items[0].is_list && !i.items[0].quoted && i.items[0].atom == name)
            return &i;
    return nullptr;
}

std::vector<const sx_node *> sx_node::children(const char *name) const
{
    std::vector<const sx_node *> out;
    for (const sx_node &i : items)
        if (i.is_list && !i.items.empty() && !i.items[0].is_list && !i.items[0].quoted && i.items[0].atom == name)
            out.push_back(&i);
    return out;
}

// Index 0 is the head, so raw(1) of (pad 7) is "7". An empty result can mean a missing item, a
// list or an empty string.
QByteArray sx_node::raw(size_t i) const
{
    if (i >= items.size() || items[i].is_list)
        return QByteArray();
    return items[i].atom;
}

QString sx_node::text(size_t i) const
{
    return QString::fromUtf8(raw(i));
}

// Starts at 1 to pass over the head, and ignores strings, so a text that happens to read "hide" is
// not taken for the flag.
bool sx_node::has_word(const char *w) const
{
    for (size_t i = 1; i < items.size(); ++i)
        if (!items[i].is_list && !items[i].quoted && items[i].atom == w)
            return true;
    return false;
}

namespace {

// Reads from p up to end and keeps line in step with the line breaks passed. limits is a
// reference, so the parser must not outlive the object it was given.
struct parser {
    const char *p;
    const char *end;
    int line = 1;
    qint64 count = 0;
    const sx_limits &limits;
    QString error;

    parser(const char *b, const char *e, int first_line, const sx_limits &l)
        : p(b), end(e), line(first_line), limits(l)
    {
    }

    // Keeps the first message and returns false, so callers can write return fail(...). The line
    // is the one reached, which for an unterminated string is where the text ran out, not where
    // the string began.
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    }

    void skip_space()
    {
        while (p < end) {
            const char c = *p;
            if (c == '\n') {
                ++line;
                ++p;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++p;
            } else {
                break;
            }
        }
    }

    // Expects p at the opening quote and leaves it just after the closing one. n.line is set
    // before the walk because a string may span lines.
    bool string(sx_node &n)
    {
        ++p;   // opening quote
        n.quoted = true;
        n.line = line;
        QByteArray s;
        while (p < end) {
            const char c = *p++;
            if (c == '"') {
                n.atom = s;
                return true;
            }
            if (c == '\n')
                ++line;
            // The byte after a backslash is consumed together with it, so an escaped quote does
            // not end the string.
            if (c == '\\') {
                if (p >= end)
                    break;
                const char e = *p++;
                switch (e) {
                case 'n': s.append('\n'); break;
                case 't': s.append('\t'); break;
                case 'r': s.append('\r'); break;
                case '\n': ++line; s.append('\n'); break;
                default: s.append(e); break;   // \" \\ and anything else: the character itself
                }
                continue;
            }
            s.append(c);
        }
        return fail(QStringLiteral("unterminated string"));
    }

    // Stops at a parenthesis, quote or space without consuming it, so ab"c" gives two items. The
    // stop set must keep matching skip_space: a space listed here but not passed there would give
    // empty atoms and no progress.
    bool atom(sx_node &n)
    {
        n.line = line;
        const char *start = p;
        while (p < end) {
            const char c = *p;
            if (c == '(' || c == ')' || c == '"' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'
                || c == '\v')
                break;
            ++p;
        }
        n.atom = QByteArray(start, int(p - start));
        return true;
    }

    // Passes over a string whose opening quote is at p, counting lines.
    bool skip_string()
    {
        // Must pass escapes and count line breaks just as string() does, since the lines that scan
        // records become the starting lines in sx_parse_extent.
        ++p;
        while (p < end) {
            const char c = *p++;
            if (c == '"')
                return true;
            if (c == '\n')
                ++line;
            else if (c == '\\') {
                if (p >= end)
                    break;
                if (*p++ == '\n')
                    ++line;
            }
        }
        return fail(QStringLiteral("unterminated string"));
    }

    void skip_atom()
    {
        while (p < end) {
            const char c = *p;
            if (c == '(' || c == ')' || c == '"' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'
                || c == '\v')
                break;
            ++p;
        }
    }

    // Walks the list whose "(" is at p without building it; records the
    // extent, head and name of each list directly inside it.
    bool scan(const char *text, QByteArray &root_head, std::vector<sx_extent> &items)
    {
        // Depth 1 is the top-level list, depth 2 an extent. In (lib (symbol "A" 1)) the extent
        // gets begin 5, end 19, head "symbol" and name "A".
        int depth = 1;
        int root_item = 0;     // items seen so far in the top-level list
        int item = 0;          // items seen so far in the open extent
        size_t open = 0;       // the open extent (valid while depth >= 2)
        ++p;
        for (;;) {
            skip_space();
            if (p >= end)
                return fail(QStringLiteral("missing closing parenthesis"));
            const char c = *p;
            if (c == ')') {
                ++p;
                // Back at depth 1 the open extent has just closed; p is already past its
                // parenthesis, so end is exclusive.
                if (--depth == 1)
                    items[open].end = int(p - text);
                if (depth == 0)
                    return true;
                continue;
            }
            // An item of the list open at this depth: which one it is
            // matters only in the top-level list and in an extent.
            const int index = depth == 1 ? root_item++ : depth == 2 ? item++ : -1;
            if (c == '(') {
                // The top-level list counts as level 1, so with a limit of 64 the 65th nested list
                // fails. list() draws the line at the same level.
                if (depth >= limits.max_depth)
                    return fail(QStringLiteral("lists nested too deeply"));
                if (depth == 1) {
                    items.emplace_back();
                    open = items.size() - 1;
                    items[open].begin = int(p - text);
                    items[open].line = line;
                    item = 0;
                }
                ++depth;
                ++p;
                continue;
            }
            // An atom or string that a caller wants: the head of the
            // top-level list, the head or the name of an extent.
            const bool wanted = (depth == 1 && index == 0) || (depth == 2 && index <= 1);
            if (!wanted) {
                if (c == '"') {
                    if (!skip_string())
                        return false;
                } else {
                    skip_atom();
                }
                continue;
            }
            sx_node n;
            if (c == '"' ? !string(n) : !atom(n))
                return false;
            if (depth == 1) {
                if (!n.quoted)
                    root_head = n.atom;
            } else if (index == 0) {
                if (!n.quoted)
                    items[open].head = n.atom;
            } else {
                items[open].name = n.atom;
                items[open].named = true;
            }
        }
    }

    // Reads the list whose "(" is at p, iteratively so depth costs no stack.
    bool list(sx_node &root)
    {
        // The open lists, outermost first. These pointers stay valid because items are added only
        // to the innermost open list: growing its vector may move finished siblings, but no list
        // on the stack.
        std::vector<sx_node *> stack;
        root.is_list = true;
        root.line = line;
        ++p;
        stack.push_back(&root);
        while (!stack.empty()) {
            skip_space();
            if (p >= end)
                return fail(QStringLiteral("missing closing parenthesis"));
            // Closing parentheses count as well, while the root's opening one does not: (a (b))
            // makes 5, for a, the inner list, b and two closings.
            if (++count > limits.max_items)
                return fail(QStringLiteral("too many items"));
            sx_node *top = stack.back();
            const char c = *p;
            if (c == ')') {
                ++p;
                stack.pop_back();
                continue;
            }
            top->items.emplace_back();
            sx_node &n = top->items.back();
            if (c == '(') {
                // Besides bounding the stack, this bounds the destruction of the tree, where each
                // nested vector of nodes destroys its items recursively.
                if (int(stack.size()) >= limits.max_depth)
                    return fail(QStringLiteral("lists nested too deeply"));
                n.is_list = true;
                n.line = line;
                ++p;
                stack.push_back(&n);
            } else if (c == '"') {
                if (!string(n))
                    return false;
            } else if (!atom(n)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

namespace {

// The checks around one whole file, shared by the reader and the light pass:
// its size, one list from the first parenthesis, nothing after it. `body`
// reads the list itself.
template <class Body>
bool whole_file(const QByteArray &text, QString *error, const sx_limits &limits, Body body)
{
    // Made before the size check because fail() needs it for the message; nothing is read until
    // the size has passed. error is written only on failure.
    parser ps(text.constData(), text.constData() + text.size(), 1, limits);
    auto done = [&](bool ok) {
        if (!ok && error)
            *error = ps.error;
        return ok;
    };
    if (text.size() > limits.max_bytes)
        return done(ps.fail(QStringLiteral("file too large")));
    ps.skip_space();
    if (ps.p >= ps.end)
        return done(ps.fail(QStringLiteral("empty file")));
    if (*ps.p != '(')
        return done(ps.fail(QStringLiteral("the file does not start with a list")));
    if (!body(ps))
        return done(false);
    ps.skip_space();
    if (ps.p < ps.end)
        return done(ps.fail(QStringLiteral("text after the closing parenthesis")));
    return done(true);
}

} // namespace

bool sx_parse(const QByteArray &text, sx_node &root, QString *error, const sx_limits &limits)
{
    root = sx_node();
    return whole_file(text, error, limits, [&](parser &ps) { return ps.list(root); });
}

bool sx_scan(const QByteArray &text, QByteArray &root_head, std::vector<sx_extent> &items, QString *error,
             const sx_limits &limits)
{
    // Cleared first so that results of an earlier call do not mix in. After a failure items may
    // hold the extents found so far, the last perhaps without its end.
    root_head.clear();
    items.clear();
    return whole_file(text, error, limits,
                      [&](parser &ps) { return ps.scan(text.constData(), root_head, items); });
}

bool sx_parse_extent(const QByteArray &text, const sx_extent &extent, sx_node &root, QString *error,
                     const sx_limits &limits)
{
    root = sx_node();
    const int size = text.size();
    // Guards against an extent that does not fit this text. The range tests come first, so the
    // index into text is within bounds when the "(" is looked for.
    if (extent.begin < 0 || extent.end > size || extent.begin >= extent.end || text[extent.begin] != '(') {
        if (error)
            *error = QStringLiteral("line %1: no list there").arg(extent.line);
        return false;
    }
    // Starts at the extent's own line, so errors and node lines match the whole text. The item
    // count starts afresh for each extent.
    parser ps(text.constData() + extent.begin, text.constData() + extent.end, extent.line, limits);
    bool ok = ps.list(root);
    if (ok) {
        // An extent that reaches past its list fails here; one that stops short fails in list()
        // with a missing parenthesis.
        ps.skip_space();
        if (ps.p < ps.end)
            ok = ps.fail(QStringLiteral("text after the closing parenthesis"));
    }
    if (!ok && error)
        *error = ps.error;
    return ok;
}

bool sx_number(const QByteArray &atom, double &value, double max)
{
    // Digits with one optional sign and one optional decimal point.
    const int n = atom.size();
    if (n == 0 || n > 40)
        return false;
    int i = 0;
    if (atom[0] == '-' || atom[0] == '+')
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const char c = atom[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Refuses a lone sign or point, such as "-" or ".".
    if (!digits)
        return false;
    bool ok = false;
    const double v = atom.toDouble(&ok);
    // The bound is inclusive: with the default max, 1000000 passes and 1000000.5 does not. value
    // is left untouched on failure.
    if (!ok || !std::isfinite(v) || std::fabs(v) > max)
        return false;
    value = v;
    return true;
}
