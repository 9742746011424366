// The plotted files as a plot reader shows them against the screen: every
// layer of a board with every kind, pad shape and filled shape, and of the
// example board, written by molvex-cli gerber, read by the plot reader and compared
// pixel by pixel with molvex-cli render of the same layer and window.
//
// Each inked pixel of one image must lie within one pixel of ink in the
// other, with only the known differences allowed: drill holes are open on
// screen only; texts are plotted thinner than drawn (the plotted strokes
// must still lie inside the drawn ones); values and a plane's outline are
// drawn on screen only, and so is the one-pixel edge the screen draws
// around filled polygons; a mask file also holds the pads of its copper layer.
#include "font/vector_font.h"
#include "gerber_fixtures.h"
#include "io/file_format.h"
#include "model/globals.h"
#include "render/object_painter.h"
#include "render/scene_painter.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

namespace {

constexpr int units_per_pixel = 250;

struct mask {
    int w = 0, h = 0;
    std::vector<unsigned char> on;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * w + x]; }
    bool near(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(x + dx, y + dy))
                    return true;
        return false;
    }
};

// Pixels of an image whose colour is none of `not_ink`.
mask ink_of(const QImage &image, const QList<QRgb> &not_ink)
{
    mask m;
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    m.w = im.width();
    m.h = im.height();
    m.on.assign(size_t(m.w) * m.h, 0);
    for (int y = 0; y < m.h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(im.constScanLine(y));
        for (int x = 0; x < m.w; ++x)
            m.on[size_t(y) * m.w + x] = !not_ink.contains(line[x] | 0xff000000);
    }
    return m;
}

// Pixels of `from` that have no ink of `in` within one pixel and are not
// excused; the first few for the message, and how many.
int strays(const mask &from, const mask &in, const mask *excused, QStringList &where)
{
    int n = 0;
    for (int y = 0; y < from.h; ++y)
        for (int x = 0; x < from.w; ++x)
            if (from.at(x, y) && !in.near(x, y) && !(excused && excused->near(x, y))) {
                if (++n <= 8)
                    where << QStringLiteral("(%1,%2)").arg(x).arg(y);
            }
    return n;
}

// What the screen shows and the plot may leave out, or the other way round,
// painted here in the window of the comparison: drill holes, and the drawn
// texts, values, plane outlines and filled polygons' edges of a layer.
struct excuses {
    mask holes;
    mask drawn_only;
};

excuses paint_excuses(const myDocument &doc, int layer, const view_geometry &view)
{
    QImage holes(view.viewport, QImage::Format_RGB32), drawn(view.viewport, QImage::Format_RGB32);
    holes.fill(Qt::black);
    drawn.fill(Qt::black);
    {
        QPainter hp(&holes), dp(&drawn);
        hp.setPen(Qt::NoPen);
        hp.setBrush(Qt::white);
        shared_pen.setColor(Qt::white);
        shared_brush.setColor(Qt::white);
        paint_context ctx;
        ctx.doc = &doc;
        for (const myObject *o : doc.scene) {
            if ((o->kind == OBJ_PAD || o->kind == OBJ_VIA) && o->layer != o->layer_to) {
                const QPoint c = view.transform.map(QPoint(o->node1->x, o->node1->y));
                const int r = pixel_length(view.transform, o->drill * 0.5) + 1;
                hp.drawEllipse(c, r, r);
            }
            if (o->layer != layer)
                continue;
            if (o->kind == OBJ_TEXT || o->kind == OBJ_IDENT || o->kind == OBJ_VALUE)
                paint_object(*o, dp, view.transform, ctx);
            else if (o->kind == OBJ_GROUNDPLANE || (o->kind == OBJ_POLYGON && o->fill)) {
                shared_pen.setWidth(0);
                dp.setPen(shared_pen);
                dp.setBrush(Qt::NoBrush);
                dp.drawPolygon(view.transform.map(o->points));
            }
        }
    }
    excuses e;
    e.holes = ink_of(holes, {qRgb(0, 0, 0)});
    e.drawn_only = ink_of(drawn, {qRgb(0, 0, 0)});
    return e;
}

} // namespace

class tst_gerber_images : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void plot_matches_screen_data();
    void plot_matches_screen();

private:
    QTemporaryDir dir_;
    QString fixture_;
    QString filled_example_;
    QString fill_skipped_;
};

void tst_gerber_images::initTestCase()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    if (gerber_fixtures::plot_reader_path().isEmpty())
        QSKIP("the plot reader is not installed (scripts/setup installs it)");
    QVERIFY(dir_.isValid());
    // The images stay for a look when asked.
    dir_.setAutoRemove(qEnvironmentVariableIsEmpty("MOLVEX_KEEP_TEST_FILES"));
    test_state state;
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
    myProject p;
    gerber_fixtures::build_board(p);
    // The Help layer is drawn black on black by default: seen in magenta here.
    globals().settings.layers[LAYER_HELP].colour = QColor(255, 0, 255);
    fixture_ = dir_.filePath(QStringLiteral("every_kind.mvx"));
    QVERIFY(write_file(fixture_, p, FILE_PROJECT));

    // The example with its plane filled, when the fill command is there.
    filled_example_ = dir_.filePath(QStringLiteral("filled.mvx"));
    const cli_result fill = run_molvex_cli({QStringLiteral("fill"), QStringLiteral("Projects/Power_Indicator.mvx"), filled_example_},
                                           source_path(QStringLiteral("data")));
    if (fill.code != 0)
        fill_skipped_ = QStringLiteral("molvex-cli fill is not available: ") + fill.err;
}

