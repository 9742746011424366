// The main window's navigation commands on an open project: the example is
// painted by its views and fitted when opened, Zoom to All, Page Up / Page
// Down, the arrow keys, the zoom box of the status bar, the zoom and hand
// tools, and nothing at all while no file is open or an information page is
// current.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "edit/zoom_box.h"
#include "model/document.h"
#include "render/scene_painter.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

// A shown window with the example project open.
struct fixture {
    test_state state;
    std::unique_ptr<win_main> w;
    bool ok = false;

    explicit fixture(bool open_example = true)
    {
        settings_sandbox::clear();
        set_directories(source_path(QStringLiteral("data")));
        w = std::make_unique<win_main>();
        w->showNormal();
        w->resize(1100, 800);
        ok = QTest::qWaitForWindowExposed(w.get());
        if (open_example)
            ok = ok && w->open_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")));
        QApplication::processEvents();
    }
    ~fixture()
    {
        globals().current_document = nullptr;
        w.reset();
    }
    myGraphicsView *view(int tab) const { return qobject_cast<myGraphicsView *>(w->tabs->widget(tab)); }
    myGraphicsView *current() const { return qobject_cast<myGraphicsView *>(w->current_view()); }
    void select_tab(int tab)
    {
        w->tabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
};

int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                ++n;
    return n;
}

// What the scene painter makes of the view's document at the view's place.
QImage painted(const myGraphicsView &v)
{
    QImage image(v.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    paint_document(p, *v.document(), {v.viewportTransform(), v.viewport()->size()});
    p.end();
    return image;
}

QImage grabbed(myGraphicsView &v)
{
    return v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_navigation_commands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void views_paint_the_example();
    void opening_fits_every_view();
    void zoom_to_all_after_moving_away();
    void page_keys_zoom_around_the_middle();
    void arrow_keys_move_a_tenth_of_a_page_data();
    void arrow_keys_move_a_tenth_of_a_page();
    void zoom_box_follows_the_current_document();
    void zoom_box_entries_act_on_the_current_view();
    void view_tools();
    void nothing_without_a_view();

private:
    std::unique_ptr<settings_sandbox> sandbox_;
};

void tst_navigation_commands::initTestCase()
{
    sandbox_ = std::make_unique<settings_sandbox>();
    QVERIFY(sandbox_->ok());
}

void tst_navigation_commands::views_paint_the_example()
{
    fixture f;
    QVERIFY(f.ok);
    QCOMPARE(f.w->tabs->count(), 3);

    // The schematic: white page, black symbols, blue wires, exactly what
    // the scene painter draws at the view's place.
    myGraphicsView *sch = f.view(0);
    QVERIFY(sch->isVisible());
    QVERIFY(sch->viewport()->updatesEnabled());
    const QImage sch_image = grabbed(*sch);
    QCOMPARE(sch_image, painted(*sch));
    QVERIFY(count(sch_image, qRgb(0, 0, 255)) > 200);
    QVERIFY(count(sch_image, qRgb(0, 0, 0)) > 1000);
    QVERIFY(count(sch_image, qRgb(255, 255, 255)) > sch_image.width() * sch_image.height() / 2);

    // The board: black background, green top copper, red bottom copper,
    // yellow top silk.
    f.select_tab(1);
    myGraphicsView *pcb = f.view(1);
    QVERIFY(pcb->isVisible());
    // Fitted while its tab was being switched to, it still repaints
    // (grabbing paints even a view that would not).
    QVERIFY(pcb->updatesEnabled());
    QVERIFY(pcb->viewport()->updatesEnabled());
    const QImage pcb_image = grabbed(*pcb);
    QCOMPARE(pcb_image, painted(*pcb));
    QVERIFY(count(pcb_image, qRgb(0, 0, 0)) > pcb_image.width() * pcb_image.height() / 4);
    QVERIFY(count(pcb_image, qRgb(0, 255, 0)) > 500);
    QVERIFY(count(pcb_image, qRgb(255, 0, 0)) > 500);
    QVERIFY(count(pcb_image, qRgb(255, 255, 0)) > 200);

    // After a zoom step the picture follows.
    QVERIFY(pcb->zoom_in());
    QApplication::processEvents();
    const QImage closer = grabbed(*pcb);
    QCOMPARE(closer, painted(*pcb));
    QVERIFY(closer != pcb_image);
}

void tst_navigation_commands::opening_fits_every_view()
{
    fixture f;
    QVERIFY(f.ok);
    for (int tab : {0, 1}) {
        f.select_tab(tab);
        myGraphicsView *v = f.view(tab);
        const QRect all = v->objects_rect();
        QVERIFY(!all.isEmpty());
        const QRectF seen = v->visible_scene_rect();
        QVERIFY2(seen.contains(QRectF(all)), qPrintable(QString::number(tab)));
        // Fitted: the objects fill about nine tenths of one direction.
        const double fill = qMax(all.width() / seen.width(), all.height() / seen.height());
        QVERIFY2(fill > 0.85 && fill <= 0.95, qPrintable(QString::number(fill)));
        QCOMPARE(f.w->zoom_box->currentText(), Zoom::percent_text(v->scale(), f.w->zoom_box->base()));
    }
}

void tst_navigation_commands::zoom_to_all_after_moving_away()
{
    fixture f;
    QVERIFY(f.ok);
    f.select_tab(1);
    myGraphicsView *v = f.current();
    const double fitted = v->scale();
    const QRectF fitted_rect = v->visible_scene_rect();
    for (int i = 0; i < 4; ++i)
        f.w->mainwindow_zoom_in();
    for (int i = 0; i < 5; ++i)
        f.w->mainwindow_panRight();
    QVERIFY(!v->visible_scene_rect().contains(QRectF(v->objects_rect())));
    QVERIFY(f.w->a_actions_zoom_to_all->isEnabled());
    f.w->a_actions_zoom_to_all->trigger();
    QCOMPARE(v->scale(), fitted);
    QVERIFY(v->visible_scene_rect().contains(QRectF(v->objects_rect())));
    QVERIFY(QLineF(v->visible_scene_rect().center(), fitted_rect.center()).length() <= 2 / fitted);
}

void tst_navigation_commands::page_keys_zoom_around_the_middle()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *v = f.current();
    const double s = v->scale();
    const QPointF centre = v->visible_scene_rect().center();
    // Page Up and Page Down are window shortcuts.
    QCOMPARE(f.w->a_mainwindow_zoom_in->shortcut(), QKeySequence(Qt::Key_PageUp));
    f.w->a_mainwindow_zoom_in->trigger();
    QCOMPARE(v->scale(), s * 1.25);
    QCOMPARE(f.w->zoom_box->currentText(), Zoom::percent_text(s * 1.25, f.w->zoom_box->base()));
    f.w->a_mainwindow_zoom_out->trigger();
    f.w->a_mainwindow_zoom_out->trigger();
    QCOMPARE(v->scale(), s * 1.25 * 0.8 * 0.8);
    QVERIFY(QLineF(v->visible_scene_rect().center(), centre).length() <= 3 / v->scale());
}

