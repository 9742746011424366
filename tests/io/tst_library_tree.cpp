// The library walk, the safe footprint links, the library check, and the
// shipped starter library (its files, links, pitches and pin grid).
#include "io/file_format.h"
#include "io/library_tree.h"
#include "model/globals.h"
#include "support/cli_runner.h"
#include "support/library_fixture.h"
#include "support/test_support.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace library_fixture;

namespace {

// "name|footprint" of each row at one level, "folder/" for folders.
QStringList level(const QList<library_item> &rows)
{
    QStringList out;
    for (const library_item &r : rows)
        out << (r.kind == library_item::folder ? r.name + QLatin1Char('/')
                                               : r.footprint.isEmpty() ? r.name : r.name + QLatin1Char('|') + r.footprint);
    return out;
}

// Searches the whole tree at every depth and returns the first row with exactly this name, so
// "7400" matches the symbol row and not its device "7400D". The pointer is usable only while the
// caller's tree is alive.
const library_item *find(const QList<library_item> &rows, const QString &name)
{
    for (const library_item *r : flatten(rows))
        if (r->name == name)
            return r;
    return nullptr;
}

// Reads a library file into a scratch document as a project holds it.
myComponent *read_component(myDocument &doc, const QString &path)
{
    // The result is null when the import fails, so callers check it before use. They never delete
    // the component; they keep doc in scope for as long as they look at it.
    read_options o;
    o.host_file_type = FILE_PROJECT;
    myComponent *c = nullptr;
    return import_file(path, doc, &c, o) ? c : nullptr;
}

// Lists a folder's own matches in name order, then recurses into its subfolders in name order. The
// fixed order lets two trees be compared as plain lists. A folder that does not exist yields an
// empty list and no error, which is why callers also check a minimum count.
QStringList files_below(const QString &folder, const QString &pattern)
{
    QStringList out;
    QDir root(folder);
    const QStringList found = root.entryList({pattern}, QDir::Files, QDir::Name);
    for (const QString &f : found)
        out << root.filePath(f);
    for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out += files_below(root.filePath(sub), pattern);
    return out;
}

} // namespace

// Qt Test runs initTestCase once before the other slots, and runs each "_data" slot ahead of its
// namesake to supply the rows. The fixture tests share the tree built in dir_; the shipped tests
// read the source tree instead, and the link loop test builds its own folder.
class tst_library_tree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void walk_data();
    void walk();
    void walk_survives_link_loop();
    void links_data();
    void links();
    void check_reports_each_device();
    void shipped_library_checks();
    void shipped_library_regenerates();
    void shipped_symbol_pins_on_grid();
    void shipped_footprint_pitches_data();
    void shipped_footprint_pitches();
    void shipped_footprints_centred();

private:
    QTemporaryDir dir_;
    // SDT and PCB are siblings under one root, so "../SDT/R.ssf" seen from PCB names a file that
    // exists. A refusal of that link is therefore about where it leads and not about a missing
    // file.
    QString sdt() const { return dir_.filePath(QStringLiteral("SDT")); }
    QString pcb() const { return dir_.filePath(QStringLiteral("PCB")); }
};

