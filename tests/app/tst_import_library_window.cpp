// Tools > Import Library in the window: the question about a file that
// exists stands on its own (no progress window open under it), and the
// answer given is the one taken.
#include "app/win_main.h"
#include "io/file_format.h"
#include "settings_sandbox.h"
#include "support/test_support.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A scripted reporter that knows how many progress windows are open and
// notes that number at every question.
class watching_reporter : public scripted_reporter {
public:
    int open_progress = 0;
    QList<int> open_at_question;   // one entry per question, in order

    std::unique_ptr<progress> start_progress(const QString &label) override
    {
        return std::make_unique<watched>(scripted_reporter::start_progress(label), open_progress);
    }
    int ask(report_kind kind, const QString &title, const QString &text, const QStringList &buttons,
            int default_button, int escape_button) override
    {
        open_at_question << open_progress;
        return scripted_reporter::ask(kind, title, text, buttons, default_button, escape_button);
    }

private:
    class watched : public progress {
    public:
        watched(std::unique_ptr<progress> inner, int &open) : inner_(std::move(inner)), open_(open) { ++open_; }
        ~watched() override { --open_; }
        bool advance(qint64 done, qint64 total) override { return inner_->advance(done, total); }

    private:
        std::unique_ptr<progress> inner_;
        int &open_;
    };
};

QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_import_library_window : public QObject {
    Q_OBJECT
private slots:
    void replace_question_answered_data();
    void replace_question_answered();
};

void tst_import_library_window::replace_question_answered_data()
{
    // Answers to the questions about the three footprints that exist
    // (asked in name order: Dual_SO8, Lettered, Pads_All), and which of them
    // end up replaced.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<bool>>("replaced");
    QTest::newRow("replace one, keep the rest") << QStringList{"Replace", "Keep All"} << 2
                                                << QList<bool>{true, false, false};
    QTest::newRow("keep one, replace the rest") << QStringList{"Keep", "Replace All"} << 2
                                                << QList<bool>{false, true, true};
    QTest::newRow("each on its own") << QStringList{"Keep", "Replace", "Keep"} << 3
                                     << QList<bool>{false, true, false};
}

void tst_import_library_window::replace_question_answered()
{
    QFETCH(QStringList, answers);
    QFETCH(int, questions);
    QFETCH(QList<bool>, replaced);

    test_state state;
    watching_reporter reporter;
    reporter_guard guard(&reporter);
    settings_sandbox::clear();
    set_directories(source_path(QStringLiteral("data")));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QStringList names{"Dual_SO8", "Lettered", "Pads_All"};
    QVERIFY(QDir().mkpath(out.filePath(QStringLiteral("Fixture"))));
    const QByteArray old("not replaced");
    for (const QString &n : names) {
        QFile f(out.filePath(QStringLiteral("Fixture/%1.pff").arg(n)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }

    win_main w;
    QStringList chosen{source_path(QStringLiteral("tests/fixtures/kicad/Fixture.pretty")), out.path()};
    w.file_dialog = [&](bool, const QString &, const QString &, const QString &) {
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    };
    QString report;
    w.run_dialog = [&](QDialog &d) {
        if (auto *text = d.findChild<QPlainTextEdit *>(QStringLiteral("import_report")))
            report = text->toPlainText();
        return int(QDialog::Accepted);
    };
    reporter.answers = QStringList{"Footprints", "Choose Folder..."} + answers;
    w.a_tools_import_library->trigger();

    QVERIFY(chosen.isEmpty());
    QVERIFY(reporter.answers.isEmpty());
    QCOMPARE(reporter.progress_labels.value(0), QStringLiteral("Importing library..."));
    // Two questions before the work, then one per file asked about; no
    // progress window stands at any of them, and none is left at the end.
    QCOMPARE(reporter.open_at_question, QVector<int>(2 + questions, 0).toList());
    QCOMPARE(reporter.open_progress, 0);
    QStringList asked;
    for (const report_message &m : reporter.messages) {
        QVERIFY2(m.answer != -2, qPrintable(m.text));
        if (m.text.endsWith(QLatin1String("exists. Replace it?")))
            asked << m.text;
    }
    QCOMPARE(asked.size(), questions);
    QVERIFY(asked.first().contains(QStringLiteral("Dual_SO8.pff")));

    for (int i = 0; i < names.size(); ++i) {
        const QString path = out.filePath(QStringLiteral("Fixture/%1.pff").arg(names[i]));
        const QByteArray bytes = read_all(path);
        QByteArray xml;
        QCOMPARE(bytes != old, replaced[i]);
        QCOMPARE(decode_container(bytes, xml), replaced[i]);
        QCOMPARE(report.contains(QStringLiteral("skipped Fixture/%1: ").arg(names[i])), !replaced[i]);
    }
}

QTEST_MAIN(tst_import_library_window)
#include "tst_import_library_window.moc"
