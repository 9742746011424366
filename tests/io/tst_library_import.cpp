// Importing KiCad library files: the S-expression reader, the shared pad and
// pin numbering, the footprint and symbol mappers on hand-written fixtures
// (tests/fixtures/kicad), the driver's report, its refusal to overwrite
// without asking, bad input, and the library check of an imported library.
#include "io/file_format.h"
#include "io/library_import.h"
#include "io/library_tree.h"
#include "model/component.h"
#include "model/document.h"
#include "model/object.h"
#include "model/settings.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The device of a symbol file as the library browser reads it: "NAME;LINK".
QString device_of(const QString &path)
{
    // A file that cannot be read, or that reads but names no parent footprint, gives an empty
    // string. symbols() relies on this to show that Simple.ssf was imported without a device.
    device_list dl;
    if (!read_devices(path, dl) || !dl.sets_parent)
        return QString();
    return dl.parent_footprint + QLatin1Char(';') + dl.parent_link;
}

QString fixture(const QString &name)
{
    return source_path(QStringLiteral("tests/fixtures/kicad/") + name);
}

sx_node parse_file(const QString &path)
{
    // A failed parse only prints a warning and still returns the root, so the calling test notices
    // it through its own checks on the mapped result. The path goes into the warning to tell the
    // fixtures apart.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    sx_node root;
    QString error;
    if (!sx_parse(f.readAll(), root, &error))
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return root;
}

// Reads an imported file as a project holds it (objects in the component).
struct scratch {
    // The flag passed to the document is true for the symbol files (.ssf) and false for the
    // footprint files (.pff). The component pointer stays null unless import_file() sets it, so
    // tests check it before they look inside.
    myDocument doc;
    myComponent *c = nullptr;
    scratch(bool schematic, const QString &path) : doc(schematic)
    {
        read_options o;
        o.host_file_type = FILE_PROJECT;
        import_file(path, doc, &c, o);
    }
    // Collects the component's objects of one kind in their stored order. The list holds the
    // component's own pointers, not copies, and is empty when there is no component.
    QList<myObject *> of(int kind) const
    {
        QList<myObject *> out;
        if (c)
            for (myObject *o : c->objects)
                if (o->kind == kind)
                    out << o;
        return out;
    }
};

// Returns the first pad with the number in list order, or null when there is none, so the caller
// must check the result before using it.
const myObject *pad_at(const QList<myObject *> &objects, int number)
{
    for (const myObject *o : objects)
        if (o->kind == OBJ_PAD && o->number == number)
            return o;
    return nullptr;
}

// Takes the objects from the first view's scene, where a mapped item keeps them before it is
// written to a file. The item must have a project; a skipped one has none, so callers check
// m.project first.
QList<myObject *> scene_objects(const mapped_item &m)
{
    QList<myObject *> out;
    for (myObject *o : m.project->views.first()->scene)
        out << o;
    return out;
}

// Millimetres to the program's integer units, 3937 to the millimetre: 2.54 mm is 9999.98, rounded
// to 10000, and 7.62 mm gives 30000. Halves round away from zero, so mm(-v) equals -mm(v) and
// mirrored coordinates stay symmetric.
int mm(double v) { return int(std::lround(v * 3937.0)); }

} // namespace

// QtTest calls the private slots by name: a slot ending in _data fills the table, and the slot of
// the same name without it runs once per row. The fixture footprints are imported once in
// initTestCase() and then only read by footprint_pads() and bad_footprints(); the tests that write
// import into temporary folders of their own.
class tst_library_import : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the tests, since the footprint tests would have nothing
        // to read.
        QVERIFY(pads_dir_.isValid());
        import_options o;
        // Several worker threads take part on purpose: the counts and the reasons checked in
        // bad_footprints() must not depend on how the files were shared out.
        o.threads = 3;
        pads_result_ = import_footprints({fixture(QStringLiteral("Fixture.pretty"))}, pads_dir_.path(), o);
    }
    // QtTest calls init() and cleanup() around each test function and each data row, so no row
    // sees state left by another. As reset() builds the new state before it deletes the old one,
    // emptying the pointer in cleanup() keeps two states from existing at once.
    void init() { state_.reset(new test_state); }
    void cleanup() { state_.reset(); }

    void reader_data();
    void reader();
    // The scanner runs on the reader's rows, so a new row for the reader tests both and their
    // error texts have to stay the same.
    void scanner_data() { reader_data(); }
    void scanner();
    void streamed_symbols();
    void streamed_bases_data();
    void streamed_bases();
    void numbers_data();
    void numbers();
    void footprint_pads_data();
    void footprint_pads();
    void footprint_drawing();
    void bad_footprints_data();
    void bad_footprints();
    void symbols();
    void symbol_library_report();
    void imported_library_checks();
    void overwrite_asks();
    void cli_commands();

private:
    // Null while initTestCase() runs, because init() first fills it just before the first test.
    std::unique_ptr<test_state> state_;
    QTemporaryDir pads_dir_;   // the fixture footprints, imported once
    import_result pads_result_;
};

