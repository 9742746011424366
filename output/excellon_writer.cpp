/*
 * Collects holes under numbered tools and writes them out as the text of an Excellon drill file.
 * add_hole finds or makes the tool for a size and function; text then walks the parallel tool
 * lists twice, first for the table and then for the holes, so a tool has the same T number in
 * both. Those lists share one index and must grow and be cleared together.
 */
#include "output/excellon_writer.h"

namespace {
// Digits of a non-negative whole number.
void append_digits(QByteArray &out, quint64 v)
{
    // The digits come out last first, so they are stored and then copied backwards; 24 characters
    // hold the 20 digits of the largest quint64.
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        out.append(buf[--n]);
}

quint64 magnitude(qint64 v)
{
    // Negating in unsigned arithmetic keeps the smallest qint64 in range, where -v would overflow.
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

void append_number(QByteArray &out, qint64 v)
{
    if (v < 0)
        out.append('-');
    append_digits(out, magnitude(v) / 10);
}
} // namespace

excellon_writer::excellon_writer(const QByteArray &line_end) : line_end_(line_end) {}

QByteArray excellon_writer::native_line_end()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

QByteArray excellon_writer::drill_number(qint64 v)
{
    QByteArray out;
    append_number(out, v);
    return out;
}

QByteArray excellon_writer::tool_size(qint64 drill)
{
    const quint64 tenths = magnitude(drill) / 10;   // 0.0001 inch
    QByteArray out;
    if (drill < 0 && tenths)
        out.append('-');
    // 3149 gives 314 tenths: whole part 0, then the fraction digits 0, 3, 1, 4 with the leading
    // zero kept.
    append_digits(out, tenths / 10000);
    out.append('.');
    const quint64 fraction = tenths % 10000;
    for (quint64 scale = 1000; scale; scale /= 10)
        out.append(char('0' + fraction / scale % 10));
    return out;
}

void excellon_writer::add_hole(int drill, qint64 x, qint64 y, const QByteArray &function)
{
    // Drills that write the same size are one tool.
    const qint64 size = qint64(drill) / 10;
    // The function is part of the key, so a via drill and a component drill of size 314 stay
    // separate tools.
    const QByteArray key = function + '|' + QByteArray::number(size);
    auto it = tool_of_size_.constFind(key);
    int tool;
    if (it == tool_of_size_.constEnd()) {
        tool = tool_sizes_.size();
        tool_of_size_.insert(key, tool);
        tool_sizes_.append(size);
        tool_functions_.append(function);
        holes_.append(QVector<hole>());
    } else {
        tool = it.value();
    }
    holes_[tool].append(hole{x, y});
    ++hole_count_;
}

void excellon_writer::clear()
{
    tool_sizes_.clear();
    tool_functions_.clear();
    tool_of_size_.clear();
    holes_.clear();
    hole_count_ = 0;
}

QByteArray excellon_writer::text() const
{
    QByteArray out;
    out.reserve(64 + tool_count() * 16 + hole_count_ * 18);
    auto line = [&](const char *s) {
        out.append(s);
        out.append(line_end_);
    };
    line("M48");
    for (const QByteArray &c : comments_) {
        out.append("; ");
        out.append(c);
        out.append(line_end_);
    }
    line("M72");
    line(";FILE_FORMAT=2:4");
    line("INCH,TZ");
    QByteArray function;
    for (int t = 0; t < tool_sizes_.size(); ++t) {
        // Only a change of function from the tool before writes the comment, so neighbouring tools
        // of one function carry it once.
        if (!tool_functions_[t].isEmpty() && tool_functions_[t] != function) {
            out.append("; #@! TA.AperFunction,");
            out.append(tool_functions_[t]);
            out.append(line_end_);
        }
        function = tool_functions_[t];
        out.append('T');
        append_digits(out, quint64(t + 1));
        out.append('C');
        // Sizes are stored already divided by ten and tool_size divides again, so 314 goes in as
        // 3140.
        out.append(tool_size(tool_sizes_[t] * 10));
        out.append(line_end_);
    }
    line("%");
    line("G05");
    for (int t = 0; t < tool_sizes_.size(); ++t) {
        out.append('T');
        append_digits(out, quint64(t + 1));
        out.append(line_end_);
        for (const hole &h : holes_[t]) {
            out.append('X');
            append_number(out, h.x);
            out.append('Y');
            append_number(out, h.y);
            out.append(line_end_);
        }
    }
    line("T00");
    line("M30");
    return out;
}
