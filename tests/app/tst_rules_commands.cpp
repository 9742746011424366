// The window's electrical-rule commands on the example project: board nets
// on opening and for Select Net, the Realtime DRC dialog, the board's own
// clearances, Insulation Check and its results list.
#include "app/win_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_drc.h"
#include "dialogs/win_drc_results.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "model/units.h"
#include "rules/fill_state.h"
#include "rules/rule_check.h"
#include "example_window.h"
#include "support/test_support.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

struct fixture : example_window {
    fixture() { globals().current_unit = unit_index(QStringLiteral("thou")); }   // lengths are typed in thou
    myDocument *board()
    {
        myGraphicsView *v = show(false);
        return v ? v->document() : nullptr;
    }
};

// Acts on the next win_drc dialog as a user would, then closes it with the
// button given.
class user_at_drc {
public:
    user_at_drc(std::function<void(win_drc *)> act, bool press_ok)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, act, press_ok] {
            auto *d = qobject_cast<win_drc *>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer_.stop();
            title = d->windowTitle();
            act(d);
            (press_ok ? d->b_ok : d->b_cancel)->click();
        });
        timer_.start();
    }
    QString title;

private:
    QTimer timer_;
};

void type_length(layout_length *l, const QString &text)
{
    l->edit()->selectAll();
    QTest::keyClicks(l->edit(), text);
}

int marked_count(const myDocument &doc)
{
    int n = 0;
    for (const myObject *o : doc.scene)
        n += o->marked;
    return n;
}

} // namespace

class tst_rules_commands : public QObject {
    Q_OBJECT
private slots:
    void opening_computes_board_nets();
    void realtime_drc_dialog();
    void insulation_check_marks_pairs();
    void insulation_check_cancelled();
    void results_list_shows_and_zooms();
    void results_list_clean_board();
    void insulation_check_refills_stale_planes();
    void select_net_recomputes_nets();
};

void tst_rules_commands::opening_computes_board_nets()
{
    fixture f;
    QVERIFY(f.ok);
    myDocument *doc = f.board();
    QVERIFY(doc);
    // Every copper track takes the net of the pads it joins.
    int tracks = 0;
    for (const myObject *o : doc->scene) {
        if (o->kind != OBJ_WIRE)
            continue;
        ++tracks;
        QVERIFY(o->net_key > 0);
        QCOMPARE(o->net_key, o->node1->net);
    }
    QVERIFY(tracks > 5);
    // The example's file holds no clearances: 10 thou.
    QCOMPARE(doc->rules, (clearance_values{1000, 1000, 1000}));
    QCOMPARE(globals().drc.realtime, doc->rules);
    QCOMPARE(globals().drc.check, doc->rules);
}

void tst_rules_commands::realtime_drc_dialog()
{
    fixture f;
    QVERIFY(f.ok);
    myDocument *board = f.board();
    QVERIFY(board);
    QVERIFY(!f.w->isWindowModified());
    bool low_enabled_after_uncheck = true, lengths_enabled_after_uncheck = true;
    user_at_drc user([&](win_drc *d) {
        d->c_enable->setChecked(false);
        low_enabled_after_uncheck = d->c_low->isEnabled();
        lengths_enabled_after_uncheck = d->l_line_line->edit()->isEnabled();
        d->c_enable->setChecked(true);
        d->c_low->setChecked(false);
        d->c_low->setChecked(true);
        type_length(d->l_line_line, QStringLiteral("8"));   // thou
        type_length(d->l_via_via, QStringLiteral("12"));
    }, true);
    f.w->a_documents_realtime_drc->trigger();
    QCOMPARE(user.title, QStringLiteral("Realtime DRC"));
    QVERIFY(!low_enabled_after_uncheck);
    QVERIFY(!lengths_enabled_after_uncheck);
    const drc_settings &s = globals().drc;
    QVERIFY(s.realtime_on && s.low_insulation_on);
    QCOMPARE(s.realtime.line_line, 800);
    QCOMPARE(s.realtime.line_via, 1000);
    QCOMPARE(s.realtime.via_via, 1200);
    QCOMPARE(s.check.line_line, 800);
    QCOMPARE(s.check.via_via, 1200);
    // The clearances are the board's: they go into its file.
    QCOMPARE(board->rules, (clearance_values{800, 1000, 1200}));
    QVERIFY(f.w->isWindowModified());

    // Cancel keeps everything.
    user_at_drc canceller([](win_drc *d) {
        d->c_enable->setChecked(false);
        type_length(d->l_line_via, QStringLiteral("30"));
    }, false);
    f.w->a_documents_realtime_drc->trigger();
    QVERIFY(globals().drc.realtime_on);
    QCOMPARE(board->rules, (clearance_values{800, 1000, 1200}));
}

