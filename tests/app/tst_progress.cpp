// Progress of long work in the program: quick work shows nothing; work that
// runs longer than half a second shows a dialog whose Cancel stops it.
#include "app/message_box_reporter.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtTest>

namespace {
QProgressDialog *visible_progress_dialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}
}

class tst_progress : public QObject {
    Q_OBJECT
private slots:
    void quick_work_shows_nothing();
    void long_work_shows_dialog_and_cancel_stops_it();
};

void tst_progress::quick_work_shows_nothing()
{
    message_box_reporter boxes;
    auto p = boxes.start_progress(QStringLiteral("Filling ground planes"));
    for (int i = 0; i <= 1000; ++i) {
        QVERIFY(p->advance(i, 1000));
        QVERIFY(!visible_progress_dialog());
    }
}

void tst_progress::long_work_shows_dialog_and_cancel_stops_it()
{
    message_box_reporter boxes;
    auto p = boxes.start_progress(QStringLiteral("Insulation Check"));
    QElapsedTimer clock;
    clock.start();
    QProgressDialog *shown = nullptr;
    int step = 0;
    // Slow work: a step every 20 ms until the dialog appears (at most 5 s).
    while (!shown && clock.elapsed() < 5000) {
        QVERIFY(p->advance(++step, 10000));
        QThread::msleep(20);
        shown = visible_progress_dialog();
    }
    QVERIFY(shown);
    QVERIFY(clock.elapsed() >= 450);
    QCOMPARE(shown->labelText(), QStringLiteral("Insulation Check"));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Molvex"));
    QPushButton *cancel = shown->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    QVERIFY(!p->advance(++step, 10000));
}

QTEST_MAIN(tst_progress)
#include "tst_progress.moc"
