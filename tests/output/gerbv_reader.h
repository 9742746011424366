#pragma once
// Reads drill files back with gerbv, the free Gerber and Excellon viewer
// (Debian package gerbv, installed by scripts/setup): its exit code and
// messages, a PNG of the file, and its own RS-274X rewrite of the file,
// from which the flashes are taken (aperture size in inches, position in
// millionths of an inch).
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVector>

namespace gerbv_reader {

struct run {
    int code = -1;
    QString err;
};

struct flash {
    double size = 0;   // inches
    qint64 x = 0;      // 0.000001 inch
    qint64 y = 0;
};

inline QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("gerbv"));
}

inline run gerbv(const QStringList &args)
{
    QProcess p;
    p.start(program(), args);
    run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

// gerbv --export=png of one file.
inline run export_png(const QString &drill_file, const QString &png)
{
    return gerbv({QStringLiteral("--export=png"), QStringLiteral("--dpi=300"), QStringLiteral("--output=") + png, drill_file});
}

// gerbv's RS-274X rewrite of a file, and the flashes found in it.
inline run read_flashes(const QString &drill_file, const QString &scratch, QVector<flash> &out)
{
    run r = gerbv({QStringLiteral("-x"), QStringLiteral("rs274x"), QStringLiteral("-o"), scratch, drill_file});
    QFile f(scratch);
    if (r.code != 0 || !f.open(QIODevice::ReadOnly))
        return r;
    const QString text = QString::fromLatin1(f.readAll());
    if (!text.contains(QLatin1String("%FSLAX36Y36*%")) || !text.contains(QLatin1String("%MOIN*%"))) {
        r.code = -3;   // not the format read below
        return r;
    }
    QHash<QString, double> apertures;
    const QRegularExpression aperture(QStringLiteral("^%ADD(\\d+)C,([0-9.]+)\\*%$"));
    const QRegularExpression select(QStringLiteral("^(?:G54)?D(\\d+)\\*$"));
    const QRegularExpression move(QStringLiteral("^(?:G01)?(?:X(-?\\d+))?(?:Y(-?\\d+))?D03\\*$"));
    double size = 0;
    qint64 x = 0, y = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        QRegularExpressionMatch m;
        if ((m = aperture.match(l)).hasMatch()) {
            apertures.insert(m.captured(1), m.captured(2).toDouble());
        } else if ((m = select.match(l)).hasMatch()) {
            size = apertures.value(m.captured(1), -1);
        } else if ((m = move.match(l)).hasMatch()) {
            if (!m.captured(1).isEmpty())
                x = m.captured(1).toLongLong();
            if (!m.captured(2).isEmpty())
                y = m.captured(2).toLongLong();
            out.append(flash{size, x, y});
        }
    }
    return r;
}

} // namespace gerbv_reader
