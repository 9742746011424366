/*
 * Lists a symbol or footprint folder as a tree of rows, resolves footprint links against a folder,
 * and checks that symbols and the footprints they name load and fit together. Walking builds
 * folder, file and device rows whose paths are relative to the walked folder. Flattening yields
 * pointers into that tree, so the tree has to outlive them. The check walks the footprint folder,
 * then the symbol folder, resolves each link it meets and loads both sides into scratch documents;
 * a refused link becomes the problem text of its report line.
 */
#include "io/library_tree.h"
#include "io/file_format.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/report.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>

namespace {

// The state of a single walk, shared by the whole recursion. The set of entered folders is never
// cleared, so a new walk needs a new walker.
struct walker {
    library_walk_options options;
    QString root;
    QSet<QString> entered;   // canonical paths of the folders walked

    QString suffix() const { return options.symbols ? QStringLiteral("ssf") : QStringLiteral("pff"); }

    // A symbol file either carries a footprint on its own row or has one child row per device; the
    // children repeat the file's path because a device has no file of its own. A symbol whose
    // device list fails to read is still listed.
    void file_row(const QFileInfo &fi, QList<library_item> &out)
    {
        library_item item;
        item.kind = library_item::file;
        item.name = fi.completeBaseName();
        item.path = QDir(root).relativeFilePath(fi.absoluteFilePath());
        if (options.symbols) {
            device_list d;
            // A device list that cannot be read shows no footprint.
            if (read_devices(fi.absoluteFilePath(), d)) {
                if (d.sets_parent) {
                    item.footprint = d.parent_footprint;
                    item.link = d.parent_link;
                }
                for (const device_row &r : d.children) {
                    library_item dev;
                    dev.kind = library_item::device;
                    dev.name = r.name;
                    dev.footprint = r.footprint;
                    dev.path = item.path;
                    dev.link = r.link;
                    item.children.append(dev);
                }
                // The sort in walk reaches only the rows of its own list, so the device rows are
                // ordered here.
                sort_rows(item.children);
            }
        }
        out.append(item);
    }

    // The root is depth 0, and folders found at max_depth are neither listed nor entered: with
    // max_depth 1 the root's subfolders appear, but not the folders inside them.
    void walk(const QString &folder, int depth, QList<library_item> &out)
    {
        // The canonical path is empty for a folder that does not exist, which therefore gives no
        // rows. It also resolves links, so one folder reached by two routes counts as the same.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || entered.contains(canonical))
            return;
        // Entered before its contents are visited, so that a link further down pointing back here
        // is recognised and the recursion ends.
        entered.insert(canonical);
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &fi : entries) {
            if (fi.fileName().startsWith(QLatin1Char('.')))
                continue;
            if (fi.isDir()) {
                if (depth >= options.max_depth)
                    continue;
                library_item branch;
                branch.kind = library_item::folder;
                branch.name = fi.fileName();
                const QString sub = fi.absoluteFilePath();
                // Tested before the call as well as inside it: walk would return at once, but an
                // empty folder row would still be appended.
                if (entered.contains(QFileInfo(sub).canonicalFilePath()))
                    continue;   // a link back to a folder already shown
                walk(sub, depth + 1, branch.children);
                out.append(branch);
            } else if (fi.suffix().compare(suffix(), Qt::CaseInsensitive) == 0 && is_regular(fi.absoluteFilePath())) {
                file_row(fi, out);
            }
        }
        // The listing came in QDir's name order; this puts folders and files together in locale
        // order. Equal names keep their earlier order because the sort is stable.
        sort_rows(out);
    }

    // By name, as the browser sorts its tree.
    static void sort_rows(QList<library_item> &rows)
    {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const library_item &a, const library_item &b) { return a.name.localeAwareCompare(b.name) < 0; });
    }

    // stat follows links, so a link to a regular file passes, while a pipe, whose opening could
    // block, does not.
    static bool is_regular(const QString &path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    }
};

// Each row comes directly before its descendants, in tree order.
void flatten_into(const QList<library_item> &tree, QList<const library_item *> &out)
{
    for (const library_item &i : tree) {
        out.append(&i);
        flatten_into(i.children, out);
    }
}

} // namespace

// The root is made absolute because the row paths are computed relative to it.
QList<library_item> walk_library(const QString &folder, const library_walk_options &options)
{
    walker w{options, QDir(folder).absolutePath(), {}};
    QList<library_item> out;
    w.walk(w.root, 0, out);
    return out;
}

// The result points into the tree: don't pass a temporary, and don't change the tree while the
// pointers are in use.
QList<const library_item *> flatten(const QList<library_item> &tree)
{
    QList<const library_item *> out;
    flatten_into(tree, out);
    return out;
}

// The link's text is judged first and the disk asked last; path is filled in only when every test
// has passed.
resolved_link resolve_library_link(const QString &folder, const QString &link)
{
    resolved_link r;
    if (link.isEmpty()) {
        r.refusal = link_refusal::empty;
        return r;
    }
    if (QDir::isAbsolutePath(link) || link.startsWith(QLatin1Char('/')) || link.startsWith(QLatin1Char('\\'))) {
        r.refusal = link_refusal::absolute;
        return r;
    }
    // Cleaning folds inner ".." parts, so a climb out shows at the front: "A/../B.pff" becomes
    // "B.pff" and goes on, while "A/../../B.pff" becomes "../B.pff" and is refused. The slash in
    // the test lets a name such as "..x" through.
    const QString cleaned = QDir::cleanPath(link);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) || cleaned == QLatin1String(".")) {
        r.refusal = link_refusal::outside;
        return r;
    }
    const QString path = QDir::cleanPath(QDir(folder).absolutePath() + QLatin1Char('/') + cleaned);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        r.refusal = link_refusal::not_found;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.refusal = link_refusal::not_regular;
        return r;
    }
    r.path = path;
    return r;
}