void tst_library_import::reader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("shape");   // heads and atoms, flattened; or the error
    // The outermost parentheses are left out of the expected shape; reader() cuts them off before
    // it compares.
    QTest::newRow("nested") << QByteArray("(a (b 1 2) (c \"x y\"))") << true << "a|(b|1|2)|(c|x y)";
    // The text holds an escaped quote, an escaped backslash followed by the letter n, and an
    // escaped newline. Escapes must be taken from left to right: replacing every backslash-n first
    // would turn the middle pair into a line break.
    QTest::newRow("escapes") << QByteArray("(a \"q\\\"t\\\\n\\n\")") << true << "a|q\"t\\n\n";
    QTest::newRow("spaces around") << QByteArray("\n  (a)\r\n") << true << "a";
    // An empty list stays in the tree as an item without children and must not vanish.
    QTest::newRow("empty list") << QByteArray("(a ())") << true << "a|()";
    // Gathers what can mislead a scan that only looks for brackets: a string with an escaped quote
    // and a real line break, a list whose head is quoted, and a bare atom between lists.
    QTest::newRow("lines in strings") << QByteArray("(lib\n (s \"n\\\"\nm\" (x 1))\n (\"q\" 2)\n w (t))") << true
                                      << "lib|(s|n\"\nm|(x|1))|(q|2)|w|(t)";
    QTest::newRow("truncated after a string line") << QByteArray("(lib (s \"a\nb\")\n (t") << false
                                                   << "line 3: missing closing parenthesis";
    QTest::newRow("truncated") << QByteArray("(a (b 1)\n (c") << false << "line 2: missing closing parenthesis";
    QTest::newRow("open string") << QByteArray("(a \"xx)") << false << "line 1: unterminated string";
    QTest::newRow("text after") << QByteArray("(a) b") << false << "line 1: text after the closing parenthesis";
    QTest::newRow("not a list") << QByteArray("a b") << false << "line 1: the file does not start with a list";
    QTest::newRow("empty") << QByteArray("  ") << false << "line 1: empty file";
    // All 70 parentheses are closed, so the refusal can only come from the depth and not from a
    // missing end.
    QTest::newRow("too deep") << QByteArray(70, '(') + QByteArray(70, ')') << false << "line 1: lists nested too deeply";
}

void tst_library_import::reader()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QString, shape);
    sx_node root;
    QString error;
    // The return value alone tells success. For failing rows the shape column holds the expected
    // error text, which is why the comparison splits below.
    QCOMPARE(sx_parse(text, root, &error), ok);
    if (!ok) {
        QCOMPARE(error, shape);
        return;
    }
    // A named std::function is needed because the lambda calls itself for nested lists. Quoted and
    // bare atoms come out alike, so the rows check the text of an atom but not whether it was
    // quoted.
    std::function<QString(const sx_node &)> flat = [&](const sx_node &n) -> QString {
        if (!n.is_list)
            return QString::fromUtf8(n.atom);
        QStringList parts;
        for (const sx_node &i : n.items)
            parts << flat(i);
        return QStringLiteral("(") + parts.join(QLatin1Char('|')) + QStringLiteral(")");
    };
    QString got = flat(root);
    // Drops the outer pair of parentheses: "(a|(b|1|2))" becomes "a|(b|1|2)".
    got = got.mid(1, got.size() - 2);
    QCOMPARE(got, shape);
}

// The light scan agrees with the full reader: the same errors, and each
// list directly inside the top-level one parsed on its own (lines counted
// as in the whole text) equals that list of the whole tree.
void tst_library_import::scanner()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    sx_node whole;
    QString parse_error, scan_error;
    // Both passes run on the same bytes, and each result is compared with the table as well as
    // with the other, so a mistake they share still fails.
    const bool parsed = sx_parse(text, whole, &parse_error);
    QByteArray head;
    std::vector<sx_extent> extents;
    QCOMPARE(sx_scan(text, head, extents, &scan_error), ok);
    QCOMPARE(parsed, ok);
    if (!ok) {
        QCOMPARE(scan_error, parse_error);
        return;
    }
    QCOMPARE(head, whole.head());
    // Unlike the version in reader(), this one puts the line number before each atom and list, so
    // a part parsed on its own must also report lines of the whole text and not start again at 1.
    std::function<QString(const sx_node &)> flat = [&](const sx_node &n) -> QString {
        if (!n.is_list)
            return QString::number(n.line) + QLatin1Char(':') + QString::fromUtf8(n.atom);
        QStringList parts;
        for (const sx_node &i : n.items)
            parts << flat(i);
        return QString::number(n.line) + QStringLiteral("(") + parts.join(QLatin1Char('|')) + QStringLiteral(")");
    };
    // Index of the next extent. It moves on only for lists, because atoms at the top level, the
    // head among them, have no extent: "lines in strings" has five top-level items but three
    // extents.
    size_t e = 0;
    for (const sx_node &item : whole.items) {
        if (!item.is_list)
            continue;
        // Stops the test before the index runs past the end if the scan found fewer lists than the
        // parser.
        QVERIFY(e < extents.size());
        const sx_extent &x = extents[e++];
        QCOMPARE(x.line, item.line);
        QCOMPARE(x.head, item.head());
        // A list counts as named when its second item is an atom: (q 2) is named "2", while (t)
        // has no second item and is unnamed.
        QCOMPARE(x.named, item.items.size() > 1 && !item.items[1].is_list);
        QCOMPARE(x.name, item.raw(1));
        sx_node part;
        QString error;
        // An extent only has meaning together with the text it was scanned from, so the same bytes
        // are passed again.
        QVERIFY2(sx_parse_extent(text, x, part, &error), qPrintable(error));
        QCOMPARE(flat(part), flat(item));
    }
    // Catches extents left over, that is, lists the scan reported but the tree does not have.
    QCOMPARE(e, extents.size());
}