// The fixture library: symbols with two, one and no devices, a damaged
// symbol, foreign and hidden files, a named pipe and nested folders.
void tst_library_tree::initTestCase()
{
    test_state state;
    QVERIFY(dir_.isValid());
    QVERIFY(write_footprint(pcb() + QStringLiteral("/dip14.pff"), QStringLiteral("U"), numbers(14)));
    QVERIFY(write_footprint(pcb() + QStringLiteral("/so/so14.pff"), QStringLiteral("U"), numbers(14)));
    QVERIFY(write_footprint(pcb() + QStringLiteral("/r0805.pff"), QStringLiteral("R"), numbers(2)));
    QVERIFY(write_footprint(pcb() + QStringLiteral("/sot3.pff"), QStringLiteral("Q"), numbers(3)));
    // The device list alternates device name and footprint link: 7400N goes to dip14.pff and 7400D
    // to so/so14.pff. 7400N is written first on purpose of order: the expected rows put 7400D
    // first, which shows that devices are sorted by name.
    QVERIFY(write_symbol(sdt() + QStringLiteral("/Logic/7400.ssf"), QStringLiteral("U"), numbers(12),
                         QStringLiteral("7400N;dip14.pff;7400D;so/so14.pff"), 4, QStringLiteral("7;GND;14;VCC")));
    QVERIFY(write_symbol(sdt() + QStringLiteral("/R.ssf"), QStringLiteral("R"), numbers(2),
                         QStringLiteral("0805;r0805.pff")));
    // An empty device list gives a symbol without any footprint. The walk shows it as a bare "74",
    // and the check passes it with "-" in place of a link.
    QVERIFY(write_symbol(sdt() + QStringLiteral("/74.ssf"), QStringLiteral("U"), numbers(2), QString()));
    // Devices that must fail the check: wrong pad count, escaping links.
    QVERIFY(write_symbol(sdt() + QStringLiteral("/Bad/Wrong.ssf"), QStringLiteral("Q"), numbers(2),
                         QStringLiteral("SOT;sot3.pff;UP;../SDT/R.ssf;ABS;/etc/hostname;GONE;gone.pff")));
    // Does not create folders, so it has to run after the write_symbol calls that bring SDT into
    // being. The file is closed, and so flushed, when the lambda returns.
    auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The suffix is right but the content is not, so the walk still lists a "Broken" row while the
    // check reports that it cannot be read.
    put(sdt() + QStringLiteral("/Broken.ssf"), "not a library file");
    put(sdt() + QStringLiteral("/readme.txt"), "notes");
    put(sdt() + QStringLiteral("/.hidden.ssf"), "hidden");
    QVERIFY(QDir().mkpath(sdt() + QStringLiteral("/.git")));
    // A valid symbol inside a hidden folder: a walk that entered .git would show an extra row. The
    // copy needs R.ssf to have been written already.
    QVERIFY(QFile::copy(sdt() + QStringLiteral("/R.ssf"), sdt() + QStringLiteral("/.git/R.ssf")));
    // Opening a named pipe for reading normally blocks until a writer appears, so code that opened
    // it would hang the test. The suffix matches the library's own, which means filtering by name
    // alone is not enough to leave it out.
    QCOMPARE(::mkfifo(QFile::encodeName(sdt() + QStringLiteral("/pipe.ssf")).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(pcb() + QStringLiteral("/pipe.pff")).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(pcb() + QStringLiteral("/folder.pff")));
}

void tst_library_tree::walk_data()
{
    QTest::addColumn<bool>("symbols");
    QTest::addColumn<QString>("under");       // a row name whose children are compared; empty: the top level
    QTest::addColumn<QStringList>("rows");

    // Folders and files sorted together by name; a symbol with one device
    // carries its footprint; the damaged symbol is listed without one; the
    // text file, the hidden entries and the named pipe are not listed.
    QTest::newRow("symbol top level") << true << QString()
                                      << QStringList{"74", "Bad/", "Broken", "Logic/", "R|r0805"};
    // Two devices: two child rows with device and footprint names.
    QTest::newRow("devices of 7400") << true << "7400" << QStringList{"7400D|so14", "7400N|dip14"};
    // With two devices the symbol row carries no footprint of its own; the footprints appear one
    // level down, on the device rows.
    QTest::newRow("folder of 7400") << true << "Logic" << QStringList{"7400"};
    // Footprints: only regular .pff files; a folder named like one is a folder.
    QTest::newRow("footprint top level") << false << QString()
                                         << QStringList{"dip14", "folder.pff/", "r0805", "so/", "sot3"};
}

void tst_library_tree::walk()
{
    QFETCH(bool, symbols);
    QFETCH(QString, under);
    QFETCH(QStringList, rows);
    test_state state;
    library_walk_options o;
    o.symbols = symbols;
    const QList<library_item> tree = walk_library(symbols ? sdt() : pcb(), o);
    if (under.isEmpty()) {
        QCOMPARE(level(tree), rows);
    } else {
        // The row may sit at any depth: "Logic" is at the top, while "7400" is inside it.
        const library_item *item = find(tree, under);
        QVERIFY(item);
        QCOMPARE(level(item->children), rows);
    }
    // Device rows name their symbol's file and their own footprint link.
    if (under == QLatin1String("7400")) {
        // The comparison above has already proved that 7400D is among the children, since a failed
        // QCOMPARE leaves the function. The path is relative to the walked root, and the link
        // keeps its folder and suffix although the row shows just "so14".
        const library_item *so = find(tree, QStringLiteral("7400D"));
        QCOMPARE(so->kind, library_item::device);
        QCOMPARE(so->path, QStringLiteral("Logic/7400.ssf"));
        QCOMPARE(so->link, QStringLiteral("so/so14.pff"));
    }
    // Nothing was read or reported along the way for the damaged file.
    QVERIFY(state.reporter.messages.isEmpty());
}

// A link to a parent folder is shown at most once and the walk ends; a depth
// cap stops deep nesting.
void tst_library_tree::walk_survives_link_loop()
{
    test_state state;
    QTemporaryDir d;
    QVERIFY(write_symbol(d.filePath(QStringLiteral("a/b/C.ssf")), QStringLiteral("C"), numbers(2), QString()));
    // QFile::link takes the target first and the new link second. "a/b/up" leads back to a, and
    // "a/root" leads back to the walk's own root, so following either would never end. Both
    // targets are already on the path being walked, so neither link gets a row.
    QVERIFY(QFile::link(d.filePath(QStringLiteral("a")), d.filePath(QStringLiteral("a/b/up"))));
    QVERIFY(QFile::link(d.path(), d.filePath(QStringLiteral("a/root"))));
    const QList<library_item> tree = walk_library(d.path(), library_walk_options());
    QCOMPARE(level(tree), QStringList{"a/"});
    QCOMPARE(level(tree[0].children), QStringList{"b/"});
    QCOMPARE(level(tree[0].children[0].children), QStringList{"C"});

    // Built after the first walk, whose expected top level is "a/" alone. D.ssf ends up six
    // folders below "deep", well past the cap of 3.
    QString deep = d.filePath(QStringLiteral("deep"));
    for (int i = 0; i < 6; ++i)
        deep += QStringLiteral("/x");
    QVERIFY(write_symbol(deep + QStringLiteral("/D.ssf"), QStringLiteral("D"), numbers(2), QString()));
    library_walk_options shallow;
    shallow.max_depth = 3;
    const QList<library_item> capped = walk_library(d.filePath(QStringLiteral("deep")), shallow);
    QVERIFY(!find(capped, QStringLiteral("D")));
    // The same tree with default options does reach D, which proves that the cap hid it above and
    // not a badly built fixture.
    QVERIFY(find(walk_library(d.filePath(QStringLiteral("deep")), library_walk_options()), QStringLiteral("D")));
}

void tst_library_tree::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("refusal");
    QTest::newRow("plain") << "dip14.pff" << int(link_refusal::none);
    QTest::newRow("subfolder") << "so/so14.pff" << int(link_refusal::none);
    // The link steps into "so" and back out, ending at PCB/dip14.pff. Having ".." in a link is no
    // reason to refuse it; what counts is where it ends.
    QTest::newRow("back in again") << "so/../dip14.pff" << int(link_refusal::none);
    QTest::newRow("empty") << "" << int(link_refusal::empty);
    QTest::newRow("absolute") << "/etc/hostname" << int(link_refusal::absolute);
    QTest::newRow("parent") << "../SDT/R.ssf" << int(link_refusal::outside);
    // The first ".." cancels "so" and the second leaves PCB, so the link ends at the existing
    // SDT/R.ssf.
    QTest::newRow("parent after folder") << "so/../../SDT/R.ssf" << int(link_refusal::outside);
    QTest::newRow("missing") << "gone.pff" << int(link_refusal::not_found);
    // Both this target and the pipe below exist, so they must be told apart from a missing file.
    QTest::newRow("folder") << "so" << int(link_refusal::not_regular);
    QTest::newRow("named pipe") << "pipe.pff" << int(link_refusal::not_regular);
}

