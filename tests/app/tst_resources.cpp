// The compiled-in icons: every name the program asks for loads as a picture
// from the resources, and nothing stands there that the list does not name.
#include "support/test_support.h"
#include <QDirIterator>
#include <algorithm>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextStream>
#include <QtTest>

namespace {

// Holds the icon list against the resources compiled into the program, in both directions, and
// decodes each listed picture to check its size and transparency. Each test reads the list file
// again, so the tests share no state and can run in any order. The data functions make one row per
// icon, which lets a failure name the icon concerned. The application icon is not in that folder
// and has its own tests.
struct icon_entry {
    QString name;
    QString source;
};

// resources/icon_names.txt: "name source" lines, '#' comments. The build makes
// the resource file from the same list.
QList<icon_entry> listed_icons()
{
    QList<icon_entry> out;
    QFile f(source_path("resources/icon_names.txt"));
    // An unreadable file gives an empty list, not an error; the size check in list_is_well_formed
    // is what reports it.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList parts = line.split(QRegularExpression("\\s+"));
        // value() gives an empty string for a missing column, so a line with a name alone yields
        // an empty source, which the form check then rejects.
        out.append({parts.value(0), parts.value(1)});
    }
    return out;
}

// Counts the pixels that are not fully transparent.
int visible_pixels(const QImage &image)
{
    // One 32-bit format for whatever the file stored. A null image has no rows, so the count is 0.
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                ++n;
    return n;
}

} // namespace

class tst_resources : public QObject {
    Q_OBJECT
private slots:
    void list_is_well_formed();
    void icon_loads_data();
    void icon_loads();
    void resources_hold_only_listed_icons();
    void drawn_icons_keep_a_transparent_background_data();
    void drawn_icons_keep_a_transparent_background();
    void application_icon_has_three_sizes();
    void application_icon_serves_as_window_icon();
};

void tst_resources::list_is_well_formed()
{
    const QList<icon_entry> icons = listed_icons();
    // the list names far more than a handful; an unreadable file gives none
    QVERIFY2(icons.size() > 50, "resources/icon_names.txt is missing or nearly empty");
    QSet<QString> seen;
    // Three forms pass: "silk", "silk:" with a file name, and "drawn". For example "silk:disk.png"
    // matches, but "silk:a/disk.png" does not, as a slash is outside the allowed characters.
    const QRegularExpression source_form("^(silk|silk:[A-Za-z0-9_.-]+\\.png|drawn)$");
    for (const icon_entry &e : icons) {
        QVERIFY2(e.name.endsWith(".png"), qPrintable(e.name));
        QVERIFY2(source_form.match(e.source).hasMatch(), qPrintable(e.name + " " + e.source));
        // Duplicates have to be caught here: the comparison with the resources uses sets, where a
        // second entry would vanish.
        QVERIFY2(!seen.contains(e.name), qPrintable("listed twice: " + e.name));
        seen.insert(e.name);
    }
}

void tst_resources::icon_loads_data()
{
    QTest::addColumn<QString>("name");
    for (const icon_entry &e : listed_icons())
        QTest::newRow(qPrintable(e.name)) << e.name;
}

void tst_resources::icon_loads()
{
    QFETCH(QString, name);
    const QString path = ":/Resources/" + name;
    // A reader, unlike a plain QImage load, can say why a picture failed.
    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(path + ": " + reader.errorString()));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(img.size(), QSize(16, 16));
    QVERIFY2(img.hasAlphaChannel(), qPrintable(path + " has no transparent background"));
    // The square has 16 * 16 = 256 pixels, so 20 is a low bar that only a blank or nearly blank
    // picture misses.
    QVERIFY2(visible_pixels(img) >= 20, qPrintable(path + " shows (almost) nothing"));
    QVERIFY(!QIcon(path).isNull());
}

void tst_resources::resources_hold_only_listed_icons()
{
    QSet<QString> listed;
    for (const icon_entry &e : listed_icons())
        listed.insert(e.name);
    QSet<QString> compiled;
    // Without the subdirectories flag the iterator sees only files directly in the folder, and
    // fileName() drops the path so that names compare with the list.
    QDirIterator it(":/Resources", QDir::Files);
    while (it.hasNext()) {
        it.next();
        compiled.insert(it.fileName());
    }
    // With a and b listed but b and c compiled in, extra is c and missing is a.
    QSet<QString> extra = compiled - listed;
    QSet<QString> missing = listed - compiled;
    QVERIFY2(extra.isEmpty(), qPrintable("not in the list: " + QStringList(extra.values()).join(' ')));
    QVERIFY2(missing.isEmpty(), qPrintable("not compiled in: " + QStringList(missing.values()).join(' ')));
}

void tst_resources::drawn_icons_keep_a_transparent_background_data()
{
    QTest::addColumn<QString>("name");
    for (const icon_entry &e : listed_icons())
        if (e.source == "drawn")
            QTest::newRow(qPrintable(e.name)) << e.name;
}

// Our own drawings sit on a tool bar of any colour: each leaves some of its
// square see-through and is not a solid block.
void tst_resources::drawn_icons_keep_a_transparent_background()
{
    QFETCH(QString, name);
    const QImage img(":/Resources/" + name);
    QVERIFY(!img.isNull());
    const int visible = visible_pixels(img);
    // One fully transparent pixel is enough: a 16 by 16 icon passes with 255 visible pixels and
    // fails with 256.
    QVERIFY2(visible < img.width() * img.height(), qPrintable(name + " has no transparent pixel"));
    // compiled in unchanged from the committed picture
    QCOMPARE(img.convertToFormat(QImage::Format_ARGB32),
             QImage(source_path("resources/icons/" + name)).convertToFormat(QImage::Format_ARGB32));
}

void tst_resources::application_icon_has_three_sizes()
{
    QImageReader reader(":/Molvex.ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), 3);
    QList<int> sides;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // The file holds several pictures; the reader must be moved to each one before read()
        // decodes it.
        QVERIFY(reader.jumpToImage(i));
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(img.width(), img.height());
        QVERIFY(img.hasAlphaChannel());
        // the rounded corners are see-through, the middle is not
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
        sides.append(img.width());
    }
    // The order of the pictures inside the file does not matter, so the sides are sorted before
    // the comparison.
    std::sort(sides.begin(), sides.end());
    QCOMPARE(sides, QList<int>({16, 32, 48}));
}

void tst_resources::application_icon_serves_as_window_icon()
{
    const QIcon icon(":/Molvex.ico");
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(48, 48)),
             qPrintable(QString("sizes offered: %1").arg(sizes.size())));
    QGuiApplication::setWindowIcon(icon);
    // Asks for the icon back through the application, at the size between the two checked above.
    QVERIFY(!QGuiApplication::windowIcon().pixmap(32, 32).isNull());
}

QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
