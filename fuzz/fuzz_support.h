#pragma once
// What every fuzz target shares: a reporter that collects messages (and
// answers every question with its default), a scratch folder, the real font,
// and the check that stops a run when a property does not hold.
#include "font/vector_font.h"
#include "model/report.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

namespace fuzz {

class collecting_reporter : public reporter {
public:
    QStringList messages;
    void show(report_kind, const QString &title, const QString &text) override { messages << title + '|' + text; }
    int ask(report_kind, const QString &, const QString &, const QStringList &, int d, int) override { return d; }
};

inline collecting_reporter &collect()
{
    static collecting_reporter r;
    return r;
}

// A scratch folder for the whole run.
inline QTemporaryDir &scratch()
{
    static QTemporaryDir *dir = new QTemporaryDir;
    return *dir;
}

inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Messages go to the collector; texts are measured with the program's font.
inline void start(bool with_font = true)
{
    set_reporter(&collect());
    if (with_font)
        load_vector_font(QStringLiteral(MOLVEX_SOURCE_DIR "/data/Internal_Vector_Font"));
}

inline QByteArray bytes_of(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

} // namespace fuzz
