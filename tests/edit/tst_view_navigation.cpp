// Moving around in a document view: zoom steps and their limits, the wheel
// around the cursor, fits, the zoom box (its text, typed percentages, its
// entries), scrolling by keys and by the middle button, the zoom and hand
// tools.
#include "edit/my_graphics_view.h"
#include "edit/zoom_box.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include "support/test_support.h"
#include "tools/mouse_tool.h"
#include <QApplication>
#include <QBitmap>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

namespace {

// Half the side of the square scene: scene_contains() takes the scene to run from -scene_extent to
// +scene_extent on both axes.
constexpr int scene_extent = myGraphicsScene::extent;

// A rectangle of the given corners (inclusive) on layer `layer`.
myObject *rectangle(myDocument &doc, const QRect &r, int layer)
{
    // The document makes the object, but it joins the scene only through add(). Layer and geometry
    // are set before refresh(), and refresh() comes before add(), so the scene never receives a
    // half-filled object. The layer must fit an unsigned char, or the cast would cut it.
    myObject *o = doc.create_object(OBJ_RECTANGLE);
    o->layer = o->layer_to = static_cast<unsigned char>(layer);
    o->x1 = r.left();
    o->y1 = r.top();
    o->width = r.width();
    o->height = r.height();
    o->pen_width = 0;
    o->refresh(&doc);
    doc.scene.add(o);
    return o;
}

// A shown view of a schematic or board of a project, with its zoom box.
struct fixture {
    // Members are built in this order and destroyed in reverse: the test state is there before the
    // document and outlives the rest, and the document outlives the view that was given its
    // address.
    test_state state;
    myDocument doc;
    std::unique_ptr<Zoom> box;
    std::unique_ptr<myGraphicsView> view;

    // Order matters here. The file type and the objects are in place before the view is built and
    // shown, so the first zoom already sees them;
    // initial_zoom_follows_the_size_until_the_user_moves() relies on that. The box exists before
    // the view, so it can be asked for its base and hold the text from the start.
    explicit fixture(bool schematic, int file_type = FILE_PROJECT, const QList<QRect> &objects = {})
        : doc(schematic)
    {
        globals().open_file_type = file_type;
        for (const QRect &r : objects)
            rectangle(doc, r, schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
        box = std::make_unique<Zoom>();
        install_mouse_tools();
        view = std::make_unique<myGraphicsView>(&doc);
        // The box looks the view up through the fixture at the time of the call. As
        // unique_ptr::reset() clears its pointer before deleting, the box gets null rather than a
        // dying view during teardown.
        box->current_view = [this] { return view.get(); };
        view->resize(640, 480);
        view->show();
        // QVERIFY only leaves the function it stands in, so a failure here could not stop the
        // test. The result is stored instead, and the tests check it right after building the
        // fixture.
        ok = QTest::qWaitForWindowExposed(view.get());
    }
    ~fixture()
    {
        // The explicit resets take the view and then the box down while the global file type still
        // matches the document. Left to member destruction, both would still be alive when it
        // returns to FILE_NONE.
        view.reset();
        box.reset();
        globals().open_file_type = FILE_NONE;
    }
    bool ok = false;

    // Scale s, origin in the middle of the viewport.
    void set(double s, QPointF centre = QPointF(0, 0))
    {
        // This goes straight to the transform, past the zoom functions: no scale limit applies and
        // no text is refreshed, so a test that needs the text first calls refresh_zoom_text().
        // Scaling comes before centring because the scroll ranges depend on the scale.
        view->setTransform(QTransform::fromScale(s, s));
        view->centerOn(centre);
    }
    QRectF seen() const { return view->visible_scene_rect(); }
    double scale() const { return view->scale(); }
    double base() const { return box->base(); }
    QString text() const { return box->currentText(); }
};

bool scene_contains(const QRectF &r)
{
    // A rectangle that just touches the border of the scene still counts as inside. The 2.0 keeps
    // the side in floating point.
    return QRectF(-scene_extent, -scene_extent, 2.0 * scene_extent, 2.0 * scene_extent).contains(r);
}

// Sends a wheel turn to the viewport at pos.
void turn_wheel(myGraphicsView &v, const QPoint &pos, int delta, int sideways = 0)
{
    // The turn is given as an angle, x sideways and y vertical, where 120 is one notch of a usual
    // wheel; the pixel delta stays empty. The event goes to the viewport, since that is the widget
    // under the cursor in a scroll area.
    QWheelEvent e(QPointF(pos), QPointF(v.viewport()->mapToGlobal(pos)), QPoint(), QPoint(sideways, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.viewport(), &e);
}

// Builds events as Qt delivers them: a move names no changed button but reports the one held, and
// a release no longer lists the button among those held. For a move, the button argument therefore
// means the held one, and Qt::NoButton gives a plain hover.
void mouse(myGraphicsView &v, QEvent::Type type, Qt::MouseButton button, const QPoint &pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(v.viewport()->mapToGlobal(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &e);
}

// Finds an entry by its code, not its text or place, since the list changes with the document.
// Returns -1 when there is none, so callers check the index before they use it. An entry without
// data reads as 0.
int index_of_code(const QComboBox &box, int code)
{
    for (int i = 0; i < box.count(); ++i)
        if (box.itemData(i).toInt() == code)
            return i;
    return -1;
}

} // namespace

// QtTest runs these slots in the order declared. A slot ending in _data fills a table for the slot
// of the same name, which then runs once per row and reads the columns with QFETCH, so column
// names and types must match in both. Tests on a view build a fresh fixture, so rows share no
// document, view or box, only the globals.
class tst_view_navigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void base_for_unknown_resolutions_data();
    void base_for_unknown_resolutions();
    void zoom_steps_data();
    void zoom_steps();
    void zoom_out_stops_inside_the_scene_data();
    void zoom_out_stops_inside_the_scene();
    void wheel_keeps_the_point_under_the_cursor_data();
    void wheel_keeps_the_point_under_the_cursor();
    void fits_data();
    void fits();
    void initial_zoom_follows_the_size_until_the_user_moves();
    void zoom_to_selection();
    void box_text_follows_the_zoom();
    void typed_percentages_data();
    void typed_percentages();
    void typing_into_the_box();
    void percent_entries_data();
    void percent_entries();
    void fit_entries_data();
    void fit_entries();
    void entries_follow_the_document_data();
    void entries_follow_the_document();
    void box_settings();
    void pan_steps_data();
    void pan_steps();
    void middle_button_pans();
    void zoom_tool();
    void hand_tool();
    void magnifier_cursor();
};

void tst_view_navigation::base_for_unknown_resolutions_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("used");
    QTest::newRow("96") << 96.0 << 96.0;
    QTest::newRow("144") << 144.0 << 144.0;
    QTest::newRow("a virtual screen's 0") << 0.0 << 96.0;
    QTest::newRow("negative") << -72.0 << 96.0;
    // NaN fails every ordered comparison, so a plain test for dpi <= 0 would let it through, and
    // infinity is greater than 0. Both must still end at the fallback of 96.
    QTest::newRow("not a number") << qQNaN() << 96.0;
    QTest::newRow("infinite") << qInf() << 96.0;
}

void tst_view_navigation::base_for_unknown_resolutions()
{
    QFETCH(double, dpi);
    QFETCH(double, used);
    // For 96, and for the four unusable values, this is 96 / 25400, about 0.00378; for 144 it is
    // about 0.00567. QCOMPARE allows doubles a tiny relative difference.
    QCOMPARE(Zoom::base_for_dpi(dpi), used / 25400.0);
}

void tst_view_navigation::initTestCase()
{
    Zoom box;
    // Later tests express scales and percentages relative to this base, so zero would make them
    // meaningless. QtTest runs no further test function when initTestCase() fails.
    QVERIFY(box.base() > 0);
    // The base is the physical horizontal resolution over 25400.
    QCOMPARE(box.base(), box.physicalDpiX() / 25400.0);
    QCOMPARE(zoom_base_scale(), box.base());
}

// A step in multiplies by 1.25 and a step out by 0.8, its reciprocal, so 0.1 becomes 0.125 or
// 0.08. A step past the limit lands on it: 0.9 would give 1.125 and ends at 1, 0.018 would give
// 0.0225 and ends at 0.02. At the limit the call still returns true.
void tst_view_navigation::zoom_steps_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("in");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<double>("expected");

