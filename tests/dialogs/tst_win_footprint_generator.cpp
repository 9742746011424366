// The Footprint Generator dialog: a typed value changes the preview and the
// IPC name at once, a wrong value says why and paints nothing, and Save
// writes into the library folder, asking before it replaces a file and
// refusing a folder outside the library.
#include "dialogs/layout_length.h"
#include "dialogs/win_footprint_generator.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/units.h"
#include "support/test_support.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int pads_of(const myDocument *d)
{
    int n = 0;
    for (myObject *o : d->scene)
        n += o->kind == OBJ_PAD;
    return n;
}

} // namespace

class tst_win_footprint_generator : public QObject {
    Q_OBJECT
private slots:
    void typed_values_change_preview_and_name();
    void wrong_value_paints_nothing();
    void lengths_follow_the_display_unit();
    void save_into_the_library();
};

void tst_win_footprint_generator::typed_values_change_preview_and_name()
{
    test_state state;
    globals().current_unit = unit_index(QStringLiteral("mm"));
    QTemporaryDir dir;
    win_footprint_generator w(dir.path());
    QVERIFY(w.set_family(QStringLiteral("sot23")));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.shown_name(), QStringLiteral("SOT95P280X145-5N"));
    QVERIFY(w.preview()->document());
    QCOMPARE(pads_of(w.preview()->document()), 5);
    const QImage five = w.preview()->grab().toImage();

    // One more pin: a sixth pad in the picture and in the name.
    w.count_input(QStringLiteral("pins"))->setValue(6);
    QCOMPARE(w.shown_name(), QStringLiteral("SOT95P280X145-6N"));
    QCOMPARE(pads_of(w.preview()->document()), 6);
    const QImage six = w.preview()->grab().toImage();
    QVERIFY(six != five);

    // A wider lead span typed key by key: the name follows each key.
    QLineEdit *span = w.length_input(QStringLiteral("lead-span"))->edit();
    span->selectAll();
    QTest::keyClicks(span, QStringLiteral("3.2"));
    QCOMPARE(w.shown_name(), QStringLiteral("SOT95P320X145-6N"));
    QCOMPARE(w.values().value(QStringLiteral("lead-span")), 3.2);
    QVERIFY(w.preview()->grab().toImage() != six);
    // The lands moved apart with it: pad 1's centre lies further out.
    int x1 = 0;
    for (myObject *o : w.preview()->document()->scene)
        if (o->kind == OBJ_PAD && o->number == 1)
            x1 = o->x1;
    QVERIFY(x1 < -qRound(2.3 / 2 * 3937));
}

void tst_win_footprint_generator::wrong_value_paints_nothing()
{
    test_state state;
    globals().current_unit = unit_index(QStringLiteral("mm"));
    QTemporaryDir dir;
    win_footprint_generator w(dir.path());
    QVERIFY(w.set_family(QStringLiteral("soic")));
    // Nine pins cannot make a SOIC.
    w.count_input(QStringLiteral("pins"))->setValue(9);
    QCOMPARE(w.shown_name(), QStringLiteral("--pins must be even for a SOIC."));
    QVERIFY(!w.preview()->document());
    QVERIFY(w.save().isEmpty());
    QCOMPARE(state.reporter.last_text(), QStringLiteral("--pins must be even for a SOIC."));
    // Back to eight: the footprint is there again.
    w.count_input(QStringLiteral("pins"))->setValue(8);
    QCOMPARE(w.shown_name(), QStringLiteral("SOIC127P600X175-8N"));
    QVERIFY(w.preview()->document());
    // An emptied length is no length.
    w.length_input(QStringLiteral("height"))->edit()->clear();
    QVERIFY(!w.preview()->document());
    QVERIFY(w.shown_name().contains(QLatin1String("Height")));
}

void tst_win_footprint_generator::lengths_follow_the_display_unit()
{
    test_state state;
    globals().current_unit = unit_index(QStringLiteral("thou"));
    QTemporaryDir dir;
    win_footprint_generator w(dir.path());
    QVERIFY(w.set_family(QStringLiteral("dip")));
    layout_length *pitch = w.length_input(QStringLiteral("pitch"));
    QCOMPARE(pitch->unit_label()->text(), QStringLiteral("thou"));
    QCOMPARE(pitch->edit()->text(), QStringLiteral("100"));
    pitch->edit()->setText(QStringLiteral("70"));
    QCOMPARE(w.values().value(QStringLiteral("pitch")), 1.778);
    QCOMPARE(w.shown_name(), QStringLiteral("DIP762W52P178L959H508Q8"));
}

void tst_win_footprint_generator::save_into_the_library()
{
    test_state state;
    QTemporaryDir dir;
    win_footprint_generator w(dir.path());
    QVERIFY(w.set_family(QStringLiteral("qfn")));
    QSignalSpy saved(&w, &win_footprint_generator::saved);
    const QString path = dir.filePath(QStringLiteral("Mine/QFN65P400X400X100-17N.pff"));
    QCOMPARE(w.save(), path);
    QCOMPARE(saved.size(), 1);
    QVERIFY(state.reporter.messages.isEmpty());
    myProject back;
    int type = 0;
    QVERIFY(read_file(path, back, type));
    QCOMPARE(type, int(FILE_FOOTPRINT));
    QCOMPARE(pads_of(back.views.first()), 17);

    // Again: the question, and No keeps the file.
    QFile::resize(path, 10);
    state.reporter.answers = QStringList{QStringLiteral("&No")};
    QVERIFY(w.save().isEmpty());
    QCOMPARE(state.reporter.last_text(), QStringLiteral("File already exists. Overwrite?"));
    QCOMPARE(QFileInfo(path).size(), 10);
    state.reporter.answers = QStringList{QStringLiteral("&Yes")};
    QCOMPARE(w.save(), path);
    QVERIFY(QFileInfo(path).size() > 10);

    // A folder outside the library is refused.
    state.reporter.clear();
    w.folder_edit()->setText(QStringLiteral("../elsewhere"));
    QVERIFY(w.save().isEmpty());
    QCOMPARE(state.reporter.last_text(), QStringLiteral("Name a folder inside the footprint library (for example Mine)."));
    QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("../elsewhere"))));
}

QTEST_MAIN(tst_win_footprint_generator)
#include "tst_win_footprint_generator.moc"
