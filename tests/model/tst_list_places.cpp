// Records taken out of the scene, the nodes list or the components list go
// back exactly where they stood, whether a few or many (one pass) are taken;
// one that was not listed stays out, one whose place no longer fits goes to
// the end of its layer.
#include "model/document.h"
#include "model/list_places.h"
#include "model/object.h"
#include <QtTest>
#include <random>

class tst_list_places : public QObject {
    Q_OBJECT
private slots:
    void scene_takes_and_puts_back_data();
    void scene_takes_and_puts_back();
    void scene_place_that_no_longer_fits();
    void list_takes_and_puts_back_data();
    void list_takes_and_puts_back();
};

void tst_list_places::scene_takes_and_puts_back_data()
{
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("taken");
    QTest::newRow("one of ten") << 10 << 1;
    QTest::newRow("a few") << 200 << 20;
    QTest::newRow("many, one pass") << 2000 << 700;
    QTest::newRow("all") << 300 << 300;
}

void tst_list_places::scene_takes_and_puts_back()
{
    QFETCH(int, objects);
    QFETCH(int, taken);
    myDocument doc(false);
    std::mt19937 rng(unsigned(objects * 31 + taken));
    QList<myObject *> all;
    for (int i = 0; i < objects; ++i) {
        myObject *o = doc.create_object(OBJ_WIRE);
        o->layer = static_cast<unsigned char>(rng() % 20);   // past the last bucket as well
        all << o;
        doc.scene.add(o);
    }
    const QList<myObject *> before = doc.scene.to_list();
    QList<myObject *> out = all;
    std::shuffle(out.begin(), out.end(), rng);
    out = out.mid(0, taken);
    myObject *stranger = doc.create_object(OBJ_TEXT);   // never listed
    out.insert(out.size() / 2, stranger);

    const QVector<object_list::place> places = doc.scene.take(out);
    QCOMPARE(doc.scene.size(), objects - taken);
    QCOMPARE(places.at(out.indexOf(stranger)).bucket, -1);
    for (myObject *o : out)
        QVERIFY(!doc.scene.contains(o));
    // The rest kept their order.
    QList<myObject *> rest;
    for (myObject *o : before)
        if (!out.contains(o))
            rest << o;
    QCOMPARE(doc.scene.to_list(), rest);

    doc.scene.put_back(out, places);
    QCOMPARE(doc.scene.to_list(), before);
    QCOMPARE(doc.scene.size(), objects);
    QVERIFY(!doc.scene.contains(stranger));
}

void tst_list_places::scene_place_that_no_longer_fits()
{
    myDocument doc(false);
    QList<myObject *> all;
    for (int i = 0; i < 6; ++i) {
        myObject *o = doc.create_object(OBJ_WIRE);
        o->layer = LAYER_COPPER_TOP;
        all << o;
        doc.scene.add(o);
    }
    const QVector<object_list::place> places = doc.scene.take({all[1], all[4]});
    // In between, the list lost more and one of them changed layer.
    doc.scene.remove(all[5]);
    doc.scene.remove(all[3]);
    all[1]->layer = LAYER_COPPER_BOTTOM;
    doc.scene.put_back({all[1], all[4]}, places);
    QCOMPARE(doc.scene.size(), 4);
    QList<myObject *> top, bottom;
    for (myObject *o : doc.scene)
        (o->layer == LAYER_COPPER_TOP ? top : bottom) << o;
    QCOMPARE(top, QList<myObject *>({all[0], all[2], all[4]}));
    QCOMPARE(bottom, QList<myObject *>({all[1]}));
}

void tst_list_places::list_takes_and_puts_back_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("taken");   // indexes in the list
    QTest::newRow("first") << 5 << QList<int>{0};
    QTest::newRow("last") << 5 << QList<int>{4};
    QTest::newRow("neighbours, out of order") << 8 << QList<int>{5, 3, 4};
    QTest::newRow("all") << 4 << QList<int>{3, 1, 0, 2};
}

void tst_list_places::list_takes_and_puts_back()
{
    QFETCH(int, size);
    QFETCH(QList<int>, taken);
    std::vector<node_data> nodes(size_t(size) + 1);
    QList<node_data *> list;
    for (int i = 0; i < size; ++i)
        list << &nodes[size_t(i)];
    const QList<node_data *> before = list;
    QList<node_data *> out;
    for (int i : taken)
        out << list[i];
    out << &nodes.back();   // not listed

    const QVector<int> where = take_items(list, out);
    QCOMPARE(list.size(), size - taken.size());
    QCOMPARE(where.last(), -1);
    for (int k = 0; k < taken.size(); ++k)
        QCOMPARE(where[k], taken[k]);
    put_back_items(list, out, where);
    QCOMPARE(list, before);

    // A place past the end of a shorter list goes to the end.
    QList<node_data *> shorter = before.mid(0, 1);
    put_back_items(shorter, {&nodes.back()}, QVector<int>{size + 3});
    QCOMPARE(shorter.last(), &nodes.back());
}

QTEST_MAIN(tst_list_places)
#include "tst_list_places.moc"
