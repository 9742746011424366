// The clearances a board carries in its file: written when they differ from
// the defaults, read back, each absent one at its default, and refused when
// out of range.
#include "io/file_format.h"
#include "model/document.h"
#include "support/test_support.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The document line of the board in the XML text.
QByteArray board_line(const QByteArray &xml)
{
    for (const QByteArray &line : xml.split('\n'))
        if (line.contains("type=\"pcb\""))
            return line;
    return QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(clearance_values)

class tst_board_rules_file : public QObject {
    Q_OBJECT
private slots:
    void init() { state_ = std::make_unique<test_state>(); }
    void cleanup() { state_.reset(); }
    void round_trip_data();
    void round_trip();
    void attributes_read_data();
    void attributes_read();
    void files_without_rules_get_defaults();

private:
    bool read_xml(const QByteArray &xml, myProject &project)
    {
        const QString path = dir_.filePath(QStringLiteral("rules.mvx"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(encode_container(xml)) < 0)
            return false;
        f.close();
        int type = 0;
        return read_file(path, project, type) && project.board;
    }
    QTemporaryDir dir_;
    std::unique_ptr<test_state> state_;
};

void tst_board_rules_file::round_trip_data()
{
    QTest::addColumn<clearance_values>("rules");
    QTest::addColumn<QByteArray>("written");   // what the board's line holds; empty: no clearance at all
    QTest::newRow("defaults write nothing") << clearance_values() << QByteArray();
    QTest::newRow("all three") << clearance_values{1200, 1300, 700}
                               << QByteArray(" lineline=\"1200\" linevia=\"1300\" viavia=\"700\"");
    QTest::newRow("one differs: all three go") << clearance_values{1000, 1000, 0}
                                               << QByteArray(" lineline=\"1000\" linevia=\"1000\" viavia=\"0\"");
    QTest::newRow("the largest") << clearance_values{1000000, 1, 1000000}
                                 << QByteArray(" lineline=\"1000000\" linevia=\"1\" viavia=\"1000000\"");
}

void tst_board_rules_file::round_trip()
{
    QFETCH(clearance_values, rules);
    QFETCH(QByteArray, written);
    myProject project;
    project.add_document(DOC_SCHEMATIC, QStringLiteral("Schematic 1"));
    myDocument *board = project.add_document(DOC_BOARD, QStringLiteral("Board 1"))->doc;
    board->rules = rules;
    const QByteArray xml = build_xml(project, FILE_PROJECT);
    const QByteArray line = board_line(xml);
    QVERIFY(!line.isEmpty());
    if (written.isEmpty())
        QVERIFY2(!line.contains("lineline") && !line.contains("linevia") && !line.contains("viavia"), line.constData());
    else
        QVERIFY2(line.contains(written), line.constData());
    myProject back;
    QVERIFY(read_xml(xml, back));
    QCOMPARE(back.board->rules, rules);
}

void tst_board_rules_file::attributes_read_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<clearance_values>("rules");
    const clearance_values d;
    QTest::newRow("none") << QByteArray() << true << d;
    QTest::newRow("one, the others at their defaults") << QByteArray(" linevia=\"2500\"") << true
                                                       << clearance_values{d.line_line, 2500, d.via_via};
    QTest::newRow("zero") << QByteArray(" viavia=\"0\"") << true << clearance_values{d.line_line, d.line_via, 0};
    QTest::newRow("negative") << QByteArray(" lineline=\"-5\"") << false << d;
    QTest::newRow("too large") << QByteArray(" linevia=\"1000001\"") << false << d;
    QTest::newRow("not a number") << QByteArray(" viavia=\"wide\"") << false << d;
}

void tst_board_rules_file::attributes_read()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, readable);
    QFETCH(clearance_values, rules);
    myProject project;
    project.add_document(DOC_BOARD, QStringLiteral("Board 1"));
    QByteArray xml = build_xml(project, FILE_PROJECT);
    const QByteArray line = board_line(xml);
    QVERIFY(line.contains("origin="));
    QByteArray changed = line;
    changed.insert(changed.indexOf("origin="), attributes + ' ');
    xml.replace(line, changed);
    myProject back;
    QCOMPARE(read_xml(xml, back), readable);
    if (readable)
        QCOMPARE(back.board->rules, rules);
    else
        QVERIFY(!state_->reporter.messages.isEmpty());
}

// Files saved before boards kept their clearances open at 10 thou.
void tst_board_rules_file::files_without_rules_get_defaults()
{
    myProject project;
    int type = 0;
    QVERIFY(read_file(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), project, type));
    QVERIFY(project.board);
    QCOMPARE(project.board->rules, (clearance_values{1000, 1000, 1000}));
}

QTEST_GUILESS_MAIN(tst_board_rules_file)
#include "tst_board_rules_file.moc"
