// The import driver: source files are read, parsed, mapped and packed on
// worker threads, one file at a time each; a new target is written there
// through io/safe_write. The calling thread reports in source order, asks
// before replacing an existing file and writes what it may replace.
#include "io/library_import.h"
#include "io/file_format.h"
#include "io/library_tree.h"
#include "io/safe_write.h"
#include "model/component.h"
#include "model/document.h"
#include "model/globals.h"
#include "model/object.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QXmlStreamReader>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr qint64 max_source_size = 64 * 1024 * 1024;

// One item as a worker leaves it for the calling thread.
struct finished_item {
    import_line line;
    QString target;         // file to write; empty when skipped
    QByteArray bytes;       // the container, when the target existed
    bool written = false;
};

struct job {
    QString source;
    QString library;        // library folder name
    QString target_dir;
    bool done = false;
    bool readable = false;
    QString failure;        // the source could not be used at all
    std::vector<finished_item> items;
};

// Large footprint files are parsed one at a time: a tree takes many times
// its text, and several at once would hold too much memory. (Symbol
// libraries are parsed one symbol at a time and need no such turn.)
constexpr qint64 large_source = 512 * 1024;
std::mutex large_source_mutex;

bool read_source(const QString &path, sx_node &root, QString &why, std::unique_lock<std::mutex> &large)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = f.errorString();
        return false;
    }
    if (f.size() > max_source_size) {
        why = QStringLiteral("file too large");
        return false;
    }
    if (f.size() > large_source)
        large = std::unique_lock<std::mutex>(large_source_mutex);
    const QByteArray text = f.readAll();
    return sx_parse(text, root, &why);
}

// Packs a mapped item into its finished form and writes it when new.
void finish(const mapped_item &m, const job &j, int file_type, finished_item &out)
{
    out.line.name = j.library + QLatin1Char('/') + m.name;
    if (!m.project) {
        out.line.status = import_line::skipped;
        out.line.detail = m.skip_reason;
        return;
    }
    out.line.status = m.warnings.isEmpty() ? import_line::imported : import_line::warning;
    out.line.detail = m.warnings.join(QStringLiteral("; "));
    out.target = QDir(j.target_dir).filePath(m.file_name);
    QByteArray bytes = encode_container(build_xml(*m.project, file_type));
    if (QFileInfo::exists(out.target) || QFileInfo(out.target).isSymLink()) {
        out.bytes = std::move(bytes);
        return;
    }
    QString why;
    if (!write_file_safely(out.target, bytes, &why)) {
        out.line.status = import_line::skipped;
        out.line.detail = QStringLiteral("cannot write %1: %2").arg(out.target, why);
        out.target.clear();
        return;
    }
    out.written = true;
}

// Pad numbers of the footprints that symbols name, read once each.
class pad_cache {
public:
    // False when the file cannot be read as a footprint.
    bool pads(const QString &path, QVector<int> &out)
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            auto it = cache_.find(path);
            if (it != cache_.end()) {
                out = it->second.first;
                return it->second.second;
            }
        }
        QVector<int> numbers;
        const bool ok = read_pads(path, numbers);
        std::lock_guard<std::mutex> lock(m_);
        cache_[path] = {numbers, ok};
        out = numbers;
        return ok;
    }

private:
    static bool read_pads(const QString &path, QVector<int> &numbers)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > max_design_size)
            return false;
        QByteArray xml;
        if (!decode_container(f.readAll(), xml))
            return false;
        QXmlStreamReader r(xml);
        bool root_seen = false;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (!root_seen) {
                if (r.name() != QLatin1String("molvexpcbsymbol"))
                    return false;
                root_seen = true;
            }
            if (r.name() == QLatin1String("pad"))
                numbers.append(r.attributes().value(QLatin1String("number")).toInt());
        }
        return root_seen && !r.hasError();
    }

    std::mutex m_;
    std::map<QString, std::pair<QVector<int>, bool>> cache_;
};

