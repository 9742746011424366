#pragma once
// The drill files of the fabrication package: every hole of the board in
// one of two Excellon files, plated (pads with copper, vias) or unplated (a
// pad whose drill leaves no copper around it, such as a mounting hole),
// each headed by its file function as a comment ("; #@! TF.FileFunction,
// Plated,1,2,PTH") and each tool by what it drills.
#include <QByteArray>
#include <QString>
#include <QVector>

struct myDocument;
struct myObject;

struct fab_hole {
    int drill = 0;
    int x = 0;          // document coordinates (y grows downward)
    int y = 0;
    QByteArray function;   // "Plated,PTH,ViaDrill", "Plated,PTH,ComponentDrill", "NonPlated,NPTH,ComponentDrill"
};

struct fab_hole_sets {
    QVector<fab_hole> plated;
    QVector<fab_hole> unplated;
};

// Whether a through pad has no copper: its copper is no larger than its
// drill on every side (a round pad no wider, a rectangle neither wider nor
// higher). Vias are always plated.
bool hole_is_unplated(const myObject &o);

// The holes of doc (pads and vias whose first and last layers differ), in
// list order, at their anchor node.
fab_hole_sets collect_fab_holes(const myDocument &doc);

// One Excellon file of holes: plated or not, the program version and the
// creation date (ISO 8601) in its header comments.
QByteArray write_fab_drill_file(const QVector<fab_hole> &holes, bool plated, const QString &program_version,
                                const QString &created);
