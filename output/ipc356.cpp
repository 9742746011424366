/*
 * Turns the pads and vias of a board into bare-board test records and lays those records out as
 * fixed-column text. The walker reads the document and stores positions and sizes in the units of
 * the output, so the writer needs the records alone. A field is known by its place in the line,
 * which is why the small helpers cut, pad or clamp a value to an exact width instead of letting a
 * long one push its neighbours along.
 */
#include "output/ipc356.h"
#include "model/document.h"
#include "model/object.h"
#include "output/fab_drills.h"
#include "output/net_names.h"
#include <QHash>
#include <cmath>

namespace {

// Document units (0.00001 inch) to 0.001 mm, rounded.
qint64 microns(qint64 v) { return qint64(std::llround(double(v) * 0.254)); }

// Text at exactly n characters: cut or padded with spaces.
QByteArray fixed(const QString &text, int n)
{
    // Converting to Latin-1 first makes one character one byte, so the cut and the padding both
    // count columns.
    QByteArray t = text.toLatin1();
    t.truncate(n);
    return t.leftJustified(n, ' ');
}

// "+" or "-" and |v| in `digits` digits, held to the largest value that fits.
QByteArray signed_digits(qint64 v, int digits)
{
    qint64 limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    // Six digits give a limit of 1000000, so 1234567 is written as 999999 and keeps its sign.
    const qint64 m = std::min(std::llabs(v), limit - 1);
    return (v < 0 ? QByteArray("-") : QByteArray("+")) + QByteArray::number(m).rightJustified(digits, '0');
}

// Unsigned counterpart of signed_digits: with n = 4, 12345 becomes 9999, 50 becomes 0050 and a
// negative value becomes 0000.
QByteArray digits(qint64 v, int n)
{
    qint64 limit = 1;
    for (int i = 0; i < n; ++i)
        limit *= 10;
    return QByteArray::number(std::max<qint64>(0, std::min(v, limit - 1))).rightJustified(n, '0');
}

} // namespace

QVector<ipc_record> ipc356_records(const myDocument &board, const board_net_names &names)
{
    QVector<ipc_record> out;
    for (const myObject *o : board.scene) {
        if (o->kind != OBJ_PAD && o->kind != OBJ_VIA)
            continue;
        int lo, hi;
        o->layer_span(lo, hi);
        const bool top = lo <= LAYER_COPPER_TOP && LAYER_COPPER_TOP <= hi;
        const bool bottom = lo <= LAYER_COPPER_BOTTOM && LAYER_COPPER_BOTTOM <= hi;
        if (!top && !bottom)
            continue;
        ipc_record r;
        // A pad or via counts as through when its two layer fields differ; the span above decides
        // which outer sides it reaches.
        const bool through = o->layer != o->layer_to;
        r.operation = through ? 317 : 327;
        r.net = names.name_of(board_net_names::net_of(*o));
        if (o->kind == OBJ_VIA) {
            r.ident = QStringLiteral("VIA");
        } else {
            r.ident = o->component ? o->component->ident : QString();
            r.pin = QString::number(o->number);
        }
        if (through) {
            r.drill = int(microns(o->drill));
            r.plated = !hole_is_unplated(*o);
        }
        r.access = through ? 0 : top ? 1 : 2;
        r.mask = (top ? 1 : 0) + (bottom ? 2 : 0);
        const int px = o->node1 ? o->node1->x : o->x1;
        const int py = o->node1 ? o->node1->y : o->y1;
        r.x = microns(qint64(px) - board.origin.x());
        // Document Y grows downwards, so the subtraction is turned round: a pad 100000 units above
        // the origin gets 25400, which is 25.4 mm.
        r.y = microns(qint64(board.origin.y()) - py);
        const bool round = o->kind == OBJ_VIA || (o->shape == PAD_ROUND && o->width == o->height);
        r.width = int(microns(o->width));
        // Height 0 marks the width as a diameter; a round pad with unequal sides keeps both sizes.
        r.height = round ? 0 : int(microns(o->height));
        out.append(r);
    }
    return out;
}

QByteArray ipc356_text(const QVector<ipc_record> &records, const QString &job, const QString &program_version,
                       const QString &created)
{
    QByteArray out;
    out.reserve(256 + 80 * records.size());
    auto line = [&](const QByteArray &l) {
        out.append(l.left(80));
        out.append('\n');
    };
    line("C  IPC-D-356A bare board test netlist");
    line("C  Molvex " + program_version.toLatin1() + ", " + created.toLatin1());
    line("P  JOB   " + job.toLatin1());
    line("P  CODE  00");
    line("P  UNITS CUST 1");
    line("P  IMAGE PRIMARY");
    // Names that do not fit the record's 14 characters get a key.
    QHash<QString, QByteArray> keys;
    for (const ipc_record &r : records) {
        if (r.net.toLatin1().size() <= 14 || keys.contains(r.net))
            continue;
        // The number is taken before the insert, so the first long name gets NNAME1; later records
        // on the same net are skipped by the contains test.
        const QByteArray key = "NNAME" + QByteArray::number(keys.size() + 1);
        keys.insert(r.net, key);
        line("P  " + key.leftJustified(14, ' ') + "   " + r.net.toLatin1());
    }
    for (const ipc_record &r : records) {
        // The fields add up to 74 characters, so the 80-character cut in line() leaves records
        // whole.
        QByteArray l;
        l.reserve(80);
        l += QByteArray::number(r.operation);                                     // 1-3
        // Uses the keys gathered above: a long name is replaced by its key and a short one falls
        // through unchanged.
        const QByteArray net = r.net.isEmpty() ? QByteArray("N/C") : keys.value(r.net, r.net.toLatin1());
        l += fixed(QString::fromLatin1(net), 14);                                 // 4-17
        l += "   ";                                                               // 18-20
        l += fixed(r.ident, 6);                                                   // 21-26
        l += r.pin.isEmpty() ? ' ' : '-';                                        // 27
        l += fixed(r.pin, 4);                                                     // 28-31
        l += ' ';                                                                 // 32
        // Six blanks take the place of D, four digits and P or U, keeping the later columns in
        // step.
        if (r.operation == 327)
            l += "      ";                                                        // 33-38
        else
            l += 'D' + digits(r.drill, 4) + (r.plated ? 'P' : 'U');
        l += 'A' + digits(r.access, 2);                                           // 39-41
        l += 'X' + signed_digits(r.x, 6);                                         // 42-49
        l += 'Y' + signed_digits(r.y, 6);                                         // 50-57
        l += 'X' + digits(r.width, 4);                                            // 58-62
        l += 'Y' + digits(r.height, 4);                                           // 63-67
        l += "R000";                                                              // 68-71
        l += ' ';                                                                 // 72
        l += 'S' + QByteArray::number(r.mask);                                    // 73-74
        line(l);
    }
    line("999");
    return out;
}
