#pragma once
// The Gerber job file (NAME.gbrjob): JSON naming the generator, the
// project, the board's size and layer count, and every Gerber file of a
// package with its file function and polarity.
#include <QByteArray>
#include <QList>
#include <QString>

struct myDocument;

struct gerber_job_file {
    QString path;          // file name, as it stands beside the job file
    QByteArray function;   // "Copper,L1,Top"
    QByteArray polarity;   // "Positive" or "Negative"
};

struct gerber_job {
    QString program_version;
    QString created;       // ISO 8601 with its zone
    QString project_name;
    QByteArray guid;
    QString revision;
    double width_mm = 0;
    double height_mm = 0;
    int layer_count = 2;
    double thickness_mm = 1.6;
    QList<gerber_job_file> files;
};

// The size of the board: the box around what is drawn on the Board layer,
// or around every object when nothing is; in millimetres.
void board_size_mm(const myDocument &board, double &width, double &height);

// The job file's text (indented JSON, UTF-8).
QByteArray gerber_job_text(const gerber_job &job);