void tst_rules_commands::insulation_check_marks_pairs()
{
    fixture f;
    QVERIFY(f.ok);
    myDocument *doc = f.board();
    QVERIFY(doc);
    QString shown;
    user_at_drc user([&](win_drc *d) {
        shown = d->l_line_line->edit()->text();
        QVERIFY(!d->c_enable && !d->c_low);
        QCOMPARE(d->b_ok->text(), QStringLiteral("Check"));
        type_length(d->l_line_line, QStringLiteral("10"));   // the plane's spacing is 10 thou: not marked
        type_length(d->l_line_via, QStringLiteral("10"));
        type_length(d->l_via_via, QStringLiteral("50"));
    }, true);
    f.w->a_documents_insulation_check->trigger();
    QCOMPARE(user.title, QStringLiteral("Insulation Check"));
    QVERIFY(!shown.isEmpty());
    // The check tells its progress (a dialog when it runs long), after the
    // fill of the example's plane, which opens out of date.
    QCOMPARE(f.state.reporter.progress_labels,
             (QStringList{QStringLiteral("Fill Ground Planes"), QStringLiteral("Insulation Check")}));
    QVERIFY(f.state.reporter.advances > 0);
    QVERIFY(globals().highlight_active);
    // Three footprints have pads of two nets closer than 50 thou.
    QCOMPARE(marked_count(*doc), 6);
    for (const myObject *o : doc->scene)
        QVERIFY(!o->marked || o->kind == OBJ_PAD);
    QCOMPARE(globals().drc.check.line_line, 1000);
    QCOMPARE(globals().drc.check.via_via, 5000);
    QCOMPARE(globals().drc.realtime.via_via, 1000);   // realtime values untouched
    QCOMPARE(doc->rules.via_via, 1000);               // and so are the board's
}

void tst_rules_commands::insulation_check_cancelled()
{
    fixture f;
    QVERIFY(f.ok);
    myDocument *doc = f.board();
    user_at_drc user([](win_drc *d) { type_length(d->l_via_via, QStringLiteral("1")); }, false);
    f.w->a_documents_insulation_check->trigger();
    QCOMPARE(marked_count(*doc), 0);
    QVERIFY(!globals().highlight_active);
    QCOMPARE(globals().drc.check.via_via, 1000);
    QVERIFY(!f.w->findChild<win_drc_results *>());
}

// At 50 thou between pads three footprints break the rule: the list shows
// the three records, its title counts them, a click on a row zooms to the
// pair and selects its footprint, Next and Previous walk the rows.
void tst_rules_commands::results_list_shows_and_zooms()
{
    fixture f;
    QVERIFY(f.ok);
    myDocument *doc = f.board();
    myGraphicsView *view = f.current();
    QVERIFY(doc && view);
    user_at_drc user([](win_drc *d) { type_length(d->l_via_via, QStringLiteral("50")); }, true);
    f.w->a_documents_insulation_check->trigger();
    auto *results = f.w->findChild<win_drc_results *>();
    QVERIFY(results);
    QVERIFY(results->isVisible());
    QVERIFY(!results->isModal());
    const int n = int(results->results().size());
    QCOMPARE(n, 3);
    QCOMPARE(results->windowTitle(), QStringLiteral("Insulation Check: 3 Violation(s)"));
    QCOMPARE(results->list->topLevelItemCount(), n);
    QVERIFY(results->list->isVisible() && !results->l_clean->isVisible());
    for (int i = 0; i < n; ++i) {
        const violation &v = results->results()[size_t(i)];
        QCOMPARE(v.kind, violation::object_pair);
        QCOMPARE(results->list->topLevelItem(i)->text(0), QStringLiteral("Clearance"));
        QCOMPARE(results->list->topLevelItem(i)->text(1), violation_text(v));
        QVERIFY(!results->list->topLevelItem(i)->text(2).isEmpty());
    }

    // A click on the second row.
    view->zoom_to_all();
    const double scale_before = view->transform().m11();
    const violation &second = results->results()[1];
    QTreeWidgetItem *row = results->list->topLevelItem(1);
    const QRect cell = results->list->visualItemRect(row);
    QTest::mouseClick(results->list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    QVERIFY(view->transform().m11() > scale_before * 2);
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    QVERIFY(shown.contains(QPointF(second.position)));
    QVERIFY(shown.contains(QRectF(second.b->bounding_rect)));
    QCOMPARE(doc->selected_components, (QList<myComponent *>{second.a->component}));
    QVERIFY(second.a->selected && second.b->selected);

    // Next goes on to the third row, then wraps to the first; Previous back.
    results->b_next->click();
    QCOMPARE(results->list->indexOfTopLevelItem(results->list->currentItem()), 2);
    QCOMPARE(doc->selected_components, (QList<myComponent *>{results->results()[2].a->component}));
    results->b_next->click();
    QCOMPARE(results->list->indexOfTopLevelItem(results->list->currentItem()), 0);
    results->b_previous->click();
    QCOMPARE(results->list->indexOfTopLevelItem(results->list->currentItem()), 2);
}

// The example board at its own clearances: every net routed, board and
// schematics in step, nothing too close.
void tst_rules_commands::results_list_clean_board()
{
    fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.board());
    user_at_drc user([](win_drc *) {}, true);
    f.w->a_documents_insulation_check->trigger();
    auto *results = f.w->findChild<win_drc_results *>();
    QVERIFY(results);
    QVERIFY(results->isVisible());
    QCOMPARE(results->windowTitle(), QStringLiteral("Insulation Check: 0 Violation(s)"));
    QVERIFY(results->l_clean->isVisible());
    QCOMPARE(results->l_clean->text(), QStringLiteral("No violations."));
    QVERIFY(!results->list->isVisible());
    QVERIFY(!results->b_next->isEnabled() && !results->b_previous->isEnabled());
    // A second run brings the same window back.
    user_at_drc again([](win_drc *) {}, true);
    f.w->a_documents_insulation_check->trigger();
    QCOMPARE(f.w->findChildren<win_drc_results *>().size(), 1);
}