namespace {

// Holds plain strings only, so the results of the two ways of mapping can be compared field by
// field. The xml stays empty for a skipped symbol.
struct streamed {
    QString name, file_name, outcome, xml;
};

QString outcome_of(const mapped_item &m)
{
    // The prefix keeps a mapped symbol and a skipped one apart even if the warnings and the skip
    // reason had the same words. A project that is present is what marks success.
    return m.project ? QStringLiteral("ok: ") + m.warnings.join(QStringLiteral("; ")) : QStringLiteral("skip: ") + m.skip_reason;
}

QList<streamed> map_streamed(const QByteArray &text, QString *error = nullptr)
{
    QList<streamed> out;
    // The callback gets one item at a time, so everything needed later is copied into strings, the
    // document as its XML text, before the callback returns.
    map_symbol_library(
        text,
        [&](mapped_item &m) {
            out.append({m.name, m.file_name, outcome_of(m),
                        m.project ? QString::fromUtf8(build_xml(*m.project, FILE_SYMBOL)) : QString()});
        },
        error);
    return out;
}

} // namespace

// A library mapped one symbol at a time from its text gives exactly what
// mapping its whole tree gives: names, file names, warnings and reasons
// with their lines, and the documents.
void tst_library_import::streamed_symbols()
{
    QFile f(fixture(QStringLiteral("Fixture.kicad_sym")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QList<streamed> whole;
    // The reference result comes from the overload that takes the parsed tree and returns all
    // items together.
    for (const mapped_item &m : map_symbol_library(parse_file(f.fileName())))
        whole.append({m.name, m.file_name, outcome_of(m),
                      m.project ? QString::fromUtf8(build_xml(*m.project, FILE_SYMBOL)) : QString()});
    QString error;
    const QList<streamed> parts = map_streamed(text, &error);
    QVERIFY(error.isEmpty());
    // The sizes must agree before the loop indexes both lists with the same counter.
    QCOMPARE(parts.size(), whole.size());
    // Keeps two empty or shortened lists from passing as equal. The fixture holds seven symbols,
    // four that are mapped and three that are skipped, as symbol_library_report() lists them.
    QVERIFY(parts.size() >= 7);
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts[i].name, whole[i].name);
        QCOMPARE(parts[i].file_name, whole[i].file_name);
        QCOMPARE(parts[i].outcome, whole[i].outcome);
        QCOMPARE(parts[i].xml, whole[i].xml);
    }

    // Not a library, or broken: nothing is handed on and the reason is given.
    QVERIFY(map_streamed("(footprint \"X\" (pad 1))", &error).isEmpty());
    // The text is a well-formed list, so the refusal depends on its head alone and not on a parse
    // error.
    QCOMPARE(error, QStringLiteral("not a symbol library"));
    QVERIFY(map_streamed("(kicad_symbol_lib\n (symbol \"A\"\n (pin", &error).isEmpty());
    // The break comes after symbol A has begun, yet the list of results must be empty: errors of
    // nesting are found before the first symbol is handed on.
    QCOMPARE(error, QStringLiteral("line 3: missing closing parenthesis"));
}

// Symbols that extend another find it wherever it stands in the library and
// however many other bases were read in between: each derived symbol gets
// its own base's pin.
void tst_library_import::streamed_bases_data()
{
    QTest::addColumn<int>("bases");
    QTest::addColumn<bool>("derived_first");
    // With a single base only the order in the text matters. The rows with 20 bases add the case
    // where a base has to be found again after many others were read.
    QTest::newRow("base before, one") << 1 << false;
    QTest::newRow("derived before its base") << 1 << true;
    QTest::newRow("more bases than are kept parsed, derived after") << 20 << false;
    QTest::newRow("more bases than are kept parsed, derived before") << 20 << true;
}

void tst_library_import::streamed_bases()
{
    QFETCH(int, bases);
    QFETCH(bool, derived_first);
    // The pin number is the mark of its base: a derived symbol given the wrong base would show the
    // wrong number.
    auto base = [](int i) {
        // Base i has one pin numbered i + 1 at x = i mm.
        return QStringLiteral("  (symbol \"B%1\" (property \"Reference\" \"U\" (at 0 0 0))\n"
                              "    (symbol \"B%1_1_1\" (pin input line (at %1 0 0) (length 2.54) (name \"P\") (number \"%2\"))))\n")
            .arg(i)
            .arg(i + 1);
    };
    auto derived = [](int i) {
        // The derived symbol has no pins of its own, only a value, so whatever pin it ends up with
        // must come from its base.
        return QStringLiteral("  (symbol \"D%1\" (extends \"B%1\") (property \"Value\" \"D%1\" (at 0 0 0)))\n").arg(i);
    };
    QString text = QStringLiteral("(kicad_symbol_lib (version 20211014)\n");
    QString derived_text, base_text;
    for (int i = 0; i < bases; ++i) {
        base_text += base(i);
        // With three bases the bases stand as B0, B1, B2 and the derived symbols as D2, D1, D0.
        // When the bases come first, the first derived symbol wants the base read last and the
        // last one wants the oldest.
        derived_text += derived(bases - 1 - i);   // the last base's symbol first
    }
    text += derived_first ? derived_text + base_text : base_text + derived_text;
    text += QStringLiteral(")\n");

    int derived_seen = 0;
    QString error;
    // A failed check inside the callback leaves only the callback, not the test. QtTest still
    // records the failure, and the mapping goes on with the next symbol.
    const bool ok = map_symbol_library(
        text.toUtf8(),
        [&](mapped_item &m) {
            if (!m.name.startsWith(QLatin1Char('D')))
                return;
            // Counted before the checks, so the total at the end says how many derived symbols
            // arrived, whatever became of them.
            ++derived_seen;
            QVERIFY2(m.project, qPrintable(m.name + QStringLiteral(": ") + m.skip_reason));
            // The index is taken back from the name: D7 gives 7, so its pin must have the number
            // 8.
            const int i = m.name.mid(1).toInt();
            QList<myObject *> pins;
            for (myObject *o : scene_objects(m))
                if (o->kind == OBJ_PIN)
                    pins << o;
            QCOMPARE(pins.size(), 1);
            QCOMPARE(pins[0]->number, i + 1);
            // The value must be the symbol's own name; only the drawing and the pins are
            // inherited.
            QCOMPARE(m.project->views.first()->edited_component->value, m.name);
        },
        &error);
    QVERIFY2(ok, qPrintable(error));
    // Without this count a library that handed on no derived symbol would pass, since no check in
    // the callback would have run.
    QCOMPARE(derived_seen, bases);
}