    QTest::newRow("board in") << false << 0.1 << true << true << 0.125;
    QTest::newRow("board out") << false << 0.1 << false << true << 0.08;
    QTest::newRow("board in stops at 1") << false << 0.9 << true << true << 1.0;
    QTest::newRow("board at 1 stays") << false << 1.0 << true << true << 1.0;
    QTest::newRow("board out from 1") << false << 1.0 << false << true << 0.8;
    QTest::newRow("schematic in") << true << 0.01 << true << true << 0.0125;
    QTest::newRow("schematic out") << true << 0.01 << false << true << 0.008;
    QTest::newRow("schematic in stops at 0.02") << true << 0.018 << true << true << 0.02;
    QTest::newRow("schematic at 0.02 stays") << true << 0.02 << true << true << 0.02;
    // Only possible because the fixture sets the transform directly. Zooming in then lowers the
    // scale, as the limit wins over the direction of the step.
    QTest::newRow("schematic above the limit comes down") << true << 0.5 << true << true << 0.02;
}

void tst_view_navigation::zoom_steps()
{
    QFETCH(bool, schematic);
    QFETCH(double, start);
    QFETCH(bool, in);
    QFETCH(bool, kept);
    QFETCH(double, expected);
    fixture f(schematic);
    QVERIFY(f.ok);
    f.set(start);
    // Read back rather than taken as (0, 0): scroll bars hold whole pixels, so the real centre may
    // lie slightly off the point asked for.
    const QPointF centre = f.seen().center();
    QCOMPARE(in ? f.view->zoom_in() : f.view->zoom_out(), kept);
    QCOMPARE(f.scale(), expected);
    // The zoom must stay uniform, with the vertical scale equal to the horizontal one and no shear
    // or rotation.
    QCOMPARE(f.view->transform().m22(), expected);
    QCOMPARE(f.view->transform().m12(), 0.0);
    QCOMPARE(f.view->transform().m21(), 0.0);
    // The keys zoom around the middle of the view.
    QVERIFY(qAbs(f.seen().center().x() - centre.x()) <= 1.0 / expected);
    // One pixel is 1 / expected scene units, for example 8 at a scale of 0.125. Scrolling in whole
    // pixels cannot place the centre more finely.
    QVERIFY(qAbs(f.seen().center().y() - centre.y()) <= 1.0 / expected);
    QCOMPARE(f.text(), Zoom::percent_text(expected, f.base()));
}

