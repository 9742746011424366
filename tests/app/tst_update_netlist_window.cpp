// Update Netlist in the window on the example project: the plane filled, the
// report shown, new footprints placed above the board, one history entry that
// Undo takes back, and the same design as molvex-cli update-netlist.
#include "app/win_main.h"
#include "dialogs/win_report.h"
#include "edit/design_form.h"
#include "edit/my_graphics_view.h"
#include "io/file_format.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/netlist.h"
#include "rules/sheet_builder.h"
#include "example_window.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

namespace {

// Reads the next report dialog and closes it with its "Ok" button.
class report_reader {
public:
    report_reader()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *d = qobject_cast<win_report *>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer_.stop();
            title = d->windowTitle();
            for (int i = 0; i < d->list->count(); ++i) {
                lines.append(d->list->item(i)->text());
                icons.append(icon_name(d->list->item(i)->icon()));
            }
            summary = d->summary->text();
            ratsnest = d->ratsnest_label->text();
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Ok"))
                    b->click();
        });
        timer_.start();
    }
    QString title, summary, ratsnest;
    QStringList lines;
    QStringList icons;   // "information", "warning", "error" or "" per line

    static QString icon_name(const QIcon &icon)
    {
        if (icon.isNull())
            return QString();
        const QImage shown = icon.pixmap(24, 22).toImage();
        for (const char *name : {"information", "warning", "error"}) {
            const QIcon known(QStringLiteral(":/Resources/%1.png").arg(QLatin1String(name)));
            if (known.pixmap(24, 22).toImage() == shown)
                return QLatin1String(name);
        }
        return QStringLiteral("?");
    }

private:
    QTimer timer_;
};

// The board's form with pad partners and every net recomputed, as any later
// command would see it.
QStringList settled_form(myProject &project)
{
    relink_partners(project);
    recompute_board_nets(*project.board);
    return design_form::of(*project.board);
}

myComponent *schematic_part(myProject &project, const QString &ident)
{
    for (myDocument *d : project.schematics)
        for (myComponent *c : d->components)
            if (c->ident == ident)
                return c;
    return nullptr;
}

} // namespace

class tst_update_netlist_window : public QObject {
    Q_OBJECT
private slots:
    void update_undo_and_cli();
    void cancel_leaves_the_board();
    void reopened_board_shows_its_ratsnest();
};

void tst_update_netlist_window::update_undo_and_cli()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(false);
    QVERIFY(view);
    myDocument *board = view->document();
    myProject &project = *globals().project;
    myObject *plane = nullptr;
    for (myObject *o : board->scene)
        if (o->kind == OBJ_GROUNDPLANE)
            plane = o;
    QVERIFY(plane);

    // The first update fills the plane and has nothing to report.
    {
        report_reader r;
        f.w->documents_update_netlist();
        QCOMPARE(r.title, QStringLiteral("Report"));
        QCOMPARE(r.lines.value(0), QStringLiteral("Netlist updated successfully"));
        QCOMPARE(r.icons.value(0), QStringLiteral("information"));
        QCOMPARE(r.lines.mid(1), (QStringList{"-------------------------", "0 Warning(s), 0 Error(s)"}));
        QCOMPARE(r.summary, QStringLiteral("8 Pad(s), 0 Via(s), 3 Net(s)"));
        QCOMPARE(r.ratsnest, QStringLiteral("0 Active Ratsnests(s), 5 Wired Ratsnests(s)"));
    }
    QVERIFY(!plane->fill_lines.isEmpty());
    QVERIFY(!board->groundplanes_unfilled);
    QCOMPARE(view->undo_stack()->count(), 1);
    QCOMPARE(view->undo_stack()->text(0), QStringLiteral("Update Netlist"));

    // A library part placed on the schematic (its pin 2 on GND) and C1 given
    // another footprint.
    myDocument *sheet_doc = project.schematics.first();
    sheet s{*sheet_doc};
    myComponent *r9 = s.component(50, QStringLiteral("R9"));
    r9->value = QStringLiteral("1k");
    r9->footprint_link = QStringLiteral("Chip/RESC1608X55N.pff");
    node_data *r9_2 = s.node(900000, 110000), *gnd = s.node(900000, 130000);
    for (myObject *o : {s.owned(OBJ_PIN, s.node(900000, 100000), QString(), r9, 1),
                        s.owned(OBJ_PIN, r9_2, QString(), r9, 2), s.owned(OBJ_POWER, gnd, QStringLiteral("GND"))}) {
        o->text_position = 'R';   // as the writer wants it
        o->refresh(sheet_doc);
    }
    s.wire(r9_2, gnd);
    myComponent *c1 = schematic_part(project, QStringLiteral("C1"));
    QVERIFY(c1);
    c1->footprint_link = QStringLiteral("Chip/CAPC1608X90N.pff");

    QTemporaryDir tmp;
    const QString before_path = tmp.filePath(QStringLiteral("before.mvx"));
    QVERIFY(write_file(before_path, project, FILE_PROJECT));
    QRect content;
    for (const myObject *o : board->scene)
        content = content.united(o->bounding_rect);
    const QStringList before = settled_form(project);

    {
        report_reader r;
        f.w->documents_update_netlist();
        QCOMPARE(r.lines.mid(0, 3), (QStringList{"Removed C1.", "Added C1.", "Added R9."}));
        // Additions are information; the removal (its tracks go too) warns.
        QCOMPARE(r.icons.mid(0, 3), (QStringList{"warning", "information", "information"}));
        QCOMPARE(r.lines.value(4), QStringLiteral("1 Warning(s), 0 Error(s)"));
    }
    QCOMPARE(view->undo_stack()->count(), 2);
    QVERIFY(!view->ratsnest_lines.empty());   // R9's GND pad is not wired yet
    for (const QString &ident : {QStringLiteral("C1"), QStringLiteral("R9")}) {
        const myComponent *fp = nullptr;
        for (const myComponent *c : board->components)
            if (c->ident == ident)
                fp = c;
        QVERIFY2(fp, qPrintable(ident));
        QVERIFY2(fp->bounding_rect.bottom() < content.top(), qPrintable(ident));   // above the board
    }
    // Fields the file does not keep (a polyline's x1) are left out by
    // comparing what both save.
    const QString window_path = tmp.filePath(QStringLiteral("window.mvx"));
    QVERIFY(write_file(window_path, project, FILE_PROJECT));
    myProject from_window;
    int type = 0;
    QVERIFY(read_file(window_path, from_window, type));
    const QStringList updated = settled_form(from_window);

    // molvex-cli makes the same design from the same file.
    const QString out = tmp.filePath(QStringLiteral("after.mvx"));
    const cli_result cli = run_molvex_cli({QStringLiteral("update-netlist"), before_path, out},
                                          source_path(QStringLiteral("data")));
    QVERIFY2(cli.code == 0, qPrintable(cli.err + QString::fromUtf8(cli.out)));
    QVERIFY(cli.out.contains("Added R9."));
    myProject from_cli;
    QVERIFY(read_file(out, from_cli, type));
    const QStringList cli_form = settled_form(from_cli);
    QVERIFY2(cli_form == updated, qPrintable(design_form::first_difference(cli_form, updated)));

    // One Undo takes the whole update back.
    view->undo_stack()->undo();
    const QStringList undone = settled_form(project);
    QVERIFY2(undone == before, qPrintable(design_form::first_difference(undone, before)));
    // The next paint finds the ratsnest stale and recomputes it: R9 is gone.
    QVERIFY(board->ratsnest_stale);
    view->viewport()->repaint();
    QVERIFY(!board->ratsnest_stale);
    QVERIFY(view->ratsnest_lines.empty());
}

