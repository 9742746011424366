// Clean Up: which free tracks and vias are offered, how they are grouped,
// the flood within a list, taking objects out without a history, and the
// indexed search against the plain loops on random boards.
#include "board_builder.h"
#include "full_walk.h"
#include "model/document.h"
#include "model/object.h"
#include "rules/board_nets.h"
#include "rules/clean_up.h"
#include "support/test_support.h"
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// The search as the plain loops over the scene: for each free wire or via,
// the objects of its island that are not candidates yet, their pads, and
// the flood from the last pad within them without the wire or via.
std::vector<myObject *> plain_candidates(myDocument &doc)
{
    full_walk::islands(doc);
    std::vector<myObject *> out;
    auto listed = [&](myObject *o) { return std::find(out.begin(), out.end(), o) != out.end(); };
    for (myObject *r : doc.scene) {
        if (r->component || (r->kind != OBJ_WIRE && r->kind != OBJ_VIA))
            continue;
        const int b = r->island;
        if (b == -1) {
            out.push_back(r);
            continue;
        }
        std::vector<myObject *> t;
        int pads = 0;
        myObject *last = nullptr;
        for (myObject *o : doc.scene)
            if (o->island == b && !listed(o)) {
                t.push_back(o);
                if (o->kind == OBJ_PAD) {
                    ++pads;
                    last = o;
                }
            }
        if (pads < 2) {
            out.push_back(r);
            continue;
        }
        t.erase(std::find(t.begin(), t.end(), r));
        for (myObject *o : t)
            o->island = -1;
        last->island = b;
        full_walk::island_flood(last, b, t);
        bool all = true;
        for (myObject *o : t)
            if (o->kind == OBJ_PAD && o->island != b)
                all = false;
        if (all)
            out.push_back(r);
        for (myObject *o : t)
            o->island = b;
    }
    return out;
}

// The asking loop's groups as it floods them, one by one from the first
// candidate left, within the candidates left.
std::vector<std::vector<myObject *>> plain_groups(std::vector<myObject *> left)
{
    std::vector<std::vector<myObject *>> groups;
    while (!left.empty()) {
        myObject *r = left.front();
        std::vector<myObject *> copper;
        for (myObject *o : left) {
            o->island = -1;
            if (is_copper(*o))
                copper.push_back(o);
        }
        r->island = 10;
        if (is_copper(*r))
            full_walk::island_flood(r, 10, copper);
        std::vector<myObject *> group, rest;
        for (myObject *o : left)
            (o->island == 10 ? group : rest).push_back(o);
        groups.push_back(group);
        left = rest;
    }
    return groups;
}

using named = std::map<QString, myObject *>;
using build_fn = std::function<void(board_builder &, named &)>;

// "a+b|c": groups in asking order, members in scene order.
QString groups_text(const std::vector<std::vector<myObject *>> &groups, const named &names)
{
    QStringList out;
    for (const auto &g : groups) {
        QStringList members;
        for (myObject *o : g) {
            QString name = QStringLiteral("?");
            for (const auto &n : names)
                if (n.second == o)
                    name = n.first;
            members.append(name);
        }
        out.append(members.join(QLatin1Char('+')));
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

Q_DECLARE_METATYPE(build_fn)

class tst_clean_up : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void offered_groups_data();
    void offered_groups();
    void flood_within_list();
    void delete_without_history();
    void random_boards_match_plain_loops();

private:
    std::unique_ptr<test_state> state_;
};

void tst_clean_up::offered_groups_data()
{
    QTest::addColumn<build_fn>("build");
    QTest::addColumn<QString>("expected");

    // Two pads of a part 40000 apart on the top copper, joined by a track.
    auto two_pads = [](board_builder &b, named &n) {
        myComponent *u1 = b.component(QStringLiteral("U1"));
        n["p1"] = b.pad(0, 0, 4000, 4000, 0, 1, u1);
        n["p2"] = b.pad(40000, 0, 4000, 4000, 0, 1, u1);
        n["link"] = b.wire(n["p1"]->node1, n["p2"]->node1, 1000);
    };
    QTest::newRow("sole connection kept") << build_fn(two_pads) << QString();
    QTest::newRow("stub from a pad") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        n["stub"] = b.wire(n["p1"]->node1, b.node(0, 20000), 1000);
    }) << QStringLiteral("stub");
    QTest::newRow("stub of two tracks is one group") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        node_data *bend = b.node(0, 20000);
        n["s1"] = b.wire(n["p1"]->node1, bend, 1000);
        n["s2"] = b.wire(bend, b.node(20000, 20000), 1000);
    }) << QStringLiteral("s1+s2");
    QTest::newRow("two stubs on one pad are two groups") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        n["up"] = b.track(0, -1500, 0, -20000, 1000);
        n["down"] = b.track(0, 1500, 0, 20000, 1000);
    }) << QStringLiteral("up|down");
    QTest::newRow("via without track") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        n["via"] = b.via(80000, 80000, 3000);
    }) << QStringLiteral("via");
    QTest::newRow("track off copper") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        n["silk"] = b.wire(n["p1"]->node1, n["p2"]->node1, 1000, LAYER_SILK_TOP);
    }) << QStringLiteral("silk");
    QTest::newRow("track between two free pads") << build_fn([](board_builder &b, named &n) {
        n["p1"] = b.pad(0, 0, 4000, 4000, 0, 1);
        n["p2"] = b.pad(40000, 0, 4000, 4000, 0, 1);
        n["link"] = b.wire(n["p1"]->node1, n["p2"]->node1, 1000);
    }) << QString();
    // Once the first is a candidate the second carries the connection:
    // offering both would cut the pads apart.
    QTest::newRow("two parallel tracks") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        n["twin"] = b.track(0, 1000, 40000, 1000, 1000);
    }) << QStringLiteral("link");
    // The two tracks meet at the via's centre, so the via is not needed.
    QTest::newRow("a loop through a via") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        n["v"] = b.via(20000, 20000, 3000);
        n["a"] = b.wire(n["p1"]->node1, n["v"]->node1, 1000);
        n["b"] = b.wire(n["v"]->node1, n["p2"]->node1, 1000);
    }) << QStringLiteral("link|v");
    QTest::newRow("track on pads of one island only") << build_fn([=](board_builder &b, named &n) {
        two_pads(b, n);
        myObject *p3 = b.pad(0, 80000, 4000, 4000, 0, 2);
        n["lone"] = b.wire(p3->node1, b.node(20000, 80000), 1000);
    }) << QStringLiteral("lone");
}