// The regulator's GND pads meet only through its plane. With the planes
// out of date their fill joins nothing, so the plain check would report
// those pads unrouted; Insulation Check checks the board that will be made:
// it refills first, as one undo step, and finds nothing.
void tst_rules_commands::insulation_check_refills_stale_planes()
{
    fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.w->open_file(source_path(QStringLiteral("data/Projects/Regulator_5V.mvx"))));
    QApplication::processEvents();
    myDocument *doc = f.board();
    myGraphicsView *view = f.current();
    QVERIFY(doc && view && globals().project && globals().project->board == doc);
    QVERIFY(!planes_out_of_date(*doc));
    doc->groundplanes_unfilled = true;
    rule_check_options options;
    options.clearances = doc->rules;
    int unrouted = 0;
    for (const violation &v : rule_check(*globals().project, options).violations)
        unrouted += violation_text(v).startsWith(QLatin1String("unrouted GND")) ? 1 : 0;
    QVERIFY(unrouted > 0);
    const int steps = view->undo_stack()->count();

    user_at_drc user([](win_drc *) {}, true);
    f.w->a_documents_insulation_check->trigger();
    auto *results = f.w->findChild<win_drc_results *>();
    QVERIFY(results);
    QCOMPARE(results->windowTitle(), QStringLiteral("Insulation Check: 0 Violation(s)"));
    QVERIFY(!planes_out_of_date(*doc));
    QCOMPARE(view->undo_stack()->count(), steps + 1);
    QCOMPARE(view->undo_stack()->undoText(), QStringLiteral("Fill Ground Planes"));
}

void tst_rules_commands::select_net_recomputes_nets()
{
    fixture f;
    QVERIFY(f.ok);
    myDocument *doc = f.board();
    myGraphicsView *view = qobject_cast<myGraphicsView *>(f.w->current_view());
    QVERIFY(view);
    // Forget every net of the tracks' free nodes.
    myObject *first = nullptr;
    int same_net = 0;
    for (myObject *o : doc->scene)
        if (o->kind == OBJ_WIRE && o->layer == LAYER_COPPER_BOTTOM)
            first = first ? first : o;
    QVERIFY(first);
    const int net = first->net_key;
    for (myObject *o : doc->scene)
        if (o->kind == OBJ_WIRE) {
            same_net += o->net_key == net;
            if (!o->node1->owner)
                o->node1->net = 0;
            if (!o->node2->owner)
                o->node2->net = 0;
        }
    QVERIFY(same_net > 1);
    deselect_all(view);
    first->set_selected(true, doc);
    f.w->a_edit_select_n->trigger();
    QCOMPARE(doc->selection.size(), same_net);
}

QTEST_MAIN(tst_rules_commands)
#include "tst_rules_commands.moc"