QString link_refusal_text(link_refusal r)
{
    switch (r) {
    case link_refusal::none: return QString();
    case link_refusal::empty: return QStringLiteral("no footprint link");
    case link_refusal::absolute: return QStringLiteral("absolute link refused");
    case link_refusal::outside: return QStringLiteral("link leaves the footprint folder");
    case link_refusal::not_found: return QStringLiteral("footprint not found");
    case link_refusal::not_regular: return QStringLiteral("not a regular file");
    }
    return QString();
}

// Gives for example "ok   LIB/R.ssf [R1] -> LIB/R1.pff"; "ok" is padded to the width of "FAIL" so
// the columns line up. An empty symbol marks a line about a footprint file alone.
QString library_check_line::text() const
{
    QString s = QLatin1String(ok ? "ok   " : "FAIL ");
    if (symbol.isEmpty())
        s += QStringLiteral("footprint %1").arg(link);
    else
        s += symbol + (device.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(device)) + QStringLiteral(" -> ")
             + (link.isEmpty() ? QStringLiteral("-") : link);
    if (!problem.isEmpty())
        s += QStringLiteral(": ") + problem;
    return s;
}

namespace {

// A scratch document that reads one symbol or footprint as a project would
// hold it (objects inside their component).
struct scratch {
    myDocument doc;
    explicit scratch(bool schematic) : doc(schematic) {}
    // Null means the file could not be read. Callers keep the scratch alive for as long as they
    // use the component.
    myComponent *read(const QString &path)
    {
        myComponent *c = nullptr;
        read_options o;
        o.host_file_type = FILE_PROJECT;
        if (!import_file(path, doc, &c, o))
            return nullptr;
        return c;
    }
};

void collect_files(const QList<library_item> &tree, QList<const library_item *> &files)
{
    for (const library_item *i : flatten(tree))
        if (i->kind == library_item::file)
            files.append(i);
}

} // namespace

// Footprints are reported only when they fail to load, whereas each readable symbol gets a line
// per device, good or bad.
QList<library_check_line> check_library(const QString &symbol_folder, const QString &footprint_folder)
{
    QList<library_check_line> out;
    library_walk_options fo;
    fo.symbols = false;
    const QList<library_item> footprints = walk_library(footprint_folder, fo);
    QList<const library_item *> files;
    collect_files(footprints, files);
    for (const library_item *f : files) {
        scratch s(false);
        if (!s.read(QDir(footprint_folder).filePath(f->path)))
            out.append({false, QString(), QString(), f->path, QStringLiteral("cannot be read")});
    }

    const QList<library_item> symbols = walk_library(symbol_folder, library_walk_options());
    // The pointers still refer to the footprint tree and must go before the symbol files are
    // collected.
    files.clear();
    collect_files(symbols, files);
    for (const library_item *f : files) {
        scratch sym(true);
        myComponent *c = sym.read(QDir(symbol_folder).filePath(f->path));
        if (!c) {
            out.append({false, f->path, QString(), QString(), QStringLiteral("cannot be read")});
            continue;
        }
        // The devices: the file row itself (one device) or its device rows.
        QList<const library_item *> devices;
        if (f->children.isEmpty())
            devices.append(f);
        for (const library_item &d : f->children)
            devices.append(&d);
        for (const library_item *d : devices) {
            // Starts out as ok with no problem; the tests below turn it into a failure. The device
            // name stays empty when the file row stands for itself.
            library_check_line line{true, f->path, d->kind == library_item::device ? d->name : QString(), d->link,
                                    QString()};
            if (d->link.isEmpty()) {
                // A symbol without a footprint is allowed; a device row without one is not.
                if (d->kind == library_item::device) {
                    line.ok = false;
                    line.problem = link_refusal_text(link_refusal::empty);
                }
                out.append(line);
                continue;
            }
            const resolved_link r = resolve_library_link(footprint_folder, d->link);
            if (!r.ok()) {
                line.ok = false;
                line.problem = link_refusal_text(r.refusal);
            } else {
                // Loaded only once the link has resolved, and afresh for each device, even when
                // several name the same footprint.
                scratch fp(false);
                myComponent *pads = fp.read(r.path);
                if (!pads) {
                    line.ok = false;
                    line.problem = QStringLiteral("footprint cannot be read");
                } else if (!c->fits(*pads)) {
                    // The counts and highest numbers only illustrate the refusal; the verdict
                    // itself comes from fits.
                    line.ok = false;
                    line.problem = QStringLiteral("pad numbers incompatible (%1 pins up to %2, %3 pads up to %4)")
                                       .arg(c->pin_count())
                                       .arg(c->highest_pin_number())
                                       .arg(pads->pad_count())
                                       .arg(pads->highest_pad_number());
                }
            }
            out.append(line);
        }
    }
    return out;
}