void tst_clean_up::offered_groups()
{
    QFETCH(build_fn, build);
    QFETCH(QString, expected);
    board_builder b;
    named names;
    build(b, names);
    const std::vector<myObject *> found = clean_up_candidates(b.doc);
    QCOMPARE(groups_text(clean_up_groups(b.doc, found), names), expected);
    QCOMPARE(groups_text(plain_groups(plain_candidates(b.doc)), names), expected);
}

// The flood reaches the objects of the list that touch through the list,
// not through copper outside it, and nothing from an object off copper.
void tst_clean_up::flood_within_list()
{
    board_builder b;
    myObject *t1 = b.track(0, 0, 10000, 0, 1000);
    myObject *t2 = b.track(10000, 0, 20000, 0, 1000);
    myObject *bridge = b.track(20000, 0, 30000, 0, 1000);
    myObject *t3 = b.track(30000, 0, 40000, 0, 1000);
    myObject *bottom = b.track(0, 0, 10000, 0, 1000, LAYER_COPPER_BOTTOM);
    myObject *silk = b.track(0, 0, 10000, 0, 1000, LAYER_SILK_TOP);
    const std::vector<myObject *> list = {t3, silk, t1, bottom, t2};
    const island_flood flood(b.doc, list);
    QCOMPARE(flood.flood(2), std::vector<int>({2, 4}));   // t1 and t2; the bridge is not listed
    QCOMPARE(flood.flood(0), std::vector<int>({0}));
    QCOMPARE(flood.flood(1), std::vector<int>({1}));      // off copper
    QCOMPARE(flood.flood(3), std::vector<int>({3}));      // other layer
    QVERIFY(flood.flood(7).empty());
    const island_flood whole(b.doc, {t1, t2, bridge, t3});
    QCOMPARE(whole.flood(3), std::vector<int>({0, 1, 2, 3}));
}

// Taking a via and a track out drops the nodes nothing holds any more and
// keeps the ones still used, with their wires and owners as the scene has
// them.
void tst_clean_up::delete_without_history()
{
    board_builder b;
    myObject *p1 = b.pad(0, 0, 4000, 4000, 0, 1);
    myObject *via = b.via(20000, 0, 3000);
    myObject *a = b.wire(p1->node1, via->node1, 1000);
    node_data *far = b.node(20000, 20000);
    myObject *stub = b.wire(via->node1, far, 1000);
    b.doc.selection = {stub};
    stub->selected = true;
    node_data *via_node = via->node1;
    delete_free_objects(b.doc, {via, stub});
    QVERIFY(!b.doc.scene.contains(via) && !b.doc.scene.contains(stub));
    QVERIFY(b.doc.scene.contains(a));
    QVERIFY(b.doc.selection.isEmpty() && !stub->selected);
    QVERIFY(!b.doc.nodes.contains(far));
    QVERIFY(b.doc.nodes.contains(via_node));   // still the end of track a
    QCOMPARE(via_node->owner, nullptr);
    QCOMPARE(via_node->connections, QList<myObject *>({a}));
    QVERIFY(b.doc.ratsnest_stale && b.doc.groundplanes_unfilled);
}

void tst_clean_up::random_boards_match_plain_loops()
{
    int redundant = 0;   // offered although they lie on copper with two pads or more
    for (quint32 seed = 1; seed <= 24; ++seed) {
        board_builder b;
        random_board(b, seed, 110);
        const std::vector<myObject *> fast = clean_up_candidates(b.doc);
        const std::vector<myObject *> plain = plain_candidates(b.doc);
        QVERIFY2(fast == plain, qPrintable(QStringLiteral("seed %1: %2 against %3 candidates")
                                               .arg(seed).arg(fast.size()).arg(plain.size())));
        QVERIFY2(clean_up_groups(b.doc, fast) == plain_groups(plain), qPrintable(QStringLiteral("seed %1").arg(seed)));
        compute_copper_islands(b.doc);
        for (myObject *o : fast) {
            int pads = 0;
            for (myObject *p : b.doc.scene)
                pads += p->kind == OBJ_PAD && o->island > 0 && p->island == o->island;
            redundant += pads >= 2;
        }
    }
    // The boards reach the flood, not only the short cuts.
    QVERIFY(redundant > 10);
}

QTEST_GUILESS_MAIN(tst_clean_up)
#include "tst_clean_up.moc"