void tst_library_import::numbers_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("renumbered");
    QTest::newRow("plain") << QStringList{"1", "2", "10"} << QList<int>{1, 2, 10} << 0;
    // Dropping a leading zero does not count as renumbering, so nothing is reported for it.
    QTest::newRow("leading zeros") << QStringList{"01", "2"} << QList<int>{1, 2} << 0;
    // Letters count in base 26 with A as 1, times 100, plus the digits: B12 is 2 * 100 + 12 = 212,
    // and AA3 is (26 + 1) * 100 + 3 = 2703.
    QTest::newRow("grid") << QStringList{"A1", "B12", "AA3"} << QList<int>{101, 212, 2703} << 3;
    // The highest plain number is 3, so the other names follow in sorted order whatever their
    // place in the list: EP gets 4 and MP gets 5.
    QTest::newRow("others after the highest, sorted") << QStringList{"3", "MP", "EP", "1"} << QList<int>{3, 5, 4, 1} << 2;
    QTest::newRow("empty name") << QStringList{"1", "", "2"} << QList<int>{1, 3, 2} << 1;
    // Equal names share one number, as several pads may belong to one pin. EP stands twice but
    // counts as one renumbered name.
    QTest::newRow("same name, same number") << QStringList{"2", "EP", "2", "EP"} << QList<int>{2, 3, 2, 3} << 1;
    // The plain 101 keeps its number, so A1 cannot have 101. B1 takes 201, and A1 then follows the
    // highest number in use, grid numbers included, which makes it 202.
    QTest::newRow("lettered number taken by a plain one") << QStringList{"101", "A1", "B1"} << QList<int>{101, 202, 201} << 2;
    QTest::newRow("lower case is not a grid name") << QStringList{"a1", "1"} << QList<int>{2, 1} << 1;
}

void tst_library_import::numbers()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, expected);
    QFETCH(int, renumbered);
    const numbering nb = number_names(names);
    QList<int> got;
    // A name missing from the map shows up as -1, which no row expects.
    for (const QString &n : names)
        got << nb.number.value(n, -1);
    QCOMPARE(got, expected);
    QCOMPARE(nb.renumbered.size(), renumbered);
    // The rule depends on the set of names only, not on their order.
    QStringList reversed = names;
    // The reversed list must give the same map. Pads and pins are numbered from separate files
    // with their own order, and they only match if the order has no influence.
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(number_names(reversed).number, nb.number);
}

void tst_library_import::footprint_pads_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QSize>("size");
    // Zero stands for a pad without a hole. Such pads begin and end on the same copper layer,
    // while the drilled ones reach from top to bottom.
    QTest::addColumn<int>("drill");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const int T = LAYER_COPPER_TOP, B = LAYER_COPPER_BOTTOM;
    QTest::newRow("smd rect") << 1 << QPoint(mm(-2), mm(-3)) << int(PAD_RECTANGLE) << QSize(mm(1), mm(2)) << 0 << T << T;
    QTest::newRow("smd circle") << 2 << QPoint(0, mm(-3)) << int(PAD_ROUND) << QSize(mm(1.5), mm(1.5)) << 0 << T << T;
    QTest::newRow("oval: a stadium") << 3 << QPoint(mm(2), mm(-3)) << int(PAD_ROUNDED_RECTANGLE) << QSize(mm(1), mm(2)) << 0 << T << T;
    QTest::newRow("slightly rounded: rectangle") << 4 << QPoint(mm(-2), 0) << int(PAD_RECTANGLE) << QSize(mm(1), mm(2)) << 0 << T << T;
    QTest::newRow("fully rounded") << 5 << QPoint(mm(2), 0) << int(PAD_ROUNDED_RECTANGLE) << QSize(mm(1), mm(2)) << 0 << T << T;
    QTest::newRow("through hole") << 6 << QPoint(mm(-2), mm(3)) << int(PAD_ROUND) << QSize(mm(1.7), mm(1.7)) << mm(1) << T << B;
    QTest::newRow("slot drilled round") << 7 << QPoint(0, mm(3)) << int(PAD_ROUNDED_RECTANGLE) << QSize(mm(1.2), mm(2.4)) << mm(0.6) << T << B;
    QTest::newRow("trapezoid") << 9 << QPoint(mm(-3), 0) << int(PAD_RECTANGLE) << QSize(mm(1), mm(0.5)) << 0 << T << T;
    // The expected position is the centre of the rectangle: 3.625 mm with a width of 1.75 mm
    // covers x from 2.75 to 4.5 mm.
    QTest::newRow("custom: bounding rectangle") << 10 << QPoint(mm(3.625), mm(-1)) << int(PAD_RECTANGLE) << QSize(mm(1.75), mm(0.5)) << 0 << T << T;
    QTest::newRow("bottom side") << 11 << QPoint(0, mm(-1)) << int(PAD_RECTANGLE) << QSize(mm(1), mm(2)) << 0 << B << B;
    // No angle is compared, so a turn shows only in the size: the pad must come out 2 mm wide and
    // 1 mm high.
    QTest::newRow("quarter turn") << 13 << QPoint(mm(-1), mm(1)) << int(PAD_RECTANGLE) << QSize(mm(2), mm(1)) << 0 << T << T;
    // Halfway between two quarter turns the larger is taken, 90 degrees, so the size is that of
    // the quarter turn. footprint_drawing() expects the warning for it.
    QTest::newRow("45 degrees: nearest quarter") << 14 << QPoint(mm(1), mm(1)) << int(PAD_RECTANGLE) << QSize(mm(2), mm(1)) << 0 << T << T;
    QTest::newRow("half turn, drill offset") << 15 << QPoint(mm(-1), mm(2)) << int(PAD_RECTANGLE) << QSize(mm(1.7), mm(1.7)) << mm(1) << T << B;
    // The unnamed hole is numbered after the highest (15).
    QTest::newRow("hole without copper") << 16 << QPoint(mm(2), mm(3)) << int(PAD_ROUND) << QSize(mm(3.2), mm(3.2)) << mm(3.2) << T << B;
}