void tst_view_navigation::zoom_out_stops_inside_the_scene_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::newRow("schematic") << true;
    QTest::newRow("board") << false;
}

void tst_view_navigation::zoom_out_stops_inside_the_scene()
{
    QFETCH(bool, schematic);
    fixture f(schematic);
    QVERIFY(f.ok);
    f.set(0.01);
    int steps = 0;
    // The limit is found by stepping until a step is refused, and the visible part is checked
    // after each accepted one. The bound of 100 ends the test if no step is ever refused.
    while (f.view->zoom_out()) {
        QVERIFY(scene_contains(f.seen()));
        QVERIFY(++steps < 100);
    }
    // At least eleven steps of 0.8 bring 0.01 down to 0.00086 or less, so a limit that sets in far
    // too early is noticed.
    QVERIFY(steps > 10);
    // The refused step changes neither the scale, the place nor the text.
    const double s = f.scale();
    const QRectF seen = f.seen();
    const QString text = f.text();
    QVERIFY(!f.view->zoom_out());
    QVERIFY(!f.view->set_scale_by_factor(0.8));
    QCOMPARE(f.scale(), s);
    QCOMPARE(f.seen(), seen);
    QCOMPARE(f.text(), text);
    // One more step out would show more than the scene.
    const QSize port = f.view->viewport()->size();
    // The right side is the width of the whole scene in pixels after one more step. The longer
    // side of the viewport exceeds it, which shows that the last step was refused for cause and
    // not too soon.
    QVERIFY(qMax(port.width(), port.height()) > 0.8 * s * 2 * scene_extent);
    // Nonsense factors are refused.
    QVERIFY(!f.view->set_scale_by_factor(0));
    // A negative factor would mirror the drawing, and NaN would spoil the transform for good,
    // since each later product with it is NaN again. The scale compared below must still be the
    // one from before the three calls.
    QVERIFY(!f.view->set_scale_by_factor(-2));
    QVERIFY(!f.view->set_scale_by_factor(qQNaN()));
    QCOMPARE(f.scale(), s);
}

void tst_view_navigation::wheel_keeps_the_point_under_the_cursor_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("sideways");
    QTest::newRow("in near the top left") << 120 << QPoint(40, 30) << 1.25 << 0;
    QTest::newRow("in near the bottom right") << 120 << QPoint(590, 420) << 1.25 << 0;
    QTest::newRow("out in the middle") << -120 << QPoint(300, 200) << 0.8 << 0;
    // Two notches in one event still make a single step: the expected factor is 0.8, not 0.64.
    // Only the sign of the turn counts.
    QTest::newRow("out at the left edge") << -240 << QPoint(0, 211) << 0.8 << 0;
    QTest::newRow("no turn: nothing") << 0 << QPoint(100, 100) << 1.0 << 0;
    QTest::newRow("horizontal turn only: nothing") << 0 << QPoint(100, 100) << 1.0 << 120;
    QTest::newRow("vertical turn wins over a horizontal one") << -120 << QPoint(300, 200) << 0.8 << 120;
}