void tst_navigation_commands::arrow_keys_move_a_tenth_of_a_page_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("up") << "mainwindow_panUp" << 0 << -1;
    QTest::newRow("down") << "mainwindow_panDown" << 0 << 1;
    QTest::newRow("left") << "mainwindow_panLeft" << -1 << 0;
    QTest::newRow("right") << "mainwindow_panRight" << 1 << 0;
}

void tst_navigation_commands::arrow_keys_move_a_tenth_of_a_page()
{
    QFETCH(QString, action);
    QFETCH(int, dx);
    QFETCH(int, dy);
    fixture f;
    QVERIFY(f.ok);
    for (int tab : {0, 1}) {
        f.select_tab(tab);
        myGraphicsView *v = f.current();
        QCOMPARE(v, f.view(tab));
        QScrollBar *h = v->horizontalScrollBar();
        QScrollBar *vb = v->verticalScrollBar();
        const int h0 = h->value(), v0 = vb->value();
        const QRectF before = v->visible_scene_rect();
        QAction *a = f.w->findChild<QAction *>(action, Qt::FindDirectChildrenOnly);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(h->value(), h0 + dx * (h->pageStep() / 10));
        QCOMPARE(vb->value(), v0 + dy * (vb->pageStep() / 10));
        // The drawing moves by a tenth of the viewport's size.
        const QRectF after = v->visible_scene_rect();
        const double s = v->scale();
        QVERIFY(qAbs((after.left() - before.left()) * s - dx * (v->viewport()->width() / 10)) <= 1);
        QVERIFY(qAbs((after.top() - before.top()) * s - dy * (v->viewport()->height() / 10)) <= 1);
    }
}

void tst_navigation_commands::zoom_box_follows_the_current_document()
{
    fixture f;
    QVERIFY(f.ok);
    Zoom *box = f.w->zoom_box;
    QVERIFY(box->isEnabled());
    QVERIFY(box->isVisible());
    QCOMPARE(Zoom::instance(), box);
    // Each tab has its own scale; the box shows the current one's.
    f.select_tab(1);
    f.w->mainwindow_zoom_in();
    const QString board_text = box->currentText();
    f.select_tab(0);
    QCOMPARE(box->currentText(), Zoom::percent_text(f.view(0)->scale(), box->base()));
    QVERIFY(box->currentText() != board_text);
    f.select_tab(1);
    QCOMPARE(box->currentText(), board_text);
    // The information page hides it.
    f.select_tab(2);
    QVERIFY(!box->isVisible());
    // Closing the file disables it.
    f.w->close_all_documents();
    QVERIFY(!box->isEnabled());
}

