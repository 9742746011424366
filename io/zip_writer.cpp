#include "io/zip_writer.h"
#include <zlib.h>
#include <limits>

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

// Raw deflate (no zlib header), as zip wants it; empty on failure.
QByteArray deflated(const QByteArray &data, bool &ok)
{
    z_stream s{};
    ok = false;
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    out.resize(int(deflateBound(&s, uLong(data.size()))));
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    const int r = deflate(&s, Z_FINISH);
    if (r == Z_STREAM_END) {
        out.resize(int(s.total_out));
        ok = true;
    }
    deflateEnd(&s);
    return ok ? out : QByteArray();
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
    bool ok = false;
    QByteArray packed = deflated(data, ok);
    quint16 method = 8;
    if (!ok || packed.size() >= data.size()) {
        packed = data;
        method = 0;
    }
    const qint64 offset = body_.size();
    const qint64 limit = std::numeric_limits<quint32>::max();
    if (offset + 30 + file_name.size() + packed.size() >= limit || qint64(data.size()) >= limit)
        return false;
    auto common = [&](QByteArray &out) {
        put16(out, 20);                  // version needed: 2.0
        put16(out, 1u << 11);            // flags: names in UTF-8
        put16(out, method);
        put16(out, dos_time_);
        put16(out, dos_date_);
        put32(out, crc);
        put32(out, quint32(packed.size()));
        put32(out, quint32(data.size()));
        put16(out, quint32(file_name.size()));
        put16(out, 0);                   // extra field length
    };
    put32(body_, 0x04034b50);
    common(body_);
    body_.append(file_name);
    body_.append(packed);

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
    QByteArray out = body_;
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