void tst_view_navigation::wheel_keeps_the_point_under_the_cursor()
{
    QFETCH(int, delta);
    QFETCH(QPoint, pos);
    QFETCH(double, factor);
    QFETCH(int, sideways);
    fixture f(false);
    QVERIFY(f.ok);
    // The start lies away from the origin and most cursor positions away from the middle, so
    // zooming around either of those instead of the cursor would show.
    f.set(0.05, QPointF(12345, -6789));
    const QPointF before = f.view->mapToScene(pos);
    turn_wheel(*f.view, pos, delta, sideways);
    QCOMPARE(f.scale(), 0.05 * factor);
    // The tolerance of 1.5 pixels lets the point be one pixel off in both directions, 1.41 along
    // the diagonal. At the scale 0.0625 after a step in, that is 24 scene units.
    const QPointF after = f.view->mapToScene(pos);
    // Within one pixel.
    QVERIFY2(QLineF(before, after).length() <= 1.5 / f.scale(),
             qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
}

void tst_view_navigation::fits_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("file_type");
    QTest::addColumn<QList<QRect>>("objects");
    QTest::addColumn<QRect>("expected");    // what must be in view
    QTest::addColumn<double>("scale");      // expected scale, 0: fitted

    // Together the two span 1500000 by 500000 units, from -900000 to 599999 across and from
    // -150000 to 349999 down, so in a 640 by 480 window the width decides the fit.
    const QRect a(200000, -150000, 400000, 100000);
    const QRect b(-900000, 300000, 50000, 50000);
    QTest::newRow("board, one object off the origin") << false << int(FILE_PROJECT) << QList<QRect>{a} << a << 0.0;
    QTest::newRow("board, two objects") << false << int(FILE_PROJECT) << QList<QRect>{a, b} << (a | b) << 0.0;
    QTest::newRow("schematic, objects only, not the page")
        << true << int(FILE_PROJECT) << QList<QRect>{QRect(10000, 10000, 200000, 300000)}
        << QRect(10000, 10000, 200000, 300000) << 0.0;
    // To fill the view, 20 units would need a scale of about 20 or more. The board limit of 1
    // stops the fit long before, so the object is only centred.
    QTest::newRow("board, tiny object: closest scale")
        << false << int(FILE_PROJECT) << QList<QRect>{QRect(5000, 5000, 20, 20)} << QRect(5000, 5000, 20, 20)
        << 1.0;
    QTest::newRow("schematic symbol, tiny object")
        << true << int(FILE_SYMBOL) << QList<QRect>{QRect(-50, -50, 100, 100)} << QRect(-50, -50, 100, 100) << 0.02;
    QTest::newRow("empty board: origin at 0.05") << false << int(FILE_PROJECT) << QList<QRect>{}
                                                 << QRect(-100, -100, 200, 200) << 0.05;
    QTest::newRow("empty footprint: origin at 0.05") << false << int(FILE_FOOTPRINT) << QList<QRect>{}
                                                     << QRect(-100, -100, 200, 200) << 0.05;
    QTest::newRow("empty symbol: origin at the schematic limit")
        << true << int(FILE_SYMBOL) << QList<QRect>{} << QRect(-100, -100, 200, 200) << 0.02;
    // Corners of a QRect are inclusive, hence the -1. Integer division makes the left edge -584644
    // and the right edge 1169289 - 584644 - 1 = 584644, which gives back the full width of 1169289
    // although it is odd.
    QTest::newRow("empty schematic page: the page")
        << true << int(FILE_PROJECT) << QList<QRect>{}
        << QRect(QPoint(-1169289 / 2, -826770 / 2), QPoint(1169289 - 1169289 / 2 - 1, 826770 - 826770 / 2 - 1))
        << 0.0;
}

void tst_view_navigation::fits()
{
    QFETCH(bool, schematic);
    QFETCH(int, file_type);
    QFETCH(QList<QRect>, objects);
    QFETCH(QRect, expected);
    QFETCH(double, scale);
    fixture f(schematic, file_type, objects);
    QVERIFY(f.ok);
    // Somewhere else first.
    f.set(0.3 * f.view->max_scale(), QPointF(1500000, 1500000));
    f.view->zoom_to_all();
    const QRectF seen = f.seen();
    QVERIFY2(seen.contains(QRectF(expected)), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                             .arg(seen.left()).arg(seen.top())
                                                             .arg(seen.right()).arg(seen.bottom())));
    QVERIFY(scene_contains(seen));
    // Where a limit or a default decides the scale, the objects may fill only a sliver of the
    // view, so the exact scale and the centre are checked instead of the fill. Two pixels of
    // tolerance are 40 units at 0.05.
    if (scale > 0) {
        QCOMPARE(f.scale(), scale);
        // Centred on what it shows.
        QVERIFY(QLineF(seen.center(), QRectF(expected).center()).length() <= 2.0 / f.scale());
    } else {
        // A fit, not just any view holding it: with the 5 % margin on each
        // side the objects fill about 90 % of the tighter direction.
        const double fill = qMax(expected.width() / seen.width(), expected.height() / seen.height());
        QVERIFY2(fill > 0.85 && fill <= 0.95, qPrintable(QString::number(fill)));
    }
    QCOMPARE(f.text(), Zoom::percent_text(f.scale(), f.base()));
}

void tst_view_navigation::initial_zoom_follows_the_size_until_the_user_moves()
{
    // In the 640 by 480 window the width is the tighter direction, 640 / 600000 against 480 /
    // 400000. At 1000 by 900 it still is, with 1000 / 600000, so a fit that follows the resize
    // must give a larger scale.
    const QRect a(-300000, -200000, 600000, 400000);
    fixture f(false, FILE_PROJECT, {a});
    QVERIFY(f.ok);
    QVERIFY(f.seen().contains(QRectF(a)));
    const double first = f.scale();
    f.view->resize(1000, 900);
    // The resize may reach the view only through the event loop, so the check is retried until the
    // new scale shows or the time runs out.
    QTRY_VERIFY(f.scale() > first);
    QVERIFY(f.seen().contains(QRectF(a)));
    // Once the user zooms, a resize keeps the scale.
    QVERIFY(f.view->zoom_in());
    const double chosen = f.scale();
    f.view->resize(500, 400);
    // Delivers a pending resize first. Without it the comparison could pass just because the view
    // had not yet heard of its new size.
    QApplication::processEvents();
    QCOMPARE(f.scale(), chosen);
}

