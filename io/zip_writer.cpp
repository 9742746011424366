#include "io/zip_writer.h"
#include <zlib.h>
#include <limits>
#include <utility>

namespace {

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Raw deflate (no zlib header), as zip wants it, appended to out in place;
// the compressed size, or -1 on failure (out as it was). Level 4, the first
// of zlib's lazy-matching levels: on a fabrication package (mostly plotted
// coordinates) it packs within about one per cent of the default level 6 in
// under half the time, where the faster levels 1 to 3 leave the archive a
// quarter larger.
constexpr int pack_level = 4;

qint64 deflate_into(const QByteArray &data, QByteArray &out)
{
    z_stream s{};
    if (deflateInit2(&s, pack_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return -1;
    const int start = out.size();
    const qint64 bound = qint64(deflateBound(&s, uLong(data.size())));
    if (bound > std::numeric_limits<int>::max() - qint64(start)) {
        deflateEnd(&s);
        return -1;
    }
    out.resize(start + int(bound));
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data() + start);
    s.avail_out = uInt(bound);
    const int r = deflate(&s, Z_FINISH);
    const qint64 packed = r == Z_STREAM_END ? qint64(s.total_out) : -1;
    deflateEnd(&s);
    out.resize(packed < 0 ? start : start + int(packed));
    return packed;
}

} // namespace

zip_writer::zip_writer(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const int year = d.isValid() ? std::max(1980, d.year()) : 1980;
    dos_date_ = quint16(((year - 1980) << 9) | ((d.isValid() ? d.month() : 1) << 5) | (d.isValid() ? d.day() : 1));
    dos_time_ = t.isValid() ? quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2)) : 0;
}

bool zip_writer::add(const QString &name, const QByteArray &data)
{
    const QByteArray file_name = name.toUtf8();
    if (count_ >= 0xffff || file_name.size() > 0xffff)
        return false;
    const quint32 crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data.constData()),
                                      uInt(data.size())));
    const qint64 offset = body_.size();
    const qint64 limit = std::numeric_limits<quint32>::max();
    if (qint64(data.size()) >= limit)
        return false;
    // The local header goes first with its sizes open; the data is packed
    // straight behind it (stored when packing makes it no smaller), then the
    // sizes are filled in.
    quint16 method = 8;
    quint32 packed_size = 0;
    auto common = [&](QByteArray &out) {
        put16(out, 20);                  // version needed: 2.0
        put16(out, 1u << 11);            // flags: names in UTF-8
        put16(out, method);
        put16(out, dos_time_);
        put16(out, dos_date_);
        put32(out, crc);
        put32(out, packed_size);
        put32(out, quint32(data.size()));
        put16(out, quint32(file_name.size()));
        put16(out, 0);                   // extra field length
    };
    put32(body_, 0x04034b50);
    common(body_);
    body_.append(file_name);
    const int data_at = body_.size();
    qint64 packed = deflate_into(data, body_);
    if (packed < 0 || packed >= data.size()) {
        body_.resize(data_at);
        body_.append(data);
        packed = data.size();
        method = 0;
    }
    if (data_at + packed >= limit) {
        body_.resize(int(offset));
        return false;
    }
    packed_size = quint32(packed);
    // Method and compressed size in the local header (offsets 8 and 18).
    QByteArray fixed;
    put16(fixed, method);
    body_.replace(int(offset) + 8, 2, fixed);
    fixed.clear();
    put32(fixed, packed_size);
    body_.replace(int(offset) + 18, 4, fixed);

    put32(directory_, 0x02014b50);
    put16(directory_, (3u << 8) | 20);   // made by: Unix, 2.0
    common(directory_);
    put16(directory_, 0);                // comment length
    put16(directory_, 0);                // disk number
    put16(directory_, 0);                // internal attributes
    put32(directory_, 0100644u << 16);   // external attributes: a plain file, rw-r--r--
    put32(directory_, quint32(offset));
    directory_.append(file_name);
    ++count_;
    return true;
}

QByteArray zip_writer::finish()
{
    QByteArray out = std::move(body_);
    body_ = QByteArray();
    const quint32 at = quint32(out.size());
    out.append(directory_);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(count_));
    put16(out, quint32(count_));
    put32(out, quint32(directory_.size()));
    put32(out, at);
    put16(out, 0);
    body_.clear();
    directory_.clear();
    count_ = 0;
    return out;
}
