#pragma once
// The walk over a board that feeds the Gerber writer: which objects go into
// the file of a layer, what each one plots, the names of the files of a
// Gerber or board-and-drills run, and their checked writing.
//
// Each object plots what the screen shows of it in Gerber mode: tracks,
// lines and outlines stroked with a round aperture of their pen width,
// filled rectangles, ellipses and polygons as filled regions (rectangles and
// ellipses with their pen outline as well), texts as their font strokes,
// ground planes as the fill lines they hold, pads and vias in their shape.
#include "output/gerber_writer.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class reporter;
struct board_net_names;
struct myDocument;
struct myObject;

struct gerber_options {
    // One file of the board outline with every through hole a filled circle
    // of its drill diameter.
    bool board_and_drills = false;
    // Only objects whose selected flag is set.
    bool only_selected = false;
    // Written in the comment that opens each file.
    QString program_version;
    // Attributes (file function, aperture functions, nets, pads and
    // components on copper) and the form they take; none writes the plain
    // plot.
    gerber_attribute_form attributes = gerber_attribute_form::none;
    // The project the attributes name (its GUID is made from the name) and
    // its revision; the creation date (now when not valid).
    QString project_name;
    QString revision = QStringLiteral("1");
    QDateTime created;
    // Net names for the object attributes; nullptr: every net is "N$" and
    // its number.
    const board_net_names *nets = nullptr;
};

// The file function of a layer's file ("Copper,L1,Top", "Soldermask,Bot",
// "Profile,NP", "Other,Help"; the board-and-drills plot "Other,Drillmap"),
// and its polarity: "Negative" for the solder masks, whose image is where
// the mask is left open, "Positive" for the rest.
QByteArray gerber_file_function(int layer, bool board_and_drills);
QByteArray gerber_file_polarity(int layer);
// The aperture function of what an object plots on a layer: "ViaPad",
// "ComponentPad" (through hole), "SMDPad,CuDef" for pads on any layer;
// "Conductor" for copper tracks, lines, fills, "NonConductor" for texts on
// copper; "Profile" on the Board layer ("Other,Drill" for the holes of the
// board-and-drills plot); "Other,Drawing" elsewhere.
QByteArray gerber_aperture_function(const myObject &o, int layer, bool board_and_drills);
// The project's GUID as the attributes write it: made from its name, so one
// project keeps one GUID.
QByteArray gerber_project_guid(const QString &name);

// The board layers that have a file of their own (Board .. Help), in order.
QList<int> gerber_layers();

// Whether o goes into the file of layer. Wires, polylines, ellipses,
// rectangles, polygons, texts, idents and ground planes on that layer; pads
// and vias whose span holds it, or that are through holes in board-and-drills
// mode; on a mask layer also the pads and vias of the copper layer beside it;
// on a paste layer the pads with copper on that side alone (surface pads,
// no hole), at their copper size, for the stencil. Values, pins, ports and
// power symbols never.
bool gerber_takes(const myObject &o, int layer, const gerber_options &options);

// The aperture an object strokes or flashes with ("C,0.0550", "R,0.0600X0.0400"),
// empty when it plots only regions or nothing.
QByteArray aperture_definition(const myObject &o, bool board_and_drills);

// The blocks of one object.
void write_gerber_object(gerber_writer &writer, const myObject &o, bool schematic, bool board_and_drills);

// One complete file for layer. False when a coordinate or size is beyond the
// number format: *error then gives the reason and out is left empty.
bool write_gerber_layer(const myDocument &doc, int layer, const gerber_options &options, QByteArray &out,
                        QString *error = nullptr);

struct gerber_file {
    int layer;
    QString path;
};

// The files of one run. Board-and-drills: directory/name.gbr for the Board
// layer. Otherwise directory/name_KEY.gbr for each of the given layers.
QList<gerber_file> gerber_file_list(const QList<int> &layers, const QString &directory, const QString &name,
                                    bool board_and_drills);
// The layers whose Gerber flag is set in doc, in order.
QList<int> gerber_flagged_layers(const myDocument &doc);
// The board layers whose file would hold at least one object, in order.
QList<int> gerber_layers_in_use(const myDocument &doc);
// When no layer of doc is flagged for Gerber output (a board not yet
// written this session), flags the layers in use; otherwise leaves the
// user's choice alone.
void flag_gerber_layers_in_use(myDocument &doc);

// Writes every file through the safe write: a file that fails keeps what was
// there, is reported as "Cannot write file %1:\n%2" through rep, and the
// others are still written. written receives the paths written. True when
// every file was written. Long runs show their progress through rep; every
// file is plotted before the first is written, so Cancel writes nothing
// (false, and *cancelled set).
bool write_gerber_files(const myDocument &doc, const QList<gerber_file> &files, const gerber_options &options,
                        reporter &rep, QStringList *written = nullptr, bool *cancelled = nullptr);

// Whether doc holds a ground plane while its planes are only sketched.
bool gerber_planes_sketched(const myDocument &doc);
