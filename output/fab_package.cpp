/*
 * Builds the fabrication files of a board in memory and then writes them to disk. make_fab_package
 * refills stale planes, works out the nets, and makes the Gerber layers, job file, drill files,
 * part lists, netlist and zip as the request asks, checking for Cancel along the way.
 * write_fab_package takes that result and saves it file by file, so a cancelled run has written
 * nothing. Both stages gather failures as texts and carry on with the remaining files.
 */
#include "output/fab_package.h"
#include "io/safe_write.h"
#include "io/zip_writer.h"
#include "model/document.h"
#include "model/report.h"
#include "output/assembly_bom.h"
#include "output/fab_drills.h"
#include "output/gerber_job.h"
#include "output/gerber_plot.h"
#include "output/ipc356.h"
#include "output/net_names.h"
#include "output/pick_place.h"
#include "rules/board_nets.h"
#include "rules/fill_state.h"
#include "rules/netlist.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("fab_package", text); }

} // namespace

board_net_names nets_for_output(myProject &project)
{
    board_net_names names;
    if (!project.board)
        return names;
    // Each step uses what the ones before left: the netlist is built after the partners are
    // relinked, the pads take their nets from it, and the board nets are recomputed last, once the
    // pads have theirs.
    relink_partners(project);
    const netlist list = build_netlist(project);
    assign_pad_nets(*project.board, list);
    recompute_board_nets(*project.board);
    // A net takes the first name found for it in list order; entries without a name, or with net 0
    // or below, give none.
    for (const netlist_entry &e : list)
        if (e.net > 0 && !e.name.isEmpty() && !names.names.contains(e.net))
            names.names.insert(e.net, e.name);
    return names;
}

bool refill_planes_for_output(myProject &project, reporter &rep, QStringList *warnings)
{
    myDocument *board = project.board;
    if (!board || !planes_out_of_date(*board))
        return true;
    const std::unique_ptr<progress> shown = rep.start_progress(tr("Filling ground planes"));
    const output_fill how = refill_for_output(&project, *board, rep,
                                              [&](qint64 done, qint64 total) { return shown->advance(done, total); });
    // Sketched planes only add a warning and the run goes on; Cancel alone makes the result false.
    if (how == output_fill::sketched && warnings)
        warnings->append(tr("Ground Planes are only sketched."));
    return how != output_fill::cancelled;
}

