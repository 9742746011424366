/*
 * Measures the board and lays out the job description as indented JSON. board_size_mm supplies the
 * two sizes that the caller stores in gerber_job; gerber_job_text only formats what it is given
 * and lists the files in the order of job.files.
 */
#include "output/gerber_job.h"
#include "model/document.h"
#include "model/object.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

void board_size_mm(const myDocument &board, double &width, double &height)
{
    QRect outline, all;
    for (const myObject *o : board.scene) {
        const QRect r = o->bounding_rect;
        if (r.isEmpty())
            continue;
        all |= r;
        // Pads and vias on the Board layer widen the box of all objects but do not count as board
        // outline.
        if (o->layer == LAYER_BOARD && o->kind != OBJ_PAD && o->kind != OBJ_VIA)
            outline |= r;
    }
    const QRect box = outline.isEmpty() ? all : outline;
    // Coordinates are in 0.00001 inch, so a millimetre is 3937 units: a box 393700 wide gives 100.
    // Without a box the size is 0.
    width = box.isEmpty() ? 0 : box.width() / 3937.0;
    height = box.isEmpty() ? 0 : box.height() / 3937.0;
}

QByteArray gerber_job_text(const gerber_job &job)
{
    // Rounds to a thousandth of a millimetre, so 99.99975 is written as 100.
    auto mm = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    QJsonObject software{{QStringLiteral("Vendor"), QStringLiteral("Molvex")},
                         {QStringLiteral("Application"), QStringLiteral("Molvex")},
                         {QStringLiteral("Version"), job.program_version}};
    QJsonObject header{{QStringLiteral("GenerationSoftware"), software},
                       {QStringLiteral("CreationDate"), job.created}};
    QJsonObject project{{QStringLiteral("Name"), job.project_name},
                        {QStringLiteral("GUID"), QString::fromLatin1(job.guid)},
                        {QStringLiteral("Revision"), job.revision}};
    QJsonObject size{{QStringLiteral("X"), mm(job.width_mm)}, {QStringLiteral("Y"), mm(job.height_mm)}};
    QJsonObject specs{{QStringLiteral("ProjectId"), project},
                      {QStringLiteral("Size"), size},
                      {QStringLiteral("LayerNumber"), job.layer_count},
                      {QStringLiteral("BoardThickness"), job.thickness_mm}};
    QJsonArray files;
    for (const gerber_job_file &f : job.files)
        files.append(QJsonObject{{QStringLiteral("Path"), f.path},
                                 {QStringLiteral("FileFunction"), QString::fromLatin1(f.function)},
                                 {QStringLiteral("FilePolarity"), QString::fromLatin1(f.polarity)}});
    // QJsonObject sorts its keys, so the order here is not the order in the file.
    QJsonObject root{{QStringLiteral("Header"), header},
                     {QStringLiteral("GeneralSpecs"), specs},
                     {QStringLiteral("FilesAttributes"), files}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