void tst_library_tree::links()
{
    QFETCH(QString, link);
    QFETCH(int, refusal);
    const resolved_link r = resolve_library_link(pcb(), link);
    QCOMPARE(int(r.refusal), refusal);
    // The path is filled exactly when nothing was refused, so a caller cannot pick up a usable
    // path from a refused link.
    QCOMPARE(r.path.isEmpty(), refusal != int(link_refusal::none));
    // The slash added to the folder name matters: without it, a sibling such as "PCB2" would also
    // pass the prefix test.
    if (r.ok())
        QVERIFY(QFileInfo(r.path).isFile() && r.path.startsWith(QDir(pcb()).absolutePath() + QLatin1Char('/')));
}

// One line per device; the devices that do not resolve or fit fail with the
// reason, the damaged symbol fails, the others pass; the command exits 1.
void tst_library_tree::check_reports_each_device()
{
    test_state state;
    QStringList lines;
    for (const library_check_line &l : check_library(sdt(), pcb()))
        lines << l.text();
    // Lines follow the order of the walk, with devices sorted by name within a symbol. The device
    // name in brackets appears where a symbol has several devices, so R.ssf has none. In the pad
    // message, each side gives its count and its highest number.
    const QStringList expected{
        "ok   74.ssf -> -",
        "FAIL Bad/Wrong.ssf [ABS] -> /etc/hostname: absolute link refused",
        "FAIL Bad/Wrong.ssf [GONE] -> gone.pff: footprint not found",
        "FAIL Bad/Wrong.ssf [SOT] -> sot3.pff: pad numbers incompatible (2 pins up to 2, 3 pads up to 3)",
        "FAIL Bad/Wrong.ssf [UP] -> ../SDT/R.ssf: link leaves the footprint folder",
        "FAIL Broken.ssf -> -: cannot be read",
        "ok   Logic/7400.ssf [7400D] -> so/so14.pff",
        "ok   Logic/7400.ssf [7400N] -> dip14.pff",
        "ok   R.ssf -> r0805.pff",
    };
    QCOMPARE(lines, expected);

    // The skip comes after the direct comparison, so the library check itself is tested even where
    // the command line tool is not built.
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    const cli_result r = run_molvex_cli({QStringLiteral("library-check"), dir_.path()});
    QCOMPARE(r.code, 1);
    // Four devices of Wrong.ssf plus the damaged Broken.ssf make five.
    QVERIFY(r.err.contains(QStringLiteral("5 problem(s)")));
    QVERIFY(r.out.contains("ok   Logic/7400.ssf [7400N] -> dip14.pff"));
}

