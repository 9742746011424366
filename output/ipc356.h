#pragma once
// The bare-board test netlist (IPC-D-356A): the walker gives one record per
// pad and via of a board, the writer lays them out in the format's fixed
// columns. Millimetres (units CUST 1): positions and sizes in 0.001 mm,
// from the board origin with Y up.
#include <QByteArray>
#include <QString>
#include <QVector>

struct myDocument;
struct board_net_names;

struct ipc_record {
    int operation = 317;     // 317 through pad or via, 327 surface pad
    QString net;             // empty: N/C
    QString ident;           // "VIA" for a via
    QString pin;             // pad number, empty for a via
    int drill = 0;           // 0.001 mm; 0 for a surface pad
    bool plated = true;
    int access = 0;          // 0 both sides, 1 top, 2 bottom
    qint64 x = 0;            // 0.001 mm
    qint64 y = 0;
    int width = 0;           // 0.001 mm
    int height = 0;          // 0 for a round pad
    int mask = 3;            // solder mask opening: 0 none, 1 top, 2 bottom, 3 both
};

// One record per pad and via of board on copper, in list order.
QVector<ipc_record> ipc356_records(const myDocument &board, const board_net_names &names);

// The whole file: comment and parameter lines (job name, code, units,
// image), NNAME lines for net names longer than 14 characters, the
// records, and "999". Every line at most 80 characters.
QByteArray ipc356_text(const QVector<ipc_record> &records, const QString &job, const QString &program_version,
                       const QString &created);
