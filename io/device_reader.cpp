// Reads only the device list of a symbol file, for the library tree.
#include "io/file_format.h"
#include <QStringList>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>

namespace {

// Takes the part after the last slash and cuts four characters without testing what they are:
// "smd/so8.pff" gives "so8". A last part of four characters or fewer gives an empty name.
QString footprint_name(const QString &link)
{
    QString last = link.section(QLatin1Char('/'), -1);
    last.chop(4);   // ".pff"
    return last;
}

// Appends straight into the caller's list while the reader runs. The caller tests failed and ended
// after parsing, because text that stops before the root closes must not count as read.
class xml_sax_handler_read_devices : public QXmlDefaultHandler {
public:
    explicit xml_sax_handler_read_devices(device_list &out) : out_(out) {}
    bool failed = false;
    int depth = 0;
    bool ended = false;   // the root element was closed

    bool endElement(const QString &, const QString &, const QString &) override
    {
        if (--depth == 0)
            ended = true;
        return true;
    }

    bool startElement(const QString &, const QString &, const QString &qname, const QXmlAttributes &atts) override
    {
        ++depth;
        // The element is matched at any depth, and the children of several symbols add up in file
        // order.
        if (qname != QLatin1String("symbol"))
            return true;
        const device_list d = parse_devices(atts.value(QLatin1String("devices")));
        out_.children += d.children;
        // Copied only when set, so a later symbol without devices does not wipe an earlier parent
        // footprint.
        if (d.sets_parent) {
            out_.sets_parent = true;
            out_.parent_footprint = d.parent_footprint;
            out_.parent_link = d.parent_link;
        }
        return true;
    }
    // Broken files are skipped quietly: the tree simply shows no devices.
    bool fatalError(const QXmlParseException &) override { failed = true; return false; }
    bool error(const QXmlParseException &) override { failed = true; return false; }

private:
    device_list &out_;
};

} // namespace

device_list parse_devices(const QString &devices)
{
    device_list d;
    const QStringList items = devices.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (items.isEmpty())
        return d;
    // Three or more items make child rows: "A;a.pff;B;b.pff" gives two. One or two items describe
    // a single device, which goes to the parent row.
    if (items.size() > 2) {
        for (int i = 0; i + 1 < items.size(); i += 2)
            d.children.append({items[i], footprint_name(items[i + 1]), items[i + 1]});
        // A trailing name without its link has no footprint to offer.
        if (items.size() % 2)
            d.children.append({items.last(), QString(), QString()});
        return d;
    }
    d.sets_parent = true;
    d.parent_link = items.value(1);
    d.parent_footprint = d.parent_link.isEmpty() ? QString() : footprint_name(d.parent_link);
    return d;
}

bool read_devices(const QString &path, device_list &out)
{
    out = device_list();
    QByteArray xml;
    // With false, damaged data or a missing signature gives no message.
    if (!read_container(path, xml, false))
        return false;
    xml_sax_handler_read_devices handler(out);
    QXmlSimpleReader reader;
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&handler);
    QXmlInputSource source;
    source.setData(QString());
    if (!reader.parse(&source, true))
        return false;
    // Decoded as a whole before it is cut into lines, so no multi-byte character is split between
    // two chunks.
    const QString text = QString::fromUtf8(xml.constData(), xml.size());
    int from = 0;
    while (from < text.size()) {
        int to = text.indexOf(QLatin1Char('\n'), from);
        to = to < 0 ? text.size() : to + 1;
        source.setData(text.mid(from, to - from));
        from = to;
        if (!reader.parseContinue())
            return false;
    }
    // Empty data tells the incremental reader that the text has ended.
    source.setData(QString());
    if (!reader.parseContinue())
        return false;
    return !handler.failed && handler.ended;
}