void tst_view_navigation::zoom_to_selection()
{
    const QRect a(200000, 200000, 100000, 100000);
    const QRect b(-800000, -800000, 20000, 20000);
    fixture f(false, FILE_PROJECT, {a, b});
    QVERIFY(f.ok);
    // Nothing selected: everything.
    f.view->zoom_to_selection();
    QVERIFY(f.seen().contains(QRectF(a | b)));
    const double all = f.scale();
    // One selected object: only it, much closer.
    myObject *small = nullptr;
    // The fixture does not hand out the objects it creates, so the small one is found by its left
    // edge, which differs from that of the other.
    for (myObject *o : f.doc.scene)
        if (o->x1 == b.left())
            small = o;
    QVERIFY(small);
    small->set_selected(true, &f.doc);
    QCOMPARE(f.view->selection_rect(), small->bounding_rect);
    f.view->zoom_to_selection();
    QVERIFY(f.seen().contains(QRectF(b)));
    QVERIFY(!f.seen().contains(QRectF(a)));
    // Everything spans 1100000 units a side and the selected object 20000, a ratio of 55, so a
    // factor of 10 leaves ample room for margins.
    QVERIFY(f.scale() > 10 * all);
}

void tst_view_navigation::box_text_follows_the_zoom()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.set(f.base());
    f.view->refresh_zoom_text();
    QCOMPARE(f.text(), QStringLiteral("100%"));
    QVERIFY(f.view->zoom_in());
    QCOMPARE(f.text(), QStringLiteral("125%"));
    QVERIFY(f.view->zoom_out());
    // From 125 % the first step out returns to 100 % and this second one reaches 80 %.
    QVERIFY(f.view->zoom_out());
    QCOMPARE(f.text(), QStringLiteral("80%"));
    QCOMPARE(Zoom::percent_text(0.5, 0.25), QStringLiteral("200%"));
    // Neither 0.0014 nor 0.01 is exact in binary, so their quotient may fall just short of 0.14.
    // The text must still read 14, not 13.
    QCOMPARE(Zoom::percent_text(0.0014, 0.01), QStringLiteral("14%"));

    // A view that is not the one the box serves leaves the text alone.
    myDocument other_doc(false);
    myGraphicsView other(&other_doc);
    other.setTransform(QTransform::fromScale(0.5, 0.5));
    other.refresh_zoom_text();
    QCOMPARE(f.text(), QStringLiteral("80%"));
    // Nor does the library preview.
    f.view->is_preview = true;
    // A step in from 80 % would read 100 % if the preview wrote to the box.
    f.view->zoom_in();
    QCOMPARE(f.text(), QStringLiteral("80%"));
}

// Accepted is a whole number above 0 without leading zero, sign or spaces, followed by at most one
// percent sign. The long row of nines exceeds 2147483647, the largest 32-bit int, and must be
// refused rather than wrapped to some other number.
void tst_view_navigation::typed_percentages_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("percent");   // 0: unchanged
    QTest::newRow("150") << "150" << 150;
    QTest::newRow("150%") << "150%" << 150;
    QTest::newRow("7") << "7" << 7;
    QTest::newRow("leading zero") << "0150" << 0;
    QTest::newRow("two percent signs") << "150%%" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-50" << 0;
    QTest::newRow("fraction") << "12.5" << 0;
    QTest::newRow("too large for an int") << "99999999999" << 0;
    QTest::newRow("space before") << " 150" << 0;
    QTest::newRow("space before the percent sign") << "150 %" << 0;
}

void tst_view_navigation::typed_percentages()
{
    QFETCH(QString, typed);
    QFETCH(int, percent);
    fixture f(false);
    QVERIFY(f.ok);
    // No row asks for 200 %, so a text that was taken and one that was refused give different
    // scales.
    f.set(2 * f.base());
    f.view->refresh_zoom_text();
    QCOMPARE(f.text(), QStringLiteral("200%"));
    // Text set from code is not held back by the validator, so even what a user could not type
    // reaches zoom_change().
    f.box->setEditText(typed);
    f.box->zoom_change(-1);   // an entry without a code: what was typed
    const double expected = percent ? percent / 100.0 * f.base() : 2 * f.base();
    QVERIFY(qAbs(f.scale() - expected) < 1e-12);
    // A refused text does not stay in the box: it is replaced by the percentage still in force,
    // here 200%.
    QCOMPARE(f.text(), Zoom::percent_text(expected, f.base()));
}

