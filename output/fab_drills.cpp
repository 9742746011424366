/*
 * Sorts the through holes of a board into plated and unplated lists, each hole carrying its
 * function text, and writes one list as an Excellon file. The function text passes on to
 * excellon_writer, which keeps tools of different functions apart.
 */
#include "output/fab_drills.h"
#include "model/document.h"
#include "model/object.h"
#include "output/excellon_writer.h"
#include "output/gerber_writer.h"

bool hole_is_unplated(const myObject &o)
{
    if (o.kind != OBJ_PAD || o.layer == o.layer_to)
        return false;
    if (o.width > o.drill)
        return false;
    // A round pad is judged by its width alone; a rectangle 30 wide and 60 high over a drill of 40
    // stays plated.
    return o.shape == PAD_ROUND ? true : o.height <= o.drill;
}

fab_hole_sets collect_fab_holes(const myDocument &doc)
{
    fab_hole_sets out;
    for (const myObject *o : doc.scene) {
        if ((o->kind != OBJ_PAD && o->kind != OBJ_VIA) || o->layer == o->layer_to)
            continue;
        fab_hole h;
        h.drill = o->drill;
        h.x = o->node1 ? o->node1->x : o->x1;
        h.y = o->node1 ? o->node1->y : o->y1;
        if (hole_is_unplated(*o)) {
            h.function = "NonPlated,NPTH,ComponentDrill";
            out.unplated.append(h);
        } else {
            h.function = o->kind == OBJ_VIA ? "Plated,PTH,ViaDrill" : "Plated,PTH,ComponentDrill";
            out.plated.append(h);
        }
    }
    return out;
}

QByteArray write_fab_drill_file(const QVector<fab_hole> &holes, bool plated, const QString &program_version,
                                const QString &created)
{
    excellon_writer w("\n");
    w.header_comment("#@! TF.GenerationSoftware,Molvex,Molvex," + gerber_attribute_field(program_version));
    w.header_comment("#@! TF.CreationDate," + created.toLatin1());
    w.header_comment(plated ? "#@! TF.FileFunction,Plated,1,2,PTH" : "#@! TF.FileFunction,NonPlated,1,2,NPTH");
    w.header_comment("#@! TF.FilePolarity,Positive");
    for (const fab_hole &h : holes)
        w.add_hole(h.drill, h.x, -qint64(h.y), h.function);
    // y is widened before it is negated, since the smallest int has no positive counterpart.
    return w.text();
}