void tst_gerber_images::plot_matches_screen_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("key");
    const QStringList keys{"Board", "PasteTop", "SilkTop", "MaskTop", "CopperTop",
                           "CopperBottom", "MaskBottom", "SilkBottom", "PasteBottom", "Help"};
    for (const char *which : {"fixture", "example", "example filled"})
        for (const QString &k : keys)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(which), k))) << QString::fromLatin1(which) << k;
}

void tst_gerber_images::plot_matches_screen()
{
    QFETCH(QString, which);
    QFETCH(QString, key);
    QString file = which == QLatin1String("fixture") ? fixture_ : source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"));
    if (which == QLatin1String("example filled")) {
        if (!fill_skipped_.isEmpty())
            QSKIP(qPrintable(fill_skipped_));
        file = filled_example_;
    }
    const int layer = layer_index(key);

    // The board and its window, read here as the commands read it.
    test_state state;
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
    myProject project;
    int type = 0;
    QVERIFY(read_file(file, project, type));
    myDocument *board = project.board;
    QVERIFY(board);
    globals().open_file_type = type;
    globals().current_document = board;
    const QRect extent = document_extent(*board).adjusted(-5000, -5000, 5000, 5000);
    auto whole = [](int v, bool up) {
        const int q = v / units_per_pixel * units_per_pixel;
        return up && q < v ? q + units_per_pixel : (!up && q > v ? q - units_per_pixel : q);
    };
    const QRect area(QPoint(whole(extent.left(), false), whole(extent.top(), false)),
                     QPoint(whole(extent.right(), true) - 1, whole(extent.bottom(), true) - 1));
    const QSize size(area.width() / units_per_pixel, area.height() / units_per_pixel);
    const view_geometry view = view_geometry::fit(area, size, 0);
    const excuses ex = paint_excuses(*board, layer, view);
    const QRgb background = globals().settings.roles[ROLE_PCB_BACKGROUND].colour.rgb();
    const QRgb grid = globals().settings.roles[ROLE_PCB_GRID].colour.rgb();

    const QString out = dir_.filePath(which + QLatin1Char('_') + key);
    QVERIFY(QDir().mkpath(out));
    const cli_result g = run_molvex_cli({QStringLiteral("gerber"), file, out, QStringLiteral("--layers"), key},
                                        source_path(QStringLiteral("data")));
    QVERIFY2(g.code == 0, qPrintable(g.err));
    const QString plot = QDir(out).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('_') + key + QStringLiteral(".gbr"));
    QVERIFY2(QFile::exists(plot), qPrintable(QString::fromUtf8(g.out)));

    auto render = [&](const QString &keys, const QString &png) {
        const QString area_text = QStringLiteral("%1,%2,%3,%4").arg(area.left()).arg(area.top()).arg(area.width()).arg(area.height());
        const cli_result r = run_molvex_cli({QStringLiteral("render"), file, png, QStringLiteral("--document"), board->name,
                                             QStringLiteral("--mode"), QStringLiteral("gerber"), QStringLiteral("--layers"), keys,
                                             QStringLiteral("--area"), area_text, QStringLiteral("--size"),
                                             QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
                                            source_path(QStringLiteral("data")));
        return r.code == 0 ? ink_of(QImage(png), {background | 0xff000000, grid | 0xff000000}) : mask();
    };
    const mask screen = render(key, out + QStringLiteral("/screen.png"));
    QCOMPARE(screen.w, size.width());
    // A mask file opens the mask over its copper layer's pads as well, and a
    // paste file the stencil over that side's surface pads.
    mask screen_with_pads = screen;
    if (layer == LAYER_MASK_TOP || layer == LAYER_MASK_BOTTOM || layer == LAYER_PASTE_TOP
        || layer == LAYER_PASTE_BOTTOM) {
        const bool top = layer == LAYER_MASK_TOP || layer == LAYER_PASTE_TOP;
        const QString copper = layer_key(top ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM);
        screen_with_pads = render(key + QLatin1Char(',') + copper, out + QStringLiteral("/screen_with_pads.png"));
    }

    const QString png = out + QStringLiteral("/plot.png");
    const gerber_fixtures::reader_result read = gerber_fixtures::plot_reader_png(plot, png, area, size);
    QCOMPARE(read.code, 0);
    QCOMPARE(read.err, QString());
    const mask plotted = ink_of(QImage(png), {qRgb(0, 0, 0)});
    QCOMPARE(plotted.w, size.width());

    QStringList where;
    const int extra = strays(plotted, screen_with_pads, &ex.holes, where);
    QVERIFY2(extra == 0, qPrintable(QStringLiteral("%1 plotted pixels off the screen's ink, at %2 (images in %3)")
                                        .arg(extra).arg(where.join(QLatin1Char(' ')), out)));
    where.clear();
    const int missing = strays(screen, plotted, &ex.drawn_only, where);
    QVERIFY2(missing == 0, qPrintable(QStringLiteral("%1 drawn pixels not plotted, at %2 (images in %3)")
                                          .arg(missing).arg(where.join(QLatin1Char(' ')), out)));
    // Something was compared where the layer holds something.
    int objects = 0;
    for (const myObject *o : board->scene)
        objects += o->layer == layer && o->kind != OBJ_VALUE && o->kind != OBJ_GROUNDPLANE;
    if (objects > 0) {
        QVERIFY(std::count(plotted.on.begin(), plotted.on.end(), 1) > 0);
        QVERIFY(std::count(screen.on.begin(), screen.on.end(), 1) > 0);
    }
}

QTEST_MAIN(tst_gerber_images)
#include "tst_gerber_images.moc"