// Cancel in the progress (here during the fill) leaves the board as it was:
// no history entry, no report, the old fill.
void tst_update_netlist_window::cancel_leaves_the_board()
{
    example_window f;
    QVERIFY(f.ok);
    myGraphicsView *view = f.show(false);
    QVERIFY(view);
    myProject &project = *globals().project;
    myComponent *c1 = schematic_part(project, QStringLiteral("C1"));
    QVERIFY(c1);
    c1->footprint_link = QStringLiteral("Chip/CAPC1608X90N.pff");   // removed and added before the fill
    myDocument *board = view->document();
    const QStringList before = settled_form(project);
    QList<QPolygon> fills;
    for (const myObject *o : board->scene)
        fills.append(o->fill_lines);
    const bool unfilled = board->groundplanes_unfilled;

    scripted_reporter rep;
    rep.cancel_after = 5;
    reporter_guard guard(&rep);
    QTimer never;   // a report dialog would fail the test by blocking; none may come
    never.setInterval(5);
    bool dialog_shown = false;
    QObject::connect(&never, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<win_report *>(QApplication::activeModalWidget())) {
            dialog_shown = true;
            d->reject();
        }
    });
    never.start();
    f.w->documents_update_netlist();
    QVERIFY(!dialog_shown);
    QCOMPARE(rep.progress_labels, QStringList{"Update Netlist"});
    QVERIFY(rep.advances > 4);   // past the four reads: C1 was replaced already
    QCOMPARE(view->undo_stack()->count(), 0);
    const QStringList after = settled_form(project);
    QVERIFY2(after == before, qPrintable(design_form::first_difference(after, before)));
    QList<QPolygon> fills_after;
    for (const myObject *o : board->scene)
        fills_after.append(o->fill_lines);
    QCOMPARE(fills_after, fills);
    QCOMPARE(board->groundplanes_unfilled, unfilled);
}

void tst_update_netlist_window::reopened_board_shows_its_ratsnest()
{
    // The example with its tracks taken up: a board that still needs routing.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("unrouted.mvx"));
    {
        myProject project;
        int type = 0;
        QVERIFY(read_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), project, type));
        myDocument &board = *project.board;
        QList<myObject *> tracks;
        for (myObject *o : board.scene)
            if (o->kind == OBJ_WIRE)
                tracks.append(o);
        QVERIFY(!tracks.isEmpty());
        for (myObject *o : tracks) {
            o->node1->connections.removeAll(o);
            o->node2->connections.removeAll(o);
            board.scene.remove(o);
        }
        QVERIFY(write_file(path, project, type));
    }
    example_window f;
    QVERIFY(f.ok);
    QVERIFY(f.w->open_file(path));
    QApplication::processEvents();
    // Shown: the lines are there before any netlist update.
    myGraphicsView *view = f.show(false);
    QVERIFY(view);
    view->viewport()->repaint();
    QVERIFY(!view->ratsnest_lines.empty());
    QVERIFY(!view->document()->ratsnest_stale);
    QCOMPARE(view->undo_stack()->count(), 0);
}

QTEST_MAIN(tst_update_netlist_window)
#include "tst_update_netlist_window.moc"