void tst_library_tree::shipped_library_checks()
{
    test_state state;
    const QList<library_check_line> lines =
        check_library(source_path(QStringLiteral("data/Library/SDT")), source_path(QStringLiteral("data/Library/PCB")));
    // Without a minimum, an empty or misplaced library would pass the loop below. The loop is also
    // stricter than the check, which accepts a symbol without a link.
    QVERIFY(lines.size() > 40);
    for (const library_check_line &l : lines)
        QVERIFY2(l.ok && !l.link.isEmpty(), qPrintable(l.text()));
    QVERIFY(state.reporter.messages.isEmpty());
}

// make-library writes the shipped library byte for byte, and library lists
// it as the browser shows it.
void tst_library_tree::shipped_library_regenerates()
{
    if (!QFile::exists(molvex_cli_path()))
        QSKIP("molvex-cli is not built");
    QTemporaryDir out;
    const cli_result made = run_molvex_cli({QStringLiteral("make-library"), out.path()});
    QCOMPARE(made.code, 0);
    int compared = 0;
    for (const QString &sub : {QStringLiteral("SDT"), QStringLiteral("PCB")}) {
        const QString pattern = sub == QLatin1String("SDT") ? QStringLiteral("*.ssf") : QStringLiteral("*.pff");
        const QString fresh_root = out.filePath(sub);
        const QString shipped_root = source_path(QStringLiteral("data/Library/") + sub);
        QStringList fresh = files_below(fresh_root, pattern);
        QStringList shipped = files_below(shipped_root, pattern);
        // Paths are made relative to their own root, as the two roots differ. Comparing the full
        // lists first catches a missing or extra file on either side, so looping over the fresh
        // names then covers both trees.
        for (QString &f : fresh)
            f = QDir(fresh_root).relativeFilePath(f);
        for (QString &f : shipped)
            f = QDir(shipped_root).relativeFilePath(f);
        QCOMPARE(fresh, shipped);
        for (const QString &f : fresh) {
            QVERIFY2(read_file_bytes(QDir(fresh_root).filePath(f)) == read_file_bytes(QDir(shipped_root).filePath(f)),
                     qPrintable(f));
            ++compared;
        }
    }
    // 58 is the sum of the minimums used further down, 28 symbols and 30 footprints. It keeps two
    // empty trees from counting as equal.
    QVERIFY(compared >= 58);

    const cli_result listed = run_molvex_cli({QStringLiteral("library"), out.path()});
    QCOMPARE(listed.code, 0);
    const QString text = QString::fromUtf8(listed.out);
    // The pattern fixes the indent, two more spaces for each level, but " +" accepts any number of
    // spaces before the footprint, so column widths may change.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\n  Logic/\n    74HC00\n      74HC00D +SOIC127P600X175-14N\n"
                                                            "      74HC00N +DIP762W52P254L1905H508Q14\n"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\n    Capacitor_Polarised +CAPPRD254W50D500H1100\n"))));
}

