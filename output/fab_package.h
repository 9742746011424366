#pragma once
// The fabrication and assembly package of a project's board in one step:
// the Gerber files of every board layer with their attributes, the job
// file, the plated and unplated drill files, the pick-and-place file, the
// bill of materials for assembly and the bare-board test netlist, and on
// request one zip holding them all. Planes out of date are refilled first.
// Every file is made in memory before the first is written, so Cancel
// leaves the folder as it was.
#include "output/gerber_writer.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class myProject;
class reporter;

struct fab_request {
    QString directory;
    QString name;                 // root of every file name
    bool gerber = true;           // NAME_KEY.gbr and NAME.gbrjob
    bool drills = true;           // NAME-PTH.drl, NAME-NPTH.drl (each when it has holes)
    bool placement = true;        // NAME-cpl.csv
    bool bom = true;              // NAME-bom.csv
    bool netlist = true;          // NAME.ipc
    bool zip = false;             // NAME-fab.zip as well
    gerber_attribute_form attributes = gerber_attribute_form::comment;
    QString program_version;
    QString footprint_folder;     // where footprint links lead (the turn of each part)
    QDateTime created;            // now when not valid
};

struct fab_file {
    QString path;
    QString what;                 // "Copper,L1,Top", "Plated drill", "Pick and place", ...
    QByteArray bytes;             // kept only until written
};

struct fab_result {
    bool cancelled = false;
    QList<fab_file> written;      // paths and what each holds (bytes dropped)
    QStringList failed;           // "Cannot write file ..." texts
    QStringList warnings;         // footprints that could not be read, planes refused ...
    bool ok() const { return !cancelled && failed.isEmpty(); }
};

// Makes the files of the package (nothing written): the refill, the nets and
// every file in memory. Progress and Cancel through rep.
fab_result make_fab_package(myProject &project, const fab_request &request, reporter &rep);

// Makes and writes the package through the safe write; a file that cannot be
// written is reported through rep and the others are still written.
fab_result write_fab_package(myProject &project, const fab_request &request, reporter &rep);

// Pad nets from the schematics and copper nets by contact (as a refill
// leaves them), and the names the schematics give the nets: what the
// outputs that name nets use.
struct board_net_names;
board_net_names nets_for_output(myProject &project);

// Planes out of date refilled before an output is made: the one place the
// outputs call, so the refill rule lives in one spot. False when cancelled.
bool refill_planes_for_output(myProject &project, reporter &rep, QStringList *warnings = nullptr);