void tst_navigation_commands::zoom_box_entries_act_on_the_current_view()
{
    fixture f;
    QVERIFY(f.ok);
    f.select_tab(1);
    Zoom *box = f.w->zoom_box;
    myGraphicsView *board = f.view(1);
    const double other = f.view(0)->scale();

    // A typed percentage.
    box->setEditText(QStringLiteral("250"));
    box->zoom_change(-1);
    QCOMPARE(board->scale(), 2.5 * box->base());
    QCOMPARE(box->currentText(), QStringLiteral("250%"));
    QCOMPARE(f.view(0)->scale(), other);

    // The board entries fit the board's page.
    box->rebuild_items(board->document());
    int index = box->findData(int(Zoom::board));
    QVERIFY(index >= 0);
    emit box->activated(index);
    QVERIFY(board->visible_scene_rect().contains(QRectF(board->page_rect())));
    QCOMPARE(box->currentText(), Zoom::percent_text(board->scale(), box->base()));

    // "All Objects" comes back to the first fit.
    f.w->a_actions_zoom_to_all->trigger();
    const double all = board->scale();
    box->setEditText(QStringLiteral("100%"));
    box->zoom_change(-1);
    index = box->findData(int(Zoom::all_objects));
    emit box->activated(index);
    QCOMPARE(board->scale(), all);
}

void tst_navigation_commands::view_tools()
{
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *v = f.current();
    QVERIFY(f.w->a_actions_hand->isEnabled());
    f.w->a_actions_hand->trigger();
    QCOMPARE(v->current_tool, int(myGraphicsView::tool_hand));
    QCOMPARE(v->dragMode(), QGraphicsView::ScrollHandDrag);
    f.w->a_actions_zoom->trigger();
    QCOMPARE(v->current_tool, int(myGraphicsView::tool_zoom));
    QCOMPARE(v->dragMode(), QGraphicsView::NoDrag);
    QCOMPARE(v->viewport()->cursor().shape(), Qt::BitmapCursor);
    f.w->a_actions_select->trigger();
    QCOMPARE(v->current_tool, int(myGraphicsView::tool_select));
    QCOMPARE(v->viewport()->cursor().shape(), Qt::ArrowCursor);

    // Each view keeps its tool; the tool bar shows the current view's.
    f.w->a_actions_hand->trigger();
    f.select_tab(1);
    QCOMPARE(f.view(1)->current_tool, int(myGraphicsView::tool_select));
    QVERIFY(f.w->a_actions_select->isChecked());
    f.select_tab(0);
    QCOMPARE(v->current_tool, int(myGraphicsView::tool_hand));
    QVERIFY(f.w->a_actions_hand->isChecked());
}

void tst_navigation_commands::nothing_without_a_view()
{
    // No file open: the commands do nothing and do not fail.
    {
        fixture f(false);
        QVERIFY(f.ok);
        f.w->mainwindow_zoom_in();
        f.w->mainwindow_zoom_out();
        f.w->mainwindow_panUp();
        f.w->mainwindow_panDown();
        f.w->mainwindow_panLeft();
        f.w->mainwindow_panRight();
        f.w->actions_zoom_to_all();
        f.w->actions_hand();
        f.w->zoom_box->zoom_change(0);
        QVERIFY(!f.w->zoom_box->isEnabled());
    }
    // An information page current: the views keep their place.
    fixture f;
    QVERIFY(f.ok);
    myGraphicsView *sch = f.view(0);
    const QTransform t = sch->viewportTransform();
    f.select_tab(2);
    QVERIFY(!f.current());
    for (const char *slot : {"mainwindow_zoom_in", "mainwindow_zoom_out", "mainwindow_panUp", "mainwindow_panDown",
                             "mainwindow_panLeft", "mainwindow_panRight", "actions_zoom_to_all"})
        QVERIFY(QMetaObject::invokeMethod(f.w.get(), slot));
    f.w->zoom_box->setEditText(QStringLiteral("300"));
    f.w->zoom_box->zoom_change(-1);
    QCOMPARE(sch->viewportTransform(), t);
    QCOMPARE(f.view(1)->current_tool, int(myGraphicsView::tool_select));
}

QTEST_MAIN(tst_navigation_commands)
#include "tst_navigation_commands.moc"
