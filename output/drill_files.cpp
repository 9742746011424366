/*
 * Sorts the holes of a board by the pair of layers they join and writes one drill file for each
 * pair. write_drill_files runs the whole job: collect the spans, ask before replacing an existing
 * through-hole file, build every content in memory, then write. Questions, progress and errors go
 * through the reporter, and the result lists which files were written and which failed.
 */
#include "output/drill_files.h"
#include "io/safe_write.h"
#include "model/document.h"
#include "model/report.h"
#include "model/settings.h"
#include "output/excellon_writer.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("win_drill", text); }

QString layer_word(int layer, const design_settings &settings)
{
    // "CopperTop" is shortened to "Top" for the file name. A layer outside the table is named by
    // its number, which also keeps the array access in range.
    QString key = layer >= 0 && layer < layer_count ? settings.layers[layer].key : QString::number(layer);
    return key.remove(QStringLiteral("Copper"));
}
} // namespace

QString drill_no_holes_message()
{
    return tr("No holes to drill.");
}

QVector<drill_span> collect_drill_spans(const myDocument &doc, bool only_selected)
{
    QVector<drill_span> spans;
    int last = -1;   // index of the span of the previous hole: holes come in runs
    for (const myObject *o : doc.scene) {
        if (o->kind != OBJ_PAD && o->kind != OBJ_VIA)
            continue;
        // A pad or via that starts and ends on the same layer passes through nothing, so it has no
        // hole.
        if (o->layer == o->layer_to || (only_selected && !o->selected))
            continue;
        // Ordering the two layers puts a hole given as 8 to 7 into the same span as one given as 7
        // to 8.
        const int from = std::min(o->layer, o->layer_to);
        const int to = std::max(o->layer, o->layer_to);
        // The search through all spans runs only when the pair differs from the previous hole's.
        // last is reset first because the loop uses it as its "not found yet" condition.
        if (last < 0 || spans[last].from != from || spans[last].to != to) {
            last = -1;
            for (int i = 0; i < spans.size() && last < 0; ++i)
                if (spans[i].from == from && spans[i].to == to)
                    last = i;
            if (last < 0) {
                last = spans.size();
                spans.append(drill_span{from, to, {}});
            }
        }
        // An attached node decides the position; the object's own x1 and y1 count only without
        // one.
        const bool anchored = o->node1 != nullptr;
        spans[last].holes.append(drill_hole{o->drill, anchored ? o->node1->x : o->x1, anchored ? o->node1->y : o->y1});
    }
    return spans;
}

QByteArray write_drill_file(const drill_span &span)
{
    excellon_writer writer;
    for (const drill_hole &h : span.holes)
        writer.add_hole(h.drill, h.x, -qint64(h.y));
    return writer.text();
}

QString drill_file_name(const QString &directory, const QString &root, int from, int to,
                        const design_settings &settings)
{
    return directory + QLatin1Char('/') + root + QLatin1String("_from_") + layer_word(from, settings)
           + QLatin1String("_to_") + layer_word(to, settings) + QLatin1String(".drl");
}

drill_result write_drill_files(const myDocument &doc, const drill_request &request,
                               const design_settings &settings, reporter &rep)
{
    // status is set only on the early returns. Once writing starts it keeps its initial value even
    // if a file fails, so callers have to look at failed as well.
    drill_result result;
    const QVector<drill_span> spans = collect_drill_spans(doc, request.only_selected);
    if (spans.isEmpty()) {
        result.status = drill_result::no_holes;
        return result;
    }
    // The name is built with the top layer first, as spans are ordered, so it can be compared with
    // the names written below.
    const QString through = drill_file_name(request.directory, request.root, LAYER_COPPER_TOP,
                                            LAYER_COPPER_BOTTOM, settings);
    const bool through_exists = QFileInfo::exists(through);
    if (through_exists) {
        const int answer = rep.ask(report_kind::warning, QStringLiteral("Molvex"),
                                   tr("All %1 previous drill file(s) will be deleted. Proceed?").arg(1),
                                   {tr("&Yes"), tr("&No")}, 0, 1);
        // Only the first button, Yes, continues; any other answer leaves the disk untouched.
        if (answer != 0) {
            result.status = drill_result::declined;
            return result;
        }
    }
    // Every file is made before the first is written, so Cancel changes nothing on disk.
    const std::unique_ptr<progress> shown = rep.start_progress(tr("Writing drill files"));
    QVector<QByteArray> contents;
    for (const drill_span &span : spans) {
        // contents.size() is the number of files built so far, and a false return means the user
        // cancelled.
        if (!shown->advance(contents.size(), spans.size())) {
            result.status = drill_result::cancelled;
            return result;
        }
        contents.append(write_drill_file(span));
    }
    // The return value is ignored on purpose: from here on cancelling has no effect, and the set
    // of files is written to the end.
    shown->advance(spans.size(), spans.size());
    const QString cannot_write = tr("Cannot write file %1:\n%2");
    bool through_replaced = false;
    for (int i = 0; i < spans.size(); ++i) {
        const drill_span &span = spans[i];
        const QString name = drill_file_name(request.directory, request.root, span.from, span.to, settings);
        QString why;
        // A failed file is reported and the loop goes on, so one bad name does not hold back the
        // other spans.
        if (write_file_safely(name, contents[i], &why)) {
            result.written.append(name);
            through_replaced = through_replaced || name == through;
        } else {
            result.failed.append(name);
            rep.show(report_kind::warning, QStringLiteral("Molvex"), cannot_write.arg(name, why));
        }
    }
    // The old through-hole file goes only once everything new is on disk.
    if (through_exists && !through_replaced && result.failed.isEmpty()) {
        QFile old(through);
        if (!old.remove()) {
            result.failed.append(through);
            rep.show(report_kind::warning, QStringLiteral("Molvex"), cannot_write.arg(through, old.errorString()));
        }
    }
    return result;
}
