// Output > Drill, Output > Bill of Materials and Output > Fabrication Package
// from the main window, on the example project: each action opens its dialog
// on the current document, and Ok writes the files beside the project.
#include "app/win_main.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_fab_package.h"
#include <QCheckBox>
#include <QDir>
#include "model/document.h"
#include "settings_sandbox.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Runs act on the next modal dialog of type T once it shows.
template <class T>
void when_shown(const std::function<void(T *)> &act)
{
    auto *timer = new QTimer(qApp);   // freed with the application at the latest
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

} // namespace

class tst_output_drill_bom : public QObject {
    Q_OBJECT
    std::unique_ptr<settings_sandbox> sandbox_;

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<settings_sandbox>();
        QVERIFY(sandbox_->ok());
    }

    void drill_and_bill_of_materials()
    {
        test_state state;
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Power_Indicator.mvx"));
        QVERIFY(QFile::copy(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), project));
        set_directories(source_path(QStringLiteral("data")));
        auto w = std::make_unique<win_main>();
        QVERIFY(w->open_file(project));

        // The schematic: Bill of Materials, not Drill.
        w->tabs->setCurrentIndex(0);
        QVERIFY(w->a_output_bom->isEnabled());
        QVERIFY(!w->a_output_drill->isEnabled());
        int rows = -1;
        when_shown<win_bill_of_materials>([&](win_bill_of_materials *d) {
            rows = d->table->rowCount();
            d->reject();
        });
        w->a_output_bom->trigger();
        QCOMPARE(rows, 4);

        // The board: Drill, preset to the project's name and folder; Ok
        // writes the file there.
        w->tabs->setCurrentIndex(1);
        QVERIFY(w->a_output_drill->isEnabled());
        QString root, folder;
        when_shown<win_drill>([&](win_drill *d) {
            root = d->e_root->text();
            folder = d->e_directory->text();
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Ok"))
                    b->click();
        });
        w->a_output_drill->trigger();
        QCOMPARE(root, QStringLiteral("Power_Indicator"));
        QCOMPARE(folder, dir.path());
        QVERIFY(read_file_bytes(dir.filePath(QStringLiteral("Power_Indicator_from_Top_to_Bottom.drl"))).startsWith("M48\nM72\n"));
        QVERIFY(state.reporter.messages.isEmpty());
        w.reset();
    }

    // The board's package with its zip, beside the project; the summary
    // names every file and warns about the footprints it cannot follow.
    void fabrication_package()
    {
        test_state state;
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Power_Indicator.mvx"));
        QVERIFY(QFile::copy(source_path(QStringLiteral("data/Projects/Power_Indicator.mvx")), project));
        set_directories(source_path(QStringLiteral("data")));
        auto w = std::make_unique<win_main>();
        QVERIFY(w->open_file(project));
        w->tabs->setCurrentIndex(0);
        QVERIFY(!w->a_output_fab_package->isEnabled());
        w->tabs->setCurrentIndex(1);
        QVERIFY(w->a_output_fab_package->isEnabled());
        QString folder;
        when_shown<win_fab_package>([&](win_fab_package *d) {
            folder = d->e_directory->text();
            d->c_zip->setChecked(true);
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Ok"))
                    b->click();
        });
        w->a_output_fab_package->trigger();
        QCOMPARE(folder, dir.path());
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("Power_Indicator[_.-]*")}, QDir::Files);
        QCOMPARE(files.size(), 17);   // the project, ten Gerber files, job, drills, placement, bom, netlist, zip
        QVERIFY(files.contains(QStringLiteral("Power_Indicator-fab.zip")));
        QCOMPARE(state.reporter.messages.size(), 1);
        const QString summary = state.reporter.messages[0].text;
        QVERIFY2(summary.startsWith(QStringLiteral("Wrote 16 file(s) to ")), qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("Power_Indicator_CopperTop.gbr  (Copper,L1,Top)")));
        // Every footprint of the example links to the shipped library.
        QVERIFY2(!summary.contains(QStringLiteral("Warnings:")), qPrintable(summary));
        w.reset();
    }
};

QTEST_MAIN(tst_output_drill_bom)
#include "tst_output_drill_bom.moc"