// Every pin end (pins and partpins) lies on the 100-thou grid.
void tst_library_tree::shipped_symbol_pins_on_grid()
{
    test_state state;
    const QStringList files = files_below(source_path(QStringLiteral("data/Library/SDT")), QStringLiteral("*.ssf"));
    QVERIFY(files.size() >= 28);
    for (const QString &f : files) {
        // A new document for each file keeps objects of one symbol from being counted with the
        // next.
        myDocument doc(true);
        myComponent *c = read_component(doc, f);
        QVERIFY2(c, qPrintable(f));
        int pins = 0;
        for (const myObject *o : c->objects) {
            if (o->kind != OBJ_PIN && o->kind != OBJ_PARTPIN)
                continue;
            ++pins;
            // A pin takes its end from its first node, a partpin from its own coordinates. 10000
            // units are 100 thou, and the remainder test holds for negative positions too: -20000
            // passes, -5000 does not.
            const QPoint p = o->kind == OBJ_PIN ? QPoint(o->node1->x, o->node1->y) : QPoint(o->x1, o->y1);
            QVERIFY2(p.x() % 10000 == 0 && p.y() % 10000 == 0,
                     qPrintable(QStringLiteral("%1 pin %2 at %3,%4").arg(f).arg(o->number).arg(p.x()).arg(p.y())));
        }
        QVERIFY2(pins >= 2, qPrintable(f));
        // A gap in the numbering makes the count fall short of the highest number: 13 pins
        // numbered up to 14 would fail.
        QVERIFY2(c->pin_count() == c->highest_pin_number(), qPrintable(f));
    }
}

