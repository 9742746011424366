// molvex-cli: the program's headless twin for scripts and CI.
#include "cli/commands.h"
#include "model/data_dirs.h"
#include "model/globals.h"
#include "model/large_pages.h"
#include "model/report.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::vector<cli_command> &registry()
{
    static std::vector<cli_command> commands;
    return commands;
}

struct group_heading {
    cli_group group;
    const char *title;
};
const group_heading group_headings[] = {
    {cli_group::files, "Files"},     {cli_group::checks, "Checks"}, {cli_group::outputs, "Outputs"},
    {cli_group::library, "Library"}, {cli_group::tools, "Tools"},
};

// Usage lines longer than this put their summary on the next line.
constexpr int usage_column_limit = 36;

void print_help(FILE *stream)
{
    QTextStream out(stream);
    out << "Usage: molvex-cli COMMAND [ARGUMENTS]\n\n"
           "The headless twin of Molvex, the schematic and board editor.\n"
           "Exit code 0 on success; on failure a message on stderr and exit code 1.\n";
    auto usage_of = [](const cli_command &c) {
        return QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.usage)).trimmed();
    };
    // One column for every summary: after the longest usage that is short
    // enough to share its line.
    int column = QStringLiteral("--version").size();
    for (const cli_command &c : registry())
        if (usage_of(c).size() <= usage_column_limit)
            column = std::max(column, int(usage_of(c).size()));
    auto line = [&](const QString &usage, const char *summary) {
        if (usage.size() <= column)
            out << "  " << usage.leftJustified(column) << "  " << summary << "\n";
        else
            out << "  " << usage << "\n  " << QString(column, QLatin1Char(' ')) << "  " << summary << "\n";
    };
    out << "\n";
    line(QStringLiteral("--help"), "this text");
    line(QStringLiteral("--version"), "the program version");
    std::vector<const cli_command *> sorted;
    for (const cli_command &c : registry())
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(),
              [](const cli_command *a, const cli_command *b) { return std::strcmp(a->name, b->name) < 0; });
    for (const group_heading &h : group_headings) {
        bool heading = false;
        for (const cli_command *c : sorted) {
            if (c->group != h.group)
                continue;
            if (!heading)
                out << "\n" << h.title << ":\n";
            heading = true;
            line(usage_of(*c), c->summary);
        }
    }
    out << "\nLong commands print their progress on stderr when --progress is given.\n";
}
}

cli_registration::cli_registration(const cli_command &c) { registry().push_back(c); }

int cli_fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

void cli_out(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
}

bool cli_make_output_folder(const QString &dir)
{
    const QFileInfo info(dir);
    if (info.isDir())
        return true;
    if (info.exists()) {
        cli_fail(QStringLiteral("Cannot make the output folder %1: a file of that name is in the way.").arg(dir));
        return false;
    }
    // mkpath says only yes or no: the reason is the one of the deepest
    // folder that exists, which is where the making stopped.
    if (QDir().mkpath(dir))
        return true;
    QString parent = QFileInfo(info.absoluteFilePath()).absolutePath();
    while (!QFileInfo(parent).exists() && QFileInfo(parent).absolutePath() != parent)
        parent = QFileInfo(parent).absolutePath();
    const QFileInfo p(parent);
    const QString why = !p.isDir() ? QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(parent))
                                   : QStringLiteral("%1 cannot be written to").arg(QDir::toNativeSeparators(parent));
    cli_fail(QStringLiteral("Cannot make the output folder %1: %2.").arg(dir, why));
    return false;
}

int main(int argc, char **argv)
{
    reserve_heap_in_large_pages();
    // Texts and images are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The headless platform wants a private runtime folder; make one quietly
    // instead of warning on every run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/molvex-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Only the commands that paint (images, PDF pages, the font sheet) need
    // the graphical application and its platform; the rest run on a plain
    // core application, which starts and ends without a display plugin.
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool paints = command == "render" || command == "pdf" || command == "font-sheet";
    // The graphical one is not torn down at the end: its headless platform
    // drops its screen unfreed when it is, and the process ends anyway. It
    // stays reachable from here until then.
    static QGuiApplication *painting_app = nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (paints)
        painting_app = new QGuiApplication(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        // Called wrongly: the help goes with the failure, on stderr.
        print_help(stderr);
        return 1;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        print_help(stdout);
        return 0;
    }
    if (name == QLatin1String("--version")) {
        cli_out(globals().program_version);
        return 0;
    }
    // Same data as the program: the current directory first, then the installed data.
    find_data_directories(data_search_folders(QDir::currentPath(), QCoreApplication::applicationDirPath()));
    stderr_reporter rep;
    // --progress anywhere after the command: long work prints how far it is.
    rep.print_progress = args.removeAll(QStringLiteral("--progress")) > 0;
    reporter_guard guard(&rep);
    for (const cli_command &c : registry())
        if (name == QLatin1String(c.name))
            return c.run(args);
    return cli_fail(QStringLiteral("Unknown command \"%1\". Try molvex-cli --help.").arg(name));
}