void tst_view_navigation::typing_into_the_box()
{
    fixture f(true);
    QVERIFY(f.ok);
    f.set(f.base());
    f.view->refresh_zoom_text();
    QLineEdit *edit = f.box->lineEdit();
    QVERIFY(edit);
    // Selecting first makes the typed digits replace the old percentage instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("150"));
    // The box has no completer, otherwise the first digit could be extended to an entry such as
    // 10% or 100%.
    QCOMPARE(edit->text(), QStringLiteral("150"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(qAbs(f.scale() - 1.5 * f.base()) < 1e-12);
    QCOMPARE(f.text(), QStringLiteral("150%"));
    // Enter on a text that is not a number does nothing.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("x%"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(qAbs(f.scale() - 1.5 * f.base()) < 1e-12);
    // Digits typed over it are taken.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("75"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(qAbs(f.scale() - 0.75 * f.base()) < 1e-12);
    QCOMPARE(f.text(), QStringLiteral("75%"));
}

void tst_view_navigation::percent_entries_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("percent");
    for (bool sch : {false, true}) {
        const char *kind = sch ? "schematic " : "board ";
        // The two arrays run in parallel: entry i of the codes belongs to percentage i. The loop
        // bound must change with their length.
        const int codes[] = {Zoom::percent_10, Zoom::percent_25, Zoom::percent_50, Zoom::percent_75,
                             Zoom::percent_100, Zoom::percent_200, Zoom::percent_400};
        const double pc[] = {10, 25, 50, 75, 100, 200, 400};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(qPrintable(QString::fromLatin1(kind) + QString::number(pc[i]) + QLatin1Char('%')))
                << sch << codes[i] << pc[i];
    }
}

void tst_view_navigation::percent_entries()
{
    QFETCH(bool, schematic);
    QFETCH(int, code);
    QFETCH(double, percent);
    fixture f(schematic);
    QVERIFY(f.ok);
    // 30 % is not among the entries, so a choice that does nothing is noticed in each row.
    f.set(0.3 * f.base());
    const int index = index_of_code(*f.box, code);
    QVERIFY(index >= 0);
    QCOMPARE(f.box->itemText(index), QString::number(percent) + QLatin1Char('%'));
    // Emitting the signal stands in for a choice by the user; changing the index from code would
    // not send activated().
    emit f.box->activated(index);
    // The limit of the view also holds for entries. At 144 dpi, 400 % of the base would be about
    // 0.0227, so a schematic stops at 0.02 and the box shows about 353 % instead of the 400 %
    // chosen.
    const double expected = qMin(f.base() * percent / 100.0, f.view->max_scale());
    QVERIFY(qAbs(f.scale() - expected) < 1e-12);
    // The box shows the scale reached.
    QCOMPARE(f.text(), Zoom::percent_text(expected, f.base()));
}

void tst_view_navigation::fit_entries_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("code");
    QTest::addColumn<QRect>("shown");    // must be in view
    QTest::addColumn<int>("tight");      // 0 width, 1 height, 2 either fills ~90 %
    const int w = 1169289, h = 826770;
    const QRect page(QPoint(-w / 2, -h / 2), QPoint(w - w / 2 - 1, h - h / 2 - 1));
    QTest::newRow("page") << true << int(Zoom::page) << page << 2;
    // A fit to the width promises nothing about the height, so only a strip 20 units high around
    // the middle has to be in view. The height rows do the same with a narrow upright strip.
    QTest::newRow("page width") << true << int(Zoom::page_width) << QRect(page.left(), -10, w, 20) << 0;
    QTest::newRow("page height") << true << int(Zoom::page_height) << QRect(-10, page.top(), 20, h) << 1;
    QTest::newRow("board") << false << int(Zoom::board) << page << 2;
    QTest::newRow("board width") << false << int(Zoom::board_width) << QRect(page.left(), -10, w, 20) << 0;
    QTest::newRow("board height") << false << int(Zoom::board_height) << QRect(-10, page.top(), 20, h) << 1;
}

void tst_view_navigation::fit_entries()
{
    QFETCH(bool, schematic);
    QFETCH(int, code);
    QFETCH(QRect, shown);
    QFETCH(int, tight);
    // The object is over 80 times smaller than the page in both directions, so a fit that followed
    // the objects instead of the page would fail both checks.
    fixture f(schematic, FILE_PROJECT, {QRect(-5000, -5000, 10000, 10000)});
    QVERIFY(f.ok);
    f.set(0.5 * f.view->max_scale(), QPointF(-1000000, 900000));
    // Page and board entries depend on the document, so the list is built for this one before a
    // code is looked up in it.
    f.box->rebuild_items(&f.doc);
    const int index = index_of_code(*f.box, code);
    QVERIFY(index >= 0);
    emit f.box->activated(index);
    const QRectF seen = f.seen();
    QVERIFY(seen.contains(QRectF(shown)));
    const double fw = shown.width() / seen.width();
    const double fh = shown.height() / seen.height();
    // For the width and height rows only the direction asked for is measured, as the strip fills
    // next to nothing of the other.
    const double fill = tight == 0 ? fw : tight == 1 ? fh : qMax(fw, fh);
    QVERIFY2(fill > 0.85 && fill <= 0.95, qPrintable(QString::number(fill)));
    QCOMPARE(f.text(), Zoom::percent_text(f.scale(), f.base()));
}

// The page or board entries appear only for a project; symbol and footprint files go straight from
// the two object entries to the percentages.
void tst_view_navigation::entries_follow_the_document_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("file_type");
    QTest::addColumn<QStringList>("texts");
    const QStringList head{"All Objects", "Selected Objects"};
    const QStringList steps{"10%", "25%", "50%", "75%", "100%", "200%", "400%"};
    QTest::newRow("schematic page") << true << int(FILE_PROJECT)
                                    << head + QStringList{"Page", "Page Width", "Page Height"} + steps;
    QTest::newRow("board") << false << int(FILE_PROJECT)
                           << head + QStringList{"Board", "Board Width", "Board Height"} + steps;
    QTest::newRow("symbol file") << true << int(FILE_SYMBOL) << head + steps;
    QTest::newRow("footprint file") << false << int(FILE_FOOTPRINT) << head + steps;
}

