#pragma once
// What the benchmarks on the shared boards pick to work on.
#include "model/component.h"
#include "model/document.h"
#include "io/file_format.h"
#include "model/report.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"
#include <QFile>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <QRect>
#include <cmath>

// The component whose anchor lies nearest the middle of the anchors of all
// (nullptr on a board without components).
inline myComponent *middle_component(const myDocument &doc)
{
    QRect extent;
    for (const myComponent *c : doc.components)
        extent = extent.united(QRect(c->anchor, QSize(1, 1)));
    myComponent *middle = nullptr;
    double best = 1e300;
    for (myComponent *c : doc.components) {
        const double d = std::hypot(double(c->anchor.x()) - extent.center().x(),
                                    double(c->anchor.y()) - extent.center().y());
        if (d < best) {
            best = d;
            middle = c;
        }
    }
    return middle;
}

// A benchmark project read from dir (boards_dir() of benchmark_main.h), or
// nullptr when it cannot be read or holds no board.
inline std::unique_ptr<myProject> read_bench_project(const QString &dir, const char *name)
{
    auto p = std::make_unique<myProject>();
    int type = 0;
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (!QFile::exists(path) || !read_file(path, *p, type) || !p->board)
        return nullptr;
    return p;
}

// A shared benchmark board, read once and kept for all rows; its footprints
// have no schematic partner, so the pad nets read from the file are kept.
// nullptr when it cannot be read.
inline myDocument *shared_board(const QString &dir, const char *name)
{
    static std::map<std::string, std::unique_ptr<myProject>> loaded;
    auto &p = loaded[name];
    if (!p) {
        p = read_bench_project(dir, name);
        if (!p)
            return nullptr;
        recompute_board_nets(*p->board, true);
    }
    return p->board;
}

// A shared benchmark project (the -project boards: footprints with their
// schematic partners), read once and kept for all rows, as shipped or with
// its ground planes filled from the schematics' netlist (the state every
// output and check works on). nullptr when it cannot be read or filled.
inline myProject *shared_project(const QString &dir, const char *name, bool filled)
{
    static std::map<std::pair<std::string, bool>, std::unique_ptr<myProject>> loaded;
    auto &p = loaded[{name, filled}];
    if (!p) {
        p = read_bench_project(dir, name);
        if (!p)
            return nullptr;
        if (filled) {
            refill_board(*p, current_reporter());
            if (p->board->groundplanes_unfilled)
                p.reset();
        }
    }
    return p.get();
}
