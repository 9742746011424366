// The quick scanner of plain XML; see io/xml_scan.h for what it accepts.
#include "io/xml_scan.h"
#include <cstring>
#include <deque>

int xml_attribute_list::index_of(QLatin1String name) const
{
    const int n = name.size();
    const char *l = name.data();
    for (int k = 0; k < items_.size(); ++k) {
        const xml_attribute &a = items_[k];
        if (a.name.size() != n || a.name.at(0).unicode() != uchar(l[0]))
            continue;
        const QChar *c = a.name.constData();
        int i = 1;
        while (i < n && c[i].unicode() == uchar(l[i]))
            ++i;
        if (i == n)
            return k;
    }
    return -1;
}

QStringRef xml_attribute_list::value(QLatin1String name) const
{
    const int k = index_of(name);
    return k < 0 ? QStringRef() : items_[k].value;
}

namespace {

bool is_space(ushort c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool is_name_start(ushort c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(ushort c)
{
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The ASCII characters an attribute value needs a second look at: control
// characters, the quotes, '&' and '<'.
struct ascii_marks {
    bool special[0x80];
    constexpr ascii_marks() : special()
    {
        for (int c = 0; c < 0x20; ++c)
            special[c] = true;
        special[int('"')] = special[int('\'')] = special[int('&')] = special[int('<')] = true;
    }
};
constexpr ascii_marks value_marks;

bool only_ascii(const char *b, int n)
{
    int k = 0;
    quint64 high = 0;
    for (; k + 8 <= n; k += 8) {
        quint64 word;
        std::memcpy(&word, b + k, 8);
        high |= word;
    }
    for (; k < n; ++k)
        high |= uchar(b[k]);
    return (high & 0x8080808080808080ULL) == 0;
}

class scanner {
public:
    scanner(const QByteArray &utf8, xml_element_sink &sink) : buf_(utf8), feed_ended_(true), sink_(sink)
    {
        // Text of ASCII only is decoded piece by piece, each piece ending at a
        // line break (byte and character offsets are then the same); any
        // other text at once, as the full parser sees it.
        ascii_ = only_ascii(utf8.constData(), utf8.size());
        failed_ = !load(0, ascii_ ? piece : utf8.size());
    }
    // A feed is read in the same pieces, each unpacked when it is needed.
    scanner(xml_byte_feed &feed, xml_element_sink &sink) : feed_(&feed), ascii_(true), sink_(sink)
    {
        failed_ = !load(0, piece);
    }

    bool run()
    {
        if (failed_)
            return false;
        static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        if (starts_with(declaration))
            i_ += int(sizeof declaration) - 1;
        skip_space();
        if (starts_with("<!DOCTYPE")) {
            i_ += 9;
            if (skip_space() == 0 || name().isNull())
                return false;
            skip_space();
            if (!take('>'))
                return false;
        }
        for (;;) {
            skip_space();
            if (i_ == n_) {
                if (more(i_))
                    continue;
                if (failed_ || !at_end())
                    return false;
                break;   // the whole text is read
            }
            const int token = i_;
            if (!at('<') || (depth_ == 0 && root_done_))
                return false;   // text, or something after the root
            const bool end = i_ + 1 < n_ && s_[i_ + 1] == '/';
            const step r = end ? end_tag() : start_tag();
            if (r == step::refused)
                return false;
            if (r == step::cut && !more(token))
                return false;   // the text ends inside a tag, or cannot be had
        }
        return root_done_ && depth_ == 0;
    }

private:
    enum class step { done, refused, cut };
    static constexpr int piece = 1 << 16;

    // Makes the window hold the text from byte `from` to the end of the
    // line that holds byte from + size. False when the bytes cannot be had
    // or a piece of a feed is not ASCII.
    bool load(int from, int size)
    {
        if (feed_ && from > buf_base_) {
            buf_.remove(0, from - buf_base_);   // what lies before is read
            buf_base_ = from;
        }
        const int want = from + size;
        int to = -1;
        for (;;) {
            const int have = buf_base_ + buf_.size();
            if (have > want) {
                const int nl = buf_.indexOf('\n', qMax(want, searched_) - buf_base_);
                if (nl >= 0) {
                    to = buf_base_ + nl + 1;
                    break;
                }
                searched_ = have;
            }
            if (feed_ended_) {
                to = have;
                break;
            }
            if (!pull())
                return false;
        }
        const char *bytes = buf_.constData() + (from - buf_base_);
        if (feed_ && !only_ascii(bytes, to - from))
            return false;
        text_ = QString::fromUtf8(bytes, to - from);
        base_ = from;
        end_ = to;
        s_ = reinterpret_cast<const ushort *>(text_.constData());
        n_ = text_.size();
        i_ = 0;
        return true;
    }
    // One more piece from the feed.
    bool pull()
    {
        const int old = buf_.size();
        if (old > max_design_size)
            return false;
        buf_.resize(old + piece);
        const int got = feed_->next(buf_.data() + old, piece);
        if (got < 0) {
            buf_.resize(old);
            return false;
        }
        buf_.resize(old + got);
        feed_ended_ = got == 0;
        return true;
    }
    bool at_end() const { return feed_ended_ && end_ == buf_base_ + buf_.size(); }
    // The next window, starting at `token` of this one (a tag cut by the
    // window's end is read again whole); false at the end of the text, or
    // when the rest cannot be had.
    bool more(int token)
    {
        if (!ascii_ || at_end())
            return false;
        const int from = base_ + token;
        if (!load(from, qMax(piece, 2 * (end_ - from)))) {
            failed_ = true;
            return false;
        }
        return true;
    }

    bool at(ushort c) const { return i_ < n_ && s_[i_] == c; }
    bool take(ushort c)
    {
        if (!at(c))
            return false;
        ++i_;
        return true;
    }
    bool starts_with(const char *latin) const
    {
        int k = 0;
        for (; latin[k]; ++k)
            if (i_ + k >= n_ || s_[i_ + k] != uchar(latin[k]))
                return false;
        return true;
    }
    int skip_space()
    {
        const int from = i_;
        int i = i_;
        while (i < n_ && is_space(s_[i]))
            ++i;
        i_ = i;
        return i - from;
    }
    // A name of letters, digits, '_', '-' and '.'; null when there is none.
    QStringRef name()
    {
        if (i_ >= n_ || !is_name_start(s_[i_]))
            return QStringRef();
        const int from = i_;
        int i = i_ + 1;
        while (i < n_ && is_name_char(s_[i]))
            ++i;
        i_ = i;
        return QStringRef(&text_, from, i - from);
    }

    // Refused, or cut when the window ended before the tag did.
    step fault() const { return i_ >= n_ ? step::cut : step::refused; }

    // '<' name attributes ('>' | '/>'), handed to the sink once read whole.
    step start_tag()
    {
        ++i_;
        const QStringRef tag = name();
        if (tag.isNull() || i_ >= n_)
            return fault();
        attributes_.clear();
        decoded_.clear();
        bool empty = false;
        for (;;) {
            const int space = skip_space();
            if (take('>'))
                break;
            if (at('/')) {
                ++i_;
                if (!take('>'))
                    return fault();
                empty = true;
                break;
            }
            if (space == 0 || i_ >= n_)
                return fault();
            const step r = attribute();
            if (r != step::done)
                return r;
        }
        if (!sink_.start_element(tag, attributes_))
            return step::refused;
        if (empty)
            return close_element();
        open_.append(tag.toString());
        ++depth_;
        return step::done;
    }

    // '</' name space '>', matching the open element.
    step end_tag()
    {
        i_ += 2;
        const QStringRef tag = name();
        if (tag.isNull() || i_ >= n_)
            return fault();
        if (open_.isEmpty() || tag != open_.last())
            return step::refused;
        skip_space();
        if (!take('>'))
            return fault();
        open_.removeLast();
        --depth_;
        return close_element();
    }

    step close_element()
    {
        if (!sink_.end_element())
            return step::refused;
        if (depth_ == 0)
            root_done_ = true;
        return step::done;
    }

    // name '=' quoted value; namespace declarations and repeated names are
    // left to the full parser.
    step attribute()
    {
        const QStringRef key = name();
        if (key.isNull() || i_ >= n_)
            return fault();
        if (key == QLatin1String("xmlns"))
            return step::refused;
        skip_space();
        if (!take('='))
            return fault();
        skip_space();
        if (i_ >= n_ || (s_[i_] != '"' && s_[i_] != '\''))
            return fault();
        const ushort quote = s_[i_++];
        const int from = i_;
        bool entities = false;
        const ushort *p = s_ + i_;
        const ushort *const end = s_ + n_;
        for (; p < end; ++p) {
            const ushort c = *p;
            // Plain characters go by at one test; raw line breaks and tabs
            // (which XML normalises), other control characters, '<' and
            // stray surrogates are left to the full parser.
            if (c < 0x80 ? !value_marks.special[c] : c < 0xD800)
                continue;
            if (c == quote)
                break;
            if (c < 0x20 || c == '<' || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE)
                return step::refused;
            entities |= c == '&';
        }
        i_ = int(p - s_);
        if (i_ >= n_)
            return step::cut;
        QStringRef value(&text_, from, i_ - from);
        ++i_;
        if (entities) {
            decoded_.emplace_back();
            if (!decode(value, decoded_.back()))
                return step::refused;
            value = QStringRef(&decoded_.back());
        }
        for (int k = 0; k < attributes_.size(); ++k)
            if (same(attributes_.at(k).name, key))
                return step::refused;
        attributes_.append(key, value);
        return step::done;
    }

    static bool same(const QStringRef &a, const QStringRef &b)
    {
        const int n = a.size();
        if (n != b.size())
            return false;
        const QChar *x = a.constData();
        const QChar *y = b.constData();
        for (int k = 0; k < n; ++k)
            if (x[k] != y[k])
                return false;
        return true;
    }

    // The value with its entity and character references replaced.
    static bool decode(const QStringRef &raw, QString &out)
    {
        out.reserve(raw.size());
        const QChar *c = raw.constData();
        const int n = raw.size();
        for (int k = 0; k < n;) {
            if (c[k] != QLatin1Char('&')) {
                out += c[k++];
                continue;
            }
            const int semi = raw.indexOf(QLatin1Char(';'), k);
            if (semi < 0 || semi - k > 10)
                return false;
            const QStringRef ref = raw.mid(k + 1, semi - k - 1);
            k = semi + 1;
            if (ref == QLatin1String("lt"))
                out += QLatin1Char('<');
            else if (ref == QLatin1String("gt"))
                out += QLatin1Char('>');
            else if (ref == QLatin1String("amp"))
                out += QLatin1Char('&');
            else if (ref == QLatin1String("quot"))
                out += QLatin1Char('"');
            else if (ref == QLatin1String("apos"))
                out += QLatin1Char('\'');
            else {
                uint code = 0;
                if (!character_reference(ref, code))
                    return false;
                out += QChar(ushort(code));
            }
        }
        return true;
    }

    // "#" digits or "#x" hex digits naming a character of the basic plane
    // that XML allows.
    static bool character_reference(const QStringRef &ref, uint &code)
    {
        if (ref.size() < 2 || ref.at(0) != QLatin1Char('#'))
            return false;
        const bool hex = ref.at(1) == QLatin1Char('x');
        const int from = hex ? 2 : 1;
        if (from >= ref.size() || ref.size() - from > 6)
            return false;
        code = 0;
        for (int k = from; k < ref.size(); ++k) {
            const ushort d = ref.at(k).unicode();
            uint v;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            else
                return false;
            code = code * (hex ? 16 : 10) + v;
        }
        if (code == 0x9 || code == 0xA || code == 0xD)
            return true;
        return code >= 0x20 && (code < 0xD800 || (code >= 0xE000 && code <= 0xFFFD));
    }

    QByteArray buf_;                  // the bytes from buf_base_ on
    int buf_base_ = 0;
    int searched_ = 0;                // no line break before this byte
    xml_byte_feed *feed_ = nullptr;   // null: buf_ holds the whole text
    bool feed_ended_ = false;
    bool failed_ = false;
    bool ascii_ = false;
    QString text_;    // the window
    int base_ = 0;    // its first byte in utf8_
    int end_ = 0;     // the byte after it
    const ushort *s_ = nullptr;
    int n_ = 0;
    int i_ = 0;
    int depth_ = 0;
    bool root_done_ = false;
    xml_element_sink &sink_;
    xml_attribute_list attributes_;
    std::deque<QString> decoded_;   // stable homes of decoded values
    QVarLengthArray<QString, 8> open_;   // names of the open elements
};

} // namespace

bool scan_plain_xml(const QByteArray &utf8, xml_element_sink &sink)
{
    scanner s(utf8, sink);
    return s.run();
}

bool scan_plain_xml(xml_byte_feed &feed, xml_element_sink &sink)
{
    scanner s(feed, sink);
    return s.run();
}
