#pragma once
// A zip archive written in memory: each entry deflated with zlib (stored
// when that is no smaller), its CRC-32, a local header before its data and
// the central directory at the end. No zip64: an archive or entry of 4 GiB
// or more, or more than 65535 entries, is refused.
#include <QByteArray>
#include <QDateTime>
#include <QString>

class zip_writer {
public:
    // entries carry this modification time (DOS form, two-second steps).
    explicit zip_writer(const QDateTime &when = QDateTime::currentDateTime());

    // Adds a file under name (UTF-8, "/" between folders). False when the
    // archive would outgrow the format.
    bool add(const QString &name, const QByteArray &data);
    // The finished archive; the writer is done after it.
    QByteArray finish();

private:
    QByteArray body_;
    QByteArray directory_;
    int count_ = 0;
    quint16 dos_time_ = 0;
    quint16 dos_date_ = 0;
};
