// No output uses an out-of-date fill: molvex-cli gerber, render and pdf of a
// board whose planes are out of date give the very bytes they give after
// molvex-cli fill, and never say the planes are only sketched. The saved
// file keeps an out-of-date fill, marked so, and reads it back as it was.
#include "gerber_fixtures.h"
#include "font/vector_font.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/clearance.h"
#include "rules/fill_state.h"
#include "rules/insulation.h"
#include "rules/netlist.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString example = QStringLiteral("Projects/Power_Indicator.mvx");

cli_result run(const QStringList &args)
{
    return run_molvex_cli(args, source_path(QStringLiteral("data")));
}

myObject *first_plane(const myDocument &board)
{
    for (myObject *o : board.scene)
        if (o->kind == OBJ_GROUNDPLANE)
            return o;
    return nullptr;
}

// Whether every fill shape of the plane keeps the plane's spacing from o.
bool fill_keeps_away(const myObject &plane, const myObject &o)
{
    const int s = int(plane.pen_width);
    for (const copper_shape &f : fill_shapes(plane))
        if (!clear(f, shape_of(o), clearance_values{s, s, s}))
            return false;
    return true;
}

// The files of a folder with their bytes.
// The files of a folder by name, each without its creation date (the one
// line two plots of the same board made a second apart may differ in).
QMap<QString, QByteArray> folder_bytes(const QString &path)
{
    QMap<QString, QByteArray> out;
    for (const QString &f : QDir(path).entryList(QDir::Files)) {
        QList<QByteArray> lines = read_file_bytes(QDir(path).filePath(f)).split('\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QByteArray &l) { return l.contains("TF.CreationDate"); }),
                    lines.end());
        out.insert(f, lines.join('\n'));
    }
    return out;
}

// The position (from 1) of the board among a project's documents.
QString board_position(const QString &path)
{
    myProject project;
    int type = 0;
    if (!read_file(path, project, type))
        return QString();
    for (int i = 0; i < project.entries.size(); ++i)
        if (project.entries[i].doc && project.entries[i].doc == project.board)
            return QString::number(i + 1);
    return QString();
}

// A PDF without its creation and change dates (the rest is the drawing).
QByteArray without_dates(const QByteArray &pdf)
{
    static const QRegularExpression dates(QStringLiteral("/(CreationDate|ModDate) \\([^)]*\\)"));
    return QString::fromLatin1(pdf).remove(dates).toLatin1();
}

} // namespace

class tst_cli_stale_fill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stale_outputs_are_the_refilled_ones_data();
    void stale_outputs_are_the_refilled_ones();
    void saved_stale_fill_reads_back();

private:
    // Writes into dir_ "stale/board.mvx": the example filled, then a track
    // of another net run from one of its pads into the plane, the fill left
    // out of date. The track and the plane of the saved board are given.
    bool make_stale_board(QString &path, QPolygon *old_fill = nullptr);
    QTemporaryDir dir_;
};

void tst_cli_stale_fill::initTestCase()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QVERIFY(dir_.isValid());
    QVERIFY(load_vector_font(source_path(QStringLiteral("data/Internal_Vector_Font"))));
}

bool tst_cli_stale_fill::make_stale_board(QString &path, QPolygon *old_fill)
{
    test_state state;
    myProject project;
    int type = 0;
    if (!read_file(source_path(QStringLiteral("data/") + example), project, type) || !project.board)
        return false;
    myDocument &board = *project.board;
    refill_board(project, state.reporter);
    myObject *plane = first_plane(board);
    if (!plane || plane->fill_lines.isEmpty() || board.groundplanes_unfilled)
        return false;
    int lo, hi;
    plane->layer_span(lo, hi);
    // A pad of another net inside the plane, on its layer: the new track
    // runs from it halfway to the middle of the plane.
    const QPoint middle = plane->points.boundingRect().center();
    myObject *from = nullptr;
    for (myObject *o : board.scene)
        if (o->kind == OBJ_PAD && o->node1 && o->net_key > 0 && o->net_key != plane->net_key
            && o->on_layers(lo, hi) && inside_polygon(plane->points, o->node1->x, o->node1->y)) {
            from = o;
            break;
        }
    if (!from)
        return false;
    node_data *a = from->node1;
    node_data *b = board.create_node((a->x + middle.x()) / 2, (a->y + middle.y()) / 2);
    board.nodes.append(b);
    myObject *t = board.create_object(OBJ_WIRE);
    t->layer = t->layer_to = static_cast<unsigned char>(lo);
    t->pen_width = 1000;
    t->node1 = a;
    t->node2 = b;
    a->connections.append(t);
    b->connections.append(t);
    board.scene.add(t);
    t->refresh(&board);
    // The old fill runs under the new track: plotted as it is it would short it.
    if (fill_keeps_away(*plane, *t))
        return false;
    if (old_fill)
        *old_fill = plane->fill_lines;
    board.groundplanes_unfilled = true;
    QDir(dir_.path()).mkpath(QStringLiteral("stale"));
    path = dir_.filePath(QStringLiteral("stale/board.mvx"));
    return write_file(path, project, FILE_PROJECT);
}

