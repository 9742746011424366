// Fuzz target of the whole way from a file to the outputs: each input is the
// XML text of a project, opened as File > Open opens it; its board then gets
// its nets and its ground planes filled, the Insulation Check, a Gerber file
// of every layer, the drill file of every span, the bill of materials and
// Report NC of every sheet, all in memory. Steps that refuse the design say
// so through the reporter; none may crash, hang or leak.
#include "fuzz_support.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "output/bill_of_materials.h"
#include "output/drill_files.h"
#include "output/gerber_plot.h"
#include "rules/insulation.h"
#include "rules/netlist.h"
#include "rules/report_nc.h"
#include <QSettings>
#include <memory>

namespace {
std::unique_ptr<design_settings> start_settings;
QSettings *defaults = nullptr;

// Long work gives up after a bounded number of steps: a huge plane or a
// board of many objects is not a finding, only a slow input.
bool bounded(qint64 done, qint64)
{
    return done < 200000;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start();
    defaults = new QSettings(fuzz::scratch().filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    start_settings = std::make_unique<design_settings>(globals().settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    app_state &g = globals();
    g.settings = *start_settings;
    fuzz::collect().messages.clear();
    auto project = std::make_unique<myProject>();
    int type = FILE_NONE;
    read_options options;
    options.general_defaults = defaults;
    if (!read_xml(fuzz::bytes_of(data, size), QStringLiteral("fuzz.mvx"), read_mode::open, project.get(), nullptr,
                  type, options)
        || type != FILE_PROJECT) {
        g.settings = *start_settings;
        return 0;
    }
    myProject &p = *project;
    relink_partners(p);
    if (p.board) {
        myDocument &board = *p.board;
        g.open_file_type = FILE_PROJECT;
        g.current_document = &board;
        bool cancelled = false;
        (void)refill_board(p, fuzz::collect(), bounded, &cancelled);
        const insulation_result r = insulation_check(board, clearance_values(), bounded);
        for (const violation &v : r.violations)
            (void)violation_text(v);
        gerber_options go;
        go.program_version = QStringLiteral("1");
        for (const int layer : gerber_layers()) {
            QByteArray out;
            QString why;
            if (!write_gerber_layer(board, layer, go, out, &why))
                fuzz::check(out.isEmpty() && !why.isEmpty());
        }
        go.board_and_drills = true;
        QByteArray outline;
        (void)write_gerber_layer(board, LAYER_BOARD, go, outline);
        for (const drill_span &span : collect_drill_spans(board, false))
            (void)write_drill_file(span);
    }
    for (bool grouped : {false, true}) {
        QVector<bom_row> rows = bill_of_materials(p, grouped);
        sort_bom_rows(rows, 0, true);
        (void)bom_export_text(rows);
    }
    const netlist list = build_netlist(p);
    for (myDocument *sheet : schematics_in_tab_order(p))
        (void)not_connected_text(not_connected_lines(*sheet, list));
    g.current_document = nullptr;
    g.open_file_type = FILE_NONE;
    g.settings = *start_settings;
    return 0;
}
