// Document > Fill Ground Planes in the window: one history entry that
// changes nothing but the fill and the pad nets, undo and redo bringing the
// fill back with the geometry, the status-bar note, the refill before the
// Gerber output (and Cancel writing nothing), and the click on a plane.
#include "app/win_main.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_gerber.h"
#include "edit/my_graphics_view.h"
#include "edit/selection.h"
#include "edit/undo_commands.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "rules/fill_state.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

template <class T>
void when_open(const std::function<void(T &)> &act, bool *seen)
{
    QTimer::singleShot(0, [act, seen] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            *seen = true;
            act(*d);
        } else {
            when_open<T>(act, seen);
        }
    });
}

// The example project open in a window, its board current, in a folder of
// its own so the plots land there.
struct fixture {
    test_state state;
    QTemporaryDir dir;
    std::unique_ptr<win_main> w;
    myDocument *board = nullptr;
    myGraphicsView *view = nullptr;
    myObject *plane = nullptr;

    fixture()
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        const QString path = dir.filePath(QStringLiteral("demo.mvx"));
        QFile::copy(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), path);
        if (!w->open_file(path))
            return;
        for (int i = 0; i < w->tabs->count(); ++i)
            if (w->document_kind(i) == DOC_BOARD)
                w->tabs->setCurrentIndex(i);
        board = globals().current_document;
        view = qobject_cast<myGraphicsView *>(w->current_view());
        for (myObject *o : board->scene)
            if (o->kind == OBJ_GROUNDPLANE && !plane)
                plane = o;
        w->show();
    }
    QStringList idents() const
    {
        QStringList out;
        for (const myComponent *c : board->components)
            out << c->ident;
        return out;
    }
    // Output > Gerber of the plane's layer alone, Ok pressed.
    bool plot()
    {
        bool seen = false;
        const int layer = plane->layer;
        for (int l = 0; l < layer_count; ++l)
            board->layer_state[l][2] = l == layer ? 1 : 0;
        when_open<win_gerber>([](win_gerber &d) { QTest::mouseClick(d.b_ok, Qt::LeftButton); }, &seen);
        w->a_output_gerber->trigger();
        return seen;
    }
    // The plotted files without their creation date, which differs
    // whenever two plots fall into different seconds.
    QMap<QString, QByteArray> plots() const
    {
        QMap<QString, QByteArray> out;
        for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("*.gbr")})) {
            QFile file(dir.filePath(f));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray kept;
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.contains("CreationDate"))
                    kept += line + '\n';
            out.insert(f, kept);
        }
        return out;
    }
};

} // namespace

class tst_fill_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fill_is_one_step_with_undo_and_redo();
    void gerber_refills_first();
    void cancel_writes_nothing();
    void click_prefers_what_lies_on_the_plane();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_fill_commands::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_fill_commands::fill_is_one_step_with_undo_and_redo()
{
    fixture f;
    QVERIFY(f.board && f.plane && f.view);
    win_main &w = *f.w;
    QUndoStack *stack = f.view->undo_stack();
    QVERIFY(planes_out_of_date(*f.board));
    QVERIFY(f.w->sb_fill_label->isVisible());
    QVERIFY(w.menu_pcb_context->actions().contains(w.a_documents_fill_ground_planes));
    QCOMPARE(w.a_documents_fill_ground_planes->shortcut(), QKeySequence(Qt::Key_B));
    QVERIFY(w.actions().contains(w.a_documents_fill_ground_planes));   // B works before any menu is built
    const QStringList idents = f.idents();
    const int steps = stack->count();

    w.a_documents_fill_ground_planes->trigger();
    QVERIFY(!planes_out_of_date(*f.board));
    QVERIFY(!f.w->sb_fill_label->isVisible());
    const QPolygon first = f.plane->fill_lines;
    QVERIFY(!first.isEmpty());
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Fill Ground Planes"));
    QCOMPARE(f.idents(), idents);   // nothing added, removed or renamed
    QVERIFY(f.state.reporter.messages.isEmpty());

    // An edit: the plane moves, its fill is out of date.
    stack->push(new move_obj(*f.board, 5000, 0, f.plane));
    QVERIFY(planes_out_of_date(*f.board));
    QVERIFY(f.w->sb_fill_label->isVisible());
    // Undo: the fill of that state is back, as it was.
    stack->undo();
    QVERIFY(!planes_out_of_date(*f.board));
    QCOMPARE(f.plane->fill_lines, first);
    QVERIFY(!f.w->sb_fill_label->isVisible());
    // Redo: out of date again.
    stack->redo();
    QVERIFY(planes_out_of_date(*f.board));

    // Filled at the moved place, then back through the history and forth.
    w.a_documents_fill_ground_planes->trigger();
    const QPolygon second = f.plane->fill_lines;
    QVERIFY(!planes_out_of_date(*f.board));
    QVERIFY(second != first);
    stack->undo();   // the fill
    QVERIFY(planes_out_of_date(*f.board));
    stack->undo();   // the move
    QVERIFY(!planes_out_of_date(*f.board));
    QCOMPARE(f.plane->fill_lines, first);
    stack->undo();   // the first fill
    QVERIFY(planes_out_of_date(*f.board));
    stack->redo();
    stack->redo();
    stack->redo();
    QVERIFY(!planes_out_of_date(*f.board));
    QCOMPARE(f.plane->fill_lines, second);
    QCOMPARE(f.idents(), idents);
}

