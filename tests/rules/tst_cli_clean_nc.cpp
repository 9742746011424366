// molvex-cli report-nc and clean-up, run as a user runs them: on the
// example project and on small projects made here, with their failures.
#include "io/file_format.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString example = source_path(QStringLiteral("data/Projects/Power_Indicator.mvx"));

cli_result run(const QStringList &args)
{
    // The program's font lies in the data folder: clean-up measures texts on copper with it.
    return run_molvex_cli(args, source_path(QStringLiteral("data")), -1, 60000);
}

node_data *anchored(myDocument &d, int kind, int x, const QString &text, myComponent *c = nullptr, int number = 0)
{
    node_data *n = d.create_node(x, 0);
    d.nodes.append(n);
    myObject *o = d.create_object(static_cast<unsigned char>(kind));
    o->layer = o->layer_to = LAYER_NORMAL;
    o->node1 = n;
    o->text = text;
    o->number = number;
    o->text_position = 'R';
    n->owner = o;
    if (c)
        c->add_object(o);
    d.scene.add(o);
    o->refresh(&d);
    return n;
}

void wire(myDocument &d, node_data *a, node_data *b, int layer = LAYER_WIRE, double pen = 1000)
{
    myObject *w = d.create_object(OBJ_WIRE);
    w->layer = w->layer_to = static_cast<unsigned char>(layer);
    w->pen_width = pen;
    w->node1 = a;
    w->node2 = b;
    a->connections.append(w);
    b->connections.append(w);
    d.scene.add(w);
    w->refresh(&d);
}

myComponent *part(myDocument &d, const QString &ident, int stamp)
{
    myComponent *c = d.create_component();
    c->ident = ident;
    c->alias = ident.left(1);
    c->value = QStringLiteral("1");
    c->idstamp = stamp;
    c->part_count = 1;
    c->part = 1;
    d.components.append(c);
    return c;
}

} // namespace

