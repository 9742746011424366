// Finding the program's data: the starting folder first, then the installed
// folders; each of the font and the two libraries is looked up on its own.
#include "model/data_dirs.h"
#include "support/test_support.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_data_dirs : public QObject {
    Q_OBJECT
private slots:
    void search_order();
    void each_item_from_first_holder_data();
    void each_item_from_first_holder();
    void examples();
};

void tst_data_dirs::search_order()
{
    const QStringList f = data_search_folders(QStringLiteral("/home/u/work/"), QStringLiteral("/opt/mv/bin"));
    QCOMPARE(f.value(0), QStringLiteral("/home/u/work"));
    QCOMPARE(f.value(1), installed_data_folder());
    QCOMPARE(f.value(2), QStringLiteral("/opt/mv/share/molvex"));
    QCOMPARE(f.size(), 3);
    // Started inside the installed data folder: looked in once.
    const QStringList same = data_search_folders(installed_data_folder(), QString());
    QCOMPARE(same, QStringList{installed_data_folder()});
}

void tst_data_dirs::each_item_from_first_holder_data()
{
    // Which of three folders (a, b, c in search order) hold what; the
    // expected folder of font, symbols and footprints.
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<QStringList>("c");
    QTest::addColumn<QString>("expected");   // three letters: font, symbols, footprints
    QTest::addColumn<bool>("font_found");
    const QString F = QStringLiteral("Internal_Vector_Font"), S = QStringLiteral("Library/SDT"),
                  P = QStringLiteral("Library/PCB");
    QTest::newRow("all in the starting folder") << QStringList{F, S, P} << QStringList{F, S, P} << QStringList{} << "aaa" << true;
    QTest::newRow("all installed") << QStringList{} << QStringList{F, S, P} << QStringList{F, S, P} << "bbb" << true;
    QTest::newRow("own library wins, font installed") << QStringList{S} << QStringList{F, S, P} << QStringList{} << "bab" << true;
    QTest::newRow("beside the executable only") << QStringList{} << QStringList{} << QStringList{F, S, P} << "ccc" << true;
    QTest::newRow("no font anywhere") << QStringList{S} << QStringList{P} << QStringList{} << "aab" << false;
}

void tst_data_dirs::each_item_from_first_holder()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(QStringList, c);
    QFETCH(QString, expected);
    QFETCH(bool, font_found);
    test_state state;
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QList<QStringList> holds{a, b, c};
    QStringList folders;
    for (int i = 0; i < 3; ++i) {
        folders << root.path() + QLatin1Char('/') + names[i];
        QVERIFY(QDir().mkpath(folders.last()));
        for (const QString &sub : holds[i])
            QVERIFY(QDir(folders.last()).mkpath(sub));
    }
    // A plain file named like the font folder is not taken for it.
    if (!a.contains(QStringLiteral("Internal_Vector_Font"))) {
        QFile fake(folders[0] + QStringLiteral("/Internal_Vector_Font"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
    }
    QCOMPARE(find_data_directories(folders), font_found);
    auto folder_of = [&](QChar letter) { return folders[letter.unicode() - 'a']; };
    QCOMPARE(globals().vector_font_dir, folder_of(expected[0]) + QStringLiteral("/Internal_Vector_Font"));
    QCOMPARE(globals().symbol_library_dir, folder_of(expected[1]) + QStringLiteral("/Library/SDT"));
    QCOMPARE(globals().footprint_library_dir, folder_of(expected[2]) + QStringLiteral("/Library/PCB"));
}

void tst_data_dirs::examples()
{
    test_state state;
    QTemporaryDir root;
    const QString exe = root.path() + QStringLiteral("/bin"), data = root.path() + QStringLiteral("/share/molvex");
    QVERIFY(QDir().mkpath(exe) && QDir().mkpath(data + QStringLiteral("/Projects")));
    const QStringList folders{root.path() + QStringLiteral("/elsewhere"), data};
    QCOMPARE(examples_folder(folders, exe), data + QStringLiteral("/Projects"));
    // A build tree keeps its examples beside the executable: they win.
    QVERIFY(QDir().mkpath(exe + QStringLiteral("/Projects")));
    QCOMPARE(examples_folder(folders, exe), exe + QStringLiteral("/Projects"));
}

QTEST_GUILESS_MAIN(tst_data_dirs)
#include "tst_data_dirs.moc"