void tst_view_navigation::entries_follow_the_document()
{
    QFETCH(bool, schematic);
    QFETCH(int, file_type);
    QFETCH(QStringList, texts);
    fixture f(schematic, file_type);
    QVERIFY(f.ok);
    f.box->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.box.get()));
    // 123% matches no entry, so a rebuild that put the text of an entry into the box would show in
    // the last check.
    f.box->setEditText(QStringLiteral("123%"));
    // A press on the box rebuilds its list for the current document.
    QTest::mousePress(f.box.get(), Qt::LeftButton, Qt::NoModifier, QPoint(f.box->width() - 4, f.box->height() / 2));
    // The press opens the list as well; it is closed again so that no popup stays open while the
    // entries are read.
    f.box->hidePopup();
    QStringList got;
    QList<int> codes;
    for (int i = 0; i < f.box->count(); ++i) {
        got << f.box->itemText(i);
        codes << f.box->itemData(i).toInt();
    }
    QCOMPARE(got, texts);
    for (int i = 1; i < codes.size(); ++i)
        QVERIFY(codes[i - 1] < codes[i]);
    // Together with the strictly rising codes above, which also rule out duplicates, this pins
    // both ends of the list.
    QCOMPARE(codes.first(), int(Zoom::all_objects));
    QCOMPARE(codes.last(), int(Zoom::percent_400));
    // The text shown stays.
    QCOMPARE(f.text(), QStringLiteral("123%"));
}

void tst_view_navigation::box_settings()
{
    Zoom box;
    QVERIFY(box.isEditable());
    QCOMPARE(box.insertPolicy(), QComboBox::InsertAtBottom);
    QCOMPARE(box.maxVisibleItems(), 20);
    QVERIFY(!box.completer());
    QVERIFY(box.validator());
    // validate() takes the text and the cursor position by reference and may change them, so both
    // need variables. Seven characters are accepted; an eighth makes the text invalid, and a line
    // edit refuses such a keystroke.
    QString s = QStringLiteral("1234567");
    int pos = 0;
    QCOMPARE(box.validator()->validate(s, pos), QValidator::Acceptable);
    s = QStringLiteral("12345678");
    QCOMPARE(box.validator()->validate(s, pos), QValidator::Invalid);
    // Without a view to serve, entries do nothing (and do not crash).
    box.zoom_change(0);
    box.zoom_change(-1);
    // The boxes of earlier fixtures are gone by now, so the instance must be this one.
    QCOMPARE(Zoom::instance(), &box);
}

void tst_view_navigation::pan_steps_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("up") << 0 << -1;
    QTest::newRow("down") << 0 << 1;
    QTest::newRow("left") << -1 << 0;
    QTest::newRow("right") << 1 << 0;
}

void tst_view_navigation::pan_steps()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    fixture f(false);
    QVERIFY(f.ok);
    f.set(0.01);
    const QRectF before = f.seen();
    const double s = f.scale();
    // A step is a tenth of the visible page in whole pixels. With a page step of 630, it is 63
    // pixels, or 6300 scene units at the scale 0.01.
    const int h_step = f.view->horizontalScrollBar()->pageStep() / 10;
    const int v_step = f.view->verticalScrollBar()->pageStep() / 10;
    QVERIFY(h_step > 0 && v_step > 0);
    f.view->pan_step(dx, dy);
    const QRectF after = f.seen();
    QCOMPARE(after.size(), before.size());
    // The shift is turned back into pixels by the scale. With dx or dy at 0 the same checks show
    // that the other axis stays where it was.
    QVERIFY(qAbs((after.left() - before.left()) * s - dx * h_step) < 1e-6);
    QVERIFY(qAbs((after.top() - before.top()) * s - dy * v_step) < 1e-6);
    QCOMPARE(f.scale(), s);
}

void tst_view_navigation::middle_button_pans()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.set(0.01);
    QScrollBar *h = f.view->horizontalScrollBar();
    QScrollBar *v = f.view->verticalScrollBar();
    const int h0 = h->value(), v0 = v->value();
    mouse(*f.view, QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(100, 100));
    mouse(*f.view, QEvent::MouseMove, Qt::MiddleButton, QPoint(130, 90));
    QCOMPARE(h->value(), h0 - 30);
    QCOMPARE(v->value(), v0 + 10);
    mouse(*f.view, QEvent::MouseMove, Qt::MiddleButton, QPoint(80, 140));
    // The offset counts from the press at (100, 100), not from the previous move added twice: the
    // pointer is now 20 to the left and 40 below, so the bars stand 20 above and 40 below their
    // start values.
    QCOMPARE(h->value(), h0 + 20);
    QCOMPARE(v->value(), v0 - 40);
    mouse(*f.view, QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(80, 140));
    // After the release moves do not scroll.
    mouse(*f.view, QEvent::MouseMove, Qt::NoButton, QPoint(300, 300));
    QCOMPARE(h->value(), h0 + 20);
    QCOMPARE(v->value(), v0 - 40);
    QCOMPARE(f.scale(), 0.01);
}