class tst_cli_clean_nc : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString &n) const { return dir_.filePath(n); }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(molvex_cli_path()))
            QFAIL("molvex-cli is not built");
        test_state state;
        // Sheet A: R1 pin 1 on port X, pin 2 open. Sheet B: U2 pin 1 on
        // port X. Then a board.
        myProject p;
        myDocument &a = *p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet A"))->doc;
        myDocument &b = *p.add_document(DOC_SCHEMATIC, QStringLiteral("Sheet B"))->doc;
        p.add_document(DOC_BOARD, QStringLiteral("Board"));
        myComponent *r1 = part(a, QStringLiteral("R1"), 1);
        wire(a, anchored(a, OBJ_PIN, 0, QString(), r1, 1), anchored(a, OBJ_PORT, 30000, QStringLiteral("X")));
        anchored(a, OBJ_PIN, 10000, QString(), r1, 2);
        myComponent *u2 = part(b, QStringLiteral("U2"), 2);
        wire(b, anchored(b, OBJ_PIN, 0, QString(), u2, 1), anchored(b, OBJ_PORT, 30000, QStringLiteral("X")));
        QVERIFY(write_file(path(QStringLiteral("sheets.mvx")), p, FILE_PROJECT));

        // The example's board with a stub from a pad and a via far off.
        myProject ex;
        int type = FILE_NONE;
        QVERIFY(read_file(example, ex, type));
        myDocument &board = *ex.board;
        myObject *pad = nullptr;
        for (myObject *o : board.scene)
            if (o->kind == OBJ_PAD && !pad)
                pad = o;
        QVERIFY(pad);
        node_data *end = board.create_node(pad->node1->x, pad->node1->y - 40000);
        board.nodes.append(end);
        wire(board, pad->node1, end, LAYER_COPPER_TOP, 1500);
        myObject *via = board.create_object(OBJ_VIA);
        via->layer = LAYER_COPPER_TOP;
        via->layer_to = LAYER_COPPER_BOTTOM;
        via->width = via->height = 5500;
        via->drill = 3100;
        via->node1 = board.create_node(300000, 300000);
        via->node1->owner = via;
        board.nodes.append(via->node1);
        board.scene.add(via);
        via->refresh(&board);
        QVERIFY(write_file(path(QStringLiteral("leftovers.mvx")), ex, FILE_PROJECT));
    }

    void report_nc_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString sheets = path(QStringLiteral("sheets.mvx"));
        QTest::newRow("example") << QStringList{example} << 0
                                 << QStringLiteral("Schematic 1\n\nAll pins connected.\n") << QString();
        QTest::newRow("every sheet") << QStringList{sheets} << 1
                                     << QStringLiteral("Sheet A\n\nNot connected pins:\nR1 (2)\n\nSheet B\n\nAll pins connected.\n")
                                     << QString();
        QTest::newRow("sheet by name") << QStringList{sheets, QStringLiteral("--document"), QStringLiteral("Sheet B")} << 0
                                       << QStringLiteral("Sheet B\n\nAll pins connected.\n") << QString();
        QTest::newRow("sheet by place") << QStringList{QStringLiteral("--document"), QStringLiteral("1"), sheets} << 1
                                        << QStringLiteral("Sheet A\n\nNot connected pins:\nR1 (2)\n") << QString();
        QTest::newRow("the board") << QStringList{sheets, QStringLiteral("--document"), QStringLiteral("Board")} << 1
                                   << QString() << QStringLiteral("\"Board\" is not a schematic sheet.");
        QTest::newRow("no such sheet") << QStringList{sheets, QStringLiteral("--document"), QStringLiteral("7")} << 1
                                       << QString() << QStringLiteral("No document \"7\" in the file.");
        QTest::newRow("no file") << QStringList{} << 1 << QString()
                                 << QStringLiteral("Usage: molvex-cli report-nc FILE [--document NAME|INDEX]");
        QTest::newRow("missing file") << QStringList{path(QStringLiteral("none.mvx"))} << 1 << QString()
                                      << QStringLiteral("Cannot read file");
    }
    void report_nc()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const cli_result r = run(QStringList{QStringLiteral("report-nc")} + args);
        QCOMPARE(r.code, code);
        QCOMPARE(QString::fromUtf8(r.out), out);
        if (err.isEmpty())
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        else
            QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
    }

    // The groups in asking order; with OUT every group is deleted and the
    // file saved, and a second run finds nothing.
    void clean_up()
    {
        const QString in = path(QStringLiteral("leftovers.mvx")), out = path(QStringLiteral("clean.mvx"));
        cli_result r = run({QStringLiteral("clean-up"), in});
        QCOMPARE(r.code, 0);
        const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("group 1"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("  wire CopperTop ")), qPrintable(lines[1]));
        QCOMPARE(lines[2], QStringLiteral("group 2"));
        QCOMPARE(lines[3], QStringLiteral("  via CopperTop..CopperBottom 300000,300000"));
        QCOMPARE(lines[4], QStringLiteral("groups: 2, objects: 2"));
        QVERIFY(!QFile::exists(out));

        r = run({QStringLiteral("clean-up"), in, out});
        QCOMPARE(r.code, 0);
        myProject before, after;
        int type = FILE_NONE;
        QVERIFY(read_file(in, before, type));
        QVERIFY(read_file(out, after, type));
        QCOMPARE(after.board->scene.size(), before.board->scene.size() - 2);
        QCOMPARE(after.board->nodes.size(), before.board->nodes.size() - 2);
        r = run({QStringLiteral("clean-up"), out});
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("groups: 0, objects: 0\n"));
    }

    void clean_up_refusals()
    {
        cli_result r = run({QStringLiteral("clean-up")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("Usage: molvex-cli clean-up FILE [OUT]"));
        QVERIFY(write_file(path(QStringLiteral("no_board.mvx")), *std::make_unique<myProject>(), FILE_PROJECT));
        r = run({QStringLiteral("clean-up"), path(QStringLiteral("no_board.mvx"))});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("holds no board")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_cli_clean_nc)
#include "tst_cli_clean_nc.moc"