void tst_cli_stale_fill::stale_outputs_are_the_refilled_ones_data()
{
    QTest::addColumn<bool>("new_track");
    QTest::newRow("opened never filled") << false;
    QTest::newRow("track into a filled plane") << true;
}

void tst_cli_stale_fill::stale_outputs_are_the_refilled_ones()
{
    QFETCH(bool, new_track);
    QString stale = source_path(QStringLiteral("data/") + example);
    if (new_track)
        QVERIFY(make_stale_board(stale));
    const QString tag = new_track ? QStringLiteral("track") : QStringLiteral("open");
    const QString a = dir_.filePath(tag + QStringLiteral("/a")), b = dir_.filePath(tag + QStringLiteral("/b"));
    QVERIFY(QDir().mkpath(a + QStringLiteral("/plot")) && QDir().mkpath(b + QStringLiteral("/plot")));
    // The same base name on both sides: the plots name their files after it.
    const QString a_file = a + QStringLiteral("/board.mvx"), b_file = b + QStringLiteral("/board.mvx");
    QVERIFY(QFile::copy(stale, a_file));
    const cli_result filled = run({QStringLiteral("fill"), a_file, b_file});
    QCOMPARE(filled.code, 0);
    const QString board = board_position(a_file);
    QVERIFY(!board.isEmpty());

    for (const QString &side : {a, b}) {
        const cli_result g = run({QStringLiteral("gerber"), side + QStringLiteral("/board.mvx"), side + QStringLiteral("/plot")});
        QCOMPARE(g.code, 0);
        QVERIFY2(g.err.isEmpty(), qPrintable(g.err));   // never "only sketched" for a board that fills
        const cli_result r = run({QStringLiteral("render"), side + QStringLiteral("/board.mvx"),
                                  side + QStringLiteral("/board.png"), QStringLiteral("--document"), board});
        QCOMPARE(r.code, 0);
        const cli_result p = run({QStringLiteral("pdf"), side + QStringLiteral("/board.mvx"),
                                  side + QStringLiteral("/board.pdf"), QStringLiteral("--document"), board});
        QCOMPARE(p.code, 0);
    }
    const QMap<QString, QByteArray> plots_a = folder_bytes(a + QStringLiteral("/plot"));
    QCOMPARE(plots_a.size(), 10);
    QCOMPARE(plots_a, folder_bytes(b + QStringLiteral("/plot")));
    QCOMPARE(read_file_bytes(a + QStringLiteral("/board.png")), read_file_bytes(b + QStringLiteral("/board.png")));
    QVERIFY(!read_file_bytes(a + QStringLiteral("/board.pdf")).isEmpty());
    QCOMPARE(without_dates(read_file_bytes(a + QStringLiteral("/board.pdf"))),
             without_dates(read_file_bytes(b + QStringLiteral("/board.pdf"))));
    if (!gerber_fixtures::plot_reader_path().isEmpty())
        for (const QString &f : plots_a.keys()) {
            const gerber_fixtures::reader_result g = gerber_fixtures::plot_reader_reads(a + QStringLiteral("/plot/") + f);
            QCOMPARE(g.code, 0);
            QVERIFY2(g.err.isEmpty(), qPrintable(g.err));
        }

    if (new_track) {
        // The refilled plane keeps its spacing from the new track.
        test_state state;
        myProject project;
        int type = 0;
        QVERIFY(read_file(b_file, project, type));
        QVERIFY(project.board && !project.board->groundplanes_unfilled);
        myObject *plane = first_plane(*project.board);
        QVERIFY(plane && !plane->fill_lines.isEmpty());
        for (myObject *o : project.board->scene)
            if (o->kind == OBJ_WIRE && o->on_layers(plane->layer, plane->layer) && o->pen_width == 1000)
                QVERIFY(fill_keeps_away(*plane, *o));
    }
}

void tst_cli_stale_fill::saved_stale_fill_reads_back()
{
    QString path;
    QPolygon old_fill;
    QVERIFY(make_stale_board(path, &old_fill));
    QVERIFY(read_file_bytes(path).size() > 0);
    test_state state;
    myProject project;
    int type = 0;
    QVERIFY(read_file(path, project, type));
    QVERIFY(project.board);
    // Read back out of date, with the fill it had.
    QVERIFY(project.board->groundplanes_unfilled);
    QVERIFY(planes_out_of_date(*project.board));
    QCOMPARE(first_plane(*project.board)->fill_lines, old_fill);
    // Filled and saved again: current, and the mark is gone.
    refill_board(project, state.reporter);
    const QString again = dir_.filePath(QStringLiteral("stale/again.mvx"));
    QVERIFY(write_file(again, project, FILE_PROJECT));
    myProject back;
    QVERIFY(read_file(again, back, type));
    QVERIFY(back.board && !back.board->groundplanes_unfilled);
    QCOMPARE(first_plane(*back.board)->fill_lines, first_plane(*project.board)->fill_lines);
}

QTEST_MAIN(tst_cli_stale_fill)
#include "tst_cli_stale_fill.moc"
