#include "io/sexpr.h"
#include <cmath>
#include <cstring>

QByteArray sx_node::head() const
{
    if (!is_list || items.empty() || items[0].is_list || items[0].quoted)
        return QByteArray();
    return items[0].atom;
}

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

bool sx_node::has_word(const char *w) const
{
    for (size_t i = 1; i < items.size(); ++i)
        if (!items[i].is_list && !items[i].quoted && items[i].atom == w)
            return true;
    return false;
}

namespace {

struct parser {
    const char *p;
    const char *end;
    int line = 1;
    qint64 count = 0;
    const sx_limits &limits;
    QString error;

    parser(const QByteArray &t, const sx_limits &l) : p(t.constData()), end(t.constData() + t.size()), limits(l) {}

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

    // Reads the list whose "(" is at p, iteratively so depth costs no stack.
    bool list(sx_node &root)
    {
        std::vector<sx_node *> stack;
        root.is_list = true;
        root.line = line;
        ++p;
        stack.push_back(&root);
        while (!stack.empty()) {
            skip_space();
            if (p >= end)
                return fail(QStringLiteral("missing closing parenthesis"));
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

bool sx_parse(const QByteArray &text, sx_node &root, QString *error, const sx_limits &limits)
{
    root = sx_node();
    parser ps(text, limits);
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
    if (!ps.list(root))
        return done(false);
    ps.skip_space();
    if (ps.p < ps.end)
        return done(ps.fail(QStringLiteral("text after the closing parenthesis")));
    return done(true);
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
    if (!digits)
        return false;
    bool ok = false;
    const double v = atom.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > max)
        return false;
    value = v;
    return true;
}
