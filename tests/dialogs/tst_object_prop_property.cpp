// The object properties dialog accepted untouched, on every object of the
// example project, of a symbol and a footprint file, and on seeded random
// objects of every kind (with values the page cannot show as they are: odd
// pad layer spans, names with blanks around them, fractional pen widths,
// pad numbers the field does not take): it reports no change, and its
// results differ from the object only in the values the page always sets.
#include "dialogs/win_object_prop.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/settings.h"
#include "support/test_support.h"
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The result values a page sets whatever the object holds; every other
// value must come back as the object's own.
QStringList forced_values(int kind)
{
    switch (kind) {
    case OBJ_PIN: case OBJ_PARTPIN:
        return {"text_height", "bold", "italic", "text_mirror"};       // 8, plain, not mirrored
    case OBJ_PORT:
        return {"text_height", "bold", "italic", "fill", "text_mirror"};
    case OBJ_POWER:
        return {"text_height", "bold", "italic", "text_mirror"};
    case OBJ_VIA:
        return {"shape", "height"};                                     // round, height = diameter
    default:
        return {};
    }
}

// The names of the values that differ.
QStringList differences(const object_properties &a, const object_properties &b)
{
    QStringList d;
    auto cmp = [&d](bool same, const char *name) {
        if (!same)
            d << QString::fromLatin1(name);
    };
    cmp(a.pen_width == b.pen_width, "pen_width");
    cmp(a.fill == b.fill, "fill");
    cmp(a.text == b.text, "text");
    cmp(a.text_height == b.text_height, "text_height");
    cmp(a.bold == b.bold, "bold");
    cmp(a.italic == b.italic, "italic");
    cmp(a.text_position == b.text_position, "text_position");
    cmp(a.number == b.number, "number");
    cmp(a.shape == b.shape, "shape");
    cmp(a.width == b.width, "width");
    cmp(a.height == b.height, "height");
    cmp(a.drill == b.drill, "drill");
    cmp(a.layer == b.layer, "layer");
    cmp(a.layer_to == b.layer_to, "layer_to");
    cmp(a.text_mirror == b.text_mirror, "text_mirror");
    return d;
}

// Accepts the dialog on o untouched and checks the property; where names o.
void check_untouched(myObject *o, const QString &where, scripted_reporter &reporter)
{
    const object_properties before = object_properties::of(*o);
    win_object_prop d(nullptr, Qt::WindowFlags(), o);
    d.accept();
    const QString what = QStringLiteral("%1, kind %2").arg(where).arg(o->kind);
    QVERIFY2(reporter.messages.isEmpty(), qPrintable(what + ": " + reporter.last_text()));
    QVERIFY2(d.result() == QDialog::Accepted, qPrintable(what));
    QVERIFY2(!d.changed(), qPrintable(what));
    const QStringList allowed = forced_values(o->kind);
    for (const QString &name : differences(d.values, before))
        QVERIFY2(allowed.contains(name), qPrintable(what + ": " + name + " differs"));
    QVERIFY2(differences(object_properties::of(*o), before).isEmpty(), qPrintable(what + ": object changed"));
}

int pick(QRandomGenerator &r, std::initializer_list<int> values)
{
    return *(values.begin() + r.bounded(int(values.size())));
}

QString random_name(QRandomGenerator &r)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_+-\u03A9\u00B2 ");
    QString s;
    const int n = 1 + r.bounded(12);
    for (int i = 0; i < n; ++i)
        s += letters.at(r.bounded(letters.size()));
    return s;
}

