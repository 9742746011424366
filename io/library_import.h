#pragma once
// Importing footprints and symbols from KiCad's S-expression library files:
// footprints (.kicad_mod files inside NAME.pretty folders) become .pff files,
// symbols (.kicad_sym library files) become one .ssf file each. The mappers
// turn one parsed item into a Molvex document; the driver walks the sources
// (several files at once on worker threads), writes every result through
// io/safe_write and reports one line per item. No widgets, no message boxes:
// the window and molvex-cli give the driver their callbacks.
#include "io/sexpr.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class myProject;

// ------------------------------------------------------------ pad numbers
//
// Molvex pin and pad numbers are integers; the peer's are names. Both
// mappers number a part's names with this one rule, so a symbol and a
// footprint with the same names get the same numbers:
//  1. A plain decimal name ("7", "007") keeps its value (up to 99999).
//  2. One or two letters followed by 1 to 99 ("A1", "B12", "AA3") gives
//     letters × 100 + digits, the letters counted A = 1 ... Z = 26,
//     AA = 27 ... ZZ = 702: A1 = 101, B12 = 212, AA3 = 2703.
//  3. Every other name ("EP", "GND", "MP", "" ...), and a name whose number
//     from 1 or 2 is already held by a different name, is numbered after
//     the highest number given so far, one by one in the sorted order of
//     the names.
// The same name always gets the same number within one part (several pads
// named "2" are all pad 2). The result maps each distinct name to its number.
struct numbering {
    QHash<QString, int> number;     // name -> number
    QStringList renumbered;         // "EP -> 9" for every name whose number is not its plain value
};
numbering number_names(const QStringList &names);

// -------------------------------------------------------------- mapping

// The outcome of one item (a footprint or a symbol).
struct import_line {
    enum status_t { imported, warning, skipped };
    status_t status = imported;
    QString name;           // LIBRARY/NAME
    QString detail;         // the reasons of a warning or a skip, "; "-joined
    QString text() const;   // "imported NAME", "warning NAME: ...", "skipped NAME: ..."
};

// One mapped document and what the report says of it.
struct mapped_item {
    QString name;                        // item name as the file gives it
    QString file_name;                   // NAME.pff / NAME.ssf, safe for a file system
    std::unique_ptr<myProject> project;  // one library document; null when skipped
    QStringList warnings;
    QString skip_reason;                 // non-empty: skipped
    QString footprint_link;              // symbols: LIBRARY/NAME.pff named by the Footprint property
};

// Maps one parsed footprint file (the "footprint" or older "module" list).
mapped_item map_footprint(const sx_node &root);
// Maps every symbol of a parsed symbol library ("kicad_symbol_lib").
// Symbols that extend another take its drawing and pins with their own
// properties. The device is not set here (see the driver). Each symbol is
// handed to each_item as soon as it is mapped, so only one is held at once.
void map_symbol_library(const sx_node &root, const std::function<void(mapped_item &)> &each_item);
// The same from the library's text, one symbol parsed at a time (a big
// library's whole tree takes many times its text): the text is scanned for
// the extent of each top-level symbol, and each is parsed, mapped, handed on
// and dropped; the bases that others extend are parsed again when needed.
// False, with error set, when the text is not a readable symbol library.
bool map_symbol_library(const QByteArray &text, const std::function<void(mapped_item &)> &each_item,
                        QString *error = nullptr);
// The same as the first, every symbol kept (tests, fuzzing).
std::vector<mapped_item> map_symbol_library(const sx_node &root);

// ------------------------------------------------------------- driver

struct import_options {
    // Where the .pff files of imported footprints live (symbols: a device
    // is added only when its footprint is there and fits). Empty: none.
    QString footprint_folder;
    // Asked on the calling thread when a target file exists; true: replace it.
    // Not set: existing files are kept and the item is skipped.
    std::function<bool(const QString &path)> overwrite;
    // Called on the calling thread as items finish; false stops the import
    // (what was written stays, nothing is half written).
    std::function<bool(int done, int total)> progress;
    // Worker threads; 0: two per core, at least four.
    int threads = 0;
};

struct import_result {
    QList<import_line> lines;
    int read_sources = 0;      // source files that could be read and parsed
    int imported = 0, warnings = 0, skipped = 0;
    bool cancelled = false;
    QStringList folders;       // library folders written into
    QString totals() const;    // "N imported, N with warnings, N skipped"
};

// Footprints: every .kicad_mod of each NAME.pretty folder goes to
// out_dir/NAME/FOOTPRINT.pff.
import_result import_footprints(const QStringList &pretty_folders, const QString &out_dir,
                                const import_options &options);
// Symbols: every symbol of each LIB.kicad_sym goes to out_dir/LIB/SYMBOL.ssf.
import_result import_symbols(const QStringList &library_files, const QString &out_dir,
                             const import_options &options);

// A name fit for a file or folder: characters other than letters, digits
// and "-_.+" become "_"; never empty, never "." or "..".
QString safe_file_name(const QString &name);