void tst_library_tree::shipped_footprint_pitches_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pitch");       // between pads n and n+1 of one row
    QTest::addColumn<int>("row_span");    // between pad 1 and the last pad (two-row packages), else 0
    // At 100 units to the thou, 10000 is 2.54 mm and 30000 is 7.62 mm; the SOIC rows below use
    // 5000 for 1.27 mm and 21260 for 5.40 mm.
    QTest::newRow("DIP-8") << "DIP/DIP762W52P254L959H508Q8.pff" << 10000 << 30000;
    QTest::newRow("DIP-14") << "DIP/DIP762W52P254L1905H508Q14.pff" << 10000 << 30000;
    QTest::newRow("SOIC-8") << "SOIC/SOIC127P600X175-8N.pff" << 5000 << 21260;
    QTest::newRow("SOIC-14") << "SOIC/SOIC127P600X175-14N.pff" << 5000 << 21260;
    QTest::newRow("TO-92") << "TO/TO254P480X380-3.pff" << 10000 << 0;
    QTest::newRow("TO-220") << "TO/TO254P1016X460-3.pff" << 10000 << 0;
    QTest::newRow("1x2") << "Header/HDRV2W64P254_1X2.pff" << 10000 << 0;
    QTest::newRow("1x8") << "Header/HDRV8W64P254_1X8.pff" << 10000 << 0;
    QTest::newRow("radial") << "Radial/CAPPRD254W50D500H1100.pff" << 10000 << 0;
    QTest::newRow("axial") << "Axial/RESAD1016W60L630D250.pff" << 40000 << 0;
}

void tst_library_tree::shipped_footprint_pitches()
{
    QFETCH(QString, file);
    QFETCH(int, pitch);
    QFETCH(int, row_span);
    test_state state;
    myDocument doc(false);
    myComponent *c = read_component(doc, source_path(QStringLiteral("data/Library/PCB/") + file));
    QVERIFY(c);
    const int n = c->pad_count();
    // For two rows the loop stays within the first half: DIP-14 compares pads 1 to 7 and never the
    // jump from 7 to 8. With one row it covers all pads.
    const int per_row = row_span ? n / 2 : n;
    for (int i = 1; i < per_row; ++i) {
        const node_data *a = c->find_pad(i)->node1, *b = c->find_pad(i + 1)->node1;
        // One of the two differences is zero for a row along an axis, so the sum is the pitch
        // whichever way the row runs.
        QCOMPARE(qAbs(b->x - a->x) + qAbs(b->y - a->y), pitch);
    }
    if (row_span) {
        // Numbering goes along one row and returns along the other, so the last pad faces pad 1:
        // same y, and x apart by the row span.
        const node_data *first = c->find_pad(1)->node1, *last = c->find_pad(n)->node1;
        QCOMPARE(qAbs(last->x - first->x), row_span);
        QCOMPARE(last->y, first->y);
    }
}

// The origin is the centre of the package: the pads lie symmetric about it,
// and ident (silk) and value (help) are on their layers.
void tst_library_tree::shipped_footprints_centred()
{
    test_state state;
    const QStringList files = files_below(source_path(QStringLiteral("data/Library/PCB")), QStringLiteral("*.pff"));
    QVERIFY(files.size() >= 30);
    for (const QString &f : files) {
        myDocument doc(false);
        myComponent *c = read_component(doc, f);
        QVERIFY2(c && c->pad_count() >= 1, qPrintable(f));
        QRect pads;
        int idents = 0, values = 0;
        for (const myObject *o : c->objects) {
            // Each pad centre goes in as a 1 by 1 rectangle, because united ignores a null one.
            // QRect::right is left plus width minus 1, so the edges are the outermost centres
            // themselves: -15000 and 15000 add up to 0.
            if (o->kind == OBJ_PAD)
                pads = pads.united(QRect(o->node1->x, o->node1->y, 1, 1));
            // Adds 1 when both kind and layer match. A text on the wrong layer is not counted, so
            // the total stays at 0 and the check below fails.
            idents += o->kind == OBJ_IDENT && o->layer == LAYER_SILK_TOP;
            values += o->kind == OBJ_VALUE && o->layer == LAYER_HELP;
        }
        // The tolerance of 1 allows for an odd span, which whole units cannot halve: centres at
        // -5315 and 5316 still pass.
        QVERIFY2(qAbs(pads.left() + pads.right()) <= 1 && qAbs(pads.top() + pads.bottom()) <= 1, qPrintable(f));
        QVERIFY2(idents == 1 && values == 1, qPrintable(f));
    }
}

// The guiless main runs the tests without a display. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_library_tree)
#include "tst_library_tree.moc"
