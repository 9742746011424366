#pragma once
// Project (.mvx), schematic symbol (.ssf) and PCB footprint (.pff) files:
// the compressed XML container, the reader, the writer and the device-list
// reader of symbol files.
//
// Every failure is reported through model/report.h with the program's own
// message texts and the function returns false; nothing half-read is left
// behind unless the caller asks for it (a preview).
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QSettings;
struct design_settings;
struct myComponent;
struct myDocument;
class myProject;

enum class read_mode {
    open,     // the file becomes the open file: its root decides the file type
    import    // the file's component is added to a scratch document of the caller
};

struct read_options {
    // Design settings read from a project and applied (open mode), and whose
    // live values the reader uses (schematic wire width). nullptr: globals().
    design_settings *settings = nullptr;
    // The settings store with the user's general defaults, loaded when a
    // symbol or footprint file is opened. nullptr: the program's store.
    QSettings *general_defaults = nullptr;
    // Import mode: the type of the open file (FILE_PROJECT, FILE_SYMBOL ...).
    // Into a project, a component's objects belong to the component and the
    // component keeps its footprint link.
    int host_file_type = 1;
    // Import mode into a preview: a failed read keeps what was read so far.
    bool preview = false;
    // Called at the end of every symbol or footprint element, with the
    // component and its document (the add-component browser rebuilds the
    // visible gate pins there).
    std::function<void(myComponent *, myDocument *)> component_done;
};

// Reads a file. Open mode fills the (empty) project and sets file_type to
// FILE_PROJECT, FILE_SYMBOL or FILE_FOOTPRINT; a project's settings are read
// into the settings table and applied, a symbol or footprint file applies the
// general defaults. Import mode adds the file's component to target (and sets
// *imported to it when given). On failure the message has been shown, what
// was read is discarded (open mode: the project is emptied and the previous
// settings restored; import mode: the document loses what this read added,
// unless options.preview) and false is returned.
bool read_file(const QString &path, myProject &project, int &file_type,
               const read_options &options = read_options());
bool import_file(const QString &path, myDocument &target, myComponent **imported = nullptr,
                 const read_options &options = read_options());

// The same readers over XML text already decompressed; file_name names the
// file in messages. Used by read_file/import_file, the XML editor and tests.
bool read_xml(const QByteArray &xml, const QString &file_name, read_mode mode,
              myProject *project, myDocument *target, int &file_type,
              const read_options &options = read_options(), myComponent **imported = nullptr);

// The largest XML text a file may unpack to, and the largest file read. The
// biggest boards unpack to a small fraction of it (100 000 objects: about
// 14 MB); anything larger is refused before it can exhaust memory.
constexpr int max_design_size = 256 * 1024 * 1024;

// Container: the file's characters (UTF-8, each one byte of qCompress data)
// to the XML text. Reports "Cannot read file %1:\n%2." when the file cannot
// be opened (always) or its compressed data is damaged or too large, and
// "The file %1 is not an Molvex file." when the signature is missing; the
// last two only when report_signature is set. False on failure.
bool read_container(const QString &path, QByteArray &xml, bool report_signature = true);
// The same on bytes already read. error receives why it failed (empty when
// the signature is missing, otherwise the reason the data cannot be used).
bool decode_container(const QByteArray &raw, QByteArray &xml, QString *error = nullptr);
// XML text to the file's bytes.
QByteArray encode_container(const QByteArray &xml);
// Writes XML text into a container file safely (the old file stays intact on
// failure). Reports "Cannot write file %1:\n%2." on failure.
bool write_container(const QString &path, const QByteArray &xml);

// The XML text of the open file as the writer produces it. Writing a project
// first collects the live settings into the table and, for each schematic
// whose undo history has something to undo, sets its date to today.
// file_type: FILE_PROJECT, FILE_SYMBOL or FILE_FOOTPRINT.
QByteArray build_xml(myProject &project, int file_type, design_settings *settings = nullptr,
                     const QString &version = QString());
// Writes the file (build_xml, compress, write through a temporary file and
// rename). On any failure the old file is kept, "Cannot write file %1:\n%2."
// is shown (title "Molvex") and false is returned.
bool write_file(const QString &path, myProject &project, int file_type,
                design_settings *settings = nullptr);

// The text without the characters an XML 1.0 document cannot hold, not even
// as character references: control characters other than tab, line feed
// and carriage return, U+FFFE, U+FFFF and halves of surrogate pairs. The
// reader drops them from every text it reads and the writer from every text
// it writes, so a saved file stays well-formed.
QString xml_characters(const QString &text);

// One device of a symbol's device list.
struct device_row {
    QString name;        // device name
    QString footprint;   // footprint name: last path section of link without ".pff"
    QString link;        // path of the footprint file
};

// What the device list of a symbol file gives the library tree: with more
// than one device one child row per device; with one device (or a lone
// name) the symbol's own row gets the footprint; with none nothing.
struct device_list {
    QList<device_row> children;
    bool sets_parent = false;
    QString parent_footprint;
    QString parent_link;
};

// Splits a devices text ("name;link;name;link...") as the tree needs it.
device_list parse_devices(const QString &devices);
// Reads the devices attribute of a symbol file. "Cannot read file %1:\n%2."
// when the file cannot be opened; a file without the signature or with
// broken XML gives false without a message.
bool read_devices(const QString &path, device_list &out);