// Each pad kind and shape, written and read back through the program's reader.
void tst_library_import::footprint_pads()
{
    QFETCH(int, number);
    QFETCH(QPoint, at);
    QFETCH(int, shape);
    QFETCH(QSize, size);
    QFETCH(int, drill);
    QFETCH(int, from);
    QFETCH(int, to);
    // Each row reads the written file afresh, so the check covers the mapper, the writer and the
    // reader together.
    scratch s(false, pads_dir_.filePath(QStringLiteral("Fixture/Pads_All.pff")));
    QVERIFY(s.c);
    // The 14 rows of the table cover all 14 pads. No row has 8 or 12, and the unnamed hole still
    // gets 16: gaps in the numbering are not filled.
    QCOMPARE(s.of(OBJ_PAD).size(), 14);   // the paste opening is no pad
    const myObject *p = pad_at(s.of(OBJ_PAD), number);
    QVERIFY(p);
    QCOMPARE(QPoint(p->node1->x, p->node1->y), at);
    // The table columns are plain int, and QCOMPARE needs the same type on both sides, hence the
    // conversions here and for the layers.
    QCOMPARE(int(p->shape), shape);
    QCOMPARE(QSize(p->width, p->height), size);
    QCOMPARE(p->drill, drill);
    QCOMPARE(int(p->layer), from);
    QCOMPARE(int(p->layer_to), to);
}

void tst_library_import::footprint_drawing()
{
    // Maps the fixture without writing a file, so the objects are looked up in the view's scene
    // and not in a component read back.
    const mapped_item m = map_footprint(parse_file(fixture(QStringLiteral("Fixture.pretty/Pads_All.kicad_mod"))));
    QVERIFY(m.project);
    QCOMPARE(m.file_name, QStringLiteral("Pads_All.pff"));
    // Every approximation and renumbering is named.
    const QStringList expected_warnings{
        QStringLiteral("pad 7: slot drilled round"), QStringLiteral("pad 9: trapezoid as a rectangle"),
        QStringLiteral("pad 10: custom shape as its bounding rectangle"),
        QStringLiteral("pad 14: turned 45 degrees, set to 90"), QStringLiteral("pad 15: drill offset dropped"),
        QStringLiteral("zones dropped"), QStringLiteral("pad \"\" -> 16")};
    for (const QString &w : expected_warnings)
        QVERIFY2(m.warnings.contains(w), qPrintable(m.warnings.join(QStringLiteral(" | "))));
    // Together with the loop above, equal sizes mean that the expected warnings are there in any
    // order and that no others are.
    QCOMPARE(m.warnings.size(), expected_warnings.size());

    QMap<QString, int> kinds;   // "kind@layer" -> count
    const myObject *arc = nullptr, *circle = nullptr, *ident = nullptr, *value = nullptr, *text = nullptr;
    for (const myObject *o : scene_objects(m)) {
        kinds[kind_name(o->kind) + QLatin1Char('@') + QString::number(o->layer)]++;
        // A straight line has two points and the arc has more, which tells apart the two polylines
        // on the top silk layer.
        if (o->kind == OBJ_POLYLINE && o->points.size() > 2)
            arc = o;
        if (o->kind == OBJ_ELLIPSE && o->layer == LAYER_HELP)
            circle = o;
        if (o->kind == OBJ_IDENT)
            ident = o;
        if (o->kind == OBJ_VALUE)
            value = o;
        if (o->kind == OBJ_TEXT)
            text = o;
    }
    const QString silk = QString::number(LAYER_SILK_TOP), help = QString::number(LAYER_HELP);
    QCOMPARE(kinds.value(QStringLiteral("polyline@") + silk), 2);     // line and arc
    QCOMPARE(kinds.value(QStringLiteral("polyline@") + QString::number(LAYER_SILK_BOTTOM)), 1);
    QCOMPARE(kinds.value(QStringLiteral("rectangle@") + help), 1);    // courtyard
    QCOMPARE(kinds.value(QStringLiteral("polygon@") + silk), 1);
    QCOMPARE(kinds.value(QStringLiteral("polygon@") + QString::number(LAYER_PASTE_TOP)), 1);   // paste opening
    QCOMPARE(kinds.value(QStringLiteral("text@") + silk), 1);         // "${REFERENCE}" is dropped
    QVERIFY(arc && circle && ident && value && text);
    // The quarter arc from (2, 0) through (√2, √2) to (0, 2): every vertex on the radius.
    QCOMPARE(arc->points.first(), QPoint(mm(2), 0));
    // The first and last points must be exact and in this order; the vertices between them get the
    // looser check below.
    QCOMPARE(arc->points.last(), QPoint(0, mm(2)));
    // Rounding both coordinates to whole units can move a vertex about 0.7 units off the radius of
    // 7874. The limit of 3 units is still below a thousandth of a millimetre.
    for (const QPoint &p : arc->points)
        QVERIFY(std::abs(std::hypot(p.x(), p.y()) - mm(2)) < 3);
    // The ellipse is stored by its corner and size: a circle around the origin with a radius of 1
    // mm starts at -3937 and is 7874 units wide.
    QCOMPARE(QRect(circle->x1, circle->y1, circle->width, circle->height), QRect(-mm(1), -mm(1), mm(2), mm(2)));
    QCOMPARE(int(ident->layer), int(LAYER_SILK_TOP));
    QCOMPARE(int(value->layer), int(LAYER_HELP));
    QCOMPARE(text->text, QStringLiteral("TOP"));
    QCOMPARE(text->text_position, 'T');
    QCOMPARE(m.project->views.first()->edited_component->value, QStringLiteral("Pads_All"));
}

