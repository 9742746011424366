/*
 * Runs the board's checks in turn and gathers their records in one list. The clearance result
 * starts that list, unrouted and parity records are appended, and the appended ones then get their
 * objects marked. The netlist is built at most once and serves both net naming and parity.
 */
#include "rules/rule_check.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/netlist.h"
#include "rules/parity.h"
#include "rules/unrouted.h"
#include <QHash>

insulation_result rule_check(myProject &project, const rule_check_options &options, const progress_callback &progress)
{
    insulation_result result;
    myDocument *board = project.board;
    if (!board)
        return result;
    relink_partners(project);
    // Net names come from the schematics only when the pad nets do too.
    const bool named = options.unrouted && !options.keep_pad_nets;
    netlist list;
    if (options.parity || named)
        list = build_netlist(project);
    result = insulation_check(*board, options.clearances, progress, options.keep_pad_nets);
    if (result.cancelled)
        return result;
    const size_t first_new = result.violations.size();
    if (options.unrouted) {
        QHash<int, QString> by_net;
        pad_net_names names;
        for (const netlist_entry &e : list)
            if (named && e.net > 0 && !e.name.isEmpty() && !by_net.contains(e.net))
                by_net.insert(e.net, e.name);
        // A second pass, because the entry holding a pad may come before the one that has the
        // name: if net 4 is first named in its third entry, a pad in its first still gets that
        // name.
        for (const netlist_entry &e : list)
            if (named && e.pad && by_net.contains(e.net))
                names.insert(e.pad, by_net.value(e.net));
        for (violation &v : unrouted_violations(*board, names))
            result.violations.push_back(std::move(v));
    }
    if (options.parity)
        for (violation &v : parity_violations(project, list))
            result.violations.push_back(std::move(v));
    // Records before first_new come from the clearance run, which marks its own.
    for (size_t i = first_new; i < result.violations.size(); ++i) {
        const violation &v = result.violations[i];
        if (v.a)
            v.a->marked = true;
        if (v.b)
            v.b->marked = true;
        if (v.part_a && (v.kind == violation::missing_component || v.kind == violation::footprint_link))
            for (myObject *o : v.part_a->objects)
                if (o)
                    o->marked = true;
    }
    return result;
}