// Gives the symbol its device when the footprint it names was imported and
// its pads fit the pins; otherwise a warning says why not.
void attach_device(mapped_item &m, const QString &footprint_folder, pad_cache &cache)
{
    if (!m.project || m.footprint_link.isEmpty() || footprint_folder.isEmpty())
        return;
    const resolved_link r = resolve_library_link(footprint_folder, m.footprint_link);
    if (!r.ok())
        return;   // that footprint was not imported
    QVector<int> numbers;
    if (!cache.pads(r.path, numbers)) {
        m.warnings.append(QStringLiteral("footprint %1 cannot be read").arg(m.footprint_link));
        return;
    }
    myDocument *d = m.project->views.isEmpty() ? nullptr : m.project->views.first();
    if (!d || !d->edited_component)
        return;
    myComponent &c = *d->edited_component;
    myComponent sym;
    sym.part_count = c.part_count;
    sym.ungated_pins = c.ungated_pins;
    for (myObject *o : d->scene)
        sym.objects.append(o);
    std::vector<myObject> pad_objects(size_t(numbers.size()), myObject(OBJ_PAD));
    myComponent fp;
    for (int i = 0; i < numbers.size(); ++i) {
        pad_objects[size_t(i)].number = numbers[i];
        fp.objects.append(&pad_objects[size_t(i)]);
    }
    const QString refusal = sym.fit_refusal(fp);
    sym.objects.clear();
    fp.objects.clear();
    if (!refusal.isEmpty()) {
        m.warnings.append(QStringLiteral("footprint %1 does not fit (%2): no device").arg(m.footprint_link, refusal));
        return;
    }
    const QString device = QFileInfo(m.footprint_link).completeBaseName();
    c.devices = device + QLatin1Char(';') + m.footprint_link;
}

// Runs work(job) over the jobs on worker threads and hands each finished
// job to report(job) on the calling thread, in order.
import_result run_jobs(std::vector<job> &jobs, const import_options &options,
                       const std::function<void(job &)> &work)
{
    import_result result;
    std::mutex m;
    std::condition_variable cv;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    // Writing waits on the disk more than on the processor: two workers a core.
    unsigned n = options.threads > 0 ? unsigned(options.threads) : std::max(4u, 2 * std::thread::hardware_concurrency());
    n = std::min<unsigned>(n, unsigned(std::max<size_t>(1, jobs.size())));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([&] {
            for (;;) {
                const size_t i = next++;
                if (i >= jobs.size() || stop)
                    break;
                work(jobs[i]);
                std::lock_guard<std::mutex> lock(m);
                jobs[i].done = true;
                cv.notify_all();
            }
        });

    QStringList folders;
    size_t reported = 0;
    for (; reported < jobs.size(); ++reported) {
        job &j = jobs[reported];
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return j.done; });
        }
        if (j.readable)
            ++result.read_sources;
        else if (j.items.empty()) {
            import_line l;
            l.status = import_line::skipped;
            l.name = QFileInfo(j.source).fileName();
            l.detail = j.failure;
            result.lines.append(l);
            ++result.skipped;
        }
        for (finished_item &f : j.items) {
            if (!f.written && !f.target.isEmpty()) {
                // The target existed when the worker came to it.
                if (!options.overwrite || !options.overwrite(f.target)) {
                    f.line.status = import_line::skipped;
                    f.line.detail = QStringLiteral("%1 exists").arg(f.target);
                } else {
                    QString why;
                    if (!write_file_safely(f.target, f.bytes, &why)) {
                        f.line.status = import_line::skipped;
                        f.line.detail = QStringLiteral("cannot write %1: %2").arg(f.target, why);
                    } else {
                        f.written = true;
                    }
                }
                f.bytes.clear();
            }
            if (f.written && !folders.contains(j.target_dir))
                folders.append(j.target_dir);
            switch (f.line.status) {
            case import_line::imported: ++result.imported; break;
            case import_line::warning: ++result.warnings; break;
            case import_line::skipped: ++result.skipped; break;
            }
            result.lines.append(f.line);
        }
        j.items.clear();
        j.items.shrink_to_fit();
        if (options.progress && !options.progress(int(reported + 1), int(jobs.size()))) {
            stop = true;
            result.cancelled = true;
            ++reported;
            break;
        }
    }
    for (std::thread &t : workers)
        t.join();
    // Jobs a worker finished after the stop: their new files are written
    // already, so they are reported too.
    for (; reported < jobs.size() && result.cancelled; ++reported) {
        job &j = jobs[reported];
        if (!j.done)
            break;
        for (finished_item &f : j.items) {
            if (!f.written)
                continue;
            if (!folders.contains(j.target_dir))
                folders.append(j.target_dir);
            f.line.status == import_line::warning ? ++result.warnings : ++result.imported;
            result.lines.append(f.line);
        }
    }
    result.folders = folders;
    return result;
}