void tst_library_import::bad_footprints_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated") << "Truncated" << "line 5: missing closing parenthesis";
    QTest::newRow("absurd number") << "Absurd" << "line 3: bad number in (at)";
    QTest::newRow("not a list") << "Garbage" << "line 1: the file does not start with a list";
}

// Bad input is skipped with its reason, the rest goes on, nothing is left half written.
void tst_library_import::bad_footprints()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const import_result &r = pads_result_;
    const QDir tmp(pads_dir_.path());
    // Stays empty when the report has no line for the file, and then the comparison below fails.
    QString line;
    for (const import_line &l : r.lines)
        if (l.name == QStringLiteral("Fixture/") + file)
            line = l.text();
    QCOMPARE(line, QStringLiteral("skipped Fixture/%1: %2").arg(file, reason));
    // Only the sum is checked, because whether a good footprint has warnings is not the subject
    // here.
    QCOMPARE(r.imported + r.warnings, 3);
    QCOMPARE(r.skipped, 3);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would make
    // the comparison fail.
    QStringList files = QDir(tmp.filePath(QStringLiteral("Fixture"))).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, (QStringList{"Dual_SO8.pff", "Lettered.pff", "Pads_All.pff"}));
    // The folder is reported once although three files were written into it.
    QCOMPARE(r.folders, QStringList{tmp.filePath(QStringLiteral("Fixture"))});
}