void tst_view_navigation::zoom_tool()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.set(0.01);
    f.view->set_tool(myGraphicsView::tool_zoom);
    QCOMPARE(f.view->current_tool, int(myGraphicsView::tool_zoom));
    QCOMPARE(f.view->dragMode(), QGraphicsView::NoDrag);

    // A click zooms in around the click.
    const QPoint at(150, 120);
    const QPointF under = f.view->mapToScene(at);
    mouse(*f.view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    // The rubber band is switched on by the press and off by the release, so between clicks the
    // view is in no drag mode.
    QCOMPARE(f.view->dragMode(), QGraphicsView::RubberBandDrag);
    mouse(*f.view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    QCOMPARE(f.view->dragMode(), QGraphicsView::NoDrag);
    QCOMPARE(f.scale(), 0.0125);
    QVERIFY(QLineF(f.view->mapToScene(at), under).length() <= 1.5 / f.scale());
    QCOMPARE(f.text(), Zoom::percent_text(0.0125, f.base()));

    // The right button zooms out around the pointer.
    mouse(*f.view, QEvent::MouseButtonPress, Qt::RightButton, at);
    mouse(*f.view, QEvent::MouseButtonRelease, Qt::RightButton, at);
    QCOMPARE(f.scale(), 0.01);

    // A drag shows the dragged rectangle, without margin.
    const QPoint p(100, 100), r(300, 200);
    // Mapped before the press, because the zoom at the release changes what these viewport points
    // mean. At 0.01 the drag covers 20000 by 10000 units.
    const QRectF dragged(f.view->mapToScene(p), f.view->mapToScene(r));
    mouse(*f.view, QEvent::MouseButtonPress, Qt::LeftButton, p);
    // This point lies inside the rectangle, so the shown area has to come from the release point
    // and not from the last move.
    mouse(*f.view, QEvent::MouseMove, Qt::LeftButton, QPoint(200, 150));
    mouse(*f.view, QEvent::MouseButtonRelease, Qt::LeftButton, r);
    const QRectF seen = f.seen();
    QVERIFY(seen.contains(dragged));
    const double fill = qMax(dragged.width() / seen.width(), dragged.height() / seen.height());
    // A fit with the usual margin would fill only about 0.9, so 0.97 tells the two apart.
    QVERIFY2(fill > 0.97, qPrintable(QString::number(fill)));

    // Back to the select tool.
    f.view->set_tool(myGraphicsView::tool_select);
    const double s = f.scale();
    mouse(*f.view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    mouse(*f.view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    QCOMPARE(f.scale(), s);
}

void tst_view_navigation::hand_tool()
{
    fixture f(false);
    QVERIFY(f.ok);
    f.set(0.01);
    f.view->set_tool(myGraphicsView::tool_hand);
    QCOMPARE(f.view->dragMode(), QGraphicsView::ScrollHandDrag);
    const QRectF before = f.seen();
    mouse(*f.view, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(200, 200));
    mouse(*f.view, QEvent::MouseMove, Qt::LeftButton, QPoint(260, 170));
    mouse(*f.view, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(260, 170));
    // The drawing follows the hand: the view moves the other way.
    const QRectF after = f.seen();
    // The hand moves 60 pixels right and 30 up. The left edge therefore drops by 6000 units at
    // 0.01, and the top edge grows by 3000. One pixel of rounding is allowed.
    QVERIFY2(qAbs((before.left() - after.left()) * 0.01 - 60) <= 1, qPrintable(QString::number(after.left())));
    QVERIFY(qAbs((after.top() - before.top()) * 0.01 - 30) <= 1);
    f.view->set_tool(myGraphicsView::tool_select);
    QCOMPARE(f.view->dragMode(), QGraphicsView::NoDrag);
}

void tst_view_navigation::magnifier_cursor()
{
    const QCursor c = myGraphicsView::magnifier_cursor();
    QCOMPARE(c.hotSpot(), QPoint(8, 8));
    const QImage bits = c.bitmap(Qt::ReturnByValue).toImage();
    const QImage mask = c.mask(Qt::ReturnByValue).toImage();
    QCOMPARE(bits.size(), QSize(16, 16));
    QCOMPARE(mask.size(), QSize(16, 16));
    // A set bit is black (colour1): black in the bitmap, opaque in the mask.
    const auto set = [](const QImage &i, int x, int y) { return qGray(i.pixel(x, y)) < 128; };
    // Five of the 16 rows are checked, at the heights listed in ys: x is black, a blank is white
    // and opaque, and - is transparent.
    const char *const rows[] = {"-----xxxx-------", "---xx    xx-----", "x x--------x x--",
                                "--x  xxxx   x---", "--------------x-"};
    const int ys[] = {0, 1, 6, 11, 15};
    for (int r = 0; r < 5; ++r)
        for (int x = 0; x < 16; ++x) {
            const char want = rows[r][x];
            QCOMPARE(set(mask, x, ys[r]), want != '-');
            // A transparent pixel must be clear in the bitmap too: set there but not in the mask,
            // it would not be plainly transparent on every platform.
            QCOMPARE(set(bits, x, ys[r]), want == 'x');
        }
}

// The macro creates the application object that widgets and cursors need before the first slot
// runs. The moc output is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_view_navigation)
#include "tst_view_navigation.moc"
