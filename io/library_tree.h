#pragma once
// The symbol and footprint libraries as the library browser shows them: a walk
// of a library folder into a tree of folders, files and device rows; the one
// safe way to follow a footprint link read from a file; and the check that
// every file reads and every device's footprint resolves and fits.
#include <QList>
#include <QString>
#include <QStringList>

// One row of the library tree.
struct library_item {
    enum kind_t { folder, file, device };
    kind_t kind = file;
    QString name;        // folder name, file's complete base name, or device name
    QString footprint;   // the device's footprint name (symbols only)
    QString path;        // file path relative to the walked folder (a device: its symbol's)
    QString link;        // the device's footprint link, relative to the footprint folder
    QList<library_item> children;   // a folder's entries; a symbol's devices when it has several
};

struct library_walk_options {
    // Symbols (.ssf, device lists read) or footprints (.pff).
    bool symbols = true;
    // Folders deeper than this below the walked one are not entered.
    int max_depth = 16;
};

// Walks a library folder: regular .ssf files (symbols) or .pff files
// (footprints), and the folders below, each real folder (by its canonical
// path) entered once, so a link to a parent folder cannot recurse. Hidden
// entries are skipped. Each level comes sorted by name, as the
// browser sorts it. For symbols, each file's
// device list is read: one device gives the file row its footprint and link,
// several give one device row each.
QList<library_item> walk_library(const QString &folder, const library_walk_options &options);

// Every row of the tree, depth first (folders, files and devices).
QList<const library_item *> flatten(const QList<library_item> &tree);

// Why a link read from a file was not followed.
enum class link_refusal { none, empty, absolute, outside, not_found, not_regular };

struct resolved_link {
    QString path;                             // the file to read; empty when refused
    link_refusal refusal = link_refusal::none;
    bool ok() const { return refusal == link_refusal::none; }
};

// Follows a link read from file text (a device's footprint, a chosen
// footprint) inside folder: refuses an empty link, an absolute one, one whose
// cleaned path leaves the folder, a missing file and anything but a regular
// file (a folder, a named pipe, a device), so reading it can neither leave
// the library nor block.
resolved_link resolve_library_link(const QString &folder, const QString &link);
// Short words for a refusal ("outside the footprint folder", ...).
QString link_refusal_text(link_refusal r);

// One line of the library check.
struct library_check_line {
    bool ok = true;
    QString symbol;      // symbol path, relative to the symbol folder (empty: a footprint file)
    QString device;      // device name
    QString link;        // footprint link (or the footprint file checked)
    QString problem;     // empty when ok
    QString text() const;
};

// Checks a library: every footprint file reads; every symbol file reads; each
// device's footprint link resolves inside the footprint folder, reads, and
// fits the symbol (pin and pad numbers). Messages of the reader go to the
// current reporter. One line per footprint that fails and per device.
QList<library_check_line> check_library(const QString &symbol_folder, const QString &footprint_folder);