void tst_fill_commands::gerber_refills_first()
{
    // Plotted while out of date (one window at a time: each holds the
    // process state) ...
    QMap<QString, QByteArray> stale_plots;
    {
        fixture stale;
        QVERIFY(stale.board && stale.plane);
        QVERIFY(planes_out_of_date(*stale.board));
        QVERIFY(stale.plot());
        // Not "only sketched": the planes were filled first.
        QVERIFY2(stale.state.reporter.messages.isEmpty(), qPrintable(stale.state.reporter.last_text()));
        QVERIFY(!planes_out_of_date(*stale.board));
        QCOMPARE(stale.view->undo_stack()->undoText(), QStringLiteral("Fill Ground Planes"));
        stale_plots = stale.plots();
    }
    // ... gives the bytes plotted after Fill Ground Planes.
    fixture filled;
    QVERIFY(filled.board && filled.plane);
    filled.w->a_documents_fill_ground_planes->trigger();
    QVERIFY(filled.plot());
    QCOMPARE(stale_plots.size(), 1);
    QCOMPARE(stale_plots, filled.plots());
    QVERIFY(stale_plots.first().size() > 1000);
}

void tst_fill_commands::cancel_writes_nothing()
{
    fixture f;
    QVERIFY(f.board && f.plane);
    const QPolygon before = f.plane->fill_lines;
    const int steps = f.view->undo_stack()->count();
    f.state.reporter.cancel_after = 0;
    // Should a dialog open, it is closed and told; the timer dies with the test.
    QObject context;
    bool opened = false;
    QTimer::singleShot(0, &context, [&opened] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            opened = true;
            d->close();
        }
    });
    f.w->a_output_gerber->trigger();
    QVERIFY(!opened);
    QVERIFY(f.plots().isEmpty());
    QVERIFY(planes_out_of_date(*f.board));
    QCOMPARE(f.plane->fill_lines, before);
    QCOMPARE(f.view->undo_stack()->count(), steps);
}

void tst_fill_commands::click_prefers_what_lies_on_the_plane()
{
    fixture f;
    QVERIFY(f.board && f.plane && f.view);
    f.w->a_documents_fill_ground_planes->trigger();
    f.view->zoom_to_all();
    QApplication::processEvents();
    // On a pad the fill runs over (a pad of the plane's net), the plane is not taken.
    const int net = f.plane->net_key;
    QVERIFY(net > 0);
    myObject *pad = nullptr;
    for (myObject *o : f.board->scene)
        if (o->kind == OBJ_PAD && o->net_key == net && o->component && o->on_layers(f.plane->layer, f.plane->layer)
            && collect_candidates(f.view, o->node1->x, o->node1->y) > 1
            && f.view->candidate_objects.contains(f.plane)) {
            pad = o;
            break;
        }
    QVERIFY(pad);
    deselect_all(f.view);
    toggle_first_candidate(f.view);
    // What lies on the plane there (the part, or a track on its pad) is taken.
    QVERIFY(!f.plane->selected);
    QVERIFY(pad->component->selected || !f.board->selection.isEmpty());
    QVERIFY(!f.board->selection.contains(f.plane));

    // Where nothing else lies, the plane is taken.
    QPoint lone;
    for (int i = 0; i + 1 < f.plane->fill_lines.size() && lone.isNull(); i += 2) {
        const QPoint m = (f.plane->fill_lines[i] + f.plane->fill_lines[i + 1]) / 2;
        if (collect_candidates(f.view, m.x(), m.y()) == 1 && f.view->candidate_objects.contains(f.plane))
            lone = m;
    }
    QVERIFY(!lone.isNull());
    deselect_all(f.view);
    QCOMPARE(collect_candidates(f.view, lone.x(), lone.y()), 1);
    toggle_first_candidate(f.view);
    QVERIFY(f.plane->selected);

    // Selected, the plane keeps its fill: only the outline (and the
    // selection's handles) change colour, not the pixels of the fill.
    auto shot = [&] {
        f.view->viewport()->repaint();
        return f.view->viewport()->grab().toImage();
    };
    auto differ = [](const QImage &a, const QImage &b) {
        qint64 n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    const QImage selected = shot();
    deselect_all(f.view);
    const QImage plain = shot();
    const QPolygon fill = f.plane->fill_lines;
    f.plane->fill_lines = QPolygon();
    const QImage no_fill = shot();
    f.plane->fill_lines = fill;
    const qint64 fill_pixels = differ(plain, no_fill);
    const qint64 changed = differ(plain, selected);
    QVERIFY(fill_pixels > 1000);
    QVERIFY(changed > 0);
    QVERIFY2(changed * 4 < fill_pixels,
             qPrintable(QStringLiteral("%1 pixels changed, the fill has %2").arg(changed).arg(fill_pixels)));
}

QTEST_MAIN(tst_fill_commands)
#include "tst_fill_commands.moc"
