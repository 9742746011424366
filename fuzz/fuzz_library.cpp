// Fuzz target of the library tree walk: each input is a little program that
// builds a library folder (folders, symbol and footprint files with device
// lists, links to folders above, files that are no files), which is walked
// for symbols and for footprints. Every device link found, and links taken
// from the input, are followed the safe way: a followed link never leaves
// the library folder.
#include "fuzz_support.h"
#include "io/file_format.h"
#include "io/library_tree.h"
#include <QFileInfo>
#include <unistd.h>
#include <sys/stat.h>

namespace {

// A short name from the input: letters, digits, dots and dashes.
QString take_name(const QByteArray &in, int &pos)
{
    static const char alphabet[] = "abcdefghij0123456789.-_ ";
    QString s;
    const int n = pos < in.size() ? 1 + (uchar(in[pos++]) % 6) : 1;
    for (int i = 0; i < n && pos < in.size(); ++i)
        s += QLatin1Char(alphabet[uchar(in[pos++]) % (sizeof alphabet - 1)]);
    return s.isEmpty() ? QStringLiteral("x") : s;
}

QByteArray take_text(const QByteArray &in, int &pos)
{
    const int n = pos < in.size() ? uchar(in[pos++]) : 0;
    const QByteArray t = in.mid(pos, n);
    pos += t.size();
    return t;
}

bool inside(const QString &folder, const QString &path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    return !p.isEmpty() && (p == root || p.startsWith(root + QLatin1Char('/')));
}

void follow(const QString &footprints, const QString &link)
{
    const resolved_link r = resolve_library_link(footprints, link);
    fuzz::check(r.ok() == !r.path.isEmpty());
    if (r.ok()) {
        fuzz::check(inside(footprints, r.path));
        fuzz::check(QFileInfo(r.path).isFile());
    }
    (void)link_refusal_text(r.refusal);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in = fuzz::bytes_of(data, size);
    QDir root(fuzz::scratch().filePath(QStringLiteral("lib")));
    root.removeRecursively();
    QDir().mkpath(root.filePath(QStringLiteral("SDT")));
    QDir().mkpath(root.filePath(QStringLiteral("PCB")));
    const QString symbols = root.filePath(QStringLiteral("SDT"));
    const QString footprints = root.filePath(QStringLiteral("PCB"));

    QStringList input_links;
    QString here = symbols;
    int pos = 0;
    for (int step = 0; step < 64 && pos < in.size(); ++step) {
        const int op = uchar(in[pos++]) % 8;
        const QString name = take_name(in, pos);
        QDir dir(here);
        switch (op) {
        case 0:   // a folder, entered
            if (here.count(QLatin1Char('/')) < 40 && dir.mkdir(name))
                here = dir.filePath(name);
            break;
        case 1:   // back up, never above the library
            if (here != symbols && here != footprints)
                here = QFileInfo(here).absolutePath();
            break;
        case 2:   // a symbol file with a device list
            fuzz::write_bytes(dir.filePath(name + QStringLiteral(".ssf")),
                              encode_container("<?xml version=\"1.0\"?><symbol devices=\""
                                               + take_text(in, pos).toPercentEncoding(" ;/.") + "\"/>"));
            break;
        case 3:   // a footprint file
            fuzz::write_bytes(dir.filePath(name + QStringLiteral(".pff")), encode_container(take_text(in, pos)));
            break;
        case 4:   // a link to a folder above (a loop for a careless walk)
            symlink(qPrintable(QStringLiteral("../..")), qPrintable(dir.filePath(name)));
            break;
        case 5:   // something that is no regular file, named like a library file
            mkfifo(qPrintable(dir.filePath(name + QStringLiteral(".pff"))), 0600);
            break;
        case 6:   // the footprint library from now on
            here = footprints;
            break;
        default:  // a link text to follow
            input_links << QString::fromUtf8(take_text(in, pos));
            break;
        }
    }

    for (bool sym : {true, false}) {
        library_walk_options options;
        options.symbols = sym;
        const QList<library_item> tree = walk_library(sym ? symbols : footprints, options);
        for (const library_item *item : flatten(tree)) {
            fuzz::check(item->kind == library_item::folder || !item->path.isEmpty());
            if (!item->link.isEmpty())
                follow(footprints, item->link);
        }
    }
    for (const QString &link : input_links)
        follow(footprints, link);
    (void)check_library(symbols, footprints);
    return 0;
}