void tst_library_import::symbols()
{
    QTemporaryDir tmp;
    // The footprints must be there first: import_symbols() looks into the footprint folder to link
    // a symbol to its footprint, and the device checks below need those links.
    import_footprints({fixture(QStringLiteral("Fixture.pretty"))}, tmp.filePath(QStringLiteral("PCB")), import_options());
    import_options o;
    o.footprint_folder = tmp.filePath(QStringLiteral("PCB"));
    import_symbols({fixture(QStringLiteral("Fixture.kicad_sym"))}, tmp.filePath(QStringLiteral("SDT")), o);
    const QString sdt = tmp.filePath(QStringLiteral("SDT/Fixture/"));

    // Two units: gates of partpins, the power unit's pins shared, y upwards turned down.
    scratch dual(true, sdt + QStringLiteral("Dual.ssf"));
    QVERIFY(dual.c);
    QCOMPARE(dual.c->part_count, 2);
    // Numbers and names alternate: pin 4 is V- and pin 8 is V+. They belong to the whole
    // component, so they are missing from the six partpins, three for each of the two gates.
    QCOMPARE(dual.c->ungated_pins, QStringLiteral("4;V-;8;V+"));
    QCOMPARE(dual.c->alias, QStringLiteral("U"));
    QCOMPARE(dual.c->value, QStringLiteral("Dual"));
    QCOMPARE(device_of(sdt + QStringLiteral("Dual.ssf")), QStringLiteral("Dual_SO8;Fixture/Dual_SO8.pff"));
    QCOMPARE(dual.of(OBJ_PARTPIN).size(), 6);
    QCOMPARE(dual.of(OBJ_PIN).size(), 0);
    QStringList pins;
    // For a partpin, drill holds the gate it belongs to. "1:2@-30000,10000R -" is gate 1, pin 2,
    // at that point, with text position R and the name "-".
    for (const myObject *p : dual.of(OBJ_PARTPIN))
        pins << QStringLiteral("%1:%2@%3,%4%5 %6").arg(p->drill).arg(p->number).arg(p->x1).arg(p->y1)
                    .arg(p->text_position).arg(p->text);
    // Sorted as text because the order of the objects in the file is not part of the check.
    pins.sort();
    QCOMPARE(pins, (QStringList{"1:1@30000,0L ", "1:2@-30000,10000R -", "1:3@-30000,-10000R +",
                                "2:5@-30000,-10000R +", "2:6@-30000,10000R -", "2:7@30000,0L "}));
    QCOMPARE(dual.of(OBJ_POLYLINE).size(), 1 + 3);   // the triangle and three short pin lines
    scratch fp(false, tmp.filePath(QStringLiteral("PCB/Fixture/Dual_SO8.pff")));
    QVERIFY(fp.c);
    // Six gate pins and the two shared power pins make eight, the number of pads on the footprint.
    QVERIFY(dual.c->fits(*fp.c));

    // Extends: the base's drawing and pins with its own value.
    scratch variant(true, sdt + QStringLiteral("Dual_Variant.ssf"));
    QVERIFY(variant.c);
    QCOMPARE(variant.c->value, QStringLiteral("Dual_Variant"));
    QCOMPARE(variant.of(OBJ_PARTPIN).size(), 6);
    QCOMPARE(device_of(sdt + QStringLiteral("Dual_Variant.ssf")), QStringLiteral("Dual_SO8;Fixture/Dual_SO8.pff"));

    // One unit: pins, their lengths as lines, the drawing, hidden numbers and names.
    scratch simple(true, sdt + QStringLiteral("Simple.ssf"));
    QVERIFY(simple.c);
    QCOMPARE(simple.c->alias, QStringLiteral("R"));
    QVERIFY(!simple.c->pin_number_visible);
    QVERIFY(!simple.c->pin_name_visible);
    QCOMPARE(simple.of(OBJ_PIN).size(), 2);
    const myObject *p1 = simple.c->find_pin(1), *p2 = simple.c->find_pin(2);
    // Pin 1 stands above the origin, so its y is negative here.
    QCOMPARE(QPoint(p1->node1->x, p1->node1->y), QPoint(0, -mm(7.62)));
    QCOMPARE(p1->text_position, 'B');
    QCOMPARE(int(p1->shape), int(PIN_LINE));   // 5.08 mm: the pin figure's own length
    QCOMPARE(int(p2->shape), int(PIN_DOT));
    QCOMPARE(p2->text_position, 'T');
    QCOMPARE(simple.of(OBJ_RECTANGLE).size(), 1);
    QCOMPARE(simple.of(OBJ_ELLIPSE).size(), 1);
    QVERIFY(simple.of(OBJ_ELLIPSE).first()->fill);
    QCOMPARE(simple.of(OBJ_POLYLINE).size(), 1);   // the arc
    QCOMPARE(simple.of(OBJ_TEXT).size(), 1);
    // Two pins do not fit the eight pads: imported without a device.
    QCOMPARE(device_of(sdt + QStringLiteral("Simple.ssf")), QString());

    // Lettered pins take the numbers the lettered pads take, and fit.
    scratch grid(true, sdt + QStringLiteral("Grid.ssf"));
    scratch lettered(false, tmp.filePath(QStringLiteral("PCB/Fixture/Lettered.pff")));
    QVERIFY(grid.c && lettered.c);
    QList<int> pin_numbers, pad_numbers;
    for (const myObject *p : grid.of(OBJ_PIN))
        pin_numbers << p->number;
    for (const myObject *p : lettered.of(OBJ_PAD))
        pad_numbers << p->number;
    // Both lists are sorted because only the set of numbers has to agree, not the order in which
    // pins and pads were stored.
    std::sort(pin_numbers.begin(), pin_numbers.end());
    std::sort(pad_numbers.begin(), pad_numbers.end());
    // EP is neither a plain number nor a grid name, so it follows the highest grid number, 202,
    // and gets 203 on both sides.
    QCOMPARE(pin_numbers, (QList<int>{101, 102, 201, 202, 203}));
    QCOMPARE(pad_numbers, pin_numbers);
    QVERIFY(grid.c->fits(*lettered.c));
    QCOMPARE(device_of(sdt + QStringLiteral("Grid.ssf")), QStringLiteral("Lettered;Fixture/Lettered.pff"));
}