// A random object of a kind, with values a file can hold and the page
// accepts as they are.
void randomise(myObject &o, QRandomGenerator &r, bool board)
{
    o.pen_width = r.bounded(1000001);
    if (r.bounded(2) && o.pen_width < 1000000)
        o.pen_width += 0.25 * (1 + r.bounded(3));   // fractions a file can hold
    o.fill = r.bounded(2);
    o.text = random_name(r);
    if (o.text.trimmed().isEmpty())
        o.text += QStringLiteral("N");
    if (r.bounded(3) == 0)
        o.text = QStringLiteral(" ") + o.text + QStringLiteral("  ");   // blanks a file can hold
    o.text_height = static_cast<signed char>(r.bounded(1, 127));
    o.bold = r.bounded(2);
    o.italic = r.bounded(2);
    o.text_position = static_cast<char>(pick(r, {'T', 'B', 'L', 'R', 0}));
    o.number = r.bounded(1, 10000) + (o.kind == OBJ_PAD ? 10000 * r.bounded(3) : 0);
    if (o.kind == OBJ_PAD && r.bounded(4) == 0)
        o.number = 0;   // a pad without a number
    o.shape = static_cast<unsigned char>(r.bounded(8));
    o.width = pick(r, {1000, 2500, 5000, 0, -100}) == 0 ? r.bounded(1, 300000) : pick(r, {1000, 2500, 5000});
    o.height = r.bounded(1, 300000);
    o.drill = r.bounded(1, 300000);
    o.text_mirror = r.bounded(2);
    o.layer = o.layer_to = static_cast<unsigned char>(board ? LAYER_COPPER_TOP : LAYER_WIRE);
    if (o.kind == OBJ_PAD) {
        const int span = r.bounded(5);
        o.layer = span == 2 ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
        o.layer_to = span == 1 ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM;
        if (span == 3) {
            o.layer = LAYER_BOARD;   // a span the type box cannot show
            o.layer_to = LAYER_SILK_TOP;
        } else if (span == 4) {
            o.layer = o.layer_to = LAYER_MASK_TOP;   // one-sided, not on copper
        }
        if (o.layer == o.layer_to && r.bounded(2))
            o.drill = 0;   // one-sided pads often have no hole
    }
    if (o.kind == OBJ_VIA) {
        o.layer = static_cast<unsigned char>(r.bounded(LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM + 1));
        o.layer_to = static_cast<unsigned char>(r.bounded(o.layer, LAYER_COPPER_BOTTOM + 1));
    }
}

} // namespace

class tst_object_prop_property : public QObject {
    Q_OBJECT
private slots:
    void files_data();
    void files();
    void random_objects_data();
    void random_objects();
};

void tst_object_prop_property::files_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("example project") << "data/Projects/Power_Indicator.mvx";
    QTest::newRow("symbol file") << "data/Library/SDT/Transistor/PNP-EBC.ssf";
    QTest::newRow("footprint file") << "data/Library/PCB/DIP/DIP762W52P254L959H508Q8.pff";
}

void tst_object_prop_property::files()
{
    QFETCH(QString, path);
    test_state state;
    myProject project;
    int file_type = FILE_NONE;
    QVERIFY(read_file(source_path(path), project, file_type));
    globals().open_file_type = file_type;
    QSet<int> kinds;
    for (myDocument *doc : project.views) {
        globals().current_document = doc;
        for (myObject *o : doc->scene) {
            // In a project, Properties edits free objects and component
            // edit the pads; pins are edited in their symbol files.
            if (!win_object_prop::has_page(o->kind)
                || (file_type == FILE_PROJECT && o->component && o->kind != OBJ_PAD))
                continue;
            kinds << o->kind;
            check_untouched(o, doc->name, state.reporter);
            if (QTest::currentTestFailed())
                break;
        }
    }
    globals().current_document = nullptr;
    QVERIFY(kinds.size() >= 2);
}

void tst_object_prop_property::random_objects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("board");
    for (int kind = 0; kind < object_kind_count; ++kind) {
        if (!win_object_prop::has_page(kind))
            continue;
        const bool board_only = kind == OBJ_PAD || kind == OBJ_VIA || kind == OBJ_GROUNDPLANE || kind == OBJ_WIRE;
        const bool schematic_only = kind == OBJ_PIN || kind == OBJ_PARTPIN || kind == OBJ_PORT || kind == OBJ_POWER;
        if (!board_only)
            QTest::newRow(qPrintable(kind_name(kind) + QStringLiteral(", schematic"))) << kind << false;
        if (!schematic_only)
            QTest::newRow(qPrintable(kind_name(kind) + QStringLiteral(", board"))) << kind << true;
    }
}

void tst_object_prop_property::random_objects()
{
    QFETCH(int, kind);
    QFETCH(bool, board);
    test_state state;
    myDocument doc(!board);
    globals().current_document = &doc;
    globals().open_file_type = FILE_PROJECT;
    QRandomGenerator r(quint32(1000 + 2 * kind + board));
    // Pads of a placed footprint: their number is not edited in a project.
    myComponent *footprint = doc.create_component();
    for (int i = 0; i < 40 && !QTest::currentTestFailed(); ++i) {
        myObject *o = doc.create_object(static_cast<unsigned char>(kind));
        randomise(*o, r, board);
        if (kind == OBJ_PAD && i % 2)
            o->component = footprint;
        check_untouched(o, QStringLiteral("object %1").arg(i), state.reporter);
    }
    globals().current_document = nullptr;
}

QTEST_MAIN(tst_object_prop_property)
#include "tst_object_prop_property.moc"