fab_result make_fab_package(myProject &project, const fab_request &request, reporter &rep)
{
    fab_result result;
    myDocument *board = project.board;
    if (!board)
        return result;
    // Refilling comes before the nets and layers are read, so that both see the refilled planes.
    if (!refill_planes_for_output(project, rep, &result.warnings)) {
        result.cancelled = true;
        return result;
    }
    const board_net_names names = nets_for_output(project);
    // One instant serves the whole package, so its files agree on their creation date.
    const QDateTime when = request.created.isValid() ? request.created : QDateTime::currentDateTime();
    // Fixing the offset makes the ISO text carry its zone; a plain local time would be written
    // without one.
    const QString created = when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
    const QString base = request.directory + QLatin1Char('/') + request.name;
    const std::unique_ptr<progress> shown = rep.start_progress(tr("Writing the fabrication package"));
    const QList<int> layers = request.gerber ? gerber_layers() : QList<int>();
    // The five are drills, placement, bill of materials, netlist and zip. With neither placement
    // nor bom asked for, one step is passed over, and the last advance still brings the progress
    // to its end.
    const int steps = layers.size() + 5;
    int step = 0;
    auto next = [&]() {
        if (shown->advance(step++, steps))
            return true;
        result.cancelled = true;
        return false;
    };

    gerber_job job;
    job.program_version = request.program_version;
    job.created = created;
    job.project_name = request.name;
    job.guid = gerber_project_guid(request.name);
    job.revision = QStringLiteral("1");
    board_size_mm(*board, job.width_mm, job.height_mm);
    if (request.gerber) {
        gerber_options options;
        options.program_version = request.program_version;
        options.attributes = request.attributes;
        options.project_name = request.name;
        options.revision = job.revision;
        options.created = when;
        // The options keep only a pointer, so names must live until the last layer is plotted.
        options.nets = &names;
        for (int layer : layers) {
            if (!next())
                return result;
            fab_file f;
            f.path = base + QLatin1Char('_') + layer_key(layer) + QStringLiteral(".gbr");
            f.what = QString::fromLatin1(gerber_file_function(layer, false));
            QString why;
            if (!write_gerber_layer(*board, layer, options, f.bytes, &why)) {
                // A layer that fails is left out of the job file too, since continue skips both
                // appends.
                result.failed.append(tr("Cannot write file %1:\n%2").arg(f.path, why));
                continue;
            }
            job.files.append({QFileInfo(f.path).fileName(), gerber_file_function(layer, false),
                              gerber_file_polarity(layer)});
            result.written.append(f);
        }
        result.written.append(fab_file{base + QStringLiteral(".gbrjob"), tr("Gerber job"), gerber_job_text(job)});
    }
    if (!next())
        return result;
    if (request.drills) {
        const fab_hole_sets holes = collect_fab_holes(*board);
        if (!holes.plated.isEmpty())
            result.written.append(fab_file{base + QStringLiteral("-PTH.drl"), tr("Plated holes"),
                                           write_fab_drill_file(holes.plated, true, request.program_version, created)});
        if (!holes.unplated.isEmpty())
            result.written.append(fab_file{base + QStringLiteral("-NPTH.drl"), tr("Unplated holes"),
                                           write_fab_drill_file(holes.unplated, false, request.program_version, created)});
    }
    if (!next())
        return result;
    if (request.placement || request.bom) {
        // Both part files are made from the same rows, so placement_rows runs, and adds its
        // warnings, once.
        const QVector<placement_row> rows =
            placement_rows(*board, library_footprint_pads(request.footprint_folder), &result.warnings);
        if (request.placement)
            result.written.append(fab_file{base + QStringLiteral("-cpl.csv"), tr("Pick and place"), placement_csv(rows)});
        if (!next())
            return result;
        if (request.bom)
            result.written.append(fab_file{base + QStringLiteral("-bom.csv"), tr("Bill of materials"),
                                           assembly_bom_csv(assembly_bom_rows(rows))});
    }
    if (!next())
        return result;
    if (request.netlist)
        result.written.append(fab_file{base + QStringLiteral(".ipc"), tr("Test netlist"),
                                       ipc356_text(ipc356_records(*board, names), request.name,
                                                   request.program_version, created)});
    if (!next())
        return result;
    if (request.zip) {
        // The zip comes last because it packs whatever result.written holds by now, job file
        // included; its own entry is appended only after that.
        zip_writer zip(when);
        bool fits = true;
        for (const fab_file &f : qAsConst(result.written))
            fits = zip.add(QFileInfo(f.path).fileName(), f.bytes) && fits;
        const QString path = base + QStringLiteral("-fab.zip");
        if (fits)
            result.written.append(fab_file{path, tr("Zip of the package"), zip.finish()});
        else
            result.failed.append(tr("Cannot write file %1:\n%2").arg(path, tr("The package is too large for a zip file.")));
    }
    shown->advance(steps, steps);
    return result;
}

fab_result write_fab_package(myProject &project, const fab_request &request, reporter &rep)
{
    fab_result made = make_fab_package(project, request, rep);
    if (made.cancelled)
        return made;
    fab_result out;
    out.warnings = made.warnings;
    out.failed = made.failed;
    for (fab_file &f : made.written) {
        QString why;
        if (!write_file_safely(f.path, f.bytes, &why)) {
            const QString text = tr("Cannot write file %1:\n%2").arg(f.path, why);
            rep.show(report_kind::warning, QStringLiteral("Molvex"), text);
            out.failed.append(text);
            continue;
        }
        // The contents are released as soon as they are on disk; the returned entry keeps the path
        // and description.
        f.bytes.clear();
        f.bytes.squeeze();
        out.written.append(f);
    }
    // Only failures of the making stage are shown here. Write failures were shown in the loop
    // above, so going over out.failed would show them twice.
    for (const QString &failure : qAsConst(made.failed))
        rep.show(report_kind::warning, QStringLiteral("Molvex"), failure);
    return out;
}