void tst_library_import::symbol_library_report()
{
    QTemporaryDir tmp;
    // One library that reads, one that breaks off and one that does not exist: each way a source
    // can end shows up in the same report.
    const import_result r = import_symbols({fixture(QStringLiteral("Fixture.kicad_sym")), fixture(QStringLiteral("Truncated.kicad_sym")),
                                            fixture(QStringLiteral("Missing.kicad_sym"))},
                                           tmp.path(), import_options());
    QStringList lines;
    for (const import_line &l : r.lines)
        lines << l.text();
    const QStringList expected{
        QStringLiteral("skipped %1: not a file").arg(fixture(QStringLiteral("Missing.kicad_sym"))),
        QStringLiteral("warning Fixture/Dual: power unit pins shared by all gates"),
        QStringLiteral("warning Fixture/Dual_Variant: power unit pins shared by all gates"),
        QStringLiteral("imported Fixture/Simple"),
        QStringLiteral("warning Fixture/Grid: pin A1 -> 101; pin A2 -> 102; pin B1 -> 201; pin B2 -> 202; pin EP -> 203"),
        QStringLiteral("skipped Fixture/GND: power symbol: placed with the power symbol tool"),
        QStringLiteral("skipped Fixture/Orphan: extends Nowhere, which the library does not hold"),
        QStringLiteral("skipped Fixture/Broken: line 80: bad number in (at)"),
        QStringLiteral("skipped Truncated.kicad_sym: line 3: unterminated string")};
    // The order counts too. The missing file is reported first although it was passed last, then
    // come the symbols in one block, then the truncated library.
    QCOMPARE(lines, expected);
    // Only Fixture.kicad_sym counts as read. A library counts even if some of its symbols are
    // skipped, but not if its text is broken.
    QCOMPARE(r.read_sources, 1);
    // The five skipped lines are GND, Orphan, Broken, the truncated library and the missing file.
    // Each line falls into one group, so the three counts add up to the nine lines.
    QCOMPARE(r.totals(), QStringLiteral("1 imported, 3 with warnings, 5 skipped"));
    // One file for each symbol imported, with or without warnings, and nothing hidden left beside
    // them.
    QCOMPARE(QDir(tmp.filePath(QStringLiteral("Fixture"))).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// The imported library passes the library check: every device's footprint
// reads and fits.
void tst_library_import::imported_library_checks()
{
    QTemporaryDir tmp;
    import_footprints({fixture(QStringLiteral("Fixture.pretty"))}, tmp.filePath(QStringLiteral("PCB")), import_options());
    import_options o;
    o.footprint_folder = tmp.filePath(QStringLiteral("PCB"));
    import_symbols({fixture(QStringLiteral("Fixture.kicad_sym"))}, tmp.filePath(QStringLiteral("SDT")), o);
    int devices = 0;
    for (const library_check_line &l : check_library(tmp.filePath(QStringLiteral("SDT")), tmp.filePath(QStringLiteral("PCB")))) {
        QVERIFY2(l.ok, qPrintable(l.text()));
        // Only lines with both a symbol and a link count as devices, so the total is not raised by
        // entries that lack one of them.
        if (!l.link.isEmpty() && !l.symbol.isEmpty())
            ++devices;
    }
    // The loop alone would also pass on an empty report, so the number of devices is fixed here.
    // Simple is not among them, as its pins do not fit its footprint.
    QCOMPARE(devices, 3);   // Dual, Dual_Variant, Grid
}

void tst_library_import::overwrite_asks()
{
    QTemporaryDir tmp;
    const QStringList src{fixture(QStringLiteral("Fixture.pretty"))};
    import_footprints(src, tmp.path(), import_options());
    const QString target = tmp.filePath(QStringLiteral("Fixture/Dual_SO8.pff"));
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Stands for a file changed by the user. Opening it for writing has already dropped the
    // imported content, so these four bytes are all it holds.
    f.write("mine");
    // Closing writes the buffered bytes out, so the imports below and the final read see them on
    // disk.
    f.close();

    QStringList asked;
    import_options keep;
    // Notes the name of each file asked about and refuses them all, so the list shows both which
    // files were asked for and that none was asked for twice.
    keep.overwrite = [&](const QString &path) {
        asked << QFileInfo(path).fileName();
        return false;
    };
    import_result r = import_footprints(src, tmp.path(), keep);
    asked.sort();
    QCOMPARE(asked, (QStringList{"Dual_SO8.pff", "Lettered.pff", "Pads_All.pff"}));
    // Three good footprints kept because the answer was no, plus the three fixtures that cannot be
    // read and never reach the question.
    QCOMPARE(r.skipped, 6);
    QCOMPARE(read_file_bytes(target), QByteArray("mine"));

    import_options replace;
    replace.overwrite = [](const QString &) { return true; };
    r = import_footprints(src, tmp.path(), replace);
    QCOMPARE(r.imported + r.warnings, 3);
    scratch s(false, target);
    QVERIFY(s.c);
    // The eight pads show that a real footprint has taken the place of the four bytes.
    QCOMPARE(s.of(OBJ_PAD).size(), 8);
}

void tst_library_import::cli_commands()
{
    QTemporaryDir tmp;
    cli_result r = run_molvex_cli({QStringLiteral("import-footprints"), fixture(QStringLiteral("Fixture.pretty")),
                                   tmp.filePath(QStringLiteral("PCB"))});
    // Skipped files alone do not make the command fail; the three bad fixtures still leave the
    // exit code at 0.
    QCOMPARE(r.code, 0);
    QStringList out = QString::fromUtf8(r.out).split(QLatin1Char('\n'), QString::SkipEmptyParts);
    // One line for each of the six files and one for the total. Empty parts are dropped because
    // the output ends with a line break.
    QCOMPARE(out.size(), 7);
    QVERIFY(out.contains(QStringLiteral("imported Fixture/Dual_SO8")));
    QCOMPARE(out.last(), QStringLiteral("total: 1 imported, 2 with warnings, 3 skipped"));

    // Beside a PCB folder, SDT links to it by itself.
    r = run_molvex_cli({QStringLiteral("import-symbols"), fixture(QStringLiteral("Fixture.kicad_sym")),
                        tmp.filePath(QStringLiteral("SDT"))});
    QCOMPARE(r.code, 0);
    // With the PCB folder found, Simple counts as a warning instead of a plain import as in
    // symbol_library_report(), so no symbol is left without one.
    QVERIFY(r.out.endsWith("total: 0 imported, 4 with warnings, 3 skipped\n"));
    r = run_molvex_cli({QStringLiteral("library-check"), tmp.path()});
    // The whole output serves as the failure message, so the log shows which library line did not
    // pass.
    QVERIFY2(r.code == 0, r.out.constData());
    QVERIFY(r.out.contains("ok   Fixture/Dual.ssf -> Fixture/Dual_SO8.pff"));

    // Existing files are kept: nothing imported, but the sources were read.
    r = run_molvex_cli({QStringLiteral("import-symbols"), fixture(QStringLiteral("Fixture.kicad_sym")),
                        tmp.filePath(QStringLiteral("SDT"))});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains("exists"));
    // Nothing readable at all: exit code 1.
    r = run_molvex_cli({QStringLiteral("import-symbols"), fixture(QStringLiteral("Truncated.kicad_sym")), tmp.path()});
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.contains("skipped Truncated.kicad_sym: line 3: unterminated string"));
}

// Provides a main() with a core application only, so the tests need no display. The .moc include
// after it is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_library_import)
#include "tst_library_import.moc"
