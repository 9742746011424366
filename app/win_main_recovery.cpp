// Recovery after a crash: the question about a recovery file, opening the
// recovered design, and the text the recovery file is written from.
#include "app/autosave.h"
#include "app/win_main.h"
#include "io/file_format.h"
#include "io/recovery.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QDir>
#include <QFileInfo>
#include <QLocale>

QByteArray win_main::open_file_xml()
{
    app_state &g = globals();
    if (!g.project || g.open_file_type == FILE_NONE)
        return QByteArray();
    collect_info_pages();
    return build_xml(*g.project, g.open_file_type);
}

int win_main::ask_recovery(const recovery_entry &e)
{
    const QString what = e.design.isEmpty() ? e.name : QDir::toNativeSeparators(e.design);
    const QString when = QLocale().toString(e.written, QLocale::ShortFormat);
    const QString text =
        e.design.isEmpty() || !QFileInfo::exists(e.design)
            ? tr("Molvex found a recovery file of %1, written on %2 and never saved.\n\n"
                 "Open the recovered design?")
                  .arg(what, when)
            : tr("Molvex found a recovery file of %1, written on %2, after the file was last saved.\n\n"
                 "Open the recovered design?")
                  .arg(what, when);
    // Escape keeps the recovery file: a key pressed to get rid of the box
    // must never throw the work away.
    return report_ask(text, {tr("Open Recovered"), tr("Discard"), tr("Keep for Later")}, 0, 2,
                      QStringLiteral("Molvex"), report_kind::question);
}

bool win_main::open_recovered(const recovery_entry &e)
{
    const QString design = e.design;
    if (!load_file(e.recovery, design, e.name)) {
        report_warning(tr("The recovery file %1 cannot be read. It is kept.")
                           .arg(QDir::toNativeSeparators(e.recovery)),
                       QStringLiteral("Molvex"));
        if (autosave)
            autosave->keep(e.recovery);
        return false;
    }
    // The recovered design holds work no save holds.
    if (globals().project)
        globals().project->documents_changed = true;
    refresh_modified();
    if (autosave)
        autosave->file_opened(e.recovery);
    return true;
}

void win_main::offer_recoveries()
{
    if (!autosave)
        return;
    const QList<recovery_entry> found = pending_recoveries(globals().recent_files, autosave->recovery_folder());
    for (const recovery_entry &e : found) {
        const int answer = ask_recovery(e);
        if (answer == 0) {
            if (maybe_save() && open_recovered(e))
                return;
        } else if (answer == 1) {
            remove_recovery(e.recovery);
        }
    }
}