QString library_name(const QString &path, const char *suffix)
{
    QString base = QFileInfo(QDir::cleanPath(path)).fileName();
    if (base.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
        base.chop(int(qstrlen(suffix)));
    return safe_file_name(base);
}

bool make_folder(const QString &dir, QString &why)
{
    if (QDir().mkpath(dir))
        return true;
    why = QStringLiteral("cannot create the folder %1").arg(dir);
    return false;
}

} // namespace

import_result import_footprints(const QStringList &pretty_folders, const QString &out_dir,
                                const import_options &options)
{
    std::vector<job> jobs;
    import_result early;
    for (const QString &folder : pretty_folders) {
        const QString lib = library_name(folder, ".pretty");
        const QFileInfo fi(folder);
        if (!fi.isDir()) {
            early.lines.append({import_line::skipped, folder, QStringLiteral("not a folder"), });
            ++early.skipped;
            continue;
        }
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.kicad_mod")}, QDir::Files | QDir::Readable, QDir::Name);
        if (files.isEmpty()) {
            early.lines.append({import_line::skipped, folder, QStringLiteral("no .kicad_mod files")});
            ++early.skipped;
            continue;
        }
        const QString target = QDir(out_dir).filePath(lib);
        QString why;
        if (!make_folder(target, why)) {
            early.lines.append({import_line::skipped, folder, why});
            ++early.skipped;
            continue;
        }
        for (const QString &f : files) {
            job j;
            j.source = QDir(folder).filePath(f);
            j.library = lib;
            j.target_dir = target;
            jobs.push_back(std::move(j));
        }
    }
    import_result r = run_jobs(jobs, options, [](job &j) {
        sx_node root;
        QString why;
        finished_item f;
        std::unique_lock<std::mutex> large;
        if (!read_source(j.source, root, why, large)) {
            f.line.status = import_line::skipped;
            f.line.name = j.library + QLatin1Char('/') + QFileInfo(j.source).completeBaseName();
            f.line.detail = why;
            j.items.push_back(std::move(f));   // unread, reported as its item
            return;
        }
        j.readable = true;
        mapped_item m = map_footprint(root);
        if (m.name.isEmpty())
            m.name = QFileInfo(j.source).completeBaseName();
        finish(m, j, FILE_FOOTPRINT, f);
        j.items.push_back(std::move(f));
    });
    r.lines = early.lines + r.lines;
    r.skipped += early.skipped;
    return r;
}

import_result import_symbols(const QStringList &library_files, const QString &out_dir,
                             const import_options &options)
{
    std::vector<job> jobs;
    import_result early;
    for (const QString &file : library_files) {
        const QString lib = library_name(file, ".kicad_sym");
        if (!QFileInfo(file).isFile()) {
            early.lines.append({import_line::skipped, file, QStringLiteral("not a file")});
            ++early.skipped;
            continue;
        }
        const QString target = QDir(out_dir).filePath(lib);
        QString why;
        if (!make_folder(target, why)) {
            early.lines.append({import_line::skipped, file, why});
            ++early.skipped;
            continue;
        }
        job j;
        j.source = file;
        j.library = lib;
        j.target_dir = target;
        jobs.push_back(std::move(j));
    }
    pad_cache cache;
    const QString footprints = options.footprint_folder;
    import_result r = run_jobs(jobs, options, [&cache, footprints](job &j) {
        // Only the text is held whole; each symbol is parsed on its own.
        QFile f(j.source);
        if (!f.open(QIODevice::ReadOnly)) {
            j.failure = f.errorString();
            return;
        }
        if (f.size() > max_source_size) {
            j.failure = QStringLiteral("file too large");
            return;
        }
        const QByteArray text = f.readAll();
        f.close();
        j.readable = map_symbol_library(
            text,
            [&](mapped_item &m) {
                attach_device(m, footprints, cache);
                finished_item out;
                finish(m, j, FILE_SYMBOL, out);
                m.project.reset();
                j.items.push_back(std::move(out));
            },
            &j.failure);
    });
    r.lines = early.lines + r.lines;
    r.skipped += early.skipped;
    return r;
}
