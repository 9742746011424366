#pragma once
// A quick scanner for the plain XML the program writes: a declaration, an
// optional bare document type, elements with attributes, whitespace between
// them, the five named entities and character references. It hands start
// and end tags to a sink. Anything outside that plain form (comments,
// processing instructions, CDATA, text, other declarations, namespaces,
// odd characters, broken syntax) makes it give up without a message; the
// caller then reads the text again with the full XML parser, which gives
// the messages and line numbers of every fault.
#include "io/file_format.h"
#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QVarLengthArray>

struct xml_attribute {
    QStringRef name;
    QStringRef value;
};

// The attributes of one element, in file order.
class xml_attribute_list {
public:
    void clear() { items_.clear(); }
    void append(const QStringRef &name, const QStringRef &value) { items_.append({name, value}); }
    int size() const { return items_.size(); }
    const xml_attribute &at(int i) const { return items_[i]; }
    // The value of the first attribute of that name; an empty (null) ref
    // when there is none.
    QStringRef value(QLatin1String name) const;
    // Where the first attribute of that name stands; -1 when there is none.
    int index_of(QLatin1String name) const;

private:
    QVarLengthArray<xml_attribute, 16> items_;
};

class xml_element_sink {
public:
    virtual ~xml_element_sink() = default;
    // false stops the scan.
    virtual bool start_element(const QStringRef &name, const xml_attribute_list &attributes) = 0;
    virtual bool end_element() = 0;
};

// The XML bytes in pieces, for reading while they are unpacked.
class xml_byte_feed {
public:
    virtual ~xml_byte_feed() = default;
    // Fills out with up to room bytes and gives their count: 0 at the end of
    // the text, -1 when the rest cannot be had (damaged or too large).
    virtual int next(char *out, int room) = 0;
};

// True when the whole text was plain XML and the sink accepted every
// element up to the end of the root; false as soon as something is not
// plain or the sink refused. From a feed the text must also be ASCII and
// the feed must reach its end.
bool scan_plain_xml(const QByteArray &utf8, xml_element_sink &sink);
bool scan_plain_xml(xml_byte_feed &feed, xml_element_sink &sink);

// Which parser read_xml_using may take: the quick scanner with the full
// parser behind it (what read_xml does), or the full parser alone. Both give
// the same model, messages and refusals; the choice exists for the tests and
// the fuzz target that compare them.
enum class xml_parser { quick_first, full_only };

bool read_xml_using(xml_parser parser, const QByteArray &xml, const QString &file_name, read_mode mode,
                    myProject *project, myDocument *target, int &file_type,
                    const read_options &options = read_options(), myComponent **imported = nullptr);
