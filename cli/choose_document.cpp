/*
 * Turns a file path and a choice into the document a command works on. One route, open_document,
 * reads the file, lets a chooser pick, and installs project, file type and document in the shared
 * globals(); the other, read_project_board, fills a project its caller owns and does not install
 * it there. Both load the vector font before reading and answer nullptr on failure.
 * refill_before_output takes the open project from the globals, so it fits commands that came
 * through open_document.
 */
#include "cli/choose_document.h"
#include "cli/commands.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include "rules/fill_state.h"
#include "rules/netlist.h"
#include <memory>

// The document named by `which`: its exact name, else its position (from 1)
// in the file's document list; by default the first schematic or board that
// holds something.
myDocument *choose_document(myProject &project, const QString &which, QString &error)
{
    // Only a null string asks for the default; an empty but non-null one is looked up like a name.
    if (which.isNull()) {
        // An empty first sheet (a board-only project) is passed over.
        for (const project_entry &e : project.entries)
            if (e.doc && !e.doc->scene.isEmpty())
                return e.doc;
        // Second pass: when every sheet and board is empty, the first one still serves rather than
        // an error.
        for (const project_entry &e : project.entries)
            if (e.doc)
                return e.doc;
        error = QStringLiteral("The file holds no schematic or board.");
        return nullptr;
    }
    // Names go before positions: with a document called "2" in the file, "2" means that one,
    // wherever it stands. Among equal names the first entry decides.
    for (const project_entry &e : project.entries)
        if (e.name() == which) {
            if (e.doc)
                return e.doc;
            error = QStringLiteral("\"%1\" is an information page, not a schematic or board.").arg(which);
            return nullptr;
        }
    bool ok = false;
    const int index = which.toInt(&ok);
    // Positions count information pages too. With a sheet, an information page and a board, "3" is
    // entries[2], the board, while "2" ends in the error below.
    if (ok && index >= 1 && index <= project.entries.size()) {
        const project_entry &e = project.entries[index - 1];
        if (e.doc)
            return e.doc;
        error = QStringLiteral("Document %1 is an information page, not a schematic or board.").arg(index);
        return nullptr;
    }
    error = QStringLiteral("No document \"%1\" in the file.").arg(which);
    return nullptr;
}


myDocument *first_board(myProject &project, QString &error)
{
    for (const project_entry &e : project.entries)
        if (e.doc && !e.doc->is_schematic)
            return e.doc;
    error = QStringLiteral("The file holds no board.");
    return nullptr;
}

myDocument *open_document(const QString &file, const QString &which)
{
    return open_document(file, [&which](myProject &project, QString &error) {
        return choose_document(project, which, error);
    });
}

myDocument *open_document(const QString &file, const document_chooser &choose)
{
    app_state &g = globals();
    if (!load_vector_font()) {
        cli_fail(QStringLiteral("Can't load internal vector font in:\n%1").arg(g.vector_font_dir));
        return nullptr;
    }
    auto project = std::make_unique<myProject>();
    int type = FILE_NONE;
    if (!read_file(file, *project, type))
        return nullptr;
    QString error;
    myDocument *doc = choose(*project, error);
    if (!doc) {
        cli_fail(error);
        return nullptr;
    }
    // The globals change only once a document is chosen, so a failed read or choice leaves the
    // open project in place. Moving the unique_ptr hands over ownership without moving the project
    // itself, so doc stays valid.
    g.open_file_type = type;
    g.project = std::move(project);
    g.current_document = doc;
    if (type == FILE_PROJECT)
        g.project->number_pages(labelling_date());
    return doc;
}

myDocument *read_project_board(const QString &path, myProject &project)
{
    if (!load_vector_font()) {
        cli_fail(QStringLiteral("Can't load internal vector font in:\n%1").arg(globals().vector_font_dir));
        return nullptr;
    }
    int type = FILE_NONE;
    if (!read_file(path, project, type))
        return nullptr;
    if (type != FILE_PROJECT || !project.board) {
        cli_fail(QStringLiteral("The file %1 holds no board.").arg(path));
        return nullptr;
    }
    relink_partners(project);
    return project.board;
}

bool refill_before_output(myDocument &board, bool warn_sketched)
{
    if (board.is_schematic)
        return true;
    app_state &g = globals();
    reporter &rep = current_reporter();
    const std::unique_ptr<progress> shown = report_progress(QStringLiteral("Filling ground planes"));
    // The callback passes on what advance() answers; it captures by reference, which holds because
    // shown lives until this function returns.
    const output_fill how = refill_for_output(g.project.get(), board, rep,
                                              [&](qint64 done, qint64 total) { return shown->advance(done, total); });
    if (how == output_fill::sketched && warn_sketched)
        rep.show(report_kind::warning, QStringLiteral("Warning"), QStringLiteral("Ground Planes are only sketched."));
    return how != output_fill::cancelled;
}
