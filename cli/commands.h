#pragma once
// molvex-cli commands. Each command file registers itself with a static
// cli_registration; main() dispatches on the first argument.
#include <QStringList>

// What a command is for; --help lists the groups in this order, each under
// its own heading, and the commands of a group by name.
enum class cli_group {
    files,     // read, convert and write project, symbol and footprint files
    checks,    // look a design over and report
    outputs,   // manufacturing files, prints and pictures
    library,   // the symbol and footprint library
    tools,     // changes to a design and small helpers
};

struct cli_command {
    const char *name;
    const char *usage;      // arguments, for --help (without the command's name)
    const char *summary;    // one line, for --help
    int (*run)(const QStringList &args);   // args after the command name; returns the exit code
    cli_group group = cli_group::tools;    // the heading it is listed under in --help
};

struct cli_registration {
    explicit cli_registration(const cli_command &c);
};

// Prints a failure on stderr and returns exit code 1.
int cli_fail(const QString &message);
// Prints a line on stdout.
void cli_out(const QString &line);

// Makes the output folder dir, with its missing parents, for a command that
// writes files into it. False after one line on stderr naming the folder and
// why it cannot be made (the command then writes nothing).
bool cli_make_output_folder(const QString &dir);
